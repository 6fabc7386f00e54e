// Who shares a competition file: heartbeats beside it, one row per computer heard within three
// of its intervals.

#include "network/countdown.h"
#include "network/presence.h"
#include "test_support.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/wait.h>
#include <unistd.h>

using namespace kta;

namespace {

class PresenceTest : public test::IsolatedTest {
protected:
    void SetUp() override
    {
        IsolatedTest::SetUp();
        file = path(QStringLiteral("compe.mdb"));
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }

    // Makes a heartbeat look as if written `ago` milliseconds ago.
    static void age(const Presence& p, qint64 ago)
    {
        QFile f(p.file());
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTimeUtc().addMSecs(-ago), QFileDevice::FileModificationTime));
    }

    static QStringList computers(const std::vector<PresenceEntry>& rows)
    {
        QStringList out;
        for (const PresenceEntry& e : rows)
            out << e.computer + QLatin1Char('/') + e.login;
        return out;
    }

    QString file;
};

} // namespace

TEST_F(PresenceTest, TwoWritersGiveTwoRowsBesideTheFileAndASilentOneDisappears)
{
    Presence a(file, QStringLiteral("pista-1"), QStringLiteral("jutge"), 5000);
    Presence b(file, QString::fromUtf8("Control\0xx", 10), QStringLiteral(" admin "), 5000);
    ASSERT_TRUE(a.beat());
    ASSERT_TRUE(b.beat());
    // The heartbeats live in their own folder, never in the competition.
    EXPECT_TRUE(QFileInfo(a.file()).absolutePath() == QFileInfo(file + QStringLiteral(".users")).absoluteFilePath());
    EXPECT_EQ(QFileInfo(file).size(), 0);
    EXPECT_EQ(computers(Presence::heard(file)), (QStringList{QStringLiteral("CONTROL/ADMIN"), QStringLiteral("PISTA-1/JUTGE")}));

    // Silent for more than three intervals: gone; within three: still there.
    age(a, 16000);
    age(b, 14000);
    EXPECT_EQ(computers(Presence::heard(file)), (QStringList{QStringLiteral("CONTROL/ADMIN")}));
    // A new beat brings it back.
    ASSERT_TRUE(a.beat());
    EXPECT_EQ(Presence::heard(file).size(), 2u);
}

TEST_F(PresenceTest, OneRowPerComputerAndTheFolderGoesWithTheLastBeat)
{
    {
        Presence first(file, QStringLiteral("PISTA-1"), QStringLiteral("a"), 5000);
        Presence second(file, QStringLiteral("pista-1"), QStringLiteral("b"), 5000);
        ASSERT_TRUE(first.beat());
        ASSERT_TRUE(second.beat());
        age(first, 3000);
        const std::vector<PresenceEntry> rows = Presence::heard(file);
        ASSERT_EQ(rows.size(), 1u);
        EXPECT_EQ(rows.front().login, QStringLiteral("B")); // the most recent beat
        first.leave();
        EXPECT_EQ(Presence::heard(file).size(), 1u);
    }
    EXPECT_TRUE(Presence::heard(file).empty());
    EXPECT_FALSE(QFileInfo::exists(Presence::folderOf(file)));
}

TEST_F(PresenceTest, AHeartbeatIsHeardWithinThreeOfItsWritersIntervals)
{
    // A writer beating every 50 s stays listed for 150 s whatever the reader's interval.
    Presence slow(file, QStringLiteral("LENT"), QStringLiteral("x"), 50000);
    ASSERT_TRUE(slow.beat());
    age(slow, 120000);
    EXPECT_EQ(Presence::heard(file).size(), 1u);
    age(slow, 151000);
    EXPECT_TRUE(Presence::heard(file).empty());
}

TEST_F(PresenceTest, AFolderThatCannotBeWrittenListsNobody)
{
    // A file where the folder should be: nothing can be written, nothing is listed.
    QFile blocker(Presence::folderOf(file));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    Presence p(file, QStringLiteral("X"), QStringLiteral("Y"), 5000);
    EXPECT_FALSE(p.beat());
    EXPECT_TRUE(Presence::heard(file).empty());
}

TEST(CountdownTest, FiveSecondsShowTwentyToOneHundredPercentThenEnd)
{
    const Countdown c(Countdown::lengthOf(5000));
    ASSERT_EQ(c.length(), 5);
    const struct {
        qint64 elapsed;
        int percent;
        bool over;
    } cases[] = {{0, 20, false},     {999, 20, false},  {1000, 40, false}, {2000, 60, false},
                 {3000, 80, false},  {4000, 100, false}, {4999, 100, false}, {5000, 100, true}};
    for (const auto& k : cases) {
        EXPECT_EQ(c.percent(k.elapsed), k.percent) << k.elapsed;
        EXPECT_EQ(c.over(k.elapsed), k.over) << k.elapsed;
    }
    // Interval lengths: rounded whole seconds, at least one.
    EXPECT_EQ(Countdown::lengthOf(2600), 3);
    EXPECT_EQ(Countdown::lengthOf(2400), 2);
    EXPECT_EQ(Countdown::lengthOf(0), 1);
}

// A run that ended without leaving (a crash) leaves its beat behind; the next organizer of the
// same computer clears it at its first beat. The beats of other computers, and of programs of
// this computer that still run, stay.
TEST_F(PresenceTest, TheFirstBeatClearsThisComputersBeatsOfRunsThatEnded)
{
    // The number of a process that has ended.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
        _exit(0);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    const QString ended = QString::number(child);
    const QString running = QString::number(getppid());

    const QDir folder(Presence::folderOf(file));
    ASSERT_TRUE(folder.mkpath(QStringLiteral(".")));
    const QStringList left = {
        QStringLiteral("PISTA-1-%1-7f00.beat").arg(ended),   // this computer, crashed
        QStringLiteral("PISTA-1-%1-7f08.beat").arg(ended),   // this computer, crashed again
        QStringLiteral("PISTA-1-%1-7f10.beat").arg(running), // this computer, still running
        QStringLiteral("PISTA-2-%1-7f00.beat").arg(ended),   // another computer
        QStringLiteral("PISTA-%1-7f00.beat").arg(ended),     // another computer whose name ends the same
    };
    for (const QString& name : left) {
        QFile f(folder.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("PISTA\tX\t2026-01-01T00:00:00.000Z\t5000\n");
    }

    Presence p(file, QStringLiteral("pista-1"), QStringLiteral("jutge"), 5000);
    ASSERT_TRUE(p.beat());
    QStringList expected = left.mid(2);
    expected << QFileInfo(p.file()).fileName();
    expected.sort();
    QStringList found = folder.entryList(QDir::Files | QDir::NoDotAndDotDot);
    found.sort();
    EXPECT_EQ(found, expected);
    // Later beats find nothing more to clear and keep their own file.
    ASSERT_TRUE(p.beat());
    EXPECT_TRUE(QFileInfo::exists(p.file()));
}
