#include "app/program_application.h"
#include "shell/main_window.h"
#include "main/wiring.h"
#include "input/dialog_keys.h"
#include "input/typed_ahead.h"

int main(int argc, char* argv[])
{
    kta::ProgramApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Quorix"));
    QCoreApplication::setApplicationName(QStringLiteral("KTA"));
    kta::wireProgram();
    kta::installDialogKeys();
    kta::installHeldKeys();
    // Loading settles the language, brings "General.mdb" and "format.mdb" to the current
    // structure and rebuilds the recent-files list.
    kta::MDIForm1 window;
    window.load();
    window.showMaximized();
    return app.exec();
}
