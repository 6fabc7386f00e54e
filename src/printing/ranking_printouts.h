#pragma once
// The individual and apparatus ranking printouts: one body row per gymnast in ranking order,
// with place labels that leave ties blank, the Top N cut extended over the last printed rank,
// the difference to a reference, the D, E and penalty detail of each apparatus from the order
// of passage (with the two-vault rules), percentage styles and the qualification marks.

#include "common/score.h"
#include "printing/print_job.h"

#include <QString>
#include <map>
#include <optional>
#include <vector>

namespace kta::print {

// One row of a ranking as the labels read it: its ranking value (none ends the list) and its
// stored rank.
struct RankedValue {
    std::optional<QString> value;
    QString storedRank;
};

// The place labels of the rows printed: a tie is blank unless tie-breaks are on and its stored
// rank differs; with a Top N, every following row that shares the stored rank and the value of
// the last one printed is printed too (when extendTop). The result has one label per printed row.
std::vector<QString> placeLabels(const std::vector<RankedValue>& rows, bool tieBreaks, std::optional<int> top,
                                 bool extendTop = true);

// A ranking value without up to two leading "0" or blanks ("0" stays "0").
QString normalisedValue(const QString& value);
// The difference column: "0" for the reference itself, "-1.500" behind it, "+1.500" ahead.
QString difference(const QString& reference, const QString& value, bool points);

// A penalty as printed: a minus and the stored text without its leading "0" (0.300 gives
// "-.300", 1.000 gives "-1.000").
QString penaltyText(const QString& stored);

// The scores of one passage row, in thousandths (none when empty), and as stored.
struct PassageScores {
    std::optional<Milli> D, DE, P, T, D2, DE2, P2, T2;
    QString storedD, storedD2;
    static PassageScores fromRow(const Row& rot);
};

struct ApparatusDetail {
    QString D, E, P;
};

enum class VaultRule { Single, Best, Mean };
// Which vault rule a row of the vault follows.
VaultRule vaultRule(int apparatus, bool twoVaults, int ModeSaltImprimir, bool globalContest, bool vaultFinal);
// The D, E and penalty texts of a passage row under a rule.
ApparatusDetail apparatusDetail(const PassageScores& s, VaultRule rule);

// The style of a percentage: at most min bold and underlined, up to max bold, else plain.
struct PercentStyle {
    bool bold = false;
    bool underline = false;
};
PercentStyle percentageStyle(const QString& value, int min, int max);

// The passage rows of every gymnast, read once: number -> apparatus -> first row in stored
// order. A read that fails gives none.
using PassageRows = std::map<qint64, std::map<int, Row>>;
PassageRows readPassage(Database& db);

// What the ranking printouts read besides the job.
struct RankingOptions {
    bool query = false;
    bool byPoints = false;          // a query ranked by points, ordered by points
    bool tieBreaks = false;         // OpcioDesempat
    bool qualification = false;     // OpcioQualificacio
    bool globalContest = false;     // OpcioGlobalConcurs
    int addedApparatus = 0;         // OpcioValorApaAfa
};

// IMPRMIRCLASINDIVIDUAL: the all-around ranking of the job's selection. Returns the rows printed.
int IMPRMIRCLASINDIVIDUAL(PrintJob& job, const RankingOptions& options);
// IMPRIMIRCLASAPARELLS: one ranking per pressed apparatus button, each from a new page.
int IMPRIMIRCLASAPARELLS(PrintJob& job, const RankingOptions& options);

} // namespace kta::print
