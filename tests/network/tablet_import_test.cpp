// Tablet values into the order of passage: the target fields and conversions, the marks of a
// performance not scored, validation of a complete performance where the server validates,
// a bad record among good ones, the apparatus computer that follows the shared row, and the
// operator who validates on the competition-control computer (on the file and on a PostgreSQL
// server) over tablet values stored meanwhile.

#include "../scoring/desk_server_fixture.h"
#include "fake_tablet_service.h"
#include "network/tablet_import.h"

#include <sqlite3.h>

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

// Counts the statements a connection to a file runs while it lives.
class StatementCount {
public:
    explicit StatementCount(Database& db) : handle_(db.handle())
    {
        sqlite3_trace_v2(handle_, SQLITE_TRACE_STMT, &StatementCount::seen, this);
    }
    ~StatementCount() { sqlite3_trace_v2(handle_, 0, nullptr, nullptr); }
    StatementCount(const StatementCount&) = delete;
    StatementCount& operator=(const StatementCount&) = delete;
    int count() const { return count_; }

private:
    static int seen(unsigned, void* self, void*, void*)
    {
        ++static_cast<StatementCount*>(self)->count_;
        return 0;
    }
    sqlite3* handle_;
    int count_ = 0;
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
        {"deduction of the whole maximum", "1\t12\t2\tE1\t10\t0", false, true, 12, "J1EXE", "0"},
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

// A validated score that the import's validation empties is handed back as pending again on a
// computer that follows the others, whichever scoring table validated it.
TEST_F(TabletImportTest, AScoreTheImportEmptiesIsHandedBackAsPending)
{
    for (const int role : {1, 2, 0}) {
        SCOPED_TRACE(role);
        state().OpcioXarxaMobil = 2;
        db->exec(QStringLiteral("UPDATE Rot SET DosSalts = 1, Control = 0 WHERE OrdrePas = 1"));
        db->exec(QStringLiteral("UPDATE gim SET DosSalts = 1 WHERE Dorsal = 10"));
        desk->call(CallRequest(QStringLiteral("10"), 6));
        type(0, QStringLiteral("05.000"), {"08.000", "08.000", "08.000", "08.000"});
        ASSERT_EQ(desk->validate().kind, ValidationResult::Kind::FirstVault);
        // Her first vault's values emptied where a jury computer stores what it types.
        db->exec(QStringLiteral("UPDATE Rot SET EXPEXE = NULL, J1EXE = NULL, J2EXE = NULL, J3EXE = NULL, J4EXE = NULL, "
                                "TOTALEXE = NULL, TOTAL = NULL WHERE OrdrePas = 1"));
        const qint64 key = db->scalar(QStringLiteral("SELECT rowid FROM Rot WHERE OrdrePas = 1")).toLongLong();
        StationOptions station;
        station.rolTerminal = role;
        station.xarxaLocal = role != 0;
        TabletImport importer(*db, state(), station);
        QStringList handedBack;
        importer.returnedToPending = [&](qint64 k, qint64 num, int aparell) {
            handedBack << QStringLiteral("%1 %2 %3").arg(k).arg(num).arg(aparell);
        };
        importer.importResult(QStringLiteral("%1\t10\t1\tE1\t-1\t2|").arg(role + 1));
        ASSERT_EQ(rotValue(1, "Control").toInt(), 0) << "emptied";
        EXPECT_EQ(handedBack, role == 0 ? QStringList() : QStringList{QStringLiteral("%1 10 1").arg(key)});
    }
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

// Where the apparatus has no D-1 judge, no tablet fills the D: the E judges alone complete the
// performance, and every one of them counts.
TEST_F(TabletImportTest, WithoutADOneJudgeTheEJudgesCompleteThePerformance)
{
    struct Case {
        const char* name;
        int d1;
        int eJudges;
        const char* d;
        int eFilled; // E1 to En filled
        bool complete;
    };
    const Case cases[] = {
        {"no D-1, four E judges in", 0, 4, "", 4, true},
        {"no D-1, the fourth E judge missing", 0, 4, "05.000", 3, false},
        {"no D-1, one E judge", 0, 1, "", 1, true},
        {"D-1 and four E judges in", 1, 4, "05.000", 4, true},
        {"D-1 missing", 1, 4, "", 4, false},
        {"D-1 alone", 1, 0, "05.000", 0, true},
        {"no judge at all", 0, 0, "05.000", 6, false},
    };
    for (const Case& c : cases) {
        for (const bool second : {false, true}) {
            EntryValues v;
            ScoreRow& row = v.rows[second ? 1 : 0];
            row.d = QString::fromLatin1(c.d);
            for (int i = 0; i < c.eFilled; ++i)
                row.e[static_cast<size_t>(i)] = QStringLiteral("09.000");
            EXPECT_EQ(tabletRowComplete(v, second, c.d1, c.eJudges), c.complete) << c.name << (second ? " (2)" : "");
            EXPECT_FALSE(tabletRowComplete(v, !second, c.d1, c.eJudges)) << c.name; // the other row is empty
        }
    }

    // Where the server validates, such a performance is validated when its four E judges are in.
    for (const int network : {2, 3}) {
        const int ordrepas = network == 2 ? 12 : 13; // gymnast 12 on bars, 13 on beam
        const int num = ordrepas;
        const int aparell = network;
        state().OpcioXarxaMobil = static_cast<float>(network);
        state().CensJutges[static_cast<size_t>(aparell)] = {0, 0, 4};
        QString records;
        for (int j = 1; j <= 4; ++j)
            records += QStringLiteral("%1\t%2\t%3\tE%1\t1\t0|").arg(j).arg(num).arg(aparell);
        const TabletImportReport report = import(records);
        EXPECT_EQ(report.stored, 4);
        EXPECT_EQ(report.validated, 1) << network;
        EXPECT_EQ(rotValue(ordrepas, "Control").toInt(), 1) << network;
        EXPECT_EQ(rotText(ordrepas, "TOTAL"), QStringLiteral("09.000")) << network;
        EXPECT_EQ(gimText(num, network == 2 ? "Parale" : "Barra"), QStringLiteral("09.000")) << network;
    }
    EXPECT_TRUE(prompter.asked().isEmpty());
}

// A value for the first vault of a gymnast whose first vault is validated neither changes it
// nor validates it again; it is skipped and told, and her second vault still takes its values.
TEST_F(TabletImportTest, ValuesForAValidatedFirstVaultAreSkipped)
{
    state().OpcioXarxaMobil = 2;
    state().CensJutges[1] = {1, 0, 4};
    db->exec(QStringLiteral("UPDATE Rot SET DosSalts = 1 WHERE OrdrePas = 1"));
    db->exec(QStringLiteral("UPDATE gim SET DosSalts = 1 WHERE Dorsal = 10"));
    desk->call(CallRequest(QStringLiteral("10"), 6));
    type(0, QStringLiteral("05.000"), {"08.000", "08.000", "08.000", "08.000"});
    ASSERT_EQ(desk->validate().kind, ValidationResult::Kind::FirstVault);
    ASSERT_EQ(rotValue(1, "Control").toInt(), 2);
    const QString firstTotal = rotText(1, "TOTAL");

    const TabletImportReport report = import(QStringLiteral(
        "1\t10\t1\tE1\t0.5\t0|2\t10\t1\tD1\t6\t1|3\t10\t1\tP\t0.3\t0|4\t10\t1\tE2\t-1\t0|5\t10\t1\tE1\t1\t2|"));
    EXPECT_EQ(report.noRow, 4);
    EXPECT_EQ(report.unknown, 0);
    EXPECT_EQ(report.stored, 1);
    EXPECT_EQ(report.notScored, 0);
    EXPECT_EQ(report.validated, 0);
    ASSERT_EQ(report.skipped.size(), 4) << report.skipped.join(QLatin1Char('\n')).toStdString();
    for (const QString& line : report.skipped)
        EXPECT_TRUE(line.contains(Texts::get(97701))) << line.toStdString();
    EXPECT_TRUE(report.skipped.front().contains(QStringLiteral("1 10 1 E1 0.5 0")));
    EXPECT_EQ(rotText(1, "J1EXE"), QStringLiteral("08.000"));
    EXPECT_EQ(rotText(1, "EXPEXE"), QStringLiteral("05.000"));
    EXPECT_TRUE(rotValue(1, "PANAL").isNull());
    EXPECT_EQ(rotText(1, "J2EXE"), QStringLiteral("08.000"));
    EXPECT_EQ(rotValue(1, "NoPuntuar").toInt(), 0);
    EXPECT_EQ(rotText(1, "TOTAL"), firstTotal);
    EXPECT_EQ(rotValue(1, "Control").toInt(), 2);
    EXPECT_EQ(rotText(1, "J1EXE2"), QStringLiteral("09.000"));

    // Values for a performance validated as a whole are told as such.
    setControl(12, 1);
    const TabletImportReport late = import(QStringLiteral("6\t12\t2\tE1\t1\t0|7\t99\t2\tE1\t1\t0|"));
    EXPECT_EQ(late.noRow, 2);
    EXPECT_EQ(late.unknown, 1);
    ASSERT_EQ(late.skipped.size(), 1);
    EXPECT_TRUE(late.skipped.front().contains(Texts::get(97700)));
}

// A tablet value goes through the checks of a typed one; where the entry panel would refuse
// it, or bring it into range, it is refused: nothing is stored for it, not even an empty or
// a clamped value, and the report tells it with why.
TEST_F(TabletImportTest, OutOfRangeValuesAreRefusedAndNeverStoredChanged)
{
    struct Case {
        const char* name;
        const char* record;
        bool convert;
        float maximumD;
        const char* field;
        const char* why; // a piece of the reason
    };
    const Case cases[] = {
        {"penalty 50", "1\t12\t2\tP\t50\t0", true, 0, "PANAL", "10.000"},
        {"E 12.5, a deduction", "1\t12\t2\tE1\t12.5\t0", true, 0, "J1EXE", "10.000"},
        {"E 11, a deduction", "1\t12\t2\tE1\t11\t0", true, 0, "J1EXE", "10.000"},
        {"E 12.5, a score", "1\t12\t2\tE2\t12.5\t0", false, 0, "J2EXE", "10.000"},
        {"D 123", "1\t12\t2\tD1\t123\t0", true, 0, "EXPEXE", "100"},
        {"D above the maximum D", "1\t12\t2\tD1\t6.5\t0", true, 6, "EXPEXE", "6.000"},
        {"second vault penalty", "1\t10\t1\tP\t10.5\t2", true, 0, "PANAL2", "10.000"},
    };
    for (const Case& c : cases) {
        db->exec(QStringLiteral("UPDATE Rot SET EXPEXE = '04.000', J1EXE = '09.000', J2EXE = NULL, PANAL = NULL, "
                                "PANAL2 = NULL"));
        state().OpcioNotaMaximaD = c.maximumD;
        StationOptions station;
        station.convertirDeduccio = c.convert;
        prompter.clear();
        const TabletImportReport report = import(QString::fromUtf8(c.record) + QLatin1Char('|'), station);
        EXPECT_EQ(report.stored, 0) << c.name;
        ASSERT_EQ(report.refused.size(), 1) << c.name;
        EXPECT_EQ(report.skipped, report.refused) << c.name;
        EXPECT_TRUE(report.refused.front().contains(QString::fromUtf8(c.record).replace(QLatin1Char('\t'), QLatin1Char(' '))))
            << c.name;
        EXPECT_TRUE(report.refused.front().contains(QString::fromUtf8(c.why))) << report.refused.front().toStdString();
        const int ordrepas = QByteArray(c.field).endsWith('2') ? 1 : 12;
        const QVariant v = rotValue(ordrepas, c.field);
        const QString before = QByteArray(c.field) == "EXPEXE" ? QStringLiteral("04.000")
                               : QByteArray(c.field) == "J1EXE" ? QStringLiteral("09.000")
                                                                : QStringLiteral("<null>");
        EXPECT_EQ(v.isNull() ? QStringLiteral("<null>") : v.toString(), before) << c.name;
        // The import itself asks nothing: the organizer tells the operator from the report.
        EXPECT_TRUE(prompter.asked().isEmpty()) << c.name;
    }

    // At the limits the values are taken.
    state().OpcioNotaMaximaD = 6;
    const TabletImportReport limits =
        import(QStringLiteral("1\t12\t2\tP\t10\t0|2\t12\t2\tE1\t10\t0|3\t12\t2\tD1\t6\t0|4\t12\t2\tE2\t0\t0|"));
    EXPECT_EQ(limits.stored, 4);
    EXPECT_TRUE(limits.refused.isEmpty()) << limits.refused.join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(rotText(12, "PANAL"), QStringLiteral("10.000"));
    EXPECT_EQ(rotText(12, "J1EXE"), QStringLiteral("0"));
    EXPECT_EQ(rotText(12, "EXPEXE"), QStringLiteral("06.000"));
    EXPECT_EQ(rotText(12, "J2EXE"), QStringLiteral("10.000"));
}

// Records for performances the order of passage does not hold, or holds validated, are matched
// without a query each: the import runs as many statements for three thousand of them as for
// ten, and the value among them for a pending performance is stored.
TEST_F(TabletImportTest, RecordsForUnknownOrValidatedPerformancesCostNoQueryEach)
{
    setControl(13, 1); // gymnast 13 on beam, validated
    auto batch = [](int others) {
        QString records;
        for (int i = 0; i < others; ++i)
            records += i % 100 != 0 ? QStringLiteral("%1\t%2\t%3\tE1\t1\t0|").arg(i).arg(1000 + i).arg(i % 4 + 1)
                                    : QStringLiteral("%1\t13\t3\tE%2\t1\t0|").arg(i).arg(i % 6 + 1);
        return records + QStringLiteral("9999\t12\t2\tE1\t1.5\t0|");
    };
    struct Run {
        int statements = 0;
        TabletImportReport report;
    };
    auto run = [&](int others) {
        db->exec(QStringLiteral("UPDATE Rot SET J1EXE = NULL WHERE OrdrePas = 12"));
        Run r;
        StationOptions station;
        TabletImport importer(*db, state(), station);
        const QString records = batch(others);
        StatementCount counted(*db);
        r.report = importer.importResult(records);
        r.statements = counted.count();
        return r;
    };
    run(10); // the statements of a first import (the table's columns asked once)
    const Run few = run(10);
    const Run many = run(3000);
    EXPECT_EQ(few.report.stored, 1);
    EXPECT_EQ(many.report.stored, 1);
    EXPECT_EQ(many.report.noRow, 3000);
    EXPECT_EQ(many.report.unknown, 2970);
    EXPECT_EQ(many.report.skipped.size(), 30);
    EXPECT_EQ(rotText(12, "J1EXE"), QStringLiteral("08.500"));
    EXPECT_GT(few.statements, 0);
    EXPECT_EQ(many.statements, few.statements);
}
