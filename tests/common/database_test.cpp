/*
 * Checks the database layer against real SQLite files: the SQL functions and collation it adds,
 * its transactions, its typed errors, and what it remembers between calls. All tests but the one
 * on opening errors start from create(), which makes t.mdb with a small gim table; several open a
 * second connection to that file to play another program. Statements run either through the calls
 * of Database or through Statement and DirectStatement, which must agree on each value.
 * TextMapping rewrites a table through functions it registers on the connection. Much of the
 * checking concerns state that could go stale, namely kept statements and known column names,
 * after a rollback or a change made elsewhere.
 */
#include "common/database.h"
#include "common/text_mapping.h"
#include "test_support.h"

#include <QDateTime>
#include <QElapsedTimer>
#include <sqlite3.h>
#include <QFile>
#include <algorithm>
#include <stdexcept>

using namespace kta;

class DatabaseTest : public test::IsolatedTest {
protected:
    // The caller owns the connection, and a second one can be opened on the same path while it
    // lives. The unique index on Dorsal is what the tests of refused duplicates rely on.
    std::unique_ptr<Database> create()
    {
        auto db = Database::open(path(QStringLiteral("t.mdb")), QStringLiteral("pw"), Database::Mode::Create);
        db->execScript(QStringLiteral("CREATE TABLE gim (Dorsal INTEGER, cognoms TEXT, Total TEXT);"
                                      "CREATE UNIQUE INDEX gim_Dorsal ON gim (Dorsal);"));
        return db;
    }
};

TEST_F(DatabaseTest, ValLenAndUnocaseWorkInSql)
{
    auto db = create();
    // val skips leading spaces and reads as far as the text is a number, so " 12abc" gives 12; a
    // text with no number at its start gives 0.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT val(?)"), {QStringLiteral(" 12abc")}).toInt(), 12);
    EXPECT_DOUBLE_EQ(db->scalar(QStringLiteral("SELECT val(?)"), {QStringLiteral("09.500")}).toDouble(), 9.5);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT val(?)"), {QStringLiteral("abc")}).toInt(), 0);
    // The length is counted in characters: "Competició" has 10, though it takes 11 bytes in UTF-8.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT len(?)"), {QStringLiteral("Competició")}).toInt(), 10);
    // SQLite's own NOCASE folds ASCII letters only, so it would hold Ó and ó to be different.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT ? = ? COLLATE UNOCASE"),
                         {QStringLiteral("COMPETICIÓ"), QStringLiteral("competició")})
                  .toInt(),
              1);
    // Case is ignored but accents are not: o and ó remain different letters for equality, even
    // though they sort side by side.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT ? = ? COLLATE UNOCASE"),
                         {QStringLiteral("competicio"), QStringLiteral("competició")})
                  .toInt(),
              0);

    // Accented names sort beside their letters; texts equal but for case stay equal.
    db->exec(QStringLiteral("CREATE TABLE names (n TEXT)"));
    for (const char* n : {"Roca", "Àlvarez", "alba", "Zoe", "Éric", "Alvarez"})
        db->exec(QStringLiteral("INSERT INTO names (n) VALUES (?)"), {QString::fromUtf8(n)});
    QStringList order;
    for (const Row& r : db->select(QStringLiteral("SELECT n FROM names ORDER BY n COLLATE UNOCASE")))
        order << r[0].toString();
    // By bytes, À and É would come after Zoe, and the capitals before alba.
    EXPECT_EQ(order, (QStringList{QStringLiteral("alba"), QStringLiteral("Alvarez"), QStringLiteral("Àlvarez"),
                                  QStringLiteral("Éric"), QStringLiteral("Roca"), QStringLiteral("Zoe")}));

    // Ranks stored as text order numerically through val.
    for (const char* r : {"10", "2", "1"})
        db->exec(QStringLiteral("INSERT INTO gim (Dorsal, cognoms, Total) VALUES (?, ?, ?)"),
                 {QString::fromLatin1(r).toInt(), QStringLiteral("x"), QString::fromLatin1(r)});
    // As plain text the order would be 1, 10, 2; through val it is 1, 2, 10.
    const auto rows = db->select(QStringLiteral("SELECT Total FROM gim ORDER BY val(Total)"));
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0][0].toString(), QStringLiteral("1"));
    EXPECT_EQ(rows[2][0].toString(), QStringLiteral("10"));
}

// storedNumber takes a column name and returns an SQL expression, which is spliced into the query
// here. It must read a comma or a point as the decimal separator, ignore what follows the number,
// and leave Null as Null instead of turning it into 0.
TEST_F(DatabaseTest, StoredNumbersReadEitherSeparatorInSql)
{
    auto db = create();
    db->exec(QStringLiteral("CREATE TABLE t (v TEXT)"));
    struct Case {
        QVariant stored;
        QVariant read; // invalid: Null
    };
    for (const Case& c : std::vector<Case>{{QStringLiteral("12,5"), 12.5},
                                           {QStringLiteral(" 012.250"), 12.25},
                                           {QStringLiteral("000,000"), 0.0},
                                           {QStringLiteral("abc"), 0.0},
                                           {QStringLiteral("-1,5x"), -1.5},
                                           {QVariant(), QVariant()}}) {
        // The table is emptied for each case, so the scalar below can only read the value just
        // stored.
        db->exec(QStringLiteral("DELETE FROM t"));
        db->exec(QStringLiteral("INSERT INTO t (v) VALUES (?)"), {c.stored});
        const QVariant got =
            db->scalar(QStringLiteral("SELECT ") + Database::storedNumber(QStringLiteral("v")) + QStringLiteral(" FROM t"));
        if (!c.read.isValid()) {
            EXPECT_TRUE(got.isNull()) << c.stored.toString().toStdString();
        } else {
            EXPECT_DOUBLE_EQ(got.toDouble(), c.read.toDouble()) << c.stored.toString().toStdString();
        }
    }
}

