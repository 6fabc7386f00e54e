// What reaches the organizer's entry boxes other than by the keys they take (a paste with the
// real clipboard, a cut, undo, the keys that delete a line, a drop, the context menu) is judged
// as those keys are; the number box judges what it holds at every change; the added
// apparatus's captions show which of its boxes is being typed.
#include "input/beep.h"
#include "organizer/element_counter_frame.h"
#include "organizer/entry_panel.h"
#include "organizer/organizer_window.h"
#include "scoring/entry_layout.h"
#include "scoring/scoring_texts.h"
#include "box_routes.h"
#include "scoring_window_fixture.h"
#include "typed_ahead.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTest>
#include <QToolBar>

using namespace kta;
using namespace kta::test;

namespace {

class OrganizerInputTest : public ScoringWindowFixture {
protected:
    void TearDown() override
    {
        closeContextMenu();
        ScoringWindowFixture::TearDown();
    }

    // The organizer open with gymnast 10 called by her number: the focus in her D box.
    static void openWithTenCalled(Form2*& w, EntryPanel*& panel)
    {
        ASSERT_NO_FATAL_FAILURE(openOrganizerWindow(w, panel));
        callByNumber(panel, QStringLiteral("10"));
        ASSERT_EQ(QApplication::focusWidget(), panel->TxExp[0]);
    }
    QString rotText(int ordrepas, const char* field)
    {
        return text(QStringLiteral("SELECT ") + QString::fromLatin1(field) + QStringLiteral(" FROM Rot WHERE OrdrePas = ?"),
                    {ordrepas});
    }
    static bool lightRed(const QLabel* l) { return l->palette().color(QPalette::WindowText) == QColor(255, 0, 0); }
};

} // namespace

TEST_F(OrganizerInputTest, ALockedScoreBoxChangesByNoRouteAndTellsThePermissionMessage)
{
    setting("NoModificarNotes", QStringLiteral("True"));
    db->exec(QStringLiteral("UPDATE Rot SET Control = 1, EXPEXE = '05.000', J1EXE = '08.000', J2EXE = '08.000', "
                            "TOTALEXE = '13.000', TOTAL = '13.000' WHERE Num = 10"));
    Form2* w = nullptr;
    EntryPanel* panel = nullptr;
    ASSERT_NO_FATAL_FAILURE(openWithTenCalled(w, panel));
    QLineEdit* d = panel->TxExp[0];
    ASSERT_EQ(d->text(), QStringLiteral("05.000"));

    // Every key this platform binds to a paste, a cut, undo, redo or a deletion, and a drop.
    std::vector<std::pair<QString, std::function<void()>>> cases;
    for (const QKeySequence::StandardKey action :
         {QKeySequence::Paste, QKeySequence::Cut, QKeySequence::Undo, QKeySequence::Redo, QKeySequence::DeleteStartOfWord,
          QKeySequence::DeleteEndOfWord, QKeySequence::DeleteEndOfLine, QKeySequence::DeleteCompleteLine}) {
        const bool selecting = action == QKeySequence::Paste || action == QKeySequence::Cut;
        for (const QKeySequence& k : QKeySequence::keyBindings(action)) {
            if (k == QKeySequence(Qt::CTRL | Qt::Key_V))
                continue; // the organizer's Verify results
            cases.emplace_back(k.toString(), [d, k, selecting] {
                if (selecting)
                    d->selectAll();
                else
                    d->setCursorPosition(2);
                QTest::keySequence(d, k);
                settle();
            });
        }
    }
    cases.emplace_back(QStringLiteral("a drop"), [d] { dropOn(d, QStringLiteral("9.5")); });
    ASSERT_GT(cases.size(), 4u);
    for (const auto& [what, act] : cases) {
        prompter.clear();
        clip(QStringLiteral("9.5"));
        act();
        EXPECT_EQ(d->text(), QStringLiteral("05.000")) << what.toStdString();
        ASSERT_EQ(prompter.asked().size(), 1) << what.toStdString();
        EXPECT_EQ(prompter.asked()[0].title, Texts::get(text::PermissionTitle)) << what.toStdString();
        EXPECT_EQ(prompter.asked()[0].text, permissionMessage()) << what.toStdString();
    }
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("9.5")) << "a refused cut copies nothing";

    // The context menu offers no editing.
    openContextMenu(d);
    EXPECT_NE(shownMenuEntry("&Copy"), nullptr);
    for (const char* editing : {"&Paste", "Cu&t", "Delete", "&Undo", "&Redo"})
        EXPECT_EQ(shownMenuEntry(editing), nullptr) << editing;
    closeContextMenu();
    EXPECT_EQ(rotText(1, "EXPEXE"), QStringLiteral("05.000"));

    // Nor does the locked element counter's.
    QTest::mouseDClick(d, Qt::LeftButton);
    settle();
    ASSERT_TRUE(panel->FrND->isVisible());
    QLineEdit* count = panel->FrND->TxND[0];
    openContextMenu(count);
    EXPECT_EQ(shownMenuEntry("&Paste"), nullptr);
    closeContextMenu();
}

