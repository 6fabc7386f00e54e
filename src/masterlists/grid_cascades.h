#pragma once
// The renames and deletions of a grid over a list edited in place (gymnast categories,
// federations, judge and coach categories, territorial federations): a new value another row
// holds is refused before anything moves, a rename that other tables follow is asked and its
// writes go with the row's own write, and a deletion asks its questions first and then deletes,
// with what each row clears, only the rows answered yes. Used by the master-lists window and
// the territorial federations window.

#include "common/row_table_model.h"
#include "masterlists/master_cascades.h"

#include <QHash>
#include <QList>
#include <optional>

namespace kta {

class RowCursor;

class GridCascades {
public:
    // `nameField` and `abbreviationField` (empty when the list has none) are the model's fields.
    GridCascades(RowTableModel& model, int list, bool territorial, const QString& nameField,
                 const QString& abbreviationField);

    // Part of the model's cell check, after the typed value has its final form: may refuse the
    // edit (edit.cancel) after a message or a Cancel.
    void checkCell(CellEdit& edit);
    // Why `value` cannot go into the cell of `field` in `row` (a name emptied or reading as the
    // entry without a value, a category or an abbreviation another row already has); nothing
    // when it can. Asks nothing, writes nothing.
    std::optional<QString> refusal(int row, const QString& field, const QVariant& oldValue, const QVariant& value) const;

    struct DeleteOutcome {
        bool confirmed = false;  // the first question was answered yes
        QList<int> kept;         // rows answered no to their own question, not deleted
        GridResult result;       // the deletion of the others
    };
    // The delete command over `rows` (in selection order).
    DeleteOutcome deleteRows(const QList<int>& rows);

    // What the delete command abandons in place of deleting: the new row being typed (the
    // master-lists window), or any current row with an unsaved change (the territorial window).
    enum class Abandon { NewRow, UnsavedRow };
    // The delete command of the grid under `cursor`, once the cell being typed in it, if any, has
    // been given up unstored (`typing`): the current row is abandoned when it is what `abandon`
    // names (a cell being typed is an unsaved change); otherwise the selected rows, or the current
    // one, are deleted after the questions, which name them as stored, and a failed deletion is
    // told. True when the cursor is to go back to the name column (a row abandoned, or a deletion
    // answered yes).
    bool deleteCommand(RowCursor& cursor, Abandon abandon, bool typing = false);

private:
    QString name(int row) const;
    QString storedText(int row, const QString& field) const;
    bool isGroup(int row) const;
    void checkValue(CellEdit& edit); // a rename's refusal, question and cascade

    RowTableModel& model_;
    int list_;
    bool territorial_;
    QString nameField_;
    QString abbreviationField_;
    QList<RenameCascade> pending_; // the renames of the row being edited, written with it
    int pendingRow_ = -1;
    QHash<qint64, DeleteCascade> deleting_; // by row key, while a deletion runs
};

} // namespace kta
