#pragma once
// Where a dialog places itself when it loads: centred across, a third of the way down.

class QWidget;

namespace kta {

// Left = (screen width - window width) / 2, Top = (screen height - window height) / 3.
void placeDialog(QWidget* window);

} // namespace kta
