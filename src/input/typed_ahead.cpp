#include "input/typed_ahead.h"

#include "input/box_leaving.h"
#include "input/focus_return.h"
#include "common/failure_guard.h"

#include <QAbstractEventDispatcher>
#include <QAbstractSpinBox>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEvent>
#include <QFocusEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QTimer>
#include <QWindow>
#include <QtCore/private/qthread_p.h>
#include <QtGui/private/qguiapplication_p.h>
#include <deque>
#include <map>
#include <set>
#include <memory>
#include <optional>
#include <qpa/qwindowsysteminterface.h>
#include <qpa/qwindowsysteminterface_p.h>
#include <utility>
#include <vector>
#ifdef QUORIX_HAVE_XCB
#include <QAbstractNativeEventFilter>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <qpa/qplatformwindow.h>
#include <set>
#include <sys/uio.h>
#include <xcb/xcb.h>
#include <xcb/xcbext.h>
#endif

namespace kta {

namespace {

// A box under the whole-text rule carries this mark, whichever way the rule was given to it.
const char* const WholeTextMark = "kta_wholeTextOnFocus";

void markWholeText(QWidget* box)
{
    box->setProperty(WholeTextMark, true);
}

// Selects a box's whole text when it gets the focus and after the clicks of its rule. For an
// editable drop-down list or a number box the box takes the focus and its line takes the clicks;
// a number box selects its number (without what it shows around it).
class WholeText : public QObject {
public:
    WholeText(QWidget* box, QLineEdit* line, ClickSelects clicks)
        : QObject(box), line_(line), spin_(qobject_cast<QAbstractSpinBox*>(box)), clicks_(clicks)
    {
        markWholeText(box);
        rememberFocusLeaving();
        box->installEventFilter(this);
        if (line != box)
            line->installEventFilter(this);
    }

    static WholeText* of(QWidget* box)
    {
        for (QObject* child : box->children())
            if (auto* w = dynamic_cast<WholeText*>(child))
                return w;
        return nullptr;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::FocusIn:
            // Back from another window, the user goes on typing where they were.
            if (!focusComesBack(static_cast<QWidget*>(watched), static_cast<QFocusEvent*>(event)))
                selectAll();
            clickFocus_ = static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason;
            break;
        case QEvent::FocusOut:
            clickFocus_ = false;
            break;
        case QEvent::MouseButtonRelease:
            // The box's own handling of the press put the caret where the click landed; its
            // handling of the release leaves the selection as it is.
            if (static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton &&
                (clicks_ == ClickSelects::Every || clickFocus_) && line_->hasFocus())
                selectAll();
            clickFocus_ = false;
            break;
        default:
            break;
        }
        return false;
    }

private:
    void selectAll()
    {
        if (spin_)
            spin_->selectAll();
        else
            line_->selectAll();
    }

    QLineEdit* line_;
    QAbstractSpinBox* spin_;
    ClickSelects clicks_;
    bool clickFocus_ = false;
};

bool isInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::InputMethod:
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::TouchBegin:
    case QEvent::TabletPress:
        return true;
    default:
        return false;
    }
}

// The works waiting for the end of the event that asked for them. The application's events go
// through it while any waits: the first key or click that comes runs them before it is handled.
class InputGate : public QObject {
public:
    static InputGate& instance()
    {
        if (!gate()) {
            gate() = new InputGate(qApp);
            qApp->installEventFilter(gate());
        }
        return *gate();
    }
    static InputGate* existing() { return gate().data(); }

    // Works wait, and none is running now.
    bool worksWaiting() const { return !works_.empty() && !flushing_; }

    // Runs the works waiting, in order.
    void flush()
    {
        // A work that asks a question lets events through: the keys that answer it are not held.
        if (flushing_)
            return;
        flushing_ = true;
        while (!works_.empty()) {
            Work w = std::move(works_.front());
            works_.pop_front();
            if (w.context)
                guarded(w.event, FailureReport::LogOnly, w.work);
        }
        flushing_ = false;
    }

    // The click under way gave the box the focus: its text is selected again as the release of
    // the click reaches it (the press put the caret where the click landed).
    void selectAfterClick(QLineEdit* box) { clickBox_ = box; }

    void add(QObject* context, std::function<void()> work, const char* event)
    {
        works_.push_back({QPointer<QObject>(context), std::move(work), QString::fromLatin1(event)});
        if (!posted_) {
            posted_ = true;
            QMetaObject::invokeMethod(
                this,
                [this] {
                    posted_ = false;
                    flush();
                },
                Qt::QueuedConnection);
        }
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // A press reaches the window first, then the widget under it once the focus has moved
        // there: whether a question was shown in between (by the step of the box left) is kept,
        // for each press under way (a question answered by a click has presses of its own).
        // (A press a widget leaves goes on to its parent: only its first widget counts.)
        std::optional<size_t> pressOnWidget;
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            if (watched->isWindowType()) {
                if (presses_.size() > 8)
                    presses_.clear(); // presses that never reached a widget
                presses_.push_back({});
            } else if (!presses_.empty() && !presses_.back().reached && watched->isWidgetType()) {
                presses_.back().reached = true;
                pressOnWidget = presses_.size() - 1;
            }
            break;
        case QEvent::FocusIn:
            // (The style is handed the widget's focus events as well.)
            if (!presses_.empty() && watched->isWidgetType() &&
                static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason)
                presses_.back().focused = static_cast<QWidget*>(watched);
            break;
        case QEvent::WindowBlocked:
            for (Press& p : presses_)
                p.question = true;
            break;
        default:
            break;
        }
        if (!pressOnWidget && works_.empty() && !clickBox_)
            return false;
        // The works run before the press reaches the widget: a question they ask counts.
        if (!works_.empty() && !flushing_ && isInput(event->type()))
            flush();
        if (pressOnWidget && *pressOnWidget < presses_.size()) {
            const Press press = presses_[*pressOnWidget];
            presses_.resize(*pressOnWidget);
            if (press.question && clickedBoxKeepsFocus(press.focused, watched))
                return true;
        }
        if (clickBox_ && event->type() == QEvent::MouseButtonRelease && watched == clickBox_) {
            if (clickBox_->hasFocus())
                clickBox_->selectAll();
            clickBox_ = nullptr;
        } else if (clickBox_ && event->type() == QEvent::MouseButtonPress && watched != clickBox_ &&
                   watched->isWidgetType()) {
            clickBox_ = nullptr; // another click: not the one that gave the focus
        }
        return false;
    }

