/*
 * Checks how competition databases are created and how two of their indexes are added later. Each
 * test makes its own file with createDatabase or has that call refused, then looks at the result
 * through Database connections, so the checks cover what is on disk and not only what a call
 * returned. Without a version the newest layout is expected; with one, an older layout. The index
 * tests follow makeIndexIfMissing through its four answers, NotMade, Busy, Made and Present, and
 * use hasIndex to confirm them. Their steps build on one another: the file must stay without the
 * index until the Made step.
 */
#include "common/database.h"
#include "common/databases.h"
#include "test_support.h"

#include <QCryptographicHash>
#include <QElapsedTimer>
#include <QFile>

using namespace kta;

namespace {

class DatabasesTest : public test::IsolatedTest {};

} // namespace

TEST_F(DatabasesTest, NewCompetitionHasItsTablesAndOneDadesRow)
{
    const QString file = path(QStringLiteral("c.mdb"));
    createDatabase(DatabaseKind::Competition, file);
    auto db = Database::open(file);
    for (const char* table : {"Dades", "gim", "Rot", "Jutges", "Entrenador", "Grups", "Horari", "Baixes", "PenEquip",
                              "Concurs", "Tasques", "Vincles"})
        EXPECT_TRUE(db->hasTable(QString::fromLatin1(table))) << table;
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM Dades")).toInt(), 1);
    const auto dades = db->select(QStringLiteral("SELECT * FROM Dades")).front();
    EXPECT_EQ(dades.text(QStringLiteral("Model")), QStringLiteral("AFEM"));
    EXPECT_EQ(dades[QStringLiteral("Versio")].toInt(), 36);
    EXPECT_EQ(dades[QStringLiteral("QInd")].toInt(), 24);
    EXPECT_EQ(dades[QStringLiteral("NotaMaximaE")].toDouble(), 10.0);
    EXPECT_TRUE(db->hasColumn(QStringLiteral("gim"), QStringLiteral("QAfa")));
    EXPECT_TRUE(db->hasColumn(QStringLiteral("Rot"), QStringLiteral("NoPuntuar")));
    // The field name itself holds "=" and "<", so SQL that names it must quote it, while hasColumn
    // takes it bare.
    EXPECT_TRUE(db->hasColumn(QStringLiteral("Dades"), QStringLiteral("Codi=<2005")));
    EXPECT_TRUE(db->integrityOk());
}

TEST_F(DatabasesTest, OldestCompetitionLacksTheUpgradedFields)
{
    const QString file = path(QStringLiteral("old.mdb"));
    createDatabase(DatabaseKind::Competition, file, oldestVersion(DatabaseKind::Competition));
    auto db = Database::open(file);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Versio FROM Dades")).toInt(), 1);
    EXPECT_FALSE(db->hasColumn(QStringLiteral("gim"), QStringLiteral("NoEquip")));
    EXPECT_FALSE(db->hasTable(QStringLiteral("Horari")));
    // The oldest layout already has this field, so the two absences above come from the version
    // asked for and not from a gim table that is empty of fields.
    EXPECT_TRUE(db->hasColumn(QStringLiteral("gim"), QStringLiteral("ClasMillor")));
}

TEST_F(DatabasesTest, CreationRefusesAnExistingFileAndAnUnknownVersion)
{
    const QString file = path(QStringLiteral("x.mdb"));
    // The four bytes are no database, so any attempt to build tables over them, or to truncate the
    // file first, would show in the read below.
    ASSERT_TRUE(test::writeFile(file, "keep"));
    EXPECT_THROW(createDatabase(DatabaseKind::Competition, file), DbError);
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("keep"));
    // A new file carries Versio 36, so 37 is one past the newest layout.
    EXPECT_THROW(createDatabase(DatabaseKind::Competition, path(QStringLiteral("y.mdb")), 37), DbError);
    // A refused version must not leave an empty or half-made file behind.
    EXPECT_FALSE(QFile::exists(path(QStringLiteral("y.mdb"))));
}

