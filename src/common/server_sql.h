#pragma once
// The program's SQL, written for its competition files, in the form a PostgreSQL server
// understands, and what the server needs first so that the same SQL gives the same answers
// there (the functions val, storednum, len and ifnull, the UNOCASE and NOCASE collations, the
// change counter).

#include <QString>
#include <QStringList>

namespace kta {

// The column that carries a row's place in the file on the server.
inline QString serverRowColumn() { return QStringLiteral("quorix_row"); }
// The one-row table whose counter every committed write on the server raises.
inline QString serverChangeTable() { return QStringLiteral("quorix_changes"); }

// The table that names the competition file the server's competition came from (none when the
// server holds no shared competition).
inline QString serverOriginTable() { return QStringLiteral("quorix_origin"); }

// The server holds every table and column under its name in lower case (names are matched
// without regard to letter case in the files, and the spelling of a column may differ between
// two tables: "TOTAL" and "Total"); its catalog table keeps the names as the file spells them.
inline QString serverCatalogTable() { return QStringLiteral("quorix_columns"); }
// A table or column name as the server holds it.
inline QString serverName(const QString& name) { return name.toLower(); }

// Rewrites one statement (or a script) for the server:
// - table and column names in quotes or brackets are the server's (in lower case); names
//   without quotes are already folded by the server, save for letters beyond ASCII;
// - the row key of the files (rowid) is the server's row column;
// - LIKE compares without regard to letter case, as in the files;
// - every ORDER BY term sorts Null first when ascending and last when descending, as in the
//   files;
// - texts in quotes, bound markers and comments are left as they are.
QString serverSql(const QString& sql);

// The statements that give a server database the functions, collations and change counter the
// program's SQL relies on. Each may run again.
QStringList serverPreparation();

} // namespace kta
