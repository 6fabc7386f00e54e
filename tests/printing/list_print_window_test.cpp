// The print window on the competition lists and on the master lists: the organizer's selection
// reaches the gymnast list's options, and what the window hands to its printout members prints
// the selection or everything.

#include "input/beep.h"
#include "common/paths.h"
#include "common/program_state.h"
#include "common/texts.h"
#include "passage/timetable_windows.h"
#include "printing/check_list.h"
#include "printing/competition_lists.h"
#include "printing/group_picker.h"
#include "printing/print_members.h"
#include "printing/print_window.h"
#include "printing/print_window_model.h"
#include "printing/printing_texts.h"
#include "print_fixture.h"
#include "ticked_list_clicks.h"
#include "typed_ahead.h"
#include "dropped_list.h"

#include <QApplication>
#include <QCheckBox>
#include <QFile>
#include <QFileInfo>
#include <QClipboard>
#include <QLineEdit>
#include <QTabWidget>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QToolButton>
#include <QTest>
#include <QRadioButton>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <functional>
#include <tuple>
#include <QDir>
#include <QElapsedTimer>
#include <QFileDialog>
#include <QKeySequence>
#include <QMessageBox>
#include <QTimer>
#include <QProcess>
#include <QStandardPaths>

using namespace kta;
using namespace kta::print;

namespace {

class ListPrintWindow : public test::PrintFixture {
protected:
    void SetUp() override
    {
        PrintFixture::SetUp();
        resetState();
        state().IdiomaActual = 1;
        createDatabase(DatabaseKind::MasterLists, path(QStringLiteral("General.mdb")));
        general = Database::open(path(QStringLiteral("General.mdb")));
    }
    void TearDown() override
    {
        general.reset();
        resetState();
        PrintFixture::TearDown();
    }
    PrintWindowModel::Opening opening(const PrintRequest& request)
    {
        PrintWindowModel::Opening o;
        o.request = request;
        o.state = &state();
        o.formats = formats.get();
        o.competition = compe.get();
        o.general = general.get();
        return o;
    }
    // Prints what the window's model hands over, on recordings.
    RecordingTarget print(PrintWindowModel& m, bool territorial = false)
    {
        RecordingTarget target;
        const PrintChoices c = m.printChoices();
        const PrintPlan plan = planPrint(m.planChoices(), *book, c, compe.get());
        executePlan(plan, c, m.sources(), *book, target,
                    memberFor(m.tab(), m.rankingKind(), m.listKind(), m.query(), territorial), {});
        return target;
    }
    static PrintRequest fromOrganizer(std::vector<PickedGymnast> picked, int listed)
    {
        PrintRequest r;
        r.from = PrintRequest::From::Organizer;
        r.pickedGymnasts = std::move(picked);
        r.listedGymnasts = listed;
        return r;
    }

    // The print window opened from the main window (its rankings tab) over a competition of one
    // gymnast, shown; null (a failure noted) when it does not show.
    std::unique_ptr<Form19> shownFromMainWindow()
    {
        gim(1, {{"Categoria", QStringLiteral("Aleví")}, {"Total", QStringLiteral(" 40.000")}});
        state().FitxerCompeticio = path(QStringLiteral("compe.mdb"));
        PrintRequest fromMain;
        fromMain.from = PrintRequest::From::MainWindow;
        auto w = std::make_unique<Form19>(fromMain);
        w->show();
        if (!QTest::qWaitForWindowExposed(w.get())) {
            ADD_FAILURE() << "the print window did not show";
            return nullptr;
        }
        return w;
    }

    // The window's own format file, with three formats of the all-around ranking.
    void threeRankingFormats()
    {
        createDatabase(DatabaseKind::PrintFormats, Paths::inProgram(QStringLiteral("format.mdb")));
        {
            auto own = Database::open(Paths::inProgram(QStringLiteral("format.mdb")));
            for (int id : {1, 2, 3})
                insert(*own, QStringLiteral("FormatIndividual"),
                       {{"Id", id}, {"Nom", QStringLiteral("Format %1").arg(id)}, {"Tipus", QStringLiteral("999999")},
                        {"EsConsulta", 0}});
        }
    }

