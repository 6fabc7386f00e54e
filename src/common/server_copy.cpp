#include "common/server_copy.h"

#include "common/database.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>

namespace kta {

namespace {

// The server type of a column declared in the file.
QString serverType(const QString& declared)
{
    const QString t = declared.toUpper();
    if (t.contains(QLatin1String("INT")))
        return QStringLiteral("bigint");
    if (t.contains(QLatin1String("REAL")) || t.contains(QLatin1String("FLOA")) || t.contains(QLatin1String("DOUB")))
        return QStringLiteral("double precision");
    if (t.contains(QLatin1String("BLOB")))
        return QStringLiteral("bytea");
    return QStringLiteral("text");
}

void run(QSqlQuery& q, const QString& context)
{
    if (!q.exec())
        throw Database::errorFrom(q.lastError(), context);
}

void run(QSqlDatabase& server, const QString& sql)
{
    QSqlQuery q(server);
    if (!q.exec(sql))
        throw Database::errorFrom(q.lastError(), sql);
}

QString marks(int n)
{
    QStringList m;
    for (int i = 0; i < n; ++i)
        m << QStringLiteral("?");
    return m.join(QStringLiteral(", "));
}

QStringList quotedAll(const QStringList& names)
{
    QStringList out;
    for (const QString& n : names)
        out << Database::quoted(n);
    return out;
}

} // namespace

void copyToServer(Database& file, QSqlDatabase server)
{
    if (!server.transaction())
        throw Database::errorFrom(server.lastError(), QStringLiteral("begin"));
    try {
        for (const QString& table : file.tablesInSchemaOrder()) {
            const QStringList columns = file.columns(table);
            const QStringList types = file.columnTypes(table);
            QStringList definitions{Database::quoted(serverRowColumn()) + QStringLiteral(" bigint PRIMARY KEY")};
            for (int c = 0; c < columns.size(); ++c)
                definitions << Database::quoted(columns.at(c)) + QLatin1Char(' ') + serverType(types.value(c));
            if (server.tables().contains(table))
                run(server, QStringLiteral("DROP TABLE ") + Database::quoted(table));
            run(server, QStringLiteral("CREATE TABLE ") + Database::quoted(table) + QStringLiteral(" (") +
                            definitions.join(QStringLiteral(", ")) + QLatin1Char(')'));
            QSqlQuery insert(server);
            if (!insert.prepare(QStringLiteral("INSERT INTO ") + Database::quoted(table) + QStringLiteral(" (") +
                                Database::quoted(serverRowColumn()) + QStringLiteral(", ") +
                                quotedAll(columns).join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") +
                                marks(static_cast<int>(columns.size()) + 1) + QLatin1Char(')')))
                throw Database::errorFrom(insert.lastError(), table);
            const std::vector<Row> rows =
                file.select(QStringLiteral("SELECT rowid, ") + quotedAll(columns).join(QStringLiteral(", ")) +
                            QStringLiteral(" FROM ") + Database::quoted(table) + QStringLiteral(" ORDER BY rowid"));
            for (const Row& r : rows) {
                for (int c = 0; c < r.size(); ++c)
                    insert.bindValue(c, r[c]);
                run(insert, table);
            }
        }
        if (!server.commit())
            throw Database::errorFrom(server.lastError(), QStringLiteral("commit"));
    } catch (...) {
        server.rollback();
        throw;
    }
}

void copyFromServer(QSqlDatabase server, Database& file)
{
    Transaction tx(file);
    for (const QString& table : file.tablesInSchemaOrder()) {
        if (!server.tables().contains(table))
            continue;
        const QStringList columns = file.columns(table);
        file.exec(QStringLiteral("DELETE FROM ") + Database::quoted(table));
        QSqlQuery read(server);
        read.setForwardOnly(true);
        if (!read.exec(QStringLiteral("SELECT ") + Database::quoted(serverRowColumn()) + QStringLiteral(", ") +
                       quotedAll(columns).join(QStringLiteral(", ")) + QStringLiteral(" FROM ") +
                       Database::quoted(table) + QStringLiteral(" ORDER BY ") + Database::quoted(serverRowColumn())))
            throw Database::errorFrom(read.lastError(), table);
        Statement insert = file.prepare(QStringLiteral("INSERT INTO ") + Database::quoted(table) +
                                        QStringLiteral(" (rowid, ") + quotedAll(columns).join(QStringLiteral(", ")) +
                                        QStringLiteral(") VALUES (") + marks(static_cast<int>(columns.size()) + 1) +
                                        QLatin1Char(')'));
        while (read.next()) {
            insert.reset();
            for (int c = 0; c <= columns.size(); ++c)
                insert.bind(read.value(c));
            insert.exec();
        }
    }
    tx.commit();
}

} // namespace kta
