// The same SQL gives the same answers on a competition file and on its copy on a PostgreSQL
// server (a throw-away cluster; skipped without the server's programs or Qt's driver): the forms
// only the files' engine takes (numbers measured and trimmed as texts, sums of conditions, rows
// left out on a unique index, subqueries without a name) are read the same way on the server.

#include "common/database.h"
#include "common/databases.h"
#include "pg_cluster.h"
#include "test_support.h"

#include <functional>

using namespace kta;
using namespace kta::test;

namespace {

// Rows as text, a number written the same whichever engine gave it.
QStringList shown(const std::vector<Row>& rows)
{
    QStringList out;
    for (const Row& r : rows) {
        QStringList cells;
        for (const QVariant& v : r.values()) {
            if (v.isNull())
                cells << QStringLiteral("<null>");
            else if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
                cells << QString::number(v.toDouble(), 'g', 12);
            else if (v.typeId() == QMetaType::Bool)
                cells << QString::number(v.toBool() ? 1 : 0);
            else
                cells << v.toString();
        }
        out << cells.join(QLatin1Char('|'));
    }
    return out;
}

class ServerAnswers : public ServerFixture<IsolatedTest> {
protected:
    void SetUp() override
    {
        ServerFixture::SetUp();
        if (IsSkipped())
            return;
        file = path(QStringLiteral("compe.mdb"));
        createDatabase(DatabaseKind::Competition, file);
        db = Database::open(file);
        const char* rows[][6] = {
            // Dorsal, cognoms, Categoria, Total, QSal, RanEquip
            {"10", "PUIG, Anna", "Aleví", " 48.250", "", "1"},
            {"11", "ROCA, Berta", "aleví", "", "1", ""},
            {"12", "  ", "Infantil", " 47.100", "", "2"},
            {"13", "SALA, Carla", "Infantil", nullptr, nullptr, nullptr},
        };
        for (const auto& r : rows) {
            QVariantList v;
            for (const char* cell : r)
                v << (cell ? QVariant(QString::fromUtf8(cell)) : QVariant());
            v[0] = QString::fromUtf8(r[0]).toInt();
            db->exec(QStringLiteral("INSERT INTO gim (Dorsal, cognoms, Categoria, Total, QSal, RanEquip) "
                                    "VALUES (?, ?, ?, ?, ?, ?)"),
                     v);
        }
        db->exec(QStringLiteral("INSERT INTO Grups (Grup) VALUES ('(Cap)')"));
        server = copiedOntoServer(*db, file, QStringLiteral("answers"));
    }

    void TearDown() override
    {
        server.reset();
        db.reset();
        ServerFixture::TearDown();
    }

    QString file;
    std::unique_ptr<Database> db, server;
};

QStringList L(std::initializer_list<const char*> items)
{
    QStringList out;
    for (const char* i : items)
        out << QString::fromUtf8(i);
    return out;
}

} // namespace

TEST_F(ServerAnswers, ReadsGiveTheSameRowsOnTheFileAndOnTheServer)
{
    const char* reads[] = {
        // Numbers trimmed and measured as their text.
        "SELECT Dorsal FROM gim WHERE Dorsal IS NOT NULL AND trim(Dorsal) <> '' AND trim(cognoms) <> '' ORDER BY Dorsal",
        "SELECT Dorsal, length(Dorsal), length(trim(cognoms)) FROM gim ORDER BY Dorsal",
        // Sums of conditions count the rows where they hold.
        "SELECT SUM(\"Total\" IS NOT NULL), SUM(length(trim(\"Total\")) <> 0) FROM gim",
        "SELECT SUM(\"Total\" IS NOT NULL) FROM gim WHERE Dorsal > 99",
        // A subquery among the tables without a name.
        "SELECT count(*) FROM (SELECT 1 FROM gim WHERE trim(Categoria) <> '' LIMIT 1)",
        "SELECT count(*) FROM (SELECT Categoria FROM gim GROUP BY Categoria)",
        // Categories told apart without regard to letter case, one spelling each.
        "SELECT MIN(Categoria) FROM gim WHERE Categoria <> '' GROUP BY Categoria COLLATE UNOCASE "
        "ORDER BY MIN(Categoria) COLLATE UNOCASE",
        "SELECT MIN(Categoria) FROM gim WHERE Categoria <> '' GROUP BY Categoria COLLATE UNOCASE "
        "ORDER BY Categoria COLLATE UNOCASE",
        "SELECT Categoria FROM gim WHERE Categoria IS NOT NULL GROUP BY Categoria ORDER BY Categoria COLLATE UNOCASE",
        // Ranks kept as texts, ordered as numbers; blanks and Null read as the files read them.
        "SELECT Dorsal FROM gim WHERE RanEquip <> '' ORDER BY val(RanEquip) DESC",
        "SELECT Dorsal, CAST(RanEquip AS INTEGER), CAST(Total AS INTEGER) FROM gim ORDER BY CAST(RanEquip AS INTEGER), Dorsal",
    };
    for (const char* sql : reads) {
        const QString q = QString::fromUtf8(sql);
        EXPECT_EQ(shown(server->select(q)), shown(db->select(q))) << sql;
    }
}

TEST_F(ServerAnswers, AFileWithAWordInANumberColumnIsNotCopied)
{
    db->exec(QStringLiteral("UPDATE gim SET QSal = 'Q' WHERE Dorsal = 13"));
    try {
        copiedOntoServer(*db, file, QStringLiteral("answers"));
        FAIL() << "copied";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains(QLatin1String("gim.QSal"))) << e.message().toStdString();
    }
    // What was there stays.
    EXPECT_EQ(server->scalar(QStringLiteral("SELECT count(*) FROM gim")).toInt(), 4);
}

