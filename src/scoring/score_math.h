#pragma once
// Small arithmetic shared by the score computations (not part of the scoring interface).

#include "common/score.h"

#include <QString>

namespace kta::scoremath {

// A box's or cell's value: the number its text begins with ("." or "," as the separator), in
// thousandths rounded half away from zero; 0 when it is empty or begins with no number. Read
// by the same reader as the score check; a value beyond every score is held at MaxMilli.
inline Milli valueOf(const QString& text) { return ReadNumber::read(text).rounded(); }

// num / den rounded half away from zero (den > 0).
inline Milli divideRounded(Milli num, qint64 den)
{
    const Milli a = num < 0 ? -num : num;
    const Milli q = (2 * a + den) / (2 * den);
    return num < 0 ? -q : q;
}

} // namespace kta::scoremath
