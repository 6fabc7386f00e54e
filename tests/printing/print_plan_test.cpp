// The print button's plan and its run: copies, per-category and per-value runs, orientation,
// vault mode and the timetable check; what a run replaces is put back.

#include "common/program_state.h"
#include "printing/competition_lists.h"
#include "printing/print_plan.h"
#include "print_fixture.h"

using namespace kta;
using namespace kta::print;

namespace {

// The program state is global, so it is reset on both sides of each test; a category or club
// chosen in one test would otherwise reach the next. The helpers choices and sources build the
// inputs that planPrint and executePlan take, over the databases of the base fixture.
class PrintPlanTest : public test::PrintFixture {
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
        PrintFixture::TearDown();
    }
    PrintChoices choices(const QString& page, const QString& body, PrintTab tab)
    {
        PrintChoices c;
        c.tab = tab;
        c.TipusFormat = page;
        c.TipusCos = body;
        // Body and footer both point at format 1, so a test gets output from the rows it inserts
        // under Id 1. The header keeps the default of PrintChoices.
        c.body = QStringLiteral("1");
        c.footer = QStringLiteral("1");
        c.labels[0] = QStringLiteral("Totes les categories");
        return c;
    }
    PrintSources sources()
    {
        PrintSources s;
        s.data = compe.get();
        s.dades = compe->firstRow(QStringLiteral("Dades"));
        return s;
    }
};

// What a ranking member saw of each run.
struct Seen {
    QString LbCate;
    QString category;
    QString filter;
    // NumeroPagina on entering the member, before FORMATDOCUMENT has counted a page of this run.
    int pageAtStart = 0;
    int mode = 0;
};

// Follows the copies from the text box to the output: "3" becomes plan.copies, the plan still
// holds a single run, and executePlan repeats that run in a fresh document for each copy. The
// result is three documents with one "A" each, not one document with three.
TEST_F(PrintPlanTest, CopiesAreDocumentsOfTheirOwn)
{
    settings(QStringLiteral("FormatLlistatEquip"), 1, {{"TotalLinies", 40}, {"LiniaInicial", 30}});
    element(QStringLiteral("CosLlistatEquip"), 1, {{"NomCamp", QStringLiteral("Club")}});
    gim(1, {{"Club", QStringLiteral("A")}});
    PlanChoices pc;
    pc.tab = PrintTab::CompetitionLists;
    pc.listKind = ListTeams;
    pc.copies = QStringLiteral("3");
    const PrintChoices c = choices(QStringLiteral("FormatLlistatEquip"), QStringLiteral("CosLlistatEquip"),
                                   PrintTab::CompetitionLists);
    const PrintPlan plan = planPrint(pc, *book, c, compe.get());
    EXPECT_EQ(plan.copies, 3);
    ASSERT_EQ(plan.runs.size(), 1u);
    RecordingTarget target;
    const PrintOutcome out = executePlan(plan, c, sources(), *book, target,
                                         [](PrintJob& job, const RunPlan&) { IMPRIMIRCOMPEEQUIPS(job, 0); }, {});
    EXPECT_EQ(out.documents, 3);
    ASSERT_EQ(target.documents.size(), 3u);
    for (const auto& d : target.documents)
        EXPECT_EQ(d->textValues(), test::L({"A"}));
    EXPECT_FALSE(out.failed);
}

TEST_F(PrintPlanTest, CopiesBoxReadsZeroEmptyAndLettersAsOne)
{
    // Text that gives no number counts as one copy, and so does zero, so a print cannot end up
    // with no document at all. "12" shows that both digits are read.
    for (const auto& [text, copies] : {std::pair{"0", 1}, std::pair{"", 1}, std::pair{"ab", 1}, std::pair{"2", 2},
                                       std::pair{"12", 12}})
        EXPECT_EQ(copiesOf(QString::fromLatin1(text)), copies) << text;
}

