#include "input/dialog_keys.h"

#include "input/grid_leaving.h"

#include <QAbstractButton>
#include <QAction>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QFocusEvent>
#include <QButtonGroup>
#include <QRadioButton>
#include <QComboBox>
#include <QCompleter>
#include <QDialog>
#include <QEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QShortcutEvent>
#include <QTabBar>
#include <algorithm>

namespace kta {

namespace {

const char* const namedDefaultProperty = "quorixNamedDefault";
const char* const movesOnProperty = "quorixEnterMovesOn";
const char* const pressesProperty = "quorixEnterPresses";

bool isEnter(const QKeyEvent* key)
{
    if (key->key() != Qt::Key_Return && key->key() != Qt::Key_Enter)
        return false;
    const Qt::KeyboardModifiers mods = key->modifiers() & ~Qt::KeypadModifier;
    return mods == Qt::NoModifier;
}

// The window a widget belongs to: the dialog or the window it lies in, or the child window of
// the main window's area that holds it.
QWidget* ownWindow(QWidget* widget)
{
    for (QWidget* w = widget; w; w = w->parentWidget()) {
        if (w->isWindow() || qobject_cast<QDialog*>(w) || qobject_cast<QMdiSubWindow*>(w->parentWidget()))
            return w;
    }
    return nullptr;
}

// The buttons that are window's own, not those of the windows it opened.
QList<QPushButton*> ownButtons(QWidget* window)
{
    QList<QPushButton*> own;
    for (QPushButton* b : window->findChildren<QPushButton*>())
        if (ownWindow(b) == window)
            own << b;
    return own;
}

QPushButton* namedDefault(QWidget* window, bool visibleOnly)
{
    const QList<QPushButton*> buttons = ownButtons(window);
    const auto it = std::find_if(buttons.begin(), buttons.end(), [visibleOnly](const QPushButton* b) {
        return isNamedDefault(b) && b->isDefault() && (!visibleOnly || b->isVisible());
    });
    return it == buttons.end() ? nullptr : *it;
}

// The window whose Enter the rule decides, for a widget of it: a dialog of the program's own,
// or any other window that names a default button.
QWidget* ruledWindow(QWidget* widget)
{
    QWidget* window = ownWindow(widget);
    if (!window)
        return nullptr;
    if (auto* dialog = qobject_cast<QDialog*>(window))
        return followsDialogKeys(dialog) ? window : nullptr;
    return namedDefault(window, false) ? window : nullptr;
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

// An editable drop-down list with the focus and no list or completion open, whose own handling
// of Enter would take the completion it proposes (the first entry of its list, when its whole
// text is selected, as on entering it) in place of what it shows.
QComboBox* editableList(QWidget* widget)
{
    auto* list = qobject_cast<QComboBox*>(widget);
    if (!list || !list->isEditable() || !list->lineEdit() || !list->hasFocus() || list->view()->isVisible())
        return nullptr;
    if (const QCompleter* completer = list->completer(); completer && completer->popup() && completer->popup()->isVisible())
        return nullptr;
    return list;
}

// No button of the dialog is its default unless its window named it.
void settleButtons(QDialog* dialog)
{
    for (QPushButton* button : ownButtons(dialog)) {
        if (isNamedDefault(button))
            continue;
        button->setAutoDefault(false);
        if (button->isDefault())
            button->setDefault(false);
    }
}

bool hasVisibleDefault(QDialog* dialog)
{
    const QList<QPushButton*> buttons = ownButtons(dialog);
    return std::any_of(buttons.begin(), buttons.end(), [](const QPushButton* b) { return b->isDefault() && b->isVisible(); });
}

// The controls of child, a child window of a main window's area, that answer the access key
// `key` (Alt and a letter): buttons and ticks, page tabs, and labels that hand on to a field;
// in the order of the fields from the one that has the focus.
struct AccessKeyOwner {
    QWidget* control = nullptr;
    int tab = -1; // the page tab of a tab strip
};

QList<AccessKeyOwner> accessKeyOwners(QWidget* child, const QKeySequence& key)
{
    QList<AccessKeyOwner> owners;
    auto usable = [child](const QWidget* w) { return w->isVisible() && w->isEnabled() && ownWindow(const_cast<QWidget*>(w)) == child; };
    QWidget* start = child->focusWidget() ? child->focusWidget() : child;
    QWidget* w = start;
    do {
        if (child->isAncestorOf(w) && usable(w)) {
            if (auto* button = qobject_cast<QAbstractButton*>(w); button && QKeySequence::mnemonic(button->text()) == key)
                owners.push_back({button});
            else if (auto* tabs = qobject_cast<QTabBar*>(w)) {
                for (int i = 0; i < tabs->count(); ++i)
                    if (tabs->isTabVisible(i) && tabs->isTabEnabled(i) && QKeySequence::mnemonic(tabs->tabText(i)) == key)
                        owners.push_back({tabs, i});
            }
        }
        w = w->nextInFocusChain();
    } while (w && w != start);
    for (QLabel* label : child->findChildren<QLabel*>())
        if (label->buddy() && usable(label) && usable(label->buddy()) && QKeySequence::mnemonic(label->text()) == key)
            owners.push_back({label});
    return owners;
}

// A button's access key presses it at once. Qt presses it only after a short animation, and
// the keys typed meanwhile go to the box that still has the focus: a letter typed right after
// "Alt+D" went into the text being saved, and one meant for the window under a dialog closed by
// its access key went into that dialog.
void pressByAccessKey(QAbstractButton* button)
{
    if (button->focusPolicy() != Qt::NoFocus)
        button->setFocus(Qt::ShortcutFocusReason);
    button->click();
}

// A button's own access key (shared by several buttons, the key moves the focus among them, as
// Qt does).
bool pressAtOnce(QObject* receiver, const QShortcutEvent* shortcut)
{
    auto* button = qobject_cast<QAbstractButton*>(receiver);
    if (!button || shortcut->isAmbiguous() || !button->isEnabled() || !button->isVisible())
        return false;
    pressByAccessKey(button);
    return true;
}

// A message box is answered by the letter of a button alone, without Alt, as Qt's own rule
// does; Qt presses that button only after its short animation too, and the keys typed right
// after the answer went to the box still open, and were lost. It is pressed at once.
bool answeredByLetter(QObject* receiver, const QKeyEvent* key)
{
    if (key->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier) || !receiver->isWidgetType())
        return false;
    auto* box = qobject_cast<QMessageBox*>(static_cast<QWidget*>(receiver)->window());
    if (!box || !box->isVisible())
        return false;
    const int letter = key->key() & ~Qt::KeyboardModifierMask;
    if (letter == 0)
        return false;
    for (QAbstractButton* button : box->buttons()) {
        const QKeySequence shortcut = button->shortcut();
        if (!shortcut.isEmpty() && shortcut[0].key() == letter && button->isEnabled() && button->isVisible()) {
            pressByAccessKey(button);
            return true;
        }
    }
    return false;
}

// An access key that a control of the child window with the focus shares with its main
// window's menus: Qt would hand it in turns to the menu and to the control, the menu first.
// The child's own control takes it, as it would in a window of its own: alone, it is pressed
// (a page tab is turned to, a label hands the focus to its field); shared with others of the
// child, the next of them gets the focus.
bool childTakesAccessKey(QObject* receiver, const QShortcutEvent* shortcut)
{
    if (!shortcut->isAmbiguous())
        return false;
    QWidget* focus = QApplication::focusWidget();
    QWidget* child = focus ? ownWindow(focus) : nullptr;
    if (!child || !qobject_cast<QMdiSubWindow*>(child->parentWidget()))
        return false;
    auto* receiverWidget = qobject_cast<QWidget*>(receiver);
    const bool menus = qobject_cast<QMenuBar*>(receiver) && receiverWidget->window() == child->window();
    if (!menus && !(receiverWidget && child->isAncestorOf(receiverWidget)))
        return false;
    // Only the sharing with the main window's menus: keys the child's controls share among
    // themselves go round them as Qt hands them.
    bool menuShares = false;
    for (const QMenuBar* bar : child->window()->findChildren<QMenuBar*>())
        if (bar->window() == child->window() && bar->isVisible())
            for (const QAction* a : bar->actions())
                menuShares = menuShares || (a->isVisible() && a->isEnabled() && QKeySequence::mnemonic(a->text()) == shortcut->key());
    if (!menuShares)
        return false;
    const QList<AccessKeyOwner> owners = accessKeyOwners(child, shortcut->key());
    if (owners.isEmpty())
        return false;
    const AccessKeyOwner& owner = owners.first();
    if (owner.tab >= 0) {
        static_cast<QTabBar*>(owner.control)->setCurrentIndex(owner.tab);
    } else if (auto* label = qobject_cast<QLabel*>(owner.control)) {
        label->buddy()->setFocus(Qt::ShortcutFocusReason);
    } else if (owners.size() == 1) {
        pressByAccessKey(static_cast<QAbstractButton*>(owner.control));
    } else if (owner.control->focusPolicy() != Qt::NoFocus) {
        owner.control->setFocus(Qt::ShortcutFocusReason);
    }
    return true;
}

// Alt and a letter (or a digit) that no access key of the window took, reaching a box that is
// typed in: Qt would type the letter. It is no typing, and is refused as an unknown key is.
// (On a Mac the Option key types characters of its own.)
bool strayAltKey(QObject* receiver, const QKeyEvent* key)
{
#ifdef Q_OS_MACOS
    Q_UNUSED(receiver);
    Q_UNUSED(key);
    return false;
#else
    const Qt::KeyboardModifiers m = key->modifiers();
    if (!(m & Qt::AltModifier) || (m & (Qt::ControlModifier | Qt::MetaModifier)))
        return false;
    const QString text = key->text();
    if (text.isEmpty() || !text.at(0).isPrint())
        return false;
    auto* combo = qobject_cast<QComboBox*>(receiver);
    return qobject_cast<QLineEdit*>(receiver) || qobject_cast<QAbstractSpinBox*>(receiver) || (combo && combo->isEditable());
#endif
}

// The drop-down list whose open list a key's shortcut check reached (a widget of its popup).
QComboBox* openListOf(QObject* watched)
{
    auto* widget = qobject_cast<QWidget*>(watched);
    QWidget* popup = widget ? widget->window() : nullptr;
    if (!popup || popup->windowType() != Qt::Popup)
        return nullptr;
    return qobject_cast<QComboBox*>(popup->parentWidget());
}

class DialogKeys : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
            if (takenByOpenList(watched, static_cast<QKeyEvent*>(event)))
                return true;
        }
        if (event->type() == QEvent::Shortcut) {
            const auto* shortcut = static_cast<QShortcutEvent*>(event);
            return childTakesAccessKey(watched, shortcut) || pressAtOnce(watched, shortcut);
        }
        if (!watched->isWidgetType())
            return false;
        if (event->type() == QEvent::FocusIn)
            return tabToTickedOption(static_cast<QWidget*>(watched), static_cast<QFocusEvent*>(event));
        if (event->type() == QEvent::KeyPress && answeredByLetter(watched, static_cast<QKeyEvent*>(event)))
            return true;
        if (event->type() == QEvent::KeyPress && strayAltKey(watched, static_cast<QKeyEvent*>(event))) {
            QApplication::beep();
            return true;
        }
        if (event->type() == QEvent::Show) {
            if (auto* dialog = qobject_cast<QDialog*>(watched); dialog && followsDialogKeys(dialog))
                settleButtons(dialog);
            return false;
        }
        if (event->type() != QEvent::KeyPress || !isEnter(static_cast<QKeyEvent*>(event)))
            return false;
        auto* widget = static_cast<QWidget*>(watched);
        QWidget* window = ruledWindow(widget);
        if (!window)
            return false;
        if (auto* button = qobject_cast<QPushButton*>(widget))
            return pressButton(button);
        if (QComboBox* list = editableList(widget)) {
            // The list keeps what it shows: Enter ends its edit with it, then goes on to the
            // window's own keys and to the rule as from any other field.
            list->lineEdit()->deselect();
            return false;
        }
        if (widget != window)
            return false;
        return reachWindow(window, static_cast<QKeyEvent*>(event));
    }

