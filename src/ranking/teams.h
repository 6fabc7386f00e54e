#pragma once
// Team results, team points of a query, team ranks with their tie-break. A team is a club:
// the gymnasts of one Club (compared without case) among the rows being computed, less those
// marked NoEquip. Every club-wide value is written only into the club's rows being computed,
// so the club's rows in other categories keep theirs.

#include "ranking/individual_ranks.h"
#include "ranking/selection.h"

#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

namespace kta {

class Database;
struct ProgramState;

// The options the team computations read (mirrors of the file's Dades row).
struct TeamOptions {
    qint16 numNt = 0;            // scores counted per apparatus and club
    qint16 addedApparatus = 0;   // 3 or 4: the added apparatus counts for teams
    bool bestScoresOnly = false; // keep only the best bestScoreCount scores of a club
    qint16 bestScoreCount = 10;
    bool qualify = false;  // mark qualified teams after ranking
    bool tieBreak = false; // team tie-break on
    bool isQuery = false;
    // The team printout's club values: a club sum of zero is written "0" and an empty one ""
    // to both EquipTotal and ClasMillor, no penalty subtracted, so that a club without any
    // performance in the part printed is not listed.
    bool printoutSums = false;

    static TeamOptions from(const ProgramState& state);
};

// The rotations performed so far, for a printout of teams during a competition: only
// performances of that subdivision and/or of rotations up to that one count.
struct RotationLimit {
    std::optional<int> subdivision;
    std::optional<QString> rotation; // compared as numbers when both are numbers
};

// What follows the team values of a competition (a query only computes the values).
enum class AfterTeamValues { Nothing, Ranks, RanksAndQualification };

// Team values of the chosen selection (its category or group and club; the base condition is
// the team computation's own): per apparatus the best numNt scores of each club into the
// Equip fields, each gymnast's EquipTot, the club's EquipTotal, its penalty and ClasMillor;
// then the best-N pass when bestScoresOnly is on; then, for a competition, team ranks and
// (RanquinIQualificacio with qualify on) qualified teams of the selection. One
// transaction; nothing is written when the selection has no gymnast.
RankingResult CreraMillorEquipResultats(Database& db, const TeamOptions& options, const Selection& selection,
                                        AfterTeamValues after = AfterTeamValues::Ranks,
                                          const std::optional<RotationLimit>& limit = std::nullopt);

// Whether a club has competed as a team: the team computation writes an empty EquipTotal for
// a club none of whose gymnasts has a result, which takes no rank and no qualification,
// whatever its penalty (a Null EquipTotal, never computed, leaves the team value to decide).
bool teamCompeted(const QVariant& equipTotal);

// One team of a list: its club, federation, team value and rank.
struct TeamStanding {
    QString club;
    QString fed;
    QString clasMillor;
    QString ranEquip;
};

// The team results of the selection as CreraMillorEquipResultats computes and ranks them
// (team values, best-N pass, ranks with their tie-break), kept in memory: nothing is written.
// One entry per club among the rows with a team value other than zero, under the federation of
// its best gymnast naming one, in no particular order; a club whose gymnasts have no result at
// all is left out, even with a penalty, and takes no part in the ranks the others get. Throws
// DbError.
std::vector<TeamStanding> teamStandings(Database& db, const TeamOptions& options, const Selection& selection);

// Team values of the whole file, or one run per category (export of team rankings), each
// followed by the team ranks of what it computed (a competition only).
RankingResult teamResultsOfFile(Database& db, const TeamOptions& options, bool perCategory);

// Keeps only the best bestScoreCount of each club's counted scores (vault, bars, beam, floor)
// among the rows of the selection. Part of CreraMillorEquipResultats; callable alone.
RankingResult CalcularMillorsNotesEquip(Database& db, const TeamOptions& options, const Selection& selection);

// Team values of the whole competition, per category when its Dades row ranks per category
// (four apparatus, numNt from the file). Used when a competition is created from another one,
// before CrearRanquinEquips and QualificarEquips.
RankingResult CalcularNotesEquips(Database& db);

// Team points of a query ranked by points: per apparatus the points of each club's best
// numNt gymnasts, each gymnast's team points and the club's points total, over the rows of the
// selection.
RankingResult CreraMillorEquipPunts(Database& db, qint16 numNt, const Selection& selection);

// Team ranks of the selection from ClasMillor (teams whose value is zero are left out),
// written into RanEquip of the club's rows of the selection; equal teams go to the team
// tie-break when tieBreak is on and their value is above zero.
RankingResult CrearRanquinEquipsSeleccio(Database& db, const TeamOptions& options, const Selection& selection);

// Team ranks of the whole competition, per category when its Dades row ranks per category;
// tie-break from its Dades row.
RankingResult CrearRanquinEquips(Database& db);

// The team tie-break over the teams of the selection whose ClasMillor equals `value`, from
// the rank `firstRank`: up to twelve passes (best 3, 2, 1 apparatus sums; E sums all four,
// best 3, 2, 1; D likewise; the best member contribution). A query makes passes 1 to 3 and 12.
RankingResult DesferEmpatEquips(Database& db, const Selection& selection, const QString& value, int firstRank,
                                bool isQuery);

// The categories of table gim in ascending order (compared without case; the first spelling).
QStringList categoriesOf(Database& db);

} // namespace kta
