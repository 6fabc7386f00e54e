/*
 * Presents one page of a list as a read-only table model, with style names, colours and flag
 * pictures for its cells. data() turns a view row into a list row by adding the page's top, asks
 * cellStyle for the style name and lets styleTextColour turn that into a colour. Flags come from a
 * FlagCache that the model only points to. The setters reset the model so that views read it
 * again; setList also goes back to the first row, so a page or highlight has to be set after it.
 */
#include "display/list_model.h"

#include "common/score.h"
#include "display/performance_source.h"

#include <QImage>
#include <QPainter>

namespace kta {

// The row counts from the start of the list, not of the page. The flag column is tested first,
// then the position cell; places outside 1 to 3 fall through to the ordinary styles. A position
// cell of "2" on the highlighted row gives "RanSegonF".
QString cellStyle(const DisplayList& list, int row, int column, bool highlighted)
{
    if (row < 0 || row >= static_cast<int>(list.rows.size()))
        return {};
    const ListRow& r = list.rows[static_cast<std::size_t>(row)];
    if (column == list.flagColumn()) {
        const QString code = r.flag.trimmed().toUpper();
        return code.isEmpty() ? QStringLiteral("NoFed") : code;
    }
    if (column == list.labelColumn()) {
        const char* places[3] = {"RanPrimer", "RanSegon", "RanTercer"};
        const int n = valWhole(r.cells[0]);
        if (n >= 1 && n <= 3)
            return QString::fromLatin1(places[n - 1]) + (highlighted ? QStringLiteral("F") : QString());
    }
    // In a start list the highlighted row keeps the plain style name; it stands out only by the
    // background that data() gives.
    if (list.kind == DisplayListKind::StartList)
        return QStringLiteral("NoNagreta");
    return highlighted ? QStringLiteral("SiNagreta") : QStringLiteral("NoNagreta");
}

// Comparing the beginning lets the highlighted variants ending in "F" share the colour of their
// place. Flag codes are in upper case, so they cannot match these mixed-case names.
std::optional<QColor> styleTextColour(const QString& style, const QColor& listColour)
{
    if (style.startsWith(QLatin1String("RanPrimer")))
        return QColor(255, 255, 0);
    if (style.startsWith(QLatin1String("RanSegon")))
        return QColor(255, 255, 255);
    if (style.startsWith(QLatin1String("RanTercer")))
        return QColor(255, 0, 0);
    if (style == QLatin1String("NoNagreta") || style == QLatin1String("SiNagreta"))
        return listColour;
    return std::nullopt;
}

// --- Flags ---

bool FlagCache::setSize(const QSize& size)
{
    if (size == size_)
        return false;
    size_ = size;
    // The pictures are already scaled to the old size, so they cannot be reused.
    pictures_.clear();
    return true;
}

bool FlagCache::setBackground(const QColor& background)
{
    if (background == background_)
        return false;
    // The background is painted into the pictures, so a new colour makes them outdated as well.
    background_ = background;
    pictures_.clear();
    return true;
}

// Upper case and trimming make " esp" and "ESP" share one entry. A failed lookup is stored too, as
// a null picture, so a missing file is not searched for again until the size or background
// changes.
QPixmap FlagCache::flag(const QString& code)
{
    const QString key = code.trimmed().toUpper();
    if (key.isEmpty() || size_.isEmpty())
        return {};
    if (const auto it = pictures_.constFind(key); it != pictures_.constEnd())
        return *it;
    QPixmap scaled;
    const QString file = flagFile(code);
    if (!file.isEmpty()) {
        const QImage source(file);
        if (!source.isNull()) {
            // Drawn to fill the flag box over the list's background.
            QImage box(size_, QImage::Format_RGB32);
            box.fill(background_.isValid() ? background_ : QColor(Qt::black));
            QPainter p(&box);
            p.setRenderHint(QPainter::SmoothPixmapTransform);
            // The source is stretched to the whole box without keeping its proportions. Its
            // transparent parts show the background, since the box has no alpha channel.
            p.drawImage(QRect(QPoint(0, 0), size_), source);
            p.end();
            scaled = QPixmap::fromImage(box);
            // Counts only pictures really made, not failed lookups, and is not set back when the
            // cache is emptied.
            ++made_;
        }
    }
    pictures_.insert(key, scaled);
    return scaled;
}

// --- The model ---

ListModel::ListModel(QObject* parent) : QAbstractTableModel(parent) {}

void ListModel::reset()
{
    beginResetModel();
    endResetModel();
}

// A null list is allowed and gives an empty table. The page length stays as it was, while the old
// top and highlight would point into the previous list and are dropped.
void ListModel::setList(std::shared_ptr<const DisplayList> list)
{
    beginResetModel();
    list_ = std::move(list);
    top_ = 0;
    highlighted_ = -1;
    endResetModel();
}

// Only the lower limits are applied here; a top past the end of the list is dealt with by
// rowCount.
void ListModel::setPage(int top, int count)
{
    beginResetModel();
    top_ = std::max(0, top);
    count_ = std::max(1, count);
    endResetModel();
}

// The row is counted in the whole list, so the highlight stays with its entry when the page turns.
// An unchanged row returns early and spares the views a reset.
void ListModel::setHighlighted(int row)
{
    if (row == highlighted_)
        return;
    highlighted_ = row;
    reset();
}

void ListModel::setLook(const QFont& font, const QColor& text, const QColor& background)
{
    font_ = font;
    text_ = text;
    background_ = background;
    reset();
}

// The model does not own the cache, which must outlive its use here. A change inside the cache
// does not notify the model.
void ListModel::setFlags(FlagCache* cache, bool shown)
{
    flags_ = cache;
    flagsShown_ = shown;
    reset();
}

int ListModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid() || !list_)
        return 0;
    const int total = static_cast<int>(list_->rows.size());
    // With 20 rows, a top of 14 and a count of 7, the last page has 6 rows; a top of 21 gives -1,
    // which is raised to 0.
    return std::clamp(total - top_, 0, count_);
}

int ListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ListColumns;
}

QVariant ListModel::data(const QModelIndex& index, int role) const
{
    if (!list_ || !index.isValid())
        return {};
    // With top_ at 7, view row 2 is list row 9.
    const int row = top_ + index.row();
    const int column = index.column();
    if (row >= static_cast<int>(list_->rows.size()))
        return {};
    const ListRow& r = list_->rows[static_cast<std::size_t>(row)];
    const bool highlighted = row == highlighted_;
    switch (role) {
    case Qt::DisplayRole:
        // The flag cell returns no text, since its content is the picture given under
        // DecorationRole.
        return column == list_->flagColumn() ? QVariant() : QVariant(r.cells[static_cast<std::size_t>(column)]);
    case StyleRole:
        return cellStyle(*list_, row, column, highlighted);
    case Qt::ForegroundRole:
        // A flag style has no text colour; the empty value leaves the choice to the view.
        if (const auto c = styleTextColour(cellStyle(*list_, row, column, highlighted), text_))
            return *c;
        return {};
    case Qt::BackgroundRole:
        // The row of the gymnast on the scoreboard stands out as the grid's current row.
        return highlighted ? background_.lighter(170) : background_;
    case Qt::FontRole:
        return font_;
    case Qt::TextAlignmentRole: {
        // Columns 0 and 6 are right-aligned except in a start list, and column 3 as well in a team
        // list.
        const bool right = list_->kind != DisplayListKind::StartList &&
                           (column == 0 || column == 6 || (list_->kind == DisplayListKind::Teams && column == 3));
        return QVariant::fromValue(Qt::AlignVCenter | (right ? Qt::AlignRight : Qt::AlignLeft));
    }
    case Qt::DecorationRole:
        // The cache is asked only when flags are switched on, a cache is set and the row has a
        // code; a null picture ends in an empty value.
        if (column == list_->flagColumn() && flagsShown_ && flags_ && !r.flag.trimmed().isEmpty()) {
            const QPixmap p = flags_->flag(r.flag);
            if (!p.isNull())
                return p;
        }
        return {};
    default:
        return {};
    }
}

} // namespace kta