TEST_F(PrintPlanTest, OneRankingPerSelectedCategoryLimitedToTheClubWithItsOwnLineAndPages)
{
    // Gymnasts 1 and 2 are in A, 3 and 4 in B; the odd numbers belong to GAM. So each category
    // holds exactly one gymnast of GAM, number 1 in A and number 3 in B, and a count of 2 would
    // mean that the club was ignored.
    for (int i = 1; i <= 4; ++i)
        gim(i, {{"Categoria", i <= 2 ? QStringLiteral("A") : QStringLiteral("B")},
                {"Club", i % 2 ? QStringLiteral("GAM") : QStringLiteral("Other")}, {"Total", QStringLiteral("50.000")}});
    settings(QStringLiteral("FormatIndividual"), 1, {{"PosicioPaper", QStringLiteral("Vertical")}});
    // The page number is the one text on a page, so the recorded texts read directly as the
    // numbering.
    element(QStringLiteral("FormatPeu"), 1, {{"PosicioPaper", QStringLiteral("Vertical")},
                                             {"NomCamp", QStringLiteral("NumPagina")}, {"LiniaInicial", 280}});
    ProgramState& st = state();
    st.CategoriaSeleccionada = QStringLiteral("(Totes)");
    st.ClubSeleccionat = QStringLiteral("GAM");
    // A marker value: the runs replace the filter, and the last check of the test finds the marker
    // again.
    st.FiltreSeleccio = QStringLiteral("before");
    PlanChoices pc;
    pc.tab = PrintTab::Rankings;
    pc.ChCate = true;
    // C is in the list but not selected, so three entries give two runs.
    pc.categories = {{QStringLiteral("A"), false, true}, {QStringLiteral("B"), false, true},
                     {QStringLiteral("C"), false, false}};
    const PrintChoices c = choices(QStringLiteral("FormatIndividual"), QStringLiteral("CosIndividual"), PrintTab::Rankings);
    const PrintPlan plan = planPrint(pc, *book, c, compe.get());
    ASSERT_EQ(plan.runs.size(), 2u);
    std::vector<Seen> seen;
    std::vector<int> counted;
    // A ranking member: a new page when the job already holds one, then two pages.
    PrintMember member = [&](PrintJob& job, const RunPlan& run) {
        // Noted while the run is going on, because executePlan puts the program state back
        // afterwards and the test could no longer see what each run was given.
        seen.push_back({job.choices.labels[0], state().CategoriaSeleccionada, state().FiltreSeleccio,
                        job.state.NumeroPagina, run.ModeSaltImprimir});
        // The selection is run as real SQL against gim, which proves that category and club both
        // take part in it, beyond what a comparison of its text would show.
        const SqlCondition where = job.selection.sql();
        counted.push_back(compe->scalar(QStringLiteral("SELECT COUNT(*) FROM gim WHERE ") + where.sql, where.values).toInt());
        // DocumentComencat carries over from one run to the next within a document, while
        // NumeroPagina starts again. Without this page break the second category would begin on
        // the last page of the first.
        if (job.state.DocumentComencat)
            job.canvas.newPage();
        job.state.DocumentComencat = true;
        FORMATDOCUMENT(job);
        job.canvas.newPage();
        FORMATDOCUMENT(job);
    };
    RecordingTarget target;
    // The live state is handed over here, so that executePlan can set the category for each run
    // and restore it at the end.
    const PrintOutcome out = executePlan(plan, c, sources(), *book, target, member, {&st, nullptr, rankingBase(0, false)});
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].LbCate, QStringLiteral("Categoria : A"));
    EXPECT_EQ(seen[1].LbCate, QStringLiteral("Categoria : B"));
    EXPECT_EQ(seen[0].category, QStringLiteral("A"));
    EXPECT_EQ(seen[1].pageAtStart, 0);
    EXPECT_EQ(counted, (std::vector<int>{1, 1})); // one gymnast of GAM in each category
    ASSERT_EQ(target.documents.size(), 1u);
    // Two pages for A and two for B in a single document. The numbers go back to 1 at the second
    // run, where a running count would give 1, 2, 3, 4.
    EXPECT_EQ(target.documents[0]->textValues(), test::L({"1", "2", "1", "2"}));
    EXPECT_EQ(target.documents[0]->pageCount(), 4);
    EXPECT_TRUE(out.HiHaPagines);
    // Afterwards the program-wide choice is as it was.
    EXPECT_EQ(st.CategoriaSeleccionada, QStringLiteral("(Totes)"));
    EXPECT_EQ(st.FiltreSeleccio, QStringLiteral("before"));
}

