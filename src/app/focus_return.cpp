#include "app/focus_return.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>

namespace kta {

void takeBackActivation(QWidget* widget)
{
    if (!widget)
        return;
    QWidget* window = widget->window();
    if (!window->isVisible() || window->isMinimized())
        return;
    // A dialog still open over the window keeps the keys: it hands them back as it closes.
    if (QWidget* modal = QApplication::activeModalWidget(); modal && modal != window)
        return;
    for (QWidget* w = widget; w && w != window; w = w->parentWidget())
        if (auto* child = qobject_cast<QMdiSubWindow*>(w)) {
            if (QMdiArea* area = child->mdiArea(); area && area->activeSubWindow() != child)
                area->setActiveSubWindow(child);
            break;
        }
    // Asked even when the application still counts the window as active: the desktop may have
    // given the keys to nobody when the window over it went away.
    window->activateWindow();
}

void takeBackFocus(QWidget* widget)
{
    if (!widget)
        return;
    takeBackActivation(widget);
    widget->setFocus(Qt::OtherFocusReason);
}

} // namespace kta