    std::unique_ptr<Database> general;
};

TEST_F(ListPrintWindow, OrganizersSelectionIsTheGymnastListsFirstOption)
{
    settings(QStringLiteral("FormatLlistatGim"), 1, {{"TotalLinies", 40}, {"LiniaInicial", 30}, {"Predeterminat", 1}});
    element(QStringLiteral("FormatLlistatGim"), 1, {{"NomCamp", QStringLiteral("$nBaixes")}});
    element(QStringLiteral("CosLlistatGim"), 1, {{"NomCamp", QStringLiteral("cognoms")}, {"LiniaFinal", 60}});
    gim(1, {{"cognoms", QStringLiteral("Abril, Ona")}, {"Licencia", 1}});
    gim(2, {{"cognoms", QStringLiteral("Bosch, Pia")}, {"Licencia", 2}});
    gim(3, {{"cognoms", QStringLiteral("Costa, Rut")}, {"Licencia", 3}});
    const PrintRequest request =
        fromOrganizer({{QStringLiteral("Costa, Rut"), QStringLiteral("3")}, {QStringLiteral("Abril, Ona"), QStringLiteral("1")}}, 3);

    PrintWindowModel m(opening(request));
    EXPECT_FALSE(m.allGymnasts);
    EXPECT_EQ(m.LbSelec1, QStringLiteral("(2)"));
    EXPECT_EQ(m.LbSelec2, QStringLiteral("(3)"));
    EXPECT_EQ(m.labels[2], countLabel(2, 1));
    RecordingTarget selection = print(m);
    ASSERT_EQ(selection.documents.size(), 1u);
    EXPECT_EQ(selection.documents[0]->textValues(), test::L({"2", "Abril, Ona", "Costa, Rut"}));
    m.setAllGymnasts(true);
    EXPECT_EQ(m.labels[2], countLabel(3, 1));
    RecordingTarget all = print(m);
    EXPECT_EQ(all.documents[0]->textValues(), test::L({"3", "Abril, Ona", "Bosch, Pia", "Costa, Rut"}));
    // Another list offers neither option.
    m.setListKind(ListTeams);
    EXPECT_EQ(m.OpSelec1Enabled, (std::array<bool, 2>{false, false}));
    EXPECT_TRUE(m.LbSelec1.isEmpty());

    // The window shows the options as the model has them.
    Form19 w(request);
    EXPECT_TRUE(w.OpSelec1[0]->isEnabled());
    EXPECT_TRUE(w.OpSelec1[0]->isChecked());
    EXPECT_EQ(w.LbSelec1->text(), QStringLiteral("(2)"));
    EXPECT_EQ(w.LbSelec2->text(), QStringLiteral("(3)"));
    w.OpSelec1[1]->click();
    EXPECT_TRUE(w.model().allGymnasts);
    EXPECT_EQ(w.model().printChoices().labels[2], countLabel(3, 1));

    // Without a selection only "All" is offered, and its count label is hidden.
    Form19 none(fromOrganizer({}, 3));
    EXPECT_FALSE(none.OpSelec1[0]->isEnabled());
    EXPECT_TRUE(none.OpSelec1[1]->isChecked());
    EXPECT_TRUE(none.LbSelec1->isHidden());
    PrintWindowModel noneModel(opening(fromOrganizer({}, 3)));
    EXPECT_TRUE(noneModel.allGymnasts);
    noneModel.setAllGymnasts(false);
    EXPECT_TRUE(noneModel.allGymnasts);
}

TEST_F(ListPrintWindow, MasterListsTabPrintsTheWindowsRowsOrItsSelection)
{
    settings(QStringLiteral("FormatGeneralJutges"), 1, {{"TotalLinies", 40}, {"LiniaInicial", 30}, {"Predeterminat", 1}});
    element(QStringLiteral("CosGeneralJutges"), 1, {{"NomCamp", QStringLiteral("Jutges")}, {"LiniaFinal", 60}});
    for (const auto& [name, code] : {std::pair{"Soler, Mia", 4}, std::pair{"Arnau, Rita", 5}, std::pair{"Soler, Mia", 6}})
        insert(*general, QStringLiteral("Jutges"), {{"Jutges", QString::fromLatin1(name)}, {"licencia", code}, {"Fem", 1}});
    PrintRequest r;
    r.from = PrintRequest::From::MasterLists;
    MasterListPrint list;
    list.list = 3;
    list.title = QStringLiteral("Llistat de jutges");
    list.condition = {QStringLiteral("\"Fem\" <> 0"), {}};
    list.orderBy = QStringLiteral("\"Jutges\" COLLATE UNOCASE, \"licencia\"");
    list.selected = {{QStringLiteral("6"), QStringLiteral("Soler, Mia")}};
    list.selectedOnly = true;
    list.selectedCount = 1;
    list.shownCount = 3;
    r.masterList = list;
    PrintWindowModel m(opening(r));
    ASSERT_EQ(m.tab(), PrintTab::MasterLists);
    EXPECT_TRUE(m.selectedOnly);
    RecordingTarget selected = print(m);
    ASSERT_EQ(selected.documents.size(), 1u);
    EXPECT_EQ(selected.documents[0]->textValues(), test::L({"Soler, Mia"}));
    m.selectedOnly = false; // "All"
    RecordingTarget all = print(m);
    EXPECT_EQ(all.documents[0]->textValues(), test::L({"Arnau, Rita", "Soler, Mia", "Soler, Mia"}));

    // The window stays open after a print of everything, and the selection can still be chosen
    // for the next one.
    for (const char* file : {"format.mdb", "General.mdb"})
        ASSERT_TRUE(QFile::copy(path(QString::fromLatin1(file)), Paths::inProgram(QString::fromLatin1(file))));
    Form19 w(r);
    ASSERT_TRUE(w.OpSelec[0]->isChecked());
    w.OpSelec[1]->click();
    ASSERT_TRUE(w.model().pdfChosen()) << "no printer here: the file entry";
    w.setPdfChooser([&] { return path(QStringLiteral("jutges.pdf")); });
    w.BtImprimir->click();
    ASSERT_TRUE(QFileInfo::exists(path(QStringLiteral("jutges.pdf"))));
    EXPECT_TRUE(w.OpSelec[1]->isChecked());
    EXPECT_TRUE(w.OpSelec[0]->isEnabled());
    w.OpSelec[0]->click();
    EXPECT_TRUE(w.model().selectedOnly);
}

// Opened from the master lists while no competition is open, the print window reads no
// competition, and leaves no failure in the program's log for it.
TEST_F(ListPrintWindow, WithNoCompetitionOpenTheMasterListsPrintLogsNoFailure)
{
    for (const char* file : {"format.mdb", "General.mdb"})
        ASSERT_TRUE(QFile::copy(path(QString::fromLatin1(file)), Paths::inProgram(QString::fromLatin1(file))));
    state().FitxerCompeticio.clear();
    QDir folder(Paths::programFolder());
    for (const QString& old : folder.entryList({QStringLiteral("*.log")}))
        folder.remove(old);
    PrintRequest r;
    r.from = PrintRequest::From::MasterLists;
    MasterListPrint list;
    list.list = 3;
    list.title = QStringLiteral("Llistat de jutges");
    r.masterList = list;
    Form19 w(r);
    EXPECT_EQ(w.model().tab(), PrintTab::MasterLists);
    EXPECT_EQ(folder.entryList({QStringLiteral("*.log")}), QStringList());
}

// The ranking tab's subdivision list of a competition whose order of passage has one
// subdivision: before any result it offers "Final" alone, never "There are no subdivisions";
// once the subdivision has results it is listed after "Final". Only an order of passage without
// subdivisions is told it has none.
TEST_F(ListPrintWindow, TheSubdivisionListNeverSaysThereAreNoneWhenTheOrderHasOne)
{
    state().FitxerCompeticio = path(QStringLiteral("compe.mdb"));
    const QString none = QStringLiteral("(") + Texts::get(printText::NoSubdivisions) + QStringLiteral(")");
    auto shown = [&] {
        Form19 w(fromOrganizer({}, 0));
        QStringList entries;
        for (int i = 0; i < w.CbSub->count(); ++i)
            entries << w.CbSub->itemText(i);
        return entries;
    };
    for (int a = 1; a <= 4; ++a)
        insert(*compe, QStringLiteral("Rot"),
               {{"Subdivisio", 1}, {"Rotacio", QStringLiteral("1")}, {"Aparell", a}, {"OrdrePas", a}, {"Num", 10 + a}});
    EXPECT_EQ(shown(), test::L({"Final"}));
    compe->exec(QStringLiteral("UPDATE Rot SET TOTAL = '12.500' WHERE Aparell = 2"));
    EXPECT_EQ(shown(), test::L({"Final", "1ª Subdivisió"}));
    compe->exec(QStringLiteral("UPDATE Rot SET Subdivisio = 0"));
    EXPECT_EQ(shown(), QStringList{none});
}

// With the order of passage empty there is nothing to schedule: the Timing printout asked for
// in the print window opens no schedule (it would show rows of subdivisions no longer there),
// as the schedule opened from the order of passage and the timing window closes at once.
TEST_F(ListPrintWindow, TimingWithoutAnOrderOfPassageOpensNoSchedule)
{
    state().FitxerCompeticio = path(QStringLiteral("compe.mdb"));
    insert(*compe, QStringLiteral("Horari"), {{"Subdivisio", 2}, {"Rotacio", 1}, {"HC", QString()}});
    Form19 w(fromOrganizer({}, 0));
    w.show();
    w.model().setListKind(ListTiming);
    w.model().preview = true;
    bool scheduleShown = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&scheduleShown] {
        if (auto* schedule = qobject_cast<Horari*>(QApplication::activeModalWidget())) {
            scheduleShown = true;
            schedule->reject();
        }
    });
    watch.start(20);
    w.print();
    watch.stop();
    EXPECT_FALSE(scheduleShown);
    EXPECT_EQ(compe->scalar(QStringLiteral("SELECT COUNT(*) FROM Horari")).toInt(), 1) << "left as it was";
}

} // namespace

