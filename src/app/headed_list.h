#pragma once
// Drop-down lists with a line of headings above their entries, as the dropped lists of a grid's
// cells show the name of what they offer. The headings stand in the open list's own frame, so
// that the list grows by their height and every entry it shows without them is still shown.

#include <QStringList>

class QComboBox;

namespace kta {

// The open list of box shows `headings` above its entries, one per column: the first over the
// entries' text; with a second, that one over the last lastColumnTwips of the list's width (the
// column an abbreviation stands in, see showAbbreviationColumn). The box keeps its entries, its
// model and its keys; call it before anything else is set on the box's list.
void headDroppedList(QComboBox* box, const QStringList& headings, int lastColumnTwips = 0);

} // namespace kta
