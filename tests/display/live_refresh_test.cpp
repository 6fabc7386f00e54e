// The display's live refresh from a shared competition file: which performance a tick finds,
// in what order, how the watch goes idle, and what the display does with it.

#include "display/live_refresh.h"
#include "display_fixture.h"

#include <QFile>
#include <QFileInfo>
#include <gtest/gtest.h>

using namespace kta;
using namespace kta::test;

namespace {

// A competition with four pending performances in order of passage: 10 on vault (two vaults),
// 11 on vault, 12 on floor and 13 on beam; the file's stamp is a counter the test moves.
class LiveRefreshTest : public OrganizerFixture {
protected:
    // The rows go in as 12, 10, 11, 13, although their orders of passage are 3, 1, 2 and 4. A
    // matrix that merely kept the order of insertion would therefore fail the tests.
    void SetUp() override
    {
        OrganizerFixture::SetUp();
        rot(12, QStringLiteral("Vila, Carla"), 4, 3, {{"Control", 0}});
        rot(10, QStringLiteral("Puig, Anna"), 1, 1, {{"Control", 0}});
        rot(11, QStringLiteral("Roca, Berta"), 1, 2, {{"Control", 0}});
        rot(13, QStringLiteral("Soler, Dana"), 3, 4, {{"Control", 0}});
        // Apparatus 5 marks a rest. This row is pending like the others but must stay out of the
        // matrix, which is why a full load gives four entries and not five.
        rot(14, QStringLiteral("Rest"), 5, 5, {{"Control", 0}});
    }
    // Time and size stay fixed, so only the counter can make a tick see a change. The path is
    // ignored, so a missing file gets a stamp too. The lambda holds the fixture's pointer, so the
    // returned object must not outlive the test.
    LiveRefresh refresh()
    {
        return LiveRefresh([this](const QString&) {
            ChangeStamp s;
            s.modifiedMs = 1000;
            s.size = 4096;
            s.counter = counter;
            return s;
        });
    }
    // Writes the row and moves the stamp together. Tests that need a write the stamp does not
    // reveal call db->exec directly. Control 1 is a finished validation; 2 means only the first of
    // two vaults is validated.
    void validate(int num, int apparatus, int control = 1)
    {
        db->exec(QStringLiteral("UPDATE Rot SET Control = ? WHERE Num = ? AND Aparell = ?"), {control, num, apparatus});
        ++counter;
    }
    std::optional<LiveStep> tick(LiveRefresh& r) { return r.ACTUALITZARMATRIU(file, {}); }
    // An empty step becomes {0, 0}, which matches no row of the fixture, so a tick that finds
    // nothing fails the comparison instead of reading an empty optional.
    static std::pair<qint64, int> shown(const std::optional<LiveStep>& s)
    {
        return s ? std::pair<qint64, int>{s->num, s->aparell} : std::pair<qint64, int>{0, 0};
    }

    // Read afresh at each stamp call, so raising it after refresh() has returned still reaches the
    // LiveRefresh already built.
    quint32 counter = 1;
};

} // namespace

TEST_F(LiveRefreshTest, MatrixHoldsThePendingPerformancesInOrderOfPassage)
{
    validate(13, 3); // validated before the display was loaded: not followed
    LiveRefresh r = refresh();
    r.CREARMATRIUACTUALITZAR(file, {});
    std::vector<std::pair<qint64, int>> entries;
    for (const LiveEntry& e : r.GdRed())
        entries.emplace_back(e.num, e.aparell);
    EXPECT_EQ(entries, (std::vector<std::pair<qint64, int>>{{10, 1}, {11, 1}, {12, 4}}))
        << "rests and performances validated before are not followed";
    // The watch has three states: empty when dormant, the sentinel while scanning, and otherwise
    // the stamp last seen. With entries pending and nothing changed yet, it must be the third.
    EXPECT_FALSE(r.DataFitxerVista().isEmpty());
    EXPECT_NE(r.DataFitxerVista(), LiveRefresh::sentinel());
}

TEST_F(LiveRefreshTest, NothingPendingAtLoadLeavesTheWatchDormant)
{
    db->exec(QStringLiteral("UPDATE Rot SET Control = 1"));
    LiveRefresh r = refresh();
    r.CREARMATRIUACTUALITZAR(file, {});
    EXPECT_TRUE(r.DataFitxerVista().isEmpty());
    // Number 10 goes back to pending and is validated again, with the stamp moved twice. A watch
    // that was awake would react; this one had an empty matrix at load and must stay dormant until
    // another load.
    db->exec(QStringLiteral("UPDATE Rot SET Control = 0 WHERE Num = 10"));
    validate(10, 1);
    ++counter;
    for (int i = 0; i < 3; ++i)
        EXPECT_FALSE(tick(r)) << "tick " << i;
    EXPECT_TRUE(r.DataFitxerVista().isEmpty());
}

