#pragma once
// The E score and the total of one exercise from the values in the entry panel's boxes, and
// the total of the added (extra) apparatus. The functions read the box texts as they stand
// and give back the texts to write; the entry panel binds them to the Rot row's fields.

#include "scoring/score_checks.h"
#include "scoring/scoring_options.h"

#include <QString>
#include <array>

namespace kta {

// One row of the entry panel: the single exercise (or the first vault) is row 0, the second
// vault row 1. The computed texts are the D plus E total (Rot TOTALEXE / TOTALEXE2), the E
// label shown beside the E boxes (not stored) and the final score (TOTAL / TOTAL2).
struct ScoreRow {
    QString d;                  // EXPEXE: D value (start value under the older code of points)
    std::array<QString, 6> e;   // J1EXE .. J6EXE: E values of judges 1 to 6
    QString penalty;            // PANAL
    QString totalExe;           // TOTALEXE (computed)
    QString eLabel;             // LbNE (computed)
    QString total;              // TOTAL (computed)
    QString dTyped;             // CTCEXE: the D as typed when it was above the maximum D
};

using ScorePanel = std::array<ScoreRow, 2>;

// The three computed texts of one row.
struct ExerciseScore {
    QString totalExe;
    QString eLabel;
    QString total;
};

// The mean of the filled E values (non-empty texts), rounded to three decimals: with more
// than three values the highest and the lowest (one of each) are dropped. No value when no
// box is filled.
std::optional<Milli> meanE(const std::array<QString, 6>& e);

// The computation behind both rows. Score texts are "09.500", "0" for zero or less, "10.000"
// when capped under the older code of points, empty when there is nothing to compute; the
// E label is "8.600" or "-0.400".
ExerciseScore calcularExercici(const QString& d, const std::array<QString, 6>& e, const QString& penalty,
                               const ScoringOptions& options);

// Recompute the first row (CalcularNotaE) or the second row (CalcularNotaE2) of the panel;
// the other row is left as it is.
void CalcularNotaE(ScorePanel& panel, const ScoringOptions& options);
void CalcularNotaE2(ScorePanel& panel, const ScoringOptions& options);

// The added apparatus's total from its D, E and penalty texts (gim ApaAfaD, ApaAfaE, ApaAfaP):
// empty when D and E are both empty, otherwise the normalised score ("12.900", "0"). The
// message is the one of ValidarValorNota for a total it refuses.
CheckedScore CalcularNotaApaAfa(const QString& d, const QString& e, const QString& penalty,
                                const ScoringOptions& options);

// The checks of the added apparatus's boxes: D and penalty are normalised when not empty;
// E is converted from a deduction once, as in the entry panel.
BoxCheck checkApaAfaD(const QString& text, bool codi2005);
BoxCheck checkApaAfaE(const QString& text, const ScoringOptions& options, bool canviE);
BoxCheck checkApaAfaP(const QString& text, bool codi2005);

} // namespace kta
