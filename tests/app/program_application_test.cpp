// A failure that a window's handler lets out, in the program's own application object: it is
// told once in the user's language and written to the error log, and the program goes on with
// the window where it was, taking the next keys.

#include "app/program_application.h"
#include "common/common_texts.h"
#include "common/database.h"
#include "common/texts.h"
#include "message_boxes.h"
#include "test_support.h"
#include "typed_ahead.h"

#include <QDialog>
#include <QDir>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QTest>
#include <QTimer>
#include <QVBoxLayout>
#include <functional>
#include <memory>

using namespace kta;
using namespace kta::test;

namespace {

const QString EngineText = QStringLiteral("no such table: gim");

// A box whose F9 fails as a command does when the competition file cannot be read.
class FailingBox : public QLineEdit {
public:
    std::function<void()> beforeFailing;

protected:
    void keyPressEvent(QKeyEvent* e) override
    {
        if (e->key() == Qt::Key_F9) {
            if (beforeFailing)
                beforeFailing();
            throw DbError(DbErrorKind::Other, EngineText, 1);
        }
        QLineEdit::keyPressEvent(e);
    }
};

class ProgramApplicationTest : public IsolatedTest {
protected:
    void SetUp() override
    {
        IsolatedTest::SetUp();
        // The error log is written in the program folder.
        QDir().mkpath(programFolder());
        scope = std::make_unique<PrompterScope>(boxes);
    }
    void TearDown() override
    {
        scope.reset();
        IsolatedTest::TearDown();
    }
    // Keys typed into the window that has the keyboard, as the desktop hands them over, and
    // delivered; each failure's box closed before the next key.
    void typeInto(QWidget* window, const QString& keys)
    {
        DesktopKeys desktop(window->windowHandle());
        for (QChar c : keys) {
            if (c == QLatin1Char('!'))
                desktop.key(Qt::Key_F9);
            else if (c == QChar(0x1b))
                desktop.key(Qt::Key_Escape);
            else
                desktop.type(QString(c));
            QTest::qWait(20);
            EXPECT_TRUE(QTest::qWaitFor([] { return !qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); }, 3000));
        }
    }
    QString toldText() const
    {
        return Texts::join({Texts::get(ctext::OperationStopped), EngineText});
    }

    ReturnClosedBoxes boxes;
    std::unique_ptr<PrompterScope> scope;
};

// The failing command in a window and in a modal dialog: the dialog stays up, takes the next keys
// and closes with Escape, and the code that opened it goes on.
class FailureLetOutTest : public ProgramApplicationTest, public ::testing::WithParamInterface<bool> {};

TEST_P(FailureLetOutTest, IsToldOnceLoggedAndTheWindowGoesOn)
{
    const bool modal = GetParam();
    QDialog window;
    auto* layout = new QVBoxLayout(&window);
    auto* box = new FailingBox;
    layout->addWidget(box);
    bool typed = false;
    const auto typeAndFail = [&] {
        box->setFocus();
        typeInto(&window, QStringLiteral("ab!cd"));
        typed = true;
    };
    if (modal) {
        // The keys come in the dialog's own loop; Escape closes it, and the code that opened it
        // goes on.
        QTimer::singleShot(0, &window, [&] {
            ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
            typeAndFail();
            EXPECT_TRUE(window.isVisible());
            typeInto(&window, QString(QChar(0x1b)));
        });
        window.exec();
        EXPECT_TRUE(typed);
        EXPECT_FALSE(window.isVisible());
    } else {
        ASSERT_TRUE(shownActive(&window));
        typeAndFail();
    }
    EXPECT_EQ(box->text(), QStringLiteral("abcd"));
    EXPECT_EQ(boxes.told, QStringList{toldText()});
    EXPECT_TRUE(errorLogHolds(QStringLiteral("QLineEdit KeyPress"), EngineText));
}

INSTANTIATE_TEST_SUITE_P(Windows, FailureLetOutTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& i) { return i.param ? "modalDialog" : "window"; });

// A second failure while the first one's box is up (a timer ticking in the box's own loop) goes
// to the log only: the user gets one box at a time.
TEST_F(ProgramApplicationTest, AFailureWhileAnotherIsToldIsOnlyLogged)
{
    QDialog window;
    auto* layout = new QVBoxLayout(&window);
    auto* box = new FailingBox;
    layout->addWidget(box);
    ASSERT_TRUE(shownActive(&window));
    box->setFocus();
    // A tick due as the first failure is told: it comes in the message's own loop.
    int ticks = 0;
    box->beforeFailing = [&] {
        QTimer::singleShot(0, &window, [&] {
            ++ticks;
            throw DbError(DbErrorKind::Busy, QStringLiteral("database is locked"), 5);
        });
    };
    typeInto(&window, QStringLiteral("!x"));
    EXPECT_EQ(ticks, 1);
    EXPECT_EQ(boxes.told, QStringList{toldText()});
    EXPECT_EQ(boxes.mostAtOnce, 1);
    EXPECT_EQ(box->text(), QStringLiteral("x"));
}

} // namespace
