// A competition copied onto a PostgreSQL server and back: every table, row, key, Null and text
// as it was, and what was written on the server comes back into the file.

#include "common/database.h"
#include "common/databases.h"
#include "common/server_copy.h"
#include "pg_cluster.h"
#include "test_support.h"

#include <QSqlError>
#include <QSqlQuery>

using namespace kta;

namespace {

// Every row of every table of a file as text, with Null told apart from "".
QStringList dump(Database& db)
{
    QStringList out;
    for (const QString& table : db.tablesInSchemaOrder())
        for (const Row& r : db.select(QStringLiteral("SELECT rowid, * FROM ") + Database::quoted(table) +
                                      QStringLiteral(" ORDER BY rowid"))) {
            QStringList cells{table};
            for (const QVariant& v : r.values())
                cells << (v.isNull() ? QStringLiteral("<null>") : v.toString());
            out << cells.join(QLatin1Char('|'));
        }
    return out;
}

class ServerCopyTest : public test::IsolatedTest {};

} // namespace

TEST_F(ServerCopyTest, ACompetitionGoesToTheServerAndComesBackWithWhatWasWrittenThere)
{
    test::PgCluster cluster;
    if (!cluster.available())
        GTEST_SKIP() << "no PostgreSQL for the test: " << cluster.why().toStdString();

    const QString file = path(QStringLiteral("compe.mdb"));
    createDatabase(DatabaseKind::Competition, file);
    auto db = Database::open(file);
    db->exec(QStringLiteral("INSERT INTO gim (Dorsal, cognoms, Categoria, Club, Salt1) VALUES (10, ?, 'Aleví', '', NULL)"),
             {QStringLiteral("Pérez d'Àvila · Núñez")});
    db->exec(QStringLiteral("INSERT INTO gim (Dorsal, cognoms, Categoria) VALUES (11, 'B', 'Infantil')"));
    db->exec(QStringLiteral("DELETE FROM gim WHERE Dorsal = 10"));
    db->exec(QStringLiteral("INSERT INTO gim (Dorsal, cognoms, Categoria) VALUES (12, 'C', 'Infantil')"));
    for (int a = 1; a <= 4; ++a)
        db->exec(QStringLiteral("INSERT INTO Rot (Num, Aparell, OrdrePas, Control, TOTAL) VALUES (11, ?, ?, 0, NULL)"),
                 {a, a * 10});
    const QStringList before = dump(*db);

    QSqlDatabase server = cluster.connect(QStringLiteral("server-copy"));
    ASSERT_TRUE(server.isOpen()) << server.lastError().text().toStdString();
    copyToServer(*db, server);
    {
        QSqlQuery q(server);
        ASSERT_TRUE(q.exec(QStringLiteral("SELECT COUNT(*) FROM \"Rot\"")));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toInt(), 4);
        // Another computer validates on the server.
        ASSERT_TRUE(q.exec(QStringLiteral("UPDATE \"Rot\" SET \"Control\" = 1, \"TOTAL\" = '13.500' WHERE \"Aparell\" = 2")));
    }

    // Back into a fresh file of the same structure: the rows as they were, keys kept, with the
    // server's validation.
    const QString back = path(QStringLiteral("back.mdb"));
    createDatabase(DatabaseKind::Competition, back);
    auto copy = Database::open(back);
    copyFromServer(server, *copy);
    QStringList expected = before;
    db->exec(QStringLiteral("UPDATE Rot SET Control = 1, TOTAL = '13.500' WHERE Aparell = 2"));
    EXPECT_EQ(dump(*copy), dump(*db));
    EXPECT_NE(dump(*copy), expected);
    EXPECT_EQ(copy->scalar(QStringLiteral("SELECT cognoms FROM gim WHERE Dorsal = 12")).toString(), QStringLiteral("C"));
    EXPECT_EQ(copy->scalar(QStringLiteral("SELECT rowid FROM gim WHERE Dorsal = 12")).toInt(),
              db->scalar(QStringLiteral("SELECT rowid FROM gim WHERE Dorsal = 12")).toInt());
    server.close();
    server = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("server-copy"));
}
