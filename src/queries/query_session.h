#pragma once
// The query window's work without the window: the list of competitions, the options, the
// points criterion, the build and the save, with the enabled state of the window's commands.
// The window shows it and passes the user's choices in.

#include "common/program_state.h"
#include "queries/options_form.h"
#include "queries/query_build.h"
#include "queries/query_list.h"
#include "queries/query_save.h"

#include <QString>

namespace kta {

class QuerySession {
public:
    explicit QuerySession(ProgramState& st);

    QueryListModel list;
    QueryOptionsForm options;

    // Public values of the window.
    QString NomCriteri;           // the points criterion; empty: the default
    QString FitxerConsultaOrigen; // the saved query the list came from (its exclusions stay)
    QString CarpetaAfegir;        // where the add dialog starts
    QString Tag;                  // the name the save dialog proposes
    int ConsultaPerPunts = 0;     // the last build ranked by points

    // What the window shows. The build and the removal start enabled, as the window is made: a
    // new query disables them, and a saved query reopened with a single competition leaves them
    // as they were (only the save starts disabled).
    QString LbTitol;
    int selected = -1;
    bool crearEnabled = true;
    bool borrarEnabled = true;
    bool desarEnabled = false;

    // The window opens: on the open query when there is one, else on a new query. Any work file
    // left behind is removed.
    void load();
    // A new, empty query.
    void BtNova();

    enum class AddOutcome { Added, AlreadyListed, Refused, Reopened, Stopped };
    // A file chosen in the add dialog.
    AddOutcome addFile(const QString& path);
    // Lists the competitions of the saved query FitxerConsultaOrigen (after bringing that file to
    // the current structure) and takes its options.
    void ConsultaAfegirLlistat();
    // Removes the selected entry.
    void BtBorrar();

    // The build of the listed competitions; the save is offered when it selected something.
    QueryBuildResult BtCrear(const QueryBuildHooks& hooks = {});
    // Saves under the chosen name (empty: cancelled). The saved file becomes the open query, the
    // source of the exclusions of the next build and the name proposed next time.
    QuerySaveResult BtDesar(const QString& chosenPath, const QuerySaveHooks& hooks = {});

    enum class CloseStep { Close, Stay, SaveFirst };
    // The window is asked to close: a build not saved asks whether to save it.
    CloseStep BtAnular();

    int competitions() const { return list.count(); }

private:
    void newQueryTitle();
    void afterListChange();

    ProgramState& st_;
};

} // namespace kta