TEST_F(DatabaseTest, FirstRowOfOneRowTablesInStoredOrder)
{
    auto db = create();
    db->exec(QStringLiteral("CREATE TABLE Dades (Titol TEXT, Versio INTEGER)"));
    // An empty table is no error: reading gives no row, and updating reports 0 rows changed.
    EXPECT_FALSE(db->firstRow(QStringLiteral("Dades")).has_value());
    EXPECT_EQ(db->updateFirstRow(QStringLiteral("Dades"), {QStringLiteral("Versio")}, {3}), 0);
    // B goes in before A, so a first row chosen by sorting the titles would be the wrong one.
    for (const char* title : {"B", "A"})
        db->exec(QStringLiteral("INSERT INTO Dades (Titol, Versio) VALUES (?, 1)"), {QLatin1String(title)});
    // The first row as stored, whatever its values sort as.
    const auto first = db->firstRow(QStringLiteral("Dades"), {QStringLiteral("Titol")});
    ASSERT_TRUE(first.has_value());
    EXPECT_EQ(first->size(), 1);
    EXPECT_EQ(first->text(QStringLiteral("Titol")), QStringLiteral("B"));
    // Two rows exist and one is changed. The row of A keeps its version 1, which is checked below.
    EXPECT_EQ(db->updateFirstRow(QStringLiteral("Dades"), {QStringLiteral("Titol"), QStringLiteral("Versio")},
                                 {QStringLiteral("C"), 36}),
              1);
    const auto rows = db->select(QStringLiteral("SELECT Titol, Versio FROM Dades ORDER BY ") + Database::storedOrder());
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].text(QStringLiteral("Titol")), QStringLiteral("C"));
    EXPECT_EQ(rows[0][1].toInt(), 36);
    EXPECT_EQ(rows[1].text(QStringLiteral("Titol")), QStringLiteral("A"));
    EXPECT_EQ(rows[1][1].toInt(), 1);
    EXPECT_TRUE(db->tableDefinition(QStringLiteral("Dades")).startsWith(QLatin1String("CREATE TABLE Dades")));
    EXPECT_TRUE(db->tableDefinition(QStringLiteral("Nothing")).isEmpty());
    // gim comes first because create() made it first; an alphabetical list would begin with Dades.
    EXPECT_EQ(db->tablesInSchemaOrder(), (QStringList{QStringLiteral("gim"), QStringLiteral("Dades")}));
}

TEST_F(DatabaseTest, BoundValuesAreNeverSql)
{
    auto db = create();
    // Spliced into the INSERT, this text would close the literal, drop the table and comment out
    // the rest. Bound, it is stored and read back character for character.
    const QString hostile = QStringLiteral("x'); DROP TABLE gim; --");
    db->exec(QStringLiteral("INSERT INTO gim (Dorsal, cognoms) VALUES (?, ?)"), {1, hostile});
    EXPECT_TRUE(db->hasTable(QStringLiteral("gim")));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT cognoms FROM gim WHERE Dorsal = ?"), {1}).toString(), hostile);
}

TEST_F(DatabaseTest, FailedTransactionLeavesNoRow)
{
    auto db = create();
    try {
        // A Transaction that is destroyed without commit() takes its work back. Here the second
        // insert throws before the commit, so t is unwound before the handler runs.
        Transaction t(*db);
        db->exec(QStringLiteral("INSERT INTO gim (Dorsal, cognoms) VALUES (?, ?)"), {1, QStringLiteral("a")});
        db->exec(QStringLiteral("INSERT INTO gim (Dorsal, cognoms) VALUES (?, ?)"), {1, QStringLiteral("b")});
        t.commit();
        FAIL() << "the duplicate number should have been refused";
    } catch (const DbError& e) {
        EXPECT_EQ(e.kind(), DbErrorKind::Constraint);
    }
    // The first insert had succeeded on its own; a count of 0 shows that it went with the failed
    // one.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM gim")).toInt(), 0);
    EXPECT_FALSE(db->inTransaction());

    {
        Transaction t(*db);
        db->exec(QStringLiteral("INSERT INTO gim (Dorsal, cognoms) VALUES (?, ?)"), {2, QStringLiteral("c")});
        {
            // A Transaction may be opened inside another. Leaving it uncommitted undoes row 3
            // alone, and the outer one can still commit row 2, hence the count of 1 below.
            Transaction inner(*db);
            db->exec(QStringLiteral("INSERT INTO gim (Dorsal, cognoms) VALUES (?, ?)"), {3, QStringLiteral("d")});
        } // not committed: only the inner row goes
        t.commit();
    }
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM gim")).toInt(), 1);
}