private:
    explicit InputGate(QObject* parent) : QObject(parent) {}

    // A question was shown while a click was on its way to a box selecting its whole text (the
    // check of the box it left, or a step the box's focus started), and the question's window
    // took the click's release: the press would now put the caret where the click landed, in a
    // text no release selects any more. Where the click gave the box the focus and it still has
    // its window's (the window may not be active again yet), the whole text is selected, so the
    // value typed next replaces it, and the press, whose work was the focus, goes no further.
    bool clickedBoxKeepsFocus(QWidget* box, QObject* pressed)
    {
        auto* target = qobject_cast<QWidget*>(pressed);
        if (!box || !target || (target != box && !box->isAncestorOf(target)))
            return false;
        if (!box->property(WholeTextMark).toBool() || box->window()->focusWidget() != box)
            return false;
        selectWholeTextAgain(box);
        clickBox_ = nullptr;
        return true;
    }

    static QPointer<InputGate>& gate()
    {
        static QPointer<InputGate> g;
        return g;
    }

    struct Work {
        QPointer<QObject> context;
        std::function<void()> work;
        QString event;
    };
    std::deque<Work> works_;
    QPointer<QLineEdit> clickBox_;
    // The presses that reached a window and not yet its widget, innermost last: the widget each
    // gave the focus to, and whether a window was blocked by a question meanwhile.
    struct Press {
        QPointer<QWidget> focused;
        bool question = false;
        bool reached = false; // it reached its widget
    };
    std::vector<Press> presses_;
    bool posted_ = false;
    bool flushing_ = false;
};


// The keys and clicks of the window system, as the desktop hands them to the program, before Qt
// makes events of them (Qt drops the keys of a window under a question at that point, before any
// event filter could see them).
using SystemEvent = QWindowSystemInterfacePrivate::WindowSystemEvent;
using SystemInput = QWindowSystemInterfacePrivate::UserEvent;

bool isKeyOrClick(QWindowSystemInterfacePrivate::EventType type)
{
    return type == QWindowSystemInterfacePrivate::Key || type == QWindowSystemInterfacePrivate::Mouse ||
           type == QWindowSystemInterfacePrivate::Wheel;
}

SystemEvent* copyOf(const SystemEvent* e)
{
    switch (e->type) {
    case QWindowSystemInterfacePrivate::Key:
        return new QWindowSystemInterfacePrivate::KeyEvent(*static_cast<const QWindowSystemInterfacePrivate::KeyEvent*>(e));
    case QWindowSystemInterfacePrivate::Mouse:
        return new QWindowSystemInterfacePrivate::MouseEvent(
            *static_cast<const QWindowSystemInterfacePrivate::MouseEvent*>(e));
    case QWindowSystemInterfacePrivate::Wheel:
        return new QWindowSystemInterfacePrivate::WheelEvent(
            *static_cast<const QWindowSystemInterfacePrivate::WheelEvent*>(e));
    default:
        return nullptr;
    }
}

bool shown(const QWindow* w) { return w && w->isVisible(); }

// A click the desktop sent to a dropped list or a menu that has closed since: the list held the
// pointer until the program took the keys that closed it, and the desktop gave it the click made
// meanwhile on another box. The click goes to the window under the pointer, as it would have had
// the list been closed when it was made, rather than to the closed list, which drops it.
void toWindowUnderClosedList(QWindowSystemInterfacePrivate::MouseEvent* e)
{
    QWindow* list = e->window.data();
    if (!list || list->type() != Qt::Popup || list->isVisible())
        return;
    QWindow* under = QGuiApplication::topLevelAt(e->globalPos.toPoint());
    if (!under || under == list)
        return;
    e->window = under;
    e->localPos = e->globalPos - QPointF(under->mapToGlobal(QPoint(0, 0)));
}

// The top-level window a key or click was handed to (the active one for a key handed to none).
QWindow* windowOf(const SystemInput* e)
{
    QWindow* w = e->nullWindow() ? QGuiApplication::focusWindow() : e->window.data();
    while (w && w->parent())
        w = w->parent();
    return w;
}

bool blocked(QWindow* w) { return w && QGuiApplicationPrivate::instance()->isWindowBlocked(w); }

// How many event loops run, one in the other, on the window thread (a dialog's loop runs in the
// program's own).
int loopLevel() { return QThreadData::get2(qApp->thread())->loopLevel; }

