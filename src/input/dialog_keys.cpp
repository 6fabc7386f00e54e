#include "input/dialog_keys.h"
#include "input/letter_commands.h"
#include "input/program_wide.h"

#include "input/cell_keys.h"
#include "input/cell_lists.h"
#include "input/grid_leaving.h"
#include "input/own_keys.h"

#include <QAbstractButton>
#include <QAction>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QFocusEvent>
#include <QGroupBox>
#include <QButtonGroup>
#include <QRadioButton>
#include <QComboBox>
#include <QCompleter>
#include <QDialog>
#include <QEvent>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QTabWidget>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMultiHash>
#include <QMenuBar>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QShortcutEvent>
#include <QStackedWidget>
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

// The controls of child (a window, or a child window of a main window's area) that answer the
// access key `key` (Alt and a letter): buttons and ticks, page tabs that are shown, labels that
// hand on to a field, and frames. Those of the page shown come first, then the page tabs, then
// the window's others (its buttons under the pages); each kind in the order of the fields from
// the one after the focus round to the focus (a label stands where its field stands). With
// anyWindow, those of the windows child holds too.
struct AccessKeyOwner {
    QWidget* control = nullptr;
    int tab = -1; // the page tab of a tab strip
};

// True for a control that lies on a page of a tab strip.
bool onAPage(const QWidget* control)
{
    for (const QWidget* w = control; w && !w->isWindow(); w = w->parentWidget())
        if (const QWidget* stack = w->parentWidget(); stack && qobject_cast<const QTabWidget*>(stack->parentWidget()) &&
                                                      qobject_cast<const QStackedWidget*>(stack))
            return true;
    return false;
}

