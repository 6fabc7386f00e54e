// The layout editor's general tab: the import of another display database, after which the
// screen on display shows the imported layout at once, and the buttons of the resources and the
// monitor test.

#include "app/message_box_prompter.h"
#include "common/database.h"
#include "common/paths.h"
#include "common/prompter.h"
#include "common/texts.h"
#include "display/display_database.h"
#include "displayeditor/layout_screens.h"
#include "displayeditor/restring_panel.h"
#include "test_support.h"
#include "typed_ahead.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeySequence>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>

using namespace kta;

namespace {

// Stands in for the display: a request from the editor is counted or listed instead of being
// carried out, so a test can tell how often it was asked.
class RecordingDisplay : public LayoutEditorPort {
public:
    Screen screenShown() const override { return screen; }
    void applyStoredScoreboard() override { ++scoreboardApplied; }
    void applyStoredClock() override { ++clockApplied; }
    void leaveWord(CommandWord word) override { words << commandText(word); }
    void refreshThumbnail() override { ++thumbnails; }
    void resourcesChanged() override { ++resourceLists; }
    // Call this before building an editor, because the window picks its page from the screen shown
    // at that time. Zeroing the counters makes an expected count of 1 mean once in this pass.
    void reset(Screen shown)
    {
        screen = shown;
        scoreboardApplied = clockApplied = thumbnails = resourceLists = 0;
        words.clear();
    }

    Screen screen = Screen::Scoreboard;
    int scoreboardApplied = 0, clockApplied = 0, thumbnails = 0, resourceLists = 0;
    QStringList words;
};

class GeneralTabTest : public test::IsolatedTest {
protected:
    void SetUp() override
    {
        IsolatedTest::SetUp();
        // The button captions compared further down are the English ones that language 3 selects.
        Texts::setLanguage(3);
        QDir().mkpath(programFolder());
        createDisplayDatabase(displayDatabasePath());
        // The file brought from elsewhere: its first scoreboard, list and clock rows moved, one
        // picture.
        QDir().mkpath(path(QStringLiteral("usb/Show")));
        createDisplayDatabase(chosen());
        auto db = Database::open(chosen());
        // Only the row with the lowest Id in each table gets 4321, which is the row the grids show
        // first and the queries below read first. "Left" is quoted because LEFT is an SQL keyword.
        for (const char* table : {"Notes", "Crono", "Llistats"})
            db->exec(QStringLiteral("UPDATE ") + Database::quoted(QString::fromLatin1(table)) +
                     QStringLiteral(" SET \"Left\" = 4321 WHERE Id = (SELECT MIN(Id) FROM ") +
                     Database::quoted(QString::fromLatin1(table)) + QLatin1Char(')'));
        // The stored path belongs to another computer, while the picture itself lies beside the
        // chosen database. The import therefore has to find the file there and rewrite the path.
        db->exec(QStringLiteral("INSERT INTO Recursos (Nom, Recurs, Direccio, Tecla) "
                                "VALUES ('Logo', 'Imatge', 'C:\\Show\\logo.jpg', 'L')"));
        // A fatal failure in SetUp makes GoogleTest skip the test body, so no import runs without
        // its picture.
        ASSERT_TRUE(test::writeFile(path(QStringLiteral("usb/Show/logo.jpg")), "logo"));
    }
    QString chosen() const { return path(QStringLiteral("usb/Show/KScreen.mdb")); }
    std::unique_ptr<RestringPanel> editor()
    {
        auto w = std::make_unique<RestringPanel>(display);
        // Replaces the file dialog. The lambda reads `choice` when the button is pressed, not when
        // the window is built, so a test may set it after calling editor(). It holds the fixture's
        // pointer, so the window must not outlive the fixture.
        w->chooseImport = [this](QWidget*) { return choice; };
        return w;
    }
    int firstLeft(LayoutGridModel& grid) { return grid.data(grid.index(0, grid.columnOf(LayoutColumn::Left))).toInt(); }

    RecordingDisplay display;
    QString choice;
};

} // namespace

