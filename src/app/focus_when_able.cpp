#include "app/focus_when_able.h"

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
        if (!watching_) {
            qApp->installEventFilter(this);
            watching_ = true;
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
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

} // namespace kta
