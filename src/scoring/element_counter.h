#pragma once
// The difficulty element counter of bars, beam and floor: counts of elements of each value
// (A 0.1 to G 0.7), the connection bonus box (R. 0.3 and C. 0.5 per press) and the V.E. box
// (0.1 per press), stored in Rot A to G, RC and VE; closing the counter writes their sum
// into the D box.

#include "scoring/score_checks.h"

#include <QString>
#include <array>
#include <optional>

namespace kta {

// The texts of the counter's boxes as they stand.
struct ElementCounts {
    std::array<QString, 7> counts; // A .. G
    QString rc;                    // R./C. connection value
    QString ve;                    // V.E. value
};

// The caption pressed in the counter (its index in the title strip).
enum class ElementCaption { A = 0, B, C, D, E, F, G, R = 7, VE = 8, C_ = 10 };

// The value of one unit of a caption, in thousandths: A 100 ... G 700, R. 300, C. 500, V.E. 100.
Milli elementUnit(ElementCaption caption);

// The D value the counter writes: box by box, A to G (count times its unit), then R/C, then
// V.E., empty boxes skipped, the running sum rounded to two decimals after each addition,
// written "02.300". No value when every box is empty (D keeps its value).
std::optional<QString> elementCounterD(const ElementCounts& boxes);

// A press on a count caption (A to G): the count plus one (add) or minus one; an empty text
// when it falls to 0 or below.
QString pressCount(const QString& count, bool add);

// A press on R., C. or V.E.: the box's value plus or minus the caption's unit, rounded to two
// decimals, written "0.30"; an empty text when it falls to 0 or below.
QString pressBonus(const QString& value, ElementCaption caption, bool add);

// A typed count as the box keeps it: empty when it is 0 or below.
QString countText(const QString& count);

// An R/C or V.E. value when its box is left: two decimals with a point, empty for 0.00.
QString bonusText(const QString& value);

// The message for an R/C or V.E. value of 10 or more (the box is then emptied).
std::optional<ScoreMessage> checkBonusValue(const QString& value);

} // namespace kta