// The picker of the values that get pages of their own: every value ticked at first; its button
// clears them all, then ticks them all again, its caption saying what the next click does; Enter
// ticks or clears the current value and leaves the picker open; OK hands over what is ticked.
TEST_F(ListPrintWindow, TheGroupPickerTicksOrClearsEveryValueAndEnterTogglesOne)
{
    const int language = Texts::language();
    Texts::setLanguage(1);
    ImCate picker(test::L({"CE Mataró", "CG Lleida", "GA Tarragona"}), QStringLiteral("Equip :"));
    picker.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker));
    EXPECT_EQ(picker.chosen(), test::L({"CE Mataró", "CG Lleida", "GA Tarragona"}));
    ASSERT_TRUE(picker.BtSelec->isVisible());
    EXPECT_EQ(picker.BtSelec->text(), QStringLiteral("Cap &Seleccionada"));

    picker.BtSelec->click();
    EXPECT_TRUE(picker.chosen().isEmpty());
    EXPECT_EQ(picker.BtSelec->text(), QStringLiteral("&Seleccionar Totes"));
    EXPECT_EQ(picker.LsImSeleccio->currentRow(), 0);
    EXPECT_EQ(QApplication::focusWidget(), picker.LsImSeleccio);
    picker.BtSelec->click();
    EXPECT_EQ(picker.chosen().size(), 3);
    EXPECT_EQ(picker.BtSelec->text(), QStringLiteral("Cap &Seleccionada"));

    picker.LsImSeleccio->setCurrentRow(1);
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter}) {
        QTest::keyClick(picker.LsImSeleccio, key);
        EXPECT_TRUE(picker.isVisible());
    }
    EXPECT_EQ(picker.chosen().size(), 3); // cleared, then ticked again
    QTest::keyClick(picker.LsImSeleccio, Qt::Key_Return);
    EXPECT_EQ(picker.chosen(), test::L({"CE Mataró", "GA Tarragona"}));
    picker.BtAcceptar->click();
    EXPECT_EQ(picker.result(), QDialog::Accepted);
    Texts::setLanguage(language);
}

// The categories list of the rankings and the rotations list of the order of passage: their
// button ticks every entry or none, its caption saying what the next click does, and Enter
// ticks or clears the current entry instead of pressing the print button.
TEST_F(ListPrintWindow, ThePrintWindowsCheckListsTickEveryEntryOrNoneAndEnterTogglesOne)
{
    gim(1, {{"Categoria", QStringLiteral("Aleví")}, {"Total", QStringLiteral(" 40.000")}});
    gim(2, {{"Categoria", QStringLiteral("Benjamí")}, {"Total", QStringLiteral(" 41.000")}});
    for (const char* rotation : {"1", "2", "3"})
        insert(*compe, QStringLiteral("Rot"), {{"Subdivisio", 0}, {"Rotacio", QString::fromLatin1(rotation)}, {"Aparell", 1}});
    state().FitxerCompeticio = path(QStringLiteral("compe.mdb"));
    state().OpcioRanquinCat = true; // one ranking per category: the categories tab is open
    PrintRequest fromMain;
    fromMain.from = PrintRequest::From::MainWindow;
    Form19 rankings(fromMain);
    Form19 lists(fromOrganizer({}, 2));
    lists.OpCom[ListOrder]->click();
    const struct {
        const char* list;
        Form19& window;
        QListWidget* entries;
        SelectAllButton* button;
        int count;
    } cases[] = {{"categories", rankings, rankings.LsImSeleccio, rankings.BtSelec, 2},
                 {"rotations", lists, lists.LsSeleccioClas, lists.BtSelecClas, 3}};
    auto ticked = [](QListWidget* l) {
        int n = 0;
        for (int i = 0; i < l->count(); ++i)
            n += l->item(i)->checkState() == Qt::Checked ? 1 : 0;
        return n;
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        c.window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&c.window));
        ASSERT_EQ(c.entries->count(), c.count);
        EXPECT_EQ(ticked(c.entries), c.count);
        EXPECT_EQ(c.button->text(), QStringLiteral("Cap &Seleccionada"));
        c.button->click();
        EXPECT_EQ(ticked(c.entries), 0);
        EXPECT_EQ(c.button->text(), QStringLiteral("&Seleccionar Totes"));
        c.button->click();
        EXPECT_EQ(ticked(c.entries), c.count);
        EXPECT_EQ(c.button->text(), QStringLiteral("Cap &Seleccionada"));

        c.entries->setCurrentRow(1);
        QTest::keyClick(c.entries, Qt::Key_Return);
        EXPECT_EQ(ticked(c.entries), c.count - 1);
        EXPECT_EQ(c.entries->item(1)->checkState(), Qt::Unchecked);
        QTest::keyClick(c.entries, Qt::Key_Enter);
        EXPECT_EQ(ticked(c.entries), c.count);
        EXPECT_TRUE(prompter.asked().isEmpty()) << "Enter printed";
        c.window.hide();
    }
    // What the lists show is what the window prints.
    rankings.LsImSeleccio->setCurrentRow(0);
    QTest::keyClick(rankings.LsImSeleccio, Qt::Key_Return);
    EXPECT_FALSE(rankings.model().categories[0].selected);
    EXPECT_TRUE(rankings.model().categories[1].selected);
    lists.LsSeleccioClas->setCurrentRow(2);
    QTest::keyClick(lists.LsSeleccioClas, Qt::Key_Return);
    EXPECT_FALSE(lists.model().rotations[2].selected);
}

