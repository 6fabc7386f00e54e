// The side panel's logic without its widgets: the live classifications, the tasks checklist,
// which commands the organizer offers, and the companion programs' window titles.
#include "desk_fixture.h"

#include "organizer/classifications.h"
#include "organizer/menu_permissions.h"
#include "organizer/tasks_checklist.h"
#include "organizer/window_activation.h"

#include <gtest/gtest.h>

using namespace kta;
using namespace kta::test;

// Each row pairs a score with its stored rank, and each label comes from the row's position. After
// two gymnasts tied on 54.300, the third row is therefore " 3.-" and not " 2.-". An empty label
// means the row shares the place above it or has no score.
TEST(RankLabels, TiesShareALabelUnlessTheTieBreaksSeparatedThem)
{
    using Rows = std::vector<std::pair<QString, QString>>;
    // Rows go in ranked order, and labels must hold one entry per row, empty strings included,
    // because the two lists are compared whole.
    struct Case {
        const char* name;
        Rows rows;
        bool tieBreaks;
        QStringList labels;
    };
    // The first two cases have the same rows and differ only in tieBreaks. With it off, the stored
    // ranks 1 and 2 are ignored and the tie shares " 1.-". With it on, the differing ranks give
    // the second row " 2.-". An equal or blank stored rank leaves the tie standing.
    const Case cases[] = {
        {"ties, tie-breaks off",
         {{" 54.300", "1"}, {" 54.300", "2"}, {" 52.000", "3"}},
         false,
         {QStringLiteral(" 1.-"), QString(), QStringLiteral(" 3.-")}},
        {"ties separated by the tie-breaks",
         {{" 54.300", "1"}, {" 54.300", "2"}, {" 52.000", "3"}},
         true,
         {QStringLiteral(" 1.-"), QStringLiteral(" 2.-"), QStringLiteral(" 3.-")}},
        {"ties the tie-breaks left equal",
         {{" 54.300", "1"}, {" 54.300", "1"}, {" 52.000", "3"}},
         true,
         {QStringLiteral(" 1.-"), QString(), QStringLiteral(" 3.-")}},
        {"a tie without a stored rank", {{" 54.300", "1"}, {" 54.300", ""}}, true, {QStringLiteral(" 1.-"), QString()}},
        {"rows without a score get no label, nor any row after them",
         {{" 54.300", "1"}, {"", ""}, {" 50.000", "3"}},
         false,
         {QStringLiteral(" 1.-"), QString(), QString()}},
        {"every row labelled when every row has a score",
         {{"13.000", "1"}, {"12.000", "2"}},
         false,
         {QStringLiteral(" 1.-"), QStringLiteral(" 2.-")}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(rankLabels(c.rows, c.tieBreaks), c.labels) << c.name;
    // labelRank goes the other way, from the padded label back to its number. An empty label gives
    // 0, which is no real place, so callers can tell a row without a label.
    EXPECT_EQ(labelRank(QStringLiteral(" 12.-")), 12);
    EXPECT_EQ(labelRank(QString()), 0);
}

// The shown score uses a decimal point whatever the stored separator was, and a text that is no
// number becomes "0".
TEST(ClassificationScore, ShowsTheStoredScoreWithoutLeadingZeros)
{
    // Padding goes only together with a leading zero: " 09.500" becomes "9.500", while " 54.300"
    // keeps its space.
    const std::pair<const char*, const char*> cases[] = {
        {"009.500", "9.500"},   {" 09.500", "9.500"},   {"054,300", "54.300"},
        {"154,300", "154.300"}, {" 54.300", " 54.300"}, {"09.500", "9.500"},
        {"13.250", "13.250"},   {"000,000", "0"},       {"0", "0"},
        {"abc", "0"},           {"105.200", "105.200"},
    };
    for (const auto& [stored, shown] : cases)
        EXPECT_EQ(classificationScore(QString::fromLatin1(stored)), QString::fromLatin1(shown)) << stored;
}

// Gymnasts 10, 11 and 12 stay in ALEVI, and 13 moves to JUNIOR with the highest total. 10 and 11
// tie on 54.300, so only their stored ranks can separate them.
class ClassificationTest : public DeskFixture {
protected:
    void SetUp() override
    {
        // The base set-up has to run first. The updates below change existing rows of gim, and an
        // UPDATE that matches no row does nothing without an error.
        DeskFixture::SetUp();
        // 10 is first on the total and second on beam, and 11 the reverse, so a list ranked on the
        // wrong field puts the wrong gymnast on top.
        db->exec(QStringLiteral("UPDATE gim SET Total = ' 54.300', RanTot = '1', Barra = '13.000', RanBar = '2', "
                                "Club = 'AA' WHERE Dorsal = 10"));
        db->exec(QStringLiteral("UPDATE gim SET Total = ' 54.300', RanTot = '2', Barra = '13.500', RanBar = '1', "
                                "Club = 'AA' WHERE Dorsal = 11"));
        // 12 is given no beam score, which keeps her out of the beam list but not out of the
        // all-around one.
        db->exec(QStringLiteral("UPDATE gim SET Total = ' 52.000', RanTot = '3', Club = 'BB' WHERE Dorsal = 12"));
        // Her rank 1 repeats that of gymnast 10 because stored ranks count within a category. A
        // list over both categories cannot be ordered by rank alone.
        db->exec(
            QStringLiteral("UPDATE gim SET Categoria = 'JUNIOR', Total = ' 60.000', RanTot = '1' WHERE Dorsal = 13"));
    }
};

TEST_F(ClassificationTest, TheAllAroundListOfACategory)
{
    // With the tie-breaks on, the stored ranks split the tie at 54.300 into " 1.-" and " 2.-".
    // Otherwise the second label would be empty.
    state().OpcioDesempat = true;
    Classification c = ACTUALITZARLLISTATSCOMPETICIONS(*db, nullptr, state(), QStringLiteral("ALEVI"),
                                                       ClassificationKind::AllAround, false);
    ASSERT_EQ(c.rows.size(), 3u); // gymnast 14 has no total, 13 is of another category
    EXPECT_EQ(c.rows[0].text(QStringLiteral("Dorsal")), QStringLiteral("10"));
    EXPECT_EQ(c.rows[1].text(QStringLiteral("Dorsal")), QStringLiteral("11"));
    EXPECT_EQ(c.rows[0].text(QStringLiteral("Label")), QStringLiteral(" 1.-"));
    EXPECT_EQ(c.rows[1].text(QStringLiteral("Label")), QStringLiteral(" 2.-"));
    EXPECT_EQ(c.rows[2].text(QStringLiteral("Label")), QStringLiteral(" 3.-"));
    EXPECT_EQ(c.rows[2].text(QStringLiteral("Score")), QStringLiteral(" 52.000"));
    // The row is looked up by number in the second argument or by club in the third. Rows count
    // from 0, and -1 means the gymnast or club is not in this list.
    EXPECT_EQ(classificationRowOf(c, QStringLiteral("11"), {}), 1);
    EXPECT_EQ(classificationRowOf(c, QStringLiteral("13"), {}), -1);

    // The whole competition; beam.
    c = ACTUALITZARLLISTATSCOMPETICIONS(*db, nullptr, state(), Texts::get(9), ClassificationKind::AllAround, false);
    EXPECT_EQ(c.rows.size(), 4u);
    // 60.000 beats both 54.300s, although 10 also holds a stored rank of 1.
    EXPECT_EQ(c.rows[0].text(QStringLiteral("Dorsal")), QStringLiteral("13"));
    c = ACTUALITZARLLISTATSCOMPETICIONS(*db, nullptr, state(), QStringLiteral("ALEVI"), ClassificationKind::Beam,
                                        false);
    ASSERT_EQ(c.rows.size(), 2u);
    EXPECT_EQ(c.rows[0].text(QStringLiteral("Dorsal")), QStringLiteral("11"));
    EXPECT_EQ(c.rows[0].text(QStringLiteral("Score")), QStringLiteral("13.500"));
    // scoreField names the column of gim the list was ranked on.
    EXPECT_EQ(c.scoreField, QStringLiteral("Barra"));
}

TEST_F(ClassificationTest, TheTeamListLeavesOutZeroValuesAndGymnastsOutOfTeams)
{
    db->exec(QStringLiteral("UPDATE gim SET ClasMillor = '108.600', RanEquip = '1' WHERE Club = 'AA'"));
    // This zero is a filled-in text with a decimal comma, so it has to be left out by its value. A
    // test for an empty field would let it through.
    db->exec(QStringLiteral("UPDATE gim SET ClasMillor = '000,000', RanEquip = '2' WHERE Club = 'BB'"));
    state().OpcioNumNt = 3;
    const Classification c = ACTUALITZARLLISTATSCOMPETICIONS(*db, nullptr, state(), QStringLiteral("ALEVI"),
                                                             ClassificationKind::Teams, false);
    // The comma is turned into a point before valOf reads the number, as the stored text may carry
    // either.
    for (const Row& r : c.rows)
        EXPECT_NE(valOf(r.text(QStringLiteral("Stored")).replace(QLatin1Char(','), QLatin1Char('.'))), 0.0)
            << r.text(QStringLiteral("Club")).toStdString();
    EXPECT_EQ(classificationRowOf(c, {}, QStringLiteral("BB")), -1);
}

TEST_F(ClassificationTest, GroupsAreOfferedWhenTheyGatherTwoCategories)
{
    const QString general = path(QStringLiteral("General.mdb"));
    createDatabase(DatabaseKind::MasterLists, general);
    std::unique_ptr<Database> g = Database::open(general);
    // Only Base gathers two categories that this competition has. Solo holds a single one, and
    // SENIOR of Altres is not among the competition's categories.
    g->exec(QStringLiteral("INSERT INTO CategoriaGrup (Grup, categoria, Fem) VALUES ('Base', 'ALEVI', 1), "
                           "('Base', 'JUNIOR', 1), ('Solo', 'ALEVI', 1), ('Altres', 'SENIOR', 1)"));
    const QStringList entries = classificationEntries(*db, g.get(), 3);
    // Groups come in capitals between "(All)" and the plain categories. Without the master lists,
    // as in the next check, there are no groups to offer.
    EXPECT_EQ(entries, (QStringList{QStringLiteral("(All)"), QStringLiteral("BASE"), QStringLiteral("ALEVI"),
                                    QStringLiteral("JUNIOR")}));
    EXPECT_EQ(classificationEntries(*db, nullptr, 3),
              (QStringList{QStringLiteral("(All)"), QStringLiteral("ALEVI"), QStringLiteral("JUNIOR")}));

    // The group's list gathers both categories.
    const Classification c = ACTUALITZARLLISTATSCOMPETICIONS(*db, g.get(), state(), QStringLiteral("BASE"),
                                                             ClassificationKind::AllAround, false);
    // Three from ALEVI and one from JUNIOR. Gymnast 14 still has no total.
    EXPECT_EQ(c.rows.size(), 4u);
}

class TasksTest : public DeskFixture {};

// Task numbers start at 1 and list positions at 0, so task 8 is entries[7], but only while no
// section is folded. The filled list is a snapshot, so it is filled again after each tick or fold.
TEST_F(TasksTest, TicksAreStoredInTheCompetitionAndSectionsFold)
{
    std::vector<TaskEntry> entries = OMPLIRLLISTATTASQUES(*db);
    ASSERT_EQ(entries.size(), 22u);
    // One row of Tasques holds the ticks of the whole competition, with a column for each task.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM Tasques")).toInt(), 1);
    // All 22 entries are listed while these keys read "True", so that value stands for an open
    // section.
    for (const char* key : {"OcultarAbansCompe", "OcultarDespresCompe", "OcultarXarxaCompe"})
        EXPECT_EQ(Settings::get(QStringLiteral("LlistatCompe"), QString::fromLatin1(key)), QStringLiteral("True"));
    EXPECT_TRUE(std::none_of(entries.begin(), entries.end(), [](const TaskEntry& e) { return e.done; }));
    EXPECT_EQ(entries[0].text, QStringLiteral("BEFORE THE COMPETITION"));
    EXPECT_EQ(entries[1].text, QStringLiteral("\tData of competition"));
    EXPECT_EQ(entries[21].text, QStringLiteral("\tConfigure computer of FLOOR"));

    ASSERT_TRUE(storeTaskDone(*db, 8, true));
    ASSERT_TRUE(storeTaskDone(*db, 22, true));
    entries = OMPLIRLLISTATTASQUES(*db);
    EXPECT_TRUE(entries[7].done);
    EXPECT_TRUE(entries[21].done);
    // The column's name is the task number. Without the double quotes SQL would return the literal
    // 8 instead of the stored tick.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT \"8\" FROM Tasques")).toInt(), 1);

    // The section before the competition folded: the title of the next one comes second.
    toggleSection(1);
    entries = OMPLIRLLISTATTASQUES(*db);
    // Folding hides tasks 2 to 12, which are 11 of the 22 entries. Title 1 stays so that the
    // section can be opened again, and title 13 moves up to position 1.
    ASSERT_EQ(entries.size(), 11u);
    EXPECT_EQ(entries[1].task, 13);
    EXPECT_TRUE(entries[1].title);
    toggleSection(1);
    EXPECT_EQ(OMPLIRLLISTATTASQUES(*db).size(), 22u);

    EXPECT_EQ(taskWindow(9), TaskWindow::None);
    EXPECT_EQ(taskWindow(10), TaskWindow::None);
    EXPECT_EQ(taskWindow(19), TaskWindow::OrganizerOptions);
    EXPECT_EQ(taskHelp(9), Texts::get(902));
    EXPECT_EQ(taskHelp(16), QStringLiteral("{double click} Expand"));
    EXPECT_TRUE(taskHelp(2).startsWith(QStringLiteral("{double click} Direct access - The relative data")));
}

// OCULTARLLISTAT works out from its inputs alone which commands are on. An item can be switched
// on, switched off or left undecided (nullopt), and an undecided item keeps the state it has.
TEST(OrganizerPermissions, FollowTheRestrictedModeTheRoleAndTheSwitches)
{
    struct Case {
        const char* name;
        PermissionInputs in;
        std::vector<std::pair<const char*, std::optional<bool>>> items;
        std::vector<std::pair<int, bool>> buttons;
    };
    // Each set of inputs is copied from a simpler one and changed in a field or two, so a
    // difference in the outcome can be traced to those fields.
    PermissionInputs restricted;
    restricted.restricted = true;
    PermissionInputs restrictedControl = restricted;
    restrictedControl.role = 1;
    PermissionInputs full;
    full.hiHaOrdrePas = full.hiHaJurat = true;
    full.listHasRows = true;
    PermissionInputs apparatus = full;
    apparatus.role = 3;
    PermissionInputs switches = full;
    switches.offSortir = switches.offRotacio = true;
    PermissionInputs emptyList;
    const Case cases[] = {
        {"restricted without a role",
         restricted,
         {{"MnuFitxerImprimir", false},
          {"MnuOpcionsCol", false},
          {"MnuOpcionsSeleccio", false},
          {"MnuOpcionsRot", false},
          {"MnuOpcionsOrdre1", false},
          {"MnuFitxerVeri", std::nullopt},
          {"MnuOpcionsClas", std::nullopt}},
         {{26, false}, {14, false}, {13, false}, {16, false}, {21, false}, {27, false}}},
        {"restricted on the competition control",
         restrictedControl,
         {{"MnuFitxerVeri", true}, {"MnuOpcionsClas", false}},
         {}},
        {"full",
         full,
         {{"MnuEditarAfegir", true},
          {"MnuFitxerImportar", true},
          {"MnuOpcionsRot", true},
          {"MnuEditar2Salts", true},
          {"MnuFitxerRotacio", true}},
         {{1, true}, {16, true}, {27, true}}},
        {"an apparatus computer",
         apparatus,
         {{"MnuFitxerImportar", false}, {"MnuEditarNoEquip", false}, {"MnuFitxerVeri", true}},
         {}},
        {"exit and order of passage switched off",
         switches,
         {{"MnuFitxerSortir", false}, {"MnuFitxerRotacio", false}, {"MnuFitxerJutges", true}},
         {{29, false}, {7, false}}},
        {"no order and no jury: the log keeps its state",
         emptyList,
         {{"MnuOpcionsRot", std::nullopt}, {"MnuFitxerRotacio", false}},
         {}},
    };
    for (const Case& c : cases) {
        const Permissions p = OCULTARLLISTAT(c.in);
        for (const auto& [item, expected] : c.items)
            EXPECT_EQ(p.item(QString::fromLatin1(item)), expected) << c.name << ": " << item;
        // A button missing from the result falls back to the opposite of what is expected, so a
        // forgotten button fails here instead of passing unnoticed.
        for (const auto& [button, expected] : c.buttons)
            EXPECT_EQ(p.buttons.value(button, !expected), expected) << c.name << ": button " << button;
    }
    EXPECT_TRUE(OCULTARLLISTAT(restricted).switchOffLog);
    EXPECT_TRUE(OCULTARLLISTAT(restricted).listUnderNavigation);
    EXPECT_TRUE(OCULTARLLISTAT(restrictedControl).switchOffClassifications);
    EXPECT_FALSE(OCULTARLLISTAT(switches).mainWindowShown);
    EXPECT_TRUE(OCULTARLLISTAT(full).mainWindowShown);
}

// A stored "0" takes the command away and "1" leaves it. The off... fields therefore hold the
// reverse of the setting, and "0" under Ocultar itself turns the restricted mode on.
TEST_F(TasksTest, PermissionSwitchesAreReadFromTheSettings)
{
    Settings::set(QStringLiteral("LlistatCompe"), QStringLiteral("Ocultar"), QStringLiteral("0"));
    Settings::set(QStringLiteral("LlistatCompe"), QStringLiteral("OcultarJut"), QStringLiteral("0"));
    Settings::set(QStringLiteral("LlistatCompe"), QStringLiteral("OcultarGrup"), QStringLiteral("1"));
    const PermissionInputs in = PermissionInputs::fromSettings(0, true, true, true);
    EXPECT_TRUE(in.restricted);
    EXPECT_TRUE(in.offJut);
    EXPECT_FALSE(in.offGrup);
    EXPECT_FALSE(in.offEntrena); // missing: on
}

// An exact title wins over one that only begins with the text, even when the longer one comes
// first: index 2 is chosen over index 1. The prefix match counts only once the exact title is
// gone, as in the shortened list.
TEST(CompanionPrograms, TheWindowWithTheTitleOrOneBeginningWithIt)
{
    const QStringList titles{QStringLiteral("Quorix KTA"), QStringLiteral("Quorix PLV - Copa"),
                             QStringLiteral("Quorix PLV")};
    EXPECT_EQ(matchWindowTitle(titles, QStringLiteral("Quorix PLV")), 2);
    EXPECT_EQ(matchWindowTitle(titles.mid(0, 2), QStringLiteral("Quorix PLV")), 1);
    EXPECT_EQ(matchWindowTitle(titles, QStringLiteral("Quorix NX")), -1);
    // Where windows of other programs cannot be reached, the activation says so.
    if (!windowActivationSupported()) {
        // The result is checked only where activation is unsupported. Elsewhere it would depend on
        // the windows open on the machine running the test.
        EXPECT_EQ(activateWindowByTitle(QStringLiteral("Quorix NX")), ActivationResult::Unsupported);
    }
}
