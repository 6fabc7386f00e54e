#include "input/number_choice.h"

#include "input/beep.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QElapsedTimer>
#include <QEvent>
#include <QKeyEvent>

namespace kta {

namespace {

class NumberChoice : public QObject {
public:
    explicit NumberChoice(QComboBox* box) : QObject(box), box_(box)
    {
        box->installEventFilter(this);
        box->view()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        // Keys only: a box being destroyed still hears of its focus going, and is no box by then.
        if (event->type() != QEvent::KeyPress || (watched != box_ && watched != box_->view()))
            return false;
        const auto* key = static_cast<QKeyEvent*>(event);
        const QString text = key->text();
        if (text.size() == 1 && text.at(0).isDigit() && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) {
            type(text.at(0));
            return true;
        }
        typed_.clear(); // any other key ends the number
        return false;
    }

private:
    void type(QChar digit)
    {
        if (!clock_.isValid() || clock_.elapsed() > QApplication::keyboardInputInterval())
            typed_.clear();
        clock_.start();
        typed_ += digit;
        // The entry of the number typed, else the first whose number begins with it.
        int entry = -1;
        for (int exact = 1; exact >= 0 && entry < 0; --exact)
            for (int i = 0; i < box_->count() && entry < 0; ++i) {
                const QString n = QString::number(box_->itemData(i).toInt());
                if (exact ? n == typed_ : n.startsWith(typed_))
                    entry = i;
            }
        if (entry < 0) {
            typed_.clear();
            beep();
            return;
        }
        if (!box_->view()->isVisible())
            box_->showPopup();
        box_->view()->setCurrentIndex(box_->model()->index(entry, box_->modelColumn()));
    }

    QComboBox* box_;
    QString typed_;
    QElapsedTimer clock_;
};

} // namespace

void chooseByNumberTyped(QComboBox* box)
{
    if (box)
        new NumberChoice(box);
}

} // namespace kta
