/*
 * Assigns callbacks to two hook sets, so that the master lists can open the inscription and
 * category windows and the inscription can reach back to the master lists and the opening. The
 * windows built here live on the stack and run with exec(), so their callback returns only once
 * the window has closed. Where the caller needs an outcome, it is handed back as a value, an empty
 * optional standing for no result.
 */
#pragma once
// Wires the inscription and the category tools into the master-lists window and the shell's
// opening into the inscription's "Examinar" (wiring.h says who
// installs what).

#include "app/open_dialog.h"
#include "app/open_file.h"
#include "common/program_state.h"
#include "inscription/category_windows.h"
#include "inscription/inscription_hooks.h"
#include "inscription/inscription_window.h"
#include "masterlists/masterlists_hooks.h"
#include "masterlists/record_card_window.h"
#include "masterlists/sub_teams.h"
#include "shell/main_window.h"
#include "shell/opening_commands.h"

#include <QApplication>
#include <QWidget>

namespace kta {

namespace inscriptionwiring {

// Searches from itself and its parents first, then the application's top-level windows; a null
// start goes straight to the second search. The result can be null, so callers must test it.
inline MDIForm1* mainWindow(QWidget* from)
{
    for (QWidget* w = from; w; w = w->parentWidget())
        if (auto* main = qobject_cast<MDIForm1*>(w))
            return main;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* main = qobject_cast<MDIForm1*>(w))
            return main;
    return nullptr;
}

} // namespace inscriptionwiring

inline void wireInscription(MasterListsHooks& masterLists, InscriptionHooks& inscription)
{
    masterLists.inscribe = [](QWidget* parent, const InscriptionRequest& request) {
        IncriureGim window(request, parent);
        window.exec();
    };
    masterLists.ageRules = [](QWidget* parent, const QString& caption) {
        CateAuto window(caption, parent);
        window.exec();
    };
    masterLists.substitution = [](QWidget* parent, int list, const QString& caption, const QStringList& sortEntries) {
        CateSubs window(list, caption, sortEntries, parent);
        window.exec();
    };
    // The answer is read after exec() returns, while the window object still exists.
    masterLists.groupEditor = [](QWidget* parent, const QString& group) {
        Form29 window(group, parent);
        window.exec();
        return window.hasMembers();
    };
    inscription.subTeams = [](QWidget* parent, qint32 clubCode, const QString& club) {
        openSubTeams(parent, clubCode, club);
    };
    inscription.gymnastCard = [](QWidget* parent, const GymnastCardRequest& request) -> std::optional<GymnastCardResult> {
        ImportedGymnast gymnast;
        gymnast.code = request.code;
        gymnast.firstName = request.given;
        gymnast.surnames = request.surnames;
        gymnast.category = request.category;
        gymnast.club = request.club;
        gymnast.federation = request.fedAbbr;
        gymnast.birthDate = request.birthDate;
        const std::optional<GymnastReport> report = addImportedGymnast(parent, gymnast);
        // No report becomes an empty optional, which the caller can tell from a card with blank
        // fields.
        if (!report)
            return std::nullopt;
        GymnastCardResult out;
        out.code = static_cast<qint32>(report->InsCodi);
        out.given = report->NomGim;
        out.surnames = report->CogGim;
        out.club = report->InsInst;
        out.fedAbbr = report->InsFed;
        out.category = report->InsCat;
        out.birthDate = report->InsDat;
        return out;
    };
    inscription.chooseCompetition = [](QWidget* parent,
                                       const std::function<void(const QString&)>& showChosen) -> std::optional<QString> {
        MDIForm1* main = inscriptionwiring::mainWindow(parent);
        // Without a main window the standard hooks serve, over the shared program state. The
        // caller's callback is added afterwards, so it is present in both cases.
        OpenHooks hooks = main ? mainWindowOpenHooks(*main) : standardOpenHooks(state());
        hooks.showInscriptionTarget = showChosen;
        QString folder = main ? main->competitionFolder() : QString();
        const OpenOutcome out = openWithDialog(parent, OpenMode::Inscription, state(), hooks, folder);
        // Written back before the outcome is tested, so the folder is kept even when no path is
        // returned.
        if (main)
            main->setCompetitionFolder(folder);
        if (out.status == OpenStatus::Chosen || out.status == OpenStatus::Opened)
            return out.path;
        return std::nullopt;
    };
}

} // namespace kta
