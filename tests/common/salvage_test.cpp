// Recovery of damaged files: rows read past the damage under their own row numbers and keys,
// with values of every kind, in every text encoding the engine writes.

#include "common/database.h"
#include "common/databases.h"
#include "common/salvage.h"
#include "test_support.h"

#include <QBuffer>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <map>
#include <csignal>
#include <sys/wait.h>
#include <unistd.h>

using namespace kta;

namespace {

// Damages real database files at byte level and checks what salvageDatabase brings back. The usual
// path is to build a sound file through Database, close it, change its raw bytes, salvage it into
// a second file and compare that with the sound content. The SalvageTest cases cover a broken
// table root, a file of plain text and a target that already exists. The LostTableListTest cases
// mostly cut files short or zero their first page, and pass KnownStructures so that rows can be
// matched to tables by their shape. A refused repair must create no new file, and a damaged file
// must keep its bytes.
class SalvageTest : public test::IsolatedTest {
protected:
    // Overwrites the first page of a table or an index with bytes that are no page.
    static void destroyRoot(const QString& file, const QString& name)
    {
        int root = 0;
        int size = 0;
        {
            // The connection lives only in this block, so it is closed before the page is
            // overwritten directly in the file.
            auto db = Database::open(file);
            root = db->scalar(QStringLiteral("SELECT rootpage FROM sqlite_master WHERE name = ?"), {name}).toInt();
            size = db->scalar(QStringLiteral("PRAGMA page_size")).toInt();
        }
        // Page 1 holds the table list, which has to stay readable here. A failed assertion returns
        // from this function only, so the caller checks for itself that the file is really
        // damaged.
        ASSERT_GT(root, 1);
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // Pages count from 1: with 4096-byte pages, page 3 starts at (3 - 1) * 4096 = 8192.
        ASSERT_TRUE(f.seek(qint64(root - 1) * size));
        // 0x5a is none of the type bytes a SQLite tree page can start with (2, 5, 10, 13).
        ASSERT_EQ(f.write(QByteArray(size, '\x5a')), size);
    }

