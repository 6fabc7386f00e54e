#include "input/every_press.h"

#include <QCoreApplication>
#include <QMouseEvent>
#include <QWidget>

namespace kta {

namespace {

// Turns the double click that reaches a control into the press it is.
class PressNotDoubleClick : public QObject {
public:
    explicit PressNotDoubleClick(QWidget* control) : QObject(control) { control->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::MouseButtonDblClick || watched != parent())
            return false;
        const auto* click = static_cast<QMouseEvent*>(event);
        QMouseEvent press(QEvent::MouseButtonPress, click->position(), click->scenePosition(), click->globalPosition(),
                          click->button(), click->buttons(), click->modifiers(), click->pointingDevice());
        QCoreApplication::sendEvent(watched, &press);
        event->setAccepted(press.isAccepted());
        return true;
    }
};

} // namespace

void everyPressCounts(QWidget* control)
{
    if (control && !control->findChild<PressNotDoubleClick*>(QString(), Qt::FindDirectChildrenOnly))
        new PressNotDoubleClick(control);
}

} // namespace kta
