#pragma once
// Where a dialog stands when it opens: centred across the screen and a third of the way down.

class QWidget;

namespace kta {

// Left = (screen width - window width) / 2, Top = (screen height - window height) / 3.
void placeDialog(QWidget& dialog);

} // namespace kta