// How long keys wait for the desktop to make their window active before the program does it.
constexpr int PatienceMs = 400;
// The soonest a keyboard repeats a key held down (X11's shortest repeat delay is far longer).
constexpr unsigned long SoonestRepeatMs = 100;
// How long keys typed after an answer wait at most for the program to be back from the question.
constexpr int ReturnPatienceMs = 2000;
// How long keys typed after a click wait at most for the click the desktop holds back. A window
// manager left without the processor on a busy computer hands a click over seconds late, and the
// keys let go before it act where the click was not yet; a click over the program's window that
// never comes (the window manager keeps it for itself) is rare, and only makes the keys wait.
constexpr int ClickPatienceMs = 8000;
// How long after a question closes the desktop's word that the window behind the one under it is
// the active one is taken for its own choice of a window to fall back on, not the operator's.
constexpr int FallBackPatienceMs = 3000;

void listenForClicks();

class HeldKeys : public QObject, public QWindowSystemEventHandler {
public:
    static HeldKeys* existing() { return holder().data(); }

    static void install()
    {
        if (holder() || !qApp)
            return;
        holder() = new HeldKeys(qApp);
        keepKeysOfClosedWindows();
        listenForClicks();
        keepFocusInGridsOfClosedEditors();
        QWindowSystemInterfacePrivate::installWindowSystemEventHandler(holder());
        qApp->installEventFilter(holder());
    }

    int held() const { return static_cast<int>(held_.size()); }

    void openedBeside(QWidget* window)
    {
        window->winId();
        opened_ = window->windowHandle();
        openedActive_ = false;
        from_ = handling_.empty() ? QGuiApplication::focusWindow() : handling_.back().window.data();
        // A command chosen in a menu was typed in the menu, which closes as it runs: the keys
        // after it reach the window the menu belongs to.
        while (from_ && from_->type() == Qt::Popup && from_->transientParent())
            from_ = from_->transientParent();
        if (from_ && from_->type() == Qt::Popup && QGuiApplication::focusWindow() != from_)
            from_ = QGuiApplication::focusWindow();
    }

    // The desktop tells that a mouse button was pressed over a window of the program at `time`.
    void announceClick(unsigned long time)
    {
        if (!announced_.empty() && time <= announced_.back())
            return;
        announced_.push_back(time);
        clickPatience_.start();
    }

    bool sendEvent(SystemEvent* e) override
    {
        if (!isKeyOrClick(e->type)) {
            if (activatesClosedWindow(e))
                return true;
            keepKeysUnderClosedQuestion(e);
            QWindowSystemEventHandler::sendEvent(e);
            if (e->type == QWindowSystemInterfacePrivate::ActivatedWindow) {
                if (QWindow* active = QGuiApplication::focusWindow(); shown(active))
                    lastActive_ = active;
                if (passedOver_ && QGuiApplication::focusWindow() == passedOver_)
                    passedOver_ = nullptr;
                if (opened_ && QGuiApplication::focusWindow() == opened_)
                    openedActive_ = true;
                else if (openedActive_)
                    opened_ = nullptr; // left since: the keys go where the desktop sends them
                release();
            }
            return true;
        }
        if (e->type == QWindowSystemInterfacePrivate::Key)
            keepQuickPressesApart(static_cast<QWindowSystemInterfacePrivate::KeyEvent*>(e));
        if (e->type == QWindowSystemInterfacePrivate::Mouse)
            toWindowUnderClosedList(static_cast<QWindowSystemInterfacePrivate::MouseEvent*>(e));
        // A click the desktop announced and holds back: the keys typed after it wait for it.
        const bool clickDone = clickArriving(e);
        if (waitsForClick(e)) {
            hold(e);
            return true;
        }
        // Nothing overtakes a key held before it.
        if (!held_.empty()) {
            hold(e);
            if (clickDone)
                release(); // the click is in its place among the keys: they go on
            return true;
        }
        // Typed while the program is still busy with a key or click before it.
        if (busyBefore(e)) {
            hold(e);
            heldWhileBusy_ = true;
            return true;
        }
        // The works waiting for the next input run first; the key or click goes after them,
        // wherever they leave the keys (a question they ask takes it).
        if (InputGate* gate = InputGate::existing(); gate && gate->worksWaiting()) {
            if (SystemEvent* again = copyOf(e))
                QWindowSystemInterfacePrivate::windowSystemEventQueue.prepend(again);
            gate->flush();
            return true;
        }
        if (e->type == QWindowSystemInterfacePrivate::Key && !route(static_cast<SystemInput*>(e))) {
            hold(e);
            return true;
        }
        deliver(e);
        return true;
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if ((event->type() != QEvent::Show && event->type() != QEvent::Hide) || !watched->isWidgetType())
            return false;
        auto* w = static_cast<QWidget*>(watched);
        if (!w->isWindow() || w->windowModality() == Qt::NonModal)
            return false;
        if (event->type() == QEvent::Show)
            opened(w);
        else
            closed(w);
        return false;
    }

private:
    explicit HeldKeys(QObject* parent) : QObject(parent)
    {
        patience_.setSingleShot(true);
        patience_.setInterval(PatienceMs);
        connect(&patience_, &QTimer::timeout, this, &HeldKeys::lostPatience);
        // A window opened by the key or click being handled waits for input: the keys held while
        // the program was busy go on, to that window once it is active.
        if (QAbstractEventDispatcher* dispatcher = QAbstractEventDispatcher::instance())
            connect(dispatcher, &QAbstractEventDispatcher::aboutToBlock, this, [this] {
                if (heldWhileBusy_ && !busy())
                    release();
            });
        clickPatience_.setSingleShot(true);
        clickPatience_.setInterval(ClickPatienceMs);
        connect(&clickPatience_, &QTimer::timeout, this, [this] {
            // The clicks went elsewhere (another program, a window's frame) or are kept too long.
            announced_.clear();
            clickPressed_ = false;
            release();
        });
    }

