#pragma once
// Boxes whose whole text is selected as they get the focus. The selection is made inside the
// focus change itself, never from a timer or a queued call: a key typed ahead, already waiting
// when the focus arrives, then replaces the text as the user meant, where a selection made
// after it would have taken that key into the text and replaced it with the next one. A click
// that gives the box the focus selects the text again as it ends.

class QEvent;
class QObject;
class QWidget;

namespace kta {

// A line box, or an editable drop-down list (its line is selected); once per box.
void selectAllOnFocus(QWidget* box);

// The same for a window whose own event filter already watches the box: called from that
// filter with each event of the box (it only looks at the focus and the click's end).
void selectOnFocusEvent(QObject* box, QEvent* event);

} // namespace kta
