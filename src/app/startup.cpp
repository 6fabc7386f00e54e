#include "startup.h"

#include "app/app_texts.h"
#include "common/database.h"
#include "common/paths.h"
#include "common/program_state.h"
#include "common/prompter.h"
#include "common/score.h"
#include "common/settings.h"
#include "common/texts.h"
#include "recent_files.h"
#include "upgrade.h"

#include <QDir>
#include <QLocale>

namespace kta {

bool isTwelveHourFormat(const QString& timeFormat)
{
    return timeFormat.startsWith(QLatin1Char('h'));
}

QString platformTimeFormat() { return QLocale::system().timeFormat(QLocale::ShortFormat); }

QString listOrderFromSetting(const QString& stored)
{
    if (stored.isEmpty())
        return QStringLiteral("1");
    return QString::number(valWhole<qint64>(stored));
}

int languageFromFormatTitle(const QString& title)
{
    static const char* const titles[] = {"Data competició", "Fecha competición", "Date of competition",
                                         "Data da competição"};
    for (int i = 0; i < 4; ++i)
        if (title == QString::fromUtf8(titles[i]))
            return i + 1;
    return 0;
}

int languageOfFormatDatabase(const QString& path, const QString& password)
{
    try {
        auto db = Database::open(path, password, Database::Mode::ReadOnly);
        const QVariant title = db->scalar(
            QStringLiteral("SELECT Titol FROM FormatIndividual ORDER BY Id, IdAuto LIMIT 1"));
        return languageFromFormatTitle(title.toString());
    } catch (const DbError&) {
        return 0;
    }
}

void loadStartValues(ProgramState& state)
{
    const QString format = platformTimeFormat();
    if (!format.isEmpty())
        state.Rellotge12Hores = isTwelveHourFormat(format);
    state.ContrasenyaBD = Settings::get(QStringLiteral("Preferencies"), QStringLiteral("ContrasenyaBD"));
    state.ContrasenyaBDCompeticio = state.ContrasenyaBD;
    state.OrdreLlistat = QStringLiteral("1");
    state.ObrirPerCopiar = 0;
    state.OpcioCodi2005 = false;
    state.OrdreLlistat = listOrderFromSetting(Settings::get(QStringLiteral("LlistatCompe"), QStringLiteral("Ordre")));
    state.FiltreSeleccio = QStringLiteral("cognoms <> ''");
}

int storedLanguage()
{
    const int language = Settings::getInt(QStringLiteral("Preferencies"), QStringLiteral("Idioma"));
    return language >= 1 && language <= 4 ? language : 0;
}

int languageOfLocale(const QLocale& locale)
{
    switch (locale.language()) {
    case QLocale::Catalan:
        return 1;
    case QLocale::Spanish:
        return 2;
    case QLocale::English:
        return 3;
    case QLocale::Portuguese:
        return 4;
    default:
        return 0;
    }
}

int firstRunLanguage(ProgramState& state, bool* detected, const QLocale& locale)
{
    const int found = languageOfFormatDatabase(Paths::inProgram(QStringLiteral("format.mdb")), state.ContrasenyaBD);
    if (detected)
        *detected = found != 0;
    if (found != 0) {
        state.setLanguage(found);
        Settings::set(QStringLiteral("Preferencies"), QStringLiteral("Idioma"), QString::number(found));
        return found;
    }
    // Nothing to learn from the print formats: the dialog offers the language of the
    // locale, or Catalan, and saves the choice.
    const int proposed = languageOfLocale(locale);
    state.setLanguage(proposed != 0 ? proposed : 1);
    return state.IdiomaActual;
}

QString upgradeAtStartup(const ProgramState& state)
{
    const UpgradeResult upgraded = upgradeProgramDatabases(Paths::programFolder(), state.ContrasenyaBD, state.IdiomaActual);
    return upgraded.ok ? QString() : upgradeFailureMessage(upgraded);
}

namespace {
QString folderOr(const QString& key)
{
    return Paths::folderOr(Settings::get(QStringLiteral("Preferencies"), key));
}
} // namespace

QString competitionDialogFolder() { return folderOr(QStringLiteral("Competicio")); }
QString queryDialogFolder() { return folderOr(QStringLiteral("Consulta")); }

void askNetworkRefresh(Prompter& prompter)
{
    if (Settings::getInt(QStringLiteral("LlistatCompe"), QStringLiteral("Actualitzar")) != 1)
        return;
    const Answer a = prompter.askWithIcon(PromptKind::OkCancel, PromptIcon::Information, Texts::get(appText::ControlTitle),
                                          Texts::joined({appText::AutomaticUpdateListing, appText::OptionWillBeActivated}),
                                          Answer::Cancel);
    if (a == Answer::Ok)
        return;
    Settings::set(QStringLiteral("LlistatCompe"), QStringLiteral("Actualitzar"), QStringLiteral("0"));
    Settings::set(QStringLiteral("LlistatCompe"), QStringLiteral("PasarOrdrePas"), QStringLiteral("0"));
    Settings::set(QStringLiteral("LlistatCompe"), QStringLiteral("Terminal"), QStringLiteral("1"));
}

void saveAtShutdown(const ProgramState& state, const RecentFiles& recent)
{
    Settings::set(QStringLiteral("ProvisionalPath"), QStringLiteral("Competicio"), QString());
    Settings::set(QStringLiteral("ProvisionalPath"), QStringLiteral("Consulta"), QString());
    Settings::set(QStringLiteral("LlistatCompe"), QStringLiteral("Ordre"),
                  QString::number(valWhole<qint64>(state.OrdreLlistat)));
    recent.save();
    Settings::sync();
}

} // namespace kta
