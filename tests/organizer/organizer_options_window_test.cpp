// The options dialog over the running organizer: opened by F12 or by the network toolbar, the
// computer made an apparatus computer, and the organizer's timers and toolbar following it.

#include "common/settings.h"
#include "common/shared_competition.h"
#include "network/network_windows.h"
#include "network/presence.h"
#include "organizer/gymnast_list.h"
#include "organizer/organizer_options_dialog.h"
#include "organizer/organizer_windows.h"
#include "organizer/side_panel.h"
#include "pg_cluster.h"
#include "scoring_window_fixture.h"
#include "typed_ahead.h"
#include "shell/main_window.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>
#include <QTest>
#include <QPointer>
#include <QStatusBar>
#include <QToolBar>
#include <QTreeWidget>
#include <functional>
#include <map>
#include <memory>
#include <vector>

using namespace kta;
using namespace kta::test;

namespace {

class OrganizerOptionsWindowTest : public ScoringWindowFixture {
protected:
    void SetUp() override
    {
        ScoringWindowFixture::SetUp();
        const OrganizerWindows direct = OrganizerWindows::direct();
        organizerWindows().createNetworkLink = direct.createNetworkLink;
        organizerWindows().connectedUsers = direct.connectedUsers;
        organizerWindows().organizerOptions = direct.organizerOptions;
        organizerWindows().monitorTest = [this](QWidget*) { ++monitorTests; };
    }
    Form2* openOrganizer()
    {
        Form2* w = Form2::open(nullptr);
        if (w) {
            EXPECT_TRUE(QTest::qWaitForWindowActive(w));
            settle();
        }
        return w;
    }
    // The options opened with F12 over the organizer, these permissions ticked (on) or unticked
    // and confirmed, and the main window's check of a change of window past; false when the keys
    // or the dialog never came.
    bool chooseInOptions(Form2* w, const std::vector<int>& options, bool on)
    {
        dialogSeen = false;
        onceDialogActive([options, on](Restring& d) {
            d.TbOpcions->setCurrentIndex(1);
            for (const int option : options)
                if (d.ChGim[option]->isChecked() != on)
                    d.ChGim[option]->click();
            d.BtSortir->click();
        });
        DesktopKeys keys(w->windowHandle());
        keys.key(Qt::Key_F12);
        if (!DesktopKeys::arrive() || !dialogSeen)
            return false;
        QTest::qWait(3 * MDIForm1::TransientWindowsSettleMs);
        settle();
        return true;
    }
    // The organizer opened from a main window shown and through its first activation (Catalan).
    Form2* openBeside(MDIForm1& main)
    {
        copyProgramFiles(QStringLiteral(QUORIX_SHIPPED_DIR));
        Settings::set(QStringLiteral("Preferencies"), QStringLiteral("Idioma"), QStringLiteral("1"));
        main.load();
        main.show();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&main));
        main.activate(); // the first activation's start-up work
        Form2* w = Form2::open(&main);
        if (w) {
            EXPECT_TRUE(QTest::qWaitForWindowActive(w));
            settle();
        }
        return w;
    }
    // Runs work on the options dialog once it is shown by what opens it.
    void onDialog(const std::function<void(Restring&)>& work)
    {
        QTimer::singleShot(0, [this, work] {
            auto* dialog = qobject_cast<Restring*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            dialogSeen = true;
            work(*dialog);
        });
    }
    // The same once the dialog is active, for keys that open it still waiting in the desktop's
    // queue.
    void onceDialogActive(const std::function<void(Restring&)>& work, int triesLeft = 300)
    {
        QTimer::singleShot(10, [this, work, triesLeft] {
            auto* dialog = qobject_cast<Restring*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isActiveWindow()) {
                if (triesLeft > 0)
                    onceDialogActive(work, triesLeft - 1);
                return;
            }
            dialogSeen = true;
            work(*dialog);
        });
    }
    void backTo(Form2* w)
    {
        settle();
        w->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(w));
        settle();
    }

    int monitorTests = 0;
    bool dialogSeen = false;
};

} // namespace

