// The ranking windows over a small ranked competition built in the test's folder: opened from
// the main window, following its category chooser, refreshing on their timer, and the team
// window computing its results only when they changed.

#include "../ranking/ranking_fixture.h"
#include "refused_ranks.h"
#include "typed_ahead.h"
#include "app/image_picker.h"
#include "app/menu_rules.h"
#include "app/toolbar_pictures.h"
#include "app/message_box_prompter.h"
#include "common/program_state.h"
#include "common/ranks_mark.h"
#include "common/row_list_model.h"
#include "common/row_table_model.h"
#include "common/score.h"
#include "common/settings.h"
#include "common/texts.h"
#include "ranking/individual_ranks.h"
#include "ranking/qualification.h"
#include "ranking/ranking_texts.h"
#include "ranking/teams.h"
#include "rankviews/check_commands.h"
#include "rankviews/contest_window.h"
#include "rankviews/gymnast_lists_window.h"
#include "rankviews/options_window.h"
#include "rankviews/ranking_windows.h"
#include "rankviews/rankviews_texts.h"
#include "shell/main_window.h"
#include "shell/shell_windows.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QHeaderView>
#include <QImage>
#include <QMessageBox>
#include <QTabWidget>
#include <QBrush>
#include <array>
#include <functional>
#include <memory>
#include <QApplication>
#include <QComboBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenu>
#include <QTabBar>
#include <QTest>
#include <QTableView>
#include <QTest>
#include <QTimer>

using namespace kta;
using kta::test::L;

namespace {

class RankingWindows : public test::RankingFixture {
protected:
    void SetUp() override
    {
        RankingFixture::SetUp();
        copyProgramFiles(QStringLiteral(QUORIX_SHIPPED_DIR));
        resetState();
        shellHooks() = ShellHooks{};
        shellWindows() = ShellWindows{};
        setPrintRequestHandler({});
        shellWindows().countCondition = selectedGymnastsCondition;
        shellWindows().createRankingWindow = createRankingWindow;
        Settings::set(QStringLiteral("Preferencies"), QStringLiteral("Idioma"), QStringLiteral("1"));
        openCompetition();
        gim(1, {{"cognoms", "Puig, Anna"}, {"Categoria", "Aleví"}, {"Club", "GAM"}, {"TotalSalt", "12.500"},
                {"Terra", "12.000"}, {"Total", " 24.500"}});
        gim(2, {{"cognoms", "Roca, Berta"}, {"Categoria", "Aleví"}, {"Club", "Egara"}, {"TotalSalt", "12.800"},
                {"Terra", "12.500"}, {"Total", " 25.300"}});
        gim(3, {{"cognoms", "Serra, Carla"}, {"Categoria", "Aleví"}, {"Club", "GAM"}, {"TotalSalt", "12.500"},
                {"Terra", "11.000"}, {"Total", " 23.500"}});
        gim(4, {{"cognoms", "Vidal, Dolors"}, {"Categoria", "Infantil"}, {"Club", "Egara"}, {"TotalSalt", "13.000"},
                {"Terra", "13.100"}, {"Total", " 26.100"}});
        ASSERT_TRUE(CrearRanquinIndividual(*db, RankingOptions::from(state())).ok);
    }
    // The program-wide state of an open competition (the main window's loading resets it).
    void openCompetition()
    {
        ProgramState& s = state();
        s.setLanguage(1);
        s.FitxerCompeticio = file;
        s.TitolCompeticio = QStringLiteral("Campionat");
        s.OpcioRanquinCat = true;
        s.OpcioNumGm = 5;
        s.OpcioNumPar = 4;
        s.OpcioNumNt = 3;
        s.CategoriaSeleccionada = QStringLiteral("(Totes)");
        s.ClubSeleccionat = QStringLiteral("(Tots)");
    }
    void TearDown() override
    {
        shellHooks() = ShellHooks{};
        shellWindows() = ShellWindows{};
        setPrintRequestHandler({});
        resetState();
        Texts::setLanguage(1);
        RankingFixture::TearDown();
    }
    // The main window loaded on the open competition, and its individual ranking window opened.
    Form4* openIndividualWindow(MDIForm1& main)
    {
        main.load();
        openCompetition();
        main.ControlRegistresBtnMnuInsert();
        main.menuItem(QStringLiteral("MnuClassificacioRanquin"))->trigger();
        return main.findChild<Form4*>();
    }
    static QStringList column(const RankingWindow* w, int c, int rows = 3)
    {
        QStringList out;
        for (int r = 0; r < rows && r < w->model()->rowCount(); ++r)
            out << w->model()->index(r, c).data().toString();
        return out;
    }
};

TEST_F(RankingWindows, OpenedFromTheMainWindowTheyFollowItsCategoryChooser)
{
    MDIForm1 main;
    main.load();
    openCompetition();
    main.ControlRegistresBtnMnuInsert();
    main.menuItem(QStringLiteral("MnuClassificacioRanquin"))->trigger();
    main.menuItem(QStringLiteral("MnuClassificacioSalt"))->trigger();
    main.menuItem(QStringLiteral("MnuClassificacioClubs"))->trigger();
    auto* individual = main.findChild<Form4*>();
    auto* vault = main.findChild<Form3*>();
    auto* teams = main.findChild<Form16*>();
    ASSERT_TRUE(individual && vault && teams);
    ASSERT_TRUE(qobject_cast<QMdiSubWindow*>(individual->parentWidget()));

    // Ranks per category, all categories chosen: each category shows its own stored places,
    // the Alevís first, then the Infantil, each difference from the first of her category.
    EXPECT_EQ(column(individual, 1, 4), L({"Roca, Berta", "Puig, Anna", "Serra, Carla", "Vidal, Dolors"}));
    EXPECT_EQ(column(individual, 0, 4), L({" 1.-", " 2.-", " 3.-", " 1.-"}));
    EXPECT_EQ(column(individual, 8, 4), L({" 25.300", " 24.500", " 23.500", " 26.100"})); // below 100 keeps its blank
    EXPECT_EQ(column(individual, 9, 4), L({"0", "-0.800", "-1.800", "0"}));
    EXPECT_EQ(column(vault, 1, 4), L({"Roca, Berta", "Puig, Anna", "Serra, Carla", "Vidal, Dolors"}));
    EXPECT_EQ(column(vault, 0, 4), L({" 1.-", " 2.-", "", " 1.-"}));
    EXPECT_EQ(column(teams, 1), L({"Egara", "        Vidal, Dolors", "        Roca, Berta"}));
    EXPECT_EQ(teams->computations(), 1);

    // The chooser picks Infantil: every open window lists it alone.
    const int infantil = main.categoryChooser()->findText(QStringLiteral("Infantil"));
    ASSERT_GE(infantil, 0);
    main.categoryChooser()->setCurrentIndex(infantil);
    emit main.categoryChooser()->activated(infantil);
    EXPECT_EQ(individual->model()->rowCount(), 1);
    EXPECT_EQ(column(vault, 1), L({"Vidal, Dolors"}));
    EXPECT_EQ(column(teams, 1, 2), L({"Egara", "        Vidal, Dolors"}));
    EXPECT_EQ(teams->computations(), 2);
    EXPECT_EQ(individual->LbCate->text(), QStringLiteral("Categoria : Infantil"));

    // Closing a window unchecks its command and stores its place.
    main.menuItem(QStringLiteral("MnuClassificacioRanquin"))->trigger();
    EXPECT_FALSE(main.menuItem(QStringLiteral("MnuClassificacioRanquin"))->isChecked());
    EXPECT_FALSE(Settings::get(QStringLiteral("ClasCompe"), QStringLiteral("ClasIndiTop")).isEmpty());
}

// A ranking window left open while another file is opened fits that file's columns: the vault
// window of a competition, with a query with points opened next, shows the points its list is
// ordered by inside the window.
TEST_F(RankingWindows, AWindowLeftOpenFitsTheColumnsOfTheNextFileOpened)
{
    MDIForm1 main;
    main.resize(1800, 1000);
    main.load();
    openCompetition();
    main.ControlRegistresBtnMnuInsert();
    main.show();
    main.menuItem(QStringLiteral("MnuClassificacioSalt"))->trigger();
    auto* vault = main.findChild<Form3*>();
    ASSERT_TRUE(vault);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(vault));
    // The column captioned so (the last shown when none is named) lies whole inside the grid.
    const auto columnShows = [vault](const QString& caption) {
        QTableView* grid = vault->grid();
        int shown = -1;
        for (int c = 0; c < grid->model()->columnCount(); ++c)
            if (!grid->isColumnHidden(c) &&
                (caption.isEmpty() || grid->model()->headerData(c, Qt::Horizontal).toString().trimmed() == caption))
                shown = c;
        return shown >= 0 && grid->columnViewportPosition(shown) + grid->columnWidth(shown) <= grid->viewport()->width();
    };
    EXPECT_TRUE(columnShows({}));

    open(DatabaseKind::Query);
    for (int n = 1; n <= 3; ++n)
        insert(QStringLiteral("Gim"), {{"cognoms", QStringLiteral("Vilanova i Casademunt de la Torre, Maria Dolors %1").arg(n)},
                                       {"Licencia", n}, {"Categoria", "Aleví"},
                                       {"Club", "Club Gimnàstica Artística de Sant Cugat del Vallès"}, {"NumCom", 2},
                                       {"TotalSalt", QStringLiteral("1%1.500").arg(n)}, {"RanSal", 4 - n},
                                       {"PuntSal", 40 + n}, {"NumSal", 2}});
    ProgramState& s = state();
    s.FitxerCompeticio = file;
    s.EsFitxerConsulta = 1;
    s.OpcioSiNoPunts = 1;
    main.RefrescarLlistats = 1;
    main.ControlRegistresBtnMnuInsert();
    QApplication::processEvents();
    ASSERT_EQ(vault->rows().size(), 3);
    EXPECT_TRUE(columnShows(Texts::get(rankText::Points))) << "the points column shows inside the window";
}

// Scores validated since the last ranking run (on another computer, or by a program killed
// before its closing): the window brings the stored ranks up to date before it shows them.
TEST_F(RankingWindows, RanksTheFileSaysAreBehindAreBroughtUpToDateBeforeTheyAreShown)
{
    installRanksMark(*db);
    {
        Transaction tx(*db);
        markRanksCurrent(*db);
        tx.commit();
    }
    auto other = Database::open(file); // another computer validates Carla's floor
    other->exec(QStringLiteral("UPDATE gim SET Terra = '13.000', Total = ' 25.500' WHERE Dorsal = 3"));
    other.reset();
    MDIForm1 main;
    auto* individual = openIndividualWindow(main);
    ASSERT_TRUE(individual);
    EXPECT_EQ(column(individual, 1, 4), L({"Serra, Carla", "Roca, Berta", "Puig, Anna", "Vidal, Dolors"}));
    EXPECT_EQ(column(individual, 0, 4), L({" 1.-", " 2.-", " 3.-", " 1.-"}));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT RanTot FROM gim WHERE Dorsal = 3")).toString(), QStringLiteral("1"));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT RanTer FROM gim WHERE Dorsal = 3")).toString(), QStringLiteral("1"));
    EXPECT_FALSE(readRanksMark(*db)->ranksBehind);
}

