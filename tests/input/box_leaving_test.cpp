// Going to another window and coming back is neither leaving a box nor entering it: the text typed
// stays as it was, not selected, and the box's leaving step waits for the user to leave it.
#include "input/box_leaving.h"
#include "input/typed_ahead.h"
#include "test_support.h"
#include "typed_ahead.h"

#include <QApplication>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>
#include <qpa/qwindowsysteminterface.h>
#include <memory>

using namespace kta;
using kta::test::Away;
using kta::test::TypedAhead;

namespace {

// A window with a box of each kind under the whole-text rule, a box with a leaving step, and a
// box after it.
class Boxes : public QWidget {
public:
    Boxes()
    {
        auto* column = new QVBoxLayout(this);
        installed = new QLineEdit(this);
        filtered = new QLineEdit(this);
        list = new QComboBox(this);
        list->setEditable(true);
        number = new QSpinBox(this);
        number->setRange(0, 999);
        leaving = new QLineEdit(this);
        next = new QLineEdit(this);
        for (QWidget* w : std::initializer_list<QWidget*>{installed, filtered, list, number, leaving, next})
            column->addWidget(w);
        selectWholeTextOnFocus(installed);
        selectWholeTextOnFocus(list);
        selectWholeTextOnFocus(number);
        filtered->installEventFilter(this);
        onLeaving(leaving, this, [this] { ++left; });
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == filtered && event->type() == QEvent::FocusIn)
            selectWholeText(filtered, static_cast<QFocusEvent*>(event));
        return false;
    }
    QLineEdit* installed = nullptr;
    QLineEdit* filtered = nullptr;
    QComboBox* list = nullptr;
    QSpinBox* number = nullptr;
    QLineEdit* leaving = nullptr;
    QLineEdit* next = nullptr;
    int left = 0;
};

class BoxLeaving : public kta::test::IsolatedTest {
protected:
    void SetUp() override
    {
        IsolatedTest::SetUp();
        window = std::make_unique<Boxes>();
        ASSERT_TRUE(test::shownActive(window.get()));
        typed.arrive();
    }
    void TearDown() override
    {
        window.reset();
        IsolatedTest::TearDown();
    }
    // The text the box shows (a number box: its number).
    static QString textOf(QWidget* box)
    {
        if (auto* list = qobject_cast<QComboBox*>(box))
            return list->currentText();
        if (auto* number = qobject_cast<QSpinBox*>(box))
            return number->cleanText();
        return static_cast<QLineEdit*>(box)->text();
    }

    std::unique_ptr<Boxes> window;
    TypedAhead typed;
};

} // namespace

// A number typed, the user away and back, the next digit goes on from it; entering the box again
// by Tab still selects its whole text, and so does the first focus of a window that opens.
TEST_F(BoxLeaving, ComingBackToABoxGoesOnWithItsText)
{
    struct Case {
        const char* name;
        QWidget* box;
    };
    const Case cases[] = {
        {"the installed rule", window->installed},
        {"a window's own filter", window->filtered},
        {"an editable list", window->list},
        {"a number box", window->number},
    };
    for (const Away away : {Away::OtherProgram, Away::OtherWindow}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(std::string(c.name) + (away == Away::OtherProgram ? ", another program" : ", another window"));
            window->next->setFocus(Qt::OtherFocusReason);
            c.box->setFocus(Qt::TabFocusReason);
            typed.type(QStringLiteral("12"));
            typed.arrive();
            ASSERT_EQ(textOf(c.box), QStringLiteral("12"));
            test::awayAndBack(c.box, away);
            ASSERT_TRUE(c.box->hasFocus());
            typed.type(QStringLiteral("3"));
            typed.arrive();
            EXPECT_EQ(textOf(c.box), QStringLiteral("123"));
            // Entered again by the user's move: the next digit replaces the number.
            window->next->setFocus(Qt::TabFocusReason);
            c.box->setFocus(Qt::BacktabFocusReason);
            typed.type(QStringLiteral("4"));
            typed.arrive();
            EXPECT_EQ(textOf(c.box), QStringLiteral("4"));
        }
    }
    // A window that opens with the focus in a box: its first activation is an entry.
    Boxes opened;
    opened.installed->setText(QStringLiteral("0,0"));
    opened.installed->setFocus();
    ASSERT_TRUE(test::shownActive(&opened));
    typed.type(QStringLiteral("5"));
    typed.arrive();
    EXPECT_EQ(opened.installed->text(), QStringLiteral("5"));
}

// The leaving step runs once for each leaving by the user (Tab, Enter, a click elsewhere, the window
// closing), none for the window losing the activation; left after coming back, the box runs it.
TEST_F(BoxLeaving, TheLeavingStepRunsWhenTheUserLeaves)
{
    struct Case {
        const char* name;
        std::function<void()> move;
        int runs;
    };
    const Case cases[] = {
        {"another program", [&] { test::awayAndBack(window->leaving, Away::OtherProgram); }, 0},
        {"another window", [&] { test::awayAndBack(window->leaving, Away::OtherWindow); }, 0},
        {"a question answered by sending the focus on",
         [&] {
             using Desktop = QWindowSystemInterface;
             Desktop::handleWindowActivated<Desktop::SynchronousDelivery>(nullptr, Qt::ActiveWindowFocusReason);
             QCoreApplication::processEvents();
             window->next->setFocus(Qt::OtherFocusReason);
             Desktop::handleWindowActivated<Desktop::SynchronousDelivery>(window->windowHandle(),
                                                                          Qt::ActiveWindowFocusReason);
             QCoreApplication::processEvents();
         },
         1},
        {"Tab", [&] { typed.key(Qt::Key_Tab); }, 1},
        {"Enter", [&] { typed.key(Qt::Key_Return); }, 1},
        {"a click elsewhere", [&] { typed.click([&] { return window->next; }); }, 1},
        {"the window closed", [&] { window->close(); }, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(test::shownActive(window.get()));
        window->leaving->setFocus(Qt::TabFocusReason);
        typed.type(QStringLiteral("7"));
        typed.arrive();
        window->left = 0;
        c.move();
        typed.arrive();
        EXPECT_EQ(window->left, c.runs);
        if (c.runs == 0) {
            // Back in the box, the user leaves it.
            EXPECT_TRUE(window->leaving->hasFocus());
            typed.key(Qt::Key_Tab);
            typed.arrive();
            EXPECT_EQ(window->left, 1);
        }
    }
}