TEST_F(OrganizerOptionsWindowTest, AnApparatusComputerChosenInTheDialogStopsTheDetectorAndRunsItsJuryShare)
{
    setting("Actualitzar", QStringLiteral("1"));
    setting("Terminal", QStringLiteral("1"));
    Form2* w = openOrganizer();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->settings().role, 1);
    EXPECT_EQ(w->detectorTimer()->interval(), 5000);
    EXPECT_TRUE(w->networkButton(QStringLiteral("Op"))->isVisible());

    // The toolbar's "Op" opens the dialog on its network tab; "Anul.la" writes nothing.
    onDialog([](Restring& d) {
        EXPECT_EQ(d.TbOpcions->currentIndex(), 2);
        d.OpXarxa[2]->click();
        d.BtCancelar->click();
    });
    w->networkButton(QStringLiteral("Op"))->trigger();
    ASSERT_TRUE(dialogSeen);
    backTo(w);
    EXPECT_EQ(setting("Terminal"), QStringLiteral("1"));
    EXPECT_EQ(w->settings().role, 1);

    // F12: the general tab first; the network tab, the apparatus role, and a share of the jury.
    dialogSeen = false;
    onDialog([](Restring& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Opcions"));
        EXPECT_EQ(d.TbOpcions->currentIndex(), 0);
        d.TbOpcions->setCurrentIndex(2);
        EXPECT_TRUE(d.ChAct->isChecked());
        d.OpXarxa[2]->click();
        EXPECT_TRUE(d.ChPas->isChecked());
        EXPECT_FALSE(d.CbRed->isEnabled());
        d.TbOpcions->setCurrentIndex(1);
        d.ChFun[0]->click(); // not the whole jury
        ASSERT_TRUE(d.ChFun[4]->isEnabled());
        d.ChFun[3]->click(); // E - 1 and E - 2 left to the others
        d.ChFun[4]->click();
        EXPECT_FALSE(d.ChFun[5]->isEnabled()); // E - 3: no such judge
        d.BtSortir->click();
    });
    QTest::keyClick(w, Qt::Key_F12);
    ASSERT_TRUE(dialogSeen);
    backTo(w);
    EXPECT_EQ(setting("Terminal"), QStringLiteral("3"));
    EXPECT_EQ(setting("Actualitzar"), QStringLiteral("1"));
    EXPECT_EQ(setting("TotJurat"), QStringLiteral("0"));
    EXPECT_EQ(setting("D1"), QStringLiteral("1"));
    EXPECT_EQ(setting("E1"), QStringLiteral("0"));
    EXPECT_EQ(setting("E3"), QString());
    EXPECT_EQ(monitorTests, 0);
    // The organizer followed at its activation.
    EXPECT_EQ(w->settings().role, 3);
    EXPECT_EQ(w->detectorTimer()->interval(), 0);
    EXPECT_FALSE(w->detectorTimer()->isActive());
    EXPECT_EQ(w->tabletsTimer()->interval(), 0);
    EXPECT_EQ(w->juryTimer()->interval(), 5000);
    EXPECT_TRUE(w->juryTimer()->isActive());
    EXPECT_TRUE(w->networkButton(QStringLiteral("PC"))->isChecked());
    EXPECT_FALSE(w->networkButton(QStringLiteral("Op"))->isVisible());
    EXPECT_EQ(text(QStringLiteral("SELECT XarxaMobil FROM Dades")).toDouble(), 0.0);
}

