// The connected-users window and the countdown box.

#include "common/common_texts.h"
#include "common/databases.h"
#include "common/shared_competition.h"
#include "common/texts.h"
#include "network/network_windows.h"
#include "network/presence.h"
#include "pg_cluster.h"
#include "test_support.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QStatusBar>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QTreeWidget>

using namespace kta;

namespace {

class NetworkWindowsTest : public test::IsolatedTest {
protected:
    void SetUp() override
    {
        IsolatedTest::SetUp();
        Texts::setLanguage(3);
    }
};

} // namespace

TEST_F(NetworkWindowsTest, CountdownAtFiveSecondsFillsTheBarAndClosesOneSecondAfterTheEnd)
{
    Buscar box(Buscar::Mode::Countdown, 5000);
    qint64 elapsed = 0;
    box.setElapsedSource([&elapsed] { return elapsed; });
    box.show();
    EXPECT_EQ(box.Label1->text(), QStringLiteral("Next gymnast ..."));
    EXPECT_TRUE(box.TbPas->isVisible());
    EXPECT_EQ(box.TbPas->actions().front()->text(), QStringLiteral("Ok    "));
    QList<int> shown{box.shownPercent()};
    for (int second = 1; second <= 4; ++second) {
        elapsed = second * 1000;
        box.tick();
        shown << box.shownPercent();
    }
    EXPECT_EQ(shown, (QList<int>{20, 40, 60, 80, 100}));
    EXPECT_TRUE(box.isVisible());
    elapsed = 5000;
    box.tick();
    EXPECT_FALSE(box.isVisible());
    EXPECT_EQ(box.result(), QDialog::Accepted);
}

TEST_F(NetworkWindowsTest, EnterOrEscapeClosesTheCountdownAtOnce)
{
    for (const int key : {Qt::Key_Return, Qt::Key_Escape}) {
        Buscar box(Buscar::Mode::Countdown, 5000);
        box.show();
        QTest::keyClick(&box, static_cast<Qt::Key>(key));
        EXPECT_FALSE(box.isVisible()) << key;
        EXPECT_FALSE(box.Timer1->isActive());
    }
}

TEST_F(NetworkWindowsTest, TheWaitBoxShowsWhatItsCallerWrites)
{
    Texts::setLanguage(1);
    Buscar box(Buscar::Mode::Wait, 5000);
    box.setMessage(QStringLiteral("Renumerant ..."));
    box.show();
    EXPECT_FALSE(box.TbPas->isVisible());
    EXPECT_FALSE(box.Timer1->isActive());
    EXPECT_FALSE(box.ProgressBar1->isVisible());
    EXPECT_EQ(box.Label1->text(), QStringLiteral("Renumerant ..."));
    EXPECT_EQ(box.TbPas->actions().front()->text(), QStringLiteral("   D'acord"));
    box.setProgress(40);
    EXPECT_TRUE(box.ProgressBar1->isVisible());
    EXPECT_EQ(box.shownPercent(), 40);
}

TEST_F(NetworkWindowsTest, ConnectedUsersListsEachComputerAndUpdatesFromScratch)
{
    const QString file = path(QStringLiteral("compe.mdb"));
    QFile(file).open(QIODevice::WriteOnly);
    Presence here(file, QStringLiteral("CONTROL"), QStringLiteral("ADMIN"), 5000);
    ASSERT_TRUE(here.beat());
    // The system in another language than the program's: the time connected is day first, in
    // numbers, not in the system's words.
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    ConectBD window(file, QStringLiteral("Open de Primavera"), QStringLiteral("   Users "));
    QLocale::setDefault(before);
    const std::vector<PresenceEntry> heard = Presence::heard(file);
    ASSERT_EQ(heard.size(), 1u);
    EXPECT_EQ(window.ListView1->topLevelItem(0)->text(2),
              heard.front().since.toLocalTime().toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")));
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Open de Primavera : Users"));
    EXPECT_EQ(window.StatusBar1->currentMessage(), file);
    ASSERT_EQ(window.ListView1->topLevelItemCount(), 1);
    EXPECT_EQ(window.ListView1->topLevelItem(0)->text(0), QStringLiteral("CONTROL"));
    EXPECT_EQ(window.ListView1->topLevelItem(0)->text(1), QStringLiteral("ADMIN"));
    EXPECT_EQ(window.act->toolTip(), QStringLiteral("Update"));

    // Another computer opens the file: "act" lists again.
    Presence other(file, QStringLiteral("PISTA-2"), QStringLiteral("JUTGE"), 5000);
    ASSERT_TRUE(other.beat());
    EXPECT_EQ(window.ListView1->topLevelItemCount(), 1);
    window.act->trigger();
    EXPECT_EQ(window.ListView1->topLevelItemCount(), 2);
    here.leave();
    window.act->trigger();
    ASSERT_EQ(window.ListView1->topLevelItemCount(), 1);
    EXPECT_EQ(window.ListView1->topLevelItem(0)->text(0), QStringLiteral("PISTA-2"));
}

// On a server the list is the server's; a server that cannot be reached any more leaves the list
// empty and says so, rather than showing nobody connected.
TEST_F(NetworkWindowsTest, ConnectedUsersOnAServerThatIsGoneSayItCannotBeReached)
{
    auto cluster = std::make_unique<test::PgCluster>();
    if (!cluster->available())
        GTEST_SKIP() << "no PostgreSQL for the test: " << cluster->why().toStdString();
    const QString file = path(QStringLiteral("compe.mdb"));
    createDatabase(DatabaseKind::Competition, file);
    SharedServerSettings settings;
    settings.address = cluster->address(serverApplicationName(QStringLiteral("CONTROL"), QStringLiteral("ANNA")));
    settings.on = true;
    settings.write();
    auto server = Database::openServer(settings.address, {}, file, true);
    copyToServer(*Database::open(file), *server);

    ConectBD window(file, QStringLiteral("Copa"), QStringLiteral("Users"), nullptr, server.get());
    ASSERT_EQ(window.ListView1->topLevelItemCount(), 1);
    EXPECT_EQ(window.ListView1->topLevelItem(0)->text(0), QStringLiteral("CONTROL"));
    const QString place = serverPlace(settings.address) + QStringLiteral(" / ") + settings.address.database;
    EXPECT_TRUE(window.StatusBar1->currentMessage().endsWith(Texts::get(ctext::CompetitionOnServer) +
                                                             QStringLiteral(": ") + place))
        << window.StatusBar1->currentMessage().toStdString();

    cluster.reset(); // the server stops
    window.act->trigger();
    EXPECT_EQ(window.ListView1->topLevelItemCount(), 0);
    EXPECT_TRUE(window.StatusBar1->currentMessage().endsWith(Texts::get(ctext::ServerUnreachable) + QLatin1Char(' ') + place))
        << window.StatusBar1->currentMessage().toStdString();
}
