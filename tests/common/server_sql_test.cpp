// The program's SQL in the server's form: names, row keys, LIKE and where Null sorts.

#include "common/server_sql.h"

#include <gtest/gtest.h>

using namespace kta;

TEST(ServerSql, StatementsTakeTheServersForm)
{
    struct Case {
        const char* sql;
        const char* server;
    };
    const Case cases[] = {
        // Quoted and bracketed names are the server's lower-case ones; the rest is left to it.
        {"SELECT \"OrdrePas\", Num FROM Rot WHERE \"Aparell\" = ?",
         "SELECT \"ordrepas\", Num FROM Rot WHERE \"aparell\" = ?"},
        {"SELECT [Total] FROM gim", "SELECT \"total\" FROM gim"},
        {"SELECT \"A\"\"b\" FROM t", "SELECT \"a\"\"b\" FROM t"},
        // A collation's name stays as written.
        {"CREATE TABLE \"T\" (\"A\" text COLLATE \"C\")", "CREATE TABLE \"t\" (\"a\" text COLLATE \"C\")"},
        // Names with letters beyond ASCII are folded here.
        {"SELECT Categoría FROM t", "SELECT categoría FROM t"},
        // The row key.
        {"SELECT rowid, * FROM gim WHERE rowid = ?", "SELECT quorix_row, * FROM gim WHERE quorix_row = ?"},
        {"UPDATE t SET a = 1 WHERE ROWID = (SELECT min(rowid) FROM t)",
         "UPDATE t SET a = 1 WHERE quorix_row = (SELECT min(quorix_row) FROM t)"},
        // Texts, markers and comments stay as written.
        {"SELECT 'rowid \"X\" like', :Num FROM t -- \"Y\" rowid", "SELECT 'rowid \"X\" like', :Num FROM t -- \"Y\" rowid"},
        {"SELECT 'it''s' FROM t WHERE a = 'O''\"B\"'", "SELECT 'it''s' FROM t WHERE a = 'O''\"B\"'"},
        // LIKE ignores letter case as in the files.
        {"SELECT a FROM t WHERE Nom LIKE ?", "SELECT a FROM t WHERE Nom ILIKE ?"},
        // Null first when ascending, last when descending, term by term.
        {"SELECT a FROM t ORDER BY a", "SELECT a FROM t ORDER BY a NULLS FIRST"},
        {"SELECT a FROM t ORDER BY a DESC, b, c ASC LIMIT 1",
         "SELECT a FROM t ORDER BY a DESC NULLS LAST, b NULLS FIRST, c ASC NULLS FIRST LIMIT 1"},
        // Without regard to letter case, then by the characters' codes, always in one order.
        {"SELECT a FROM t ORDER BY val(a), b COLLATE UNOCASE DESC",
         "SELECT a FROM t ORDER BY val(a) NULLS FIRST, b COLLATE UNOCASE DESC NULLS LAST, b COLLATE \"C\" DESC NULLS LAST"},
        {"SELECT a FROM t ORDER BY \"Club\" COLLATE NOCASE, MIN(x) COLLATE UNOCASE LIMIT 1",
         "SELECT a FROM t ORDER BY \"club\" COLLATE NOCASE NULLS FIRST, MIN(x) COLLATE UNOCASE NULLS FIRST, "
         "\"club\" COLLATE \"C\" NULLS FIRST, MIN(x) COLLATE \"C\" NULLS FIRST LIMIT 1"},
        // The codes come after every term: the terms after a caseless one order before them.
        {"SELECT a FROM t ORDER BY Club COLLATE UNOCASE, b DESC",
         "SELECT a FROM t ORDER BY Club COLLATE UNOCASE NULLS FIRST, b DESC NULLS LAST, Club COLLATE \"C\" NULLS FIRST"},
        {"SELECT a FROM (SELECT a FROM t ORDER BY a COLLATE NOCASE) ORDER BY b",
         "SELECT a FROM (SELECT a FROM t ORDER BY a COLLATE NOCASE NULLS FIRST, a COLLATE \"C\" NULLS FIRST) AS "
         "quorix_from1 ORDER BY b NULLS FIRST"},
        {"SELECT a FROM t ORDER BY a = ? COLLATE UNOCASE", "SELECT a FROM t ORDER BY a = ? COLLATE UNOCASE NULLS FIRST"},
        // In a grouped query the column stands in an aggregate.
        {"SELECT MIN(Club) FROM gim GROUP BY Club COLLATE UNOCASE ORDER BY Club COLLATE UNOCASE",
         "SELECT MIN(Club) FROM gim GROUP BY Club COLLATE UNOCASE ORDER BY Club COLLATE UNOCASE NULLS FIRST, "
         "min(Club COLLATE \"C\") NULLS FIRST"},
        {"SELECT (SELECT 1 FROM u GROUP BY b) FROM t ORDER BY a COLLATE NOCASE",
         "SELECT (SELECT 1 FROM u GROUP BY b) FROM t ORDER BY a COLLATE NOCASE NULLS FIRST, a COLLATE \"C\" NULLS FIRST"},
        {"SELECT a FROM t ORDER BY a NULLS LAST", "SELECT a FROM t ORDER BY a NULLS LAST"},
        // An ORDER BY inside parentheses ends with them; the outer one gets its own.
        {"SELECT (SELECT b FROM u ORDER BY b DESC LIMIT 1) AS x FROM t ORDER BY \"X\"",
         "SELECT (SELECT b FROM u ORDER BY b DESC NULLS LAST LIMIT 1) AS x FROM t ORDER BY \"x\" NULLS FIRST"},
        {"SELECT a FROM t ORDER BY rowid; DELETE FROM t", "SELECT a FROM t ORDER BY quorix_row NULLS FIRST; DELETE FROM t"},
        {"SELECT a FROM t ORDER BY a\n", "SELECT a FROM t ORDER BY a NULLS FIRST\n"},
        // trim() takes numbers through the function of the server that has a form for them.
        {"SELECT a FROM t WHERE trim(Dorsal) <> '' AND TRIM (x, ' ') = ''",
         "SELECT a FROM t WHERE btrim(Dorsal) <> '' AND btrim (x, ' ') = ''"},
        {"SELECT trim FROM t", "SELECT trim FROM t"},
        // A whole number read from a text as the files read it.
        {"SELECT a FROM t ORDER BY CAST(\"RanEquip\" AS INTEGER), cast ( b as int ) DESC",
         "SELECT a FROM t ORDER BY quorix_integer(\"ranequip\") NULLS FIRST, quorix_integer ( b ) DESC NULLS LAST"},
        {"SELECT CAST(a AS TEXT), CAST(CAST(b AS TEXT) AS INTEGER) FROM t",
         "SELECT CAST(a AS TEXT), quorix_integer(CAST(b AS TEXT)) FROM t"},
        // A row that would break a unique index is left out.
        {"INSERT OR IGNORE INTO Grups (Grup) VALUES (?)", "INSERT INTO Grups (Grup) VALUES (?) ON CONFLICT DO NOTHING"},
        {"INSERT OR IGNORE INTO a VALUES (1); INSERT INTO b VALUES (2)",
         "INSERT INTO a VALUES (1) ON CONFLICT DO NOTHING; INSERT INTO b VALUES (2)"},
        // A subquery among the tables gets a name, unless it has one.
        {"SELECT count(*) FROM (SELECT 1 FROM Rot LIMIT 1)",
         "SELECT count(*) FROM (SELECT 1 FROM Rot LIMIT 1) AS quorix_from1"},
        {"SELECT n FROM (SELECT a AS n FROM t) WHERE n > (SELECT 1) ORDER BY n",
         "SELECT n FROM (SELECT a AS n FROM t) AS quorix_from1 WHERE n > (SELECT 1) ORDER BY n NULLS FIRST"},
        {"SELECT x.a FROM (SELECT a FROM t) x JOIN (SELECT a FROM u) AS y ON x.a = y.a",
         "SELECT x.a FROM (SELECT a FROM t) x JOIN (SELECT a FROM u) AS y ON x.a = y.a"},
        {"SELECT * FROM t WHERE a IN (SELECT a FROM (SELECT a FROM u))",
         "SELECT * FROM t WHERE a IN (SELECT a FROM (SELECT a FROM u) AS quorix_from1)"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(serverSql(QString::fromUtf8(c.sql)).toStdString(), std::string(c.server)) << c.sql;
}
