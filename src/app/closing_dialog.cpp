#include "app/closing_dialog.h"

#include <QCloseEvent>

namespace kta {

void ClosingDialog::done(int result)
{
    if (running_)
        return; // a step that closes the dialog again (a message box's answer, say) waits for the first
    if (!closed_) {
        running_ = true;
        const bool leave = closingSteps(result);
        running_ = false;
        if (!leave)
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

} // namespace kta
