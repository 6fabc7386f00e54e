// Opening from the main window: the file becomes the open file with its title in the
// caption, its menus and its place in the recent-files list; a missing recent file leaves.

#include "app/app_texts.h"
#include "app/image_picker.h"
#include "app/message_box_prompter.h"
#include "app/open_file.h"
#include "app/own_club.h"
#include "app/recent_files.h"
#include "app/shell_hooks.h"
#include "common/common_texts.h"
#include "common/database.h"
#include "common/databases.h"
#include "common/program_state.h"
#include "common/settings.h"
#include "common/shared_competition.h"
#include "common/texts.h"
#include "inscription/inscription_hooks.h"
#include "inscription/inscription_window.h"
#include "main/inscription_wiring.h"
#include "masterlists/masterlists_hooks.h"
#include "message_boxes.h"
#include "open_file_fixtures.h"
#include "pg_cluster.h"
#include "shell/main_window.h"
#include "shell/opening_commands.h"
#include "shell/shell_windows.h"
#include "test_support.h"
#include "typed_ahead.h"

#include <QAbstractButton>
#include <QAbstractEventDispatcher>
#include <QDialog>
#include <QFileDialog>
#include <QAction>
#include <QMessageBox>
#include <QDir>
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QFileInfo>
#include <algorithm>
#include <functional>
#include <memory>
#ifdef QUORIX_HAVE_XCB
#include <xcb/xcb.h>
#endif

using namespace kta;
using namespace kta::test;

namespace {

// A fixture that takes the write of a file or folder away while it lives, held whatever its type.
using WriteGuard = std::unique_ptr<void, void (*)(void*)>;
template <typename Fixture>
WriteGuard writeGuard(Fixture* made)
{
    return WriteGuard(made, [](void* g) { delete static_cast<Fixture*>(g); });
}
// How a case takes the write away from a competition file.
using TakeWriteAway = std::function<WriteGuard(const QString& file)>;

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

    // A competition whose validation was cut off by a kill, with a page of its table of tables
    // damaged as well (a disk that failed at the same moment).
    static void killedInAWriteAndDamaged(const QString& p)
    {
        createDatabase(DatabaseKind::Competition, p);
        ASSERT_TRUE(killInTheMiddleOfAWrite(p, QStringLiteral(INTERRUPTED_WRITE_WORKER)));
        const int page = firstSchemaChildPage(p);
        ASSERT_GT(page, 1) << "the competition's tables need more than one page to be listed";
        ASSERT_FALSE(journalPages(p).contains(page)) << "undoing the write must not put the damaged page back";
        const int size = headerPageSize(p);
        ASSERT_TRUE(overwrite(p, qint64(page - 1) * size, QByteArray(size, char(0xff))));
    }

