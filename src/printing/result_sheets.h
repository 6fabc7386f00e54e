#pragma once
// The team ranking, the judges' scores sheet and the results of a query across competitions:
// printouts whose records can be blocks (a team row and its counted members, a gymnast's
// combined result and her result in each competition of the query), with place labels that
// repeat over ties and differences written with their sign after the number.

#include "printing/print_job.h"
#include "printing/ranking_printouts.h"
#include "ranking/teams.h"

#include <QString>
#include <optional>
#include <vector>

namespace kta {
struct ProgramState;
}

namespace kta::print {

// The year of the record's Dataneix; none without a date.
std::optional<QString> birthYear(const Row& record);

// Place labels where a tie repeats the label of the row it ties with (1, 2, 2, 4); with
// tie-breaks, a tied row whose stored rank differs from the one remembered takes its own
// running number (1, 2, 3, 4). A row without a value ends the labels.
std::vector<QString> sharedPlaceLabels(const std::vector<RankedValue>& rows, bool tieBreaks);

// The distance of a value to a base, the sign after the number: "0" when the texts are equal,
// "2.300-" behind, "1.500+" ahead. Scores are written "00.000" less one leading "0"; in the
// points order the difference is written as the number comes.
QString trailingSignDifference(const QString& base, const QString& value, bool points);

// The subdivision and rotation of the print window's boxes as a limit of the team results:
// the whole number each entry begins with ("12ª Subdivisió" is 12); none when neither box
// names one.
std::optional<RotationLimit> passageLimit(const QString& subdivisio, const QString& rotacio);

// What the team printout reads besides the job.
struct TeamPrintOptions {
    TeamOptions team;          // the team computation (numNt, added apparatus, tie-break...)
    int numGm = 0;             // OpcioNumGm: member slots of a team block
    bool query = false;
    bool pointsQuery = false;  // OpcioSiNoPunts: a query ranked by points
    bool qualification = false; // OpcioQualificacio
    int addedApparatus = 0;    // OpcioValorApaAfa

    static TeamPrintOptions from(const ProgramState& state, bool query);
};

// CALCULARCLASSIFICACIOEQUIPS: the team results of the selection brought up to date, counting
// only the performances within the limit when there is one; team ranks and (with
// qualification) qualified teams in a competition. One transaction: a failure leaves the stored
// results as they were and comes back in the result.
RankingResult CALCULARCLASSIFICACIOEQUIPS(Database& db, const TeamPrintOptions& options, const Selection& selection,
                                          const std::optional<RotationLimit>& limit);
// CALCULARCLASSIFICACIOEQUIPSPUNTS: the team points of a query ranked by points; the same.
RankingResult CALCULARCLASSIFICACIOEQUIPSPUNTS(Database& db, const TeamPrintOptions& options,
                                               const Selection& selection);

// The sum of one team column over the club's rows of the selection: scores (and ranks, which
// show the scores) "00.000", points as the file gives them, "0" for zero, none without rows.
std::optional<QString> teamSum(Database& db, const Selection& selection, const QVariant& club, const QString& column,
                               bool points);

// IMPRIMIRCLASEQUIPS: the team ranking of the job's selection, one block per team. Returns the
// teams printed.
int IMPRIMIRCLASEQUIPS(PrintJob& job, const TeamPrintOptions& options);

// One judges' cell of a code "$" + apparatus + "/" + column of the order-of-passage row of
// that apparatus, as the sheet prints it ("8.70", "8.725", "0.3-"); none when the row has no
// such value.
std::optional<QString> judgesCell(const QString& column, const Row& passage, bool codi2005);

struct JudgesPrintOptions {
    bool tieBreaks = false; // OpcioDesempat
    bool codi2005 = false;  // OpcioCodi2005

    static JudgesPrintOptions from(const ProgramState& state);
};

// IMPRIMIRNOTESJUTGESSES: the judges' scores sheet of the job's selection, in ranking order
// (sort entry 0) or in alphabetical order. A gymnast without any order-of-passage row prints
// her row with empty judges' cells. Returns the rows printed.
int IMPRIMIRNOTESJUTGESSES(PrintJob& job, const JudgesPrintOptions& options);

// A licence as the query results print it: nine characters with a "0" second (or third) are
// the number of the characters from the second (or third) on; any other as stored.
QString licenceText(const QString& stored);

// IMPRIMIRCOMPETICIONSCONSULTES: for every gymnast of the query's result a header row, then
// her results in the competitions of the query. Returns the gymnasts printed.
int IMPRIMIRCOMPETICIONSCONSULTES(PrintJob& job);

} // namespace kta::print
