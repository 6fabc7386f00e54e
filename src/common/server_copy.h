#pragma once
// A competition copied between its file and a server database, table by table and row by row,
// so that the file stays what users open, copy and repair while several computers work on the
// server. Each table keeps its columns (under their names in lower case, the file's spelling in
// the server's catalog) and, in an extra column, the row's place in the file, so that a copy
// back gives every row its own key again.

#include "common/server_sql.h"

#include <QString>

namespace kta {

class Database;

// Copies every table of the file onto the server (a connection opened with its preparation),
// replacing tables of the same names there, with their indexes, and gives the competition there the
// mark of its stored ranks with what raises it (common/ranks_mark.h). One transaction on the server:
// all or nothing. A blank text in a number column goes there as Null (the program reads both as
// no value); another text that is no number stops the copy (DbError naming the table, column
// and row). Throws DbError.
void copyToServer(Database& file, Database& server);

// Copies the server's rows back into the tables of the file that the server holds, in place of
// the file's rows, keys kept; a column the server lacks takes the file's default, and the file
// keeps its structure version. One transaction on the file: all or nothing. Throws DbError.
void copyFromServer(Database& server, Database& file);

} // namespace kta
