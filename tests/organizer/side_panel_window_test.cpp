// The organizer's side panel, score log and menus in the running window: a score typed through
// the window reaches the classifications and the log; the tasks list stores its ticks; the
// restricted mode and the switches take commands away; the timing buttons walk their steps.
#include "common/paths.h"
#include "common/row_list_model.h"
#include "display/display_database.h"
#include "organizer/entry_panel.h"
#include "organizer/entry_texts.h"
#include "organizer/gymnast_list.h"
#include "organizer/organizer_window.h"
#include "organizer/passage_filters.h"
#include "organizer/score_log_view.h"
#include "organizer/side_panel.h"
#include "organizer/tasks_checklist.h"
#include "organizer/window_activation.h"
#include "scoring/organizer_captions.h"
#include "scoring/organizer_texts.h"
#include "refused_ranks.h"
#include "scoring_window_fixture.h"
#include "scripted_entry.h"
#include "ticked_list_clicks.h"
#include "typed_ahead.h"
#include "common/paths.h"
#include "common/row_list_model.h"
#include "display/display_database.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QStyle>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>
#include <QTableWidget>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <functional>
#include <map>

using namespace kta;
using namespace kta::test;

namespace {

class SidePanelWindowTest : public ScoringWindowFixture {
protected:
    Form2* openOrganizer()
    {
        Form2* w = Form2::open(nullptr);
        if (w) {
            EXPECT_TRUE(QTest::qWaitForWindowActive(w));
            settle();
        }
        return w;
    }
    // The row of that task in the tasks list (-1 when the list does not show it).
    static int taskRow(const QListWidget* tasks, int task)
    {
        for (int i = 0; i < tasks->count(); ++i)
            if (tasks->item(i)->data(Qt::UserRole).toInt() == task)
                return i;
        return -1;
    }
    // An organizer with its display tab shown: its side panel.
    OrganizerSide* openDisplayTab()
    {
        Form2* w = openOrganizer();
        OrganizerSide* side = w ? w->findChild<OrganizerSide*>() : nullptr;
        if (side) {
            side->setDisplayTabShown(true);
            settle();
        }
        return side;
    }
    // The check run on the display tab of an organizer opened in each language of the program in
    // turn (closed after it); the language is put back at the end.
    void onDisplayTabInEveryLanguage(const std::function<void(OrganizerSide*)>& check)
    {
        const int before = Texts::language();
        for (int language = 1; language <= Texts::Languages; ++language) {
            SCOPED_TRACE(language);
            Texts::setLanguage(language);
            state().IdiomaActual = language;
            if (OrganizerSide* side = openDisplayTab())
                check(side);
            else
                ADD_FAILURE() << "no side panel";
            if (Form2* w = Form2::instance())
                w->close();
            settle();
        }
        Texts::setLanguage(before);
        state().IdiomaActual = before;
    }
    // The control is on show whole inside the side panel: within its width, its text not cut.
    static void expectWholeInPanel(OrganizerSide* side, QWidget* control)
    {
        SCOPED_TRACE(control->objectName().toStdString());
        ASSERT_TRUE(control->isVisible());
        const QRect panel = side->widget()->rect();
        const QRect at(control->mapTo(side->widget(), QPoint(0, 0)), control->size());
        EXPECT_TRUE(panel.contains(at)) << at.x() << "+" << at.width() << " in " << panel.width();
        EXPECT_GE(control->width(), control->sizeHint().width()) << "its text whole";
    }
    // The classifications of a contest that ranks two vaults: 10 leads on vault 1, 11 on vault 2.
    OrganizerSide* openTwoVaultClassifications()
    {
        db->exec(QStringLiteral("UPDATE gim SET TotalSalt = '13.000', TotalSalt2 = '12.000' WHERE Dorsal = 10"));
        db->exec(QStringLiteral("UPDATE gim SET TotalSalt = '12.500', TotalSalt2 = '12.800' WHERE Dorsal = 11"));
        Settings::set(QStringLiteral("LlistatCompe"), QStringLiteral("Classificacions"), QStringLiteral("True"));
        state().OpcioGlobalConcurs = 1;
        Form2* w = openOrganizer();
        return w ? w->findChild<OrganizerSide*>() : nullptr;
    }
};

} // namespace

