#pragma once
// What the master-lists window does with "General.mdb" apart from its grid: the statement of
// each list for a sort and a filter, the filter entries, the counters and the highest code,
// the selection marks of a whole table, the search as the user types, and the clean-up when
// the window closes. No widget: the window passes the program-wide values in.

#include "common/database.h"
#include "masterlists/list_definitions.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace kta {

// The rows a list reads: the condition (with its bound values) and the order.
struct MasterListQuery {
    SqlCondition condition;
    QString orderBy;
};

// The statement of list `list` sorted by its sort entry `sortEntry` and, when `filter` is
// not empty, narrowed to the rows whose filter field holds it. `noneName` is the name of
// the no-value rows (text 0008 of the current language), which no list shows.
MasterListQuery masterListQuery(int list, int sortEntry, const QString& filter, const QString& noneName);

// The condition that leaves out a table's no-value row by its name field `field`: the row named
// `noneName` (text 0008 of the current language) or the none text of any language.
SqlCondition noValueRowLeftOut(const QString& field, const QString& noneName);

// The values offered by the list's filter box after its first entry, in order: the distinct
// non-blank values of the filter field among the list's rows.
QStringList masterFilterValues(Database& db, int list);

// The rows of a person or club list (NombreRegistresLlistat).
int countListRows(Database& db, int list, const QString& noneName);

// The highest code of the table, over every row of it (all disciplines, the no-value row
// too), 0 when there is none. A new row proposes this plus one, which no row holds.
qint64 highestMasterCode(Database& db, const QString& table);

// --- Selection marks of a whole table (lists 1, 2, 4, 5, 7) ---

// The rows with the mark set, as the select-or-deselect command counts them.
int countSelected(Database& db, int list);
// True when the command offers to take every mark off, false when it offers to set them.
bool offersDeselectAll(int list, int selectedCount);
// Sets or clears the mark of the whole table in one transaction. Clearing keeps the mark of
// the no-value row; setting leaves category groups out.
void setAllSelected(Database& db, int list, bool selected, const QString& noneName);

// --- Opening the window ---

// Birth dates that earlier versions wrote day first ("dd/mm/yyyy") into the gymnasts, judges
// and coaches are written year first, the form the lists keep, so that they sort among the
// others. A text that is no date stays as it is. One transaction; throws DbError.
void keepBirthDatesYearFirst(Database& db);

// --- Closing the window ---

// When no women's gymnast category (other than groups) has its mark set, all of them get
// it; then the rows without a name are deleted from every master table. One transaction.
void cleanUpOnClose(Database& db);

// --- The search box ---

// The names and codes of the rows a list shows, scanned as the user types.
class MasterListSearch {
public:
    struct Entry {
        QString name;
        qint64 code = 0;
        bool hasCode = false;
        int row = -1; // the row of the list
    };

    void load(std::vector<Entry> entries, bool searchCodes);
    int size() const { return static_cast<int>(byName_.size()); }

    // The row the typed text leads to, -1 when nothing matches. A number searches the codes
    // (the first, in code order, whose digits begin with it) in the lists that have codes;
    // anything else the names (the first, in name order, that begins with it in any case;
    // when none does, the first that does so without regard to accents).
    int find(const QString& typed) const;

private:
    std::vector<Entry> byName_;
    std::vector<Entry> byCode_;
    bool searchCodes_ = false;
};

// A text folded for comparison: lower case; with `withoutAccents` also without diacritics.
QString masterSearchKey(const QString& text, bool withoutAccents);

} // namespace kta
