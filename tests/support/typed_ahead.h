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

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QPointer>
#include <QTest>
#include <QWidget>
#include <QWindow>
#include <QElapsedTimer>
#include <functional>
#include <qpa/qwindowsysteminterface.h>
#include <utility>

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
    // A left click in the middle of the widget found when the click's turn comes (or at `at`, in
    // its own coordinates), as the window under it receives it.
    void click(std::function<QWidget*()> target, std::function<QPoint(QWidget*)> at = {})
    {
        queue([target = std::move(target), at = std::move(at)] {
            QWidget* w = target ? target() : nullptr;
            if (!w || !w->isVisible())
                return;
            QWidget* top = w->window();
            QWindow* window = top->windowHandle();
            if (!window)
                return;
            const QPoint local = w->mapTo(top, at ? at(w) : w->rect().center());
            const QPointF global = window->mapToGlobal(local);
            QTest::lastMouseTimestamp += QTest::mouseDoubleClickInterval;
            qt_handleMouseEvent(window, local, global, Qt::LeftButton, Qt::LeftButton, QEvent::MouseButtonPress,
                                Qt::NoModifier, ++QTest::lastMouseTimestamp);
            if (QPointer<QWindow> still(window); still)
                qt_handleMouseEvent(window, local, global, Qt::NoButton, Qt::LeftButton, QEvent::MouseButtonRelease,
                                    Qt::NoModifier, ++QTest::lastMouseTimestamp);
        });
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
// the desktop until it is active: the program must give it the keys typed for it.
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
            window, QEvent::KeyPress, key, modifiers, typed);
        QWindowSystemInterface::handleKeyEvent<QWindowSystemInterface::AsynchronousDelivery>(
            window, QEvent::KeyRelease, key, modifiers, typed);
    }
    // Each character of the text as its key.
    void type(const QString& text)
    {
        for (QChar c : text)
            key(TypedAhead::keyOf(c), Qt::NoModifier, QString(c));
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
    QPointer<QWindow> window_;
};

} // namespace kta::test
