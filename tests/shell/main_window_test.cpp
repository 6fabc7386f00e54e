#include "app/folder_picker.h"
#include "shell/main_window.h"
#include "app/open_dialog.h"
#include "app/preferences_dialog.h"
#include "app/shell_hooks.h"
#include "app/startup.h"
#include "app/upgrade.h"
#include "common/database.h"
#include "common/program_files.h"
#include "common/program_state.h"
#include "common/settings.h"
#include "common/texts.h"
#include "common/units.h"
#include "common/databases.h"
#include "rankviews/ranking_windows.h"
#include "shell/shell_windows.h"
#include "shell_fixtures.h"
#include "shell_test.h"
#include "test_support.h"
#include "quick_presses.h"
#include "typed_ahead.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDialog>
#include <QFileDialog>
#include <QMessageBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QTreeView>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QToolBar>
#include <QTimer>
#include <qpa/qwindowsysteminterface.h>
#include <functional>

using namespace kta;

namespace {

// A ranking window that records what the main window asks of it.
class FakeRanking : public QWidget, public RankingView {
public:
    int presented = 0;
    void present() override { ++presented; }
    void selectRecords() override {}
};

QStringList captions(QMenu* menu)
{
    QStringList out;
    for (QAction* a : menu->actions())
        out << (a->isSeparator() ? QStringLiteral("-") : a->text());
    return out;
}

} // namespace

class ShellWindowTest : public test::ShellTest {
protected:
    void SetUp() override
    {
        test::ShellTest::SetUp();
        shellWindows().countCondition = selectedGymnastsCondition;
    }

    // compe.mdb: three gymnasts with an all-around score, two Aleví and one Infantil.
    void makeAleviAndInfantil()
    {
        createDatabase(DatabaseKind::Competition, path("compe.mdb"));
        auto db = Database::open(path("compe.mdb"));
        for (const auto& [number, category] : {std::pair{10, "Aleví"}, {11, "Aleví"}, {12, "Infantil"}})
            db->exec("INSERT INTO gim (Dorsal, cognoms, Categoria, Club, Total) VALUES (?, ?, ?, 'Club A', ' 50.000')",
                     {number, QStringLiteral("Gymnast %1").arg(number), QString::fromUtf8(category)});
    }

    // The main window loaded over a competition of one gymnast with a vault score, with ranking
    // windows that count their openings.
    // Anna (Aleví, vault and total 09.500), and whoever `more` adds, open in `w`.
    std::shared_ptr<int> openOneGymnastWithFakeRankings(MDIForm1& w, const std::function<void(Database&)>& more = {})
    {
        auto db = test::makeCompetition(path("compe.mdb"));
        test::addGymnast(*db, 10, "Anna", "Aleví", "Club A", "09.500", QVariant(), QVariant(), QVariant(), "09.500");
        if (more)
            more(*db);
        db.reset();
        auto opened = std::make_shared<int>(0);
        shellWindows().createRankingWindow = [opened](RankingKind, int, QWidget*) {
            ++*opened;
            return new FakeRanking;
        };
        w.load();
        state().FitxerCompeticio = path("compe.mdb");
        w.ControlRegistresBtnMnuInsert();
        return opened;
    }
};

TEST_F(ShellWindowTest, MenusCarryTheCaptionsOfTheLanguage)
{
    Settings::set("StartUp", "Fitxer0", "&1 /data/open.mdb");
    MDIForm1 w;
    w.load();
    EXPECT_EQ(w.windowTitle(), "Quorix KTA");
    QList<QMenu*> menus;
    for (QAction* a : w.menuBar()->actions())
        menus << a->menu();
    ASSERT_EQ(menus.size(), 4);
    EXPECT_EQ(menus[0]->title(), "&Fitxer");
    EXPECT_EQ(captions(menus[0]),
              QStringList({"&Nova Competició", "&Obrir Competició", "&Llistats Generals", "-", "&Preferències",
                           "&Imprimir", "&Exportar", "-", "&1 /data/open.mdb", "-", "&Sortir de Quorix"}));
    EXPECT_EQ(captions(menus[1]),
              QStringList({"&Organitzador de la competició", "&Dades de la competició", "-", "&Verificar Resultats",
                           "Pe&nalitzar Equips", "Gimnastes que participen en els 2 Salts",
                           "Gimnastes que no formen part de l'Equip"}));
    EXPECT_EQ(captions(menus[2]),
              QStringList({"Classificació de &Salt", "Classificació de &Paral.leles", "Classificació de &Barra",
                           "Classificació de &Terra", "-", "Classificació &Individual", "Classificació per &Equips",
                           "-", "&Consultes"}));
    EXPECT_EQ(captions(menus[3]),
              QStringList({"Finestres en &Cascada", "Organitzar &Icons", "-", "&Opcions de Classificació"}));
    EXPECT_EQ(w.menuItem("MnuEditarDades")->shortcut(), QKeySequence(Qt::Key_F8));
    EXPECT_EQ(w.menuItem("MnuClassificacioSalt")->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_S));
    EXPECT_EQ(w.menuItem("MnuOpcionsClassi")->shortcut(), QKeySequence(Qt::Key_F4));
    EXPECT_EQ(w.toolbarButton(BtnNew)->toolTip(), "Nova Competició");
    EXPECT_EQ(state().TextCap, "(Cap)");
    EXPECT_EQ(state().ClubSeleccionat, "(Tots)");

    // Another language re-captions everything, the club choice "all" with it.
    state().setLanguage(3);
    w.MDIStrings();
    EXPECT_EQ(menus[0]->title(), "&File");
    EXPECT_EQ(captions(menus[0]),
              QStringList({"&New Competition", "&Open Competition", "&General listings", "-", "P&references",
                           "&Print", "&Export", "-", "&1 /data/open.mdb", "-", "E&xit Quorix"}));
    EXPECT_EQ(menus[2]->title(), "&Classification");
    EXPECT_EQ(w.menuItem("MnuClassificacioClubs")->text(), "Classification for &Teams");
    EXPECT_EQ(w.menuItem("MnuEditarTitol")->text(), "&Data of competition");
    EXPECT_EQ(w.toolbarButton(BtnExit)->toolTip(), "Exit Quorix");
    EXPECT_EQ(w.toolbarButton(BtnExport)->toolTip(), "");
    EXPECT_EQ(state().TextCap, "(None)");
    EXPECT_EQ(state().ClubSeleccionat, "(All)");
}

