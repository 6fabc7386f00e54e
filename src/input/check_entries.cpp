#include "input/check_entries.h"

#include "input/every_press.h"
#include "input/grid_cursor.h"

#include <QAbstractItemView>
#include <QEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPersistentModelIndex>

namespace kta {

namespace {

// The cell of the line holding the tick box (the first that has one).
QModelIndex tickCell(const QModelIndex& index)
{
    if (!index.isValid())
        return {};
    const QAbstractItemModel* model = index.model();
    for (int c = 0; c < model->columnCount(index.parent()); ++c) {
        const QModelIndex cell = index.siblingAtColumn(c);
        if (cell.flags() & Qt::ItemIsUserCheckable)
            return cell;
    }
    return {};
}

Qt::CheckState tickOf(const QModelIndex& cell)
{
    return static_cast<Qt::CheckState>(cell.data(Qt::CheckStateRole).toInt());
}

void toggle(const QModelIndex& cell)
{
    if (!cell.isValid() || !(cell.flags() & Qt::ItemIsEnabled))
        return;
    auto* model = const_cast<QAbstractItemModel*>(cell.model());
    model->setData(cell, static_cast<int>(tickOf(cell) == Qt::Checked ? Qt::Unchecked : Qt::Checked), Qt::CheckStateRole);
}

class EntriesToggle : public QObject {
public:
    EntriesToggle(QAbstractItemView* list, bool enter)
        : QObject(list), list_(list), viewport_(list->viewport()), enter_(enter)
    {
        list->installEventFilter(this);
        viewport_->installEventFilter(this);
        // A quick second click is a click: it toggles the entry again (a double click means
        // nothing in a check list).
        everyPressCounts(viewport_);
        // A click on the small box makes its entry the current one, as a click on its text does:
        // Space and the arrows go on from the entry just ticked.
        clickedTicksTakeCursor(list);
        // Qt ticks an entry whose small box was clicked before it tells of the click: the click
        // toggles the entry only when its tick is still as it was when the button came up.
        connect(list, &QAbstractItemView::clicked, this, [this](const QModelIndex& index) {
            const QModelIndex cell = tickCell(index);
            const bool untouched = cell.isValid() && cell == released_ && tickOf(cell) == releasedState_;
            released_ = QPersistentModelIndex();
            if (untouched)
                toggle(cell);
        });
    }

protected:
    // The list is asked nothing before the event is known to be one of its own: while the list
    // is destroyed, its viewport still sends events through here.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == viewport_ && event->type() == QEvent::MouseButtonRelease) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            released_ = mouse->button() == Qt::LeftButton ? tickCell(list_->indexAt(mouse->position().toPoint()))
                                                          : QModelIndex();
            if (released_.isValid())
                releasedState_ = tickOf(released_);
            return false;
        }
        if (watched != list_ || event->type() != QEvent::KeyPress)
            return false;
        const auto* press = static_cast<QKeyEvent*>(event);
        const int key = press->key();
        if ((key == Qt::Key_Space || key == Qt::Key_Select) &&
            !(press->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))) {
            // Space ticks or clears the current entry from any column of its line: Qt toggles an
            // entry only while its small box is the current cell, and a click on the entry's
            // text leaves the text's column current for every entry the arrows reach next.
            const QModelIndex current = list_->currentIndex();
            const QModelIndex cell = tickCell(current);
            if (!cell.isValid() || cell == current)
                return false;
            toggle(cell);
            return true;
        }
        if (!enter_ || (key != Qt::Key_Return && key != Qt::Key_Enter))
            return false;
        toggle(tickCell(list_->currentIndex()));
        return true;
    }

private:
    QAbstractItemView* list_;
    QWidget* viewport_;
    bool enter_;
    QPersistentModelIndex released_;
    Qt::CheckState releasedState_ = Qt::Unchecked;
};

} // namespace

void entriesToggleByClick(QAbstractItemView* list)
{
    new EntriesToggle(list, false);
}

void entriesToggleByClickAndEnter(QAbstractItemView* list)
{
    new EntriesToggle(list, true);
}

} // namespace kta
