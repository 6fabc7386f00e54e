#include "input/letter_commands.h"

#include <QKeyEvent>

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

} // namespace kta