    // The File menu's entry of a recent file.
    static QAction* recentEntry(MDIForm1& w, const QString& file)
    {
        for (int i = 0; i < w.recentFiles().entries().size(); ++i)
            if (w.recentFiles().path(i) == file)
                return w.findChild<QAction*>(QStringLiteral("MnuFitxerInsert%1").arg(i));
        return nullptr;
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

// Files of older programs opened from the main window: a withdrawals table made without its
// team mark opens and gets it from the upgrade, whatever version it was made at; a stored version
// below the oldest is refused untouched, said in the user's language like a newer one.
TEST_F(OpeningMenuTest, OldFilesOpenUpgradedOrAreRefusedInTheUsersLanguage)
{
    struct Case {
        int versio;
        const char* change; // made to the file written at that version (the oldest below it)
        bool opens;
        int stoppedAt = 0; // the version a step that failed left it at (0: refused before any step)
    };
    const Case cases[] = {
        {12, "ALTER TABLE Baixes DROP COLUMN NoEquip", true},
        {6, "ALTER TABLE Baixes DROP COLUMN NoEquip", true},
        {0, "UPDATE Dades SET Versio = 0", false},
        {-3, "UPDATE Dades SET Versio = -3", false},
        // The judges' seats cannot be rewritten (the file refuses it): the step stops there.
        {27, "CREATE TRIGGER seats BEFORE UPDATE ON Jutges BEGIN SELECT RAISE(ABORT, 'seats refused'); END", false, 28},
    };
    shellWindows().ownClubIncomplete = [] { return false; };
    for (const int language : {1, 3}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << "language " << language << ", version " << c.versio);
            resetState();
            Settings::set(QStringLiteral("Preferencies"), QStringLiteral("Idioma"), QString::number(language));
            state().setLanguage(language);
            prompter.clear();
            DadesFixture fixture;
            fixture.versio = std::max(c.versio, 1);
            const QString name = QStringLiteral("Antiga%1.mdb").arg(c.versio + 10);
            const QString p = path(name);
            writeCompetitionFile(p, fixture);
            {
                auto db = Database::open(p);
                db->exec(QString::fromLatin1(c.change));
                if (c.stoppedAt)
                    db->exec(QStringLiteral("INSERT INTO Jutges (NumJut, NumAparell) VALUES ('E-1', 1)"));
                if (db->hasTable(QStringLiteral("Baixes")))
                    db->exec(QStringLiteral("INSERT INTO Baixes (cognoms, dorsal) VALUES ('Roca, Bea', 9)"));
            }
            const QByteArray before = contents(p);
            MDIForm1 w;
            w.load();

            const OpenOutcome out = OBRIRCOMPETICIO(p, OpenMode::Normal, state(), mainWindowOpenHooks(w));

            if (c.opens) {
                ASSERT_EQ(out.status, OpenStatus::Opened)
                    << (prompter.asked().isEmpty() ? std::string() : prompter.asked().last().text.toStdString());
                EXPECT_EQ(state().FitxerCompeticio, p);
                auto db = Database::open(p);
                EXPECT_EQ(db->scalar(QStringLiteral("SELECT Versio FROM Dades")).toInt(), currentVersion(DatabaseKind::Competition));
                EXPECT_TRUE(db->hasColumn(QStringLiteral("Baixes"), QStringLiteral("NoEquip")));
                EXPECT_TRUE(db->hasColumn(QStringLiteral("Baixes"), QStringLiteral("Institucio")));
                EXPECT_EQ(db->scalar(QStringLiteral("SELECT count(*) FROM Baixes WHERE cognoms = 'Roca, Bea' AND dorsal = 9")).toInt(), 1);
                continue;
            }
            ASSERT_EQ(prompter.asked().size(), 1);
            EXPECT_EQ(prompter.asked()[0].kind, PromptKind::Error);
            EXPECT_FALSE(state().hasOpenFile());
            if (c.stoppedAt) {
                // Told in the user's words only; the engine's go to the error log.
                EXPECT_EQ(out.status, OpenStatus::Failed);
                EXPECT_EQ(prompter.asked()[0].text, Texts::get(appText::FileStructureNotUpgraded, language).arg(c.stoppedAt));
                EXPECT_EQ(Database::open(p)->scalar(QStringLiteral("SELECT Versio FROM Dades")).toInt(), c.stoppedAt);
                continue;
            }
            EXPECT_EQ(out.status, OpenStatus::Refused);
            EXPECT_EQ(prompter.asked()[0].text, Texts::get(appText::UnknownVersion, language).arg(name).arg(c.versio));
            EXPECT_EQ(contents(p), before);
        }
    }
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

// A folder whose name holds "&" is listed in the File menu as it is written (the menu took a
// single "&" for an access-key mark and dropped it, and showed "&&" as one "&"); the entry's digit
// stays its access key and reopens the file, and the stored entry keeps its text.
TEST_F(OpeningMenuTest, ARecentPathWithAnAmpersandIsListedAsWrittenAndOpensByItsDigit)
{
    const char* const folders[] = {"R&D", "&Quorix 2026", "Sala && Zona"};
    shellWindows().ownClubIncomplete = [] { return false; };
    int n = 0;
    for (const int language : {1, 3}) {
        for (const char* name : folders) {
            SCOPED_TRACE(testing::Message() << name << " in language " << language);
            resetState();
            Texts::setLanguage(language);
            state().setLanguage(language);
            Settings::set(QStringLiteral("Preferencies"), QStringLiteral("Idioma"), QString::number(language));
            const QString folder = QString::fromUtf8(name) + QString::number(++n);
            ASSERT_TRUE(QDir().mkpath(path(folder)));
            const QString p = templateCompetition(folder + QStringLiteral("/Prova.mdb"), QStringLiteral("Prova"));
            const QString stored = QStringLiteral("&1 ") + p;
            Settings::set(QStringLiteral("StartUp"), QStringLiteral("Fitxer0"), stored);
            MDIForm1 w;
            w.load();
            ASSERT_TRUE(shownActive(&w));
            auto* entry = w.findChild<QAction*>(QStringLiteral("MnuFitxerInsert0"));
            ASSERT_NE(entry, nullptr);
            EXPECT_EQ(shownCaption(entry->text()).toStdString(), (QStringLiteral("1 ") + p).toStdString());

            TypedAhead digit;
            digit.key(Qt::Key_F, Qt::AltModifier);
            digit.key(Qt::Key_1);
            digit.arrive();
            EXPECT_EQ(state().FitxerCompeticio.toStdString(), p.toStdString());
            EXPECT_EQ(Settings::get(QStringLiteral("StartUp"), QStringLiteral("Fitxer0")).toStdString(), stored.toStdString());
            entry = w.findChild<QAction*>(QStringLiteral("MnuFitxerInsert0"));
            ASSERT_NE(entry, nullptr);
            EXPECT_EQ(shownCaption(entry->text()).toStdString(), (QStringLiteral("1 ") + p).toStdString());
            while (QWidget* popup = QApplication::activePopupWidget())
                popup->close();
        }
    }
}

// A competition whose validation was cut off by a kill, with a page of its table of tables
// damaged as well (a disk that failed at the same moment): the first opening from the recent
// list undoes the cut-off write and then finds the file damaged. It offers the repair at once
// (the file is not "in use" on another computer), and the repair opens it.
TEST_F(OpeningMenuTest, AFileKilledInAWriteAndDamagedIsOfferedTheRepairAtTheFirstOpening)
{
    const QString p = path(QStringLiteral("Tallada.mdb"));
    ASSERT_NO_FATAL_FAILURE(killedInAWriteAndDamaged(p));
    Settings::set(QStringLiteral("StartUp"), QStringLiteral("Fitxer0"), QStringLiteral("&1 ") + p);
    MDIForm1 w;
    w.load();
    ASSERT_EQ(w.recentFiles().entries().size(), 1);
    prompter.clear();
    prompter.script({Answer::Ok, Answer::Ok});

    auto* entry = w.findChild<QAction*>(QStringLiteral("MnuFitxerInsert0"));
    ASSERT_NE(entry, nullptr);
    entry->trigger();

    ASSERT_FALSE(prompter.asked().isEmpty());
    EXPECT_EQ(prompter.asked()[0].title, Texts::get(appText::TitleRepair)) << prompter.asked()[0].text.toStdString();
    EXPECT_TRUE(prompter.asked()[0].text.contains(Texts::get(appText::RepairQuestion)))
        << prompter.asked()[0].text.toStdString();
    for (const auto& asked : prompter.asked())
        EXPECT_FALSE(asked.text.contains(Texts::get(appText::InUse))) << asked.text.toStdString();
    EXPECT_EQ(state().FitxerCompeticio, p);
    EXPECT_FALSE(QFileInfo::exists(p + QStringLiteral("-journal")));
}

// The repair is offered as an error: the box the operator sees carries the error icon, OK and
// Cancel; Cancel leaves the file as it is and opens nothing.
TEST_F(OpeningMenuTest, TheRepairIsOfferedWithTheErrorIcon)
{
    const QString p = path(QStringLiteral("Malmesa.mdb"));
    ASSERT_NO_FATAL_FAILURE(killedInAWriteAndDamaged(p));
    Settings::set(QStringLiteral("StartUp"), QStringLiteral("Fitxer0"), QStringLiteral("&1 ") + p);
    MDIForm1 w;
    w.load();
    MessageBoxPrompter real;
    PrompterScope scope(real);
    QStringList titles;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    test::BoxWatch watch([&](QMessageBox* box) {
        if (titles.isEmpty()) {
            icon = box->icon();
            buttons = box->standardButtons();
        }
        titles << box->windowTitle();
        if (QAbstractButton* cancel = box->button(QMessageBox::Cancel))
            cancel->click();
        else
            box->accept();
    });
    auto* entry = w.findChild<QAction*>(QStringLiteral("MnuFitxerInsert0"));
    ASSERT_NE(entry, nullptr);
    entry->trigger();
    ASSERT_FALSE(titles.isEmpty());
    EXPECT_EQ(titles.first(), Texts::get(appText::TitleRepair));
    EXPECT_EQ(icon, QMessageBox::Critical);
    EXPECT_EQ(buttons, QMessageBox::Ok | QMessageBox::Cancel);
    EXPECT_NE(state().FitxerCompeticio, p);
}

// The same file where this computer may not write what undoing its cut-off write writes: its
// folder (a share mounted read-only), or the journal beside it (its mode changed, or it belongs to
// another user) while the folder and the file can be written. The opening names what cannot be
// written, not another computer, and leaves the file and its journal exactly as they were; once
// it can be written, the first opening offers the repair.
TEST_F(OpeningMenuTest, AFileWhoseCutOffWriteCannotBeUndoneIsLeftAsItIsAndWhatCannotBeWrittenNamed)
{
    const struct {
        const char* what;
        TakeWriteAway unwritable;
        int text;
        QString named; // what the message names, from the file's folder
    } cases[] = {
        {"the folder", [](const QString& f) { return writeGuard(new ReadOnlyFolder(QFileInfo(f).absolutePath())); },
         appText::FolderNotWritable, {}},
        {"the journal, its mode made read-only",
         [](const QString& f) { return writeGuard(new UnwritableJournal(f, UnwritableJournal::Why::ReadOnlyMode)); },
         appText::JournalNotWritable, QStringLiteral("/Tallada.mdb-journal")},
        {"the journal, owned by another user",
         [](const QString& f) { return writeGuard(new UnwritableJournal(f, UnwritableJournal::Why::OtherOwner)); },
         appText::JournalNotWritable, QStringLiteral("/Tallada.mdb-journal")},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        resetState();
        const QString folder = path(QStringLiteral("Compartida%1").arg(++n));
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString p = folder + QStringLiteral("/Tallada.mdb");
        ASSERT_NO_FATAL_FAILURE(killedInAWriteAndDamaged(p));
        const QByteArray file = contents(p);
        const QByteArray journal = contents(p + QStringLiteral("-journal"));
        ASSERT_FALSE(journal.isEmpty());
        Settings::set(QStringLiteral("StartUp"), QStringLiteral("Fitxer0"), QStringLiteral("&1 ") + p);
        MDIForm1 w;
        w.load();
        auto* entry = w.findChild<QAction*>(QStringLiteral("MnuFitxerInsert0"));
        ASSERT_NE(entry, nullptr);
        for (const int language : {1, 3}) {
            SCOPED_TRACE(language);
            Texts::setLanguage(language);
            state().setLanguage(language);
            prompter.clear();
            {
                const WriteGuard unwritable = c.unwritable(p);
                entry->trigger();
            }
            ASSERT_EQ(prompter.asked().size(), 1);
            EXPECT_EQ(prompter.asked()[0].title, Texts::get(appText::TitleOpenFile));
            EXPECT_EQ(prompter.asked()[0].text, Texts::get(c.text).arg(QDir::toNativeSeparators(folder + c.named)));
            EXPECT_NE(state().FitxerCompeticio, p);
            EXPECT_EQ(contents(p), file) << "the file was changed";
            EXPECT_EQ(contents(p + QStringLiteral("-journal")), journal) << "the journal was changed";
            EXPECT_EQ(QDir(folder).entryList(QDir::Files | QDir::Hidden),
                      (QStringList{QStringLiteral("Tallada.mdb"), QStringLiteral("Tallada.mdb-journal")}));
        }

        // Writable again: the repair is offered at once.
        prompter.clear();
        prompter.script({Answer::Ok, Answer::Ok});
        entry->trigger();
        ASSERT_FALSE(prompter.asked().isEmpty());
        EXPECT_EQ(prompter.asked()[0].title, Texts::get(appText::TitleRepair)) << prompter.asked()[0].text.toStdString();
        EXPECT_EQ(state().FitxerCompeticio, p);
    }
}

// A competition that this computer may not write (the file read-only, or its folder) is not
// opened, from the File menu's list as from the open dialog: it opened without a word, and every
// change made in it afterwards was lost with the engine's own words. The user is told what cannot
// be written, in the user's language; the open file stays open and the file is left as it was. A
// competition chosen to copy from is only read, and is chosen as before.
TEST_F(OpeningMenuTest, ACompetitionThatCannotBeWrittenIsNotOpenedAndWhatCannotBeWrittenNamed)
{
    const struct {
        const char* what;
        TakeWriteAway unwritable;
        int text;
        bool namesTheFile; // the file itself, else its folder
    } cases[] = {
        {"the file", [](const QString& f) { return writeGuard(new ReadOnlyFile(f)); }, appText::OpenFileReadOnly, true},
        {"the folder", [](const QString& f) { return writeGuard(new ReadOnlyFolder(QFileInfo(f).absolutePath())); },
         appText::OpenFolderReadOnly, false},
    };
    shellWindows().ownClubIncomplete = [] { return false; };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        resetState();
        const QString open = templateCompetition(QStringLiteral("Oberta%1.mdb").arg(++n), QStringLiteral("Oberta"));
        const QString folder = path(QStringLiteral("Lectura%1").arg(n));
        ASSERT_TRUE(QDir().mkpath(folder));
        const QString p = folder + QStringLiteral("/Lliga.mdb");
        createDatabase(DatabaseKind::Competition, p);
        addGymnast(p, 10, QStringLiteral("Puig, Anna"));
        Database::open(p)->exec(QStringLiteral("INSERT INTO gim (Dorsal, cognoms) VALUES (11, '')"));
        const QByteArray before = contents(p);
        const QString named = QDir::toNativeSeparators(c.namesTheFile ? p : folder);
        Settings::set(QStringLiteral("StartUp"), QStringLiteral("Fitxer0"), QStringLiteral("&1 ") + p);
        MDIForm1 w;
        w.load();
        ASSERT_EQ(OBRIRCOMPETICIO(open, OpenMode::Normal, state(), mainWindowOpenHooks(w)).status, OpenStatus::Opened);
        const auto entryOf = [&w](const QString& file) { return recentEntry(w, file); };
        for (const int language : {1, 3}) {
            SCOPED_TRACE(language);
            Texts::setLanguage(language);
            state().setLanguage(language);
            const auto refused = [&](const char* how) {
                SCOPED_TRACE(how);
                ASSERT_EQ(prompter.asked().size(), 1);
                EXPECT_EQ(prompter.asked()[0].kind, PromptKind::Error);
                EXPECT_EQ(prompter.asked()[0].title, Texts::get(appText::TitleOpenFile));
                EXPECT_EQ(prompter.asked()[0].text, Texts::get(c.text).arg(named));
                EXPECT_EQ(state().FitxerCompeticio, open);
                EXPECT_TRUE(w.windowTitle().contains(QStringLiteral("Oberta"), Qt::CaseInsensitive));
                EXPECT_EQ(contents(p), before) << "the file was changed";
            };

            prompter.clear();
            {
                QAction* entry = entryOf(p);
                ASSERT_NE(entry, nullptr);
                const WriteGuard unwritable = c.unwritable(p);
                entry->trigger();
            }
            refused("the recent-files list");

            prompter.clear();
            {
                const WriteGuard unwritable = c.unwritable(p);
                OBRIRCOMPETICIO(p, OpenMode::Normal, state(), mainWindowOpenHooks(w));
            }
            refused("the open dialog");

            prompter.clear();
            OpenOutcome copy;
            {
                const WriteGuard unwritable = c.unwritable(p);
                copy = OBRIRCOMPETICIO(p, OpenMode::Copy, state(), mainWindowOpenHooks(w));
            }
            EXPECT_EQ(copy.status, OpenStatus::Chosen);
            EXPECT_TRUE(prompter.asked().isEmpty());
        }

        // Writable again: it opens, and its nameless row is cleaned up as every opening does.
        prompter.clear();
        ASSERT_EQ(OBRIRCOMPETICIO(p, OpenMode::Normal, state(), mainWindowOpenHooks(w)).status, OpenStatus::Opened);
        EXPECT_EQ(state().FitxerCompeticio, p);
        EXPECT_EQ(Database::open(p)->scalar(QStringLiteral("SELECT count(*) FROM gim")).toInt(), 1);
    }
}