    static QPointer<HeldKeys>& holder()
    {
        static QPointer<HeldKeys> h;
        return h;
    }

    // The desktop makes a window active that the program has closed since. A dropped list or a
    // menu takes the keyboard while it is open (its grab makes it the focus window); on a busy
    // computer the desktop's word of it comes once the list has closed, among the keys typed after
    // it, and the word that the window under it has the keyboard back follows. Qt would take the
    // activation from the window being typed in meanwhile: its cell being typed would be ended and
    // its next keys would reach the grid. A closed list or menu is never the active one: the word
    // is dropped, and the window being typed in keeps the keys. A dialog's late word is not: the
    // window under it counts its being active again as the way back from it (the organizer reads
    // the options chosen there).
    static bool activatesClosedWindow(const SystemEvent* e)
    {
        if (e->type != QWindowSystemInterfacePrivate::ActivatedWindow)
            return false;
        const QWindow* w = static_cast<const QWindowSystemInterfacePrivate::ActivatedWindowEvent*>(e)->activated.data();
        return w && !w->isVisible() && w->type() == Qt::Popup;
    }

    // The desktop makes active, just after a question closed, the window that the one under the
    // question belongs to (a window manager falls back on it as the question goes away, late on a
    // busy computer, after the program took the keyboard back). The operator chose nothing: her
    // keys typed next would go to that window (the main window, its menu bar) and be lost to the
    // call she types in the window under the question. That window stays the active one; the keys
    // the desktop sends meanwhile to the window passed over go to it, until the operator clicks
    // the window passed over or the desktop makes it active again later.
    void keepKeysUnderClosedQuestion(SystemEvent* e)
    {
        if (e->type != QWindowSystemInterfacePrivate::ActivatedWindow || !returnTo_ ||
            returnedAt_.hasExpired(FallBackPatienceMs))
            return;
        auto* activation = static_cast<QWindowSystemInterfacePrivate::ActivatedWindowEvent*>(e);
        QWindow* to = activation->activated.data();
        QWidget* back = returnTo_.data();
        QWindow* backWindow = back->windowHandle();
        if (!to || !backWindow || to == backWindow || !shown(backWindow) || blocked(backWindow) || !behind(to, backWindow))
            return;
        passedOver_ = to;
        activation->activated = backWindow;
        giveKeyboardTo(back);
        backWindow->requestActivate();
    }

    // A key released and pressed again at once is two presses, not a key held down. On X11 Qt takes
    // a release followed within a few milliseconds by a press of the same key for the keyboard's
    // own repeat: the release comes marked as a repeat (a button then is not pressed by it) and so
    // does the next press (a button takes it for the first one still held), and a key typed twice
    // in a row (Space on one button, then Space on the button its command focuses) acted once. The
    // keyboard repeats a key only once it has been held for a while: a repeat that soon after the
    // key's own press is a new press.
    void keepQuickPressesApart(QWindowSystemInterfacePrivate::KeyEvent* k)
    {
        if (k->timestamp == 0)
            return;
        if (!k->repeat) {
            if (k->keyType == QEvent::KeyPress)
                pressedAt_[k->key] = k->timestamp;
            else
                pressedAgain_.erase(k->key);
            return;
        }
        if (k->keyType == QEvent::KeyRelease) {
            const auto pressed = pressedAt_.find(k->key);
            if (pressed != pressedAt_.end() && k->timestamp - pressed->second < SoonestRepeatMs) {
                k->repeat = false;
                pressedAgain_.insert(k->key);
            }
            return;
        }
        if (pressedAgain_.erase(k->key) != 0) {
            k->repeat = false;
            k->repeatCount = 1;
            pressedAt_[k->key] = k->timestamp;
        }
    }

    // Whether `window` is one that `over` belongs to (stands over, as a window of its own).
    static bool behind(const QWindow* window, const QWindow* over)
    {
        for (const QWindow* w = over->transientParent(); w; w = w->transientParent())
            if (w == window)
                return true;
        return false;
    }

    // Whether the key can go now (to its window, or to the one that takes it instead); false
    // holds it.
    bool route(SystemInput* e)
    {
        // Typed after an answer: the program is not back from the question yet.
        if (waitingForReturn())
            return false;
        QWindow* active = QGuiApplication::focusWindow();
        QWindow* to = windowOf(e);
        // Typed after a command that opened a window beside the one it was typed in, into that
        // one (or one closed since): for the new window, once it is active.
        if (QWindow* opened = opened_.data();
            shown(opened) && !blocked(opened) && to != opened && (to == from_ || !shown(to))) {
            if (active != opened)
                return false;
            to = opened;
        } else if (!shown(to)) {
            // Typed into a window that has closed since (a question answered): the window active
            // now takes it, once there is one.
            if (!shown(active))
                return false;
            to = active;
        } else if (!shown(active)) {
            return false; // no window is active yet: one closed, the next is not active yet
        } else if (to == passedOver_ && to != active) {
            to = active; // sent to the window the desktop fell back on, kept from it
        }
        if (blocked(to)) {
            // A question or dialog over the window: it takes the key once it is the active one.
            if (!shown(active) || blocked(active))
                return false;
            to = active;
        }
        if (e->window != to) {
            e->window = to;
            e->flags &= ~SystemEvent::NullWindow;
        }
        return true;
    }