// A ranking run that fails when a ranking window sets up (ranks that cannot be written: a locked
// file, a database error): the window still opens on the ranks stored (it only reads), and the
// operator is told once, kept in the error log too. Each opening tells it; the windows refreshed
// together, and the refreshes after, do not tell it again until the ranks have been up to date
// and fell behind once more.
TEST_F(RankingWindows, RanksThatCouldNotBeBroughtUpToDateAreShownAndToldOnce)
{
    installRanksMark(*db);
    const auto refuse = [this](bool on) { on ? test::refuseRankWrites(*db) : test::refuseRankWrites(*db, nullptr); };
    const auto ranTot = [this] { return db->scalar(QStringLiteral("SELECT RanTot FROM gim WHERE Dorsal = 3")).toString(); };
    // Carla's floor validated since the last ranking run: she leads the Alevís now.
    db->exec(QStringLiteral("UPDATE gim SET Terra = '13.000', Total = ' 25.500' WHERE Dorsal = 3"));
    refuse(true);
    MDIForm1 main;
    main.show();
    const auto refresh = [&main] {
        main.RefrescarLlistats = 1;
        main.ControlRegistresBtnMnuInsert();
        QApplication::processEvents();
    };
    // Told: one error box with the failure, over the window that opened.
    const auto expectToldBy = [this](const QWidget* window) { test::expectRanksNotComputedTold(prompter, window->windowTitle()); };

    auto* individual = openIndividualWindow(main);
    ASSERT_TRUE(individual);
    QApplication::processEvents();
    EXPECT_TRUE(individual->isVisible());
    EXPECT_EQ(column(individual, 1, 4), L({"Serra, Carla", "Roca, Berta", "Puig, Anna", "Vidal, Dolors"}));
    EXPECT_EQ(ranTot(), QStringLiteral("3")) << "the old rank stays";
    expectToldBy(individual);
    EXPECT_TRUE(errorLogHolds(QStringLiteral("Form4"), QStringLiteral("file locked")));

    prompter.clear();
    refresh();
    EXPECT_TRUE(prompter.asked().isEmpty()) << "a refresh does not tell it again";

    main.menuItem(QStringLiteral("MnuClassificacioSalt"))->trigger();
    auto* vault = main.findChild<Form3*>();
    ASSERT_TRUE(vault);
    QApplication::processEvents();
    expectToldBy(vault);

    prompter.clear();
    refresh();
    EXPECT_TRUE(prompter.asked().isEmpty()) << "the windows refreshed together do not tell it again";

    refuse(false);
    refresh();
    EXPECT_TRUE(prompter.asked().isEmpty());
    EXPECT_EQ(ranTot(), QStringLiteral("1"));
    EXPECT_FALSE(readRanksMark(*db)->ranksBehind);

    // Behind again, and refused again: the refresh of both windows tells it once.
    db->exec(QStringLiteral("UPDATE gim SET Terra = '11.000', Total = ' 23.500' WHERE Dorsal = 3"));
    refuse(true);
    refresh();
    ASSERT_EQ(prompter.asked().size(), 1);
    EXPECT_TRUE(prompter.asked()[0].text.startsWith(Texts::get(rankingText::RanksNotComputed)));
    EXPECT_EQ(ranTot(), QStringLiteral("1"));
    refuse(false);
}

TEST_F(RankingWindows, AnApplyOfTheOptionsWindowReRunsTheOpenRankingWindows)
{
    shellWindows().rankingOptions = showRankingOptions;
    shellHooks().rankingOptionsLoaded = rankingOptionsLoaded;
    shellHooks().rankingOptionsReload = reloadRankingOptions;
    shellWindows().closeRankingOptions = closeRankingOptions;
    db->exec(QStringLiteral("UPDATE gim SET Salt1 = TotalSalt"));
    db->exec(QStringLiteral("UPDATE gim SET Salt2 = '13.900' WHERE Dorsal = 3"));
    MDIForm1 main;
    auto* individual = openIndividualWindow(main);
    ASSERT_TRUE(individual);
    EXPECT_EQ(column(individual, 1, 3).last(), QStringLiteral("Serra, Carla")); // last of the Alevís
    main.menuItem(QStringLiteral("MnuOpcionsClassi"))->trigger();
    Form10* options = Form10::instance();
    ASSERT_TRUE(options);
    ASSERT_TRUE(qobject_cast<QMdiSubWindow*>(options->parentWidget()));
    options->pages()->Concurs[4]->click(); // the better vault: Serra's 13.900 counts
    options->pages()->BtAplica->click();
    EXPECT_EQ(column(individual, 1, 4), L({"Roca, Berta", "Serra, Carla", "Puig, Anna", "Vidal, Dolors"}));
    EXPECT_EQ(column(individual, 8, 4).at(1), QStringLiteral(" 24.900"));
    main.TancarFormularis();
    EXPECT_FALSE(Form10::instance());
}

TEST_F(RankingWindows, TheOptionsWindowOpensInsideTheMainWindowWhateverPlaceWasKept)
{
    shellWindows().rankingOptions = showRankingOptions;
    shellHooks().rankingOptionsLoaded = rankingOptionsLoaded;
    shellHooks().rankingOptionsReload = reloadRankingOptions;
    shellWindows().closeRankingOptions = closeRankingOptions;
    // A place kept from a wider main window (or a narrower window in another language).
    Settings::set(QStringLiteral("ClasCompe"), QStringLiteral("OpcionsLeft"), QStringLiteral("60000"));
    Settings::set(QStringLiteral("ClasCompe"), QStringLiteral("OpcionsTop"), QStringLiteral("40000"));
    MDIForm1 main;
    main.load();
    main.show();
    openCompetition();
    main.ControlRegistresBtnMnuInsert();
    main.menuItem(QStringLiteral("MnuOpcionsClassi"))->trigger();
    Form10* options = Form10::instance();
    ASSERT_TRUE(options);
    auto* sub = qobject_cast<QMdiSubWindow*>(options->parentWidget());
    ASSERT_TRUE(sub);
    const QRect area = sub->mdiArea()->viewport()->rect();
    ASSERT_LE(sub->width(), area.width()) << "the main window of the test is too small to tell";
    EXPECT_TRUE(area.contains(sub->geometry())) << "its buttons are out of reach";
    main.TancarFormularis();
}

// Every window or message box that closes over the options window gives the main window its
// activation back, and the main window then refreshes its menus: what was chosen in the options
// window and not applied yet stays chosen, and Apply stays enabled.
TEST_F(RankingWindows, WhatClosesOverTheOptionsWindowLeavesItsChoicesAlone)
{
    shellWindows().rankingOptions = showRankingOptions;
    shellHooks().rankingOptionsLoaded = rankingOptionsLoaded;
    shellHooks().rankingOptionsReload = reloadRankingOptions;
    shellWindows().closeRankingOptions = closeRankingOptions;
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(QDir().mkpath(path("pictures")));
    ASSERT_TRUE(picture.save(path("pictures/beam.bmp")));
    MDIForm1 main;
    main.load();
    main.show();
    openCompetition();
    main.ControlRegistresBtnMnuInsert();
    main.activate(); // the first activation and its own work
    main.menuItem(QStringLiteral("MnuOpcionsClassi"))->trigger();
    Form10* options = Form10::instance();
    ASSERT_TRUE(options);
    OptionsPages* p = options->pages();
    ASSERT_FALSE(p->BtAplica->isEnabled());
    ASSERT_TRUE(p->Concurs[0]->isChecked());

    MessageBoxPrompter boxes; // the program's own message boxes
    PrompterScope real(boxes);
    // The desktop activates the main window again once the modal window is gone.
    const auto backToTheMainWindow = [&main] {
        QApplication::processEvents();
        main.activate();
        QApplication::processEvents();
    };
    // Runs act on the modal window that the next command shows; a window act leaves open is closed.
    const auto onModal = [](auto act) {
        QTimer::singleShot(0, [act] {
            QWidget* modal = QApplication::activeModalWidget();
            ASSERT_TRUE(modal);
            act(modal);
            if (modal->isVisible())
                modal->close();
        });
    };

    // A contest for each category: the window comes back on contest 7.
    p->TbOpcions->setCurrentIndex(1);
    onModal([](QWidget* modal) {
        auto* contests = qobject_cast<Concurso*>(modal);
        ASSERT_TRUE(contests);
        for (int row = 0; row < contests->model()->rowCount(); ++row)
            contests->pick(row, contests->names().at(row == 0 ? 1 : 4));
        contests->BtSortir->click();
    });
    p->BtCate->click();
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "contests per category, as the window closes" : "after the activation");
        EXPECT_TRUE(p->Concurs[6]->isChecked());
        EXPECT_TRUE(p->BtAplica->isEnabled());
        backToTheMainWindow();
    }

    // Contest 5, with the question about the contests per category answered Yes.
    QString asked;
    onModal([&asked](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        ASSERT_TRUE(box);
        asked = box->text();
        box->button(QMessageBox::Yes)->click();
    });
    p->Concurs[4]->click();
    EXPECT_TRUE(asked.endsWith(QStringLiteral("Segur que vols cambiar el Concurs ?"))) << asked.toStdString();
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "contest 5, as the question closes" : "after the activation");
        EXPECT_TRUE(p->Concurs[4]->isChecked());
        EXPECT_TRUE(p->BtAplica->isEnabled());
        backToTheMainWindow();
    }

    // An added apparatus with a picture chosen in the picture chooser.
    p->TbOpcions->setCurrentIndex(2);
    p->ChApaAfe->click();
    onModal([this](QWidget* modal) {
        auto* picker = qobject_cast<Form23*>(modal);
        ASSERT_TRUE(picker);
        picker->showFolder(path("pictures"));
        picker->selectFile(0);
        picker->BtAcord->click();
    });
    p->BtUbicacio->click();
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass == 0 ? "picture, as the chooser closes" : "after the activation");
        EXPECT_TRUE(p->ChApaAfe->isChecked());
        EXPECT_FALSE(p->ImApaAfa->pixmap().isNull());
        EXPECT_TRUE(p->Concurs[4]->isChecked());
        EXPECT_TRUE(p->BtAplica->isEnabled());
        backToTheMainWindow();
    }

    // A real change of the main window's category still brings the window back to the file.
    const int infantil = main.categoryChooser()->findText(QStringLiteral("Infantil"));
    ASSERT_GE(infantil, 0);
    main.categoryChooser()->setCurrentIndex(infantil);
    emit main.categoryChooser()->activated(infantil);
    EXPECT_TRUE(p->Concurs[0]->isChecked());
    EXPECT_FALSE(p->ChApaAfe->isChecked());
    EXPECT_FALSE(p->BtAplica->isEnabled());
    main.TancarFormularis();
}

