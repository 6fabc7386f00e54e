#pragma once
// The editing rules of the organizer's gymnast list, on its row-table model and without a
// window: the check of a typed cell (names and numbers unique in the competition, the
// questions before a name, category or team of a stored gymnast changes, the master lists'
// question, results normalised with the row's vault result and total following) and the
// writes that belong with the save of the row (her rows of the order of passage follow her
// number and identity; the master lists take the corrections the user accepted).
//
// Nothing outside the row is written while it is typed: the other tables are written in the
// row's own save transaction, so a row put back as stored (Escape, leaving without saving)
// leaves the order of passage and the master lists as they were.

#include "common/database.h"
#include "scoring/score_checks.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <utility>

namespace kta {

class RowTableModel;
struct CellEdit;
struct ProgramState;

// The refusal of a name another gymnast of the competition has: "The gymnast", the name and
// "already in the competition." (texts 0170 and 0229), titled text 0191.
QString nameTakenText(const QString& name);

class GymnastListRules {
public:
    // The model (over gim, with the list's columns) and the program state must outlive the
    // rules. The master lists are the program folder's "General.mdb".
    GymnastListRules(RowTableModel& model, ProgramState& state);

    // Puts the cell check and the save-time writes on the model.
    void install();

    // The check of a cell about to take a typed value; it may change the value or cancel it.
    void checkCell(CellEdit& edit);
    // The writes that go with the save of a row, inside its transaction (the tables written,
    // for the change announcement). Throws DbError, which fails the save and undoes them.
    QStringList saveWrites(Database& db, int row);
    // The row's vault result and all-around total after a result cell takes a new value.
    void recomputeRowResults(int row, int column, const QString& newValue);
    // Once a row whose results changed is stored (its key): while results are shared with other
    // computers, her category is ranked again at once, as after a validation; otherwise the
    // ranks wait for the next full ranking. True when it ranked. Throws DbError.
    bool rankSavedResults(qint64 key);
    // The gymnast's number the last save of a row changed (old number, new number), once: the
    // window's other panels follow her.
    std::optional<std::pair<qint64, int>> takeNumberChange() { return std::exchange(numberChange_, std::nullopt); }
    // True once after a save of a row refused because another gymnast of the competition has
    // her licence ("Gymnast with code number", the licence, "already in the competition."): the
    // row's changes are then given up.
    bool takeLicenceRefusal() { return std::exchange(licenceRefused_, false); }

    // A clone file lay beside the competition when it was opened: results are then shared.
    bool HiHaClon = false;

    // The column (category, birth date or team) of the last change of a stored gymnast the user
    // confirmed in its question, 0 for none: the list's next move brings the cursor back to that
    // column, where the operator was typing, and clears it.
    int ColumnaEditada = 0;

    // How a warning that keeps the value typed reaches the user (a vault of a category without a
    // contest, whose result is then the mean of the two vaults): at once, unless the window
    // tells it once the key that stored the cell is handled.
    std::function<void(const ScoreMessage&)> warn;

    // The entry of the category, team or group pick list that a typed value names, in the
    // list's spelling; nothing when the list offers none (the value is refused). Not set: the
    // value as typed.
    std::function<std::optional<QString>(int column, const QString& typed)> pickEntry;

private:
    // The master lists' question after a category, birth date or team change of a gymnast with
    // a licence: false when cancelled. A Yes is kept for the save of the row.
    bool askMasterCorrection(int row, int column, const QString& value);
    void writeMasterCorrections(int row);

    RowTableModel& model_;
    ProgramState& state_;
    // Corrections the user accepted for the master lists, by licence and list column: written
    // with the save of a row that still holds that value.
    QHash<qint64, QHash<int, QString>> masterCorrections_;
    std::optional<std::pair<qint64, int>> numberChange_;
    bool licenceRefused_ = false;
    // The last save of a row changed one of her results.
    bool resultsSaved_ = false;
};

} // namespace kta