// The main window's first showing asks for the own club until the club has both its name and
// its logo; the own-club window is the real one, closed with Escape once it is up.
TEST_F(OpeningMenuTest, TheFirstShowingAsksForTheOwnClubUntilItHasANameAndALogo)
{
    QImage logo(6, 4, QImage::Format_RGB32);
    logo.fill(Qt::red);
    const struct {
        const char* name;
        bool logo;
        bool asked;
    } cases[] = {{"", false, true}, {"Club Gimnàstic Egara", false, true}, {"", true, true},
                 {"Club Gimnàstic Egara", true, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.name) + (c.logo ? " with a logo" : " without a logo"));
        {
            auto general = Database::open(programFolder() + QStringLiteral("/General.mdb"));
            general->exec(QStringLiteral("UPDATE \"El Meu Equip\" SET club = ?, Fotos = ?"),
                          {QString::fromUtf8(c.name), c.logo ? QVariant(pictureBytes(logo)) : QVariant(QByteArray())});
        }
        QString shown;
        QTimer closer;
        closer.setInterval(10);
        QObject::connect(&closer, &QTimer::timeout, [&] {
            if (QWidget* modal = QApplication::activeModalWidget(); modal && shown.isEmpty()) {
                shown = modal->objectName();
                QTest::keyClick(modal, Qt::Key_Escape);
            }
        });
        closer.start();
        {
            MDIForm1 w;
            w.load();
            w.show();
            QTest::qWait(300);
        }
        closer.stop();
        EXPECT_EQ(shown, c.asked ? QStringLiteral("MeuEquip") : QString());
    }
}

