// The ranks of a generated competition, compared field by field with the ranks the engine gave
// the same competition when this test was written (rank_contract.txt beside this file). Any
// change of a rank, of a tie-break value or of which cells stay Null fails here.
//
// The competition: 320 gymnasts in six categories (one of them written in two letter cases,
// a few gymnasts without a category), D and E scores in steps of a half point so that many
// results, totals and their E and D parts tie; some apparatus missing, zeros, texts that are no
// number, scores written with a comma or without leading zero, ranks left over from an earlier
// run. Set QUORIX_WRITE_RANK_CONTRACT=1 to write the file anew (only when a change of ranks is
// meant).

#include "common/row_table.h"
#include "common/score.h"
#include "ranking/individual_ranks.h"
#include "ranking_fixture.h"

#include <QFile>
#include <QTextStream>
#include <cstdint>
#include <functional>

using namespace kta;

namespace {

// A small generator whose sequence is the same on every compiler and library.
class Lcg {
public:
    explicit Lcg(std::uint32_t seed)
        : state_(seed)
    {
    }
    // 0 to n - 1.
    int below(int n)
    {
        state_ = state_ * 1664525u + 1013904223u;
        return static_cast<int>((state_ >> 8) % static_cast<std::uint32_t>(n));
    }

private:
    std::uint32_t state_;
};

constexpr int kGymnasts = 320;
const char* const kRankFields[] = {"RanTer", "RanBar", "RanPar", "RanSal", "RanTot", "RanSal2", "RanApaAfa", "Desempat"};

class RankContract : public test::RankingFixture {
protected:
    // Fills the open file with the generated competition.
    void generate()
    {
        Lcg random(41);
        const bool hasRot = db->hasTable(QStringLiteral("Rot")); // a query file has none
        const QStringList columns = db->columns(QStringLiteral("gim"));
        Transaction tx(*db);
        for (int g = 0; g < kGymnasts; ++g) {
            const int dorsal = 100 + g;
            QVariant category = QStringLiteral("Cat %1").arg(QLatin1Char(static_cast<char>('A' + random.below(6))));
            if (category.toString() == QLatin1String("Cat F") && random.below(2) == 0)
                category = QStringLiteral("cat f"); // the same category in other letters
            if (random.below(40) == 0)
                category = random.below(2) == 0 ? QVariant() : QVariant(QStringLiteral(" "));
            const bool inRot = random.below(25) != 0;

            // Scores of floor, beam, bars and vault (apparatus 4, 3, 2, 1).
            const char* fields[4] = {"Terra", "Barra", "Parale", "TotalSalt"};
            const int apparatus[4] = {4, 3, 2, 1};
            QStringList names{QStringLiteral("Dorsal"), QStringLiteral("cognoms"), QStringLiteral("Categoria")};
            QVariantList values{dorsal, QStringLiteral("G%1").arg(dorsal), category};
            Milli total = 0;
            bool any = false;
            for (int a = 0; a < 4; ++a) {
                const int kind = random.below(30);
                const Milli d = (30 + 5 * random.below(5)) * 100;  // 3.000 to 5.000
                const Milli e = (75 + 5 * random.below(4)) * 100;  // 7.500 to 9.000
                const Milli result = d + e;
                QVariant stored;
                if (kind == 0)
                    stored = QVariant(); // not performed
                else if (kind == 1)
                    stored = QStringLiteral("00.000");
                else if (kind == 2)
                    stored = QStringLiteral("DNS");
                else if (kind == 3)
                    stored = QString(formatResult(result)).replace(QLatin1Char('.'), QLatin1Char(','));
                else if (kind == 4)
                    stored = QString::number(static_cast<double>(result) / 1000.0, 'f', 1);
                else
                    stored = formatResult(result);
                names << QString::fromLatin1(fields[a]);
                values << stored;
                const std::optional<Milli> v = stored.isNull() ? std::nullopt : parseScore(stored.toString());
                if (v) {
                    total += *v;
                    any = true;
                }
                if (hasRot && inRot && kind != 0) {
                    const bool zero = kind == 1;
                    rot(dorsal, apparatus[a],
                        {{"Categoria", category.isNull() ? category
                                        : random.below(10) == 0 ? QVariant(category.toString().toUpper())
                                                                : category},
                         {"EXPEXE", zero ? QVariant() : QVariant(formatEntry(d))},
                         {"TOTALEXE", zero ? QVariant() : QVariant(formatEntry(d + e))},
                         {"TOTAL", formatResult(zero ? 0 : result)},
                         {"EXPEXE2", apparatus[a] == 1 ? QVariant(formatEntry(d + 500 * random.below(2))) : QVariant()},
                         {"TOTALEXE2", apparatus[a] == 1 ? QVariant(formatEntry(d + e - 500 * random.below(2))) : QVariant()},
                         {"TOTAL2", apparatus[a] == 1 ? QVariant(formatResult(result - 500 * random.below(3))) : QVariant()}});
                }
            }
            names << QStringLiteral("Total");
            values << (any ? QVariant(formatTotal(total)) : QVariant());
            // The vault final and the added apparatus.
            names << QStringLiteral("TotalSalt2") << QStringLiteral("ApaAfaT");
            values << (random.below(3) == 0 ? QVariant() : QVariant(formatResult((120 + 5 * random.below(6)) * 100)));
            values << (random.below(4) == 0 ? QVariant() : QVariant(formatResult((110 + 5 * random.below(8)) * 100)));
            // Left over from an earlier run.
            for (const char* f : {"RanTer", "RanBar", "RanTot"}) {
                names << QString::fromLatin1(f);
                const int k = random.below(6);
                values << (k == 0 ? QVariant(QString::number(1 + random.below(50))) : k == 1 ? emptyText() : QVariant());
            }
            QStringList marks, quoted;
            QVariantList present;
            for (qsizetype i = 0; i < names.size(); ++i) {
                if (!columns.contains(names[i], Qt::CaseInsensitive))
                    continue; // a query file has no number, vault final nor added apparatus
                marks << QStringLiteral("?");
                quoted << Database::quoted(names[i]);
                present << values[i];
            }
            db->exec(QStringLiteral("INSERT INTO gim (") + quoted.join(QStringLiteral(", ")) +
                         QStringLiteral(") VALUES (") + marks.join(QStringLiteral(", ")) + QLatin1Char(')'),
                     present);
        }
        tx.commit();
    }