private:
    // Enter in an open drop-down list takes the entry and closes the list while Qt checks the key
    // for shortcuts, before the key itself is delivered. Typed ahead of the list's own window
    // (the window system still hands keys to the window under it), the same key then went to the
    // window's new focus and acted there too: the focus that the choice sent on moved one field
    // further, a button it reached was pressed. The key belongs to the list alone.
    bool takenByOpenList(QObject* watched, const QKeyEvent* key)
    {
        if (!isEnter(key)) {
            if (key->type() == QEvent::KeyPress)
                openList_ = nullptr;
            return false;
        }
        if (key->type() == QEvent::ShortcutOverride) {
            if (QComboBox* list = openListOf(watched); list && list->view()->isVisible()) {
                openList_ = list;
                openListKey_ = key->key();
                openListTime_ = key->timestamp();
            }
            return false;
        }
        QPointer<QComboBox> list = openList_;
        openList_ = nullptr;
        if (!list || key->key() != openListKey_ || key->timestamp() != openListTime_ || list->view()->isVisible())
            return false;
        // The list closed: the key reached the list's own window only if it went to its popup.
        return openListOf(watched) != list;
    }

    QPointer<QComboBox> openList_;
    int openListKey_ = 0;
    quint64 openListTime_ = 0;

    // Tab or Shift+Tab into a group of option buttons lands on the ticked one (an arrow then
    // moves from the choice in force), and the next Tab leaves the group. Qt hands the Tab stop
    // to the option that last had the focus, which a choice made by the program leaves behind.
    static bool tabToTickedOption(QWidget* widget, const QFocusEvent* focus)
    {
        if (focus->reason() != Qt::TabFocusReason && focus->reason() != Qt::BacktabFocusReason)
            return false;
        auto* option = qobject_cast<QRadioButton*>(widget);
        if (!option || option->isChecked())
            return false;
        QList<QAbstractButton*> group;
        if (option->group())
            group = option->group()->buttons();
        else if (option->autoExclusive() && option->parentWidget())
            for (QAbstractButton* b :
                 option->parentWidget()->findChildren<QAbstractButton*>(QString(), Qt::FindDirectChildrenOnly))
                if (b->autoExclusive())
                    group << b;
        for (QAbstractButton* b : group) {
            if (b != option && b->isCheckable() && b->isChecked() && b->isVisibleTo(option->window()) &&
                b->isEnabled()) {
                // At once, so that a key typed right after the Tab acts on the ticked option; the
                // option Tab reached never takes the focus (it would take the Tab stop back).
                b->setFocus(focus->reason());
                return true;
            }
        }
        return false;
    }

    // Enter on a focused button presses it, as a click would.
    static bool pressButton(QPushButton* button)
    {
        if (!button->hasFocus() || !button->isEnabled())
            return false;
        QPointer<QPushButton> alive(button);
        button->click();
        // A button that stands for a field (a colour swatch) hands on to the next field once
        // pressed, so that the next Enter goes on rather than pressing it again.
        // (The focus of its window: a window it opened may still be giving the activation back.)
        if (alive && alive->property(movesOnProperty).toBool() && alive->window()->focusWidget() == alive)
            moveToNextField(alive);
        return true;
    }

    // Enter that no control took reaches the window.
    static bool reachWindow(QWidget* window, QKeyEvent* key)
    {
        QWidget* focus = window->focusWidget();
        if (focus) {
            if (auto* button = qobject_cast<QPushButton*>(focus->property(pressesProperty).value<QPointer<QObject>>().data())) {
                key->accept();
                if (button->isVisible() && button->isEnabled())
                    button->click();
                return true;
            }
        }
        if (auto* dialog = qobject_cast<QDialog*>(window); dialog && hasVisibleDefault(dialog))
            return false; // the named default button: Qt's own handling of Enter in a dialog presses it
        if (QPushButton* def = namedDefault(window, true)) {
            if (def->isEnabled())
                def->click();
            return true;
        }
        // The window's own keys first (a window that closes on Enter); then, when the window is
        // still there and the focus has not moved, Enter moves on from an entry field and is
        // dropped elsewhere.
        QPointer<QWidget> alive(window);
        static_cast<QObject*>(window)->event(key);
        if (!alive || !window->isVisible())
            return true;
        key->accept();
        if (window->focusWidget() == focus && isEntryField(focus, window))
            moveToNextField(focus);
        return true;
    }
};

} // namespace