TEST_F(ShellWindowTest, MenuRefreshFollowsTheOpenCompetition)
{
    auto general = Database::open(programFolder() + "/General.mdb");
    general->exec("INSERT INTO CategoriaGrup (Grup, Categoria, Fem) VALUES ('Base', 'Aleví', 1), ('Base', 'Benjamí', 1)");
    general.reset();
    auto db = test::makeCompetition(path("compe.mdb"));
    test::addGymnast(*db, 10, "Anna", "Aleví", "Club A", "09.500", QVariant(), QVariant(), QVariant(), "09.500");
    test::addGymnast(*db, 11, "Berta", "Benjamí", "Club A");
    test::addGymnast(*db, 12, "Carla", "Infantil", "Club B");
    db.reset();

    auto opened = std::make_shared<int>(0);
    shellWindows().organizer = [](QWidget*) {};
    shellWindows().print = [](QWidget*) {};
    shellWindows().exportData = [](QWidget*) {};
    shellWindows().competitionData = [](QWidget*) {};
    shellWindows().rankingOptions = [](QWidget*) {};
    auto checks = std::make_shared<int>(0);
    shellWindows().resultCheck = [checks](QWidget*) { ++*checks; };
    shellWindows().teamPenalties = [](QWidget*) {};
    shellWindows().leftOutList = [](QWidget*) {};
    shellWindows().createRankingWindow = [opened](RankingKind, int, QWidget*) {
        ++*opened;
        return new FakeRanking;
    };

    MDIForm1 w;
    w.load();
    EXPECT_FALSE(w.menuItem("MnuFitxerImprimir")->isEnabled());
    EXPECT_FALSE(w.menuItem("MnuEditarDades")->isEnabled());
    EXPECT_FALSE(w.categoryChooser()->isEnabled());
    EXPECT_FALSE(w.menuItem("MnuFitxerCrear")->isEnabled()); // its window is not part of the program yet
    EXPECT_FALSE(w.menuItem("MnuFitxerVeri")->isEnabled());

    state().FitxerCompeticio = path("compe.mdb");
    state().TitolCompeticio = "Open";
    w.ControlRegistresBtnMnuInsert();
    EXPECT_EQ(w.windowTitle(), "Quorix KTA - [Open]");
    QStringList entries;
    for (int i = 0; i < w.categoryChooser()->count(); ++i)
        entries << w.categoryChooser()->itemText(i);
    EXPECT_EQ(entries, QStringList({"(Totes)", "BASE", "Aleví", "Benjamí", "Infantil"}));
    EXPECT_EQ(state().CategoriaSeleccionada, "(Totes)");
    EXPECT_EQ(state().NombreRanquin, 3);
    EXPECT_EQ(state().FiltreSeleccio, "Cognoms <> '' and Isnull(Cognoms) = false");
    EXPECT_TRUE(w.menuItem("MnuClassificacioSalt")->isEnabled());
    EXPECT_FALSE(w.menuItem("MnuClassificacioParal")->isEnabled());
    EXPECT_TRUE(w.toolbarButton(BtnIndividual)->isEnabled());
    EXPECT_TRUE(w.menuItem("MnuEditarDades")->isEnabled());
    EXPECT_TRUE(w.toolbarButton(BtnPrint)->isEnabled());
    EXPECT_TRUE(w.menuItem("MnuOpcionsClassi")->isEnabled());
    // The checks of the results stand in the competition menu while a competition is open.
    EXPECT_EQ(w.menuItem("MnuFitxerVeri")->text(), "&Verificar Resultats");
    EXPECT_TRUE(w.menuItem("MnuFitxerVeri")->isEnabled());
    EXPECT_TRUE(w.menuItem("MnuFitxerPenal")->isEnabled());
    EXPECT_TRUE(w.menuItem("MnuEditarNoEquip")->isEnabled());
    EXPECT_FALSE(w.menuItem("MnuEditar2Salts")->isEnabled()); // its window is not installed here
    w.menuItem("MnuFitxerVeri")->trigger();
    EXPECT_EQ(*checks, 1);

    // The menu item and the toolbar button of a ranking window stay in step.
    w.menuItem("MnuClassificacioSalt")->trigger();
    EXPECT_EQ(*opened, 1);
    EXPECT_TRUE(w.rankingWindowOpen(FieldVault));
    EXPECT_TRUE(w.toolbarButton(BtnVault)->isChecked());
    EXPECT_TRUE(w.menuItem("MnuClassificacioSalt")->isChecked());
    EXPECT_EQ(state().AparellFinestra, 4);
    w.toolbarButton(BtnVault)->trigger();
    EXPECT_FALSE(w.rankingWindowOpen(FieldVault));
    EXPECT_FALSE(w.menuItem("MnuClassificacioSalt")->isChecked());

    // Choosing a category without vault results closes the vault window.
    w.menuItem("MnuClassificacioSalt")->trigger();
    ASSERT_TRUE(w.rankingWindowOpen(FieldVault));
    const int infantil = w.categoryChooser()->findText("Infantil");
    w.categoryChooser()->setCurrentIndex(infantil);
    emit w.categoryChooser()->activated(infantil);
    EXPECT_EQ(state().CategoriaSeleccionada, "Infantil");
    EXPECT_EQ(state().NombreRanquin, 1);
    EXPECT_FALSE(w.rankingWindowOpen(FieldVault));
    EXPECT_FALSE(w.menuItem("MnuClassificacioSalt")->isEnabled());

    // A query: no organizer, and the data item names the query.
    state().EsFitxerConsulta = 1;
    w.ControlRegistresBtnMnuInsert();
    EXPECT_FALSE(w.menuItem("MnuEditarDades")->isEnabled());
    EXPECT_FALSE(w.toolbarButton(BtnOrganizer)->isEnabled());
    EXPECT_EQ(w.menuItem("MnuEditarTitol")->text(), "&Dades de la consulta");
    EXPECT_FALSE(w.menuItem("MnuFitxerVeri")->isEnabled());
    // Another language names the query's data in that language.
    state().setLanguage(3);
    w.MDIStrings();
    EXPECT_EQ(w.menuItem("MnuEditarTitol")->text(), "&Data of query");
}

// A ranking window closed by its own title bar clears its check, and one press opens it again.
TEST_F(ShellWindowTest, RankingWindowClosedByItsTitleBarClearsItsCheck)
{
    MDIForm1 w;
    auto opened = openOneGymnastWithFakeRankings(w);
    const struct {
        int slot;
        const char* item;
        int button;
    } cases[] = {{RankingFieldCount, "MnuClassificacioClubs", BtnTeams}, {FieldVault, "MnuClassificacioSalt", BtnVault}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.item);
        const int before = *opened;
        w.menuItem(c.item)->trigger();
        ASSERT_TRUE(w.rankingWindowOpen(c.slot));
        QMdiArea* area = w.findChild<QMdiArea*>();
        ASSERT_NE(area, nullptr);
        ASSERT_FALSE(area->subWindowList().isEmpty());
        area->subWindowList().constLast()->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(w.rankingWindowOpen(c.slot));
        EXPECT_FALSE(w.menuItem(c.item)->isChecked());
        EXPECT_FALSE(w.toolbarButton(c.button)->isChecked());
        w.toolbarButton(c.button)->trigger();
        EXPECT_EQ(*opened, before + 2);
        EXPECT_TRUE(w.rankingWindowOpen(c.slot));
        EXPECT_TRUE(w.menuItem(c.item)->isChecked());
        w.toolbarButton(c.button)->trigger();
    }
}

TEST_F(ShellWindowTest, TheRankingWindowsThePreferencesCloseOpenAgainAfterwards)
{
    MDIForm1 w;
    auto opened = openOneGymnastWithFakeRankings(w);
    w.menuItem("MnuClassificacioSalt")->trigger();
    w.menuItem("MnuClassificacioRanquin")->trigger();
    ASSERT_EQ(*opened, 2);

    bool closedMeanwhile = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<Preferencies*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        closedMeanwhile = !w.rankingWindowOpen(FieldVault) && !w.rankingWindowOpen(FieldTotal);
        dialog->reject();
    });
    w.menuItem("MnuFitxerPrefe")->trigger();
    EXPECT_TRUE(closedMeanwhile);
    EXPECT_EQ(*opened, 4);
    EXPECT_TRUE(w.rankingWindowOpen(FieldVault));
    EXPECT_TRUE(w.rankingWindowOpen(FieldTotal));
    EXPECT_FALSE(w.rankingWindowOpen(FieldFloor));
    EXPECT_TRUE(w.menuItem("MnuClassificacioSalt")->isChecked());
}

// A change of language in the preferences keeps the chooser's choice: "all" stays all the
// categories, in the new language, and the all-around window that comes back lists every
// gymnast, also once the main window is active again and fills its chooser anew.
// A category chosen in the chooser by its keys: the focus goes on to the main window's active child
// (the ranking window shown), so the next arrow moves in that window and chooses no other category;
// with no child window the focus leaves the chooser all the same.
TEST_F(ShellWindowTest, ACategoryChosenByKeysSendsTheFocusToTheActiveChildWindow)
{
    makeAleviAndInfantil();
    shellWindows().createRankingWindow = ShellWindows::direct().createRankingWindow;
    MDIForm1 w;
    w.load();
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    state().FitxerCompeticio = path("compe.mdb");
    w.ControlRegistresBtnMnuInsert();
    QComboBox* chooser = w.categoryChooser();
    ASSERT_TRUE(chooser->isEnabled());
    ASSERT_EQ(chooser->count(), 3); // all, Aleví, Infantil

    for (const bool withRanking : {false, true}) {
        SCOPED_TRACE(withRanking ? "the all-around ranking shown" : "no child window");
        if (withRanking)
            w.menuItem("MnuClassificacioRanquin")->trigger();
        QMdiSubWindow* child = w.mdiArea()->activeSubWindow();
        ASSERT_EQ(child != nullptr, withRanking);
        chooser->setCurrentIndex(0);
        chooser->setFocus();
        ASSERT_TRUE(chooser->hasFocus());
        // The arrows step through the categories, each shown at once, the focus staying in the
        // chooser; Enter chooses the one reached and sends the focus on.
        QTest::keyClick(chooser, Qt::Key_Down);
        EXPECT_EQ(state().CategoriaSeleccionada, "Aleví");
        EXPECT_EQ(QApplication::focusWidget(), chooser) << "an arrow sent the focus away";
        QTest::keyClick(chooser, Qt::Key_Down);
        EXPECT_EQ(state().CategoriaSeleccionada, "Infantil");
        QTest::keyClick(chooser, Qt::Key_Up);
        EXPECT_EQ(state().CategoriaSeleccionada, "Aleví");
        QTest::keyClick(chooser, Qt::Key_Return);
        QWidget* focus = QApplication::focusWidget();
        ASSERT_NE(focus, chooser) << "the focus stayed in the chooser";
        if (withRanking) {
            EXPECT_TRUE(child->isAncestorOf(focus)) << "the focus is not in the ranking window";
        }
        QTest::keyClick(focus, Qt::Key_Down);
        EXPECT_EQ(chooser->currentText(), "Aleví") << "the next arrow chose again";
        EXPECT_EQ(state().CategoriaSeleccionada, "Aleví");
    }
}

