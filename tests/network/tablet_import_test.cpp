// Tablet values into the order of passage: the target fields and conversions, the marks of a
// performance not scored, validation of a complete performance where the server validates,
// a bad record among good ones, the apparatus computer that follows the shared row, and the
// operator who validates on the competition-control computer (on the file and on a PostgreSQL
// server) over tablet values stored meanwhile.

#include "../scoring/desk_server_fixture.h"
#include "fake_tablet_service.h"
#include "network/tablet_import.h"

using namespace kta;
using kta::test::FakeTabletService;

namespace {

class TabletImportTest : public test::DeskFixture {
protected:
    void SetUp() override
    {
        DeskFixture::SetUp();
        state().HiHaOrdrePas = 1;
    }

    TabletImportReport import(const QString& records, const StationOptions& station = {})
    {
        TabletImport importer(*db, state(), station);
        return importer.importResult(records);
    }

    // The operator of the competition-control computer (results shared, so a validation ranks
    // at once) has called gymnast 12 on bars and typed her D and E values; the tablets' D, first
    // E and penalty for that performance come before she validates. They are stored and her
    // panel keeps what she typed. Her validation keeps her D and E over the tablets' and the
    // tablet's penalty in the box she left alone, and stores the total that counts it: the row
    // never holds a penalty its total ignores, and her results and ranks follow that total.
    void operatorValidatesOverTabletValues()
    {
        state().OpcioXarxaMobil = 2;
        StationOptions station;
        station.rolTerminal = 1;
        station.xarxaLocal = true;
        useStation(station);
        db->exec(QStringLiteral("UPDATE gim SET Parale = '13.100', Total = ' 13.100' WHERE Dorsal = 10"));
        ASSERT_EQ(desk->call(CallRequest(QStringLiteral("12"), 8)).kind, CallResult::Kind::Loaded);
        ASSERT_EQ(desk->performance().ordrepas.value_or(0), 12);
        type(0, QStringLiteral("05.000"), {"08.000", "08.000", "08.000", "08.000"});
        ASSERT_EQ(desk->values().rows[0].total, QStringLiteral("13.000"));

        // Not complete (three E judges missing): stored, not validated by the import.
        const TabletImportReport report =
            import(QStringLiteral("1\t12\t2\tD1\t5.5\t0|2\t12\t2\tE1\t0.5\t0|3\t12\t2\tP\t0.3\t0|"));
        EXPECT_EQ(report.stored, 3);
        EXPECT_EQ(report.validated, 0);
        EXPECT_TRUE(report.skipped.isEmpty()) << report.skipped.join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(rotText(12, "EXPEXE"), QStringLiteral("05.500"));
        EXPECT_EQ(rotText(12, "J1EXE"), QStringLiteral("09.500"));
        EXPECT_EQ(rotText(12, "PANAL"), QStringLiteral("00.300"));
        EXPECT_EQ(rotValue(12, "Control").toInt(), 0);
        const ScoreRow& shown = desk->values().rows[0];
        EXPECT_EQ(shown.d, QStringLiteral("05.000"));
        EXPECT_EQ(shown.e[0], QStringLiteral("08.000"));
        EXPECT_TRUE(shown.penalty.isEmpty());

        EntryValues expected = desk->values();
        expected.rows[0].penalty = QStringLiteral("00.300");
        expected.rows[0].total = QStringLiteral("12.700");
        const ValidationResult v = desk->pressValidate();
        ASSERT_EQ(v.kind, ValidationResult::Kind::Stored) << v.error.toStdString();
        EXPECT_TRUE(v.reranked);
        EXPECT_EQ(rotValue(12, "Control").toInt(), 1);
        for (int f = 0; f < EntryValues::fields().size(); ++f) {
            const QByteArray field = EntryValues::fields()[f].toLatin1();
            const QVariant stored = rotValue(12, field.constData());
            EXPECT_EQ(stored.isNull() ? QString() : stored.toString(), expected.at(f)) << field.constData();
            EXPECT_EQ(desk->values().at(f), expected.at(f)) << field.constData();
        }
        EXPECT_EQ(gimText(12, "Parale"), QStringLiteral("12.700"));
        EXPECT_EQ(values("RanPar", {10, 12}), test::L({"1", "2"}));
        EXPECT_EQ(values("RanTot", {10, 12}), test::L({"1", "2"}));

        // The tablets' values that come after her validation are not written over it.
        const TabletImportReport late = import(QStringLiteral("4\t12\t2\tE2\t0.1\t0|"));
        EXPECT_EQ(late.noRow, 1);
        EXPECT_EQ(rotText(12, "J2EXE"), QStringLiteral("08.000"));
        EXPECT_EQ(rotText(12, "TOTAL"), QStringLiteral("12.700"));
    }
};

// The same competition on a PostgreSQL server (skipped without one).
using ServerTabletImportTest = test::DeskOnServer<TabletImportTest>;

} // namespace