TEST_F(GeneralTabTest, AnImportShowsTheImportedLayoutOfTheScreenOnDisplay)
{
    for (Screen screen : {Screen::Scoreboard, Screen::Clock, Screen::Lists}) {
        // Each pass starts from a new database, otherwise the 4321 left by the pass before would
        // satisfy the checks. The old file is removed first because QFile::rename does not
        // overwrite.
        createDisplayDatabase(path(QStringLiteral("fresh.mdb")));
        QFile::remove(displayDatabasePath());
        ASSERT_TRUE(QFile::rename(path(QStringLiteral("fresh.mdb")), displayDatabasePath()));
        display.reset(screen);
        auto w = editor();
        choice = chosen();
        prompter.clear();
        // One Yes replaces the layout and the other copies the pictures.
        prompter.script({Answer::Yes, Answer::Yes});
        // click() does nothing on a disabled button, so this separates a disabled button from a
        // failed import.
        ASSERT_TRUE(w->BtImportar->isEnabled());
        w->BtImportar->click();

        EXPECT_EQ(display.resourceLists, 1);
        if (screen == Screen::Scoreboard) {
            EXPECT_EQ(firstLeft(w->scoreboard().grid()), 4321);
            EXPECT_EQ(display.scoreboardApplied, 1);
            EXPECT_EQ(display.thumbnails, 1);
        } else if (screen == Screen::Clock) {
            EXPECT_EQ(firstLeft(w->clock().grid()), 4321);
            EXPECT_EQ(display.clockApplied, 1);
            EXPECT_EQ(display.thumbnails, 1);
        } else {
            // The lists' grids show the imported layout, saved and applied as their own button
            // does, so that OK afterwards keeps it.
            EXPECT_EQ(firstLeft(w->lists().grid()), 4321);
            // The lists have no apply counter here; the display learns of them through a word. The
            // check uses contains because building the editor already leaves a word of its own.
            EXPECT_TRUE(display.words.contains(QStringLiteral("VincOpcionsLlistat")));
            w->BtSortir_Click();
        }
        // What was applied is what was imported.
        auto db = Database::open(displayDatabasePath(), {}, Database::Mode::ReadOnly);
        // Both tables are read whatever screen is on display, since the import brings in the whole
        // database and not just the rows of the page shown.
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT \"Left\" FROM Notes ORDER BY Id LIMIT 1")).toInt(), 4321);
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT \"Left\" FROM Llistats ORDER BY Id LIMIT 1")).toInt(), 4321)
            << static_cast<int>(screen);
        // The row that held C:\Show\logo.jpg now names logo.jpg in the program's Image folder.
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT Direccio FROM Recursos")).toString(),
                  programFolder() + QStringLiteral("/Image/logo.jpg"));
        EXPECT_TRUE(QFileInfo::exists(programFolder() + QStringLiteral("/ScreenOld.mdb")));
    }
}

TEST_F(GeneralTabTest, ACancelledOrRefusedImportLeavesTheEditorAsItWas)
{
    struct Case {
        const char* what;
        QString file;
        QList<Answer> answers;
    };
    // The last case answers Yes and must still import nothing, because the file chosen is the one
    // already in use.
    const Case cases[] = {
        {"cancelled", QString(), {}},
        {"No to the question", chosen(), {Answer::No}},
        {"the program's own file", displayDatabasePath(), {Answer::Yes}},
    };
    for (const Case& c : cases) {
        display.reset(Screen::Scoreboard);
        auto w = editor();
        choice = c.file;
        prompter.clear();
        prompter.script(c.answers);
        w->BtImportar_Click();
        EXPECT_NE(firstLeft(w->scoreboard().grid()), 4321) << c.what;
        EXPECT_EQ(display.scoreboardApplied, 0) << c.what;
        EXPECT_EQ(display.resourceLists, 0) << c.what;
        EXPECT_FALSE(QFileInfo::exists(programFolder() + QStringLiteral("/ScreenOld.mdb"))) << c.what;
    }
}