// A click anywhere on an entry of the print window's check lists ticks or clears it, as a click
// on its small box does (once, not twice): the picker of the values that get pages of their own,
// opened by its box and clicked with the mouse, the categories of the rankings and the rotations
// of the order of passage. What the clicks leave is what the window prints.
TEST_F(ListPrintWindow, AClickOnAnEntryOfACheckListTicksOrClearsIt)
{
    gim(1, {{"Categoria", QStringLiteral("Aleví")}, {"Club", QStringLiteral("CE Mataró")}, {"Total", QStringLiteral(" 40.000")}});
    gim(2, {{"Categoria", QStringLiteral("Benjamí")}, {"Club", QStringLiteral("CG Lleida")}, {"Total", QStringLiteral(" 41.000")}});
    gim(3, {{"Categoria", QStringLiteral("Benjamí")}, {"Club", QStringLiteral("GA Tarragona")}, {"Total", QStringLiteral(" 42.000")}});
    for (const char* rotation : {"1", "2", "3"})
        insert(*compe, QStringLiteral("Rot"), {{"Subdivisio", 0}, {"Rotacio", QString::fromLatin1(rotation)}, {"Aparell", 1}});
    state().FitxerCompeticio = path(QStringLiteral("compe.mdb"));
    state().OpcioRanquinCat = true;
    using test::clickEntry;
    using test::onEntryBox;
    using test::onEntryText;
    const auto states = [](QListWidget* l) { return test::ticksOf(l); };

    // The picker, opened by ticking the page break of the gymnast list sorted by team.
    Form19 lists(fromOrganizer({}, 3));
    ASSERT_TRUE(test::shownActive(&lists));
    lists.OpCom[ListGymnasts]->click();
    lists.CbOrdreCom->setCurrentIndex(2);
    ASSERT_TRUE(lists.ChGrup->isEnabled());
    lists.TbClas->setCurrentIndex(2); // the options of the list
    ASSERT_TRUE(lists.ChGrup->isVisible());
    std::function<QListWidget*()> picker = [] {
        auto* dialog = qobject_cast<ImCate*>(QApplication::activeModalWidget());
        return dialog ? dialog->LsImSeleccio : nullptr;
    };
    QString seen;
    test::TypedAhead typed;
    typed.click([&] { return lists.ChGrup; }, [](QWidget* w) { return QPoint(6, w->height() / 2); });
    clickEntry(typed, picker, onEntryText, 1);
    typed.queue([&] { seen += picker() ? states(picker()) : QStringLiteral("no picker"); });
    clickEntry(typed, picker, onEntryBox, 2);
    typed.queue([&] { seen += QLatin1Char(' ') + (picker() ? states(picker()) : QStringLiteral("no picker")); });
    typed.click([] {
        auto* dialog = qobject_cast<ImCate*>(QApplication::activeModalWidget());
        return dialog ? static_cast<QWidget*>(dialog->BtAcceptar) : nullptr;
    });
    typed.arrive();
    EXPECT_EQ(seen, QStringLiteral("x-x x--"));
    EXPECT_EQ(lists.model().pickerSelected, test::L({"CE Mataró"}));
    EXPECT_TRUE(lists.model().ChGrup);

    // The rotations of the order of passage and the categories of the rankings.
    lists.OpCom[ListOrder]->click();
    lists.TbClas->setCurrentIndex(1);
    PrintRequest fromMain;
    fromMain.from = PrintRequest::From::MainWindow;
    Form19 rankings(fromMain);
    const struct {
        const char* list;
        Form19& window;
        QListWidget* entries;
        std::function<void()> showList;
        const char* afterText; // a click on the second entry's text
        const char* afterBox;  // then one on the first entry's box
    } cases[] = {
        {"rotations", lists, lists.LsSeleccioClas, [&] { lists.TbClas->setCurrentIndex(1); }, "x-x", "--x"},
        {"categories", rankings, rankings.LsImSeleccio, [&] { rankings.PnClas->setCurrentIndex(1); }, "x-", "--"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        ASSERT_TRUE(test::shownActive(&c.window));
        c.showList();
        ASSERT_TRUE(c.entries->isVisible());
        std::function<QListWidget*()> list = [l = c.entries] { return l; };
        clickEntry(typed, list, onEntryText, 1);
        typed.arrive();
        EXPECT_EQ(states(c.entries), QString::fromLatin1(c.afterText));
        clickEntry(typed, list, onEntryBox, 0);
        typed.arrive();
        EXPECT_EQ(states(c.entries), QString::fromLatin1(c.afterBox));
        c.window.hide();
    }
    EXPECT_FALSE(lists.model().rotations[1].selected);
    EXPECT_TRUE(lists.model().rotations[2].selected);
    EXPECT_FALSE(rankings.model().categories[0].selected);
    EXPECT_FALSE(rankings.model().categories[1].selected);
}

// The master-lists tab sums up the list's order and filter: the lists with a sort box and a
// filter box (gymnasts, clubs, judges, coaches) name their choices; the others are listed
// alphabetically and have no filter.
TEST_F(ListPrintWindow, TheMasterListsTabSaysHowTheListIsSortedAndFiltered)
{
    for (int list = 0; list <= 7; ++list) {
        SCOPED_TRACE(list);
        PrintRequest r;
        r.from = PrintRequest::From::MasterLists;
        MasterListPrint master;
        master.list = list;
        master.title = QStringLiteral("Llistat");
        master.orderText = QStringLiteral("Nom");
        master.selectionText = QStringLiteral("Tots");
        r.masterList = master;
        Form19 window(r);
        const bool boxes = list == 0 || list == 1 || list == 3 || list == 6;
        EXPECT_EQ(window.LbOpOrdre->text(),
                  boxes ? QStringLiteral("Llistat ordenat per : Nom") : QStringLiteral("Llistat ordenat alfabèticament"));
        EXPECT_EQ(window.LbOpSelec->text(), boxes ? QStringLiteral("Llistat filtrat per : Tots") : QString());
    }
}

// The choice between the selected rows and all of them is headed by "Imprimir", on the gymnast
// list's options and on the master-lists tab, and the master-lists tab heads its options with
// "Opcions Llistat": each caption in the language of the program.
TEST_F(ListPrintWindow, ThePrintScopeAndTheMasterListOptionsCarryTheirCaptions)
{
    // The labels shown above a widget, in the order they stand.
    auto captionsAbove = [](QWidget* window, QWidget* below) {
        QStringList out;
        const int y = below->mapTo(window, QPoint()).y();
        for (QLabel* l : window->findChildren<QLabel*>())
            if (l->isVisible() && l->mapTo(window, QPoint()).y() < y && !l->text().isEmpty())
                out << l->text();
        return out;
    };
    const struct {
        int language;
        const char* print;
        const char* options;
    } cases[] = {{1, "Imprimir", "Opcions Llistat"}, {3, "Print", "Options Listing"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.language);
        Texts::setLanguage(c.language);
        state().IdiomaActual = c.language;
        Form19 lists(fromOrganizer({{QStringLiteral("Costa, Rut"), QStringLiteral("3")}}, 3));
        lists.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&lists));
        lists.TbClas->setCurrentIndex(2);
        EXPECT_TRUE(captionsAbove(&lists, lists.OpSelec1[0]).contains(QString::fromUtf8(c.print)));

        PrintRequest r;
        r.from = PrintRequest::From::MasterLists;
        MasterListPrint master;
        master.title = QStringLiteral("Llistat");
        r.masterList = master;
        Form19 general(r);
        general.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&general));
        const QStringList above = captionsAbove(&general, general.OpSelec[0]);
        EXPECT_TRUE(above.contains(QString::fromUtf8(c.print))) << above.join(QLatin1Char('|')).toStdString();
        EXPECT_TRUE(above.contains(QString::fromUtf8(c.options))) << above.join(QLatin1Char('|')).toStdString();
    }
    Texts::setLanguage(1);
}

