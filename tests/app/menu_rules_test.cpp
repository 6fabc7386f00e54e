/*
 * Checks how the main window's menus, buttons, category chooser and caption follow the program's
 * state. Counting gymnasts in a competition database yields a GymnastCount; together with the
 * file-open and query flags it forms the MenuInputs that menuStateFor turns into a MenuState. The
 * rule tests build those counts by hand and need no database, while CountTest runs the real count
 * against a small competition file. The chooser is covered in two steps, first which entries it
 * lists, then which of them ends up selected.
 */
#include "app/menu_rules.h"
#include "common/program_state.h"
#include "shell/shell_windows.h"
#include "shell_fixtures.h"
#include "test_support.h"

using namespace kta;

namespace {

// The flags go by ranking field: vault, bars, beam, floor, then Total. The team flag is separate
// because teams can be ranked when none of the five has a value.
GymnastCount counted(qint32 n, std::array<bool, 5> fields, bool team)
{
    GymnastCount c;
    c.count = n;
    c.fieldHasValue = fields;
    c.teamHasValue = team;
    return c;
}

} // namespace

// The availability of every state-dependent command, state by state.
TEST(MenuRulesTest, CommandsFollowTheProgramState)
{
    // The rows below fill this by position, so the member order is part of the table: two
    // neighbouring bools swapped here would still compile and check the wrong command.
    struct Expect {
        bool print, exportItem, organizer, titol, individual, teams, options;
        std::array<bool, 4> apparatus;
        bool b5, b12, b13, b17, b18, b19;
        int titolText;
        bool chooser;
    };
    struct Case {
        const char* name;
        // In order: a file is open, it is a query, and the gymnast count.
        MenuInputs in;
        Expect e;
    };
    const std::array<bool, 4> none{};
    // Each row changes little from an earlier one, so a failure points at one rule. With vault and
    // floor only, the individual ranking is on, yet b12 stays off until Total has a value too. A
    // query turns off organizer and b5 and changes titolText from 21 to 134.
    const QList<Case> cases = {
        {"no file", {false, false, {}},
         {false, false, false, false, false, false, false, none, false, false, false, false, false, false, 21, false}},
        {"competition without gymnasts", {true, false, counted(0, {}, false)},
         {false, false, true, true, false, false, true, none, true, false, false, true, false, false, 21, true}},
        {"query without gymnasts", {true, true, counted(0, {}, false)},
         {false, false, false, true, false, false, true, none, false, false, false, true, false, false, 134, true}},
        {"competition, gymnasts without results", {true, false, counted(12, {}, false)},
         {true, true, true, true, false, false, true, none, true, false, false, true, true, true, 21, true}},
        {"gymnasts with a Total text but no score: teams on", {true, false, counted(3, {}, true)},
         {true, true, true, true, false, true, true, none, true, false, true, true, true, true, 21, true}},
        {"competition with vault and floor results only",
         {true, false, counted(12, {true, false, false, true, false}, true)},
         {true, true, true, true, true, true, true, {true, false, false, true}, true, false, true, true, true, true, 21,
          true}},
        {"competition with every result", {true, false, counted(12, {true, true, true, true, true}, true)},
         {true, true, true, true, true, true, true, {true, true, true, true}, true, true, true, true, true, true, 21,
          true}},
        {"query with results: no organizer", {true, true, counted(12, {true, true, true, true, true}, true)},
         {true, true, false, true, true, true, true, {true, true, true, true}, false, true, true, true, true, true, 134,
          true}},
    };
    // EXPECT lets the loop go on after a mismatch, so the case name is what tells the failing rows
    // apart.
    for (const Case& c : cases) {
        const MenuState s = menuStateFor(c.in);
        const Expect& e = c.e;
        EXPECT_EQ(s.MnuFitxerImprimir, e.print) << c.name;
        EXPECT_EQ(s.MnuFitxerExportar, e.exportItem) << c.name;
        EXPECT_EQ(s.MnuEditarDades, e.organizer) << c.name;
        EXPECT_EQ(s.MnuEditarTitol, e.titol) << c.name;
        EXPECT_EQ(s.MnuClassificacioRanquin, e.individual) << c.name;
        EXPECT_EQ(s.MnuClassificacioClubs, e.teams) << c.name;
        EXPECT_EQ(s.MnuOpcionsClassi, e.options) << c.name;
        EXPECT_EQ(s.apparatusItems, e.apparatus) << c.name;
        EXPECT_EQ(s.apparatusButtons, e.apparatus) << c.name;
        EXPECT_EQ(s.button5, e.b5) << c.name;
        EXPECT_EQ(s.button12, e.b12) << c.name;
        EXPECT_EQ(s.button13, e.b13) << c.name;
        EXPECT_EQ(s.button17, e.b17) << c.name;
        EXPECT_EQ(s.button18, e.b18) << c.name;
        EXPECT_EQ(s.button19, e.b19) << c.name;
        EXPECT_EQ(s.titolText, e.titolText) << c.name;
        EXPECT_EQ(s.chooserEnabled, e.chooser) << c.name;
    }
}

