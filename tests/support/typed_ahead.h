#pragma once
// Keys and clicks as a fast typist's reach the program. What is typed while the program is busy
// waits in the event queue, and then arrives all together: each key goes where the focus stands
// when its turn comes, as the window system delivers it (the active window, then its focus), and
// only after the keys already waiting does any work the program left for a later turn of the
// event loop run. Plain test key events, sent one by one with the queue emptied in between, never
// show what such work does to the keys typed ahead of it.
//
// Steps are queued with key(), type() and click(), and arrive when the event loop next runs
// (arrive() runs it until everything queued, and all it caused, is done).

#include <QAbstractItemView>
#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPersistentModelIndex>
#include <QPointer>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <QElapsedTimer>
#include <functional>
#include <memory>
#include <algorithm>
#include <qpa/qwindowsysteminterface.h>
#include <qpa/qwindowsysteminterface_p.h>
#include <utility>
#include <vector>

#include "input/typed_ahead.h"

namespace kta::test {

// The window shown and active, as an organiser meets it.
inline bool shownActive(QWidget* w)
{
    w->show();
    QApplication::setActiveWindow(w);
    return QTest::qWaitForWindowActive(w);
}

class TypedAhead : public QObject {
public:
    // A key pressed and released (a character key types its character).
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = QString())
    {
        queue([key, modifiers, text] {
            QWindow* window = focusWindow();
            if (!window)
                return;
            const QString typed = text.isEmpty() && modifiers == Qt::NoModifier ? textOf(key) : text;
            qt_handleKeyEvent(window, QEvent::KeyPress, key, modifiers, typed);
            if (QPointer<QWindow> still(window); still)
                qt_handleKeyEvent(window, QEvent::KeyRelease, key, modifiers, typed);
        });
    }
    // Each character of the text as its key.
    void type(const QString& text)
    {
        for (QChar c : text)
            key(keyOf(c), Qt::NoModifier, QString(c));
    }
    // Keys spelled in one text, for tables of cases: "\r" Enter, "\x1b" Escape, "\t" Tab, "↓"
    // Down, "↑" Up; any other character is typed.
    void spelled(const QString& keys)
    {
        for (QChar c : keys) {
            switch (c.unicode()) {
            case 0x1b: key(Qt::Key_Escape); break;
            case '\t': key(Qt::Key_Tab); break;
            case 0x2193: key(Qt::Key_Down); break;
            case 0x2191: key(Qt::Key_Up); break;
            default: type(QString(c)); break;
            }
        }
    }
    // A left click in the middle of the widget found when the click's turn comes (or at `at`, in
    // its own coordinates), as the window under it receives it, with the keys held (Ctrl) named.
    void click(std::function<QWidget*()> target, std::function<QPoint(QWidget*)> at = {},
               Qt::KeyboardModifiers held = Qt::NoModifier)
    {
        queue([target = std::move(target), at = std::move(at), held] {
            QWidget* w = target ? target() : nullptr;
            if (!w || !w->isVisible())
                return;
            QWidget* top = w->window();
            QWindow* window = top->windowHandle();
            if (!window)
                return;
            const QPoint local = w->mapTo(top, at ? at(w) : w->rect().center());
            const QPointF global = window->mapToGlobal(local);
            // On the clock of the keys, far enough from the last click not to make a double click.
            const ulong pressed = clickTime();
            qt_handleMouseEvent(window, local, global, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress,
                                held, pressed);
            if (QPointer<QWindow> still(window); still)
                qt_handleMouseEvent(window, local, global, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease,
                                    held, pressed + 1);
        });
    }
    // A left click in the middle of a cell (an entry of a list) of view, where it shows when the
    // click's turn comes.
    void clickCell(QAbstractItemView* view, const QModelIndex& cell, Qt::KeyboardModifiers held = Qt::NoModifier)
    {
        const QPointer<QAbstractItemView> v(view);
        const QPersistentModelIndex at(cell);
        click([v]() -> QWidget* { return v ? v->viewport() : nullptr; },
              [v, at](QWidget*) { return v && at.isValid() ? v->visualRect(at).center() : QPoint(); }, held);
    }
    // Anything else done in its turn among the keys (another computer writing, a timer's tick).
    void queue(std::function<void()> step)
    {
        ++queued_;
        QCoreApplication::postEvent(this, new Step(std::move(step)));
    }
    // Runs the event loop until every step queued has arrived and what they caused is done.
    void arrive()
    {
        for (int round = 0; round < 200 && (arrived_ < queued_ || round < 6); ++round) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    bool allArrived() const { return arrived_ == queued_; }

protected:
    bool event(QEvent* e) override
    {
        if (e->type() != StepType)
            return QObject::event(e);
        ++arrived_;
        if (auto* s = static_cast<Step*>(e); s->run)
            s->run();
        return true;
    }

private:
    static constexpr QEvent::Type StepType = static_cast<QEvent::Type>(QEvent::User + 941);
    struct Step : QEvent {
        explicit Step(std::function<void()> f) : QEvent(StepType), run(std::move(f)) {}
        std::function<void()> run;
    };

public:
    // The time of a click: on the window system's clock, which stamps the keys, and later than
    // any click before it by more than a double click's interval.
    static ulong clickTime()
    {
        const ulong now = static_cast<ulong>(QWindowSystemInterfacePrivate::eventTime.elapsed());
        const ulong t = std::max(now, static_cast<ulong>(QTest::lastMouseTimestamp) + QTest::mouseDoubleClickInterval + 2);
        QTest::lastMouseTimestamp = t + 1;
        return t;
    }
    static QWindow* focusWindow()
    {
        if (QWindow* w = QGuiApplication::focusWindow())
            return w;
        QWidget* active = QApplication::activeWindow();
        return active ? active->windowHandle() : nullptr;
    }
    static Qt::Key keyOf(QChar c)
    {
        switch (c.unicode()) {
        case '.': return Qt::Key_Period;
        case ',': return Qt::Key_Comma;
        case '+': return Qt::Key_Plus;
        case '-': return Qt::Key_Minus;
        case '*': return Qt::Key_Asterisk;
        case '/': return Qt::Key_Slash;
        case ' ': return Qt::Key_Space;
        case '\r': return Qt::Key_Return;
        default: break;
        }
        if (c.isDigit())
            return static_cast<Qt::Key>(Qt::Key_0 + c.digitValue());
        if (c.isLetter())
            return static_cast<Qt::Key>(Qt::Key_A + (c.toUpper().unicode() - 'A'));
        return Qt::Key_unknown;
    }
    static QString textOf(Qt::Key key)
    {
        switch (key) {
        case Qt::Key_Return: return QStringLiteral("\r");
        case Qt::Key_Enter: return QStringLiteral("\r");
        case Qt::Key_Backspace: return QStringLiteral("\b");
        case Qt::Key_Escape: return QStringLiteral("\x1b");
        case Qt::Key_Tab: return QStringLiteral("\t");
        default: break;
        }
        if (key >= Qt::Key_Space && key <= Qt::Key_AsciiTilde)
            return QString(QChar(static_cast<char16_t>(key >= Qt::Key_A && key <= Qt::Key_Z ? key + 32 : key)));
        return QString();
    }

private:
    int queued_ = 0;
    int arrived_ = 0;
};

// Keys as the desktop hands them over when they are typed faster than the program takes them:
// each goes to the window that has the keyboard as it is typed (the active window when the key is
// typed here, or the window named) and waits in the window system's queue with the others, whatever
// window the program opens or closes meanwhile. A window that a key opens gets none of them from
// the desktop until it is active: the program must give it the keys typed for it. Every key and
// click is stamped with the time it is typed, as the window system stamps them.
class DesktopKeys {
public:
    explicit DesktopKeys(QWindow* typedIn = nullptr) : window_(typedIn) {}

