#pragma once
// The model of a list that does not edit: rows read into memory (by any query of the code)
// shown in columns defined by field, with the grid models' roles and style sets.

#include "common/database.h"
#include "common/grid_columns.h"

#include <QAbstractTableModel>
#include <vector>

namespace kta {

class RowListModel : public QAbstractTableModel {
    Q_OBJECT
public:
    explicit RowListModel(QList<GridColumn> columns, QObject* parent = nullptr);

    // Shows these rows in place of the ones shown.
    void setRows(std::vector<Row> rows);
    // Reads the rows of a query with its bound values; on failure the rows shown stay.
    GridResult load(Database& db, const QString& sql, const QVariantList& values = {});

    const Row& row(int row) const { return rows_.at(static_cast<size_t>(row)); }
    QVariant value(int row, int column) const;
    QVariant value(int row, const QString& field) const { return this->row(row).value(field); }
    int columnOf(const QString& field) const;
    // The first row whose cell of the column holds the value (compared as stored values).
    int findRow(int column, const QVariant& value) const;

    const QList<GridColumn>& gridColumns() const { return columns_; }
    void setColumnVisible(int column, bool visible);
    void setColumnCaption(int column, const QString& caption);

    GridStyles& styles() { return styles_; }

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;

private:
    QList<GridColumn> columns_;
    std::vector<Row> rows_;
    GridStyles styles_;
};

} // namespace kta
