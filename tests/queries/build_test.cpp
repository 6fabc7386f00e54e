// The build of a query from competition files: what it gathers, and that the competitions it
// reads stay as they were.

#include "query_fixture.h"

#include "app/upgrade.h"
#include "common/settings.h"
#include "queries/query_build.h"
#include "queries/query_files.h"

#include <QCryptographicHash>
#include <QFile>
#include <gtest/gtest.h>

using namespace kta;

namespace {

// Reads the whole file and hashes its bytes, so two equal digests mean unchanged content. A path
// that cannot be opened gives the digest of empty data, so a file absent both before and after a
// step also compares as unchanged.
QByteArray digest(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Fixture for the tests below. Each call of competition() creates a file and appends its entry to
// the shared request, build() runs the query on that request, and work() opens the database the
// query wrote. Tests therefore set files and options first, then build, then read.
class BuildTest : public test::IsolatedTest {
protected:
    void SetUp() override
    {
        test::IsolatedTest::SetUp();
        copyProgramFiles(QStringLiteral(QUORIX_SHIPPED_DIR));
        // Baseline for the tests: every kind is enabled, while points and percentages are off. A
        // test that needs one of these switches it on in the request before it builds.
        request.options.TxNum = QStringLiteral("1");
        request.options.kindEnabled = {true, true, true, true};
        request.options.ChPunts = false;
        request.options.ChPercent = false;
        request.options.ChPuntsCate = false;
    }

    // A competition file with its Dades row; gymnasts follow through gim().
    std::unique_ptr<Database> competition(const QString& name, int contest = 1, bool perCategory = false, int version = -1)
    {
        const QString p = path(name);
        // A positive version creates the file in that older layout; the default of -1 takes the
        // current one.
        if (version > 0)
            createOlderDatabase(DatabaseKind::Competition, p, version);
        else
            createDatabase(DatabaseKind::Competition, p);
        auto db = Database::open(p);
        // An older layout may lack RanquinCat, so the column is looked up first and the update
        // names it only where it exists. Neither update has a WHERE clause, so both apply to
        // whatever Dades row the new file holds.
        if (db->hasColumn(QStringLiteral("Dades"), QStringLiteral("RanquinCat")))
            db->exec(QStringLiteral("UPDATE Dades SET Titol = ?, Concurs = ?, RanquinCat = ?"),
                     {name.chopped(4), contest, perCategory ? 1 : 0});
        else
            db->exec(QStringLiteral("UPDATE Dades SET Titol = ?, Concurs = ?"), {name.chopped(4), contest});
        // Dropping four characters removes ".mdb": "Old.mdb" is titled "Old" and is entered in the
        // request as "OLD". The order of these calls matters, because the Id_Compe values checked
        // later follow the position of the entry.
        request.entries.push_back({name.chopped(4).toUpper(), p, false, {}});
        // The file is still open when it is returned. Callers hold the handle in an inner block,
        // so that it is closed before the build reads the file.
        return db;
    }

    // Passes the request as it stands and leaves its entries in place, so a test can change an
    // option and build again over the same competitions.
    QueryBuildResult build() { return buildQuery(request); }
    std::unique_ptr<Database> work() { return Database::open(queryFiles::workPath()); }

    QueryBuildRequest request;
};

} // namespace

TEST_F(BuildTest, TheCompetitionsReadStayByteForByte)
{
    {
        auto old = competition(QStringLiteral("Old.mdb"), 1, false, 1);
        test::insertRow(*old, QStringLiteral("gim"), {{"Dorsal", 1}, {"cognoms", QStringLiteral("Anna")}, {"Licencia", 11},
                                                      {"Categoria", QStringLiteral("A")}, {"Total", QStringLiteral(" 30.000")},
                                                      {"RanTot", QStringLiteral("1")}});
        // Ranked per category: the query ranks over the whole file.
        auto other = competition(QStringLiteral("Other.mdb"), 1, true);
        // Berta and Carla each hold rank 1 in their own category. Over the whole file Carla's
        // 31.000 beats Berta's 30.000, so a build that merely copied the stored ranks would fail
        // the check on Berta's rank.
        test::insertRow(*other, QStringLiteral("gim"), {{"Dorsal", 1}, {"cognoms", QStringLiteral("Berta")}, {"Licencia", 12},
                                                        {"Categoria", QStringLiteral("A")}, {"Total", QStringLiteral(" 30.000")},
                                                        {"RanTot", QStringLiteral("1")}});
        test::insertRow(*other, QStringLiteral("gim"), {{"Dorsal", 2}, {"cognoms", QStringLiteral("Carla")}, {"Licencia", 13},
                                                        {"Categoria", QStringLiteral("B")}, {"Total", QStringLiteral(" 31.000")},
                                                        {"RanTot", QStringLiteral("1")}});
    }
    // Taken after the block above has closed both databases, so the digests cover everything the
    // setup wrote and later differences can come only from the build.
    const QByteArray oldBefore = digest(path(QStringLiteral("Old.mdb")));
    const QByteArray otherBefore = digest(path(QStringLiteral("Other.mdb")));
    const QueryBuildResult r = build();
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    EXPECT_EQ(digest(path(QStringLiteral("Old.mdb"))), oldBefore);
    EXPECT_EQ(digest(path(QStringLiteral("Other.mdb"))), otherBefore);
    auto w = work();
    // Notes ranks within one competition: Berta is second to Carla in Other.mdb, although her own
    // file says 1.
    EXPECT_EQ(w->scalar(QStringLiteral("SELECT RanTot FROM Notes WHERE Licencia = 12")).toString(), QStringLiteral("2"));
    EXPECT_EQ(w->scalar(QStringLiteral("SELECT count(*) FROM Gim")).toInt(), 3);
    // Gim ranks the three gymnasts of both files together, and Carla's 31.000 is the highest total
    // among 30.000, 30.000 and 31.000.
    EXPECT_EQ(w->scalar(QStringLiteral("SELECT RanTot FROM Gim WHERE Licencia = 13")).toString(), QStringLiteral("1"));
}

TEST_F(BuildTest, ResultsAreKeptInTheQueryFormsAndEmptyCompetitionsLeaveAGap)
{
    {
        auto a = competition(QStringLiteral("A.mdb"));
        test::insertRow(*a, QStringLiteral("gim"), {{"Dorsal", 1}, {"cognoms", QStringLiteral("Anna")}, {"Licencia", 11},
                                                    {"TotalSalt", QStringLiteral("09.500")}, {"Parale", QStringLiteral("0")},
                                                    {"Barra", QStringLiteral("10.000")}, {"Total", QStringLiteral(" 19.500")}});
        // This gymnast has no Total at all. She must leave no row in Notes, which the count of two
        // further down confirms.
        test::insertRow(*a, QStringLiteral("gim"), {{"Dorsal", 2}, {"cognoms", QStringLiteral("No total")}, {"Licencia", 12}});
        // The returned handle is dropped at once, which closes the file. The competition has no
        // gymnasts but still takes the second place in the request.
        competition(QStringLiteral("Empty.mdb"));
        auto c = competition(QStringLiteral("C.mdb"), 7);
        // Dades gives this file contest 7 while the Concurs row gives the category contest 5, and
        // the gymnast below spells that category in lower case. The "M- I" expected at the end
        // covers this combination.
        test::insertRow(*c, QStringLiteral("Concurs"), {{"Categoria", QStringLiteral("Benjami")}, {"Concurs", 5}});
        test::insertRow(*c, QStringLiteral("gim"), {{"Dorsal", 1}, {"cognoms", QStringLiteral("Anna")}, {"Licencia", 11},
                                                    {"Categoria", QStringLiteral("benjami")}, {"Total", QStringLiteral(" 09.000")}});
    }
    // Entered by hand because competition() would create the file. An unreadable entry does not
    // fail the build: it is listed in the result and the user is told its path.
    request.entries.push_back({QStringLiteral("MISSING"), path(QStringLiteral("Missing.mdb")), false, {}});
    const QueryBuildResult r = build();
    ASSERT_TRUE(r.ok);
    EXPECT_EQ(r.unreadable, QStringList{path(QStringLiteral("Missing.mdb"))});
    ASSERT_FALSE(prompter.asked().isEmpty());
    EXPECT_TRUE(prompter.asked().back().text.contains(path(QStringLiteral("Missing.mdb"))));
    auto w = work();
    QList<int> ids;
    for (const Row& row : w->select(QStringLiteral("SELECT Id_Compe FROM Competicio ORDER BY Id_Compe")))
        ids << row[0].toInt();
    // A.mdb is 1 and C.mdb is 3. Number 2 belongs to the empty competition and is not given to the
    // next one.
    EXPECT_EQ(ids, (QList<int>{1, 3}));
    const std::vector<Row> n = w->select(QStringLiteral("SELECT * FROM Notes ORDER BY Id_Compe"));
    ASSERT_EQ(n.size(), 2u);
    // A leading zero becomes a space and the width stays the same: "09.500" is kept as " 9.500",
    // and " 09.000" as "  9.000".
    EXPECT_EQ(n[0].text(QStringLiteral("Salt")), QStringLiteral(" 9.500"));
    EXPECT_EQ(n[0].text(QStringLiteral("Parale")), QStringLiteral(" 0"));
    EXPECT_EQ(n[0].text(QStringLiteral("Barra")), QStringLiteral("10.000"));
    // No floor score was entered, so the field stays null. An entered zero is different: the bars
    // score "0" above is kept as " 0".
    EXPECT_TRUE(n[0].value(QStringLiteral("Terra")).isNull());
    EXPECT_EQ(n[0].text(QStringLiteral("Concurs")), QStringLiteral("C- I"));
    EXPECT_EQ(n[1].value(QStringLiteral("Id_Compe")).toInt(), 3);
    EXPECT_EQ(n[1].text(QStringLiteral("Total")), QStringLiteral("  9.000"));
    EXPECT_EQ(n[1].text(QStringLiteral("Concurs")), QStringLiteral("M- I"));
}

// A gymnast with a beam score in one competition and none in the other (her beam left as an
// empty text there): the query's average of her beam is the one score she has.
TEST_F(BuildTest, TheAverageOfAnApparatusCountsOnlyTheCompetitionsThatScoredIt)
{
    {
        auto a = competition(QStringLiteral("Spring.mdb"));
        test::insertRow(*a, QStringLiteral("gim"), {{"Dorsal", 1}, {"cognoms", QStringLiteral("Anna")}, {"Licencia", 11},
                                                    {"TotalSalt", QStringLiteral("12.000")}, {"Barra", QStringLiteral("12.500")},
                                                    {"Total", QStringLiteral(" 24.500")}, {"RanTot", QStringLiteral("1")}});
        auto b = competition(QStringLiteral("Autumn.mdb"));
        test::insertRow(*b, QStringLiteral("gim"), {{"Dorsal", 1}, {"cognoms", QStringLiteral("Anna")}, {"Licencia", 11},
                                                    {"TotalSalt", QStringLiteral("13.000")}, {"Barra", QStringLiteral("")},
                                                    {"Total", QStringLiteral(" 13.000")}, {"RanTot", QStringLiteral("1")}});
    }
    request.options.TxNum = QStringLiteral("2");
    request.options.OpNotesPunts = 0; // the average
    request.options.ChValor = false;
    const QueryBuildResult r = build();
    ASSERT_TRUE(r.ok) << r.error.toStdString();
    const std::vector<Row> g = work()->select(QStringLiteral("SELECT * FROM Gim"));
    ASSERT_EQ(g.size(), 1u);
    // Vault was scored in both competitions: (12.000 + 13.000) / 2 = 12.500.
    EXPECT_EQ(g[0].text(QStringLiteral("TotalSalt")), QStringLiteral("12.500"));
    // The empty text in the second file does not count as a zero: 12.500 / 1 stays 12.500, where
    // dividing by two competitions would give 6.250. NumBar holds the divisor, 1.
    EXPECT_EQ(g[0].text(QStringLiteral("Barra")), QStringLiteral("12.500"));
    EXPECT_EQ(g[0].value(QStringLiteral("NumBar")).toInt(), 1);
    // The total is the sum of the apparatus averages, 12.500 + 12.500. The mean of the two stored
    // totals would be 18.750 instead.
    EXPECT_EQ(g[0].text(QStringLiteral("Total")), QStringLiteral(" 25.000"));
}

TEST_F(BuildTest, PointsFollowTheRanksByTheCriterion)
{
    {
        auto a = competition(QStringLiteral("A.mdb"));
        test::insertRow(*a, QStringLiteral("gim"), {{"Dorsal", 1}, {"cognoms", QStringLiteral("Anna")}, {"Licencia", 11},
                                                    {"Total", QStringLiteral(" 30.000")}, {"TotalSalt", QStringLiteral("9")},
                                                    {"Parale", QStringLiteral("9")}});
        test::insertRow(*a, QStringLiteral("gim"), {{"Dorsal", 2}, {"cognoms", QStringLiteral("Berta")}, {"Licencia", 12},
                                                    {"Total", QStringLiteral(" 20.000")}});
        auto general = Database::open(programFolder() + QStringLiteral("/General.mdb"));
        // The criterion has two places: the first is worth 30 - 10 = 20 points and the second 30 -
        // 20 = 10. A third place has no row, which the last part of the test relies on.
        for (int p = 1; p <= 2; ++p)
            test::insertRow(*general, QStringLiteral("Puntuacio"), {{"Nom", QStringLiteral("Two")}, {"NumPunt", p}, {"NumVal", 30 - p * 10}});
    }
    // Anna's ranks as the build's own ranking gives them: vault 1, bars 1, total 1.
    test::insertRow(*Database::open(path(QStringLiteral("A.mdb"))), QStringLiteral("gim"),
                    {{"Dorsal", 3}, {"cognoms", QStringLiteral("Cris")}, {"Licencia", 13}, {"Total", QStringLiteral(" 10.000")},
                     {"TotalSalt", QStringLiteral("8")}, {"Parale", QStringLiteral("8")}});
    request.options.ChPunts = true;
    request.options.ChPuntsCate = true; // the competition ranks over the file: ranked again in a copy
    // Written in lower case although the table holds "Two": the criterion is found regardless of
    // case, and Dades records the name as the request spells it.
    request.NomCriteri = QStringLiteral("two");
    ASSERT_TRUE(build().ok);
    auto w = work();
    const Row anna = w->select(QStringLiteral("SELECT * FROM Notes WHERE Licencia = 11")).front();
    EXPECT_EQ(anna.value(QStringLiteral("PuntSal")).toDouble(), 20);
    EXPECT_EQ(anna.value(QStringLiteral("PuntPar")).toDouble(), 20);
    EXPECT_TRUE(anna.value(QStringLiteral("PuntBar")).isNull());
    // With points per apparatus, the total adds them up: 20 for vault and 20 for bars. Beam has no
    // score, so it stays null and adds nothing.
    EXPECT_EQ(anna.value(QStringLiteral("PuntTot")).toDouble(), 40);
    const Row berta = w->select(QStringLiteral("SELECT * FROM Notes WHERE Licencia = 12")).front();
    EXPECT_TRUE(berta.value(QStringLiteral("PuntSal")).isNull()); // no apparatus rank
    // With no apparatus points to add, the sum is 0 rather than null, even though Berta has an
    // all-around total.
    EXPECT_EQ(berta.value(QStringLiteral("PuntTot")).toDouble(), 0);
    const Row cris = w->select(QStringLiteral("SELECT * FROM Notes WHERE Licencia = 13")).front();
    // Cris's 8 on vault ranks second behind Anna's 9, which earns 10 points.
    EXPECT_EQ(cris.value(QStringLiteral("PuntSal")).toDouble(), 10);

    // Without points per apparatus: the points of the all-around rank, 0 beyond the criterion.
    request.options.ChPuntsApa = false;
    ASSERT_TRUE(build().ok);
    // Opened again after the second build, so that the values read below are those of the new
    // options.
    w = work();
    EXPECT_EQ(w->scalar(QStringLiteral("SELECT PuntTot FROM Notes WHERE Licencia = 11")).toDouble(), 20);
    // Cris's 10.000 ranks third, after 30.000 and 20.000, and the criterion ends at the second
    // place.
    EXPECT_EQ(w->scalar(QStringLiteral("SELECT PuntTot FROM Notes WHERE Licencia = 13")).toDouble(), 0);
    EXPECT_EQ(w->scalar(QStringLiteral("SELECT Criteri FROM Dades")).toString(), QStringLiteral("two"));
}

TEST_F(BuildTest, AMissingCriterionAsksForTheDefaultOrStops)
{
    {
        auto a = competition(QStringLiteral("A.mdb"));
        test::insertRow(*a, QStringLiteral("gim"), {{"Dorsal", 1}, {"Licencia", 11}, {"Total", QStringLiteral(" 30.000")}});
    }
    request.options.ChPunts = true;
    request.NomCriteri = QStringLiteral("Gone");
    prompter.script({Answer::No});
    // Taken before the build, so that the comparison after the refusal shows the work file
    // untouched.
    const QByteArray before = digest(queryFiles::workPath());
    QueryBuildResult r = build();
    EXPECT_TRUE(r.stopped);
    EXPECT_EQ(digest(queryFiles::workPath()), before); // nothing written
    ASSERT_EQ(prompter.asked().size(), 1);
    // The question quotes the missing criterion in upper case, though the request spells it
    // "Gone".
    EXPECT_TRUE(prompter.asked()[0].text.contains(QStringLiteral("GONE")));

    prompter.clear();
    prompter.script({Answer::Yes});
    r = build();
    EXPECT_TRUE(r.ok);
    // After a Yes, the result names the criterion used in place of the one requested.
    EXPECT_EQ(r.NomCriteri, QStringLiteral("(Quorix)"));
}

TEST_F(BuildTest, DValuesAndTheirPercentages)
{
    {
        auto general = Database::open(programFolder() + QStringLiteral("/General.mdb"));
        // The reference D values of the category are the divisors of the percentages: 5.0 on vault
        // and 4.0 on bars. Beam is left without one on purpose.
        test::insertRow(*general, QStringLiteral("Categoria"), {{"Categoria", QStringLiteral("Infantil")}, {"Fem", 1},
                                                                 {"DSalt", QStringLiteral("5.0")}, {"DParale", QStringLiteral("4.0")}});
        struct Compe {
            const char* name;
            int contest;
        };
        // Both files get the same rows and differ in their contest, 5 or 1, which decides how two
        // vaults are combined. Mod.mdb comes first, so its gymnasts are n[0] and n[1] below, and
        // those of Plain.mdb are n[2] and n[3].
        for (const Compe c : {Compe{"Mod.mdb", 5}, Compe{"Plain.mdb", 1}}) {
            auto db = competition(QString::fromLatin1(c.name), c.contest);
            test::insertRow(*db, QStringLiteral("gim"), {{"Dorsal", 1}, {"Licencia", 11}, {"Categoria", QStringLiteral("Infantil")},
                                                         {"Total", QStringLiteral(" 30.000")}});
            test::insertRow(*db, QStringLiteral("gim"), {{"Dorsal", 2}, {"Licencia", 12}, {"Categoria", QStringLiteral("Infantil")},
                                                         {"Total", QStringLiteral(" 20.000")}});
            test::insertRow(*db, QStringLiteral("Rot"), {{"Num", 1}, {"Aparell", 1}, {"EXPEXE", QStringLiteral("5.0")},
                                                         {"EXPEXE2", QStringLiteral("5.4")}});
            // The decimal comma is deliberate: the value must be read as 4.5 and counted in the
            // total.
            test::insertRow(*db, QStringLiteral("Rot"), {{"Num", 1}, {"Aparell", 3}, {"EXPEXE", QStringLiteral("4,5")}});
            test::insertRow(*db, QStringLiteral("Rot"), {{"Num", 2}, {"Aparell", 1}, {"EXPEXE2", QStringLiteral("4.8")}});
        }
    }
    request.options.ChPercent = true;
    ASSERT_TRUE(build().ok);
    auto w = work();
    const std::vector<Row> n = w->select(QStringLiteral("SELECT * FROM Notes ORDER BY Id_Compe, Licencia"));
    ASSERT_EQ(n.size(), 4u);
    EXPECT_EQ(n[0].text(QStringLiteral("DSalt")), QStringLiteral("5.4")); // best of two vaults
    // 5.4 against the reference of 5.0 is 108 percent.
    EXPECT_EQ(n[0].text(QStringLiteral("PerSalt")), QStringLiteral("108"));
    EXPECT_EQ(n[2].text(QStringLiteral("DSalt")), QStringLiteral("5.2")); // their mean
    // (5.0 + 5.4) / 2 = 5.2, and 5.2 / 5.0 is 104 percent.
    EXPECT_EQ(n[2].text(QStringLiteral("PerSalt")), QStringLiteral("104"));
    // Beam without reference: in the total D, not in its percentage.
    EXPECT_EQ(n[2].text(QStringLiteral("DBarra")), QStringLiteral("4.5"));
    EXPECT_TRUE(n[2].value(QStringLiteral("PerBarra")).isNull());
    // Vault 5.2 plus beam 4.5. The percentage of the total leaves beam out on both sides, so it
    // remains 5.2 / 5.0 = 104.
    EXPECT_EQ(n[2].text(QStringLiteral("DTotal")), QStringLiteral("9.7"));
    EXPECT_EQ(n[2].text(QStringLiteral("PerTotal")), QStringLiteral("104"));
    // Only the second vault, and no floor row: a total all the same.
    for (int i : {1, 3}) {
        // A single vault counts in full under either contest: the mean is not halved to 2.4 by the
        // missing first one. 4.8 / 5.0 then gives 96 percent.
        EXPECT_EQ(n[i].text(QStringLiteral("DSalt")), QStringLiteral("4.8"));
        EXPECT_EQ(n[i].text(QStringLiteral("DTotal")), QStringLiteral("4.8"));
        EXPECT_EQ(n[i].text(QStringLiteral("PerTotal")), QStringLiteral("96"));
    }
}
