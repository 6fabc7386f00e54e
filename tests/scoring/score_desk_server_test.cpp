// The scoring table on a competition shared on a PostgreSQL server (a throw-away cluster, the
// tests skipped without the server's programs or Qt's driver): a validation stores the row, the
// gymnast's results, her total and the log there, ranks her category at once where results are
// shared, and another computer's connection sees the change.

#include "common/common_texts.h"
#include "common/server_copy.h"
#include "common/texts.h"
#include "desk_server_fixture.h"
#include "ranking/run.h"

#include <QThread>

using namespace kta;
using namespace kta::test;

namespace {

using ServerDesk = DeskOnServer<DeskFixture>;

} // namespace

TEST_F(ServerDesk, AValidationStoresTheRowTheResultsTheTotalAndTheLogOnTheServer)
{
    StationOptions s;
    s.registreNotes = true;
    useStation(s);
    ASSERT_EQ(desk->call({QStringLiteral("12")}).kind, CallResult::Kind::Loaded); // beam, place 3
    type(0, QStringLiteral("05.000"), {"08.500", "08.500", "08.500", "08.500"}, QStringLiteral("00.300"));
    ValidationResult v = desk->validate();
    ASSERT_EQ(v.kind, ValidationResult::Kind::Stored) << v.error.toStdString();
    EXPECT_EQ(rotValue(3, "Control").toInt(), 1);
    EXPECT_EQ(rotText(3, "EXPEXE"), QStringLiteral("05.000"));
    EXPECT_EQ(rotText(3, "TOTAL"), QStringLiteral("13.200"));
    EXPECT_EQ(rotText(3, "NumCon"), QStringLiteral("1"));
    EXPECT_EQ(gimText(12, "Barra"), QStringLiteral("13.200"));
    EXPECT_EQ(gimText(12, "Total"), QStringLiteral(" 13.200"));
    EXPECT_TRUE(rotValue(3, "J5EXE").isNull());

    // Bars next in automatic passage: the total adds up, the log goes on, the walk follows the
    // order of passage on the server.
    desk->setModePas(ModePas::Automatic);
    ASSERT_EQ(desk->call({QStringLiteral("12"), 8, std::nullopt}).kind, CallResult::Kind::Loaded);
    type(0, QStringLiteral("04.000"), {"08.000"});
    v = desk->validate();
    ASSERT_EQ(v.kind, ValidationResult::Kind::Stored) << v.error.toStdString();
    EXPECT_TRUE(v.passNext);
    EXPECT_EQ(rotText(12, "NumCon"), QStringLiteral("2"));
    EXPECT_EQ(gimText(12, "Total"), QStringLiteral(" 25.200"));
    EXPECT_EQ(BuscarSeguentOrdrePas(*db, desk->station()), std::optional<qint64>(13));
    const MoveResult walked = desk->walk();
    EXPECT_TRUE(walked.moved);
    EXPECT_EQ(desk->performance().ordrepas, std::optional<qint64>(13));

    // Back into the file: what the server holds.
    copyFromServer(*db, *fileDb);
    EXPECT_EQ(fileDb->scalar(QStringLiteral("SELECT Total FROM gim WHERE Dorsal = 12")).toString(),
              QStringLiteral(" 25.200"));
    EXPECT_EQ(fileDb->scalar(QStringLiteral("SELECT NumCon FROM Rot WHERE OrdrePas = 12")).toInt(), 2);
    EXPECT_TRUE(fileDb->integrityOk());
}

TEST_F(ServerDesk, SharedResultsAreRankedOnTheServerAtOnce)
{
    db->exec(QStringLiteral("UPDATE gim SET Barra = '12.000', Total = ' 12.000' WHERE Dorsal = 10"));
    StationOptions s;
    s.rolTerminal = 1;
    s.xarxaLocal = true;
    useStation(s);
    ASSERT_EQ(desk->call({QStringLiteral("12")}).kind, CallResult::Kind::Loaded);
    type(0, QStringLiteral("05.000"), {"08.000"});
    ValidationResult v = desk->validate();
    ASSERT_EQ(v.kind, ValidationResult::Kind::Stored) << v.error.toStdString();
    ASSERT_EQ(desk->call({QStringLiteral("13"), 9, std::nullopt}).kind, CallResult::Kind::Loaded);
    type(0, QStringLiteral("05.000"), {"08.500"});
    v = desk->validate();
    ASSERT_EQ(v.kind, ValidationResult::Kind::Stored) << v.error.toStdString();
    EXPECT_TRUE(v.reranked);
    EXPECT_EQ(values("RanTot", {13, 12, 10}), L({"1", "2", "3"}));
    EXPECT_EQ(values("RanBar", {13, 12, 10}), L({"1", "2", "3"}));
}

