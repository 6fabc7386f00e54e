// Several apparatus computers on one apparatus: the share of the jury from the settings, two
// computers writing parts of one row, the partial-jury computer following a validation made
// on the D-1 judge's computer, the D-1 judge's computer recomputing from the shared row, and
// its validation keeping what another computer stored since its last tick (on the file and on
// a PostgreSQL server).

#include "../scoring/desk_server_fixture.h"
#include "network/jury_functions.h"
#include "scoring/station.h"

using namespace kta;

TEST(JuryShare, ModeJuratFromTheSettings)
{
    struct Case {
        const char* totJurat;
        const char* d1v;
        int mode;
    };
    const Case cases[] = {
        {"", "", 0}, {"", "1", 0}, {"1", "1", 0}, {"1", "0", 0}, {"0", "", 0},
        {"0", "1", 1}, {"0", "0", 2}, {"False", "True", 2}, {"0", "2", 2},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ModeJurat(QString::fromLatin1(c.totJurat), QString::fromLatin1(c.d1v)), c.mode)
            << "TotJurat '" << c.totJurat << "' D1V '" << c.d1v << "'";
}

namespace {

class JuryTest : public test::DeskFixture {
protected:
    void SetUp() override
    {
        DeskFixture::SetUp();
        state().HiHaOrdrePas = 1;
    }
    void TearDown() override
    {
        judge.reset();
        partial.reset();
        c1.reset();
        c2.reset();
        DeskFixture::TearDown();
    }

    // Another computer's connection to the competition.
    virtual std::unique_ptr<Database> connection() { return Database::open(file); }

    // A second computer on the same competition, with its share of the jury.
    std::unique_ptr<ScoreDesk> computer(std::unique_ptr<Database>& connection, int modeJurat,
                                        std::initializer_list<int> eFunctions = {})
    {
        connection = this->connection();
        auto d = std::make_unique<ScoreDesk>(*connection, state());
        d->setStation(station(modeJurat, eFunctions));
        return d;
    }

    static StationOptions station(int modeJurat, std::initializer_list<int> eFunctions = {})
    {
        StationOptions s;
        s.rolTerminal = 3;
        s.modeJurat = modeJurat;
        if (modeJurat == 2) {
            s.funcioD1 = false;
            s.funcioE = {};
            for (int e : eFunctions)
                s.funcioE[static_cast<size_t>(e - 1)] = true;
        }
        return s;
    }

    JuryList list(QStringList shown)
    {
        JuryList l;
        l.results = [this, shown](qint64, int) {
            ++listReads;
            return shown;
        };
        l.copy = [this](qint64 num, int aparell) { copied << QStringLiteral("%1/%2").arg(num).arg(aparell); };
        return l;
    }

    // The D-1 judge's computer and a computer entering one E function, both on gymnast 12's bars.
    void judgeAndPartialOn12(int partialE)
    {
        judge = computer(c1, 1);
        partial = computer(c2, 2, {partialE});
        judge->call(CallRequest(QStringLiteral("12"), 8));
        partial->call(CallRequest(QStringLiteral("12"), 8));
    }

    // The partial-jury computer stores its E value after the D-1 judge's computer last read the
    // row, and she validates before its next tick: the value stays in the row and in her panel,
    // and the stored total counts it; a box she typed herself keeps what she typed.
    void validationBetweenTwoTicks()
    {
        struct Case {
            int partialE;
            const char* partialValue;
            const char* j1;
            const char* j2;
            const char* total;
        };
        const Case cases[] = {
            {2, "08.000", "09.000", "08.000", "13.500"}, // another judge's box: counted
            {1, "07.000", "09.000", "", "14.000"},       // her own E1 box: hers wins
        };
        for (const Case& c : cases) {
            SCOPED_TRACE(c.partialE);
            judge.reset();
            partial.reset();
            db->exec(QStringLiteral("UPDATE Rot SET EXPEXE = NULL, J1EXE = NULL, J2EXE = NULL, TOTALEXE = NULL, "
                                    "TOTAL = NULL, Control = 0 WHERE OrdrePas = 12"));
            judgeAndPartialOn12(c.partialE);
            judge->values().rows[0].d = QStringLiteral("05.000");
            judge->values().rows[0].e[0] = QStringLiteral("09.000");
            judge->recompute(0);
            judge->setNotaModificada(true);
            partial->values().rows[0].e[static_cast<size_t>(c.partialE - 1)] = QLatin1String(c.partialValue);
            ASSERT_TRUE(partial->saveValues());

            ASSERT_EQ(judge->validate().kind, ValidationResult::Kind::Stored);
            EXPECT_EQ(rotText(12, "EXPEXE"), QStringLiteral("05.000"));
            EXPECT_EQ(rotText(12, "J1EXE"), QLatin1String(c.j1));
            EXPECT_EQ(rotText(12, "J2EXE"), QLatin1String(c.j2));
            EXPECT_EQ(rotText(12, "TOTALEXE"), QLatin1String(c.total));
            EXPECT_EQ(rotText(12, "TOTAL"), QLatin1String(c.total));
            EXPECT_EQ(rotValue(12, "Control").toInt(), 1);
            EXPECT_EQ(gimText(12, "Parale"), QLatin1String(c.total));
            const ScoreRow& shown = judge->values().rows[0];
            EXPECT_EQ(shown.e[0], QLatin1String(c.j1));
            EXPECT_EQ(shown.e[1], QLatin1String(c.j2));
            EXPECT_EQ(shown.total, QLatin1String(c.total));
        }
    }

