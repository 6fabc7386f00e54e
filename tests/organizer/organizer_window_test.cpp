// The organizer window: its captions in two languages, its opening from the main window's
// command on a small competition, the list it shows and its closing.
#include "common/row_table_model.h"
#include "common/units.h"
#include "inscription/import_window.h"
#include "organizer/gymnast_list.h"
#include "organizer/organizer_window.h"
#include "organizer_fixture.h"
#include "scoring/organizer_captions.h"

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QBackingStore>
#include <QMainWindow>
#include <QScreen>
#include <QStatusBar>
#include <QItemSelectionModel>
#include <QTableView>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <optional>
#include <qpa/qplatformbackingstore.h>

using namespace kta;
using namespace kta::test;

namespace {

class OrganizerWindowTest : public OrganizerFixture {
protected:
    void TearDown() override
    {
        if (Form2* w = Form2::instance()) {
            w->close();
            QApplication::processEvents();
        }
        QApplication::processEvents();
        OrganizerFixture::TearDown();
    }

    // The organizer opened with the second vault handled here and a two-vault list that answers
    // what `anyMarked` holds when it closes.
    Form2* openWithTwoVaultList()
    {
        setting("OcultarSalt", QStringLiteral("1"));
        organizerWindows().twoVaults = [this](QWidget*) { return anyMarked; };
        return Form2::open(nullptr, OrganizerPanels{});
    }
    std::optional<bool> anyMarked;
};

} // namespace

TEST_F(OrganizerWindowTest, CaptionsInCatalanAndEnglish)
{
    struct Case {
        int language;
        const char* window;
        const char* bars;
        const char* birth;
        const char* key;
        const char* validate;
        const char* import;
        const char* log;
    };
    const Case cases[] = {
        {1, "Quorix KTA - [Organitzador] - [Copa]", "Paral.", "Data naixe.", "Password Servei Web", "     D'acord     ",
         "I&mportar Gimnastes", "&Registre de Notes"},
        {3, "Quorix KTA - [Organizer] - [Copa]", "Bars", "Date of birth", "Web Service Password", "        Ok        ",
         "I&mport Gymnasts", "&Registration of Results"},
        {2, "Quorix KTA - [Organizador] - [Copa]", "Paralelas", "Fecha naci.", "Password Servicio Web",
         "     Aceptar     ", "I&mportar Gimnastas", "&Registro de Notas"},
    };
    for (const Case& c : cases) {
        Texts::setLanguage(c.language);
        const OrganizerCaptions cap = OrganizerCaptions::build(QStringLiteral("Copa"), QStringLiteral("&File"), QStringLiteral("&Print"));
        EXPECT_EQ(cap.window, QString::fromUtf8(c.window));
        EXPECT_EQ(cap.listHeadings.at(8), QString::fromUtf8(c.bars));
        EXPECT_EQ(cap.listHeadings.at(3), QString::fromUtf8(c.birth));
        EXPECT_EQ(cap.network.value(QStringLiteral("Key")).trimmed(), QString::fromUtf8(c.key));
        EXPECT_EQ(cap.validateCaption, QString::fromUtf8(c.validate));
        EXPECT_EQ(cap.menus.value(QStringLiteral("MnuFitxerImportar")), QString::fromUtf8(c.import));
        EXPECT_EQ(cap.menus.value(QStringLiteral("MnuOpcionsRot")), QString::fromUtf8(c.log));
        // Every network caption is padded to the longest one.
        for (const QString& caption : cap.network)
            EXPECT_EQ(caption.size(), cap.networkWidth);
        EXPECT_EQ(cap.localCaption(true).size(), cap.networkWidth);
        EXPECT_TRUE(cap.localCaption(true).trimmed().endsWith(QStringLiteral(" : On")));
    }
    Texts::setLanguage(3);
    const OrganizerCaptions en = OrganizerCaptions::build(QStringLiteral("Copa"), QStringLiteral("&File"), QStringLiteral("&Print"));
    EXPECT_EQ(en.apparatusTips.value(2), QStringLiteral("Next gymnast : Vault"));
    EXPECT_EQ(en.entryTips.value(7), QStringLiteral("Validate Value {Key + }"));
    EXPECT_EQ(en.tabs, (QStringList{QStringLiteral("Classification"), QStringLiteral("Tasks"), QStringLiteral("Panel")}));
}

