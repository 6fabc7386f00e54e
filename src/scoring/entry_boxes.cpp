/*
 * Numbers the stored values of a performance so that code can walk them by position. makeFields
 * gives the names and at() the values, and only their matching order ties them together: 0 to 9
 * and 10 to 19 are the two rows, 20 to 28 the counter, 29 and 30 the typed D values. A change of
 * order in one must be made in the other.
 */
#include "scoring/entry_boxes.h"

namespace kta {

namespace {

constexpr int RowFields = 10; // D, six E, D plus E, penalty, total

QStringList makeFields()
{
    QStringList f;
    for (const QString& suffix : {QString(), QStringLiteral("2")}) {
        f << QStringLiteral("EXPEXE") + suffix;
        for (int j = 1; j <= 6; ++j)
            f << QStringLiteral("J%1EXE").arg(j) + suffix;
        f << QStringLiteral("TOTALEXE") + suffix << QStringLiteral("PANAL") + suffix
          << QStringLiteral("TOTAL") + suffix;
    }
    f << QStringLiteral("A") << QStringLiteral("B") << QStringLiteral("C") << QStringLiteral("D") << QStringLiteral("E")
      << QStringLiteral("F") << QStringLiteral("G") << QStringLiteral("RC") << QStringLiteral("VE");
    f << QStringLiteral("CTCEXE") << QStringLiteral("CTCEXE2");
    return f;
}

} // namespace

const QStringList& EntryValues::fields()
{
    static const QStringList f = makeFields();
    return f;
}

QString& EntryValues::at(int field) { return const_cast<QString&>(static_cast<const EntryValues&>(*this).at(field)); }

// The position must lie within fields(); it is not checked here. Position 13 gives row 1 and i =
// 3, so e[2], which matches J3EXE2.
const QString& EntryValues::at(int field) const
{
    if (field < 2 * RowFields) {
        const ScoreRow& r = rows[static_cast<size_t>(field / RowFields)];
        const int i = field % RowFields;
        if (i == 0)
            return r.d;
        if (i <= 6)
            return r.e[static_cast<size_t>(i - 1)];
        if (i == 7)
            return r.totalExe;
        if (i == 8)
            return r.penalty;
        return r.total;
    }
    const int i = field - 2 * RowFields;
    if (i < 7)
        return counts.counts[static_cast<size_t>(i)];
    if (i == 7)
        return counts.rc;
    if (i == 8)
        return counts.ve;
    return rows[static_cast<size_t>(i == 9 ? 0 : 1)].dTyped;
}

bool EntryValues::operator==(const EntryValues& o) const
{
    // eLabel has no position, so values differing only there compare equal.
    for (int f = 0; f < fields().size(); ++f)
        if (at(f) != o.at(f))
            return false;
    return true;
}

} // namespace kta