TEST_F(TabletImportTest, ValuesGoToTheirFieldsInTheEntryForm)
{
    struct Case {
        const char* name;
        const char* record;
        bool ageFig;
        bool convert;
        int ordrepas;
        const char* field;
        const char* expected; // "<null>" for nothing stored
    };
    const Case cases[] = {
        {"E deduction converted", "1\t12\t2\tE1\t1.5\t0", false, true, 12, "J1EXE", "08.500"},
        {"deduction above the maximum", "1\t12\t2\tE1\t11\t0", false, true, 12, "J1EXE", "0"},
        {"Age Group FIG: a score", "1\t12\t2\tE1\t1.5\t0", true, true, 12, "J1EXE", "01.500"},
        {"conversion off", "1\t12\t2\tE3\t1.5\t0", false, false, 12, "J3EXE", "01.500"},
        {"D", "1\t12\t2\tD1\t5.2\t0", false, true, 12, "EXPEXE", "05.200"},
        {"penalty", "1\t12\t2\tP\t0.3\t0", false, true, 12, "PANAL", "00.300"},
        {"zero penalty written", "1\t12\t2\tP\t0.000\t0", false, true, 12, "PANAL", "0"},
        {"element count 6", "1\t12\t2\tElem\t6\t0", false, true, 12, "EXEELE", "6"},
        {"element count 7", "1\t12\t2\tElem\t7\t0", false, true, 12, "EXEELE", "<null>"},
        {"second vault", "1\t10\t1\tE2\t0.5\t2", false, true, 1, "J2EXE2", "09.500"},
        {"D2 stored nowhere", "1\t12\t2\tD2\t4\t0", false, true, 12, "EXPEXE", "<null>"},
    };
    for (const Case& c : cases) {
        db->exec(QStringLiteral("UPDATE Rot SET EXPEXE = NULL, J1EXE = NULL, J3EXE = NULL, PANAL = NULL, "
                                "EXEELE = NULL, J2EXE2 = NULL"));
        state().OpcioAgeFig = c.ageFig;
        StationOptions station;
        station.convertirDeduccio = c.convert;
        const TabletImportReport report = import(QString::fromUtf8(c.record) + QLatin1Char('|'), station);
        const QVariant v = rotValue(c.ordrepas, c.field);
        EXPECT_EQ(v.isNull() ? QStringLiteral("<null>") : v.toString(), QString::fromUtf8(c.expected)) << c.name;
        EXPECT_TRUE(report.skipped.isEmpty()) << c.name;
    }
    // Nothing was validated: the server does not validate on this network.
    EXPECT_EQ(rotValue(12, "Control").toInt(), 0);
}

TEST_F(TabletImportTest, ANotScoredExerciseIsMarkedWithoutValidationAndTheApparatusComputerMovesOn)
{
    // The apparatus computer shows gymnast 12 on bars.
    desk->call(CallRequest(QStringLiteral("12"), 8));
    ASSERT_TRUE(desk->hasPerformance());
    ASSERT_EQ(desk->performance().ordrepas.value_or(0), 12);

    const TabletImportReport report = import(QStringLiteral("1\t12\t2\tD1\t-1\t0|"));
    EXPECT_EQ(report.notScored, 1);
    EXPECT_EQ(report.validated, 0);
    EXPECT_EQ(rotValue(12, "NoPuntuar").toInt(), 1);
    EXPECT_EQ(rotValue(12, "Veri").toInt(), 1);
    EXPECT_EQ(rotValue(12, "Control").toInt(), 1);
    EXPECT_EQ(gimText(12, "Parale"), QStringLiteral("<null>")); // no validation copied a score

    ApparatusFollower follower(*db);
    const ApparatusFollower::Step step = follower.tick(*desk, 2);
    ASSERT_TRUE(step.move.has_value());
    EXPECT_TRUE(step.move->moved);
    EXPECT_EQ(desk->performance().ordrepas.value_or(0), 13);
    EXPECT_EQ(rotValue(12, "Veri").toInt(), 0);
    EXPECT_EQ(step.focus, BoxId::d(0));
}

TEST_F(TabletImportTest, NotScoredSecondVaultValidatesAtOnce)
{
    state().OpcioXarxaMobil = 1; // also when the apparatus judge validates
    db->exec(QStringLiteral("UPDATE Rot SET DosSalts = 1 WHERE OrdrePas = 1"));
    db->exec(QStringLiteral("UPDATE gim SET DosSalts = 1 WHERE Dorsal = 10"));
    desk->call(CallRequest(QStringLiteral("10"), 6));
    type(0, QStringLiteral("05.000"), {"08.000", "08.000", "08.000", "08.000"});
    ASSERT_EQ(desk->validate().kind, ValidationResult::Kind::FirstVault);
    ASSERT_EQ(rotValue(1, "Control").toInt(), 2);

    const TabletImportReport report = import(QStringLiteral("1\t10\t1\tE1\t-1\t2|"));
    EXPECT_EQ(report.validated, 1);
    EXPECT_EQ(rotValue(1, "Control").toInt(), 1);
    EXPECT_EQ(gimText(10, "Salt1"), QStringLiteral("13.000"));
}

