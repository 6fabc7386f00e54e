#include "common/dates.h"

#include <QStringList>

namespace kta {

std::optional<QDate> dateFromText(const QString& text)
{
    const QStringList parts = text.trimmed().split(QLatin1Char('/'));
    if (parts.size() != 3)
        return std::nullopt;
    bool ok1 = false, ok2 = false, ok3 = false;
    const int d = parts[0].toInt(&ok1), m = parts[1].toInt(&ok2);
    int y = parts[2].left(4).toInt(&ok3);
    if (!ok1 || !ok2 || !ok3)
        return std::nullopt;
    if (parts[2].size() <= 2)
        y += y < 30 ? 2000 : 1900;
    const QDate date(y, m, d);
    if (!date.isValid())
        return std::nullopt;
    return date;
}

} // namespace kta