TEST_F(LiveRefreshTest, ValidationsBetweenTicksShowOnePerTickInOrderOfPassage)
{
    LiveRefresh r = refresh();
    r.CREARMATRIUACTUALITZAR(file, {});
    EXPECT_FALSE(tick(r)) << "the file did not change";
    // Validated in the opposite order to their passage: 12 is third and 11 second, so 11 must come
    // out first.
    validate(12, 4);
    validate(11, 1);
    EXPECT_EQ(shown(tick(r)), (std::pair<qint64, int>{11, 1}));
    // The stamp has not moved since the previous tick. Number 12 is found only because a tick that
    // finds something leaves the watch scanning; going idle at once would lose it until the next
    // write.
    EXPECT_EQ(shown(tick(r)), (std::pair<qint64, int>{12, 4}));
    EXPECT_FALSE(tick(r));
    // Numbers 10 and 13 remain. The third tick still scanned and found nothing, which counts as
    // one empty pass.
    EXPECT_EQ(r.GdRed().size(), 2u);
    EXPECT_EQ(r.PassadesBuides(), 1);
    validate(13, 3);
    EXPECT_EQ(shown(tick(r)), (std::pair<qint64, int>{13, 3}));
}

TEST_F(LiveRefreshTest, TwoVaultsShowTheFirstOnceThenTheResult)
{
    LiveRefresh r = refresh();
    r.CREARMATRIUACTUALITZAR(file, {});
    validate(10, 1, 2);
    auto s = tick(r);
    ASSERT_TRUE(s);
    EXPECT_EQ(shown(s), (std::pair<qint64, int>{10, 1}));
    EXPECT_FALSE(s->validated) << "the first vault";
    // The entry stays at the front because the second vault is still to come. The flag is what
    // keeps the next tick from showing the same first vault again.
    EXPECT_TRUE(r.GdRed().front().firstVaultShown);
    EXPECT_FALSE(tick(r)) << "shown once";
    validate(10, 1, 1);
    s = tick(r);
    ASSERT_TRUE(s);
    EXPECT_TRUE(s->validated);
    EXPECT_EQ(r.GdRed().front().num, 11) << "her entry left the matrix";
}

TEST_F(LiveRefreshTest, LastPerformanceShownEmptiesTheMatrix)
{
    LiveRefresh r = refresh();
    r.CREARMATRIUACTUALITZAR(file, {});
    // One write validates all the rows and the stamp moves once, yet it takes four ticks to show
    // the four entries. The rest is updated too but takes no tick, as it was never in the matrix.
    db->exec(QStringLiteral("UPDATE Rot SET Control = 1"));
    ++counter;
    for (int i = 0; i < 4; ++i)
        EXPECT_TRUE(tick(r)) << "tick " << i;
    EXPECT_TRUE(r.GdRed().empty());
    const QString watch = r.DataFitxerVista();
    ++counter;
    EXPECT_FALSE(tick(r));
    EXPECT_EQ(r.DataFitxerVista(), watch) << "an empty matrix leaves the watch as it is";
}

TEST_F(LiveRefreshTest, EmptyScansKeepScanningThenGoIdleOnceTheFileSettles)
{
    LiveRefresh r = refresh();
    r.CREARMATRIUACTUALITZAR(file, {});
    ++counter; // a write that validated nothing
    // The first tick scans because the stamp moved, the later ones because the watch holds the
    // sentinel. The limit is inclusive: with the count at GracePasses the watch is still scanning,
    // and only a further empty tick can settle it.
    for (int i = 1; i <= LiveRefresh::GracePasses; ++i) {
        EXPECT_FALSE(tick(r));
        EXPECT_EQ(r.PassadesBuides(), i);
        EXPECT_EQ(r.DataFitxerVista(), LiveRefresh::sentinel());
    }
    // A validation that reaches the file without moving its stamp is still caught while
    // scanning.
    db->exec(QStringLiteral("UPDATE Rot SET Control = 1 WHERE Num = 12"));
    EXPECT_EQ(shown(tick(r)), (std::pair<qint64, int>{12, 4}));
    for (int i = 1; i <= LiveRefresh::GracePasses; ++i)
        EXPECT_FALSE(tick(r));
    // One tick beyond the grace: the file has settled, so the count returns to zero and the watch
    // holds a stamp again.
    EXPECT_FALSE(tick(r));
    EXPECT_EQ(r.PassadesBuides(), 0);
    EXPECT_NE(r.DataFitxerVista(), LiveRefresh::sentinel()) << "idle";
    db->exec(QStringLiteral("UPDATE Rot SET Control = 1 WHERE Num = 11"));
    EXPECT_FALSE(tick(r)) << "idle: the stamp did not move";
    // Moving the stamp brings out the validation the idle ticks missed. It was only delayed,
    // because number 11 was still in the matrix.
    ++counter;
    EXPECT_EQ(shown(tick(r)), (std::pair<qint64, int>{11, 1}));
}