// Delete alone changes nothing and says nothing in a box the operator may not type: a score box
// of a locked validated performance, and a total box, which is only computed. Where the box may
// be typed, Delete deletes as in any text box.
TEST_F(OrganizerInputTest, DeleteAloneDoesNothingInALockedScoreBoxNorInATotalBox)
{
    enum class Box { D, E1, Penalty, Total };
    const struct {
        const char* what;
        bool locked;
        Box box;
        const char* expected; // the box after Delete with the caret at its start
    } cases[] = {
        {"locked D", true, Box::D, "05.000"},
        {"locked E - 1", true, Box::E1, "08.000"},
        {"locked penalty", true, Box::Penalty, "00.300"},
        {"total, locked", true, Box::Total, "12.700"},
        {"total, not locked", false, Box::Total, "12.700"},
        {"D, not locked", false, Box::D, "5.000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        setting("NoModificarNotes", c.locked ? QStringLiteral("True") : QString());
        db->exec(QStringLiteral("UPDATE Rot SET Control = 1, EXPEXE = '05.000', J1EXE = '08.000', J2EXE = '08.000', "
                                "PANAL = '00.300', TOTALEXE = '13.000', TOTAL = '12.700' WHERE Num = 10"));
        Form2* w = nullptr;
        EntryPanel* panel = nullptr;
        ASSERT_NO_FATAL_FAILURE(openWithTenCalled(w, panel));
        QLineEdit* b = c.box == Box::D         ? panel->TxExp[0]
                       : c.box == Box::E1      ? panel->TxJutges[0]
                       : c.box == Box::Penalty ? panel->TxPenal[0]
                                               : panel->TxNota[0];
        b->setFocus();
        settle();
        ASSERT_EQ(QApplication::focusWidget(), b);
        b->deselect();
        b->setCursorPosition(0);
        prompter.clear();
        BeepCount beeps;
        TypedAhead keys;
        keys.key(Qt::Key_Delete);
        keys.arrive();
        settle();
        EXPECT_EQ(b->text(), QString::fromLatin1(c.expected));
        EXPECT_TRUE(prompter.asked().isEmpty());
        EXPECT_EQ(beeps.heard(), 0);
        EXPECT_EQ(rotText(1, "EXPEXE"), QStringLiteral("05.000"));
        EXPECT_EQ(rotText(1, "TOTAL"), QStringLiteral("12.700"));
        // Escape puts back what is stored: the window closes without a question.
        keys.key(Qt::Key_Escape);
        keys.arrive();
        settle();
        w->close();
        settle();
        ASSERT_EQ(Form2::instance(), nullptr);
    }
}

// The menus' keys are the organizer's from its number and score boxes, where the focus nearly
// always is: Ctrl+V from a validated D checks the results and pastes nothing into it (a paste
// stays on Shift+Insert and the context menu); Ctrl+C opens the columns, Ctrl+E asks about
// deleting the gymnast, and Ctrl+A starts a new gymnast in the list.
TEST_F(OrganizerInputTest, TheMenuKeysActFromTheNumberAndScoreBoxes)
{
    db->exec(QStringLiteral("UPDATE Rot SET Control = 1, EXPEXE = '05.000', J1EXE = '08.000', J2EXE = '08.000', "
                            "TOTALEXE = '13.000', TOTAL = '13.000' WHERE Num = 10"));
    int checks = 0;
    organizerWindows().resultCheck = [&checks](QWidget*) { ++checks; };
    Form2* w = nullptr;
    EntryPanel* panel = nullptr;
    ASSERT_NO_FATAL_FAILURE(openWithTenCalled(w, panel));
    QLineEdit* d = panel->TxExp[0];
    ASSERT_EQ(d->text(), QStringLiteral("05.000"));
    TypedAhead keys;

    // Verify results from the D box.
    clip(QStringLiteral("101"));
    d->selectAll();
    keys.key(Qt::Key_V, Qt::ControlModifier);
    keys.arrive();
    EXPECT_EQ(checks, 1);
    EXPECT_EQ(d->text(), QStringLiteral("05.000"));
    EXPECT_EQ(rotText(1, "EXPEXE"), QStringLiteral("05.000"));

    // Columns from the number box: its dialog opens (and is closed here).
    panel->TxNum->setFocus();
    settle();
    const QString number = panel->TxNum->text();
    QString opened;
    keys.key(Qt::Key_C, Qt::ControlModifier);
    keys.queue([&opened] {
        if (QWidget* dialog = QApplication::activeModalWidget()) {
            opened = dialog->objectName();
            dialog->close();
        }
    });
    keys.arrive();
    EXPECT_EQ(opened, QStringLiteral("Form8"));
    EXPECT_EQ(panel->TxNum->text(), number);

    // Delete gymnast from the number box: asked first (No here).
    panel->TxNum->setFocus();
    settle();
    prompter.clear();
    prompter.script({Answer::No});
    keys.key(Qt::Key_E, Qt::ControlModifier);
    keys.arrive();
    EXPECT_EQ(prompter.asked().size(), 1u);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM gim")).toInt(), 2);

    // New gymnast from the number box: a new row of the list, waiting for her name.
    QTableView* list = w->SgGim();
    const int rows = list->model()->rowCount();
    panel->TxNum->setFocus();
    settle();
    keys.key(Qt::Key_A, Qt::ControlModifier);
    keys.arrive();
    EXPECT_TRUE(QApplication::focusWidget() == list || list->isAncestorOf(QApplication::focusWidget()));
    EXPECT_EQ(list->model()->rowCount(), rows + 1);
}

TEST_F(OrganizerInputTest, APasteIntoTheTotalBoxStoresNothing)
{
    Form2* w = nullptr;
    EntryPanel* panel = nullptr;
    ASSERT_NO_FATAL_FAILURE(openOrganizerWindow(w, panel));
    callByNumber(panel, QStringLiteral("10"));
    ASSERT_EQ(panel->desk().performance().ordrepas, 1);
    QLineEdit* total = panel->TxNota[0];
    total->setFocus();
    settle();
    clip(QStringLiteral("19.9"));
    BeepCount beeps;
    pasteInto(total);
    EXPECT_EQ(total->text(), QString());
    EXPECT_EQ(beeps.heard(), 1);
    dropOn(total, QStringLiteral("19.9"));
    EXPECT_EQ(total->text(), QString());
    openContextMenu(total);
    EXPECT_EQ(shownMenuEntry("&Paste"), nullptr);
    closeContextMenu();
    // Enter validates what the boxes hold: no total of its own.
    prompter.script({Answer::Yes, Answer::Yes, Answer::Yes, Answer::Yes});
    total->setFocus();
    enter();
    EXPECT_NE(rotText(1, "TOTAL"), QStringLiteral("19.9"));
    EXPECT_NE(rotText(1, "TOTAL"), QStringLiteral("19.900"));
}

TEST_F(OrganizerInputTest, ATextPastedIntoAScoreBoxIsJudgedAsTyped)
{
    Form2* w = nullptr;
    EntryPanel* panel = nullptr;
    ASSERT_NO_FATAL_FAILURE(openWithTenCalled(w, panel));
    QLineEdit* d = panel->TxExp[0];
    const struct {
        const char* pasted;
        const char* expected;
    } refused[] = {{"9.5x", ""}, {"1.2.3", ""}, {"-1", ""}, {"+", ""}, {"1234567", ""}};
    for (const auto& c : refused) {
        clip(QString::fromLatin1(c.pasted));
        BeepCount beeps;
        pasteInto(d);
        EXPECT_EQ(d->text(), QString::fromLatin1(c.expected)) << c.pasted;
        EXPECT_EQ(beeps.heard(), 1) << c.pasted;
        EXPECT_EQ(panel->desk().performance().ordrepas, 1) << c.pasted << ": no key of the keypad acts";
    }
    // The comma goes in as a point, and the check of the box runs on it as on a typed value.
    clip(QStringLiteral("4,5"));
    pasteInto(d);
    EXPECT_EQ(d->text(), QStringLiteral("4.5"));
    enter();
    EXPECT_EQ(d->text(), QStringLiteral("04.500"));
    // The value copied with its line end, through the context menu's Paste.
    ASSERT_EQ(QApplication::focusWidget(), panel->TxJutges[0]);
    clip(QStringLiteral(" 1.2\n"));
    openContextMenu(panel->TxJutges[0]);
    QAction* pasteEntry = shownMenuEntry("&Paste");
    ASSERT_NE(pasteEntry, nullptr);
    EXPECT_EQ(shownMenuEntry("&Undo"), nullptr);
    pasteEntry->trigger();
    closeContextMenu();
    EXPECT_EQ(panel->TxJutges[0]->text(), QStringLiteral("1.2"));
    enter();
    typeText(QStringLiteral("1"));
    enter();
    enter(); // the penalty
    ASSERT_EQ(QApplication::focusWidget(), panel->TxNota[0]);
    enter(); // validates
    EXPECT_EQ(rotText(1, "Control"), QStringLiteral("1"));
    EXPECT_EQ(rotText(1, "EXPEXE"), QStringLiteral("04.500"));
    EXPECT_EQ(rotText(1, "J1EXE"), QStringLiteral("08.800"));
}

// A score key typed into the number box turns it red; digits typed over it are a number again,
// called by Enter and by an apparatus button alike.
TEST_F(OrganizerInputTest, TheNumberBoxIsJudgedAtEveryChange)
{
    enum class Call { Enter, ApparatusButton };
    for (const Call how : {Call::Enter, Call::ApparatusButton}) {
        Form2* w = nullptr;
        EntryPanel* panel = nullptr;
        ASSERT_NO_FATAL_FAILURE(openOrganizerWindow(w, panel));
        callByNumber(panel, QStringLiteral("10"));
        ASSERT_EQ(panel->desk().performance().num, 10);
        QLineEdit* number = panel->TxNum;
        number->setFocus();
        settle();
        selectByKeys(number);
        typeText(QStringLiteral("1,1"));
        EXPECT_EQ(number->text(), QStringLiteral("1,1"));
        EXPECT_FALSE(number->styleSheet().isEmpty()) << "a score typed into the number box stands red";
        // Pasted text: digits only, as typed.
        number->selectAll();
        clip(QStringLiteral("1.1"));
        pasteInto(number);
        EXPECT_EQ(number->text(), QStringLiteral("1,1"));
        selectByKeys(number);
        typeText(QStringLiteral("11"));
        EXPECT_EQ(number->text(), QStringLiteral("11"));
        EXPECT_TRUE(number->styleSheet().isEmpty());
        if (how == Call::Enter) {
            enter();
            EXPECT_EQ(panel->desk().performance().num, 11);
            EXPECT_EQ(panel->desk().performance().ordrepas, 2);
        } else {
            QTest::mouseClick(panel->TbAparells->widgetForAction(panel->apparatusButton(4)), Qt::LeftButton);
            settle();
            EXPECT_EQ(panel->desk().performance().num, 11);
            EXPECT_EQ(panel->desk().performance().ordrepas, 4);
        }
        EXPECT_EQ(QApplication::focusWidget(), panel->TxExp[0]);
        w->close();
        settle();
    }
}

TEST_F(OrganizerInputTest, TheAddedApparatusCaptionsShowTheBoxBeingTyped)
{
    state().OpcioValorApaAfa = 1;
    db->exec(QStringLiteral("UPDATE Dades SET NomApaAfa = 'Trampolí'"));
    Form2* w = nullptr;
    EntryPanel* panel = nullptr;
    ASSERT_NO_FATAL_FAILURE(openOrganizerWindow(w, panel));
    callByNumber(panel, QStringLiteral("10"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_F2);
    settle();
    ASSERT_EQ(QApplication::focusWidget(), panel->TxApaAfaD);
    std::array<QLabel*, 4> captions{};
    const char* names[] = {"LbApaAfaD", "LbApaAfaE", "LbApaAfaP", "LbApaAfaT"};
    for (size_t i = 0; i < captions.size(); ++i) {
        captions[i] = panel->findChild<QLabel*>(QString::fromLatin1(names[i]));
        ASSERT_NE(captions[i], nullptr) << names[i];
    }
    auto reds = [&] {
        QString r;
        for (QLabel* l : captions)
            r += lightRed(l) ? QLatin1Char('R') : QLatin1Char('-');
        return r + (lightRed(panel->LbNomApaAfe) ? QLatin1Char('R') : QLatin1Char('-'));
    };
    EXPECT_EQ(reds(), QStringLiteral("R---R"));
    // A comma pasted goes in as a point; the total takes nothing.
    clip(QStringLiteral("4,5"));
    pasteInto(panel->TxApaAfaD);
    EXPECT_EQ(panel->TxApaAfaD->text(), QStringLiteral("4.5"));
    enter();
    EXPECT_EQ(reds(), QStringLiteral("-R--R"));
    enter();
    EXPECT_EQ(reds(), QStringLiteral("--R-R"));
    enter();
    ASSERT_EQ(QApplication::focusWidget(), panel->TxApaAfaT);
    EXPECT_EQ(reds(), QStringLiteral("---RR"));
    const QString total = panel->TxApaAfaT->text();
    clip(QStringLiteral("19.9"));
    pasteInto(panel->TxApaAfaT);
    EXPECT_EQ(panel->TxApaAfaT->text(), total);
    // Left for the number box: black again.
    typeText(QStringLiteral("+"));
    EXPECT_EQ(QApplication::focusWidget(), panel->TxNum);
    EXPECT_EQ(reds(), QStringLiteral("-----"));
}