TEST_F(OrganizerOptionsWindowTest, TheNetworkTypeChosenOnTheControlComputerReachesTheFileAndTheToolbar)
{
    setting("Actualitzar", QStringLiteral("1"));
    setting("Terminal", QStringLiteral("1"));
    Form2* w = openOrganizer();
    ASSERT_NE(w, nullptr);
    EXPECT_FALSE(w->networkButton(QStringLiteral("SW"))->isVisible());
    onDialog([](Restring& d) {
        ASSERT_TRUE(d.CbRed->isEnabled());
        d.CbRed->setCurrentIndex(1);
        emit d.CbRed->activated(1);
        ASSERT_TRUE(d.CbValidar->isEnabled());
        d.CbValidar->setCurrentIndex(1);
        emit d.CbValidar->activated(1);
        d.BtSortir->click();
    });
    w->networkButton(QStringLiteral("Op"))->trigger();
    ASSERT_TRUE(dialogSeen);
    backTo(w);
    EXPECT_EQ(text(QStringLiteral("SELECT XarxaMobil FROM Dades")).toDouble(), 2.0);
    EXPECT_EQ(state().OpcioXarxaMobil, 2.0f);
    // With tablets the jury share is not this computer's to choose.
    EXPECT_EQ(setting("TotJurat"), QString());
    EXPECT_TRUE(w->networkButton(QStringLiteral("SW"))->isVisible());
    EXPECT_TRUE(w->networkButton(QStringLiteral("Kil"))->isVisible());
    EXPECT_FALSE(w->networkButton(QStringLiteral("Kil"))->isEnabled());
}

// The addresses of the tablets' web service and of the results server are typed in the dialog:
// "D'acord" keeps them (an address typed whole gives its scheme, host and port), "Anul.la" does
// not, and the dialog shows them again when it opens.
TEST_F(OrganizerOptionsWindowTest, TheServiceAddressesAreTypedInTheDialog)
{
    Form2* w = openOrganizer();
    ASSERT_NE(w, nullptr);
    struct Case {
        const char* web;
        const char* results;
        bool agreed;
    };
    for (const Case& c : {Case{"tablets.example.org", "http://results.example.org:8080/api", true},
                          Case{"other.example.org", "another.example.org", false}}) {
        SCOPED_TRACE(c.web);
        dialogSeen = false;
        onDialog([&c](Restring& d) {
            for (const auto& [box, typed] : {std::pair{d.TxWebServidor, c.web}, std::pair{d.TxResServidor, c.results},
                                             std::pair{d.TxResUsuari, "club@example.org"}, std::pair{d.TxResClau, "T0k3n"}}) {
                box->setFocus();
                box->selectAll();
                QTest::keyClicks(box, QString::fromLatin1(typed));
            }
            (c.agreed ? d.BtSortir : d.BtCancelar)->click();
        });
        w->networkButton(QStringLiteral("Op"))->trigger();
        ASSERT_TRUE(dialogSeen);
        backTo(w);
    }
    EXPECT_EQ(Settings::get(QStringLiteral("WebService"), QStringLiteral("Host")), QStringLiteral("tablets.example.org"));
    EXPECT_EQ(Settings::get(QStringLiteral("ResultsServer"), QStringLiteral("Scheme")), QStringLiteral("http"));
    EXPECT_EQ(Settings::get(QStringLiteral("ResultsServer"), QStringLiteral("Host")), QStringLiteral("results.example.org"));
    EXPECT_EQ(Settings::get(QStringLiteral("ResultsServer"), QStringLiteral("Port")), QStringLiteral("8080"));
    EXPECT_EQ(Settings::get(QStringLiteral("ResultsServer"), QStringLiteral("User")), QStringLiteral("club@example.org"));
    EXPECT_EQ(Settings::get(QStringLiteral("ResultsServer"), QStringLiteral("Token")), QStringLiteral("T0k3n"));
    onDialog([](Restring& d) {
        EXPECT_EQ(d.TxResServidor->text(), QStringLiteral("results.example.org"));
        EXPECT_EQ(d.TxResPort->text(), QStringLiteral("8080"));
        EXPECT_EQ(d.TxResClau->echoMode(), QLineEdit::Password);
        d.BtCancelar->click();
    });
    w->networkButton(QStringLiteral("Op"))->trigger();
    backTo(w);
}

