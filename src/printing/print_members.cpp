#include "printing/print_members.h"

#include "common/program_state.h"
#include "printing/competition_lists.h"
#include "printing/master_list_printouts.h"
#include "printing/ranking_printouts.h"

namespace kta::print {

namespace {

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
    if (tab == PrintTab::CompetitionLists)
        if (PrintMember lists = competitionListMember(listKind))
            return lists;
    if (tab == PrintTab::MasterLists)
        return masterListMember(territorial);
    return {};
}

} // namespace kta::print
