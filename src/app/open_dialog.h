#pragma once
// The window side of opening a file: the open dialog of the mode, then the opening itself.

#include "app/open_file.h"

class QWidget;

namespace kta {

// Shows the open dialog (title and filter of the mode, starting in startFolder) and hands the
// chosen file to OBRIRCOMPETICIO. The start folder becomes the chosen path; a cancelled
// dialog leaves it as it was.
OpenOutcome openWithDialog(QWidget* parent, OpenMode mode, ProgramState& st, const OpenHooks& hooks,
                           QString& startFolder);

} // namespace kta
