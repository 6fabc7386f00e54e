#include "app/dialog_keys.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <algorithm>

namespace kta {

namespace {

const char* const namedDefaultProperty = "quorixNamedDefault";
const char* const movesOnProperty = "quorixEnterMovesOn";

bool isEnter(const QKeyEvent* key)
{
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    return mods == Qt::NoModifier;
}

// The dialog whose window holds widget, when the rule applies to it.
QDialog* ruledDialog(QWidget* widget)
{
    auto* dialog = qobject_cast<QDialog*>(widget->window());
    return dialog && followsDialogKeys(dialog) ? dialog : nullptr;
}

// A field Enter leaves for the next one; an editor inside a grid or list belongs to the view.
bool isEntryField(QWidget* field, QWidget* window)
{
    if (!field)
        return false;
    if (field->property(movesOnProperty).toBool())
        return true;
    for (QWidget* p = field; p && p != window; p = p->parentWidget())
        if (qobject_cast<QAbstractItemView*>(p))
            return false;
    if (qobject_cast<QLineEdit*>(field) || qobject_cast<QAbstractSpinBox*>(field) || qobject_cast<QComboBox*>(field))
        return true;
    const auto* button = qobject_cast<QAbstractButton*>(field);
    return button && button->isCheckable() && !qobject_cast<QPushButton*>(field);
}

// No button of the dialog is its default unless its window named it.
void settleButtons(QDialog* dialog)
{
    const QList<QPushButton*> buttons = dialog->findChildren<QPushButton*>();
    for (QPushButton* button : buttons) {
        if (button->window() != dialog || isNamedDefault(button))
            continue;
        button->setAutoDefault(false);
        if (button->isDefault())
            button->setDefault(false);
    }
}

bool hasVisibleDefault(QDialog* dialog)
{
    const QList<QPushButton*> buttons = dialog->findChildren<QPushButton*>();
    return std::any_of(buttons.begin(), buttons.end(), [dialog](const QPushButton* b) {
        return b->window() == dialog && b->isDefault() && b->isVisible();
    });
}

class DialogKeys : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (!watched->isWidgetType())
            return false;
        if (event->type() == QEvent::Show) {
            if (auto* dialog = qobject_cast<QDialog*>(watched); dialog && followsDialogKeys(dialog))
                settleButtons(dialog);
            return false;
        }
        if (event->type() != QEvent::KeyPress || !isEnter(static_cast<QKeyEvent*>(event)))
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        QDialog* dialog = ruledDialog(widget);
        if (!dialog)
            return false;
        if (auto* button = qobject_cast<QPushButton*>(widget)) {
            // Enter on a focused button presses it, as a click would.
            if (!button->hasFocus() || !button->isEnabled())
                return false;
            button->click();
            return true;
        }
        if (widget != dialog)
            return false;
        // Enter that no control took reaches the dialog. A named default button: Qt presses it.
        if (hasVisibleDefault(dialog))
            return false;
        // Otherwise the dialog's own keys first (a window that closes on Enter); then, when the
        // window is still there and the focus has not moved, Enter moves on from an entry field
        // and is dropped elsewhere.
        QWidget* focus = dialog->focusWidget();
        QPointer<QDialog> alive(dialog);
        static_cast<QObject*>(dialog)->event(event);
        if (!alive || !dialog->isVisible())
            return true;
        event->accept();
        if (dialog->focusWidget() == focus && isEntryField(focus, dialog))
            moveToNextField(focus);
        return true;
    }
};

} // namespace

void installDialogKeys()
{
    static QPointer<DialogKeys> installed;
    if (installed || !qApp)
        return;
    installed = new DialogKeys(qApp);
    qApp->installEventFilter(installed);
}

void nameDefaultButton(QPushButton* button)
{
    button->setProperty(namedDefaultProperty, true);
    button->setDefault(true);
}

bool isNamedDefault(const QPushButton* button)
{
    return button->property(namedDefaultProperty).toBool();
}

void moveToNextField(QWidget* field)
{
    // The same as Tab, so that a window's own rules for leaving a field with Tab hold for Enter.
    QKeyEvent tab(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier);
    QCoreApplication::sendEvent(field, &tab);
}

void enterMovesOn(QWidget* control)
{
    control->setProperty(movesOnProperty, true);
}

bool followsDialogKeys(const QDialog* dialog)
{
    static const char* const qtOwn[] = {"QMessageBox",  "QFileDialog",   "QColorDialog", "QFontDialog",
                                        "QInputDialog", "QProgressDialog", "QErrorMessage", "QWizard"};
    for (const char* name : qtOwn)
        if (dialog->inherits(name))
            return false;
    return true;
}

} // namespace kta