TEST_F(ServerAnswers, WritesLeaveTheSameRowsOnTheFileAndOnTheServer)
{
    struct Case {
        const char* write;
        const char* check;
    };
    // A blank text in a number column went to the server as Null.
    EXPECT_EQ(shown(server->select(QStringLiteral("SELECT Dorsal FROM gim WHERE QSal IS NULL ORDER BY Dorsal"))),
              L({"10", "12", "13"}));
    const Case cases[] = {
        // Empty texts in number fields become Null.
        {"UPDATE gim SET \"QSal\" = NULL WHERE \"QSal\" IS NOT NULL AND length(\"QSal\") = 0",
         "SELECT Dorsal, QSal FROM gim ORDER BY Dorsal"},
        // A row that would break the unique group is left out; a new one goes in.
        {"INSERT OR IGNORE INTO Grups (Grup) VALUES ('(Cap)')", "SELECT Grup FROM Grups ORDER BY Grup"},
        {"INSERT OR IGNORE INTO Grups (Grup) VALUES ('Grup 1')", "SELECT Grup FROM Grups ORDER BY Grup"},
        // Rows without number or name leave.
        {"DELETE FROM gim WHERE NOT (Dorsal IS NOT NULL AND trim(Dorsal) <> '' AND cognoms IS NOT NULL AND "
         "trim(cognoms) <> '')",
         "SELECT Dorsal FROM gim ORDER BY Dorsal"},
    };
    for (const Case& c : cases) {
        const QString write = QString::fromUtf8(c.write);
        // (how many rows a write touched may differ: a blank in a number column is Null there)
        db->exec(write);
        server->exec(write);
        const QString check = QString::fromUtf8(c.check);
        EXPECT_EQ(shown(server->select(check)), shown(db->select(check))) << c.write;
    }
}

// A statement whose failure the program expects and handles (a probe of a column, a row that
// may already be there) leaves the transaction going on the server as on the file: the
// statements before and after it are kept at the commit, and the same rows come out on both.
TEST_F(ServerAnswers, AStatementThatMayFailLeavesTheTransactionGoing)
{
    struct Case {
        const char* name;
        std::function<void(Database&)> work; // inside a transaction
        const char* check;
    };
    const auto insertGroup = [](Database& on, const char* name) {
        on.exec(QStringLiteral("INSERT INTO Grups (Grup) VALUES (?)"), {QString::fromLatin1(name)});
    };
    const auto failing = [](Database& on, const QString& sql) {
        EXPECT_THROW(on.mayFail([&] { on.exec(sql); }), DbError) << sql.toStdString();
    };
    // One row per group.
    for (Database* on : {db.get(), server.get()})
        on->exec(QStringLiteral("CREATE UNIQUE INDEX grups_once ON Grups (Grup)"));
    const Case cases[] = {
        {"a row already there",
         [&](Database& on) {
             insertGroup(on, "A");
             failing(on, QStringLiteral("INSERT INTO Grups (Grup) VALUES ('(Cap)')"));
             insertGroup(on, "B");
         },
         "SELECT Grup FROM Grups ORDER BY Grup"},
        {"a column probed",
         [&](Database& on) {
             failing(on, QStringLiteral("UPDATE gim SET NoSuchColumn = 1"));
             on.exec(QStringLiteral("UPDATE gim SET Total = ' 50.000' WHERE Dorsal = 10"));
         },
         "SELECT Dorsal, Total FROM gim ORDER BY Dorsal"},
        {"one form tried before the other, the first answering",
         [&](Database& on) {
             const int found = on.mayFail([&] { return on.scalar(QStringLiteral("SELECT count(*) FROM gim")).toInt(); });
             on.exec(QStringLiteral("UPDATE gim SET RanEquip = ? WHERE Dorsal = 11"), {QString::number(found)});
         },
         "SELECT Dorsal, RanEquip FROM gim ORDER BY Dorsal"},
        {"what ran before the failure inside it is kept only where it succeeded",
         [&](Database& on) {
             on.mayFail([&] { insertGroup(on, "C"); });
             failing(on, QStringLiteral("SELECT NoSuchColumn FROM gim"));
             Transaction inner(on);
             failing(on, QStringLiteral("INSERT INTO Grups (Grup) VALUES ('C')"));
             insertGroup(on, "D");
             inner.commit();
         },
         "SELECT Grup FROM Grups ORDER BY Grup"},
    };
    for (const Case& c : cases) {
        for (Database* on : {db.get(), server.get()}) {
            Transaction t(*on);
            c.work(*on);
            t.commit();
        }
        const QString check = QString::fromUtf8(c.check);
        EXPECT_EQ(shown(server->select(check)), shown(db->select(check))) << c.name;
    }
    EXPECT_EQ(shown(db->select(QStringLiteral("SELECT Grup FROM Grups ORDER BY Grup"))), L({"(Cap)", "A", "B", "C", "D"}));

    // Outside a transaction it runs as it stands; a rolled-back transaction keeps nothing of it.
    for (Database* on : {db.get(), server.get()}) {
        failing(*on, QStringLiteral("SELECT NoSuchColumn FROM gim"));
        Transaction t(*on);
        on->mayFail([&] { insertGroup(*on, "E"); });
        t.rollback();
        EXPECT_EQ(on->scalar(QStringLiteral("SELECT count(*) FROM Grups WHERE Grup = 'E'")).toInt(), 0);
    }
    // Without it the server ends the whole transaction at the failure: every later statement fails.
    Transaction t(*server);
    EXPECT_THROW(server->exec(QStringLiteral("SELECT NoSuchColumn FROM gim")), DbError);
    EXPECT_THROW(server->scalar(QStringLiteral("SELECT count(*) FROM gim")), DbError);
}
