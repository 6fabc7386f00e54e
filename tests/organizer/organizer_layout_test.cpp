// The organizer's list layouts through the running window: the maximised list with its locator
// band (F5, F9), a number typed there, the restricted mode without an order of passage or a
// jury, the list giving the focus back, a click on the command band, and the refresh that keeps
// the list's place.
#include "common/row_table_model.h"
#include "common/settings.h"
#include "common/texts.h"
#include "common/units.h"
#include "input/beep.h"
#include "organizer/entry_panel.h"
#include "organizer/gymnast_list.h"
#include "organizer/organizer_window.h"
#include "scoring/organizer_texts.h"
#include "scoring_window_fixture.h"
#include "typed_ahead.h"

#include <QAction>
#include <QHeaderView>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QTableView>
#include <QTest>
#include <QToolBar>
#include <QToolButton>

using namespace kta;
using namespace kta::test;

namespace {

class OrganizerLayoutTest : public ScoringWindowFixture {
protected:
    void openOrganizer()
    {
        openOrganizerWindow(w, panel);
        list = w ? w->SgGim() : nullptr;
    }
    static void press(int key, Qt::KeyboardModifiers modifiers = {})
    {
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, nullptr);
        QTest::keyClick(focus, static_cast<Qt::Key>(key), modifiers);
        settle();
    }
    int listRowOf(int number) const
    {
        for (int r = 0; r < list->model()->rowCount(); ++r)
            if (list->model()->index(r, ColNumber).data().toInt() == number)
                return r;
        return -1;
    }
    // A click on a cell of the list, as the operator makes it.
    void clickCell(int number, int column)
    {
        const int row = listRowOf(number);
        ASSERT_GE(row, 0);
        const QModelIndex at = list->model()->index(row, column);
        list->scrollTo(at);
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualRect(at).center());
        settle();
    }
    // A click on an empty part of the command band: a separator of the list toolbar.
    void clickCommandBand()
    {
        auto* bar = w->findChild<QToolBar*>(QStringLiteral("TbManten"));
        ASSERT_NE(bar, nullptr);
        QWidget* empty = nullptr;
        for (QWidget* child : bar->findChildren<QWidget*>())
            if (QLatin1String(child->metaObject()->className()) == QLatin1String("QToolBarSeparator") &&
                child->isVisible()) {
                empty = child;
                break;
            }
        ASSERT_NE(empty, nullptr);
        QTest::mouseClick(empty, Qt::LeftButton, {}, empty->rect().center());
        settle();
    }
    QAction* locator() const { return w->menuItem(QStringLiteral("MnuOpcionsNum")); }
    // Without an order of passage, or without a jury.
    void takeAway(const char* what)
    {
        if (QLatin1String(what) == QLatin1String("jury"))
            db->exec(QStringLiteral("DELETE FROM Jutges"));
        else
            db->exec(QStringLiteral("DELETE FROM Rot"));
    }

    Form2* w = nullptr;
    EntryPanel* panel = nullptr;
    QTableView* list = nullptr;
};

} // namespace

// With an order of passage and a jury the activation ticks the locator whatever was stored; the
// list maximised (F5) keeps the number band above it, the number box taking the focus, and F9
// leaves it on and goes back to the number box.
TEST_F(OrganizerLayoutTest, TheMaximisedListKeepsTheNumberBandWithAnOrderAndAJury)
{
    setting("Localitzar", QStringLiteral("False"));
    ASSERT_NO_FATAL_FAILURE(openOrganizer());
    EXPECT_TRUE(locator()->isChecked());
    EXPECT_TRUE(panel->TbAparells->isVisibleTo(w));
    ASSERT_TRUE(w->mantenButton(11)->isChecked());

    ASSERT_NO_FATAL_FAILURE(press(Qt::Key_F5));
    ASSERT_FALSE(w->mantenButton(11)->isChecked());
    EXPECT_FALSE(panel->FrNotes->isVisible());
    EXPECT_FALSE(panel->PnNavegar->isVisible());
    EXPECT_TRUE(panel->TxNum->isVisible());
    EXPECT_TRUE(panel->TbAparells->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), panel->TxNum);

    list->setFocus();
    settle();
    ASSERT_NO_FATAL_FAILURE(press(Qt::Key_F9));
    EXPECT_TRUE(locator()->isChecked());
    EXPECT_TRUE(panel->TxNum->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), panel->TxNum);
    EXPECT_EQ(setting("Localitzar"), QStringLiteral("True"));
}

