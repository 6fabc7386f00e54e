#pragma once
// The drop-down list of a grid cell's editor. Dropped down, the list takes the keys itself, and
// Tab and Backtab would be swallowed by it: the operator's "pick, Tab, next value" would never
// reach the next column. Tab and Backtab in a dropped list take the value highlighted, close the
// list and leave the cell just as they do from the closed box; Escape closes the list keeping
// the box's value.

class QComboBox;

namespace kta::cellLists {

// Lets Tab and Backtab through the dropped list of `box`, a grid cell's editor. Owned by the box.
void passTabs(QComboBox* box);

} // namespace kta::cellLists