TEST_F(TabletImportTest, TheServerValidatesWhenTheApparatusJudgesAreAllIn)
{
    state().OpcioXarxaMobil = 2;
    state().CensJutges[2] = {1, 0, 4};
    db->exec(QStringLiteral("UPDATE Rot SET J5EXE = '01.000' WHERE OrdrePas = 12"));
    import(QStringLiteral("1\t12\t2\tD1\t5\t0|2\t12\t2\tE1\t1\t0|3\t12\t2\tE2\t1\t0|4\t12\t2\tE3\t1\t0|"));
    EXPECT_EQ(rotValue(12, "Control").toInt(), 0);
    EXPECT_EQ(gimText(12, "Parale"), QStringLiteral("<null>"));

    const TabletImportReport report = import(QStringLiteral("5\t12\t2\tE4\t1\t0|"));
    EXPECT_EQ(report.validated, 1);
    EXPECT_EQ(rotValue(12, "Control").toInt(), 1);
    EXPECT_EQ(rotText(12, "TOTAL"), QStringLiteral("14.000"));
    EXPECT_EQ(gimText(12, "Parale"), QStringLiteral("14.000"));
    EXPECT_TRUE(prompter.asked().isEmpty());

    // A value for a validated performance is not written.
    const TabletImportReport late = import(QStringLiteral("6\t12\t2\tE4\t2\t0|"));
    EXPECT_EQ(late.noRow, 1);
    EXPECT_EQ(rotText(12, "J4EXE"), QStringLiteral("09.000"));
}

TEST_F(TabletImportTest, ValuesThatFollowTheLastJudgeInOneBatchCountInTheValidation)
{
    state().OpcioXarxaMobil = 2;
    state().CensJutges[2] = {1, 0, 4};
    // The penalty and the element count come after the fourth E judge's value, in the same
    // answer of the service.
    const TabletImportReport report = import(QStringLiteral(
        "1\t12\t2\tD1\t5\t0|2\t12\t2\tE1\t1\t0|3\t12\t2\tE2\t1\t0|4\t12\t2\tE3\t1\t0|"
        "5\t12\t2\tE4\t1\t0|6\t12\t2\tP\t0.3\t0|7\t12\t2\tElem\t5\t0|"));
    EXPECT_EQ(report.stored, 7);
    EXPECT_EQ(report.validated, 1);
    EXPECT_EQ(report.noRow, 0);
    EXPECT_EQ(rotValue(12, "Control").toInt(), 1);
    EXPECT_EQ(rotText(12, "PANAL"), QStringLiteral("00.300"));
    EXPECT_EQ(rotText(12, "EXEELE"), QStringLiteral("5"));
    EXPECT_EQ(rotText(12, "TOTAL"), QStringLiteral("13.700"));
    EXPECT_EQ(gimText(12, "Parale"), QStringLiteral("13.700"));

    // Sent twice by the service: validated once, and the copies are not written.
    const TabletImportReport again = import(QStringLiteral("5\t12\t2\tE4\t1\t0|6\t12\t2\tP\t0.3\t0|"));
    EXPECT_EQ(again.validated, 0);
    EXPECT_EQ(again.noRow, 2);
    EXPECT_EQ(rotText(12, "TOTAL"), QStringLiteral("13.700"));
}

TEST_F(TabletImportTest, ANotScoredMarkLaterInTheBatchWinsOverACompleteRow)
{
    state().OpcioXarxaMobil = 2;
    state().CensJutges[2] = {1, 0, 1};
    const TabletImportReport report =
        import(QStringLiteral("1\t12\t2\tD1\t5\t0|2\t12\t2\tE1\t1\t0|3\t12\t2\tE2\t-1\t0|"));
    EXPECT_EQ(report.validated, 0);
    EXPECT_EQ(report.notScored, 1);
    EXPECT_EQ(rotValue(12, "NoPuntuar").toInt(), 1);
    EXPECT_EQ(gimText(12, "Parale"), QStringLiteral("<null>"));
}