    // Every rank field of every gymnast, one line each.
    QStringList ranks(const QString& scenario)
    {
        QStringList out;
        const QStringList columns = db->columns(QStringLiteral("gim"));
        QStringList select{QStringLiteral("cognoms")};
        for (const char* f : kRankFields)
            select << (columns.contains(QString::fromLatin1(f), Qt::CaseInsensitive) ? QString::fromLatin1(f)
                                                                                      : QStringLiteral("'-'"));
        const auto rows = db->select(QStringLiteral("SELECT ") + select.join(QStringLiteral(", ")) +
                                     QStringLiteral(" FROM gim ORDER BY rowid"));
        for (const Row& r : rows) {
            QStringList line{scenario, r[0].toString()};
            for (int i = 1; i < 9; ++i)
                line << (r[i].isNull() ? QStringLiteral("<null>") : QLatin1Char('"') + r[i].toString() + QLatin1Char('"'));
            out << line.join(QLatin1Char('\t'));
        }
        return out;
    }
};

struct Scenario {
    const char* name;
    bool query;
    bool again; // a second run writes nothing
    std::function<RankingResult(Database&)> run;
};

RankingOptions options(bool perCategory, bool tieBreak, int vaultFinal, int added, bool query)
{
    RankingOptions o;
    o.perCategory = perCategory;
    o.tieBreak = tieBreak;
    o.vaultFinal = static_cast<qint16>(vaultFinal);
    o.addedApparatus = static_cast<qint16>(added);
    o.isQuery = query;
    return o;
}

QString contractFile() { return QStringLiteral(QUORIX_RANKING_TEST_DIR "/rank_contract.txt"); }

TEST_F(RankContract, EveryRankOfAGeneratedCompetitionStaysAsStored)
{
    const std::vector<Scenario> scenarios = {
        {"categories-tiebreaks-final-added", false, true,
         [](Database& d) { return CrearRanquinIndividual(d, options(true, true, 1, 1, false)); }},
        {"whole-file-tiebreaks", false, true,
         [](Database& d) { return CrearRanquinIndividual(d, options(false, true, 0, 0, false)); }},
        {"categories-no-tiebreaks-final", false, true,
         [](Database& d) { return CrearRanquinIndividual(d, options(true, false, 1, 0, false)); }},
        {"query-categories-tiebreaks", true, true,
         [](Database& d) { return CrearRanquinIndividual(d, options(true, true, 1, 1, true)); }},
        {"live-one-category", false, true,
         [](Database& d) {
             LiveRankingScope s;
             s.category = QStringLiteral("CAT F");
             return CrearRanquiMantenRed(d, options(true, true, 1, 0, false), s);
         }},
        {"live-whole-file-beam-hidden", false, true,
         [](Database& d) {
             LiveRankingScope s;
             s.hidden = {false, true, false, false};
             return CrearRanquiMantenRed(d, options(false, true, 0, 0, false), s);
         }},
        {"tie-of-one-total", false, false,
         [](Database& d) {
             CrearRanquinIndividual(d, options(true, false, 0, 0, false));
             TieContext c;
             c.category = QStringLiteral("cat a");
             c.value = d.scalar(QStringLiteral("SELECT Total FROM gim WHERE Categoria = 'Cat A' GROUP BY Total "
                                               "HAVING count(*) > 2 ORDER BY Total DESC LIMIT 1"))
                           .toString();
             c.firstRank = 7;
             return DesferEmpatGeneral(d, c, false);
         }},
    };
    QStringList actual;
    for (const Scenario& s : scenarios) {
        db.reset();
        file = path(QString::fromLatin1(s.name) + QStringLiteral(".mdb"));
        createDatabase(s.query ? DatabaseKind::Query : DatabaseKind::Competition, file);
        db = Database::open(file);
        generate();
        const RankingResult r = s.run(*db);
        ASSERT_TRUE(r.ok) << s.name << ": " << r.error.toStdString();
        actual << ranks(QString::fromLatin1(s.name));
        if (s.again) {
            EXPECT_EQ(s.run(*db).written, 0) << s.name << ": a second run over the ranks it wrote";
        }
    }

    if (qEnvironmentVariableIntValue("QUORIX_WRITE_RANK_CONTRACT") == 1) {
        QFile f(contractFile());
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write((actual.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8());
        GTEST_SKIP() << "written " << contractFile().toStdString();
    }
    QFile f(contractFile());
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << contractFile().toStdString();
    const QStringList expected = QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    ASSERT_EQ(actual.size(), expected.size());
    int differences = 0;
    for (qsizetype i = 0; i < actual.size(); ++i) {
        if (actual[i] == expected[i])
            continue;
        if (++differences <= 20)
            ADD_FAILURE() << "expected " << expected[i].toStdString() << "\n     got " << actual[i].toStdString();
    }
    EXPECT_EQ(differences, 0);
}

} // namespace
