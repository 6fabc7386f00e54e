#include "input/activation_step.h"

#include "input/dialog_keys.h"
#include "input/typed_ahead.h"

#include <QApplication>
#include <QEvent>
#include <QGuiApplication>
#include <QWindow>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <utility>

namespace kta {

namespace {

// A window the old platform drew for the program rather than a window of the program's own: the
// questions and messages, the file, colour and font dialogs, the progress boxes, and the lists
// and menus that drop down from a window (a completer's list in the file dialog among them).
bool standsForTheDesktop(const QWidget* w)
{
    return w->windowType() == Qt::Popup || w->windowType() == Qt::ToolTip || isToolkitBox(w);
}

class ActivationStep : public QObject {
public:
    static constexpr const char* Name = "kta_activation_step";

    ActivationStep(QWidget* window, std::function<void()> step)
        : QObject(window), window_(window), step_(std::move(step))
    {
        setObjectName(QString::fromLatin1(Name));
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != window_)
            return false;
        switch (event->type()) {
        case QEvent::Show:
            watchChildWindow();
            break;
        case QEvent::WindowDeactivate: {
            skipNext_ = false;
            left_ = true;
            // A question, a message, the file, colour or font dialog or a progress box over the
            // window: closing it gives the window back, which is no coming back to it (the focus
            // stays on the control that opened it). The box is the window taking the activation,
            // or the modal one on top (the desktop may make it active only later).
            auto overBox = [this](const QWidget* over) { return over && over != window_ && standsForTheDesktop(over); };
            overDesktopBox_ = overBox(QApplication::activeWindow()) || overBox(QApplication::activeModalWidget());
            break;
        }
        case QEvent::WindowActivate: {
            watchChildWindow();
            // Both read and cleared: the activation answers the one leaving.
            const bool overBox = std::exchange(overDesktopBox_, false);
            if (std::exchange(skipNext_, false) || overBox)
                break;
            // A child window of the main window's area hears every activation of the main window:
            // it is its own only while it is the area's active child.
            if (childLeftInArea())
                break;
            schedule();
            break;
        }
        default:
            break;
        }
        return false;
    }

public:
    void settle()
    {
        if (running_ || !window_->isVisible())
            return;
        const bool active = window_->isActiveWindow();
        const bool owed = pending_ || (!active && !overDesktopBox_ && left_ && !childLeftInArea());
        if (!owed)
            return;
        // The step waiting for its turn, if any, is this one: it does not run a second time.
        pending_ = false;
        ++round_;
        if (!active)
            skipNext_ = true;
        runStep();
    }

private:
    void watchChildWindow()
    {
        if (child_)
            return;
        for (QWidget* w = window_->parentWidget(); w; w = w->parentWidget())
            if (auto* sub = qobject_cast<QMdiSubWindow*>(w)) {
                child_ = sub;
                // Picked in the area while the main window is active already.
                connect(sub, &QMdiSubWindow::aboutToActivate, this, [this] {
                    if (window_->window()->isActiveWindow())
                        schedule();
                });
                return;
            }
    }

    void schedule()
    {
        if (pending_ || running_)
            return;
        pending_ = true;
        beforeNextInput(
            window_,
            [this, round = round_] {
                if (round != round_)
                    return; // run already, by the command that settled it
                pending_ = false;
                if (window_->isVisible())
                    runStep();
            },
            "activation step");
    }

    void runStep()
    {
        struct Running {
            bool& flag;
            ~Running() { flag = false; }
        } running{running_};
        running_ = true;
        step_();
    }

    // A child window of the main window's area that is not the area's active child.
    bool childLeftInArea() const { return child_ && child_->mdiArea() && child_->mdiArea()->activeSubWindow() != child_; }

    QWidget* window_;
    std::function<void()> step_;
    QPointer<QMdiSubWindow> child_;
    bool overDesktopBox_ = false;
    bool pending_ = false;
    bool running_ = false;
    bool left_ = false;     // the window has been left at least once
    bool skipNext_ = false; // the step owed for the next activation has run already
    int round_ = 0;
};

} // namespace

void onEveryActivation(QWidget* window, std::function<void()> step)
{
    if (window && step)
        new ActivationStep(window, std::move(step));
}

void settleActivationStep(QWidget* widget)
{
    // The steps of the window holding `widget`, and of the child window of the main window's area
    // on the way up.
    for (QWidget* w = widget; w; w = w->isWindow() ? nullptr : w->parentWidget())
        for (QObject* step : w->findChildren<QObject*>(QString::fromLatin1(ActivationStep::Name),
                                                       Qt::FindDirectChildrenOnly))
            static_cast<ActivationStep*>(step)->settle();
}


ReturnsFromProgramWindows::ReturnsFromProgramWindows(QWidget* window) : QObject(window), window_(window)
{
    window->installEventFilter(this);
    // Each window that takes the keyboard while this one is left: another window of the program
    // counts, another program's (no window of this program has the keyboard then) does not.
    connect(qGuiApp, &QGuiApplication::focusWindowChanged, this, [this](QWindow* focused) {
        if (!left_ || !focused || !window_)
            return;
        for (const QWidget* w : QApplication::topLevelWidgets())
            if (w->windowHandle() == focused && w != window_ && !standsForTheDesktop(w))
                visitedProgramWindow_ = true;
    });
}

bool ReturnsFromProgramWindows::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != window_)
        return false;
    if (event->type() == QEvent::WindowDeactivate) {
        left_ = true;
        visitedProgramWindow_ = false;
    } else if (event->type() == QEvent::WindowActivate) {
        due_ = !left_ || visitedProgramWindow_;
        left_ = false;
        visitedProgramWindow_ = false;
    }
    return false;
}

} // namespace kta
