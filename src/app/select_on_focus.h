#pragma once
// Boxes whose whole text is selected as they get the focus. The selection is made inside the
// focus change itself, never from a timer or a queued call: a key typed ahead, already waiting
// when the focus arrives, then replaces the text as the user meant, where a selection made
// after it would have taken that key into the text and replaced it with the next one. A click
// that gives the box the focus selects the text again as it ends.

class QWidget;

namespace kta {

// A line box, or an editable drop-down list (its line is selected); once per box.
void selectAllOnFocus(QWidget* box);

} // namespace kta