// Without an order of passage or without a jury the list takes the whole entry area and the
// apparatus buttons go; F9 shows the number band (the number box taking the focus) and hides it
// again (the list taking the focus on its first column), and the choice is stored.
TEST_F(OrganizerLayoutTest, F9ShowsAndHidesTheNumberBandWithoutAnOrderOrAJury)
{
    for (const char* missing : {"jury", "order"}) {
        SCOPED_TRACE(missing);
        ASSERT_NO_FATAL_FAILURE(takeAway(missing));
        setting("Localitzar", QStringLiteral("False"));
        ASSERT_NO_FATAL_FAILURE(openOrganizer());
        EXPECT_FALSE(locator()->isChecked());
        EXPECT_FALSE(panel->TxNum->isVisible());
        EXPECT_FALSE(panel->TbAparells->isVisibleTo(w));
        EXPECT_FALSE(w->mantenButton(11)->isEnabled());

        list->setFocus();
        settle();
        ASSERT_NO_FATAL_FAILURE(press(Qt::Key_F9));
        EXPECT_TRUE(locator()->isChecked());
        EXPECT_TRUE(panel->TxNum->isVisible());
        EXPECT_FALSE(panel->FrNotes->isVisible());
        EXPECT_FALSE(panel->PnNavegar->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), panel->TxNum);
        EXPECT_EQ(setting("Localitzar"), QStringLiteral("True"));

        list->setCurrentIndex(list->model()->index(listRowOf(11), ColBeam));
        settle();
        ASSERT_NO_FATAL_FAILURE(press(Qt::Key_F9));
        EXPECT_FALSE(locator()->isChecked());
        EXPECT_FALSE(panel->TxNum->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), list);
        EXPECT_EQ(list->currentIndex().column(), 0);
        EXPECT_EQ(setting("Localitzar"), QStringLiteral("False"));

        // The next opening shows the band as stored.
        setting("Localitzar", QStringLiteral("True"));
        w->close();
        settle();
        ASSERT_EQ(Form2::instance(), nullptr);
        ASSERT_NO_FATAL_FAILURE(openOrganizer());
        EXPECT_TRUE(locator()->isChecked());
        EXPECT_TRUE(panel->TxNum->isVisible());
        w->close();
        settle();
        ASSERT_EQ(Form2::instance(), nullptr);
    }
}

// A number typed into the number band over the maximised list calls her without opening the
// score boxes: the list goes to her row on its first column and the number box keeps the focus,
// its text selected. F5 then shows her performance in the entry panel.
TEST_F(OrganizerLayoutTest, ANumberTypedOverTheMaximisedListLeavesTheListMaximised)
{
    ASSERT_NO_FATAL_FAILURE(openOrganizer());
    ASSERT_NO_FATAL_FAILURE(press(Qt::Key_F5));
    ASSERT_NO_FATAL_FAILURE(clickCell(10, ColBeam));
    ASSERT_NO_FATAL_FAILURE(callByNumber(panel, QStringLiteral("11")));
    EXPECT_FALSE(panel->FrNotes->isVisible());
    EXPECT_FALSE(w->mantenButton(11)->isChecked());
    EXPECT_EQ(panel->LbNom->text(), QStringLiteral("11   Roca, Berta"));
    EXPECT_EQ(w->currentNumber(), QStringLiteral("11"));
    EXPECT_EQ(list->currentIndex().column(), 0);
    EXPECT_EQ(QApplication::focusWidget(), panel->TxNum);
    EXPECT_EQ(panel->TxNum->selectedText(), QStringLiteral("11"));

    ASSERT_NO_FATAL_FAILURE(press(Qt::Key_F5));
    ASSERT_TRUE(panel->FrNotes->isVisible());
    ASSERT_TRUE(panel->desk().hasPerformance());
    EXPECT_EQ(panel->desk().performance().num, 11);
    EXPECT_EQ(panel->LbNom->text(), QStringLiteral("11   Roca, Berta"));
    EXPECT_EQ(QApplication::focusWidget(), panel->TxNum);
}