TEST_F(DatabaseTest, OpeningReportsTypedErrors)
{
    try {
        // Opening without Mode::Create must not make the missing file; the caller is told that it
        // is not there.
        Database::open(path(QStringLiteral("missing.mdb")));
        FAIL();
    } catch (const DbError& e) {
        EXPECT_EQ(e.kind(), DbErrorKind::NotFound);
    }
    // SQLite itself opens files lazily and notices a foreign one only when it first reads it. The
    // error has to come from open() all the same, and not from the first query of some later
    // caller.
    ASSERT_TRUE(test::writeFile(path(QStringLiteral("text.mdb")), QByteArray(4096, 'x')));
    try {
        Database::open(path(QStringLiteral("text.mdb")));
        FAIL();
    } catch (const DbError& e) {
        EXPECT_EQ(e.kind(), DbErrorKind::NotADatabase);
    }
}

TEST_F(DatabaseTest, UsesRollbackJournalAndCompactsIntoACopy)
{
    auto db = create();
    // In this mode the journal is a file beside the database that is deleted at each commit. The
    // write-ahead log is no choice for a file shared between computers, because it needs memory
    // that its users share.
    EXPECT_EQ(db->scalar(QStringLiteral("PRAGMA journal_mode")).toString(), QStringLiteral("delete"));
    db->exec(QStringLiteral("INSERT INTO gim (Dorsal, cognoms) VALUES (?, ?)"), {7, QStringLiteral("Pi")});
    EXPECT_TRUE(db->integrityOk());
    const QString copy = path(QStringLiteral("tNew.mdb"));
    // The compacted copy goes to a new file, and db stays open on the old one. The copy must hold
    // the rows and the columns in their order.
    db->vacuumInto(copy);
    auto other = Database::open(copy);
    EXPECT_EQ(other->scalar(QStringLiteral("SELECT cognoms FROM gim WHERE Dorsal = 7")).toString(),
              QStringLiteral("Pi"));
    EXPECT_EQ(other->columns(QStringLiteral("gim")),
              (QStringList{QStringLiteral("Dorsal"), QStringLiteral("cognoms"), QStringLiteral("Total")}));
    // Table and column names are matched without case, as SQLite matches them.
    EXPECT_TRUE(other->hasColumn(QStringLiteral("GIM"), QStringLiteral("total")));
}

TEST_F(DatabaseTest, TwoConnectionsToOneFileAreIndependent)
{
    auto a = create();
    auto b = Database::open(path(QStringLiteral("t.mdb")));
    EXPECT_NE(a->connectionName(), b->connectionName());
    // Outside a Transaction the insert is committed at once, so the other connection sees it on
    // its next read.
    a->exec(QStringLiteral("INSERT INTO gim (Dorsal, cognoms) VALUES (1, 'a')"));
    EXPECT_EQ(b->scalar(QStringLiteral("SELECT count(*) FROM gim")).toInt(), 1);
    // Destroying one connection must leave the other usable, with nothing shared between them that
    // closes along with the first.
    a.reset();
    EXPECT_EQ(b->scalar(QStringLiteral("SELECT count(*) FROM gim")).toInt(), 1);
}

// Three limits can end the wait: the lock is let go, the patience runs out, or the caller's
// function answers false. In each case a different one of them is the shortest, 600, 400 and 300
// ms in turn.
TEST_F(DatabaseTest, AWriteWaitsForTheLockOfAnotherComputerAsItsCallerSays)
{
    using namespace std::chrono_literals;
    auto db = create();
    const QString file = path(QStringLiteral("t.mdb"));
    struct Case {
        const char* what;
        std::chrono::milliseconds held;     // how long the other computer keeps the lock
        std::chrono::milliseconds patience; // how long the write waits at most
        std::chrono::milliseconds giveUpAt; // the caller gives up once it has waited this long
        bool written;
        // Bounds on the measured time. The first lower bound is 550 and not 600, because the lock
        // is taken a moment before the timer starts.
        qint64 atLeastMs, belowMs;
    };
    const Case cases[] = {
        {"the lock let go while waiting", 600ms, 10000ms, 60000ms, true, 550, 3000},
        {"held beyond the patience", 60000ms, 400ms, 60000ms, false, 400, 2000},
        {"given up by the caller", 60000ms, 10000ms, 300ms, false, 300, 2000},
    };
    // Numbers the rows, so that the unique index on Dorsal cannot be what makes a write fail.
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The lock must be held before the write begins, or the write would succeed at once and
        // test nothing. The holder lives for one pass of the loop, which matters for the cases
        // that hold it 60 seconds.
        test::LockHolder other(file, c.held);
        ASSERT_TRUE(other.taken());
        int calls = 0;
        LockWait wait;
        wait.patience = c.patience;
        // Called between attempts with the time waited so far; false ends the wait. In the third
        // case it turns false at 300 ms, long before the patience of 10000 ms.
        wait.waiting = [&](std::chrono::milliseconds waited) {
            ++calls;
            return waited < c.giveUpAt;
        };
        QElapsedTimer took;
        took.start();
        bool written = false;
        try {
            // The wait belongs to this transaction alone. Giving up surfaces as a Busy error,
            // whether the patience or the caller ended it.
            Transaction tx(*db, wait);
            db->exec(QStringLiteral("INSERT INTO gim (Dorsal) VALUES (?)"), {++n});
            tx.commit();
            written = true;
        } catch (const DbError& e) {
            EXPECT_EQ(e.kind(), DbErrorKind::Busy);
        }
        EXPECT_EQ(written, c.written);
        EXPECT_GE(took.elapsed(), c.atLeastMs);
        EXPECT_LT(took.elapsed(), c.belowMs);
        // Tried again and again in between, not in one wait.
        EXPECT_GT(calls, 10);
        // After a wait that failed, no transaction may be left open, or the next pass would start
        // nested in it.
        EXPECT_FALSE(db->inTransaction());
    }
    // Only the first case wrote its row.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM gim")).toInt(), 1);
    // The reads that follow wait for a commit as before.
    EXPECT_EQ(db->scalar(QStringLiteral("PRAGMA busy_timeout")).toInt(), 10000);
}

