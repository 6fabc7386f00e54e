#include "input/cell_lists.h"

#include <QAbstractItemDelegate>
#include <QAbstractItemView>
#include <QComboBox>
#include <QPointer>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <utility>

namespace kta::cellLists {

namespace {

class DroppedListKeys : public QObject {
public:
    explicit DroppedListKeys(QComboBox* box) : QObject(box), box_(box) { box->view()->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress)
            return QObject::eventFilter(watched, event);
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() != Qt::Key_Tab && key->key() != Qt::Key_Backtab)
            return QObject::eventFilter(watched, event);
        const QModelIndex highlighted = box_->view()->currentIndex();
        if (highlighted.isValid()) {
            box_->setCurrentIndex(highlighted.row());
            if (box_->isEditable())
                box_->setEditText(box_->itemText(highlighted.row()));
        }
        box_->hidePopup();
        QKeyEvent leave(QEvent::KeyPress, key->key(), key->modifiers(), key->text());
        QCoreApplication::sendEvent(box_, &leave);
        return true;
    }

private:
    QComboBox* box_;
};

// Tells a pick from the dropped list from the other ways the box's entry is activated (the keys
// and the wheel of the closed box): the list closes just before the box emits the activation of
// the entry picked there.
class PickTaker : public QObject {
public:
    PickTaker(QComboBox* box, std::function<void()> take)
        : QObject(box), list_(box->view()->window()), take_(std::move(take))
    {
        list_->installEventFilter(this);
        box->installEventFilter(this);
        connect(box, &QComboBox::activated, this, [this] {
            if (std::exchange(listClosed_, false))
                take_();
        });
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::Hide:
            if (watched == list_)
                listClosed_ = true;
            break;
        case QEvent::Show:
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
        case QEvent::Wheel:
            // The list dropped again, or the closed box used: what it activates is no pick.
            listClosed_ = false;
            break;
        default: break;
        }
        return false;
    }

private:
    QWidget* list_;
    std::function<void()> take_;
    bool listClosed_ = false;
};

} // namespace

void passTabs(QComboBox* box)
{
    if (box)
        new DroppedListKeys(box);
}

void storeEachPick(QComboBox* box, QAbstractItemDelegate* delegate)
{
    QPointer<QAbstractItemDelegate> stores(delegate);
    storeEachPick(box, [box, stores] {
        if (!stores)
            return;
        emit stores->commitData(box);
        emit stores->closeEditor(box, QAbstractItemDelegate::NoHint);
    });
}

void storeEachPick(QComboBox* box, std::function<void()> take)
{
    if (box && take)
        new PickTaker(box, std::move(take));
}

} // namespace kta::cellLists
