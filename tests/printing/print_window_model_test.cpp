// The print window's rules without the window: boxes, default formats, printers, apparatus
// buttons and the tab that fits the window it is opened from; and the window itself.

#include "common/program_state.h"
#include "common/settings.h"
#include "printing/print_window.h"
#include "printing/print_window_model.h"
#include "print_fixture.h"

#include <QCheckBox>
#include <QRadioButton>
#include <QTabWidget>

using namespace kta;
using namespace kta::print;

namespace {

// Both the program state and the print request handler are global. TearDown clears them while the
// databases are still open, so that neither a choice nor a handler reaches the next test.
class WindowModel : public test::PrintFixture {
protected:
    void SetUp() override
    {
        PrintFixture::SetUp();
        resetState();
        state().IdiomaActual = 1;
    }
    void TearDown() override
    {
        resetState();
        setPrintRequestHandler({});
        PrintFixture::TearDown();
    }
    // Writes one row straight into the table, with a name made from the number, such as F12 for
    // 12. The query argument goes to EsConsulta, which divides the formats of a table into two
    // sets, each with a default of its own.
    void format(const QString& table, int id, bool isDefault, int query = 0)
    {
        insert(*formats, table, {{"Id", id}, {"Nom", QStringLiteral("F%1").arg(id)}, {"Predeterminat", isDefault ? 1 : 0},
                                 {"EsConsulta", query}});
    }
    // Reads the defaults back from the table itself, not through the model. A format can have
    // several rows under one Id, hence DISTINCT; a list of one number proves that no second
    // default was left behind.
    QList<int> defaults(const QString& table, int query)
    {
        QList<int> out;
        for (const Row& r : formats->select(QStringLiteral("SELECT DISTINCT Id FROM ") + table +
                                            QStringLiteral(" WHERE Predeterminat <> 0 AND EsConsulta = ? ORDER BY Id"),
                                            {query}))
            out << r[0].toInt();
        return out;
    }
    // The model gets raw pointers to the fixture's databases and to the global state, so it must
    // not outlive the test.
    PrintWindowModel::Opening opening(PrintRequest::From from)
    {
        PrintWindowModel::Opening o;
        o.request.from = from;
        o.state = &state();
        o.formats = formats.get();
        o.competition = compe.get();
        return o;
    }
};

TEST_F(WindowModel, CopiesAndTopBoxes)
{
    // The Typed functions run on what is in the box during typing, the Left functions when it is
    // left. Typing may leave the box empty, as "abc" does, so that a number can be replaced;
    // leaving it then fills in 1 for the copies and 10 for the top. Copies keep two digits, the
    // top three.
    EXPECT_EQ(copiesTyped(QStringLiteral("0")), QStringLiteral("1"));
    EXPECT_EQ(copiesTyped(QStringLiteral("2a")), QStringLiteral("2"));
    EXPECT_EQ(copiesTyped(QStringLiteral("abc")), QString());
    EXPECT_EQ(copiesTyped(QStringLiteral("123")), QStringLiteral("12"));
    EXPECT_EQ(copiesLeft(QString()), QStringLiteral("1"));
    EXPECT_EQ(copiesLeft(QStringLiteral("00")), QStringLiteral("1"));
    EXPECT_EQ(topTyped(QStringLiteral("0")), QStringLiteral("10"));
    EXPECT_EQ(topLeft(QStringLiteral("007")), QStringLiteral("7"));
    EXPECT_EQ(topLeft(QString()), QStringLiteral("10"));
    EXPECT_EQ(topLeft(QStringLiteral("000")), QStringLiteral("10"));
    EXPECT_EQ(topTyped(QStringLiteral("1234")), QStringLiteral("123"));
}

TEST_F(WindowModel, DefaultFormatIsKeptWithinItsQueryFlag)
{
    const QString t = QStringLiteral("FormatIndividual");
    format(t, 1, true);
    format(t, 3, false);
    format(t, 2, true, 1);
    format(t, 4, false, 1);
    // Format 4 has the query flag, so it takes the default from 2, while 1 remains the default of
    // the other set.
    keepAsDefault(*formats, t, 1, QStringLiteral("4"));
    EXPECT_EQ(defaults(t, 1), QList<int>{4});
    EXPECT_EQ(defaults(t, 0), QList<int>{1}); // the competition formats keep theirs
    keepAsDefault(*formats, t, 0, QStringLiteral("3"));
    EXPECT_EQ(defaults(t, 0), QList<int>{3});
    EXPECT_EQ(defaults(t, 1), QList<int>{4});
    keepAsDefault(*formats, t, 0, QStringLiteral("9")); // no such format: nothing changes
    EXPECT_EQ(defaults(t, 0), QList<int>{3});
    // A footer clears every other footer.
    insert(*formats, QStringLiteral("FormatPeu"), {{"Id", 1}, {"Predeterminat", 1}});
    insert(*formats, QStringLiteral("FormatPeu"), {{"Id", 5}, {"Predeterminat", 0}});
    // With no flag given, the whole table counts as one set.
    keepAsDefault(*formats, QStringLiteral("FormatPeu"), std::nullopt, QStringLiteral("5"));
    // group_concat puts every remaining default into one text, so "5" alone shows that format 1
    // lost its mark.
    EXPECT_EQ(formats->scalar(QStringLiteral("SELECT group_concat(Id) FROM FormatPeu WHERE Predeterminat <> 0")).toString(),
              QStringLiteral("5"));
}

TEST_F(WindowModel, WithoutADefaultTheLowestExistingFormatIsShown)
{
    const QString t = QStringLiteral("FormatIndividual");
    EXPECT_EQ(shownFormat(*formats, t, 0), QString()); // no format at all: nothing
    format(t, 7, false);
    format(t, 5, false);
    // Lower than 5 but in the query set, so it must not be shown for flag 0.
    format(t, 2, false, 1);
    EXPECT_EQ(shownFormat(*formats, t, 0), QStringLiteral("5"));
    EXPECT_EQ(shownFormat(*formats, t, 1), QStringLiteral("2"));
    // A default wins over lower numbers: 9 is shown although 5 and 7 exist.
    format(t, 9, true);
    EXPECT_EQ(shownFormat(*formats, t, 0), QStringLiteral("9"));
    // The competition lists show the lowest too, never a "10" that does not exist.
    insert(*formats, QStringLiteral("FormatLlistatEquip"), {{"Id", 3}, {"Predeterminat", 0}});
    EXPECT_EQ(shownFormat(*formats, QStringLiteral("FormatLlistatEquip"), std::nullopt), QStringLiteral("3"));
}

TEST_F(WindowModel, AfterTheFormatEditorAChoiceThatIsGoneFallsBackToTheDefault)
{
    const QString t = QStringLiteral("FormatIndividual");
    format(t, 10, true);
    format(t, 12, false);
    format(t, 14, false);
    PrintWindowModel m(opening(PrintRequest::From::OrganizerRankings));
    // Set by hand to a format that is not the default, so that the checks below can tell a kept
    // choice (12) from a fallback (10).
    m.body.value = QStringLiteral("12");
    const FormatEditing e = m.formatEditing(FormatPart::Body);
    EXPECT_EQ(e.chosen, 12);
    EXPECT_EQ(e.TipusFormat, t);
    EXPECT_EQ(e.TipusCos, QStringLiteral("CosIndividual"));
    // Nothing handed back: a format that still exists stays the choice.
    m.formatsEdited(FormatPart::Body, std::nullopt);
    EXPECT_EQ(m.body.value, QStringLiteral("12"));
    // The choice was deleted in the editor: the default is shown, never a format that is gone.
    formats->exec(QStringLiteral("DELETE FROM FormatIndividual WHERE Id = 12"));
    m.formatsEdited(FormatPart::Body, std::nullopt);
    EXPECT_EQ(m.body.value, QStringLiteral("10"));
    // A format handed back becomes the choice and the default.
    m.formatsEdited(FormatPart::Body, 14);
    EXPECT_EQ(m.body.value, QStringLiteral("14"));
    // Checked in the table too: the mark moved from 10 to 14 and was not merely added.
    EXPECT_EQ(defaults(t, 0), QList<int>{14});
    // One that does not exist is not taken.
    m.formatsEdited(FormatPart::Body, 99);
    EXPECT_EQ(m.body.value, QStringLiteral("14"));
}

TEST_F(WindowModel, PrinterChoice)
{
    const QStringList installed{QStringLiteral("Office"), QStringLiteral("Hall")};
    // The index counts within the installed list, where Office is 0 and Hall is 1. The saved name
    // wins over the current printer, and nothing needs saving since it has not changed.
    PrinterChoice c = choosePrinter(installed, QStringLiteral("Hall"), QStringLiteral("Office"));
    EXPECT_EQ(c.index, 1);
    EXPECT_FALSE(c.store);
    // The saved printer is gone: the platform's current one is taken and saved.
    c = choosePrinter(installed, QStringLiteral("Old"), QStringLiteral("Office"));
    EXPECT_EQ(c.index, 0);
    EXPECT_EQ(c.name, QStringLiteral("Office"));
    EXPECT_TRUE(c.store);
    // An empty saved name is handled like a printer that is gone: the current one is taken and
    // stored.
    c = choosePrinter(installed, QString(), QStringLiteral("Hall"));
    EXPECT_EQ(c.index, 1);
    EXPECT_TRUE(c.store);
    // With nothing installed the index is -1 even though a name is saved, so callers must check it
    // before using it as a position.
    EXPECT_EQ(choosePrinter({}, QStringLiteral("Hall"), QString()).index, -1);
}

TEST_F(WindowModel, NoPrinterInstalledPrintsToAPdfFile)
{
    // A saved name does not bring a printer back; the model must fall to the PDF file instead of
    // keeping "Gone".
    Settings::set(QStringLiteral("Preferencies"), QStringLiteral("Impresora"), QStringLiteral("Gone"));
    PrintWindowModel m(opening(PrintRequest::From::MainWindow));
    EXPECT_TRUE(m.pdfChosen());
    EXPECT_EQ(m.LbPrede, QStringLiteral("Fitxer PDF"));
}

TEST_F(WindowModel, VaultButtonsExcludeEachOtherOnlyWithTheVaultFinal)
{
    ApparatusButtons b;
    // toggle counts buttons from 1 while the arrays count from 0, so button 2 is down[1]. As long
    // as it is not enabled, pressing it does nothing.
    b.toggle(2); // disabled
    EXPECT_FALSE(b.down[1]);
    b.enabled[1] = true;
    b.toggle(2);
    EXPECT_TRUE(b.down[1]);
    EXPECT_FALSE(b.down[0]);
    // With button 2 enabled, 1 and 2 act as a pair: pressing one releases the other.
    b.toggle(1);
    EXPECT_TRUE(b.down[0]);
    EXPECT_FALSE(b.down[1]);
    b.enabled[1] = false;
    // Two presses leave button 3 down, and button 1 is untouched: the exclusion joins 1 and 2
    // alone.
    b.toggle(3);
    b.toggle(3);
    EXPECT_TRUE(b.down[0] && b.down[2]);
}

TEST_F(WindowModel, TabFollowsTheWindowItWasOpenedFrom)
{
    struct Case {
        PrintRequest::From from;
        PrintTab tab;
    };
    // Several origins share a tab: the territorial window opens on the master lists, and the main
    // window on the rankings like the two ranking origins.
    for (const Case c : {Case{PrintRequest::From::Organizer, PrintTab::CompetitionLists},
                         Case{PrintRequest::From::OrganizerRankings, PrintTab::Rankings},
                         Case{PrintRequest::From::MasterLists, PrintTab::MasterLists},
                         Case{PrintRequest::From::Territorial, PrintTab::MasterLists},
                         Case{PrintRequest::From::MainWindow, PrintTab::Rankings},
                         Case{PrintRequest::From::RankingWindow, PrintTab::Rankings}})
        EXPECT_EQ(PrintWindowModel(opening(c.from)).tab(), c.tab);
}

TEST_F(WindowModel, QualificationPerCategoryAndKindRules)
{
    ProgramState& st = state();
    st.OpcioQualificacio = false;
    st.OpcioRanquinCat = true;
    // Together with OpcioRanquinCat this locks the per-category box. The state is set before the
    // model is built, because the model takes its opening values from it.
    st.ModeSalt = 4;
    PrintWindowModel m(opening(PrintRequest::From::MainWindow));
    EXPECT_TRUE(m.ChQVisible);
    EXPECT_FALSE(m.ChQEnabled);
    EXPECT_TRUE(m.ChCate);
    EXPECT_FALSE(m.ChCateEnabled);
    m.setChCate(false);
    EXPECT_TRUE(m.ChCate); // locked by the vault mode per category
    // Kind 1 prints by apparatus: the format table changes with it, the apparatus buttons become
    // usable and the value choice is switched off.
    m.setRankingKind(1);
    EXPECT_EQ(m.TipusFormat(), QStringLiteral("FormatAparells"));
    EXPECT_TRUE(m.TbGimEnabled);
    EXPECT_FALSE(m.valorEnabled);
    m.setRankingKind(3);
    EXPECT_FALSE(m.topEnabled);
    EXPECT_EQ(m.CbOrdre.size(), 2);
    // A second model is built after this change. For a query file the qualification box
    // disappears, and kind 3 offers six orders instead of the two it had above.
    st.EsFitxerConsulta = 1;
    PrintWindowModel q(opening(PrintRequest::From::MainWindow));
    EXPECT_FALSE(q.ChQVisible);
    q.setRankingKind(3);
    EXPECT_EQ(q.CbOrdre.size(), 6);
    EXPECT_EQ(q.rankingKindCaption(3), QStringLiteral("Resultats de Competicions"));
}

TEST_F(WindowModel, RankingWindowPresetsKindValueAndReference)
{
    // The gymnasts have to be in the competition before the model opens, since the reference below
    // is looked up by name in the box filled from them.
    gim(1, {{"cognoms", QStringLiteral("Puig, Anna")}});
    gim(2, {{"cognoms", QStringLiteral("Roca, Berta")}});
    PrintWindowModel::Opening o = opening(PrintRequest::From::RankingWindow);
    o.request.ranking = RankingPrintRequest{RankingPrintRequest::Apparatus, 3, 0, 1, QStringLiteral("Roca, Berta")};
    PrintWindowModel m(o);
    EXPECT_EQ(m.rankingKind(), 1);
    EXPECT_EQ(m.CbDif.value(m.dif), QStringLiteral("Roca, Berta"));
    // All six buttons are compared, so the check also covers those that must stay up.
    EXPECT_EQ(m.TbGim.down, (std::array<bool, 6>{false, false, true, false, false, true}));
}

TEST_F(WindowModel, ClosingKeepsTopAndPreviewExceptOnThePrinterTab)
{
    {
        // The true says that the window closes on the printer tab. This part comes first: once the
        // second model has stored TopGym, its absence could no longer be tested.
        PrintWindowModel m(opening(PrintRequest::From::MainWindow));
        m.TxTop = QStringLiteral("7");
        m.closing(true);
    }
    EXPECT_FALSE(Settings::contains(QStringLiteral("Preferencies"), QStringLiteral("TopGym")));
    PrintWindowModel m(opening(PrintRequest::From::MainWindow));
    m.TxTop = QStringLiteral("7");
    m.preview = true;
    m.closing(false);
    EXPECT_EQ(Settings::get(QStringLiteral("Preferencies"), QStringLiteral("TopGym")), QStringLiteral("7"));
    EXPECT_EQ(Settings::get(QStringLiteral("Preferencies"), QStringLiteral("PreVisulClas")), QStringLiteral("1"));
}

// A competition not ranked per category: the print window opens with its rankings per category
// cleared by their click rule, from the main window and from a category's ranking window alike,
// so that the printout is headed with every category and counts them all.
TEST_F(WindowModel, ACompetitionNotRankedPerCategoryOpensOnEveryCategory)
{
    const char* categories[] = {"Benjamí", "Infantil", "Júnior"};
    // The remainder deals the six gymnasts out in turn, two to each category: 1 and 4, 2 and 5, 3
    // and 6. A count of 6 therefore means all categories, while Infantil alone would have 2.
    for (int i = 1; i <= 6; ++i)
        gim(i, {{"cognoms", QStringLiteral("Gimnasta %1").arg(i)},
                {"Categoria", QString::fromUtf8(categories[(i - 1) % 3])},
                {"Total", QStringLiteral(" 50.000")}});
    ProgramState& st = state();
    // Form19 receives only the request, not the databases, so it has to find the competition
    // through the program state.
    st.FitxerCompeticio = path(QStringLiteral("compe.mdb"));
    // Chosen once, before the loop. The first two cases must show all categories in spite of it,
    // and the third still expects Infantil, so opening those windows must not lose the choice.
    st.CategoriaSeleccionada = QStringLiteral("Infantil");
    struct Case {
        bool perCategory;
        PrintRequest::From from;
        bool ticked;
        const char* heading;
        const char* count; // nullptr: as the selection counted it
    };
    const Case cases[] = {
        {false, PrintRequest::From::MainWindow, false, "Totes les categories", "El total de gimnastes és : 6"},
        {false, PrintRequest::From::RankingWindow, false, "Totes les categories", "El total de gimnastes és : 6"},
        {true, PrintRequest::From::RankingWindow, true, "Categoria : Infantil", nullptr},
    };
    for (const Case& c : cases) {
        // Names the case in a failure message, since the three of them share the same checks.
        SCOPED_TRACE(std::string(c.perCategory ? "per category, " : "") + std::to_string(static_cast<int>(c.from)));
        st.OpcioRanquinCat = c.perCategory;
        PrintRequest r;
        r.from = c.from;
        // A new window for each case, because the option set above takes effect when the window
        // opens.
        Form19 w(r);
        ASSERT_EQ(w.model().tab(), PrintTab::Rankings);
        EXPECT_EQ(w.ChCate->isChecked(), c.ticked);
        EXPECT_EQ(w.model().ChCate, c.ticked);
        // The second tab of PnClas follows the box: it can be used while the rankings go per
        // category and is disabled otherwise.
        EXPECT_EQ(w.PnClas->isTabEnabled(1), c.ticked);
        EXPECT_EQ(w.model().labels[0], QString::fromUtf8(c.heading));
        if (c.count) {
            EXPECT_EQ(w.model().labels[2], QString::fromUtf8(c.count));
        }
    }
}

TEST_F(WindowModel, WindowFromTheOrganizerShowsOnlyTheCompetitionListsAndThePrinter)
{
    Form19 w(PrintRequest{PrintRequest::From::Organizer, {}, {}, {}, {}});
    // Tabs are hidden, not removed, so their numbers stay fixed: 1 is still the competition lists
    // and 3 the printer, whichever others can be seen.
    EXPECT_FALSE(w.TbImprimir->isTabVisible(0));
    EXPECT_TRUE(w.TbImprimir->isTabVisible(1));
    EXPECT_FALSE(w.TbImprimir->isTabVisible(2));
    EXPECT_TRUE(w.TbImprimir->isTabVisible(3));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Imprimir"));
    EXPECT_EQ(w.OpCom[6]->text(), QStringLiteral("Ordre de Pas"));
}

} // namespace
