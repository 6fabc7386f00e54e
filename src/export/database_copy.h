#pragma once
// The export as a plain database copy: the open competition (its ticked lists) or query
// written as a database file whose tables and main fields bear names in the user's
// language, built beside the chosen target and put in its place last.

#include "common/copy_layout.h"
#include "export/sheets.h"
#include "ranking/stored_ranks.h"
#include "ranking/teams.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace kta {

class Database;

struct CopyRequest {
    QString file;     // the open competition or query
    QString password;
    int language = 1;
    bool isQuery = false;
    CopyLists lists;
    SheetOptions sheets; // what the team computations read: per category, a query ranked by points
    TeamOptions team;
    StoredRanksOptions ranks; // what brings the copy's stored ranks up to date when they are behind
};

// "consulta.mdb", "format.mdb", "general.mdb", "Gim~¬.mdb" and "temp.mdb", in any folder and
// any mix of capitals.
bool isReservedCopyName(const QString& path);
// A database of the program: a competition or query (Dades with Model), the master lists,
// the print formats or the display.
bool isProgramDatabase(Database& db);

// Builds the copy at workPath (which must not exist) from a snapshot of the open file: its stored
// ranks brought up to date when they are behind its scores, team results, the export flags and
// every table as the plan says, in one transaction; the copy keeps no mark of its ranks. Names that
// could not be given are added to kept. Throws DbError.
void buildPlainCopy(const CopyRequest& request, const QString& workPath, QStringList* kept = nullptr);

enum class CopyResult { Done, Cancelled, Refused, Declined, Failed };

// The whole copy: chooseFile gives the name chosen in the save dialog (empty when cancelled);
// ".mdb" is added, a reserved name sends back to the dialog, a database of the program is
// refused, an existing file is replaced only when the user says so; then the copy is built
// beside the target and renamed over it.
CopyResult exportPlainCopy(const CopyRequest& request, const std::function<QString()>& chooseFile);

// The file the copy is built in before it replaces the target.
QString copyWorkPath(const QString& target);

} // namespace kta
