#include "input/typed_ahead.h"

#include "input/focus_return.h"
#include "common/failure_guard.h"

#include <QAbstractEventDispatcher>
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
#include <QtGui/private/qguiapplication_p.h>
#include <deque>
#include <memory>
#include <qpa/qwindowsysteminterface.h>
#include <qpa/qwindowsysteminterface_p.h>
#include <utility>
#include <vector>

namespace kta {

namespace {

// Selects a box's whole text when it gets the focus and after the clicks of its rule. For an
// editable drop-down list the list takes the focus and its line takes the clicks.
class WholeText : public QObject {
public:
    WholeText(QWidget* box, QLineEdit* line, ClickSelects clicks) : QObject(box), line_(line), clicks_(clicks)
    {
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
    bool eventFilter(QObject*, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::FocusIn:
            line_->selectAll();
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
                line_->selectAll();
            clickFocus_ = false;
            break;
        default:
            break;
        }
        return false;
    }

private:
    QLineEdit* line_;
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
        if (works_.empty() && !clickBox_)
            return false;
        if (!works_.empty() && !flushing_ && isInput(event->type()))
            flush();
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

// The top-level window a key or click was handed to (the active one for a key handed to none).
QWindow* windowOf(const SystemInput* e)
{
    QWindow* w = e->nullWindow() ? QGuiApplication::focusWindow() : e->window.data();
    while (w && w->parent())
        w = w->parent();
    return w;
}

bool blocked(QWindow* w) { return w && QGuiApplicationPrivate::instance()->isWindowBlocked(w); }

// How long keys wait for the desktop to make their window active before the program does it.
constexpr int PatienceMs = 400;
// How long keys typed after an answer wait at most for the program to be back from the question.
constexpr int ReturnPatienceMs = 2000;

class HeldKeys : public QObject, public QWindowSystemEventHandler {
public:
    static HeldKeys* existing() { return holder().data(); }

    static void install()
    {
        if (holder() || !qApp)
            return;
        holder() = new HeldKeys(qApp);
        keepKeysOfClosedWindows();
        keepFocusInGridsOfClosedEditors();
        QWindowSystemInterfacePrivate::installWindowSystemEventHandler(holder());
        qApp->installEventFilter(holder());
    }

    int held() const { return static_cast<int>(held_.size()); }

    bool sendEvent(SystemEvent* e) override
    {
        if (!isKeyOrClick(e->type)) {
            QWindowSystemEventHandler::sendEvent(e);
            if (e->type == QWindowSystemInterfacePrivate::ActivatedWindow) {
                if (QWindow* active = QGuiApplication::focusWindow(); shown(active))
                    lastActive_ = active;
                release();
            }
            return true;
        }
        // Nothing overtakes a key held before it.
        if (!held_.empty()) {
            hold(e);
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
        QWindowSystemEventHandler::sendEvent(e);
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
    }

    static QPointer<HeldKeys>& holder()
    {
        static QPointer<HeldKeys> h;
        return h;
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
        if (!shown(to)) {
            // Typed into a window that has closed since (a question answered): the window active
            // now takes it, once there is one.
            if (!shown(active))
                return false;
            to = active;
        } else if (!shown(active)) {
            return false; // no window is active yet: one closed, the next is not active yet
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

    void hold(const SystemEvent* e)
    {
        if (SystemEvent* copy = copyOf(e))
            held_.emplace_back(copy);
        if (!patience_.isActive())
            patience_.start();
    }

    // The keys held go back to the head of the window system's queue, in order, and are routed
    // again as they come.
    void release()
    {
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
        if (waitingForReturn()) {
            patience_.start(); // the program is still busy with what an answer asked, for a while
            return;
        }
        QWindow* target = windowForHeld();
        if (!target) {
            // No window to take them: they go as they came (Qt drops what nothing takes).
            std::deque<std::unique_ptr<SystemEvent>> all;
            all.swap(held_);
            for (auto& e : all)
                QWindowSystemEventHandler::sendEvent(e.get());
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

    std::deque<std::unique_ptr<SystemEvent>> held_;
    std::vector<Below> below_;
    QList<QPointer<QWindow>> modalsWhenClosed_;
    int waiting_ = 0;
    QElapsedTimer waitingSince_;
    QPointer<QWindow> lastActive_;
    QPointer<QWindow> madeActive_;
    QTimer patience_;
};
} // namespace

void selectWholeTextOnFocus(QWidget* box, ClickSelects clicks)
{
    if (!box || WholeText::of(box))
        return;
    if (auto* line = qobject_cast<QLineEdit*>(box))
        new WholeText(box, line, clicks);
    else if (auto* list = qobject_cast<QComboBox*>(box); list && list->lineEdit())
        new WholeText(box, list->lineEdit(), clicks);
}

void selectWholeText(QLineEdit* box, const QFocusEvent* event)
{
    if (!box)
        return;
    box->selectAll();
    if (event && event->reason() == Qt::MouseFocusReason)
        InputGate::instance().selectAfterClick(box);
}

void beforeNextInput(QObject* context, std::function<void()> work, const char* event)
{
    if (!work)
        return;
    InputGate::instance().add(context, std::move(work), event);
}

void installHeldKeys() { HeldKeys::install(); }

int heldKeys()
{
    const HeldKeys* h = HeldKeys::existing();
    return h ? h->held() : 0;
}

} // namespace kta
