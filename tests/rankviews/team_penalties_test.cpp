// Team deductions: the typed value, the sums written into the gymnasts' rows, the numbering.

#include "../ranking/ranking_fixture.h"
#include "common/program_state.h"
#include "rankviews/team_penalties.h"

using namespace kta;
using kta::test::L;

namespace {

TEST(PenaltyText, TypedDeductionsAreNormalised)
{
    // An accepted text gets two integer digits, a point and three decimals, so "5,5" becomes
    // 05.500. Zero is stored as a bare "0" however it was typed. An empty box is valid and stays
    // empty, which differs from a refused text, and a leading point or comma is refused.
    const struct {
        const char* typed;
        const char* stored; // nullptr: refused
    } cases[] = {
        {"5", "05.000"},      {"5.5", "05.500"},   {"5,5", "05.500"},  {"12", "12.000"},   {"0.5", "00.500"},
        {"1.2345", "01.234"}, {"00.500", "00.500"}, {"0", "0"},         {"0.000", "0"},     {"", ""},
        {".5", nullptr},      {",5", nullptr},     {"abc", nullptr},   {"123", "123.000"},
    };
    for (const auto& c : cases) {
        const std::optional<QString> out = normalisePenalty(QString::fromUtf8(c.typed));
        if (!c.stored) {
            EXPECT_FALSE(out.has_value()) << c.typed;
        } else {
            // The fallback text turns an unexpected refusal into a readable mismatch instead of a
            // read from an empty optional.
            EXPECT_EQ(out.value_or(QStringLiteral("<refused>")), QString::fromUtf8(c.stored)) << c.typed;
        }
    }
}

TEST(PenaltyText, KeysTakenWhileTyping)
{
    // The first argument is the text already in the box, so the same key can be taken or refused
    // depending on what precedes it.
    EXPECT_TRUE(acceptsPenaltyKey(QString(), QLatin1Char('7')));
    EXPECT_FALSE(acceptsPenaltyKey(QString(), QLatin1Char('.'))); // not first
    // A comma is taken like a point, which normalisePenalty later stores as a point.
    EXPECT_TRUE(acceptsPenaltyKey(QStringLiteral("1"), QLatin1Char(',')));
    EXPECT_FALSE(acceptsPenaltyKey(QStringLiteral("1.5"), QLatin1Char('.'))); // a second point
    EXPECT_FALSE(acceptsPenaltyKey(QStringLiteral("1"), QLatin1Char('-')));
}

class TeamPenalties : public test::RankingFixture {
protected:
    void penalty(const char* num, const char* club, const char* value)
    {
        insert(QStringLiteral("PenEquip"), {{"NumPen", num}, {"Club", club}, {"VarPen", value}});
    }
};

TEST_F(TeamPenalties, SumsPerClubAreWrittenWithAPointAndZeroIsNull)
{
    gim(1, {{"Club", "GAM"}});
    gim(2, {{"Club", "gam"}});
    gim(3, {{"Club", "Egara"}, {"PenEquip", "03.000"}});
    gim(4, {{"Club", "Aula"}, {"PenEquip", "02.000"}});
    gim(5, {{"Club", "Sabadell"}, {"PenEquip", "04.000"}});
    penalty("PEN1", "GAM", "00.500");
    penalty("PEN2", "Gam", "01.000");
    penalty("PEN3", "Egara", "0");
    penalty("PEN4", "", "05.000");
    penalty("PEN5", "Aula", "");
    // The flags are clear first, then write the sums. Clubs match whatever their case: GAM and Gam
    // give 0.500 + 1.000 = 1.500 for gymnasts 1 and 2. Egara and Aula add up to zero and become
    // null, while Sabadell has no deduction and, without clearing, keeps 04.000.
    EXPECT_TRUE(GravarPenalEquip(*db, {false, true}));
    EXPECT_EQ(values("PenEquip", {1, 2, 3, 4, 5}), L({"01.500", "01.500", "<null>", "<null>", "04.000"}));
    // Clearing first empties the clubs without deductions too.
    EXPECT_TRUE(GravarPenalEquip(*db, {true, true}));
    EXPECT_EQ(values("PenEquip", {1, 5}), L({"01.500", "<null>"}));
    // Nothing marked: nothing written.
    db->exec(QStringLiteral("UPDATE gim SET PenEquip = 'x'"));
    EXPECT_FALSE(GravarPenalEquip(*db, {false, false}));
    EXPECT_EQ(values("PenEquip", {1}), L({"x"}));
}

TEST_F(TeamPenalties, ProgramWideRewriteAsksForNewRanks)
{
    gim(1, {{"Club", "GAM"}});
    penalty("PEN1", "GAM", "02.000");
    resetState();
    // The overload that takes the program state finds the competition through this path, so it
    // must name the fixture's own file.
    state().FitxerCompeticio = file;
    EXPECT_TRUE(GravarPenalEquip(state(), {true, true}));
    EXPECT_EQ(state().CanviResultats, 1);
    EXPECT_EQ(values("PenEquip", {1}), L({"02.000"}));
    // The state is shared by the whole test program; the file path and the request for new ranks
    // must not reach the next test.
    resetState();
}

TEST_F(TeamPenalties, RenumberingFollowsTheStoredOrder)
{
    penalty("PEN1", "A", "01.000");
    penalty("PEN2", "B", "01.000");
    penalty("PEN3", "C", "01.000");
    db->exec(QStringLiteral("DELETE FROM PenEquip WHERE NumPen = 'PEN2'"));
    // The deletion leaves PEN1 and PEN3. Renumbering closes the gap and returns 2, the rows that
    // remain, although only one number changes.
    EXPECT_EQ(renumberPenalties(*db), 2);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT NumPen FROM PenEquip WHERE Club = 'C'")).toString(),
              QStringLiteral("PEN2"));
    EXPECT_EQ(penaltyCount(*db), 2);
}

} // namespace