// The menus and the chooser are refreshed when the user comes back to the main window from
// another window of the program (the chooser then starts again on "all", ranks not being per
// category); coming back from another program, or a question or the file dialog closing over it,
// leaves the category the user chose, and the ranking windows showing it.
TEST_F(ShellWindowTest, TheCategoryChosenStaysUnlessTheUserComesBackFromAWindowOfTheProgram)
{
    makeAleviAndInfantil();
    MDIForm1 w;
    w.load();
    w.show();
    w.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    QTest::qWait(20); // the first activation's work is done
    state().FitxerCompeticio = path("compe.mdb");
    w.ControlRegistresBtnMnuInsert();
    QComboBox* chooser = w.categoryChooser();
    ASSERT_EQ(chooser->count(), 3); // all, Aleví, Infantil

    using Desktop = QWindowSystemInterface;
    // The window the user goes to before coming back (none: another program has the keyboard).
    // With dropDown, a list drops down from that window and takes the keyboard for a moment (the
    // completer of the file dialog's name box, as a path is typed).
    struct Case {
        const char* name;
        std::function<QWidget*()> away;
        bool dropDown;
        bool refreshed;
    };
    const Case cases[] = {
        {"another program", [] { return nullptr; }, false, false},
        {"a question answered",
         [] { return new QMessageBox(QMessageBox::Question, QStringLiteral("Control"), QStringLiteral("?")); }, false,
         false},
        {"the file dialog closed, a path typed", [] { return new QFileDialog; }, true, false},
        {"a dialog of the program closed", [] { return new QDialog; }, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        chooser->setCurrentIndex(0);
        chooser->setFocus();
        QTest::keyClick(chooser, Qt::Key_Down);
        ASSERT_EQ(state().CategoriaSeleccionada, "Aleví");

        std::unique_ptr<QWidget> other(c.away());
        if (other) {
            other->show();
            Desktop::handleWindowActivated<Desktop::SynchronousDelivery>(other->windowHandle(), Qt::ActiveWindowFocusReason);
            QCoreApplication::processEvents();
            if (c.dropDown) {
                auto* list = new QListView(other.get());
                list->setWindowFlags(Qt::Popup);
                list->show();
                Desktop::handleWindowActivated<Desktop::SynchronousDelivery>(list->windowHandle(), Qt::ActiveWindowFocusReason);
                QCoreApplication::processEvents();
                list->hide();
                Desktop::handleWindowActivated<Desktop::SynchronousDelivery>(other->windowHandle(), Qt::ActiveWindowFocusReason);
                QCoreApplication::processEvents();
            }
            other->hide();
        } else {
            Desktop::handleWindowActivated<Desktop::SynchronousDelivery>(nullptr, Qt::ActiveWindowFocusReason);
        }
        QCoreApplication::processEvents();
        Desktop::handleWindowActivated<Desktop::SynchronousDelivery>(w.windowHandle(), Qt::ActiveWindowFocusReason);
        QCoreApplication::processEvents();
        other.reset();
        QTest::qWait(20);

        const QString expected = c.refreshed ? Texts::get(9) : QStringLiteral("Aleví");
        EXPECT_EQ(chooser->currentText(), expected);
        EXPECT_EQ(state().CategoriaSeleccionada, expected);
    }
}

// Once the menus are left, a plain letter typed in the main window opens none of them: the menu
// bar keeps the focus when no other control takes it, and Qt would open the menu of that access
// key ("m" the competition menu, then "d" its data dialog, where the next letters and Enter stored
// a new title). Alt and the letter still open it.
TEST_F(ShellWindowTest, APlainLetterOpensNoMenuOnceTheMenusAreLeft)
{
    MDIForm1 w;
    openOneGymnastWithFakeRankings(w);
    ASSERT_TRUE(test::shownActive(&w));
    QMenu* competition = nullptr;
    for (QAction* a : w.menuBar()->actions())
        if (a->menu() && a->menu()->actions().contains(w.menuItem("MnuEditarTitol")))
            competition = a->menu();
    ASSERT_NE(competition, nullptr);
    const QKeySequence letter = QKeySequence::mnemonic(competition->title());
    ASSERT_FALSE(letter.isEmpty());
    const auto key = static_cast<Qt::Key>(letter[0].key());

    const struct {
        const char* name;
        std::function<void(test::TypedAhead&)> before;
        bool withAlt;
        bool opens;
    } cases[] = {
        {"the File menu opened and left with Escape", [](test::TypedAhead& k) {
             k.key(Qt::Key_F, Qt::AltModifier);
             k.key(Qt::Key_Escape);
             k.key(Qt::Key_Escape);
         }, false, false},
        {"Alt and the letter", [](test::TypedAhead&) {}, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // No control of the main window has the focus (no file open yet, or none chosen).
        if (QWidget* focus = QApplication::focusWidget())
            focus->clearFocus();
        test::TypedAhead keys;
        c.before(keys);
        keys.key(key, c.withAlt ? Qt::AltModifier : Qt::NoModifier);
        keys.arrive();
        EXPECT_EQ(competition->isVisible(), c.opens);
        // The next case starts with every menu closed (the case that opens one comes last).
        while (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        w.menuBar()->setActiveAction(nullptr);
    }
}

TEST_F(ShellWindowTest, AChangeOfLanguageKeepsTheCategoryChoiceAndTheRankingWhole)
{
    createDatabase(DatabaseKind::Competition, path("compe.mdb"));
    {
        auto db = Database::open(path("compe.mdb"));
        const struct {
            int number;
            const char* category;
            const char* total;
            const char* rank;
        } gymnasts[] = {{10, "Aleví", " 50.000", "1"}, {11, "Aleví", " 49.000", "2"}, {12, "Aleví", " 48.000", "3"},
                        {13, "Infantil", " 51.000", "1"}, {14, "Infantil", " 47.000", "2"}};
        for (const auto& g : gymnasts)
            db->exec("INSERT INTO gim (Dorsal, cognoms, Categoria, Club, Total, RanTot) VALUES (?, ?, ?, 'Club A', ?, ?)",
                     {g.number, QStringLiteral("Gymnast %1").arg(g.number), QString::fromUtf8(g.category),
                      QString::fromLatin1(g.total), QString::fromLatin1(g.rank)});
    }
    shellWindows().createRankingWindow = ShellWindows::direct().createRankingWindow;
    MDIForm1 w;
    w.load();
    w.show();
    state().FitxerCompeticio = path("compe.mdb");
    state().OpcioRanquinCat = 1; // ranks per category
    w.ControlRegistresBtnMnuInsert();
    QComboBox* chooser = w.categoryChooser();
    ASSERT_EQ(chooser->itemText(0), "(Totes)");
    chooser->setCurrentIndex(0);
    emit chooser->activated(0);
    ASSERT_EQ(state().CategoriaSeleccionada, "(Totes)");
    w.menuItem("MnuClassificacioRanquin")->trigger();
    auto allAround = [&w]() -> RankingWindow* {
        for (QMdiSubWindow* sub : w.mdiArea()->subWindowList())
            if (auto* r = qobject_cast<RankingWindow*>(sub->widget()))
                return r;
        return nullptr;
    };
    ASSERT_TRUE(allAround());
    ASSERT_EQ(allAround()->model()->rowCount(), 5);

    // English, chosen on the language page with the mouse, and OK.
    bool chosen = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<Preferencies*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        QTabBar* tabs = dialog->findChild<QTabBar*>();
        ASSERT_NE(tabs, nullptr);
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
        EXPECT_EQ(tabs->currentIndex(), 1);
        EXPECT_TRUE(dialog->OpIdioma(2)->isVisible());
        // The four languages are captioned alike in every language.
        const char* const captions[] = {"Català", "Español", "English", "Portugues"};
        for (int i = 0; i < 4; ++i)
            EXPECT_EQ(dialog->OpIdioma(i)->text().remove(QLatin1Char('&')), QString::fromUtf8(captions[i]));
        QTest::mouseClick(dialog->OpIdioma(2), Qt::LeftButton, {}, QPoint(6, dialog->OpIdioma(2)->height() / 2));
        chosen = dialog->OpIdioma(2)->isChecked();
        QTest::mouseClick(dialog->BtAcord(), Qt::LeftButton);
        if (dialog->isVisible())
            dialog->reject();
    });
    w.menuItem("MnuFitxerPrefe")->trigger();
    ASSERT_TRUE(chosen);
    ASSERT_EQ(state().IdiomaActual, 3);
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "after the dialog" : "after the main window's activation");
        EXPECT_EQ(chooser->currentIndex(), 0);
        EXPECT_EQ(chooser->currentText(), "(All)");
        EXPECT_EQ(state().CategoriaSeleccionada, "(All)");
        EXPECT_EQ(state().NombreRanquin, 5);
        ASSERT_TRUE(allAround());
        EXPECT_EQ(allAround()->model()->rowCount(), 5);
        w.activate();
        QApplication::processEvents();
    }

    // A category chosen stays chosen across a change of language.
    const int infantil = chooser->findText("Infantil");
    chooser->setCurrentIndex(infantil);
    emit chooser->activated(infantil);
    ASSERT_EQ(allAround()->model()->rowCount(), 2);
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<Preferencies*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        QTabBar* tabs = dialog->findChild<QTabBar*>();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(1).center());
        QTest::mouseClick(dialog->OpIdioma(1), Qt::LeftButton, {}, QPoint(6, dialog->OpIdioma(1)->height() / 2)); // Spanish
        QTest::mouseClick(dialog->BtAcord(), Qt::LeftButton);
        if (dialog->isVisible())
            dialog->reject();
    });
    w.menuItem("MnuFitxerPrefe")->trigger();
    ASSERT_EQ(state().IdiomaActual, 2);
    w.activate();
    EXPECT_EQ(chooser->currentText(), "Infantil");
    EXPECT_EQ(chooser->itemText(0), "(Todas)");
    ASSERT_TRUE(allAround());
    EXPECT_EQ(allAround()->model()->rowCount(), 2);
}

