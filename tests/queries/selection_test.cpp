// The selection of a query's entries from the rows of its competitions, and the D values.

#include "query_fixture.h"

#include "queries/d_values.h"
#include "queries/query_files.h"
#include "queries/query_scores.h"
#include "queries/selection.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace kta;

namespace {

QueryOptions options(const QString& n, int kind = 0)
{
    QueryOptions o;
    o.TxNum = n;
    o.OpNotesPunts = kind;
    o.kindEnabled = {true, true, true, true};
    o.ChValor = false;
    o.ChPercent = false;
    return o;
}

class SelectionTest : public test::QueryFixture {
protected:
    SelectionResult select(const QueryOptions& o, bool points = false)
    {
        return SeleccionarMillorsNotesOPunts(*db, o, points, refs);
    }
    // One competition row of a gymnast: vault, bars, beam, floor ("" for none) and total.
    void result(qint64 licence, int compe, const QStringList& apparatus, const QString& total,
                const QString& category = QStringLiteral("Infantil"), const QString& club = QStringLiteral("Club A"))
    {
        auto cell = [&](int i) { return apparatus[i].isEmpty() ? QVariant() : QVariant(apparatus[i]); };
        test::insertRow(*db, QStringLiteral("Notes"),
                        {{"cognoms", QStringLiteral("Gymnast %1").arg(licence)},
                         {"Licencia", licence},
                         {"Categoria", category},
                         {"Club", club},
                         {"Id_Compe", compe},
                         {"Salt", cell(0)},
                         {"Parale", cell(1)},
                         {"Barra", cell(2)},
                         {"Terra", cell(3)},
                         {"Total", total}});
    }
    int flags(const Row& r, const char* prefix)
    {
        int on = 0;
        for (const char* a : {"Sal", "Par", "Bar", "Ter", "Total"})
            on += r.value(QString::fromLatin1(prefix) + QString::fromLatin1(a)).toInt();
        return on;
    }
    DReferenceTable refs;
};

} // namespace

TEST(QueryScoreText, ResultsAndTotalsTakeTheirStoredForms)
{
    const std::pair<Milli, const char*> results[] = {
        {9500, "09.500"}, {112300, "112.300"}, {1100000, "1100.000"}, {0, "0"}, {10000, "10.000"}};
    for (const auto& [v, text] : results)
        EXPECT_EQ(queryResultText(v), QString::fromLatin1(text)) << v;
    const std::pair<Milli, const char*> totals[] = {{45200, " 45.200"}, {0, "0"}, {112300, "112.300"}, {9500, " 09.500"}};
    for (const auto& [v, text] : totals)
        EXPECT_EQ(queryTotalText(v), QString::fromLatin1(text)) << v;
    // A competition's texts as a query row keeps them.
    const std::pair<const char*, const char*> stored[] = {{"09.500", " 9.500"}, {"0", " 0"}, {"10.000", "10.000"}};
    for (const auto& [from, to] : stored)
        EXPECT_EQ(storedApparatusResult(QString::fromLatin1(from)), QString::fromLatin1(to));
    EXPECT_EQ(storedTotal(QStringLiteral(" 09.500")), QStringLiteral("  9.500"));
    EXPECT_EQ(storedTotal(QStringLiteral(" 54.350")), QStringLiteral(" 54.350"));
}

TEST_F(SelectionTest, NoLicenceLeavesTheResultEmpty)
{
    test::insertRow(*db, QStringLiteral("Notes"), {{"cognoms", QStringLiteral("Anna")}, {"Total", QStringLiteral("50")}});
    result(7, 1, {"9", "9", "9", "9"}, QStringLiteral(" 36.000"));
    db->exec(QStringLiteral("UPDATE Notes SET Exclou = 1 WHERE Licencia = 7"));
    const SelectionResult r = select(options(QStringLiteral("2")));
    EXPECT_TRUE(r.ok);
    EXPECT_TRUE(r.SeleccioBuida);
    EXPECT_TRUE(gim().empty());
}

