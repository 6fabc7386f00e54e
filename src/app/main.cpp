#include "app/creation_wiring.h"
#include "app/main_window.h"
#include "app/program_state.h"
#include "app/upgrade.h"
#include "common/paths.h"
#include "common/prompter.h"
#include "common/settings.h"
#include "common/texts.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("Quorix"));
    QCoreApplication::setApplicationName(QStringLiteral("KTA"));
    {
        // The master-lists and print-format databases reach the current structure before any
        // window reads them; a failure is reported once and the program goes on.
        int language = kta::Settings::getInt(QStringLiteral("Preferencies"), QStringLiteral("Idioma"));
        if (language < 1 || language > kta::Texts::Languages)
            language = 1;
        const kta::UpgradeResult upgraded =
            kta::upgradeProgramDatabases(kta::Paths::programFolder(), kta::state().ContrasenyaBD, language);
        if (!upgraded.ok)
            kta::Prompter::current().warning(kta::Texts::get(103, language),
                                             kta::upgradeFailureMessage(upgraded, language));
    }
    kta::wireCompetitionCreation(kta::creationServices());
    kta::MDIForm1 window;
    window.show();
    return app.exec();
}
