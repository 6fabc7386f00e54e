/*
 * Reads stored values as scores in thousandths, orders them from high to low and prepares club
 * names for comparison.
 */
#include "ranking/values.h"

namespace kta {

std::optional<Milli> storedValue(const QVariant& v)
{
    if (v.isNull())
        return std::nullopt;
    return parseScore(v.toString());
}

// Null and unreadable text both become 0, indistinguishable here from a real zero.
Milli storedValueOrZero(const QVariant& v) { return storedValue(v).value_or(0); }

int compareDescending(const QVariant& a, const QVariant& b)
{
    // Numbers come first, then text that is no score, then null.
    auto kind = [](const QVariant& v, std::optional<Milli>& n) {
        if (v.isNull())
            return 2;
        n = parseScore(v.toString());
        return n ? 0 : 1;
    };
    std::optional<Milli> na, nb;
    const int ka = kind(a, na), kb = kind(b, nb);
    if (ka != kb)
        return ka < kb ? -1 : 1;
    if (ka == 0)
        return *na > *nb ? -1 : (*na < *nb ? 1 : 0);
    if (ka == 1) {
        const int c = a.toString().compare(b.toString());
        return c > 0 ? -1 : (c < 0 ? 1 : 0);
    }
    return 0;
}

// Spaces are kept, so names differing only in them give different keys.
QString clubKey(const QVariant& club) { return club.toString().toCaseFolded(); }

bool isTeamless(const QVariant& club) { return club.toString().trimmed().isEmpty(); }

} // namespace kta