TEST_F(SelectionTest, CountingEveryRowClearsNoFlag)
{
    result(1, 1, {"9.000", "8.000", "7.000", "6.000"}, QStringLiteral(" 30.000"));
    result(1, 2, {"9.500", "8.500", "7.500", "6.500"}, QStringLiteral(" 32.000"));
    result(2, 1, {"9.000", "", "", ""}, QStringLiteral(" 09.000"));
    for (int kind : {0, 1, 2, 3}) {
        SCOPED_TRACE(kind);
        db->exec(QStringLiteral("DELETE FROM Gim"));
        ASSERT_TRUE(select(options(QStringLiteral("2"), kind), true).ok);
        for (const Row& r : notes()) {
            EXPECT_EQ(flags(r, "SiNoNota"), 5);
            EXPECT_EQ(flags(r, "SiNoPunts"), 5);
        }
    }
    const std::vector<Row> g = gim();
    ASSERT_EQ(g.size(), 2u);
    EXPECT_EQ(g[0].text(QStringLiteral("TotalSalt")), QStringLiteral("18.500")); // last run: sums
    EXPECT_EQ(g[0].text(QStringLiteral("Total")), QStringLiteral(" 62.000"));
    EXPECT_EQ(g[0].value(QStringLiteral("NumCom")).toInt(), 2);
    EXPECT_TRUE(g[1].value(QStringLiteral("Parale")).isNull());
}

// The average divides by the values it summed: the vault missing from one of the two best
// totals and present in a third competition gives that one vault.
TEST_F(SelectionTest, AverageDividesByTheValuesCounted)
{
    result(5, 1, {"", "9.000", "9.000", "9.000"}, QStringLiteral(" 27.000"));
    result(5, 2, {"8.000", "8.000", "8.000", "8.000"}, QStringLiteral(" 32.000"));
    result(5, 3, {"9.900", "1.000", "1.000", "1.000"}, QStringLiteral(" 12.900"));
    ASSERT_TRUE(select(options(QStringLiteral("2"), 0)).ok);
    const Row g = gim().front();
    EXPECT_EQ(g.text(QStringLiteral("TotalSalt")), QStringLiteral("08.000"));
    // Beside it, her vaults over all three competitions.
    EXPECT_EQ(g.value(QStringLiteral("NumSal")).toInt(), 2);
    EXPECT_EQ(g.text(QStringLiteral("Parale")), QStringLiteral("08.500"));
    EXPECT_EQ(g.value(QStringLiteral("NumPar")).toInt(), 3);
    EXPECT_EQ(g.text(QStringLiteral("Total")), QStringLiteral(" 33.500"));
    EXPECT_EQ(g.value(QStringLiteral("NumCom")).toInt(), 3);
    // The third competition's row is not counted.
    const std::vector<Row> n = notes();
    EXPECT_EQ(flags(n[0], "SiNoNota"), 5);
    EXPECT_EQ(flags(n[1], "SiNoNota"), 5);
    EXPECT_EQ(flags(n[2], "SiNoNota"), 0);
    EXPECT_EQ(flags(n[2], "SiNoPunts"), 5); // points are not on
}

TEST_F(SelectionTest, MissingValuesCountAsZeroOnlyWhenAsked)
{
    result(5, 1, {"", "9.000", "", "9.000"}, QStringLiteral(" 18.000"));
    result(5, 2, {"8.000", "8.000", "", "8.000"}, QStringLiteral(" 24.000"));
    QueryOptions o = options(QStringLiteral("2"), 0);
    o.ChValor = true;
    ASSERT_TRUE(select(o).ok);
    const Row g = gim().front();
    EXPECT_EQ(g.text(QStringLiteral("TotalSalt")), QStringLiteral("04.000"));
    EXPECT_EQ(g.value(QStringLiteral("NumSal")).toInt(), 2);
    EXPECT_TRUE(g.value(QStringLiteral("Barra")).isNull()); // missing everywhere
    EXPECT_TRUE(g.value(QStringLiteral("NumBar")).isNull());
    EXPECT_EQ(g.text(QStringLiteral("Total")), QStringLiteral(" 21.000"));
}

