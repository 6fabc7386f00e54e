// The change detector of a competition-control computer on a competition shared on a server
// (a throw-away PostgreSQL cluster; skipped without the server's programs or Qt's driver): two
// connections to the server stand for two computers.

#include "common/server_copy.h"
#include "desk_fixture.h"
#include "export/database_copy.h"
#include "network/change_detector.h"
#include "network/clone_file.h"
#include "pg_cluster.h"

#include <QFile>

using namespace kta;
using namespace kta::test;

namespace {

class ServerDetectorTest : public ServerFixture<DeskFixture> {
protected:
    void SetUp() override
    {
        ServerFixture::SetUp();
        if (IsSkipped())
            return;
        state().HiHaOrdrePas = 1;
        desk.reset();
        fileDb = std::move(db);
        db = copiedOntoServer(*fileDb, file, QStringLiteral("control"));
        desk = std::make_unique<ScoreDesk>(*db, state());
        other = serverConnection(file, QStringLiteral("apparatus"));
        detector = std::make_unique<ChangeDetector>(*db, file);
    }

    void TearDown() override
    {
        detector.reset();
        other.reset();
        desk.reset();
        db.reset();
        fileDb.reset();
        ServerFixture::TearDown();
    }

    ChangeDetector::Pass pass() { return detector->ACTUALITZARMATRIU(state(), *desk, {}); }

    std::unique_ptr<Database> fileDb;
    std::unique_ptr<Database> other;
    std::unique_ptr<ChangeDetector> detector;
};

} // namespace

TEST_F(ServerDetectorTest, ValidationsOfAnotherComputerOnTheServerAreFollowedInOrderOfPassage)
{
    detector->CREARMATRIUACTUALITZAR(state());
    ASSERT_EQ(detector->state(), ChangeDetector::State::Idle);
    EXPECT_EQ(pass().kind, ChangeDetector::Pass::Kind::Nothing); // nothing changed on the server

    // The apparatus computer validates bars (place 2) through its own scoring table, then beam
    // (place 3) is written there too.
    {
        ScoreDesk apparatus(*other, state());
        ASSERT_EQ(apparatus.call({QStringLiteral("11")}).kind, CallResult::Kind::Loaded);
        ScoreRow& r = apparatus.values().rows[0];
        r.d = QStringLiteral("05.000");
        r.e = {};
        r.e[0] = QStringLiteral("09.000");
        apparatus.recompute(0);
        apparatus.setNotaModificada(true);
        ASSERT_EQ(apparatus.validate().kind, ValidationResult::Kind::Stored);
    }
    other->exec(QStringLiteral("UPDATE Rot SET EXPEXE = '05.000', J1EXE = '09.000', TOTALEXE = '14.000', "
                               "TOTAL = '14.000', Control = 1 WHERE OrdrePas = 3"));
    EXPECT_EQ(detector->state(), ChangeDetector::State::Scanning);

    const ChangeDetector::Pass first = pass();
    EXPECT_EQ(first.kind, ChangeDetector::Pass::Kind::Validated);
    EXPECT_EQ(desk->performance().ordrepas.value_or(0), 2);
    EXPECT_EQ(gimText(11, "Parale"), QStringLiteral("14.000"));
    const ChangeDetector::Pass second = pass();
    EXPECT_EQ(second.kind, ChangeDetector::Pass::Kind::Validated);
    EXPECT_EQ(desk->performance().ordrepas.value_or(0), 3);
    EXPECT_EQ(gimText(12, "Barra"), QStringLiteral("14.000"));
    EXPECT_EQ(detector->GdRed().size(), 16u - 2u);

    // Quiet again: idle after its empty passes, and a write there wakes it.
    for (int i = 0; i <= ChangeDetector::EmptyPasses; ++i)
        pass();
    EXPECT_EQ(detector->state(), ChangeDetector::State::Idle);
    other->exec(QStringLiteral("UPDATE Rot SET J6EXE = '1' WHERE OrdrePas = 35"));
    EXPECT_EQ(detector->state(), ChangeDetector::State::Scanning);
}

