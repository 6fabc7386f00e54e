#include "shell/shell_windows.h"

#include "input/focus_return.h"
#include "app/new_competition_wizard.h"
#include "common/database.h"
#include "common/print_request.h"
#include "common/program_state.h"
#include "export/export_window.h"
#include "masterlists/master_lists_window.h"
#include "organizer/organizer_window.h"
#include "printing/print_window.h"
#include "queries/query_window.h"
#include "ranking/selection.h"
#include "rankviews/check_commands.h"
#include "rankviews/options_window.h"
#include "rankviews/ranking_windows.h"
#include "shell/main_window.h"
#include "shell/opening_commands.h"

#include <QApplication>
#include <QPointer>
#include <QTimer>
#include <memory>

namespace kta {

SelectionCondition selectedGymnastsCondition(Database* general, const QString& category, const QString& club)
{
    const SelectionBase base{BaseCondition::Names, {}};
    const int language = state().IdiomaActual;
    const Selection s = general ? CrearFiltreSeleccio(*general, category, club, base, language)
                               : CrearFiltreSeleccio(category, club, {}, base, language);
    const SqlCondition sql = s.sql();
    return SelectionCondition{sql.sql, sql.values, s.isGroup(), s.text()};
}

ShellWindows ShellWindows::direct()
{
    ShellWindows w;
    // File menu: the new-competition wizard, the opening's entries (File > Open, the recent
    // files, the competition data and the own club), the master lists (and the command word
    // "11"), the print window and the export window.
    w.newCompetition = showNewCompetitionWizard;
    addOpeningCommands(w);
    w.masterLists = [](QWidget* parent) { Form7::run(parent); };
    w.print = [](QWidget* parent) { print::showPrintWindow(parent, PrintRequest{}); };
    w.exportData = [](QWidget* parent) {
        showExportWindow(parent, [] {
            if (MDIForm1* main = MDIForm1::instance())
                main->TancarFormularis();
        });
    };

    // The organizer: its menu entry, its toolbar button and the command word "10" open it; the
    // main window's activation closes it while it is not the active window. Once it has closed
    // (and ranked), the main window is active again and refreshes its menus and its ranking
    // windows.
    w.organizer = [](QWidget* parent) {
        Form2* organizer = Form2::open(parent);
        auto* main = qobject_cast<MDIForm1*>(parent);
        if (!organizer || !main || organizer->property("followedByMainWindow").toBool())
            return;
        organizer->setProperty("followedByMainWindow", true);
        // The organizer also goes with the main window at the program's end: the main window is
        // then half destroyed, so it is held as a plain widget and taken as the main window only
        // once the turn comes, when it is still there.
        QObject::connect(organizer, &QObject::destroyed, main, [shell = QPointer<QWidget>(main)] {
            QTimer::singleShot(0, shell.data(), [shell] {
                auto* main = qobject_cast<MDIForm1*>(shell.data());
                if (!main)
                    return;
                // The desktop need not make the main window active again when the organizer
                // closes (its ranking's progress window closed just before it): with no window
                // of the program active, and no organizer opened again meanwhile, it asks.
                if (!Form2::instance() && !QApplication::activeWindow())
                    takeBackActivation(main);
                main->RefrescarLlistats = 1;
                main->ControlRegistresBtnMnuInsert();
            });
        });
    };
    w.organizerIsActive = [] {
        Form2* organizer = Form2::instance();
        return organizer && organizer->isActiveWindow();
    };
    w.closeTransientWindows = [] { Form2::closeIfLeft(); };

    // The checks, the ranking windows and the ranking options.
    // The check works out the order of passage and the judges from the file (the organizer's
    // values are not this file's, or not set yet); a gymnast double-clicked in its lists is
    // brought forward in the organizer, opened for her once its opening is done.
    w.resultCheck = [](QWidget* parent) {
        int apparatus = 0;
        const int number = showResultCheck(parent, &apparatus, CheckOpener::MainWindow);
        if (number == 0 || !shellWindows().organizer)
            return;
        const bool wasActive = Form2::instance() && Form2::instance()->isActiveWindow();
        shellWindows().organizer(parent);
        Form2* organizer = Form2::instance();
        if (!organizer)
            return;
        if (wasActive) {
            organizer->showGymnast(number, apparatus);
            return;
        }
        auto once = std::make_shared<QMetaObject::Connection>();
        *once = QObject::connect(organizer, &Form2::activated, organizer, [once, organizer, number, apparatus] {
            QObject::disconnect(*once);
            organizer->showGymnast(number, apparatus);
        });
    };
    w.teamPenalties = showTeamPenalties;
    w.twoVaultList = showTwoVaultList;
    w.leftOutList = showLeftOutList;
    w.createRankingWindow = kta::createRankingWindow;
    w.rankingOptions = showRankingOptions;
    w.closeRankingOptions = kta::closeRankingOptions;

    // The Queries menu and the count of the selected gymnasts.
    w.queries = [](QWidget* parent) { showQueryWindow(parent); };
    w.countCondition = selectedGymnastsCondition;
    return w;
}

ShellWindows& shellWindows()
{
    static ShellWindows windows = ShellWindows::direct();
    return windows;
}

} // namespace kta
