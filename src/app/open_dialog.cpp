/*
 * Puts Qt's file dialogs in front of opening and saving. Both paths start through
 * dialogStartFolder, because the caller's startFolder holds a full file path once a file has been
 * picked for opening.
 */
#include "app/open_dialog.h"

#include "input/focus_return.h"
#include "common/paths.h"

#include <QFileDialog>
#include <QFileInfo>

namespace kta {

QString dialogStartFolder(const QString& startFolder)
{
    // An empty start folder passes through unchanged, which leaves the starting place to Qt.
    if (startFolder.isEmpty() || QFileInfo(startFolder).isDir())
        return startFolder;
    // A folder gone since (a removed stick, a deleted folder) gives way to the nearest one still
    // there: a dialog started in a missing folder would offer its name as the file name.
    QString folder = QFileInfo(startFolder).absolutePath();
    // With D:/meets/may/a.mdb stored and the folder may deleted, the climb starts at D:/meets/may
    // and stops at D:/meets.
    while (!QFileInfo(folder).isDir()) {
        const QString up = QFileInfo(folder).absolutePath();
        // A root is its own parent, so without this test a missing drive would loop forever.
        if (up == folder)
            return Paths::userFolder();
        folder = up;
    }
    return folder;
}

OpenOutcome openWithDialog(QWidget* parent, OpenMode mode, ProgramState& st, const OpenHooks& hooks,
                           QString& startFolder)
{
    const QString chosen = QFileDialog::getOpenFileName(parent, openDialogTitle(mode), dialogStartFolder(startFolder),
                                                        openDialogFilter());
    if (!chosen.isEmpty())
        startFolder = chosen;
    // A cancelled dialog hands on an empty path too: outside Normal mode OBRIRCOMPETICIO then
    // reports that no file is selected, if none is open.
    OpenOutcome out = OBRIRCOMPETICIO(chosen, mode, st, hooks);
    if (parent && out.status == OpenStatus::Opened)
        takeBackActivation(parent);
    return out;
}

QString chooseSaveFile(QWidget* parent, const QString& title, const QString& startFolder,
                       const QString& proposedName, const QString& filter, const QString& ending)
{
    QFileDialog dialog(parent, title, dialogStartFolder(startFolder), filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite);
    dialog.setDefaultSuffix(ending.startsWith(QLatin1Char('.')) ? ending.mid(1) : ending);
    if (!proposedName.isEmpty())
        dialog.selectFile(proposedName);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return Paths::withDefaultEnding(dialog.selectedFiles().constFirst(), ending);
}

} // namespace kta
