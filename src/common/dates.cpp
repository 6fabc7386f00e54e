/*
 * Reads dates from several written forms, writes them back day first or year first, and formats a
 * time of day without its time zone. The readers build on one another: dateFromText takes only
 * slashes, storedDate adds the year-first form, and dateOfText checks the text against patterns
 * before handing its parts to dateFromText. Readers answer a text that is no date with an empty
 * optional, while dayFirstDate and yearFirstDate return it unchanged.
 */
#include "common/dates.h"

#include <QRegularExpression>
#include <QStringList>

namespace kta {

std::optional<QDate> dateFromText(const QString& text)
{
    const QStringList parts = text.trimmed().split(QLatin1Char('/'));
    if (parts.size() != 3)
        return std::nullopt;
    bool ok1 = false, ok2 = false, ok3 = false;
    const int d = parts[0].toInt(&ok1), m = parts[1].toInt(&ok2);
    // Only four characters of the last part are read, so a time behind the year is dropped:
    // "5/3/2011 10:00" gives 2011.
    int y = parts[2].left(4).toInt(&ok3);
    if (!ok1 || !ok2 || !ok3)
        return std::nullopt;
    // The length of the part decides, not its value: "29" becomes 2029 and "30" becomes 1930, but
    // "0029" stays the year 29.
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
    // The size is tested before at(10) is read. "2011-03-051" is refused, since its eleventh
    // character is neither "T" nor a blank.
    if (t.size() < 10 || (t.size() > 10 && t.at(10) != QLatin1Char('T') && t.at(10) != QLatin1Char(' ')))
        return std::nullopt;
    const QDate iso = QDate::fromString(t.left(10), QStringLiteral("yyyy-MM-dd"));
    return iso.isValid() ? std::optional<QDate>(iso) : std::nullopt;
}

std::optional<QDate> dateOfText(const QString& text, bool wholeYear)
{
    const QString s = text.trimmed();
    if (s.isEmpty())
        return std::nullopt;
    const QDate iso = QDate::fromString(s.left(10), Qt::ISODate);
    if (s.size() >= 10 && s.at(4) == QLatin1Char('-') && iso.isValid())
        return iso;
    // The \2 asks for the same separator twice, so "1/2-2011" does not match.
    static const QRegularExpression apart(QStringLiteral("^(\\d{1,2})([/.-])(\\d{1,2})\\2(\\d{1,4})$"));
    // The empty second group keeps the numbering of the pattern above, so month and year are
    // groups 3 and 4 in both.
    static const QRegularExpression together(QStringLiteral("^(\\d{2})()(\\d{2})(\\d{4})$"));
    QRegularExpressionMatch m = apart.match(s);
    if (!m.hasMatch())
        m = together.match(s);
    if (!m.hasMatch())
        return std::nullopt;
    const QString year = m.captured(4);
    if (year.size() == 3 || (wholeYear && year.size() != 4))
        return std::nullopt;
    return dateFromText(m.captured(1) + QLatin1Char('/') + m.captured(3) + QLatin1Char('/') + year);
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

namespace {

// A time format without its time-zone letters (outside quoted text), the brackets they stood in
// and the blanks left over.
QString withoutTimeZone(const QString& format)
{
    QString out;
    bool quoted = false;
    for (const QChar c : format) {
        // The quotes themselves are kept, because toString still needs them to tell literal text
        // from format letters.
        if (c == QLatin1Char('\''))
            quoted = !quoted;
        else if (!quoted && c == QLatin1Char('t'))
            continue;
        out += c;
    }
    // "h:mm:ss AP (t)" has become "h:mm:ss AP ()" by now and ends as "h:mm:ss AP".
    out.replace(QStringLiteral("()"), QString());
    while (out.contains(QStringLiteral("  ")))
        out.replace(QStringLiteral("  "), QStringLiteral(" "));
    return out.trimmed();
}

} // namespace

QString timeOfDayText(const QLocale& locale, const QTime& time)
{
    return locale.toString(time, withoutTimeZone(locale.timeFormat(QLocale::LongFormat)));
}

QString platformTimeOfDay(const QTime& time) { return timeOfDayText(QLocale::system(), time); }

} // namespace kta