TEST_F(ShellWindowTest, FirstActivationAndTagWords)
{
    Settings::set("LlistatCompe", "Actualitzar", "1");
    int ownClub = 0;
    int organizer = 0;
    shellWindows().ownClubIncomplete = [] { return true; };
    shellWindows().ownClub = [&](QWidget*) { ++ownClub; };
    shellWindows().organizer = [&](QWidget*) { ++organizer; };
    MDIForm1 w;
    w.load();
    state().FitxerCompeticio = path("x.mdb");
    w.Tag = MDIForm1::TagWord::Organitzador;
    w.activate(); // the first activation: question and own club, the word waits
    EXPECT_EQ(prompter.asked().size(), 1);
    EXPECT_EQ(ownClub, 1);
    EXPECT_EQ(organizer, 0);
    EXPECT_EQ(Settings::get("LlistatCompe", "Actualitzar"), "0");
    w.activate();
    EXPECT_EQ(organizer, 1);
    EXPECT_EQ(w.Tag, MDIForm1::TagWord::None);
    w.activate();
    EXPECT_EQ(organizer, 1);
}

TEST_F(ShellWindowTest, TheCategoryChooserStaysInSightBesideTheButtonsAtEveryWidth)
{
    makeAleviAndInfantil();
    MDIForm1 w;
    w.load();
    state().FitxerCompeticio = path("compe.mdb");
    w.ControlRegistresBtnMnuInsert();
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
    auto* bar = w.findChild<QToolBar*>(QStringLiteral("TbGim"));
    ASSERT_TRUE(bar);
    QComboBox* chooser = w.categoryChooser();
    ASSERT_TRUE(chooser->isEnabled());

    // Wide: 400 twips between the chooser and the frame's right edge. Narrower than the buttons,
    // a gap of 100 twips and the chooser: the chooser right after the buttons, cut by the edge,
    // never put away behind the toolbar's extension.
    struct Case {
        const char* name;
        int width;
        bool atTheRight;
    };
    const Case cases[] = {
        {"a wide frame", 1600, true},
        {"a frame too narrow for the chooser at the right", 700, false},
        {"wide again", 1200, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        w.resize(c.width, 600);
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
        ASSERT_EQ(w.width(), c.width);
        int buttonsRight = 0;
        for (QAction* a : w.findChildren<QAction*>())
            if (QWidget* b = bar->widgetForAction(a); b && b != chooser && b->isVisible())
                buttonsRight = std::max(buttonsRight, b->mapTo(&w, QPoint(b->width(), 0)).x());
        ASSERT_GT(buttonsRight, 0);
        ASSERT_TRUE(chooser->isVisible());
        const int left = chooser->mapTo(&w, QPoint(0, 0)).x();
        if (c.atTheRight)
            EXPECT_EQ(left + chooser->width(), c.width - twipsToPixels(400));
        else
            EXPECT_EQ(left, buttonsRight + twipsToPixels(100));
        const QRect onBar(chooser->mapTo(bar, QPoint(0, 0)), chooser->size());
        EXPECT_TRUE(bar->rect().contains(onBar.center())) << "the chooser stands on the toolbar";
    }
}

TEST_F(ShellWindowTest, ShutdownSavesTheRecentFiles)
{
    {
        MDIForm1 w;
        w.load();
        state().FitxerCompeticio = "/a.mdb";
        w.ActualitzarFitxersRecents();
        state().FitxerCompeticio = "/b.mdb";
        w.ActualitzarFitxersRecents();
        EXPECT_EQ(state().NombreFitxersRecents, 2);
        w.close();
    }
    EXPECT_EQ(Settings::get("StartUp", "Fitxer0"), "&1 /b.mdb");
    EXPECT_EQ(Settings::get("StartUp", "Fitxer1"), "&2 /a.mdb");
    EXPECT_EQ(Settings::get("StartUp", "Fitxer2"), "");
    EXPECT_EQ(Settings::get("LlistatCompe", "Ordre"), "1");
}

TEST_F(ShellWindowTest, FirstRunShowsOnlyTheLanguagePageAndSettlesTheLanguage)
{
    Settings::remove("Preferencies", "Idioma");
    {
        auto formats = Database::open(programFolder() + "/format.mdb");
        formats->exec("DELETE FROM FormatIndividual");
        formats->exec("INSERT INTO FormatIndividual (Id, Titol) VALUES (0, 'Date of competition')");
    }
    bool checked = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<Preferencies*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        checked = true;
        EXPECT_TRUE(dialog->firstRunMode());
        EXPECT_FALSE(dialog->TbOpcions()->isTabVisible(0));
        EXPECT_TRUE(dialog->TbOpcions()->isTabVisible(1));
        EXPECT_FALSE(dialog->TbOpcions()->isTabVisible(2));
        EXPECT_FALSE(dialog->BtAplica()->isVisible());
        EXPECT_FALSE(dialog->BtCancelar()->isVisible());
        EXPECT_TRUE(dialog->OpIdioma(2)->isChecked());
        dialog->chooseLanguage(2);
        dialog->BtAcord()->click();
    });
    MDIForm1 w;
    w.load();
    EXPECT_TRUE(checked);
    EXPECT_EQ(state().IdiomaActual, 2);
    EXPECT_EQ(Settings::get("Preferencies", "Idioma"), "2");
    EXPECT_EQ(w.menu("MnuFitxer")->title(), Texts::get(4, 2));
    auto general = Database::open(programFolder() + "/General.mdb");
    EXPECT_EQ(general->scalar("SELECT count(*) FROM Categoria WHERE Categoria IN ('Benjamín', 'Alevín')").toInt(), 2);
    EXPECT_EQ(general->scalar("SELECT count(*) FROM Categoria WHERE Categoria = '(Ninguno)'").toInt(), 1);
}

