#pragma once
// The drop-down list of a grid cell's editor. Dropped down, the list takes the keys itself, and
// Tab and Backtab would be swallowed by it: the operator's "pick, Tab, next value" would never
// reach the next column. Tab and Backtab in a dropped list take the value highlighted, close the
// list and leave the cell just as they do from the closed box; Escape closes the list keeping
// the box's value.
//
// A pick from the dropped list (Enter on an entry, or a click) is the cell's at once: the entry
// is stored and the editor closed as the list closes. Left open on the pick, the editor would
// take the key typed next: the arrow that goes on to the next line would step the closed box to
// the entry after the one picked, and that one would be stored.

#include <functional>

class QAbstractItemDelegate;
class QComboBox;

namespace kta::cellLists {

// Lets Tab and Backtab through the dropped list of `box`, a grid cell's editor. Owned by the box.
void passTabs(QComboBox* box);

// Stores each pick from the dropped list of `box`, a grid cell's editor, at once: `delegate`
// stores the box's entry (its setModelData) and closes the editor. The keys of the closed box are
// left as they are. Owned by the box.
void storeEachPick(QComboBox* box, QAbstractItemDelegate* delegate);
// The same with the cell's own way of taking the pick (an editor closed first, then a rule run on
// the entry picked): `take` runs once per pick, with the box on the entry picked.
void storeEachPick(QComboBox* box, std::function<void()> take);

} // namespace kta::cellLists