TEST(MenuRulesTest, RankingWindowsWithoutValuesAreReleased)
{
    // Only bars has a value, so its window is the one to stay; a true entry in release means the
    // window must go.
    MenuInputs in{true, false, counted(5, {false, true, false, false, false}, false)};
    const MenuState s = menuStateFor(in);
    EXPECT_TRUE(s.release[FieldVault]);
    EXPECT_FALSE(s.release[FieldBars]);
    EXPECT_TRUE(s.release[FieldTotal]);
    // The entry after the last ranking field belongs to the team ranking, released here because
    // the team flag is false.
    EXPECT_TRUE(s.release[RankingFieldCount]);

    // Without gymnasts the apparatus windows close too.
    const MenuState empty = menuStateFor({true, false, counted(0, {}, false)});
    // Relies on the four apparatus fields having consecutive numbers, from vault to floor.
    for (int f = FieldVault; f <= FieldFloor; ++f)
        EXPECT_TRUE(empty.release[f]);
}

TEST(MenuRulesTest, CaptionNamesTheOpenFile)
{
    // The title is ignored while no file is open.
    EXPECT_EQ(mainCaption(false, "x"), "Quorix KTA");
    EXPECT_EQ(mainCaption(true, "Open 2026"), "Quorix KTA - [Open 2026]");
}

TEST(MenuRulesTest, AGroupIsOfferedWhenTwoOfItsCategoriesArePresent)
{
    const QStringList categories = {"Aleví", "Benjamí", "Infantil"};
    // Base has two listed categories, since "benjamí" matches "Benjamí" despite its case, and so
    // has Cadet. Via Olímpica and Alt have one each, as Junior and Senior are not listed, and are
    // left out.
    const QList<std::pair<QString, QString>> members = {
        {"Base", "Aleví"}, {"Base", "benjamí"}, {"Via Olímpica", "Infantil"}, {"Via Olímpica", "Junior"},
        {"Alt", "Aleví"},  {"Alt", "Senior"},   {"Cadet", "Infantil"},       {"Cadet", "Aleví"}};
    // Groups come first, in capitals; the categories follow in the order given.
    EXPECT_EQ(chooserEntries(categories, members),
              QStringList({"BASE", "CADET", "Aleví", "Benjamí", "Infantil"}));
    EXPECT_EQ(chooserEntries(categories, {}), categories);
    // Groups sort by character code of their capitals.
    const QList<std::pair<QString, QString>> two = {{"zeta", "Aleví"}, {"zeta", "Infantil"},
                                                    {"Beta", "Aleví"}, {"Beta", "Infantil"}};
    EXPECT_EQ(chooserEntries(categories, two).mid(0, 2), QStringList({"BETA", "ZETA"}));
}

TEST(MenuRulesTest, ChooserSelectionKeepsOrFallsBack)
{
    const QStringList entries = {"(Totes)", "BASE", "Aleví", "Infantil"};
    struct Case {
        const char* name;
        QStringList entries;
        bool perCategory, keep;
        QString current;
        int index;
        // Empty when the chooser reports no change of selection, as opposed to a new text to
        // select.
        std::optional<QString> newSelection;
    };
    // An unlisted "Junior" moves to index 1, the first entry after the all entry. When the all
    // entry stands alone, the index falls to 0 and no new selection is reported.
    const QList<Case> cases = {
        {"whole competition selects all", entries, false, false, "Aleví", 0, QString("(Totes)")},
        {"kept selection", entries, false, true, "Infantil", 3, std::nullopt},
        {"ranks per category keep the selection", entries, true, false, "Aleví", 2, std::nullopt},
        {"selection no longer listed: first after all", entries, true, false, "Junior", 1, QString("BASE")},
        {"only the all entry", {"(Totes)"}, true, false, "Junior", 0, std::nullopt},
    };
    for (const Case& c : cases) {
        const ChooserChoice choice = chooserSelection(c.entries, c.perCategory, c.keep, c.current);
        EXPECT_EQ(choice.index, c.index) << c.name;
        EXPECT_EQ(choice.newSelection, c.newSelection) << c.name;
    }
}