    // A key or click goes to Qt. A click the window manager held back (see placeAmongHeld) comes
    // with the place where the pointer is when the window manager lets it go, not where it was
    // clicked: its release lands wherever the pointer went meanwhile (the next box to click), and
    // the button pressed is not clicked. A release with no move of the pointer since its press is
    // where the press was.
    void deliver(SystemEvent* e)
    {
        if (e->type == QWindowSystemInterfacePrivate::Mouse) {
            auto* click = static_cast<QWindowSystemInterfacePrivate::MouseEvent*>(e);
            keepClickInPlace(click);
            clickOnWindowPassedOver(click);
        }
        handling_.push_back({windowOf(static_cast<SystemInput*>(e)), loopLevel()});
        QWindowSystemEventHandler::sendEvent(e);
        handling_.pop_back();
        // Done with it: the keys typed meanwhile go on.
        if (heldWhileBusy_ && !busy())
            release();
    }

    // A key or click is being handled and has not handed over to a window waiting for input (a
    // dialog or a menu it opened runs an event loop of its own). What it does may let the events
    // waiting run (a progress shown, a pause for pending messages) while it builds the window it
    // opens: the keys typed after the command are not for the window it was typed in, but for what
    // the command leads to, however long it takes to build.
    bool busy() const
    {
        return !handling_.empty() && handling_.back().loopLevel == loopLevel();
    }

    // The operator clicks the window the desktop fell back on after a question: she chose it, and
    // it is the active one.
    void clickOnWindowPassedOver(const QWindowSystemInterfacePrivate::MouseEvent* e)
    {
        if (!passedOver_ || e->buttonType != QEvent::MouseButtonPress || windowOf(e) != passedOver_)
            return;
        QWindow* chosen = passedOver_;
        passedOver_ = nullptr;
        returnTo_ = nullptr;
        chosen->requestActivate();
        if (QGuiApplication::focusWindow() != chosen)
            QWindowSystemInterface::handleWindowActivated(chosen, Qt::ActiveWindowFocusReason);
    }

    bool busyBefore(const SystemEvent* e) const
    {
        if (!busy())
            return false;
        const QWindow* typedIn = windowOf(static_cast<const SystemInput*>(e));
        return !typedIn || !handling_.back().window || typedIn == handling_.back().window;
    }

    void keepClickInPlace(QWindowSystemInterfacePrivate::MouseEvent* e)
    {
        switch (e->buttonType) {
        case QEvent::MouseButtonPress:
            press_ = {e->window, e->button, e->localPos, e->globalPos, false};
            break;
        case QEvent::MouseMove:
            press_.moved = true;
            break;
        case QEvent::MouseButtonRelease:
            if (press_.window && press_.window == e->window && press_.button == e->button && !press_.moved &&
                press_.global != e->globalPos) {
                e->localPos = press_.local;
                e->globalPos = press_.global;
            }
            press_ = {};
            break;
        default:
            break;
        }
    }

    // A click announced by the desktop (see clickAnnounced) holds back the keys and the wheel
    // stamped after it, until its press and release have come or the desktop keeps it too long.
    bool waitsForClick(const SystemEvent* e) const
    {
        if (announced_.empty() || e->type == QWindowSystemInterfacePrivate::Mouse)
            return false;
        return static_cast<const SystemInput*>(e)->timestamp > announced_.front();
    }

    // Follows the clicks announced as their presses and releases come; true for the release that
    // ends one.
    bool clickArriving(const SystemEvent* e)
    {
        if (announced_.empty() || e->type != QWindowSystemInterfacePrivate::Mouse)
            return false;
        const auto* m = static_cast<const QWindowSystemInterfacePrivate::MouseEvent*>(e);
        if (m->buttonType == QEvent::MouseButtonPress) {
            // The clicks announced before this one went elsewhere.
            while (!announced_.empty() && announced_.front() < m->timestamp) {
                announced_.pop_front();
                clickPressed_ = false;
            }
            if (!announced_.empty() && announced_.front() == m->timestamp)
                clickPressed_ = true;
            return false;
        }
        if (m->buttonType != QEvent::MouseButtonRelease || !clickPressed_)
            return false;
        announced_.pop_front();
        clickPressed_ = false;
        if (announced_.empty())
            clickPatience_.stop();
        else
            clickPatience_.start();
        return true;
    }

    // Where a key or click goes among those held: after them, in the order they came; but a click
    // goes back before the keys held that were typed after it. A window manager that looks at each
    // click before the window does (to raise and focus the window clicked) holds the click back
    // meanwhile, and on a busy computer the keys typed after the click reach the program first:
    // the time of each, as the desktop stamped it, tells their order.
    std::deque<std::unique_ptr<SystemEvent>>::iterator placeAmongHeld(const SystemEvent* e)
    {
        auto at = held_.end();
        if (e->type == QWindowSystemInterfacePrivate::Key)
            return at;
        const unsigned long made = static_cast<const SystemInput*>(e)->timestamp;
        if (made == 0)
            return at;
        while (at != held_.begin()) {
            const SystemEvent* before = std::prev(at)->get();
            if (before->type != QWindowSystemInterfacePrivate::Key ||
                static_cast<const SystemInput*>(before)->timestamp <= made)
                break;
            --at;
        }
        return at;
    }

    void hold(const SystemEvent* e)
    {
        if (SystemEvent* copy = copyOf(e))
            held_.emplace(placeAmongHeld(copy), copy);
        if (!patience_.isActive())
            patience_.start();
    }

