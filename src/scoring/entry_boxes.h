#pragma once
// The boxes of the entry panel and the Rot fields behind them: the values of one performance
// as the operator types them, and the names every box is known by.

#include "scoring/element_counter.h"
#include "scoring/exercise_score.h"

#include <QString>
#include <QStringList>

namespace kta {

// The values of the boxes bound to one Rot row: the exercise (or first vault) in row 0, the
// second vault in row 1, and the element counts. The E label of each row is shown, not stored.
struct EntryValues {
    ScorePanel rows;
    ElementCounts counts;

    // The stored fields in a fixed order (EXPEXE, J1EXE .. J6EXE, TOTALEXE, PANAL, TOTAL, the
    // same ending in 2, then A .. G, RC, VE, then CTCEXE and CTCEXE2) and the value of each by
    // its position.
    static const QStringList& fields();
    QString& at(int field);
    const QString& at(int field) const;

    bool operator==(const EntryValues& o) const;
    bool operator!=(const EntryValues& o) const { return !(*this == o); }
};

// A box of the entry panel, for focus decisions.
enum class BoxKind {
    None,
    Number,  // the number box of the locator band
    D,       // the D box of a row
    E,       // E box `index` (0 to 5) of a row
    Penalty, // the penalty box of a row
    Total,   // the total box of a row
    Counter, // the element counter (its first box)
    List,    // the gymnast list
};

struct BoxId {
    BoxKind kind = BoxKind::None;
    int row = 0;
    int index = 0;

    bool operator==(const BoxId& o) const { return kind == o.kind && row == o.row && index == o.index; }
    bool operator!=(const BoxId& o) const { return !(*this == o); }
    static BoxId number() { return {BoxKind::Number, 0, 0}; }
    static BoxId d(int row) { return {BoxKind::D, row, 0}; }
    static BoxId e(int row, int index) { return {BoxKind::E, row, index}; }
    static BoxId penalty(int row) { return {BoxKind::Penalty, row, 0}; }
    static BoxId total(int row) { return {BoxKind::Total, row, 0}; }
};

} // namespace kta
