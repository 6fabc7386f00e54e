#include "app/select_on_focus.h"

#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>

namespace kta {

namespace {

QLineEdit* lineOf(QObject* box)
{
    if (auto* list = qobject_cast<QComboBox*>(box))
        return list->lineEdit();
    return qobject_cast<QLineEdit*>(box);
}

class SelectOnFocus : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::FocusIn:
            if (QLineEdit* line = lineOf(watched)) {
                line->selectAll();
                // The click that gives the focus puts the caret where it is pressed: the text is
                // selected again as the click ends (a stretch dragged over stays chosen).
                clicked_ = static_cast<QFocusEvent*>(event)->reason() == Qt::MouseFocusReason;
            }
            break;
        case QEvent::MouseButtonRelease:
            if (clicked_) {
                clicked_ = false;
                if (QLineEdit* line = lineOf(watched); line && !line->hasSelectedText())
                    line->selectAll();
            }
            break;
        case QEvent::FocusOut:
            clicked_ = false;
            break;
        default:
            break;
        }
        return false;
    }

private:
    bool clicked_ = false;
};

} // namespace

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
