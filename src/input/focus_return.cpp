#include "input/focus_return.h"

#include <QApplication>
#include <QDialog>
#include <QEvent>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QWidget>

namespace kta {

namespace {

// Watches the program's windows for a modal dialog over its window that goes away.
class DialogWatcher : public QObject {
public:
    explicit DialogWatcher(QWidget* window) : QObject(window), window_(window)
    {
        setObjectName(QStringLiteral("DialogWatcher"));
        qApp->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Hide && watched->isWidgetType()) {
            auto* dialog = qobject_cast<QDialog*>(watched);
            if (dialog && dialog->isWindow() && dialog->windowModality() != Qt::NonModal && dialog->parentWidget() &&
                dialog->parentWidget()->window() == window_)
                takeBackActivation(window_);
        }
        return false;
    }

private:
    QWidget* window_;
};

} // namespace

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

void takeBackActivationAfterDialogs(QWidget* window)
{
    if (window && !window->findChild<QObject*>(QStringLiteral("DialogWatcher"), Qt::FindDirectChildrenOnly))
        new DialogWatcher(window);
}

} // namespace kta