// The number serves to notice the writes of others. It means something only when compared with an
// earlier one from the same connection; numbers of two connections say nothing about each other.
TEST_F(DatabaseTest, DataVersionChangesWithAnotherConnectionsWritesOnly)
{
    auto mine = create();
    auto other = Database::open(path(QStringLiteral("t.mdb")));
    const qint64 before = mine->dataVersion();
    mine->exec(QStringLiteral("INSERT INTO gim (Dorsal, cognoms) VALUES (1, 'a')"));
    EXPECT_EQ(mine->dataVersion(), before); // its own write
    other->exec(QStringLiteral("UPDATE gim SET Total = '1'"));
    const qint64 after = mine->dataVersion();
    EXPECT_NE(after, before);
    EXPECT_EQ(mine->dataVersion(), after); // nothing new since
}

TEST_F(DatabaseTest, DirectStatementReadsAndBindsEveryKindAsAStatementDoes)
{
    auto db = create();
    // x has no declared type, so SQLite stores what is bound without converting it: the text
    // "8.50" stays text.
    db->exec(QStringLiteral("CREATE TABLE v (k INTEGER, x)"));
    // Each value bound once through a Statement and once straight on the engine.
    const QVariantList values{QVariant(qlonglong(12)),
                              QVariant(7),
                              QVariant(true),
                              QVariant(2.5),
                              QVariant(QStringLiteral("Competició")),
                              QVariant(QStringLiteral("8.50")),
                              QVariant(QString(64, QLatin1Char('x'))),
                              QVariant(QString(65, QLatin1Char('x'))),
                              QVariant(QString(63, QLatin1Char('x')) + QStringLiteral("é")),
                              QVariant(QStringLiteral("a\u0000b")),
                              QVariant(QString::fromUtf8("\xF0\x9F\xA4\xB8")),
                              QVariant(QString(QLatin1String(""))),
                              QVariant(QString()),
                              QVariant(),
                              QVariant(QByteArray("\x01\x02", 2)),
                              QVariant(QDateTime(QDate(2026, 3, 1), QTime(9, 30, 15, 250))),
                              QVariant(QTime(9, 30, 15, 250)),
                              QVariant(QDate(2026, 3, 1))};
    // Each value makes a pair of rows, the even key written by Statement and the odd one by
    // DirectStatement; 2.5, at index 3, lands in rows 6 and 7. The texts of 64 and 65 letters, and
    // the one of 63 with an é, lie on both sides of one length: the last has 64 characters but 65
    // bytes in UTF-8. Empty and null strings are separate cases, as is a text with a zero
    // character inside.
    for (int i = 0; i < values.size(); ++i) {
        Statement qt(*db, QStringLiteral("INSERT INTO v (k, x) VALUES (?, ?)"));
        qt.bindAll({2 * i, values[i]});
        qt.exec();
        DirectStatement direct(*db, QStringLiteral("INSERT INTO v (k, x) VALUES (?, ?)"));
        // Positions are counted from 0 here, while SQLite's own binding counts from 1.
        direct.bind(0, qint64(2 * i + 1));
        direct.bind(1, values[i]);
        EXPECT_EQ(direct.run(), 1);
    }
    // IS also holds for two Nulls, where = would give Null. The types are compared besides, since
    // 1 and 1.0 are equal values in SQLite but stored differently.
    DirectStatement kinds(*db, QStringLiteral("SELECT a.x IS b.x, typeof(a.x) = typeof(b.x) FROM v a JOIN v b "
                                              "ON b.k = a.k + 1 WHERE a.k % 2 = 0 ORDER BY a.k"));
    int row = 0;
    while (kinds.step()) {
        EXPECT_EQ(kinds.integer(0), 1) << "value " << row;
        EXPECT_EQ(kinds.integer(1), 1) << "value " << row;
        ++row;
    }
    // Without this count, a lost row would shorten the loop and pass unnoticed.
    EXPECT_EQ(row, values.size());

    // Read back, each stored value comes as the same variant from both.
    Statement qt(*db, QStringLiteral("SELECT x, k FROM v ORDER BY k"));
    qt.exec();
    DirectStatement direct(*db, QStringLiteral("SELECT x, k FROM v ORDER BY k"));
    EXPECT_EQ(direct.columnCount(), 2);
    EXPECT_EQ(direct.columnName(0), QStringLiteral("x"));
    // Both statements walk the same ordered rows in step, so each pass compares one stored value
    // read in two ways.
    while (qt.next()) {
        ASSERT_TRUE(direct.step());
        const QVariant a = qt.value(0), b = direct.value(0);
        // Checked apart from the values, because QVariant can find numbers of different types
        // equal.
        EXPECT_EQ(a.typeId(), b.typeId()) << qt.value(1).toInt();
        EXPECT_EQ(a.isNull(), b.isNull()) << qt.value(1).toInt();
        EXPECT_EQ(a, b) << qt.value(1).toInt();
        EXPECT_EQ(direct.isNull(0), a.isNull());
        EXPECT_EQ(direct.text(0), a.toString());
        // A null QString equals an empty one, so the comparison above cannot tell Null from an
        // empty text.
        EXPECT_EQ(direct.text(0).isNull(), a.toString().isNull());
        EXPECT_EQ(direct.integer(1), qt.value(1).toLongLong());
    }
    // The step past the last row answers false and winds the statement back, so the next step
    // begins at the first row again, with key 0.
    EXPECT_FALSE(direct.step());
    // Ready to run again once done.
    ASSERT_TRUE(direct.step());
    EXPECT_EQ(direct.integer(1), 0);
}

