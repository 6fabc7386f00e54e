/*
 * Gives the open list of a combo box a second column, drawn by an item delegate.
 * showAbbreviationColumn turns the two widths from twips into pixels, hands the delegate to the
 * box and widens the list to fit; the delegate then paints the name on the left and the text of
 * the entry's role data on the right.
 */
#include "app/abbreviation_list.h"

#include "common/units.h"

#include <QAbstractItemView>
#include <QColor>
#include <QComboBox>
#include <QPainter>
#include <QStyle>
#include <QStyledItemDelegate>
#include <algorithm>

namespace kta {

namespace {

// Draws an entry of the open list as two columns: the name as the list draws it, then the
// abbreviation in its grey column.
class AbbreviationColumn : public QStyledItemDelegate {
public:
    AbbreviationColumn(int nameWidth, int abbreviationWidth, int role, QObject* parent)
        : QStyledItemDelegate(parent), nameWidth_(nameWidth), abbreviationWidth_(abbreviationWidth), role_(role)
    {
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const QRect whole = option.rect;
        // QRect::right() is left + width - 1, hence the + 1: an entry from 0 to 199 with a 60
        // pixel column splits at 140. The max keeps the split inside an entry narrower than the
        // column, where the name gets no width.
        const int split = std::max(whole.left(), whole.right() + 1 - abbreviationWidth_);
        QStyleOptionViewItem name(option);
        name.rect = QRect(whole.left(), whole.top(), split - whole.left(), whole.height());
        QStyledItemDelegate::paint(painter, name, index);
        const QRect column(split, whole.top(), whole.right() + 1 - split, whole.height());
        painter->save();
        painter->fillRect(column, abbreviationBack());
        painter->setPen(abbreviationText());
        painter->setFont(option.font);
        painter->drawText(column.adjusted(3, 0, -3, 0), Qt::AlignVCenter | Qt::AlignLeft,
                          index.data(role_).toString());
        painter->restore();
    }

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QSize size = QStyledItemDelegate::sizeHint(option, index);
        // A long name widens the entry: a hint of 150 with widths of 120 and 60 gives 210.
        size.setWidth(std::max(size.width(), nameWidth_) + abbreviationWidth_);
        return size;
    }

private:
    int nameWidth_;
    int abbreviationWidth_;
    int role_;
};

} // namespace

void showAbbreviationColumn(QComboBox* box, int nameTwips, int abbreviationTwips, int role)
{
    const int name = twipsToPixels(nameTwips);
    const int abbreviation = twipsToPixels(abbreviationTwips);
    QAbstractItemView* list = box->view();
    // The box is the delegate's parent, so the delegate is deleted with it.
    box->setItemDelegate(new AbbreviationColumn(name, abbreviation, role, box));
    // The open list is at least as wide as its two columns, whatever the width of the box.
    list->setMinimumWidth(name + abbreviation + list->style()->pixelMetric(QStyle::PM_ScrollBarExtent) +
                          2 * list->frameWidth());
}

QColor abbreviationBack() { return QColor(128, 128, 128); }

QColor abbreviationText() { return QColor(255, 255, 255); }

} // namespace kta
