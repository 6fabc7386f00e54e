#pragma once
// The organizer's gymnast list without its window: the columns over table gim, the order
// keys and the ORDER BY built from them (from a fixed list of fields, never from typed text),
// the rows marked by a criterion (kept by row key, so that an added or deleted row never
// shifts them), the column choice and the style sets.

#include "common/database.h"
#include "common/grid_columns.h"

#include <QDate>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>

namespace kta {

struct ProgramState;

// Columns of the list by number; 12 to 17 are never shown.
enum ListColumn {
    ColName = 0, ColNumber, ColCategory, ColBirth, ColClub, ColGroup,
    ColVault1, ColVault2, ColBars, ColBeam, ColFloor, ColTotal,
    ColTotalSalt, ColLicence, ColFed, ColNoEquip, ColInstitution, ColTotalSalt2,
    ListColumnCount
};

// The gim field of each column.
QString listField(int column);
// The eighteen columns (captions empty: the window sets them in its language).
QList<GridColumn> gymnastListColumns();
// Only gymnasts with a name are listed.
SqlCondition listedGymnasts();

class RowTableModel;
struct GymnastRow;
// A row of the list as the scoring table reads a gymnast's results (the number band's strip).
GymnastRow listGymnast(const RowTableModel& list, int row);

// --- Order keys: digits 1 name, 2 number, 3 category, 4 team, 5 group, 6 total. ---

// Presses key d on the order text: refused (false, order unchanged) when the last key closes
// the order (name after number or total, number after name or total, total after name or
// number, category, team or group after name, number or total).
bool pressOrderKey(QString& order, int key);
// Releases key d: a one-key order becomes empty; otherwise the digit is removed.
void releaseOrderKey(QString& order, int key);
// Toggles key d as the order buttons do (pressed when it is not in the order).
bool toggleOrderKey(QString& order, int key);
// The ORDER BY text of an order ("Cognoms asc" when empty); other characters are skipped.
QString orderSql(const QString& order);
// "Order of Listing : Category+Name", or the text for an unspecified order.
QString orderCaption(const QString& order);
// The order stored at program start: empty, "0" or not numeric gives ""; otherwise the order its
// digits give as presses of the order buttons ("12" gives "1": number after name is refused).
QString cleanedOrder(const QString& order);

// --- Criterion selection ---

struct Criterion {
    QString field;     // "Categoria", "Club", "Grup", "Dataneix", "salt1", "salt2", "Parale", "Barra", "Terra", "Total"
    int op = 0;        // 0 "=", 1 "<>", 2 ">=", 3 "<="
    QString value;
    static Criterion fromState(const ProgramState& s);
};

// Whether a stored value satisfies the criterion: texts compare as texts without regard to
// case, the birth date as a date (asDate); a value without text satisfies nothing.
bool criterionHolds(const QString& stored, int op, const QString& value, bool asDate);
// The same test on the text of a list cell in that column, as the marking makes it (the
// birth-date column compares as dates): the re-test of an edited row and the highlight use it.
bool cellMeetsCriterion(const QString& cellText, int column, int op, const QString& value);

// The keys of the listed rows that satisfy the criterion, in the list's order.
QList<qint64> SeleccionarFiles(Database& db, const QString& orderBy, const Criterion& criterion);
// Marks again from scratch into the program-wide selection (nothing when its value is empty).
void markSelection(Database& db, ProgramState& s);
// Re-tests one row (its key and the text of its criterion cell): adds or removes its key.
// A deleted row always leaves. A key added takes its place by the list's order when
// listPosition (a key's row in the list, -1 when not listed) is given, else goes last.
// Returns true when the count changed.
bool updateSelectionRow(ProgramState& s, qint64 key, const QString& cellText, bool deleting,
                        const std::function<int(qint64 key)>& listPosition = {});

// One entry of the criterion dialog's column list.
struct CriterionColumn {
    int listColumn = 0;
    QString field;
    QString label;
    bool fromList = false; // the value is chosen from a list
    bool fourOperators = true;
};
// The entries offered for this file (categories, teams and groups only when gim has one).
QList<CriterionColumn> criterionColumns(Database& db, const QString& textCap);
// The values of a list column: categories and teams of gim, groups of table Grups.
QStringList criterionValues(Database& db, const QString& field, const QString& textCap);
// The typed value when the value box loses the focus: the date column as "dd/mm/yyyy",
// scores as "00.000" (" 45.250" and "105.500" for the total); a value 0 stays as typed.
QString normalisedCriterionValue(const QString& typed, const QString& field);
// The remembered value fits the typed column (the date has "/" as third character, a score
// does not, and the third character is no letter or sign).
bool criterionValueFits(const QString& value, const QString& field);

// The style of a cell of a listed row: "NoNagreta" without criterion; otherwise the row's
// highlight by the criterion column's text.
QString highlightStyle(const ProgramState& s, const QString& criterionCellText, int column);
// Defines the list's style sets ("Seleccio", "NoSeleccio", "NoNagreta", "ColVermell",
// "ColGrisNegreta", "ColGrisNoNegreta", "ColNegra").
void defineListStyles(GridStyles& styles);

// --- Column choice: boxes 0 to 9 govern list columns 2 to 11. ---
struct ColumnChoice {
    static const std::array<const char*, 10> keys;
    static const std::array<bool, 10> defaults;
    std::array<bool, 10> boxes = defaults;

    // Loads the stored choices over the current boxes; a missing setting leaves its box.
    void load();
    // The choice the organizer's options leave: loaded, and with every apparatus shown on this
    // computer ("OcultarAparells" not "1") the second-vault column follows "ColSa2" alone.
    void loadAfterOptions();
    // The second-vault column wanted or not: box 5 follows it while the vault is handled on
    // this computer ("OcultarSalt" "1"), and is off otherwise.
    void setSecondVault(bool wanted);
    // Ticks or unticks box 5 itself, as a second vault switched on or off asks, and stores it
    // ("ColSa2"); false when the box was so already.
    bool tickSecondVault(bool on);
    // Stores every box but box 5 ("ColSa2").
    void save() const;
    void setDefaults() { boxes = defaults; }
    bool shows(int listColumn) const;
};

// The number the next new gymnast gets: from the proposal on, the first number no gymnast
// has. Returns it; the proposal becomes it + 1 (done by the caller).
int nextFreeNumber(Database& db, int proposal);

} // namespace kta
