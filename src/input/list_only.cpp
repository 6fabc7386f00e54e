#include "input/list_only.h"

#include "input/typing.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>

namespace kta {

namespace {

class ListOnly : public QObject {
public:
    ListOnly(QComboBox* box, bool closedToo) : QObject(box), box_(box)
    {
        if (closedToo)
            box->installEventFilter(this);
        // Installed after the list's own container: this sees the keys of the dropped list first.
        box->view()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::KeyPress && event->type() != QEvent::KeyRelease)
            return false;
        const auto* key = static_cast<const QKeyEvent*>(event);
        if (watched == box_)
            return key->key() != Qt::Key_Space && isTypingKey(key); // Space drops the closed list
        // In the dropped list Space, too, would look an entry up by its blank.
        return watched == box_->view() && isTypingKey(key);
    }

private:
    QComboBox* box_;
};

} // namespace

void pickFromListOnly(QComboBox* box)
{
    if (box)
        new ListOnly(box, true);
}

void pickFromDroppedListOnly(QComboBox* box)
{
    if (box)
        new ListOnly(box, false);
}

} // namespace kta