TEST_F(DatabaseTest, DirectStatementFailuresAreTypedAndLeaveTheTransactionToTheCaller)
{
    auto db = create();
    // The text is compiled in the constructor, so a syntax error shows there and not at the first
    // step.
    EXPECT_THROW(DirectStatement(*db, QStringLiteral("SELECT FROM nowhere")), DbError);
    // Two statements in one text are refused whole, never half run; a closing ";" is one.
    EXPECT_THROW(db->exec(QStringLiteral("INSERT INTO gim (Dorsal, cognoms) VALUES (7, 'x'); DELETE FROM gim")),
                 DbError);
    // Nothing of the refused pair was run, not even its valid first half. This text ends in ";"
    // itself and is accepted as one statement.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM gim WHERE Dorsal = 7;")).toInt(), 0);
    db->exec(QStringLiteral("INSERT INTO gim (Dorsal, cognoms) VALUES (1, 'a')"));
    {
        // The failure is caught inside the block, so the transaction is still open after it. Only
        // the end of the block takes row 2 back, and of the rows stored just number 1 is left.
        Transaction tx(*db);
        db->exec(QStringLiteral("INSERT INTO gim (Dorsal, cognoms) VALUES (2, 'b')"));
        DirectStatement twice(*db, QStringLiteral("INSERT INTO gim (Dorsal, cognoms) VALUES (?, 'c')"));
        twice.bind(0, qint64(1));
        try {
            twice.run();
            FAIL() << "a second gymnast with number 1 was stored";
        } catch (const DbError& e) {
            EXPECT_EQ(e.kind(), DbErrorKind::Constraint);
        }
    }
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM gim")).toInt(), 1);
}

