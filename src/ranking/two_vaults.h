#pragma once
// The final vault score of a contest that counts two vaults by the two-vault formula.
// A pure computation over the eight texts of the two vaults; where it gives no score the
// caller falls back on its own rule (the mean of the two vault results, or the one that
// exists).

#include <QString>
#include <optional>

namespace kta {

class Database;
class Row;

// The texts of the two vaults as stored or typed: D (difficulty), T (D plus E), P (penalty)
// and F (final score of the vault). Numbers are read with a point as decimal separator;
// an empty text reads as 0. A D of zero is the text "0" (score entry stores it so).
struct DosSalts {
    QString d1, d2;
    QString t1, t2;
    QString p1, p2;
    // The final scores as the caller has them; an empty F is passed on as the empty text
    // when the formula falls back on that vault.
    QString f1, f2;
};

// The two-vault formula. Returns no value for "NO" (no D for either vault), otherwise the
// score as a plain number text with a point ("11.9", "5.8", "13.55"), or the empty text when
// only one vault has a D and that vault has no final score.
// - both D given and not "0": mean D + 10 - both deductions - both penalties, at least the mean D;
// - one D "0": the other vault with half its D and half of the 10 (5), at least half its D;
//   both "0": 5 - deduction - penalty of vault 2, at least 0;
// - only one D given (the other empty): that vault's final score.
// The halves are means of two vaults and are cut to thousandths like every such mean
// (D 4.333 and 4.400, nothing deducted: 14.366).
std::optional<QString> NotaFinalDosSalts(const DosSalts& values);

// The same from the score entry boxes of the performance being entered. A hidden first D
// box (no D judge on the apparatus, or this computer does not enter D) gives no value. An
// empty final-score box counts 0.
std::optional<QString> twoVaultScoreFromBoxes(const DosSalts& boxes, bool firstDBoxVisible);

// The columns of a stored vault row (Rot, Aparell 1) that the formula reads, for a SELECT.
QString vaultRowColumns();

// The formula's texts from a row read with those columns. A final score that is null or
// empty stays empty: the formula then falls back on an empty score, never on 0.
DosSalts vaultRowTexts(const Row& row);

// The same from the stored vault row (Rot, Aparell 1) of the gymnast with number num in
// the open competition. No vault row at all, or none for that number, gives no value; a
// null final score gives an empty F. A database error gives no value.
std::optional<QString> twoVaultScoreOfGymnast(Database& db, const QString& num);

// A computed value as the formula writes it: up to 15 significant digits, a point, no
// trailing zeros.
QString numberText(double value);

} // namespace kta
