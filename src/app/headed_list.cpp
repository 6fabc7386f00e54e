#include "app/headed_list.h"

#include "common/units.h"

#include <QComboBox>
#include <QHeaderView>
#include <QListView>
#include <QStandardItemModel>

namespace kta {

namespace {

// A list with its headings in the margin above its entries (as a table keeps its column
// headings), where the drop-down counts them in the height of its open list.
class HeadedListView : public QListView {
public:
    HeadedListView(const QStringList& headings, int lastColumnWidth)
    {
        setObjectName(QStringLiteral("HeadedList"));
        header_ = new QHeaderView(Qt::Horizontal, this);
        header_->setObjectName(QStringLiteral("ListHeadings"));
        auto* names = new QStandardItemModel(0, static_cast<int>(headings.size()), header_);
        names->setHorizontalHeaderLabels(headings);
        header_->setModel(names);
        header_->setSectionsClickable(false);
        header_->setHighlightSections(false);
        header_->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
        header_->setFocusPolicy(Qt::NoFocus);
        header_->setSectionResizeMode(QHeaderView::Fixed);
        if (headings.size() > 1) {
            header_->setSectionResizeMode(0, QHeaderView::Stretch);
            header_->resizeSection(static_cast<int>(headings.size()) - 1, lastColumnWidth);
        } else {
            header_->setStretchLastSection(true);
        }
    }

protected:
    void updateGeometries() override
    {
        QListView::updateGeometries();
        const int height = header_->sizeHint().height();
        if (viewportMargins().top() != height)
            setViewportMargins(0, height, 0, 0);
        const QRect inside = viewport()->geometry();
        header_->setGeometry(inside.left(), inside.top() - height, inside.width(), height);
    }

private:
    QHeaderView* header_ = nullptr;
};

} // namespace

void headDroppedList(QComboBox* box, const QStringList& headings, int lastColumnTwips)
{
    if (!box || headings.isEmpty())
        return;
    box->setView(new HeadedListView(headings, twipsToPixels(lastColumnTwips)));
}

} // namespace kta
