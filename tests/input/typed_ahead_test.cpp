// The two rules for keys typed ahead: a box's whole text is selected in its focus change, and work
// left for after an event runs before the next key or click.
#include "input/typed_ahead.h"
#include "test_support.h"
#include "typed_ahead.h"

#include <QApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

using namespace kta;
using kta::test::TypedAhead;

namespace {

// Two boxes in a window; Enter in the first moves the focus to the second, as the entry fields
// of the program do. The second selects its text through a window's own filter, the first
// through the installed rule.
class TwoBoxes : public QWidget {
public:
    TwoBoxes()
    {
        auto* column = new QVBoxLayout(this);
        first = new QLineEdit(this);
        second = new QLineEdit(this);
        column->addWidget(first);
        column->addWidget(second);
        selectWholeTextOnFocus(first);
        second->installEventFilter(this);
        first->installEventFilter(this);
    }
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == second && event->type() == QEvent::FocusIn)
            selectWholeText(second, static_cast<QFocusEvent*>(event));
        if (watched == first && event->type() == QEvent::KeyPress &&
            static_cast<QKeyEvent*>(event)->key() == Qt::Key_Return) {
            second->setFocus(Qt::OtherFocusReason);
            return true;
        }
        return false;
    }
    QLineEdit* first = nullptr;
    QLineEdit* second = nullptr;
};

class TypedAheadRules : public kta::test::IsolatedTest {
protected:
    void SetUp() override
    {
        IsolatedTest::SetUp();
        window = std::make_unique<TwoBoxes>();
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        window->first->setText(QStringLiteral("09.500"));
        window->second->setText(QStringLiteral("08.000"));
        window->first->setFocus();
        typed.arrive();
    }
    void TearDown() override
    {
        window.reset();
        IsolatedTest::TearDown();
    }

    std::unique_ptr<TwoBoxes> window;
    TypedAhead typed;
};

} // namespace

// The keys after Enter wait while the focus moves: the first of them replaces the text of the
// box the focus reached, and the others follow it.
TEST_F(TypedAheadRules, TheFirstKeyWaitingReplacesTheTextOfTheBoxThatGotTheFocus)
{
    typed.key(Qt::Key_A, Qt::ControlModifier);
    typed.type(QStringLiteral("3.5"));
    typed.key(Qt::Key_Return);
    typed.type(QStringLiteral("1.25"));
    typed.arrive();
    EXPECT_EQ(window->first->text(), QStringLiteral("3.5"));
    EXPECT_EQ(window->second->text(), QStringLiteral("1.25"));
    EXPECT_EQ(QApplication::focusWidget(), window->second);
}

// A click that gives a box the focus leaves its whole text selected; a click in the box that has
// it puts the caret where it landed; with every click selecting, any click selects.
TEST_F(TypedAheadRules, AClickThatGivesTheFocusSelectsTheWholeText)
{
    for (QLineEdit* box : {window->second, window->first}) {
        SCOPED_TRACE(box == window->first ? "the installed rule" : "the window's filter");
        (box == window->first ? window->second : window->first)->setFocus();
        typed.arrive();
        typed.click([box] { return box; });
        typed.arrive();
        EXPECT_EQ(QApplication::focusWidget(), box);
        EXPECT_EQ(box->selectedText(), box->text());
        typed.click([box] { return box; }, [](QWidget*) { return QPoint(3, 3); });
        typed.arrive();
        EXPECT_TRUE(box->selectedText().isEmpty());
    }
    auto every = std::make_unique<QLineEdit>(QStringLiteral("12"), window.get());
    window->layout()->addWidget(every.get());
    selectWholeTextOnFocus(every.get(), ClickSelects::Every);
    every->show();
    every->setFocus();
    every->deselect();
    typed.click([&every] { return every.get(); }, [](QWidget*) { return QPoint(3, 3); });
    typed.arrive();
    EXPECT_EQ(every->selectedText(), QStringLiteral("12"));
}

// Work left for after an event runs before a key that is already waiting, and the key goes where
// the work left the focus; with no key coming it runs on its own; once its context is gone it
// does not run; works run in the order asked.
TEST_F(TypedAheadRules, WorkLeftForAfterAnEventRunsBeforeTheNextKey)
{
    QStringList done;
    typed.queue([&] {
        beforeNextInput(window.get(), [&] {
            done << QStringLiteral("focus");
            window->second->setFocus();
        });
        beforeNextInput(window.get(), [&] { done << QStringLiteral("after"); });
    });
    typed.type(QStringLiteral("7"));
    typed.arrive();
    EXPECT_EQ(done, (QStringList{QStringLiteral("focus"), QStringLiteral("after")}));
    EXPECT_EQ(window->second->text(), QStringLiteral("7"));
    EXPECT_EQ(window->first->text(), QStringLiteral("09.500"));

    done.clear();
    beforeNextInput(window.get(), [&] { done << QStringLiteral("alone"); });
    typed.arrive();
    EXPECT_EQ(done, QStringList{QStringLiteral("alone")});

    done.clear();
    auto* gone = new QObject;
    beforeNextInput(gone, [&] { done << QStringLiteral("gone"); });
    delete gone;
    typed.arrive();
    EXPECT_TRUE(done.isEmpty());

    // A failure does not leave the work's runner: the works after it still run.
    beforeNextInput(window.get(), [] { throw std::runtime_error("failed"); }, "test");
    beforeNextInput(window.get(), [&] { done << QStringLiteral("next"); });
    typed.arrive();
    EXPECT_EQ(done, QStringList{QStringLiteral("next")});
}
