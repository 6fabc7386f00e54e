#pragma once
// What the keys of a fast typist meet. Keys typed while the program works wait in the event
// queue and arrive together once it is done. Work left for a later turn of the event loop (a
// zero timer, a queued call) would run only after them, on a state they were not typed for: a
// text selected after its first key was typed, so that the second replaces it; a validation or
// a move of the focus after the keys meant for what follows it. The two rules here keep every
// key acting on the state it was typed for.

#include <functional>

class QFocusEvent;
class QLineEdit;
class QWidget;
class QObject;

namespace kta {

// Which clicks select a box's whole text.
enum class ClickSelects {
    Focusing, // the click that gives the box the focus
    Every,    // every click (a box that asks for a new value whenever it is clicked)
};

// The box (a line box, or an editable drop-down list's line) selects its whole text whenever it
// gets the focus, in the focus change itself, so that the first key typed into it (one already
// waiting included) replaces that text. A click selects it too, once the click is done (the
// click would leave the caret where it landed). Other widgets are left as they are.
void selectWholeTextOnFocus(QWidget* box, ClickSelects clicks = ClickSelects::Focusing);

// The same rule, taken from a window's own event filter when the box gets the focus (event):
// the text is selected at once, and a click that gave the focus selects it again when it is done.
void selectWholeText(QLineEdit* box, const QFocusEvent* event);

// Work that cannot be done inside the event being handled (it may ask a question, or it moves
// the focus while a focus change is under way) runs as soon as that event is done, and always
// before the next key or click: when one is waiting already, the work runs first and the key or
// click then goes where the work left the focus. Works run in the order asked, each once, and
// none once its context is gone. A failure is logged under `event`.
void beforeNextInput(QObject* context, std::function<void()> work, const char* event = "beforeNextInput");

} // namespace kta
