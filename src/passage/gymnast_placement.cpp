/*
 * Takes a gymnast out of the order of passage, or places her in it, by editing the editor's rows
 * directly. Later lists are rebuilt from a carried group: GrupGuardat holds the group as it stood
 * in the list last handled, and DescansAnterior tells whether that list was a rest, which decides
 * if the group turns before it is written into the next one. A placement begins with a removal,
 * then either joins the list of a reference gymnast, adds lists to a subdivision, or builds a new
 * subdivision. Edits act on the editor's current row, so cursor moves and insertions must keep
 * their order.
 */
#include "passage/gymnast_placement.h"

#include <algorithm>

namespace kta {

namespace {

constexpr int StepLimit = 10000;

} // namespace

// The starting row counts too: a header gives its own index back. A negative row, or no header
// above it, gives -1.
int GymnastPlacement::headerAbove(int row) const
{
    for (int r = row, steps = 0; r >= 0 && steps < StepLimit; --r, ++steps)
        if (editor_.row(r).isHeader())
            return r;
    return -1;
}

// Copies the rows below the header up to the next header. With a negative header the group is left
// empty and DescansAnterior keeps its earlier value.
void GymnastPlacement::record(int header)
{
    GrupGuardat.clear();
    if (header < 0)
        return;
    DescansAnterior = editor_.row(header).isRest();
    for (int r = header + 1; r < editor_.rowCount() && static_cast<int>(GrupGuardat.size()) < StepLimit; ++r) {
        const OrderRow& row = editor_.row(r);
        if (row.isHeader())
            break;
        CarriedEntry e;
        e.num = row.num;
        e.category = row.category;
        e.group = row.group;
        e.club = row.club;
        // The noEquip mark is looked up in team mode alone, the same mode that turnCarriedList is
        // told of. A row without a number, or with one the editor does not find, carries false.
        if (editor_.teamMode()) {
            const std::optional<GymnastInfo> g = row.num.isEmpty() ? std::nullopt : editor_.gymnast(row.num);
            e.noEquip = g && g->noEquip;
        }
        GrupGuardat.push_back(e);
    }
}

void GymnastPlacement::insertEntry(const CarriedEntry& e)
{
    if (!e.num.trimmed().isEmpty()) {
        editor_.TxNum = e.num;
        editor_.insertGymnast();
    } else {
        // A row without a number keeps its place: an empty row, or a place kept for a club.
        editor_.insertRowBelow(OrderRow::gymnast({}, {}, e.club, e.category, e.group));
    }
}

// Replaces the whole list instead of patching it: whoever is not in the carried group drops out of
// the list and whoever was added comes in, so the same step serves remove and place.
int GymnastPlacement::carryInto(int row)
{
    // The flag still describes the list the group came from. After a rest the order is kept and
    // the flag is used up; otherwise a group of two or more turns first.
    if (DescansAnterior) {
        DescansAnterior = false;
    } else if (GrupGuardat.size() >= 2) {
        turnCarriedList(GrupGuardat, editor_.teamMode());
    }
    const int header = headerAbove(row);
    if (header < 0)
        return row + 1;
    int last = header;
    while (last + 1 < editor_.rowCount() && !editor_.row(last + 1).isHeader())
        ++last;
    // Deleting from the bottom up keeps the indexes of the rows still to be deleted, and of the
    // header, valid.
    for (int r = last; r > header; --r) {
        editor_.setCurrentRow(r);
        editor_.EsborrarFila();
    }
    // From here the flag describes this list, ready for the next call. Insertion starts with the
    // header as the current row, so the group lands directly below it.
    DescansAnterior = editor_.row(header).isRest();
    editor_.setCurrentRow(header);
    for (const CarriedEntry& e : GrupGuardat)
        insertEntry(e);
    // With the header at row 10 and three entries carried, rows 11 to 13 hold them and the result
    // is 14.
    return header + 1 + static_cast<int>(GrupGuardat.size());
}

// The result can equal the row count when the subdivision's header is the last row, so a caller
// has to check the bound before reading that row.
int GymnastPlacement::subdivisionStart(int subdivision) const
{
    if (editor_.rowCount() == 0)
        return -1;
    if (subdivision == 0)
        return editor_.row(0).kind == OrderRowKind::Subdivision ? -1 : 0;
    for (int r = 0; r < editor_.rowCount(); ++r)
        if (editor_.row(r).kind == OrderRowKind::Subdivision && editor_.row(r).number == subdivision)
            return r + 1;
    return -1;
}

bool GymnastPlacement::remove(const QString& number)
{
    editor_.refreshGymnasts();
    DescansAnterior = false;
    GrupGuardat.clear();
    bool found = false;
    // Each subdivision where she stands gives up her rows on its own: the group she leaves in
    // one subdivision is never carried into the lists of another.
    bool foundHere = false;
    const int limit = editor_.rowCount();
    for (int r = 0, scanned = 0; r < editor_.rowCount() && scanned < limit; ++scanned) {
        // The share of the grid scanned, for the progress bar of the window that waits.
        if (editor_.progress) {
            // Row 50 of a grid of 201 rows gives 5000 / 200 = 25. A grid of one row would divide
            // by zero, hence the test; the clamp turns the 0 of the first row into 1.
            const int percent = editor_.rowCount() > 1 ? scanned * 100 / (editor_.rowCount() - 1) : 0;
            editor_.progress(std::clamp(percent, 1, 100));
        }
        const OrderRow& row = editor_.row(r);
        if (row.kind == OrderRowKind::Subdivision) {
            foundHere = false;
            GrupGuardat.clear();
            DescansAnterior = false;
            ++r;
            continue;
        }
        if (!row.isGymnast() || row.num != number) {
            ++r;
            continue;
        }
        if (!foundHere) {
            found = foundHere = true;
            editor_.setCurrentRow(r);
            editor_.EsborrarFila();
            // Row r now holds what followed her. If that is a header, or r is past the end, she
            // was last in her list and the row above is used. Example: header at 4 and she at 7,
            // the last: row 7 becomes the next header, at becomes 6 and headerAbove finds 4.
            int at = std::min(r, editor_.rowCount() - 1);
            if (at >= 0 && (r >= editor_.rowCount() || editor_.row(at).isHeader()))
                at = r - 1;
            const int header = headerAbove(at);
            GrupGuardat.clear();
            if (header >= 0) {
                DescansAnterior = editor_.row(header).isRest();
                // When at is the header itself she stood alone, and the carried group stays empty.
                if (at != header)
                    record(header);
            }
            // r is not advanced: the deletion has moved the next unread row into its place.
            continue;
        }
        r = carryInto(r);
        if (r >= editor_.rowCount())
            break;
    }
    return found;
}

// Position of a list within a rotation. With interleaved rests, code 5 ranks 2, ahead of codes 3
// and 4; otherwise it ranks 4, behind them. An unknown code gets 6, after the known ones.
int GymnastPlacement::listRank(int code, bool interleaved) const
{
    static const int plain[] = {1, 2, 3, 4, 5, 6};
    static const int mixed[] = {1, 2, 5, 3, 4, 6};
    const int* order = interleaved ? mixed : plain;
    for (int i = 0; i < 6; ++i)
        if (order[i] == code)
            return i;
    return 6;
}

bool GymnastPlacement::place(const QString& number, const Placement& p, bool newSubdivision)
{
    if (p.list < 1 || p.list > 6)
        return false;
    editor_.refreshGymnasts();
    // Must be taken before remove, which already deletes rows: restoring it undoes the removal as
    // well as a half-made placement.
    const OrderEditor::Snapshot before = editor_.snapshot();
    remove(number);
    DescansAnterior = false;
    bool placed = false;
    if (!p.reference.isEmpty()) {
        // The reference is looked for in her subdivision alone: a gymnast placed twice in the
        // order may stand in another one too, whose lists must stay as they are.
        const int limit = editor_.rowCount();
        bool first = true;
        const int start = subdivisionStart(p.subdivision);
        for (int r = std::max(start, 0), scanned = 0; start >= 0 && r < editor_.rowCount() && scanned < limit; ++scanned) {
            const OrderRow& row = editor_.row(r);
            if (row.kind == OrderRowKind::Subdivision)
                break;
            if (!row.isGymnast() || row.num != p.reference) {
                ++r;
                continue;
            }
            if (first) {
                first = false;
                // Insertion goes below the current row: on the reference she passes after her, on
                // the row above she passes before her.
                editor_.setCurrentRow(p.atEnd ? r : r - 1);
                editor_.TxNum = number;
                if (!editor_.insertGymnast())
                    break;
                placed = true;
                // The group is recorded with her in it. The scan then jumps to the next header,
                // and each later list of the subdivision that holds the reference is rebuilt from
                // this group.
                record(headerAbove(editor_.currentRow()));
                r = editor_.currentRow() + 1;
                while (r < editor_.rowCount() && !editor_.row(r).isHeader())
                    ++r;
                continue;
            }
            r = carryInto(r);
        }
    } else if (newSubdivision) {
        placed = placeInNewSubdivision(number, p);
    } else {
        placed = placeInExistingSubdivision(number, p);
    }
    if (!placed) {
        // She must never vanish from the order: nothing changes.
        editor_.restore(before);
        return false;
    }
    return true;
}

// Used when no reference is given: she gets a list of her own in each rotation. A false result may
// leave rows half made; place restores the snapshot.
bool GymnastPlacement::placeInExistingSubdivision(const QString& number, const Placement& p)
{
    const int lists = static_cast<int>(p.lists.size());
    const int start = static_cast<int>(p.lists.indexOf(p.list));
    if (lists == 0 || start < 0)
        return false;
    // The header of rotation 1 of the subdivision.
    int at = -1;
    if (p.subdivision == 0) {
        at = editor_.rowCount() > 0 && editor_.row(0).kind == OrderRowKind::Rotation ? 0 : -1;
    } else {
        for (int r = 0; r < editor_.rowCount(); ++r)
            if (editor_.row(r).kind == OrderRowKind::Subdivision && editor_.row(r).number == p.subdivision) {
                at = r + 1 < editor_.rowCount() && editor_.row(r + 1).kind == OrderRowKind::Rotation ? r + 1 : -1;
                break;
            }
    }
    if (at < 0)
        return false;
    for (int rotation = 1; rotation <= lists; ++rotation) {
        // The lists are walked in a circle from hers. With lists 1, 2, 3, 4 and a start in 3,
        // rotations 1 to 4 give 3, 4, 1, 2.
        const int code = p.lists[(start + rotation - 1) % lists];
        const int rank = listRank(code, p.interleavedRests);
        int r = at;
        // Stops at the end of the rotation or just before the first list of a higher rank, so the
        // new header keeps the lists in passage order.
        while (r + 1 < editor_.rowCount()) {
            const OrderRow& next = editor_.row(r + 1);
            if (next.firstCellFilled())
                break;
            if (next.kind == OrderRowKind::List && listRank(next.number, p.interleavedRests) > rank)
                break;
            ++r;
        }
        editor_.setCurrentRow(r);
        editor_.insertListHeader(code);
        editor_.TxNum = number;
        if (!editor_.insertGymnast())
            return false;
        if (rotation == lists)
            break;
        // The header of the next rotation; a missing one goes at the end of this rotation's
        // subdivision, where the rotation belongs.
        int n = editor_.currentRow() + 1;
        while (n < editor_.rowCount() && !editor_.row(n).firstCellFilled())
            ++n;
        if (n < editor_.rowCount() && editor_.row(n).kind == OrderRowKind::Rotation
            && editor_.row(n).number == rotation + 1) {
            at = n;
            continue;
        }
        while (n < editor_.rowCount() && editor_.row(n).kind == OrderRowKind::Rotation && editor_.row(n).number <= rotation)
            ++n;
        // n is the row the new header goes before.
        if (n >= editor_.rowCount()) {
            editor_.appendRow(OrderRow::rotation(rotation + 1));
        } else {
            // Insertion goes below the current row, so n - 1 puts the header before row n.
            editor_.setCurrentRow(n - 1);
            editor_.insertRowBelow(OrderRow::rotation(rotation + 1));
        }
        // Read back from the editor: the new rotation header has to be the current row after
        // either branch.
        at = editor_.currentRow();
    }
    return true;
}

bool GymnastPlacement::placeInNewSubdivision(const QString& number, const Placement& p)
{
    const int lists = static_cast<int>(p.lists.size());
    const int start = static_cast<int>(p.lists.indexOf(p.list));
    if (lists == 0 || start < 0)
        return false;
    const int S = p.subdivision;
    if (editor_.rowCount() == 0) {
        if (S > 0)
            editor_.CbSub_Click(S);
        else
            editor_.appendRow(OrderRow::rotation(1));
    } else if (editor_.row(0).kind == OrderRowKind::Rotation) {
        if (S == 0)
            return false;
        // The rows stored without subdivisions become a subdivision of their own.
        const QList<int>& free = editor_.freeSubdivisions();
        // The older rows take a free number on the proper side of S when the free numbers are
        // ascending: with 1, 2, 3 free, S = 3 gives them 1 and S = 1 gives them 2. value() yields
        // 0 when there is no such entry, which is refused below.
        const int theirs = S > 1 ? free.value(0) : free.value(1);
        if (theirs == 0 || theirs == S)
            return false;
        editor_.setCurrentRow(0);
        editor_.CbSub_Click(theirs);
        editor_.setCurrentRow(S > 1 ? editor_.rowCount() - 1 : 0);
        editor_.CbSub_Click(S);
    } else {
        if (S == 0)
            return false;
        // Looks for the first subdivision with a higher number; the new one goes before it, or at
        // the end when there is none.
        int r = 0;
        while (r < editor_.rowCount()
               && !(editor_.row(r).kind == OrderRowKind::Subdivision && editor_.row(r).number > S))
            ++r;
        editor_.setCurrentRow(r >= editor_.rowCount() ? editor_.rowCount() - 1 : r - 1);
        if (r < editor_.rowCount() && r == 0)
            editor_.setCurrentRow(0);
        editor_.CbSub_Click(S);
    }
    // Starts with the header of rotation 1 as the current row and adds the headers of the later
    // rotations itself. Each insertion continues from the row the previous one left current.
    for (int rotation = 1; rotation <= lists; ++rotation) {
        editor_.insertListHeader(p.lists[(start + rotation - 1) % lists]);
        editor_.TxNum = number;
        if (!editor_.insertGymnast())
            return false;
        if (rotation < lists)
            editor_.insertRowBelow(OrderRow::rotation(rotation + 1));
    }
    return true;
}

} // namespace kta
