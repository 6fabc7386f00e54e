// Recovery of damaged files: rows read past the damage under their own row numbers and keys,
// with values of every kind, in every text encoding the engine writes.

#include "common/database.h"
#include "common/salvage.h"
#include "test_support.h"

#include <QFile>
#include <QFileInfo>

using namespace kta;

namespace {

class SalvageTest : public test::IsolatedTest {
protected:
    // Overwrites the first page of a table or an index with bytes that are no page.
    static void destroyRoot(const QString& file, const QString& name)
    {
        int root = 0;
        int size = 0;
        {
            auto db = Database::open(file);
            root = db->scalar(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = ?"), {name}).toInt();
            size = db->scalar(QStringLiteral("PRAGMA page_size")).toInt();
        }
        ASSERT_GT(root, 1);
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.seek(qint64(root - 1) * size));
        ASSERT_EQ(f.write(QByteArray(size, '\x5a')), size);
    }

    static std::vector<Row> formats(Database& db)
    {
        return db.select(QStringLiteral("SELECT rowid, IdAuto, Titol, Mida, Logo, typeof(Logo) AS kind, Actiu "
                                        "FROM Format ORDER BY IdAuto"));
    }
};

TEST_F(SalvageTest, RowsComeBackWithTheirKeysValuesAndDefaults)
{
    int n = 0;
    for (const char* encoding : {"UTF-8", "UTF-16le", "UTF-16be"}) {
        SCOPED_TRACE(encoding);
        const QString file = path(QStringLiteral("f%1.mdb").arg(++n));
        const QString target = path(QStringLiteral("f%1New.mdb").arg(n));
        std::vector<Row> before;
        {
            auto db = Database::open(file, {}, Database::Mode::Create);
            db->execScript(QStringLiteral("PRAGMA encoding = '%1';"
                                          "CREATE TABLE Format (IdAuto INTEGER PRIMARY KEY AUTOINCREMENT, Titol TEXT, "
                                          "Mida REAL, Logo BLOB);")
                               .arg(QLatin1String(encoding)));
            ASSERT_EQ(db->scalar(QStringLiteral("PRAGMA encoding")).toString(), QLatin1String(encoding));
            Transaction t(*db);
            for (int i = 1; i <= 300; ++i) {
                QVariant logo = QByteArray(50, char(i));
                if (i == 7)
                    logo = QByteArray(10000, 'L'); // longer than a page
                if (i == 9)
                    logo = QVariant();
                db->exec(QStringLiteral("INSERT INTO Format (Titol, Mida, Logo) VALUES (?, ?, ?)"),
                         {QStringLiteral("Títol paral·lel %1 €").arg(i), i * 0.5 - 20, logo});
            }
            db->exec(QStringLiteral("UPDATE Format SET Logo = zeroblob(0) WHERE IdAuto = 8")); // empty, not Null
            db->exec(QStringLiteral("UPDATE Format SET Titol = ? WHERE IdAuto = 10"), {QString(9000, QChar(0x00E8))});
            t.commit();
            // Rows written before a field was added do not hold it: they read its default.
            db->execScript(QStringLiteral("ALTER TABLE Format ADD COLUMN Actiu INTEGER NOT NULL DEFAULT 7;"
                                          "CREATE INDEX Format_Titol ON Format (Titol COLLATE UNOCASE);"));
            for (int i = 301; i <= 320; ++i)
                db->exec(QStringLiteral("INSERT INTO Format (Titol, Mida, Actiu) VALUES (?, ?, 1)"),
                         {QStringLiteral("Nou %1").arg(i), i});
            db->exec(QStringLiteral("DELETE FROM Format WHERE IdAuto IN (5, 320)"));
            before = formats(*db);
        }
        destroyRoot(file, QStringLiteral("Format"));
        ASSERT_FALSE(Database::open(file)->integrityOk());
        const QByteArray damaged = [&] {
            QFile f(file);
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        }();

        const SalvageResult r = salvageDatabase(file, target);

        ASSERT_TRUE(r.ok()) << r.detail.toStdString();
        ASSERT_EQ(r.tables.size(), 1u);
        EXPECT_EQ(r.tables[0].name, QStringLiteral("Format"));
        EXPECT_TRUE(r.tables[0].damaged);
        EXPECT_EQ(r.tables[0].rows, qint64(before.size()));
        auto db = Database::open(target);
        EXPECT_TRUE(db->integrityOk());
        const std::vector<Row> after = formats(*db);
        ASSERT_EQ(after.size(), before.size());
        for (size_t i = 0; i < after.size(); ++i)
            EXPECT_EQ(after[i].values(), before[i].values()) << i;
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'Format_Titol'")).toInt(),
                  1);
        // The key counter goes on from where it was.
        db->exec(QStringLiteral("INSERT INTO Format (Titol) VALUES ('Següent')"));
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT max(IdAuto) FROM Format")).toInt(), 321);
        // The damaged file is only read.
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), damaged);
    }
}

TEST_F(SalvageTest, NothingIsLeftBehindWhenNothingCanBeMadeOut)
{
    const QString text = path(QStringLiteral("notes.mdb"));
    ASSERT_TRUE(test::writeFile(text, QByteArray("Not a database at all.\n").repeated(400)));
    SalvageResult r = salvageDatabase(text, path(QStringLiteral("notesNew.mdb")));
    EXPECT_EQ(r.failure, SalvageFailure::Unreadable);
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("notesNew.mdb"))));

    // A file in the way of the new one is never replaced nor removed.
    const QString file = path(QStringLiteral("good.mdb"));
    Database::open(file, {}, Database::Mode::Create)->exec(QStringLiteral("CREATE TABLE t (a)"));
    const QString taken = path(QStringLiteral("taken.mdb"));
    ASSERT_TRUE(test::writeFile(taken, "somebody's file"));
    r = salvageDatabase(file, taken);
    EXPECT_EQ(r.failure, SalvageFailure::CannotWrite);
    QFile f(taken);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("somebody's file"));
}

} // namespace
