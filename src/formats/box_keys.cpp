#include "formats/box_keys.h"

#include "input/dialog_keys.h"
#include "input/typed_ahead.h"
#include "formats/format_sheet.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLineEdit>

namespace kta::formats {

namespace {

bool isEnter(const QKeyEvent* e) { return e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter; }

} // namespace

void BoxKeys::watch(QLineEdit* box)
{
    box->installEventFilter(this);
    LimitedBox::install(box, judge);
}

KeyVerdict BoxKeys::judge(QChar key, const QString&)
{
    if (key.isNull() || key == QLatin1Char('\b'))
        return KeyVerdict::take(key);
    if (millimetreKey(key))
        return KeyVerdict::take(key == QLatin1Char('.') ? QLatin1Char(',') : key);
    return KeyVerdict::beep();
}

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
    // Copying, selecting all and the like; a paste or a cut is judged before it gets here.
    if (k->modifiers() & (Qt::ControlModifier | Qt::MetaModifier))
        return false;
    // A key that types no character (Insert, Delete, the function keys) is no key of this rule.
    const QString s = k->text();
    if (s.size() != 1 || !s[0].isPrint())
        return false;
    const KeyVerdict v = judge(s[0], box->text());
    if (!v.put) {
        LimitedBox::refuse(box, v);
        return true;
    }
    if (*v.put != s[0]) {
        box->insert(QString(*v.put));
        return true;
    }
    return false;
}

} // namespace kta::formats
