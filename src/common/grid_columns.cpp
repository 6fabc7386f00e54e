/*
 * Keeps style names for the cells, rows and columns of a grid and answers a view's role queries
 * from them, next to the header data of the columns. The setters store names only: styleOf picks
 * the name that applies, and data looks it up in styles_ for a colour or a font. A changed style
 * definition therefore counts from the next query on, without setting the names again.
 */
#include "common/grid_columns.h"

#include <QBrush>
#include <QFont>

namespace kta {

namespace {

template <typename Key>
void setOrTake(QHash<Key, QString>& hash, const Key& key, const QString& name)
{
    // An empty name removes the entry instead of storing it, so the next level in styleOf applies
    // again.
    if (name.isEmpty())
        hash.remove(key);
    else
        hash.insert(key, name);
}

} // namespace

void GridStyles::setCell(int row, int column, const QString& name) { setOrTake(cells_, qMakePair(row, column), name); }

void GridStyles::setRow(int row, const QString& name) { setOrTake(rows_, row, name); }

void GridStyles::setColumn(int column, const QString& name) { setOrTake(columns_, column, name); }

void GridStyles::clearRowsAndCells()
{
    cells_.clear();
    rows_.clear();
}

// The first match wins: cell, row, computed style, column. With cell (2, 3) set to "a" and row 2
// to "b", (2, 3) gives "a" and (2, 4) gives "b".
QString GridStyles::styleOf(int row, int column) const
{
    if (const auto it = cells_.find(qMakePair(row, column)); it != cells_.end())
        return *it;
    if (const auto it = rows_.find(row); it != rows_.end())
        return *it;
    if (styler_) {
        const QString computed = styler_(row, column);
        if (!computed.isEmpty())
            return computed;
    }
    return columns_.value(column);
}

QVariant GridStyles::data(int row, int column, int role) const
{
    // Other roles leave before any lookup, so styler_ is not run for them.
    if (role != StyleRole && role != Qt::ForegroundRole && role != Qt::BackgroundRole && role != Qt::FontRole)
        return {};
    const QString name = styleOf(row, column);
    if (role == StyleRole)
        return name;
    const auto it = styles_.find(name);
    if (name.isEmpty() || it == styles_.end())
        return {};
    const CellStyle& s = *it;
    switch (role) {
    case Qt::ForegroundRole:
        return s.foreground ? QVariant(QBrush(*s.foreground)) : QVariant();
    case Qt::BackgroundRole:
        return s.background ? QVariant(QBrush(*s.background)) : QVariant();
    default: {
        // Unset and false differ: a style with bold set to false still returns a font, which turns
        // bold off, while an unset one leaves the view's font alone.
        if (!s.bold && !s.underline)
            return {};
        QFont font; // only the attributes set here are resolved over the view's font
        if (s.bold)
            font.setBold(*s.bold);
        if (s.underline)
            font.setUnderline(*s.underline);
        return font;
    }
    }
}

QVariant gridHeaderData(const QList<GridColumn>& columns, int section, Qt::Orientation orientation, int role)
{
    if (orientation != Qt::Horizontal || section < 0 || section >= columns.size())
        return {};
    const GridColumn& c = columns.at(section);
    switch (role) {
    case Qt::DisplayRole:
        return c.caption;
    case Qt::TextAlignmentRole:
        return static_cast<int>(c.alignment.toInt());
    case FieldRole:
        return c.field;
    case WidthRole:
        return c.width;
    case VisibleRole:
        return c.visible;
    default:
        return {};
    }
}

} // namespace kta
