#include "app/typing.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QPointer>
#include <QWidget>

namespace kta {

void commitTyping(QWidget* window)
{
    QWidget* focused = QApplication::focusWidget();
    if (!window || !focused || (focused != window && !window->isAncestorOf(focused)))
        return;
    // A date or number box would put back its last whole value when left with an unfinished
    // one: what is typed stays for the save's own check to refuse with its message.
    for (QWidget* w = focused; w && w != window; w = w->parentWidget())
        if (auto* spin = qobject_cast<QAbstractSpinBox*>(w); spin && !spin->hasAcceptableInput())
            return;
    QPointer<QWidget> box(focused);
    QPointer<QAbstractItemView> grid;
    for (QWidget* w = focused->parentWidget(); w && w != window; w = w->parentWidget())
        if (auto* view = qobject_cast<QAbstractItemView*>(w)) {
            grid = view;
            break;
        }
    // The focus-out every box waits for to commit, without the focus going anywhere else.
    focused->clearFocus();
    if (QApplication::focusWidget())
        return;
    if (box && box->isVisible() && box->isEnabled())
        box->setFocus(Qt::OtherFocusReason);
    else if (grid && grid->isVisible())
        grid->setFocus(Qt::OtherFocusReason);
}

} // namespace kta