// The copies and Top N boxes take digits and Backspace only: any other key beeps and changes
// nothing, a paste is judged as its keys, and entering a box selects its text so that the first
// digit typed replaces it; "0" becomes the box's default, and so does leaving it empty.
// A Top cut of a ranking printed for several categories at once goes on only over a real tie
// with the last gymnast printed: a gymnast whose stored rank (that of her own category) happens
// to be the same, with another score, is not part of the cut.
TEST_F(ListPrintWindow, TheTopCutOfSeveralCategoriesGoesOnOnlyOverARealTie)
{
    for (const char* format : {"FormatIndividual", "FormatAparells"})
        settings(QString::fromLatin1(format), 1, {{"TotalLinies", 40}, {"LiniaInicial", 30}, {"Predeterminat", 1}});
    for (const char* body : {"CosIndividual", "CosAparells"})
        element(QString::fromLatin1(body), 1, {{"NomCamp", QStringLiteral("cognoms")}, {"LiniaFinal", 60}});
    struct Gymnast {
        const char* name;
        const char* category;
        const char* total;
        const char* rank;
        const char* floor;
        const char* floorRank;
    };
    const Gymnast gymnasts[] = {
        {"A", "Aleví", " 50.000", "1", "12.000", "1"},   {"C", "Infantil", " 49.000", "1", "11.500", "1"},
        {"B", "Aleví", " 48.000", "2", "11.000", "2"},   {"E", "Aleví", " 48.000", "2", "11.000", "2"},
        {"D", "Infantil", " 47.000", "2", "10.500", "2"},
    };
    int dorsal = 0;
    for (const Gymnast& g : gymnasts)
        gim(++dorsal, {{"cognoms", QString::fromUtf8(g.name)}, {"Categoria", QString::fromUtf8(g.category)},
                       {"Total", QString::fromLatin1(g.total)}, {"RanTot", QString::fromLatin1(g.rank)},
                       {"Terra", QString::fromLatin1(g.floor)}, {"RanTer", QString::fromLatin1(g.floorRank)}});
    state().FitxerCompeticio = path(QStringLiteral("compe.mdb"));
    ASSERT_TRUE(QFile::copy(path(QStringLiteral("format.mdb")), Paths::inProgram(QStringLiteral("format.mdb"))));
    PrintRequest fromMain;
    fromMain.from = PrintRequest::From::MainWindow;
    Form19 w(fromMain);
    w.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));

    struct Case {
        const char* what;
        int kind; // 0 individual, 1 apparatus (floor)
        const char* top;
        QStringList printed;
    } cases[] = {
        {"individual, Top 1", 0, "1", test::L({"A"})},
        {"individual, Top 3 goes on over the tie of B and E", 0, "3", test::L({"A", "C", "B", "E"})},
        {"floor, Top 1", 1, "1", test::L({"A"})},
        {"floor, Top 3 goes on over the tie of B and E", 1, "3", test::L({"A", "C", "B", "E"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        w.PnClas->setCurrentIndex(0);
        QTest::mouseClick(w.OpClas[static_cast<size_t>(c.kind)], Qt::LeftButton, {}, QPoint(5, 5));
        if (w.ChCate->isChecked())
            QTest::mouseClick(w.ChCate, Qt::LeftButton, {}, QPoint(5, 5));
        for (size_t b = 0; c.kind == 1 && b < w.TbGim.size(); ++b)
            if (w.TbGim[b]->isVisible() && w.TbGim[b]->isChecked() != (b == 4))
                QTest::mouseClick(w.TbGim[b], Qt::LeftButton);
        w.PnClas->setCurrentIndex(2);
        if (!w.ChTop->isChecked())
            QTest::mouseClick(w.ChTop, Qt::LeftButton, {}, QPoint(5, 5));
        w.TxTop->setFocus();
        QApplication::processEvents();
        w.TxTop->selectAll();
        QTest::keyClicks(w.TxTop, QString::fromLatin1(c.top));
        QTest::keyClick(w.TxTop, Qt::Key_Tab);
        ASSERT_EQ(w.model().TxTop, QString::fromLatin1(c.top));
        ASSERT_FALSE(w.model().ChCate);
        RecordingTarget printed = print(w.model());
        ASSERT_EQ(printed.documents.size(), 1u);
        EXPECT_EQ(printed.documents[0]->textValues(), c.printed);
    }
}

TEST_F(ListPrintWindow, TheCountBoxesTakeDigitsOnlyAndBeepAtAnyOtherKey)
{
    auto window = shownFromMainWindow();
    ASSERT_NE(window, nullptr);
    Form19& w = *window;
    w.ChTop->setChecked(true);
    struct {
        const char* box;
        QLineEdit* edit;
        const char* fallback;
    } cases[] = {{"copies", w.TxCopia, "1"}, {"top", w.TxTop, "10"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box);
        c.edit->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(c.edit->selectedText(), c.edit->text()) << "entering the box selects its text";
        BeepCount beeps;
        QTest::keyClicks(c.edit, QStringLiteral("2"));
        EXPECT_EQ(c.edit->text(), QStringLiteral("2")) << "the digit replaces the selected text";
        QTest::keyClicks(c.edit, QStringLiteral("a-."));
        EXPECT_EQ(c.edit->text(), QStringLiteral("2"));
        EXPECT_EQ(beeps.heard(), 3);
        QApplication::clipboard()->setText(QStringLiteral("3x"));
        QTest::keySequence(c.edit, QKeySequence::Paste);
        EXPECT_EQ(c.edit->text(), QStringLiteral("2")) << "a paste with a letter is refused whole";
        QApplication::clipboard()->setText(QStringLiteral("5"));
        QTest::keySequence(c.edit, QKeySequence::Paste);
        EXPECT_EQ(c.edit->text(), QStringLiteral("25"));
        QTest::keyClick(c.edit, Qt::Key_Backspace);
        QTest::keyClick(c.edit, Qt::Key_Backspace);
        QTest::keyClicks(c.edit, QStringLiteral("0"));
        EXPECT_EQ(c.edit->text(), QString::fromLatin1(c.fallback)) << "0 becomes the default";
        c.edit->selectAll();
        QTest::keyClick(c.edit, Qt::Key_Backspace);
        w.BtImprimir->setFocus();
        QApplication::processEvents();
        EXPECT_EQ(c.edit->text(), QString::fromLatin1(c.fallback)) << "an empty box becomes the default";
    }
    EXPECT_EQ(w.model().TxCopia, QStringLiteral("1"));
    EXPECT_EQ(w.model().TxTop, QStringLiteral("10"));
}

// Zeros typed ahead into a count box lead the number the next keys type: the lone "0" that
// becomes the box's default while it is typed gives way to the digit after it, so "007" typed at
// once into the Top box is 7 on leaving it and "02" copies are 2; a "0" left alone is the default.
TEST_F(ListPrintWindow, ZerosTypedAheadInACountBoxLeadTheNumberTheKeysType)
{
    auto window = shownFromMainWindow();
    ASSERT_NE(window, nullptr);
    Form19& w = *window;
    ASSERT_TRUE(test::shownActive(&w));
    w.PnClas->setCurrentIndex(2);
    w.ChTop->setChecked(true);
    struct {
        const char* box;
        QLineEdit* edit;
        const char* typed;
        const char* left; // the text once the box is left
        QString PrintWindowModel::*value;
    } cases[] = {
        {"top", w.TxTop, "007", "7", &PrintWindowModel::TxTop},
        {"top", w.TxTop, "050", "50", &PrintWindowModel::TxTop},
        {"top", w.TxTop, "100", "100", &PrintWindowModel::TxTop},
        {"top", w.TxTop, "0", "10", &PrintWindowModel::TxTop},
        {"copies", w.TxCopia, "02", "2", &PrintWindowModel::TxCopia},
        {"copies", w.TxCopia, "10", "10", &PrintWindowModel::TxCopia},
        {"copies", w.TxCopia, "00", "1", &PrintWindowModel::TxCopia},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::string(c.box) + " " + c.typed);
        c.edit->setFocus();
        QApplication::processEvents();
        test::TypedAhead typed;
        typed.type(QString::fromLatin1(c.typed));
        typed.key(Qt::Key_Tab);
        typed.arrive();
        EXPECT_NE(QApplication::focusWidget(), c.edit) << "Tab left the box";
        EXPECT_EQ(c.edit->text(), QString::fromLatin1(c.left));
        EXPECT_EQ(w.model().*c.value, QString::fromLatin1(c.left));
    }
}

// The labels of the ranking options are greyed with their boxes: the subdivision, rotation and
// difference boxes of the judges' scores, the apparatus values of the apparatus ranking and of
// the judges' scores, and all of them back for the other kinds.
TEST_F(ListPrintWindow, TheLabelsOfTheRankingOptionsAreDisabledWithTheirBoxes)
{
    auto window = shownFromMainWindow();
    ASSERT_NE(window, nullptr);
    Form19& w = *window;
    w.PnClas->setCurrentIndex(2);
    const struct {
        int kind;
        bool subRot, valor, dif;
    } cases[] = {{3, false, false, false}, {1, true, false, true}, {0, true, true, true}, {3, false, false, false},
                 {2, true, true, true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        w.OpClas[static_cast<size_t>(c.kind)]->click();
        const std::pair<QComboBox*, bool> boxes[] = {
            {w.CbSub, c.subRot}, {w.CbRot, c.subRot}, {w.CbValor, c.valor}, {w.CbDif, c.dif}};
        for (const auto& [box, on] : boxes) {
            SCOPED_TRACE(box->objectName().toStdString());
            auto* label = w.findChild<QLabel*>(QStringLiteral("Lb") + box->objectName().mid(2));
            ASSERT_NE(label, nullptr);
            ASSERT_FALSE(label->text().isEmpty());
            EXPECT_EQ(box->isEnabled(), on);
            EXPECT_EQ(label->isEnabled(), on);
        }
    }
}

// The boxes that narrow a printout by a list of their own, per category on the rankings and page
// break on the competition lists, show the hand pointer; the window's other boxes keep the arrow.
TEST_F(ListPrintWindow, TheCategoryAndPageBreakBoxesShowTheHandPointer)
{
    auto rankings = shownFromMainWindow();
    ASSERT_NE(rankings, nullptr);
    Form19 lists(fromOrganizer({}, 0));
    ASSERT_TRUE(test::shownActive(&lists));
    lists.TbClas->setCurrentIndex(2);
    rankings->PnClas->setCurrentIndex(2);
    const struct {
        Form19* window;
        QWidget* box;
        Qt::CursorShape shape;
    } cases[] = {
        {rankings.get(), rankings->ChCate, Qt::PointingHandCursor},
        {&lists, lists.ChGrup, Qt::PointingHandCursor},
        {rankings.get(), rankings->ChTop, Qt::ArrowCursor},
    };
    rankings->PnClas->setCurrentIndex(0);
    for (const auto& c : cases) {
        SCOPED_TRACE(c.box->objectName().toStdString());
        if (c.box == rankings->ChTop)
            rankings->PnClas->setCurrentIndex(2);
        ASSERT_TRUE(c.box->isVisible());
        // What the pointer shows over the middle of the box's caption.
        const QPoint over = c.box->mapTo(c.window, QPoint(c.box->width() / 2, c.box->height() / 2));
        QWidget* under = c.window->childAt(over);
        ASSERT_NE(under, nullptr);
        EXPECT_EQ(under->cursor().shape(), c.shape);
    }
}

// The window's lists of gymnasts, clubs, categories and page-break values are in alphabetical
// order whatever the letter case and the accents: a name in lower case or with an accented
// capital stands among the others, not after "Z".
TEST_F(ListPrintWindow, NamesClubsAndCategoriesAreListedWithoutRegardToCaseOrAccents)
{
    const struct {
        const char *name, *club, *category;
    } gymnasts[] = {{"Zapata, Anna", "Zona Club", "Juvenil"},
                    {"àlvarez, Berta", "àrea Club", "Aleví"},
                    {"alba, Carla", "bosc Club", "benjamí"},
                    {"Bosch, Dana", "Club Z", "Cadet"}};
    int dorsal = 0;
    for (const auto& g : gymnasts)
        gim(++dorsal, {{"cognoms", QString::fromUtf8(g.name)}, {"Club", QString::fromUtf8(g.club)},
                       {"Categoria", QString::fromUtf8(g.category)}, {"Total", QStringLiteral(" 40.000")}});
    state().FitxerCompeticio = path(QStringLiteral("compe.mdb"));
    const QStringList clubs = test::L({"àrea Club", "bosc Club", "Club Z", "Zona Club"});
    const auto after = [](QComboBox* box) {
        QStringList out;
        for (int i = 1; i < box->count(); ++i)
            out << box->itemText(i);
        return out;
    };

    PrintRequest fromMain;
    fromMain.from = PrintRequest::From::MainWindow;
    Form19 rankings(fromMain);
    ASSERT_TRUE(test::shownActive(&rankings));
    EXPECT_EQ(after(rankings.CbDif), test::L({"alba, Carla", "àlvarez, Berta", "Bosch, Dana", "Zapata, Anna"}));
    rankings.OpClas[2]->click();
    EXPECT_EQ(after(rankings.CbDif), clubs);
    QStringList categories;
    for (int i = 0; i < rankings.LsImSeleccio->count(); ++i)
        categories << rankings.LsImSeleccio->item(i)->text();
    EXPECT_EQ(categories, test::L({"Aleví", "benjamí", "Cadet", "Juvenil"}));
    rankings.hide();

    // The picker of the teams that get pages of their own.
    Form19 lists(fromOrganizer({}, 4));
    ASSERT_TRUE(test::shownActive(&lists));
    lists.OpCom[ListGymnasts]->click();
    lists.CbOrdreCom->setCurrentIndex(2);
    lists.TbClas->setCurrentIndex(2);
    ASSERT_TRUE(lists.ChGrup->isEnabled());
    QStringList offered;
    test::TypedAhead typed;
    typed.click([&] { return lists.ChGrup; }, [](QWidget* w) { return QPoint(6, w->height() / 2); });
    typed.queue([&] {
        if (auto* dialog = qobject_cast<ImCate*>(QApplication::activeModalWidget()))
            for (int i = 0; i < dialog->LsImSeleccio->count(); ++i)
                offered << dialog->LsImSeleccio->item(i)->text();
    });
    typed.click([] {
        auto* dialog = qobject_cast<ImCate*>(QApplication::activeModalWidget());
        return dialog ? static_cast<QWidget*>(dialog->BtAcceptar) : nullptr;
    });
    typed.arrive();
    EXPECT_EQ(offered, clubs);
    EXPECT_EQ(lists.model().pickerSelected, clubs);
}

// A new sort of the withdrawal list with its page break ticked rebuilds the picker for the new
// field, every value chosen, and takes it as the picker's OK: a field no withdrawal has a value
// of leaves nothing chosen, and the box is cleared; one with values keeps it ticked for them.
TEST_F(ListPrintWindow, ANewSortRebuildsThePageBreaksPickerAndItsOkClearsTheBoxWhenEmpty)
{
    for (const auto& [name, club, category] : {std::tuple{"Abril, Ona", "CE Mataró", "Aleví"},
                                                std::tuple{"Bosch, Pia", "CG Lleida", "Benjamí"}})
        insert(*compe, QStringLiteral("Baixes"), {{"cognoms", QString::fromUtf8(name)}, {"club", QString::fromUtf8(club)},
                                                  {"categoria", QString::fromUtf8(category)}});
    state().FitxerCompeticio = path(QStringLiteral("compe.mdb"));
    const struct {
        const char* sort;
        int entry;
        bool ticked;
        QStringList chosen;
    } cases[] = {
        {"group", 4, false, {}},
        {"category", 2, true, test::L({"Aleví", "Benjamí"})},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.sort);
        Form19 lists(fromOrganizer({}, 0));
        ASSERT_TRUE(test::shownActive(&lists));
        lists.OpCom[ListWithdrawals]->click();
        lists.CbOrdreCom->setCurrentIndex(1); // by team
        lists.TbClas->setCurrentIndex(2);
        ASSERT_TRUE(lists.ChGrup->isEnabled());
        test::TypedAhead typed;
        typed.click([&] { return lists.ChGrup; }, [](QWidget* w) { return QPoint(6, w->height() / 2); });
        typed.click([] {
            auto* dialog = qobject_cast<ImCate*>(QApplication::activeModalWidget());
            return dialog ? static_cast<QWidget*>(dialog->BtAcceptar) : nullptr;
        });
        typed.arrive();
        ASSERT_TRUE(lists.ChGrup->isChecked());
        ASSERT_EQ(lists.model().pickerSelected, test::L({"CE Mataró", "CG Lleida"}));

        lists.CbOrdreCom->setCurrentIndex(c.entry);
        EXPECT_EQ(lists.ChGrup->isChecked(), c.ticked);
        EXPECT_EQ(lists.model().ChGrup, c.ticked);
        EXPECT_TRUE(lists.ChGrup->isEnabled());
        EXPECT_EQ(lists.model().pickerSelected, c.chosen);
    }
}

// Choosing the categories tab of the rankings or the rotations tab of the competition lists puts
// the focus in its check list, where Enter ticks or clears the current entry.
TEST_F(ListPrintWindow, ChoosingAListsTabPutsTheFocusInTheList)
{
    gim(1, {{"Categoria", QStringLiteral("Aleví")}, {"Total", QStringLiteral(" 40.000")}});
    insert(*compe, QStringLiteral("Rot"), {{"Subdivisio", 0}, {"Rotacio", QStringLiteral("1")}, {"Aparell", 1}});
    state().FitxerCompeticio = path(QStringLiteral("compe.mdb"));
    state().OpcioRanquinCat = true;
    PrintRequest fromMain;
    fromMain.from = PrintRequest::From::MainWindow;
    Form19 rankings(fromMain);
    Form19 lists(fromOrganizer({}, 1));
    lists.OpCom[ListOrder]->click();
    const struct {
        const char* list;
        Form19& window;
        QTabWidget* tabs;
        QListWidget* entries;
    } cases[] = {{"categories", rankings, rankings.PnClas, rankings.LsImSeleccio},
                 {"rotations", lists, lists.TbClas, lists.LsSeleccioClas}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.list);
        c.window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&c.window));
        c.window.activateWindow();
        c.window.BtImprimir->setFocus();
        QTest::keyClick(c.tabs, Qt::Key_Tab, Qt::ControlModifier);
        ASSERT_EQ(c.tabs->currentIndex(), 1);
        EXPECT_EQ(QApplication::focusWidget(), c.entries);
        c.window.hide();
    }
}

