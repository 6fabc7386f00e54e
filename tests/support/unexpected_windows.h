#pragma once
// A test that opens no window of its own beyond those it names: while a watch lives, any other
// modal window that comes up (a question of a real message box, a dialog a command opened) is
// closed at once and its name kept, so that a key that should have done nothing fails the test
// instead of leaving it waiting on a window nobody answers.

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>
#include <initializer_list>
#include <vector>

namespace kta::test {

class UnexpectedWindows {
public:
    explicit UnexpectedWindows(std::initializer_list<QWidget*> expected)
    {
        for (QWidget* w : expected)
            expected_.emplace_back(w);
        QObject::connect(&timer_, &QTimer::timeout, [this] { closeUnexpected(); });
        timer_.start(20);
    }

    // The object name (or class) of each window closed, in order.
    const QStringList& opened() const { return opened_; }

private:
    void closeUnexpected()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible())
            return;
        for (const QPointer<QWidget>& w : expected_)
            if (w == modal)
                return;
        opened_ << (modal->objectName().isEmpty() ? QString::fromLatin1(modal->metaObject()->className())
                                                  : modal->objectName());
        if (auto* dialog = qobject_cast<QDialog*>(modal))
            dialog->done(QDialog::Rejected);
        else
            modal->close();
    }

    std::vector<QPointer<QWidget>> expected_;
    QStringList opened_;
    QTimer timer_;
};

} // namespace kta::test