// Keys typed as soon as the main window shows, before the own-club window that its first showing
// opens is up (a user going on at once from the language page, or from the question about the
// automatic refresh): they were typed for that window, and are what it stores when the Escape
// typed with them closes it.
TEST_F(OpeningMenuTest, KeysTypedBeforeTheOwnClubWindowOfTheFirstShowingAreTypedIntoIt)
{
    for (const bool refreshQuestion : {false, true}) {
        SCOPED_TRACE(refreshQuestion ? "after the refresh question" : "no question");
        {
            auto general = Database::open(programFolder() + QStringLiteral("/General.mdb"));
            general->exec(QStringLiteral("DELETE FROM \"El Meu Equip\""));
        }
        Settings::set(QStringLiteral("LlistatCompe"), QStringLiteral("Actualitzar"),
                      refreshQuestion ? QStringLiteral("1") : QStringLiteral("0"));
        prompter.clear();
        prompter.script({Answer::Ok});
        // Should the keys go astray, the window left waiting is closed so that the test ends.
        QTimer rescue;
        rescue.setSingleShot(true);
        rescue.setInterval(5000);
        QObject::connect(&rescue, &QTimer::timeout, [] {
            if (auto* modal = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                modal->reject();
        });
        rescue.start();
        {
            MDIForm1 w;
            w.load();
            w.show();
            // The desktop makes the shown window the active one, and the keys are typed into it
            // before the program has taken any of them.
            QWindowSystemInterface::handleWindowActivated<QWindowSystemInterface::SynchronousDelivery>(
                w.windowHandle());
            DesktopKeys typed(w.windowHandle());
            typed.type(QStringLiteral("42"));
            typed.key(Qt::Key_Return);
            typed.type(QStringLiteral("Club Nou"));
            typed.key(Qt::Key_Tab);
            typed.key(Qt::Key_Escape);
            DesktopKeys::arrive();
        }
        rescue.stop();
        EXPECT_EQ(prompter.asked().size(), refreshQuestion ? 1 : 0);
        auto general = Database::open(programFolder() + QStringLiteral("/General.mdb"));
        const OwnClubRecord club = loadOwnClub(*general);
        EXPECT_EQ(club.values[0], QStringLiteral("42"));
        EXPECT_EQ(club.values[1], QStringLiteral("Club Nou"));
    }
}

// A file name typed into the open dialog and Enter pressed in its completion list, then at once a

// A prompter that notes what the inscription window names at the moment of each question.
class InscriptionTargetAtQuestion : public ScriptedPrompter {
public:
    Answer yesNo(const QString& title, const QString& text, Answer defaultAnswer) override
    {
        if (window) {
            name = window->LbCompe->text();
            folder = window->LbPath->text();
            inscribeEnabled = window->BtInscriure->isEnabled();
        }
        return ScriptedPrompter::yesNo(title, text, defaultAnswer);
    }
    IncriureGim* window = nullptr;
    QString name, folder;
    bool inscribeEnabled = false;
};

// "Examinar" of the inscription window, another competition chosen while one is open: the window
// names the chosen file before the program asks whether it becomes the open competition, so that
// "this competition" of the question is the one the user sees. No keeps the open one, Yes opens
// the chosen one; the window keeps naming the chosen file either way.
TEST_F(OpeningMenuTest, TheInscriptionNamesTheChosenCompetitionBeforeAskingWhetherItStaysOpen)
{
    shellWindows().ownClubIncomplete = [] { return false; };
    wireInscription(masterListsHooks(), inscriptionHooks());
    const QString open = templateCompetition(QStringLiteral("Oberta.mdb"), QStringLiteral("Oberta"));
    const QString chosen = templateCompetition(QStringLiteral("Triada.mdb"), QStringLiteral("Triada"));
    auto general = Database::open(QDir(programFolder()).filePath(QStringLiteral("General.mdb")));
    general->exec(QStringLiteral("INSERT INTO Jutges (Jutges, Nom, Cognom1, licencia, Fem) VALUES (?, ?, ?, ?, 1)"),
                  {QStringLiteral("ROS, Marta"), QStringLiteral("Marta"), QStringLiteral("ROS"), 77});
    InscriptionRequest request;
    request.list = ListJudges;
    request.table = QStringLiteral("Jutges");
    request.caption = QStringLiteral("Inscriure a la Competició");
    request.rows = general->select(QStringLiteral("SELECT rowid, * FROM Jutges WHERE licencia = 77"));
    request.codes = {77};
    general.reset();

    const struct {
        Answer answer;
        QString openAfter;
    } cases[] = {{Answer::No, open}, {Answer::Yes, chosen}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.answer == Answer::Yes ? "Yes" : "No");
        MDIForm1 w;
        w.load();
        ASSERT_EQ(OBRIRCOMPETICIO(open, OpenMode::Normal, state(), mainWindowOpenHooks(w)).status, OpenStatus::Opened);
        IncriureGim window(request, &w);
        window.show();
        QApplication::setActiveWindow(&window);
        QApplication::processEvents();
        ASSERT_EQ(window.LbPath->text(), open);

        InscriptionTargetAtQuestion asking;
        asking.window = &window;
        asking.script({c.answer});
        PrompterScope scope(asking);
        QTimer pick;
        QObject::connect(&pick, &QTimer::timeout, &window, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            auto* name = dialog ? dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
            if (!name || !dialog->isVisible())
                return;
            name->setText(chosen);
            QTest::keyClick(name, Qt::Key_Return);
        });
        pick.start(20);
        QTest::mouseClick(window.BtExaminar, Qt::LeftButton);
        pick.stop();

        ASSERT_EQ(asking.asked().size(), 1);
        EXPECT_EQ(asking.asked().first().text, Texts::get(appText::LeaveCompetitionOpen));
        EXPECT_EQ(asking.name, QStringLiteral("TRIADA.MDB"));
        EXPECT_EQ(asking.folder, chosen);
        EXPECT_TRUE(asking.inscribeEnabled);
        EXPECT_EQ(window.LbCompe->text(), QStringLiteral("TRIADA.MDB"));
        EXPECT_EQ(window.LbPath->text(), chosen);
        EXPECT_EQ(state().FitxerCompeticio, c.openAfter);
        window.close();
        resetState();
    }
    inscriptionHooks() = {};
    masterListsHooks() = {};
}