TEST_F(LiveRefreshTest, StampStillMovingAfterTheGraceKeepsScanning)
{
    LiveRefresh r = refresh();
    r.CREARMATRIUACTUALITZAR(file, {});
    LiveRefresh moving([this](const QString&) {
        ChangeStamp s;
        s.modifiedMs = 1000;
        s.size = 1;
        // The stamp differs at each read, so two reads never agree and the file cannot be taken as
        // settled, however many empty scans go by.
        s.counter = counter++; // every read sees another write
        return s;
    });
    moving.CREARMATRIUACTUALITZAR(file, {});
    for (int i = 0; i < 20; ++i)
        EXPECT_FALSE(moving.ACTUALITZARMATRIU(file, {}));
    EXPECT_EQ(moving.DataFitxerVista(), LiveRefresh::sentinel());
}

TEST_F(LiveRefreshTest, WriteInTheSameSecondIsCaughtAndTheTicksWriteNothing)
{
    LiveRefresh r; // the file's own stamp
    r.CREARMATRIUACTUALITZAR(file, {});
    // Taken before the write so that it can be put back afterwards. With the time unchanged, the
    // rest of the stamp has to give the write away.
    const QDateTime modified = QFileInfo(file).lastModified();
    EXPECT_FALSE(r.ACTUALITZARMATRIU(file, {}));
    EXPECT_EQ(r.PassadesBuides(), 0) << "unchanged file: no scan";

    db->exec(QStringLiteral("UPDATE Rot SET Control = 1 WHERE Num = 11"));
    {
        // The write keeps the file's time to the millisecond (a coarse file system).
        QFile f(file);
        // setFileTime needs an open file. The enclosing block closes it again before the stamp is
        // read below.
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(modified, QFileDevice::FileModificationTime));
    }
    // Taken after the test's own write and the restored time, so any difference at the end could
    // only come from the ticks.
    const ChangeStamp before = ChangeStamp::of(file);
    EXPECT_EQ(shown(r.ACTUALITZARMATRIU(file, {})), (std::pair<qint64, int>{11, 1}));
    for (int i = 0; i < 3; ++i)
        r.ACTUALITZARMATRIU(file, {});
    EXPECT_EQ(ChangeStamp::of(file), before) << "the refresh only reads";
}

TEST_F(LiveRefreshTest, UnreadableFileIsSkipped)
{
    LiveRefresh r = refresh();
    r.CREARMATRIUACTUALITZAR(path(QStringLiteral("missing.mdb")), {});
    EXPECT_TRUE(r.GdRed().empty());
    r.CREARMATRIUACTUALITZAR(file, {});
    validate(10, 1);
    // The stamp has moved, but the rows cannot be read. The failed tick must neither drop entries
    // nor take the new stamp as seen, or the next tick would find the file unchanged and miss
    // number 10.
    EXPECT_FALSE(r.ACTUALITZARMATRIU(path(QStringLiteral("missing.mdb")), {}));
    EXPECT_EQ(r.GdRed().size(), 4u);
    EXPECT_TRUE(r.ACTUALITZARMATRIU(file, {})) << "the next tick tries again";
}

// --- The display with its refresh ---

namespace {

class DisplayRefreshTest : public DisplayFixture {
protected:
    // Builds a new controller on the same surface and remote, so no role, timer or matrix carries
    // over from the previous one. References taken from the old controller are invalid afterwards.
    void reload()
    {
        controller = std::make_unique<DisplayController>(surface, remote);
        controller->load();
    }
};

} // namespace

