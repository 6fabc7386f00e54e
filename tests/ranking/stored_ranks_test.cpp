// The one check of the stored ranks: behind when the file says so or results changed here,
// brought up to date (ranks, then the finalists where the competition designates them) in one
// transaction, and nothing done or written when they follow the scores.

#include "common/ranks_mark.h"
#include "ranking/individual_ranks.h"
#include "ranking/qualification.h"
#include "ranking/rot_snapshot.h"
#include "ranking/stored_ranks.h"
#include "ranking_fixture.h"

#include <QFile>

using namespace kta;

namespace {

class StoredRanksTest : public test::RankingFixture {
protected:
    void SetUp() override
    {
        RankingFixture::SetUp();
        fill();
    }
    void fill()
    {
        db->exec(QStringLiteral("UPDATE Dades SET Qualificacio = 1, QInd = 1, QIndMax = 0, QIndRes = 1"));
        gim(10, {{"Categoria", "A"}, {"Terra", "12.000"}, {"Total", " 12.000"}});
        gim(11, {{"Categoria", "A"}, {"Terra", "13.000"}, {"Total", " 13.000"}});
        gim(12, {{"Categoria", "A"}, {"Terra", "11.000"}, {"Total", " 11.000"}});
        options.finalists = true;
    }
    QString rank(int dorsal, const char* field = "RanTot")
    {
        return db->scalar(QStringLiteral("SELECT %1 FROM gim WHERE Dorsal = ?").arg(QLatin1String(field)), {dorsal})
            .toString();
    }
    int finalist(int dorsal)
    {
        return db->scalar(QStringLiteral("SELECT QTot FROM gim WHERE Dorsal = ?"), {dorsal}).toInt();
    }
    // The ranks and finalists as a ranking run leaves them, and the file's word that they follow.
    void rankedAndMarked()
    {
        installRanksMark(*db);
        ASSERT_TRUE(CrearRanquinIndividual(*db, options.ranking).ok);
        ASSERT_TRUE(QualificarGimnastes(*db, 0).ok);
        ASSERT_FALSE(readRanksMark(*db)->ranksBehind);
        ASSERT_FALSE(readRanksMark(*db)->finalistsBehind);
    }

    StoredRanksOptions options;
};

} // namespace

TEST_F(StoredRanksTest, RanksThatFollowTheScoresCostNothing)
{
    ASSERT_NO_FATAL_FAILURE(rankedAndMarked());
    // A stored rank put out of place by hand shows that nothing runs.
    db->exec(QStringLiteral("UPDATE gim SET RanTot = '9' WHERE Dorsal = 12"));
    const qint64 changes = db->scalar(QStringLiteral("SELECT total_changes()")).toLongLong();
    EXPECT_FALSE(storedRanksBehind(*db));
    const RankingResult r = bringStoredRanksUpToDate(*db, options);
    EXPECT_TRUE(r.ok);
    EXPECT_EQ(r.written, 0);
    EXPECT_EQ(rank(12), QStringLiteral("9"));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT total_changes()")).toLongLong(), changes) << "no row written";
}

TEST_F(StoredRanksTest, RanksBehindTheScoresAreBroughtUpToDateWithTheirFinalists)
{
    struct Case {
        const char* what;
        const char* write;   // the change since the last ranking run
        bool changedHere;    // results changed on this computer (CanviResultats)
        bool finalists;      // the competition designates its finalists
        const char* leader;  // her all-around rank 1 afterwards
        int finalistOf12;
    };
    const Case cases[] = {
        {"a score written here", "UPDATE gim SET Terra = '14.000', Total = ' 14.000' WHERE Dorsal = 12", false, true,
         "12", 1},
        {"a gymnast removed", "DELETE FROM gim WHERE Dorsal = 11", false, true, "10", 2},
        {"another category", "UPDATE gim SET Categoria = 'B' WHERE Dorsal = 11", false, true, "10", 2},
        {"no finalists designated: they stay", "UPDATE gim SET Terra = '14.000', Total = ' 14.000' WHERE Dorsal = 12",
         false, false, "12", 0},
        {"the finalists' count alone", "UPDATE Dades SET QInd = 3", false, true, "11", 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        db.reset();
        QFile::remove(file);
        open(DatabaseKind::Competition);
        fill();
        options = StoredRanksOptions{};
        options.finalists = true;
        ASSERT_NO_FATAL_FAILURE(rankedAndMarked());
        db->exec(QStringLiteral("UPDATE Dades SET RanquinCat = 1"));
        options.ranking.perCategory = true;
        ASSERT_TRUE(CrearRanquinIndividual(*db, options.ranking).ok);
        ASSERT_TRUE(QualificarGimnastes(*db, 0).ok);
        ASSERT_EQ(finalist(12), 0);
        db->exec(QString::fromLatin1(c.write));
        options.finalists = c.finalists;
        options.changedHere = c.changedHere;
        EXPECT_TRUE(storedRanksBehind(*db));
        const RankingResult r = bringStoredRanksUpToDate(*db, options);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        EXPECT_GT(r.written, 0);
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT Dorsal FROM gim WHERE RanTot = '1' AND Categoria = 'A'")).toString(),
                  QString::fromLatin1(c.leader));
        EXPECT_EQ(finalist(12), c.finalistOf12);
        EXPECT_FALSE(readRanksMark(*db)->ranksBehind);
        EXPECT_EQ(readRanksMark(*db)->finalistsBehind, !c.finalists);
        EXPECT_FALSE(storedRanksBehind(*db));
    }
}