    // Reads rows in key order, so that two files can be compared index by index. typeof(Logo)
    // tells an empty blob from Null, which the value alone might not show. The query names Actiu,
    // so it works only once that column has been added.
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
                // The byte value wraps past 255, so row 256 holds fifty zero bytes, which must not
                // be taken for an end or for Null.
                QVariant logo = QByteArray(50, char(i));
                if (i == 7)
                    logo = QByteArray(10000, 'L'); // longer than a page
                if (i == 9)
                    logo = QVariant();
                // Mida runs from -19.5 to 130. Even rows give whole numbers, such as 1.0 for row
                // 42, which SQLite keeps on disk as integers in a REAL column and which must still
                // come back as reals.
                db->exec(QStringLiteral("INSERT INTO Format (Titol, Mida, Logo) VALUES (?, ?, ?)"),
                         {QStringLiteral("Títol paral·lel %1 €").arg(i), i * 0.5 - 20, logo});
            }
            db->exec(QStringLiteral("UPDATE Format SET Logo = zeroblob(0) WHERE IdAuto = 8")); // empty, not Null
            // This letter takes two bytes in UTF-8 and in UTF-16 alike, so the text is 18000 bytes
            // in each encoding and has to be gathered from several overflow pages.
            db->exec(QStringLiteral("UPDATE Format SET Titol = ? WHERE IdAuto = 10"), {QString(9000, QChar(0x00E8))});
            t.commit();
            // Rows written before a field was added do not hold it: they read its default.
            db->execScript(QStringLiteral("ALTER TABLE Format ADD COLUMN Actiu INTEGER NOT NULL DEFAULT 7;"
                                          "CREATE INDEX Format_Titol ON Format (Titol COLLATE UNOCASE);"));
            // These rows store their own Actiu of 1, while the first 300 read the default of 7, so
            // a salvage that gave one value to both groups would show. Their Logo is left Null.
            for (int i = 301; i <= 320; ++i)
                db->exec(QStringLiteral("INSERT INTO Format (Titol, Mida, Actiu) VALUES (?, ?, 1)"),
                         {QStringLiteral("Nou %1").arg(i), i});
            // Leaves a gap inside the keys and removes the highest one. 318 rows remain, with 319
            // as the largest key, while the AUTOINCREMENT counter stays at 320.
            db->exec(QStringLiteral("DELETE FROM Format WHERE IdAuto IN (5, 320)"));
            before = formats(*db);
        }
        // The rows are too many for one page, so the root holds only links to the pages below it.
        // Losing it breaks the way to the rows but not the rows themselves, which is why every one
        // is expected back.
        destroyRoot(file, QStringLiteral("Format"));
        ASSERT_FALSE(Database::open(file)->integrityOk());
        // Taken after the integrity check, so the comparison at the end covers just what the
        // salvage does to the file.
        const QByteArray damaged = [&] {
            QFile f(file);
            f.open(QIODevice::ReadOnly);
            return f.readAll();
        }();

        const SalvageResult r = salvageDatabase(file, target);

        ASSERT_TRUE(r.ok()) << r.detail.toStdString();
        // Stops here on a mismatch, since tables[0] is read next. The sqlite_sequence table that
        // AUTOINCREMENT brings is not counted among the tables.
        ASSERT_EQ(r.tables.size(), 1u);
        EXPECT_EQ(r.tables[0].name, QStringLiteral("Format"));
        // The flag is set even though no row is lost: the row count below equals that of the sound
        // file.
        EXPECT_TRUE(r.tables[0].damaged);
        EXPECT_EQ(r.tables[0].rows, qint64(before.size()));
        auto db = Database::open(target);
        EXPECT_TRUE(db->integrityOk());
        const std::vector<Row> after = formats(*db);
        // The loop indexes both lists by the same position, so their sizes must agree first.
        ASSERT_EQ(after.size(), before.size());
        for (size_t i = 0; i < after.size(); ++i)
            EXPECT_EQ(after[i].values(), before[i].values()) << i;
        // An index has no rows of its own to salvage; it must be made again in the new file.
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name = 'Format_Titol'")).toInt(),
                  1);
        // The key counter goes on from where it was.
        db->exec(QStringLiteral("INSERT INTO Format (Titol) VALUES ('Següent')"));
        // The largest key left is 319, so a key taken from the rows alone would be 320. Only a
        // counter carried over as 320 gives 321.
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
    // 23 bytes repeated 400 times make 9200, more than two pages of 4096, so the refusal cannot
    // rest on the file being too short for a page.
    ASSERT_TRUE(test::writeFile(text, QByteArray("Not a database at all.\n").repeated(400)));
    SalvageResult r = salvageDatabase(text, path(QStringLiteral("notesNew.mdb")));
    EXPECT_EQ(r.failure, SalvageFailure::Unreadable);
    EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("notesNew.mdb"))));

    // A file in the way of the new one is never replaced nor removed.
    const QString file = path(QStringLiteral("good.mdb"));
    // The source is sound, so the existing target is the one thing that can make this salvage
    // fail.
    Database::open(file, {}, Database::Mode::Create)->exec(QStringLiteral("CREATE TABLE t (a)"));
    const QString taken = path(QStringLiteral("taken.mdb"));
    ASSERT_TRUE(test::writeFile(taken, "somebody's file"));
    r = salvageDatabase(file, taken);
    EXPECT_EQ(r.failure, SalvageFailure::CannotWrite);
    QFile f(taken);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("somebody's file"));
}


// --- Files whose table list is lost: rows matched to the program's structures ---

