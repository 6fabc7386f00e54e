#include "input/focus_return.h"
#include "input/activation_step.h"
#include "input/program_wide.h"

#include "input/typed_ahead.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#ifdef QUORIX_HAVE_XCB
#include <QAbstractNativeEventFilter>
#include <QWindow>
#include <qpa/qplatformwindow.h>
#include <vector>
#include <xcb/xcb.h>
#endif

namespace kta {

namespace {

// Runs a work once its window is active (see onceActive).
class WhenActive : public QObject {
public:
    WhenActive(QWidget* window, std::function<void()> work, const char* event)
        : QObject(window), window_(window), work_(std::move(work)), event_(event)
    {
        window->installEventFilter(this);
        // The desktop is given a moment to activate the window before the work runs all the same.
        QTimer::singleShot(ActivationPatienceMs, this, [this] { run(); });
        takeBackActivation(window);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == window_ && event->type() == QEvent::WindowActivate)
            run();
        return false;
    }

private:
    static constexpr int ActivationPatienceMs = 400;

    void run()
    {
        if (done_)
            return;
        done_ = true;
        window_->removeEventFilter(this);
        // Once the activation is done, and before any key typed meanwhile.
        beforeNextInput(window_, std::move(work_), event_);
        deleteLater();
    }

    QWidget* window_;
    std::function<void()> work_;
    const char* event_;
    bool done_ = false;
};

} // namespace

void onceActive(QWidget* window, std::function<void()> work, const char* event)
{
    if (!window || !work)
        return;
    window = window->window();
    if (window->isActiveWindow()) {
        beforeNextInput(window, std::move(work), event);
        return;
    }
    new WhenActive(window, std::move(work), event);
}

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
    // A box that keeps the focus gets no focus change: its rules for getting the focus apply all
    // the same. So does the box a window not active now (a question over it just closed) holds as
    // its focus: given back with the activation, the focus only comes back to it, and its text,
    // shown again meanwhile, would stay unselected. Another box of such a window gets its focus
    // change as the window is active again.
    const bool kept = widget->hasFocus() || widget->window()->focusWidget() == widget;
    // The command's focus is the last word: a step owed for a window that closed over this one
    // runs before it, not once the desktop gives the window back.
    settleActivationStep(widget);
    takeBackActivation(widget);
    widget->setFocus(Qt::OtherFocusReason);
    if (kept)
        selectWholeTextAgain(widget);
}

#ifdef QUORIX_HAVE_XCB
namespace {

// Keys the desktop sent to a window of the program that has closed since: Qt drops a key whose
// window is gone. They go to the window that took the keyboard back from it.
class KeysOfClosedWindows : public QAbstractNativeEventFilter {
public:
    static KeysOfClosedWindows& instance()
    {
        static KeysOfClosedWindows* filter = [] {
            auto* f = new KeysOfClosedWindows;
            qApp->installNativeEventFilter(f);
            return f;
        }();
        return *filter;
    }

    void redirect(xcb_window_t closing, QWidget* to)
    {
        std::erase_if(closed_, [closing](const Closed& c) { return c.window == closing || !c.to; });
        closed_.push_back({closing, to});
        if (closed_.size() > 16)
            closed_.erase(closed_.begin());
    }

    bool nativeEventFilter(const QByteArray& type, void* message, qintptr*) override
    {
        if (type != "xcb_generic_event_t")
            return false;
        auto* event = static_cast<xcb_generic_event_t*>(message);
        const int kind = event->response_type & ~0x80;
        if (kind != XCB_KEY_PRESS && kind != XCB_KEY_RELEASE)
            return false;
        auto* key = reinterpret_cast<xcb_key_press_event_t*>(event);
        if (stillThere(key->event))
            return false;
        QWidget* to = nullptr;
        for (const Closed& c : closed_)
            if (c.window == key->event && c.to && c.to->isVisible())
                to = c.to->window();
        // A window the program has closed since (a menu whose grab still held the keyboard as it
        // was closed, a dropped list): the active window takes the key. Just after a dropped list
        // closes no window of the program counts as active yet (the list had it): the window it
        // belonged to takes the key, and the held keys give it on once that window is active.
        QWindow* active = QGuiApplication::focusWindow();
        if (!active || !active->handle())
            active = windowForKeys();
        const xcb_window_t target = to ? static_cast<xcb_window_t>(to->winId())
                                    : active && active->handle() ? static_cast<xcb_window_t>(active->handle()->winId())
                                                                 : XCB_NONE;
        if (target != XCB_NONE) {
            key->event = target;
            key->child = XCB_NONE;
        }
        return false;
    }

private:
    KeysOfClosedWindows()
    {
        QObject::connect(qGuiApp, &QGuiApplication::focusWindowChanged, qGuiApp,
                         [this](QWindow* window) { noteActive(window); });
        noteActive(QGuiApplication::focusWindow());
    }