TEST_F(StoredRanksTest, AFileThatKeepsNoMarkKnowsOnlyWhatChangedHere)
{
    db->exec(QStringLiteral("UPDATE gim SET RanTot = '3' WHERE Dorsal = 11"));
    EXPECT_FALSE(storedRanksBehind(*db));
    EXPECT_EQ(bringStoredRanksUpToDate(*db, options).written, 0);
    EXPECT_EQ(rank(11), QStringLiteral("3"));

    options.changedHere = true;
    EXPECT_TRUE(storedRanksBehind(*db, true));
    ASSERT_TRUE(bringStoredRanksUpToDate(*db, options).ok);
    EXPECT_EQ(rank(11), QStringLiteral("1"));
    EXPECT_EQ(rank(10), QStringLiteral("2"));
    EXPECT_EQ(finalist(11), 1);
}

TEST_F(StoredRanksTest, AnotherComputersValidationIsSeenAndARunThatFailsKeepsNothing)
{
    ASSERT_NO_FATAL_FAILURE(rankedAndMarked());
    // Another computer validates on the shared file.
    {
        auto other = Database::open(file);
        Transaction tx(*other);
        other->exec(QStringLiteral("UPDATE gim SET Terra = '14.000', Total = ' 14.000' WHERE Dorsal = 12"));
        tx.commit();
    }
    EXPECT_TRUE(storedRanksBehind(*db));

    // While a third holds the file's write lock the run cannot write: it says so, and the
    // file still says that its ranks are behind.
    {
        test::LockHolder lock(file, std::chrono::milliseconds(3000));
        ASSERT_TRUE(lock.taken());
        db->setBusyWait(std::chrono::milliseconds(0));
        const RankingResult r = bringStoredRanksUpToDate(*db, options);
        EXPECT_FALSE(r.ok);
        EXPECT_FALSE(r.error.isEmpty());
    }
    db->setBusyWait(std::chrono::milliseconds(10000));
    EXPECT_TRUE(storedRanksBehind(*db));
    EXPECT_EQ(rank(12), QStringLiteral("3"));

    ASSERT_TRUE(bringStoredRanksUpToDate(*db, options).ok);
    EXPECT_EQ(rank(12), QStringLiteral("1"));
    EXPECT_EQ(finalist(12), 1);
}

// The mark watches every field the ranking run and the designation read, and none they write.
TEST(RanksMarkWatches, EverythingTheRunsReadAndNothingTheyWrite)
{
    const auto watched = [](const QString& table) {
        for (const WatchedTable& w : ranksMarkWatches())
            if (w.table == table)
                return w.fields;
        return QStringList();
    };
    const QStringList written{QStringLiteral("RanTer"), QStringLiteral("RanBar"),    QStringLiteral("RanPar"),
                              QStringLiteral("RanSal"), QStringLiteral("RanTot"),    QStringLiteral("RanSal2"),
                              QStringLiteral("RanApaAfa"), QStringLiteral("Desempat"), QStringLiteral("QSal"),
                              QStringLiteral("QSal2"),  QStringLiteral("QPar"),      QStringLiteral("QBar"),
                              QStringLiteral("QTer"),   QStringLiteral("QTot"),      QStringLiteral("QAfa")};
    QStringList read = individualRankColumns() + finalistColumns();
    read.removeDuplicates();
    for (const QString& field : read) {
        if (written.contains(field))
            EXPECT_FALSE(watched(QStringLiteral("gim")).contains(field)) << field.toStdString();
        else
            EXPECT_TRUE(watched(QStringLiteral("gim")).contains(field)) << field.toStdString();
    }
    for (const QString& field : RotSnapshot::Gatherer::fields())
        EXPECT_TRUE(watched(QStringLiteral("Rot")).contains(field)) << field.toStdString();
}