TEST_F(OrganizerOptionsWindowTest, TheTasksChecklistPresetsTheDialogForAnApparatusComputer)
{
    Form2* w = openOrganizer();
    ASSERT_NE(w, nullptr);
    OrganizerSide* side = w->findChild<OrganizerSide*>();
    ASSERT_NE(side, nullptr);
    onDialog([](Restring& d) {
        EXPECT_TRUE(d.ChAct->isChecked());
        EXPECT_TRUE(d.OpXarxa[2]->isChecked());
        EXPECT_TRUE(d.ChGim[OrganizerOptionsModel::Barra]->isChecked());
        EXPECT_FALSE(d.ChGim[OrganizerOptionsModel::Salt]->isChecked());
        d.BtSortir->click();
    });
    side->openTask(21);
    ASSERT_TRUE(dialogSeen);
    backTo(w);
    EXPECT_EQ(setting("Terminal"), QStringLiteral("3"));
    EXPECT_EQ(setting("OcultarBarra"), QStringLiteral("1"));
    EXPECT_EQ(setting("OcultarTerra"), QStringLiteral("0"));
    EXPECT_EQ(setting("ColBar") + setting("ColTer") + setting("ColTot"), QStringLiteral("100"));
    EXPECT_EQ(w->settings().role, 3);
    EXPECT_TRUE(w->networkButton(QStringLiteral("PC"))->isChecked());
}

TEST_F(OrganizerOptionsWindowTest, BackFromTheOptionsAnOpenDisplayReadsThemAgain)
{
    QStringList words;
    recordDisplayWords(words);
    Form2* w = openOrganizer();
    ASSERT_NE(w, nullptr);
    onDialog([](Restring& d) { d.BtCancelar->click(); });
    w->menuItem(QStringLiteral("MnuOpcionsOcultar"))->trigger();
    backTo(w);
    EXPECT_FALSE(words.contains(QStringLiteral("VincOpcions")));
    dialogSeen = false;
    onDialog([](Restring& d) { d.BtSortir->click(); });
    w->menuItem(QStringLiteral("MnuOpcionsOcultar"))->trigger();
    ASSERT_TRUE(dialogSeen);
    backTo(w);
    EXPECT_TRUE(words.contains(QStringLiteral("VincOpcions")));
}

// Exit switched off in the options hides the main window, and the organizer stays in use: the
// keys typed next go into its number box. Switched on again, the main window is back, shown
// behind the organizer, which stays open and active with the keys; its own exit closes it.
TEST_F(OrganizerOptionsWindowTest, ExitSwitchedOffAndOnAgainLeavesTheOrganizerOpenAndInUse)
{
    MDIForm1 main;
    Form2* w = openBeside(main);
    ASSERT_NE(w, nullptr);
    auto* panel = w->findChild<EntryPanel*>();
    ASSERT_NE(panel, nullptr);
    for (const bool exit : {false, true}) {
        SCOPED_TRACE(exit ? "exit on again" : "exit off");
        ASSERT_TRUE(chooseInOptions(w, {OrganizerOptionsModel::Sortir}, exit));
        ASSERT_EQ(Form2::instance(), w) << "the organizer closed";
        // Typed into the window that has the keyboard now.
        DesktopKeys next;
        next.type(QStringLiteral("11"));
        ASSERT_TRUE(DesktopKeys::arrive());
        EXPECT_EQ(setting("OcultarSortir"), exit ? QStringLiteral("1") : QStringLiteral("0"));
        EXPECT_EQ(main.isVisible(), exit);
        EXPECT_TRUE(w->isEnabled());
        EXPECT_EQ(w->menuItem(QStringLiteral("MnuFitxerSortir"))->isEnabled(), exit);
        EXPECT_EQ(QApplication::activeWindow(), w);
        EXPECT_EQ(panel->TxNum->text(), QStringLiteral("11")) << "the keys typed after the options";
    }
    QPointer<Form2> organizer(w);
    DesktopKeys keys(w->windowHandle());
    keys.key(Qt::Key_S, Qt::ControlModifier);
    ASSERT_TRUE(DesktopKeys::arrive());
    settle();
    EXPECT_TRUE(organizer.isNull()) << "its own exit closes it";
}

