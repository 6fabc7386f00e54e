// Opening from the main window: the file becomes the open file with its title in the
// caption, its menus and its place in the recent-files list; a missing recent file leaves.

#include "app/open_file.h"
#include "app/recent_files.h"
#include "app/shell_hooks.h"
#include "common/database.h"
#include "common/databases.h"
#include "common/program_state.h"
#include "common/settings.h"
#include "common/texts.h"
#include "open_file_fixtures.h"
#include "shell/main_window.h"
#include "shell/opening_commands.h"
#include "shell/shell_windows.h"
#include "test_support.h"

#include <QAction>

using namespace kta;
using namespace kta::test;

namespace {

class OpeningMenuTest : public IsolatedTest {
protected:
    void SetUp() override
    {
        IsolatedTest::SetUp();
        copyProgramFiles(QStringLiteral(QUORIX_SHIPPED_DIR));
        resetState();
        shellHooks() = ShellHooks{};
        shellWindows() = ShellWindows{};
        shellWindows().countCondition = selectedGymnastsCondition;
        addOpeningCommands(shellWindows());
        Settings::set(QStringLiteral("Preferencies"), QStringLiteral("Idioma"), QStringLiteral("1"));
    }
    void TearDown() override
    {
        shellHooks() = ShellHooks{};
        shellWindows() = ShellWindows{};
        resetState();
        Texts::setLanguage(1);
        IsolatedTest::TearDown();
    }

    QString templateCompetition(const QString& name, const QString& title)
    {
        const QString p = path(name);
        createDatabase(DatabaseKind::Competition, p);
        Database::open(p)->exec(QStringLiteral("UPDATE Dades SET Titol = ?"), {title});
        addGymnast(p, 10, QStringLiteral("Puig, Anna"));
        return p;
    }
};

TEST_F(OpeningMenuTest, AnOpenedCompetitionShowsItsTitleMenusAndRecentEntry)
{
    const QString p = templateCompetition(QStringLiteral("Copa.mdb"), QStringLiteral("Copa Catalana"));
    MDIForm1 w;
    w.load();
    EXPECT_FALSE(w.menuItem(QStringLiteral("MnuEditarTitol"))->isEnabled());

    const OpenOutcome out = OBRIRCOMPETICIO(p, OpenMode::Normal, state(), mainWindowOpenHooks(w));

    ASSERT_EQ(out.status, OpenStatus::Opened) << (prompter.asked().isEmpty() ? std::string()
                                                                           : prompter.asked().last().text.toStdString());
    EXPECT_TRUE(w.windowTitle().startsWith(QStringLiteral("Quorix KTA - [")));
    EXPECT_TRUE(w.windowTitle().contains(QStringLiteral("Copa Catalana"), Qt::CaseInsensitive));
    EXPECT_TRUE(w.menuItem(QStringLiteral("MnuEditarTitol"))->isEnabled());
    ASSERT_FALSE(w.recentFiles().entries().isEmpty());
    EXPECT_EQ(w.recentFiles().path(0), p);
    // Stored at once: a run that never closes (a crash) still finds it at the next start.
    EXPECT_EQ(Settings::get(QStringLiteral("StartUp"), QStringLiteral("Fitxer0")), QStringLiteral("&1 ") + p);
    EXPECT_EQ(RecentFiles::load().entries(), w.recentFiles().entries());
}

TEST_F(OpeningMenuTest, TheRecentListReopensAFileAndDropsAMissingOne)
{
    const QString first = templateCompetition(QStringLiteral("Primera.mdb"), QStringLiteral("Primera"));
    const QString second = templateCompetition(QStringLiteral("Segona.mdb"), QStringLiteral("Segona"));
    const QString gone = path(QStringLiteral("Esborrada.mdb"));
    Settings::set(QStringLiteral("StartUp"), QStringLiteral("Fitxer0"), QStringLiteral("&1 ") + gone);
    Settings::set(QStringLiteral("StartUp"), QStringLiteral("Fitxer1"), QStringLiteral("&2 ") + second);
    Settings::set(QStringLiteral("StartUp"), QStringLiteral("Fitxer2"), QStringLiteral("&3 ") + first);
    MDIForm1 w;
    w.load();
    ASSERT_EQ(w.recentFiles().entries().size(), 3);

    // Entry 3 reopens: it moves to the top and the file is open.
    shellWindows().reopenRecent(&w, 2);
    EXPECT_EQ(state().FitxerCompeticio, first);
    EXPECT_TRUE(w.windowTitle().contains(QStringLiteral("Primera"), Qt::CaseInsensitive));
    EXPECT_EQ(w.recentFiles().path(0), first);
    EXPECT_EQ(w.recentFiles().path(1), gone);

    // The missing file is reported, leaves the list, and the open file stays open.
    prompter.clear();
    shellWindows().reopenRecent(&w, 1);
    ASSERT_EQ(prompter.asked().size(), 1);
    EXPECT_EQ(prompter.asked()[0].title, Texts::get(46));
    EXPECT_EQ(state().FitxerCompeticio, first);
    EXPECT_EQ(w.recentFiles().entries().size(), 2);
    EXPECT_EQ(w.recentFiles().path(0), first);
    EXPECT_EQ(w.recentFiles().path(1), second);
    // Each change of the list is stored as it happens, without waiting for the shutdown.
    EXPECT_EQ(RecentFiles::load().entries(), w.recentFiles().entries());
    EXPECT_EQ(Settings::get(QStringLiteral("StartUp"), QStringLiteral("Fitxer2")), QString());
}

} // namespace
