#pragma once
// Enter in the program's dialogs, one rule for all of them. No button is a default of its own
// accord (Qt would make the first button of a dialog its default, so that Enter anywhere
// pressed it): a dialog has a default button only where its window names one with
// nameDefaultButton(). Enter on a focused button presses that button. Enter that no control
// took for itself reaches the dialog: with a named default button Enter presses it; without
// one, Enter in an entry field (a text, number or date box, a drop-down list, a tick or an
// option button) moves to the next field, and Enter in a grid or a list does only what the
// grid or list does with it. Qt's own dialogs (message boxes, file, colour, font, progress)
// keep their own buttons.

class QDialog;
class QPushButton;
class QWidget;

namespace kta {

// Installs the rule on the application, once (the program's start and the widget test suites).
void installDialogKeys();

// Makes button the default of its dialog: Enter in the dialog presses it.
void nameDefaultButton(QPushButton* button);
// True for a button made the default with nameDefaultButton().
bool isNamedDefault(const QPushButton* button);

// Enter in an entry field: the focus moves from field to the next field of its window.
void moveToNextField(QWidget* field);
// A grid or list whose window says that Enter in it moves on to the next control, as in an
// entry field (once the grid or list has done what it does with Enter, if anything).
void enterMovesOn(QWidget* control);

// True for the dialogs the rule applies to: the program's own (Qt's dialogs are left alone).
bool followsDialogKeys(const QDialog* dialog);

} // namespace kta
