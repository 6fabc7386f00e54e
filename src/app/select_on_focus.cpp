#include "app/select_on_focus.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>

namespace kta {

namespace {

// Set on a box while the click that gave it the focus is not over.
const char* const clickedIn = "focusClickPending";

QLineEdit* lineOf(QObject* box)
{
    if (auto* list = qobject_cast<QComboBox*>(box))
        return list->lineEdit();
    return qobject_cast<QLineEdit*>(box);
}

class SelectOnFocus : public QObject {
public:
    explicit SelectOnFocus(QObject* box) : QObject(box), box_(box) {}

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        // A list's line reports the click's end for its list.
        selectOnFocusEvent(box_, event);
        return false;
    }

private:
    QObject* box_;
};

} // namespace

void selectOnFocusEvent(QObject* box, QEvent* event)
{
    QLineEdit* line = lineOf(box);
    if (!line)
        return;
    switch (event->type()) {
    case QEvent::FocusIn:
        line->selectAll();
        // The click that gives the focus puts the caret where it is pressed: the text is
        // selected again as the click ends (a stretch dragged over stays chosen).
        box->setProperty(clickedIn, static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason);
        break;
    case QEvent::MouseButtonRelease:
        if (box->property(clickedIn).toBool()) {
            box->setProperty(clickedIn, false);
            if (!line->hasSelectedText())
                line->selectAll();
        }
        break;
    case QEvent::FocusOut:
        box->setProperty(clickedIn, false);
        break;
    default:
        break;
    }
}

void selectAllOnFocus(QWidget* box)
{
    static const char* const marked = "selectsAllOnFocus";
    if (!box || box->property(marked).toBool())
        return;
    box->setProperty(marked, true);
    auto* filter = new SelectOnFocus(box);
    box->installEventFilter(filter);
    // A list's line takes the clicks.
    if (auto* list = qobject_cast<QComboBox*>(box); list && list->lineEdit())
        list->lineEdit()->installEventFilter(filter);
}

} // namespace kta
