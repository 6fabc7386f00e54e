// The connected-users window and the countdown box.

#include "common/account.h"
#include "common/common_texts.h"
#include "common/databases.h"
#include "common/shared_competition.h"
#include "common/texts.h"
#include "common/units.h"
#include "network/network_texts.h"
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
#include <tuple>
#include <vector>

#ifdef Q_OS_UNIX
#include <pwd.h>
#include <unistd.h>
#endif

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

namespace {

// Every control the box shows lies whole inside it: not pushed below its edge, not squeezed
// under the height it needs.
void expectWholeInside(const Buscar& box, int controls, const std::string& where)
{
    const QRect inside = box.rect();
    int seen = 0;
    for (const QWidget* child : box.findChildren<QWidget*>()) {
        if (!child->isVisibleTo(&box))
            continue;
        ++seen;
        const QRect at(child->mapTo(&box, QPoint(0, 0)), child->size());
        EXPECT_TRUE(inside.contains(at)) << where << ' ' << child->metaObject()->className() << ' '
                                         << child->objectName().toStdString() << " at " << at.y() << '+'
                                         << at.height() << " in a box " << inside.height() << " high";
        const QSize needs = child->minimumSizeHint();
        if (needs.isValid()) {
            EXPECT_GE(child->height(), needs.height()) << where << ' ' << child->metaObject()->className();
        }
    }
    EXPECT_GE(seen, controls) << where;
}

} // namespace

TEST_F(NetworkWindowsTest, EveryControlOfTheBoxShowsWholeInEachLanguageAndFontSize)
{
    const QFont before = QApplication::font();
    for (const int language : {1, 2, 3, 4}) {
        for (const int points : {8, 9, 10, 12}) {
            Texts::setLanguage(language);
            QFont font = before;
            font.setPointSize(points);
            QApplication::setFont(font);
            const std::string where = "language " + std::to_string(language) + ", " + std::to_string(points) + " pt";

            Buscar countdown(Buscar::Mode::Countdown, 5000);
            countdown.show();
            QApplication::processEvents();
            EXPECT_TRUE(countdown.TbPas->isVisible());
            EXPECT_TRUE(countdown.ProgressBar1->isVisible());
            EXPECT_GE(countdown.width(), twipsToPixels(4500)) << where;
            EXPECT_GE(countdown.height(), twipsToPixels(1200)) << where;
            expectWholeInside(countdown, 3, "countdown, " + where); // the message, the bar, the toolbar
            // The button itself: its whole caption shows.
            const QWidget* ok = countdown.TbPas->widgetForAction(countdown.TbPas->actions().front());
            ASSERT_NE(ok, nullptr);
            EXPECT_GE(ok->height(), ok->sizeHint().height()) << where;

            // The wait box grows with what its caller writes and with the bar shown after.
            Buscar wait(Buscar::Mode::Wait, 0);
            wait.setMessage(Texts::get(netText::Next) + QStringLiteral(" ... ") + QString(60, QLatin1Char('W')));
            wait.show();
            wait.setProgress(40);
            QApplication::processEvents();
            EXPECT_GE(wait.height(), twipsToPixels(700)) << where;
            expectWholeInside(wait, 2, "wait, " + where); // the message and the bar
        }
    }
    QApplication::setFont(before);
}

namespace {

// The login variables of the environment, put back as they were when the test ends.
class LoginVariables {
public:
    LoginVariables()
    {
        for (const char* name : Names)
            saved_.emplace_back(name, qEnvironmentVariableIsSet(name), qgetenv(name));
    }
    ~LoginVariables()
    {
        for (const auto& [name, set, value] : saved_)
            set ? qputenv(name, value) : qunsetenv(name);
    }
    void clear()
    {
        for (const char* name : Names)
            qunsetenv(name);
    }

    static constexpr const char* Names[] = {"USER", "LOGNAME", "USERNAME"};

private:
    std::vector<std::tuple<const char*, bool, QByteArray>> saved_;
};

} // namespace

TEST_F(NetworkWindowsTest, ThisComputersRowNamesItsLoginWithOrWithoutTheLoginVariables)
{
#ifndef Q_OS_UNIX
    GTEST_SKIP() << "the system's account name is asked only on POSIX systems";
#else
    const passwd* account = ::getpwuid(::geteuid());
    ASSERT_NE(account, nullptr);
    const QString system = QString::fromLocal8Bit(account->pw_name).toUpper();
    struct Case {
        const char* variable; // the one login variable set, or none
        QByteArray value;
        QString shown;
    };
    const Case cases[] = {
        {nullptr, {}, system},                       // a session started without any of them
        {"LOGNAME", "  jutge7 ", QStringLiteral("JUTGE7")}, // the environment's name still comes first
        {"USERNAME", "arbitre", QStringLiteral("ARBITRE")},
    };
    for (const Case& c : cases) {
        LoginVariables variables;
        variables.clear();
        if (c.variable)
            qputenv(c.variable, c.value);
        const QString file = path(QStringLiteral("compe.mdb"));
        QFile(file).open(QIODevice::WriteOnly);
        Presence here(file, Presence::thisComputer(), Presence::thisLogin(), 5000);
        ASSERT_TRUE(here.beat());
        ConectBD window(file, QStringLiteral("Open"), QStringLiteral("Users"));
        ASSERT_EQ(window.ListView1->topLevelItemCount(), 1) << c.variable;
        EXPECT_EQ(window.ListView1->topLevelItem(0)->text(1), c.shown) << (c.variable ? c.variable : "none");
        EXPECT_EQ(accountLogin().toUpper(), c.shown);
    }
#endif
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