// command's key: the desktop sends that key to the list, which has the keyboard, and the list is
// gone with the dialog by the time the program reads the key, while the desktop has not given the
// main window the activation back yet. The key reaches the main window, where the file just opened
// waits for it, rather than no window at all.
TEST_F(OpeningMenuTest, AKeyTypedAtOnceAfterTheOpenDialogsEnterReachesTheMainWindow)
{
#ifndef QUORIX_HAVE_XCB
    GTEST_SKIP() << "built without X11";
#else
    shellWindows().ownClubIncomplete = [] { return false; };
    MDIForm1 w;
    w.load();
    ASSERT_TRUE(shownActive(&w));
    auto* dialog = new QFileDialog(&w, openDialogTitle(OpenMode::Normal), path(QString()), openDialogFilter());
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    dialog->open();
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    // The completion list under the file name box, a window of the dialog: it has the keyboard.
    auto* completions = new QWidget(dialog, Qt::Popup);
    completions->show();
    QApplication::processEvents();

    xcb_key_press_event_t key{};
    key.response_type = XCB_KEY_PRESS;
    key.detail = 31; // the letter I, typed with Ctrl
    key.state = XCB_MOD_MASK_CONTROL;
    key.event = static_cast<xcb_window_t>(completions->winId());
    // Enter closed the dialog with its list; the key is read before any word from the desktop.
    delete dialog;
    qintptr result = 0;
    QAbstractEventDispatcher::instance()->filterNativeEvent(QByteArrayLiteral("xcb_generic_event_t"), &key, &result);
    EXPECT_EQ(key.event, static_cast<xcb_window_t>(w.winId()));
#endif
}

