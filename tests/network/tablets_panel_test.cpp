// The tablets panel without its window: the password rules, the participants sent for the
// pending performances, the export drop-down, and the disconnection list with its ticks.

#include "common/texts.h"
#include "fake_tablet_service.h"
#include "network/tablets_panel_model.h"
#include "ranking_fixture.h"

using namespace kta;
using kta::test::FakeTabletService;

namespace {

// Each test starts from the same census, indexed by apparatus number, and adds its own
// performances. A test may change a census entry before it builds records.
class TabletsPanelModelTest : public test::RankingFixture {
protected:
    void SetUp() override
    {
        RankingFixture::SetUp();
        // The expected labels below, such as "Salt" or "2ª Subdivisió", are compared as exact
        // text, so they depend on the language chosen here.
        Texts::setLanguage(1);
        census[1] = {1, 0, 2}; // vault: D-1 and two E judges
        census[2] = {0, 0, 3}; // bars: no D-1
        census[3] = {0, 0, 0}; // beam: nobody
        // Floor has a D-1 and one E judge, which gives the functions D1, E1 and P in the records.
        census[4] = {1, 0, 1};
    }

    // Adds a pending performance named after its number, so 7 becomes "G7", then overwrites the
    // fields given in `more`. The updates find the row by OrdrePas alone, so each place must be
    // used once per test or an earlier row changes too.
    void performance(int num, int aparell, int ordrepas, test::Camps more = {})
    {
        // Control 0 makes the row pending; a test passes Control 1 in `more` to make it validated.
        rot(num, aparell, {{"OrdrePas", ordrepas}, {"Control", 0}, {"Nom", QStringLiteral("G%1").arg(num)}});
        for (const auto& [field, value] : more)
            db->exec(QStringLiteral("UPDATE Rot SET ") + Database::quoted(QString::fromLatin1(field)) +
                         QStringLiteral(" = ? WHERE OrdrePas = ?"),
                     {value, ordrepas});
    }

    // "function/vault" of each record of the gymnast, in order.
    static QStringList functions(const QList<ParticipantRecord>& records, const QString& num)
    {
        // The list order is kept, so comparing the result checks the order of the records as well
        // as their content.
        QStringList out;
        for (const ParticipantRecord& r : records)
            if (r.num == num)
                out << r.funcio + QLatin1Char('/') + r.salt;
        return out;
    }

    // The braces zero the entries, so an apparatus that SetUp doesn't fill has no judges.
    JudgeCensus census{};
};

} // namespace

// The first rule that applies decides: nothing set and nothing typed, then unchanged, then length,
// then repetition. Typing "abcd1" over "abcd1" is Unchanged even with "zzz" repeated, and "ab"
// against "xy" is TooShort, not Mismatch.
TEST_F(TabletsPanelModelTest, PasswordRulesApplyInTheirOrder)
{
    struct Case {
        const char* name;
        const char* current;
        const char* typed;
        const char* repeated;
        PasswordCheck expected;
    };
    const Case cases[] = {
        {"nothing set, nothing typed", "", "", "", PasswordCheck::Empty},
        {"unchanged even with another repetition", "abcd1", "abcd1", "zzz", PasswordCheck::Unchanged},
        {"three characters", "abcd1", "abc", "abc", PasswordCheck::TooShort},
        {"emptied", "abcd1", "", "", PasswordCheck::TooShort},
        {"four characters", "", "abcd", "abcd", PasswordCheck::Accepted},
        {"eight characters", "abcd", "abcdefgh", "abcdefgh", PasswordCheck::Accepted},
        {"wrong repetition", "", "abcd", "abce", PasswordCheck::Mismatch},
        {"short before the repetition", "", "ab", "xy", PasswordCheck::TooShort},
    };
    for (const Case& c : cases)
        EXPECT_EQ(checkPassword(QString::fromUtf8(c.current), QString::fromUtf8(c.typed), QString::fromUtf8(c.repeated)),
                  c.expected)
            << c.name;

    ASSERT_TRUE(writePassword(*db, QStringLiteral("s3cr3t")));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Clau FROM Dades")).toString(), QStringLiteral("s3cr3t"));
    // With no row left in Dades there is nothing to update, and the write must report false rather
    // than succeed silently.
    db->exec(QStringLiteral("DELETE FROM Dades"));
    EXPECT_FALSE(writePassword(*db, QStringLiteral("other1")));
}