// A competition where she had no beam score may hold the beam as an empty text rather than
// Null: that is no result either, and the average of her beam is the one score she has.
TEST_F(SelectionTest, AnEmptyResultIsNoValueOfTheAverage)
{
    const struct {
        const char* stored; // her beam in the second competition
        bool missingAsZero;
        int kind;
        const char* beam;
        int counted;
        const char* total;
    } cases[] = {
        {"", false, 0, "12.500", 1, " 21.500"},  {"  ", false, 0, "12.500", 1, " 21.500"},
        {"", false, 1, "12.500", 1, " 21.500"},  {"", true, 0, "06.250", 2, " 15.250"},
        {" 0", false, 0, "06.250", 2, " 15.250"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << '"' << c.stored << "\" zero " << c.missingAsZero << " kind " << c.kind);
        db->exec(QStringLiteral("DELETE FROM Notes"));
        db->exec(QStringLiteral("DELETE FROM Gim"));
        note({{"cognoms", QStringLiteral("Anna")}, {"Licencia", 5}, {"Categoria", QStringLiteral("Infantil")},
              {"Club", QStringLiteral("Club A")}, {"Id_Compe", 1}, {"Salt", QStringLiteral(" 9.000")},
              {"Barra", QStringLiteral("12.500")}, {"Total", QStringLiteral(" 21.500")}});
        note({{"cognoms", QStringLiteral("Anna")}, {"Licencia", 5}, {"Categoria", QStringLiteral("Infantil")},
              {"Club", QStringLiteral("Club A")}, {"Id_Compe", 2}, {"Salt", QStringLiteral(" 9.000")},
              {"Barra", QString::fromLatin1(c.stored)}, {"Total", QStringLiteral("  9.000")}});
        QueryOptions o = options(QStringLiteral("2"), c.kind);
        o.ChValor = c.missingAsZero;
        ASSERT_TRUE(select(o).ok);
        const std::vector<Row> g = gim();
        ASSERT_EQ(g.size(), 1u);
        EXPECT_EQ(g[0].text(QStringLiteral("Barra")), QString::fromLatin1(c.beam));
        EXPECT_EQ(g[0].value(QStringLiteral("NumBar")).toInt(), c.counted);
        EXPECT_EQ(g[0].text(QStringLiteral("TotalSalt")), QStringLiteral("09.000"));
        EXPECT_EQ(g[0].text(QStringLiteral("Total")), QString::fromLatin1(c.total));
    }
}

TEST_F(SelectionTest, GymnastsWithTooFewCompetitionsAreLeftOut)
{
    struct Case {
        int competitions;
        size_t entries;
    };
    for (const Case c : {Case{2, 0u}, Case{3, 1u}}) {
        db->exec(QStringLiteral("DELETE FROM Notes"));
        db->exec(QStringLiteral("DELETE FROM Gim"));
        for (int i = 1; i <= c.competitions; ++i)
            result(9, i, {"9", "9", "9", "9"}, QStringLiteral(" 36.000"));
        QueryOptions o = options(QStringLiteral("3"), 0);
        o.ChExclou = true;
        ASSERT_TRUE(select(o).ok);
        EXPECT_EQ(gim().size(), c.entries) << c.competitions;
    }
}

TEST_F(SelectionTest, ACategoryChangeSplitsTheGymnastInTwoToNineEntries)
{
    result(1234, 1, {"9", "9", "9", "9"}, QStringLiteral(" 36.000"), QStringLiteral("Alevi"));
    result(1234, 2, {"8", "8", "8", "8"}, QStringLiteral(" 32.000"), QStringLiteral("Infantil"));
    QueryOptions o = options(QStringLiteral("2"));
    o.ChPercent = true;
    ASSERT_TRUE(select(o).ok);
    std::vector<Row> g = gim();
    ASSERT_EQ(g.size(), 2u);
    EXPECT_EQ(g[0].value(QStringLiteral("Licencia")).toLongLong(), 100001234);
    EXPECT_EQ(g[0].text(QStringLiteral("Categoria")), QStringLiteral("Alevi"));
    EXPECT_EQ(g[0].text(QStringLiteral("Total")), QStringLiteral(" 36.000"));
    EXPECT_EQ(g[1].value(QStringLiteral("Licencia")).toLongLong(), 200001234);
    EXPECT_EQ(g[1].text(QStringLiteral("Total")), QStringLiteral(" 32.000"));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM Notes WHERE Licencia = 200001234")).toInt(), 1);

    // Ten categories: one entry under her own licence.
    db->exec(QStringLiteral("DELETE FROM Notes"));
    db->exec(QStringLiteral("DELETE FROM Gim"));
    for (int i = 1; i <= 10; ++i)
        result(1234, i, {"9", "9", "9", "9"}, QStringLiteral(" 36.000"), QStringLiteral("Cat %1").arg(i));
    o.TxNum = QStringLiteral("10");
    ASSERT_TRUE(select(o).ok);
    g = gim();
    ASSERT_EQ(g.size(), 1u);
    EXPECT_EQ(g[0].value(QStringLiteral("Licencia")).toLongLong(), 1234);
    EXPECT_EQ(g[0].text(QStringLiteral("Categoria")), QStringLiteral("Cat 10"));
}

