#include "printing/competition_lists.h"

#include "printing/body_loop.h"

namespace kta::print {

int IMPRIMIRCOMPEEQUIPS(PrintJob& job, int sort)
{
    if (!job.sources.data)
        return 0;
    std::vector<Row> teams;
    try {
        teams = job.sources.data->select(
            sort == 1 ? QStringLiteral("SELECT \"Club\", \"Fed\" FROM \"gim\" GROUP BY \"Club\", \"Fed\" "
                                       "ORDER BY \"Fed\" COLLATE UNOCASE, \"Club\" COLLATE UNOCASE")
                      : QStringLiteral("SELECT \"Club\", \"Fed\" FROM \"gim\" GROUP BY \"Club\", \"Fed\" "
                                       "ORDER BY \"Club\" COLLATE UNOCASE"));
    } catch (const DbError&) {
        return 0;
    }
    return printRecords(job, teams);
}

} // namespace kta::print
