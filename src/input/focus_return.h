#pragma once

#include <functional>
// A window taking the activation and the focus back once a window over it has closed (a dialog,
// a message box, the public display, a window it opened). Giving the focus to one of its boxes is
// not enough: a window manager need not make the window under a closed one active again (a message
// box closed just before the dialog under it leaves none active), and then every key typed next
// goes nowhere. The window asks the desktop for the activation itself; the box named gets the focus
// at once, or as soon as the window is active again.

class QWidget;
class QWindow;

namespace kta {

// The window holding `widget` asks to be the active window again; inside the main window's area,
// the child window holding it becomes the active child too. Nothing happens while a dialog of the
// program over that window is still open (it keeps the keys), nor for a hidden window.
void takeBackActivation(QWidget* widget);

// The same, and `widget` is the box with the focus in that window. A box that selects its whole
// text as it gets the focus (input/typed_ahead.h) selects it here too, also when it kept the focus.
void takeBackFocus(QWidget* widget);

// The keyboard goes to the window holding `widget` at once, without waiting for the desktop's
// window manager, where the desktop lets a program do so (on X11, a program whose window has the
// keyboard may give it to another of its windows); elsewhere, and while another program has the
// keyboard, nothing happens. For the window under a question or dialog about to close (`closing`),
// so that no key typed as it closes goes to no window at all: the keys the desktop had already sent
// to the closing window go to `widget`'s window too, even once the closing window is gone.
void giveKeyboardTo(QWidget* widget, const QWindow* closing = nullptr);

// From now on, a key the desktop sends to a window of the program that has closed since (a menu
// whose hold on the keyboard outlived it, a question answered, a dialog closed by Enter in its
// completion list) goes to the program's active window, or to the window that took the keyboard
// back from it (giveKeyboardTo), or, while none is active, to the question open on top or the
// window active last that is still shown, rather than nowhere. The keys come as X events, on X11
// only; installed with the held keys (input/typed_ahead.h).
void keepKeysOfClosedWindows();

// Work that needs its window to be the active one (a list dropped down in it, a question asked
// over it) runs once the window is active: at once when it is, else just after the desktop makes
// it active, before any key typed meanwhile. A list dropped down or a question opened before its
// window is active keeps the window behind it the active one, and the keys meant for it go there.
// The window asks for the activation; should the desktop not give it soon, the work runs all the
// same. It runs once, and not at all once the window is gone.
void onceActive(QWidget* window, std::function<void()> work, const char* event = "onceActive");

// Called first in the destructor of a window whose boxes answer their focus going (a box that
// finishes its editing as it loses the focus): a dialog hides itself as it is destroyed, and the
// box that loses the focus then would answer a window already half gone. The window stops hearing
// its boxes and lists before that.
void stopHearingBoxes(QWidget* window);

// From now on, a grid's cell editor that closes while its window is not the active one (a question
// its commit asked is still up, or the desktop has not given the window back yet) leaves that
// window's focus in the grid: the grid has the keys once the window is active again, rather than
// the window's first box. Installed with the held keys (input/typed_ahead.h).
void keepFocusInGridsOfClosedEditors();

} // namespace kta
