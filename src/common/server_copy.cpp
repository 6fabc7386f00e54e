#include "common/server_copy.h"

#include "common/database.h"
#include "common/databases.h"
#include "common/ranks_mark.h"

#include <QRegularExpression>
#include <QStringList>

#include <optional>

#include <vector>

namespace kta {

namespace {

// The server type of a column declared in the file. Texts compare as in the file: by their
// characters' codes.
QString serverType(const QString& declared)
{
    const QString t = declared.toUpper();
    if (t.contains(QLatin1String("INT")))
        return QStringLiteral("bigint");
    if (t.contains(QLatin1String("REAL")) || t.contains(QLatin1String("FLOA")) || t.contains(QLatin1String("DOUB")))
        return QStringLiteral("double precision");
    if (t.contains(QLatin1String("BLOB")))
        return QStringLiteral("bytea");
    return QStringLiteral("text COLLATE \"C\"");
}

QString marks(int n)
{
    QStringList m;
    for (int i = 0; i < n; ++i)
        m << QStringLiteral("?");
    return m.join(QStringLiteral(", "));
}

QString quotedList(const QStringList& names)
{
    QStringList out;
    for (const QString& n : names)
        out << Database::quoted(n);
    return out.join(QStringLiteral(", "));
}

// A column's NOT NULL and its default, when that is a plain number or text (the only defaults the
// program's files have).
struct Constraint {
    bool notNull = false;
    QString defaultValue; // as the SQL writes it, empty for none
};

std::vector<Constraint> constraintsOf(Database& file, const QString& table)
{
    static const QRegularExpression literal(QStringLiteral("^(?:[+-]?[0-9]+(?:\\.[0-9]+)?|'(?:[^']|'')*')$"));
    std::vector<Constraint> out;
    for (const Row& r : file.select(QStringLiteral("SELECT \"notnull\", dflt_value FROM pragma_table_info(?) ORDER BY cid"),
                                    {table})) {
        Constraint k;
        k.notNull = r[0].toInt() != 0;
        const QString d = r[1].toString().trimmed();
        if (literal.match(d).hasMatch())
            k.defaultValue = d;
        out.push_back(k);
    }
    return out;
}

bool isNumberType(const QString& serverType)
{
    return serverType == QLatin1String("bigint") || serverType == QLatin1String("double precision");
}

// A value of a file's number column as the server's number column takes it. The file's engine
// keeps a text that is no number as it is: a blank one (which the program reads as no value)
// goes as Null (as the column's default where it takes no Null); any other cannot be held there and stops the copy, naming where it is.
QVariant serverNumber(const QVariant& v, const QVariant& blank, const QString& table, const QString& column, qint64 row)
{
    if (v.isNull() || v.typeId() != QMetaType::QString)
        return v;
    const QString text = v.toString().trimmed();
    if (text.isEmpty())
        return blank;
    bool ok = false;
    text.toDouble(&ok);
    if (ok)
        return text;
    throw DbError(DbErrorKind::Constraint, QStringLiteral("%1.%2, row %3: \"%4\" is no number")
                                               .arg(table, column)
                                               .arg(row)
                                               .arg(v.toString()));
}

// Every row of a table from one database into the same table of another, each with its key.
// numbers: the columns that are numbers on the server (when the copy goes there), and blanks what
// a blank text becomes in each.
void copyRows(Database& from, Database& to, const QString& table, const QStringList& columns,
              const std::vector<bool>& numbers = {}, const QVariantList& blanks = {})
{
    Statement read = from.prepare(QStringLiteral("SELECT rowid, ") + quotedList(columns) + QStringLiteral(" FROM ") +
                                  Database::quoted(table) + QStringLiteral(" ORDER BY rowid"));
    Statement insert = to.prepare(QStringLiteral("INSERT INTO ") + Database::quoted(table) + QStringLiteral(" (rowid, ") +
                                  quotedList(columns) + QStringLiteral(") VALUES (") +
                                  marks(static_cast<int>(columns.size()) + 1) + QLatin1Char(')'));
    read.exec();
    while (read.next()) {
        insert.reset();
        for (int c = 0; c <= columns.size(); ++c) {
            const auto column = static_cast<size_t>(c - 1);
            if (c > 0 && column < numbers.size() && numbers[column])
                insert.bind(serverNumber(read.value(c), blanks.value(c - 1), table, columns.at(c - 1),
                                         read.value(0).toLongLong()));
            else
                insert.bind(read.value(c));
        }
        insert.exec();
    }
}

} // namespace

void copyToServer(Database& file, Database& server)
{
    Transaction tx(server);
    server.exec(QStringLiteral("DELETE FROM ") + serverCatalogTable());
    const QStringList tables = file.tablesInSchemaOrder();
    for (int t = 0; t < tables.size(); ++t) {
        const QString& table = tables.at(t);
        const QStringList columns = file.columns(table);
        const QStringList types = file.columnTypes(table);
        const std::vector<Constraint> constraints = constraintsOf(file, table);
        QStringList definitions;
        std::vector<bool> numbers;
        QVariantList blanks;
        for (int c = 0; c < columns.size(); ++c) {
            const QString type = serverType(types.value(c));
            numbers.push_back(isNumberType(type));
            QString definition = Database::quoted(columns.at(c)) + QLatin1Char(' ') + type;
            // What the file gives a row written without the column, the server gives it too.
            if (static_cast<size_t>(c) < constraints.size()) {
                const Constraint& k = constraints[static_cast<size_t>(c)];
                if (!k.defaultValue.isEmpty())
                    definition += QStringLiteral(" DEFAULT ") + k.defaultValue;
                if (k.notNull)
                    definition += QStringLiteral(" NOT NULL");
            }
            const bool notNull = static_cast<size_t>(c) < constraints.size() && constraints[static_cast<size_t>(c)].notNull;
            const QString fallback = notNull ? constraints[static_cast<size_t>(c)].defaultValue : QString();
            blanks << (fallback.isEmpty() ? QVariant() : QVariant(fallback));
            definitions << definition;
            server.exec(QStringLiteral("INSERT INTO ") + serverCatalogTable() +
                            QStringLiteral(" (table_name, table_position, column_name, column_type, column_position) "
                                           "VALUES (?, ?, ?, ?, ?)"),
                        {table, t, columns.at(c), types.value(c), c});
        }
        // The row key comes last, so that the file's columns keep their places in SELECT *.
        definitions << serverRowColumn() + QStringLiteral(" bigint GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY");
        server.exec(QStringLiteral("DROP TABLE IF EXISTS ") + Database::quoted(table));
        server.exec(QStringLiteral("CREATE TABLE ") + Database::quoted(table) + QStringLiteral(" (") +
                    definitions.join(QStringLiteral(", ")) + QLatin1Char(')'));
        copyRows(file, server, table, columns, numbers, blanks);
        // Rows added on the server follow the last row of the file.
        server.scalar(QStringLiteral("SELECT setval(pg_get_serial_sequence(?, ?), "
                                     "COALESCE((SELECT max(rowid) FROM ") +
                          Database::quoted(table) + QStringLiteral("), 0) + 1, false)"),
                      {Database::quoted(serverName(table)), serverRowColumn()});
        int n = 0;
        for (const Database::IndexDefinition& index : file.indexes(table)) {
            // The indexes the file's own validations make for their reads stay in the file; the
            // server's copy finds its rows by its own means.
            if (isIndexMadeOnNeed(index.name))
                continue;
            server.exec((index.unique ? QStringLiteral("CREATE UNIQUE INDEX ") : QStringLiteral("CREATE INDEX ")) +
                        Database::quoted(serverName(table) + QStringLiteral("_quorix_") + QString::number(++n)) +
                        QStringLiteral(" ON ") + Database::quoted(table) + QStringLiteral(" (") +
                        quotedList(index.columns) + QLatin1Char(')'));
        }
    }
    // The server's writes raise the competition's mark of its stored ranks as the file's do.
    installRanksMark(server, RaisersMissing::TablesCopied);
    tx.commit();
}

void copyFromServer(Database& server, Database& file)
{
    Transaction tx(file);
    // The file's structure version stays its own: it tells what the file's tables hold, which
    // may be more than the server's copy of an older version holds.
    const QString dades = QStringLiteral("Dades");
    const QString versio = QStringLiteral("Versio");
    std::optional<Row> version;
    if (file.hasTable(dades) && file.hasColumn(dades, versio))
        version = file.firstRow(dades, {versio});
    for (const QString& table : file.tablesInSchemaOrder()) {
        if (!server.hasTable(table))
            continue;
        // Only the columns the server holds: a file brought to a newer structure since the copy
        // keeps its defaults in the columns it gained.
        const QStringList held = server.columns(table);
        QStringList columns;
        for (const QString& column : file.columns(table))
            if (held.contains(column, Qt::CaseInsensitive))
                columns << column;
        file.exec(QStringLiteral("DELETE FROM ") + Database::quoted(table));
        copyRows(server, file, table, columns);
    }
    if (version)
        file.updateFirstRow(dades, {versio}, {(*version)[0]});
    tx.commit();
}

} // namespace kta