// A body format is chosen from its list: a digit or a letter typed into the drop-down, closed or
// dropped, picks no other format (nor makes it the default), while the arrows still move through
// the list.
TEST_F(ListPrintWindow, TheBodyFormatIsNotChosenByTyping)
{
    threeRankingFormats();
    auto window = shownFromMainWindow();
    ASSERT_NE(window, nullptr);
    Form19& w = *window;
    ASSERT_EQ(w.SdFormat->count(), 3);
    w.SdFormat->setCurrentIndex(0);
    w.SdFormat->setFocus();
    QTest::keyClicks(w.SdFormat, QStringLiteral("3f"));
    EXPECT_EQ(w.SdFormat->currentIndex(), 0);
    QTest::keyClick(w.SdFormat, Qt::Key_Down);
    EXPECT_EQ(w.SdFormat->currentIndex(), 1);

    // In its dropped list too a character typed picks nothing: the list's own search would
    // highlight the format whose entry begins with it and Enter would take it. The arrows still
    // move in the list and Enter takes the format they reach.
    struct Case {
        const char* keys; // typed in the dropped list, then Enter
        int chosen;
    };
    for (const Case& c : {Case{"3", 0}, Case{"2", 0}, Case{" 3", 0}, Case{"\u2193", 1}}) {
        SCOPED_TRACE(c.keys);
        EXPECT_EQ(test::pickedInDroppedList(w.SdFormat, 0, QString::fromUtf8(c.keys)), c.chosen);
    }
}