QByteArray readAll(const QString& file)
{
    // A file that cannot be opened reads as empty.
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Gathers the structures of four database kinds, against which rows are matched when the file's
// own table list is gone.
KnownStructures programKinds()
{
    KnownStructures k;
    for (const DatabaseKind kind :
         {DatabaseKind::Competition, DatabaseKind::MasterLists, DatabaseKind::Query, DatabaseKind::PrintFormats})
        k.scripts << structureScript(kind);
    // Says whether a value may stand in a given column. Only Rot.Aparell is restricted: it takes
    // an integer from 1 to 6, so the text "3" and the number 7 are both turned down. Other columns
    // accept anything.
    k.holds = [](const QString& table, const QString& column, const QVariant& v) {
        if (table == QLatin1String("Rot") && column == QLatin1String("Aparell"))
            return v.typeId() == QMetaType::LongLong && v.toLongLong() >= 1 && v.toLongLong() <= 6;
        return true;
    };
    return k;
}

// Provides a filled competition and, from its sound copy, the number of rows that a damaged copy
// should still yield.
class LostTableListTest : public test::IsolatedTest {
protected:
    // A competition of 300 gymnasts with scores on every apparatus.
    QString competitionWithScores()
    {
        const QString file = path(QStringLiteral("Copa.mdb"));
        createDatabase(DatabaseKind::Competition, file);
        auto db = Database::open(file);
        Transaction t(*db);
        db->exec(QStringLiteral("INSERT INTO Dades (Titol, Model) VALUES ('Trofeu de Primavera', 'GAF')"));
        // The numbers are spread so that rows differ: gymnast 1 is in Club 1 with a Total of
        // "041.001".
        for (int i = 1; i <= 300; ++i)
            db->exec(QStringLiteral("INSERT INTO gim (Dorsal, cognoms, Categoria, Club, Total) VALUES (?, ?, ?, ?, ?)"),
                     {i, QStringLiteral("GIMNASTA %1, Núria").arg(i), i % 2 ? QStringLiteral("Benjamí") : QStringLiteral("Aleví"),
                      QStringLiteral("Club %1").arg(i % 7), QStringLiteral("0%1.%2").arg(40 + i % 10).arg(i % 1000, 3, 10, QLatin1Char('0'))});
        // Four rows for each of the 300 gymnasts. Aparell stays within 1 to 4, inside the range
        // programKinds allows; row 3 gets the TOTAL "13.003".
        for (int i = 0; i < 1200; ++i)
            db->exec(QStringLiteral("INSERT INTO Rot (Subdivisio, Rotacio, Aparell, OrdrePas, Num, TOTAL) "
                                    "VALUES (1, '1', ?, ?, ?, ?)"),
                     {1 + i % 4, i, 1 + i % 300, QStringLiteral("1%1.%2").arg(i % 5).arg(i % 1000, 3, 10, QLatin1Char('0'))});
        // Callers read the raw bytes of the file, so the rows are committed here, and the
        // connection closes on return.
        t.commit();
        return file;
    }

    // The rows each table keeps on the pages up to `last` (page 1 holds the table list), read
    // from the sound file.
    static std::map<QString, int> rowsOnPages(const QString& file, int last)
    {
        // dbstat lists the pages of a file with their cell counts. On a leaf page of a table one
        // cell is one row, while cells higher up are only links, hence the filter on leaves.
        // Indexes and the engine's own tables are left out. A table with no leaf in the range gets
        // no entry at all, which the caller must read as zero.
        auto db = Database::open(file, {}, Database::Mode::ReadOnly);
        std::map<QString, int> rows;
        for (const Row& r : db->select(QStringLiteral(
                 "SELECT s.name AS name, sum(s.ncell) AS cells FROM dbstat s JOIN sqlite_master m ON m.name = s.name "
                 "WHERE m.type = 'table' AND m.name NOT LIKE 'sqlite%' AND s.pagetype = 'leaf' AND s.pageno BETWEEN 2 AND ? "
                 "GROUP BY s.name"),
                 {last}))
            rows[r.text(QStringLiteral("name"))] = r[QStringLiteral("cells")].toInt();
        return rows;
    }
};

TEST_F(LostTableListTest, RowsOfTheSurvivingPagesComeBackAndNothingElse)
{
    const QString sound = competitionWithScores();
    const QByteArray whole = readAll(sound);
    const int pageSize = 4096;
    const int pages = static_cast<int>(whole.size() / pageSize);
    // With at least 21 pages, a tenth still keeps page 2, so the shortest cut has a page beyond
    // the table list.
    ASSERT_GT(pages, 20);

    struct Case {
        const char* what;
        QByteArray bytes;
        int lastPage; // the rows of pages 2 to lastPage survive
    };
    // Zeros of the same length keep every later page in its place; only the table list is lost.
    QByteArray zeroed = whole;
    zeroed.replace(0, pageSize, QByteArray(pageSize, '\0'));
    // The cuts need not fall between pages, and a torn page counts for nothing. With 25 pages, a
    // tenth is 10240 bytes, two and a half pages, so lastPage is 2; half is 12 pages plus 100
    // bytes, so lastPage is 12.
    const std::vector<Case> cases = {
        {"a tenth", whole.left(whole.size() / 10), pages / 10},
        {"half, and the head of the next page", whole.left((pages / 2) * pageSize + 100), pages / 2},
        {"all but one page", whole.left(whole.size() - pageSize), pages - 1},
        {"the first page zeroed", zeroed, pages},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString damaged = path(QStringLiteral("cut%1.mdb").arg(++n));
        const QString target = path(QStringLiteral("cut%1New.mdb").arg(n));
        ASSERT_TRUE(test::writeFile(damaged, c.bytes));

        const SalvageResult r = salvageDatabase(damaged, target, {}, programKinds());

        ASSERT_TRUE(r.ok()) << r.detail.toStdString();
        EXPECT_EQ(readAll(damaged), c.bytes); // the damaged file is only read
        // Counted in the sound file, since the damaged one may not open at all.
        const std::map<QString, int> expected = rowsOnPages(sound, c.lastPage);
        auto repaired = Database::open(target, {}, Database::Mode::ReadOnly);
        auto original = Database::open(sound, {}, Database::Mode::ReadOnly);
        EXPECT_TRUE(repaired->integrityOk());
        for (const char* table : {"gim", "Rot", "Dades"}) {
            SCOPED_TRACE(table);
            const QString name = QLatin1String(table);
            const auto it = expected.find(name);
            // A table whose leaves all lie past the cut is missing from the map and must come back
            // empty.
            const int want = it == expected.end() ? 0 : it->second;
            // The star leaves out a hidden rowid, so it is asked for as k, the key used to look up
            // the same row in the sound file.
            const std::vector<Row> got =
                repaired->select(QStringLiteral("SELECT rowid AS k, * FROM %1 ORDER BY rowid").arg(Database::quoted(name)));
            // Checks both ways: fewer rows would mean a loss, more would mean rows invented or put
            // in the wrong table.
            EXPECT_EQ(int(got.size()), want);
            // Every row is the sound file's row of the same number, value for value.
            for (const Row& row : got) {
                const std::vector<Row> same = original->select(
                    QStringLiteral("SELECT rowid AS k, * FROM %1 WHERE rowid = ?").arg(Database::quoted(name)),
                    {row[QStringLiteral("k")]});
                ASSERT_EQ(same.size(), 1u);
                EXPECT_EQ(row.values(), same[0].values());
            }
        }
        // Goes by the start of the case's label, so the two texts must be changed together.
        if (QByteArray(c.what).startsWith("the first page")) {
            // The engine can no longer open it; the rows matched to a competition's tables.
            EXPECT_EQ(repaired->scalar(QStringLiteral("SELECT count(*) FROM Dades WHERE Titol = 'Trofeu de Primavera'"))
                          .toInt(),
                      1);
        }
    }
}

TEST_F(LostTableListTest, ARowWithTheSameNumberOnTwoPagesKeepsTheLaterOne)
{
    // Two pages of one table holding the same row number: the later page is the newer copy.
    const QString file = path(QStringLiteral("twice.mdb"));
    {
        auto db = Database::open(file, {}, Database::Mode::Create);
        db->execScript(QStringLiteral("CREATE TABLE Grups (Grup TEXT, Descripcio TEXT, Ordre INTEGER);"));
        Transaction t(*db);
        for (int i = 1; i <= 400; ++i)
            db->exec(QStringLiteral("INSERT INTO Grups VALUES (?, ?, ?)"), {QStringLiteral("G%1").arg(i), QStringLiteral("x"), i});
        t.commit();
    }
    // Asked while the table list is still whole, because dbstat finds the table's pages through
    // it.
    const int firstLeaf = Database::open(file)
                              ->scalar(QStringLiteral("SELECT min(pageno) FROM dbstat WHERE name = 'Grups' AND "
                                                      "pagetype = 'leaf'"))
                              .toInt();
    QByteArray bytes = readAll(file);
    const int pageSize = 4096;
    const int pages = static_cast<int>(bytes.size() / pageSize);
    // The table list, the root and two leaves at least: repeated row numbers need two separate row
    // pages.
    ASSERT_GE(pages, 4);
    // If the first leaf were also the last page, the copy would replace its own source and no
    // number would repeat.
    ASSERT_LT(firstLeaf, pages);
    // The first page of rows copied over the last page and changed there: row numbers repeat,
    // the copy says "y".
    QByteArray copy = bytes.mid((firstLeaf - 1) * pageSize, pageSize);
    copy.replace("x", 1, "y", 1);
    bytes.replace((pages - 1) * pageSize, pageSize, copy);
    // Without the table list the rows can be found only page by page, which is when both copies
    // turn up.
    bytes.replace(0, pageSize, QByteArray(pageSize, '\0'));
    const QString damaged = path(QStringLiteral("twice-damaged.mdb"));
    ASSERT_TRUE(test::writeFile(damaged, bytes));

    KnownStructures known;
    known.scripts << QStringLiteral("CREATE TABLE Grups (Grup TEXT, Descripcio TEXT, Ordre INTEGER);");
    const SalvageResult r = salvageDatabase(damaged, path(QStringLiteral("twiceNew.mdb")), {}, known);
    ASSERT_TRUE(r.ok()) << r.detail.toStdString();
    auto db = Database::open(path(QStringLiteral("twiceNew.mdb")));
    // The smallest row number stands on both pages, with "x" on the earlier and "y" on the later,
    // so the text found shows which copy was kept.
    const QVariant firstRowNumberOfPage2 = db->scalar(QStringLiteral("SELECT min(rowid) FROM Grups"));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Descripcio FROM Grups WHERE rowid = ?"), {firstRowNumberOfPage2}).toString(),
              QStringLiteral("y"));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(DISTINCT rowid) FROM Grups")).toInt(),
              db->scalar(QStringLiteral("SELECT count(*) FROM Grups")).toInt());
}

