#include "app/open_dialog.h"

#include <QFileDialog>

namespace kta {

OpenOutcome openWithDialog(QWidget* parent, OpenMode mode, ProgramState& st, const OpenHooks& hooks,
                           QString& startFolder)
{
    const QString chosen = QFileDialog::getOpenFileName(parent, openDialogTitle(mode), startFolder, openDialogFilter());
    if (!chosen.isEmpty())
        startFolder = chosen;
    OpenOutcome out = OBRIRCOMPETICIO(chosen, mode, st, hooks);
    if (parent && out.status == OpenStatus::Opened)
        parent->activateWindow();
    return out;
}

} // namespace kta
