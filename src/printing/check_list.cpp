#include "printing/check_list.h"

#include "common/texts.h"
#include "printing/printing_texts.h"

#include <QEvent>
#include <QKeyEvent>
#include <QListWidget>
#include <QMouseEvent>

namespace kta::print {

namespace {

void toggle(QListWidgetItem* item)
{
    item->setCheckState(item->checkState() == Qt::Checked ? Qt::Unchecked : Qt::Checked);
}

class EntriesToggle : public QObject {
public:
    explicit EntriesToggle(QListWidget* list) : QObject(list), list_(list), viewport_(list->viewport())
    {
        list->installEventFilter(this);
        viewport_->installEventFilter(this);
        // Qt ticks an entry whose small box was clicked before it tells of the click: the click
        // toggles the entry only when its tick is still as it was when the button came up.
        connect(list, &QListWidget::itemClicked, this, [this](QListWidgetItem* item) {
            const bool untouched = item == released_ && item->checkState() == releasedState_;
            released_ = nullptr;
            if (untouched && (item->flags() & Qt::ItemIsUserCheckable) && (item->flags() & Qt::ItemIsEnabled))
                toggle(item);
        });
    }

protected:
    // The list is asked nothing before the event is known to be one of its own: while the list
    // is destroyed, its viewport still sends events through here.
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == viewport_ && event->type() == QEvent::MouseButtonRelease) {
            const auto* mouse = static_cast<QMouseEvent*>(event);
            released_ = mouse->button() == Qt::LeftButton ? list_->itemAt(mouse->position().toPoint()) : nullptr;
            if (released_)
                releasedState_ = released_->checkState();
            return false;
        }
        if (watched != list_ || event->type() != QEvent::KeyPress)
            return false;
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key != Qt::Key_Return && key != Qt::Key_Enter)
            return false;
        if (QListWidgetItem* item = list_->currentItem())
            toggle(item);
        return true;
    }

private:
    QListWidget* list_;
    QWidget* viewport_;
    QListWidgetItem* released_ = nullptr;
    Qt::CheckState releasedState_ = Qt::Unchecked;
};

} // namespace

SelectAllButton::SelectAllButton(QWidget* parent) : QPushButton(parent)
{
    setAutoDefault(false);
    offerClearing(true);
}

void SelectAllButton::offerClearing(bool clears)
{
    clears_ = clears;
    setText(clears ? Texts::get(printText::NoneWord) + QStringLiteral(" &") + Texts::get(printText::SelectedWord)
                   : QStringLiteral("&") + Texts::get(printText::Select) + QLatin1Char(' ') + Texts::get(printText::AllWord));
}

void entriesToggleByClickAndEnter(QListWidget* list)
{
    new EntriesToggle(list);
}

void backToFirstEntry(QListWidget* list)
{
    if (list->count() > 0)
        list->setCurrentRow(0);
    list->setFocus();
}

} // namespace kta::print