// A ranking without any scored row leaves no empty grid on show: the grid is hidden until a
// ranking with rows comes back, each time a kind is clicked on the panel's toolbar.
TEST_F(SidePanelWindowTest, AnEmptyRankingHidesTheClassificationsGrid)
{
    db->exec(QStringLiteral("UPDATE gim SET Total = ' 50.000' WHERE Dorsal = 10"));
    db->exec(QStringLiteral("UPDATE gim SET Total = ' 48.000' WHERE Dorsal = 11"));
    Settings::set(QStringLiteral("LlistatCompe"), QStringLiteral("Classificacions"), QStringLiteral("True"));
    Form2* w = openOrganizer();
    ASSERT_NE(w, nullptr);
    auto* side = w->findChild<OrganizerSide*>();
    ASSERT_NE(side, nullptr);
    const struct {
        int kind; // the toolbar button clicked
        int rows;
        bool shown;
    } cases[] = {{1, 2, true}, {6, 0, false}, {1, 2, true}, {4, 0, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        QWidget* button = side->TbClas->widgetForAction(side->kindButton(c.kind));
        ASSERT_NE(button, nullptr);
        QTest::mouseClick(button, Qt::LeftButton);
        settle();
        EXPECT_EQ(side->SgClas->rowCount(), c.rows);
        EXPECT_EQ(side->SgClas->isVisible(), c.shown);
    }
}

// The classifications show the gymnast of the list's current row on her own background, and
// that background follows the list as a call by number moves it (the list ranks both here).
TEST_F(SidePanelWindowTest, TheClassificationsShowTheListsCurrentGymnastAsTheListMoves)
{
    db->exec(QStringLiteral("UPDATE gim SET Total = ' 50.000' WHERE Dorsal = 10"));
    db->exec(QStringLiteral("UPDATE gim SET Total = ' 48.000' WHERE Dorsal = 11"));
    Settings::set(QStringLiteral("LlistatCompe"), QStringLiteral("Classificacions"), QStringLiteral("True"));
    Form2* w = openOrganizer();
    ASSERT_NE(w, nullptr);
    auto* panel = w->findChild<EntryPanel*>();
    auto* grid = w->findChild<QTableWidget*>(QStringLiteral("SgClas"));
    ASSERT_TRUE(panel && grid);
    ASSERT_EQ(grid->rowCount(), 2);
    ASSERT_EQ(grid->item(0, 1)->text(), QStringLiteral("10"));
    ASSERT_EQ(grid->item(1, 1)->text(), QStringLiteral("11"));
    auto shaded = [grid](int row) {
        for (int c : {0, 2, 5})
            if (grid->item(row, c)->background().style() == Qt::NoBrush)
                return false;
        return true;
    };
    const struct {
        const char* number;
        int row;
    } calls[] = {{"11", 1}, {"10", 0}, {"11", 1}};
    for (const auto& call : calls) {
        SCOPED_TRACE(call.number);
        callByNumber(panel, QString::fromLatin1(call.number));
        ASSERT_EQ(w->currentNumber(), QString::fromLatin1(call.number)) << "the list follows the call";
        EXPECT_TRUE(shaded(call.row)) << "her row stands out";
        EXPECT_FALSE(shaded(1 - call.row)) << "the gymnast left is shown as the others";
    }
}

// A tab switched on from its menu item shows the panel beside the list at once, and switched off
// again (by its close mark) gives the panel's room back to the list: the panel is not left out
// until the next activation, nor an empty strip beside a list kept narrow.
TEST_F(SidePanelWindowTest, ATabSwitchedFromItsMenuShowsThePanelAndItsCloseMarkGivesTheRoomBack)
{
    const struct {
        const char* item;
        int tab;
    } cases[] = {{"MnuOpcionsClas", 0}, {"MnuOpcionsTasques", 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        Settings::set(QStringLiteral("LlistatCompe"), QStringLiteral("Classificacions"), QStringLiteral("False"));
        Settings::set(QStringLiteral("LlistatCompe"), QStringLiteral("ControlTareas"), QStringLiteral("False"));
        Form2* w = openOrganizer();
        ASSERT_NE(w, nullptr);
        auto* tabs = w->findChild<QTabWidget*>(QStringLiteral("PnClas"));
        ASSERT_NE(tabs, nullptr);
        QWidget* host = tabs->parentWidget();
        while (host && host->objectName() != QLatin1String("PnClas"))
            host = host->parentWidget();
        ASSERT_NE(host, nullptr);
        QTableView* list = w->SgGim();
        ASSERT_FALSE(host->isVisible()) << "no tab is on";
        const int fullWidth = list->width();

        w->menuItem(QString::fromLatin1(c.item))->trigger();
        settle();
        EXPECT_TRUE(tabs->isTabVisible(c.tab));
        EXPECT_TRUE(host->isVisible()) << "the panel is shown with its tab";
        EXPECT_TRUE(tabs->isVisible()) << "the panel shows its tabs";
        EXPECT_LT(list->width(), fullWidth) << "the list makes room for the panel";

        const auto side = static_cast<QTabBar::ButtonPosition>(
            tabs->style()->styleHint(QStyle::SH_TabBar_CloseButtonPosition, nullptr, tabs->tabBar()));
        QWidget* mark = tabs->tabBar()->tabButton(c.tab, side);
        ASSERT_NE(mark, nullptr);
        QTest::mouseClick(mark, Qt::LeftButton);
        settle();
        EXPECT_FALSE(tabs->isTabVisible(c.tab));
        EXPECT_FALSE(host->isVisible()) << "no tab left: the panel goes";
        EXPECT_EQ(list->width(), fullWidth) << "the list takes its whole width back";

        w->menuItem(QString::fromLatin1(c.item))->trigger();
        settle();
        EXPECT_TRUE(host->isVisible() && tabs->isVisible()) << "shown again after being closed";
        w->close();
        settle();
    }
}

// The log's menu item: switched on beside the score panel the log takes the focus, switched
// off the number box does; with the list maximised the number box keeps it.
TEST_F(SidePanelWindowTest, TheLogsMenuItemGivesTheFocusToTheLogOrToTheNumberBox)
{
    Settings::set(QStringLiteral("LlistatCompe"), QStringLiteral("RegistreNotes"), QStringLiteral("False"));
    db->exec(QStringLiteral("UPDATE Rot SET Control = 1, TOTAL = '13.400' WHERE OrdrePas IN (1, 2)"));
    Form2* w = openOrganizer();
    ASSERT_NE(w, nullptr);
    auto* panel = w->findChild<EntryPanel*>();
    auto* log = w->findChild<QTableView*>(QStringLiteral("SgRot"));
    QAction* item = w->menuItem(QStringLiteral("MnuOpcionsRot"));
    ASSERT_TRUE(panel && log && item);
    const struct {
        const char* what;
        bool maximised;
        bool on;
        bool logShown;
        bool focusInLog; // else in the number box
    } cases[] = {
        {"on beside the score panel", false, true, true, true},
        {"off beside the score panel", false, false, false, false},
        {"on over the maximised list", true, true, true, false},
        {"off over the maximised list", true, false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.maximised)
            w->MaximitzarLlistat();
        else
            w->MinimitzarLlistat();
        settle();
        ASSERT_EQ(panel->FrNotes->isVisible(), !c.maximised);
        ASSERT_NE(item->isChecked(), c.on);
        item->trigger();
        settle();
        EXPECT_EQ(log->isVisible(), c.logShown);
        if (c.focusInLog) {
            EXPECT_EQ(QApplication::focusWidget(), log);
            EXPECT_EQ(log->currentIndex().row(), 0);
        } else if (panel->TxNum->isVisible()) {
            EXPECT_EQ(QApplication::focusWidget(), panel->TxNum);
        }
    }
}

// The local network switched with the log shown: what the other computers validated gets its
// number, and the log goes back to its first row.
TEST_F(SidePanelWindowTest, TheLocalNetworkSwitchedNumbersTheLogAndGoesToItsTop)
{
    Settings::set(QStringLiteral("LlistatCompe"), QStringLiteral("RegistreNotes"), QStringLiteral("True"));
    db->exec(QStringLiteral("UPDATE Rot SET Control = 1, TOTAL = '13.400', NumCon = 1 WHERE OrdrePas = 1"));
    Form2* w = openOrganizer();
    ASSERT_NE(w, nullptr);
    auto* log = w->findChild<QTableView*>(QStringLiteral("SgRot"));
    ASSERT_TRUE(log && log->isVisible());
    // Validated on another computer, which keeps no log: no number.
    db->exec(QStringLiteral("UPDATE Rot SET Control = 1, TOTAL = '12.000' WHERE OrdrePas IN (2, 3)"));
    w->findChild<OrganizerSide*>()->resultsChanged();
    settle();
    ASSERT_EQ(log->model()->rowCount(), 3);
    log->setCurrentIndex(log->model()->index(2, 4));
    w->localNetworkSwitched();
    settle();
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Rot WHERE Control = 1 AND NumCon IS NULL")).toInt(), 0);
    EXPECT_EQ(value(QStringLiteral("SELECT MAX(NumCon) FROM Rot")).toInt(), 3);
    EXPECT_EQ(log->currentIndex().row(), 0);
    EXPECT_EQ(log->model()->index(0, 0).data().toString().trimmed(), QStringLiteral("3"));
}

TEST_F(SidePanelWindowTest, TheSidePanelAndTheLogFollowTheEntryAreaTheyAreGiven)
{
    Settings::set(QStringLiteral("LlistatCompe"), QStringLiteral("Classificacions"), QStringLiteral("True"));
    Settings::set(QStringLiteral("LlistatCompe"), QStringLiteral("RegistreNotes"), QStringLiteral("True"));
    // The panels know the entry only through its interface: a scripted one stands in for it
    // (the order of passage known, as the entry's search of the next performance leaves it).
    state().HiHaOrdrePas = 1;
    ScriptedEntry* entry = nullptr;
    Form2* w = Form2::open(nullptr, ScriptedEntry::panels(entry));
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(w));
    settle();
    ASSERT_NE(entry, nullptr);
    auto* side = w->findChild<OrganizerSide*>();
    auto* clas = w->findChild<QTableWidget*>(QStringLiteral("SgClas"));
    auto* log = w->findChild<QTableView*>(QStringLiteral("SgRot"));
    ASSERT_TRUE(side && clas && log);
    ASSERT_TRUE(log->isVisible());
    EXPECT_EQ(clas->rowCount(), 0);

    // A score stored elsewhere and announced by the entry reaches the classifications and the log.
    db->exec(QStringLiteral("UPDATE Rot SET Control = 1, TOTAL = '13.400', NumCon = 1 WHERE OrdrePas = 2"));
    db->exec(QStringLiteral("UPDATE gim SET Barra = '13.400', Total = ' 13.400' WHERE Dorsal = 11"));
    emit entry->scoreStored(11, QStringLiteral("Aleví"));
    settle();
    ASSERT_EQ(clas->rowCount(), 1);
    EXPECT_EQ(clas->item(0, 1)->text(), QStringLiteral("11"));
    ASSERT_EQ(log->model()->rowCount(), 1);

    // The log's keys ask the entry: Enter calls her back on beam (list column 9), Insert goes
    // to the first score box, "+" to the number box; hiding the log tells the entry, and the
    // number box takes the focus.
    entry->asked.clear();
    log->setFocus();
    log->setCurrentIndex(log->model()->index(0, 4));
    QTest::keyClick(log, Qt::Key_Return);
    QTest::keyClick(log, Qt::Key_Insert);
    QTest::keyClick(log, '+');
    settle();
    w->menuItem(QStringLiteral("MnuOpcionsRot"))->trigger();
    settle();
    EXPECT_EQ(entry->asked, (QStringList{QStringLiteral("call 11 from column 9"), QStringLiteral("first score box"),
                                         QStringLiteral("number box"), QStringLiteral("station"), QStringLiteral("number box")}));

    // The display's category follows the performance the entry holds.
    EXPECT_EQ(side->currentCategory(), QString());
    entry->current.categoria = QStringLiteral("Aleví");
    entry->loaded = true;
    EXPECT_EQ(side->currentCategory(), QStringLiteral("Aleví"));
}

// The log takes no typing: a digit or a letter typed there (the number meant for the number
// box) leaves its cursor on the performance it stood on, so that Enter calls back that one; its
// own keys still act.
TEST_F(SidePanelWindowTest, TheLogTakesNoTypingAndItsEnterCallsTheRowItStoodOn)
{
    Settings::set(QStringLiteral("LlistatCompe"), QStringLiteral("RegistreNotes"), QStringLiteral("True"));
    // Newest first: Puig's floor (3), Roca's beam (2), Puig's beam (1).
    db->exec(QStringLiteral("UPDATE Rot SET Control = 1, TOTAL = '13.400', NumCon = OrdrePas WHERE OrdrePas IN (1, 2, 3)"));
    Form2* w = openOrganizer();
    ASSERT_NE(w, nullptr);
    auto* panel = w->findChild<EntryPanel*>();
    auto* log = w->findChild<QTableView*>(QStringLiteral("SgRot"));
    ASSERT_TRUE(panel && log && log->isVisible());
    ASSERT_EQ(log->model()->rowCount(), 3);
    const struct {
        const char* what;
        int column;
        const char* typed;
    } cases[] = {
        {"a number on the numbers column", 4, "11"},
        {"a letter on the names column", 5, "R"},
        {"letters on the categories column", 6, "al"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        log->setFocus();
        log->setCurrentIndex(log->model()->index(0, c.column));
        settle();
        TypedAhead keys;
        keys.type(QString::fromLatin1(c.typed));
        keys.arrive();
        settle();
        EXPECT_EQ(log->currentIndex().row(), 0);
        EXPECT_EQ(QApplication::focusWidget(), log);
        EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Rot WHERE Veri <> 0")).toInt(), 0);
        keys.key(Qt::Key_Return);
        keys.arrive();
        settle();
        EXPECT_EQ(panel->LbNom->text(), QStringLiteral("10   Puig, Anna"));
        EXPECT_EQ(panel->TxNum->text(), QStringLiteral("10"));
    }
    // Its own keys, typed as characters too: Space ticks the row, "+" goes to the number box.
    log->setFocus();
    log->setCurrentIndex(log->model()->index(1, 5));
    settle();
    TypedAhead keys;
    keys.key(Qt::Key_Space);
    keys.arrive();
    settle();
    EXPECT_EQ(value(QStringLiteral("SELECT Veri FROM Rot WHERE OrdrePas = 2")).toInt(), 1);
    EXPECT_EQ(log->currentIndex().row(), 1);
    keys.type(QStringLiteral("+"));
    keys.arrive();
    settle();
    EXPECT_EQ(QApplication::focusWidget(), panel->TxNum);
}

TEST_F(SidePanelWindowTest, ScoresTypedInTheWindowReachTheClassificationsAndTheLog)
{
    Settings::set(QStringLiteral("LlistatCompe"), QStringLiteral("Classificacions"), QStringLiteral("True"));
    Settings::set(QStringLiteral("LlistatCompe"), QStringLiteral("RegistreNotes"), QStringLiteral("True"));
    Form2* w = openOrganizer();
    ASSERT_NE(w, nullptr);
    auto* panel = w->findChild<EntryPanel*>();
    auto* side = w->findChild<QTableWidget*>(QStringLiteral("SgClas"));
    auto* log = w->findChild<QTableView*>(QStringLiteral("SgRot"));
    ASSERT_TRUE(panel && side && log);
    auto* categories = w->findChild<QComboBox*>(QStringLiteral("CbCateg"));
    ASSERT_NE(categories, nullptr);
    ASSERT_TRUE(categories->isVisible()) << "the classifications tab is shown by its setting";
    EXPECT_FALSE(side->isVisible()) << "nothing is ranked before the first score";
    ASSERT_TRUE(log->isVisible()) << "the score log is shown by its setting";
    EXPECT_EQ(categories->count(), 2) << "(All) and the competition's one category";

    // Her beam score: 4.5 + (10 - 1.1 mean deduction) = 13.400; then the other gymnast's 14.000.
    score(panel, QStringLiteral("11"), QStringLiteral("4,5"), QStringLiteral("1.2"), QStringLiteral("1"));
    ASSERT_EQ(value(QStringLiteral("SELECT Control FROM Rot WHERE OrdrePas = 2")).toInt(), 1);
    // The all-around list of "(All)" shows her first with her score.
    ASSERT_EQ(side->rowCount(), 1);
    EXPECT_TRUE(side->isVisible());
    EXPECT_EQ(side->item(0, 0)->text(), QStringLiteral(" 1.-"));
    EXPECT_EQ(side->item(0, 1)->text(), QStringLiteral("11"));
    EXPECT_EQ(side->item(0, 5)->text().trimmed(), QStringLiteral("13.400"));
    EXPECT_EQ(log->model()->rowCount(), 1);
    EXPECT_EQ(value(QStringLiteral("SELECT NumCon FROM Rot WHERE OrdrePas = 2")).toInt(), 1);

    score(panel, QStringLiteral("10"), QStringLiteral("5"), QStringLiteral("1"), QStringLiteral("1"));
    EXPECT_EQ(value(QStringLiteral("SELECT NumCon FROM Rot WHERE OrdrePas = 1")).toInt(), 2);
    ASSERT_EQ(side->rowCount(), 2);
    EXPECT_EQ(side->item(0, 1)->text(), QStringLiteral("10")) << "14.000 ranks above 13.400";
    EXPECT_EQ(side->item(1, 0)->text(), QStringLiteral(" 2.-"));
    // The log: the latest validation first.
    ASSERT_EQ(log->model()->rowCount(), 2);
    EXPECT_EQ(log->model()->index(0, 4).data().toString(), QStringLiteral("10"));
    EXPECT_EQ(log->model()->index(1, 4).data().toString(), QStringLiteral("11"));

    // Space in the log ticks the performance's check mark; Enter calls her back.
    log->setFocus();
    log->setCurrentIndex(log->model()->index(1, 4));
    QTest::keyClick(log, Qt::Key_Space);
    settle();
    EXPECT_EQ(value(QStringLiteral("SELECT Veri FROM Rot WHERE OrdrePas = 2")).toInt(), 1);
    log->setCurrentIndex(log->model()->index(1, 4));
    QTest::keyClick(log, Qt::Key_Return);
    settle();
    EXPECT_EQ(panel->TxNum->text(), QStringLiteral("11"));
    EXPECT_EQ(w->currentNumber(), QStringLiteral("11"));

    // Hiding the log from its menu item stores the choice; a validation while hidden gets no
    // number until it is shown again.
    w->menuItem(QStringLiteral("MnuOpcionsRot"))->trigger();
    settle();
    EXPECT_FALSE(log->isVisible());
    EXPECT_EQ(Settings::get(QStringLiteral("LlistatCompe"), QStringLiteral("RegistreNotes")), QStringLiteral("False"));
    panel->aceptarButton(9)->trigger(); // the next apparatus: floor
    settle();
    score(panel, QStringLiteral("10"), QStringLiteral("5"), QStringLiteral("1"), QStringLiteral("1"));
    const QString unnumbered = QStringLiteral("SELECT COUNT(*) FROM Rot WHERE Control = 1 AND NumCon IS NULL");
    ASSERT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM Rot WHERE Control = 1")).toInt(), 3);
    EXPECT_EQ(value(unnumbered).toInt(), 1);
    w->menuItem(QStringLiteral("MnuOpcionsRot"))->trigger();
    settle();
    EXPECT_TRUE(log->isVisible());
    EXPECT_EQ(value(unnumbered).toInt(), 0);
    EXPECT_EQ(value(QStringLiteral("SELECT MAX(NumCon) FROM Rot")).toInt(), 3);
}

TEST_F(SidePanelWindowTest, TheTasksListStoresItsTicksAndFoldsItsSections)
{
    Settings::set(QStringLiteral("LlistatCompe"), QStringLiteral("ControlTareas"), QStringLiteral("True"));
    Form2* w = openOrganizer();
    ASSERT_NE(w, nullptr);
    auto* tasks = w->findChild<QListWidget*>(QStringLiteral("LsTareas"));
    ASSERT_NE(tasks, nullptr);
    ASSERT_TRUE(tasks->isVisible());
    EXPECT_TRUE(w->mantenButton(27)->isChecked());
    ASSERT_EQ(tasks->count(), 22);
    // The check box of task 8 (the order of passage) is ticked and stored at once.
    tasks->item(7)->setCheckState(Qt::Checked);
    settle();
    EXPECT_EQ(value(QStringLiteral("SELECT \"8\" FROM Tasques")).toInt(), 1);
    // Folding the section before the competition leaves its title and the other sections.
    OrganizerSide* side = w->findChild<OrganizerSide*>();
    ASSERT_NE(side, nullptr);
    side->openTask(1);
    settle();
    EXPECT_EQ(tasks->count(), 11);
    EXPECT_EQ(tasks->item(1)->data(Qt::UserRole).toInt(), 13);
    // The list toolbar's tasks button hides the tab and remembers it.
    w->mantenButton(27)->trigger();
    settle();
    EXPECT_FALSE(tasks->isVisible());
    EXPECT_EQ(Settings::get(QStringLiteral("LlistatCompe"), QStringLiteral("ControlTareas")), QStringLiteral("False"));
}

// The panel beside the list opened with no tab wanted is hidden; the command of a tab shows the
// panel with that tab in front at once, and hiding the tab again hides the panel.
TEST_F(SidePanelWindowTest, ATabsCommandShowsThePanelTheActivationHid)
{
    struct Case {
        const char* name;
        std::function<QAction*(Form2*)> command;
        int tab;
    };
    const Case cases[] = {
        {"tasks button", [](Form2* w) { return w->mantenButton(27); }, 1},
        {"tasks menu item", [](Form2* w) { return w->menuItem(QStringLiteral("MnuOpcionsTasques")); }, 1},
        {"classifications menu item", [](Form2* w) { return w->menuItem(QStringLiteral("MnuOpcionsClas")); }, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Settings::set(QStringLiteral("LlistatCompe"), QStringLiteral("ControlTareas"), QStringLiteral("False"));
        Settings::set(QStringLiteral("LlistatCompe"), QStringLiteral("Classificacions"), QStringLiteral("False"));
        Form2* w = openOrganizer();
        ASSERT_NE(w, nullptr);
        OrganizerSide* side = w->findChild<OrganizerSide*>();
        ASSERT_NE(side, nullptr);
        ASSERT_FALSE(side->widget()->isVisible()) << "no tab wanted: the panel is hidden";
        QAction* command = c.command(w);
        ASSERT_NE(command, nullptr);
        command->trigger();
        settle();
        EXPECT_TRUE(side->widget()->isVisible()) << "the panel shows at once";
        EXPECT_TRUE(side->PnClas->isTabVisible(c.tab));
        EXPECT_EQ(side->PnClas->currentIndex(), c.tab);
        command->trigger();
        settle();
        EXPECT_FALSE(side->widget()->isVisible()) << "no tab left: the panel is hidden again";
        w->close();
        settle();
    }
}

// A click on an entry of the tasks list chooses that entry and shows its help below the list,
// whether it falls on the entry's text (the tick stays) or on its box (the tick turns and is
// stored): ticking a task never leaves the help of the task clicked before on show.
TEST_F(SidePanelWindowTest, AClickOnATaskChoosesItAndShowsItsHelpOnItsBoxToo)
{
    Settings::set(QStringLiteral("LlistatCompe"), QStringLiteral("ControlTareas"), QStringLiteral("True"));
    Form2* w = openOrganizer();
    ASSERT_NE(w, nullptr);
    auto* tasks = w->findChild<QListWidget*>(QStringLiteral("LsTareas"));
    auto* help = w->findChild<QLabel*>(QStringLiteral("SpTareas"));
    ASSERT_TRUE(tasks && tasks->isVisible() && help);
    struct Case {
        int task;
        bool onBox;
        int storedTick; // the task's field in Tasques after the click
    };
    const Case cases[] = {{2, false, 0}, {6, true, 1}, {14, false, 0}, {9, true, 1}, {13, true, 1}, {6, true, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.task);
        const int row = taskRow(tasks, c.task);
        ASSERT_GE(row, 0);
        QTest::mouseClick(tasks->viewport(), Qt::LeftButton, {}, c.onBox ? onEntryBox(tasks, row) : onEntryText(tasks, row));
        // Apart from the next click, as a user's clicks on different entries are.
        QTest::qWait(QApplication::doubleClickInterval() + 50);
        settle();
        EXPECT_EQ(tasks->currentRow(), row);
        EXPECT_EQ(help->text(), taskHelp(c.task));
        EXPECT_EQ(value(QStringLiteral("SELECT \"%1\" FROM Tasques").arg(c.task)).toInt(), c.storedTick);
    }
}

// Over the tasks list the pointer shows the hand along its left edge, where the check boxes
// tick, and the ordinary pointer over the entries' texts.
TEST_F(SidePanelWindowTest, ThePointerShowsTheHandOverTheTasksCheckBoxes)
{
    Settings::set(QStringLiteral("LlistatCompe"), QStringLiteral("ControlTareas"), QStringLiteral("True"));
    Form2* w = openOrganizer();
    ASSERT_NE(w, nullptr);
    auto* tasks = w->findChild<QListWidget*>(QStringLiteral("LsTareas"));
    ASSERT_TRUE(tasks && tasks->isVisible());
    QWidget* viewport = tasks->viewport();
    const int y = tasks->visualItemRect(tasks->item(1)).center().y();
    struct Case {
        int x; // from the list's left edge
        Qt::CursorShape shape;
    };
    const Case cases[] = {{4, Qt::PointingHandCursor}, {tasks->width() / 2, Qt::ArrowCursor}, {6, Qt::PointingHandCursor}};
    for (const Case& c : cases) {
        QTest::mouseMove(viewport, viewport->mapFrom(tasks, QPoint(c.x, y)));
        settle();
        EXPECT_EQ(viewport->cursor().shape(), c.shape) << c.x;
    }
}

TEST_F(SidePanelWindowTest, TheRestrictedModeAndTheSwitchesTakeCommandsAway)
{
    struct Case {
        const char* name;
        std::vector<std::pair<const char*, const char*>> settings;
        std::vector<std::pair<const char*, bool>> items;
    };
    const Case cases[] = {
        {"full mode",
         {},
         {{"MnuEditarAfegir", true}, {"MnuOpcionsCol", true}, {"MnuOpcionsTasques", true}, {"MnuOpcionsOrdre1", true},
          {"MnuFitxerSortir", true}, {"MnuOpcionsRot", true}}},
        {"restricted mode",
         {{"Ocultar", "0"}},
         {{"MnuEditarAfegir", false}, {"MnuEditarEsborrar", false}, {"MnuOpcionsCol", false},
          {"MnuOpcionsSeleccio", false}, {"MnuOpcionsTasques", false}, {"MnuOpcionsOrdre1", false},
          {"MnuOpcionsRot", false}, {"MnuBlocAfegir", false}, {"MnuFitxerSortir", true}}},
        {"exit and coaches switched off",
         {{"OcultarSortir", "0"}, {"OcultarEntrena", "0"}},
         {{"MnuFitxerSortir", false}, {"MnuFitxerEntrena", false}, {"MnuEditarAfegir", true}}},
    };
    for (const Case& c : cases) {
        for (const char* key : {"Ocultar", "OcultarSortir", "OcultarEntrena"})
            Settings::remove(QStringLiteral("LlistatCompe"), QString::fromLatin1(key));
        for (const auto& [key, v] : c.settings)
            Settings::set(QStringLiteral("LlistatCompe"), QString::fromLatin1(key), QString::fromLatin1(v));
        Form2* w = openOrganizer();
        ASSERT_NE(w, nullptr) << c.name;
        for (const auto& [item, enabled] : c.items) {
            QAction* a = w->menuItem(QString::fromLatin1(item));
            ASSERT_NE(a, nullptr) << item;
            EXPECT_EQ(a->isEnabled(), enabled) << c.name << ": " << item;
        }
        if (QString::fromLatin1(c.name) == QLatin1String("restricted mode")) {
            EXPECT_FALSE(w->mantenButton(1)->isEnabled());
            EXPECT_FALSE(w->mantenButton(27)->isEnabled());
        }
        // With the exit switched off the window refuses to close; the switch is lifted first.
        Settings::remove(QStringLiteral("LlistatCompe"), QStringLiteral("OcultarSortir"));
        w->close();
        settle();
        if (Form2::instance()) {
            EXPECT_EQ(QString::fromLatin1(c.name), QStringLiteral("exit and coaches switched off"));
            w->menuItem(QStringLiteral("MnuFitxerSortir"))->setEnabled(true);
            w->close();
        }
        settle();
    }
}

TEST_F(SidePanelWindowTest, TheTimingButtonsWalkTheirStepsForTheCalledGymnast)
{
    // The display tab is there while the list has gymnasts; the activation called number 10 on beam.
    OrganizerSide* side = openDisplayTab();
    ASSERT_NE(side, nullptr);
    auto* step = Form2::instance()->findChild<QToolButton*>(QStringLiteral("TbSec1"));
    ASSERT_NE(step, nullptr);
    const QStringList captions{QStringLiteral("Go"), QStringLiteral("Go exercise"), QStringLiteral("End exercise"),
                               QStringLiteral("Stop")};
    EXPECT_EQ(step->text(), QStringLiteral("Stop"));
    for (int i = 0; i < captions.size(); ++i) {
        side->timingButton(1);
        EXPECT_EQ(step->text(), captions.at(i)) << "press " << i + 1;
        if (i == 1 || i == 2) {
            // The time-go count, then the exercise clock (off vault), tick.
            EXPECT_TRUE(side->Timer1->isActive()) << "press " << i + 1;
        }
    }
    EXPECT_FALSE(side->Timer1->isActive());
    EXPECT_EQ(side->timing().sequenciaNum(), 10);
    side->timingMenu(TimingMenu::Reset);
    EXPECT_EQ(side->timing().sequenciaNum(), 0);
    EXPECT_EQ(step->text(), QStringLiteral("Stop"));
    // The training countdown runs until another screen word: the steps wait for it. Its
    // button leaves the start-list mode.
    PassageFilterBar* filters = Form2::instance()->passageFilters();
    ASSERT_NE(filters, nullptr);
    QAction* startLists = filters->startListButton;
    ASSERT_NE(startLists, nullptr);
    startLists->setChecked(true);
    side->timingButton(3);
    EXPECT_TRUE(side->Timer2->isActive());
    EXPECT_FALSE(startLists->isChecked());
    side->timingButton(1);
    EXPECT_EQ(step->text(), QStringLiteral("Stop"));
    side->timingMenu(TimingMenu::Reset);
    EXPECT_FALSE(side->Timer2->isActive());
    side->timingButton(1);
    EXPECT_EQ(step->text(), QStringLiteral("Go"));
}

// The display moved on to another gymnast by its Next key: a timing press (the button or its
// menu) takes her as the gymnast timed, and the button that brings the scoreboard back names her
// from then on, so that after Reset it sends the display her number, not an earlier gymnast's.
TEST_F(SidePanelWindowTest, ATimingPressNamesTheDisplaysGymnastOnTheScoreboardButton)
{
    struct Board : PublicDisplay {
        int number = 0;
        QList<int> shown;
        bool isOpen() const override { return true; }
        void showPerformance(int n, int) override
        {
            number = n;
            shown << n;
        }
        void command(const QString& word) override
        {
            if (word == QLatin1String("+"))
                number = number == 10 ? 11 : 10;
        }
        std::optional<DisplayTiming> timing() const override
        {
            DisplayTiming t;
            t.number = number;
            t.name = number == 10 ? QStringLiteral("10  Puig, Anna") : QStringLiteral("11  Roca, Berta");
            t.aparell = 3;
            t.timeGoVisible = true;
            return t;
        }
    };
    for (const bool byMenu : {false, true}) {
        SCOPED_TRACE(byMenu ? "the timing menu" : "the timing button");
        auto* board = new Board;
        organizerWindows().createPublicDisplay = [board](QWidget*) { return std::unique_ptr<PublicDisplay>(board); };
        OrganizerSide* side = openDisplayTab();
        ASSERT_NE(side, nullptr);
        // The scoreboard of the gymnast called (10), then the display's Next: 11.
        side->TbPanelLlist_ButtonClick(1);
        settle();
        ASSERT_EQ(board->number, 10);
        side->TbAvansar_ButtonClick(2);
        ASSERT_EQ(board->number, 11);
        if (byMenu)
            side->timingMenu(TimingMenu::Stop);
        else
            side->timingButton(1);
        EXPECT_EQ(side->timing().sequenciaNum(), 11);
        EXPECT_EQ(side->BtActiu->text(), QStringLiteral("11  Roca, Berta"));
        side->timingMenu(TimingMenu::Reset);
        board->shown.clear();
        side->BtActiu->click();
        settle();
        ASSERT_FALSE(board->shown.isEmpty());
        EXPECT_EQ(board->shown.front(), 11) << "the button sends the gymnast it names";
        Form2::instance()->close();
        settle();
        ASSERT_EQ(Form2::instance(), nullptr);
    }
}

// A gymnast whose name holds "&" is named on the scoreboard button as she is written: the button
// took a single "&" for its access-key mark, dropped it and took the next letter as a key of its
// own (Alt+V, the key of the View menu), and showed "&&" as one "&". The button still sends her.
TEST_F(SidePanelWindowTest, AGymnastNamedWithAnAmpersandIsNamedAsWrittenOnTheScoreboardButton)
{
    struct Board : PublicDisplay {
        QString name;
        QList<int> shown;
        bool isOpen() const override { return true; }
        void showPerformance(int n, int) override { shown << n; }
        std::optional<DisplayTiming> timing() const override
        {
            DisplayTiming t;
            t.number = 10;
            t.name = name;
            t.aparell = 3;
            t.timeGoVisible = true;
            return t;
        }
    };
    for (const char* name : {"10  Roca&Vidal, Anna", "10  Sala && Puig, Berta"}) {
        SCOPED_TRACE(name);
        auto* board = new Board;
        board->name = QString::fromUtf8(name);
        organizerWindows().createPublicDisplay = [board](QWidget*) { return std::unique_ptr<PublicDisplay>(board); };
        OrganizerSide* side = openDisplayTab();
        ASSERT_NE(side, nullptr);
        side->timingButton(1);
        settle();
        EXPECT_EQ(shownCaption(side->BtActiu->text()).toStdString(), std::string(name));
        EXPECT_TRUE(QKeySequence::mnemonic(side->BtActiu->text()).isEmpty()) << "the name gave the button a key";
        side->timingMenu(TimingMenu::Reset);
        board->shown.clear();
        side->BtActiu->click();
        settle();
        ASSERT_FALSE(board->shown.isEmpty());
        EXPECT_EQ(board->shown.front(), 10);
        Form2::instance()->close();
        settle();
        ASSERT_EQ(Form2::instance(), nullptr);
    }
}

// The start lists' subdivision and rotation choosers sit on the display tab, filled from the
// order of passage, so that the operator can reach them.
TEST_F(SidePanelWindowTest, TheDisplayTabCarriesTheSubdivisionAndRotationChoosers)
{
    Form2* w = openOrganizer();
    ASSERT_NE(w, nullptr);
    OrganizerSide* side = w->findChild<OrganizerSide*>();
    ASSERT_NE(side, nullptr);
    side->setDisplayTabShown(true);
    settle();
    PassageFilterBar* bar = w->passageFilters();
    ASSERT_NE(bar, nullptr);
    EXPECT_TRUE(side->widget()->isAncestorOf(bar));
    EXPECT_TRUE(bar->isVisibleTo(side->widget()));
    EXPECT_GT(bar->CbRota->count(), 0);
    EXPECT_TRUE(bar->CbRota->isEnabled());
}

// The start lists' line (its button and both choosers) stands whole on the display tab in every
// language, wrapped where its words are long, never partly behind an overflow mark: each control
// shows its whole text inside the panel, and a click on a chooser opens its list.
TEST_F(SidePanelWindowTest, TheStartListLineStandsWholeOnTheDisplayTabInEveryLanguage)
{
    db->exec(QStringLiteral("UPDATE Rot SET Subdivisio = 1"));
    onDisplayTabInEveryLanguage([](OrganizerSide* side) {
        PassageFilterBar* bar = Form2::instance()->passageFilters();
        ASSERT_NE(bar, nullptr);
        ASSERT_TRUE(bar->CbSubdi->isEnabled());
        QWidget* startLists = nullptr;
        for (auto* b : bar->findChildren<QToolButton*>())
            if (b->defaultAction() == bar->startListButton)
                startLists = b;
        ASSERT_NE(startLists, nullptr);
        for (QWidget* control : {startLists, static_cast<QWidget*>(bar->CbSubdi), static_cast<QWidget*>(bar->CbRota)})
            expectWholeInPanel(side, control);
        QTest::mouseClick(bar->CbRota, Qt::LeftButton);
        settle();
        EXPECT_TRUE(bar->CbRota->view()->isVisible()) << "the rotations' list opens";
        bar->CbRota->hidePopup();
    });
}

// Every screen button of the display tab stands whole inside the panel in every language (the
// row wraps where the captions are long), none behind an overflow mark, so that the pressed state
// of the automatic paging and of the podium shows; a click on each toggle presses it. The timing
// buttons stand whole too, whatever their captions and pictures.
TEST_F(SidePanelWindowTest, TheScreenButtonsStandWholeOnTheDisplayTabInEveryLanguage)
{
    onDisplayTabInEveryLanguage([](OrganizerSide* side) {
        for (const int index : {1, 4, 5, 6, 7, 8, 9, 11, 12, 14, 15, 24}) {
            SCOPED_TRACE(index);
            QWidget* button = side->TbPanelLlist->widgetForAction(side->panelButton(index));
            ASSERT_NE(button, nullptr);
            expectWholeInPanel(side, button);
        }
        // The paging bar has no overflow either.
        for (QAction* a : side->TbAvansar->actions())
            if (a->isVisible() && !a->isSeparator())
                expectWholeInPanel(side, side->TbAvansar->widgetForAction(a));
        // Nor has the timing bar through its captions, the step and pause buttons each with the
        // picture of its caption: one for each step, "Start Time" sharing that of "Go exercise"
        // and "Stop Time" that of "End exercise".
        std::map<QString, QImage> pictures;
        auto checkTiming = [&] {
            settle();
            for (int index : {1, 2, 3}) {
                SCOPED_TRACE(index);
                QToolButton* b = side->TbSec->widgetForAction(side->timingAction(index));
                ASSERT_NE(b, nullptr);
                expectWholeInPanel(side, b);
                if (index == 3)
                    continue;
                ASSERT_FALSE(b->icon().isNull()) << b->text().toStdString();
                EXPECT_NE(b->toolButtonStyle(), Qt::ToolButtonIconOnly) << "the caption beside its picture";
                pictures[b->text()] = b->icon().pixmap(QSize(20, 20)).toImage();
            }
        };
        checkTiming(); // Stop
        for (int press : {1, 1, 1, 2, 2, 1}) { // Go, Go exercise, End exercise, pause, resume, Stop
            side->timingButton(press);
            checkTiming();
        }
        ASSERT_EQ(pictures.size(), 6u);
        const QString steps[] = {QStringLiteral("Stop"), QStringLiteral("Go"), QStringLiteral("Go exercise"),
                                 QStringLiteral("End exercise")};
        for (const QString& a : steps) {
            for (const QString& b : steps) {
                if (a < b) {
                    EXPECT_NE(pictures[a], pictures[b]) << a.toStdString() << " / " << b.toStdString();
                }
            }
        }
        EXPECT_EQ(pictures[QStringLiteral("Start Time")], pictures[QStringLiteral("Go exercise")]);
        EXPECT_EQ(pictures[QStringLiteral("Stop Time")], pictures[QStringLiteral("End exercise")]);
        for (const int toggle : {14, 15}) {
            QTest::mouseClick(side->TbPanelLlist->widgetForAction(side->panelButton(toggle)), Qt::LeftButton);
            settle();
            EXPECT_TRUE(side->panelButton(toggle)->isChecked()) << toggle;
        }
    });
}

TEST_F(SidePanelWindowTest, SwitchingTheDisplayTabOnRunsTheMonitorTest)
{
    QList<QWidget*> parents;
    organizerWindows().monitorTest = [&](QWidget* parent) { parents.append(parent); };
    setting("Monitor", QStringLiteral("True")); // the display has a monitor of its own
    Form2* w = openOrganizer();
    ASSERT_NE(w, nullptr);
    QAction* item = w->menuItem(QStringLiteral("MnuOpcionsEditor"));
    ASSERT_NE(item, nullptr);
    ASSERT_TRUE(item->isEnabled());
    // Shown by the activation from the settings: no test.
    EXPECT_TRUE(parents.isEmpty());
    if (item->isChecked()) {
        item->trigger(); // off: no test
        settle();
    }
    EXPECT_FALSE(item->isChecked());
    EXPECT_TRUE(parents.isEmpty());
    item->trigger(); // on: the test runs over the organizer
    settle();
    EXPECT_TRUE(item->isChecked());
    ASSERT_EQ(parents.size(), 1);
    EXPECT_EQ(parents.first(), w);
}

TEST_F(SidePanelWindowTest, TheResourcesButtonOpensTheResourcesAndTheListFollowsThem)
{
    createDisplayDatabase(Paths::inProgram(QStringLiteral("KScreen.mdb")));
    QList<QWidget*> parents;
    organizerWindows().displayResources = [&](QWidget* parent, std::function<void()> resourcesChanged) {
        parents.append(parent);
        auto db = Database::open(Paths::inProgram(QStringLiteral("KScreen.mdb")));
        db->exec(QStringLiteral("INSERT INTO Recursos (Nom, Recurs, Direccio, Tecla) "
                                "VALUES ('Logo', 'Imatge', '/p/l.jpg', 'L')"));
        resourcesChanged();
    };
    setting("Monitor", QStringLiteral("True")); // the display tab is there for a display of its own
    Form2* w = openOrganizer();
    ASSERT_NE(w, nullptr);
    auto* button = w->findChild<QToolButton*>(QStringLiteral("BtRecursos"));
    auto* list = w->findChild<QComboBox*>(QStringLiteral("CbRecursos"));
    ASSERT_TRUE(button && list);
    ASSERT_TRUE(button->isEnabled());
    EXPECT_EQ(list->count(), 0);
    button->click();
    settle();
    ASSERT_EQ(parents.size(), 1);
    EXPECT_EQ(parents.first(), w);
    ASSERT_EQ(list->count(), 1);
    EXPECT_EQ(list->itemText(0), QStringLiteral("Logo") + QString(44, QLatin1Char(' ')) + QStringLiteral("L"));
}

TEST_F(SidePanelWindowTest, TheLayoutButtonOpensTheEditorOnlyWhenThereIsOne)
{
    {
        Form2* w = openOrganizer();
        ASSERT_NE(w, nullptr);
        OrganizerSide* side = w->findChild<OrganizerSide*>();
        ASSERT_NE(side, nullptr);
        EXPECT_FALSE(side->panelButton(12)->isEnabled());
        w->close();
        settle();
    }
    QList<QWidget*> parents;
    organizerWindows().displayEditor = [&](QWidget* parent) { parents.append(parent); };
    Form2* w = openOrganizer();
    ASSERT_NE(w, nullptr);
    OrganizerSide* side = w->findChild<OrganizerSide*>();
    ASSERT_NE(side, nullptr);
    ASSERT_TRUE(side->panelButton(12)->isEnabled());
    // No display on show: the editor opens over the organizer.
    side->panelButton(12)->trigger();
    ASSERT_EQ(parents.size(), 1);
    EXPECT_EQ(parents.first(), w);
}

// The display tab's all-around, teams and layout-editor buttons are offered exactly while the
// list options are ("Ocultar" on); the apparatus screens stay.
TEST_F(SidePanelWindowTest, TheDisplayTabsRankingAndLayoutButtonsFollowTheListOptions)
{
    organizerWindows().displayEditor = [](QWidget*) {};
    setting("Monitor", QStringLiteral("True"));
    setting("Editor", QStringLiteral("True"));
    Form2* w = openOrganizer();
    ASSERT_NE(w, nullptr);
    OrganizerSide* side = w->findChild<OrganizerSide*>();
    ASSERT_NE(side, nullptr);
    ASSERT_TRUE(side->tabShown(2));
    for (const char* ocultar : {"0", "1", "0"}) {
        SCOPED_TRACE(ocultar);
        setting("Ocultar", QString::fromLatin1(ocultar));
        ASSERT_NO_FATAL_FAILURE(reactivateWindow(w));
        const bool offered = QLatin1String(ocultar) == QLatin1String("1");
        for (int button : {4, 5, 12})
            EXPECT_EQ(side->panelButton(button)->isEnabled(), offered) << button;
        EXPECT_TRUE(side->panelButton(9)->isEnabled());
    }
}

// Every command of the display tab's toolbar ends the training countdown on an open display,
// the layout editor's included, and still sends its word.
TEST_F(SidePanelWindowTest, EveryScreenButtonEndsTheTrainingCountdownTheLayoutEditorsToo)
{
    QStringList words;
    recordDisplayWords(words);
    organizerWindows().displayEditor = [](QWidget*) { ADD_FAILURE() << "the editor opens over the display"; };
    OrganizerSide* side = openDisplayTab();
    ASSERT_NE(side, nullptr);
    struct Case {
        int button;
        const char* word;
    };
    const Case cases[] = {{12, "Opcions"}, {11, "8"}, {4, "2"}};
    for (const Case& c : cases) {
        side->timingButton(3);
        ASSERT_TRUE(side->Timer2->isActive()) << c.button;
        ASSERT_TRUE(side->panelButton(c.button)->isEnabled()) << c.button;
        words.clear();
        side->panelButton(c.button)->trigger();
        EXPECT_TRUE(words.contains(QString::fromLatin1(c.word))) << c.button;
        EXPECT_FALSE(side->Timer2->isActive()) << c.button;
        EXPECT_FALSE(side->timing().countdownRunning()) << c.button;
    }
    // Buttons 10 and 13 leave no word: the display is merely activated, which refreshes it and
    // its thumbnail.
    for (const int button : {10, 13}) {
        side->timingButton(3);
        words.clear();
        side->TbPanelLlist_ButtonClick(button);
        EXPECT_EQ(words, QStringList{QString()}) << button;
        EXPECT_FALSE(side->Timer2->isActive()) << button;
    }
}

// A training countdown ended by another command of the display tab leaves no figure on the tab's
// clock, whichever command ended it: the operator never reads a countdown that no longer runs.
TEST_F(SidePanelWindowTest, ACountdownEndedByAnotherCommandLeavesNoFigureOnTheClock)
{
    QStringList words;
    recordDisplayWords(words, true);
    OrganizerSide* side = openDisplayTab();
    ASSERT_NE(side, nullptr);
    ASSERT_GE(side->CbCatePanel->count(), 2);
    const struct {
        const char* what;
        std::function<void()> command;
    } cases[] = {
        {"a ranking screen", [side] { side->panelButton(4)->trigger(); }},
        {"the black screen", [side] { side->panelButton(11)->trigger(); }},
        {"the gymnast button", [side] { side->BtActiu->click(); }},
        {"the category of the lists",
         [side] {
             side->CbCatePanel->setCurrentIndex(side->CbCatePanel->currentIndex() == 1 ? 0 : 1);
             side->CbCatePanel_Click();
         }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        side->timingButton(3);
        ASSERT_TRUE(side->Timer2->isActive());
        side->countdownTick();
        ASSERT_FALSE(side->LbClock->text().isEmpty());
        c.command();
        settle();
        EXPECT_FALSE(side->Timer2->isActive());
        EXPECT_EQ(side->LbClock->text(), QString());
    }
}

TEST_F(SidePanelWindowTest, TheResultCheckOpensWithTheLogAndTheClassificationsOff)
{
    Settings::set(QStringLiteral("LlistatCompe"), QStringLiteral("Classificacions"), QStringLiteral("True"));
    Settings::set(QStringLiteral("LlistatCompe"), QStringLiteral("RegistreNotes"), QStringLiteral("True"));
    bool logShown = true, classificationsShown = true, opened = false;
    organizerWindows().resultCheck = [&](QWidget* parent) {
        opened = true;
        logShown = parent->findChild<QTableView*>(QStringLiteral("SgRot"))->isVisible();
        classificationsShown = parent->findChild<QTableWidget*>(QStringLiteral("SgClas"))->isVisible();
    };
    Form2* w = openOrganizer();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->findChild<QTableView*>(QStringLiteral("SgRot"))->isVisible());
    w->menuItem(QStringLiteral("MnuFitxerVeri"))->trigger();
    settle();
    ASSERT_TRUE(opened);
    EXPECT_FALSE(logShown);
    EXPECT_FALSE(classificationsShown);
    EXPECT_EQ(Settings::get(QStringLiteral("LlistatCompe"), QStringLiteral("RegistreNotes")), QStringLiteral("False"));
}

TEST_F(SidePanelWindowTest, ATaskOpensItsWindowWithItsNumberKnown)
{
    QStringList opened;
    auto note = [&opened](const QString& what) { opened << what + QLatin1Char(' ') + QString::number(state().TascaActual); };
    organizerWindows().rankingOptions = [&](QWidget*, int task) { note(QStringLiteral("ranking options %1").arg(task)); };
    organizerWindows().organizerOptions = [&](QWidget*, int task) {
        note(QStringLiteral("organizer options %1").arg(task));
        return false;
    };
    organizerWindows().resultCheck = [&](QWidget*) { note(QStringLiteral("result check")); };
    organizerWindows().orderOfPassage = [&](QWidget*) {
        note(QStringLiteral("order of passage"));
        return OrganizerActivation::None;
    };
    Form2* w = openOrganizer();
    ASSERT_NE(w, nullptr);
    OrganizerSide* side = w->findChild<OrganizerSide*>();
    ASSERT_NE(side, nullptr);
    const std::pair<int, const char*> cases[] = {
        {3, "ranking options 3 3"}, {4, "ranking options 4 4"}, {8, "order of passage 8"}, {11, "order of passage 11"},
        {14, "result check 14"},    {17, "organizer options 17 17"}, {22, "organizer options 22 22"},
        {9, nullptr},               {10, nullptr},
    };
    for (const auto& [task, expected] : cases) {
        opened.clear();
        side->openTask(task);
        settle();
        if (expected)
            EXPECT_EQ(opened, QStringList{QString::fromLatin1(expected)}) << "task " << task;
        else
            EXPECT_TRUE(opened.isEmpty()) << "task " << task;
        EXPECT_EQ(state().TascaActual, 0) << "task " << task;
    }
}

// Task 14 always acts: on a results-view computer the File menu's check is off, and the task
// still opens it.
TEST_F(SidePanelWindowTest, TheResultCheckTaskActsWithItsMenuItemOff)
{
    int opened = 0;
    organizerWindows().resultCheck = [&](QWidget*) { ++opened; };
    Form2* w = openOrganizer();
    ASSERT_NE(w, nullptr);
    OrganizerSide* side = w->findChild<OrganizerSide*>();
    ASSERT_NE(side, nullptr);
    QAction* item = w->menuItem(QStringLiteral("MnuFitxerVeri"));
    ASSERT_NE(item, nullptr);
    item->setEnabled(false);
    side->openTask(14);
    settle();
    EXPECT_EQ(opened, 1);
    EXPECT_EQ(state().TascaActual, 0);
}

TEST_F(SidePanelWindowTest, TheVaultListAsksWhichVaultWhenTheContestRanksTwo)
{
    OrganizerSide* side = openTwoVaultClassifications();
    ASSERT_NE(side, nullptr);
    side->kindButton(3)->trigger();
    settle();
    ASSERT_TRUE(side->LsDosSalts->isVisible()) << "which vault is asked";
    QListWidgetItem* second = side->LsDosSalts->item(1);
    side->LsDosSalts->setCurrentItem(second);
    QTest::mouseClick(side->LsDosSalts->viewport(), Qt::LeftButton, {},
                      side->LsDosSalts->visualItemRect(second).center());
    settle();
    EXPECT_FALSE(side->LsDosSalts->isVisible());
    ASSERT_EQ(side->SgClas->rowCount(), 2);
    EXPECT_EQ(side->SgClas->item(0, 1)->text(), QStringLiteral("11")) << "ranked on the second vault";
    EXPECT_EQ(side->SgClas->item(0, 5)->text(), QStringLiteral("12.800"));
    // Another category entry keeps the vault chosen without asking again.
    side->CbCateg->setCurrentIndex(1);
    emit side->CbCateg->activated(1);
    settle();
    EXPECT_FALSE(side->LsDosSalts->isVisible());
    ASSERT_EQ(side->SgClas->rowCount(), 2);
    EXPECT_EQ(side->SgClas->item(0, 1)->text(), QStringLiteral("11"));
}

// Without a jury and with the locator off (no number box over the maximised list), a category or a
// vault chosen by the keys in the classifications gives the focus to the gymnast list: the next
// arrow moves the list, not the category, and no key goes to another panel's list.
TEST_F(SidePanelWindowTest, AChoiceInTheClassificationsWithoutANumberBoxGoesOnToTheList)
{
    db->exec(QStringLiteral("DELETE FROM Jutges"));
    db->exec(QStringLiteral("UPDATE gim SET Categoria = 'Benjamí' WHERE Dorsal = 11"));
    db->exec(QStringLiteral("UPDATE gim SET Total = ' 12.000', TotalSalt = '12.000', TotalSalt2 = '11.000'"));
    setting("Localitzar", QStringLiteral("False"));
    const struct {
        const char* what;
        bool vault;           // the vault of a two-vault contest, else a category
        QList<Qt::Key> keys;  // on the chooser, before the arrow that follows
        const char* category; // the entry the category chooser keeps
    } cases[] = {
        {"a category stepped to and chosen", false, {Qt::Key_Down, Qt::Key_Return}, "Aleví"},
        {"a vault chosen", true, {Qt::Key_Return}, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        state().OpcioGlobalConcurs = c.vault ? 1 : 0;
        Settings::set(QStringLiteral("LlistatCompe"), QStringLiteral("Classificacions"), QStringLiteral("True"));
        Form2* w = openOrganizer();
        ASSERT_NE(w, nullptr);
        auto* side = w->findChild<OrganizerSide*>();
        ASSERT_NE(side, nullptr);
        auto* panel = w->findChild<EntryPanel*>();
        ASSERT_TRUE(panel && !panel->TxNum->isVisible()) << "no number box";
        QTableView* list = w->SgGim();
        ASSERT_TRUE(list->isVisible());
        list->setCurrentIndex(list->model()->index(0, ColName));
        ASSERT_GE(side->CbCateg->count(), 3);
        if (c.vault) {
            side->kindButton(3)->trigger();
            settle();
            ASSERT_TRUE(side->LsDosSalts->hasFocus()) << "which vault is asked";
        } else {
            side->CbCateg->setCurrentIndex(0);
            side->CbCateg->setFocus();
            settle();
        }
        const int category = side->CbCateg->currentIndex();
        TypedAhead keys;
        for (Qt::Key k : c.keys)
            keys.key(k);
        keys.key(Qt::Key_Down);
        keys.arrive();
        settle();
        EXPECT_EQ(QApplication::focusWidget(), list)
            << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : std::string("none"));
        EXPECT_EQ(list->currentIndex().row(), 1) << "the arrow moved the list";
        const int kept = c.category ? side->CbCateg->findText(QString::fromUtf8(c.category)) : category;
        EXPECT_EQ(side->CbCateg->currentIndex(), kept) << side->CbCateg->currentText().toStdString();
        EXPECT_FALSE(side->LsDosSalts->isVisible());
        w->close();
        settle();
    }
}

// The start-list mode releases automatic paging and ends the display's paging with it, so that
// the display does not go on paging a ranking screen once the button is released.
TEST_F(SidePanelWindowTest, TheStartListModeEndsTheDisplaysPaging)
{
    QStringList words;
    recordDisplayWords(words, true);
    OrganizerSide* side = openDisplayTab();
    ASSERT_NE(side, nullptr);
    PassageFilterBar* bar = Form2::instance()->passageFilters();
    ASSERT_NE(bar, nullptr);
    for (const bool paging : {true, false}) {
        SCOPED_TRACE(paging ? "paging" : "no paging");
        words.clear();
        bar->startListButton->setChecked(false);
        side->panelButton(14)->setChecked(paging);
        bar->startListButton->trigger();
        settle();
        ASSERT_TRUE(bar->startListButton->isChecked());
        EXPECT_FALSE(side->panelButton(14)->isChecked());
        EXPECT_EQ(words.contains(QStringLiteral("(paging stopped)")), paging) << words.join(QLatin1Char(' ')).toStdString();
    }
}

// The vault question, left open on the classifications, is closed by a start list chosen in the
// subdivision or the rotation list; the two entries name the vaults by number.
TEST_F(SidePanelWindowTest, AStartListChosenClosesTheVaultQuestion)
{
    db->exec(QStringLiteral("UPDATE Rot SET Subdivisio = CASE WHEN OrdrePas <= 2 THEN 1 ELSE 2 END"));
    OrganizerSide* side = openTwoVaultClassifications();
    ASSERT_NE(side, nullptr);
    EXPECT_TRUE(side->LsDosSalts->item(0)->text().endsWith(QStringLiteral(" nº 1")));
    EXPECT_TRUE(side->LsDosSalts->item(1)->text().endsWith(QStringLiteral(" nº 2")));
    Form2* w = qobject_cast<Form2*>(side->widget()->window());
    ASSERT_NE(w, nullptr);
    PassageFilterBar* bar = w->passageFilters();
    ASSERT_NE(bar, nullptr);
    ASSERT_TRUE(bar->CbSubdi->isEnabled());
    ASSERT_EQ(bar->CbSubdi->count(), 2);
    for (const char* list : {"CbSubdi", "CbRota"}) {
        SCOPED_TRACE(list);
        side->kindButton(3)->trigger();
        settle();
        ASSERT_TRUE(side->LsDosSalts->isVisible()) << "which vault is asked";
        auto* box = bar->findChild<QComboBox*>(QString::fromLatin1(list));
        ASSERT_NE(box, nullptr);
        box->setFocus();
        settle();
        const int other = box->currentIndex() == 0 && box->count() > 1 ? 1 : 0;
        box->setCurrentIndex(other);
        emit box->activated(other);
        settle();
        EXPECT_TRUE(side->LsDosSalts->isHidden());
    }
}

// The vault asked for is chosen with the keys as with the mouse: an arrow to the other vault
// ranks it, Return ranks the vault the list is on.
TEST_F(SidePanelWindowTest, TheVaultListRanksTheVaultChosenWithTheKeys)
{
    OrganizerSide* side = openTwoVaultClassifications();
    ASSERT_NE(side, nullptr);
    const struct {
        const char* what;
        Qt::Key key;
        const char* first; // the number ranked first, and her vault score
        const char* score;
    } cases[] = {
        {"down to vault 2", Qt::Key_Down, "11", "12.800"},
        {"return on vault 2", Qt::Key_Return, "11", "12.800"},
        {"up to vault 1", Qt::Key_Up, "10", "13.000"},
        {"enter on vault 1", Qt::Key_Enter, "10", "13.000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        side->kindButton(3)->trigger();
        settle();
        ASSERT_TRUE(side->LsDosSalts->isVisible()) << "which vault is asked";
        ASSERT_TRUE(side->LsDosSalts->hasFocus());
        QTest::keyClick(side->LsDosSalts, c.key);
        settle();
        EXPECT_FALSE(side->LsDosSalts->isVisible());
        ASSERT_EQ(side->SgClas->rowCount(), 2);
        EXPECT_EQ(side->SgClas->item(0, 1)->text(), QLatin1String(c.first));
        EXPECT_EQ(side->SgClas->item(0, 5)->text(), QLatin1String(c.score));
    }
}

// Return on a task opens it, as a double click does.
TEST_F(SidePanelWindowTest, ReturnOnATaskOpensIt)
{
    Settings::set(QStringLiteral("LlistatCompe"), QStringLiteral("ControlTareas"), QStringLiteral("True"));
    int opened = 0;
    organizerWindows().resultCheck = [&](QWidget*) { ++opened; };
    Form2* w = openOrganizer();
    ASSERT_NE(w, nullptr);
    auto* tasks = w->findChild<QListWidget*>(QStringLiteral("LsTareas"));
    ASSERT_NE(tasks, nullptr);
    ASSERT_TRUE(tasks->isVisible());
    const int row = taskRow(tasks, 14);
    ASSERT_GE(row, 0);
    tasks->setFocus();
    tasks->setCurrentRow(row);
    QTest::keyClick(tasks, Qt::Key_Return);
    settle();
    EXPECT_EQ(opened, 1);
}

// The classification print task brings the ranks up to date first. A ranking run that fails (ranks
// that cannot be written, finalists that cannot be marked) is told as the closing tells it, and
// the print window does not open on the old ranks as if they were current; a run that works
// opens it on the new ones.
TEST_F(SidePanelWindowTest, ThePrintTaskOpensThePrintWindowOnlyOnRanksBroughtUpToDate)
{
    Settings::set(QStringLiteral("LlistatCompe"), QStringLiteral("ControlTareas"), QStringLiteral("True"));
    db->exec(QStringLiteral("UPDATE gim SET Barra = '12.000', Total = ' 12.000' WHERE Dorsal = 10"));
    db->exec(QStringLiteral("UPDATE gim SET Barra = '11.000', Total = ' 11.000' WHERE Dorsal = 11"));
    int printed = 0;
    organizerWindows().print = [&printed](QWidget*, const PrintRequest&) { ++printed; };
    Form2* w = openOrganizer();
    ASSERT_NE(w, nullptr);
    auto* tasks = w->findChild<QListWidget*>(QStringLiteral("LsTareas"));
    ASSERT_NE(tasks, nullptr);
    ASSERT_TRUE(tasks->isVisible());
    const int row = taskRow(tasks, 15);
    ASSERT_GE(row, 0);

    struct Case {
        const char* what;
        const char* refusal; // the trigger that makes the run fail, or none
        bool finalists;
        bool opens;
    };
    const Case cases[] = {
        {"the ranks are written", nullptr, false, true},
        {"the ranks cannot be written", "BEFORE UPDATE OF RanTot ON gim", false, false},
        {"the finalists cannot be marked", "BEFORE UPDATE OF QTot ON gim WHEN NEW.QTot IS NOT OLD.QTot", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        refuseRankWrites(*db, nullptr);
        db->exec(QStringLiteral("UPDATE gim SET RanTot = NULL, QTot = 'X'"));
        refuseRankWrites(*db, c.refusal);
        state().CanviResultats = 1;
        state().OpcioQualificacio = c.finalists;
        printed = 0;
        prompter.clear();
        tasks->setFocus();
        tasks->setCurrentRow(row);
        TypedAhead keys;
        keys.key(Qt::Key_Return);
        keys.arrive();
        settle();
        EXPECT_EQ(printed, c.opens ? 1 : 0);
        EXPECT_EQ(state().TascaActual, 0);
        if (c.opens) {
            EXPECT_TRUE(prompter.asked().isEmpty());
            EXPECT_EQ(text(QStringLiteral("SELECT RanTot FROM gim WHERE Dorsal = 10")), QStringLiteral("1"));
        } else {
            expectRanksNotComputedTold(prompter, w->windowTitle());
        }
        // The progress gave the status label back to the selection it names.
        EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("PnSelec"))->text(), Texts::get(otext::NoSelectedValue));
    }
    db->exec(QStringLiteral("DROP TRIGGER IF EXISTS refused"));
}

// The options change the contest so that two vaults are no longer ranked: the organizer's next
// activation puts the vault choice back on the first vault, for the classifications and for the
// display's vault screen alike.
TEST_F(SidePanelWindowTest, TheVaultChoiceGoesBackToTheFirstWhenTheContestNoLongerRanksTwo)
{
    db->exec(QStringLiteral("UPDATE gim SET TotalSalt = '13.000', TotalSalt2 = '12.000' WHERE Dorsal = 10"));
    db->exec(QStringLiteral("UPDATE gim SET TotalSalt = '12.500', TotalSalt2 = '12.800' WHERE Dorsal = 11"));
    Settings::set(QStringLiteral("LlistatCompe"), QStringLiteral("Classificacions"), QStringLiteral("True"));
    state().OpcioGlobalConcurs = 1;
    Form2* w = openOrganizer();
    ASSERT_NE(w, nullptr);
    OrganizerSide* side = w->findChild<OrganizerSide*>();
    ASSERT_NE(side, nullptr);
    side->kindButton(3)->trigger();
    settle();
    ASSERT_TRUE(side->LsDosSalts->isVisible());
    QListWidgetItem* second = side->LsDosSalts->item(1);
    side->LsDosSalts->setCurrentItem(second);
    QTest::mouseClick(side->LsDosSalts->viewport(), Qt::LeftButton, {},
                      side->LsDosSalts->visualItemRect(second).center());
    settle();
    ASSERT_TRUE(side->secondVault());
    ASSERT_EQ(side->SgClas->item(0, 5)->text(), QStringLiteral("12.800"));

    // While the contest still ranks two vaults an activation keeps the choice.
    ASSERT_NO_FATAL_FAILURE(reactivateWindow(w));
    EXPECT_TRUE(side->secondVault());

    // The ranking options drop the vault final.
    state().OpcioGlobalConcurs = 0;
    ASSERT_NO_FATAL_FAILURE(reactivateWindow(w));
    EXPECT_EQ(side->LsDosSalts->currentRow(), 0);
    EXPECT_FALSE(side->secondVault()) << "the display's vault screen ranks the first vault";
    EXPECT_FALSE(side->LsDosSalts->isVisible());
    ASSERT_EQ(side->SgClas->rowCount(), 2);
    EXPECT_EQ(side->SgClas->item(0, 1)->text(), QStringLiteral("10")) << "ranked on the first vault";
    EXPECT_EQ(side->SgClas->item(0, 5)->text(), QStringLiteral("13.000"));
}

TEST_F(SidePanelWindowTest, CompanionProgramsThatCannotBeReachedAreOffOrExplained)
{
    Form2* w = openOrganizer();
    ASSERT_NE(w, nullptr);
    OrganizerSide* side = w->findChild<OrganizerSide*>();
    ASSERT_NE(side, nullptr);
    // No companion program runs here: both buttons are off.
    for (const char* name : {"TbGO1", "TbGO2"}) {
        QAction* b = w->findChild<QAction*>(QString::fromLatin1(name));
        ASSERT_NE(b, nullptr) << name;
        EXPECT_FALSE(b->isEnabled()) << name;
    }
    // Where windows of other programs cannot be reached at all the user is told so.
    prompter.clear();
    side->companionClicked(1);
    if (!windowActivationSupported()) {
        ASSERT_EQ(prompter.asked().size(), 1);
        EXPECT_EQ(prompter.asked().constFirst().text, Texts::get(text::CompanionUnavailable));
    } else {
        EXPECT_TRUE(prompter.asked().isEmpty());
    }
}

// The list toolbar's companion button looks for the companion programs again: a button whose
// program is not found (none runs here) ends off.
TEST_F(SidePanelWindowTest, TheCompanionButtonLooksForTheCompanionProgramsAgain)
{
    Form2* w = openOrganizer();
    ASSERT_NE(w, nullptr);
    QAction* search = w->mantenButton(34);
    ASSERT_NE(search, nullptr) << "the list toolbar carries the companion button";
    EXPECT_TRUE(search->isEnabled());
    EXPECT_EQ(search->toolTip(), Texts::get(otext::Search) + QStringLiteral(" Quorix"));
    QList<QAction*> companions;
    for (const char* name : {"TbGO1", "TbGO2"}) {
        QAction* b = w->findChild<QAction*>(QString::fromLatin1(name));
        ASSERT_NE(b, nullptr) << name;
        b->setEnabled(true);
        companions << b;
    }
    search->trigger();
    settle();
    for (QAction* b : companions)
        EXPECT_FALSE(b->isEnabled()) << b->objectName().toStdString();
}

// The score log shows its headings whole in every language: the registration number's column
// and the score columns, whose captions follow the apparatus of the current row.
TEST_F(SidePanelWindowTest, TheScoreLogShowsItsHeadingsWholeInEveryLanguageAsTheOrganizerNamesThem)
{
    Settings::set(QStringLiteral("LlistatCompe"), QStringLiteral("RegistreNotes"), QStringLiteral("True"));
    db->exec(QStringLiteral("UPDATE Rot SET Control = 1, TOTAL = '13.400', NumCon = 1 WHERE OrdrePas = 2"));
    const int before = Texts::language();
    for (int language = 1; language <= Texts::Languages; ++language) {
        SCOPED_TRACE(language);
        Texts::setLanguage(language);
        state().IdiomaActual = language;
        Form2* w = openOrganizer();
        ASSERT_NE(w, nullptr);
        auto* log = w->findChild<QTableView*>(QStringLiteral("SgRot"));
        ASSERT_TRUE(log && log->isVisible());
        ASSERT_EQ(log->model()->rowCount(), 1);
        const QFontMetrics metrics = log->horizontalHeader()->fontMetrics();
        const int margin = log->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, log);
        int shown = 0;
        for (int c = 0; c < log->model()->columnCount(); ++c) {
            const QString heading = log->model()->headerData(c, Qt::Horizontal).toString();
            if (log->isColumnHidden(c) || heading.isEmpty())
                continue;
            ++shown;
            EXPECT_GE(log->columnWidth(c), metrics.horizontalAdvance(heading) + 2 * margin) << heading.toStdString();
        }
        EXPECT_GE(shown, 10) << "every heading but the second vault's";
        // The log, the tabs and the entry panel show the organizer's one set of captions.
        const OrganizerCaptions& captions = w->captions();
        for (int c = 0; c <= 8; ++c)
            EXPECT_EQ(log->model()->headerData(c, Qt::Horizontal).toString(), captions.logHeadings.value(c)) << c;
        auto* tabs = w->findChild<QTabWidget*>();
        ASSERT_NE(tabs, nullptr);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(tabs->tabText(i), captions.tabs.value(i)) << i;
        auto* panel = w->findChild<EntryPanel*>();
        ASSERT_NE(panel, nullptr);
        for (auto it = captions.entryTips.cbegin(); it != captions.entryTips.cend(); ++it)
            EXPECT_EQ(panel->aceptarButton(it.key())->toolTip(), it.value()) << it.key();
        EXPECT_EQ(panel->aceptarButton(7)->text(), captions.validateCaption);
        EXPECT_EQ(panel->LbTotal->text(), captions.totalLabel);
        w->close();
        settle();
    }
    Texts::setLanguage(before);
    state().IdiomaActual = before;
}