TEST_F(TabletImportTest, WithoutJudgesARowIsNeverComplete)
{
    EntryValues v;
    v.rows[0].d = QStringLiteral("05.000");
    v.rows[0].e[0] = QStringLiteral("09.000");
    EXPECT_FALSE(tabletRowComplete(v, false, 0, 0));
    EXPECT_TRUE(tabletRowComplete(v, false, 1, 1));
    EXPECT_FALSE(tabletRowComplete(v, false, 1, 2));
    EXPECT_FALSE(tabletRowComplete(v, true, 1, 1));

    state().OpcioXarxaMobil = 2;
    state().CensJutges[2] = {0, 0, 0};
    import(QStringLiteral("1\t12\t2\tD1\t5\t0|"));
    EXPECT_EQ(rotValue(12, "Control").toInt(), 0);
}

TEST_F(TabletImportTest, ASecondPerformanceOnOneApparatusReceivesItsValues)
{
    rot(12, 2, {{"Subdivisio", 2}, {"Rotacio", QStringLiteral("1")}, {"OrdrePas", 50}, {"Nom", QStringLiteral("G012")},
                {"Categoria", QStringLiteral("ALEVI")}, {"Control", 0}});
    setControl(12, 1);
    import(QStringLiteral("1\t12\t2\tD1\t5.5\t0|"));
    EXPECT_TRUE(rotValue(12, "EXPEXE").isNull());
    EXPECT_EQ(rotText(50, "EXPEXE"), QStringLiteral("05.500"));
}

TEST_F(TabletImportTest, ABadRecordIsSkippedAndTheImportGoesOn)
{
    const TabletImportReport report = import(QStringLiteral("1\t12\t2\tE1\t1.5\t0|2\tx\t2\tE2\t1\t0|3\t12\t2\tE2\t2\t0|"));
    EXPECT_EQ(report.stored, 2);
    ASSERT_EQ(report.skipped.size(), 1);
    EXPECT_TRUE(report.skipped.front().contains(QStringLiteral("2 x 2 E2 1 0")));
    EXPECT_EQ(rotText(12, "J1EXE"), QStringLiteral("08.500"));
    EXPECT_EQ(rotText(12, "J2EXE"), QStringLiteral("08.000"));
}

TEST_F(TabletImportTest, ValuesFetchedFromTheService)
{
    FakeTabletService peer;
    WebServiceSettings s;
    s.scheme = QStringLiteral("http");
    s.host = QStringLiteral("127.0.0.1");
    s.port = peer.port();
    s.timeoutMs = 2000;
    WebServiceClient client(s);
    client.IdCompeticio = QStringLiteral("C-1");
    peer.addValue(QStringLiteral("C-1"), QStringLiteral("1\t12\t2\tE1\t1.5\t0"));
    peer.addValue(QStringLiteral("C-2"), QStringLiteral("2\t12\t2\tE2\t1.5\t0"));
    TabletImport importer(*db, state(), StationOptions{});
    const TabletImportReport report = importer.ImportarNotesServeiWeb(client, false);
    EXPECT_EQ(report.stored, 1);
    EXPECT_EQ(rotText(12, "J1EXE"), QStringLiteral("08.500"));
    EXPECT_TRUE(rotValue(12, "J2EXE").isNull());
    // Delivered values do not come again.
    EXPECT_EQ(importer.ImportarNotesServeiWeb(client, false).stored, 0);
}

TEST_F(TabletImportTest, TheApparatusComputerFollowsTheServer)
{
    state().OpcioXarxaMobil = 2;
    desk->call(CallRequest(QStringLiteral("12"), 8));
    ApparatusFollower follower(*db);
    int countdowns = 0;
    follower.countdown = [&] { ++countdowns; };

    // Nothing new: nothing happens.
    EXPECT_FALSE(follower.tick(*desk, 2).redisplay);

    // Values arrive: shown with their totals.
    import(QStringLiteral("1\t12\t2\tD1\t5\t0|2\t12\t2\tE1\t1\t0|"));
    follower.tick(*desk, 2);
    EXPECT_EQ(desk->values().rows[0].d, QStringLiteral("05.000"));
    EXPECT_EQ(desk->values().rows[0].total, QStringLiteral("14.000"));

    // The server validated (another computer wrote Control 1): the validation completes here.
    auto other = Database::open(file);
    other->exec(QStringLiteral("UPDATE Rot SET Control = 1, J2EXE = '08.000' WHERE OrdrePas = 12"));
    const ApparatusFollower::Step step = follower.tick(*desk, 2);
    EXPECT_EQ(countdowns, 1);
    ASSERT_TRUE(step.validation.has_value());
    EXPECT_EQ(step.validation->kind, ValidationResult::Kind::Stored);
    EXPECT_EQ(gimText(12, "Parale"), QStringLiteral("13.500"));
}

TEST_F(TabletImportTest, TheOperatorsValidationCountsTheTabletValuesOfBoxesSheLeftAlone)
{
    operatorValidatesOverTabletValues();
}

TEST_F(ServerTabletImportTest, TheOperatorsValidationCountsTheTabletValuesOfBoxesSheLeftAlone)
{
    operatorValidatesOverTabletValues();
}
