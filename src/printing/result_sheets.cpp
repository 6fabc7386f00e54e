/*
 * Turns stored record fields and print window entries into the texts and limits that the result
 * printouts use. The functions share no state and can be called in any order. Input that yields no
 * number falls back to none, to zero in a difference, or to the stored text for a licence.
 */
#include "printing/result_sheets.h"

#include "common/score.h"
#include "printing/body_loop.h"

namespace kta::print {

std::optional<QString> birthYear(const Row& record)
{
    // The date as it prints, day first: its year is at its end.
    const auto d = storedField(record, QStringLiteral("Dataneix"));
    return d ? std::optional<QString>(d->right(4)) : std::nullopt;
}

std::vector<QString> sharedPlaceLabels(const std::vector<RankedValue>& rows, bool tieBreaks)
{
    // A blank label of the ranking lists is a tie with the row before: here it repeats it.
    std::vector<QString> labels = placeLabels(rows, tieBreaks, std::nullopt, false);
    // Going forward lets a label pass down a longer tie: 1, 2, blank, blank becomes 1, 2, 2, 2.
    for (size_t i = 1; i < labels.size(); ++i)
        if (labels[i].isEmpty())
            labels[i] = labels[i - 1];
    return labels;
}

QString trailingSignDifference(const QString& base, const QString& value, bool points)
{
    if (value == base)
        return QStringLiteral("0");
    // Positive means behind the base: 50.000 against 47.700 leaves 2300 thousandths, printed
    // "2.300-".
    const Milli d = parseScore(base).value_or(0) - parseScore(value).value_or(0);
    QString s = points ? QString::number(fromMilli(d)) : formatResult(d);
    s.replace(QLatin1Char(','), QLatin1Char('.'));
    auto dropLead = [](QString& t) {
        if (!t.isEmpty() && (t.at(0) == QLatin1Char('0') || t.at(0) == QLatin1Char(' ')))
            t.remove(0, 1);
    };
    if (s.startsWith(QLatin1Char('-'))) {
        s.remove(0, 1);
        dropLead(s);
        return s + QLatin1Char('+');
    }
    dropLead(s);
    // In points order, differently written equal values give "0", which dropLead empties; no sign
    // is then added.
    return s.isEmpty() ? s : s + QLatin1Char('-');
}

namespace {

// The whole number an entry of the subdivision or rotation box begins with.
std::optional<int> leadingNumber(const QString& entry)
{
    int n = 0;
    int digits = 0;
    for (const QChar c : entry) {
        if (!c.isDigit() || c.digitValue() < 0)
            break;
        // Six digits keep n within an int; leading zeros count too, so a seven-digit entry gives
        // none.
        if (++digits > 6)
            return std::nullopt;
        n = n * 10 + c.digitValue();
    }
    return digits > 0 ? std::optional<int>(n) : std::nullopt;
}

} // namespace

std::optional<RotationLimit> passageLimit(const QString& subdivisio, const QString& rotacio)
{
    RotationLimit limit;
    limit.subdivision = leadingNumber(subdivisio.trimmed());
    // Going through a number drops leading zeros, so "03" limits to "3".
    if (const auto r = leadingNumber(rotacio.trimmed()))
        limit.rotation = QString::number(*r);
    if (!limit.subdivision && !limit.rotation)
        return std::nullopt;
    return limit;
}

QString licenceText(const QString& stored)
{
    if (stored.size() == 9) {
        bool ok = false;
        if (stored.at(1) == QLatin1Char('0')) {
            const qint64 n = stored.mid(1).toLongLong(&ok);
            if (ok)
                return QString::number(n);
        } else if (stored.at(2) == QLatin1Char('0')) {
            // "AB0123456" prints as 123456; if the rest isn't numeric, the stored text is
            // returned.
            const qint64 n = stored.mid(2).toLongLong(&ok);
            if (ok)
                return QString::number(n);
        }
    }
    return stored;
}

} // namespace kta::print
