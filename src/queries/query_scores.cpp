#include "queries/query_scores.h"

namespace kta {

qint64 roundedQuotient(qint64 num, qint64 den)
{
    if (den <= 0)
        return 0;
    const bool negative = num < 0;
    const qint64 magnitude = negative ? -num : num;
    const qint64 q = (2 * magnitude + den) / (2 * den);
    return static_cast<qint64>(negative ? -q : q);
}

QString queryResultText(Milli value)
{
    if (value == 0)
        return QStringLiteral("0");
    return formatFixed(value, 2);
}

QString queryTotalText(Milli value)
{
    const QString text = queryResultText(value);
    return text.size() == 6 ? QLatin1Char(' ') + text : text;
}

QString dValueText(qint64 tenths)
{
    const bool negative = tenths < 0;
    const qint64 m = negative ? -tenths : tenths;
    return (negative ? QStringLiteral("-") : QString()) + QString::number(m / 10) + QLatin1Char('.') +
           QString::number(m % 10);
}

std::optional<qint64> dTenths(const QString& text)
{
    const std::optional<Milli> v = parseScore(text);
    if (!v)
        return std::nullopt;
    return roundedQuotient(*v, 100);
}

QString percentText(qint64 percent) { return QString::number(percent); }

std::optional<qint64> dPercent(qint64 tenths, std::optional<Milli> reference)
{
    if (!reference || *reference <= 0)
        return std::nullopt;
    return roundedQuotient(static_cast<qint64>(tenths) * 10000, *reference);
}

QString storedApparatusResult(const QString& result)
{
    if (result == QLatin1String("0"))
        return QStringLiteral(" 0");
    if (result.size() > 1 && result.startsWith(QLatin1Char('0')))
        return QLatin1Char(' ') + result.mid(1, 6);
    return result;
}

QString storedTotal(const QString& total)
{
    if (total.size() > 2 && total.startsWith(QLatin1String(" 0")))
        return QStringLiteral("  ") + total.mid(2, 7);
    return total;
}

} // namespace kta