TEST_F(TabletsPanelModelTest, OneRecordPerJuryFunctionAndVault)
{
    // DosSalts 1 doubles every function: D1, E1, E2 and P for vaults 1 and 2 make eight records.
    performance(7, 1, 1, {{"DosSalts", 1}, {"Subdivisio", 2}, {"Rotacio", QStringLiteral("3")},
                          {"Club", QStringLiteral("CE Vic, & Co")}, {"Categoria", QStringLiteral("ALEVI")}});
    performance(8, 2, 2, {{"Subdivisio", 2}});
    // Beam has no judges in the census, yet the performance still gives its P record.
    performance(9, 3, 3, {{"Rotacio", QStringLiteral("1")}});
    performance(10, 4, 4);

    // Without a subdivision the whole competition is taken, including gymnasts who have none set.
    const QList<ParticipantRecord> records = participantRecords(*db, std::nullopt, census, QStringLiteral("C-1"));
    EXPECT_EQ(functions(records, QStringLiteral("7")),
              (QStringList{"D1/1", "D1/2", "E1/1", "E1/2", "E2/1", "E2/2", "P/1", "P/2"}));
    EXPECT_EQ(functions(records, QStringLiteral("8")), (QStringList{"E1/0", "E2/0", "E3/0", "P/0"}));
    EXPECT_EQ(functions(records, QStringLiteral("9")), (QStringList{"P/0"}));
    EXPECT_EQ(functions(records, QStringLiteral("10")), (QStringList{"D1/0", "E1/0", "P/0"}));

    const ParticipantRecord& first = records.front();
    EXPECT_EQ(first.compId, QStringLiteral("C-1"));
    EXPECT_EQ(first.nomAparell, QStringLiteral("Salt"));
    // The short forms are used when subdivision and rotation are both set. Either one alone is
    // written in full, as gymnasts 8 and 9 show below.
    EXPECT_EQ(first.sub, QStringLiteral("2ª Sub"));
    EXPECT_EQ(first.rot, QStringLiteral("3ª Rot"));
    EXPECT_EQ(first.ordrepas, QStringLiteral("1"));
    EXPECT_EQ(functions(records, QStringLiteral("8")).size(), 4);
    // Returns a copy of the gymnast's first record, or a record with empty fields if she has none.
    const auto of = [&](const char* num) {
        for (const ParticipantRecord& r : records)
            if (r.num == QLatin1String(num))
                return r;
        return ParticipantRecord{};
    };
    EXPECT_EQ(of("8").sub, QStringLiteral("2ª Subdivisió"));
    EXPECT_EQ(of("8").rot, QString());
    EXPECT_EQ(of("9").sub, QString());
    EXPECT_EQ(of("9").rot, QStringLiteral("1ª Rotació"));
}

