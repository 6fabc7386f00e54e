// The mark of a competition's stored ranks: raised by the engine in the transaction of every
// write that changes what the ranks and the finalists are worked out from, by this program or
// any other that writes the file, on a file and on a server alike; taken down by the runs.

#include "common/database.h"
#include "common/databases.h"
#include "common/ranks_mark.h"
#include "common/server_copy.h"
#include "pg_cluster.h"
#include "test_support.h"

#include <sqlite3.h>

using namespace kta;

namespace {

struct Write {
    const char* what;
    const char* sql;
    bool raises;
};

// Writes of the program (and of anyone) on a competition, and whether they leave the stored
// ranks behind.
const Write Writes[] = {
    {"a score", "UPDATE gim SET Terra = '09.500' WHERE Dorsal = 10", true},
    {"the all-around total", "UPDATE gim SET Total = ' 40.000' WHERE Dorsal = 10", true},
    {"the vault final", "UPDATE gim SET TotalSalt2 = '13.000' WHERE Dorsal = 10", true},
    {"the added apparatus", "UPDATE gim SET ApaAfaT = '11.000' WHERE Dorsal = 10", true},
    {"a score emptied", "UPDATE gim SET Barra = NULL WHERE Dorsal = 11", true},
    {"a score written again as it was", "UPDATE gim SET Terra = Terra, Total = Total", false},
    {"another category", "UPDATE gim SET Categoria = 'Infantil' WHERE Dorsal = 10", true},
    {"another name (the finalists' order)", "UPDATE gim SET cognoms = 'ZETA, Anna' WHERE Dorsal = 10", true},
    {"another club (the finalists' maxima)", "UPDATE gim SET Club = 'CG Reus' WHERE Dorsal = 10", true},
    {"another number", "UPDATE gim SET Dorsal = 20 WHERE Dorsal = 11", true},
    {"the ranks themselves", "UPDATE gim SET RanTer = '1', RanTot = '2', Desempat = '008.500'", false},
    {"the finalists themselves", "UPDATE gim SET QTer = 1, QTot = 2", false},
    {"the team results", "UPDATE gim SET EquipTot = '30.000', RanEquip = '1', ClasMillor = '30.000'", false},
    {"a gymnast added", "INSERT INTO gim (Dorsal, cognoms) VALUES (30, 'NOVA, Clara')", true},
    {"a gymnast removed", "DELETE FROM gim WHERE Dorsal = 11", true},
    {"a judge's D", "UPDATE Rot SET EXPEXE = '04.000' WHERE Num = 10", true},
    {"a second vault's E", "UPDATE Rot SET TOTALEXE2 = '08.000' WHERE Num = 10", true},
    {"a performance validated", "UPDATE Rot SET Control = 1 WHERE Num = 10", false},
    {"a performance added", "INSERT INTO Rot (Num, Aparell, OrdrePas) VALUES (30, 4, 9)", true},
    {"the title", "UPDATE Dades SET Titol = 'COPA'", false},
    {"the tie-breaks switched on", "UPDATE Dades SET Desempat = 1", true},
    {"the finalists' count", "UPDATE Dades SET QInd = 12", true},
};

class RanksMarkTest : public test::IsolatedTest {
protected:
    void SetUp() override
    {
        test::IsolatedTest::SetUp();
        file = path(QStringLiteral("Copa.mdb"));
        createDatabase(DatabaseKind::Competition, file);
        db = Database::open(file);
        fill(*db);
    }

    static void fill(Database& d)
    {
        d.exec(QStringLiteral("INSERT INTO gim (Dorsal, cognoms, Categoria, Club, Terra, Barra, Total) VALUES "
                              "(10, 'PUIG, Anna', 'Aleví', 'CG Vic', '09.000', '08.000', ' 17.000'), "
                              "(11, 'ROCA, Berta', 'Aleví', 'CG Vic', '09.100', '08.100', ' 17.200')"));
        d.exec(QStringLiteral("INSERT INTO Rot (Num, Aparell, OrdrePas, Control, EXPEXE, TOTAL) VALUES "
                              "(10, 4, 1, 0, '03.000', '09.000'), (11, 4, 2, 0, '03.100', '09.100')"));
        d.exec(QStringLiteral("UPDATE Dades SET Desempat = 0, QInd = 8"));
    }

    static void bringDown(Database& d)
    {
        Transaction tx(d);
        markRanksCurrent(d);
        markFinalistsCurrent(d);
        tx.commit();
    }

    // The write taken back leaves the mark down; committed, it raises it or not as it says.
    static void expectRaisedBy(Database& d, const Write& w)
    {
        for (const bool keep : {false, true}) {
            Transaction tx(d);
            d.exec(QString::fromLatin1(w.sql));
            if (keep)
                tx.commit();
            else
                tx.rollback();
            const RanksMark mark = *readRanksMark(d);
            EXPECT_EQ(mark.ranksBehind, keep && w.raises) << (keep ? "committed" : "taken back");
            EXPECT_EQ(mark.finalistsBehind, keep && w.raises) << (keep ? "committed" : "taken back");
        }
    }

    QString file;
    std::unique_ptr<Database> db;
};

} // namespace

