#include "score.h"

#include <QLocale>
#include <algorithm>
#include <cmath>

namespace kta {

double valOf(const QString& text)
{
    // Val skips blanks, tabs and line feeds wherever they stand among the digits.
    QString s;
    s.reserve(text.size());
    for (QChar c : text)
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\n') && c != QLatin1Char('\r'))
            s.append(c);
    int i = 0;
    const int n = static_cast<int>(s.size());
    QString number;
    if (i < n && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-')))
        number.append(s[i++]);
    bool digits = false;
    while (i < n && s[i].isDigit() && s[i].unicode() < 128) {
        number.append(s[i++]);
        digits = true;
    }
    if (i < n && s[i] == QLatin1Char('.')) {
        number.append(s[i++]);
        while (i < n && s[i].isDigit() && s[i].unicode() < 128) {
            number.append(s[i++]);
            digits = true;
        }
    }
    if (!digits)
        return 0.0;
    if (i < n && (s[i] == QLatin1Char('e') || s[i] == QLatin1Char('E') || s[i] == QLatin1Char('d') ||
                  s[i] == QLatin1Char('D'))) {
        QString exponent = QStringLiteral("e");
        int j = i + 1;
        if (j < n && (s[j] == QLatin1Char('+') || s[j] == QLatin1Char('-')))
            exponent.append(s[j++]);
        bool expDigits = false;
        while (j < n && s[j].isDigit() && s[j].unicode() < 128) {
            exponent.append(s[j++]);
            expDigits = true;
        }
        if (expDigits)
            number += exponent;
    }
    bool ok = false;
    const double v = number.toDouble(&ok);
    return ok ? v : 0.0;
}

Milli toMilli(double value)
{
    // A value that lies within binary noise of a half (1.0005 held as 1.000499999...) counts
    // as the half, so that rounding follows the decimal value that was meant.
    const double scaled = std::fabs(value) * 1000.0;
    double whole = std::floor(scaled);
    if (scaled - whole >= 0.5 - 1e-9 * std::max(1.0, scaled))
        whole += 1.0;
    const auto m = static_cast<Milli>(whole);
    return value < 0 ? -m : m;
}

double fromMilli(Milli value) { return static_cast<double>(value) / 1000.0; }

std::optional<Milli> parseScore(const QString& text)
{
    const QString s = text.trimmed();
    if (s.isEmpty())
        return std::nullopt;
    int i = 0;
    const int n = static_cast<int>(s.size());
    bool negative = false;
    if (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-')) {
        negative = s[i] == QLatin1Char('-');
        ++i;
    }
    qint64 whole = 0;
    int wholeDigits = 0;
    while (i < n && s[i] >= QLatin1Char('0') && s[i] <= QLatin1Char('9')) {
        if (wholeDigits > 12)
            return std::nullopt;
        whole = whole * 10 + (s[i].unicode() - '0');
        ++wholeDigits;
        ++i;
    }
    qint64 fraction = 0; // thousandths
    int fractionDigits = 0;
    bool roundUp = false;
    if (i < n && (s[i] == QLatin1Char('.') || s[i] == QLatin1Char(','))) {
        ++i;
        while (i < n && s[i] >= QLatin1Char('0') && s[i] <= QLatin1Char('9')) {
            const int d = s[i].unicode() - '0';
            if (fractionDigits < 3)
                fraction = fraction * 10 + d;
            else if (fractionDigits == 3)
                roundUp = d >= 5;
            ++fractionDigits;
            ++i;
        }
    }
    if (i != n || (wholeDigits == 0 && fractionDigits == 0))
        return std::nullopt;
    for (int k = fractionDigits; k < 3; ++k)
        fraction *= 10;
    Milli m = whole * 1000 + fraction + (roundUp ? 1 : 0);
    return negative ? -m : m;
}

QString formatFixed(Milli value, int integerDigits)
{
    const bool negative = value < 0;
    const qint64 a = negative ? -value : value;
    QString out = QStringLiteral("%1.%2")
                      .arg(a / 1000, integerDigits, 10, QLatin1Char('0'))
                      .arg(a % 1000, 3, 10, QLatin1Char('0'));
    return negative ? QLatin1Char('-') + out : out;
}

QString formatDecimals(Milli value, int integerDigits, int decimals)
{
    decimals = std::clamp(decimals, 0, 3);
    qint64 unit = 1;
    for (int k = decimals; k < 3; ++k)
        unit *= 10;
    const bool negative = value < 0;
    const qint64 a = ((negative ? -value : value) + unit / 2) / unit; // in units of the last decimal
    qint64 scale = 1;
    for (int k = 0; k < decimals; ++k)
        scale *= 10;
    QString out = QStringLiteral("%1").arg(a / scale, integerDigits, 10, QLatin1Char('0'));
    if (decimals > 0)
        out += QLatin1Char('.') + QStringLiteral("%1").arg(a % scale, decimals, 10, QLatin1Char('0'));
    return negative && a != 0 ? QLatin1Char('-') + out : out;
}

QString formatApparatusResult(std::optional<Milli> value)
{
    if (!value)
        return {};
    if (*value == 0)
        return QStringLiteral("0");
    return formatResult(*value);
}

QString formatTotal(std::optional<Milli> value)
{
    if (!value)
        return {};
    if (*value == 0)
        return QStringLiteral(" 0");
    if (*value > 0 && *value < 100000)
        return QLatin1Char(' ') + formatResult(*value);
    return formatFixed(*value, *value < 0 ? 2 : 3);
}

QString displayWithLocaleSeparator(const QString& stored)
{
    const QString separator = QLocale::system().decimalPoint();
    QString out = stored;
    out.replace(QLatin1Char('.'), separator);
    return out;
}

QString formatRank(std::optional<int> rank) { return rank ? QString::number(*rank) : QString(); }

int rankOf(const QString& text) { return static_cast<int>(valOf(text)); }

} // namespace kta