TEST_F(TabletsPanelModelTest, AGymnastTwiceOnOneApparatusIsSentOnceAtHerFirstPlace)
{
    // With no judges on bars each performance gives only its P record, so the list below holds one
    // entry per gymnast sent.
    census[2] = {0, 0, 0};
    performance(5, 2, 3);
    performance(5, 2, 9);
    performance(6, 2, 5);
    // Validated performances are not pending.
    performance(6, 3, 6, {{"Control", 1}});
    // A rest row is never sent.
    performance(6, 5, 7);

    const QList<ParticipantRecord> records = participantRecords(*db, std::nullopt, census, QStringLiteral("C"));
    QStringList sent;
    for (const ParticipantRecord& r : records)
        sent << r.num + QLatin1Char('@') + r.ordrepas;
    EXPECT_EQ(sent, (QStringList{"5@3", "6@5"}));
    // Place 9 is the repeat because gymnast 5 already stands at place 3 on the same apparatus. The
    // first place itself doesn't count as doubled.
    EXPECT_TRUE(ComprovarSiHiHaAparellDoblat(*db, 5, 2, 9));
    EXPECT_FALSE(ComprovarSiHiHaAparellDoblat(*db, 5, 2, 3));
    EXPECT_FALSE(ComprovarSiHiHaAparellDoblat(*db, 6, 2, 5));
}

TEST_F(TabletsPanelModelTest, TheDropDownListsThePendingSubdivisions)
{
    ExportChoices none = exportChoices(*db);
    EXPECT_FALSE(none.pending);
    // This must stop the test on failure, because the next line reads the first item.
    ASSERT_EQ(none.items.size(), 1);
    EXPECT_EQ(none.items.front().label, QStringLiteral("NO HI HA CAP GIMNASTA"));

    performance(1, 1, 1, {{"Subdivisio", 12}});
    performance(2, 1, 2, {{"Subdivisio", 3}});
    performance(3, 1, 3, {{"Subdivisio", 5}, {"Control", 1}});
    performance(4, 1, 4);
    const ExportChoices some = exportChoices(*db);
    EXPECT_TRUE(some.pending);
    QStringList labels;
    for (const ExportChoice& c : some.items)
        labels << c.label;
    // Subdivisions sort as numbers, so 3 comes before 12, and a two-digit number gets two spaces
    // less in front. Subdivision 5 has only a validated performance and gymnast 4 has no
    // subdivision, so neither adds a line.
    EXPECT_EQ(labels, (QStringList{QStringLiteral("EXPORTAR COMPETICIÓ"), QStringLiteral("    3ª Subdivisió"),
                                   QStringLiteral("  12ª Subdivisió")}));
    // The entry for the whole competition carries no subdivision, the same empty value that
    // participantRecords takes for no filter.
    EXPECT_FALSE(some.items.at(0).subdivision.has_value());
    EXPECT_EQ(some.items.at(2).subdivision, 12);
}

TEST_F(TabletsPanelModelTest, TheExportSendsTheListOnceAndNothingWhenNothingIsPending)
{
    FakeTabletService peer;
    WebServiceSettings s;
    s.scheme = QStringLiteral("http");
    s.host = QStringLiteral("127.0.0.1");
    s.port = peer.port();
    s.timeoutMs = 2000;
    WebServiceClient client(s);
    client.IdCompeticio = QStringLiteral("C-9");
    client.ContrasenyaServeiWeb = QStringLiteral("pass1");
    // Opening the service is itself one request, which is why the counts below start at 1.
    client.OBRIRBBDDSERVIDORWEB();
    ASSERT_EQ(client.ErrorServeiWeb, 0);

    performance(4, 4, 1, {{"Subdivisio", 1}});
    performance(5, 3, 2, {{"Subdivisio", 2}, {"Control", 1}});

    // A subdivision with nothing pending: a success that sends nothing.
    EXPECT_EQ(exportParticipants(*db, client, 2, census), ExportOutcome::NothingSent);
    EXPECT_EQ(peer.requests().size(), 1);

    QList<int> progress;
    bool labelShown = false;
    EXPECT_EQ(exportParticipants(
                  *db, client, 1, census, [&](int p) { progress << p; }, [&] { labelShown = true; }),
              ExportOutcome::Sent);
    EXPECT_TRUE(labelShown);
    EXPECT_EQ(progress, QList<int>{0});
    ASSERT_EQ(peer.requests().size(), 2);
    // Tabs separate the fields and a bar ends each record. Gymnast 4 on floor gives D1, E1 and P,
    // all with vault 0, and fields the performance leaves unset stay empty between their tabs.
    EXPECT_EQ(peer.competitions().value(QStringLiteral("C-9")).participants,
              QStringLiteral("4\tG4\tC-9\t4\t1\t\t\t0\tD1\tTerra\t1ª Subdivisió\t|"
                             "4\tG4\tC-9\t4\t1\t\t\t0\tE1\tTerra\t1ª Subdivisió\t|"
                             "4\tG4\tC-9\t4\t1\t\t\t0\tP\tTerra\t1ª Subdivisió\t|"));

    // A call that failed earlier is still flagged: nothing is sent.
    client.ErrorServeiWeb = -1;
    EXPECT_EQ(exportParticipants(*db, client, std::nullopt, census), ExportOutcome::Failed);
    // The count stays at 2, so the flag is checked before the service is contacted.
    EXPECT_EQ(peer.requests().size(), 2);

    // The service refuses the list.
    client.ErrorServeiWeb = 0;
    peer.setMode(FakeTabletService::Mode::One);
    EXPECT_EQ(exportParticipants(*db, client, std::nullopt, census), ExportOutcome::Failed);
    // A refusal sets the flag again, and it stays set until the caller clears it, as the test did
    // before this export.
    EXPECT_EQ(client.ErrorServeiWeb, -1);
}

