#include "input/typing.h"

#include "input/cell_refusal.h"

#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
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
    // The focus-out every box waits for to commit, without the focus going anywhere else. A
    // text box gets its caret and selection back as they were: the box was never left.
    QPointer<QLineEdit> line(qobject_cast<QLineEdit*>(focused));
    const int cursor = line ? line->cursorPosition() : 0;
    const int selStart = line ? line->selectionStart() : -1;
    const int selLength = line ? line->selectionLength() : 0;
    focused->clearFocus();
    if (QApplication::focusWidget())
        return;
    if (box && box->isVisible() && box->isEnabled()) {
        box->setFocus(Qt::OtherFocusReason);
        if (line && line->hasFocus()) {
            if (selStart >= 0 && selLength > 0)
                line->setSelection(selStart, selLength);
            else
                line->setCursorPosition(cursor);
        }
    }
    else if (grid && grid->isVisible())
        grid->setFocus(Qt::OtherFocusReason);
}

bool endTyping(QWidget* window)
{
    QPointer<QAbstractItemView> grid;
    for (QWidget* w = QApplication::focusWidget(); w && w != window; w = w->parentWidget())
        if (auto* view = qobject_cast<QAbstractItemView*>(w)) {
            grid = view;
            break;
        }
    commitTyping(window);
    return !(grid && cellRefusal::pending(grid));
}

bool isTypingKey(const QKeyEvent* key)
{
    if (key->key() == Qt::Key_Backspace || key->key() == Qt::Key_Delete)
        return true;
    if (key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
        return false;
    const QString text = key->text();
    return !text.isEmpty() && text.at(0).isPrint();
}

} // namespace kta
