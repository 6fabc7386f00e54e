// The tablets panel as the toolbar drives it: what each "OK" writes, sends and asks, when the
// panel closes itself, and the ticks of the disconnection list.

#include "common/program_state.h"
#include "common/texts.h"
#include "fake_tablet_service.h"
#include "network/tablets_panel.h"
#include "ranking_fixture.h"
#include "typed_ahead.h"

#include <QAction>
#include <QComboBox>
#include <QLineEdit>
#include <QListWidget>
#include <QSignalSpy>

using namespace kta;
using kta::test::FakeTabletService;

namespace {

// Fixture for the tablets panel. Each test gets the base's database, a fake service on a local
// port, a client pointed at that port and a panel built on the three together with the global
// state(). A test opens the panel with showMode, fills its widgets and triggers OK, then compares
// what reached the database, the state, the client and the peer. Questions go to prompter, which
// answers from the script a test gives it and keeps what was asked.
class TabletsPanelTest : public test::RankingFixture {
protected:
    void SetUp() override
    {
        // The base goes first: db is used a few lines below.
        RankingFixture::SetUp();
        // The literal Catalan messages expected in these tests are those of language 1.
        Texts::setLanguage(1);
        resetState();
        // The same password is put in the state, in the Dades table and in the client, so that a
        // test can see which of the copies an OK has changed.
        state().ContrasenyaServeiWeb = QStringLiteral("abcd1");
        db->exec(QStringLiteral("UPDATE Dades SET Clau = 'abcd1'"));
        // The judges decide which functions can be disconnected: {1, 0, 2} gives the vault D1, E1
        // and E2, and {0, 0, 1} gives the bars E1 alone.
        state().CensJutges[1] = {1, 0, 2};
        state().CensJutges[2] = {0, 0, 1};
        WebServiceSettings s;
        s.scheme = QStringLiteral("http");
        s.host = QStringLiteral("127.0.0.1");
        s.port = peer.port();
        s.timeoutMs = 2000;
        client = std::make_unique<WebServiceClient>(s);
        client->IdCompeticio = QStringLiteral("C-3");
        client->ContrasenyaServeiWeb = QStringLiteral("abcd1");
        panel = std::make_unique<TabletsPanel>(*db, *client, state());
    }
    void TearDown() override
    {
        // The panel works on the database and the state, so it is destroyed before the state is
        // reset and the base tears down.
        panel.reset();
        resetState();
        RankingFixture::TearDown();
    }

    // Read from the table itself, so that a password changed only in memory does not pass for a
    // stored one.
    QString clau() { return db->scalar(QStringLiteral("SELECT Clau FROM Dades")).toString(); }

    // Members are destroyed in reverse order, so the peer outlives the client that talks to it.
    FakeTabletService peer;
    std::unique_ptr<WebServiceClient> client;
    std::unique_ptr<TabletsPanel> panel;
};

} // namespace

