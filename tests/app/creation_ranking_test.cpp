// A finals competition made from a qualifying one whose finalists were never designated:
// the copy is ranked and qualified by the ranking engine with the copy's own options.
#include "common/score.h"
#include "creation_fixture.h"
#include "main/creation_wiring.h"

#include <QFileInfo>

using namespace kta;

namespace {

class CreationWithRankingTest : public test::CreationFixture {};

TEST_F(CreationWithRankingTest, TheAllAroundFinalKeepsTheDesignatedFinalists)
{
    // 30 gymnasts of 30 clubs with distinct totals; the file ranks the whole competition and
    // never marked finalists (24 finalists and 3 reserves by default).
    const QString source = path(QStringLiteral("qualifying.mdb"));
    createDatabase(DatabaseKind::Competition, source);
    {
        auto db = Database::open(source);
        db->exec(QStringLiteral("UPDATE Dades SET RanquinCat = 0, Qualificacio = 0"));
        for (int i = 0; i < 30; ++i) {
            const Milli apparatus = 12000 - i * 100;
            db->exec(QStringLiteral("INSERT INTO gim (Dorsal, cognoms, Categoria, Club, TotalSalt, Parale, Barra, Terra, "
                                    "Total) VALUES (?, ?, 'SENIOR', ?, ?, ?, ?, ?, ?)"),
                     {10 + i, QStringLiteral("Gimnasta %1").arg(i), QStringLiteral("CLUB %1").arg(i),
                      formatResult(apparatus), formatResult(apparatus), formatResult(apparatus),
                      formatResult(apparatus), formatTotal(4 * apparatus)});
        }
    }
    // The competition open before ranks per category: the copy must not take that.
    old_.OpcioRanquinCat = true;
    CreationServices services;
    wireCompetitionCreation(services);
    for (const bool reserves : {false, true}) {
        NewCompetitionRequest r;
        r.target = path(reserves ? QStringLiteral("final-r.mdb") : QStringLiteral("final.mdb"));
        r.source = source;
        r.title = QStringLiteral("Final");
        r.copy.classify = true;
        r.copy.stage = 2;
        r.copy.reserves = reserves;
        r.copy.results = true;
        prompter.script({Answer::No});
        ProgramState s = old_;
        ASSERT_EQ(DESARCOMPETICIO(r, s, services), CreationResult::Created);
        auto db = Database::open(r.target);
        const int expected = reserves ? 27 : 24;
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM gim")).toInt(), expected);
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT max(Dorsal) FROM gim")).toInt(), 10 + expected - 1);
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT RanTot FROM gim WHERE Dorsal = 10")).toString(), QStringLiteral("1"));
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT Concurs FROM Dades")).toInt(), 2);
        EXPECT_FALSE(s.OpcioQualificacio);
        EXPECT_FALSE(s.OpcioRanquinCat);
    }
    auto original = Database::open(source);
    EXPECT_EQ(original->scalar(QStringLiteral("SELECT count(*) FROM gim WHERE QTot IS NOT NULL OR RanTot IS NOT NULL"))
                  .toInt(),
              0); // the source is untouched
}

} // namespace