// The options window as the main window opens it, shown and active.
class RankingOptionsChild : public RankingWindows {
protected:
    void SetUp() override
    {
        RankingWindows::SetUp();
        shellWindows().rankingOptions = showRankingOptions;
        shellHooks().rankingOptionsLoaded = rankingOptionsLoaded;
        shellHooks().rankingOptionsReload = reloadRankingOptions;
        shellWindows().closeRankingOptions = closeRankingOptions;
        shellWindows().leftOutList = showLeftOutList;
        main = std::make_unique<MDIForm1>();
        main->load();
        main->show();
        QApplication::setActiveWindow(main.get());
        openCompetition();
        main->ControlRegistresBtnMnuInsert();
    }
    void TearDown() override
    {
        if (main)
            main->TancarFormularis();
        main.reset();
        RankingWindows::TearDown();
    }
    Form10* openOptions()
    {
        main->menuItem(QStringLiteral("MnuOpcionsClassi"))->trigger();
        Form10* options = Form10::instance();
        EXPECT_TRUE(options && qobject_cast<QMdiSubWindow*>(options->parentWidget()));
        return options;
    }
    std::unique_ptr<MDIForm1> main;
};

// The options window is a child of the main window that names OK its default: Enter on a
// contest option, a list, a tick or the page tabs presses OK (what was chosen is applied and
// the window closes), Enter on a focused button presses that button.
TEST_F(RankingOptionsChild, EnterInTheWindowPressesItsOk)
{
    db->exec(QStringLiteral("UPDATE gim SET Salt1 = TotalSalt"));
    db->exec(QStringLiteral("UPDATE gim SET Salt2 = '13.900' WHERE Dorsal = 3"));
    struct Case {
        const char* what;
        int page;
        std::function<QWidget*(OptionsPages&)> control;
        std::function<void(OptionsPages&)> choose; // what the organiser chose first
        bool closes;                               // the window is gone after Enter
        int modeSalt;                              // the vault rule in use afterwards
    };
    const Case cases[] = {
        {"a list", 0, [](OptionsPages& p) { return p.CbCateg; }, {}, true, 1},
        {"the page tabs", 0, [](OptionsPages& p) { return p.TbOpcions->tabBar(); }, {}, true, 1},
        {"a tick", 4, [](OptionsPages& p) { return p.ChDesempat; }, {}, true, 1},
        {"a team list", 3, [](OptionsPages& p) { return p.CbEquip[0]; }, {}, true, 1},
        {"Cancel with the focus", 1, [](OptionsPages& p) { return p.BtCancelar; },
         [](OptionsPages& p) { p.Concurs[4]->click(); }, true, 1},
        {"Apply with the focus", 1, [](OptionsPages& p) { return p.BtAplica; },
         [](OptionsPages& p) { p.Concurs[4]->click(); }, false, 2},
        {"a contest option chosen", 1, [](OptionsPages& p) { return p.Concurs[1]; },
         [](OptionsPages& p) { p.Concurs[1]->click(); }, true, 1},
        {"the better vault chosen", 1, [](OptionsPages& p) { return p.Concurs[4]; },
         [](OptionsPages& p) { p.Concurs[4]->click(); }, true, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        state().ModeSalt = 1;
        db->exec(QStringLiteral("UPDATE Dades SET Concurs = 1"));
        Form10* options = openOptions();
        ASSERT_TRUE(options);
        OptionsPages* p = options->pages();
        p->TbOpcions->setCurrentIndex(c.page);
        if (c.choose)
            c.choose(*p);
        QWidget* control = c.control(*p);
        ASSERT_TRUE(control->isEnabled());
        control->setFocus();
        ASSERT_TRUE(control->hasFocus());
        const qsizetype asked = prompter.asked().size();
        QTest::keyClick(control, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_EQ(Form10::instance() == nullptr, c.closes);
        EXPECT_EQ(state().ModeSalt, c.modeSalt);
        EXPECT_EQ(prompter.asked().size(), asked) << "a question was asked";
        main->TancarFormularis();
        ASSERT_FALSE(Form10::instance());
    }
}

// The arrows step through the categories and the clubs with the focus kept in the list, nobody
// counted and no warning given; Enter chooses the entry reached, once (its gymnasts counted), and
// then presses OK as Enter on a list does: the third entry is the one applied. A choice with no
// gymnast in it is warned of once, when it is chosen, and the window stays open.
TEST_F(RankingOptionsChild, TheArrowsStepThroughCategoriesAndClubsAndEnterChoosesTheOneReached)
{
    struct Case {
        const char* what;
        std::function<QComboBox*(OptionsPages&)> list;
        const char* club; // the club chosen before the steps
        bool empty;       // the entry reached has nobody in it
    };
    const Case cases[] = {
        {"categories", [](OptionsPages& p) { return p.CbCateg; }, nullptr, false},
        {"clubs", [](OptionsPages& p) { return p.CbClub; }, nullptr, false},
        {"categories of a club", [](OptionsPages& p) { return p.CbCateg; }, "GAM", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        state().CategoriaSeleccionada = QStringLiteral("(Totes)");
        state().ClubSeleccionat = QStringLiteral("(Tots)");
        Form10* options = openOptions();
        ASSERT_TRUE(options);
        OptionsPages* p = options->pages();
        p->TbOpcions->setCurrentIndex(0);
        if (c.club) {
            const int club = p->CbClub->findText(QString::fromLatin1(c.club));
            ASSERT_GE(club, 0);
            p->CbClub->setCurrentIndex(club);
            emit p->CbClub->activated(club);
        }
        QComboBox* list = c.list(*p);
        ASSERT_EQ(list->currentIndex(), 0);
        const QString count = p->LbGim->text();
        list->setFocus();
        ASSERT_TRUE(list->hasFocus());
        const qsizetype asked = prompter.asked().size();
        QTest::keyClick(list, Qt::Key_Down);
        QTest::keyClick(list, Qt::Key_Down);
        EXPECT_EQ(list->currentIndex(), 2);
        EXPECT_TRUE(list->hasFocus());
        EXPECT_EQ(p->LbGim->text(), count);
        EXPECT_EQ(prompter.asked().size(), asked) << "a step was warned of";
        const QString third = list->itemText(2);
        const bool categories = list == p->CbCateg;
        prompter.script({Answer::Ok});
        QTest::keyClick(list, Qt::Key_Return);
        QApplication::processEvents();
        if (c.empty) {
            EXPECT_EQ(prompter.asked().size(), asked + 1);
            ASSERT_TRUE(Form10::instance());
            EXPECT_NE(list->currentText(), third);
        } else {
            EXPECT_EQ(prompter.asked().size(), asked);
            EXPECT_FALSE(Form10::instance());
            EXPECT_EQ(categories ? state().CategoriaSeleccionada : state().ClubSeleccionat, third);
        }
        main->TancarFormularis();
        ASSERT_FALSE(Form10::instance());
    }
}

// The window opens with one of its controls focused, so that its own keys reach it: Alt with
// the access key of a page (Alt+C, the contest page, which the main window's Classification
// menu also names, and in English the window's Cancel too) turns to that page, every time, and
// Enter presses OK. The same once a window of its own that stood over the main window (the
// organizer) has just closed.
TEST_F(RankingOptionsChild, TheWindowOpensWithAControlFocusedThatTakesItsKeys)
{
    struct Case {
        int language;
        bool afterAWindow;
    };
    for (const Case c : {Case{1, false}, Case{1, true}, Case{3, false}, Case{3, true}}) {
        const bool afterAWindow = c.afterAWindow;
        SCOPED_TRACE(std::string(afterAWindow ? "right after another window closed" : "from the main window") +
                     (c.language == 1 ? ", Catalan" : ", English"));
        state().setLanguage(c.language);
        main->MDIStrings();
        if (afterAWindow) {
            auto* other = new QMainWindow(main.get(), Qt::Window);
            other->setAttribute(Qt::WA_DeleteOnClose);
            other->setCentralWidget(new QLineEdit(other));
            other->show();
            QApplication::setActiveWindow(other);
            other->centralWidget()->setFocus();
            other->close();
            QApplication::processEvents();
        }
        Form10* options = openOptions();
        ASSERT_TRUE(options);
        QApplication::setActiveWindow(main.get());
        QApplication::processEvents();
        QWidget* focus = QApplication::focusWidget();
        ASSERT_TRUE(focus);
        EXPECT_TRUE(options->isAncestorOf(focus)) << focus->metaObject()->className();
        EXPECT_TRUE(focus->focusPolicy() & Qt::TabFocus) << focus->metaObject()->className();
        for (int press = 0; press < 2; ++press) {
            options->pages()->TbOpcions->setCurrentIndex(0);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_C, Qt::AltModifier);
            EXPECT_EQ(options->pages()->TbOpcions->currentIndex(), 1) << "press " << press;
            EXPECT_FALSE(QApplication::activePopupWidget()) << "a menu of the main window opened";
            if (QWidget* popup = QApplication::activePopupWidget())
                popup->close();
            EXPECT_TRUE(Form10::instance()) << "Cancel was pressed";
        }
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        EXPECT_FALSE(Form10::instance()) << "Enter did not press OK";
        main->TancarFormularis();
    }
}

// The window's OK answers its own access key in every language, typed as a platform hands it,
// before the main window's menus; in English that key is K ("O&k"), and Alt+O, which no control
// of the window shows, opens the main window's Options menu.
TEST_F(RankingOptionsChild, OkAnswersItsOwnAccessKeyInEveryLanguage)
{
    for (int language = 1; language <= Texts::Languages; ++language) {
        SCOPED_TRACE(language);
        state().setLanguage(language);
        main->MDIStrings();
        Form10* options = openOptions();
        ASSERT_TRUE(options);
        QApplication::setActiveWindow(main.get());
        const QKeySequence key = QKeySequence::mnemonic(Texts::get(rankText::Ok));
        ASSERT_FALSE(key.isEmpty());
        test::TypedAhead typist;
        typist.key(key[0].key(), Qt::AltModifier);
        typist.arrive();
        EXPECT_FALSE(Form10::instance()) << "OK was not pressed";
        EXPECT_FALSE(QApplication::activePopupWidget()) << "a menu of the main window opened";
        if (QWidget* popup = QApplication::activePopupWidget())
            popup->close();
        main->TancarFormularis();
    }
    state().setLanguage(3);
    main->MDIStrings();
    ASSERT_TRUE(openOptions());
    QApplication::setActiveWindow(main.get());
    test::TypedAhead typist;
    typist.key(Qt::Key_O, Qt::AltModifier);
    typist.arrive();
    EXPECT_TRUE(Form10::instance());
    auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
    ASSERT_TRUE(menu);
    EXPECT_EQ(menu->title(), Texts::get(22, 3));
    menu->close();
}

// The picture chooser and the contest window close over the options window by OK, by Cancel or
// by their Close button: the main window's next activation leaves its menus and caption alone
// (the options window's choices stand), and the one after refreshes them again.
TEST_F(RankingOptionsChild, WhatClosesOverTheOptionsWindowSkipsTheNextMenuRefresh)
{
    QImage picture(8, 8, QImage::Format_RGB32);
    picture.fill(Qt::red);
    ASSERT_TRUE(QDir().mkpath(path("pictures")));
    ASSERT_TRUE(picture.save(path("pictures/beam.bmp")));
    const auto chooser = [this](bool ok) {
        return [this, ok](OptionsPages& p) {
            p.TbOpcions->setCurrentIndex(2);
            p.ChApaAfe->click();
            QTimer::singleShot(0, [this, ok] {
                auto* picker = qobject_cast<Form23*>(QApplication::activeModalWidget());
                ASSERT_TRUE(picker);
                picker->showFolder(path("pictures"));
                picker->selectFile(0);
                (ok ? picker->BtAcord : picker->BtAnular)->click();
            });
            p.BtUbicacio->click();
        };
    };
    const std::function<void(OptionsPages&)> contests = [](OptionsPages& p) {
        p.TbOpcions->setCurrentIndex(1);
        QTimer::singleShot(0, [] {
            auto* window = qobject_cast<Concurso*>(QApplication::activeModalWidget());
            ASSERT_TRUE(window);
            for (int row = 0; row < window->model()->rowCount(); ++row)
                window->pick(row, window->names().at(1));
            window->BtSortir->click();
        });
        p.BtCate->click();
    };
    const struct {
        const char* what;
        std::function<void(OptionsPages&)> closeOver;
    } cases[] = {
        {"picture chooser, OK", chooser(true)},
        {"picture chooser, Cancel", chooser(false)},
        {"contest per category, Close", contests},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        Form10* options = openOptions();
        ASSERT_TRUE(options);
        main->activate();
        const QString title = state().TitolCompeticio;
        const QString caption = main->windowTitle();
        c.closeOver(*options->pages());
        ASSERT_FALSE(QApplication::activeModalWidget());
        state().TitolCompeticio = QStringLiteral("RENAMED MEANWHILE");
        main->activate();
        EXPECT_EQ(main->windowTitle(), caption) << "the menus were refreshed at once";
        main->activate();
        EXPECT_TRUE(main->windowTitle().contains(QStringLiteral("RENAMED MEANWHILE")))
            << main->windowTitle().toStdString();
        main->TancarFormularis();
        state().TitolCompeticio = title;
    }
}

// The list of gymnasts left out of teams, opened while the team ranking is open, shows the main
// toolbar's team button released: only the button changes, the team window stays open and its
// menu item checked, and the other buttons stay as they were. With no team ranking open nothing
// changes.
TEST_F(RankingOptionsChild, TheLeftOutListShowsTheTeamRankingButtonReleased)
{
    QAction* teamsItem = main->menuItem(QStringLiteral("MnuClassificacioClubs"));
    QAction* teamsButton = main->toolbarButton(BtnTeams);
    QAction* individualButton = main->toolbarButton(BtnIndividual);
    ASSERT_TRUE(teamsItem && teamsButton && individualButton);
    constexpr int teamSlot = RankingFieldCount;

    const std::function<void()> fromTheMenu = [this] { main->menuItem(QStringLiteral("MnuEditarNoEquip"))->trigger(); };
    const std::function<void()> fromTheOptions = [this] {
        Form10* options = openOptions();
        ASSERT_TRUE(options);
        options->pages()->BtExcloure->click();
    };
    const struct {
        const char* name;
        bool teamsOpen;
        const std::function<void()>& open;
    } cases[] = {
        {"from the menu, team ranking open", true, fromTheMenu},
        {"from the options window, team ranking open", true, fromTheOptions},
        {"from the menu, no team ranking", false, fromTheMenu},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        main->menuItem(QStringLiteral("MnuClassificacioRanquin"))->trigger();
        ASSERT_TRUE(individualButton->isChecked());
        QApplication::setActiveWindow(main.get());
        if (c.teamsOpen) {
            test::TypedAhead keys;
            keys.key(Qt::Key_E, Qt::ControlModifier);
            keys.arrive();
            ASSERT_TRUE(main->rankingWindowOpen(teamSlot));
            ASSERT_TRUE(teamsButton->isChecked());
        }
        bool shown = false, buttonPressed = true, itemChecked = !c.teamsOpen, teamsWindow = !c.teamsOpen,
             individualPressed = false;
        QTimer::singleShot(0, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            shown = qobject_cast<checks::NoEquip*>(modal) != nullptr;
            buttonPressed = teamsButton->isChecked();
            itemChecked = teamsItem->isChecked();
            teamsWindow = main->rankingWindowOpen(teamSlot);
            individualPressed = individualButton->isChecked();
            if (modal)
                modal->close();
        });
        c.open();
        EXPECT_TRUE(shown);
        EXPECT_FALSE(buttonPressed);
        EXPECT_EQ(itemChecked, c.teamsOpen);
        EXPECT_EQ(teamsWindow, c.teamsOpen);
        EXPECT_TRUE(individualPressed);
        main->TancarFormularis();
        ASSERT_FALSE(main->rankingWindowOpen(teamSlot));
    }
}

TEST_F(RankingWindows, TheTeamWindowComputesOnATickOnlyAfterAChange)
{
    Settings::set(QStringLiteral("LlistatCompe"), QStringLiteral("Actualitzar"), QStringLiteral("1"));
    Settings::set(QStringLiteral("LlistatCompe"), QStringLiteral("ActualitzarIntervar"), QStringLiteral("0"));
    Form16 window;
    EXPECT_TRUE(window.Timer->isActive());
    EXPECT_EQ(window.Timer->interval(), 5000);
    EXPECT_EQ(window.computations(), 1);
    // Not the active window: a tick does nothing.
    EXPECT_FALSE(window.tick());
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(window.isActiveRankingWindow());
    const qint64 before = db->dataVersion();
    EXPECT_TRUE(window.tick());
    EXPECT_EQ(window.computations(), 1);
    EXPECT_EQ(db->dataVersion(), before); // nothing written
    // Another writer changes a result: the next tick computes the teams again.
    db->exec(QStringLiteral("UPDATE gim SET TotalSalt = '13.500' WHERE Dorsal = 3"));
    EXPECT_TRUE(window.tick());
    EXPECT_EQ(window.computations(), 2);
    window.close();
}

// The refresh interval as the store holds it, read as the organizer and the display read it:
// whole seconds rounded, and a number of seconds whose milliseconds a timer cannot hold waits the
// longest a timer can, instead of wrapping round to a period that never comes.
TEST_F(RankingWindows, EveryWindowRefreshesOnWhateverIntervalTheStoreHolds)
{
    Settings::set(QStringLiteral("LlistatCompe"), QStringLiteral("Actualitzar"), QStringLiteral("1"));
    struct Case {
        const char* interval;
        int ms;
    };
    const Case cases[] = {{"2.6", 3000}, {"-3", 5000}, {"3000000", 2147483000}, {"1e12", 2147483000}};
    for (const Case& c : cases) {
        Settings::set(QStringLiteral("LlistatCompe"), QStringLiteral("ActualitzarIntervar"),
                      QString::fromLatin1(c.interval));
        Form3 vault(4);
        Form4 allAround;
        Form16 teams;
        for (const RankingWindow* w : std::initializer_list<const RankingWindow*>{&vault, &allAround, &teams}) {
            EXPECT_TRUE(w->Timer->isActive()) << c.interval << " " << w->objectName().toStdString();
            EXPECT_EQ(w->Timer->interval(), c.ms) << c.interval << " " << w->objectName().toStdString();
        }
    }
}

TEST_F(RankingWindows, TeamResultsThatCouldNotBeComputedAreToldOnce)
{
    Settings::set(QStringLiteral("LlistatCompe"), QStringLiteral("Actualitzar"), QStringLiteral("1"));
    const auto refuse = [this](bool on) {
        on ? test::refuseRankWrites(*db, "BEFORE UPDATE OF EquipTotal ON gim") : test::refuseRankWrites(*db, nullptr);
    };
    const auto gamTotal = [this] {
        return db->scalar(QStringLiteral("SELECT EquipTotal FROM gim WHERE Dorsal = 1")).toString();
    };
    const auto changeAResult = [this](const char* vault) {
        db->exec(QStringLiteral("UPDATE gim SET TotalSalt = ? WHERE Dorsal = 3"), {QString::fromLatin1(vault)});
    };
    refuse(true);
    Form16 window;
    window.show();
    QApplication::setActiveWindow(&window);
    QApplication::processEvents();
    test::expectRanksNotComputedTold(prompter, window.windowTitle());
    EXPECT_EQ(gamTotal(), QString()) << "nothing of the refused run is kept";

    // Still refused at the next computation: not told again.
    prompter.clear();
    changeAResult("13.500");
    ASSERT_TRUE(window.tick());
    QApplication::processEvents();
    EXPECT_TRUE(prompter.asked().isEmpty());

    // Computed once more, then refused again: told again.
    refuse(false);
    changeAResult("13.600");
    ASSERT_TRUE(window.tick());
    QApplication::processEvents();
    EXPECT_TRUE(prompter.asked().isEmpty());
    EXPECT_FALSE(gamTotal().isEmpty());
    refuse(true);
    changeAResult("13.700");
    ASSERT_TRUE(window.tick());
    QApplication::processEvents();
    test::expectRanksNotComputedTold(prompter, window.windowTitle());
    refuse(false);
    window.close();
}

TEST_F(RankingWindows, PrintHandsTheWindowsOwnPrintoutToThePrintWindow)
{
    Form4 individual;
    Form3 vault(4);
    Form16 teams;
    EXPECT_FALSE(individual.printAction->isEnabled()); // no print window in the program
    std::vector<RankingPrintRequest> asked;
    setPrintRequestHandler([&](QWidget*, const PrintRequest& r) {
        EXPECT_EQ(r.from, PrintRequest::From::RankingWindow);
        ASSERT_TRUE(r.ranking.has_value());
        asked.push_back(*r.ranking);
    });
    individual.present();
    EXPECT_TRUE(individual.printAction->isEnabled());
    individual.print();
    vault.print();
    Form3 floor(1);
    floor.print();
    teams.print();
    ASSERT_EQ(asked.size(), 4u);
    EXPECT_EQ(asked[0].kind, RankingPrintRequest::Individual);
    EXPECT_EQ(asked[1].kind, RankingPrintRequest::Apparatus);
    EXPECT_EQ(asked[1].apparatusButton, 1);
    EXPECT_EQ(asked[2].apparatusButton, 5);
    EXPECT_EQ(asked[3].kind, RankingPrintRequest::Teams);
}

TEST_F(RankingWindows, AQueryShowsAGymnastsHistoryWithTheUncountedScoresGrey)
{
    open(DatabaseKind::Query);
    insert(QStringLiteral("Gim"), {{"cognoms", "Puig, Anna"}, {"Licencia", 77}, {"Categoria", "Aleví"},
                                   {"Club", "GAM"}, {"NumCom", 2}, {"Terra", "12.000"}, {"Total", " 24.500"}, {"RanTot", "1"}});
    insert(QStringLiteral("Gim"), {{"cognoms", "Roca, Berta"}, {"Licencia", 0}, {"Categoria", "Aleví"},
                                   {"Club", "GAM"}, {"NumCom", 1}, {"Terra", "11.000"}, {"Total", " 22.000"}, {"RanTot", "2"}});
    insert(QStringLiteral("Notes"), {{"cognoms", "Puig, Anna"}, {"Licencia", 77}, {"Competicio", "Copa"},
                                     {"Terra", "12.000"}, {"Total", " 24.500"}, {"RanTot", "1"},
                                     {"SiNoNotaTer", 1}, {"SiNoNotaTotal", 1}});
    insert(QStringLiteral("Notes"), {{"cognoms", "Puig, Anna"}, {"Licencia", 77}, {"Competicio", "Lliga"},
                                     {"Terra", "10.000"}, {"Total", " 20.000"}, {"RanTot", "4"},
                                     {"SiNoNotaTer", 0}, {"SiNoNotaTotal", 0}});
    insert(QStringLiteral("Notes"), {{"cognoms", "Puig, Anna"}, {"Licencia", 77}, {"Competicio", "Trofeu"},
                                     {"Exclou", 1}});
    insert(QStringLiteral("Notes"), {{"cognoms", "Roca, Berta"}, {"Licencia", 0}, {"Competicio", "Copa"},
                                     {"Total", " 22.000"}, {"RanTot", "2"}, {"SiNoNotaTotal", 1}});
    ProgramState& s = state();
    s.FitxerCompeticio = file;
    s.EsFitxerConsulta = 1;
    s.OpcioSiNoPunts = 0;
    s.NombreRanquin = 10;
    const struct {
        const char* what;
        std::function<RankingWindow*()> make;
        QString floorField;
    } cases[] = {
        {"all-around", [] { return new Form4; }, QStringLiteral("Terra")},
        {"floor", [] { return new Form3(1); }, QStringLiteral("Terra")},
    };
    for (const auto& c : cases) {
        std::unique_ptr<RankingWindow> window(c.make());
        ASSERT_EQ(window->rows(2).size(), 2) << c.what;
        EXPECT_EQ(window->rows().first().at(1).trimmed(), QStringLiteral("Puig, Anna")) << c.what;
        window->show();
        EXPECT_TRUE(window->historyAction->isVisible()) << c.what;
        // By licence: her two counted competitions, the excluded one left out.
        window->grid()->setCurrentIndex(window->model()->index(0, 1));
        window->history();
        auto* history = qobject_cast<RowListModel*>(window->SgPen->model());
        ASSERT_TRUE(history && window->SgPen->isVisible()) << c.what;
        ASSERT_EQ(history->rowCount(), 2) << c.what;
        EXPECT_EQ(history->value(1, QStringLiteral("Competicio")).toString(), QStringLiteral("Lliga")) << c.what;
        const int floor = history->columnOf(c.floorField);
        const int total = history->columnOf(QStringLiteral("Total"));
        const QColor grey(128, 128, 128);
        if (floor >= 0) {
            EXPECT_EQ(history->index(1, floor).data(Qt::ForegroundRole).value<QBrush>().color(), grey) << c.what;
            EXPECT_NE(history->index(0, floor).data(Qt::ForegroundRole).value<QBrush>().color(), grey) << c.what;
        }
        if (total >= 0) {
            EXPECT_EQ(history->index(1, total).data(Qt::ForegroundRole).value<QBrush>().color(), grey) << c.what;
        }
        // A scroll of the list hides it, and so does the same command; by name for a gymnast
        // without a licence.
        emit window->grid()->verticalScrollBar()->valueChanged(1);
        EXPECT_FALSE(window->SgPen->isVisible()) << c.what;
        window->history();
        EXPECT_TRUE(window->SgPen->isVisible()) << c.what;
        window->history();
        EXPECT_FALSE(window->SgPen->isVisible()) << c.what;
        window->grid()->setCurrentIndex(window->model()->index(1, 1));
        window->history();
        history = qobject_cast<RowListModel*>(window->SgPen->model());
        ASSERT_TRUE(history) << c.what;
        ASSERT_EQ(history->rowCount(), 1) << c.what;
        EXPECT_EQ(history->value(0, QStringLiteral("Competicio")).toString(), QStringLiteral("Copa")) << c.what;
        // Space on the cell that gives the history opens it, as a click on the cell does.
        window->history();
        ASSERT_FALSE(window->SgPen->isVisible()) << c.what;
        bool opened = false;
        for (int column = 0; column < window->model()->columnCount() && !opened; ++column) {
            if (window->grid()->isColumnHidden(column))
                continue;
            window->grid()->setFocus();
            window->grid()->setCurrentIndex(window->model()->index(0, column));
            QTest::keyClick(window->grid(), Qt::Key_Space);
            opened = window->SgPen->isVisible();
        }
        EXPECT_TRUE(opened) << c.what;
    }
    // The team window: a team has no history, a member's follows the value mode.
    Form16 teams;
    teams.show();
    const QList<QStringList> rows = teams.rows();
    ASSERT_EQ(rows.size(), 3);
    EXPECT_EQ(rows[0].at(1), QStringLiteral("GAM"));
    teams.grid()->setCurrentIndex(teams.model()->index(0, 1));
    teams.history();
    EXPECT_FALSE(teams.SgPen->isVisible());
    teams.nextValueMode(); // ranks
    teams.grid()->setCurrentIndex(teams.model()->index(1, 1));
    teams.history();
    auto* history = qobject_cast<RowListModel*>(teams.SgPen->model());
    ASSERT_TRUE(history && teams.SgPen->isVisible());
    EXPECT_EQ(history->rowCount(), 2);
    EXPECT_GE(history->columnOf(QStringLiteral("RanTer")), 0);
    EXPECT_LT(history->columnOf(QStringLiteral("Terra")), 0);
}

// A gymnast's history in the apparatus window of a query, opened by the key on her number of
// competitions: up to five competitions show whole with every column and no scroll bar; from six
// on a vertical bar scrolls them, still with every column inside.
TEST_F(RankingWindows, AnApparatusHistoryShowsEveryRowAndColumnInside)
{
    open(DatabaseKind::Query);
    const struct {
        int competitions;
        bool points;
    } cases[] = {{2, false}, {2, true}, {5, true}, {7, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 competitions%2").arg(c.competitions).arg(c.points ? ", points" : "").toStdString());
        db->exec(QStringLiteral("DELETE FROM Gim"));
        db->exec(QStringLiteral("DELETE FROM Notes"));
        insert(QStringLiteral("Gim"), {{"cognoms", "Puig Ferrer, Anna Maria"}, {"Licencia", 77}, {"Categoria", "Aleví"},
                                       {"Club", "GAM"}, {"NumCom", c.competitions}, {"Terra", "12.000"},
                                       {"Total", " 24.500"}, {"RanTer", "1"}, {"PuntTer", 20}});
        for (int i = 1; i <= c.competitions; ++i)
            insert(QStringLiteral("Notes"), {{"cognoms", "Puig Ferrer, Anna Maria"}, {"Licencia", 77},
                                             {"Competicio", QStringLiteral("Copa Catalana de Base, fase %1").arg(i)},
                                             {"Concurs", "C- I"}, {"Terra", "12.000"}, {"RanTer", "1"},
                                             {"PuntTer", 20}, {"SiNoNotaTer", 1}, {"SiNoPuntsTer", 1}});
        ProgramState& s = state();
        s.FitxerCompeticio = file;
        s.EsFitxerConsulta = 1;
        s.OpcioSiNoPunts = c.points ? 1 : 0;
        s.NombreRanquin = 10;
        Form3 floor(1);
        ASSERT_TRUE(test::shownActive(&floor));
        ASSERT_EQ(floor.rows().size(), 1);
        floor.grid()->setFocus();
        test::TypedAhead typed;
        for (int column = 0; column < floor.model()->columnCount() && !floor.SgPen->isVisible(); ++column) {
            if (floor.grid()->isColumnHidden(column))
                continue;
            floor.grid()->setCurrentIndex(floor.model()->index(0, column));
            typed.key(Qt::Key_Space);
            typed.arrive();
        }
        ASSERT_TRUE(floor.SgPen->isVisible());
        QTableView* history = floor.SgPen;
        ASSERT_EQ(history->model()->rowCount(), c.competitions);
        EXPECT_FALSE(history->horizontalScrollBar()->isVisible());
        EXPECT_EQ(history->verticalScrollBar()->isVisible(), c.competitions >= 6);
        const int shown = std::min(c.competitions, 5);
        EXPECT_LE(history->visualRect(history->model()->index(shown - 1, 0)).bottom(), history->viewport()->height() - 1)
            << "the rows show whole";
        int last = -1;
        for (int column = 0; column < history->model()->columnCount(); ++column)
            if (!history->isColumnHidden(column))
                last = column;
        ASSERT_GE(last, 0);
        EXPECT_LE(history->columnViewportPosition(last) + history->columnWidth(last), history->viewport()->width())
            << "the last column shows inside";
        EXPECT_EQ(history->model()->headerData(last, Qt::Horizontal).toString(),
                  c.points ? Texts::get(rankText::Points) : Texts::get(rankText::Results));
    }
}

// A gymnast's history in the all-around window of a query: every value of every column, the
// apparatus scores among them, shows whole in its column, with or without points.
TEST_F(RankingWindows, AnAllAroundHistoryShowsEveryValueWhole)
{
    open(DatabaseKind::Query);
    for (const bool points : {false, true}) {
        SCOPED_TRACE(points ? "points" : "results");
        db->exec(QStringLiteral("DELETE FROM Gim"));
        db->exec(QStringLiteral("DELETE FROM Notes"));
        insert(QStringLiteral("Gim"), {{"cognoms", "Mas Font, Elna"}, {"Licencia", 77}, {"Categoria", "Benjamí"},
                                       {"Club", "GAM"}, {"NumCom", 3}, {"Total", " 42.400"}, {"RanTot", "1"},
                                       {"PuntTot", 201}});
        for (int i = 1; i <= 3; ++i)
            insert(QStringLiteral("Notes"),
                   {{"cognoms", "Mas Font, Elna"}, {"Licencia", 77}, {"Competicio", QStringLiteral("Copa %1").arg(i)},
                    {"Concurs", "C- I"}, {"Salt", "10.850"}, {"Parale", "09.450"}, {"Barra", "10.800"},
                    {"Terra", "11.300"}, {"Total", " 42.400"}, {"RanTot", "3"}, {"PuntSal", 48}, {"PuntPar", 47},
                    {"PuntBar", 49}, {"PuntTer", 50}, {"PuntTot", 194}, {"SiNoNotaSal", 1}, {"SiNoNotaPar", 1},
                    {"SiNoNotaBar", 1}, {"SiNoNotaTer", 1}, {"SiNoNotaTotal", 1}});
        ProgramState& s = state();
        s.FitxerCompeticio = file;
        s.EsFitxerConsulta = 1;
        s.OpcioSiNoPunts = points ? 1 : 0;
        s.NombreRanquin = 10;
        Form4 window;
        ASSERT_TRUE(test::shownActive(&window));
        ASSERT_EQ(window.rows().size(), 1);
        window.grid()->setCurrentIndex(window.model()->index(0, 1));
        window.history();
        QTableView* history = window.SgPen;
        ASSERT_TRUE(history->isVisible());
        ASSERT_EQ(history->model()->rowCount(), 3);
        int values = 0;
        for (int column = 1; column < history->model()->columnCount(); ++column) {
            if (history->isColumnHidden(column))
                continue;
            for (int r = 0; r < history->model()->rowCount(); ++r) {
                const QModelIndex cell = history->model()->index(r, column);
                if (cell.data().toString().trimmed().isEmpty())
                    continue;
                ++values;
                EXPECT_LE(history->sizeHintForIndex(cell).width(), history->columnWidth(column))
                    << history->model()->headerData(column, Qt::Horizontal).toString().toStdString() << " "
                    << cell.data().toString().toStdString();
            }
        }
        EXPECT_GE(values, 3 * 6) << "the apparatus, rank and total of every competition";
        EXPECT_FALSE(history->horizontalScrollBar()->isVisible());
    }
}

TEST_F(RankingWindows, ATeamsPenaltiesOpenUnderItsRowAndOnlyWhereItHasSome)
{
    db->exec(QStringLiteral("UPDATE gim SET PenEquip = '00.500' WHERE Club = 'GAM'"));
    insert(QStringLiteral("PenEquip"), {{"NumPen", "1"}, {"Club", "gam"}, {"VarPen", "00.300"}, {"descripcio", "Mallot"}});
    insert(QStringLiteral("PenEquip"), {{"NumPen", "2"}, {"Club", "GAM"}, {"VarPen", "00.200"}, {"descripcio", "Retard"}});
    insert(QStringLiteral("PenEquip"), {{"NumPen", "1"}, {"Club", "Egara"}, {"VarPen", "01.000"}, {"descripcio", "Altre"}});
    Form16 window;
    window.show();
    int gam = -1, egara = -1;
    const QList<QStringList> rows = window.rows();
    for (int r = 0; r < rows.size(); ++r) {
        if (rows[r].at(1) == QStringLiteral("GAM"))
            gam = r;
        if (rows[r].at(1) == QStringLiteral("Egara"))
            egara = r;
    }
    ASSERT_GE(gam, 0);
    ASSERT_GE(egara, 0);
    EXPECT_EQ(rows[gam].at(7), QStringLiteral("0.500"));
    // Egara has no deduction in its results: no penalty command on its row.
    window.grid()->setCurrentIndex(window.model()->index(egara, 1));
    EXPECT_FALSE(window.penaltyAction->isEnabled());
    window.grid()->setCurrentIndex(window.model()->index(gam, 1));
    ASSERT_TRUE(window.penaltyAction->isEnabled());
    window.penalties();
    ASSERT_TRUE(window.SgPen->isVisible());
    auto* penalties = qobject_cast<RowListModel*>(window.SgPen->model());
    ASSERT_TRUE(penalties);
    ASSERT_EQ(penalties->rowCount(), 2);
    EXPECT_EQ(penalties->value(0, QStringLiteral("descripcio")).toString(), QStringLiteral("Mallot"));
    EXPECT_EQ(penalties->index(1, 0).data(Qt::ForegroundRole).value<QBrush>().color(), QColor(255, 0, 0));
    // Captioned with the team's name.
    EXPECT_TRUE(window.SgPen->horizontalHeader()->isVisible());
    EXPECT_EQ(penalties->headerData(1, Qt::Horizontal).toString(),
              Texts::get(128) + QStringLiteral(" GAM"));
    window.penalties();
    EXPECT_FALSE(window.SgPen->isVisible());
}

// The sub-grids under a ranking show their scores, totals and deductions with the platform's
// separator, as the ranking above them does, though the file keeps them with a point.
TEST_F(RankingWindows, SubGridsShowTheirValuesWithThePlatformsSeparator)
{
    const QLocale before;
    QLocale::setDefault(QLocale(QLocale::Catalan, QLocale::Spain));
    struct Restore {
        QLocale locale;
        ~Restore() { QLocale::setDefault(locale); }
    } restore{before};

    insert(QStringLiteral("PenEquip"), {{"NumPen", "1"}, {"Club", "GAM"}, {"VarPen", "00.300"}, {"descripcio", "Mallot"}});
    db->exec(QStringLiteral("UPDATE gim SET PenEquip = '00.300' WHERE Club = 'GAM'"));
    {
        Form16 window;
        window.show();
        int gam = -1;
        const QList<QStringList> rows = window.rows();
        for (int r = 0; r < rows.size(); ++r)
            if (rows[r].at(1) == QStringLiteral("GAM"))
                gam = r;
        ASSERT_GE(gam, 0);
        window.grid()->setCurrentIndex(window.model()->index(gam, 1));
        window.penalties();
        ASSERT_TRUE(window.SgPen->isVisible());
        EXPECT_EQ(window.SgPen->model()->index(0, 0).data().toString(), QStringLiteral("00,300"));
        EXPECT_EQ(window.SgPen->model()->index(0, 1).data().toString(), QStringLiteral("Mallot"));
    }

    open(DatabaseKind::Query);
    insert(QStringLiteral("Gim"), {{"cognoms", "Mas Font, Elna"}, {"Licencia", 77}, {"Categoria", "Benjamí"},
                                   {"Club", "G.A.M."}, {"NumCom", 1}, {"Terra", "11.300"}, {"Total", " 42.400"},
                                   {"RanTot", "1"}});
    insert(QStringLiteral("Notes"), {{"cognoms", "Mas Font, Elna"}, {"Licencia", 77}, {"Competicio", "Copa 2.0"},
                                     {"Concurs", "C- I"}, {"Terra", "11.300"}, {"Total", " 42.400"}, {"RanTot", "3"},
                                     {"SiNoNotaTer", 1}, {"SiNoNotaTotal", 1}});
    ProgramState& s = state();
    s.FitxerCompeticio = file;
    s.EsFitxerConsulta = 1;
    s.OpcioSiNoPunts = 0;
    s.NombreRanquin = 10;
    const struct {
        const char* what;
        std::function<RankingWindow*()> make;
        QString field;
        QString shown;
    } cases[] = {
        {"all-around floor", [] { return new Form4; }, QStringLiteral("Terra"), QStringLiteral("11,300")},
        {"all-around total", [] { return new Form4; }, QStringLiteral("Total"), QStringLiteral("42,400")},
        {"floor window", [] { return new Form3(1); }, QStringLiteral("Terra"), QStringLiteral("11,300")},
    };
    for (const auto& c : cases) {
        std::unique_ptr<RankingWindow> window(c.make());
        window->show();
        ASSERT_EQ(window->rows().size(), 1) << c.what;
        window->grid()->setCurrentIndex(window->model()->index(0, 1));
        window->history();
        auto* history = qobject_cast<RowListModel*>(window->SgPen->model());
        ASSERT_TRUE(history && window->SgPen->isVisible()) << c.what;
        ASSERT_EQ(history->rowCount(), 1) << c.what;
        const int column = history->columnOf(c.field);
        ASSERT_GE(column, 0) << c.what;
        EXPECT_EQ(history->index(0, column).data().toString().trimmed(), c.shown) << c.what;
        // A competition's name and a rank are not numbers to localise.
        EXPECT_EQ(history->value(0, QStringLiteral("Competicio")).toString(), QStringLiteral("Copa 2.0")) << c.what;
    }
}

// A club none of whose gymnasts has a result has not competed, whatever its team penalty: the
// team window neither lists, ranks nor qualifies it, nor do the team ranks of the whole
// competition that a team final's copy takes.
TEST_F(RankingWindows, AClubThatHasNotCompetedTakesNoRankNorQualificationWhateverItsPenalty)
{
    gim(5, {{"cognoms", "Nova, Ada"}, {"Categoria", "Aleví"}, {"Club", "Nou"}, {"PenEquip", "00.500"}});
    insert(QStringLiteral("PenEquip"), {{"NumPen", "1"}, {"Club", "Nou"}, {"VarPen", "00.500"}, {"descripcio", "Mallot"}});
    if (db->scalar(QStringLiteral("SELECT COUNT(*) FROM Dades")).toInt() == 0)
        insert(QStringLiteral("Dades"), {{"QEquip", 8}});
    db->exec(QStringLiteral("UPDATE Dades SET QEquip = 8"));
    state().OpcioQualificacio = true;
    auto stored = [&] {
        const Row r = db->select(QStringLiteral("SELECT RanEquip, QEquip FROM gim WHERE Dorsal = 5")).front();
        return (r.text(QStringLiteral("RanEquip")) + QLatin1Char('|') + r.text(QStringLiteral("QEquip"))).toStdString();
    };
    Form16 window;
    window.show();
    bool listed = false, othersQualified = false;
    for (const QStringList& row : window.rows())
        listed = listed || row.contains(QStringLiteral("Nou"));
    EXPECT_FALSE(listed);
    EXPECT_EQ(stored(), "|0");
    for (const Row& r : db->select(QStringLiteral("SELECT QEquip FROM gim WHERE Club = 'GAM'")))
        othersQualified = othersQualified || r.value(QStringLiteral("QEquip")).toInt() == 1;
    EXPECT_TRUE(othersQualified);

    ASSERT_TRUE(CalcularNotesEquips(*db).ok);
    ASSERT_TRUE(CrearRanquinEquips(*db).ok);
    ASSERT_TRUE(QualificarEquips(*db).ok);
    EXPECT_EQ(stored(), "|0");
}

// The places of tied teams follow the ranks stored for them: teams still equal after every
// tie-break share their place, as they do with tie-breaks off; teams the tie-breaks part take
// a place each.
TEST_F(RankingWindows, TeamsStillTiedAfterTheTieBreaksShareTheirPlace)
{
    const struct {
        const char* name;
        bool tieBreak;
        std::array<const char*, 2> beta, gamma; // vault, floor of each club's only gymnast
        QStringList labels;                     // Alfa, Beta, Gamma
    } cases[] = {
        {"equal through every pass", true, {"12.000", "12.000"}, {"12.000", "12.000"}, L({" 1.-", " 2.-", " 2.-"})},
        {"tie-breaks off", false, {"12.000", "12.000"}, {"12.000", "12.000"}, L({" 1.-", " 2.-", " 2.-"})},
        {"parted by the best apparatus", true, {"12.000", "12.000"}, {"14.000", "10.000"}, L({" 1.-", " 2.-", " 3.-"})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        db->exec(QStringLiteral("DELETE FROM gim"));
        state().OpcioDesempat = c.tieBreak;
        state().CategoriaSeleccionada = QStringLiteral("Benjamí");
        const auto add = [&](int dorsal, const char* club, const std::array<const char*, 2>& s) {
            gim(dorsal, {{"cognoms", QStringLiteral("Gimnasta %1").arg(dorsal)}, {"Categoria", "Benjamí"}, {"Club", club},
                         {"TotalSalt", s[0]}, {"Terra", s[1]},
                         {"Total", formatTotal(*parseScore(QString::fromLatin1(s[0])) + *parseScore(QString::fromLatin1(s[1])))}});
        };
        add(1, "Alfa", {"13.000", "13.000"});
        add(2, "Beta", c.beta);
        add(3, "Gamma", c.gamma);
        ASSERT_TRUE(CrearRanquinIndividual(*db, RankingOptions::from(state())).ok);
        Form16 window;
        window.show();
        QStringList labels, teams;
        for (const QStringList& row : window.rows())
            if (!row.at(0).isEmpty()) {
                labels << row.at(0);
                teams << row.at(1);
            }
        ASSERT_EQ(teams.mid(0, 1), L({"Alfa"}));
        EXPECT_EQ(labels, c.labels) << teams.join(QLatin1Char(',')).toStdString();
    }
}

TEST_F(RankingWindows, ATeamsNameIsShownWholeAmongLongerIndentedMemberNames)
{
    // More member names than the columns measure, each longer in letters than the bold team
    // name but, with its indentation of blanks, narrower on the screen.
    const char* clubs[] = {"Club Gimnàstic Barcelona", "Egara"};
    int dorsal = 10;
    for (const char* club : clubs)
        for (const char* name : {"Ferrer Puig, Mariona", "Balcells Roca, Aina", "Codina Casals, Rut",
                                 "Figueres Miró, Pia", "Torres Girona, Eva"})
            gim(dorsal++, {{"cognoms", name}, {"Categoria", "Benjamí"}, {"Club", club}, {"TotalSalt", "11.000"},
                           {"Total", " 11.000"}});
    Form16 window;
    window.show();
    int team = -1;
    for (int r = 0; r < window.model()->rowCount(); ++r)
        if (window.model()->index(r, 1).data().toString() == QString::fromUtf8(clubs[0]))
            team = r;
    ASSERT_GE(team, 0);
    const QModelIndex name = window.model()->index(team, 1);
    EXPECT_GE(window.grid()->columnWidth(1), window.grid()->sizeHintForIndex(name).width())
        << "the team name is cut";
}

TEST_F(RankingWindows, TheVaultWindowRanksTheVaultFinalOnlyWhileItCanBeRead)
{
    state().OpcioGlobalConcurs = 1;
    db->exec(QStringLiteral("UPDATE gim SET TotalSalt2 = '14.000' WHERE Dorsal = 1"));
    db->exec(QStringLiteral("UPDATE gim SET TotalSalt2 = '13.100' WHERE Dorsal = 4"));
    Form3 vault(4);
    ASSERT_TRUE(vault.vaultFinalAction->isEnabled());
    vault.rankVaultFinal(true);
    const QList<QStringList> finals = vault.rows();
    ASSERT_EQ(finals.size(), 2); // only those with a vault final
    EXPECT_EQ(finals[0].at(1), QStringLiteral("Puig, Anna"));
    EXPECT_EQ(finals[0].at(5), QStringLiteral("14.000"));
    // The vault final can no longer be read: the window goes back to the vault result.
    db->exec(QStringLiteral("ALTER TABLE gim RENAME COLUMN TotalSalt2 TO TotalSaltFinal"));
    vault.present();
    EXPECT_FALSE(vault.vaultFinalAction->isEnabled());
    EXPECT_FALSE(vault.apparatusList().secondVault());
    ASSERT_EQ(vault.rows().size(), 4);
    EXPECT_EQ(vault.rows(1).first().at(1), QStringLiteral("Roca, Berta")); // the best Aleví vault result
    EXPECT_EQ(vault.rows().last().at(5), QStringLiteral("13.000"));
}

// A vault final validated on another computer is offered as soon as the vault window is
// activated again: in the main window's area when its frame becomes the active one, and as a
// window of its own.
TEST_F(RankingWindows, TheVaultFinalIsOfferedWhenTheVaultWindowIsActivatedAgain)
{
    state().OpcioGlobalConcurs = 1;
    QMdiArea area;
    area.resize(900, 700);
    area.show();
    QApplication::setActiveWindow(&area);
    auto* vault = new Form3(4);
    QMdiSubWindow* vaultFrame = area.addSubWindow(vault);
    vaultFrame->show();
    auto* floor = new Form3(1);
    QMdiSubWindow* floorFrame = area.addSubWindow(floor);
    floorFrame->show();
    area.setActiveSubWindow(floorFrame);
    ASSERT_FALSE(vault->vaultFinalAction->isEnabled());
    db->exec(QStringLiteral("UPDATE gim SET TotalSalt2 = '14.000' WHERE Dorsal = 1"));
    area.setActiveSubWindow(vaultFrame);
    EXPECT_TRUE(vault->vaultFinalAction->isEnabled());
    // The vault final is gone again (its score cleared on another computer): the window goes
    // back to the vault result at its next activation.
    vault->rankVaultFinal(true);
    area.setActiveSubWindow(floorFrame);
    db->exec(QStringLiteral("UPDATE gim SET TotalSalt2 = NULL"));
    area.setActiveSubWindow(vaultFrame);
    EXPECT_FALSE(vault->vaultFinalAction->isEnabled());
    EXPECT_FALSE(vault->apparatusList().secondVault());
    area.closeAllSubWindows();

    Form3 alone(4);
    QWidget other;
    alone.show();
    other.show();
    QApplication::setActiveWindow(&other);
    ASSERT_FALSE(alone.vaultFinalAction->isEnabled());
    db->exec(QStringLiteral("UPDATE gim SET TotalSalt2 = '13.100' WHERE Dorsal = 4"));
    QApplication::setActiveWindow(&alone);
    EXPECT_TRUE(alone.vaultFinalAction->isEnabled());
    alone.close();
}

TEST_F(RankingWindows, TheHeaderBandDragsTheWindow)
{
    Form4 window;
    window.move(100, 100);
    window.show();
    const QPoint before = window.pos();
    auto* band = window.findChild<QWidget*>(QStringLiteral("FrPanel"));
    ASSERT_TRUE(band);
    for (QWidget* on : {band, static_cast<QWidget*>(window.LbCate)}) {
        const QPoint start = window.pos();
        const QPointF local(5, 5);
        const QPointF global = on->mapToGlobal(local);
        QMouseEvent press(QEvent::MouseButtonPress, local, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(on, &press);
        QMouseEvent move(QEvent::MouseMove, local + QPointF(30, 20), global + QPointF(30, 20), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(on, &move);
        EXPECT_EQ(window.pos(), start + QPoint(30, 20));
    }
    EXPECT_NE(window.pos(), before);
    // A move without the button held leaves it where it is.
    const QPoint still = window.pos();
    QMouseEvent hover(QEvent::MouseMove, QPointF(40, 40), band->mapToGlobal(QPointF(40, 40)), Qt::NoButton,
                      Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(band, &hover);
    EXPECT_EQ(window.pos(), still);
}

// The all-around and team windows show the pictures of vault, bars, beam and floor in their
// band, each over its own column wherever the widths take the columns; the pictures drag the
// window as the rest of the band does.
TEST_F(RankingWindows, TheApparatusPicturesStandOverTheirColumns)
{
    const struct {
        const char* name;
        std::function<std::unique_ptr<RankingWindow>()> make;
        int vaultColumn;
    } cases[] = {
        {"all-around", [] { return std::make_unique<Form4>(); }, 4},
        {"teams", [] { return std::make_unique<Form16>(); }, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::unique_ptr<RankingWindow> window = c.make();
        window->move(100, 100);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        QTableView* grid = window->grid();
        for (const int widened : {0, 60}) {
            SCOPED_TRACE(widened);
            // A wider bars column moves beam and floor to the right.
            grid->setColumnWidth(c.vaultColumn + 1, grid->columnWidth(c.vaultColumn + 1) + widened);
            QCoreApplication::processEvents();
            for (int i = 0; i < 4; ++i) {
                auto* picture = window->findChild<QLabel*>(QStringLiteral("PcAparell%1").arg(i));
                ASSERT_TRUE(picture);
                EXPECT_TRUE(picture->isVisible());
                EXPECT_EQ(picture->pixmap().toImage(),
                          toolbarPicture(BtnVault + i).pixmap(picture->pixmap().size()).toImage());
                const int column = c.vaultColumn + i;
                const int left = grid->viewport()->mapTo(window.get(), QPoint(grid->columnViewportPosition(column), 0)).x();
                const int centre = picture->mapTo(window.get(), picture->rect().center()).x();
                EXPECT_GE(centre, left) << "apparatus " << i;
                EXPECT_LT(centre, left + grid->columnWidth(column)) << "apparatus " << i;
                EXPECT_LT(picture->mapTo(window.get(), QPoint(0, 0)).y(), grid->mapTo(window.get(), QPoint(0, 0)).y());
            }
        }
        auto* floor = window->findChild<QLabel*>(QStringLiteral("PcAparell3"));
        ASSERT_TRUE(floor);
        const QPoint start = window->pos();
        QTest::mousePress(floor, Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
        QMouseEvent move(QEvent::MouseMove, QPointF(34, 24), floor->mapToGlobal(QPointF(34, 24)), Qt::NoButton,
                         Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(floor, &move);
        EXPECT_EQ(window->pos(), start + QPoint(30, 20));
        QTest::mouseRelease(floor, Qt::LeftButton, Qt::NoModifier, QPoint(34, 24));
    }
}

// The band's close picture has the window's own pointer, shows pressed while held, drags
// nothing and closes the window when clicked; a press released off it closes nothing.
TEST_F(RankingWindows, TheBandsClosePictureClosesTheWindow)
{
    const std::function<std::unique_ptr<RankingWindow>()> windows[] = {
        [] { return std::make_unique<Form3>(1); }, [] { return std::make_unique<Form4>(); },
        [] { return std::make_unique<Form16>(); }};
    for (const auto& make : windows) {
        std::unique_ptr<RankingWindow> window = make();
        SCOPED_TRACE(window->objectName().toStdString());
        window->move(100, 100);
        window->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(window.get()));
        auto* picture = window->findChild<QLabel*>(QStringLiteral("Image1"));
        ASSERT_TRUE(picture);
        EXPECT_TRUE(picture->isVisible());
        EXPECT_EQ(picture->cursor().shape(), Qt::PointingHandCursor);
        EXPECT_GT(picture->mapTo(window.get(), QPoint(0, 0)).x(), window->LbNum->mapTo(window.get(), QPoint(0, 0)).x())
            << "at the band's right end";
        const QPoint start = window->pos();
        QTest::mousePress(picture, Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
        QTest::mouseMove(picture, QPoint(30, 20));
        EXPECT_EQ(window->pos(), start) << "the picture drags nothing";
        QTest::mouseRelease(picture, Qt::LeftButton, Qt::NoModifier, QPoint(picture->width() + 40, 4));
        QCoreApplication::processEvents();
        EXPECT_TRUE(window->isVisible()) << "released off the picture";
        QTest::mouseClick(picture, Qt::LeftButton, Qt::NoModifier, QPoint(4, 4));
        QCoreApplication::processEvents();
        EXPECT_FALSE(window->isVisible());
    }
}

TEST_F(RankingWindows, ATeamQueryWithoutPointsGoesByResultsUntilItsTeamsHavePoints)
{
    open(DatabaseKind::Query);
    const struct {
        const char* name;
        const char* club;
        const char* floor;
    } gymnasts[] = {{"Puig, Anna", "GAM", "12.000"}, {"Roca, Berta", "GAM", "11.000"}, {"Serra, Carla", "Egara", "12.500"}};
    int licence = 70;
    for (const auto& g : gymnasts)
        insert(QStringLiteral("Gim"), {{"cognoms", g.name}, {"Licencia", ++licence}, {"Categoria", "Aleví"},
                                       {"Club", g.club}, {"NumCom", 1}, {"Terra", g.floor}, {"Total", g.floor}});
    ProgramState& s = state();
    s.FitxerCompeticio = file;
    s.EsFitxerConsulta = 1;
    s.OpcioSiNoPunts = 1;
    s.NombreRanquin = 10;
    Form16 window;
    window.show();
    // No team has points: ranked by results, and the order button offers nothing.
    EXPECT_EQ(window.teamList().orderMode(), 1);
    EXPECT_FALSE(window.orderAction->isEnabled());
    EXPECT_EQ(window.orderAction->toolTip(), Texts::withoutAccessKey(Texts::get(122)));
    EXPECT_EQ(window.rows().first().at(1), QStringLiteral("GAM"));
    // Points come in; the next set-up ranks by points and offers the order again.
    db->exec(QStringLiteral("UPDATE gim SET PuntTer = '10' WHERE cognoms = 'Serra, Carla'"));
    db->exec(QStringLiteral("UPDATE gim SET PuntTer = '3' WHERE Club = 'GAM'"));
    window.present();
    EXPECT_EQ(window.teamList().orderMode(), 2);
    ASSERT_TRUE(window.orderAction->isEnabled());
    EXPECT_EQ(window.orderAction->toolTip(), Texts::withoutAccessKey(Texts::get(121)));
    EXPECT_EQ(window.rows().first().at(1), QStringLiteral("Egara"));
    window.toggleOrder();
    EXPECT_EQ(window.teamList().orderMode(), 1);
    EXPECT_TRUE(window.orderAction->isEnabled());
    EXPECT_EQ(window.orderAction->toolTip(), Texts::withoutAccessKey(Texts::get(122)));
    EXPECT_EQ(window.rows().first().at(1), QStringLiteral("GAM"));
}

// The team ranking takes no typing: a letter, a digit or a blank typed on it looks no team or
// member up (the commands of the row would then act on another team), while the arrows still walk
// the teams.
TEST_F(RankingWindows, ALetterTypedOnTheTeamsLeavesTheTeamChosen)
{
    db->exec(QStringLiteral("UPDATE gim SET PenEquip = '00.500' WHERE Club = 'Egara'"));
    Form16 teams;
    ASSERT_TRUE(test::shownActive(&teams));
    ASSERT_EQ(teams.rows().at(0).at(1), QStringLiteral("Egara"));
    teams.grid()->setFocus();
    teams.grid()->setCurrentIndex(teams.model()->index(0, 1));
    test::TypedAhead typed;
    typed.type(QStringLiteral("gG1 ")); // a blank begins each member's indented name
    typed.arrive();
    EXPECT_EQ(teams.grid()->currentIndex().row(), 0);
    EXPECT_TRUE(teams.penaltyAction->isEnabled()) << "the row chosen is still Egara's, with its penalty";
    typed.key(Qt::Key_Down);
    typed.arrive();
    EXPECT_EQ(teams.grid()->currentIndex().row(), 1);
}

// Best scores for teams on a query, the team window opened from the main window by its key: the
// scores beyond the club's best leave its apparatus sums and their gymnasts' team totals, as in a
// competition (a query's gymnasts have no number to be found by).
TEST_F(RankingWindows, AQueryTeamCountsOnlyItsBestScores)
{
    open(DatabaseKind::Query);
    const struct {
        const char* name;
        const char* club;
        std::array<const char*, 4> scores; // vault, bars, beam, floor
        const char* total;
    } gymnasts[] = {
        {"Puig, Anna", "GUELL", {"13.033", "11.166", "12.233", "13.000"}, " 49.432"},
        {"Roca, Berta", "GUELL", {"12.500", "12.000", "12.100", "11.900"}, " 48.500"},
        {"Serra, Carla", "GUELL", {"11.000", "10.500", "11.800", "12.400"}, " 45.700"},
        {"Vidal, Dolors", "EGARA", {"12.000", "11.000", "11.500", "11.200"}, " 45.700"},
    };
    int licence = 70;
    for (const auto& g : gymnasts)
        insert(QStringLiteral("Gim"),
               {{"cognoms", g.name}, {"Licencia", ++licence}, {"Categoria", "Aleví"}, {"Club", g.club}, {"NumCom", 1},
                {"TotalSalt", g.scores[0]}, {"Parale", g.scores[1]}, {"Barra", g.scores[2]}, {"Terra", g.scores[3]},
                {"Total", g.total}});
    MDIForm1 main;
    main.load();
    openCompetition();
    ProgramState& s = state();
    s.EsFitxerConsulta = 1;
    s.OpcioSelNotesEquips = true;
    s.OpcioNumNotesEquips = 5;
    main.ControlRegistresBtnMnuInsert();
    ASSERT_TRUE(test::shownActive(&main));
    test::TypedAhead typed;
    typed.key(Qt::Key_E, Qt::ControlModifier);
    typed.arrive();
    auto* teams = main.findChild<Form16*>();
    ASSERT_TRUE(teams);

    // Of GUELL's twelve scores the five best count: 13.033, 13.000, 12.500, 12.400, 12.233.
    const auto stored = [this](const char* field) {
        QStringList out;
        for (const Row& r : db->select(QStringLiteral("SELECT %1 FROM Gim WHERE Club = 'GUELL' ORDER BY cognoms")
                                           .arg(QString::fromLatin1(field))))
            out << (r[0].isNull() ? QStringLiteral("<null>") : r[0].toString());
        return out;
    };
    EXPECT_EQ(stored("EquipSal"), L({"13.033", "12.500", "<null>"}));
    EXPECT_EQ(stored("EquipPar"), L({"<null>", "<null>", "<null>"}));
    EXPECT_EQ(stored("EquipBar"), L({"12.233", "<null>", "<null>"}));
    EXPECT_EQ(stored("EquipTer"), L({"13.000", "<null>", "12.400"}));
    EXPECT_EQ(stored("EquipTot"), L({"038.266", "012.500", "012.400"}));
    EXPECT_EQ(stored("EquipTotal"), L({"063.166", "063.166", "063.166"}));

    // The team's row: apparatus sums (vault, bars, beam, floor) that make its total.
    const QList<QStringList> rows = teams->rows();
    ASSERT_FALSE(rows.isEmpty());
    ASSERT_EQ(rows[0].at(1), QStringLiteral("GUELL"));
    EXPECT_EQ(rows[0].mid(3, 5), L({"25.533", "", "12.233", "25.400", "63.166"}));
    EXPECT_EQ(rows[1].at(1).trimmed(), QStringLiteral("Puig, Anna"));
    EXPECT_EQ(rows[1].at(7), QStringLiteral("38.266"));
}

TEST(GridClicks, EachColumnGivesOneCommand)
{
    // The team grid of a competition: penalties and the difference are neighbouring columns.
    EXPECT_EQ(teamClick(FileKind::Competition, 0, 7), GridCommand::Penalties);
    EXPECT_EQ(teamClick(FileKind::Competition, 0, 8), GridCommand::Difference);
    EXPECT_EQ(teamClick(FileKind::Competition, 0, 3), GridCommand::ValueMode);
    EXPECT_EQ(teamClick(FileKind::QueryWithPoints, 2, 7), GridCommand::Order);
    EXPECT_EQ(teamClick(FileKind::QueryWithPoints, 1, 7), GridCommand::None);
    EXPECT_EQ(apparatusClick(FileKind::Competition, false, 6), GridCommand::Difference);
    EXPECT_EQ(apparatusClick(FileKind::Competition, false, 2), GridCommand::None);
    EXPECT_EQ(apparatusClick(FileKind::Query, false, 2), GridCommand::History);
    EXPECT_EQ(allAroundClick(FileKind::Competition, false, 5), GridCommand::ValueMode);
    EXPECT_EQ(allAroundClick(FileKind::QueryWithPoints, true, 8), GridCommand::Order);
}

} // namespace
