#pragma once
// The program's own message boxes in a test (for tests that link the app library): each box is
// shown as the running program shows it, taking the focus, and closed with Return once it is up.
// What the boxes said, and how many were up at once, is kept.

#include "app/message_box_prompter.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDialog>
#include <QMessageBox>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <algorithm>
#include <functional>

namespace kta::test {

class ReturnClosedBoxes : public MessageBoxPrompter {
public:
    void information(const QString& title, const QString& text) override
    {
        Shown shown(*this, text);
        MessageBoxPrompter::information(title, text);
    }
    void warning(const QString& title, const QString& text) override
    {
        Shown shown(*this, text);
        MessageBoxPrompter::warning(title, text);
    }
    void error(const QString& title, const QString& text) override
    {
        Shown shown(*this, text);
        MessageBoxPrompter::error(title, text);
    }

    QStringList told;   // the text of each box, in order
    int mostAtOnce = 0; // the most boxes up at the same time

private:
    struct Shown {
        Shown(ReturnClosedBoxes& boxes, const QString& text) : boxes_(boxes)
        {
            boxes_.told << text;
            boxes_.mostAtOnce = std::max(boxes_.mostAtOnce, ++boxes_.open_);
            QTimer::singleShot(0, [] { closeTop(50); });
        }
        ~Shown() { --boxes_.open_; }
        ReturnClosedBoxes& boxes_;
    };
    // Return on the box on top, once it is up.
    static void closeTop(int triesLeft)
    {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (box && box->isVisible()) {
            QTest::keyClick(box, Qt::Key_Return);
            return;
        }
        if (triesLeft > 0)
            QTimer::singleShot(10, [triesLeft] { closeTop(triesLeft - 1); });
    }
    int open_ = 0;
};

// A window opened over `parent` that tells something in a message box (a real one while
// ReturnClosedBoxes is the prompter) and closes at once, as many of the program's windows end: the
// message and the window go one after the other, and the desktop makes no window active again.
inline void tellAndClose(QWidget* parent)
{
    QDialog window(parent);
    QTimer::singleShot(0, &window, [&window] {
        Prompter::current().information(QStringLiteral("Control"), QStringLiteral("Done."));
        window.accept();
    });
    window.exec();
}

// How a test ends the edit of a cell: Enter, Tab, or a click on another cell.
enum class CellEnding { Enter, Tab, Click };

// Ends the edit of `editor` as `ending` says (the click lands on the cell `elsewhere` of `view`),
// then lets the events that follow run (a refusal is told among them).
inline void endCellEdit(QWidget* editor, CellEnding ending, QAbstractItemView* view, const QModelIndex& elsewhere)
{
    if (ending == CellEnding::Click)
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(elsewhere).center());
    else
        QTest::keyClick(editor, ending == CellEnding::Enter ? Qt::Key_Return : Qt::Key_Tab);
    for (int i = 0; i < 5; ++i)
        QApplication::processEvents();
}

// Hands every message box that is up (looked for every 20 ms while it lives) to answer, which
// reads it and answers it.
class BoxWatch {
public:
    explicit BoxWatch(std::function<void(QMessageBox*)> answer) : answer_(std::move(answer))
    {
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box && box->isVisible())
                answer_(box);
        });
        timer_.start(20);
    }

private:
    std::function<void(QMessageBox*)> answer_;
    QTimer timer_;
};

} // namespace kta::test