TEST_F(DatabasesTest, TheCategoryIndexIsMadeOnlyWhereTheFileTakesItAtOnce)
{
    const QString file = path(QStringLiteral("c.mdb"));
    createDatabase(DatabaseKind::Competition, file);
    // Hashes the whole file, so even a one-byte write shows. A file that cannot be opened gives an
    // empty array, which never equals a real 32-byte hash.
    const auto digest = [&]() {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256) : QByteArray();
    };
    const QByteArray fresh = digest();
    // A file opened for reading only stays as it is.
    EXPECT_EQ(makeIndexIfMissing(*Database::open(file, {}, Database::Mode::ReadOnly), categoryIndex()),
              IndexMaking::NotMade);
    EXPECT_EQ(digest(), fresh);

    auto db = Database::open(file);
    // The second connection plays two parts: first the writer holding the lock, later an outside
    // reader that sees only what db has committed.
    auto other = Database::open(file);
    // Another computer writing: no wait for it, nothing made, and the connection waits for the
    // others' writes as before.
    other->exec(QStringLiteral("BEGIN IMMEDIATE"));
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(makeIndexIfMissing(*db, categoryIndex()), IndexMaking::Busy);
    // The connection's own timeout is 10000 ms, so a call that sat it out would overrun this 5000
    // ms bound.
    EXPECT_LT(clock.elapsed(), 5000);
    EXPECT_EQ(db->scalar(QStringLiteral("PRAGMA busy_timeout")).toInt(), 10000);
    // The lock has to go first, or the next Busy could come from this writer and not from db's own
    // transaction.
    other->exec(QStringLiteral("ROLLBACK"));
    // Never inside work already begun.
    {
        // The inner scope ends the transaction before the digest is compared and before the call
        // that must answer Made.
        Transaction tx(*db);
        EXPECT_EQ(makeIndexIfMissing(*db, categoryIndex()), IndexMaking::Busy);
    }
    EXPECT_FALSE(hasIndex(*db, categoryIndex()));
    // Neither Busy answer may have written anything to the file.
    EXPECT_EQ(digest(), fresh);

    EXPECT_EQ(makeIndexIfMissing(*db, categoryIndex()), IndexMaking::Made);
    EXPECT_TRUE(hasIndex(*other, categoryIndex()));
    EXPECT_EQ(makeIndexIfMissing(*other, categoryIndex()), IndexMaking::Present);
    // A plain index, which any program writing the file keeps.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'gim_Categoria'")).toString(),
              QStringLiteral("CREATE INDEX \"gim_Categoria\" ON \"gim\" (\"Categoria\" COLLATE BINARY)"));
    EXPECT_TRUE(isReadingIndex(QStringLiteral("gim_Categoria")));

    // A file without the field gets none.
    const QString older = path(QStringLiteral("older.mdb"));
    createDatabase(DatabaseKind::Competition, older);
    auto o = Database::open(older);
    // SQLite refuses to drop an indexed column, so this works only while no index covers
    // Categoria.
    o->exec(QStringLiteral("ALTER TABLE gim DROP COLUMN Categoria"));
    EXPECT_EQ(makeIndexIfMissing(*o, categoryIndex()), IndexMaking::NotMade);
    EXPECT_FALSE(hasIndex(*o, categoryIndex()));
    // Nor does one whose index of that name is another one: it is left as it is.
    o->exec(QStringLiteral("CREATE INDEX gim_Categoria ON gim (Club)"));
    EXPECT_EQ(makeIndexIfMissing(*o, categoryIndex()), IndexMaking::NotMade);
    // The name alone is not enough: gim_Categoria exists here, but on Club, so hasIndex answers
    // no.
    EXPECT_FALSE(hasIndex(*o, categoryIndex()));
    // The index on Club is one of the three; the other two were there without makeIndexIfMissing.
    EXPECT_EQ(o->indexes(QStringLiteral("gim")).size(), 3u);
}

