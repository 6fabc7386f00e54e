#pragma once
// A label enabled and disabled with the box it names, one rule for every window: whatever
// changes the box's state (the window's own code, a frame or tab around it disabled) the label
// follows at once, so that a box the user cannot reach never stands under a label that reads as
// available.

class QLabel;
class QWidget;

namespace kta {

// `label` follows `box` from now on (and takes its state at once).
void labelFollows(QLabel* label, QWidget* box);
// The labels whose buddy is `box` (a form layout's label of its field among them) follow it.
void labelFollows(QWidget* box);

} // namespace kta