// The Edit menu names the two-vault list and the gymnasts left out of the team with captions of
// their own, in every language; the windows they open keep their titles.
TEST_F(OrganizerWindowTest, TheEditMenuNamesTheTwoVaultAndLeftOutLists)
{
    const struct {
        int language;
        const char* twoVaults;
        const char* leftOut;
    } cases[] = {
        {1, "Gimnastes que fan 2 Salts", "Gimnastes que no forman part de l'Equip"},
        {2, "Gimnastas que hacen 2 Saltos", "Gimnastas que no forman parte del Equipo"},
        {3, "Gymnasts who do 2 Vaults", "Gymnasts who are not part of the Team"},
        {4, "Ginastas que fazem 2 Saltos", "Ginastas que não fazem parte da Equipe"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        Texts::setLanguage(c.language);
        state().setLanguage(c.language);
        Form2* w = Form2::open(nullptr, OrganizerPanels{});
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(w->menuItem(QStringLiteral("MnuEditar2Salts"))->text(), QString::fromUtf8(c.twoVaults));
        EXPECT_EQ(w->menuItem(QStringLiteral("MnuEditarNoEquip"))->text(), QString::fromUtf8(c.leftOut));
        w->close();
        QApplication::processEvents();
        ASSERT_EQ(Form2::instance(), nullptr);
    }
    Texts::setLanguage(1);
    EXPECT_EQ(Texts::get(1037), QStringLiteral("Gimnastes que participen en els 2 Salts"));
    EXPECT_EQ(Texts::get(1038), QStringLiteral("Gimnastes que no formen part de l'Equip"));
    state().setLanguage(1);
}

TEST_F(OrganizerWindowTest, TheMainWindowsCommandOpensTheOrganizerAndClosingRanks)
{
    gymnast(10, QStringLiteral("Puig, Anna"), {{"Total", QStringLiteral(" 40.000")}, {"Categoria", QStringLiteral("Benjamí")}});
    gymnast(11, QStringLiteral("Roca, Berta"), {{"Total", QStringLiteral(" 45.500")}, {"Categoria", QStringLiteral("Aleví")}});
    gymnast(12, QString()); // a row without a name is not listed
    copyProgramFiles(QStringLiteral(QUORIX_SHIPPED_DIR));
    Settings::set(QStringLiteral("Preferencies"), QStringLiteral("Idioma"), QStringLiteral("1"));
    wireOrganizer();
    MDIForm1 main;
    main.load();
    main.activate(); // the first activation's start-up work
    main.Tag = MDIForm1::TagWord::Organitzador;
    main.activate();

    Form2* w = Form2::instance();
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Quorix KTA - [Organitzador] - [Copa Catalana]"));
    EXPECT_EQ(w->SgGim()->model()->rowCount(), 2);
    EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("PnTotal"))->text(), QStringLiteral("Nº Gimnastes : 2"));
    EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("PnOrdre"))->text(), QStringLiteral("Ordre del Llistat : Nom"));
    EXPECT_EQ(state().SeguentDorsal, 13);
    EXPECT_EQ(setting("ColSa2"), QStringLiteral("0"));
    EXPECT_EQ(setting("Ocultar"), QStringLiteral("1"));
    // Commands whose windows this program does not hold yet stay off.
    EXPECT_FALSE(w->menuItem(QStringLiteral("MnuFitxerJutges"))->isEnabled());

    // Results changed on this computer: the closing ranks the competition.
    state().CanviResultats = 1;
    w->close();
    QApplication::processEvents();
    EXPECT_EQ(Form2::instance(), nullptr);
    EXPECT_EQ(text(QStringLiteral("SELECT RanTot FROM gim WHERE Dorsal = 11")), QStringLiteral("1"));
    EXPECT_EQ(state().CanviResultats, 0);
    EXPECT_FALSE(setting("WNom").isEmpty());
}