    // From now on the keys are typed into this window (the desktop gave it the keyboard).
    void typeInto(QWindow* window) { window_ = window; }

    // A key pressed and released (a character key types its character).
    void key(Qt::Key key, Qt::KeyboardModifiers modifiers = Qt::NoModifier, const QString& text = QString())
    {
        QWindow* window = window_ ? window_.data() : TypedAhead::focusWindow();
        if (!window)
            return;
        const QString typed = text.isEmpty() && modifiers == Qt::NoModifier ? TypedAhead::textOf(key) : text;
        QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
            window, stamp(), QEvent::KeyPress, key, modifiers, typed);
        QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
            window, stamp(), QEvent::KeyRelease, key, modifiers, typed);
    }
    // Each character of the text as its key.
    void type(const QString& text)
    {
        for (QChar c : text)
            key(TypedAhead::keyOf(c), Qt::NoModifier, QString(c));
    }
    // A key pressed and released twice, the second press `afterMs` after the first, as X11 hands
    // them over: Qt takes a release followed at once by a press of the same key for the keyboard's
    // repeat of a key held down, and marks that release and that press as repeats.
    void twiceAsRepeat(Qt::Key key, ulong afterMs)
    {
        QWindow* window = window_ ? window_.data() : TypedAhead::focusWindow();
        if (!window)
            return;
        const QString typed = TypedAhead::textOf(key);
        const auto hand = [&](ulong at, QEvent::Type type, bool repeat) {
            QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
                window, at, type, key, Qt::NoModifier, typed, repeat);
        };
        const ulong pressed = stamp();
        hand(pressed, QEvent::KeyPress, false);
        last_ = pressed + afterMs;
        hand(last_, QEvent::KeyRelease, true);
        hand(last_, QEvent::KeyPress, true);
        hand(stamp(), QEvent::KeyRelease, false);
    }

    // A left click in the middle of the widget, handed at once to its window. The clicks held back
    // go first, the pointer now over this widget.
    void click(QWidget* target)
    {
        letClicksGo(target);
        const Click c = clickOn(target);
        send(c, c.at);
    }
    // A click that the window manager takes first: made now, among the keys, but handed to the
    // window only as the next click is made (or letClicksGo() is called), after the keys typed
    // meanwhile, and with the pointer wherever it went meanwhile. `announced`: the desktop says at
    // once that the button was pressed (see kta::clickAnnounced).
    void heldClick(QWidget* target, bool announced = false)
    {
        letClicksGo(target);
        held_.push_back(clickOn(target));
        if (announced)
            kta::clickAnnounced(held_.back().time);
    }
    // The clicks held back are handed over, the pointer now over `pointer` (still where they were
    // made when none is named).
    void letClicksGo(QWidget* pointer = nullptr)
    {
        std::vector<Click> going;
        going.swap(held_);
        for (const Click& c : going) {
            // The press where it was made; its release where the pointer is now.
            QPointF releasedAt = c.at;
            if (pointer && pointer->window()->windowHandle() == c.window)
                releasedAt = QPointF(pointer->mapTo(pointer->window(), pointer->rect().center()));
            send(c, releasedAt);
        }
    }

    // Runs the event loop until every key handed over was taken and what it caused is done, or
    // `ms` milliseconds have passed. True when every key was taken.
    static bool arrive(int ms = 5000)
    {
        QElapsedTimer clock;
        clock.start();
        int quiet = 0;
        while (clock.elapsed() < ms) {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
            const bool idle = QWindowSystemInterface::windowSystemEventsQueued() == 0 && kta::heldKeys() == 0;
            quiet = idle ? quiet + 1 : 0;
            if (quiet >= 6)
                break;
        }
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return QWindowSystemInterface::windowSystemEventsQueued() == 0 && kta::heldKeys() == 0;
    }