TEST_F(LostTableListTest, PagesThatFitTwoTablesAlikeAreReportedNotGuessed)
{
    const QString file = path(QStringLiteral("alike.mdb"));
    {
        auto db = Database::open(file, {}, Database::Mode::Create);
        // T1 has the shape of both A and B below, so nothing in its rows can decide between them.
        // T2 fits C alone: its three values are more than A or B have columns for.
        db->execScript(QStringLiteral("CREATE TABLE T1 (a INTEGER, b TEXT); CREATE TABLE T2 (c TEXT, d TEXT, e REAL);"));
        Transaction t(*db);
        for (int i = 1; i <= 500; ++i) {
            db->exec(QStringLiteral("INSERT INTO T1 VALUES (?, ?)"), {i, QStringLiteral("fila %1").arg(i)});
            // Every fourth value is whole, such as 1.0 for row 4, and is stored as an integer, so
            // C must be matched although its REAL column holds both kinds.
            db->exec(QStringLiteral("INSERT INTO T2 VALUES (?, ?, ?)"), {QStringLiteral("c%1").arg(i), QStringLiteral("d"), i * 0.25});
        }
        t.commit();
    }
    QByteArray bytes = readAll(file);
    bytes.replace(0, 4096, QByteArray(4096, '\0'));
    ASSERT_TRUE(test::writeFile(file, bytes));

    KnownStructures known;
    known.scripts << QStringLiteral("CREATE TABLE A (x INTEGER, y TEXT); CREATE TABLE B (p INTEGER, q TEXT); "
                                    "CREATE TABLE C (r TEXT, s TEXT, t REAL);");
    const SalvageResult r = salvageDatabase(file, path(QStringLiteral("alikeNew.mdb")), {}, known);
    // Rows without a table do not make the salvage fail; they are told through unplacedRows and
    // the detail text.
    ASSERT_TRUE(r.ok()) << r.detail.toStdString();
    EXPECT_TRUE(r.matchedToStructure);
    // Looking up a name that is not there gives 0, so A and B pass whether they are listed as
    // empty or not listed.
    std::map<QString, qint64> rows;
    for (const SalvagedTable& t : r.tables)
        rows[t.name] = t.rows;
    EXPECT_EQ(rows[QStringLiteral("A")], 0);
    EXPECT_EQ(rows[QStringLiteral("B")], 0);
    EXPECT_EQ(rows[QStringLiteral("C")], 500);
    EXPECT_EQ(r.unplacedRows, 500);
    EXPECT_TRUE(r.detail.contains(QStringLiteral("fits two tables alike")));
    EXPECT_EQ(r.unreadablePages, 1); // the zeroed first page
}