// A first start with new settings over master lists that already hold some of the categories
// the first run adds (a name with other capitals too): each category is there once, and the
// master lists refuse a second row of the same name from then on, whether they came with the
// program or from an older version, upgraded at that start.
TEST_F(ShellWindowTest, TheFirstRunAddsNoCategoryTheMasterListsAlreadyHold)
{
    for (const bool older : {false, true}) {
        SCOPED_TRACE(older ? "older master lists" : "the master lists shipped");
        resetState();
        Settings::remove("Preferencies", "Idioma");
        const QString general = programFolder() + "/General.mdb";
        if (older) { // the shipped ones first
            QFile::remove(general);
            createOlderDatabase(DatabaseKind::MasterLists, general, 12);
        }
        Database::open(general)->exec(
            "INSERT INTO Categoria (Categoria, Selec, Fem) VALUES ('Infantil', 0, 1), ('JUNIOR', 1, 1)");
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<Preferencies*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            dialog->chooseLanguage(1);
            dialog->BtAcord()->click();
        });
        {
            MDIForm1 w;
            w.load();
        }
        auto db = Database::open(general);
        for (const char* name : {"Benjamí", "Aleví", "Infantil", "Junior", "Senior"})
            EXPECT_EQ(db->scalar("SELECT count(*) FROM Categoria WHERE Categoria = ? COLLATE NOCASE", {QString::fromUtf8(name)})
                          .toInt(),
                      1)
                << name;
        EXPECT_EQ(db->scalar("SELECT Selec FROM Categoria WHERE Categoria = 'Infantil'").toInt(), 0)
            << "a category already listed stays as it was";
        EXPECT_EQ(db->scalar("SELECT Versio FROM \"El Meu Equip\"").toInt(), currentVersion(DatabaseKind::MasterLists));
        EXPECT_THROW(db->exec("INSERT INTO Categoria (Categoria, Fem) VALUES ('infantil', 1)"), DbError);
    }
}

// The first run's language page starts with the focus on the language ticked: the arrows choose
// another at once, and OK settles the one chosen so.
TEST_F(ShellWindowTest, TheFirstRunStartsOnTheTickedLanguage)
{
    Settings::remove("Preferencies", "Idioma");
    {
        auto formats = Database::open(programFolder() + "/format.mdb");
        formats->exec("DELETE FROM FormatIndividual");
        formats->exec("INSERT INTO FormatIndividual (Id, Titol) VALUES (0, 'Date of competition')");
    }
    int chosen = 0;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<Preferencies*>(QApplication::activeModalWidget());
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
        ASSERT_TRUE(dialog->OpIdioma(2)->isChecked()); // English, as the print formats say
        EXPECT_EQ(QApplication::focusWidget(), dialog->OpIdioma(2)) << "the focus is not on the language ticked";
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
        for (int i = 0; i < 4; ++i)
            if (dialog->OpIdioma(i)->isChecked())
                chosen = i + 1;
        EXPECT_NE(chosen, 3) << "the arrow chose no other language";
        EXPECT_EQ(QApplication::focusWidget(), dialog->OpIdioma(chosen - 1));
        dialog->BtAcord()->click();
    });
    MDIForm1 w;
    w.load();
    ASSERT_NE(chosen, 0);
    EXPECT_EQ(state().IdiomaActual, chosen);
    EXPECT_EQ(Settings::get("Preferencies", "Idioma"), QString::number(chosen));
}

// Print formats that name no language: the locale proposes one, and closing the dialog with
// its close box (or Escape) keeps the language shown, as OK does.
TEST_F(ShellWindowTest, FirstRunCloseBoxKeepsTheLanguageShown)
{
    struct Case {
        const char* locale;
        int shown;  // the language the dialog proposes
        int chosen; // the language picked before closing; 0 for none
    };
    const Case cases[] = {{"pt_BR", 4, 0}, {"fr_FR", 1, 0}, {"es_ES", 2, 3}};
    for (const Case& c : cases) {
        Settings::remove("Preferencies", "Idioma");
        {
            auto formats = Database::open(programFolder() + "/format.mdb");
            formats->exec("DELETE FROM FormatIndividual");
            formats->exec("INSERT INTO FormatIndividual (Id, Titol) VALUES (0, 'Datum')");
        }
        QLocale::setDefault(QLocale(QString::fromLatin1(c.locale)));
        bool checked = false;
        QTimer::singleShot(0, [&] {
            auto* dialog = qobject_cast<Preferencies*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            checked = true;
            EXPECT_TRUE(dialog->OpIdioma(c.shown - 1)->isChecked()) << c.locale;
            EXPECT_EQ(dialog->windowTitle(), Texts::get(5, c.shown).remove(QLatin1Char('&')));
            if (c.chosen != 0)
                dialog->chooseLanguage(c.chosen);
            dialog->close();
        });
        MDIForm1 w;
        w.load();
        QLocale::setDefault(QLocale::system());
        EXPECT_TRUE(checked);
        const int kept = c.chosen != 0 ? c.chosen : c.shown;
        EXPECT_EQ(state().IdiomaActual, kept) << c.locale;
        EXPECT_EQ(Settings::get("Preferencies", "Idioma"), QString::number(kept)) << c.locale;
        EXPECT_EQ(w.menu("MnuFitxer")->title(), Texts::get(4, kept));
        EXPECT_EQ(storedLanguage(), kept); // the next start asks no more
        w.close();
        resetState();
    }
}

TEST_F(ShellWindowTest, PreferencesApplyReCaptionsTheWindowAndKeepsLanguageOnFailure)
{
    state().setLanguage(1);
    MDIForm1 w;
    w.load();
    {
        Preferencies p(&w);
        EXPECT_FALSE(p.BtAplica()->isEnabled());
        auto templ = Database::open(programFolder() + "/Gim~¬.mdb");
        EXPECT_EQ(p.CbEquip(0)->currentText(), templ->scalar("SELECT NumGm FROM Dades").toString());
        templ.reset();
        p.chooseLanguage(3);
        EXPECT_TRUE(p.BtAplica_Click());
        EXPECT_EQ(state().IdiomaActual, 3);
        EXPECT_EQ(Settings::get("Preferencies", "Idioma"), "3");
        EXPECT_EQ(w.menu("MnuFitxer")->title(), "&File");
        EXPECT_EQ(p.language(), 3);
    }
    // A master-lists file that cannot be rewritten: the language stays, the user is told.
    test::writeFile(programFolder() + "/General.mdb", "not a database");
    Preferencies p(&w);
    p.chooseLanguage(4);
    EXPECT_FALSE(p.BtAplica_Click());
    EXPECT_EQ(state().IdiomaActual, 3);
    EXPECT_EQ(Settings::get("Preferencies", "Idioma"), "3");
    ASSERT_FALSE(prompter.asked().isEmpty());
    EXPECT_TRUE(prompter.asked().last().text.startsWith(Texts::get(9601)));
}

// The print formats are translated with every change of language: a "format.mdb" missing or broken
// keeps the language everywhere (the settings, the captions, the other files), and the user is
// told in the language in force which file stands in the way.
TEST_F(ShellWindowTest, PreferencesApplyTellsAProgramFileMissingOrBrokenAndKeepsTheLanguage)
{
    state().setLanguage(1);
    int translations = 0;
    shellHooks().ModificarIdiomaFormats = [&](Database&, int, int) { ++translations; };
    MDIForm1 w;
    w.load();
    const QString fileMenu = w.menu("MnuFitxer")->title();
    for (const char* name : {"format.mdb", "General.mdb", "Gim~¬.mdb"}) {
        const QString file = programFolder() + "/" + QString::fromUtf8(name);
        const QString kept = file + ".kept";
        ASSERT_TRUE(QFile::copy(file, kept));
        for (const char* content : {"", "not a database"}) {
            SCOPED_TRACE(std::string(name) + (*content ? ", no database" : ", missing"));
            QFile::remove(file);
            if (*content) {
                ASSERT_TRUE(test::writeFile(file, content));
            }
            prompter.clear();
            Preferencies p(&w);
            p.chooseLanguage(3);
            EXPECT_FALSE(p.BtAplica_Click());
            EXPECT_EQ(translations, 0);
            EXPECT_EQ(state().IdiomaActual, 1);
            EXPECT_EQ(Settings::get("Preferencies", "Idioma"), "1");
            EXPECT_EQ(w.menu("MnuFitxer")->title(), fileMenu);
            EXPECT_EQ(p.language(), 1);
            ASSERT_EQ(prompter.asked().size(), 1);
            EXPECT_EQ(prompter.asked()[0].kind, PromptKind::Error);
            EXPECT_EQ(prompter.asked()[0].text,
                      Texts::join({QString::fromUtf8("No s'ha pogut canviar l'idioma. Es manté l'idioma anterior."),
                                   "El fitxer " + file + QString::fromUtf8(" està fet malbé o no existeix.")}));
        }
        QFile::remove(file);
        ASSERT_TRUE(QFile::rename(kept, file));
        EXPECT_EQ(Database::open(programFolder() + "/General.mdb")
                      ->scalar("SELECT COUNT(*) FROM Categoria WHERE Categoria = '(None)'")
                      .toInt(),
                  0);
    }
}