    int listReads = 0;
    QStringList copied;
    JuryTick jury;
    std::unique_ptr<Database> c1, c2;
    std::unique_ptr<ScoreDesk> judge, partial;
};

// The same computers on a PostgreSQL server (skipped without one).
class ServerJuryTest : public test::DeskOnServer<JuryTest> {
protected:
    std::unique_ptr<Database> connection() override { return serverConnection(file, QStringLiteral("jury")); }
};

} // namespace

TEST_F(JuryTest, TwoComputersWritingPartsOfOneRowLoseNeither)
{
    auto e1 = computer(c1, 2, {1});
    auto e2 = computer(c2, 2, {2});
    e1->call(CallRequest(QStringLiteral("12"), 8));
    e2->call(CallRequest(QStringLiteral("12"), 8));
    e1->values().rows[0].e[0] = QStringLiteral("08.100");
    ASSERT_TRUE(e1->saveValues());
    e2->values().rows[0].e[1] = QStringLiteral("08.200");
    ASSERT_TRUE(e2->saveValues());
    // A later save of the first computer does not write back what it read before.
    e1->values().rows[0].e[0] = QStringLiteral("08.300");
    ASSERT_TRUE(e1->saveValues());
    EXPECT_EQ(rotText(12, "J1EXE"), QStringLiteral("08.300"));
    EXPECT_EQ(rotText(12, "J2EXE"), QStringLiteral("08.200"));
}

TEST_F(JuryTest, ThePartialJuryComputerFollowsAValidationMadeElsewhere)
{
    judgeAndPartialOn12(1);

    // Before the validation the tick leaves the partial computer where it is.
    EXPECT_FALSE(jury.tick(*partial, state(), 3, 2, list({})).move.has_value());

    type(0, QStringLiteral("05.000"), {"09.000"});
    judge->values() = desk->values();
    judge->setNotaModificada(true);
    ASSERT_EQ(judge->validate().kind, ValidationResult::Kind::Stored);

    // Its list does not show the result yet: copied, and on to the next performance.
    const JuryTick::Step step = jury.tick(*partial, state(), 3, 2, list({QString()}));
    EXPECT_EQ(copied, QStringList{QStringLiteral("12/2")});
    ASSERT_TRUE(step.move.has_value());
    EXPECT_TRUE(step.move->moved);
    EXPECT_TRUE(step.progress);
    EXPECT_EQ(partial->performance().ordrepas.value_or(0), 13);
}

TEST_F(JuryTest, APartialJuryComputerWhoseListShowsTheResultStays)
{
    judgeAndPartialOn12(1);
    judge->values().rows[0].d = QStringLiteral("05.000");
    judge->values().rows[0].e[0] = QStringLiteral("09.000");
    judge->recompute(0);
    judge->setNotaModificada(true);
    ASSERT_EQ(judge->validate().kind, ValidationResult::Kind::Stored);

    const JuryTick::Step same = jury.tick(*partial, state(), 3, 2, list({QStringLiteral("14.000")}));
    EXPECT_FALSE(same.move.has_value());
    EXPECT_TRUE(copied.isEmpty());
    EXPECT_EQ(partial->performance().ordrepas.value_or(0), 12);

    // A list showing another result takes the validated one and the apparatus moves on.
    const JuryTick::Step other = jury.tick(*partial, state(), 3, 2, list({QStringLiteral("13.000")}));
    EXPECT_EQ(copied, QStringList{QStringLiteral("12/2")});
    ASSERT_TRUE(other.move.has_value());
    EXPECT_NE(partial->performance().ordrepas.value_or(0), 12);
}