TEST_F(SelectionTest, AGroupPassedOverKeepsItsLicenceAndTheNextIsNumberTwo)
{
    result(1234, 1, {"9", "9", "9", "9"}, QStringLiteral(" 36.000"), QStringLiteral("Alevi"));
    result(1234, 2, {"8", "8", "8", "8"}, QStringLiteral(" 32.000"), QStringLiteral("Infantil"));
    result(1234, 3, {"8", "8", "8", "8"}, QStringLiteral(" 32.000"), QStringLiteral("Infantil"));
    QueryOptions o = options(QStringLiteral("2"));
    o.ChPercent = true;
    o.ChExclou = true;
    ASSERT_TRUE(select(o).ok);
    const std::vector<Row> g = gim();
    ASSERT_EQ(g.size(), 1u);
    EXPECT_EQ(g[0].value(QStringLiteral("Licencia")).toLongLong(), 200001234);
    const std::vector<Row> n = notes();
    EXPECT_EQ(n[0].value(QStringLiteral("Licencia")).toLongLong(), 1234);
    EXPECT_EQ(n[1].value(QStringLiteral("Licencia")).toLongLong(), 200001234);
}

// A club with an apostrophe is a group like any other; a split licence that another gymnast
// holds, or that leaves the field's range, takes the next free number.
TEST_F(SelectionTest, SplitLicencesNeverCollide)
{
    result(1234, 1, {"9", "9", "9", "9"}, QStringLiteral(" 36.000"), QStringLiteral("Alevi"), QStringLiteral("L'Hospitalet"));
    result(1234, 2, {"8", "8", "8", "8"}, QStringLiteral(" 32.000"), QStringLiteral("Alevi"), QStringLiteral("Sant Boi"));
    result(200001234, 1, {"7", "7", "7", "7"}, QStringLiteral(" 28.000"));
    result(987654321, 1, {"9", "9", "9", "9"}, QStringLiteral(" 36.000"), QStringLiteral("Alevi"), QStringLiteral("A"));
    result(987654321, 2, {"9", "9", "9", "9"}, QStringLiteral(" 36.000"), QStringLiteral("Alevi"), QStringLiteral("B"));
    QueryOptions o = options(QStringLiteral("2"));
    o.ChDuplicar = true;
    ASSERT_TRUE(select(o).ok);
    QList<qint64> licences;
    for (const Row& r : gim())
        licences << r.value(QStringLiteral("Licencia")).toLongLong();
    // 1234: L'Hospitalet 100001234, Sant Boi would be 200001234 (taken): next above the highest.
    // 987654321: 1987654321 fits, 2987654321 does not.
    EXPECT_EQ(licences, (QList<qint64>{100001234, 200001234, 987654322, 1987654321, 1987654322}));
    EXPECT_EQ(splitLicence(2, 1234), 200001234);
    EXPECT_EQ(splitLicence(3, 987654321), std::nullopt);
}

TEST_F(SelectionTest, OrdersCompareNumbersNotTexts)
{
    // A sum over competitions: 21.300 is better than 9.800 although " 9" sorts after "2".
    result(3, 1, {"9.800", "", "", ""}, QStringLiteral("9.800"));
    result(3, 2, {"21.300", "", "", ""}, QStringLiteral("21.300"));
    ASSERT_TRUE(select(options(QStringLiteral("1"), 2)).ok);
    EXPECT_EQ(gim().front().text(QStringLiteral("TotalSalt")), QStringLiteral("21.300"));
}

