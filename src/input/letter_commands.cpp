#include "input/letter_commands.h"
#include "input/program_wide.h"

#include <QAbstractSpinBox>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>

namespace kta {

QChar commandCharacter(const QKeyEvent* key)
{
    if (key->modifiers() & (Qt::AltModifier | Qt::ControlModifier | Qt::MetaModifier))
        return {};
    const QString text = key->text();
    return text.size() == 1 && text.at(0).isPrint() ? text.at(0) : QChar();
}

char commandLetter(const QKeyEvent* key)
{
    const QChar c = commandCharacter(key).toUpper();
    return c >= QLatin1Char('A') && c <= QLatin1Char('Z') ? static_cast<char>(c.unicode()) : 0;
}

namespace {

bool typesWithCommandKeys(const QKeyEvent* key)
{
    const Qt::KeyboardModifiers m = key->modifiers();
    const bool command = (m & Qt::MetaModifier) || ((m & Qt::ControlModifier) && (m & Qt::AltModifier));
    const QString text = key->text();
    return command && !text.isEmpty() && text.at(0).isPrint();
}

bool takesTyping(const QObject* receiver)
{
    return qobject_cast<const QLineEdit*>(receiver) || qobject_cast<const QTextEdit*>(receiver) ||
           qobject_cast<const QPlainTextEdit*>(receiver) || qobject_cast<const QAbstractSpinBox*>(receiver) ||
           qobject_cast<const QComboBox*>(receiver);
}

class NoTypingWithCommandKeys : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if ((event->type() != QEvent::KeyPress && event->type() != QEvent::ShortcutOverride) || !takesTyping(watched))
            return false;
        // The override left unclaimed lets a shortcut of the window have the key; the press
        // itself is dropped.
        return typesWithCommandKeys(static_cast<QKeyEvent*>(event));
    }
};

} // namespace

void installNoTypingWithCommandKeys() { installProgramWide<NoTypingWithCommandKeys>(); }

} // namespace kta
