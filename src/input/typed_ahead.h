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
class QString;
class QWidget;
class QObject;

namespace kta {

// Which clicks select a box's whole text.
enum class ClickSelects {
    Focusing, // the click that gives the box the focus
    Every,    // every click (a box that asks for a new value whenever it is clicked)
};

// The box (a line box, an editable drop-down list's line, or a number box) selects its whole text
// whenever it gets the focus, in the focus change itself, so that the first key typed into it (one
// already waiting included) replaces that text. The focus it takes back as its window is active
// again (the user back from another program, a question or a popup) is no new entry: the text stays
// as the user left it (input/box_leaving.h). A click selects it too, once the click is done
// (the click would leave the caret where it landed). Other widgets are left as they are.
void selectWholeTextOnFocus(QWidget* box, ClickSelects clicks = ClickSelects::Focusing);

// The same rule, taken from a window's own event filter when the box gets the focus (event),
// the focus taken back included (nothing is selected then):
// the text is selected at once, and a click that gave the focus selects it again when it is done.
void selectWholeText(QLineEdit* box, const QFocusEvent* event);

// The program gives the focus to a box that holds it already (a command of its window done, a
// question that never took the keys away): no focus change comes, but the box is focused all the
// same, so a box under the rule above selects its whole text now, and the next key typed (one
// already waiting included) replaces it. Any other widget is left as it is.
void selectWholeTextAgain(QWidget* box);

// A value shown again in a box (its row read again, or the values other computers wrote shown): a
// box that holds that value already is left as it is, its selection and caret with it, so that the
// value the user has just entered the box to type over stays selected. Another value replaces the
// text, and is selected in turn where the whole old one was.
void showBoxText(QLineEdit* box, const QString& text);

// Work that cannot be done inside the event being handled (it may ask a question, or it moves
// the focus while a focus change is under way) runs as soon as that event is done, and always
// before the next key or click: when one is waiting already, the work runs first and the key or
// click then goes where the work left the focus. Works run in the order asked, each once, and
// none once its context is gone. A failure is logged under `event`.
void beforeNextInput(QObject* context, std::function<void()> work, const char* event = "beforeNextInput");

// Keys typed for a window that cannot take them yet. The desktop hands each key to the window
// that has the keyboard: when a key opens a question or a dialog, that stays the window under it
// until the desktop makes the new one active, and once a question closes it is the question's
// own window, or none, until the window under it is active again; Qt drops every key of a window
// under a question. With this rule installed (once, at the program's start and in the widget test
// suites), the keys typed for a question or a dialog not yet active are held and given to it, in
// order, as soon as it is active; the keys typed after its answer wait until the program is back
// from the question and go where the answer sent the focus; a question or dialog that closes gives
// the activation back to the window under it. No key is dropped: a window that stays inactive for
// long is made active by the program itself. The works waiting for the next input run before such
// a key goes anywhere, so that a question they ask gets the keys typed after it. Clicks wait behind
// held keys, so that nothing overtakes a key typed before it, and take their place among them by
// the time they were made: a window manager that looks at each click first (to raise and focus the
// window clicked) hands it to the program only once it is done, after the keys typed meanwhile,
// and with the pointer wherever it has gone since; a click's release with no move of the pointer
// since its press counts where the press was. A click the desktop gave to a dropped list or a menu
// closed since (by keys typed before the click) goes to the window under it. A key or click typed
// into a window while the program still handles one typed there before it (a command that lets the
// waiting events run while it works, and builds the window it opens) waits until that command is
// done or the window it opens waits for input: it belongs to that window, however long it takes to
// build. A window the program has closed is never made the active one: the desktop's word that a
// dropped list or a menu had the keyboard (its grab), come late once it has closed, leaves the keys
// with the window being typed in.
void installHeldKeys();

// The desktop says that a mouse button was pressed over a window of the program at `time` (on the
// clock that stamps the keys), before the window has the click. The keys stamped later wait for
// that click, so that they act after it; should it not come soon (it went elsewhere), they go on.
// On X11 the held keys hear of every press this way by themselves, from the X server, when it was
// made over a window of the program: a press on a window's frame or title bar, or on another
// program's window, never holds the keys, wherever the pointer has gone by the time the program
// hears of it.
void clickAnnounced(unsigned long time);

// The held keys hear the X server's events (XCB events, XInput being the extension numbered
// `xinputOpcode`) as they reach the program: the raw presses and the pointer's crossings of the
// program's windows. On X11 they do so by themselves; this is for the tests, which hand such
// events to the program as its X connection would. False where the program is built without X11.
bool hearXEvents(int xinputOpcode);

// A window that a command opens beside the window it was typed in (not a question or a dialog,
// which blocks that window): the desktop hands the keys typed after the command to the window
// they were typed in until it makes the new one active. They wait and go to the new window once
// it is active, as if typed after it opened; once it has been active and another window takes
// the activation, keys go where the desktop sends them again.
void keysFollowOpenedWindow(QWidget* window);

// How many keys and clicks are held now, waiting for their window.
int heldKeys();

} // namespace kta