// Print to a PDF file, typed at once: the print button's access key, the file's name and Enter.
// The print draws a copy first (to say when there is nothing to print) and builds the file window
// then; what it does lets the events waiting run, while the window for the name does not exist
// yet. The keys typed after the print belong to the window it opens, however long it takes to
// build: the whole name reaches the file window, and the printout is written under that name.
TEST_F(ListPrintWindow, KeysTypedAfterThePrintGoToTheFileWindowItOpens)
{
    settings(QStringLiteral("FormatLlistatGim"), 1, {{"TotalLinies", 40}, {"LiniaInicial", 30}, {"Predeterminat", 1}});
    element(QStringLiteral("FormatLlistatGim"), 1, {{"NomCamp", QStringLiteral("$nBaixes")}});
    element(QStringLiteral("CosLlistatGim"), 1, {{"NomCamp", QStringLiteral("cognoms")}, {"LiniaFinal", 60}});
    std::vector<PickedGymnast> picked;
    for (int g = 1; g <= 9; ++g) {
        gim(g, {{"cognoms", QStringLiteral("Gimnasta %1").arg(g)}, {"Licencia", g}});
        picked.push_back({QStringLiteral("Gimnasta %1").arg(g), QString::number(g)});
    }
    state().FitxerCompeticio = path(QStringLiteral("compe.mdb"));
    for (const char* file : {"format.mdb", "General.mdb"})
        ASSERT_TRUE(QFile::copy(path(QString::fromLatin1(file)), Paths::inProgram(QString::fromLatin1(file))));
    Form19 w(fromOrganizer(picked, 9));
    ASSERT_TRUE(test::shownActive(&w));
    const int pdf = w.CbImpresora->findText(Texts::get(printText::PdfFile));
    ASSERT_GE(pdf, 0);
    w.CbImpresora->setCurrentIndex(pdf);
    ASSERT_TRUE(w.model().pdfChosen());
    w.BtImprimir->setFocus();
    // A window left open (its keys lost) is closed at last, so that the test ends.
    QTimer rescue;
    QElapsedTimer clock;
    clock.start();
    QStringList leftOpen;
    QObject::connect(&rescue, &QTimer::timeout, [&] {
        if (clock.elapsed() < 8000)
            return;
        if (QWidget* open = QApplication::activeModalWidget(); open && open != &w) {
            leftOpen << open->windowTitle();
            if (auto* dialog = qobject_cast<QDialog*>(open))
                dialog->reject();
        }
    });
    rescue.start(100);
    const QString name = path(QStringLiteral("resultats.pdf"));
    const QKeySequence access = QKeySequence::mnemonic(w.BtImprimir->text());
    ASSERT_FALSE(access.isEmpty());
    // Typed into the print window: the desktop gives the file window no key until it is active.
    test::DesktopKeys keys(w.windowHandle());
    keys.key(access[0].key(), access[0].keyboardModifiers());
    keys.type(name);
    keys.key(Qt::Key_Return);
    test::DesktopKeys::arrive(10000);
    for (int i = 0; i < 100 && QApplication::activeModalWidget() != &w; ++i)
        QTest::qWait(50);
    rescue.stop();
    EXPECT_TRUE(leftOpen.isEmpty()) << "left open, the name's keys lost: " << leftOpen.join(QStringLiteral(", ")).toStdString();
    EXPECT_TRUE(QFileInfo::exists(name)) << "no printout under " << name.toStdString();
    const QStringList written = QFileInfo(name).dir().entryList({QStringLiteral("*.pdf")});
    EXPECT_EQ(written, QStringList{QStringLiteral("resultats.pdf")});
}

