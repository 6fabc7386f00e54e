// The road of a score without its window: the call of a performance, its validation into the
// order of passage and the gymnast's results, the log, and the moves to the next performance.
#include "desk_fixture.h"

#include "scoring/score_log.h"

#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <chrono>
#include <functional>

using namespace kta;
using namespace kta::test;

namespace {

struct CallCase {
    const char* name;
    std::vector<int> validated; // places in the order of passage already validated
    std::vector<int> hidden;    // apparatus hidden on this computer
    int number;
    int column;               // list column asked for, 0 none
    std::optional<int> place; // exact row asked for
    int expected;             // place of the row loaded
};

void PrintTo(const CallCase& c, std::ostream* os) { *os << c.name; }

class CallLandsOn : public DeskFixture, public ::testing::WithParamInterface<CallCase> {};

} // namespace

TEST_P(CallLandsOn, TheRightRow)
{
    const CallCase& c = GetParam();
    for (int place : c.validated)
        setControl(place, 1);
    StationOptions s;
    for (int a : c.hidden)
        s.ocult[static_cast<size_t>(a)] = true;
    useStation(s);
    CallRequest request{QString::number(c.number), c.column, std::nullopt};
    if (c.place)
        request.ordrepas = *c.place;
    const CallResult r = desk->call(request);
    ASSERT_EQ(r.kind, CallResult::Kind::Loaded);
    EXPECT_FALSE(r.refused);
    EXPECT_EQ(desk->performance().ordrepas, c.expected);
    EXPECT_EQ(desk->performance().num, c.number);
    EXPECT_EQ(desk->caption(), QStringLiteral("%1   G0%1").arg(c.number));
    EXPECT_TRUE(prompter.asked().isEmpty());
}

INSTANTIATE_TEST_SUITE_P(
    Cases, CallLandsOn,
    ::testing::Values(
        CallCase{"first row in order of passage", {}, {}, 11, 0, std::nullopt, 2},
        CallCase{"first row not validated", {2, 11}, {}, 11, 0, std::nullopt, 24},
        CallCase{"every row validated: her first row", {2, 11, 24, 33}, {}, 11, 0, std::nullopt, 2},
        CallCase{"a list column asks for its apparatus even validated", {33}, {}, 11, 9, std::nullopt, 33},
        CallCase{"the vault column", {}, {}, 12, 7, std::nullopt, 21},
        CallCase{"the walk asks for an exact row", {}, {}, 11, 0, 24, 24},
        CallCase{"vault hidden: on to the next apparatus handled here", {}, {1}, 10, 0, std::nullopt, 14},
        CallCase{"only beam handled", {}, {1, 2, 4}, 12, 0, std::nullopt, 3},
        CallCase{"only beam handled, beam validated: still her beam", {3}, {1, 2, 4}, 12, 0, std::nullopt, 3},
        CallCase{"a pending row on a hidden apparatus is passed", {2}, {1}, 11, 0, std::nullopt, 24},
        CallCase{"a column, an apparatus hidden: a validated row is passed for a pending one",
                 {2},
                 {3},
                 11,
                 8,
                 std::nullopt,
                 11},
        // Every call checks access: a row asked for exactly on a hidden apparatus is not taken.
        CallCase{"an exact row on a hidden apparatus is not taken", {}, {4}, 11, 0, 24, 33}));

TEST_F(DeskFixture, AGymnastWithoutAnApparatusHandledHereIsRefused)
{
    gim(15, {{"Categoria", QStringLiteral("ALEVI")}});
    rot(15, 1, {{"Subdivisio", 1}, {"Rotacio", "1"}, {"OrdrePas", 6}, {"Nom", "Fifteen"}, {"Control", 0}});
    ASSERT_EQ(desk->call({QStringLiteral("10")}).kind, CallResult::Kind::Loaded);

    useStation(hiding({1}));
    // Typed while another gymnast is shown: the message, then the gymnast shown again.
    CallResult r = desk->call({QStringLiteral("15")});
    EXPECT_TRUE(r.refused);
    EXPECT_EQ(r.kind, CallResult::Kind::Loaded);
    EXPECT_EQ(desk->performance().num, 10);
    EXPECT_EQ(desk->performance().ordrepas, 14);
    ASSERT_EQ(prompter.asked().size(), 1);
    EXPECT_EQ(prompter.asked()[0].kind, PromptKind::Error);
    EXPECT_EQ(prompter.asked()[0].title, QStringLiteral("Control"));
    EXPECT_EQ(prompter.asked()[0].text, QStringLiteral("15   FIFTEEN   DOESN'T PARTICIPATE IN THIS APPARATUS."));
    EXPECT_TRUE(desk->takeReturnToNumber());
    EXPECT_FALSE(desk->takeReturnToNumber());

    // Typed while she herself is shown: the first performance handled here is called.
    useStation({});
    ASSERT_EQ(desk->call({QStringLiteral("15")}).kind, CallResult::Kind::Loaded);
    useStation(hiding({1}));
    prompter.clear();
    r = desk->call({QStringLiteral("15")});
    EXPECT_TRUE(r.refused);
    EXPECT_EQ(desk->performance().num, 11);
    EXPECT_EQ(desk->performance().ordrepas, 2);
    EXPECT_EQ(prompter.asked().size(), 1);
}

