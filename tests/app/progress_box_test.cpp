// The progress box of a long piece of work and the questions asked while it runs: the box is out
// of sight for as long as a question is open, whether it was on screen or still waiting to show
// itself, and its wait stands still meanwhile; it comes back after, and a question asked over an
// active box stands over the window under it.

#include "app/message_box_prompter.h"
#include "app/progress_box.h"
#include "common/texts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFontMetrics>
#include <QMessageBox>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <chrono>
#include <gtest/gtest.h>

using namespace kta;
using namespace std::chrono_literals;

namespace {

// A question open for `open` milliseconds (a modal dialog, as every question is), while the
// box's visibility is watched; true when the box was seen on screen meanwhile.
bool seenUnderAQuestion(QWidget* over, const ProgressBox& box, int open)
{
    QDialog question(over);
    question.setWindowTitle(QStringLiteral("Control"));
    bool seen = false;
    QTimer watch;
    // Only while the question is up: on a busy machine the watch may still tick once after the
    // question has closed and the box has rightly come back.
    QObject::connect(&watch, &QTimer::timeout, &question,
                     [&] { seen = seen || (question.isVisible() && box.isVisible()); });
    watch.start(10);
    QTimer::singleShot(open, &question, &QDialog::accept);
    QTimer::singleShot(0, &question, [&] { seen = seen || box.isVisible() || !box.heldBack(); });
    question.exec();
    return seen;
}

} // namespace

TEST(ProgressBox, AQuestionIsNeverUnderTheProgress)
{
    struct Case {
        const char* name;
        int wait;          // ms
        bool shownBefore;  // on screen when the question comes
        int open;          // how long the question stays open, ms
        bool backAtOnce;   // on screen again as soon as the question is closed
    };
    const Case cases[] = {
        {"on screen", 0, true, 200, true},
        // Its wait stands still under the question: the rest of it is waited out after.
        {"waiting to show itself, the question outlasting its wait", 300, false, 600, false},
        {"waiting to show itself, the question shorter than its wait", 300, false, 100, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        QWidget window;
        window.setWindowTitle(QStringLiteral("Work"));
        window.show();
        ProgressBox box(QStringLiteral("Working"), 0, 100, std::chrono::milliseconds(c.wait), &window);
        box.setValue(40);
        QApplication::processEvents();
        EXPECT_EQ(box.isVisible(), c.shownBefore);
        EXPECT_FALSE(seenUnderAQuestion(&window, box, c.open));
        EXPECT_EQ(box.isVisible(), c.backAtOnce);
        EXPECT_FALSE(box.heldBack());
        // Whatever it had waited, it shows itself in the end while the work goes on.
        EXPECT_TRUE(QTest::qWaitFor([&box] { return box.isVisible(); }, 5000));
        EXPECT_EQ(box.value(), 40);
    }
}

// A box put away by the work (a window of its own takes over) stays away after a question, and
// waits again from the next value.
TEST(ProgressBox, ABoxResetWaitsForTheNextValue)
{
    QWidget window;
    window.show();
    ProgressBox box(QStringLiteral("Working"), 0, 100, 0ms, &window);
    EXPECT_TRUE(box.isVisible());
    box.reset();
    EXPECT_FALSE(box.isVisible());
    EXPECT_FALSE(seenUnderAQuestion(&window, box, 100));
    QApplication::processEvents();
    EXPECT_FALSE(box.isVisible());
    box.setValue(0);
    EXPECT_TRUE(box.isVisible());
}

// A message asked while the box is the active window stands over the window under the box, and
// the box is back, active, once it is answered.
TEST(ProgressBox, AMessageOverAnActiveBoxStandsOverTheWindowUnderIt)
{
    QWidget window;
    window.setWindowTitle(QStringLiteral("Work"));
    window.show();
    ProgressBox box(QStringLiteral("Working"), 0, 100, 0ms, &window);
    QApplication::setActiveWindow(&box);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&box));
    MessageBoxPrompter real;
    PrompterScope scope(real);
    QPointer<QWidget> parent;
    bool boxShown = true;
    QTimer::singleShot(0, [&] {
        auto* question = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!question)
            return;
        parent = question->parentWidget();
        boxShown = box.isVisible();
        question->button(QMessageBox::No)->click();
    });
    EXPECT_EQ(Prompter::current().yesNo(QStringLiteral("Control"), QStringLiteral("Go on?"), Answer::Yes), Answer::No);
    EXPECT_EQ(parent.data(), &window);
    EXPECT_FALSE(boxShown);
    EXPECT_TRUE(box.isVisible());
}

// Abort, Retry and Ignore answer their own letter in the user's language, as a platform's boxes
// do, so a database error's question can be answered from the keyboard at once.
TEST(MessageBoxes, AbortRetryIgnoreAnswerTheirLetter)
{
    struct Case {
        int language;
        Qt::Key key;
        Answer expected;
    };
    const Case cases[] = {
        {3, Qt::Key_R, Answer::Retry}, {3, Qt::Key_I, Answer::Ignore}, {3, Qt::Key_A, Answer::Abort},
        {1, Qt::Key_R, Answer::Retry}, {1, Qt::Key_I, Answer::Ignore}, {1, Qt::Key_A, Answer::Abort},
        {2, Qt::Key_O, Answer::Ignore},
    };
    const int before = Texts::language();
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "language " << c.language << ", key "
                                        << QKeySequence(c.key).toString().toStdString());
        Texts::setLanguage(c.language);
        MessageBoxPrompter real;
        QTimer::singleShot(0, [&] {
            if (!QTest::qWaitFor([] { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()) != nullptr; },
                                 2000))
                return;
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                QTest::keyClick(box, c.key);
        });
        QTimer::singleShot(3000, [] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                box->reject();
        });
        EXPECT_EQ(real.abortRetryIgnore(QStringLiteral("Control"), QStringLiteral("Error 3022")), c.expected);
    }
    Texts::setLanguage(before);
}

// A short message keeps its box wide enough for the desktop's frame to show the whole title
// beside its buttons, whatever the language's title.
TEST(MessageBoxes, AShortMessageLeavesRoomForItsWholeTitle)
{
    MessageBoxPrompter real;
    for (const char* title : {"Control", "Control de l'ordre de pas", "Dades de la competició"}) {
        SCOPED_TRACE(title);
        int width = 0;
        QTimer::singleShot(0, [&] {
            if (!QTest::qWaitFor([] { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()) != nullptr; },
                                 2000))
                return;
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            width = box->width();
            box->accept();
        });
        real.information(QString::fromUtf8(title), QStringLiteral("Fet."));
        QFont bold = QApplication::font();
        bold.setBold(true);
        const QFontMetrics metrics(bold);
        // The frame's icon and its three buttons take about as much as five lines of text are high.
        EXPECT_GE(width, metrics.horizontalAdvance(QString::fromUtf8(title)) + 5 * metrics.height());
    }
}
