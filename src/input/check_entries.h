#pragma once
// One rule for every list of entries with a tick box each: a click anywhere on an entry (its text,
// any column of its line, as well as its small box) ticks or clears it, as the box does, each click
// however quickly it follows the one before; Space ticks or clears the current entry whatever
// column of its line is current; where the list's Enter is its own, Enter ticks or clears the
// current entry instead of pressing the window's default button.

class QAbstractItemView;

namespace kta {

void entriesToggleByClick(QAbstractItemView* list);
void entriesToggleByClickAndEnter(QAbstractItemView* list);

} // namespace kta
