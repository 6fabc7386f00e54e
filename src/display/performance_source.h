#pragma once
// What the display reads of the open competition for the scoreboard: the gymnast's competing
// Rot rows, her gim row, whether a performance is still pending, the vault rule of her
// category and the neighbours in the order of passage. Each call is one short read; nothing
// is written.

#include "display/scoreboard.h"
#include "ranking/individual_ranks.h"

#include <QString>
#include <array>
#include <optional>
#include <vector>

namespace kta {

class Database;

class PerformanceSource {
public:
    explicit PerformanceSource(Database& db) : db_(db) {}

    // Her rows with Aparell below 5, in order of passage.
    std::vector<PerformanceRow> rowsOf(int number);
    std::optional<GymnastRanks> gymnast(int number);
    // Her row with her apparatus ranks worked out afresh, in memory, from the scores as they
    // stand, by the rules of the options (her category or the whole file): for a display shown
    // while the stored ranks wait for the next ranking run. Nothing is written.
    std::optional<GymnastRanks> gymnastRankedNow(int number, const RankingOptions& options);
    // A Rot row with Control 0 exists.
    bool anyPending();
    // The vault rule (1 mean, 2 better, 3 formula) for the mode of the competition (4: the
    // category's, the mean when it has none).
    int vaultContest(int modeSalt, const QString& categoria);
    std::optional<QString> twoVaultFormula(int number);

    // The performance before (forward false) or after the one at ordrepas in the order of
    // passage, over the apparatus not hidden; no value past either end or when ordrepas is
    // not found.
    struct Step {
        int num = 0;
        int ordrepas = 0;
    };
    std::optional<Step> neighbour(int ordrepas, bool forward, const std::array<bool, 5>& hidden);

private:
    Database& db_;
};

// The federation's flag file: Fed + ".bmp" in "Flags/" and then "Flags/Country/" under the
// folder above the program folder; the code is reduced to a file name first. Empty when none.
QString flagFile(const QString& fed);

} // namespace kta