// The import's questions (replace the layout? copy the pictures?) stand over the editor, also
// when the file dialog closes and the desktop has made no window active yet: a box without a
// window under it went behind the editor, which sat there blocked with no question in sight.
TEST_F(GeneralTabTest, TheImportQuestionsStandOverTheEditor)
{
    for (bool activeAgain : {false, true}) {
        SCOPED_TRACE(activeAgain ? "the editor active again" : "no window active");
        QFile::remove(programFolder() + QStringLiteral("/ScreenOld.mdb"));
        display.reset(Screen::Scoreboard);
        auto w = editor();
        // Qt applies a change of modality only when the window is next shown, so this comes before
        // shownActive.
        w->setWindowModality(Qt::ApplicationModal);
        ASSERT_TRUE(test::shownActive(w.get()));
        RestringPanel* shown = w.get();
        w->chooseImport = [this, activeAgain, shown](QWidget*) {
            // With nullptr no window is active when the questions come, so a parent taken from the
            // active window would be missing.
            QApplication::setActiveWindow(activeAgain ? static_cast<QWidget*>(shown) : nullptr);
            return chosen();
        };
        // The scripted prompter opens no window, and a parent can only be checked on a real
        // message box.
        MessageBoxPrompter real;
        PrompterScope scope(real);
        QList<QWidget*> parents;
        // A QPointer turns null when its box is destroyed, so a second box created at the same
        // address is not mistaken for the first.
        QPointer<QMessageBox> last;
        QTimer answer;
        answer.setInterval(10);
        // Each question blocks inside click() in its own event loop, so the answers have to come
        // from a timer. A tick is ignored while the modal window is the editor itself, a box
        // already answered or one not yet visible.
        QObject::connect(&answer, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || box == last || !box->isVisible())
                return;
            last = box;
            // Noted before the click, which closes the box.
            parents << box->parentWidget();
            box->button(QMessageBox::Yes)->click();
        });
        answer.start();
        // If a question is still open after five seconds it is rejected, so the test fails on its
        // checks instead of hanging.
        QTimer::singleShot(5000, [] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget()))
                box->reject();
        });
        w->BtImportar->click();
        answer.stop();
        // Two entries mean two questions, each with the editor as parent. The extra parentheses
        // keep the macro from splitting the list at its comma.
        EXPECT_EQ(parents, (QList<QWidget*>{shown, shown}));
        EXPECT_EQ(display.scoreboardApplied, 1);
        w->hide();
    }
}

TEST_F(GeneralTabTest, TheResourcesAndTheMonitorTestOpenOverTheEditor)
{
    auto w = editor();
    // Comparing with a list of one entry checks both the parent passed and that the hook ran
    // exactly once.
    QList<QWidget*> resources, monitors;
    w->showResources = [&](QWidget* parent) { resources << parent; };
    w->showMonitorTest = [&](QWidget* parent) { monitors << parent; };
    ASSERT_TRUE(w->BtVideo->isEnabled());
    ASSERT_TRUE(w->BtTest->isEnabled());
    EXPECT_EQ(w->BtVideo->text(), QStringLiteral("Pictures, Video ..."));
    EXPECT_EQ(w->BtTest->text(), QStringLiteral("Test Monitors"));
    w->BtVideo->click();
    w->BtTest->click();
    EXPECT_EQ(resources, QList<QWidget*>{w.get()});
    EXPECT_EQ(monitors, QList<QWidget*>{w.get()});
}

// The scoreboard's two pages share their access key, and the editor hides the one of the screen
// not on display: the key turns to the page shown at every press, never to the hidden one.
TEST_F(GeneralTabTest, TheScoreboardPageNotOnDisplayTakesNoAccessKey)
{
    for (int language : {1, 3}) {
        Texts::setLanguage(language);
        for (Screen screen : {Screen::Scoreboard, Screen::Lists}) {
            // The trace number joins both loops: language 3 gives 30 plus the screen's value.
            SCOPED_TRACE(language * 10 + static_cast<int>(screen));
            display.reset(screen);
            auto w = editor();
            ASSERT_TRUE(test::shownActive(w.get()));
            const int shown = screen == Screen::Scoreboard ? 1 : 2;
            // Pages 1 and 2 add up to 3, so 3 - 1 = 2 and 3 - 2 = 1 give the other page.
            const int hidden = 3 - shown;
            ASSERT_TRUE(w->TbOpcions->isTabVisible(shown));
            ASSERT_FALSE(w->TbOpcions->isTabVisible(hidden));
            const QKeySequence key = QKeySequence::mnemonic(w->TbOpcions->tabText(hidden));
            // The presses prove something only if both captions really share the key, so a
            // difference stops the test here.
            ASSERT_EQ(key, QKeySequence::mnemonic(w->TbOpcions->tabText(shown)));
            // Qt passes an ambiguous shortcut to its holders in turn, so a single press could
            // reach the right page by chance. Going back to page 0 makes every press turn the page
            // itself.
            for (int press = 0; press < 3; ++press) {
                w->TbOpcions->setCurrentIndex(0);
                test::TypedAhead typed;
                // The mnemonic is a single combination, split here into its letter and its
                // modifier.
                typed.key(key[0].key(), key[0].keyboardModifiers());
                typed.arrive();
                EXPECT_EQ(w->TbOpcions->currentIndex(), shown) << press;
            }
            w->hide();
        }
    }
}
