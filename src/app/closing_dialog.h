#pragma once
// A dialog whose closing steps run once, whichever way it is left: its own close command, the
// close box, Escape, or close() on a dialog never shown. QDialog's Escape (and accept and
// reject) end in done() without a close event, so steps kept in a close event or in one
// button's handler would be skipped: they belong in closingSteps().

#include <QDialog>

namespace kta {

class ClosingDialog : public QDialog {
    Q_OBJECT
public:
    using QDialog::QDialog;

    void done(int result) override;

protected:
    // The steps of closing, with the result the dialog is closed with; false keeps the dialog
    // open (the steps run again at the next attempt).
    virtual bool closingSteps(int result) = 0;
    // The steps have run: the dialog is closed or closing.
    bool closed() const { return closed_; }

    void closeEvent(QCloseEvent* event) override;

private:
    bool closed_ = false;
    bool running_ = false;
};

} // namespace kta
