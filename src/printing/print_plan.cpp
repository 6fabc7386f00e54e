/*
 * Decides the runs of a print and then carries them out. planPrint turns the window's choices into
 * a PrintPlan without touching a canvas; executePlan opens one document per copy and calls the
 * member for each run with that run's category, labels and row condition in place. A RunScope
 * around each run restores the category choice and the two labels it may replace. The centring
 * offsets are worked out on the first copy and reused, while the rest of the job state starts
 * afresh with each copy.
 */
#include "printing/print_plan.h"

#include "common/failure_guard.h"
#include "common/program_state.h"
#include "common/texts.h"
#include "printing/printing_texts.h"

#include <QRegularExpression>

namespace kta::print {

// Reads the digits after optional blanks: " 3x" gives 3, while "0", "-2" and "abc" give 1. A
// number too large for int makes toInt return 0, so it gives 1 as well.
int copiesOf(const QString& text)
{
    static const QRegularExpression digits(QStringLiteral("^\\s*(\\d+)"));
    const auto m = digits.match(text);
    const int n = m.hasMatch() ? m.captured(1).toInt() : 0;
    return n > 0 ? n : 1;
}

// Only the team ranking tells a query from a competition; the other kinds share the Total base.
SelectionBase rankingBase(int rankingKind, bool query)
{
    if (rankingKind == RankTeams)
        return {query ? BaseCondition::QueryTeamsPrint : BaseCondition::TeamsPrint, {}};
    return {BaseCondition::Total, {}};
}

namespace {

// Takes Opti from the category's first named Concurs row in stored order. No database, a null
// value or a failed read gives 1, so a run still gets a usable mode.
int vaultModeOf(Database* competition, const QString& category)
{
    if (!competition)
        return 1;
    try {
        const QVariant opti = competition->scalar(
            QStringLiteral("SELECT \"Opti\" FROM \"Concurs\" WHERE \"NomConcurs\" <> '' AND \"Categoria\" = ? ORDER BY ") +
                Database::storedOrder(),
            {category});
        return opti.isNull() ? 1 : opti.toInt();
    } catch (const DbError&) {
        reportFailure(QStringLiteral("vaultModeOf"), FailureReport::LogOnly);
        return 1;
    }
}

// Counts the timetable rows with a null or empty HC. No database or a failed read raises no flag.
bool timetableIncomplete(Database* competition)
{
    if (!competition)
        return false;
    try {
        return competition->scalar(QStringLiteral("SELECT COUNT(*) FROM \"Horari\" WHERE \"HC\" IS NULL OR \"HC\" = ''"))
                   .toInt() > 0;
    } catch (const DbError&) {
        reportFailure(QStringLiteral("timetableIncomplete"), FailureReport::LogOnly);
        return false;
    }
}

// planPrint appends " AND ..." to this text, so it must stay a plain conjunction: an OR added here
// without parentheses would change what the appended condition applies to.
SqlCondition namedGymnasts() { return {QStringLiteral("\"cognoms\" IS NOT NULL AND \"cognoms\" <> ''"), {}}; }

} // namespace

PrintPlan planPrint(const PlanChoices& c, FormatBook& formats, const PrintChoices& print, Database* competition)
{
    PrintPlan plan;
    plan.landscape = bodyFormatIsLandscape(formats, print);
    plan.centring = c.centring;
    plan.copies = copiesOf(c.copies);
    const int l = c.language;
    if (c.tab == PrintTab::Rankings) {
        plan.rankings = true;
        bool anySelected = false;
        for (const CategoryEntry& e : c.categories)
            anySelected = anySelected || e.selected;
        // Two empty cases differ here. With no entries at all the plan falls back to one run over
        // all categories and asks for ChCate to be cleared; with entries of which none is selected
        // it stays per category and ends up without runs.
        const bool perCategory = c.ChCate && !c.categories.empty();
        if (c.ChCate && c.categories.empty())
            plan.clearChCate = true;
        if (!perCategory) {
            RunPlan run;
            run.category = Texts::get(printText::AllCategoriesEntry, l);
            run.ModeSaltImprimir = c.ModeSalt;
            plan.runs.push_back(run);
            return plan;
        }
        (void)anySelected; // nothing selected: no run, and the job reports that it printed nothing
        for (const CategoryEntry& e : c.categories) {
            if (!e.selected)
                continue;
            RunPlan run;
            // The selection and the vault lookup use the trimmed text, while the label shows the
            // entry as it is listed.
            run.category = e.text.trimmed();
            run.isGroup = e.isGroup;
            run.LbCate = Texts::get(printText::CategoryColon, l) + QStringLiteral(" : ") + e.text;
            run.ModeSaltImprimir = c.ModeSalt;
            // With 4 chosen, these two rankings take the mode from each category: one with Opti 2
            // prints with 2, one without Opti with 1. Team and judges runs, and the single run
            // over all categories, keep the 4.
            if (c.ModeSalt == 4 && (c.rankingKind == RankIndividual || c.rankingKind == RankApparatus))
                run.ModeSaltImprimir = vaultModeOf(competition, run.category);
            run.restartPages = true;
            plan.runs.push_back(run);
        }
        return plan;
    }
    if (c.tab == PrintTab::CompetitionLists &&
        (c.listKind == ListGymnasts || c.listKind == ListWithdrawals)) {
        // The gymnast list is split by value only when all gymnasts are chosen; the withdrawal
        // list has no such limit.
        const bool byValue = c.ChGrup && c.ChGrupEnabled && (c.listKind == ListWithdrawals || c.allGymnasts);
        const QString field = pageBreakField(c.listKind, c.sortEntry);
        // A sort choice without a page-break column, or no picked value, gives one unsplit run,
        // and the tick is marked for clearing if it was in effect.
        if (!byValue || field.isEmpty() || c.pickerSelected.isEmpty()) {
            if (byValue)
                plan.clearChGrup = true;
            RunPlan run;
            run.CondicioLlistat = namedGymnasts();
            plan.runs.push_back(run);
            return plan;
        }
        bool first = true;
        for (const QString& value : c.pickerSelected) {
            RunPlan run;
            run.CondicioLlistat = namedGymnasts();
            // The column name is quoted into the text and the value is bound. Sort entry 2 of the
            // gymnast list, for instance, adds AND "Club" = ? with the picked club as its value.
            run.CondicioLlistat.sql += QStringLiteral(" AND ") + Database::quoted(field) + QStringLiteral(" = ?");
            run.CondicioLlistat.values << value.trimmed();
            run.newPageBefore = !first;
            run.restartPages = true;
            first = false;
            plan.runs.push_back(run);
        }
        return plan;
    }
    if (c.tab == PrintTab::CompetitionLists && c.listKind == ListTiming)
        plan.timetableCheck = timetableIncomplete(competition);
    plan.runs.push_back(RunPlan{});
    return plan;
}

Canvas* RecordingTarget::begin(bool landscape)
{
    // width and height describe portrait paper, so landscape swaps them: 200 by 287 becomes 287 by
    // 200. The target owns the canvas through a unique_ptr, so the returned pointer stays valid
    // when the vector grows.
    documents.push_back(landscape ? std::make_unique<RecordingCanvas>(height, width, true)
                                  : std::make_unique<RecordingCanvas>(width, height, false));
    return documents.back().get();
}

namespace {

// Puts back what a run replaces: the program-wide category choice and filter, and the
// category and count lines of the job.
class RunScope {
public:
    RunScope(ProgramState* state, PrintJob& job)
        : state_(state), job_(job), LbCate_(job.choices.labels[0]), LbNum_(job.choices.labels[2])
    {
        if (state_) {
            category_ = state_->CategoriaSeleccionada;
            filter_ = state_->FiltreSeleccio;
            group_ = state_->SeleccioEsGrup;
        }
    }
    // Runs at the end of each pass of the run loop, also on a break or an exception, so the next
    // run starts from the window's own labels and category.
    ~RunScope()
    {
        if (state_) {
            state_->CategoriaSeleccionada = category_;
            state_->FiltreSeleccio = filter_;
            state_->SeleccioEsGrup = group_;
        }
        job_.choices.labels[0] = LbCate_;
        job_.choices.labels[2] = LbNum_;
    }
    // A copy would restore the same values a second time, possibly over a later run's.
    RunScope(const RunScope&) = delete;
    RunScope& operator=(const RunScope&) = delete;

private:
    ProgramState* state_;
    PrintJob& job_;
    QString LbCate_;
    QString LbNum_;
    QString category_;
    QString filter_;
    bool group_ = false;
};

} // namespace

// A null canvas or a run that sets notComputed ends the whole print. A document that merely fails
// marks the outcome, and the remaining copies are still tried.
PrintOutcome executePlan(const PrintPlan& plan, const PrintChoices& choices, const PrintSources& sources,
                         FormatBook& formats, DocumentTarget& target, const PrintMember& member,
                         const RunContext& context, const std::function<void(int pages)>& onPage)
{
    PrintOutcome out;
    std::optional<std::pair<int, int>> offsets;
    int pagesBefore = 0;
    for (int copy = 0; copy < plan.copies; ++copy) {
        Canvas* canvas = target.begin(plan.landscape);
        if (!canvas) {
            out.failed = true;
            break;
        }
        ++out.documents;
        PrintJob job{*canvas, formats, choices, sources, {}, {}, {}, {}};
        // Continues the count over the copies: if the first drew 3 page parts, the second reports
        // from 4. pagesBefore is raised only after a copy's runs, so it stays fixed while they
        // draw.
        if (onPage)
            job.onPage = [&](int pages) { onPage(pagesBefore + pages); };
        // Each copy has a new job whose offsets start at 0, so the first copy's values are kept
        // here and written into every job below.
        if (!offsets) {
            if (plan.centring)
                CENTRARDOCUMENT(job);
            offsets = std::make_pair(job.state.DesplacamentX, job.state.DesplacamentY);
        }
        job.state.DesplacamentX = offsets->first;
        job.state.DesplacamentY = offsets->second;
        job.state.AmpladaPagina = static_cast<int>(canvas->printableWidth());
        job.state.AlcadaPagina = static_cast<int>(canvas->printableHeight());
        job.state.NumeroPagina = 0;
        job.state.HiHaPagines = false;
        job.state.DocumentComencat = false;
        for (const RunPlan& run : plan.runs) {
            // Must be built before the state and labels are replaced, since it saves what it
            // finds.
            RunScope scope(context.state, job);
            if (plan.rankings && context.state) {
                ProgramState& st = *context.state;
                st.CategoriaSeleccionada = run.category;
                // The category is set first because the overload with the master database takes it
                // from the state. If that read fails, the run is still printed with a selection
                // built from the category and club alone.
                try {
                    if (context.general)
                        job.selection = CrearFiltreSeleccio(st, *context.general, context.base);
                    else
                        job.selection = CrearFiltreSeleccio(run.category, st.ClubSeleccionat, {}, context.base,
                                                            st.IdiomaActual > 0 ? st.IdiomaActual : 1);
                } catch (const DbError&) {
                    reportFailure(QStringLiteral("executePlan"), FailureReport::LogOnly);
                    job.selection = CrearFiltreSeleccio(run.category, st.ClubSeleccionat, {}, context.base,
                                                        st.IdiomaActual > 0 ? st.IdiomaActual : 1);
                }
                st.CondicioBase = baseText(context.base);
            }
            if (!run.LbCate.isEmpty())
                job.choices.labels[0] = run.LbCate;
            job.state.ModeSaltImprimir = run.ModeSaltImprimir;
            job.listCondition = run.CondicioLlistat;
            // No break is asked for while the document has no page, as when the earlier values
            // printed nothing.
            if (run.newPageBefore && canvas->pageCount() > 0)
                canvas->newPage();
            if (member)
                member(job, run);
            if (job.state.notComputed)
                break;
            // The reset comes after the run, so the next category or value counts its pages from
            // the start; the first run relies on the reset above the loop.
            if (run.restartPages)
                job.state.NumeroPagina = 0;
        }
        out.HiHaPagines = out.HiHaPagines || job.state.HiHaPagines;
        out.pages += canvas->pageCount();
        pagesBefore += job.state.pagesDrawn;
        // The document is ended even when its drawing failed, so that the target knows what it
        // could not write.
        const bool drawn = !canvas->failed();
        // end() stands on the left so that short-circuiting cannot skip it.
        if (!target.end() || !drawn)
            out.failed = true;
        if (job.state.notComputed) {
            out.notComputed = job.state.notComputed;
            break;
        }
    }
    return out;
}

} // namespace kta::print