    // The windows active lately, the latest last; a list or menu that had the keys is none of them.
    void noteActive(QWindow* window)
    {
        if (!window || window->type() == Qt::Popup || window->type() == Qt::ToolTip)
            return;
        std::erase_if(lastActive_, [window](const QPointer<QWindow>& w) { return !w || w == window; });
        lastActive_.push_back(window);
        if (lastActive_.size() > RememberedWindows)
            lastActive_.erase(lastActive_.begin());
    }

    // The window that takes keys while none is active: the question or dialog open on top, else
    // the last window active before the list or menu that had the keys and still on the screen. A
    // dialog closed by Enter in its completion list (the file name box of the open dialog) is gone
    // with that list: the window under it, active before it, takes the keys typed after the Enter.
    QWindow* windowForKeys() const
    {
        if (QWindow* top = QGuiApplication::modalWindow(); top && top->isVisible())
            return top;
        for (auto w = lastActive_.rbegin(); w != lastActive_.rend(); ++w)
            if (*w && (*w)->isVisible())
                return *w;
        return nullptr;
    }

    static bool stillThere(xcb_window_t window)
    {
        for (QWindow* w : QGuiApplication::allWindows())
            if (w->handle() && w->handle()->winId() == window)
                return true;
        return false;
    }

    struct Closed {
        xcb_window_t window;
        QPointer<QWidget> to;
    };
    static constexpr size_t RememberedWindows = 8;

    std::vector<Closed> closed_;
    std::vector<QPointer<QWindow>> lastActive_;
};

} // namespace
#endif

void keepKeysOfClosedWindows()
{
#ifdef QUORIX_HAVE_XCB
    // Only X11 hands the program the X events it reads; elsewhere it hears none.
    if (qApp)
        KeysOfClosedWindows::instance();
#endif
}

void giveKeyboardTo(QWidget* widget, const QWindow* closing)
{
#ifdef QUORIX_HAVE_XCB
    if (!widget || QGuiApplication::platformName() != QLatin1String("xcb"))
        return;
    QWidget* window = widget->window();
    if (!window->isVisible() || window->isMinimized() || !window->windowHandle())
        return;
    if (closing && closing->handle())
        KeysOfClosedWindows::instance().redirect(static_cast<xcb_window_t>(closing->handle()->winId()), window);
    if (QGuiApplication::applicationState() != Qt::ApplicationActive)
        return;
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* connection = x11 ? x11->connection() : nullptr;
    if (!connection)
        return;
    xcb_set_input_focus(connection, XCB_INPUT_FOCUS_PARENT, static_cast<xcb_window_t>(window->winId()),
                        XCB_CURRENT_TIME);
    xcb_flush(connection);
#else
    Q_UNUSED(widget);
    Q_UNUSED(closing);
#endif
}

void stopHearingBoxes(QWidget* window)
{
    for (QObject* child : window->findChildren<QObject*>())
        QObject::disconnect(child, nullptr, window, nullptr);
}

namespace {

// Watches every widget hidden: a cell editor closed while its window is not active hands that
// window's focus to its grid.
class GridsKeepFocus : public QObject {
public:
    explicit GridsKeepFocus(QObject* parent) : QObject(parent) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Hide && watched->isWidgetType())
            keepInGrid(static_cast<QWidget*>(watched));
        return false;
    }

private:
    static void keepInGrid(QWidget* closed)
    {
        if (closed->isWindow())
            return;
        QWidget* window = closed->window();
        // In the active window Qt itself moves the focus on (the grid takes it back from its
        // editor); a window left with no focus would give it to its first box once active again.
        if (window->isActiveWindow() || !window->isVisible())
            return;
        QWidget* focus = window->focusWidget();
        if (!focus || (focus != closed && !closed->isAncestorOf(focus)))
            return;
        for (QWidget* p = closed->parentWidget(); p && p != window; p = p->parentWidget()) {
            if (auto* grid = qobject_cast<QAbstractItemView*>(p)) {
                if (grid->isVisible() && grid->isEnabled() && grid->focusPolicy() != Qt::NoFocus)
                    grid->setFocus(Qt::OtherFocusReason);
                return;
            }
        }
    }
};

} // namespace

void keepFocusInGridsOfClosedEditors()
{
    installProgramWide<GridsKeepFocus>();
}

} // namespace kta
