#include "formats/box_keys.h"

#include "app/beep.h"
#include "app/dialog_keys.h"
#include "app/typed_ahead.h"
#include "formats/format_sheet.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace kta::formats {

namespace {

bool isEnter(const QKeyEvent* e) { return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter; }

} // namespace

// The millimetre and rows boxes: the keys they take, Enter to the next field, the whole text
// selected on entry.
bool BoxKeys::eventFilter(QObject* watched, QEvent* event)
{
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (!box)
        return false;
    if (event->type() == QEvent::FocusIn) {
        selectWholeText(box, static_cast<QFocusEvent*>(event));
        return false;
    }
    if (event->type() != QEvent::KeyPress)
        return false;
    auto* k = static_cast<QKeyEvent*>(event);
    if (isEnter(k)) {
        emit box->editingFinished();
        moveToNextField(box);
        return true;
    }
    switch (k->key()) {
    case Qt::Key_Backspace:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Left:
    case Qt::Key_Right:
    case Qt::Key_Home:
    case Qt::Key_End:
    case Qt::Key_Escape: // the window's own key: it closes the window
        return false;
    default: break;
    }
    const QString s = k->text();
    if (s.size() == 1 && millimetreKey(s[0])) {
        if (s[0] == QLatin1Char('.')) {
            box->insert(QStringLiteral(","));
            return true;
        }
        return false;
    }
    kta::beep();
    return true;
}

} // namespace kta::formats