// The exit and the list options switched off (and on again) in the options: the list toolbar's
// buttons are drawn again as they now are, though the main window is hidden (or shown) in the
// same turn; an exit drawn as usable while it is off, or the reverse, misleads until the mouse
// passes over it.
TEST_F(OrganizerOptionsWindowTest, TheListToolbarIsDrawnAgainWhenTheExitIsSwitchedOffOrOn)
{
    MDIForm1 main;
    Form2* w = openBeside(main);
    ASSERT_NE(w, nullptr);
    // Paints a button receives after its enabled state last changed.
    struct PaintsAfterChange : QObject {
        int paints = -1;
        bool eventFilter(QObject*, QEvent* e) override
        {
            if (e->type() == QEvent::EnabledChange)
                paints = 0;
            else if (e->type() == QEvent::Paint && paints >= 0)
                ++paints;
            return false;
        }
    };
    auto* bar = w->findChild<QToolBar*>(QStringLiteral("TbManten"));
    ASSERT_NE(bar, nullptr);
    for (const bool on : {false, true}) {
        SCOPED_TRACE(on ? "switched on again" : "switched off");
        std::map<int, std::unique_ptr<PaintsAfterChange>> watched;
        for (const int button : {16, 29}) {
            QWidget* b = bar->widgetForAction(w->mantenButton(button));
            ASSERT_NE(b, nullptr);
            watched[button] = std::make_unique<PaintsAfterChange>();
            b->installEventFilter(watched[button].get());
        }
        ASSERT_TRUE(chooseInOptions(w, {OrganizerOptionsModel::Ocultar, OrganizerOptionsModel::Sortir}, on));
        ASSERT_EQ(Form2::instance(), w);
        ASSERT_EQ(main.isVisible(), on);
        for (auto& [button, seen] : watched) {
            SCOPED_TRACE(button);
            EXPECT_EQ(w->mantenButton(button)->isEnabled(), on);
            EXPECT_GE(seen->paints, 0) << "its state changed";
            EXPECT_GT(seen->paints, 0) << "drawn again since";
            bar->widgetForAction(w->mantenButton(button))->removeEventFilter(seen.get());
        }
    }
    w->close();
    settle();
}

// The tasks list's "print the classifications" brings the ranks up to date and asks the main
// window's open ranking windows to follow them at its next refresh; with the scores locked here
// it only opens the print window.
TEST_F(OrganizerOptionsWindowTest, PrintingTheClassificationsFromTheTasksRefreshesTheRankingWindows)
{
    copyProgramFiles(QStringLiteral(QUORIX_SHIPPED_DIR));
    Settings::set(QStringLiteral("Preferencies"), QStringLiteral("Idioma"), QStringLiteral("1"));
    for (const bool locked : {false, true}) {
        SCOPED_TRACE(locked ? "scores locked" : "scores open");
        setting("Terminal", QStringLiteral("1"));
        setting("NoModificarNotes", locked ? QStringLiteral("1") : QStringLiteral("0"));
        MDIForm1 main;
        main.load();
        main.show();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&main));
        main.activate();
        main.RefrescarLlistats = 0;
        int atPrint = -1;
        organizerWindows().print = [&](QWidget*, const PrintRequest&) { atPrint = main.RefrescarLlistats; };
        Form2* w = Form2::open(&main);
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowActive(w));
        settle();
        OrganizerSide* side = w->findChild<OrganizerSide*>();
        ASSERT_NE(side, nullptr);
        side->openTask(15);
        settle();
        EXPECT_EQ(atPrint, locked ? 0 : 1);
        w->close();
        settle();
        organizerWindows().print = nullptr;
    }
}