// Shows the dialog as the active window, as the organiser meets it.
static void showActive(QDialog& dialog)
{
    dialog.show();
    QApplication::setActiveWindow(&dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
}

// A change of language leaves each of the five master tables one no-value row, named in the new
// language, whatever no-value rows of other languages it held besides its own. The categories
// refuse a second row of one name: a no-value row of a third language was left under its old
// name there, and every list of categories showed it as a category.
TEST_F(ShellWindowTest, AChangeOfLanguageLeavesOneNoValueRowPerMasterTable)
{
    state().setLanguage(1);
    MDIForm1 w;
    w.load();
    const char* tables[] = {"Categoria", "CategoriaEntrena", "CategoriaJut", "Club", "Federacio"};
    struct Case {
        int language;          // chosen in the dialog
        const char* others[2]; // no-value rows of other languages added before the change
    };
    const Case cases[] = {{3, {"(Ninguno)", "(Nenhum)"}}, {1, {"(Ninguno)", "(None)"}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        {
            auto general = Database::open(programFolder() + "/General.mdb");
            for (const char* table : tables)
                for (const char* other : c.others)
                    general->exec(QStringLiteral("INSERT OR IGNORE INTO \"%1\" (\"%1\") VALUES (?)").arg(QString::fromUtf8(table)),
                                  {QString::fromUtf8(other)});
        }
        Preferencies p(&w);
        ASSERT_NO_FATAL_FAILURE(showActive(p));
        p.TbOpcions()->setCurrentIndex(1);
        QRadioButton* option = p.OpIdioma(c.language - 1);
        QTest::mouseClick(option, Qt::LeftButton, {}, QPoint(6, option->height() / 2));
        QTest::mouseClick(p.BtAplica(), Qt::LeftButton);
        ASSERT_EQ(state().IdiomaActual, c.language);
        auto general = Database::open(programFolder() + "/General.mdb");
        for (const char* table : tables) {
            const QString t = QString::fromUtf8(table);
            QStringList noValue;
            for (const Row& r : general->select(QStringLiteral("SELECT \"%1\" FROM \"%1\" WHERE \"%1\" IN (?, ?, ?, ?)").arg(t),
                                                {Texts::get(8, 1), Texts::get(8, 2), Texts::get(8, 3), Texts::get(8, 4)}))
                noValue << r[0].toString();
            EXPECT_EQ(noValue.join(QStringLiteral(" | ")), Texts::get(8, c.language)) << table;
        }
    }
}


// The folder boxes take no typing (nor a paste, a cut or an erase): their folder comes from the
// folder picker. The keys that move, leave or close pass: Tab and Shift+Tab go to the folder
// buttons and back, Enter to the next field, Escape closes the dialog.
TEST_F(ShellWindowTest, TheFolderBoxesRefuseTypingOnly)
{
    MDIForm1 w;
    w.load();
    Preferencies p(&w);
    ASSERT_NO_FATAL_FAILURE(showActive(p));
    QLineEdit* box = p.TxCompe(0);
    auto* button = p.findChild<QPushButton*>(QStringLiteral("BtDir0"));
    ASSERT_TRUE(button);
    const QString folder = box->text();
    box->setFocus();
    QTest::keyClicks(box, QStringLiteral("abc"));
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClick(box, Qt::Key_Delete);
    QApplication::clipboard()->setText(QStringLiteral("/elsewhere"));
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(box->text(), folder);
    EXPECT_FALSE(p.BtAplica()->isEnabled());
    QTest::keyClick(box, Qt::Key_Tab);
    EXPECT_TRUE(button->hasFocus());
    QTest::keyClick(button, Qt::Key_Backtab);
    EXPECT_TRUE(box->hasFocus());
    QTest::keyClick(box, Qt::Key_Return);
    EXPECT_TRUE(button->hasFocus());
    EXPECT_TRUE(p.isVisible());
    box->setFocus();
    QTest::keyClick(box, Qt::Key_Escape);
    EXPECT_FALSE(p.isVisible());
}

// The keys go through a page's fields before the buttons: Tab from a page's tab reaches its first
// field (not OK, where the digits meant for a list go nowhere and Enter closes the dialog), and
// Enter in its last field moves on to OK.
TEST_F(ShellWindowTest, ThePreferencesKeysGoThroughAPageBeforeTheButtons)
{
    MDIForm1 w;
    w.load();
    Preferencies p(&w);
    ASSERT_NO_FATAL_FAILURE(showActive(p));
    auto* tabs = p.findChild<QTabWidget*>(QStringLiteral("TbOpcions"));
    ASSERT_TRUE(tabs);
    auto* ok = p.findChild<QWidget*>(QStringLiteral("BtAcord"));
    ASSERT_TRUE(ok);
    struct Case {
        int page;
        const char* first;   // the field Tab reaches from the page's tab
        bool enterReachesOk; // Enter in that page's last field (here the first) moves on to OK
    };
    // The language page's field is its ticked option (Catalan at the start).
    const Case cases[] = {{0, "TxCompe0", false}, {1, "OpIdioma0", true}, {2, "CbEquip0", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.page);
        tabs->setCurrentIndex(c.page);
        tabs->tabBar()->setFocus();
        ASSERT_TRUE(tabs->tabBar()->hasFocus());
        QTest::keyClick(tabs->tabBar(), Qt::Key_Tab);
        QWidget* focus = QApplication::focusWidget();
        ASSERT_TRUE(focus);
        EXPECT_EQ(focus->objectName(), QLatin1String(c.first));
        if (c.enterReachesOk) {
            QTest::keyClick(focus, Qt::Key_Return);
            EXPECT_EQ(QApplication::focusWidget(), ok) << qPrintable(QApplication::focusWidget()->objectName());
        }
    }
    // Tab into the languages lands on the ticked one, wherever the Tab stop was left, whichever
    // way the Tab goes; the next Tab leaves them (an arrow then moves from the language in force).
    auto* english = p.findChild<QRadioButton*>(QStringLiteral("OpIdioma2"));
    ASSERT_TRUE(english);
    english->setChecked(true); // as the program ticks the language in force
    tabs->setCurrentIndex(1);
    tabs->tabBar()->setFocus();
    QTest::keyClick(tabs->tabBar(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), english) << qPrintable(QApplication::focusWidget()->objectName());
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    QWidget* after = QApplication::focusWidget();
    ASSERT_TRUE(after);
    EXPECT_FALSE(after->objectName().startsWith(QLatin1String("OpIdioma"))) << qPrintable(after->objectName());
    p.findChild<QRadioButton*>(QStringLiteral("OpIdioma0"))->setChecked(true);
    QTest::keyClick(after, Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget()->objectName(), QLatin1String("OpIdioma0"));
    english->setChecked(true);

    // The team page's last field: its best-scores tick (the list beside it is off).
    auto* tick = p.findChild<QWidget*>(QStringLiteral("ChSelNotesEquip"));
    ASSERT_TRUE(tick);
    tick->setFocus();
    QTest::keyClick(tick, Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), ok) << qPrintable(QApplication::focusWidget()->objectName());
    EXPECT_TRUE(p.isVisible());
}

// A folder box passes the focus on to OK when it is clicked, and when it is double clicked too:
// the double click opens the folder picker, and once the picker closes (confirmed or cancelled)
// the focus is on OK, not in the box (where Tab went on to the box's own button).
TEST_F(ShellWindowTest, AClickOrADoubleClickOnAFolderBoxLeavesTheFocusOnOk)
{
    QDir().mkpath(path("chosen"));
    MDIForm1 w;
    w.load();
    struct Case {
        int presses;
        bool confirm; // the picker's answer, for a double click
    };
    const Case cases[] = {{1, false}, {2, false}, {2, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.presses * 10 + c.confirm);
        Preferencies p(&w);
        ASSERT_NO_FATAL_FAILURE(showActive(p));
        QLineEdit* box = p.TxCompe(1);
        auto* ok = p.findChild<QPushButton*>(QStringLiteral("BtAcord"));
        auto* button = p.findChild<QPushButton*>(QStringLiteral("BtDir1"));
        ASSERT_TRUE(ok && button);
        button->setFocus();
        int pickers = 0;
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [&] {
            auto* picker = qobject_cast<PrefeDir*>(QApplication::activeModalWidget());
            if (!picker || !picker->isVisible())
                return;
            ++pickers;
            if (c.confirm) {
                picker->preset(path("chosen"));
                picker->BtContinuar()->click();
            } else {
                picker->BtCancelar()->click();
            }
        });
        answer.start(20);
        const QString before = box->text();
        test::quickPresses(box, c.presses, 60);
        answer.stop();
        EXPECT_EQ(pickers, c.presses == 2 ? 1 : 0);
        EXPECT_EQ(box->text(), c.confirm ? QDir::cleanPath(path("chosen")) : before);
        EXPECT_EQ(QApplication::focusWidget(), ok)
            << qPrintable(QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString());
    }
}

