#pragma once
// What the grid models share: the roles they answer besides Qt's own, the columns (a field,
// a caption, a width, visibility, alignment, read-only), named style sets painted per cell,
// row or column, and the result of an operation on stored rows.

#include "common/database.h"

#include <QColor>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <functional>
#include <optional>

namespace kta {

// Data roles of the grid models, besides Qt's display, edit, alignment, colour and font roles.
enum GridRole {
    NullRole = Qt::UserRole + 1, // the cell is Null (an empty text is not)
    DirtyRole,                   // the cell differs from the stored value
    RowDirtyRole,                // the row has unposted changes, or is new
    NewRowRole,                  // the row is not stored yet
    RowKeyRole,                  // the stored row's key (qint64), 0 for a new row
    StyleRole,                   // the name of the cell's style set, empty for none
    // Header roles (horizontal header of a column).
    FieldRole,                   // the bound field's name
    WidthRole,                   // the width in pixels, 0 for the view's own
    VisibleRole,                 // the column is shown
};

struct GridColumn {
    QString field;   // the bound field; empty for a column whose values only the code sets
    QString caption;
    int width = 0;   // pixels; 0 leaves the view's own
    bool visible = true;
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    bool readOnly = false;
    bool emptyAsNull = false; // an empty text typed into the cell stores Null
};

// A named set of cell attributes; attributes left unset keep the view's own.
struct CellStyle {
    std::optional<QColor> foreground;
    std::optional<QColor> background;
    std::optional<bool> bold;
    std::optional<bool> underline;
};

// The style sets of one grid and where they are applied. A cell is painted with its own set,
// else its row's, else the one the styler computes, else its column's.
class GridStyles {
public:
    using Styler = std::function<QString(int row, int column)>;

    void define(const QString& name, const CellStyle& style) { styles_.insert(name, style); }
    bool isDefined(const QString& name) const { return styles_.contains(name); }
    // An empty name takes the set away.
    void setCell(int row, int column, const QString& name);
    void setRow(int row, const QString& name);
    void setColumn(int column, const QString& name);
    // The sets given to rows and cells (the models drop them when their rows are read again).
    void clearRowsAndCells();
    void setStyler(Styler styler) { styler_ = std::move(styler); }

    QString styleOf(int row, int column) const;
    // StyleRole and Qt's foreground, background and font roles; invalid for other roles.
    QVariant data(int row, int column, int role) const;

private:
    QHash<QString, CellStyle> styles_;
    QHash<QPair<int, int>, QString> cells_;
    QHash<int, QString> rows_;
    QHash<int, QString> columns_;
    Styler styler_;
};

// The outcome of posting, deleting or reading rows.
struct GridResult {
    enum class Status { Done, Nothing, Refused, Failed };
    Status status = Status::Nothing;
    QString message;                    // the refusal to show, or the engine's error
    DbErrorKind error = DbErrorKind::Other;
    bool ok() const { return status == Status::Done || status == Status::Nothing; }
};

// The headerData answers of a list of columns.
QVariant gridHeaderData(const QList<GridColumn>& columns, int section, Qt::Orientation orientation, int role);

} // namespace kta