// The cases share one panel and one database and build on each other: the last one stores "wxyz",
// so placed earlier it would break the "abcd1" expected by the others.
TEST_F(TabletsPanelTest, ThePasswordIsWrittenOnlyWhenNewLongEnoughAndRepeated)
{
    struct Case {
        const char* name;
        const char* typed;
        const char* repeated;
        const char* message; // the text shown, or empty
        bool closes;
        const char* stored;
    };
    // An unchanged password closes the panel without its repetition being compared. "abc" is
    // repeated correctly and still refused for its length, and "wxyq" differs from "wxyz" only in
    // the last letter.
    const Case cases[] = {
        {"unchanged, another repetition", "abcd1", "other", "", true, "abcd1"},
        {"three characters", "abc", "abc", "El password ha de tenir 4 dígits com a mínim", false, "abcd1"},
        {"wrong repetition", "wxyz", "wxyq", "Repeteix el Password", false, "abcd1"},
        {"four characters", "wxyz", "wxyz", "", true, "wxyz"},
    };
    for (const Case& c : cases) {
        // Emptied for each case, so that the size and front() below speak of this case alone.
        prompter.clear();
        panel->showMode(TabletsPanelMode::Password);
        ASSERT_TRUE(panel->isVisible()) << c.name;
        EXPECT_EQ(panel->TxPas1->text(), state().ContrasenyaServeiWeb) << c.name;
        // Made after the panel is shown and anew for each case, so the count is 0 or 1.
        QSignalSpy closed(panel.get(), &TabletsPanel::closed);
        panel->TxPas1->setText(QString::fromUtf8(c.typed));
        panel->TxPas2->setText(QString::fromUtf8(c.repeated));
        panel->OK->trigger();
        EXPECT_EQ(panel->isVisible(), !c.closes) << c.name;
        EXPECT_EQ(closed.size(), c.closes ? 1 : 0) << c.name;
        EXPECT_EQ(clau(), QString::fromUtf8(c.stored)) << c.name;
        EXPECT_EQ(state().ContrasenyaServeiWeb, QString::fromUtf8(c.stored)) << c.name;
        if (*c.message) {
            ASSERT_EQ(prompter.asked().size(), 1) << c.name;
            EXPECT_EQ(prompter.asked().front().title, QStringLiteral("Password"));
            EXPECT_EQ(prompter.asked().front().text, QString::fromUtf8(c.message)) << c.name;
        } else {
            EXPECT_TRUE(prompter.asked().isEmpty()) << c.name;
        }
        // A refused case leaves the panel open; hiding it here gives the next one a fresh
        // showMode. The spy has been read by then.
        panel->hidePanel();
    }
    // The accepted password reaches the client's own copy too, while no request is sent for it.
    EXPECT_EQ(client->ContrasenyaServeiWeb, QStringLiteral("wxyz"));
    EXPECT_TRUE(peer.requests().isEmpty());
}

TEST_F(TabletsPanelTest, ExportWithNothingPendingIsRefusedAndASubdivisionIsSent)
{
    panel->showMode(TabletsPanelMode::Export);
    // With nothing to send, showMode disables both OK and the list, and the list's first entry
    // gives the reason.
    EXPECT_FALSE(panel->OK->isEnabled());
    EXPECT_FALSE(panel->CbSub->isEnabled());
    EXPECT_EQ(panel->CbSub->itemText(0), QStringLiteral("NO HI HA CAP GIMNASTA"));
    panel->hidePanel();

    // Registers C-3 at the peer, where the exported records are looked up below.
    client->OBRIRBBDDSERVIDORWEB();
    // Two pending bars rows in different subdivisions give the list two entries besides the one at
    // index 0. Index 2 is then subdivision 5, that of gymnast 4.
    rot(3, 2, {{"OrdrePas", 1}, {"Control", 0}, {"Subdivisio", 4}});
    rot(4, 2, {{"OrdrePas", 2}, {"Control", 0}, {"Subdivisio", 5}});
    panel->showMode(TabletsPanelMode::Export);
    ASSERT_EQ(panel->CbSub->count(), 3);
    EXPECT_EQ(panel->OK->text(), QStringLiteral("Exportar"));
    panel->CbSub->setCurrentIndex(2);
    QSignalSpy closed(panel.get(), &TabletsPanel::closed);
    panel->OK->trigger();
    EXPECT_EQ(closed.size(), 1);
    EXPECT_FALSE(panel->isVisible());
    ASSERT_EQ(prompter.asked().size(), 1);
    EXPECT_EQ(prompter.asked().front().kind, PromptKind::Information);
    EXPECT_EQ(prompter.asked().front().text, Texts::get(1059));
    const QString sent = peer.competitions().value(QStringLiteral("C-3")).participants;
    // Each record ends in "|", so the count is the number of records. Had gymnast 3 been sent as
    // well, it would be 4.
    EXPECT_EQ(sent.count(QLatin1Char('|')), 2); // E1 and P of gymnast 4 only
    EXPECT_TRUE(sent.startsWith(QStringLiteral("4\t")));

    // The service fails: the panel stays and says so; the failure flag is cleared after.
    prompter.clear();
    peer.setMode(FakeTabletService::Mode::Http500);
    // The rows can still be exported after the first success, so OK is enabled again and the
    // failure comes from the service.
    panel->showMode(TabletsPanelMode::Export);
    panel->OK->trigger();
    EXPECT_TRUE(panel->isVisible());
    ASSERT_FALSE(prompter.asked().isEmpty());
    // The client tells its own failure before the panel does, so the panel's message is the last
    // one, not the first.
    EXPECT_EQ(prompter.asked().back().kind, PromptKind::Error);
    EXPECT_EQ(prompter.asked().back().text, Texts::get(1058));
    EXPECT_EQ(client->ErrorServeiWeb, 0);
}