private:
    struct Click {
        QPointer<QWindow> window;
        QPointF at;
        ulong time = 0;
    };

    ulong stamp()
    {
        const ulong now = static_cast<ulong>(QWindowSystemInterfacePrivate::eventTime.elapsed());
        last_ = std::max(now, last_ + 1);
        return last_;
    }
    Click clickOn(QWidget* target)
    {
        QWidget* top = target->window();
        const ulong t = std::max(stamp(), TypedAhead::clickTime());
        last_ = t + 1;
        return {top->windowHandle(), QPointF(target->mapTo(top, target->rect().center())), t};
    }
    static void send(const Click& c, QPointF releasedAt)
    {
        if (!c.window)
            return;
        QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::AsynchronousDelivery>(
            c.window, c.time, c.at, c.window->mapToGlobal(c.at), Qt::LeftButton, Qt::LeftButton,
            QEvent::MouseButtonPress);
        QWindowSystemInterface::handleMouseEvent<QWindowSystemInterface::AsynchronousDelivery>(
            c.window, c.time + 1, releasedAt, c.window->mapToGlobal(releasedAt), Qt::NoButton, Qt::LeftButton,
            QEvent::MouseButtonRelease);
    }

    QPointer<QWindow> window_;
    std::vector<Click> held_;
    ulong last_ = 0;
};


// Where the user goes before coming back to a window: another program (no window of this one is
// active meanwhile), or another window of this program.
enum class Away { OtherProgram, OtherWindow };

// The user goes away from `window` and comes back to it, as the desktop tells the program: the
// activation goes to another program or to another window, then back to `window`'s window.
inline void awayAndBack(QWidget* window, Away away = Away::OtherProgram)
{
    using Desktop = QWindowSystemInterface;
    QPointer<QWidget> top = window->window();
    std::unique_ptr<QWidget> other;
    if (away == Away::OtherWindow) {
        other = std::make_unique<QWidget>();
        other->setWindowTitle(QStringLiteral("another window"));
        other->show();
        Desktop::handleWindowActivated<Desktop::SynchronousDelivery>(other->windowHandle(), Qt::ActiveWindowFocusReason);
    } else {
        Desktop::handleWindowActivated<Desktop::SynchronousDelivery>(nullptr, Qt::ActiveWindowFocusReason);
    }
    QCoreApplication::processEvents();
    if (top)
        Desktop::handleWindowActivated<Desktop::SynchronousDelivery>(top->windowHandle(), Qt::ActiveWindowFocusReason);
    QCoreApplication::processEvents();
    other.reset();
    QCoreApplication::processEvents();
}

} // namespace kta::test
