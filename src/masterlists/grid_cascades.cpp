#include "masterlists/grid_cascades.h"

#include "common/failure_guard.h"
#include "common/prompter.h"
#include "common/row_cursor.h"
#include "common/texts.h"
#include "masterlists/grid_editing.h"
#include "masterlists/master_texts.h"
#include "masterlists/masterlists_hooks.h"

namespace kta {

namespace {

QString textOf(const QVariant& v) { return isNullValue(v) ? QString() : v.toString().trimmed(); }

} // namespace

GridCascades::GridCascades(RowTableModel& model, int list, bool territorial, const QString& nameField,
                           const QString& abbreviationField)
    : model_(model), list_(list), territorial_(territorial), nameField_(nameField), abbreviationField_(abbreviationField)
{
    // A row's renames are written with the row, when it is stored (the cursor leaves it, a command
    // or the closing stores it): each one still holding, the row's stored value being the one the
    // rename was asked from and its value the one it was asked to. A rename given up (Escape) or
    // typed over since holds no more.
    model_.setPostWrites([this](Database& db, const RowTableModel& m, int row) -> QStringList {
        if (pendingRow_ != row)
            return {};
        QStringList tables;
        for (const RenameCascade& cascade : pending_) {
            const QString field = cascade.what == RenamedValue::Name ? nameField_ : abbreviationField_;
            const int column = m.columnOf(field);
            if (column < 0 || textOf(m.originalValue(row, column)) != cascade.oldValue.trimmed() ||
                textOf(m.value(row, column)) != cascade.newValue.trimmed())
                continue;
            tables += applyRename(db, cascade);
        }
        tables.removeDuplicates();
        return tables;
    });
    QObject::connect(&model_, &RowTableModel::rowPosted, &model_, [this](int row, qint64) {
        if (row == pendingRow_) {
            pending_.clear();
            pendingRow_ = -1;
        }
    });
    model_.setDeleteWrites([this](Database& db, const RowTableModel& m, const QList<int>& rows) -> QStringList {
        QStringList tables;
        for (int r : rows) {
            const auto it = deleting_.constFind(m.rowKey(r));
            if (it != deleting_.constEnd())
                tables += applyDelete(db, it.value());
        }
        tables.removeDuplicates();
        return tables;
    });
}

QString GridCascades::name(int row) const { return model_.value(row, nameField_).toString(); }

// What a deletion clears follows the row as stored: a change typed into it and not yet stored is
// not what the other tables name.
QString GridCascades::storedText(int row, const QString& field) const
{
    if (field.isEmpty())
        return {};
    const int column = model_.columnOf(field);
    return (model_.isNewRow(row) ? model_.value(row, column) : model_.originalValue(row, column)).toString();
}

bool GridCascades::isGroup(int row) const
{
    return list_ == ListCategories && model_.value(row, QStringLiteral("Grup")).toInt() != 0;
}

void GridCascades::checkCell(CellEdit& edit)
{
    // The renames asked for another row went with it, or were given up with it.
    if (edit.row != pendingRow_) {
        pending_.clear();
        pendingRow_ = edit.row;
    }
    if (edit.cancel)
        return;
    // A category group never stays selected: its mark goes with any edit of the row, and is
    // written with it.
    if (isGroup(edit.row)) {
        const int selec = model_.columnOf(QStringLiteral("Selec"));
        if (edit.column == selec) {
            edit.value = 0;
            return;
        }
        checkValue(edit);
        if (!edit.cancel && model_.value(edit.row, selec).toInt() != 0)
            model_.setValue(edit.row, selec, 0);
        return;
    }
    checkValue(edit);
}

void GridCascades::checkValue(CellEdit& edit)
{
    RenamedValue what;
    if (edit.field.compare(nameField_, Qt::CaseInsensitive) == 0)
        what = RenamedValue::Name;
    else if (!abbreviationField_.isEmpty() && edit.field.compare(abbreviationField_, Qt::CaseInsensitive) == 0)
        what = RenamedValue::Abbreviation;
    else
        return;
    const int list = territorial_ ? ListFederations : list_;
    // The rename is asked from the value stored: a row renamed twice before it is stored renames
    // once, from what the other tables name.
    const QVariant stored = model_.isNewRow(edit.row) ? QVariant() : model_.originalValue(edit.row, edit.column);
    const QString oldValue = isNullValue(stored) ? QString() : stored.toString();
    const QString newValue = isNullValue(edit.value) ? QString() : edit.value.toString();
    const auto dropPending = [this, what] {
        pending_.removeIf([what](const RenameCascade& c) { return c.what == what; });
    };
    try {
        if (const auto refused = refusal(edit.row, edit.field, edit.oldValue, edit.value)) {
            Prompter::current().error(Texts::get(mltext::ListTitle), *refused);
            edit.cancel = true;
            return;
        }
        const std::optional<RenameCascade> cascade = planRename(model_.database(), list, what, oldValue, newValue);
        if (!cascade) {
            dropPending(); // back to the value stored: nothing follows
            return;
        }
        if (cascade->asks() &&
            Prompter::current().warningOkCancel(Texts::get(RenameCascade::questionTitle()), cascade->question(), Answer::Ok) !=
                Answer::Ok) {
            edit.cancel = true; // the old value stays, and nothing else changes
            return;
        }
        dropPending();
        pending_ << *cascade;
    } catch (const DbError&) {
        // The references cannot be read: the row's own edit goes on alone.
        reportFailure(QStringLiteral("GridCascades::checkCell"), FailureReport::LogOnly);
    }
}

std::optional<QString> GridCascades::refusal(int row, const QString& field, const QVariant& oldValue,
                                             const QVariant& value) const
{
    RenamedValue what;
    if (field.compare(nameField_, Qt::CaseInsensitive) == 0)
        what = RenamedValue::Name;
    else if (!abbreviationField_.isEmpty() && field.compare(abbreviationField_, Qt::CaseInsensitive) == 0)
        what = RenamedValue::Abbreviation;
    else
        return std::nullopt;
    // A name that reads as the entry without a value, in any language, would stand beside that
    // entry in every list that offers these rows.
    if (what == RenamedValue::Name && !isNullValue(value) && isNoValueName(value.toString()))
        return Texts::get(mltext::ReservedName);
    const qint64 key = model_.isNewRow(row) ? 0 : model_.rowKey(row);
    return renameRefusal(model_.database(), territorial_ ? ListFederations : list_, what,
                         isNullValue(oldValue) ? QString() : oldValue.toString(),
                         isNullValue(value) ? QString() : value.toString(), key);
}

GridCascades::DeleteOutcome GridCascades::deleteRows(const QList<int>& rows)
{
    DeleteOutcome out;
    if (rows.isEmpty())
        return out;
    const int first = rows.first();
    const Answer sure = Prompter::current().warningYesNo(Texts::get(deleteTitle()),
                                                         deleteConfirmation(territorial_ ? ListFederations : list_,
                                                                            static_cast<int>(rows.size()), name(first),
                                                                            isGroup(first)),
                                                         Answer::No);
    if (sure != Answer::Yes)
        return out;
    out.confirmed = true;
    // Every question first; then each row answered yes goes, with what it clears, in one write.
    QList<int> going;
    deleting_.clear();
    for (int r : rows) {
        if (model_.isNewRow(r)) {
            going << r;
            continue;
        }
        DeleteCascade cascade;
        try {
            cascade = planDelete(model_.database(), territorial_ ? ListFederations : list_,
                                 storedText(r, nameField_).trimmed(), storedText(r, abbreviationField_), isGroup(r),
                                 territorial_);
        } catch (const DbError&) {
            reportFailure(QStringLiteral("MnuEditarEsborrar"), FailureReport::LogOnly);
            out.result = GridResult{GridResult::Status::Failed, {}, DbErrorKind::Other};
            return out;
        }
        if (cascade.asks() &&
            Prompter::current().warningYesNo(Texts::get(deleteTitle()), cascade.question(), Answer::No) != Answer::Yes) {
            out.kept << r;
            continue;
        }
        deleting_.insert(model_.rowKey(r), cascade);
        going << r;
    }
    if (!going.isEmpty())
        out.result = model_.deleteRows(going);
    deleting_.clear();
    return out;
}

bool GridCascades::deleteCommand(RowCursor& cursor, Abandon abandon, bool typing)
{
    const int row = cursor.row();
    if (row >= 0 && (abandon == Abandon::NewRow ? model_.isNewRow(row) : typing || model_.isRowDirty(row))) {
        model_.revertRow(row); // the change being typed is abandoned
        return true;
    }
    QList<int> rows = cursor.selectionOrder();
    if (rows.isEmpty() && row >= 0)
        rows << row;
    if (rows.isEmpty())
        return false;
    const DeleteOutcome out = deleteRows(rows);
    if (!out.confirmed) {
        if (rows.size() == 1)
            cursor.deselectRow(rows.first());
        return false;
    }
    if (out.result.status == GridResult::Status::Failed)
        Prompter::current().error(Texts::get(mltext::DeleteTitle), Texts::get(mltext::NotDeleted));
    if (!out.kept.isEmpty())
        cursor.clearSelection();
    return true;
}

} // namespace kta
