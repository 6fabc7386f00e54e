#pragma once
// Where a dialog places itself when it loads: centred across, a third of the way down.

#include <QSize>
#include <QString>

class QWidget;

namespace kta {

// Left = (screen width - window width) / 2, Top = (screen height - window height) / 3; a window
// narrower than its caption is widened first, so that the title bar shows it whole.
void placeDialog(QWidget* window);

// A dialog with a fixed border: it takes the size its layout asks for (following its captions
// when the language changes), or at least atLeast when one is given, and can be neither
// resized nor maximised.
void fixDialogSize(QWidget* dialog, QSize atLeast = QSize());

// The width a window needs for its title bar to show its caption whole: the caption in the
// title font, with room for the icon and the buttons the window manager draws beside it.
int captionWidth(const QWidget* window);
int captionWidth(const QString& caption);

// A fixed border's title bar: no minimise or maximise button. The window manager draws those
// unless the window names its own buttons, so a window that named none keeps its title and
// close box and names them; where the manager minimises it all the same, it comes back at once.
void fixedBorder(QWidget* window);

} // namespace kta
