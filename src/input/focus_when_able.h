#pragma once
// The focus given to a box that cannot take it yet. Qt drops the focus given to a disabled box,
// and a hidden box would take the keys unseen: a command that names the box to type in next
// before the step that enables or shows it (a tick that enables the name box beside it, a page
// that shows it) leaves the focus where it was, and what the user types next goes elsewhere.
// Such a command asks through focusWhenAble: the box takes the focus at once when it can, or as
// soon as it is enabled and shown, before the user's next key or click (the command's own steps
// run first; a key or a click that arrives while the box still cannot take it ends the request,
// so that a box enabled later by something else never takes the focus unasked).

class QWidget;

namespace kta {

void focusWhenAble(QWidget* box);

// True when box can take the focus now: enabled, and shown (or in a window not shown yet, which
// gives it the focus as it shows).
bool canTakeFocus(const QWidget* box);

// A button greyed by its own command (Apply, once what it applies is stored) loses the focus it
// took by its click or access key, and Qt passes it on to the next control in the window, where
// the next key acts unasked (an arrow turning the window's pages). With this, such a button gives
// the focus back to the control that had it before the button took it.
void focusBackWhenGreyed(QWidget* button);

} // namespace kta