TEST_F(RanksMarkTest, AFileKeepsNoMarkUntilItIsGivenOneRaised)
{
    EXPECT_FALSE(readRanksMark(*db)) << "a file says nothing of its ranks until it keeps the mark";
    installRanksMark(*db);
    const auto mark = readRanksMark(*db);
    ASSERT_TRUE(mark);
    EXPECT_TRUE(mark->ranksBehind) << "what was written before is not known";
    EXPECT_TRUE(mark->finalistsBehind);

    // The ranks first, then the finalists, which follow the ranks only once these follow.
    {
        Transaction tx(*db);
        markFinalistsCurrent(*db);
        tx.commit();
    }
    EXPECT_TRUE(readRanksMark(*db)->finalistsBehind) << "finalists of ranks that are behind are behind";
    {
        Transaction tx(*db);
        markRanksCurrent(*db);
        tx.commit();
    }
    EXPECT_FALSE(readRanksMark(*db)->ranksBehind);
    EXPECT_TRUE(readRanksMark(*db)->finalistsBehind);
    {
        Transaction tx(*db);
        markFinalistsCurrent(*db);
        tx.commit();
    }
    EXPECT_FALSE(readRanksMark(*db)->finalistsBehind);

    // Given again, it stays as it is.
    installRanksMark(*db);
    EXPECT_FALSE(readRanksMark(*db)->ranksBehind);
}

TEST_F(RanksMarkTest, EveryWriteOfWhatTheRanksReadRaisesItInItsOwnTransaction)
{
    installRanksMark(*db);
    for (const Write& w : Writes) {
        SCOPED_TRACE(w.what);
        // Each write on the competition as it was.
        db.reset();
        QFile::remove(file);
        createDatabase(DatabaseKind::Competition, file);
        db = Database::open(file);
        fill(*db);
        installRanksMark(*db);
        bringDown(*db);
        expectRaisedBy(*db, w);
    }
}

TEST_F(RanksMarkTest, AnotherProgramWritingTheFileRaisesItToo)
{
    installRanksMark(*db);
    bringDown(*db);
    db.reset();
    // Another program, or an older version of this one: the engine alone, none of this
    // program's own functions.
    sqlite3* other = nullptr;
    ASSERT_EQ(sqlite3_open_v2(file.toUtf8().constData(), &other, SQLITE_OPEN_READWRITE, nullptr), SQLITE_OK);
    char* error = nullptr;
    EXPECT_EQ(sqlite3_exec(other, "UPDATE gim SET Terra = '09.900' WHERE Dorsal = 10", nullptr, nullptr, &error), SQLITE_OK)
        << (error ? error : "");
    sqlite3_free(error);
    sqlite3_close(other);
    db = Database::open(file);
    EXPECT_TRUE(readRanksMark(*db)->ranksBehind);
}

TEST_F(RanksMarkTest, AMarkThatLostWhatRaisesItIsGivenItBackRaised)
{
    installRanksMark(*db);
    bringDown(*db);
    db->exec(QStringLiteral("DROP TRIGGER quorix_ranks_rot_update"));
    installRanksMark(*db);
    EXPECT_TRUE(readRanksMark(*db)->ranksBehind) << "a write may have gone by unseen";
    bringDown(*db);
    db->exec(QStringLiteral("UPDATE Rot SET EXPEXE = '05.000' WHERE Num = 11"));
    EXPECT_TRUE(readRanksMark(*db)->ranksBehind);
}

TEST_F(RanksMarkTest, ACopyForOtherProgramsLeavesItOut)
{
    installRanksMark(*db);
    removeRanksMark(*db);
    EXPECT_FALSE(readRanksMark(*db));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE name LIKE 'quorix_ranks%'")).toInt(), 0);
    // Its tables are written and dropped as any other.
    db->exec(QStringLiteral("UPDATE gim SET Terra = '07.000'"));
    db->exec(QStringLiteral("ALTER TABLE gim DROP COLUMN Terra"));
    db->exec(QStringLiteral("DROP TABLE Rot"));
}

TEST_F(RanksMarkTest, OnAServerTheSameWritesRaiseIt)
{
    test::PgCluster cluster;
    if (!cluster.available())
        GTEST_SKIP() << "no PostgreSQL for the test: " << cluster.why().toStdString();
    auto server = Database::openServer(cluster.address(), {}, file, true);
    // The file's own mark goes with it, down as it is.
    installRanksMark(*db);
    bringDown(*db);
    copyToServer(*db, *server);
    ASSERT_TRUE(readRanksMark(*server));
    EXPECT_FALSE(readRanksMark(*server)->ranksBehind);
    installRanksMark(*server); // as each opening does: whole there, left as it is
    EXPECT_FALSE(readRanksMark(*server)->ranksBehind);
    for (const Write& w : Writes) {
        SCOPED_TRACE(w.what);
        copyToServer(*db, *server); // the competition as it was
        expectRaisedBy(*server, w);
    }
    // Taken down by a run there.
    {
        Transaction tx(*server);
        markRanksCurrent(*server);
        tx.commit();
    }
    EXPECT_FALSE(readRanksMark(*server)->ranksBehind);
    // A competition shared by a program that kept no mark gets it there too, raised.
    removeRanksMark(*server);
    EXPECT_FALSE(readRanksMark(*server));
    server->exec(QStringLiteral("UPDATE gim SET Terra = '06.000'"));
    installRanksMark(*server);
    EXPECT_TRUE(readRanksMark(*server)->ranksBehind);
}
