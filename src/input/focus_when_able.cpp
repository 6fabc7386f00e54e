/*
 * Gives the focus to a box at once or, while the box is disabled or not shown, holds one request
 * that an application-wide event filter fulfils or drops. focusWhenAble and that filter both ask
 * canTakeFocus, so they agree on when a box is ready. Separately, a watcher owned by the button
 * remembers where its focus came from and sends it back when the button is disabled while holding
 * it.
 */
#include "input/focus_when_able.h"

#include <QApplication>
#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace kta {

namespace {

// The one request waiting: a later request replaces it.
class PendingFocus : public QObject {
public:
    static PendingFocus& instance()
    {
        static PendingFocus* pending = [] {
            auto* p = new PendingFocus;
            p->setParent(qApp);
            return p;
        }();
        return *pending;
    }

    void ask(QWidget* box)
    {
        box_ = box;
        // A request made while another waits only swaps the box; the filter stays installed once.
        if (!watching_) {
            qApp->installEventFilter(this);
            watching_ = true;
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // The guarded pointer turns null when the box is destroyed, and the next event then takes
        // the filter off.
        if (!box_) {
            stop();
            return false;
        }
        switch (event->type()) {
        case QEvent::KeyPress:
        case QEvent::ShortcutOverride:
        case QEvent::MouseButtonPress:
        case QEvent::MouseButtonDblClick:
            // The user acts before the box could take the focus: the request is over.
            stop();
            break;
        case QEvent::EnabledChange:
        case QEvent::Show:
            if (watched == box_ && canTakeFocus(box_)) {
                // Kept in a local because stop() clears box_; stopping first means the events
                // setFocus causes find no request waiting.
                QWidget* box = box_;
                stop();
                box->setFocus(Qt::OtherFocusReason);
            }
            break;
        default:
            break;
        }
        return false;
    }

private:
    void stop()
    {
        box_ = nullptr;
        if (watching_) {
            qApp->removeEventFilter(this);
            watching_ = false;
        }
    }

    QPointer<QWidget> box_;
    bool watching_ = false;
};

} // namespace

bool canTakeFocus(const QWidget* box)
{
    if (!box || !box->isEnabled())
        return false;
    // A box on a hidden page of a shown window fails both tests and has to wait.
    return box->isVisible() || (!box->window()->isVisible() && !box->isHidden());
}

void focusWhenAble(QWidget* box)
{
    if (!box)
        return;
    if (canTakeFocus(box)) {
        box->setFocus(Qt::OtherFocusReason);
        return;
    }
    PendingFocus::instance().ask(box);
}

namespace {

class FocusBack : public QObject {
public:
    explicit FocusBack(QWidget* button) : QObject(button), button_(button)
    {
        button->installEventFilter(this);
        connect(qApp, &QApplication::focusChanged, this, [this](QWidget* old, QWidget* now) {
            // Focus coming from another window, or from nowhere, leaves the remembered control as
            // it was.
            if (now == button_ && old && old != button_ && old->window() == button_->window())
                before_ = old;
        });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != button_)
            return false;
        // Qt greys the button first, then passes its focus on, then tells of the change.
        if (event->type() == QEvent::FocusOut && !button_->isEnabled())
            greyedWithFocus_ = true;
        else if (event->type() == QEvent::EnabledChange && !button_->isEnabled()) {
            if (greyedWithFocus_ && before_ && canTakeFocus(before_))
                before_->setFocus(Qt::OtherFocusReason);
            // Cleared even when nothing was given back, so a later greying without the focus moves
            // nothing.
            greyedWithFocus_ = false;
        }
        return false;
    }

private:
    QWidget* button_;
    QPointer<QWidget> before_;
    bool greyedWithFocus_ = false;
};

} // namespace

void focusBackWhenGreyed(QWidget* button)
{
    new FocusBack(button);
}

} // namespace kta
