// A box whose keys are limited changes only as its keys would change it, whatever the way in:
// a paste, a cut, undo, the keys that delete a word or a line, a drop, an input method, the
// context menu. Shown on a box of digits and points that a lock can close.

#include "input/beep.h"
#include "input/limited_box.h"
#include "input/typed_ahead.h"
#include "box_routes.h"

#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace kta;
using namespace kta::test;

namespace {

class LimitedBoxTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.resize(300, 80);
        box = new QLineEdit(&window);
        box->setObjectName(QStringLiteral("box"));
        box->setMaxLength(6);
        box->setGeometry(10, 10, 200, 30);
        other = new QLineEdit(&window);
        other->setGeometry(10, 45, 200, 30);
        LimitedBox::install(
            box,
            [this](QChar key, const QString& kept) {
                if (locked)
                    return KeyVerdict{std::nullopt, {}, [this] { ++messages; }};
                if (key == QLatin1Char('\b') || (key >= QLatin1Char('0') && key <= QLatin1Char('9')))
                    return KeyVerdict::take(key);
                if ((key == QLatin1Char('.') || key == QLatin1Char(',')) && !kept.contains(QLatin1Char('.')))
                    return KeyVerdict::take(QLatin1Char('.'));
                return KeyVerdict::beep();
            },
            LimitedBox::Keys::Judged);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
        box->setText(QStringLiteral("12.5"));
        box->setFocus();
        box->selectAll();
    }
    void TearDown() override { closeContextMenu(); }

    static void settle() { settleEvents(); }
    // The first key bound to a standard action on this platform (false: none).
    bool press(QKeySequence::StandardKey action)
    {
        const QList<QKeySequence> keys = QKeySequence::keyBindings(action);
        if (keys.isEmpty())
            return false;
        QTest::keySequence(box, keys.first());
        settle();
        return true;
    }

    QWidget window;
    QLineEdit* box = nullptr;
    QLineEdit* other = nullptr;
    bool locked = false;
    int messages = 0;
};

TEST_F(LimitedBoxTest, APasteOrADropIsTakenAsTypedOrNotAtAll)
{
    const struct {
        const char* pasted;
        const char* expected;
        int beeps;
    } cases[] = {
        {"9,5", "9.5", 0},        // the comma goes in as a point
        {" 8.25\n", "8.25", 0},   // a copied value's blanks and line end are left out
        {"9.5x", "12.5", 1},      // a letter: nothing goes in
        {"1.2.3", "12.5", 1},     // a second point: nothing
        {"1\t2", "12.5", 1},      // a tab is no key of the box
        {"1234567", "12.5", 1},   // longer than the box: nothing
        {"", "12.5", 0},          // nothing to paste
    };
    for (const auto& c : cases) {
        for (const bool dropped : {false, true}) {
            box->setText(QStringLiteral("12.5"));
            box->setFocus();
            box->selectAll();
            BeepCount beeps;
            if (dropped) {
                // Dropped on a box whose whole text is selected, it goes where it is dropped.
                box->setText(QString());
                dropOn(box, QString::fromLatin1(c.pasted));
                const QString expected = QString::fromLatin1(c.expected) == QLatin1String("12.5")
                                             ? QString()
                                             : QString::fromLatin1(c.expected);
                EXPECT_EQ(box->text(), expected) << "dropped " << c.pasted;
            } else {
                clip(QString::fromLatin1(c.pasted));
                QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
                settle();
                EXPECT_EQ(box->text(), QString::fromLatin1(c.expected)) << "pasted " << c.pasted;
            }
            EXPECT_EQ(beeps.heard(), c.beeps) << c.pasted << (dropped ? " dropped" : " pasted");
        }
    }
    // An input method's text is typed the same way.
    box->setText(QStringLiteral("12.5"));
    box->selectAll();
    QInputMethodEvent letters(QString(), {});
    letters.setCommitString(QStringLiteral("7a"));
    QApplication::sendEvent(box, &letters);
    EXPECT_EQ(box->text(), QStringLiteral("12.5"));
    QInputMethodEvent digits(QString(), {});
    digits.setCommitString(QStringLiteral("7,5"));
    QApplication::sendEvent(box, &digits);
    EXPECT_EQ(box->text(), QStringLiteral("7.5"));
}

TEST_F(LimitedBoxTest, KeysAreJudgedAndTheRefusedOnesBeep)
{
    box->clear();
    BeepCount beeps;
    QTest::keyClicks(box, QStringLiteral("1a2,3.4"));
    EXPECT_EQ(box->text(), QStringLiteral("12.34"));
    EXPECT_EQ(beeps.heard(), 2); // the letter and the second point
    // Undo and redo are keys the box does not take.
    EXPECT_TRUE(press(QKeySequence::Undo));
    EXPECT_EQ(box->text(), QStringLiteral("12.34"));
    EXPECT_EQ(beeps.heard(), 3);
    // Backspace, a cut and the keys that delete a word are deletions, which it takes.
    QTest::keyClick(box, Qt::Key_Backspace);
    EXPECT_EQ(box->text(), QStringLiteral("12.3"));
    box->setSelection(0, 2);
    EXPECT_TRUE(press(QKeySequence::Cut));
    EXPECT_EQ(box->text(), QStringLiteral(".3"));
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("12"));
    box->end(false);
    if (press(QKeySequence::DeleteStartOfWord)) {
        EXPECT_NE(box->text(), QStringLiteral(".3"));
    }
    EXPECT_EQ(beeps.heard(), 3);
}