QList<AccessKeyOwner> accessKeyOwners(QWidget* child, const QKeySequence& key, bool anyWindow = false)
{
    QList<AccessKeyOwner> owners;
    auto usable = [child, anyWindow](const QWidget* w) {
        return w->isVisible() && w->isEnabled() && (anyWindow || ownWindow(const_cast<QWidget*>(w)) == child);
    };
    QMultiHash<const QWidget*, QLabel*> labels; // by the field each hands on to
    for (QLabel* label : child->findChildren<QLabel*>())
        if (label->buddy() && usable(label) && usable(label->buddy()) && QKeySequence::mnemonic(label->text()) == key)
            labels.insert(label->buddy(), label);
    QWidget* start = child->focusWidget() ? child->focusWidget() : child;
    QWidget* w = start;
    do {
        w = w->nextInFocusChain();
        if (w && child->isAncestorOf(w)) {
            for (QLabel* label : labels.values(w))
                owners.push_back({label});
            if (usable(w)) {
                if (auto* button = qobject_cast<QAbstractButton*>(w); button && QKeySequence::mnemonic(button->text()) == key) {
                    owners.push_back({button});
                } else if (auto* tabs = qobject_cast<QTabBar*>(w)) {
                    for (int i = 0; i < tabs->count(); ++i)
                        if (tabs->isTabVisible(i) && tabs->isTabEnabled(i) && QKeySequence::mnemonic(tabs->tabText(i)) == key)
                            owners.push_back({tabs, i});
                } else if (auto* frame = qobject_cast<QGroupBox*>(w); frame && QKeySequence::mnemonic(frame->title()) == key) {
                    owners.push_back({frame});
                }
            }
        }
    } while (w && w != start);
    std::stable_partition(owners.begin(), owners.end(), [](const AccessKeyOwner& o) { return o.tab < 0 && onAPage(o.control); });
    std::stable_partition(owners.begin(), owners.end(), [](const AccessKeyOwner& o) { return o.tab >= 0 || onAPage(o.control); });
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

// The field a frame's access key leads to: the first of its fields, in the order of the fields.
QWidget* firstFieldOf(QGroupBox* frame)
{
    for (QWidget* w = frame->nextInFocusChain(); w && w != frame; w = w->nextInFocusChain())
        if (frame->isAncestorOf(w) && (w->focusPolicy() & Qt::TabFocus) && w->isVisible() && w->isEnabled())
            return w;
    return nullptr;
}

// Where the focus goes when the owner answers its key (none for a page tab, which turns its page).
QWidget* focusOf(const AccessKeyOwner& owner)
{
    if (owner.tab >= 0)
        return nullptr;
    if (auto* label = qobject_cast<QLabel*>(owner.control))
        return label->buddy()->focusProxy() ? label->buddy()->focusProxy() : label->buddy();
    if (auto* frame = qobject_cast<QGroupBox*>(owner.control))
        return frame->isCheckable() ? frame : firstFieldOf(frame);
    return owner.control;
}

// True for a page tab whose page is the one shown: its key has nothing left to do there.
bool pageShown(const AccessKeyOwner& owner)
{
    return owner.tab >= 0 && static_cast<QTabBar*>(owner.control)->currentIndex() == owner.tab;
}

// The access key answered by the first of its owners: a page tab turns to its page, a label hands
// the focus to its field, a frame to its first field (a frame with a tick alone is ticked); a
// button or a tick that alone has the key is pressed. Shared by several, the key goes to the next
// of them after the focus, and a button or a tick only gets the focus, as in Qt. A page tab whose
// page is shown gives the key on to the others that show it: the press after the one that turned
// to the page reaches them (a button alone then is pressed).
void answerAccessKey(QList<AccessKeyOwner> owners)
{
    if (owners.size() > 1 && !std::all_of(owners.begin(), owners.end(), pageShown))
        owners.removeIf(pageShown);
    AccessKeyOwner owner = owners.first();
    if (owners.size() > 1 && focusOf(owner) && focusOf(owner) == QApplication::focusWidget())
        owner = owners.at(1);
    if (owner.tab >= 0) {
        static_cast<QTabBar*>(owner.control)->setCurrentIndex(owner.tab);
    } else if (auto* frame = qobject_cast<QGroupBox*>(owner.control); frame && frame->isCheckable() && owners.size() == 1) {
        frame->setFocus(Qt::ShortcutFocusReason);
        frame->setChecked(!frame->isChecked());
    } else if (qobject_cast<QAbstractButton*>(owner.control) && owners.size() == 1) {
        pressByAccessKey(static_cast<QAbstractButton*>(owner.control));
    } else if (QWidget* field = focusOf(owner); field && field->focusPolicy() != Qt::NoFocus) {
        field->setFocus(Qt::ShortcutFocusReason);
    }
}

// True when a menu of window's main window shows the access key.
bool menuShows(QWidget* window, const QKeySequence& key)
{
    for (const QMenuBar* bar : window->window()->findChildren<QMenuBar*>())
        if (bar->isVisible())
            for (const QAction* a : bar->actions())
                if (a->isVisible() && a->isEnabled() && QKeySequence::mnemonic(a->text()) == key)
                    return true;
    return false;
}

// An access key that several controls show (and no menu): the window with the focus answers it,
// each press by the next of its controls after the focus, in the order of the fields. Qt hands
// such a key round in the order the controls were given their captions, whatever the focus and
// the window: on the selection page of the ranking options, Alt+E turned to the team page before
// it ever reached the club list under the focus.
bool sharedAccessKey(const QShortcutEvent* shortcut)
{
    if (!shortcut->isAmbiguous())
        return false;
    QWidget* focus = QApplication::focusWidget();
    QWidget* own = focus ? ownWindow(focus) : nullptr;
    if (!own || menuShows(own, shortcut->key()))
        return false;
    const QList<AccessKeyOwner> owners = accessKeyOwners(own, shortcut->key());
    if (owners.isEmpty())
        return false;
    answerAccessKey(owners);
    return true;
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
    // themselves go round them (sharedAccessKey).
    if (!menuShows(child, shortcut->key()))
        return false;
    const QList<AccessKeyOwner> owners = accessKeyOwners(child, shortcut->key());
    if (owners.isEmpty())
        return false;
    answerAccessKey(owners);
    return true;
}

// A question answered by the plain letter of one of its buttons ("s", "n", "y", the button's access
// key without Alt): Qt's message box presses that button only after a short animation, and the
// keys typed meanwhile went to the question (its Enter pressing the default answer in place of the
// one typed) rather than where the answer sends them. The button is pressed at once.
bool answerByLetter(QObject* receiver, const QKeyEvent* key)
{
    auto* box = qobject_cast<QMessageBox*>(receiver);
    if (!box || (key->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier)))
        return false;
    const int typed = key->key() & ~Qt::KeyboardModifierMask;
    if (!typed)
        return false;
    for (QAbstractButton* button : box->buttons()) {
        const QKeySequence own = button->shortcut();
        if (!own.isEmpty() && own[0].key() == typed && button->isEnabled() && button->isVisible()) {
            button->click();
            return true;
        }
    }
    return false;
}

