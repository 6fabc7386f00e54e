#pragma once
// A dialog whose closing steps run once, whichever way it is left: its own close command, the
// close box, Escape, or close() on a dialog never shown. QDialog's Escape (and accept and
// reject) end in done() without a close event, so steps kept in a close event or in one
// button's handler would be skipped: they belong in closingSteps(). A Cancel button whose
// Part gives it steps calls reject() and nothing else: its steps are closingSteps(Rejected),
// which Escape and the close box run too.

#include <QDialog>

namespace kta {

class ClosingDialog : public QDialog {
    Q_OBJECT
public:
    using QDialog::QDialog;

    void done(int result) override;

protected:
    // The steps of closing, with the result the dialog is closed with; false keeps the dialog
    // open (the steps run again at the next attempt). A step that closes the dialog itself (a
    // save asked for by the steps, which accepts it) closes it with its own result once the
    // steps are over, whatever they return.
    virtual bool closingSteps(int result) = 0;
    // The steps have run: the dialog is closed or closing.
    bool closed() const { return closed_; }

    void closeEvent(QCloseEvent* event) override;
    // A dialog kept between showings (hidden, not destroyed) is open again each time it shows.
    void showEvent(QShowEvent* event) override;

private:
    bool closed_ = false;
    bool running_ = false;
    int closedWithin_ = 0;     // the result a step closed the dialog with
    bool closedByStep_ = false;
};

} // namespace kta
