#pragma once
// A box that completes what is typed into it from a list of values, one rule for every window:
// the first value that begins with the text typed (letters compared without regard to case) is
// taken as it stands, with the caret after the characters typed and the completed part selected,
// so that the next character typed replaces it. A value is thus stored spelled as the list spells
// it ("in" becomes INFANTIL, "club b" becomes CLUB B), never in a mix of the two.
// Delete or Backspace (Shift held or not) removes without completing: the next change of the
// text is left as it is, so that a completed part can be removed.

#include <QStringList>

class QLineEdit;

namespace kta {

// `box` completes from `values`, in their order, from now on; called again, it takes the new
// values (a window reading its lists again as the box gets the focus).
void completeTyping(QLineEdit* box, const QStringList& values);

} // namespace kta