    // The keys held go back to the head of the window system's queue, in order, and are routed
    // again as they come.
    void release()
    {
        heldWhileBusy_ = false;
        if (held_.empty())
            return;
        patience_.stop();
        while (!held_.empty()) {
            QWindowSystemInterfacePrivate::windowSystemEventQueue.prepend(held_.back().release());
            held_.pop_back();
        }
        if (QAbstractEventDispatcher* dispatcher = QCoreApplication::eventDispatcher())
            dispatcher->wakeUp();
    }

    // Waiting for the program to come back from a question that closed: over when the event loop
    // that ran it has returned, or when another question has opened since, and at the latest after
    // a while (the keys wait no longer for a return they cannot see).
    bool waitingForReturn() const
    {
        if (waiting_ == 0 || waitingSince_.hasExpired(ReturnPatienceMs))
            return false;
        QWindow* top = QGuiApplication::modalWindow();
        return !top || modalsWhenClosed_.contains(top);
    }

    void opened(QWidget* dialog)
    {
        std::erase_if(below_, [](const Below& b) { return !b.dialog; });
        below_.push_back({dialog, QApplication::activeWindow()});
        if (QWindow* handle = dialog->windowHandle())
            connect(handle, &QWindow::visibleChanged, this, &HeldKeys::visibilityChanging, Qt::UniqueConnection);
    }

    // The window a question or dialog leaves the keys to as it closes: the question or dialog left
    // open under it, or the window that was active as it opened, or the window it belongs to.
    QWidget* windowUnder(QWidget* dialog) const
    {
        for (QWindow* m : std::as_const(QGuiApplicationPrivate::instance()->modalWindowList)) {
            if (m == dialog->windowHandle() || !m->isVisible())
                continue;
            for (QWidget* w : QApplication::topLevelWidgets())
                if (w->windowHandle() == m)
                    return w;
        }
        for (const Below& b : below_)
            if (b.dialog == dialog && b.window && b.window->isVisible() && b.window != dialog)
                return b.window;
        if (QWidget* parent = dialog->parentWidget(); parent && parent->window()->isVisible())
            return parent->window();
        return nullptr;
    }

    // A question or dialog is about to be taken off the screen (its window is still there): the
    // keyboard goes to the window under it first, so that a key typed as it closes reaches a window
    // of the program rather than none, while the desktop chooses the next active window.
    void visibilityChanging(bool visible)
    {
        auto* handle = qobject_cast<QWindow*>(sender());
        if (visible || !handle || !handle->isModal())
            return;
        QWidget* dialog = nullptr;
        for (const Below& b : below_)
            if (b.dialog && b.dialog->windowHandle() == handle)
                dialog = b.dialog;
        QWidget* under = dialog ? windowUnder(dialog) : nullptr;
        if (!under)
            return;
        // Only the program's own keyboard moves: from the closing window, or from one it blocks.
        QWindow* active = QGuiApplication::focusWindow();
        if (active && active != handle && active != under->windowHandle() && !blocked(active))
            return;
        giveKeyboardTo(under, handle);
    }

    void closed(QWidget* dialog)
    {
        // The keys typed after the answer wait until the program is back from the question: the
        // event loop that ran it has returned, and what the answer does is done. A deferred
        // deletion is made for exactly that moment.
        modalsWhenClosed_.clear();
        for (QWindow* m : std::as_const(QGuiApplicationPrivate::instance()->modalWindowList))
            modalsWhenClosed_ << m;
        ++waiting_;
        waitingSince_.start();
        auto* back = new QObject;
        connect(back, &QObject::destroyed, this, [this] {
            --waiting_;
            release();
        });
        back->deleteLater();

        // The window under it takes the activation back: the desktop need not give it.
        QWidget* under = windowUnder(dialog);
        std::erase_if(below_, [dialog](const Below& b) { return !b.dialog || b.dialog == dialog; });
        if (!under)
            return;
        returnTo_ = under;
        returnedAt_.start();
        // A question the program made active itself: the desktop never moved the keyboard.
        if (madeActive_ && madeActive_ == dialog->windowHandle() && under->windowHandle())
            QWindowSystemInterface::handleWindowActivated(under->windowHandle(), Qt::ActiveWindowFocusReason);
        takeBackActivation(under);
    }

    // The keys have waited long for their window: the program makes it active itself.
    void lostPatience()
    {
        if (held_.empty())
            return;
        if (waitingForReturn() || busy()) {
            // The program is still busy with what an answer asked (for a while), or with the key
            // or click before them: no window is made active under the one it may be opening.
            patience_.start();
            return;
        }
        QWindow* target = windowForHeld();
        if (!target) {
            // No window to take them: they go as they came (Qt drops what nothing takes).
            std::deque<std::unique_ptr<SystemEvent>> all;
            all.swap(held_);
            for (auto& e : all)
                deliver(e.get());
            return;
        }
        if (QGuiApplication::focusWindow() == target) {
            release();
            return;
        }
        madeActive_ = target;
        target->requestActivate();
        QWindowSystemInterface::handleWindowActivated(target, Qt::ActiveWindowFocusReason);
        patience_.start();
    }