TEST_F(LostTableListTest, FilesThatAreNoDatabaseAreStillRefused)
{
    // The pattern varies from pixel to pixel, giving a file of many pages with widely mixed bytes,
    // some of which may look like the start of a row page.
    QImage picture(300, 300, QImage::Format_RGB32);
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 300; ++x)
            picture.setPixel(x, y, qRgb((x * 13) & 0xff, (y * 7) & 0xff, ((x ^ y) * 5) & 0xff));
    QByteArray bmp;
    {
        QBuffer buffer(&bmp);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "BMP");
    }
    const QString sound = competitionWithScores();
    // The last two are pieces of a real database: the 100-byte header, and a first page with no
    // row page after it. Neither holds a row to bring back.
    const std::vector<std::pair<const char*, QByteArray>> cases = {
        {"text", QByteArray("Not a database at all.\r\n").repeated(2000)},
        {"picture", bmp},
        {"a header alone", readAll(sound).left(100)},
        {"the first page alone", readAll(sound).left(4096)},
    };
    int n = 0;
    for (const auto& [what, bytes] : cases) {
        SCOPED_TRACE(what);
        const QString file = path(QStringLiteral("no%1.mdb").arg(++n));
        const QString target = path(QStringLiteral("no%1New.mdb").arg(n));
        ASSERT_TRUE(test::writeFile(file, bytes));
        const SalvageResult r = salvageDatabase(file, target, {}, programKinds());
        EXPECT_EQ(r.failure, SalvageFailure::Unreadable);
        EXPECT_FALSE(QFileInfo::exists(target));
        EXPECT_EQ(readAll(file), bytes);
    }
}

