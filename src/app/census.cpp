/*
 * Counts the judges at each apparatus of a competition and tells whether a category belongs to a
 * group. Each job has two layers: a function that queries a database already open, and one that
 * opens the file named by the program state and calls the first. The census logs a database error,
 * while the group check lets it reach the caller.
 */
#include "census.h"

#include "common/database.h"
#include "common/program_files.h"
#include "common/program_state.h"
#include "common/failure_guard.h"

namespace kta {

JudgesCensus countJudges(Database& competition)
{
    JudgesCensus census;
    const auto rows = competition.select(QStringLiteral(
        "SELECT NumAparell, NumJut FROM Jutges WHERE length(NumJut) <> 0 ORDER BY NumAparell, NumJut"));
    for (const Row& r : rows) {
        const QVariant role = r.value(QStringLiteral("NumJut"));
        if (role.isNull())
            continue;
        bool ok = false;
        const int apparatus = r.value(QStringLiteral("NumAparell")).toInt(&ok);
        // Checked before the number serves as an index: a 7 would run past the end of CensJutges.
        if (!ok || apparatus < 1 || apparatus > 4)
            continue;
        const QString text = role.toString();
        auto& seat = census.CensJutges[apparatus];
        if (text == QLatin1String("D-1")) {
            // Set, not added: two D-1 rows at one apparatus still give 1, while the execution
            // judges below are summed.
            seat[0] = 1;
            census.HiHaJurat = 1;
        } else if (text == QLatin1String("D-2")) {
            seat[1] = 1;
        } else if (text == QLatin1String("L-1") || text == QLatin1String("L-2") || text == QLatin1String("TEM")) {
            // line and time judges are not counted
        } else {
            ++seat[2];
        }
    }
    return census;
}

void ComptarJutgesses(ProgramState& state)
{
    state.HiHaJurat = 0;
    state.CensJutges = {};
    if (state.FitxerCompeticio.isEmpty())
        return;
    try {
        auto db = openCompetition(state, FileAccess::ReadOnly);
        // The state is written only after the whole panel is read, so an error midway leaves the
        // zeros set above.
        const JudgesCensus census = countJudges(*db);
        state.HiHaJurat = census.HiHaJurat;
        state.CensJutges = census.CensJutges;
    } catch (const DbError&) {
        // an unreadable competition leaves the census empty
        reportFailure(QStringLiteral("ComptarJutgesses"), FailureReport::LogOnly);
    }
}

bool isCategoryInGroup(Database& general, const QString& group, const QString& category)
{
    return general
        .scalar(QStringLiteral("SELECT 1 FROM CategoriaGrup WHERE Grup = ? COLLATE UNOCASE AND "
                               "Categoria = ? COLLATE UNOCASE LIMIT 1"),
                {group, category})
        .isValid();
}

bool ComprovarCategoriaGrup(const ProgramState& state, const QString& group, const QString& category)
{
    auto general = openMasterLists(state, FileAccess::ReadOnly);
    return isCategoryInGroup(*general, group, category);
}

} // namespace kta