// Ctrl+Tab and Ctrl+Shift+Tab step between the tabs shown only: the pages of the other kinds of
// printout, hidden, never come up.
TEST_F(ListPrintWindow, CtrlTabStepsOverTheHiddenTabs)
{
    auto window = shownFromMainWindow();
    ASSERT_NE(window, nullptr);
    Form19& w = *window;
    ASSERT_EQ(w.TbImprimir->currentIndex(), 0);
    const std::pair<Qt::KeyboardModifiers, int> steps[] = {{Qt::ControlModifier, 3},
                                                           {Qt::ControlModifier, 0},
                                                           {Qt::ControlModifier | Qt::ShiftModifier, 3},
                                                           {Qt::ControlModifier | Qt::ShiftModifier, 0}};
    for (const auto& [modifiers, expected] : steps) {
        QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : static_cast<QWidget*>(&w),
                        modifiers & Qt::ShiftModifier ? Qt::Key_Backtab : Qt::Key_Tab, modifiers);
        EXPECT_EQ(w.TbImprimir->currentIndex(), expected);
    }
}

// Each edit button stands beside its format list, and the keys walk them as they stand: Tab and
// Enter go from a list to its button and on to the list below, and the access key the three edit
// buttons share goes from a list to the button beside it, on the rankings page and on the page of
// the competition's lists alike.
TEST_F(ListPrintWindow, TheKeysGoFromAFormatListToTheEditButtonBesideIt)
{
    gim(1, {{"Categoria", QStringLiteral("Aleví")}, {"Total", QStringLiteral(" 40.000")}});
    state().FitxerCompeticio = path(QStringLiteral("compe.mdb"));
    PrintRequest fromMain;
    fromMain.from = PrintRequest::From::MainWindow;
    Form19 rankings(fromMain);
    Form19 lists(fromOrganizer({}, 1));
    const struct {
        const char* page;
        Form19& window;
        std::vector<QWidget*> walk; // the lists, their buttons and the preview box, as they stand
    } cases[] = {
        {"rankings", rankings,
         {rankings.SdFormat0, rankings.BtFormat0, rankings.SdFormat, rankings.BtFormat, rankings.SdFormat2,
          rankings.BtFormat2, rankings.ChPre}},
        {"lists", lists,
         {lists.SdFormatCom0, lists.BtFormatCom0, lists.SdFormatCom, lists.BtFormatCom, lists.SdFormatCom2,
          lists.BtFormatCom2, lists.ChPreCom}},
    };
    const QKeySequence edit = QKeySequence::mnemonic(rankings.BtFormat->text());
    ASSERT_FALSE(edit.isEmpty());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.page);
        ASSERT_EQ(QKeySequence::mnemonic(c.walk[1]->property("text").toString()), edit);
        ASSERT_EQ(QKeySequence::mnemonic(c.walk[5]->property("text").toString()), edit);
        ASSERT_TRUE(test::shownActive(&c.window));
        ASSERT_TRUE(c.walk[0]->isVisible());
        test::DesktopKeys keys(c.window.windowHandle());
        const auto focusAfter = [&](QWidget* from, Qt::Key key, Qt::KeyboardModifiers modifiers) {
            from->setFocus();
            keys.key(key, modifiers);
            test::DesktopKeys::arrive(10000);
            return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
        };
        for (size_t i = 0; i + 1 < c.walk.size(); ++i) {
            SCOPED_TRACE(c.walk[i]->objectName().toStdString());
            EXPECT_EQ(focusAfter(c.walk[i], Qt::Key_Tab, Qt::NoModifier), c.walk[i + 1]->objectName());
            if (i % 2 == 0) {
                EXPECT_EQ(focusAfter(c.walk[i], Qt::Key_Return, Qt::NoModifier), c.walk[i + 1]->objectName());
                EXPECT_EQ(focusAfter(c.walk[i], edit[0].key(), edit[0].keyboardModifiers()), c.walk[i + 1]->objectName());
            }
        }
        c.window.hide();
    }
}

// A shared competition file takes the no-group row of the language of the computer that opened it
// last; printed on a computer in another language, the groups list still leaves that row out.
TEST_F(ListPrintWindow, TheGroupsListLeavesOutTheNoGroupRowOfEveryLanguage)
{
    const QString pdftotext = QStandardPaths::findExecutable(QStringLiteral("pdftotext"));
    if (pdftotext.isEmpty())
        GTEST_SKIP() << "pdftotext is not installed";
    settings(QStringLiteral("FormatLlistatGrup"), 1, {{"TotalLinies", 40}, {"LiniaInicial", 30}, {"Predeterminat", 1}});
    element(QStringLiteral("CosLlistatGrup"), 1,
            {{"NomCamp", QStringLiteral("Grup")}, {"LiniaFinal", 80}, {"TipusLletre", QStringLiteral("Arial")}});
    for (const char* file : {"format.mdb", "General.mdb"})
        ASSERT_TRUE(QFile::copy(path(QString::fromLatin1(file)), Paths::inProgram(QString::fromLatin1(file))));
    state().FitxerCompeticio = path(QStringLiteral("compe.mdb"));
    state().TextCap = Texts::get(8, 1);
    for (int language = 1; language <= Texts::Languages; ++language) {
        SCOPED_TRACE(language);
        compe->exec(QStringLiteral("DELETE FROM Grups"));
        for (const QString& g : {Texts::get(8, language), QStringLiteral("Promeses")})
            insert(*compe, QStringLiteral("Grups"), {{"Grup", g}});
        Form19 w(fromOrganizer({}, 0));
        w.OpCom[ListGroups]->click();
        ASSERT_EQ(w.model().listKind(), ListGroups);
        const QString pdf = path(QStringLiteral("grups%1.pdf").arg(language));
        w.setPdfChooser([&] { return pdf; });
        w.BtImprimir->click();
        ASSERT_TRUE(QFileInfo::exists(pdf));
        QProcess text;
        text.start(pdftotext, {pdf, QStringLiteral("-")});
        ASSERT_TRUE(text.waitForFinished());
        const QString printed = QString::fromUtf8(text.readAllStandardOutput());
        EXPECT_TRUE(printed.contains(QStringLiteral("Promeses"))) << printed.toStdString();
        EXPECT_FALSE(printed.contains(Texts::get(8, language))) << printed.toStdString();
    }
}
