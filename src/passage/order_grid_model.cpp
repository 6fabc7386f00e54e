/*
 * Presents the editor's rows to a Qt view as a flat, read-only table of seven columns. The model
 * keeps no copy: counts, texts and styles are read from the editor at each request, so the editor
 * must outlive it, and refresh() must follow changes to the rows.
 */
#include "passage/order_grid_model.h"

#include "common/texts.h"
#include "passage/order_editor.h"
#include "passage/passage_texts.h"

#include <QBrush>
#include <QFont>

namespace kta {

OrderGridModel::OrderGridModel(OrderEditor& editor, QObject* parent) : QAbstractTableModel(parent), editor_(editor) {}

void OrderGridModel::refresh()
{
    // A full reset makes attached views drop their selection and current index, so a caller that
    // needs them must set them again.
    beginResetModel();
    endResetModel();
}

int OrderGridModel::rowCount(const QModelIndex& parent) const
{
    // A valid parent is a cell, and cells have no children in a table.
    return parent.isValid() ? 0 : editor_.rowCount();
}

int OrderGridModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 7;
}

QVariant OrderGridModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= editor_.rowCount())
        return {};
    const OrderRow& row = editor_.row(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return orderCells(row).value(index.column());
    case Qt::BackgroundRole:
        switch (row.kind) {
        case OrderRowKind::Subdivision:
            return QBrush(QColor(255, 192, 128));
        case OrderRowKind::Rotation:
            return QBrush(QColor(128, 128, 128));
        case OrderRowKind::List:
            return QBrush(QColor(192, 192, 192));
        default:
            return {};
        }
    case Qt::ForegroundRole:
        // Rotation is tested before the general header case, which would otherwise paint its text
        // black on the grey band.
        if (row.kind == OrderRowKind::Rotation)
            return QBrush(Qt::white);
        if (row.isHeader())
            return QBrush(Qt::black);
        return {};
    case Qt::FontRole:
        if (row.isHeader()) {
            QFont f;
            f.setBold(true);
            return f;
        }
        return {};
    default:
        return {};
    }
}

QVariant OrderGridModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation != Qt::Horizontal || role != Qt::DisplayRole)
        return {};
    // Same order as the cells filled by orderCells. The static array holds text ids, not words, so
    // captions still follow a language change.
    static const int captions[] = {ptx::Subdivision, ptx::Apparatuses, ptx::NumberShort, ptx::Gymnast, ptx::Team,
                                   ptx::CategoryWord, ptx::GroupWord};
    return section >= 0 && section < 7 ? Texts::get(captions[section]) : QVariant();
}

} // namespace kta
