#pragma once
// The gymnast's results after a validation: her vault result from her two vaults by the
// contest of her category (gim TotalSalt, and TotalSalt2 under the global contest) and her
// all-around total (gim Total) from her apparatus results.

#include "ranking/two_vaults.h"
#include "scoring/score_checks.h"
#include "scoring/scoring_options.h"

#include <QString>
#include <optional>

namespace kta {

class Database;

// The vault rule of a contest.
enum class VaultContest { Mean = 1, Best = 2, Formula = 3 };

// The vault rule that applies to a gymnast, and the warning to show when her category has
// no named contest under the rule per category (the mean is then used).
struct ContestChoice {
    int contest = 1;
    std::optional<ScoreMessage> warning;
    // Her category's row holds a contest that is no contest (empty, a word): what the mean used
    // instead is told with. The contest is then the mean.
    std::optional<QString> unreadable;
};

// The contest of a category in table Concurs (rows with a named contest only; the category
// compared without regard to case): its Opti, or no value when the category has none.
std::optional<int> contestOfCategory(Database& db, const QString& categoria);

// modeSalt 4 (per category) looks the category up; any other mode is the contest itself.
ContestChoice vaultContest(Database& db, int modeSalt, const QString& categoria);
// The warning for a category without a contest: title 0239, text 0240, the category in
// capitals and text 0241.
ScoreMessage noContestWarning(const QString& categoria);

// The vault result texts: totalSalt for gim TotalSalt; totalSalt2 only under the global
// contest (gim TotalSalt2), otherwise no value (the field is left as it is).
struct VaultResult {
    QString totalSalt;
    std::optional<QString> totalSalt2;
};

// The vault result from the two vault results salt1 and salt2 (gim Salt1, Salt2: empty when
// the vault has no score). Texts are "09.600", "0" for zero, empty when neither vault has a
// score. twoVaultFormula is the result of the two-vault formula for the formula contest (no
// value where it answers "NO"); it is not read under the other contests.
VaultResult CalcularNotaSalt(const QString& salt1, const QString& salt2, int contest, bool globalConcurs,
                             const std::optional<QString>& twoVaultFormula = std::nullopt);

// The same with the formula computed from the entry panel's vault boxes, as after a
// validation.
VaultResult CalcularNotaSaltPantalla(const QString& salt1, const QString& salt2, int contest,
                                     bool globalConcurs, const DosSalts& boxes, bool firstDBoxVisible);

// The apparatus results of a gymnast (gim TotalSalt, Parale, Barra, Terra), the added
// apparatus's total (ApaAfaT) and the all-around total as it stands (Total).
struct AllAroundInput {
    QString totalSalt;
    QString parale;
    QString barra;
    QString terra;
    QString apaAfaT;
    QString currentTotal;
};

struct AllAroundResult {
    QString total;        // seven characters (" 38.000", "104.300"), " 0", or empty with no result
    bool changed = false; // differs from the current total: write it, and re-rank where results are shared
};

// The all-around total. With the best-N rule on and more than N results, the best N count
// (N 1 to 3; any other N counts as zero); otherwise all four add up, with the added apparatus
// (ValorApaAfa 2 or 4) when the best-N rule is off.
AllAroundResult CalcularTotalGimnasta(const AllAroundInput& input, const ScoringOptions& options);

// The results of a gymnast's gim row that a validation writes.
struct GymnastResults {
    QString salt1, salt2;          // the two vaults
    QString parale, barra, terra;  // bars, beam, floor
    QString totalSalt, totalSalt2; // the vault result (TotalSalt2 under the global contest)
    QString apaAfaT;               // the added apparatus's total (read only)
    QString total;                 // the all-around total
};

// A validated performance copied into the gymnast's results: on vault (aparell 1) nota0 and
// nota1 become the two vaults and the vault result follows the contest (twoVaultFormula as
// for CalcularNotaSalt); on bars, beam or floor (2 to 4) nota0 becomes the result; any other
// apparatus changes no result. Then the all-around total is recomputed; `changed` tells
// whether it differs from the one the gymnast had.
AllAroundResult CopiarNotaAlLlistat(GymnastResults& results, int aparell, const QString& nota0,
                                    const QString& nota1, int contest, const ScoringOptions& options,
                                    const std::optional<QString>& twoVaultFormula = std::nullopt);

} // namespace kta
