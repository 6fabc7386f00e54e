#pragma once
// A window's activation step: work its window does each time it becomes the active window, as
// the user meets it: when it first shows, when the user comes back to it from another program or
// from another window of the program, and when a window of the program it opened (a dialog, a
// picker) closes over it. A question or message answered over it, and the file, colour or font
// dialog or a progress box closing over it, is no new activation: the focus stays where the box
// found it, on the control that opened it (Qt makes the window under a closed box active again,
// which the windows' own rules never counted as coming back to them).
//
// The step runs once the activation is done, before any key typed meanwhile, so that the next key
// goes where the step leaves the focus. It never runs inside itself: an activation that the step
// causes (a list it drops down, a window it raises) does not run it again. Steps that ask
// questions do not belong here (a closing message box activates the window again on some
// desktops); this is for the focus and for what the window shows.
//
// For a window of its own (a dialog, a window of the program) and for a child window of the main
// window's area (it becomes active when the user picks it there, or when the main window becomes
// active with it as the active child).

#include <QObject>
#include <QPointer>
#include <functional>

class QWidget;

namespace kta {

void onEveryActivation(QWidget* window, std::function<void()> step);

// A command of the window holding `widget` that ends by putting the focus on a control of its own (takeBackFocus) has
// the last word on the focus. The step that the window owes for a window of the program that
// closed over it (a dialog the command opened) runs now, before that focus is given, as it ran on
// the old platform when the closing window gave the activation back at once; the activation that
// the desktop gives back later, once the command is over, does not run it again and so leaves the
// focus where the command put it. Nothing happens when no step is owed: the window is the active
// one with no step waiting, or it was last left for a question, a message or a file dialog.
void settleActivationStep(QWidget* widget);

// Where an activation of `window` comes from, for work that the window does only when the user
// comes back to it from another window of the program (a dialog or window of its own that closes
// or that the user leaves), and when it first becomes active. Coming back from another program is
// no such return, nor is a question, a message, the file dialog or a progress box closing over it:
// the old platform never activated the window again for those, and work hung on them (a list
// filled again, a choice put back to its first entry) would undo what the user chose meanwhile.
class ReturnsFromProgramWindows : public QObject {
public:
    explicit ReturnsFromProgramWindows(QWidget* window);

    // Asked as the window receives its activation (the watch sees it first): true when the user
    // comes back from another window of the program, or the window had not been left yet.
    bool due() const { return due_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QPointer<QWidget> window_;
    bool left_ = false;
    bool visitedProgramWindow_ = false;
    bool due_ = true;
};

} // namespace kta