TEST_F(SelectionTest, KindsOneAndThreeChooseTheBestRowsPerApparatus)
{
    result(4, 1, {"9.000", "5.000", "", ""}, QStringLiteral(" 14.000"));
    result(4, 2, {"6.000", "8.000", "", ""}, QStringLiteral(" 14.500"));
    result(4, 3, {"7.000", "7.000", "", ""}, QStringLiteral(" 14.400"));
    struct Case {
        int kind;
        const char* vault;
        const char* bars;
    };
    for (const Case c : {Case{1, "08.000", "07.500"}, Case{3, "16.000", "15.000"}, Case{0, "06.500", "07.500"}}) {
        SCOPED_TRACE(c.kind);
        db->exec(QStringLiteral("DELETE FROM Gim"));
        db->exec(QStringLiteral("UPDATE Notes SET SiNoNotaSal = 1, SiNoNotaPar = 1, SiNoNotaTotal = 1"));
        ASSERT_TRUE(select(options(QStringLiteral("2"), c.kind)).ok);
        const Row g = gim().front();
        EXPECT_EQ(g.text(QStringLiteral("TotalSalt")), QString::fromLatin1(c.vault));
        EXPECT_EQ(g.text(QStringLiteral("Parale")), QString::fromLatin1(c.bars));
    }
    // Kind 1 while kind 0 may not be chosen: the rows are chosen by the total.
    db->exec(QStringLiteral("DELETE FROM Gim"));
    QueryOptions o = options(QStringLiteral("2"), 1);
    o.kindEnabled = {false, false, false, false};
    ASSERT_TRUE(select(o).ok);
    EXPECT_EQ(gim().front().text(QStringLiteral("TotalSalt")), QStringLiteral("06.500"));
}

TEST_F(SelectionTest, PointsOfTheCountedCompetitions)
{
    auto points = [&](int compe, const QString& total, QVariantList p) {
        test::insertRow(*db, QStringLiteral("Notes"),
                        {{"cognoms", QStringLiteral("Pat")}, {"Licencia", 8}, {"Id_Compe", compe}, {"Total", total},
                         {"PuntSal", p[0]}, {"PuntPar", p[1]}, {"PuntBar", p[2]}, {"PuntTer", p[3]}, {"PuntTot", p[4]}});
    };
    points(1, QStringLiteral(" 30.000"), {25, 20, QVariant(), 10, 55});
    points(2, QStringLiteral(" 31.000"), {16, 16, 16, 16, 64});
    points(3, QStringLiteral(" 20.000"), {1, 1, 1, 1, 4});
    QueryOptions o = options(QStringLiteral("2"), 0);
    ASSERT_TRUE(select(o, true).ok);
    Row g = gim().front();
    EXPECT_EQ(g.value(QStringLiteral("PuntSal")).toDouble(), 41);
    EXPECT_EQ(g.value(QStringLiteral("PuntBar")).toDouble(), 16);
    EXPECT_EQ(g.value(QStringLiteral("PuntTot")).toDouble(), 41 + 36 + 16 + 26);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT SiNoPuntsTotal FROM Notes WHERE Id_Compe = 3")).toInt(), 0);

    db->exec(QStringLiteral("DELETE FROM Gim"));
    o.ChPuntsApa = false;
    ASSERT_TRUE(select(o, true).ok);
    g = gim().front();
    EXPECT_TRUE(g.value(QStringLiteral("PuntSal")).isNull());
    EXPECT_EQ(g.value(QStringLiteral("PuntTot")).toDouble(), 119);
}

// ----- D values -----

namespace {

DRow dRow(const QString& vault, const QString& per = {}, const QString& category = QStringLiteral("Infantil"))
{
    DRow r;
    r.category = category;
    r.d[0] = vault;
    r.per[0] = per;
    return r;
}

} // namespace

TEST(DValues, MeanOfTheBestOrTheBestWithItsOwnPercentage)
{
    DReferenceTable refs;
    DReferences infantil;
    infantil.value = {5000, 4000, std::nullopt, 5000};
    refs.set(QStringLiteral("infantil"), infantil);
    const std::vector<DRow> rows = {dRow(QStringLiteral("5.0"), QStringLiteral("100")),
                                    dRow(QStringLiteral("5.4"), QStringLiteral("108")),
                                    dRow(QStringLiteral("4.6"), QStringLiteral("92")),
                                    dRow(QStringLiteral("5.2"), QStringLiteral("104"))};
    DSummary mean = combineDValues(rows, 3, false, refs);
    EXPECT_EQ(mean.d[0], QStringLiteral("5.2"));
    EXPECT_EQ(mean.per[0], QStringLiteral("104"));
    EXPECT_EQ(mean.count[0], 3);
    EXPECT_EQ(mean.dTotal, QStringLiteral("5.2")); // D on one apparatus only
    EXPECT_EQ(mean.perTotal, QStringLiteral("104"));
    EXPECT_EQ(mean.count[1], 0);
    EXPECT_TRUE(mean.d[1].isEmpty());

    DSummary best = combineDValues(rows, 3, true, refs);
    EXPECT_EQ(best.d[0], QStringLiteral("5.4"));
    EXPECT_EQ(best.per[0], QStringLiteral("108"));
    EXPECT_EQ(best.count[0], 1);
}

