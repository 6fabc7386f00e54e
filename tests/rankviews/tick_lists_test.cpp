// The two-vault list and the list of gymnasts left out of teams.

#include "../ranking/ranking_fixture.h"
#include "common/settings.h"
#include "rankviews/tick_lists.h"

using namespace kta;
using kta::test::L;

namespace {

class TickLists : public test::RankingFixture {};

// Flattens the shown lines into names in list order, with "+" after a ticked one, so order and
// ticks are compared together.
QStringList names(const TickList& list)
{
    QStringList out;
    for (const TickLine& l : list.lines())
        out << l.name + (l.ticked ? QStringLiteral("+") : QString());
    return out;
}

TEST_F(TickLists, TicksAreSavedByGymnastNotByPosition)
{
    gim(1, {{"cognoms", "Bosch"}, {"Club", "GAM"}, {"Categoria", "Aleví"}});
    gim(2, {{"cognoms", "Coll"}, {"Club", "GAM"}, {"Categoria", "Aleví"}});
    LeftOutList list(*db);
    // The club matches whatever its case, and an empty category means all categories of the club.
    list.show(QStringLiteral("gam"), QString());
    ASSERT_EQ(names(list), L({"Bosch", "Coll"}));
    list.setTicked(1, true); // Coll
    // Meanwhile another computer adds a gymnast who sorts first.
    gim(3, {{"cognoms", "Abad"}, {"Club", "GAM"}, {"Categoria", "Aleví"}});
    // Abad would now take position 0 and push Bosch to position 1. Saving by position would mark
    // Bosch, so the tick has to stay tied to the gymnast. The result counts the rows changed.
    EXPECT_EQ(list.save(), 1);
    EXPECT_EQ(values("NoEquip", {1, 2, 3}), L({"0", "1", "0"}));
    // Saving again without a change writes nothing.
    EXPECT_EQ(list.save(), 0);
}

TEST_F(TickLists, LeftOutListsByClubAndCategoryAndClearsTeamValuesOnClosing)
{
    gim(1, {{"cognoms", "B"}, {"Club", "GAM"}, {"Categoria", "Infantil"}, {"NoEquip", 1}, {"EquipSal", "09.000"},
            {"EquipTot", "09.000"}, {"ClasMillor", "027.000"}, {"RanEquip", "1"}});
    gim(2, {{"cognoms", "A"}, {"Club", "GAM"}, {"Categoria", "Aleví"}, {"EquipSal", "08.000"}});
    gim(3, {{"cognoms", "C"}, {"Club", "Egara"}, {"Categoria", "Aleví"}});
    LeftOutList list(*db);
    EXPECT_EQ(list.clubs(), L({"Egara", "GAM"}));
    EXPECT_EQ(list.categoriesOf(QStringLiteral("GAM")), L({"Aleví", "Infantil"}));
    list.show(QStringLiteral("GAM"), QString());
    EXPECT_EQ(names(list), L({"A", "B+"}));
    EXPECT_FALSE(list.allTicked());
    // With one tick missing, toggling ticks everybody; once all are ticked, it clears them all.
    list.toggleAll();
    EXPECT_EQ(names(list), L({"A+", "B+"}));
    list.toggleAll();
    EXPECT_EQ(names(list), L({"A", "B"})); // nothing keeps a tick here
    // Showing the list again reads the stored marks, so the unsaved toggles are lost and B is
    // ticked again.
    list.show(QStringLiteral("GAM"), QStringLiteral("Infantil"));
    EXPECT_EQ(names(list), L({"B+"}));
    // B, marked as left out, loses her team scores but keeps RanEquip; the unmarked A keeps her
    // EquipSal.
    list.clearTeamValues();
    EXPECT_EQ(values("EquipSal", {1, 2}) + values("EquipTot", {1}) + values("ClasMillor", {1}) + values("RanEquip", {1}),
              L({"<null>", "08.000", "<null>", "<null>", "1"}));
}

TEST_F(TickLists, GymnastsWithASecondVaultScoreStayTicked)
{
    gim(1, {{"cognoms", "A"}, {"Club", "GAM"}, {"Categoria", "Aleví"}});
    gim(2, {{"cognoms", "B"}, {"Club", "GAM"}, {"Categoria", "Aleví"}});
    gim(3, {{"cognoms", "C"}, {"Club", "Egara"}, {"Categoria", "Infantil"}});
    // Spaces around a score do not matter, but a text of spaces alone is no score, so only gymnast
    // 1 has her tick locked.
    rot(1, 1, {{"TOTAL2", " 09.000 "}});
    rot(2, 1, {{"TOTAL2", "  "}});
    TwoVaultList list(*db);
    EXPECT_EQ(list.groups(TwoVaultList::Grouping::Category), L({"Aleví", "Infantil"}));
    list.show(TwoVaultList::Grouping::Club, QStringLiteral("GAM"));
    EXPECT_EQ(names(list), L({"A+", "B"}));
    // The result is the tick as it stands after the call, not whether the request was carried out.
    EXPECT_TRUE(list.setTicked(0, false)); // refused: her second vault has a score
    list.toggleAll();
    EXPECT_EQ(names(list), L({"A+", "B+"}));
    // Everybody is ticked, so toggling clears the ticks, except that of A, whose second vault has
    // a score.
    list.toggleAll();
    EXPECT_EQ(names(list), L({"A+", "B"}));
    list.setTicked(1, true);
    // Saving has to come first: the copy follows DosSalts in gim, not the ticks on screen, as the
    // direct update below shows.
    list.save();
    EXPECT_TRUE(list.copyToOrderOfPassage());
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM Rot WHERE DosSalts <> 0")).toInt(), 2);
    // Unmarking everybody clears the order of passage too, and the column goes.
    db->exec(QStringLiteral("UPDATE gim SET DosSalts = 0"));
    // False means that nobody is marked any more, which tells the caller that the second vault
    // column can be hidden.
    EXPECT_FALSE(list.copyToOrderOfPassage());
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM Rot WHERE DosSalts <> 0")).toInt(), 0);
    setSecondVaultColumn(false);
    EXPECT_EQ(Settings::get(QStringLiteral("LlistatCompe"), QStringLiteral("ColSa2")), QStringLiteral("0"));
}

} // namespace
