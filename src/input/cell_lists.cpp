#include "input/cell_lists.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>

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

} // namespace

void passTabs(QComboBox* box)
{
    if (box)
        new DroppedListKeys(box);
}

} // namespace kta::cellLists