TEST_F(DeskFixture, UnknownNumbersAndGymnastsWithoutRows)
{
    ASSERT_EQ(desk->call({QStringLiteral("12")}).kind, CallResult::Kind::Loaded);
    CallResult r = desk->call({QStringLiteral("99")});
    EXPECT_EQ(r.kind, CallResult::Kind::UnknownNumber);
    ASSERT_EQ(prompter.asked().size(), 1);
    EXPECT_EQ(prompter.asked()[0].title, QStringLiteral("Control of the number"));
    EXPECT_EQ(prompter.asked()[0].text, QStringLiteral("The number 99 Does not exist."));
    // The gymnast shown before is called again.
    EXPECT_EQ(desk->performance().num, 12);

    // A gymnast without a row of the order of passage is scored in her list cells, on the
    // first empty one.
    gim(20, {{"Salt1", "12.000"}, {"Parale", "11.000"}});
    r = desk->call({QStringLiteral("20")});
    EXPECT_EQ(r.kind, CallResult::Kind::InList);
    EXPECT_EQ(r.listColumn, 7);
    EXPECT_FALSE(desk->hasPerformance());

    // Without a jury every gymnast is scored in the list, from her row's apparatus on.
    state().HiHaJurat = 0;
    db->exec(QStringLiteral("UPDATE gim SET Parale = '12.000' WHERE Dorsal = 11"));
    r = desk->call({QStringLiteral("11")});
    EXPECT_EQ(r.kind, CallResult::Kind::InList);
    EXPECT_EQ(r.listColumn, 9); // bars filled: beam is next

    // An apparatus without a D-1 judge: her cell of that apparatus.
    state().HiHaJurat = 1;
    state().CensJutges[3] = {0, 0, 4};
    r = desk->call({QStringLiteral("12")});
    EXPECT_EQ(r.kind, CallResult::Kind::InList);
    EXPECT_EQ(r.listColumn, 9);
    EXPECT_TRUE(r.focusList);

    // An empty number box calls nobody.
    EXPECT_EQ(desk->call({QString()}).kind, CallResult::Kind::Empty);
}

TEST_F(DeskFixture, ValuesStoredElsewhereAreRecomputedAtTheCall)
{
    db->exec(QStringLiteral("UPDATE Rot SET EXPEXE = '05.000', J1EXE = '08.000', J2EXE = '08.400' WHERE OrdrePas = 3"));
    // A validated row keeps its stored E and total.
    db->exec(
        QStringLiteral("UPDATE Rot SET EXPEXE = '04.000', J1EXE = '08.000', TOTALEXE = '12.000', TOTAL = '12.000', "
                       "Control = 1 WHERE OrdrePas = 12"));
    ASSERT_EQ(desk->call({QStringLiteral("12")}).kind, CallResult::Kind::Loaded);
    EXPECT_EQ(desk->values().rows[0].totalExe, QStringLiteral("13.200"));
    EXPECT_EQ(desk->values().rows[0].total, QStringLiteral("13.200"));
    EXPECT_EQ(desk->values().rows[0].eLabel, QStringLiteral("8.200"));
    EXPECT_FALSE(desk->notaModificada());

    ASSERT_EQ(desk->call({QStringLiteral("12"), 8, std::nullopt}).kind, CallResult::Kind::Loaded);
    EXPECT_EQ(desk->values().rows[0].eLabel, QStringLiteral("8.000"));
    EXPECT_EQ(desk->values().rows[0].total, QStringLiteral("12.000"));
}

TEST_F(DeskFixture, AValidationStoresTheRowTheResultsTheTotalAndTheLog)
{
    StationOptions s;
    s.registreNotes = true;
    useStation(s);
    ASSERT_EQ(desk->call({QStringLiteral("12")}).kind, CallResult::Kind::Loaded); // beam, place 3
    type(0, QStringLiteral("05.000"), {"08.500", "08.500", "08.500", "08.500"}, QStringLiteral("00.300"));
    ValidationResult v = desk->validate();
    EXPECT_EQ(v.kind, ValidationResult::Kind::Stored);
    EXPECT_TRUE(v.validated);
    EXPECT_TRUE(v.changed);
    EXPECT_FALSE(v.passNext); // manual passage
    EXPECT_EQ(v.focus, BoxId::number());
    EXPECT_EQ(rotValue(3, "Control").toInt(), 1);
    EXPECT_EQ(rotText(3, "EXPEXE"), QStringLiteral("05.000"));
    EXPECT_EQ(rotText(3, "TOTALEXE"), QStringLiteral("13.500"));
    EXPECT_EQ(rotText(3, "TOTAL"), QStringLiteral("13.200"));
    EXPECT_EQ(rotText(3, "NumCon"), QStringLiteral("1"));
    EXPECT_EQ(gimText(12, "Barra"), QStringLiteral("13.200"));
    EXPECT_EQ(gimText(12, "Total"), QStringLiteral(" 13.200"));
    EXPECT_EQ(state().CanviResultats, 1);
    EXPECT_FALSE(desk->notaModificada());
    EXPECT_EQ(desk->strip().points, QStringLiteral("13.200"));
    EXPECT_EQ(desk->strip().picture, 3);
    // Fields nobody typed stay as they were (Null).
    EXPECT_TRUE(rotValue(3, "J5EXE").isNull());

    // Bars next, in automatic passage: the total adds up and the walk goes on.
    desk->setModePas(ModePas::Automatic);
    ASSERT_EQ(desk->call({QStringLiteral("12"), 8, std::nullopt}).kind, CallResult::Kind::Loaded);
    type(0, QStringLiteral("04.000"), {"08.000"});
    v = desk->validate();
    EXPECT_TRUE(v.passNext);
    EXPECT_EQ(rotText(12, "NumCon"), QStringLiteral("2"));
    EXPECT_EQ(gimText(12, "Parale"), QStringLiteral("12.000"));
    EXPECT_EQ(gimText(12, "Total"), QStringLiteral(" 25.200"));

    // A correction keeps the performance's place in the log.
    ASSERT_EQ(desk->call({QStringLiteral("12"), 9, std::nullopt}).kind, CallResult::Kind::Loaded);
    type(0, QStringLiteral("05.000"), {"09.000"});
    desk->validate();
    EXPECT_EQ(rotText(3, "NumCon"), QStringLiteral("1"));
    EXPECT_EQ(gimText(12, "Total"), QStringLiteral(" 26.000"));

    // Without changes and without being forced nothing is validated.
    ASSERT_EQ(desk->call({QStringLiteral("12"), 9, std::nullopt}).kind, CallResult::Kind::Loaded);
    v = desk->validate();
    EXPECT_EQ(v.kind, ValidationResult::Kind::Nothing);
    EXPECT_FALSE(v.passNext);
    // Forced (a competition-control computer), it is copied again without a question.
    desk->setValidacioForcada(true);
    v = desk->validate();
    EXPECT_EQ(v.kind, ValidationResult::Kind::Stored);
    EXPECT_FALSE(v.changed);
    EXPECT_TRUE(prompter.asked().isEmpty());
}

