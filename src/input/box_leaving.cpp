#include "input/box_leaving.h"

#include "input/program_wide.h"

#include <QApplication>
#include <QEvent>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QWidget>
#include <utility>

namespace kta {

namespace {

// How a widget lost the focus last, kept on the widget once it has lost it by the activation.
const char* const LeftByActivationMark = "kta_leftByActivation";

// The widget that has the focus for `w` (an editable list's line gives it to its list).
const QWidget* focusHolder(const QWidget* w)
{
    while (w && w->focusProxy())
        w = w->focusProxy();
    return w;
}

// Every widget's loss of the focus, as it comes: whether it was the window's activation alone.
class FocusLeaving : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::FocusOut || !watched->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(watched);
        const bool byActivation = !leftForGood(w, static_cast<const QFocusEvent*>(event));
        if (byActivation || w->property(LeftByActivationMark).isValid())
            w->setProperty(LeftByActivationMark, byActivation);
        return false;
    }
};

// A box's leaving step. The box says its editing is finished on Enter and as it loses the focus,
// once for what was typed: a loss of the focus by the window's activation alone says it too, and
// the user leaving the box after coming back then finds nothing new to finish. The step passed over
// then is owed, and runs as the user leaves the box (before the box's own handling of it).
class LeavingStep : public QObject {
public:
    LeavingStep(QLineEdit* box, QObject* context, std::function<void()> step)
        : QObject(box), box_(box), step_(std::move(step))
    {
        connection_ = connect(box, &QLineEdit::editingFinished, context, [this] { finished(); });
        // An editable list's line has the focus through its list, which hears the focus events.
        const_cast<QWidget*>(focusHolder(box))->installEventFilter(this);
        // The focus sent to another widget of the window while the window was away (a question's
        // answer moving it on): the box gets no focus event of its own, and it has been left.
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget*, QWidget* now) {
            if (owed_ && now && now != focusHolder(box_) && now->window() == box_->window())
                runOwed();
        });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != focusHolder(box_))
            return false;
        if (event->type() == QEvent::FocusIn) {
            ranAsLeft_ = false;
        } else if (event->type() == QEvent::FocusOut && owed_ &&
                   leftForGood(box_, static_cast<const QFocusEvent*>(event))) {
            runOwed();
        }
        return false;
    }

private:
    void runOwed()
    {
        owed_ = false;
        // The window that connected the step may have stopped hearing its boxes (it is being
        // destroyed): the step is not run then.
        if (connection_) {
            ranAsLeft_ = true;
            step_();
        }
    }

    void finished()
    {
        if (!box_->hasFocus()) {
            if (leftByActivation(box_)) {
                owed_ = true;
                return;
            }
            if (ranAsLeft_)
                return; // the owed step ran as the box was left
        }
        owed_ = false;
        step_();
    }

    QLineEdit* box_;
    std::function<void()> step_;
    QMetaObject::Connection connection_;
    bool owed_ = false;
    bool ranAsLeft_ = false;
};

} // namespace

bool focusByActivation(const QFocusEvent* event)
{
    if (!event)
        return false;
    const Qt::FocusReason reason = event->reason();
    return reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason;
}

bool leftByActivation(const QWidget* box)
{
    rememberFocusLeaving();
    const QWidget* holder = focusHolder(box);
    return holder && holder->property(LeftByActivationMark).toBool();
}

bool focusComesBack(const QWidget* box, const QFocusEvent* event)
{
    return focusByActivation(event) && leftByActivation(box);
}

bool leftForGood(const QWidget* box, const QFocusEvent* event)
{
    // A window being closed takes the activation with it (it is hidden already, though Qt may
    // still count it as shown): its box is left all the same.
    return !focusByActivation(event) || !box || box->window()->isHidden() || !box->window()->isVisible();
}

void onLeaving(QLineEdit* box, QObject* context, std::function<void()> step)
{
    if (!box || !step)
        return;
    rememberFocusLeaving();
    new LeavingStep(box, context ? context : box, std::move(step));
}

void rememberFocusLeaving() { installProgramWide<FocusLeaving>(); }

ArrowLeaving arrowLeaving(const QLineEdit* box, const QKeyEvent* key)
{
    if (!box || !key || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier || box->hasSelectedText())
        return ArrowLeaving::Stays;
    if (key->key() == Qt::Key_Right && box->cursorPosition() == box->text().size())
        return ArrowLeaving::ToNext;
    if (key->key() == Qt::Key_Left && box->cursorPosition() == 0)
        return ArrowLeaving::ToPrevious;
    return ArrowLeaving::Stays;
}

} // namespace kta
