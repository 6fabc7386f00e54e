// The ranks the organizer's closing recomputes, by role, score lock and results changed here;
// the team penalties rewritten first; the finalists only where the competition designates them.
#include "common/ranks_mark.h"
#include "organizer/organizer_session.h"
#include "organizer_fixture.h"
#include "scoring/organizer_settings.h"

using namespace kta;
using namespace kta::test;

namespace {

class OrganizerClosingTest : public OrganizerFixture {
protected:
    void SetUp() override
    {
        OrganizerFixture::SetUp();
        gymnast(10, QStringLiteral("Puig, Anna"), {{"Total", QStringLiteral(" 40.000")}, {"Terra", QStringLiteral("10.000")}});
        gymnast(11, QStringLiteral("Roca, Berta"), {{"Total", QStringLiteral(" 45.500")}, {"Terra", QStringLiteral("11.000")}});
    }
    QString rankOf(int dorsal)
    {
        return text(QStringLiteral("SELECT RanTot FROM gim WHERE Dorsal = ?"), {dorsal});
    }
};

} // namespace

TEST_F(OrganizerClosingTest, RecomputesByRoleLockAndChangedResults)
{
    struct Case {
        int role;
        bool lock;
        int changed;
        bool recomputes;
        int changedAfter;
    };
    const Case cases[] = {
        {1, false, 0, true, 0},  // competition control: always, even with nothing changed
        {2, false, 0, true, 0},  // results view: always
        {3, false, 1, false, 0}, // apparatus computer: never
        {1, true, 1, false, 0},  // locked scores: never
        {0, true, 1, false, 0},
        {0, false, 1, true, 0},  // alone: only after a change here
        {0, false, 0, false, 0},
    };
    for (const Case& c : cases) {
        db->exec(QStringLiteral("UPDATE gim SET RanTot = NULL"));
        state().CanviResultats = static_cast<qint16>(c.changed);
        EXPECT_EQ(closingRecomputes(c.role, c.lock, c.changed == 1), c.recomputes);
        const ClosingRanking r = rankAtClosing(state(), c.role, c.lock, {});
        EXPECT_EQ(r.recomputed, c.recomputes) << "role " << c.role << " lock " << c.lock << " changed " << c.changed;
        EXPECT_EQ(state().CanviResultats, c.changedAfter) << "role " << c.role;
        if (c.recomputes) {
            EXPECT_TRUE(r.ranks.ok) << r.ranks.error.toStdString();
            EXPECT_EQ(rankOf(11), QStringLiteral("1"));
            EXPECT_EQ(rankOf(10), QStringLiteral("2"));
        } else {
            EXPECT_TRUE(value(QStringLiteral("SELECT RanTot FROM gim WHERE Dorsal = 10")).isNull());
        }
    }
}

TEST_F(OrganizerClosingTest, PenaltiesAreRewrittenBeforeTheRanks)
{
    state().CanviResultats = 1;
    QStringList calls;
    const ClosingRanking r = rankAtClosing(state(), 0, false, [&](Database& competition) {
        calls << QStringLiteral("penalties");
        competition.exec(QStringLiteral("UPDATE gim SET PenEquip = '01.000'"));
    });
    EXPECT_TRUE(r.recomputed);
    EXPECT_EQ(calls, QStringList{QStringLiteral("penalties")});
    EXPECT_EQ(text(QStringLiteral("SELECT PenEquip FROM gim WHERE Dorsal = 10")), QStringLiteral("01.000"));
    EXPECT_EQ(rankOf(11), QStringLiteral("1"));
}

TEST_F(OrganizerClosingTest, FinalistsOnlyWhereTheCompetitionDesignatesThem)
{
    db->exec(QStringLiteral("UPDATE gim SET QTot = 7"));
    state().CanviResultats = 1;
    state().OpcioQualificacio = false;
    rankAtClosing(state(), 0, false, {});
    EXPECT_EQ(value(QStringLiteral("SELECT QTot FROM gim WHERE Dorsal = 10")).toInt(), 7);

    db->exec(QStringLiteral("UPDATE Dades SET Qualificacio = 1, QInd = 1, QIndMax = 0, QIndRes = 1"));
    state().CanviResultats = 1;
    state().OpcioQualificacio = true;
    const ClosingRanking r = rankAtClosing(state(), 0, false, {});
    EXPECT_TRUE(r.finalists.ok) << r.finalists.error.toStdString();
    EXPECT_EQ(value(QStringLiteral("SELECT QTot FROM gim WHERE Dorsal = 11")).toInt(), 1);
    EXPECT_EQ(value(QStringLiteral("SELECT QTot FROM gim WHERE Dorsal = 10")).toInt(), 2);
}

// Results that no ranking run followed, changed before this session (the program was killed) or
// on another computer, are ranked at the closing as changes made here are, where the closing
// ranks at all; the file then says that its ranks follow the scores.
TEST_F(OrganizerClosingTest, RanksTheFileSaysAreBehindAreRankedAtTheClosing)
{
    struct Case {
        int role;
        bool lock;
        bool recomputes;
    };
    const Case cases[] = {
        {0, true, false},  // locked scores: never
        {3, false, false}, // apparatus computer: never
        {0, false, true},  // alone, nothing changed here this time
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "role " << c.role << " lock " << c.lock);
        removeRanksMark(*db);
        installRanksMark(*db); // raised: the scores are newer than any run
        db->exec(QStringLiteral("UPDATE gim SET RanTot = NULL"));
        state().CanviResultats = 0;
        const ClosingRanking r = rankAtClosing(state(), c.role, c.lock, {});
        EXPECT_EQ(r.recomputed, c.recomputes);
        EXPECT_EQ(state().CanviResultats, 0);
        EXPECT_EQ(readRanksMark(*db)->ranksBehind, !c.recomputes);
        EXPECT_EQ(rankOf(11), c.recomputes ? QStringLiteral("1") : QString());
    }
    // Once they follow, a closing with nothing changed here ranks nothing.
    db->exec(QStringLiteral("UPDATE gim SET RanTot = '7'"));
    const ClosingRanking r = rankAtClosing(state(), 0, false, {});
    EXPECT_FALSE(r.recomputed);
    EXPECT_EQ(rankOf(11), QStringLiteral("7"));
}