    QWindow* windowForHeld() const
    {
        if (QWindow* top = QGuiApplication::modalWindow(); shown(top))
            return top;
        if (shown(opened_) && !blocked(opened_))
            return opened_;
        QWindow* w = windowOf(static_cast<const SystemInput*>(held_.front().get()));
        if (shown(w) && !blocked(w))
            return w;
        if (shown(lastActive_) && !blocked(lastActive_))
            return lastActive_;
        for (QWindow* t : QGuiApplication::topLevelWindows())
            if (shown(t) && !blocked(t) && (t->type() == Qt::Window || t->type() == Qt::Dialog))
                return t;
        return nullptr;
    }

    struct Below {
        QPointer<QWidget> dialog;
        QPointer<QWidget> window; // the window active as it opened
    };

    // The last press of a mouse button, as delivered, and whether the pointer moved since.
    struct Press {
        QPointer<QWindow> window;
        Qt::MouseButton button = Qt::NoButton;
        QPointF local;
        QPointF global;
        bool moved = false;
    };

    // A key or click being handled: the window it was typed in, and the event loop it came in.
    struct Handling {
        QPointer<QWindow> window;
        int loopLevel = 0;
    };

    std::deque<std::unique_ptr<SystemEvent>> held_;
    // When each key was last pressed (not repeated), and the keys whose release was a new press's.
    std::map<int, unsigned long> pressedAt_;
    std::set<int> pressedAgain_;
    std::vector<Handling> handling_;
    bool heldWhileBusy_ = false;
    Press press_;
    // The times of the clicks announced and not yet come, and whether the first one's press came.
    std::deque<unsigned long> announced_;
    bool clickPressed_ = false;
    QTimer clickPatience_;
    std::vector<Below> below_;
    QList<QPointer<QWindow>> modalsWhenClosed_;
    int waiting_ = 0;
    QElapsedTimer waitingSince_;
    QPointer<QWindow> lastActive_;
    QPointer<QWindow> madeActive_;
    // The window a question that closed left the keys to, and since when.
    QPointer<QWidget> returnTo_;
    QElapsedTimer returnedAt_;
    // The window the desktop fell back on after a question, kept from being the active one.
    QPointer<QWindow> passedOver_;
    // The window a command opened beside the one it was typed in, and whether it has been active.
    QPointer<QWindow> opened_;
    QPointer<QWindow> from_;
    bool openedActive_ = false;
    QTimer patience_;
};

#ifdef QUORIX_HAVE_XCB
// A window manager that raises and focuses the window clicked takes each click first and lets
// the window have it only once it has done so; the keys typed meanwhile are not held back and
// reach the window before the click. The X server tells every program that asks, at once, that a
// button was pressed (XInput 2's raw events, which no grab holds back): the keys typed after that
// time wait for the click, when it was made over a window of the program. A raw press does not say
// where it was made, and the pointer may have gone elsewhere by the time the program reads it (a
// click on a title bar, the pointer moved over the window at once): where it was is followed from
// the X server's crossings of the program's windows, which reach the program in their order among
// the presses.
class ClickListener : public QAbstractNativeEventFilter {
public:
    static void install()
    {
        auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
        xcb_connection_t* c = x11 ? x11->connection() : nullptr;
        if (!c)
            return;
        static const char name[] = "XInputExtension";
        xcb_query_extension_reply_t* ext =
            xcb_query_extension_reply(c, xcb_query_extension(c, sizeof(name) - 1, name), nullptr);
        if (!ext)
            return;
        const bool present = ext->present;
        const uint8_t opcode = ext->major_opcode;
        std::free(ext);
        if (!present)
            return;
        xcb_screen_iterator_t screens = xcb_setup_roots_iterator(xcb_get_setup(c));
        if (screens.rem == 0)
            return;
        // XISelectEvents on the root window, for the master devices (the program's own choice of
        // events is made for all devices, and stays), the raw button presses only.
        struct Request {
            uint8_t major;
            uint8_t minor;
            uint16_t length;
            uint32_t window;
            uint16_t masks;
            uint16_t pad;
            uint16_t device;
            uint16_t maskLength;
            uint32_t mask;
        } request{0, XISelectEvents, 0, screens.data->root, 1, 0, XIAllMasterDevices, 1, 1u << XIRawButtonPress};
        static xcb_extension_t xinput{name, 0};
        const xcb_protocol_request_t protocol{1, &xinput, XISelectEvents, 1};
        iovec parts[3];
        parts[2].iov_base = &request;
        parts[2].iov_len = sizeof(request);
        xcb_send_request(c, 0, parts + 2, &protocol);
        xcb_flush(c);
        listen(opcode);
    }

    // Hears the X server's events as they reach the program, XInput being numbered `opcode`.
    static void listen(uint8_t opcode)
    {
        static ClickListener* listener = nullptr;
        if (listener) {
            listener->opcode_ = opcode;
            return;
        }
        listener = new ClickListener(opcode);
        qApp->installNativeEventFilter(listener);
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        const auto* bytes = static_cast<const char*>(message);
        const uint8_t kind = static_cast<const xcb_generic_event_t*>(message)->response_type & ~0x80;
        if (kind == XCB_ENTER_NOTIFY || kind == XCB_LEAVE_NOTIFY) {
            const auto* e = static_cast<const xcb_enter_notify_event_t*>(message);
            crossed(e->event, kind == XCB_ENTER_NOTIFY, e->mode, e->detail);
            return false;
        }
        const auto* event = static_cast<const xcb_ge_generic_event_t*>(message);
        if (kind != XCB_GE_GENERIC || event->extension != opcode_)
            return false;
        if (event->event_type == XIEnter || event->event_type == XILeave) {
            // XInput 2's crossing: its mode and detail follow the source device, then come the
            // root window and the window crossed.
            uint32_t window = 0;
            std::memcpy(&window, bytes + 24, sizeof(window));
            crossed(window, event->event_type == XIEnter, static_cast<uint8_t>(bytes[18]),
                    static_cast<uint8_t>(bytes[19]));
            return false;
        }
        if (event->event_type != XIRawButtonPress)
            return false;
        // The raw press: its time follows the type and the device, then the button. The wheel's
        // buttons (4 to 7) make no click.
        uint32_t time = 0;
        uint32_t button = 0;
        std::memcpy(&time, bytes + 12, sizeof(time));
        std::memcpy(&button, bytes + 16, sizeof(button));
        if (button >= 4 && button <= 7)
            return true;
        // Pressed over a window of the program (not its frame, nor another program's window).
        if (!pointerOverProgram())
            return true;
        clickAnnounced(time);
        return true;
    }

private:
    explicit ClickListener(uint8_t opcode) : opcode_(opcode) {}