TEST(DValues, AnApparatusWithoutReferenceStaysOutOfTheAllAroundPercentage)
{
    DReferenceTable refs;
    DReferences noVault;
    noVault.value = {std::nullopt, 4000, 5000, 5000};
    refs.set(QStringLiteral("Alevi"), noVault);
    DRow a = dRow(QStringLiteral("5.0"), {}, QStringLiteral("Alevi"));
    a.d[1] = QStringLiteral("4.0");
    a.d[2] = QStringLiteral("4.5");
    DRow b = dRow(QStringLiteral("4.0"), {}, QStringLiteral("Alevi"));
    b.d[1] = QStringLiteral("3.0");
    const DSummary s = combineDValues({a, b}, 2, false, refs);
    EXPECT_EQ(s.d[0], QStringLiteral("4.5"));
    EXPECT_TRUE(s.per[0].isEmpty()); // no reference: no percentage (not 0)
    EXPECT_EQ(s.d[1], QStringLiteral("3.5"));
    EXPECT_EQ(s.per[1], QStringLiteral("88"));
    EXPECT_EQ(s.d[2], QStringLiteral("4.5"));
    EXPECT_EQ(s.dTotal, QStringLiteral("12.5"));
    // (3.5 + 4.5) / (4.0 + 5.0)
    EXPECT_EQ(s.perTotal, QStringLiteral("89"));

    // A category the master lists do not know: D values without any percentage.
    const DSummary unknown = combineDValues({dRow(QStringLiteral("5.0"), {}, QStringLiteral("X")),
                                             dRow(QStringLiteral("4.0"), {}, QStringLiteral("X"))},
                                            2, false, refs);
    EXPECT_EQ(unknown.d[0], QStringLiteral("4.5"));
    EXPECT_TRUE(unknown.per[0].isEmpty());
    EXPECT_EQ(unknown.dTotal, QStringLiteral("4.5"));
    EXPECT_TRUE(unknown.perTotal.isEmpty());
}

TEST_F(SelectionTest, DValuesReachTheEntryFromTheMasterListReferences)
{
    test::insertRow(*db, QStringLiteral("Notes"),
                    {{"Licencia", 6}, {"Id_Compe", 1}, {"Total", QStringLiteral(" 40.000")}, {"Categoria", QStringLiteral("Infantil")},
                     {"DSalt", QStringLiteral("5.0")}, {"PerSalt", QStringLiteral("100")}});
    test::insertRow(*db, QStringLiteral("Notes"),
                    {{"Licencia", 6}, {"Id_Compe", 2}, {"Total", QStringLiteral(" 41.000")}, {"Categoria", QStringLiteral("Infantil")},
                     {"DSalt", QStringLiteral("5.5")}, {"PerSalt", QStringLiteral("110")}});
    DReferences r;
    r.value = {5000, std::nullopt, std::nullopt, std::nullopt};
    refs.set(QStringLiteral("Infantil"), r);
    QueryOptions o = options(QStringLiteral("2"));
    o.ChPercent = true;
    o.ChPerMillor = false;
    ASSERT_TRUE(select(o).ok);
    const Row g = gim().front();
    EXPECT_EQ(g.text(QStringLiteral("DSalt")), QStringLiteral("5.3")); // 5.25 rounds half up
    EXPECT_EQ(g.text(QStringLiteral("PerSalt")), QStringLiteral("106"));
    EXPECT_TRUE(g.value(QStringLiteral("DParale")).isNull());
    EXPECT_EQ(g.text(QStringLiteral("DTotal")), QStringLiteral("5.3"));
    EXPECT_EQ(g.text(QStringLiteral("PerTotal")), QStringLiteral("106"));
}

