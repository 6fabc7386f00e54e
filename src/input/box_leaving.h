#pragma once
// Leaving a box and entering it, as the user does it. Going to another program (or to a question,
// a popup menu or a dropped list over the window) and coming back takes the focus from the box and
// gives it back, but the user has neither left the box nor entered it again: what was typed there
// stays as it was, unchecked and untidied, and the next key goes on from where the typing stopped.
// The box's leaving step runs when the user leaves it by a move of their own (Tab, a click
// elsewhere, Enter, a key that sends the focus on, the window closing), and its whole text is
// selected when the user enters it (input/typed_ahead.h), never for the window's activation alone.

#include <functional>

class QEvent;
class QFocusEvent;
class QKeyEvent;
class QLineEdit;
class QObject;
class QWidget;

namespace kta {

// Whether a focus event (its FocusIn or FocusOut) only follows the window's activation: the
// window lost the activation or took it back, or a popup opened or closed over it. A window that
// closes takes the focus from its box for good: its box is left (see leftForGood below).
bool focusByActivation(const QFocusEvent* event);

// Whether `box` lost the focus last only by its window losing the activation while it stayed
// shown. From the first use of the rules here on (the rules of typed_ahead.h use them).
bool leftByActivation(const QWidget* box);

// Whether `box` takes back the focus it lost only by its window losing the activation (event: its
// FocusIn): no entry of the user's. The focus a window gives its box as it first shows, or that the
// program gave another box while the window was not active, is an entry.
bool focusComesBack(const QWidget* box, const QFocusEvent* event);

// Whether `box`, losing the focus (event: its FocusOut), is left by the user: any move of the
// focus but the window losing the activation while it stays shown.
bool leftForGood(const QWidget* box, const QFocusEvent* event);

// The box's leaving step: run when its editing is finished (Enter, or the focus going) by the
// user's own move, and not when the focus went only because the window lost the activation (the
// step runs when the user leaves the box after coming back). The connection is `context`'s: it
// ends with it, and with stopHearingBoxes(context) (input/focus_return.h).
void onLeaving(QLineEdit* box, QObject* context, std::function<void()> step);

// The arrows of boxes that follow one another (a record card, the cells along a grid's row): Right
// with the caret after the last character leaves the box for the next one, Left with the caret
// before the first for the previous one, an arrow with Shift or Control never. A box entered has its
// whole text selected: the first arrow only puts the caret at that end of the text, as in any box,
// and the next one leaves, so that what is typed after an arrow goes on with the text the user came
// to, never replacing the whole text of the box beyond.
enum class ArrowLeaving { Stays, ToNext, ToPrevious };
ArrowLeaving arrowLeaving(const QLineEdit* box, const QKeyEvent* key);

// Installs the memory of how each widget lost the focus; the functions above do it themselves, the
// program does it at its start so that it knows from the first focus change.
void rememberFocusLeaving();

} // namespace kta