TEST_F(DisplayRefreshTest, RefreshRunsOnlyWhenOnAndNotOnAnApparatusComputer)
{
    // The settings are stored as text. The interval is in seconds and the period in milliseconds:
    // "3" gives 3000, while "" and "0" give the default 5000. An empty or "0" terminal is role 1.
    // With Actualitzar off the role is 0 whatever the terminal says.
    struct Case {
        const char* actualitzar;
        const char* terminal;
        const char* interval;
        bool remoteTab;
        int role;
        int period;
        bool matrix;
    };
    // A long period is taken as asked.
    const Case cases[] = {
        {"", "", "", false, 0, 0, false},       {"1", "", "", false, 1, 5000, true},
        {"1", "0", "0", false, 1, 5000, true},  {"1", "2", "3", false, 2, 3000, true},
        {"1", "3", "", false, 3, 0, false},     {"1", "1", "", true, 1, 0, false},
        {"1", "1", "70", false, 1, 70000, true},    {"0", "2", "", false, 0, 0, false},
    };
    for (const Case& c : cases) {
        setting("Actualitzar", QString::fromLatin1(c.actualitzar));
        setting("Terminal", QString::fromLatin1(c.terminal));
        setting("ActualitzarIntervar", QString::fromLatin1(c.interval));
        remote.remoteTab = c.remoteTab;
        reload();
        const QString label = QStringLiteral("%1/%2/%3").arg(QString::fromLatin1(c.actualitzar), QString::fromLatin1(c.terminal),
                                                            QString::fromLatin1(c.interval));
        // Role and refresh are checked apart because they can differ: with the remote tab the role
        // is still 1, but there is neither timer nor matrix.
        EXPECT_EQ(controller->rolTerminal(), c.role) << label.toStdString();
        EXPECT_EQ(controller->timerPeriod(DisplayTimer::Refresh), c.period) << label.toStdString();
        EXPECT_EQ(controller->liveRefresh().GdRed().size(), c.matrix ? 3u : 0u) << label.toStdString();
    }
}

TEST_F(DisplayRefreshTest, ClosingStopsTheRefreshAndLoadingAgainRestartsIt)
{
    setting("Actualitzar", QStringLiteral("1"));
    reload();
    ASSERT_EQ(controller->timerPeriod(DisplayTimer::Refresh), 5000);
    controller->unload();
    EXPECT_EQ(controller->timerPeriod(DisplayTimer::Refresh), 0);
    // Written while the display is closed. The same controller then loads again and must rebuild
    // its matrix, going from three entries to two, instead of keeping the old one.
    db->exec(QStringLiteral("UPDATE Rot SET Control = 1 WHERE Num = 11"));
    controller->load();
    EXPECT_EQ(controller->timerPeriod(DisplayTimer::Refresh), 5000);
    EXPECT_EQ(controller->liveRefresh().GdRed().size(), 2u) << "the matrix of the new load";
}

TEST_F(DisplayRefreshTest, ANewRoleOnASecondMonitorStopsTheRefresh)
{
    setting("Actualitzar", QStringLiteral("1"));
    reload();
    surface.secondMonitor = true;
    command("");
    EXPECT_EQ(controller->timerPeriod(DisplayTimer::Refresh), 5000) << "same role";
    // The setting changes without a reload; the next command reads it and finds role 2 where the
    // load had found 1. That change stops the timer, although role 2 does refresh when it is
    // loaded afresh.
    setting("Terminal", QStringLiteral("2"));
    command("");
    EXPECT_EQ(controller->rolTerminal(), 2);
    EXPECT_EQ(controller->timerPeriod(DisplayTimer::Refresh), 0);
    setting("Actualitzar", QStringLiteral("0"));
    command("");
    EXPECT_EQ(controller->rolTerminal(), 0);
    EXPECT_TRUE(controller->liveRefresh().GdRed().empty());
}

TEST_F(DisplayRefreshTest, ValidationElsewhereReachesTheScoreboard)
{
    setting("Actualitzar", QStringLiteral("1"));
    reload();
    show(10, 4);
    // The tick is called directly, so the test does not depend on the timer. This first one checks
    // that an unchanged file leaves the gymnast on show alone.
    controller->refreshTick();
    EXPECT_EQ(controller->txNum(), QStringLiteral("10")) << "nothing validated since";
    db->exec(QStringLiteral("UPDATE Rot SET Control = 1, TOTAL = '12.500' WHERE Num = 12 AND Aparell = 4"));
    controller->refreshTick();
    EXPECT_EQ(controller->txNum(), QStringLiteral("12"));
    EXPECT_TRUE(controller->view().board.nom.contains(QStringLiteral("Vila, Carla")));
    ASSERT_TRUE(controller->currentRow());
    EXPECT_EQ(controller->currentRow()->aparell, 4);
}