void installDialogKeys()
{
    installGridLeaving();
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

void enterPresses(QWidget* field, QPushButton* button)
{
    field->setProperty(pressesProperty, QVariant::fromValue(QPointer<QObject>(button)));
}

void focusFirstField(QWidget* window)
{
    if (!window)
        return;
    for (QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain()) {
        if (!window->isAncestorOf(w))
            continue;
        if ((w->focusPolicy() & Qt::TabFocus) && w->isVisibleTo(window) && w->isEnabled() && !w->focusProxy()) {
            w->setFocus(Qt::TabFocusReason);
            return;
        }
    }
}

void buttonsAfterFields(QWidget* window, std::initializer_list<QWidget*> buttons)
{
    if (!window)
        return;
    const QList<QWidget*> moved(buttons);
    QWidget* last = nullptr;
    for (QWidget* w = window->nextInFocusChain(); w && w != window; w = w->nextInFocusChain())
        if (window->isAncestorOf(w) && !moved.contains(w))
            last = w;
    QWidget* previous = last;
    for (QWidget* button : moved) {
        if (previous && button)
            QWidget::setTabOrder(previous, button);
        previous = button;
    }
}

bool followsDialogKeys(const QDialog* dialog)
{
    static const char* const leftAlone[] = {"QMessageBox",  "QFileDialog",   "QColorDialog", "QFontDialog",
                                        "QInputDialog", "QProgressDialog", "QErrorMessage", "QWizard",
                                        "kta::ProgressBox"};
    for (const char* name : leftAlone)
        if (dialog->inherits(name))
            return false;
    return true;
}

} // namespace kta
