#include "app/create_competition.h"
#include "app/creation_wiring.h"
#include "app/main_window.h"
#include "app/new_competition_wizard.h"
#include "app/opening_hooks.h"
#include "app/shell_hooks.h"
#include "app/shell_wiring.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Quorix"));
    QCoreApplication::setApplicationName(QStringLiteral("KTA"));
    kta::wireCompetitionCreation(kta::creationServices());
    kta::wireShell(kta::shellHooks());
    kta::shellHooks().newCompetition = kta::showNewCompetitionWizard;
    kta::installOpeningHooks();
    // The parts of the program install their windows in kta::shellHooks() here, before the
    // main window loads. Loading settles the language, brings "General.mdb" and "format.mdb"
    // to the current structure and rebuilds the recent-files list.
    kta::MDIForm1 window;
    window.load();
    window.showMaximized();
    return app.exec();
}