namespace {

// The same organizer with a throw-away PostgreSQL cluster as this computer's server (skipped
// without the server's programs or Qt's driver).
class SharedOrganizerTest : public ServerFixture<OrganizerOptionsWindowTest> {
protected:
    void SetUp() override
    {
        ServerFixture::SetUp();
        if (IsSkipped())
            return;
        SharedServerSettings server;
        server.address = cluster().address(serverApplicationName(QStringLiteral("CONTROL"), QStringLiteral("ANNA")));
        server.write();
        setting("Actualitzar", QStringLiteral("1"));
        setting("Terminal", QStringLiteral("1"));
    }
    // Clicks a button of the dialog's server group, then "D'acord".
    void runInDialog(Form2* w, QPushButton* Restring::*button)
    {
        dialogSeen = false;
        onDialog([button](Restring& d) {
            d.TbOpcions->setCurrentIndex(2);
            (d.*button)->click();
            d.BtSortir->click();
        });
        w->networkButton(QStringLiteral("Op"))->trigger();
        ASSERT_TRUE(dialogSeen);
        settle();
        settle();
    }
};

} // namespace

TEST_F(SharedOrganizerTest, ShareAndBackToTheFileMoveTheOpenOrganizerAtOnce)
{
    db.reset();
    Form2* w = openOrganizer();
    ASSERT_NE(w, nullptr);
    ASSERT_FALSE(w->competition().onServer());

    // Shared: the organizer opens again on the server; the options chosen went there too.
    prompter.script({Answer::Yes});
    runInDialog(w, &Restring::BtCompartir);
    Form2* shared = Form2::instance();
    ASSERT_NE(shared, nullptr);
    ASSERT_TRUE(shared->competition().onServer());
    EXPECT_EQ(shared->competition().scalar(QStringLiteral("SELECT count(*) FROM gim")).toInt(), 2);
    EXPECT_TRUE(SharedServerSettings::read().on);

    // Written on the server, then back to the file: the organizer works on the file again, which
    // holds what was written on the server.
    shared->competition().exec(QStringLiteral("UPDATE gim SET Club = 'CG Lleida' WHERE Dorsal = 10"));
    prompter.script({Answer::Yes});
    runInDialog(shared, &Restring::BtTornar);
    Form2* back = Form2::instance();
    ASSERT_NE(back, nullptr);
    ASSERT_FALSE(back->competition().onServer());
    EXPECT_EQ(back->competition().scalar(QStringLiteral("SELECT Club FROM gim WHERE Dorsal = 10")).toString(),
              QStringLiteral("CG Lleida"));
    EXPECT_FALSE(SharedServerSettings::read().on);
}