TEST_F(SelectionTest, ReferencesAreReadFromTheMasterLists)
{
    const QString general = path(QStringLiteral("General.mdb"));
    createDatabase(DatabaseKind::MasterLists, general);
    auto g = Database::open(general);
    test::insertRow(*g, QStringLiteral("Categoria"),
                    {{"Categoria", QStringLiteral("Infantil")}, {"DSalt", QStringLiteral("5.4")}, {"DParale", QStringLiteral("")},
                     {"DBarra", QStringLiteral("0")}, {"DTerra", QStringLiteral("x")}});
    const DReferenceTable t = DReferenceTable::read(*g);
    const std::optional<DReferences> r = t.find(QStringLiteral("INFANTIL"));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->value[0], 5400);
    EXPECT_FALSE(r->value[1]);
    EXPECT_FALSE(r->value[2]);
    EXPECT_FALSE(r->value[3]);
    EXPECT_FALSE(t.find(QStringLiteral("Alevi")));
}

// ----- The query's files -----

class QueryFilesTest : public test::IsolatedTest {};

TEST_F(QueryFilesTest, TheWorkFileIsAFreshCopyOfTheTemplate)
{
    copyProgramFiles(QStringLiteral(QUORIX_SHIPPED_DIR));
    ASSERT_TRUE(test::writeFile(queryFiles::workPath(), "an old work file"));
    ASSERT_TRUE(queryFiles::createWorkFile());
    auto db = Database::open(queryFiles::workPath());
    const Row d = *db->firstRow(QStringLiteral("Dades"));
    EXPECT_EQ(d.text(QStringLiteral("Model")), queryFiles::queryModel());
    EXPECT_EQ(d.value(QStringLiteral("Versio")).toInt(), 10);
    // Every row is built as counted.
    test::insertRow(*db, QStringLiteral("Notes"), {{"Licencia", 1}});
    const Row n = db->select(QStringLiteral("SELECT * FROM Notes")).front();
    for (const char* flag : {"SiNoNotaSal", "SiNoNotaTotal", "SiNoPuntsTer", "SiNoPuntsTotal"})
        EXPECT_EQ(n.value(QString::fromLatin1(flag)).toInt(), 1) << flag;
    db.reset();
    EXPECT_TRUE(queryFiles::removeWorkFile());
    EXPECT_FALSE(QFileInfo::exists(queryFiles::workPath()));
}

TEST_F(QueryFilesTest, AWorkFileThatCannotBeMadeSaysWhyAndKeepsTheOldOne)
{
    // No template: nothing to copy.
    ASSERT_TRUE(test::writeFile(queryFiles::workPath(), "an old work file"));
    const Outcome noTemplate = queryFiles::createWorkFile();
    EXPECT_FALSE(noTemplate);
    EXPECT_TRUE(noTemplate.reason().contains(queryFiles::templatePath())) << noTemplate.reason().toStdString();
    QFile old(queryFiles::workPath());
    ASSERT_TRUE(old.open(QIODevice::ReadOnly));
    EXPECT_EQ(old.readAll(), QByteArray("an old work file"));
    old.close();

    // A folder in the work file's place cannot be replaced.
    copyProgramFiles(QStringLiteral(QUORIX_SHIPPED_DIR));
    ASSERT_TRUE(QFile::remove(queryFiles::workPath()));
    ASSERT_TRUE(QDir().mkpath(queryFiles::workPath() + QStringLiteral("/inside")));
    const Outcome blocked = queryFiles::createWorkFile();
    EXPECT_FALSE(blocked);
    EXPECT_TRUE(blocked.reason().contains(queryFiles::workPath())) << blocked.reason().toStdString();
    EXPECT_FALSE(QFileInfo::exists(queryFiles::workPath() + QStringLiteral(".new")));
}

TEST(QueryFiles, ReservedNamesInAnyLetterCase)
{
    for (const QString& name : {QStringLiteral("/a/b/Temp.mdb"), QStringLiteral("CONSULTA.mdb"), QStringLiteral("x/general.MDB"),
                                QStringLiteral("gim~") + QChar(0x00AC) + QStringLiteral(".mdb"), QStringLiteral("Format.mdb")})
        EXPECT_TRUE(queryFiles::isReservedName(name)) << name.toStdString();
    EXPECT_FALSE(queryFiles::isReservedName(QStringLiteral("/a/temp.mdb/Copa.mdb")));
    EXPECT_FALSE(queryFiles::isReservedName(QStringLiteral("Temp2.mdb")));
}