TEST_F(DeskFixture, TwoVaultsGoFromPendingToFirstVaultToValidated)
{
    db->exec(QStringLiteral("UPDATE Rot SET DosSalts = 1 WHERE OrdrePas = 1"));
    db->exec(QStringLiteral("UPDATE gim SET DosSalts = 1 WHERE Dorsal = 10"));
    ASSERT_EQ(desk->call({QStringLiteral("10")}).kind, CallResult::Kind::Loaded);
    EXPECT_TRUE(desk->secondRowWanted());

    type(0, QStringLiteral("05.000"), {"09.000"}); // 14.000
    ValidationResult v = desk->validate();
    EXPECT_EQ(v.kind, ValidationResult::Kind::FirstVault);
    EXPECT_TRUE(v.aturarPas);
    EXPECT_EQ(v.focus, BoxId::d(1));
    EXPECT_EQ(rotValue(1, "Control").toInt(), 2);
    EXPECT_EQ(rotText(1, "TOTAL"), QStringLiteral("14.000"));
    // Her results wait for the vault result of both vaults.
    EXPECT_EQ(gimText(10, "Salt1"), QStringLiteral("<null>"));
    EXPECT_EQ(gimText(10, "TotalSalt"), QStringLiteral("<null>"));
    EXPECT_EQ(gimText(10, "Total"), QStringLiteral("<null>"));

    // Called again, she stays on her vault row for the second vault.
    ASSERT_EQ(desk->call({QStringLiteral("10")}).kind, CallResult::Kind::Loaded);
    EXPECT_EQ(desk->performance().ordrepas, 1);
    type(1, QStringLiteral("05.000"), {"08.833"}); // 13.833
    v = desk->validate();
    EXPECT_EQ(v.kind, ValidationResult::Kind::Stored);
    EXPECT_EQ(rotValue(1, "Control").toInt(), 1);
    EXPECT_EQ(rotText(1, "TOTAL2"), QStringLiteral("13.833"));
    EXPECT_EQ(gimText(10, "Salt2"), QStringLiteral("13.833"));
    EXPECT_EQ(gimText(10, "TotalSalt"), QStringLiteral("13.916")); // the mean, cut
    EXPECT_EQ(gimText(10, "Total"), QStringLiteral(" 13.916"));
}

TEST_F(DeskFixture, AFirstVaultShownOnTheDisplayStillWaitsForTheSecondInHerResults)
{
    StationOptions s;
    s.mostrarPanel = true;
    useStation(s);
    db->exec(QStringLiteral("UPDATE Rot SET DosSalts = 1 WHERE OrdrePas = 1"));
    ASSERT_EQ(desk->call({QStringLiteral("10")}).kind, CallResult::Kind::Loaded);
    type(0, QStringLiteral("05.000"), {"09.000"});
    const ValidationResult v = desk->validate();
    EXPECT_EQ(v.kind, ValidationResult::Kind::FirstVault);
    EXPECT_TRUE(v.showOnDisplay);
    EXPECT_EQ(v.focus, BoxId::d(1));
    EXPECT_EQ(rotValue(1, "Control").toInt(), 2);
    EXPECT_EQ(gimText(10, "Salt1"), QStringLiteral("<null>"));
    EXPECT_EQ(gimText(10, "Total"), QStringLiteral("<null>"));
}

