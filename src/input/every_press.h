#pragma once
// Every press counts, in every control that acts on each press of the mouse button (a counter's
// caption, a caption that turns something over, a cell whose click is a command): a press that
// comes within the double-click time of the one before, at the same place, is made a double click
// by the platform, and a control that only listens for presses would lose it. The controls that
// act on a press take the double click as the press it is.
// - everyPressCounts, for a control whose window acts on its presses (a filter on the press): the
//   double click reaches the control, and every filter on it, as a press, and nothing takes it as
//   a double click.
// - everyTickPressCounts, for a grid with tick boxes: a quick second press on a tick box turns it
//   again, as a slow one would; a double click anywhere else in the grid keeps its meaning (it
//   opens a cell, or the entry whose text is beside the box).
// - The grids and lists whose click on a cell is a command (onCellPress) and whose double click
//   opens nothing take their quick second click as a click: see list_choice.h.
// Qt's own buttons, tool buttons, spin boxes' steps and check boxes already take a double click
// as a press.

class QAbstractItemView;
class QWidget;

namespace kta {

void everyPressCounts(QWidget* control);
void everyTickPressCounts(QAbstractItemView* grid);

} // namespace kta