// The list maximised while the score boxes of a called gymnast have the focus, by F5 or by the
// toolbar's button: the number box takes the focus, as it does from the number box, so that the
// next number typed at once goes into it and the list stays maximised (typed on the list, the
// digit would bring the entry panel back and be lost).
TEST_F(OrganizerLayoutTest, TheListMaximisedFromTheScoreBoxesHandsTheNextNumberToTheNumberBox)
{
    const struct {
        const char* what;
        bool byButton;
    } cases[] = {{"F5", false}, {"the toolbar's button", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(openOrganizer());
        ASSERT_TRUE(w->mantenButton(11)->isChecked());
        ASSERT_NO_FATAL_FAILURE(callByNumber(panel, QStringLiteral("11")));
        ASSERT_EQ(QApplication::focusWidget(), panel->TxExp[0]);

        TypedAhead keys;
        if (c.byButton) {
            auto* bar = w->findChild<QToolBar*>(QStringLiteral("TbManten"));
            ASSERT_NE(bar, nullptr);
            QAction* toggle = w->mantenButton(11);
            keys.click([bar, toggle] { return bar->widgetForAction(toggle); });
        } else {
            keys.key(Qt::Key_F5);
        }
        keys.type(QStringLiteral("10"));
        keys.arrive();
        settle();

        EXPECT_FALSE(w->mantenButton(11)->isChecked()) << "the list stays maximised";
        EXPECT_FALSE(panel->FrNotes->isVisible());
        EXPECT_EQ(QApplication::focusWidget(), panel->TxNum);
        EXPECT_EQ(panel->TxNum->text(), QStringLiteral("10"));
        w->close();
        settle();
        ASSERT_EQ(Form2::instance(), nullptr);
    }
}

// A click on a row of the maximised list moves no call: the number band shows the row's gymnast.
TEST_F(OrganizerLayoutTest, ARowChosenInTheMaximisedListIsShownInTheNumberBand)
{
    db->exec(QStringLiteral("UPDATE gim SET Barra = '12.500', Total = ' 12.500' WHERE Dorsal = 11"));
    ASSERT_NO_FATAL_FAILURE(openOrganizer());
    ASSERT_NO_FATAL_FAILURE(press(Qt::Key_F5));
    ASSERT_TRUE(panel->desk().hasPerformance());
    const int called = static_cast<int>(panel->desk().performance().num);
    ASSERT_NO_FATAL_FAILURE(clickCell(11, ColBeam));
    EXPECT_EQ(list->currentIndex().column(), ColBeam);
    EXPECT_EQ(panel->LbNom->text(), QStringLiteral("11   Roca, Berta"));
    EXPECT_EQ(panel->LbPunts->text(), QStringLiteral("12.500"));
    EXPECT_EQ(static_cast<int>(panel->desk().performance().num), called) << "no call";
    EXPECT_FALSE(panel->FrNotes->isVisible());
}

// A gymnast renamed in her name cell, the row then stored by "+": the current-gymnast strip above
// the list shows her new name at once, over the maximised list and over the list under the
// navigation band (the restricted mode without a jury), where her row called her.
TEST_F(OrganizerLayoutTest, TheCurrentGymnastStripFollowsARenameStoredInTheList)
{
    for (const char* layout : {"maximised", "under the navigation band"}) {
        SCOPED_TRACE(layout);
        db->exec(QStringLiteral("UPDATE gim SET cognoms = 'Puig, Anna' WHERE Dorsal = 10"));
        db->exec(QStringLiteral("UPDATE Rot SET Nom = 'Puig, Anna' WHERE Num = 10"));
        const bool maximised = QLatin1String(layout) == QLatin1String("maximised");
        if (!maximised)
            takeAway("jury");
        ASSERT_NO_FATAL_FAILURE(openOrganizer());
        if (maximised) {
            ASSERT_NO_FATAL_FAILURE(press(Qt::Key_F5));
        }
        ASSERT_NO_FATAL_FAILURE(clickCell(11, ColName));
        ASSERT_NO_FATAL_FAILURE(clickCell(10, ColName));
        ASSERT_EQ(panel->LbNom->text(), QStringLiteral("10   Puig, Anna"));
        prompter.clear();
        prompter.script({Answer::Ok}); // the rename confirmed
        TypedAhead keys;
        keys.type(QStringLiteral("Puig, Anna Maria"));
        keys.key(Qt::Key_Return);
        keys.type(QStringLiteral("+"));
        keys.arrive();
        settle();
        ASSERT_EQ(text(QStringLiteral("SELECT cognoms FROM gim WHERE Dorsal = 10")), QStringLiteral("Puig, Anna Maria"));
        EXPECT_EQ(panel->LbNom->text(), QStringLiteral("10   Puig, Anna Maria"));
        w->close();
        settle();
        ASSERT_EQ(Form2::instance(), nullptr);
    }
}

// The restricted mode without an order of passage or without a jury keeps the number band, the
// entry panel and the navigation band above the list, with the list toggle off on its
// "maximise" text.
TEST_F(OrganizerLayoutTest, TheRestrictedModeWithoutAnOrderOrAJuryKeepsTheEntryBands)
{
    const QString maximise = Texts::withoutAccessKey(Texts::get(otext::MaximizeListing));
    for (const char* missing : {"jury", "order"}) {
        SCOPED_TRACE(missing);
        ASSERT_NO_FATAL_FAILURE(takeAway(missing));
        setting("Ocultar", QStringLiteral("0"));
        ASSERT_NO_FATAL_FAILURE(openOrganizer());
        EXPECT_TRUE(panel->TxNum->isVisible());
        EXPECT_TRUE(panel->FrNotes->isVisible());
        EXPECT_FALSE(panel->TxExp[0]->isVisible()) << "nobody called: the entry panel stands empty";
        EXPECT_TRUE(panel->PnNavegar->isVisible());
        QAction* toggle = w->mantenButton(11);
        QAction* item = w->menuItem(QStringLiteral("MnuOpcionsLlistat"));
        EXPECT_FALSE(toggle->isEnabled());
        EXPECT_FALSE(item->isEnabled());
        EXPECT_EQ(toggle->toolTip(), maximise);
        EXPECT_EQ(Texts::withoutAccessKey(item->text()), maximise);
        EXPECT_EQ(QApplication::focusWidget(), panel->TxNum);

        // A number typed there finds her row in the list, where she is scored.
        ASSERT_NO_FATAL_FAILURE(callByNumber(panel, QStringLiteral("11")));
        EXPECT_EQ(w->currentNumber(), QStringLiteral("11"));
        // A cell chosen in the list calls her there and the list keeps the focus, to type her score.
        ASSERT_NO_FATAL_FAILURE(clickCell(10, ColBeam));
        EXPECT_EQ(panel->LbNom->text(), QStringLiteral("10   Puig, Anna"));
        EXPECT_EQ(w->currentNumber(), QStringLiteral("10"));
        EXPECT_EQ(list->currentIndex().column(), ColBeam);
        EXPECT_EQ(QApplication::focusWidget(), list);
        w->close();
        settle();
        ASSERT_EQ(Form2::instance(), nullptr);
    }
}

// In the automatic pass, or with validated scores locked here, a click on the maximised list of a
// competition with an order of passage and a jury sends the focus back to the number box; the
// list keeps it in the manual pass, and where scores are typed in the list (no jury).
TEST_F(OrganizerLayoutTest, AClickOnTheMaximisedListGivesTheFocusBackWhereTheEntryIsLocked)
{
    struct Case {
        const char* name;
        const char* key;
        const char* value;
        bool jury;
        bool backToNumber;
    };
    const Case cases[] = {
        {"automatic pass", "PasarOrdrePas", "1", true, true},
        {"locked scores", "NoModificarNotes", "True", true, true},
        {"manual pass", "PasarOrdrePas", "0", true, false},
        {"automatic pass without a jury", "PasarOrdrePas", "1", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setting("PasarOrdrePas", QString());
        setting("NoModificarNotes", QString());
        setting(c.key, QString::fromLatin1(c.value));
        if (!c.jury)
            takeAway("jury");
        ASSERT_NO_FATAL_FAILURE(openOrganizer());
        if (c.jury) {
            ASSERT_NO_FATAL_FAILURE(press(Qt::Key_F5));
        }
        ASSERT_FALSE(w->mantenButton(11)->isChecked());
        ASSERT_TRUE(panel->TxNum->isVisible());
        ASSERT_NO_FATAL_FAILURE(clickCell(11, ColName));
        EXPECT_EQ(QApplication::focusWidget(), c.backToNumber ? static_cast<QWidget*>(panel->TxNum) : list);
        w->close();
        settle();
        ASSERT_EQ(Form2::instance(), nullptr);
    }
}

// A click on an empty part of the command band gives the focus back to the entry as a click on
// the other bands does: the D box, the number box, or (neither shown) the list's first column.
TEST_F(OrganizerLayoutTest, AClickOnTheCommandBandGivesTheFocusBackToTheEntry)
{
    enum class Target { DBox, NumberBox, ListFirstColumn };
    struct Case {
        const char* name;
        bool maximise;
        bool jury;
        Target target;
    };
    const Case cases[] = {
        {"entry layout", false, true, Target::DBox},
        {"maximised list with the number band", true, true, Target::NumberBox},
        {"maximised list without the number band", true, false, Target::ListFirstColumn},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (!c.jury) {
            takeAway("jury");
            setting("Localitzar", QStringLiteral("False"));
        }
        ASSERT_NO_FATAL_FAILURE(openOrganizer());
        if (c.maximise && c.jury) {
            ASSERT_NO_FATAL_FAILURE(press(Qt::Key_F5));
        }
        ASSERT_EQ(panel->TxNum->isVisible(), c.target != Target::ListFirstColumn);
        // The list takes the focus (over the maximised list, on another cell: nobody is called).
        list->setFocus();
        if (c.maximise)
            list->setCurrentIndex(list->model()->index(listRowOf(11), ColBeam));
        settle();
        ASSERT_EQ(QApplication::focusWidget(), list);
        ASSERT_NO_FATAL_FAILURE(clickCommandBand());
        switch (c.target) {
        case Target::DBox:
            EXPECT_EQ(QApplication::focusWidget(), panel->TxExp[0]);
            break;
        case Target::NumberBox:
            EXPECT_EQ(QApplication::focusWidget(), panel->TxNum);
            break;
        case Target::ListFirstColumn:
            EXPECT_EQ(list->currentIndex().column(), 0);
            EXPECT_EQ(w->currentNumber(), QStringLiteral("11"));
            break;
        }
        w->close();
        settle();
        ASSERT_EQ(Form2::instance(), nullptr);
    }
}

// The refresh from the shared file (a return to the organizer on a competition-control or
// results-view computer, the results check on an apparatus computer) keeps the list on its row
// and column, and the focus out of the score boxes.
TEST_F(OrganizerLayoutTest, TheRefreshKeepsTheListsPlace)
{
    struct Case {
        const char* name;
        const char* terminal;
        bool resultCheck;
    };
    const Case cases[] = {
        {"competition control, back to the organizer", "1", false},
        {"results view, back to the organizer", "2", false},
        {"apparatus computer, results check", "3", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        setting("Actualitzar", QStringLiteral("1"));
        setting("Terminal", QString::fromLatin1(c.terminal));
        QModelIndex atCheck;
        QWidget* focusAtCheck = nullptr;
        organizerWindows().resultCheck = [&](QWidget*) {
            atCheck = list->currentIndex();
            focusAtCheck = QApplication::focusWidget();
        };
        ASSERT_NO_FATAL_FAILURE(openOrganizer());
        ASSERT_NO_FATAL_FAILURE(press(Qt::Key_F5));
        ASSERT_NO_FATAL_FAILURE(clickCell(11, ColBeam));
        ASSERT_EQ(QApplication::focusWidget(), list);
        const int row = listRowOf(11);
        if (c.resultCheck) {
            ASSERT_NO_FATAL_FAILURE(press(Qt::Key_V, Qt::ControlModifier));
            ASSERT_TRUE(atCheck.isValid());
            EXPECT_EQ(atCheck.row(), row);
            EXPECT_EQ(atCheck.column(), ColBeam);
            EXPECT_EQ(focusAtCheck, list);
        } else {
            ASSERT_NO_FATAL_FAILURE(reactivateWindow(w));
            EXPECT_EQ(QApplication::focusWidget(), panel->TxNum);
        }
        EXPECT_EQ(list->currentIndex().row(), row);
        EXPECT_EQ(list->currentIndex().column(), ColBeam);
        EXPECT_FALSE(panel->FrNotes->isVisible());
        EXPECT_NE(QApplication::focusWidget(), panel->TxExp[0]);
        w->close();
        settle();
        ASSERT_EQ(Form2::instance(), nullptr);
    }
}

// Switching the local-network refresh on refreshes the window from the shared file: the list
// keeps its row and column.
TEST_F(OrganizerLayoutTest, SwitchingTheLocalRefreshOnKeepsTheListsPlace)
{
    organizerWindows().createNetworkLink = OrganizerWindows::direct().createNetworkLink;
    setting("Actualitzar", QStringLiteral("0"));
    setting("Terminal", QStringLiteral("1"));
    ASSERT_NO_FATAL_FAILURE(openOrganizer());
    ASSERT_NO_FATAL_FAILURE(press(Qt::Key_F5));
    ASSERT_NO_FATAL_FAILURE(clickCell(11, ColBeam));
    auto* pc = w->findChild<QToolButton*>(QStringLiteral("TbXarxaButtonPC"));
    ASSERT_NE(pc, nullptr);
    prompter.script({Answer::Ok});
    QTest::mouseClick(pc, Qt::LeftButton);
    settle();
    ASSERT_EQ(setting("Actualitzar"), QStringLiteral("1"));
    EXPECT_EQ(list->currentIndex().row(), listRowOf(11));
    EXPECT_EQ(list->currentIndex().column(), ColBeam);
    EXPECT_FALSE(panel->FrNotes->isVisible());
    EXPECT_NE(QApplication::focusWidget(), panel->TxExp[0]);
}

// A key typed on a result cell of the list that is not typed into there, fast after the click:
// over the maximised list a digit, Backspace or Escape opens the entry panel on the row's gymnast,
// beside the entry panel's score boxes it goes on to the D box; any other key goes nowhere. Each
// is answered with a beep, and the cell keeps what it held.
TEST_F(OrganizerLayoutTest, AKeyOnAResultCellNotTypedThereBeepsAndOnlyADigitBackspaceOrEscapeLeadOn)
{
    setting("PasarOrdrePas", QStringLiteral("0"));
    enum class Leads { EntryPanelOpens, DBox, Nowhere };
    const struct {
        const char* what;
        bool maximised;
        Qt::Key key;
        Leads leads;
    } cases[] = {
        {"a digit over the maximised list", true, Qt::Key_7, Leads::EntryPanelOpens},
        {"Backspace over the maximised list", true, Qt::Key_Backspace, Leads::EntryPanelOpens},
        {"Escape over the maximised list", true, Qt::Key_Escape, Leads::EntryPanelOpens},
        {"a letter over the maximised list", true, Qt::Key_X, Leads::Nowhere},
        {"Backspace beside the score boxes", false, Qt::Key_Backspace, Leads::DBox},
        {"a letter beside the score boxes", false, Qt::Key_X, Leads::Nowhere},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(openOrganizer());
        if (c.maximised) {
            ASSERT_NO_FATAL_FAILURE(press(Qt::Key_F5));
        }
        ASSERT_EQ(w->mantenButton(11)->isChecked(), !c.maximised);
        if (c.maximised) {
            ASSERT_NO_FATAL_FAILURE(clickCell(11, ColBeam));
        } else {
            // Beside the entry panel, on the called gymnast's row (a click would call her there).
            ASSERT_NO_FATAL_FAILURE(callByNumber(panel, QStringLiteral("11")));
            ASSERT_TRUE(panel->desk().hasPerformance());
            ASSERT_EQ(panel->desk().performance().num, 11);
            list->setFocus();
            list->setCurrentIndex(list->model()->index(listRowOf(11), ColBeam));
            settle();
        }
        ASSERT_EQ(QApplication::focusWidget(), list);
        BeepCount beeps;
        TypedAhead keys;
        keys.key(c.key);
        keys.arrive();
        settle();
        EXPECT_EQ(beeps.heard(), 1);
        EXPECT_TRUE(text(QStringLiteral("SELECT Barra FROM gim WHERE Dorsal = 11")).isEmpty());
        EXPECT_EQ(w->mantenButton(11)->isChecked(), c.leads != Leads::Nowhere || !c.maximised);
        EXPECT_EQ(panel->FrNotes->isVisible(), c.leads != Leads::Nowhere || !c.maximised);
        if (c.leads == Leads::EntryPanelOpens) {
            ASSERT_TRUE(panel->desk().hasPerformance());
            EXPECT_EQ(panel->desk().performance().num, 11) << "the row's gymnast is called";
        }
        if (c.leads == Leads::DBox) {
            EXPECT_EQ(QApplication::focusWidget(), panel->TxExp[0]);
        } else if (c.leads == Leads::Nowhere) {
            EXPECT_EQ(QApplication::focusWidget(), list);
        }
        w->close();
        settle();
        ASSERT_EQ(Form2::instance(), nullptr);
    }
}

// Tab from a cell being typed onto a result cell of the maximised list types nothing there: the
// list keeps the focus on that cell and nobody is called, whether the cell was left as it was or
// a new team was typed and confirmed in its question (the cursor then goes back to the team).
// A digit typed on the result cell afterwards still opens the entry panel on her.
TEST_F(OrganizerLayoutTest, TabOntoAResultCellOfTheMaximisedListOpensNoEntryPanel)
{
    setting("PasarOrdrePas", QStringLiteral("0"));
    // Vault and bars not shown: from the team the next cell shown is the beam's.
    for (const char* column : {"ColSa1", "ColSa2", "ColPar"})
        setting(column, QStringLiteral("0"));
    const struct {
        const char* what;
        const char* typed; // in the team cell; nullptr: opened (F2) and left as it was
        int lands;         // the list's column after Tab
        const char* team;  // stored for her afterwards
    } cases[] = {
        {"the team left as it was", nullptr, ColBeam, "CG Reus"},
        {"a new team confirmed", "CG Lleida", ColClub, "CG Lleida"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_NO_FATAL_FAILURE(openOrganizer());
        ASSERT_NO_FATAL_FAILURE(press(Qt::Key_F5));
        ASSERT_FALSE(w->mantenButton(11)->isChecked()) << "the list is maximised";
        ASSERT_NO_FATAL_FAILURE(clickCell(11, ColName));
        prompter.clear();
        prompter.script({Answer::Ok});
        TypedAhead keys;
        for (int i = 0; i < 3; ++i)
            keys.key(Qt::Key_Right);
        keys.queue([&] { EXPECT_EQ(list->currentIndex().column(), ColClub); });
        if (c.typed)
            keys.type(QString::fromLatin1(c.typed));
        else
            keys.key(Qt::Key_F2);
        keys.key(Qt::Key_Tab);
        keys.arrive();
        settle();
        EXPECT_EQ(list->currentIndex().row(), listRowOf(11));
        EXPECT_EQ(list->currentIndex().column(), c.lands);
        EXPECT_EQ(QApplication::focusWidget(), list) << "no cell open, no box of the entry panel";
        EXPECT_FALSE(w->mantenButton(11)->isChecked());
        EXPECT_FALSE(panel->FrNotes->isVisible()) << "no entry panel";
        EXPECT_EQ(prompter.asked().size(), c.typed ? 1 : 0);
        w->gymnasts().postAll();
        EXPECT_EQ(text(QStringLiteral("SELECT Club FROM gim WHERE Dorsal = 11")), QString::fromLatin1(c.team));
        EXPECT_TRUE(text(QStringLiteral("SELECT Barra FROM gim WHERE Dorsal = 11")).isEmpty());
        if (c.lands == ColBeam) {
            TypedAhead digit;
            digit.key(Qt::Key_7);
            digit.arrive();
            settle();
            EXPECT_TRUE(w->mantenButton(11)->isChecked()) << "a digit typed there opens the entry panel";
            ASSERT_TRUE(panel->desk().hasPerformance());
            EXPECT_EQ(panel->desk().performance().num, 11);
            EXPECT_TRUE(text(QStringLiteral("SELECT Barra FROM gim WHERE Dorsal = 11")).isEmpty());
        }
        w->close();
        settle();
        ASSERT_EQ(Form2::instance(), nullptr);
        db->exec(QStringLiteral("UPDATE gim SET Club = 'CG Reus' WHERE Dorsal = 11"));
    }
}

// A digit typed in a result cell of the new gymnast's line, the list maximised, stores her and
// calls her (she has no performance yet), not the gymnast called before, and the list stays on
// her row.
TEST_F(OrganizerLayoutTest, ADigitOnTheNewLinesResultCellCallsTheNewGymnast)
{
    Settings::set(QStringLiteral("LlistatCompe"), QStringLiteral("AltaFormulari"), QStringLiteral("0"));
    ASSERT_NO_FATAL_FAILURE(openOrganizer());
    ASSERT_NO_FATAL_FAILURE(press(Qt::Key_F5));
    ASSERT_FALSE(w->mantenButton(11)->isChecked()) << "the list is maximised";
    const QString calledBefore = panel->numberText();
    ASSERT_FALSE(calledBefore.isEmpty());
    TypedAhead name;
    name.key(Qt::Key_A, Qt::ControlModifier);
    name.type(QStringLiteral("NOU TEST, Ada"));
    name.key(Qt::Key_Return);
    name.arrive();
    settle();
    const int row = list->currentIndex().row();
    const QString number = list->model()->index(row, ColNumber).data().toString();
    ASSERT_FALSE(number.isEmpty());
    ASSERT_NE(number, calledBefore);
    list->setCurrentIndex(list->model()->index(row, ColBeam));
    TypedAhead digit;
    digit.key(Qt::Key_9);
    digit.arrive();
    settle();
    EXPECT_EQ(text(QStringLiteral("SELECT cognoms FROM gim WHERE Dorsal = ") + number), QStringLiteral("NOU TEST, Ada"));
    EXPECT_TRUE(w->mantenButton(11)->isChecked());
    EXPECT_EQ(panel->numberText(), number) << "she is called, not " << calledBefore.toStdString();
    ASSERT_TRUE(list->currentIndex().isValid());
    EXPECT_EQ(list->model()->index(list->currentIndex().row(), ColNumber).data().toString(), number);
    EXPECT_TRUE(text(QStringLiteral("SELECT Barra FROM gim WHERE Dorsal = ") + number).isEmpty());
    w->close();
    settle();
    ASSERT_EQ(Form2::instance(), nullptr);
}

// A stored row height below the smallest the list keeps opens the list at that smallest height
// (240 twips), not at the height the style would rather give the text, and closing stores it.
TEST_F(OrganizerLayoutTest, AStoredRowHeightBelowTheSmallestOpensAtTheSmallest)
{
    setting("RowH", QStringLiteral("100"));
    ASSERT_NO_FATAL_FAILURE(openOrganizer());
    EXPECT_EQ(list->verticalHeader()->defaultSectionSize(), twipsToPixels(240));
    ASSERT_GT(list->model()->rowCount(), 0);
    EXPECT_EQ(list->rowHeight(0), twipsToPixels(240));
    w->close();
    settle();
    ASSERT_EQ(Form2::instance(), nullptr);
    EXPECT_EQ(setting("RowH"), QStringLiteral("240"));
}

// The network buttons belong to the entry panel: they show and hide with it, in the normal
// layout (F5 back) and over the maximised list with or without the number band (F5, F9); shown,
// they stand right-aligned to it.
TEST_F(OrganizerLayoutTest, TheNetworkButtonsShowAndHideWithTheEntryPanel)
{
    struct Step {
        Qt::Key key;
        bool panelShown;
    };
    const struct {
        const char* what;
        const char* missing;
        std::vector<Step> steps;
    } cases[] = {
        {"with an order and a jury", nullptr, {{Qt::Key_F5, false}, {Qt::Key_F9, false}, {Qt::Key_F5, true}, {Qt::Key_F5, false}}},
        {"without a jury", "jury", {{Qt::Key_F9, false}, {Qt::Key_F9, false}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.missing) {
            ASSERT_NO_FATAL_FAILURE(takeAway(c.missing));
        }
        setting("Localitzar", QStringLiteral("True"));
        ASSERT_NO_FATAL_FAILURE(openOrganizer());
        QWidget* block = w->networkToolbar();
        ASSERT_NE(block, nullptr);
        EXPECT_EQ(block->isVisible(), panel->FrNotes->isVisible());
        for (const Step& s : c.steps) {
            SCOPED_TRACE(QKeySequence(s.key).toString().toStdString());
            test::TypedAhead typed;
            typed.key(s.key);
            typed.arrive();
            settle();
            ASSERT_EQ(panel->FrNotes->isVisible(), s.panelShown);
            EXPECT_EQ(block->isVisible(), s.panelShown);
            if (s.panelShown) {
                const QRect notes(panel->FrNotes->mapTo(w, QPoint(0, 0)), panel->FrNotes->size());
                const QRect at(block->mapTo(w, QPoint(0, 0)), block->size());
                EXPECT_EQ(at.right(), notes.right());
            }
        }
        w->close();
        settle();
        ASSERT_EQ(Form2::instance(), nullptr);
    }
}
