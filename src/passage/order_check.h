#pragma once
// The check of the stored order of passage against the competition's gymnasts: who is
// missing, who lacks an apparatus, who has an apparatus or rest list twice (and which results
// stand outside the running order), who passes twice in one rotation.

#include <QStringList>

namespace kta {

class Database;

struct OrderCheckReport {
    QStringList missing;        // gymnasts with no row in Rot
    QStringList incomplete;     // gymnasts without one of the four apparatus
    QStringList duplicated;     // an apparatus or rest list twice; results out of place
    QStringList twiceInRotation;
    bool allClear() const
    {
        return missing.isEmpty() && incomplete.isEmpty() && duplicated.isEmpty() && twiceInRotation.isEmpty();
    }
};

// Reads Rot and gim of the competition; the lines are in the current language.
OrderCheckReport checkOrder(Database& db);

// The four all-clear texts, in the order of the report's lists.
QStringList orderCheckAllClearTexts();

} // namespace kta
