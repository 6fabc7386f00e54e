// The scoreboard as a function of the stored rows: the score texts, E from the stored values,
// the vault label and rank, the timing elements, the captions above the lists and the choice
// of the row on show.

#include "common/texts.h"
#include "display/scoreboard.h"

#include <gtest/gtest.h>

using namespace kta;

namespace {

class ScoreboardTest : public ::testing::Test {
protected:
    void SetUp() override { Texts::setLanguage(1); }
};

QVariant v(const char* text)
{
    return text ? QVariant(QString::fromUtf8(text)) : QVariant();
}

PerformanceRow floorRow(const char* total, const char* d, const char* p)
{
    PerformanceRow r;
    r.num = 12;
    r.nom = QStringLiteral("Puig, Anna");
    r.club = QStringLiteral("CG Vic");
    r.aparell = 4;
    r.control = 1;
    r.total = v(total);
    r.expexe = v(d);
    r.panal = v(p);
    return r;
}

GymnastRanks ranks()
{
    GymnastRanks g;
    g.fed = QStringLiteral("CAT");
    g.ranSal = QStringLiteral("3");
    g.ranSal2 = QStringLiteral("5");
    g.ranTer = QStringLiteral("2");
    return g;
}

} // namespace

TEST_F(ScoreboardTest, StoredScoresBecomeTheirShortCaptions)
{
    struct Case {
        const char* stored;
        const char* total;
        const char* d;
        const char* penalty;
    };
    const Case cases[] = {
        {"0.300", ".300", ".300", "-.30"},
        {"00.300", ".300", ".300", "-.30"},
        {"1.000", "1.000", "1.000", "-1.0"},
        {"01.050", "1.050", "1.050", "-1.0"},
        {"10.000", "10.000", "10.00", "-10."},
        {"5.400", "5.400", "5.400", "-5.4"},
        {"05.400", "5.400", "5.400", "-5.4"},
        {"09.500", "9.500", "9.500", "-9.5"},
        {"13.250", "13.250", "13.25", "-13."},
        {"0", "0", "0", "-.00"},
        {"abc", "0", "0", "-abc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        EXPECT_EQ(finalScoreText(v(c.stored)).value_or(QStringLiteral("?")), QString::fromUtf8(c.total));
        EXPECT_EQ(difficultyText(v(c.stored)).value_or(QStringLiteral("?")), QString::fromUtf8(c.d));
        EXPECT_EQ(penaltyText(v(c.stored)).value_or(QStringLiteral("?")), QString::fromUtf8(c.penalty));
    }
    EXPECT_FALSE(finalScoreText(QVariant()).has_value());
    EXPECT_FALSE(difficultyText(QVariant()).has_value());
    EXPECT_FALSE(penaltyText(QVariant()).has_value());
}

TEST_F(ScoreboardTest, ExecutionComesFromTheStoredThousandthsNotFromTheCaptions)
{
    EXPECT_EQ(executionText(v("13.250"), v("5.400"), v("0.300")), QStringLiteral("8.150"));
    // The penalty's caption reads "-1.0"; E counts the whole 1.050.
    EXPECT_EQ(executionText(v("12.000"), v("5.400"), v("1.050")), QStringLiteral("7.650"));
    EXPECT_EQ(executionText(v("5.400"), v("5.400"), QVariant()), QStringLiteral("0"));

    ScoreboardInput in;
    in.row = floorRow("12.000", "5.400", "1.050");
    in.gymnast = ranks();
    const Scoreboard b = fillScoreboard(in);
    EXPECT_EQ(b.penal.text, QStringLiteral("-1.0"));
    EXPECT_EQ(b.jut, (LabelState{QStringLiteral("7.650"), true}));
}

TEST_F(ScoreboardTest, AFloorPerformanceFillsEveryElementAndItsRank)
{
    ScoreboardInput in;
    in.row = floorRow("13.250", "5.400", "0.300");
    in.row.exeele = QStringLiteral("0");
    in.gymnast = ranks();
    Scoreboard b = fillScoreboard(in);
    EXPECT_EQ(b.nom, QStringLiteral("12  Puig, Anna"));
    EXPECT_EQ(b.equip, QStringLiteral("CG Vic"));
    EXPECT_EQ(b.fed.toString(), QStringLiteral("CAT"));
    EXPECT_EQ(b.punts, (LabelState{QStringLiteral("13.250"), true}));
    EXPECT_EQ(b.exe, (LabelState{QStringLiteral("5.400"), true}));
    EXPECT_EQ(b.penal, (LabelState{QStringLiteral("-.30"), true}));
    EXPECT_EQ(b.jut, (LabelState{QStringLiteral("8.150"), true}));
    EXPECT_EQ(b.ele, LabelState{}) << "an element count of 0 is hidden";
    EXPECT_EQ(b.ran, (LabelState{QStringLiteral("(2)"), true}));
    EXPECT_EQ(b.salt, LabelState{});

    in.row.exeele = QStringLiteral("7");
    in.flags.ranq = false;
    b = fillScoreboard(in);
    EXPECT_EQ(b.ele, (LabelState{QStringLiteral("7"), true}));
    EXPECT_EQ(b.ran, (LabelState{QStringLiteral("(2)"), false})) << "the layout hides the rank";

    // No final score yet: nothing but the D, and no E read off a missing score.
    in.row = floorRow(nullptr, "5.400", nullptr);
    b = fillScoreboard(in);
    EXPECT_EQ(b.punts, LabelState{});
    EXPECT_EQ(b.jut, LabelState{});
    EXPECT_EQ(b.ran, LabelState{});
    EXPECT_EQ(b.exe.text, QStringLiteral("5.400"));
}

TEST_F(ScoreboardTest, VaultShowsTheFirstVaultOrTheFinalOfBoth)
{
    PerformanceRow vault = floorRow("13.100", "4.600", "0.100");
    vault.aparell = 1;
    vault.total2 = QStringLiteral("13.500");
    vault.expexe2 = QStringLiteral("5.000");
    vault.panal2 = QStringLiteral("0.000");
    ScoreboardInput in;
    in.gymnast = ranks();

    // First of two vaults validated: vault 1's values, its label, no rank.
    in.row = vault;
    in.row.control = 2;
    in.row.total2 = QVariant();
    Scoreboard b = fillScoreboard(in);
    EXPECT_EQ(b.salt, (LabelState{QStringLiteral("Salt nº1"), true}));
    EXPECT_EQ(b.punts.text, QStringLiteral("13.100"));
    EXPECT_EQ(b.exe.text, QStringLiteral("4.600"));
    EXPECT_EQ(b.ran, LabelState{});
    EXPECT_FALSE(b.secondVault);

    // Both validated, the better counts: vault 2's values, the better total, RanSal.
    in.row = vault;
    in.vaultContest = 2;
    b = fillScoreboard(in);
    EXPECT_TRUE(b.secondVault);
    EXPECT_EQ(b.punts.text, QStringLiteral("13.500"));
    EXPECT_EQ(b.exe.text, QStringLiteral("5.000"));
    EXPECT_EQ(b.penal.text, QStringLiteral("-.00"));
    EXPECT_EQ(b.salt, (LabelState{QStringLiteral("Final : 13.500"), true}));
    EXPECT_EQ(b.ran.text, QStringLiteral("(3)"));
    in.globalConcurs = true;
    EXPECT_EQ(fillScoreboard(in).ran.text, QStringLiteral("(5)")) << "the second vault ranking exists";

    // The mean, cut at three decimals.
    in.row.total = QStringLiteral("14.900");
    in.row.total2 = QStringLiteral("14.933");
    in.vaultContest = 1;
    EXPECT_EQ(fillScoreboard(in).salt.text, QStringLiteral("Final : 14.916"));
    EXPECT_EQ(finalVaultText(v("09.500"), v("09.500"), 1, std::nullopt), QStringLiteral("9.500"));
    EXPECT_EQ(finalVaultText(v("0"), v("0"), 2, std::nullopt), QStringLiteral("0"));
    // The formula's result, or the mean where it gives none.
    EXPECT_EQ(finalVaultText(v("13.000"), v("14.000"), 3, QStringLiteral("11.9")), QStringLiteral("11.900"));
    EXPECT_EQ(finalVaultText(v("13.000"), v("14.000"), 3, std::nullopt), QStringLiteral("13.500"));

    // Both validated but only one vault stored: no label.
    in.row.total2 = QVariant();
    EXPECT_EQ(fillScoreboard(in).salt, LabelState{});
}

TEST_F(ScoreboardTest, TheTimedGymnastShowsTheClockUntilHerScore)
{
    ScoreboardInput in;
    in.row = floorRow(nullptr, nullptr, nullptr);
    in.txNum = 12;
    in.timing = TimingState{12, TimingStep::GoExercise, true, false};
    Scoreboard b = fillScoreboard(in);
    EXPECT_EQ(b.go, Show::Shown);
    EXPECT_EQ(b.time2, Show::Shown);
    EXPECT_EQ(b.time, Show::Keep);

    // Her score validated: the clock gives way.
    in.row = floorRow("13.250", "5.400", "0.300");
    b = fillScoreboard(in);
    EXPECT_EQ(b.go, Show::Hidden);
    EXPECT_EQ(b.time2, Show::Hidden);
    EXPECT_EQ(b.time, Show::Hidden);

    // Another gymnast on the board meanwhile.
    in.row = floorRow(nullptr, nullptr, nullptr);
    in.row.num = 14;
    in.txNum = 14;
    b = fillScoreboard(in);
    EXPECT_EQ(b.go, Show::Hidden);
    EXPECT_EQ(b.time2, Show::Hidden);

    // The exercise clock: ending, paused or stopped at a time.
    in.row.num = 12;
    in.txNum = 12;
    in.timing = TimingState{12, TimingStep::EndExercise, false, true};
    EXPECT_EQ(fillScoreboard(in).time, Show::Shown);
    in.timing = TimingState{12, TimingStep::Stop, false, false};
    EXPECT_EQ(fillScoreboard(in).time, Show::Keep);
    in.clockNonZero = true;
    EXPECT_EQ(fillScoreboard(in).time, Show::Shown);
    in.row.aparell = 1;
    EXPECT_EQ(fillScoreboard(in).time, Show::Keep) << "a vault has no exercise clock";

    // Nobody timed: the timing elements stay as they are.
    in.timing = TimingState{};
    b = fillScoreboard(in);
    EXPECT_EQ(b.go, Show::Keep);
    EXPECT_EQ(b.time, Show::Keep);
}

TEST_F(ScoreboardTest, CaptionsAboveTheListsFollowTheRotation)
{
    struct Case {
        int language;
        const char* rotacio;
        int subdivisio;
        bool pending;
        const char* sub;
        const char* rot; // nullptr: kept
    };
    const Case cases[] = {
        {1, "3", 0, true, "TERCERA", "ROTACIÓ"},
        {1, "10", 0, true, "", "ROTACIÓ"},
        {1, "0", 0, true, "", nullptr},
        {1, "1", 2, true, "2ª SUBDIVISIÓ", "1ª ROTACIÓ"},
        {1, "1", 2, false, "CLASSIFICACIÓ", "FINAL"},
        {3, "1", 0, false, "FINAL", "CLASSIFICATION"},
        {3, "2", 0, true, "SECOND", "ROTATION"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rotacio);
        const RotationCaptions r = rotationCaptions(QString::fromLatin1(c.rotacio), c.subdivisio, c.pending, c.language);
        EXPECT_EQ(r.sub, QString::fromUtf8(c.sub));
        if (c.rot)
            EXPECT_EQ(r.rot.value_or(QStringLiteral("?")), QString::fromUtf8(c.rot));
        else
            EXPECT_FALSE(r.rot.has_value());
    }
}

TEST_F(ScoreboardTest, HiddenApparatusArePassedOverAndTheSearchGivesUp)
{
    std::array<bool, 5> barsHidden{};
    barsHidden[2] = true;
    // Bars (hidden) pending, beam validated, floor pending: the first unvalidated shown row.
    std::vector<std::pair<int, int>> rows{{2, 0}, {3, 1}, {4, 0}};
    EXPECT_EQ(MirarSiUsuariTeAccesAparell(rows, 0, 1, barsHidden).index, 2);
    // All validated: back to the first validated shown row.
    rows = {{2, 1}, {3, 1}, {4, 1}};
    AccessWalk w = MirarSiUsuariTeAccesAparell(rows, 0, 1, barsHidden);
    EXPECT_EQ(w.index, 1);
    EXPECT_FALSE(w.gaveUp);
    // The next-apparatus key takes the first shown row, validated or not.
    EXPECT_EQ(MirarSiUsuariTeAccesAparell(rows, 0, 2, barsHidden).index, 1);
    // A gymnast on hidden apparatus only: ten moves, then it gives up.
    w = MirarSiUsuariTeAccesAparell({{2, 0}}, 0, 1, barsHidden);
    EXPECT_TRUE(w.gaveUp);
    EXPECT_EQ(w.index, 0);
    // Nothing hidden: the row stays.
    EXPECT_EQ(MirarSiUsuariTeAccesAparell(rows, 2, 1, {}).index, 2);

    // The row chosen: the organizer's apparatus, the live refresh's hint, the order of passage.
    RowChoiceInput in;
    in.rows = {{1, 1}, {3, 0}, {4, 0}};
    in.ordrepas = {5, 17, 30};
    in.btNumTag = QStringLiteral("4");
    EXPECT_EQ(chooseRow(in).index, 2);
    in.btNumTag.clear();
    in.aparellActualitzat = 7;
    EXPECT_EQ(chooseRow(in).index, 0);
    in.aparellActualitzat = 9;
    EXPECT_EQ(chooseRow(in).index, 1);
    in.aparellActualitzat = 0;
    in.txNumTag = QStringLiteral("30");
    EXPECT_EQ(chooseRow(in).index, 2);
    in.txNumTag = QStringLiteral("99");
    const RowChoice c = chooseRow(in);
    EXPECT_EQ(c.index, 0);
    EXPECT_TRUE(c.clearTxNumTag);
    // After a search that gave up, no search until a key is typed.
    in.txNumTag.clear();
    in.rows = {{2, 0}};
    in.ordrepas = {1};
    in.hidden = barsHidden;
    EXPECT_TRUE(chooseRow(in).gaveUp);
    in.modeNavegacio = 4;
    EXPECT_FALSE(chooseRow(in).searched);
}