TEST_F(DisplayRefreshTest, ListsFollowTheOrganizersCategoryAndMarkTheGymnast)
{
    db->exec(QStringLiteral("UPDATE gim SET Total = ' 45.000', RanTot = '1' WHERE Dorsal = 10"));
    // Berta holds rank 1 in her category, so after the tick the highlighted row is expected to be
    // 0, the first of the list.
    db->exec(QStringLiteral("UPDATE gim SET Total = ' 46.000', RanTot = '1' WHERE Dorsal = 11"));
    db->exec(QStringLiteral("UPDATE gim SET Total = ' 44.000', RanTot = '2' WHERE Dorsal = 12"));
    setting("Actualitzar", QStringLiteral("1"));
    reload();
    controller->setListLayout(false, 1);
    remote.chosen = 1;
    command("Cate");
    // F3 is released while Ctrl is down, which leaves the paging running. The assertions below
    // confirm this starting point; without it, the later check that paging stopped would prove
    // nothing.
    controller->keyDown(vk::Ctrl);
    controller->keyUp(vk::F3);
    controller->keyUp(vk::Ctrl);
    ASSERT_EQ(controller->categoryIndex(), 1);
    EXPECT_GT(controller->timerPeriod(DisplayTimer::Paging), 0);

    db->exec(QStringLiteral("UPDATE Rot SET Control = 1 WHERE Num = 11"));
    // The organizer's category differs from the one on show, so the tick has to move the list from
    // entry 1 to entry 2 and write the new choice back to the remote.
    remote.category = QStringLiteral("Infantil");
    // On a second monitor the organizer's thumbnail shows the list where the tick left it.
    surface.secondMonitor = true;
    const int captures = surface.captures;
    controller->refreshTick();
    EXPECT_GT(surface.captures, captures);
    const DisplayView& v = controller->view();
    EXPECT_EQ(v.screen, Screen::Lists);
    EXPECT_EQ(controller->categoryIndex(), 2);
    EXPECT_EQ(remote.chosen, 2);
    EXPECT_EQ(v.lbCate, QStringLiteral("Infantil"));
    ASSERT_TRUE(v.list);
    EXPECT_EQ(v.highlightedRow, 0);
    EXPECT_TRUE(controller->ressaltarActual());
    EXPECT_FALSE(controller->paginacioActiva()) << "a validation stops the paging";
    EXPECT_EQ(controller->timerPeriod(DisplayTimer::Paging), 0);
}

// On an apparatus computer the number typed on the display is not the gymnast the lists follow:
// they follow the category of the organizer's gymnast. Elsewhere, the gymnast shown.
TEST_F(DisplayRefreshTest, OnAnApparatusComputerTheListsFollowTheOrganizersGymnast)
{
    state().OpcioRanquinCat = true;
    state().HiHaJurat = 1;
    state().HiHaOrdrePas = 1;
    state().SeguentNum = 11;
    // Copies each gymnast's category into her rotation rows, so both tables agree on it.
    db->exec(QStringLiteral("UPDATE Rot SET Categoria = (SELECT Categoria FROM gim WHERE Dorsal = Rot.Num)"));
    remote.category = QStringLiteral("Infantil"); // the organizer stands on Berta
    struct Case {
        const char* terminal;
        int role;
        int entry; // Aleví 1, Infantil 2
    };
    const Case cases[] = {{"3", 3, 2}, {"1", 1, 1}, {"2", 2, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.terminal);
        // The refresh has to be on here: with it off the role would be 0 for every terminal.
        setting("Actualitzar", QStringLiteral("1"));
        setting("Terminal", QString::fromLatin1(c.terminal));
        reload();
        ASSERT_EQ(controller->rolTerminal(), c.role);
        controller->activate(); // opens on Berta
        // The operator types Carla (Aleví) on the display.
        type(QStringLiteral("12"));
        controller->character(vk::Enter);
        // Checked for each role: the typed number does reach the board on an apparatus computer
        // too, so a list that stays on Infantil there is not the result of a refused entry.
        ASSERT_EQ(controller->view().board.nom, QStringLiteral("12  Vila, Carla"));
        EXPECT_EQ(controller->categoryIndex(), c.entry);
        EXPECT_EQ(remote.chosen, c.entry);
        EXPECT_EQ(controller->view().lbCate, remote.entries.at(c.entry));
    }
}
