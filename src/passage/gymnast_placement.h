#pragma once
// One gymnast taken out of the order of passage, or placed in it, on the editor's rows: the
// gymnasts who passed with her are carried through the later rotations by the rotation rule
// (a group turns by one place at every change of rotation, and keeps its order after a rest).

#include "passage/order_editor.h"

#include <QList>
#include <QString>
#include <vector>

namespace kta {

// Where a gymnast is placed.
struct Placement {
    int subdivision = 0;      // 0: the order has no subdivisions
    int list = 0;             // the list she starts in, 1 to 6
    QList<int> lists;         // the lists of the subdivision in passage order
    bool interleavedRests = false;
    // The gymnast she passes before in the first rotation (her number), or, when atEnd, the
    // last gymnast of the list; empty when the list has no gymnast in the first rotation.
    QString reference;
    bool atEnd = false;
};

class GymnastPlacement {
public:
    explicit GymnastPlacement(OrderEditor& editor) : editor_(editor) {}

    // Takes her out of the grid and rebuilds every later list that held her; false when she
    // is not in the grid.
    bool remove(const QString& number);
    // Places her (after taking her out when she is in the grid). False, with nothing changed,
    // when the reference or the subdivision cannot be found.
    bool place(const QString& number, const Placement& placement, bool newSubdivision);

    // The carried list and whether the list last recorded was a rest list.
    std::vector<CarriedEntry> GrupGuardat;
    bool DescansAnterior = false;

private:
    // The first row of the subdivision (below its header; the grid's first row for the rows
    // before any subdivision header); -1 when the grid has no such subdivision.
    int subdivisionStart(int subdivision) const;
    void record(int header);
    int headerAbove(int row) const;
    // Rebuilds the list that holds the row with the carried list; the row after it.
    int carryInto(int row);
    void insertEntry(const CarriedEntry& e);
    int listRank(int code, bool interleaved) const;
    bool placeInNewSubdivision(const QString& number, const Placement& p);
    bool placeInExistingSubdivision(const QString& number, const Placement& p);

    OrderEditor& editor_;
};

} // namespace kta