TEST_F(DatabaseTest, KeptStatementsServeAgainAfterFailuresRollbacksAndChangedTables)
{
    auto db = create();
    // The same texts are used over and over, since a statement is kept for its text and served
    // again when that text returns.
    const QString insert = QStringLiteral("INSERT INTO gim (Dorsal, cognoms) VALUES (?, ?)");
    const QString count = QStringLiteral("SELECT count(*) FROM gim");
    db->exec(insert, {1, QStringLiteral("a")});
    // A failed run leaves the statement ready for the next values.
    EXPECT_THROW(db->exec(insert, {1, QStringLiteral("again")}), DbError);
    EXPECT_EQ(db->exec(insert, {2, QStringLiteral("b")}), 1);
    // What a rolled-back transaction wrote through a kept statement is gone for it too.
    {
        // Inside the transaction the kept count sees row 3; after the block the same text must
        // answer 2 again.
        Transaction tx(*db);
        db->exec(insert, {3, QStringLiteral("c")});
        EXPECT_EQ(db->scalar(count).toInt(), 3);
    }
    EXPECT_EQ(db->scalar(count).toInt(), 2);
    // A kept statement starts with nothing bound.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT ? IS NULL"), {5}).toInt(), 0);
    // An unbound parameter reads as Null. Had the 5 of the previous run stayed bound, the answer
    // would be 0.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT ? IS NULL")).toInt(), 1);

    // Rows read through a kept statement are those a fresh Statement reads.
    const QString all = QStringLiteral("SELECT * FROM gim ORDER BY Dorsal");
    const auto rowsOf = [](const std::vector<Row>& rows) {
        QList<QVariantList> out;
        for (const Row& r : rows)
            out << r.values();
        return out;
    };
    const std::vector<Row> first = db->select(all);
    const std::vector<Row> again = db->select(all);
    ASSERT_EQ(again.size(), 2u);
    EXPECT_EQ(again[0].names(), first[0].names());
    // prepare() makes a Statement of its own, which gives a reading to compare the kept one with.
    EXPECT_EQ(rowsOf(again), rowsOf(db->prepare(all).rows()));

    // Tables changed by this connection, by a script, and by another connection: the same text
    // reads the tables as they are now.
    db->exec(QStringLiteral("ALTER TABLE gim ADD COLUMN Club TEXT"));
    // A change of tables made through this connection discards the kept statements, so nothing
    // compiled against the old columns is left.
    EXPECT_EQ(db->keptStatements(), 0);
    EXPECT_TRUE(db->select(all)[0].has(QStringLiteral("Club")));
    db->execScript(QStringLiteral("ALTER TABLE gim ADD COLUMN Nivell TEXT; UPDATE gim SET Nivell = 'N1';"));
    // Index 1 is the gymnast with number 2. The script changed the table and its rows in one call,
    // and the kept SELECT * must show the new column with its value.
    EXPECT_EQ(db->select(all)[1].text(QStringLiteral("Nivell")), QStringLiteral("N1"));
    auto other = Database::open(path(QStringLiteral("t.mdb")));
    // This change is made where db cannot see it happen. The names of the columns have to be taken
    // anew as well as the values, since SELECT * now yields one more.
    other->exec(QStringLiteral("ALTER TABLE gim ADD COLUMN Equip TEXT"));
    other->exec(QStringLiteral("UPDATE gim SET Equip = 'E' WHERE Dorsal = 2"));
    EXPECT_EQ(db->select(all)[1].text(QStringLiteral("Equip")), QStringLiteral("E"));
    EXPECT_EQ(db->scalar(count).toInt(), 2);
    db->exec(QStringLiteral("CREATE TABLE extra (x INTEGER)"));
    // Leaves a statement on extra with db before the other connection drops the table. The next
    // run must then fail instead of answering from what was known.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM extra")).toInt(), 0);
    other->exec(QStringLiteral("DROP TABLE extra"));
    try {
        db->scalar(QStringLiteral("SELECT count(*) FROM extra"));
        FAIL() << "a dropped table was read";
    } catch (const DbError& e) {
        EXPECT_EQ(e.kind(), DbErrorKind::Other);
    }

    // Two statements of one text open at once step on their own.
    {
        // While one statement of this text is stepping, the second needs a cursor of its own. With
        // two gymnasts, outer takes 2 steps and inner runs through 2 rows for each, which makes 4
        // pairs; inner starts over by itself after its last row.
        DirectStatement outer(*db, all), inner(*db, all);
        int pairs = 0;
        while (outer.step()) {
            while (inner.step())
                ++pairs;
        }
        EXPECT_EQ(pairs, 4);
    }

    // The connection keeps a bounded number, and none once closed.
    for (int i = 0; i < Database::keptStatementsAtMost + 10; ++i)
        db->scalar(QStringLiteral("SELECT %1").arg(i));
    EXPECT_LE(db->keptStatements(), Database::keptStatementsAtMost);
    // SQLite does not fully close a connection that still has statements, so the kept ones must go
    // first.
    db->close();
    EXPECT_EQ(db->keptStatements(), 0);
}

// columns() may answer from memory, so each step changes the table in another way and compares
// with what the engine says. Changes come from this connection, from another one, from rollbacks
// and from temporary tables.
TEST_F(DatabaseTest, ColumnsFollowEveryChangeOfATablesStructureWhoeverMakesIt)
{
    auto db = create();
    auto other = Database::open(path(QStringLiteral("t.mdb")));
    const QString gim = QStringLiteral("gim");
    // What the engine answers now, asked afresh.
    const auto engine = [&](const QString& table) {
        QStringList names;
        for (const Row& r : db->select(QStringLiteral("SELECT name FROM pragma_table_info('%1') ORDER BY cid").arg(table)))
            names << r[0].toString();
        return names;
    };
    const QStringList first{QStringLiteral("Dorsal"), QStringLiteral("cognoms"), QStringLiteral("Total")};
    EXPECT_EQ(db->columns(gim), first);
    EXPECT_EQ(db->columns(gim), first); // asked again, unchanged
    // The empty answer for an unknown table must not stick: the other connection creates that
    // table below, and its column has to appear.
    EXPECT_TRUE(db->columns(QStringLiteral("none")).isEmpty());

    db->exec(QStringLiteral("ALTER TABLE gim ADD COLUMN Club TEXT"));
    EXPECT_EQ(db->columns(gim), engine(gim));
    EXPECT_TRUE(db->hasColumn(gim, QStringLiteral("club")));
    other->exec(QStringLiteral("ALTER TABLE gim ADD COLUMN Nivell TEXT"));
    EXPECT_EQ(db->columns(gim), engine(gim));
    EXPECT_EQ(db->columns(gim).size(), 5);
    // The table is replaced under the same name, so knowing the name is not enough to trust the
    // columns remembered for it.
    other->execScript(QStringLiteral("DROP TABLE gim; CREATE TABLE gim (Dorsal INTEGER, Categoria TEXT);"));
    EXPECT_EQ(db->columns(gim), (QStringList{QStringLiteral("Dorsal"), QStringLiteral("Categoria")}));
    other->exec(QStringLiteral("CREATE TABLE none (x INTEGER)"));
    EXPECT_EQ(db->columns(QStringLiteral("none")), QStringList{QStringLiteral("x")});

    // A change of tables taken back: the structure's change number goes back with it, and
    // another connection's change may then bring it to the same number again.
    {
        // Asking inside the transaction matters: it makes db learn the column Mine before the end
        // of the block takes it back.
        Transaction tx(*db);
        db->exec(QStringLiteral("ALTER TABLE gim ADD COLUMN Mine TEXT"));
        EXPECT_TRUE(db->hasColumn(gim, QStringLiteral("Mine")));
    }
    EXPECT_FALSE(db->hasColumn(gim, QStringLiteral("Mine")));
    {
        Transaction tx(*db);
        db->exec(QStringLiteral("ALTER TABLE gim ADD COLUMN Mine TEXT"));
        EXPECT_TRUE(db->hasColumn(gim, QStringLiteral("Mine")));
        // The same again with an explicit rollback, which must forget the columns just as the
        // destructor does.
        tx.rollback();
    }
    // If the number was 7, adding Mine made it 8, the rollback brought back 7, and this change
    // makes it 8 again. A memory that goes by the number alone would now answer with Mine instead
    // of Theirs.
    other->exec(QStringLiteral("ALTER TABLE gim ADD COLUMN Theirs TEXT"));
    EXPECT_EQ(db->columns(gim), engine(gim));
    EXPECT_FALSE(db->hasColumn(gim, QStringLiteral("Mine")));
    EXPECT_TRUE(db->hasColumn(gim, QStringLiteral("Theirs")));

    // A temporary table of this connection hides the file's while it lasts.
    db->exec(QStringLiteral("CREATE TEMP TABLE gim (Own INTEGER)"));
    // SQLite looks up a bare table name among the temporary tables first. Such a table does not
    // move the change number of the file, so that number alone cannot reveal it.
    EXPECT_EQ(db->columns(gim), engine(gim));
    // Naming temp makes sure the temporary table is dropped and not the one in the file.
    db->exec(QStringLiteral("DROP TABLE temp.gim"));
    EXPECT_EQ(db->columns(gim), engine(gim));
    EXPECT_TRUE(db->hasColumn(gim, QStringLiteral("Theirs")));
}

