#pragma once
// A window taking the activation and the focus back once a window over it has closed (a dialog,
// a message box, the public display, a window it opened). Giving the focus to one of its boxes is
// not enough: a window manager need not make the window under a closed one active again (a message
// box closed just before the dialog under it leaves none active), and then every key typed next
// goes nowhere. The window asks the desktop for the activation itself; the box named gets the focus
// at once, or as soon as the window is active again.

class QWidget;

namespace kta {

// The window holding `widget` asks to be the active window again; inside the main window's area,
// the child window holding it becomes the active child too. Nothing happens while a dialog of the
// program over that window is still open (it keeps the keys), nor for a hidden window.
void takeBackActivation(QWidget* widget);

// The same, and `widget` is the box with the focus in that window.
void takeBackFocus(QWidget* widget);

// From now on, whenever a dialog or a message box shown over `window` closes, whatever opened it,
// `window` takes the activation back as above (a window whose activation does the work of its
// return: the organizer's, say).
void takeBackActivationAfterDialogs(QWidget* window);

} // namespace kta