TEST_F(PrintPlanTest, RunsOfTheRankings)
{
    // The contest row exists for category A alone, with Opti 2. In the last case below, with
    // ModeSalt 4, A therefore runs in mode 2 and B, which has no row, falls back to mode 1.
    insert(*compe, QStringLiteral("Concurs"), {{"Categoria", QStringLiteral("A")}, {"NomConcurs", QStringLiteral("x")},
                                               {"Opti", 2}});
    settings(QStringLiteral("FormatIndividual"), 1, {});
    const PrintChoices c = choices(QStringLiteral("FormatIndividual"), QStringLiteral("CosIndividual"), PrintTab::Rankings);
    struct Case {
        const char* what;
        bool ChCate;
        // An entry reads as text, group flag, selected flag.
        std::vector<CategoryEntry> entries;
        int ModeSalt;
        int runs;
        std::vector<int> modes;
        // Whether the plan asks for the per-category box to be unticked. That happens with an
        // empty list, but not when the list has entries and none is selected.
        bool clearChCate;
    };
    const std::vector<Case> cases{
        {"not per category: one run of all", false, {{QStringLiteral("A"), false, true}}, 1, 1, {1}, false},
        {"a group entry: one run", true, {{QStringLiteral("GRUP"), true, true}, {QStringLiteral("A"), false, false}}, 1, 1,
         {1}, false},
        {"ticked, nothing selected: no run", true, {{QStringLiteral("A"), false, false}}, 1, 0, {}, false},
        {"ticked, empty list: one run, the box cleared", true, {}, 1, 1, {1}, true},
        {"vault per category: the contest's, else mode 1", true,
         {{QStringLiteral("A"), false, true}, {QStringLiteral("B"), false, true}}, 4, 2, {2, 1}, false},
    };
    for (const Case& k : cases) {
        PlanChoices pc;
        pc.tab = PrintTab::Rankings;
        pc.ChCate = k.ChCate;
        pc.categories = k.entries;
        pc.ModeSalt = k.ModeSalt;
        const PrintPlan plan = planPrint(pc, *book, c, compe.get());
        EXPECT_TRUE(plan.rankings) << k.what;
        // An ASSERT, because the loop below indexes k.modes by run and would read past its end if
        // there were more runs than expected.
        ASSERT_EQ(static_cast<int>(plan.runs.size()), k.runs) << k.what;
        for (size_t i = 0; i < plan.runs.size(); ++i)
            EXPECT_EQ(plan.runs[i].ModeSaltImprimir, k.modes[i]) << k.what;
        EXPECT_EQ(plan.clearChCate, k.clearChCate) << k.what;
    }
}

TEST_F(PrintPlanTest, NothingSelectedPrintsNoPage)
{
    settings(QStringLiteral("FormatIndividual"), 1, {});
    PlanChoices pc;
    pc.tab = PrintTab::Rankings;
    pc.ChCate = true;
    pc.categories = {{QStringLiteral("A"), false, false}};
    const PrintChoices c = choices(QStringLiteral("FormatIndividual"), QStringLiteral("CosIndividual"), PrintTab::Rankings);
    RecordingTarget target;
    // The member would print a page if it were called. With the one category unselected the plan
    // has no runs, so it is not called, and HiHaPagines stays false for the window to report.
    const PrintOutcome out = executePlan(planPrint(pc, *book, c, compe.get()), c, sources(), *book, target,
                                         [](PrintJob& job, const RunPlan&) { FORMATDOCUMENT(job); }, {&state(), nullptr, {}});
    EXPECT_FALSE(out.HiHaPagines); // the window says text 1032
    EXPECT_EQ(out.pages, 0);
}

TEST_F(PrintPlanTest, GymnastListByTeamWithPageBreakPrintsOneRunPerChosenTeam)
{
    const PrintChoices c = choices(QStringLiteral("FormatLlistatGim"), QStringLiteral("CosLlistatGim"),
                                   PrintTab::CompetitionLists);
    PlanChoices pc;
    pc.tab = PrintTab::CompetitionLists;
    pc.listKind = ListGymnasts;
    pc.sortEntry = 2; // "Equip"
    pc.ChGrupEnabled = true;
    pc.ChGrup = true;
    // "Y " carries a trailing blank on purpose; the condition below must hold "Y", or it would
    // miss the gymnasts of that club.
    pc.pickerSelected = {QStringLiteral("X"), QStringLiteral("Y "), QStringLiteral("Z")};
    PrintPlan plan = planPrint(pc, *book, c, compe.get());
    ASSERT_EQ(plan.runs.size(), 3u);
    // The first run starts on the page the document opens with. A break before it would leave a
    // blank sheet in front, so the breaks begin with the second run.
    EXPECT_FALSE(plan.runs[0].newPageBefore);
    EXPECT_TRUE(plan.runs[1].newPageBefore);
    EXPECT_EQ(plan.runs[1].CondicioLlistat.values, QVariantList{QStringLiteral("Y")});
    EXPECT_TRUE(plan.runs[2].CondicioLlistat.sql.contains(QLatin1String("\"Club\" = ?")));
    EXPECT_FALSE(plan.rankings);
    // Only the selected gymnasts: one run.
    pc.allGymnasts = false;
    plan = planPrint(pc, *book, c, compe.get());
    EXPECT_EQ(plan.runs.size(), 1u);
    // No value chosen: one run, and the page break is cleared.
    pc.allGymnasts = true;
    pc.pickerSelected.clear();
    plan = planPrint(pc, *book, c, compe.get());
    EXPECT_EQ(plan.runs.size(), 1u);
    EXPECT_TRUE(plan.clearChGrup);
    // The condition selects the gymnasts of the value.
    gim(1, {{"Club", QStringLiteral("X")}});
    gim(2, {{"Club", QStringLiteral("Y")}});
    pc.pickerSelected = {QStringLiteral("Y")};
    plan = planPrint(pc, *book, c, compe.get());
    // A reference into plan, so plan must not be assigned again before the query has run.
    const SqlCondition& where = plan.runs[0].CondicioLlistat;
    // Gymnast 1 is in X and gymnast 2 in Y, so getting 2 back shows that the condition is valid
    // SQL over gim and picks the right club.
    EXPECT_EQ(compe->scalar(QStringLiteral("SELECT Dorsal FROM gim WHERE ") + where.sql, where.values).toInt(), 2);
}

