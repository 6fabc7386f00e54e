#pragma once
// The build of a query: from a list of competition files, every gymnast's results, ranks,
// points and D values gathered into the work file, then checked (a hook where the data check
// runs), selected into the query's result table and ranked. The competitions are never
// written: each is read from a compacted copy, which is upgraded and ranked in the query's
// mode when needed.

#include "queries/query_options.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

namespace kta {

class Database;

// One competition of the query's list: its title, its file, whether the query it came from
// had gymnasts left out of it, and its number in that query (empty when added by hand).
struct QueryEntry {
    QString title;
    QString path;
    bool marked = false;
    QString id;
};

struct QueryBuildRequest {
    std::vector<QueryEntry> entries;
    QueryOptions options;
    QString NomCriteri;           // the criterion chosen; empty: the default
    QString FitxerConsultaOrigen; // the saved query the list came from, for its exclusions
    QString password;             // ContrasenyaBD (the master lists)
    QString competitionPassword;  // ContrasenyaBDCompeticio
    int language = 1;
};

struct QueryBuildHooks {
    std::function<void(int percent)> progress;
    std::function<void(const QString& caption)> caption;
    // The list entry (from 0, in the list's order) whose competition is read next.
    std::function<void(int entry)> reading;
    // Runs once everything is gathered, before the selection (the data check window).
    std::function<void(Database& work)> dataCheck;
};

struct QueryBuildResult {
    bool ok = false;              // a work file was built, selected and ranked
    bool stopped = false;         // stopped before anything was written (the criterion)
    bool SeleccioBuida = false;
    int ConsultaPerPunts = 0;
    QString NomCriteri;           // the criterion used
    QStringList unreadable;       // files that could not be read
    QString error;
    qint64 copyMilliseconds = 0;  // time spent copying, upgrading and ranking the copies
    qint64 totalMilliseconds = 0;
};

// The name of the built-in points criterion.
QString builtInCriterion();
// The default criterion: the setting, else the built-in one.
QString defaultCriterion();

// The contest label of a contest number 1 to 6 ("C- I" ... "M- II"); "C- I" for any other.
QString contestLabel(int contest);

QueryBuildResult buildQuery(const QueryBuildRequest& request, const QueryBuildHooks& hooks = {});

} // namespace kta