    // The pointer went into a window of the program, or out of it. A crossing made by a grab (a
    // window manager that looks at a click first, a dropped list) moves nothing: the pointer stays
    // where it is. One into a window's child, or back from it, leaves it inside the window.
    void crossed(uint32_t window, bool entered, uint8_t mode, uint8_t detail)
    {
        if (mode == NotifyGrab || mode == NotifyPassiveGrab)
            return;
        if (entered)
            under_.insert(window);
        else if (detail != NotifyInferior)
            under_.erase(window);
    }

    // Whether the pointer is in a window of the program that is still shown.
    bool pointerOverProgram()
    {
        const QWindowList all = QGuiApplication::allWindows();
        std::erase_if(under_, [&all](uint32_t window) {
            return std::none_of(all.begin(), all.end(), [window](const QWindow* w) {
                return w->isVisible() && w->handle() && w->handle()->winId() == window;
            });
        });
        return !under_.empty();
    }

    // XInput 2 protocol numbers.
    static constexpr uint8_t XISelectEvents = 46;
    static constexpr uint16_t XIAllMasterDevices = 1;
    static constexpr uint16_t XIEnter = 7;
    static constexpr uint16_t XILeave = 8;
    static constexpr uint16_t XIRawButtonPress = 15;
    // Crossing modes and details: the core protocol's, and XInput 2's passive grab.
    static constexpr uint8_t NotifyGrab = 1;
    static constexpr uint8_t NotifyPassiveGrab = 4;
    static constexpr uint8_t NotifyInferior = 2;

    uint8_t opcode_;
    // The windows of the program the pointer is in.
    std::set<uint32_t> under_;
};
#endif

void listenForClicks()
{
#ifdef QUORIX_HAVE_XCB
    if (QGuiApplication::platformName() == QLatin1String("xcb"))
        ClickListener::install();
#endif
}

} // namespace

void selectWholeTextOnFocus(QWidget* box, ClickSelects clicks)
{
    if (!box || WholeText::of(box))
        return;
    InputGate::instance(); // it follows the clicks that reach the box
    if (auto* line = qobject_cast<QLineEdit*>(box))
        new WholeText(box, line, clicks);
    else if (auto* list = qobject_cast<QComboBox*>(box); list && list->lineEdit())
        new WholeText(box, list->lineEdit(), clicks);
    else if (auto* spin = qobject_cast<QAbstractSpinBox*>(box); spin && spin->findChild<QLineEdit*>())
        new WholeText(box, spin->findChild<QLineEdit*>(), clicks);
}

void selectWholeText(QLineEdit* box, const QFocusEvent* event)
{
    if (!box)
        return;
    markWholeText(box);
    if (focusComesBack(box, event))
        return;
    box->selectAll();
    if (event && event->reason() == Qt::MouseFocusReason)
        InputGate::instance().selectAfterClick(box);
}

void selectWholeTextAgain(QWidget* box)
{
    if (!box || !box->property(WholeTextMark).toBool())
        return;
    if (auto* line = qobject_cast<QLineEdit*>(box))
        line->selectAll();
    else if (auto* list = qobject_cast<QComboBox*>(box); list && list->lineEdit())
        list->lineEdit()->selectAll();
    else if (auto* spin = qobject_cast<QAbstractSpinBox*>(box))
        spin->selectAll();
}

void showBoxText(QLineEdit* box, const QString& text)
{
    if (!box || box->text() == text)
        return;
    const bool wholeSelected = box->hasFocus() && !box->text().isEmpty() && box->selectedText() == box->text();
    box->setText(text);
    if (wholeSelected)
        box->selectAll();
}

void beforeNextInput(QObject* context, std::function<void()> work, const char* event)
{
    if (!work)
        return;
    InputGate::instance().add(context, std::move(work), event);
}

void installHeldKeys()
{
    rememberFocusLeaving();
    HeldKeys::install();
}

bool hearXEvents(int xinputOpcode)
{
#ifdef QUORIX_HAVE_XCB
    if (!qApp)
        return false;
    ClickListener::listen(static_cast<uint8_t>(xinputOpcode));
    return true;
#else
    Q_UNUSED(xinputOpcode);
    return false;
#endif
}

void clickAnnounced(unsigned long time)
{
    if (HeldKeys* held = HeldKeys::existing())
        held->announceClick(time);
}

void keysFollowOpenedWindow(QWidget* window)
{
    if (HeldKeys* held = HeldKeys::existing(); held && window)
        held->openedBeside(window);
}

int heldKeys()
{
    const HeldKeys* h = HeldKeys::existing();
    return h ? h->held() : 0;
}

} // namespace kta