TEST_F(ShellWindowTest, FolderPickerPresetsAndConfirms)
{
    QDir().mkpath(path("data/sub"));
    PrefeDir picker;
    picker.preset(path("data/sub"));
    EXPECT_EQ(picker.currentFolder(), QDir::cleanPath(path("data/sub")));
    EXPECT_FALSE(picker.confirmed());
    picker.BtCancelar()->click();
    EXPECT_FALSE(picker.confirmed());
    picker.BtContinuar()->click();
    EXPECT_TRUE(picker.confirmed());

    // A folder that no longer exists leaves the list at its drive's folder; an empty text
    // stands for the user's own folder.
    PrefeDir other;
    other.preset(path("gone/away"));
    EXPECT_FALSE(other.currentFolder().isEmpty());
    PrefeDir program;
    program.preset(QString());
    EXPECT_EQ(program.currentFolder(), QDir::cleanPath(userFolder()));
}

// The picker opens with the preset folder in sight, selected, though the folders above it and
// beside it are read only after it is shown (here 60 folders come before it in its folder).
TEST_F(ShellWindowTest, TheFolderPickerOpensWithThePresetFolderInSight)
{
    for (int i = 0; i < 60; ++i)
        QDir().mkpath(path(QStringLiteral("many/a%1").arg(i, 2, 10, QLatin1Char('0'))));
    const QString target = QDir::cleanPath(path("many/zz/target"));
    QDir().mkpath(target);
    PrefeDir picker;
    picker.preset(target);
    picker.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker));
    auto* model = qobject_cast<QFileSystemModel*>(picker.Dir1()->model());
    ASSERT_NE(model, nullptr);
    // Every folder from the root down to the preset one read, and sorted.
    const auto allRead = [&] {
        for (QString folder = target; !folder.isEmpty(); folder = QFileInfo(folder).path()) {
            const int onDisk = static_cast<int>(QDir(folder).entryList(QDir::Dirs | QDir::NoDotAndDotDot).size());
            if (model->rowCount(model->index(folder)) < onDisk)
                return false;
            if (folder == QDir::rootPath())
                break;
        }
        return true;
    };
    EXPECT_TRUE(QTest::qWaitFor(allRead, 10000));
    for (int i = 0; i < 20; ++i) {
        QApplication::processEvents();
        QTest::qWait(10);
    }
    const QModelIndex shown = model->index(target);
    ASSERT_TRUE(shown.isValid());
    EXPECT_EQ(picker.Dir1()->currentIndex(), shown);
    const QRect rect = picker.Dir1()->visualRect(shown);
    EXPECT_FALSE(rect.isEmpty());
    EXPECT_TRUE(picker.Dir1()->viewport()->rect().contains(rect.center())) << "the preset folder is out of sight";
    picker.BtContinuar()->click();
    EXPECT_EQ(picker.currentFolder(), target);
}

// Folders are stored and used as chosen: on a file system that tells capitals apart, an
// upper-cased folder is another folder, which does not exist.
TEST_F(ShellWindowTest, AFolderKeepsItsLettersThroughThePreferencesAndARestart)
{
    const QString folder = path("compes/regional");
    QDir().mkpath(folder);
    ASSERT_NE(folder, folder.toUpper());
    {
        MDIForm1 w;
        w.load();
        Preferencies p(&w);
        for (int row = 0; row < 3; ++row)
            EXPECT_EQ(p.TxCompe(row)->text(), userFolder()) << row; // no setting yet
        p.TxCompe(0)->setText(folder);
        EXPECT_TRUE(p.BtAplica_Click());
        EXPECT_EQ(Settings::get("Preferencies", "Competicio"), folder);
        EXPECT_EQ(Settings::get("Preferencies", "Consulta"), userFolder());
        EXPECT_EQ(Settings::get("Preferencies", "Imatges"), userFolder());
        EXPECT_EQ(w.competitionFolder(), folder);
        w.close();
    }
    resetState();
    MDIForm1 w;
    w.load();
    EXPECT_EQ(w.competitionFolder(), folder);
    // The open dialog starts in that folder with an empty file name, also after a file of it
    // was chosen.
    EXPECT_EQ(dialogStartFolder(w.competitionFolder()), folder);
    EXPECT_EQ(dialogStartFolder(folder + "/final.mdb"), folder);
    Preferencies p(&w);
    EXPECT_EQ(p.TxCompe(0)->text(), folder);
}

TEST_F(ShellWindowTest, TheFirstRunStoresTheFoldersAsTheyAre)
{
    Settings::remove("Preferencies", "Idioma");
    QTimer::singleShot(0, [&] {
        if (auto* dialog = qobject_cast<Preferencies*>(QApplication::activeModalWidget()))
            dialog->BtAcord()->click();
    });
    MDIForm1 w;
    w.load();
    for (const char* key : {"Competicio", "Consulta", "Imatges"}) {
        const QString stored = Settings::get("Preferencies", key);
        EXPECT_TRUE(stored.isEmpty() || stored == userFolder()) << key << " " << stored.toStdString();
    }
    // Without a folder of her own choosing, files go to "Quorix" in her documents, never into
    // the program's folder; the folder is made when first needed.
    EXPECT_EQ(w.competitionFolder(), userFolder());
    EXPECT_TRUE(QDir(userFolder()).exists());
    EXPECT_NE(w.competitionFolder(), programFolder());
}

// Dialogs with a fixed border can be neither resized nor maximised.
TEST_F(ShellWindowTest, FixedDialogsHaveAFixedSize)
{
    MDIForm1 w;
    w.load();
    Preferencies p(&w);
    PrefeDir picker;
    for (QDialog* d : std::initializer_list<QDialog*>{&p, &picker}) {
        SCOPED_TRACE(d->objectName().toStdString());
        d->show();
        EXPECT_EQ(d->minimumSize(), d->maximumSize());
        EXPECT_EQ(d->size(), d->minimumSize());
        EXPECT_FALSE(d->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));
        d->hide();
    }
    // The size follows the captions of another language.
    p.chooseLanguage(3);
    EXPECT_TRUE(p.BtAplica_Click());
    p.show();
    EXPECT_EQ(p.size(), p.minimumSize());
    EXPECT_EQ(p.minimumSize(), p.maximumSize());
    p.hide();
}

TEST(MainWindowTest, IsAMultipleDocumentFrame)
{
    MDIForm1 w;
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Quorix KTA"));
    EXPECT_EQ(w.centralWidget(), w.mdiArea());
    // Its windows carry the program's picture on their title bars, not the toolkit's.
    QMdiSubWindow* child = w.mdiArea()->addSubWindow(new QWidget);
    EXPECT_FALSE(w.windowIcon().isNull());
    EXPECT_FALSE(child->windowIcon().isNull());
}

TEST_F(ShellWindowTest, TheRankingWindowsCloseWhenTheOpenCompetitionMoves)
{
    MDIForm1 w;
    openOneGymnastWithFakeRankings(w);
    w.menuItem("MnuClassificacioSalt")->trigger();
    w.menuItem("MnuClassificacioRanquin")->trigger();
    ASSERT_TRUE(w.rankingWindowOpen(FieldVault));
    ASSERT_TRUE(w.rankingWindowOpen(FieldTotal));

    // Copied onto a server or back into its file: the windows that read it close.
    CompetitionPlace::announceMove();
    EXPECT_FALSE(w.rankingWindowOpen(FieldVault));
    EXPECT_FALSE(w.rankingWindowOpen(FieldTotal));
    EXPECT_FALSE(w.menuItem("MnuClassificacioSalt")->isChecked());
    EXPECT_TRUE(w.menuItem("MnuClassificacioSalt")->isEnabled());
}