// A label whose field is hidden or disabled has no access key: Qt gave the focus to the field
// hidden, or pressed the button hidden.
bool labelOfAnUnusableField(QObject* receiver)
{
    const auto* label = qobject_cast<QLabel*>(receiver);
    return label && label->buddy() && !(label->buddy()->isVisible() && label->buddy()->isEnabled());
}

// Alt and a letter: the access key it would be, or an empty sequence.
QKeySequence accessKeyOf(const QKeyEvent* key)
{
    if ((key->modifiers() & ~Qt::KeypadModifier) != Qt::AltModifier)
        return {};
    const int k = key->key();
    if (k <= 0 || k > 0xffff || !QChar(k).isLetterOrNumber())
        return {};
    return QKeySequence(QKeyCombination(Qt::AltModifier, static_cast<Qt::Key>(k)));
}

// A page tab that is hidden keeps its access key in Qt: the key turned to the hidden page, alone
// or in turns with the visible control that shows the same letter (Alt+L turned to a hidden
// page every other time instead of pressing "Ap&lica"). True when a hidden page of window holds
// the key.
bool hiddenPageHolds(QWidget* window, const QKeySequence& key)
{
    for (const QTabBar* bar : window->findChildren<QTabBar*>())
        if (bar->isVisible() && bar->isEnabled())
            for (int i = 0; i < bar->count(); ++i)
                if (!bar->isTabVisible(i) && bar->isTabEnabled(i) && QKeySequence::mnemonic(bar->tabText(i)) == key)
                    return true;
    return false;
}

