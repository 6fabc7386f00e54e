#pragma once
// The window side of opening a file: the open dialog of the mode, then the opening itself;
// and the program's save dialog.

#include "app/open_file.h"

class QWidget;

namespace kta {

// The folder an open or save dialog starts in: the start folder itself, or the folder of the
// file chosen there last time, or the nearest folder above it that still exists, so that the
// dialog's file name always starts empty.
QString dialogStartFolder(const QString& startFolder);

// Shows the open dialog (title and filter of the mode, starting in the folder of
// startFolder with an empty file name) and hands the chosen file to OBRIRCOMPETICIO. The
// start folder becomes the chosen path; a cancelled dialog leaves it as it was.
OpenOutcome openWithDialog(QWidget* parent, OpenMode mode, ProgramState& st, const OpenHooks& hooks,
                           QString& startFolder);

// A save dialog that starts in the folder of startFolder, proposes proposedName (empty for
// none) and gives a name typed without it the default ending (".mdb", ".xlsx"). An existing
// file is not asked about here: the caller refuses or replaces it. Empty when cancelled.
QString chooseSaveFile(QWidget* parent, const QString& title, const QString& startFolder,
                       const QString& proposedName, const QString& filter, const QString& ending);

} // namespace kta
