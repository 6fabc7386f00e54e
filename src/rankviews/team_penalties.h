#pragma once
// Team deductions: the rows of table PenEquip (one per deduction of a club's team) and the sum
// of each club's deductions written into gim PenEquip of every gymnast of that club, from
// which the team ranking subtracts it. Deductions are stored with a point ("01.500") and
// summed as numbers.

#include <QString>
#include <optional>

namespace kta {

class Database;
struct ProgramState;

// A typed deduction as the penalty cell keeps it: "," becomes "."; "5" gives "05.000", "5.5"
// "05.500", "0.5" "00.500", "1.2345" "01.234" (further decimals cut); zero gives "0", or the
// empty text when nothing was typed. A text that begins with a point or holds no number is
// refused (no value).
std::optional<QString> normalisePenalty(const QString& typed);

// The characters the penalty cell takes while typing: digits, one point ("," is taken as a
// point), never a point first.
bool acceptsPenaltyKey(const QString& cellText, QChar key);

// What the rewrite of the sums does: clear every gymnast's PenEquip first, write the sums.
struct PenaltyMarks {
    bool cleared = false; // SiSHaEsborrat
    bool changed = false; // SiHiHaCanviPen
};

// Each club's deductions added up and the sum written into the PenEquip of the club's gymnasts
// (clubs compared without regard to case; Null when the sum is 0; rows without a club count for
// none), in the caller's transaction. Throws DbError.
void writePenaltySums(Database& db);

// GravarPenalEquip: with `cleared` every gymnast's PenEquip becomes Null; with `changed` each
// club's deductions are added up and the sum written into the PenEquip of the club's gymnasts
// (clubs compared without regard to case; Null when the sum is 0; rows without a club count for
// none). One transaction; returns whether anything was written. Throws DbError.
bool GravarPenalEquip(Database& db, const PenaltyMarks& marks);
// The same on the open competition of the program-wide state; CanviResultats becomes 1 when
// anything was written. Throws DbError.
bool GravarPenalEquip(ProgramState& state, const PenaltyMarks& marks);

// Numbers the deductions PEN1, PEN2, ... in their stored order, in the caller's transaction;
// returns how many there are.
int renumberPenalties(Database& db);

// The number of deduction rows (the running number of the next one is this plus one).
int penaltyCount(Database& db);

} // namespace kta