// An access key that a hidden page holds is answered as if that page had none: by the controls of
// the window with the focus, else by its menus or those of the main window, else by the controls
// of the other windows inside the main window; else it does nothing.
void answerWithoutHiddenPages(QWidget* focus, const QKeySequence& key)
{
    QWidget* top = focus->window();
    QWidget* own = ownWindow(focus);
    QList<AccessKeyOwner> owners = own ? accessKeyOwners(own, key) : QList<AccessKeyOwner>();
    if (owners.isEmpty()) {
        QList<QMenuBar*> bars;
        for (QMenuBar* bar : top->findChildren<QMenuBar*>()) {
            if (!bar->isVisible())
                continue;
            if (own && ownWindow(bar) == own)
                bars.prepend(bar);
            else
                bars.append(bar);
        }
        for (QMenuBar* bar : bars)
            for (QAction* a : bar->actions())
                if (a->isVisible() && a->isEnabled() && QKeySequence::mnemonic(a->text()) == key) {
                    bar->setActiveAction(a);
                    return;
                }
        owners = accessKeyOwners(top, key, true);
    }
    if (!owners.isEmpty())
        answerAccessKey(owners);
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

// A plain letter reaching a menu bar that nobody is walking by keys: the menus were left (the bar
// kept the focus because no other control of its window took it back), and Qt would open the menu
// of that access key, and the next letter one of its entries. Typed there, a letter is no command.
bool letterToIdleMenuBar(QObject* receiver, const QKeyEvent* key)
{
    const auto* bar = qobject_cast<QMenuBar*>(receiver);
    if (!bar || bar->activeAction())
        return false;
    if (key->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier))
        return false;
    const QString text = key->text();
    return !text.isEmpty() && text.at(0).isPrint();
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
        if (event->type() == QEvent::ShortcutOverride && escapeForOpenPopup(static_cast<QKeyEvent*>(event)))
            return true;
        if (event->type() == QEvent::ShortcutOverride || event->type() == QEvent::KeyPress) {
            if (takenFromHiddenPage(watched, static_cast<QKeyEvent*>(event)))
                return true;
            if (takenByOpenList(watched, static_cast<QKeyEvent*>(event)))
                return true;
        }
        if (event->type() == QEvent::Shortcut) {
            const auto* shortcut = static_cast<QShortcutEvent*>(event);
            // A key shared with a label of a disabled or hidden field reaches the controls that
            // show it (Qt hands it to the label every other press); the label alone owns none.
            return childTakesAccessKey(watched, shortcut) || sharedAccessKey(shortcut) ||
                   labelOfAnUnusableField(watched) || pressAtOnce(watched, shortcut);
        }
        if (!watched->isWidgetType())
            return false;
        if (event->type() == QEvent::FocusIn)
            return tabToTickedOption(static_cast<QWidget*>(watched), static_cast<QFocusEvent*>(event));
        if (event->type() == QEvent::KeyPress && answerByLetter(watched, static_cast<QKeyEvent*>(event)))
            return true;
        if (event->type() == QEvent::KeyPress && letterToIdleMenuBar(watched, static_cast<QKeyEvent*>(event)))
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
    // Escape with a list dropped down (or a menu, a calendar, a completion open) closes it and
    // does nothing else: a shortcut of the window under it (a window that closes on Escape, Qt
    // counting the open list as part of it) never takes the key first.
    static bool escapeForOpenPopup(QKeyEvent* key)
    {
        if (key->key() != Qt::Key_Escape || (key->modifiers() & ~Qt::KeypadModifier) != Qt::NoModifier ||
            !QApplication::activePopupWidget())
            return false;
        key->accept();
        return true;
    }

    // An access key that a hidden page of the window holds: the key is kept from Qt's shortcuts
    // and answered as the window shows itself (answerWithoutHiddenPages), once it arrives.
    bool takenFromHiddenPage(QObject* watched, QKeyEvent* key)
    {
        auto* focus = qobject_cast<QWidget*>(watched);
        if (key->type() == QEvent::ShortcutOverride) {
            const QKeySequence access = accessKeyOf(key);
            if (!focus || access.isEmpty() || !hiddenPageHolds(focus->window(), access))
                return false;
            hiddenPageKey_ = key->key();
            hiddenPageTime_ = key->timestamp();
            key->accept();
            return true;
        }
        if (!hiddenPageKey_ || key->key() != hiddenPageKey_ || key->timestamp() != hiddenPageTime_)
            return false;
        hiddenPageKey_ = 0;
        // The key reaches the window before its focus.
        if (QWidget* to = QApplication::focusWidget())
            answerWithoutHiddenPages(to, accessKeyOf(key));
        return true;
    }

    int hiddenPageKey_ = 0;
    quint64 hiddenPageTime_ = 0;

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
    installCellKeys();
    cellLists::installDropKeys();
    installProgramWide<DialogKeys>();
    installNoTypingWithCommandKeys();
    // Last, so that it sees each key before the rules above take some of them for themselves.
    installOwnKeys();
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

bool isToolkitBox(const QWidget* window)
{
    static const char* const boxes[] = {"QMessageBox",     "QFileDialog",   "QColorDialog",    "QFontDialog",
                                        "QInputDialog",    "QProgressDialog", "QErrorMessage", "kta::ProgressBox"};
    for (const char* name : boxes)
        if (window->inherits(name))
            return true;
    return false;
}

bool followsDialogKeys(const QDialog* dialog)
{
    // The toolkit's own boxes and the wizard keep their own keys.
    return !isToolkitBox(dialog) && !dialog->inherits("QWizard");
}

void showTab(QTabWidget* tabs, int index, bool shown)
{
    tabs->setTabVisible(index, shown);
    tabs->setTabEnabled(index, shown);
}

} // namespace kta