class CountTest : public test::IsolatedTest {};

TEST_F(CountTest, CountsTheSelectionAndFallsBackToAllClubs)
{
    auto db = test::makeCompetition(path("c.mdb"));
    // The last five values are vault, bars, beam, floor and Total. Anna has a Total; Berta has
    // only a beam score, plus an empty bars text.
    test::addGymnast(*db, 10, "Anna", "Aleví", "Club A", "09.500", QVariant(), QVariant(), QVariant(), "09.500");
    test::addGymnast(*db, 11, "Berta", "Aleví", "Club B", QVariant(), "", "08.100", QVariant(), QVariant());
    test::addGymnast(*db, 12, "Carla", "Infantil", "Club A");
    test::addGymnast(*db, 13, "Dana", "", "Club A");
    auto general = test::makeMasterLists(path("g.mdb"));
    general->exec("INSERT INTO CategoriaGrup VALUES ('Base', 'Aleví', 1), ('Base', 'Infantil', 1)");

    state().setLanguage(1);
    // Yields a function of the club, so the count can build the condition again for all clubs when
    // the chosen club has nobody. The category is captured by copy because the returned function
    // outlives the parameter.
    auto cond = [&](const QString& category) {
        return [&, category](const QString& club) { return selectedGymnastsCondition(general.get(), category, club); };
    };
    QString used;
    GymnastCount c = countSelectedGymnasts(*db, cond("(Totes)"), "(Totes)", "(Tots)", "(Tots)", &used);
    // Dana counts too, although her category is empty.
    EXPECT_EQ(c.count, 4);
    EXPECT_TRUE(c.fieldHasValue[FieldVault]);
    EXPECT_FALSE(c.fieldHasValue[FieldBars]); // an empty text is no value
    // The flags are gathered over all selected gymnasts: vault comes from Anna, beam from Berta.
    EXPECT_TRUE(c.fieldHasValue[FieldBeam]);
    EXPECT_FALSE(c.fieldHasValue[FieldFloor]);
    EXPECT_TRUE(c.fieldHasValue[FieldTotal]);
    EXPECT_TRUE(c.teamHasValue);

    c = countSelectedGymnasts(*db, cond("Aleví"), "Aleví", "Club B", "(Tots)", &used);
    EXPECT_EQ(c.count, 1);
    EXPECT_EQ(used, "Club B");
    // Berta is the only one selected, and her beam score without a Total does not give the teams a
    // value.
    EXPECT_FALSE(c.teamHasValue);

    // No gymnast of the category in that club: the count falls back to all clubs.
    c = countSelectedGymnasts(*db, cond("Infantil"), "Infantil", "Club B", "(Tots)", &used);
    EXPECT_EQ(c.count, 1);
    // The club really used is handed back, so the caller can tell that "Club B" was dropped; the
    // one counted is Carla of Club A.
    EXPECT_EQ(used, "(Tots)");

    // A group selects its member categories.
    EXPECT_TRUE(selectedGymnastsCondition(general.get(), "BASE", "(Tots)").isGroup);
    c = countSelectedGymnasts(*db, cond("BASE"), "BASE", "(Tots)", "(Tots)");
    // Anna and Berta through Aleví, Carla through Infantil; Dana belongs to no member category.
    EXPECT_EQ(c.count, 3);

    // Names with apostrophes are values, not statement text.
    c = countSelectedGymnasts(*db, cond("x' OR '1'='1"), "x' OR '1'='1", "(Tots)", "(Tots)");
    EXPECT_EQ(c.count, 0);

    // Without a selection installed the whole competition is counted.
    c = countSelectedGymnasts(*db, [](const QString&) { return wholeCompetitionCondition(); }, "Aleví", "(Tots)", "(Tots)");
    // The condition alone decides the rows: "Aleví" is passed as well, but would give 2.
    EXPECT_EQ(c.count, 4);
}
