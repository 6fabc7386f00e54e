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

namespace kta {

class Database;
struct ProgramState;

// The options the team computations read (mirrors of the file's Dades row).
struct OpcionsEquips {
    qint16 numNt = 0;              // scores counted per apparatus and club
    qint16 valorApaAfa = 0;        // 3 or 4: the added apparatus counts for teams
    bool selNotesEquips = false;   // keep only the best numNotesEquips scores of a club
    qint16 numNotesEquips = 10;
    bool qualificacio = false;     // mark qualified teams after ranking
    bool desempat = false;         // team tie-break on
    bool esConsulta = false;

    static OpcionsEquips de(const ProgramState& state);
};

// The rotations performed so far, for a printout of teams during a competition: only
// performances of that subdivision and/or of rotations up to that one count.
struct LimitRotacions {
    std::optional<int> subdivisio;
    std::optional<QString> rotacio; // compared as numbers when both are numbers
};

// What follows the team values of a competition (a query only computes the values).
enum class DespresEquips { Res, Ranquin, RanquinIQualificacio };

// Team values of the chosen selection (its category or group and club; the base condition is
// the team computation's own): per apparatus the best numNt scores of each club into the
// Equip fields, each gymnast's EquipTot, the club's EquipTotal, its penalty and ClasMillor;
// then the best-N pass when selNotesEquips is on; then, for a competition, team ranks and
// (RanquinIQualificacio with qualificacio on) qualified teams of the selection. One
// transaction; nothing is written when the selection has no gymnast.
ResultatRanquin CreraMillorEquipResultats(Database& db, const OpcionsEquips& options, const Seleccio& seleccio,
                                          DespresEquips after = DespresEquips::Ranquin,
                                          const std::optional<LimitRotacions>& limit = std::nullopt);

// Team values of the whole file, or one run per category (export of team rankings), each
// followed by the team ranks of what it computed (a competition only).
ResultatRanquin CreraMillorEquipResultatsFitxer(Database& db, const OpcionsEquips& options, bool perCategoria);

// Keeps only the best numNotesEquips of each club's counted scores (vault, bars, beam, floor)
// among the rows of the selection. Part of CreraMillorEquipResultats; callable alone.
ResultatRanquin CalcularMillorsNotesEquip(Database& db, const OpcionsEquips& options, const Seleccio& seleccio);

// Team values of the whole competition, per category when its Dades row ranks per category
// (four apparatus, numNt from the file). Used when a competition is created from another one,
// before CrearRanquinEquips and QualificarEquips.
ResultatRanquin CalcularNotesEquips(Database& db);

// Team points of a query ranked by points: per apparatus the points of each club's best
// numNt gymnasts, each gymnast's team points and the club's points total, over the rows of the
// selection.
ResultatRanquin CreraMillorEquipPunts(Database& db, qint16 numNt, const Seleccio& seleccio);

// Team ranks of the selection from ClasMillor (teams whose value is zero are left out),
// written into RanEquip of the club's rows of the selection; equal teams go to the team
// tie-break when desempat is on and their value is above zero.
ResultatRanquin CrearRanquinEquipsSeleccio(Database& db, const OpcionsEquips& options, const Seleccio& seleccio);

// Team ranks of the whole competition, per category when its Dades row ranks per category;
// tie-break from its Dades row.
ResultatRanquin CrearRanquinEquips(Database& db);

// The team tie-break over the teams of the selection whose ClasMillor equals `valor`, from
// the rank `primerRanquin`: up to twelve passes (best 3, 2, 1 apparatus sums; E sums all four,
// best 3, 2, 1; D likewise; the best member contribution). A query makes passes 1 to 3 and 12.
ResultatRanquin DesferEmpatEquips(Database& db, const Seleccio& seleccio, const QString& valor, int primerRanquin,
                                  bool esConsulta);

// The categories of table gim in ascending order (compared without case; the first spelling).
QStringList categoriesDe(Database& db);

} // namespace kta
