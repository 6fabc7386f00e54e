#pragma once
// Saving a query: the work file of the last build becomes a query file under the name the
// user chose, with the query's options in its Dades row, and the open file of the program.

#include "common/program_state.h"
#include "queries/query_options.h"

#include <QString>
#include <functional>

namespace kta {

class QueryListModel;

// What the save asks of the main window afterwards; each may be left empty.
struct QuerySaveHooks {
    std::function<void()> addToRecentFiles;      // the saved file first among the recent files
    std::function<void()> refreshMenus;          // menus, toolbar and caption for the open query
    std::function<void()> reloadRankingOptions;  // the ranking options, when that window is loaded
};

struct QuerySaveResult {
    bool saved = false;
    QString path;
    QString title; // Dades.Titol of the saved file
};

// DESARCONSULTA: saves the work file under chosenPath (empty: the dialog was cancelled).
// Reserved names, competitions and other programs' files are refused; an existing query is
// replaced after the question. The copy with its options is written beside the chosen file and
// renamed over it, so a failure leaves both the chosen file and the work file as they were.
// On success the saved file is the program's open query, the list entries take its marks and
// numbers, and the work file is gone.
QuerySaveResult DESARCONSULTA(const QString& chosenPath, const QueryOptions& options, QueryListModel& list,
                              ProgramState& st, const QuerySaveHooks& hooks = {});

} // namespace kta
