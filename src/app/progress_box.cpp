/*
 * Shows a progress box after a wait and keeps it out of sight while a modal window is open. One
 * application-wide event filter, shared by the boxes alive, sees such windows show and hide; the
 * first to open calls holdBack on each box, the last to close calls giveBack. A box keeps its wait
 * as a single-shot timer plus the time already waited, so the wait can pause and resume.
 */
#include "app/progress_box.h"

#include <QApplication>
#include <QCloseEvent>
#include <QEvent>
#include <QLabel>
#include <QList>
#include <QProgressBar>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>
#include <utility>

namespace kta {

// The windows that wait for the user while progress boxes live: every modal window shown after
// the first box was made (a box itself excepted). The boxes are held back while one is open.
class QuestionWatch : public QObject {
public:
    static void add(ProgressBox* box)
    {
        // The filter exists only while at least one box is registered; remove deletes it with the
        // last.
        if (!watch_) {
            watch_ = new QuestionWatch;
            qApp->installEventFilter(watch_);
        }
        watch_->boxes_ << box;
        if (!watch_->questions_.isEmpty())
            box->holdBack();
    }
    static void remove(ProgressBox* box)
    {
        if (!watch_)
            return;
        watch_->boxes_.removeAll(box);
        if (watch_->boxes_.isEmpty()) {
            delete watch_;
            watch_ = nullptr;
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        const QEvent::Type type = event->type();
        if ((type != QEvent::Show && type != QEvent::Hide) || !watched->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(watched);
        // A box is window-modal itself: without this test its own showing would count as a
        // question and hold it back.
        if (!w->isWindow() || ProgressBox::isProgressBox(w))
            return false;
        if (type == QEvent::Show && w->isModal() && !questions_.contains(w))
            opened(w);
        else if (type == QEvent::Hide && questions_.contains(w))
            closed(w);
        return false;
    }

private:
    QuestionWatch() = default;

    void opened(QWidget* question)
    {
        questions_ << question;
        // Covers a question destroyed without a Hide event, which would otherwise keep the boxes
        // held back. The pointer serves as a key here.
        connect(question, &QObject::destroyed, this, [this, question] { closed(question); });
        if (questions_.size() == 1)
            for (ProgressBox* box : QList<ProgressBox*>(boxes_))
                box->holdBack();
    }
    void closed(QWidget* question)
    {
        // Hide and destruction can both report the same window; the second call finds nothing and
        // stops.
        if (!questions_.removeAll(question))
            return;
        disconnect(question, &QObject::destroyed, this, nullptr);
        if (questions_.isEmpty())
            for (ProgressBox* box : QList<ProgressBox*>(boxes_))
                box->giveBack();
    }

    static inline QuestionWatch* watch_ = nullptr;
    QList<ProgressBox*> boxes_;
    QList<QWidget*> questions_;
};

ProgressBox::ProgressBox(const QString& label, int minimum, int maximum, std::chrono::milliseconds wait, QWidget* parent)
    : QDialog(parent), wait_(wait)
{
    setObjectName(QStringLiteral("ProgressBox"));
    setWindowModality(Qt::WindowModal);
    auto* layout = new QVBoxLayout(this);
    label_ = new QLabel(label, this);
    label_->setObjectName(QStringLiteral("LbProgress"));
    bar_ = new QProgressBar(this);
    bar_->setObjectName(QStringLiteral("PbProgress"));
    bar_->setRange(minimum, maximum);
    bar_->reset();
    layout->addWidget(label_);
    layout->addWidget(bar_);
    setMinimumWidth(std::max(300, label_->sizeHint().width() + 40));
    timer_ = new QTimer(this);
    timer_->setSingleShot(true);
    connect(timer_, &QTimer::timeout, this, &ProgressBox::showNow);
    // The timer must exist by now, since add may call holdBack at once. Registering before
    // startWait keeps a box made under an open question from showing.
    QuestionWatch::add(this);
    startWait();
}

ProgressBox::~ProgressBox() { QuestionWatch::remove(this); }

bool ProgressBox::isProgressBox(const QWidget* w) { return qobject_cast<const ProgressBox*>(w) != nullptr; }

void ProgressBox::setValue(int value)
{
    bar_->setValue(value);
    if (idle_)
        startWait();
}

int ProgressBox::value() const { return bar_->value(); }

void ProgressBox::setLabelText(const QString& text) { label_->setText(text); }

QString ProgressBox::labelText() const { return label_->text(); }

void ProgressBox::reset()
{
    timer_->stop();
    waiting_ = false;
    backAfter_ = false;
    idle_ = true;
    bar_->reset();
    hide();
}

void ProgressBox::startWait()
{
    idle_ = false;
    waiting_ = true;
    waited_ = 0;
    // waiting_ stays set with nothing waited, so giveBack later runs the full wait.
    if (heldBack_)
        return;
    if (wait_.count() <= 0) {
        showNow();
        return;
    }
    clock_.start();
    timer_->start(wait_);
}

void ProgressBox::holdBack()
{
    if (heldBack_)
        return;
    heldBack_ = true;
    if (timer_->isActive()) {
        // Adds only the stretch since the clock last started, so several questions in one wait add
        // up.
        waited_ += clock_.elapsed();
        timer_->stop();
    }
    if (isVisible()) {
        backAfter_ = true;
        hide();
    }
}

void ProgressBox::giveBack()
{
    if (!heldBack_)
        return;
    // Cleared first, because showNow would otherwise only set backAfter_ again.
    heldBack_ = false;
    if (std::exchange(backAfter_, false)) {
        show();
        return;
    }
    if (!waiting_)
        return;
    // With a wait of 1000 ms and a question after 400 ms, 600 ms are left.
    const qint64 left = wait_.count() - waited_;
    if (left <= 0) {
        showNow();
        return;
    }
    clock_.start();
    timer_->start(static_cast<int>(left));
}

void ProgressBox::showNow()
{
    waiting_ = false;
    if (heldBack_) {
        backAfter_ = true;
        return;
    }
    show();
}

void ProgressBox::closeEvent(QCloseEvent* event)
{
    // The work ends the box; its close box does not.
    event->ignore();
}

// Escape ends in reject, which would hide a QDialog; the empty body keeps the box up.
void ProgressBox::reject() {}

} // namespace kta