TEST_F(JuryTest, TheD1ComputerRecomputesFromTheSharedRow)
{
    judgeAndPartialOn12(2);
    judge->values().rows[0].d = QStringLiteral("05.000");
    judge->values().rows[0].e[0] = QStringLiteral("09.000");
    partial->values().rows[0].e[1] = QStringLiteral("08.000");
    ASSERT_TRUE(partial->saveValues());

    const JuryTick::Step step = jury.tick(*judge, state(), 3, 1, list({}));
    EXPECT_TRUE(step.redisplay);
    EXPECT_EQ(judge->values().rows[0].e[1], QStringLiteral("08.000"));
    EXPECT_EQ(judge->values().rows[0].total, QStringLiteral("13.500"));
    EXPECT_EQ(rotText(12, "J1EXE"), QStringLiteral("09.000"));
    EXPECT_EQ(rotText(12, "J2EXE"), QStringLiteral("08.000"));
}

// The D-1 judge's computer ticks every few seconds while its caret rests in a box: with nothing
// typed since the last save it writes nothing, so another computer holding the file's write
// lock neither makes it wait nor brings up a message.
TEST_F(JuryTest, TheD1ComputersTickWithNothingTypedLeavesTheWriteLockAlone)
{
    judgeAndPartialOn12(2);
    partial->values().rows[0].e[1] = QStringLiteral("08.000");
    ASSERT_TRUE(partial->saveValues());
    c1->exec(QStringLiteral("PRAGMA busy_timeout = 100"));
    std::unique_ptr<Database> writer = Database::open(file);
    writer->exec(QStringLiteral("BEGIN IMMEDIATE"));

    const JuryTick::Step step = jury.tick(*judge, state(), 3, 1, list({}));
    writer->exec(QStringLiteral("ROLLBACK"));
    EXPECT_TRUE(prompter.asked().isEmpty()) << prompter.asked().front().text.toStdString();
    EXPECT_TRUE(step.redisplay);
    EXPECT_EQ(judge->values().rows[0].e[1], QStringLiteral("08.000"));

    // A value typed there is saved by the next tick.
    judge->values().rows[0].d = QStringLiteral("05.000");
    jury.tick(*judge, state(), 3, 1, list({}));
    EXPECT_EQ(rotText(12, "EXPEXE"), QStringLiteral("05.000"));
}

TEST_F(JuryTest, TheD1ComputerWaitingForTheSecondVaultRecomputesIt)
{
    db->exec(QStringLiteral("UPDATE Rot SET DosSalts = 1 WHERE OrdrePas = 1"));
    db->exec(QStringLiteral("UPDATE gim SET DosSalts = 1 WHERE Dorsal = 10"));
    judge = computer(c1, 1);
    judge->call(CallRequest(QStringLiteral("10"), 6));
    judge->values().rows[0].d = QStringLiteral("05.000");
    judge->values().rows[0].e[0] = QStringLiteral("09.000");
    judge->recompute(0);
    judge->setNotaModificada(true);
    ASSERT_EQ(judge->validate().kind, ValidationResult::Kind::FirstVault);
    judge->values().rows[1].d = QStringLiteral("04.000");
    c2 = Database::open(file);
    c2->exec(QStringLiteral("UPDATE Rot SET J1EXE2 = '08.000' WHERE OrdrePas = 1"));

    jury.tick(*judge, state(), 3, 1, list({}));
    EXPECT_EQ(judge->values().rows[1].e[0], QStringLiteral("08.000"));
    EXPECT_EQ(judge->values().rows[1].total, QStringLiteral("12.000"));
    EXPECT_EQ(judge->values().rows[0].total, QStringLiteral("14.000"));
}

TEST_F(JuryTest, WithoutOrderOfPassageOrD1JudgeTicksDoNothing)
{
    judge = computer(c1, 1);
    judge->call(CallRequest(QStringLiteral("12"), 8));
    judge->values().rows[0].d = QStringLiteral("05.000");
    for (const auto& [order, jurat] : {std::pair{0, 1}, std::pair{1, 0}}) {
        state().HiHaOrdrePas = order;
        state().HiHaJurat = static_cast<qint16>(jurat);
        EXPECT_FALSE(jury.tick(*judge, state(), 3, 1, list({})).ran);
    }
    EXPECT_TRUE(rotValue(12, "EXPEXE").isNull()); // nothing saved
    state().HiHaOrdrePas = 1;
    state().HiHaJurat = 1;
    EXPECT_FALSE(jury.tick(*judge, state(), 1, 1, list({})).ran); // not an apparatus computer
}

TEST_F(JuryTest, TheD1ComputersValidationKeepsWhatAnotherComputerStoredSinceItsLastTick)
{
    validationBetweenTwoTicks();
}

TEST_F(ServerJuryTest, TheD1ComputersValidationKeepsWhatAnotherComputerStoredSinceItsLastTick)
{
    validationBetweenTwoTicks();
}