TEST_F(LostTableListTest, ARepairKilledAnywhereLeavesTheOriginalAsItWas)
{
    const QString sound = competitionWithScores();
    QByteArray bytes = readAll(sound);
    bytes.replace(0, 4096, QByteArray(4096, '\0'));
    const QString damaged = path(QStringLiteral("killed.mdb"));
    ASSERT_TRUE(test::writeFile(damaged, bytes));
    // The delays, in microseconds, spread the kill from before the child has done much to 60 ms
    // into its work.
    for (const int delayUs : {0, 300, 1000, 3000, 8000, 20000, 60000}) {
        SCOPED_TRACE(delayUs);
        // Each round has its own target, since a file left by a killed child would make the next
        // salvage refuse to write.
        const QString target = path(QStringLiteral("killed%1New.mdb").arg(delayUs));
        const pid_t child = fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            const SalvageResult r = salvageDatabase(damaged, target, {}, programKinds());
            // _exit ends the child at once, without the test program's own clean-up, which would
            // otherwise run in both processes.
            _exit(r.ok() ? 0 : 1);
        }
        usleep(static_cast<useconds_t>(delayUs));
        // A child that has already finished stays known to the system until waitpid, so the signal
        // still goes to the right process. Its status is not checked, as finishing and being
        // killed are both allowed.
        kill(child, SIGKILL);
        int status = 0;
        waitpid(child, &status, 0);
        EXPECT_EQ(readAll(damaged), bytes);
    }
}

} // namespace
