#include "common/row_list_model.h"

#include "common/row_table.h"

namespace kta {

RowListModel::RowListModel(QList<GridColumn> columns, QObject* parent)
    : QAbstractTableModel(parent), columns_(std::move(columns))
{
}

void RowListModel::setRows(std::vector<Row> rows)
{
    beginResetModel();
    rows_ = std::move(rows);
    styles_.clearRowsAndCells();
    endResetModel();
}

GridResult RowListModel::load(Database& db, const QString& sql, const QVariantList& values)
{
    try {
        setRows(db.select(sql, values));
        return {GridResult::Status::Done, {}, DbErrorKind::Other};
    } catch (const DbError& e) {
        return {GridResult::Status::Failed, e.message(), e.kind()};
    }
}

QVariant RowListModel::value(int row, int column) const
{
    if (row < 0 || row >= rowCount() || column < 0 || column >= columnCount() || columns_[column].field.isEmpty())
        return {};
    return rows_[static_cast<size_t>(row)].value(columns_[column].field);
}

int RowListModel::columnOf(const QString& field) const
{
    for (int c = 0; c < columns_.size(); ++c)
        if (!field.isEmpty() && columns_[c].field.compare(field, Qt::CaseInsensitive) == 0)
            return c;
    return -1;
}

int RowListModel::findRow(int column, const QVariant& value) const
{
    for (int r = 0; r < rowCount(); ++r)
        if (sameValue(this->value(r, column), value))
            return r;
    return -1;
}

void RowListModel::setColumnVisible(int column, bool visible)
{
    if (column < 0 || column >= columns_.size())
        return;
    columns_[column].visible = visible;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

void RowListModel::setColumnCaption(int column, const QString& caption)
{
    if (column < 0 || column >= columns_.size())
        return;
    columns_[column].caption = caption;
    emit headerDataChanged(Qt::Horizontal, column, column);
}

int RowListModel::rowCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int RowListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : static_cast<int>(columns_.size());
}

QVariant RowListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= columnCount())
        return {};
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole: {
        const QVariant v = value(index.row(), index.column());
        return isNullValue(v) ? QVariant() : v;
    }
    case Qt::TextAlignmentRole:
        return static_cast<int>(columns_[index.column()].alignment.toInt());
    case NullRole:
        return isNullValue(value(index.row(), index.column()));
    default:
        return styles_.data(index.row(), index.column(), role);
    }
}

QVariant RowListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    const QVariant v = gridHeaderData(columns_, section, orientation, role);
    return v.isValid() ? v : QAbstractTableModel::headerData(section, orientation, role);
}

} // namespace kta
