/*
 * Turns the print window's tab and kind into the callable that executePlan invokes for each run.
 * The tests in memberFor are tried in order and the first match wins, so narrower cases stand
 * before general ones. The ranking options are read from the program state when the callable runs,
 * not when it is chosen; query alone is captured beforehand.
 */
#include "printing/print_members.h"

#include "common/program_state.h"
#include "printing/competition_lists.h"
#include "printing/passage_printouts.h"
#include "printing/master_list_printouts.h"
#include "printing/ranking_printouts.h"
#include "printing/result_sheets.h"

namespace kta::print {

namespace {

// byPoints needs a query, OpcioSiNoPunts at 1 and the second sort choice together, so a
// competition file ranks without it whatever the sort choice says.
RankingOptions rankingOptions(const PrintJob& job, bool query)
{
    const ProgramState& st = state();
    RankingOptions o;
    o.query = query;
    o.byPoints = query && st.OpcioSiNoPunts == 1 && job.choices.ordreIndex == 1;
    o.tieBreaks = st.OpcioDesempat;
    o.qualification = st.OpcioQualificacio;
    o.globalContest = st.OpcioGlobalConcurs != 0;
    o.addedApparatus = st.OpcioValorApaAfa;
    return o;
}

} // namespace

PrintMember memberFor(PrintTab tab, int rankingKind, int listKind, bool query, bool territorial)
{
    if (tab == PrintTab::Rankings && rankingKind == RankIndividual)
        return [query](PrintJob& job, const RunPlan&) { IMPRMIRCLASINDIVIDUAL(job, rankingOptions(job, query)); };
    if (tab == PrintTab::Rankings && rankingKind == RankApparatus)
        return [query](PrintJob& job, const RunPlan&) { IMPRIMIRCLASAPARELLS(job, rankingOptions(job, query)); };
    if (tab == PrintTab::Rankings && rankingKind == RankTeams)
        return [query](PrintJob& job, const RunPlan&) { IMPRIMIRCLASEQUIPS(job, TeamPrintOptions::from(state(), query)); };
    // Must stand before the next test, which does not look at query and would otherwise take this
    // case too.
    if (tab == PrintTab::Rankings && rankingKind == RankJudges && query)
        return [](PrintJob& job, const RunPlan&) { IMPRIMIRCOMPETICIONSCONSULTES(job); };
    if (tab == PrintTab::Rankings && rankingKind == RankJudges)
        return [](PrintJob& job, const RunPlan&) { IMPRIMIRNOTESJUTGESSES(job, JudgesPrintOptions::from(state())); };
    if (tab == PrintTab::CompetitionLists && listKind == ListTeams)
        return [](PrintJob& job, const RunPlan&) { IMPRIMIRCOMPEEQUIPS(job, job.choices.ordreIndex); };
    if (tab == PrintTab::CompetitionLists && listKind == ListOrder)
        return [](PrintJob& job, const RunPlan&) { IMPRIMIRORDREDEPAS(job); };
    if (tab == PrintTab::CompetitionLists && listKind == ListScoreSheets)
        return [](PrintJob& job, const RunPlan&) { IMPRIMIRACTESDEPUNTUACIO(job); };
    if (tab == PrintTab::CompetitionLists && listKind == ListTiming)
        return [](PrintJob& job, const RunPlan&) { IMPRIMIRTIMING(job); };
    // An empty result from the lookup falls through to the empty return at the end.
    if (tab == PrintTab::CompetitionLists)
        if (PrintMember lists = competitionListMember(listKind))
            return lists;
    if (tab == PrintTab::MasterLists)
        return masterListMember(territorial);
    // An empty function; executePlan tests for it and then draws nothing for the run.
    return {};
}

} // namespace kta::print
