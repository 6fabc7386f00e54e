#pragma once
// Enter in the program's windows, one rule for all of them. It holds in every dialog of the
// program and in every other window (a child window of the main window's area, a window of its
// own) that names a default button. No button is a default of its own accord (Qt would make the
// first button of a dialog its default, so that Enter anywhere pressed it): a window has a
// default button only where it names one with nameDefaultButton(). Enter on a focused button
// presses that button. Enter that no control took for itself reaches the window: with a named
// default button Enter presses it; without one, Enter in an entry field (a text, number or date
// box, a drop-down list, an editable drop-down list, a tick or an option button) moves to the
// next field, and Enter in a grid or a list does only what the grid or list does with it. An
// editable drop-down list gives Enter to the rule with what it shows (its completion never
// changes it). Qt's own dialogs (message boxes, file, colour, font, progress) keep their own
// buttons.
//
// Escape in every window: with a drop-down list open (or a menu, a calendar, a completion), it
// closes that list and does nothing else; the window's own Escape (closing it) waits for the next.
//
// Access keys: a button's access key gives it the focus and presses it at once (Qt presses it
// 100 ms later, and keys typed meanwhile would act on the window as it was). So does the plain
// letter that answers a question (a message box's button letter typed without Alt). The
// same filter gives a child window of the main window's area its own access keys: while it has
// the focus, Alt and a letter that one of its controls shows goes to that control, before the
// main window's menu of the same letter (which Qt would otherwise open every other time). A key
// that several controls of the window with the focus show goes, at each press, to the next of
// them after the focus in the order of the fields (a page tab turns its page, a label or a frame
// gives the focus to its field, a button gets the focus). A page that is hidden has no access
// key: its letter acts as if the page's tab did not show it (Qt keeps it, and turned to the
// hidden page alone or every other time). A plain letter opens a menu only while the menus are
// walked by keys (after Alt): a menu bar left with the focus once its menus were closed takes no
// letter as a command.

#include <initializer_list>

class QDialog;
class QPushButton;
class QTabWidget;
class QWidget;

namespace kta {

// Installs the rules on the application, once (the program's start and the widget test suites),
// with the rules for leaving a grid by the keys (input/grid_leaving.h) and for the cell being
// typed (input/cell_keys.h), and the rule that a window acts only on keys typed on it
// (input/own_keys.h).
void installDialogKeys();

// Makes button the default of its window: Enter in the window presses it.
void nameDefaultButton(QPushButton* button);
// True for a button made the default with nameDefaultButton().
bool isNamedDefault(const QPushButton* button);

// Enter in an entry field: the focus moves from field to the next field of its window.
void moveToNextField(QWidget* field);
// A grid or list whose window says that Enter in it moves on to the next control, as in an
// entry field (once the grid or list has done what it does with Enter, if anything); a button
// of the kind (a colour swatch) moves on once Enter has pressed it.
void enterMovesOn(QWidget* control);
// Enter in field, the last field of a window that names no default button, presses button (its
// OK): the fields before it keep moving on with Enter, and a value typed next is not typed onto
// the button.
void enterPresses(QWidget* field, QPushButton* button);

// The first field of window in its order of fields gets the focus (nothing when it has none).
void focusFirstField(QWidget* window);

// The buttons come last in window's order of fields, in the order given, whenever they were made
// before the fields (the pages of a tab strip or of a wizard filled afterwards): from a page's
// tab the keys go into its fields, and from its last field (Tab, or Enter, which moves to the
// next field) on to the buttons.
void buttonsAfterFields(QWidget* window, std::initializer_list<QWidget*> buttons);

// Shows or hides a page's tab. A hidden tab is switched off too: Ctrl+Tab and Ctrl+Shift+Tab
// step over switched-off tabs only, so its page never comes up by the keys.
void showTab(QTabWidget* tabs, int index, bool shown);

// True for the dialogs the rule applies to: the program's own (Qt's dialogs, and the progress box,
// which has nothing to press, are left alone).
bool followsDialogKeys(const QDialog* dialog);
// A box the toolkit draws for the program (a question or message, the file, colour, font or input
// dialog, a progress box) rather than a window of the program's own.
bool isToolkitBox(const QWidget* window);

} // namespace kta