TEST_F(TabletsPanelTest, TickedFunctionsAreDisconnectedAfterTheQuestion)
{
    panel->showMode(TabletsPanelMode::Disconnect);
    const QStringList items = panel->disconnectionItems();
    // setTick and ticks use the positions of this list: 1 is the vault heading, 2 to 4 its
    // functions, 5 the bars heading and 6 the bars E1. Beam and floor have no judges here and show
    // only their headings.
    ASSERT_EQ(items.size(), 9); // all, vault, D1, E1, E2, bars, E1, beam, floor
    // Nothing ticked: nothing is asked and the panel stays.
    panel->OK->trigger();
    EXPECT_TRUE(prompter.asked().isEmpty());
    EXPECT_TRUE(panel->isVisible());

    panel->setTick(1, true); // the vault header ticks its functions, not the bars'
    EXPECT_EQ(panel->ticks(), (QList<bool>{false, true, true, true, true, false, false, false, false}));
    // Five entries are now ticked, 1 to 4 and 6, but the question counts 4 terminals, because a
    // heading is not one.
    panel->setTick(6, true);

    // After a No the ticks stay: the second OK disconnects the same four without any being set
    // again.
    prompter.script({Answer::No});
    panel->OK->trigger();
    EXPECT_TRUE(panel->isVisible());
    ASSERT_EQ(prompter.asked().size(), 1);
    EXPECT_EQ(prompter.asked().front().title, QStringLiteral("Desconnectar Mòbils"));
    EXPECT_EQ(prompter.asked().front().text,
              QStringLiteral("Segur que vols desconectar 4 terminals mòbils del Servei Web?"));
    EXPECT_TRUE(peer.killed().isEmpty());

    prompter.clear();
    prompter.script({Answer::Yes});
    QSignalSpy closed(panel.get(), &TabletsPanel::closed);
    panel->OK->trigger();
    // One request goes out for each function, in list order, with the competition, the apparatus
    // and the function.
    EXPECT_EQ(peer.killed(), (QStringList{"C-3 1 D1", "C-3 1 E1", "C-3 1 E2", "C-3 2 E1"}));
    EXPECT_FALSE(panel->isVisible());
    ASSERT_EQ(closed.size(), 1);
    // The signal carries the mode, so a listener knows which task has ended.
    EXPECT_EQ(closed.front().front().value<TabletsPanelMode>(), TabletsPanelMode::Disconnect);
    EXPECT_EQ(prompter.asked().back().text, Texts::get(1077));
}

TEST_F(TabletsPanelTest, ADisconnectionTheServiceDidNotTakeIsToldAndThePanelStays)
{
    WebServiceSettings s = client->settings();
    // Shorter than the fixture's 2000 ms, because the silent case waits for the whole time-out.
    s.timeoutMs = 500;
    client->setSettings(s);
    struct Case {
        const char* name;
        FakeTabletService::Mode mode;
        int asked;               // KillSession requests sent
        const char* resultStart; // the failure shown after text 95600 and " :"
    };
    const Case cases[] = {
        // Every entry is asked; the first refusal is shown.
        {"refused", FakeTabletService::Mode::One, 4, "1"},
        // Not there: the first request waits its time-out, the rest are not sent.
        {"no answer", FakeTabletService::Mode::Silent, 1, "Error: "},
    };
    for (const Case& c : cases) {
        // The peer keeps its requests across the cases, so only the difference belongs to this
        // one.
        const auto before = peer.requests().size();
        peer.setMode(c.mode);
        panel->showMode(TabletsPanelMode::Disconnect);
        panel->setTick(1, true); // the vault: D1, E1, E2
        panel->setTick(6, true); // bars E1
        prompter.clear();
        prompter.script({Answer::Yes});
        QSignalSpy closed(panel.get(), &TabletsPanel::closed);
        panel->OK->trigger();
        EXPECT_EQ(peer.requests().size() - before, c.asked) << c.name;
        // The question and a single failure message, even when all four requests were refused.
        ASSERT_EQ(prompter.asked().size(), 2) << c.name;
        const auto& told = prompter.asked().back();
        EXPECT_EQ(told.kind, PromptKind::Error) << c.name;
        EXPECT_EQ(told.title, QStringLiteral("Desconnectar Mòbils")) << c.name;
        EXPECT_TRUE(told.text.startsWith(Texts::get(95600) + QStringLiteral(" :") + QString::fromUtf8(c.resultStart)))
            << c.name << " " << told.text.toStdString();
        EXPECT_NE(told.text, Texts::get(1077)) << c.name;
        EXPECT_TRUE(panel->isVisible()) << c.name;
        EXPECT_TRUE(closed.isEmpty()) << c.name;
    }
}