// A competition this computer works on, shared on the server, opened from the File menu's list
// while the server asks for its password: Cancel opened the competition's file without a word, a
// copy left behind that the other computers never see, so what was scored in it was lost to them
// (and the password was asked again at every step of the opening). The file is not opened: one
// question, then the user is told why in the user's language; the open competition stays open.
// Given the password, the competition opens.
TEST_F(OpeningMenuTest, ASharedCompetitionWhoseServerPasswordIsNotGivenIsNotOpenedFromItsFile)
{
    test::PgCluster cluster;
    if (!cluster.available())
        GTEST_SKIP() << "no PostgreSQL for the test: " << cluster.why().toStdString();
    ASSERT_TRUE(cluster.requirePassword(QStringLiteral("scorer"), QStringLiteral("s3cret")));
    shellWindows().ownClubIncomplete = [] { return false; };
    const QString open = templateCompetition(QStringLiteral("Oberta.mdb"), QStringLiteral("Oberta"));
    const QString p = templateCompetition(QStringLiteral("Lliga.mdb"), QStringLiteral("Lliga"));
    SharedServerSettings server;
    server.address = cluster.address(serverApplicationName(QStringLiteral("CONTROL"), QStringLiteral("ANNA")));
    server.address.user = QStringLiteral("scorer");
    {
        auto db = Database::open(p);
        prompter.scriptSecrets({QStringLiteral("s3cret")});
        prompter.script({Answer::Yes});
        ASSERT_TRUE(startSharedCompetition(*db, p, server));
    }
    Settings::set(QStringLiteral("StartUp"), QStringLiteral("Fitxer0"), QStringLiteral("&1 ") + p);
    MDIForm1 w;
    w.load();
    ASSERT_EQ(OBRIRCOMPETICIO(open, OpenMode::Normal, state(), mainWindowOpenHooks(w)).status, OpenStatus::Opened);
    const auto entryOf = [&w](const QString& file) { return recentEntry(w, file); };
    const auto secretsAsked = [this] {
        int n = 0;
        for (const ScriptedPrompter::Asked& a : prompter.asked())
            n += a.kind == PromptKind::Secret ? 1 : 0;
        return n;
    };
    for (const int language : {1, 3}) {
        SCOPED_TRACE(language);
        Texts::setLanguage(language);
        state().setLanguage(language);
        forgetServerPassword();
        prompter.clear();
        prompter.scriptSecrets({});
        QAction* entry = entryOf(p);
        ASSERT_NE(entry, nullptr);
        entry->trigger();
        EXPECT_EQ(secretsAsked(), 1);
        ASSERT_FALSE(prompter.asked().isEmpty());
        EXPECT_EQ(prompter.asked().last().kind, PromptKind::Error);
        EXPECT_EQ(prompter.asked().last().title, Texts::get(appText::TitleOpenFile));
        EXPECT_EQ(prompter.asked().last().text, Texts::get(ctext::NoServerPassword).arg(QStringLiteral("Lliga.mdb")));
        EXPECT_EQ(state().FitxerCompeticio, open);
        EXPECT_TRUE(w.windowTitle().contains(QStringLiteral("Oberta"), Qt::CaseInsensitive));
    }

    forgetServerPassword();
    prompter.clear();
    prompter.scriptSecrets({QStringLiteral("s3cret")});
    QAction* entry = entryOf(p);
    ASSERT_NE(entry, nullptr);
    entry->trigger();
    EXPECT_EQ(state().FitxerCompeticio, p);
    EXPECT_EQ(secretsAsked(), 1);
}

} // namespace