TEST_F(DeskFixture, EveryWayOutOfAValidationEndsAHeldPass)
{
    struct Case {
        const char* what;
        std::function<void()> prepare;
    };
    const Case cases[] = {
        {"cancel at the confirmation",
         [&] {
             StationOptions s;
             s.solicitarVerificar = true;
             useStation(s);
             ASSERT_EQ(desk->call({QStringLiteral("12")}).kind, CallResult::Kind::Loaded);
             type(0, QStringLiteral("05.000"), {"08.250"});
             prompter.script({Answer::Cancel});
         }},
        {"yes at the missing D",
         [&] {
             ASSERT_EQ(desk->call({QStringLiteral("12")}).kind, CallResult::Kind::Loaded);
             type(0, QString(), {"08.500"});
             prompter.script({Answer::Yes});
         }},
        {"a first vault with the display off",
         [&] {
             db->exec(QStringLiteral("UPDATE Rot SET DosSalts = 1 WHERE OrdrePas = 1"));
             ASSERT_EQ(desk->call({QStringLiteral("10")}).kind, CallResult::Kind::Loaded);
             type(0, QStringLiteral("05.000"), {"09.000"});
         }},
        {"a computer entering part of the jury",
         [&] {
             StationOptions s;
             s.modeJurat = 2;
             useStation(s);
             ASSERT_EQ(desk->call({QStringLiteral("12")}).kind, CallResult::Kind::Loaded);
             type(0, QStringLiteral("05.000"), {"08.250"});
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        useStation({});
        prompter.clear();
        c.prepare();
        desk->setModePas(ModePas::Held);
        const ValidationResult v = desk->validate();
        EXPECT_FALSE(v.passNext);
        EXPECT_EQ(desk->modePas(), ModePas::Automatic);
    }
}

TEST_F(DeskFixture, AnnouncedSecondVaultNotDoneIsValidatedOnTheSecondPress)
{
    db->exec(QStringLiteral("UPDATE Rot SET DosSalts = 1 WHERE OrdrePas = 11"));
    ASSERT_EQ(desk->call({QStringLiteral("11"), 6, std::nullopt}).kind, CallResult::Kind::Loaded);
    type(0, QStringLiteral("04.000"), {"08.000"});
    EXPECT_EQ(desk->pressValidate().kind, ValidationResult::Kind::FirstVault);
    // The second press without a second vault.
    const ValidationResult v = desk->pressValidate();
    EXPECT_EQ(v.kind, ValidationResult::Kind::Stored);
    EXPECT_EQ(rotValue(11, "Control").toInt(), 1);
    EXPECT_EQ(gimText(11, "TotalSalt"), QStringLiteral("12.000"));
}

TEST_F(DeskFixture, EmptyingAValidatedTotalReturnsThePerformanceToPending)
{
    StationOptions s;
    s.rolTerminal = 1;
    useStation(s);
    ASSERT_EQ(desk->call({QStringLiteral("13")}).kind, CallResult::Kind::Loaded); // floor, place 4
    type(0, QStringLiteral("05.000"), {"08.000"});
    ASSERT_EQ(desk->validate().kind, ValidationResult::Kind::Stored);
    ASSERT_EQ(desk->call({QStringLiteral("13"), 8, std::nullopt}).kind, CallResult::Kind::Loaded);
    type(0, QStringLiteral("04.000"), {"08.000"});
    ASSERT_EQ(desk->validate().kind, ValidationResult::Kind::Stored);
    EXPECT_EQ(gimText(13, "Total"), QStringLiteral(" 25.000"));

    ASSERT_EQ(desk->call({QStringLiteral("13"), 10, std::nullopt}).kind, CallResult::Kind::Loaded);
    desk->values().rows[0] = ScoreRow{};
    desk->setNotaModificada(true);
    const ValidationResult v = desk->validate();
    EXPECT_EQ(v.kind, ValidationResult::Kind::Stored);
    EXPECT_TRUE(v.returnedToPending);
    EXPECT_EQ(rotValue(4, "Control").toInt(), 0);
    EXPECT_TRUE(rotValue(4, "TOTAL").isNull());
    EXPECT_EQ(gimText(13, "Terra"), QStringLiteral("<null>"));
    EXPECT_EQ(gimText(13, "Total"), QStringLiteral(" 12.000"));
    EXPECT_EQ(desk->controlActual(), 0);
}

TEST_F(DeskFixture, CancelAtTheConfirmationStoresNothing)
{
    StationOptions s;
    s.solicitarVerificar = true;
    useStation(s);
    ASSERT_EQ(desk->call({QStringLiteral("12")}).kind, CallResult::Kind::Loaded);
    type(0, QStringLiteral("05.000"), {"08.250"});
    prompter.script({Answer::Cancel});
    ValidationResult v = desk->validate();
    EXPECT_EQ(v.kind, ValidationResult::Kind::Cancelled);
    EXPECT_EQ(v.focus, BoxId::d(0));
    ASSERT_EQ(prompter.asked().size(), 1);
    EXPECT_EQ(prompter.asked()[0].kind, PromptKind::OkCancel);
    EXPECT_EQ(prompter.asked()[0].title, QStringLiteral("Validate"));
    EXPECT_EQ(prompter.asked()[0].text, QStringLiteral("12   G012 : 13.250"));
    EXPECT_EQ(rotValue(3, "Control").toInt(), 0);
    EXPECT_TRUE(rotValue(3, "TOTAL").isNull());
    EXPECT_EQ(gimText(12, "Barra"), QStringLiteral("<null>"));
    EXPECT_TRUE(desk->notaModificada()); // still pending

    prompter.script({Answer::Ok});
    v = desk->validate();
    EXPECT_EQ(v.kind, ValidationResult::Kind::Stored);
    EXPECT_EQ(gimText(12, "Barra"), QStringLiteral("13.250"));
}

TEST_F(DeskFixture, AMissingDIsAskedFor)
{
    ASSERT_EQ(desk->call({QStringLiteral("12")}).kind, CallResult::Kind::Loaded);
    type(0, QString(), {"08.500"});
    ASSERT_FALSE(desk->values().rows[0].total.isEmpty());
    prompter.script({Answer::Yes});
    ValidationResult v = desk->validate();
    EXPECT_EQ(v.kind, ValidationResult::Kind::DMissing);
    EXPECT_EQ(v.focus, BoxId::d(0));
    ASSERT_EQ(prompter.asked().size(), 1);
    EXPECT_EQ(prompter.asked()[0].title, QStringLiteral("Validation control"));
    EXPECT_EQ(prompter.asked()[0].text, QStringLiteral("The exercise has no D score, do you want to type it ?"));
    EXPECT_EQ(rotValue(3, "Control").toInt(), 0);

    // No: what was typed is dropped and the stored score is handed on.
    prompter.clear();
    prompter.script({Answer::No});
    v = desk->validate();
    EXPECT_EQ(v.kind, ValidationResult::Kind::Stored);
    EXPECT_FALSE(v.changed);
    EXPECT_TRUE(desk->values().rows[0].total.isEmpty());
    EXPECT_TRUE(rotValue(3, "J1EXE").isNull());
    EXPECT_EQ(gimText(12, "Barra"), QStringLiteral("<null>"));
}

TEST_F(DeskFixture, AValidationWaitsForAnotherComputerWritingAndTellsTheOperator)
{
    using namespace std::chrono_literals;
    std::vector<std::pair<bool, qint64>> notices;
    SharedFileWait wait;
    wait.noticeAfter = 100ms;
    wait.askAfter = 1000ms;
    wait.notice = [&](bool busy, std::chrono::milliseconds waited) { notices.emplace_back(busy, waited.count()); };
    desk->setSharedFileWait(wait);
    ASSERT_EQ(desk->call({QStringLiteral("12")}).kind, CallResult::Kind::Loaded);
    type(0, QStringLiteral("05.000"), {"08.000"});

    // Held far longer than the operator wants to wait: she gives up at the question, nothing is
    // stored and she is told why.
    {
        test::LockHolder other(file, 60s);
        ASSERT_TRUE(other.taken());
        prompter.script({Answer::Cancel});
        QElapsedTimer took;
        took.start();
        const ValidationResult v = desk->validate();
        EXPECT_LT(took.elapsed(), 3000);
        EXPECT_GE(took.elapsed(), 1000);
        EXPECT_EQ(v.kind, ValidationResult::Kind::Failed);
        ASSERT_EQ(prompter.asked().size(), 2);
        EXPECT_EQ(prompter.asked()[0].kind, PromptKind::RetryCancel);
        EXPECT_EQ(prompter.asked()[0].text,
                  QStringLiteral("The competition file has been busy for 1 seconds: another computer keeps writing to "
                                 "it. Retry waits on; Cancel gives up the wait, the score is not stored and the "
                                 "performance stays pending."));
        EXPECT_EQ(prompter.asked()[1].kind, PromptKind::Error);
        EXPECT_EQ(prompter.asked()[1].text,
                  QStringLiteral("The score could not be stored: the performance stays pending.\t\n\nThe competition "
                                 "file stayed busy and the wait was given up: nothing was stored."));
    }
    EXPECT_EQ(rotValue(3, "Control").toInt(), 0);
    EXPECT_TRUE(rotValue(3, "TOTAL").isNull());
    EXPECT_TRUE(desk->notaModificada());
    ASSERT_FALSE(notices.empty());
    EXPECT_TRUE(notices.front().first);
    EXPECT_GE(notices.front().second, 100);
    EXPECT_FALSE(notices.back().first) << "the notice goes with the wait";

    // Held a little longer than the first question: the operator waits on, and the score is
    // stored as soon as the other computer lets the file go.
    notices.clear();
    prompter.clear();
    {
        test::LockHolder other(file, 1500ms);
        ASSERT_TRUE(other.taken());
        prompter.script({Answer::Retry});
        QElapsedTimer took;
        took.start();
        const ValidationResult v = desk->validate();
        EXPECT_GE(took.elapsed(), 1400);
        EXPECT_EQ(v.kind, ValidationResult::Kind::Stored);
        ASSERT_EQ(prompter.asked().size(), 1);
        EXPECT_EQ(prompter.asked()[0].kind, PromptKind::RetryCancel);
    }
    EXPECT_EQ(rotValue(3, "Control").toInt(), 1);
    EXPECT_EQ(gimText(12, "Barra"), QStringLiteral("13.000"));
    ASSERT_GE(notices.size(), 2u);
    EXPECT_TRUE(notices.front().first);
    EXPECT_FALSE(notices.back().first);
}

TEST_F(DeskFixture, AFailedStoreKeepsThePerformancePendingAndSaysSo)
{
    StationOptions s;
    s.registreNotes = true;
    useStation(s);
    db->exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE ON gim BEGIN SELECT RAISE(ABORT, 'disk full'); END"));
    ASSERT_EQ(desk->call({QStringLiteral("12")}).kind, CallResult::Kind::Loaded);
    type(0, QStringLiteral("05.000"), {"08.000"});
    ValidationResult v = desk->validate();
    EXPECT_EQ(v.kind, ValidationResult::Kind::Failed);
    EXPECT_FALSE(v.validated);
    EXPECT_FALSE(v.passNext);
    ASSERT_EQ(prompter.asked().size(), 1);
    EXPECT_EQ(prompter.asked()[0].kind, PromptKind::Error);
    EXPECT_TRUE(prompter.asked()[0].text.startsWith(
        QStringLiteral("The score could not be stored: the performance stays pending.\t\n\n")));
    // Nothing of the validation was kept: not the row, not its log number.
    EXPECT_EQ(rotValue(3, "Control").toInt(), 0);
    EXPECT_TRUE(rotValue(3, "TOTAL").isNull());
    EXPECT_TRUE(rotValue(3, "NumCon").isNull());
    EXPECT_TRUE(desk->notaModificada());
    EXPECT_EQ(desk->values().rows[0].total, QStringLiteral("13.000"));

    // Once the file accepts writes again the same values are stored.
    db->exec(QStringLiteral("DROP TRIGGER refuse"));
    v = desk->validate();
    EXPECT_EQ(v.kind, ValidationResult::Kind::Stored);
    EXPECT_EQ(rotValue(3, "Control").toInt(), 1);
    EXPECT_EQ(rotText(3, "NumCon"), QStringLiteral("1"));
    EXPECT_EQ(gimText(12, "Barra"), QStringLiteral("13.000"));
}

TEST_F(DeskFixture, SharedResultsAreRankedAtOnce)
{
    db->exec(QStringLiteral("UPDATE gim SET Barra = '12.000', Total = ' 12.000' WHERE Dorsal = 10"));
    ASSERT_EQ(desk->call({QStringLiteral("12")}).kind, CallResult::Kind::Loaded);
    type(0, QStringLiteral("05.000"), {"08.000"});
    ValidationResult v = desk->validate();
    EXPECT_FALSE(v.reranked);
    EXPECT_EQ(gimText(12, "RanTot"), QStringLiteral("<null>"));

    StationOptions s;
    s.rolTerminal = 1;
    s.xarxaLocal = true;
    useStation(s);
    ASSERT_EQ(desk->call({QStringLiteral("13"), 9, std::nullopt}).kind, CallResult::Kind::Loaded);
    type(0, QStringLiteral("05.000"), {"08.500"});
    v = desk->validate();
    EXPECT_TRUE(v.reranked);
    EXPECT_EQ(values("RanTot", {13, 12, 10}), L({"1", "2", "3"}));
    EXPECT_EQ(values("RanBar", {13, 12, 10}), L({"1", "2", "3"}));
    // The full ranking still runs when the organizer closes.
    EXPECT_EQ(state().CanviResultats, 1);

    // A change that leaves the all-around total as it was ranks nothing.
    ASSERT_EQ(desk->call({QStringLiteral("13"), 9, std::nullopt}).kind, CallResult::Kind::Loaded);
    desk->setValidacioForcada(true);
    v = desk->validate();
    EXPECT_FALSE(v.reranked);
}

TEST_F(DeskFixture, TheFirstValidationWithSharedResultsGivesTheFileItsIndexOfCategoriesOnce)
{
    ASSERT_EQ(desk->call({QStringLiteral("12")}).kind, CallResult::Kind::Loaded);
    type(0, QStringLiteral("05.000"), {"08.000"});
    EXPECT_EQ(desk->validate().kind, ValidationResult::Kind::Stored);
    EXPECT_FALSE(hasIndex(*db, categoryIndex()));

    StationOptions s;
    s.rolTerminal = 1;
    s.xarxaLocal = true;
    useStation(s);
    ASSERT_EQ(desk->call({QStringLiteral("13"), 9, std::nullopt}).kind, CallResult::Kind::Loaded);
    type(0, QStringLiteral("05.000"), {"08.500"});
    EXPECT_TRUE(desk->validate().reranked);
    EXPECT_TRUE(hasIndex(*db, categoryIndex()));
    EXPECT_FALSE(hasIndex(*db, judgesValuesIndex())) << "the tie-breaks are off";
    EXPECT_EQ(values("RanBar", {13, 12}), L({"1", "2"}));
    // The next validations leave the file's structure as it is.
    const qint64 structure = db->scalar(QStringLiteral("PRAGMA schema_version")).toLongLong();
    ASSERT_EQ(desk->call({QStringLiteral("10"), 9, std::nullopt}).kind, CallResult::Kind::Loaded);
    type(0, QStringLiteral("05.000"), {"09.000"});
    EXPECT_TRUE(desk->validate().reranked);
    EXPECT_EQ(values("RanBar", {10, 13, 12}), L({"1", "2", "3"}));
    EXPECT_EQ(db->scalar(QStringLiteral("PRAGMA schema_version")).toLongLong(), structure);
}

TEST_F(DeskFixture, WithTieBreaksTheFirstValidationWithSharedResultsAlsoIndexesTheJudgesValuesOnce)
{
    state().OpcioRanquinCat = true;
    state().OpcioDesempat = true;
    StationOptions s;
    s.rolTerminal = 1;
    s.xarxaLocal = true;
    useStation(s);
    // Two bars tied at 13.000, told apart by the E part.
    ASSERT_EQ(desk->call({QStringLiteral("13"), 9, std::nullopt}).kind, CallResult::Kind::Loaded);
    type(0, QStringLiteral("05.000"), {"08.000"});
    EXPECT_TRUE(desk->validate().reranked);
    EXPECT_TRUE(hasIndex(*db, categoryIndex()));
    EXPECT_TRUE(hasIndex(*db, judgesValuesIndex()));
    const qint64 structure = db->scalar(QStringLiteral("PRAGMA schema_version")).toLongLong();
    ASSERT_EQ(desk->call({QStringLiteral("12"), 9, std::nullopt}).kind, CallResult::Kind::Loaded);
    type(0, QStringLiteral("04.500"), {"08.500"});
    EXPECT_TRUE(desk->validate().reranked);
    EXPECT_EQ(values("RanBar", {12, 13}), L({"1", "2"}));
    EXPECT_EQ(db->scalar(QStringLiteral("PRAGMA schema_version")).toLongLong(), structure);
}

TEST_F(DeskFixture, AComputerTypingSomeJuryFunctionsOnlyStoresItsValues)
{
    StationOptions s;
    s.modeJurat = 2;
    s.funcioD1 = false;
    s.funcioE = {false, true, false, false, false, false};
    useStation(s);
    db->exec(QStringLiteral("UPDATE Rot SET J1EXE = '08.100' WHERE OrdrePas = 3"));
    ASSERT_EQ(desk->call({QStringLiteral("12")}).kind, CallResult::Kind::Loaded);
    // Another computer types E1 meanwhile; this one types E2.
    db->exec(QStringLiteral("UPDATE Rot SET J1EXE = '08.300' WHERE OrdrePas = 3"));
    desk->values().rows[0].e[1] = QStringLiteral("08.200");
    desk->setNotaModificada(true);
    const ValidationResult v = desk->validate();
    EXPECT_EQ(v.kind, ValidationResult::Kind::ValuesSaved);
    EXPECT_EQ(rotText(3, "J2EXE"), QStringLiteral("08.200"));
    EXPECT_EQ(rotText(3, "J1EXE"), QStringLiteral("08.300")); // the other computer's value stays
    EXPECT_EQ(rotValue(3, "Control").toInt(), 0);
    EXPECT_EQ(gimText(12, "Barra"), QStringLiteral("<null>"));
}

TEST_F(DeskFixture, TheLockReadsTheRowShown)
{
    StationOptions s;
    s.bloqueigNotes = true;
    useStation(s);
    setControl(2, 1); // gymnast 11's bars
    ASSERT_EQ(desk->call({QStringLiteral("11"), 8, std::nullopt}).kind, CallResult::Kind::Loaded);
    EXPECT_TRUE(desk->locked());
    EXPECT_TRUE(desk->typingRefused());
    // Her next apparatus is pending: no longer locked, though no apparatus is hidden here.
    const MoveResult m = desk->moveApparatus(true);
    EXPECT_TRUE(m.moved);
    EXPECT_EQ(desk->performance().ordrepas, 11);
    EXPECT_FALSE(desk->locked());
    // And back to the validated one.
    desk->moveApparatus(false);
    EXPECT_EQ(desk->performance().ordrepas, 2);
    EXPECT_TRUE(desk->locked());

    // First vault validated (control 2): open.
    setControl(21, 2);
    ASSERT_EQ(desk->call({QStringLiteral("12"), 6, std::nullopt}).kind, CallResult::Kind::Loaded);
    EXPECT_FALSE(desk->locked());
    // A results-view computer never types.
    s.bloqueigNotes = false;
    s.rolTerminal = 2;
    useStation(s);
    EXPECT_TRUE(desk->typingRefused());
}

TEST_F(DeskFixture, ApparatusMovesSkipHiddenApparatusAndWrap)
{
    useStation(hiding({1}));
    ASSERT_EQ(desk->call({QStringLiteral("11")}).kind, CallResult::Kind::Loaded); // bars, 2
    desk->moveApparatus(true);
    EXPECT_EQ(desk->performance().ordrepas, 24); // vault 11 passed over
    desk->moveApparatus(true);
    EXPECT_EQ(desk->performance().ordrepas, 33);
    desk->moveApparatus(true);
    EXPECT_EQ(desk->performance().ordrepas, 2); // wraps to the first
    desk->moveApparatus(false);
    EXPECT_EQ(desk->performance().ordrepas, 33);
}

TEST_F(DeskFixture, TheNoScoreMarkIsWrittenOnlyAfterTheAnswer)
{
    StationOptions s;
    s.solicitarVerificar = true;
    useStation(s);
    ASSERT_EQ(desk->call({QStringLiteral("13")}).kind, CallResult::Kind::Loaded);
    prompter.script({Answer::Cancel});
    EXPECT_FALSE(desk->toggleNoScore());
    ASSERT_EQ(prompter.asked().size(), 1);
    EXPECT_EQ(prompter.asked()[0].title, QStringLiteral("Score"));
    EXPECT_EQ(prompter.asked()[0].text,
              QStringLiteral("Are you sure you want to spend the next gymnast without score to 13   G013?"));
    EXPECT_EQ(rotValue(4, "NoPuntuar").toInt(), 0);
    EXPECT_EQ(rotValue(4, "Control").toInt(), 0);

    prompter.script({Answer::Ok});
    EXPECT_TRUE(desk->toggleNoScore());
    EXPECT_EQ(rotValue(4, "NoPuntuar").toInt(), 1);
    EXPECT_EQ(rotValue(4, "Control").toInt(), 1);
    // And off again, without a question.
    prompter.clear();
    EXPECT_TRUE(desk->toggleNoScore());
    EXPECT_TRUE(prompter.asked().isEmpty());
    EXPECT_EQ(rotValue(4, "NoPuntuar").toInt(), 0);
    EXPECT_EQ(rotValue(4, "Control").toInt(), 0);

    // Not while a score is typed.
    type(0, QStringLiteral("05.000"), {"08.000"});
    EXPECT_FALSE(desk->toggleNoScore());
}

TEST_F(DeskFixture, TheWalkFollowsTheOrderOfPassageAcrossApparatusAndRotations)
{
    ASSERT_EQ(desk->call({QStringLiteral("13")}).kind, CallResult::Kind::Loaded); // floor, 4
    desk->setModePas(ModePas::Next);
    MoveResult m = desk->walk();
    EXPECT_TRUE(m.moved);
    EXPECT_EQ(desk->performance().ordrepas, 11); // rotation 2, vault: the rest row is skipped
    EXPECT_EQ(desk->performance().num, 11);
    EXPECT_EQ(desk->modePas(), ModePas::Manual);

    desk->setModePas(ModePas::Previous);
    desk->walk();
    EXPECT_EQ(desk->performance().ordrepas, 4);

    // Validated performances are walked too.
    setControl(12, 1);
    desk->setModePas(ModePas::Next);
    desk->walk();
    desk->setModePas(ModePas::Next);
    desk->walk();
    EXPECT_EQ(desk->performance().ordrepas, 12);

    // No wrap past the last one.
    ASSERT_EQ(desk->call({QStringLiteral("12"), 10, std::nullopt}).kind, CallResult::Kind::Loaded); // 34
    desk->setModePas(ModePas::Automatic);
    m = desk->walk();
    EXPECT_TRUE(m.atEnd);
    EXPECT_FALSE(m.moved);
    EXPECT_EQ(desk->performance().ordrepas, 34);
    EXPECT_EQ(desk->modePas(), ModePas::Automatic);

    // With floor hidden here the floor performances are skipped.
    useStation(hiding({4}));
    ASSERT_EQ(desk->call({QStringLiteral("12")}).kind, CallResult::Kind::Loaded); // beam, 3
    desk->setModePas(ModePas::Next);
    desk->walk();
    EXPECT_EQ(desk->performance().ordrepas, 11);
}

// A walk never drops a score typed on the performance loaded: it is validated first, and a
// validation that does not go ahead (Cancel at the confirmation) keeps the gymnast and her values.
TEST_F(DeskFixture, AWalkValidatesTheScoreTypedBeforeItMoves)
{
    ASSERT_EQ(desk->call({QStringLiteral("13")}).kind, CallResult::Kind::Loaded); // floor, 4
    type(0, QStringLiteral("05.000"), {"08.000"});
    desk->setModePas(ModePas::Automatic);
    MoveResult m = desk->walk();
    EXPECT_TRUE(m.moved);
    EXPECT_EQ(rotValue(4, "Control").toInt(), 1);
    EXPECT_EQ(rotValue(4, "EXPEXE").toString(), QStringLiteral("05.000"));
    EXPECT_EQ(desk->performance().ordrepas, 11);

    StationOptions asking = desk->station();
    asking.solicitarVerificar = true;
    desk->setStation(asking);
    type(0, QStringLiteral("04.000"), {"09.000"});
    prompter.clear();
    prompter.script({Answer::Cancel});
    m = desk->walk();
    EXPECT_FALSE(m.moved);
    EXPECT_TRUE(m.stopped);
    ASSERT_TRUE(m.validation.has_value());
    EXPECT_EQ(m.validation->kind, ValidationResult::Kind::Cancelled);
    EXPECT_EQ(desk->performance().ordrepas, 11);
    EXPECT_TRUE(desk->notaModificada());
    EXPECT_EQ(desk->values().rows[0].d, QStringLiteral("04.000"));
    EXPECT_EQ(rotValue(11, "Control").toInt(), 0);
}

TEST_F(DeskFixture, FirstAndLastPerformances)
{
    MoveResult m = desk->jump(true);
    EXPECT_TRUE(m.moved);
    // The last row is gymnast 14's rest: she is called on her first row not validated, and has
    // none: the rest rows are no performance, so nothing is loaded.
    EXPECT_EQ(m.call.kind, CallResult::Kind::InList);

    // With an apparatus hidden the last performance is gymnast 12's floor: she is called on her
    // first performance not validated.
    useStation(hiding({2}));
    m = desk->jump(true);
    EXPECT_EQ(desk->performance().num, 12);
    EXPECT_EQ(desk->performance().ordrepas, 3);
    m = desk->jump(false);
    EXPECT_EQ(desk->performance().ordrepas, 1);
}

TEST_F(DeskFixture, TheNextPerformanceToScore)
{
    const StationOptions all;
    EXPECT_EQ(BuscarSeguentOrdrePas(*db, all), std::optional<qint64>(10));
    setControl(1, 1);
    setControl(12, 1);
    EXPECT_EQ(BuscarSeguentOrdrePas(*db, all), std::optional<qint64>(13)); // after the last validated (12)
    setControl(34, 1);
    EXPECT_EQ(BuscarSeguentOrdrePas(*db, all), std::optional<qint64>(10)); // the search wraps
    // With floor hidden, place 34 does not count: after 12 comes 13 (beam, 13).
    EXPECT_EQ(BuscarSeguentOrdrePas(*db, hiding({4})), std::optional<qint64>(13));

    BuscarSeguentOrdrePas(*db, all, state());
    EXPECT_EQ(state().HiHaOrdrePas, std::optional<int>(1));
    EXPECT_EQ(state().SeguentNum, std::optional<int>(10));
    db->exec(QStringLiteral("DELETE FROM Rot"));
    BuscarSeguentOrdrePas(*db, all, state());
    EXPECT_EQ(state().HiHaOrdrePas, std::optional<int>(0));
}

// The next performance is looked for with two short statements; the passage read in order and
// scanned must give the same gymnast, also with shared places and rows that have none.
TEST_F(DeskFixture, TheNextPerformanceWithSharedAndMissingPlaces)
{
    const StationOptions all;
    db->exec(QStringLiteral("DELETE FROM Rot"));
    struct R {
        int num;
        QVariant ordre;
    };
    // Stored order: a row without a place first in passage order, two sharing place 2.
    const std::vector<R> rows{{30, 2}, {31, QVariant()}, {32, 2}, {33, 1}, {34, 3}, {35, QVariant()}};
    for (const R& r : rows)
        db->exec(QStringLiteral("INSERT INTO Rot (Num, Aparell, OrdrePas, Control) VALUES (?, 1, ?, 0)"), {r.num, r.ordre});
    // Passage order: 31, 35 (no place, stored order), 33 (1), 30, 32 (2), 34 (3).
    struct Case {
        int validated;              // the number validated last, 0 for none
        std::optional<qint64> next; // the gymnast found
    };
    const Case cases[] = {{0, 31}, {31, 35}, {35, 33}, {33, 30}, {30, 32}, {32, 34}, {34, 31}};
    for (const Case& c : cases) {
        db->exec(QStringLiteral("UPDATE Rot SET Control = 0"));
        if (c.validated)
            db->exec(QStringLiteral("UPDATE Rot SET Control = 1 WHERE Num = ?"), {c.validated});
        EXPECT_EQ(BuscarSeguentOrdrePas(*db, all), c.next) << "after " << c.validated;
    }
    // Two validated: the later one in passage order counts, wherever it is stored.
    db->exec(QStringLiteral("UPDATE Rot SET Control = CASE WHEN Num IN (32, 31) THEN 1 ELSE 0 END"));
    EXPECT_EQ(BuscarSeguentOrdrePas(*db, all), std::optional<qint64>(34));
    // Rests are no performance.
    db->exec(QStringLiteral("UPDATE Rot SET Aparell = 5 WHERE Num = 34"));
    EXPECT_EQ(BuscarSeguentOrdrePas(*db, all), std::optional<qint64>(31));
}

TEST_F(DeskFixture, TheNextPerformanceOfOneApparatus)
{
    // Before the apparatus's first validation too, the call asks for that apparatus.
    std::optional<ApparatusNext> n = nextOfApparatus(*db, 1);
    ASSERT_TRUE(n);
    EXPECT_EQ(n->num, 10);
    EXPECT_EQ(n->ordrepas, 1);
    EXPECT_EQ(n->columnaAparell, 6);
    setControl(1, 1);
    setControl(11, 1);
    n = nextOfApparatus(*db, 1);
    ASSERT_TRUE(n);
    EXPECT_EQ(n->num, 12);
    EXPECT_EQ(n->columnaAparell, 6);
    setControl(31, 1);
    EXPECT_FALSE(nextOfApparatus(*db, 1)); // the vault is finished
    n = nextOfApparatus(*db, 3);
    ASSERT_TRUE(n);
    EXPECT_EQ(n->ordrepas, 3);
    EXPECT_EQ(n->columnaAparell, 9);
}

TEST_F(DeskFixture, TheLogNumbersValidationsMadeWhileItWasHidden)
{
    setControl(24, 1);
    setControl(3, 1);
    setControl(12, 1);
    db->exec(QStringLiteral("UPDATE Rot SET NumCon = 4 WHERE OrdrePas = 12"));
    EXPECT_EQ(ActualitzarRegistreNotes(*db), 2);
    EXPECT_EQ(rotText(3, "NumCon"), QStringLiteral("5"));
    EXPECT_EQ(rotText(24, "NumCon"), QStringLiteral("6"));
    EXPECT_EQ(nextNumCon(*db), 7);
    // The newest first.
    const std::vector<Row> rows = db->select(scoreLogQuery());
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].text(QStringLiteral("OrdrePas")), QStringLiteral("24"));
    EXPECT_EQ(rows[2].text(QStringLiteral("OrdrePas")), QStringLiteral("12"));
    // Pending performances leave the log.
    setControl(24, 0);
    EXPECT_EQ(db->select(scoreLogQuery()).size(), 2u);

    EXPECT_TRUE(toggleVeri(*db, 12, 2, 12));
    EXPECT_EQ(rotText(12, "Veri"), QStringLiteral("1"));
    EXPECT_FALSE(toggleVeri(*db, 12, 2, 12));
    db->exec(QStringLiteral("UPDATE Rot SET Veri = -1 WHERE OrdrePas = 12"));
    EXPECT_FALSE(toggleVeri(*db, 12, 2, 12));
}

TEST(ScoreLogCaptions, FollowTheApparatusOfTheCurrentRow)
{
    Texts::setLanguage(3);
    EXPECT_EQ(scoreLogCaptions(QStringLiteral("1")),
              std::make_pair(QStringLiteral("Vault nº1"), QStringLiteral("Vault nº2")));
    EXPECT_EQ(scoreLogCaptions(QStringLiteral("3")), std::make_pair(QStringLiteral("Beam"), QString()));
    EXPECT_EQ(scoreLogCaptions(QStringLiteral("5")), std::make_pair(QString(), QString()));
    EXPECT_EQ(scoreLogApparatusCaption(3), QStringLiteral("Appar. :"));
    EXPECT_EQ(scoreLogApparatusCaption(1), QStringLiteral("Aparell:"));
}