TEST_F(DatabaseTest, UnocaseOrdersPlainAndAccentedTextsAsTheFullComparison)
{
    auto db = create();
    db->exec(QStringLiteral("CREATE TABLE names (n TEXT)"));
    // The signs matter as much as the letters: "_" and "[" lie between the capitals and the small
    // letters in ASCII. Folded to small letters, "Ab_" comes before "abc" (95 against 99); folded
    // to capitals it would come after (95 against 67). Equal texts, an empty one and accented ones
    // are there too.
    const QStringList names{QStringLiteral("abc"),  QStringLiteral("ABD"),    QStringLiteral("ab"),
                            QStringLiteral("Ab_"),  QStringLiteral("a b"),    QStringLiteral("AB1"),
                            QStringLiteral("abc"),  QStringLiteral("ABC"),    QStringLiteral("Zeta"),
                            QStringLiteral("zz"),   QStringLiteral("Àbc"),    QStringLiteral("[x]"),
                            QStringLiteral("~"),    QStringLiteral(""),       QStringLiteral("Benjamí"),
                            QStringLiteral("BENJAMI")};
    for (const QString& n : names)
        db->exec(QStringLiteral("INSERT INTO names (n) VALUES (?)"), {n});
    // All 256 ordered pairs are tried, so both directions of each comparison are checked, as well
    // as each text against itself.
    for (const QString& a : names)
        for (const QString& b : names) {
            // SQL has no three-way comparison, so it is made of two tests, and each text is bound
            // twice.
            const int engine = db->scalar(QStringLiteral("SELECT CASE WHEN ? < ? COLLATE UNOCASE THEN -1 "
                                                         "WHEN ? = ? COLLATE UNOCASE THEN 0 ELSE 1 END"),
                                          {a, b, a, b})
                                   .toInt();
            // Only the sign of the result counts, so it is reduced to -1, 0 or 1 to match the SQL.
            const int full = compareWithoutCase(a, b);
            EXPECT_EQ(engine, full < 0 ? -1 : full > 0 ? 1 : 0) << a.toStdString() << " / " << b.toStdString();
        }
}