// Two gymnasts equal on the all-around and on their best three, two and one apparatus results;
// one of them has no performance in the order of passage, so the judges' passes have nothing of
// hers to compare: she keeps her best apparatus result and is ranked by it against the E scores
// of the other, when the organizer's closing ranks the competition.
TEST_F(OrganizerWindowTest, ClosingRanksATieWithAGymnastOutsideTheOrderOfPassageByHerBestResult)
{
    struct Case {
        const char* what;
        QList<std::pair<int, QString>> performances; // apparatus and D plus E of gymnast 21 (D 4.000)
        QString ranTot20, ranTot21, desempat20, desempat21;
    };
    const Case cases[] = {
        {"her best result above the other's E scores", {{1, QStringLiteral("12.000")}},
         QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("012.000"), QStringLiteral("008.000")},
        {"her best result below the other's E scores", {{1, QStringLiteral("12.000")}, {2, QStringLiteral("11.500")}},
         QStringLiteral("2"), QStringLiteral("1"), QStringLiteral("012.000"), QStringLiteral("015.500")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        db->exec(QStringLiteral("DELETE FROM gim"));
        db->exec(QStringLiteral("DELETE FROM Rot"));
        // Equal results in another order: 42.000, best three 33.000, best two 23.000, best one 12.000.
        gymnast(20, QStringLiteral("Vila, Carla"),
                {{"Categoria", QStringLiteral("Aleví")}, {"TotalSalt", QStringLiteral("11.000")},
                 {"Parale", QStringLiteral("12.000")}, {"Barra", QStringLiteral("09.000")},
                 {"Terra", QStringLiteral("10.000")}, {"Total", QStringLiteral(" 42.000")}});
        gymnast(21, QStringLiteral("Mas, Dolors"),
                {{"Categoria", QStringLiteral("Aleví")}, {"TotalSalt", QStringLiteral("12.000")},
                 {"Parale", QStringLiteral("11.000")}, {"Barra", QStringLiteral("10.000")},
                 {"Terra", QStringLiteral("09.000")}, {"Total", QStringLiteral(" 42.000")}});
        int order = 1;
        for (const auto& [apparatus, total] : c.performances)
            rot(21, QStringLiteral("Mas, Dolors"), apparatus, order++,
                {{"Categoria", QStringLiteral("Aleví")}, {"EXPEXE", QStringLiteral("04.000")},
                 {"TOTALEXE", total}, {"TOTAL", total}, {"Control", 1}});
        state().OpcioDesempat = true;
        Form2* w = Form2::open(nullptr, OrganizerPanels{});
        ASSERT_NE(w, nullptr);
        state().CanviResultats = 1;
        ASSERT_TRUE(w->close());
        QApplication::processEvents();
        EXPECT_EQ(text(QStringLiteral("SELECT RanTot FROM gim WHERE Dorsal = 20")), c.ranTot20);
        EXPECT_EQ(text(QStringLiteral("SELECT RanTot FROM gim WHERE Dorsal = 21")), c.ranTot21);
        EXPECT_EQ(text(QStringLiteral("SELECT Desempat FROM gim WHERE Dorsal = 20")), c.desempat20);
        EXPECT_EQ(text(QStringLiteral("SELECT Desempat FROM gim WHERE Dorsal = 21")), c.desempat21);
    }
}

TEST_F(OrganizerWindowTest, ExitForbiddenKeepsTheOrganizerOpen)
{
    setting("OcultarSortir", QStringLiteral("0"));
    Form2* w = Form2::open(nullptr, OrganizerPanels{});
    ASSERT_NE(w, nullptr);
    w->OCULTARLLISTAT();
    EXPECT_FALSE(w->menuItem(QStringLiteral("MnuFitxerSortir"))->isEnabled());
    EXPECT_FALSE(w->close());
    QApplication::processEvents();
    EXPECT_EQ(Form2::instance(), w);
    setting("OcultarSortir", QStringLiteral("1"));
    w->OCULTARLLISTAT();
    EXPECT_TRUE(w->close());
}

TEST_F(OrganizerWindowTest, AnEmptyCompetitionProposesNumberTen)
{
    Form2* w = Form2::open(nullptr, OrganizerPanels{});
    ASSERT_NE(w, nullptr);
    EXPECT_EQ(state().SeguentDorsal, 10);
    EXPECT_EQ(w->SgGim()->model()->rowCount(), 0);
    EXPECT_EQ(setting("ColSa2"), QStringLiteral("0"));
}

TEST_F(OrganizerWindowTest, EditingCommandsSwitchedOffAndOnAgain)
{
    gymnast(10, QStringLiteral("Puig, Anna"));
    Form2* w = Form2::open(nullptr, OrganizerPanels{});
    ASSERT_NE(w, nullptr);
    const char* const items[] = {"MnuEditarAfegir", "MnuEditarEsborrar", "MnuEditarRenumerar", "MnuBlocAfegir", "MnuBlocVisual"};
    // Whatever state they had, off then on gives them all back.
    w->menuItem(QStringLiteral("MnuBlocVisual"))->setEnabled(false);
    w->EditarOcultar();
    for (const char* item : items)
        EXPECT_FALSE(w->menuItem(QString::fromLatin1(item))->isEnabled()) << item;
    EXPECT_FALSE(w->mantenButton(1)->isEnabled());
    EXPECT_EQ(w->SgGim()->selectionMode(), QAbstractItemView::SingleSelection);
    w->EditarMostrar();
    for (const char* item : items)
        EXPECT_TRUE(w->menuItem(QString::fromLatin1(item))->isEnabled()) << item;
    EXPECT_TRUE(w->mantenButton(23)->isEnabled());
    EXPECT_EQ(w->SgGim()->selectionMode(), QAbstractItemView::ExtendedSelection);
}

TEST_F(OrganizerWindowTest, PrintGivesTheGymnastsSelectedInTheList)
{
    gymnast(10, QStringLiteral("Puig, Anna"), {{"Licencia", 77}});
    gymnast(11, QStringLiteral("Roca, Berta"), {{"Licencia", QVariant()}});
    gymnast(12, QStringLiteral("Vila, Clara"), {{"Licencia", 79}});
    std::vector<PrintRequest> asked;
    organizerWindows().print = [&](QWidget*, const PrintRequest& r) { asked.push_back(r); };
    Form2* w = Form2::open(nullptr, OrganizerPanels{});
    ASSERT_NE(w, nullptr);
    QItemSelectionModel* selection = w->SgGim()->selectionModel();
    const auto* model = w->SgGim()->model();
    // The row the list's cursor stands on (as the entry panel's gymnast puts it there) is not a
    // choice: the print window is offered the whole list.
    ASSERT_TRUE(w->selectNumber(QStringLiteral("11")));
    ASSERT_EQ(w->SgGim()->selectionModel()->selectedRows().size(), 1);
    w->TbManten_ButtonClick(26);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_TRUE(asked[0].pickedGymnasts.empty());
    // One row picked away from the cursor is a choice.
    selection->select(model->index(2, 0), QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    w->TbManten_ButtonClick(26);
    ASSERT_EQ(asked.size(), 2u);
    ASSERT_EQ(asked[1].pickedGymnasts.size(), 1u);
    EXPECT_EQ(asked[1].pickedGymnasts[0].name, QStringLiteral("Vila, Clara"));
    asked.clear();
    selection->clearSelection();
    selection->select(model->index(2, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    selection->select(model->index(1, 0), QItemSelectionModel::Select | QItemSelectionModel::Rows);
    w->TbManten_ButtonClick(26);
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].from, PrintRequest::From::Organizer);
    EXPECT_EQ(asked[0].listedGymnasts, 3);
    // Name and licence of each selected row, in list order; no licence gives an empty one.
    ASSERT_EQ(asked[0].pickedGymnasts.size(), 2u);
    EXPECT_EQ(asked[0].pickedGymnasts[0].name, QStringLiteral("Roca, Berta"));
    EXPECT_TRUE(asked[0].pickedGymnasts[0].licence.isEmpty());
    EXPECT_EQ(asked[0].pickedGymnasts[1].name, QStringLiteral("Vila, Clara"));
    EXPECT_EQ(asked[0].pickedGymnasts[1].licence, QStringLiteral("79"));
}

// The two-vault list returns whether anybody does two vaults: the list's second-vault column
// follows it (the vault handled here), and stays as it was when the list could not store.
TEST_F(OrganizerWindowTest, TheTwoVaultListHandsTheSecondVaultColumnToTheList)
{
    Form2* w = openWithTwoVaultList();
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(w->SgGim()->isColumnHidden(ColVault2));
    const std::pair<std::optional<bool>, bool> cases[] = {
        {true, true}, {std::nullopt, true}, {false, false}, {std::nullopt, false}};
    for (const auto& [answer, shown] : cases) {
        anyMarked = answer;
        w->menuItem(QStringLiteral("MnuEditar2Salts"))->trigger();
        EXPECT_EQ(w->SgGim()->isColumnHidden(ColVault2), !shown) << (answer ? int(*answer) : -1);
    }
}

// The columns dialog, kept loaded from an earlier opening, opens with the second vault's box as
// the two-vault list left it: Enter on it keeps the column the list shows.
TEST_F(OrganizerWindowTest, TheColumnsDialogKeepsTheSecondVaultColumnTheTwoVaultListGave)
{
    Form2* w = openWithTwoVaultList();
    ASSERT_NE(w, nullptr);
    const auto columnsDialogByEnter = [w] {
        QTimer::singleShot(0, [] {
            QWidget* dialog = QApplication::activeModalWidget();
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->objectName(), QStringLiteral("Form8"));
            QTest::keyClick(dialog->focusWidget() ? dialog->focusWidget() : dialog, Qt::Key_Return);
        });
        w->menuItem(QStringLiteral("MnuOpcionsCol"))->trigger();
        QApplication::processEvents();
    };
    for (const bool marked : {true, false}) {
        SCOPED_TRACE(marked);
        columnsDialogByEnter(); // the dialog is loaded before the change
        anyMarked = marked;
        w->menuItem(QStringLiteral("MnuEditar2Salts"))->trigger();
        ASSERT_EQ(w->SgGim()->isColumnHidden(ColVault2), !marked);
        columnsDialogByEnter();
        EXPECT_EQ(w->SgGim()->isColumnHidden(ColVault2), !marked);
    }
}

// Without an order of passage, a double click on a gymnast of the result check puts the list
// on her row, in the column of the apparatus she misses.
TEST_F(OrganizerWindowTest, TheResultCheckBringsTheDoubleClickedGymnastForwardInTheList)
{
    for (int n : {10, 11, 12})
        gymnast(n, QStringLiteral("Gimnasta %1").arg(n), {{"Categoria", QStringLiteral("Aleví")}});
    const OrganizerWindows direct = OrganizerWindows::direct();
    organizerWindows().resultCheck = direct.resultCheck;
    organizerWindows().showGymnast = direct.showGymnast;
    Form2* w = Form2::open(nullptr, OrganizerPanels{});
    ASSERT_NE(w, nullptr);
    const struct {
        int apparatus;
        int number;
        int column;
    } cases[] = {{2, 12, ColBars}, {4, 11, ColFloor}, {1, 10, ColVault1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.number);
        w->SgGim()->setCurrentIndex(w->SgGim()->model()->index(0, ColName));
        doubleClickResultCheckLine(c.apparatus, c.number);
        w->menuItem(QStringLiteral("MnuFitxerVeri"))->trigger();
        QApplication::processEvents();
        EXPECT_EQ(w->currentNumber(), QString::number(c.number));
        EXPECT_EQ(w->SgGim()->currentIndex().column(), c.column);
        EXPECT_EQ(state().PosicioLlistat, w->SgGim()->currentIndex().row());
    }
}

namespace {

// What the window shows of a widget of it: its part of the window's painted surface.
QImage shownPart(QWidget* window, QWidget* part)
{
    const QImage painted = window->backingStore()->handle()->toImage();
    const qreal ratio = painted.devicePixelRatio();
    return painted.copy(QRect(part->mapTo(window, QPoint(0, 0)) * ratio, part->size() * ratio));
}

} // namespace

// The exit switched off puts the main window out of reach: the list toolbar's buttons switched
// off with it show off at once, as a painting of the whole window afresh shows them.
TEST_F(OrganizerWindowTest, ButtonsSwitchedOffWithTheExitShowOffAtOnce)
{
    gymnast(10, QStringLiteral("Puig, Anna"));
    QMainWindow main;
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    Form2* w = Form2::open(&main, OrganizerPanels{});
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    QApplication::processEvents();
    QAction* exit = w->mantenButton(29);
    ASSERT_NE(exit, nullptr);
    ASSERT_TRUE(exit->isEnabled());
    QWidget* button = nullptr;
    for (QToolBar* bar : w->findChildren<QToolBar*>())
        if (QWidget* b = bar->widgetForAction(exit))
            button = b;
    ASSERT_NE(button, nullptr);
    setting("OcultarSortir", QStringLiteral("0"));
    w->OCULTARLLISTAT();
    QApplication::processEvents();
    QApplication::processEvents();
    EXPECT_FALSE(exit->isEnabled());
    EXPECT_FALSE(main.isVisible()) << "the main window out of reach";
    const QImage shown = shownPart(w, button);
    w->repaint();
    for (QWidget* child : w->findChildren<QWidget*>())
        child->repaint();
    EXPECT_TRUE(shown == shownPart(w, button)) << "the exit button shows as it is: off";
    setting("OcultarSortir", QStringLiteral("1"));
    w->OCULTARLLISTAT();
    EXPECT_TRUE(w->close());
    QApplication::processEvents();
}

// With the main window maximised the organizer takes the screen's width and the main window's
// height less 120 twips, border and title bar included: its status bar stays whole on the screen.
TEST_F(OrganizerWindowTest, OverAMaximisedMainWindowTheOrganizerFitsTheScreen)
{
    gymnast(10, QStringLiteral("Puig, Anna"));
    QMainWindow main;
    main.showMaximized();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    QApplication::processEvents();
    Form2* w = Form2::open(&main, OrganizerPanels{});
    ASSERT_NE(w, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
    QApplication::processEvents();
    const QRect screen = main.screen()->geometry();
    EXPECT_EQ(w->frameGeometry(), QRect(0, 0, screen.width(), main.frameGeometry().height() - twipsToPixels(120)));
    QStatusBar* status = w->statusBar();
    const int statusBottom = status->mapToGlobal(QPoint(0, status->height())).y();
    EXPECT_LE(statusBottom, main.frameGeometry().bottom() + 1);
    w->close();
    QApplication::processEvents();
}

// Each import run that read rows renumbers the list in its order, also when every row read was
// refused (already in the competition): the numbers follow the list as the import leaves it.
TEST_F(OrganizerWindowTest, AnImportThatReadRowsRenumbersTheListEvenWithNoneAdded)
{
    copyProgramFiles(QStringLiteral(QUORIX_SHIPPED_DIR));
    gymnast(10, QStringLiteral("Roca, Berta"));
    gymnast(11, QStringLiteral("Puig, Anna"));
    const QString other = path(QStringLiteral("other.mdb"));
    createDatabase(DatabaseKind::Competition, other);
    Database::open(other)->exec(QStringLiteral("INSERT INTO gim (Dorsal, cognoms) VALUES (30, 'Puig, Anna')"));
    organizerWindows().importGymnasts = OrganizerWindows::direct().importGymnasts;
    state().OrdreLlistat = QStringLiteral("1");
    Form2* w = Form2::open(nullptr, OrganizerPanels{});
    ASSERT_NE(w, nullptr);
    QAction* item = w->menuItem(QStringLiteral("MnuFitxerImportar"));
    ASSERT_TRUE(item && item->isEnabled());
    bool ran = false;
    QTimer::singleShot(0, [&] {
        auto* window = qobject_cast<Importar*>(QApplication::activeModalWidget());
        if (!window)
            return;
        window->openSource(other);
        ran = window->importNow().ran;
        window->accept();
    });
    prompter.clear();
    prompter.script({Answer::No}); // not inscribed twice
    item->trigger();
    QApplication::processEvents();
    ASSERT_TRUE(ran);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM gim")).toInt(), 2);
    EXPECT_EQ(text(QStringLiteral("SELECT cognoms FROM gim WHERE Dorsal = 10")), QStringLiteral("Puig, Anna"));
    EXPECT_EQ(text(QStringLiteral("SELECT cognoms FROM gim WHERE Dorsal = 11")), QStringLiteral("Roca, Berta"));
    EXPECT_EQ(w->gymnasts().value(0, ColNumber).toInt(), 10);
}

// A competition whose gymnasts came without numbers (a list typed or brought from elsewhere) opens
// with every gymnast: the opening takes away only the rows without a name, and the organizer then
// numbers the gymnasts 10, 11, ... in the list's order, as its list shows them. A gymnast with a
// name is never lost for want of a number, on any computer.
TEST_F(OrganizerWindowTest, GymnastsWithoutNumbersAreNumberedWhenTheCompetitionOpens)
{
    for (const QString& role : {QString(), QStringLiteral("1")}) {
        SCOPED_TRACE(role.toStdString());
        db->exec(QStringLiteral("DELETE FROM gim"));
        Settings::set(QStringLiteral("LlistatCompe"), QStringLiteral("Terminal"), role);
        insert(QStringLiteral("gim"), {{"cognoms", QStringLiteral("Roca, Berta")}, {"Categoria", QStringLiteral("Aleví")}});
        insert(QStringLiteral("gim"), {{"cognoms", QStringLiteral("Puig, Anna")}, {"Categoria", QStringLiteral("Benjamí")}});
        insert(QStringLiteral("gim"), {{"Dorsal", QStringLiteral("")}, {"cognoms", QStringLiteral("Sala, Carla")}});
        insert(QStringLiteral("gim"), {{"cognoms", QString()}}); // no gymnast
        state().FitxerCompeticio.clear();
        ASSERT_EQ(OBRIRCOMPETICIO(file, OpenMode::Normal, state()).status, OpenStatus::Opened);
        EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM gim")).toInt(), 3);
        state().OrdreLlistat = QStringLiteral("1");
        Form2* w = Form2::open(nullptr, OrganizerPanels{});
        ASSERT_NE(w, nullptr);
        EXPECT_EQ(text(QStringLiteral("SELECT group_concat(Dorsal || ' ' || cognoms, '; ') FROM "
                                      "(SELECT * FROM gim ORDER BY Dorsal)")),
                  QStringLiteral("10 Puig, Anna; 11 Roca, Berta; 12 Sala, Carla"));
        EXPECT_EQ(w->gymnasts().rowCount(), 3);
        EXPECT_EQ(w->gymnasts().value(0, ColNumber).toInt(), 10);
        w->close();
        QApplication::processEvents();
    }
}