TEST_F(DatabasesTest, TheIndexOfTheJudgesValuesIsMadeWholeOrNotAtAll)
{
    const QString file = path(QStringLiteral("v.mdb"));
    createDatabase(DatabaseKind::Competition, file);
    EXPECT_EQ(makeIndexIfMissing(*Database::open(file, {}, Database::Mode::ReadOnly), judgesValuesIndex()),
              IndexMaking::NotMade);
    auto db = Database::open(file);
    auto other = Database::open(file);
    EXPECT_FALSE(hasIndex(*db, judgesValuesIndex()));
    EXPECT_EQ(makeIndexIfMissing(*db, judgesValuesIndex()), IndexMaking::Made);
    EXPECT_TRUE(hasIndex(*other, judgesValuesIndex()));
    EXPECT_EQ(makeIndexIfMissing(*other, judgesValuesIndex()), IndexMaking::Present);
    // A plain index, which any program writing the file keeps; the file's own, like the index of
    // categories.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT sql FROM sqlite_master WHERE name = 'Rot_NumValues'")).toString(),
              QStringLiteral("CREATE INDEX \"Rot_NumValues\" ON \"Rot\" (\"Num\" COLLATE BINARY, \"Aparell\" COLLATE BINARY, "
                             "\"Categoria\" COLLATE BINARY, \"EXPEXE\" COLLATE BINARY, \"TOTALEXE\" COLLATE BINARY, "
                             "\"TOTAL\" COLLATE BINARY, \"EXPEXE2\" COLLATE BINARY, \"TOTALEXE2\" COLLATE BINARY, "
                             "\"TOTAL2\" COLLATE BINARY)"));
    EXPECT_TRUE(isReadingIndex(QStringLiteral("Rot_NumValues")));
    // The lower-case spelling must match too, as SQLite ignores case in index names.
    EXPECT_TRUE(isIndexMadeOnNeed(QStringLiteral("rot_numvalues")));
    EXPECT_TRUE(isIndexMadeOnNeed(QStringLiteral("gim_Categoria")));
    EXPECT_FALSE(isIndexMadeOnNeed(QStringLiteral("Rot_NumCon")));

    // A file without one of its fields gets none; nor does one whose index of that name holds
    // fewer fields or others (it is left as it is).
    const QString older = path(QStringLiteral("older.mdb"));
    createDatabase(DatabaseKind::Competition, older);
    auto o = Database::open(older);
    // One missing field out of the nine is enough to get no index, rather than a shorter one.
    o->exec(QStringLiteral("ALTER TABLE Rot DROP COLUMN TOTAL2"));
    EXPECT_EQ(makeIndexIfMissing(*o, judgesValuesIndex()), IndexMaking::NotMade);
    EXPECT_FALSE(hasIndex(*o, judgesValuesIndex()));
    // The first list is only the leading two fields. The second has all nine, but TOTAL stands
    // before EXPEXE instead of after TOTALEXE, so order counts as well.
    for (const char* fields : {"Num, Aparell", "Num, Aparell, Categoria, TOTAL, EXPEXE, TOTALEXE, EXPEXE2, TOTALEXE2, TOTAL2"}) {
        SCOPED_TRACE(fields);
        // The first pass drops the index made earlier in this test, the second drops the one left
        // by the first pass.
        db->exec(QStringLiteral("DROP INDEX Rot_NumValues"));
        db->exec(QStringLiteral("CREATE INDEX Rot_NumValues ON Rot (%1)").arg(QLatin1String(fields)));
        EXPECT_FALSE(hasIndex(*db, judgesValuesIndex()));
        EXPECT_EQ(makeIndexIfMissing(*db, judgesValuesIndex()), IndexMaking::NotMade);
    }
}
