/*
 * A filter owned by the box turns a mouse press or double click on it into a focus change on the
 * target, then runs the optional command on a left double click. One filter object serves both the
 * box and, for a scroll area, its viewport, since the viewport is the widget that receives the
 * mouse events there.
 */
#include "input/click_passes_focus.h"

#include <QAbstractScrollArea>
#include <QEvent>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>
#include <utility>

namespace kta {

namespace {

class ClickPassesFocus : public QObject {
public:
    ClickPassesFocus(QWidget* box, QWidget* target, std::function<void()> doubleClick)
        : QObject(box), target_(target), doubleClick_(std::move(doubleClick))
    {
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() != QEvent::MouseButtonPress && event->type() != QEvent::MouseButtonDblClick)
            return false;
        // The target is not owned: once it is destroyed the pointer is null, and the click is
        // handled without moving the focus.
        if (target_)
            target_->setFocus(Qt::MouseFocusReason);
        if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton)
            return false; // the right button still opens the box's menu (copying its text)
        if (event->type() == QEvent::MouseButtonDblClick && doubleClick_)
            doubleClick_();
        return true;
    }

private:
    QPointer<QWidget> target_;
    std::function<void()> doubleClick_;
};

} // namespace

void passFocusOnClick(QWidget* box, QWidget* target, std::function<void()> doubleClick)
{
    auto* filter = new ClickPassesFocus(box, target, std::move(doubleClick));
    box->installEventFilter(filter);
    if (auto* scrolled = qobject_cast<QAbstractScrollArea*>(box))
        scrolled->viewport()->installEventFilter(filter);
}

} // namespace kta
