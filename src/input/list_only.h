#pragma once
// A drop-down list whose entry is picked from its list only: no character typed picks an entry,
// in the closed box nor in its dropped list, where the list's own search would move the highlight
// to the next entry beginning with it and Enter would then take that entry. The keys that open the
// list (Space, F4, Alt+Down), move in it, take the entry highlighted (Enter), leave or close pass.

class QComboBox;

namespace kta {

void pickFromListOnly(QComboBox* box);
// The same in the dropped list alone: no character looks an entry up there, and the closed box
// keeps its own keys (a value may be typed into an editable box).
void pickFromDroppedListOnly(QComboBox* box);

} // namespace kta