TEST_F(TabletsPanelModelTest, TicksSpreadFromAllAndFromHeadersOnly)
{
    // The number of tabs gives the level: none for the whole list, one for an apparatus, two for a
    // function. Beam keeps its header without judges, and P isn't listed.
    const QStringList items = disconnectionItems(census);
    EXPECT_EQ(items, (QStringList{"TOTS", "\tSALT", "\t\tD1", "\t\tE1", "\t\tE2", "\tPARAL-LELES", "\t\tE1", "\t\tE2",
                                  "\t\tE3", "\tBARRA", "\tTERRA", "\t\tD1", "\t\tE1"}));

    struct Case {
        const char* name;
        QList<bool> before;
        int index;
        bool ticked;
        QList<int> tickedAfter;
    };
    // One flag per item, in the same order as the items; spreadTick and disconnectionEntries match
    // the two lists by index.
    const QList<bool> none(items.size(), false);
    QList<bool> all(items.size(), true);
    const Case cases[] = {
        {"a header ticks its functions only", none, 1, true, {1, 2, 3, 4}},
        {"a header without functions", none, 9, true, {9}},
        {"a function alone", none, 7, true, {7}},
        {"all", none, 0, true, {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12}},
        {"clearing all", all, 0, false, {}},
        {"clearing a header", all, 5, false, {0, 1, 2, 3, 4, 9, 10, 11, 12}},
    };
    for (const Case& c : cases) {
        // A header reaches down to the next header: index 5 covers 5 to 8. Changes don't travel
        // upwards, so clearing it leaves index 0 ticked, and ticking function 7 leaves its header
        // alone.
        const QList<bool> after = spreadTick(items, c.before, c.index, c.ticked);
        QList<int> on;
        for (int i = 0; i < after.size(); ++i)
            if (after.at(i))
                on << i;
        EXPECT_EQ(on, c.tickedAfter) << c.name;
    }

    QList<bool> ticks = spreadTick(items, none, 5, true);
    ticks[3] = true;
    ticks[12] = true;
    // Headers give no entry of their own. Ticks 5 to 8 give the three E judges of apparatus 2,
    // while 3 and 12 give E1 of apparatus 1 and 4, numbered from the header above them.
    EXPECT_EQ(disconnectionEntries(items, ticks),
              (QList<Disconnection>{{1, "E1"}, {2, "E1"}, {2, "E2"}, {2, "E3"}, {4, "E1"}}));
    EXPECT_TRUE(disconnectionEntries(items, none).isEmpty());
}
