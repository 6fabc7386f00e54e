#pragma once
// The rotation progress of the entry panel: which subdivision and rotation the performance
// shown belongs to, and how many performances of that rotation are still missing.

#include <QString>
#include <optional>

namespace kta {

class Database;

struct RotationProgress {
    QString subdivision; // "2ª SUBDIVISION", "2ª AND LAST SUBDIVISION", "CONCLUDED COMPETITION" ...
    QString rotation;    // "3ª ROTATION", "3ª AND LAST ROTATION", "3ª COMPLETED ROTATION" ...
    QString missing;     // "Missing 5 gymnasts of 24", empty when none is missing
};

// The labels for the performance of subdivision `subdivisio` (0 or none: no subdivisions) and
// rotation `rotacio` (as stored; empty or "0": no rotations). Pending performances are the
// competing rows (apparatus 1 to 4) not validated; the rotation's total counts its rest rows
// too. Throws DbError.
RotationProgress CONTROLROTACIO(Database& db, std::optional<int> subdivisio, const QString& rotacio);

} // namespace kta