TEST_F(LimitedBoxTest, ALockedBoxChangesByNoRouteAndTellsOnce)
{
    locked = true;
    clip(QStringLiteral("9"));
    const QKeySequence::StandardKey actions[] = {QKeySequence::Paste, QKeySequence::Cut, QKeySequence::Undo,
                                                 QKeySequence::Redo, QKeySequence::DeleteStartOfWord,
                                                 QKeySequence::DeleteEndOfLine, QKeySequence::DeleteCompleteLine};
    for (QKeySequence::StandardKey action : actions) {
        messages = 0;
        box->selectAll();
        if (!press(action))
            continue;
        EXPECT_EQ(box->text(), QStringLiteral("12.5")) << action;
        EXPECT_EQ(messages, 1) << action;
    }
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("9")) << "a refused cut copies nothing";
    messages = 0;
    QTest::keyClicks(box, QStringLiteral("95"));
    dropOn(box, QStringLiteral("9"));
    EXPECT_EQ(box->text(), QStringLiteral("12.5"));
    EXPECT_EQ(messages, 1) << "refusals in a row tell one message, once the events are handled";

    // The context menu offers copying and selecting only.
    EXPECT_EQ(openContextMenu(box).size(), 2);
    EXPECT_NE(shownMenuEntry("&Copy"), nullptr);
    closeContextMenu();
}

TEST_F(LimitedBoxTest, TheContextMenuEditsThroughTheSameRule)
{
    // The menu offers Paste while the clipboard holds a text.
    clip(QStringLiteral("abc"));
    box->selectAll();
    const QStringList entries = openContextMenu(box);
    // Cut, copy, paste, delete and select all; no undo or redo.
    EXPECT_EQ(entries.size(), 5) << entries.join(QLatin1Char('|')).toStdString();
    EXPECT_EQ(shownMenuEntry("&Undo"), nullptr);
    QAction* paste = shownMenuEntry("&Paste");
    ASSERT_NE(paste, nullptr);
    ASSERT_TRUE(paste->isEnabled());
    BeepCount beeps;
    paste->trigger();
    closeContextMenu();
    EXPECT_EQ(box->text(), QStringLiteral("12.5"));
    EXPECT_EQ(beeps.heard(), 1);
    clip(QStringLiteral("3,25"));
    box->selectAll();
    openContextMenu(box);
    shownMenuEntry("&Paste")->trigger();
    closeContextMenu();
    EXPECT_EQ(box->text(), QStringLiteral("3.25"));
}

TEST_F(LimitedBoxTest, ABoxSelectingOnFocusSelectsBeforeTheNextKey)
{
    selectWholeTextOnFocus(other);
    other->setText(QStringLiteral("12.500"));
    // Given the focus by the program, by Tab, or by a click: a key typed at once replaces it all.
    const std::function<void()> ways[] = {
        [this] { other->setFocus(Qt::OtherFocusReason); },
        [this] { other->setFocus(Qt::TabFocusReason); },
        [this] { QTest::mouseClick(other, Qt::LeftButton, {}, QPoint(20, 10)); },
    };
    for (const auto& focus : ways) {
        other->setText(QStringLiteral("12.500"));
        box->setFocus();
        focus();
        QTest::keyClick(other, Qt::Key_7);
        EXPECT_EQ(other->text(), QStringLiteral("7"));
    }
}

} // namespace

// A letter or digit typed with Meta or with Ctrl and Alt together is no typing: the box keeps its
// text, whatever character the platform hands over with the key (a text box would put it in).
TEST_F(LimitedBoxTest, AKeyWithMetaOrCtrlAltTypesNothing)
{
    const struct {
        const char* name;
        Qt::Key key;
        Qt::KeyboardModifiers modifiers;
    } cases[] = {
        {"Meta+A", Qt::Key_A, Qt::MetaModifier},
        {"Meta+Shift+A", Qt::Key_A, Qt::MetaModifier | Qt::ShiftModifier},
        {"Meta+7", Qt::Key_7, Qt::MetaModifier},
        {"Ctrl+Alt+A", Qt::Key_A, Qt::ControlModifier | Qt::AltModifier},
        {"Ctrl+Alt+7", Qt::Key_7, Qt::ControlModifier | Qt::AltModifier},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        box->setText(QStringLiteral("12.5"));
        box->end(false);
        QTest::keyClick(box, c.key, c.modifiers);
        settle();
        EXPECT_EQ(box->text(), QStringLiteral("12.5"));
    }
}
