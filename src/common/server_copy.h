#pragma once
// A competition copied between its file and a server database, table by table and row by row,
// so that the file stays what users open, copy and repair while several computers work on the
// server. The server is any Qt SQL connection that speaks standard SQL with quoted identifiers
// (PostgreSQL through QPSQL); each table keeps its name, its columns and, in an extra column,
// the row's place in the file, so that a copy back gives every row its own key again.

#include <QSqlDatabase>
#include <QString>

namespace kta {

class Database;

// The column that carries a row's place in the file on the server.
inline QString serverRowColumn() { return QStringLiteral("quorix_row"); }

// Copies every table of the file onto the server, replacing tables of the same names there.
// One transaction on the server: all or nothing. Throws DbError.
void copyToServer(Database& file, QSqlDatabase server);

// Copies the server's rows back into the tables of the file that the server holds, in place of
// the file's rows, keys kept. One transaction on the file: all or nothing. Throws DbError.
void copyFromServer(QSqlDatabase server, Database& file);

} // namespace kta
