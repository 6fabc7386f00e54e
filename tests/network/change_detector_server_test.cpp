// The change detector of a competition-control computer on a competition shared on a server
// (a throw-away PostgreSQL cluster; skipped without the server's programs or Qt's driver): two
// connections to the server stand for two computers.

#include "common/server_copy.h"
#include "desk_fixture.h"
#include "network/change_detector.h"
#include "pg_cluster.h"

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
