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

std::optional<QDate> storedDate(const QString& text)
{
    if (const auto d = dateFromText(text))
        return d;
    const QString t = text.trimmed();
    if (t.size() < 10 || (t.size() > 10 && t.at(10) != QLatin1Char('T') && t.at(10) != QLatin1Char(' ')))
        return std::nullopt;
    const QDate iso = QDate::fromString(t.left(10), QStringLiteral("yyyy-MM-dd"));
    return iso.isValid() ? std::optional<QDate>(iso) : std::nullopt;
}

QString dayFirstDate(const QString& stored)
{
    const std::optional<QDate> d = storedDate(stored);
    return d ? d->toString(QStringLiteral("dd/MM/yyyy")) : stored;
}

QString yearFirstDate(const QString& stored)
{
    const std::optional<QDate> d = storedDate(stored);
    return d ? d->toString(Qt::ISODate) : stored;
}

} // namespace kta
