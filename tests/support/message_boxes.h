#pragma once
// The program's own message boxes in a test (for tests that link the app library): each box is
// shown as the running program shows it, taking the focus, and closed with Return once it is up.
// What the boxes said, and how many were up at once, is kept.

#include "app/message_box_prompter.h"

#include <QApplication>
#include <QMessageBox>
#include <QStringList>
#include <QTest>
#include <QTimer>
#include <algorithm>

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

} // namespace kta::test
