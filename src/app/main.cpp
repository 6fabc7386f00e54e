#include "app/create_competition.h"
#include "app/main_window.h"
#include "app/program_state.h"
#include "app/upgrade.h"
#include "common/database.h"
#include "common/paths.h"
#include "common/prompter.h"
#include "common/settings.h"
#include "common/texts.h"
#include "ranking/individual_ranks.h"

#include <QApplication>

namespace {

// The ranking work that creating a finals competition asks of the ranking engine.
void wireCompetitionCreation()
{
    kta::creationServices().rankIndividuals = [](kta::Database& db, kta::ProgramState& options) {
        const kta::ResultatRanquin r = kta::CrearRanquinIndividual(db, kta::OpcionsRanquin::de(options));
        if (!r.ok)
            throw kta::DbError(kta::DbErrorKind::Other, r.error);
    };
}

} // namespace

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
    wireCompetitionCreation();
    kta::MDIForm1 window;
    window.show();
    return app.exec();
}
