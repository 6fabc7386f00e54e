#include "input/label_follows.h"

#include <QEvent>
#include <QLabel>
#include <QPointer>

namespace kta {

namespace {

class Follower : public QObject {
public:
    Follower(QLabel* label, QWidget* box) : QObject(label), label_(label), box_(box)
    {
        box->installEventFilter(this);
        follow();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == box_ && event->type() == QEvent::EnabledChange)
            follow();
        return false;
    }

private:
    void follow()
    {
        if (box_)
            label_->setEnabled(box_->isEnabled());
    }

    QLabel* label_;
    QPointer<QWidget> box_;
};

} // namespace

void labelFollows(QLabel* label, QWidget* box)
{
    if (label && box)
        new Follower(label, box);
}

void labelFollows(QWidget* box)
{
    if (!box)
        return;
    for (QLabel* label : box->window()->findChildren<QLabel*>())
        if (label->buddy() == box)
            labelFollows(label, box);
}

} // namespace kta