TEST_F(ServerDesk, AnotherComputerSeesAValidationAndNotItsOwnWrites)
{
    auto other = serverConnection(file, QStringLiteral("other"));
    const qint64 seen = other->dataVersion();
    const qint64 mine = db->dataVersion();
    ASSERT_EQ(desk->call({QStringLiteral("11")}).kind, CallResult::Kind::Loaded);
    type(0, QStringLiteral("04.000"), {"08.000"});
    ASSERT_EQ(desk->validate().kind, ValidationResult::Kind::Stored);
    EXPECT_NE(other->dataVersion(), seen);
    EXPECT_EQ(db->dataVersion(), mine);
    EXPECT_EQ(other->scalar(QStringLiteral("SELECT Control FROM Rot WHERE OrdrePas = 2")).toInt(), 1);

    // A read changes nothing; a write outside a transaction is a change too.
    const qint64 after = other->dataVersion();
    db->select(QStringLiteral("SELECT * FROM gim"));
    EXPECT_EQ(other->dataVersion(), after);
    db->exec(QStringLiteral("UPDATE gim SET Club = 'X' WHERE Dorsal = 14"));
    EXPECT_NE(other->dataVersion(), after);

    // A failed transaction leaves nothing behind and counts no change.
    const qint64 before = other->dataVersion();
    {
        Transaction tx(*db);
        db->exec(QStringLiteral("UPDATE gim SET Club = 'Y' WHERE Dorsal = 14"));
    }
    EXPECT_EQ(other->dataVersion(), before);
    EXPECT_EQ(other->scalar(QStringLiteral("SELECT Club FROM gim WHERE Dorsal = 14")).toString(), QStringLiteral("X"));
}

// The server restarted (its connection ended) between two numbers typed: the next one is looked
// up and validated on a new connection. A server that cannot be reached is told as such, not as
// a number that does not exist.
TEST_F(ServerDesk, ANumberTypedAfterTheConnectionWasLostIsLookedUpAgainOrTheServerIsToldUnreachable)
{
    auto admin = serverConnection(file, QStringLiteral("admin"));
    const auto cut = [&](const char* application) {
        ASSERT_EQ(admin->scalar(QStringLiteral("SELECT count(pg_terminate_backend(pid)) FROM pg_stat_activity "
                                               "WHERE application_name = ?"),
                                {QString::fromLatin1(application)})
                      .toInt(),
                  1);
        QThread::msleep(300);
    };
    cut("desk");
    ASSERT_EQ(desk->call({QStringLiteral("12")}).kind, CallResult::Kind::Loaded);
    type(0, QStringLiteral("05.000"), {"08.500", "08.500", "08.500", "08.500"}, QStringLiteral("00.300"));
    const ValidationResult v = desk->validate();
    ASSERT_EQ(v.kind, ValidationResult::Kind::Stored) << v.error.toStdString();
    EXPECT_EQ(admin->scalar(QStringLiteral("SELECT Barra FROM gim WHERE Dorsal = 12")).toString(), QStringLiteral("13.200"));

    // A connection that must give a password it no longer holds cannot be taken again.
    ASSERT_TRUE(cluster().requirePassword(QStringLiteral("scorer"), QStringLiteral("s3cret")));
    ServerAddress guarded = cluster().address(QStringLiteral("guarded"));
    guarded.user = QStringLiteral("scorer");
    auto lonely = Database::openServer(guarded, QStringLiteral("s3cret"), file);
    ScoreDesk other(*lonely, state());
    ASSERT_EQ(other.call({QStringLiteral("12")}).kind, CallResult::Kind::Loaded);
    cut("guarded");
    prompter.clear();
    EXPECT_EQ(other.call({QStringLiteral("13")}).kind, CallResult::Kind::UnknownNumber);
    // Said once: the gymnast shown before is not called again from a server out of reach.
    ASSERT_EQ(prompter.asked().size(), 1);
    EXPECT_TRUE(prompter.asked().back().text.startsWith(Texts::get(ctext::ServerUnreachable)))
        << prompter.asked().back().text.toStdString();
}
