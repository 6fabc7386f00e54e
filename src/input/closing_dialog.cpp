#include "input/closing_dialog.h"

#include <QCloseEvent>

namespace kta {

void ClosingDialog::done(int result)
{
    if (running_) {
        // A step closes the dialog itself (a save that accepts it): that is how it closes,
        // once the steps are over.
        closedByStep_ = true;
        closedWithin_ = result;
        return;
    }
    if (!closed_) {
        running_ = true;
        closedByStep_ = false;
        const bool leave = closingSteps(result);
        running_ = false;
        if (closedByStep_)
            result = closedWithin_;
        else if (!leave)
            return;
        closed_ = true;
    }
    QDialog::done(result);
}

void ClosingDialog::closeEvent(QCloseEvent* event)
{
    // The close box, or close() called on the dialog: the same steps as every other way out.
    if (!closed_)
        done(QDialog::Rejected);
    if (closed_)
        event->accept();
    else
        event->ignore();
}

void ClosingDialog::showEvent(QShowEvent* event)
{
    closed_ = false;
    QDialog::showEvent(event);
}

} // namespace kta
