#pragma once
// ProgressBox: the progress of a long piece of work (a query build, an apply of the ranking
// options, a printout), in a box over the window that does it. The box shows itself once the work
// has gone on for its wait, so that work that ends sooner never shows it. It never stands over a
// question: while a window opened after it waits for the user (a message box, a file dialog, a
// window the work opens), the box is out of sight and its wait stands still; once the last of
// them is closed, a box that was on screen comes back and one that was waiting waits out the rest.
// The question's keys and clicks are the question's.

#include <QDialog>
#include <QElapsedTimer>
#include <chrono>

class QLabel;
class QProgressBar;
class QTimer;

namespace kta {

class ProgressBox : public QDialog {
    Q_OBJECT
public:
    // A box from `minimum` to `maximum` (both 0: work whose end is not known), modal to the
    // window of `parent`; its wait starts now.
    ProgressBox(const QString& label, int minimum, int maximum, std::chrono::milliseconds wait, QWidget* parent);
    ~ProgressBox() override;

    void setValue(int value);
    int value() const;
    void setLabelText(const QString& text);
    QString labelText() const;
    // Out of sight until the next value, whose wait starts again (the work gives the screen to a
    // window of its own meanwhile).
    void reset();
    // True while a question keeps the box out of sight and its wait standing still.
    bool heldBack() const { return heldBack_; }

    // True for a box of this kind (for the rules that take no keys into it).
    static bool isProgressBox(const QWidget* w);

protected:
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    friend class QuestionWatch;
    void startWait();
    void holdBack();
    void giveBack();
    void showNow();

    QLabel* label_ = nullptr;
    QProgressBar* bar_ = nullptr;
    QTimer* timer_ = nullptr;
    QElapsedTimer clock_;
    std::chrono::milliseconds wait_;
    qint64 waited_ = 0;    // of the wait, what has passed while no question was open
    bool waiting_ = false; // the wait runs (or stands still under a question)
    bool idle_ = false;    // reset: the wait starts again at the next value
    bool heldBack_ = false;
    bool backAfter_ = false; // on screen when a question came: back once it is closed
};

} // namespace kta