// A category chosen while the competition cannot be read (another computer holds it, or its
// folder is gone for a moment) skips the count: the team and apparatus commands and their open
// windows stay as they were, rather than being switched off as if nobody were selected; the next
// choice once the file is back counts again.
TEST_F(ShellWindowTest, ACategoryChosenWhileTheCompetitionCannotBeReadKeepsTheRankingCommands)
{
    MDIForm1 w;
    openOneGymnastWithFakeRankings(w, [](Database& db) {
        test::addGymnast(db, 11, "Berta", "Aleví", "Club A", "09.000", QVariant(), QVariant(), QVariant(), "09.000");
        test::addGymnast(db, 12, "Carla", "Infantil", "Club B");
    });
    QComboBox* chooser = w.categoryChooser();
    const int alevi = chooser->findText("Aleví");
    const int infantil = chooser->findText("Infantil");
    ASSERT_GT(alevi, 0);
    ASSERT_GT(infantil, 0);
    chooser->setCurrentIndex(alevi);
    emit chooser->activated(alevi);
    ASSERT_EQ(state().NombreRanquin, 2);
    w.menuItem("MnuClassificacioClubs")->trigger();
    w.menuItem("MnuClassificacioSalt")->trigger();
    ASSERT_TRUE(w.rankingWindowOpen(RankingFieldCount));
    ASSERT_TRUE(w.rankingWindowOpen(FieldVault));

    ASSERT_TRUE(QFile::rename(path("compe.mdb"), path("away.mdb")));
    chooser->setCurrentIndex(0);
    emit chooser->activated(0);
    EXPECT_EQ(state().NombreRanquin, 2) << "a count that failed was taken as no gymnast";
    EXPECT_TRUE(w.menuItem("MnuClassificacioClubs")->isEnabled());
    EXPECT_TRUE(w.toolbarButton(BtnTeams)->isEnabled());
    EXPECT_TRUE(w.rankingWindowOpen(RankingFieldCount)) << "the team window closed on a count that failed";
    EXPECT_TRUE(w.rankingWindowOpen(FieldVault));

    ASSERT_TRUE(QFile::rename(path("away.mdb"), path("compe.mdb")));
    chooser->setCurrentIndex(infantil);
    emit chooser->activated(infantil);
    EXPECT_EQ(state().NombreRanquin, 1);
    EXPECT_FALSE(w.menuItem("MnuClassificacioClubs")->isEnabled());
    EXPECT_FALSE(w.rankingWindowOpen(RankingFieldCount));
    EXPECT_FALSE(w.rankingWindowOpen(FieldVault));
}

// A change of language killed while it copied the program's files left its copies, the journal
// of the copy under way and its marker half written: the next start removes them, says nothing
// (no change was under way) and keeps the language.
TEST_F(ShellWindowTest, TheStartRemovesWhatALanguageChangeKilledWhileCopyingLeft)
{
    Settings::set("Preferencies", "Idioma", "1");
    const QStringList left = {".format.mdb.quorix-language", ".format.mdb.quorix-language-journal",
                              ".quorix-language-change.new"};
    for (const QString& name : left) {
        QFile f(programFolder() + "/" + name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(name.endsWith(".new") ? QByteArray("from=1\nto=3\ncompetition=\n") : QByteArray(512, 'x'));
    }
    MDIForm1 w;
    w.load();
    EXPECT_EQ(QDir(programFolder()).entryList({"*quorix-language*"}, QDir::Files | QDir::Hidden), QStringList());
    EXPECT_TRUE(prompter.asked().isEmpty());
    EXPECT_EQ(state().IdiomaActual, 1);
}

// The judges-panel listing keeps its judges when an older print-format file is brought up to
// date at start-up. Its seat codes changed once ("E" became "D", then "J" became "E"): the user's
// own formats of an older file follow that change, and the shipped formats end exactly as the
// language's template has them, whether the file's older codes were its own or an earlier step of
// the same start laid the shipped formats with today's codes.
TEST_F(ShellWindowTest, AnOlderPrintFormatFileKeepsTheJudgesOfThePanelListing)
{
    struct Case {
        const char* name;
        int version;
        bool olderCodes; // the shipped formats of the file hold the codes of before the change
    };
    const Case cases[] = {{"shipped formats laid by this start", 9, false}, {"shipped formats of an older file", 13, true}};
    // "Id code" of each element, in one line to read.
    const auto codes = [](Database& db, const QString& where) {
        QStringList out;
        for (const Row& r : db.select("SELECT Id, NomCamp FROM CosLlistatJut WHERE " + where + " ORDER BY Id, NomCamp"))
            out << r[0].toString() + ' ' + r[1].toString();
        return out.join("; ").toStdString();
    };
    std::string shipped;
    {
        auto catalan = Database::open(programFolder() + "/NewFor1.mdb");
        shipped = codes(*catalan, "Id < 10");
    }
    ASSERT_NE(shipped.find("2 $1E-1Nom"), std::string::npos) << "the template lists execution judges";
    const QString formats = programFolder() + "/format.mdb";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetState();
        QFile::remove(formats);
        createOlderDatabase(DatabaseKind::PrintFormats, formats, c.version);
        {
            auto db = Database::open(formats);
            if (c.olderCodes) {
                db->exec("UPDATE CosLlistatJut SET NomCamp = substr(NomCamp, 1, 2) || 'J' || substr(NomCamp, 4) "
                         "WHERE Id < 10 AND substr(NomCamp, 3, 1) = 'E'");
                db->exec("UPDATE CosLlistatJut SET NomCamp = substr(NomCamp, 1, 2) || 'E' || substr(NomCamp, 4) "
                         "WHERE Id < 10 AND substr(NomCamp, 3, 1) = 'D'");
            }
            db->exec("INSERT INTO CosLlistatJut (Id, Nom, NomCamp) VALUES (10, 'Mine', '$1E-1Nom'), "
                     "(10, 'Mine', '$1J-2Nom'), (10, 'Mine', 'Nom')");
        }
        {
            MDIForm1 w;
            w.load();
        }
        auto db = Database::open(formats);
        EXPECT_EQ(db->scalar("SELECT Versio FROM Versio").toInt(), currentVersion(DatabaseKind::PrintFormats));
        EXPECT_EQ(codes(*db, "Id < 10"), shipped);
        EXPECT_EQ(codes(*db, "Id >= 10"), "10 $1D-1Nom; 10 $1E-2Nom; 10 Nom");
    }
}

// A start whose master lists cannot be brought up to date says why in the user's language: the
// template the upgrade reads, or the table that keeps the version, is named in a sentence of the
// language, not in the program's own words.
TEST_F(ShellWindowTest, AStartThatCannotUpgradeTheMasterListsSaysWhyInTheLanguage)
{
    struct Case {
        const char* name;
        int language;
        bool withoutTemplate; // else the own-club table, which keeps the version, is gone
    };
    const Case cases[] = {{"Catalan, no federations template", 1, true},
                          {"Spanish, no own-club table", 2, false},
                          {"Portuguese, no federations template", 4, true},
                          {"English, no own-club table", 3, false}};
    const QString general = programFolder() + "/General.mdb";
    const QString reference = programFolder() + "/NewGener.mdb";
    const QString keptReference = path("NewGener.kept");
    ASSERT_TRUE(QFile::copy(reference, keptReference));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetState();
        prompter.clear();
        Settings::set("Preferencies", "Idioma", QString::number(c.language));
        QFile::remove(general);
        QFile::remove(reference);
        QString detail;
        if (c.withoutTemplate) {
            createOlderDatabase(DatabaseKind::MasterLists, general, 9);
            detail = Texts::get(40001, c.language).arg(QDir::toNativeSeparators(reference));
        } else {
            ASSERT_TRUE(QFile::copy(keptReference, reference));
            createDatabase(DatabaseKind::MasterLists, general);
            Database::open(general)->exec("DROP TABLE \"El Meu Equip\"");
            detail = Texts::get(40000, c.language).arg("El Meu Equip", QDir::toNativeSeparators(general));
        }
        {
            MDIForm1 w;
            w.load();
        }
        ASSERT_EQ(prompter.asked().size(), 1);
        EXPECT_EQ(prompter.asked()[0].kind, PromptKind::Warning);
        const QString told = prompter.asked()[0].text;
        EXPECT_TRUE(told.startsWith(Texts::get(9301, c.language).arg("General.mdb").left(20))) << told.toStdString();
        EXPECT_TRUE(told.endsWith(detail)) << told.toStdString();
    }
    QFile::remove(reference);
    ASSERT_TRUE(QFile::copy(keptReference, reference));
}