// A pass that rewrites a table hands each row it looks at to its watch, read as a statement reads
// it, whether the statement then takes the row or not; a watch that fails stops the pass whole.
TEST_F(DatabaseTest, AMappingPassHandsEveryRowItLooksAtToItsWatchAsAStatementReadsIt)
{
    auto db = create();
    db->exec(QStringLiteral("CREATE TABLE v (k INTEGER, t TEXT, x)"));
    const QVariantList values{QVariant(qlonglong(12)),       QVariant(2.5),
                              QVariant(QStringLiteral("Competició")), QVariant(QString(QLatin1String(""))),
                              QVariant(),                     QVariant(QByteArray("\x01\x02", 2)),
                              QVariant(qlonglong(-3))};
    for (int i = 0; i < values.size(); ++i)
        db->exec(QStringLiteral("INSERT INTO v (k, t, x) VALUES (?, ?, ?)"), {i, QStringLiteral("t%1").arg(i), values[i]});
    // The reference is read before the mapping runs, with the same six readings per row that the
    // watch takes below.
    QList<QVariantList> expected;
    DirectStatement read(*db, QStringLiteral("SELECT k, x FROM v ORDER BY k"));
    while (read.step())
        expected << QVariantList{read.integer(0), read.value(1), read.isNull(1), read.text(1), read.integer(1),
                                 QByteArray(read.utf8(1).data(), read.utf8(1).size())};
    // The first argument of watched is the condition that decides whether the row is rewritten;
    // the others are the values shown to the watch.
    const QString sql = QStringLiteral("UPDATE v SET t = mapped(t) WHERE watched(k % 2 = 0, k, x)");

    QList<QVariantList> seen;
    {
        // The block ends this mapping before a second one is made on the same connection.
        TextMapping mapping(*db, [](const QString& text) { return std::optional<QString>(text + QStringLiteral("!")); });
        // Returns the rows changed, not the rows seen: of the keys 0 to 6 the four even ones are
        // taken, while the watch is called for all seven.
        EXPECT_EQ(mapping.run(sql, {}, [&](RowValues& row) {
                      EXPECT_EQ(row.count(), 2);
                      // The bytes are copied into a QByteArray of their own, so nothing kept in
                      // seen depends on the row after the call.
                      seen << QVariantList{row.integer(0), row.value(1), row.isNull(1), row.text(1), row.integer(1),
                                           QByteArray(row.utf8(1).data(), row.utf8(1).size())};
                  }),
                  4);
    }
    // An UPDATE promises no order of rows, so the rows seen are sorted by key to line up with the
    // expected ones.
    std::sort(seen.begin(), seen.end(), [](const QVariantList& a, const QVariantList& b) {
        return a[0].toLongLong() < b[0].toLongLong();
    });
    ASSERT_EQ(seen.size(), expected.size());
    for (int i = 0; i < seen.size(); ++i) {
        EXPECT_EQ(seen[i][1].typeId(), expected[i][1].typeId()) << i;
        EXPECT_EQ(seen[i][1].isNull(), expected[i][1].isNull()) << i;
        EXPECT_EQ(seen[i], expected[i]) << i;
    }
    QStringList texts;
    for (const Row& r : db->select(QStringLiteral("SELECT t FROM v ORDER BY k")))
        texts << r[0].toString();
    // Rows with an odd key passed the watch and kept their text.
    EXPECT_EQ(texts.join(QLatin1Char(' ')), QStringLiteral("t0! t1 t2! t3 t4! t5 t6!"));

    // A watch that fails on the fourth row: the rows already rewritten are put back.
    int calls = 0;
    // A different mark is used here, so a row left rewritten by the failed pass would show as
    // "t0!?" or the like.
    TextMapping again(*db, [](const QString& text) { return std::optional<QString>(text + QStringLiteral("?")); });
    // The watch is called from within SQLite, which is C code that an exception must not cross.
    // The caller still receives the exception of the watch itself, not a DbError in its place.
    EXPECT_THROW(again.run(sql, {}, [&](RowValues&) {
                     if (++calls == 4)
                         throw std::runtime_error("watch failed");
                 }),
                 std::runtime_error);
    QStringList after;
    for (const Row& r : db->select(QStringLiteral("SELECT t FROM v ORDER BY k")))
        after << r[0].toString();
    EXPECT_EQ(after, texts.join(QLatin1Char(' ')).split(QLatin1Char(' ')));
}

// The engine may refuse to make the mapping's function (here: one of that name is in use while a
// statement runs). The mapping then fails with an error, the program does not hang, and a later
// mapping on the same connection works.
TEST_F(DatabaseTest, AMappingTheEngineRefusesFailsAndALaterOneWorks)
{
    auto db = create();
    db->exec(QStringLiteral("CREATE TABLE v (t TEXT)"));
    db->exec(QStringLiteral("INSERT INTO v (t) VALUES ('a'), ('b')"));
    const auto same = [](sqlite3_context* ctx, int, sqlite3_value** argv) { sqlite3_result_value(ctx, argv[0]); };
    // Registers an ordinary function under the name that the mapping uses. SQLite refuses to
    // replace a function while a statement is running on the connection, and that brings about the
    // failure.
    ASSERT_EQ(sqlite3_create_function_v2(db->handle(), "mapped", 1, SQLITE_UTF8, nullptr, same, nullptr, nullptr,
                                         nullptr),
              SQLITE_OK);
    {
        DirectStatement running(*db, QStringLiteral("SELECT t FROM v"));
        // One step of two rows leaves the statement in the middle of its run. Run to its end, it
        // would no longer stand in the way.
        ASSERT_TRUE(running.step());
        EXPECT_THROW(TextMapping(*db, [](const QString& t) { return std::optional<QString>(t + QStringLiteral("!")); }),
                     DbError);
    }
    // running has been destroyed with the block, so the function can now be replaced. The mapped
    // texts "a!" and "b!" show that the new one is called, since the plain one would return them
    // unchanged.
    TextMapping mapping(*db, [](const QString& t) { return std::optional<QString>(t + QStringLiteral("!")); });
    EXPECT_EQ(mapping.run(QStringLiteral("UPDATE v SET t = mapped(t)")), 2);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT group_concat(t, ' ') FROM v")).toString(), QStringLiteral("a! b!"));
}