TEST_F(PrintPlanTest, OrientationComesFromTheBodyFormatsSettingsRow)
{
    settings(QStringLiteral("FormatLlistatEquip"), 1, {{"PosicioPaper", QStringLiteral("Horizontal")}});
    settings(QStringLiteral("FormatLlistatEquip"), 2, {{"PosicioPaper", QStringLiteral("Vertical")}});
    PlanChoices pc;
    pc.tab = PrintTab::CompetitionLists;
    pc.listKind = ListTeams;
    PrintChoices c = choices(QStringLiteral("FormatLlistatEquip"), QStringLiteral("CosLlistatEquip"),
                             PrintTab::CompetitionLists);
    // The same choices are planned three times with only the body number changed: 1 is horizontal,
    // 2 is vertical, and 7 has no row and falls back to portrait.
    EXPECT_TRUE(planPrint(pc, *book, c, compe.get()).landscape);
    c.body = QStringLiteral("2");
    EXPECT_FALSE(planPrint(pc, *book, c, compe.get()).landscape);
    c.body = QStringLiteral("7"); // no settings row
    EXPECT_FALSE(planPrint(pc, *book, c, compe.get()).landscape);
}

TEST_F(PrintPlanTest, TimetableIsCheckedOnlyWhenACompetitionTimeIsMissing)
{
    insert(*compe, QStringLiteral("Horari"), {{"Subdivisio", 1}, {"Rotacio", 1}, {"HC", QStringLiteral("10:00")}});
    PlanChoices pc;
    pc.tab = PrintTab::CompetitionLists;
    pc.listKind = ListTiming;
    const PrintChoices c = choices(QStringLiteral("FormatLlistatTiming"), QStringLiteral("CosLlistatTiming"),
                                   PrintTab::CompetitionLists);
    EXPECT_FALSE(planPrint(pc, *book, c, compe.get()).timetableCheck);
    // The second row has a null HC. One such row is enough to ask for the check, even though the
    // first row still has its time.
    insert(*compe, QStringLiteral("Horari"), {{"Subdivisio", 1}, {"Rotacio", 2}, {"HC", QString()}});
    EXPECT_TRUE(planPrint(pc, *book, c, compe.get()).timetableCheck);
}

TEST_F(PrintPlanTest, ADeviceThatCannotBeOpenedIsAFailure)
{
    // A null canvas from begin is how a target says that it could not start a document.
    struct Refusing : DocumentTarget {
        Canvas* begin(bool) override { return nullptr; }
        bool end() override { return false; }
    } target;
    PlanChoices pc;
    pc.tab = PrintTab::CompetitionLists;
    pc.listKind = ListTeams;
    const PrintChoices c = choices(QStringLiteral("FormatLlistatEquip"), QStringLiteral("CosLlistatEquip"),
                                   PrintTab::CompetitionLists);
    // The member is left empty, since no run may start without a canvas. The outcome has to report
    // the failure itself, with no document counted.
    const PrintOutcome out = executePlan(planPrint(pc, *book, c, compe.get()), c, sources(), *book, target, {}, {});
    EXPECT_TRUE(out.failed);
    EXPECT_EQ(out.documents, 0);
}

} // namespace