// The clone file stays a file beside the competition's: a computer working on the server copies
// into it every validation it makes and every one of another computer it follows, read from the
// server.
TEST_F(ServerDetectorTest, TheCloneFileFollowsEveryValidationOnTheServer)
{
    const QString cloneFile = clonePath(file);
    {
        CopyRequest request;
        request.file = file;
        request.language = 3;
        request.lists.workingOrder = true;
        request.lists.gymnasts = true;
        QFile::remove(cloneFile);
        buildPlainCopy(request, cloneFile);
    }
    CloneFile target(file, true);
    target.setClock([] { return QTime(18, 5, 9); });
    QList<CloneOutcome> outcomes;
    desk->setHasClone(true);
    desk->setCloneCopy([&](qint64 num, int aparell, std::optional<qint64> ordrepas) {
        outcomes << target.ENVIARDADESCOMPETICIOCLONADA(*db, num, aparell, ordrepas);
    });
    detector->CREARMATRIUACTUALITZAR(state());

    // Beam of gymnast 12 (place 3) validated here, on the server.
    ASSERT_EQ(desk->call({QStringLiteral("12")}).kind, CallResult::Kind::Loaded);
    type(0, QStringLiteral("05.000"), {"08.500"}, QStringLiteral("00.300"));
    ASSERT_EQ(desk->validate().kind, ValidationResult::Kind::Stored);
    // Bars of gymnast 11 (place 2) validated on the apparatus computer, followed here.
    {
        ScoreDesk apparatus(*other, state());
        ASSERT_EQ(apparatus.call({QStringLiteral("11")}).kind, CallResult::Kind::Loaded);
        ScoreRow& r = apparatus.values().rows[0];
        r.d = QStringLiteral("05.000");
        r.e = {};
        r.e[0] = QStringLiteral("09.000");
        apparatus.recompute(0);
        apparatus.setNotaModificada(true);
        ASSERT_EQ(apparatus.validate().kind, ValidationResult::Kind::Stored);
    }
    EXPECT_EQ(pass().kind, ChangeDetector::Pass::Kind::Validated);
    EXPECT_EQ(outcomes, (QList<CloneOutcome>{CloneOutcome::Copied, CloneOutcome::Copied}));

    auto clone = Database::open(cloneFile, {}, Database::Mode::ReadOnly);
    const auto value = [&](const char* table, const char* field, const char* key, int at) {
        return clone->scalar(QStringLiteral("SELECT ") + Database::quoted(QString::fromLatin1(field)) +
                             QStringLiteral(" FROM ") + Database::quoted(QString::fromLatin1(table)) +
                             QStringLiteral(" WHERE ") + Database::quoted(QString::fromLatin1(key)) + QStringLiteral(" = ?"),
                             {at});
    };
    EXPECT_EQ(value("Working_Order", "TOTAL", "Working_Order", 3).toString(), QStringLiteral("13.200"));
    EXPECT_EQ(value("Working_Order", "Control", "Working_Order", 3).toInt(), 1);
    EXPECT_EQ(value("Working_Order", "TOTAL", "Working_Order", 2).toString(), QStringLiteral("14.000"));
    EXPECT_EQ(value("Working_Order", "Time", "Working_Order", 2).toString(), QStringLiteral("18:05:09"));
    // The gymnasts' results (the clone's columns are named in its language).
    const auto gymnast = [&](int number) {
        QStringList cells;
        for (const Row& r : clone->select(QStringLiteral("SELECT * FROM \"Classification\" WHERE \"Number\" = ?"), {number}))
            for (const QVariant& v : r.values())
                cells << v.toString();
        return cells;
    };
    EXPECT_TRUE(gymnast(12).contains(QStringLiteral("13.200"))) << gymnast(12).join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(gymnast(11).contains(QStringLiteral("14.000"))) << gymnast(11).join(QLatin1Char('|')).toStdString();
    // The competition file itself was not written: the server holds the competition.
    EXPECT_TRUE(fileDb->scalar(QStringLiteral("SELECT TOTAL FROM Rot WHERE OrdrePas = 2")).isNull());
}