TEST_F(TabletsPanelTest, TheKeyboardAloneCarriesThePanelOutAndCancelsIt)
{
    // The panel as the organizer holds it: a child of a window the organiser types into.
    QWidget host;
    host.resize(600, 500);
    // From here the host is the panel's Qt parent; the last line of the test undoes it.
    panel->setParent(&host);
    // Typed keys reach a focused widget only in an active window.
    ASSERT_TRUE(test::shownActive(&host));
    client->OBRIRBBDDSERVIDORWEB();
    rot(4, 2, {{"OrdrePas", 1}, {"Control", 0}, {"Subdivisio", 5}});

    struct Case {
        const char* name;
        TabletsPanelMode mode;
        const char* keys; // spelled: "\r" Enter, "\x1b" Escape, "↓" Down
        bool closes;
        const char* stored; // the password afterwards
        // This and the next count accumulate in the peer: the 2 records and 3 tablets of one case
        // are still there in the cases after it.
        int participants;   // records sent
        int killed;         // tablets disconnected
    };
    // In the disconnection case Down moves from the first entry to the vault heading, the blank
    // ticks it with its three functions, and Enter is OK. The password given up is typed once and
    // never repeated, so "wxyz" stays.
    const Case cases[] = {
        // Enter in the password hands on to its repetition, Enter there stores it.
        {"password", TabletsPanelMode::Password, "wxyz\rwxyz\r", true, "wxyz", 0, 0},
        {"password given up", TabletsPanelMode::Password, "qrst\r\x1b", true, "wxyz", 0, 0},
        {"export", TabletsPanelMode::Export, "\r", true, "wxyz", 2, 0},
        {"disconnection", TabletsPanelMode::Disconnect, "↓ \r", true, "wxyz", 2, 3},
        {"disconnection given up", TabletsPanelMode::Disconnect, "\x1b", true, "wxyz", 2, 3},
    };
    for (const Case& c : cases) {
        prompter.clear();
        // The answer is for the disconnection question.
        prompter.script({Answer::Yes});
        panel->showMode(c.mode);
        ASSERT_TRUE(panel->isVisible()) << c.name;
        QSignalSpy closed(panel.get(), &TabletsPanel::closed);
        // Enter is not one the helper spells: each key is queued in its place.
        test::TypedAhead typed;
        for (const QChar k : QString::fromUtf8(c.keys)) {
            if (k == QLatin1Char('\r'))
                typed.key(Qt::Key_Return);
            else
                typed.spelled(QString(k));
        }
        typed.arrive();
        EXPECT_EQ(panel->isVisible(), !c.closes) << c.name;
        EXPECT_EQ(closed.size(), c.closes ? 1 : 0) << c.name;
        EXPECT_EQ(clau(), QString::fromUtf8(c.stored)) << c.name;
        EXPECT_EQ(peer.competitions().value(QStringLiteral("C-3")).participants.count(QLatin1Char('|')),
                  c.participants)
            << c.name;
        EXPECT_EQ(peer.killed().size(), c.killed) << c.name;
    }
    // The host is destroyed when the test returns and would delete its children, but the panel
    // belongs to the fixture's unique_ptr.
    panel->setParent(nullptr);
}
