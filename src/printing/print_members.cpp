#include "printing/print_members.h"

#include "printing/competition_lists.h"

namespace kta::print {

PrintMember memberFor(PrintTab tab, int rankingKind, int listKind, bool query, bool territorial)
{
    (void)rankingKind;
    (void)query;
    (void)territorial;
    if (tab == PrintTab::CompetitionLists && listKind == ListTeams)
        return [](PrintJob& job, const RunPlan&) { IMPRIMIRCOMPEEQUIPS(job, job.choices.ordreIndex); };
    return {};
}

} // namespace kta::print