// Computers that share only the server, not a folder: while this computer works on the server it
// writes no heartbeat beside its own file (nobody else would read it), and the connected-users
// window lists the computers connected to the server, naming it. Back on the file, the
// heartbeat is written again.
TEST_F(SharedOrganizerTest, OnTheServerTheUsersAreTheServersAndNoHeartbeatIsWrittenBesideTheFile)
{
    db.reset();
    setting("ActualitzarIntervar", QStringLiteral("7"));
    Form2* w = openOrganizer();
    ASSERT_NE(w, nullptr);
    const auto beats = [this] {
        return QDir(Presence::folderOf(file)).entryList(QDir::Files | QDir::NoDotAndDotDot);
    };
    EXPECT_EQ(beats().size(), 1); // on the file, this organizer's heartbeat

    prompter.script({Answer::Yes});
    runInDialog(w, &Restring::BtCompartir);
    Form2* shared = Form2::instance();
    ASSERT_NE(shared, nullptr);
    ASSERT_TRUE(shared->competition().onServer());
    settle();
    EXPECT_TRUE(beats().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(Presence::folderOf(file)));
    // Its beat tells the server its own interval, by which the other computers count it present.
    bool told = false;
    for (const ServerConnection& c : serverConnections(shared->competition()))
        if (c.interval == 7)
            told = true;
    EXPECT_TRUE(told);

    // Another computer connected to the server is listed with this one.
    auto other = Database::openServer(
        cluster().address(serverApplicationName(QStringLiteral("BARRA"), QStringLiteral("JOAN"))), {}, file);
    {
        ConectBD users(file, QStringLiteral("Copa"), QStringLiteral("Us"), nullptr, &shared->competition());
        QStringList computers;
        for (int i = 0; i < users.ListView1->topLevelItemCount(); ++i)
            computers << users.ListView1->topLevelItem(i)->text(0);
        // This computer under its own name, and the other one.
        EXPECT_EQ(computers.size(), 2) << computers.join(QLatin1Char(',')).toStdString();
        EXPECT_TRUE(computers.contains(QStringLiteral("BARRA")));
        EXPECT_TRUE(users.StatusBar1->currentMessage().contains(QStringLiteral("/ postgres")))
            << users.StatusBar1->currentMessage().toStdString();
    }
    other.reset();

    prompter.script({Answer::Yes});
    runInDialog(shared, &Restring::BtTornar);
    Form2* back = Form2::instance();
    ASSERT_NE(back, nullptr);
    ASSERT_FALSE(back->competition().onServer());
    settle();
    EXPECT_EQ(beats().size(), 1);
}

// Back from the options with every apparatus shown on this computer, the list's second vault
// column follows the stored choice alone, whether this computer scores the vault or not; with
// the apparatus of this computer alone shown, only where it scores the vault.
TEST_F(OrganizerOptionsWindowTest, TheSecondVaultColumnFollowsItsChoiceWhenEveryApparatusIsShown)
{
    struct Case {
        const char* name;
        bool vault;      // this computer scores the vault
        bool hideOthers; // "Ocultar Aparells" ticked
        bool shown;
    };
    const Case cases[] = {
        {"every apparatus shown, the vault not scored here", false, false, true},
        {"every apparatus shown, the vault scored here", true, false, true},
        {"this computer's apparatus alone, the vault not among them", false, true, false},
        {"this computer's apparatus alone, the vault among them", true, true, true},
    };
    // One gymnast does two vaults: the organizer keeps the second vault's choice on.
    db->exec(QStringLiteral("UPDATE gim SET DosSalts = 1 WHERE Dorsal = 10"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Form2* w = openOrganizer();
        ASSERT_NE(w, nullptr);
        dialogSeen = false;
        onDialog([&c](Restring& d) {
            QCheckBox* salt = d.ChGim[OrganizerOptionsModel::Salt];
            if (salt->isChecked() != c.vault)
                salt->click();
            // The other apparatus hidden needs one of the four not scored here.
            QCheckBox* bars = d.ChGim[OrganizerOptionsModel::Parale];
            if (c.hideOthers && c.vault && bars->isChecked())
                bars->click();
            QCheckBox* hide = d.ChGim[OrganizerOptionsModel::OcultarAparells];
            if (hide->isChecked() != c.hideOthers)
                hide->click();
            EXPECT_EQ(hide->isChecked(), c.hideOthers);
            d.BtSortir->click();
        });
        w->menuItem(QStringLiteral("MnuOpcionsOcultar"))->trigger();
        ASSERT_TRUE(dialogSeen);
        backTo(w);
        EXPECT_EQ(setting("ColSa2"), QStringLiteral("1"));
        EXPECT_EQ(!w->SgGim()->isColumnHidden(ColVault2), c.shown);
        EXPECT_EQ(w->columnChoice().boxes[5], c.shown);
        w->close();
        settle();
        ASSERT_EQ(Form2::instance(), nullptr);
    }
}
