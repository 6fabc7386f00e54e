/*
 * Turns score texts into whole thousandths and writes them out again, so that sums and comparisons
 * need no binary fractions. Text is read in three ways: valOf takes the leading number as a
 * double, ReadNumber::read takes it digit by digit and remembers what lies beyond the thousandths,
 * and parseScore accepts a text that is a number from end to end. toMilli and fromMilli join the
 * double and the thousandths. The format functions go back to text, most of them through
 * fixedText. No state is shared between calls.
 */
#include "score.h"

#include <QLocale>
#include <algorithm>
#include <cmath>
#include <optional>

namespace kta {

namespace {

// The plain forms the files mostly hold ("12", " 09.500", "105.2"): leading blanks, up to 15
// digits, then a point and at most 6 more, nothing after. The value is the digits as a whole
// number over a power of ten, which the division rounds exactly as reading the text does.
std::optional<double> plainValue(const QString& text)
{
    const QChar* c = text.constData();
    const QChar* const end = c + text.size();
    while (c != end && *c == QLatin1Char(' '))
        ++c;
    // The count of digits is checked before each one is taken in: 15 digits always fit, a 19th
    // would overflow.
    constexpr int mostDigits = 15;
    // Takes the digits on both sides of the point as one number: " 09.500" gives whole 9500 with 3
    // decimals, and 9500 / 1000 is 9.5.
    qint64 whole = 0;
    int digits = 0, decimals = 0;
    for (; c != end && c->unicode() >= '0' && c->unicode() <= '9'; ++c, ++digits) {
        if (digits == mostDigits)
            return std::nullopt;
        whole = whole * 10 + (c->unicode() - '0');
    }
    // A text such as ".5" is left to the longer reading in valOf, which accepts it. An empty
    // result here means "not this form", not "no number".
    if (digits == 0)
        return std::nullopt;
    if (c != end && *c == QLatin1Char('.'))
        for (++c; c != end && c->unicode() >= '0' && c->unicode() <= '9'; ++c, ++decimals) {
            if (digits + decimals == mostDigits || decimals == 6)
                return std::nullopt;
            whole = whole * 10 + (c->unicode() - '0');
        }
    if (c != end)
        return std::nullopt;
    // At most 15 digits and a power of ten up to 1e6 are both held exactly in a double, so the
    // division rounds just once.
    static constexpr double tens[] = {1, 10, 100, 1e3, 1e4, 1e5, 1e6};
    return static_cast<double>(whole) / tens[decimals];
}

} // namespace

// Reads as much of the front as forms a number and ignores the rest: "12abc" gives 12, "1 2" gives
// 12, and a text without digits gives 0.
double valOf(const QString& text)
{
    if (const std::optional<double> plain = plainValue(text))
        return *plain;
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
    // isDigit is also true for the digits of other scripts; the bound keeps to ASCII.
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
        // Looks ahead with its own index, because the exponent counts only once a digit is found:
        // "5e" and "5e+" both give 5.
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
    // Only NaN differs from itself. It must leave here, as casting it to an integer is undefined.
    if (!(value == value))
        return 0;
    // Done before the scaling, so that infinities and huge values never reach the cast to Milli.
    if (std::fabs(value) >= static_cast<double>(MaxMilli) / 1000.0)
        return value < 0 ? -MaxMilli : MaxMilli;
    // A value that lies within binary noise of a half (1.0005 held as 1.000499999...) counts
    // as the half, so that rounding follows the decimal value that was meant.
    const double scaled = std::fabs(value) * 1000.0;
    double whole = std::floor(scaled);
    if (scaled - whole >= 0.5 - 1e-9 * std::max(1.0, scaled))
        whole += 1.0;
    const auto m = static_cast<Milli>(whole);
    return value < 0 ? -m : m;
}

// Worked example: "1.2345" gives digits "12345" and power -4. The shift is then -1, so four digits
// stand before the point of the thousandths: the magnitude is 1234, and the 5 left over makes the
// rest Half.
ReadNumber ReadNumber::read(const QString& text)
{
    ReadNumber n;
    QString s;
    s.reserve(text.size());
    for (QChar c : text)
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\n') && c != QLatin1Char('\r'))
            s.append(c);
    auto digit = [&](qsizetype i) { return i < s.size() && s[i] >= QLatin1Char('0') && s[i] <= QLatin1Char('9'); };
    qsizetype i = 0;
    if (i < s.size() && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-')))
        n.negative_ = s[i++] == QLatin1Char('-');

    // The significant digits, and the power of ten of the last one.
    QByteArray digits;
    qint64 power = 0;
    while (digit(i)) {
        n.number_ = true;
        // Leading zeros are not kept, so the count of digits measures the size of the number.
        // After the point they still lower the power: "0.05" becomes "5" with power -2.
        if (!digits.isEmpty() || s[i] != QLatin1Char('0'))
            digits.append(static_cast<char>(s[i].unicode()));
        ++i;
    }
    if (i < s.size() && (s[i] == QLatin1Char('.') || s[i] == QLatin1Char(','))) {
        ++i;
        while (digit(i)) {
            n.number_ = true;
            if (!digits.isEmpty() || s[i] != QLatin1Char('0'))
                digits.append(static_cast<char>(s[i].unicode()));
            --power;
            ++i;
        }
    }
    // A fresh object is returned so that the sign of a lone "-" is not carried along.
    if (!n.number_)
        return ReadNumber();
    if (i < s.size() && (s[i] == QLatin1Char('e') || s[i] == QLatin1Char('E') || s[i] == QLatin1Char('d') ||
                         s[i] == QLatin1Char('D'))) {
        qsizetype j = i + 1;
        bool minus = false;
        if (j < s.size() && (s[j] == QLatin1Char('+') || s[j] == QLatin1Char('-')))
            minus = s[j++] == QLatin1Char('-');
        qint64 exponent = 0;
        bool any = false;
        while (digit(j)) {
            any = true;
            // The cap keeps a long exponent from overflowing.
            exponent = std::min<qint64>(exponent * 10 + (s[j].unicode() - '0'), 1'000'000);
            ++j;
        }
        if (any)
            power += minus ? -exponent : exponent;
    }
    // Leaves before the exponent can matter, so "0e99" is zero and not an overflow.
    if (digits.isEmpty())
        return n; // zero

    // In thousandths: the digits times ten to (power + 3).
    const qint64 shift = power + 3;
    const qint64 count = digits.size();
    const qint64 wholeDigits = count + shift; // digits before the point of the thousandths
    constexpr qint64 MaxDigits = 16;           // MaxMilli has 16 digits
    // Decided by the count alone, before any arithmetic: "1e30" stops here, and the loop below
    // runs at most 16 times.
    if (wholeDigits > MaxDigits) {
        n.overflow_ = true;
        return n;
    }
    Milli magnitude = 0;
    // Places past the last digit are filled with zeros: "12.5" has digits "125" and five whole
    // digits, giving 12500.
    for (qint64 k = 0; k < wholeDigits; ++k)
        magnitude = magnitude * 10 + (k < count ? digits[k] - '0' : 0);
    if (magnitude >= MaxMilli) {
        n.overflow_ = true;
        return n;
    }
    n.magnitude_ = magnitude;
    if (wholeDigits < count) {
        // The digits left over, with the zeros that lie between the thousandths and them.
        const qint64 firstRest = std::max<qint64>(wholeDigits, 0);
        // "0.0005" has no whole digits, so its lead is the 5 and the rest is Half. "0.00005" has
        // -1, so its lead is a zero in between and the 5 counts as more after it, giving
        // BelowHalf.
        const char lead = wholeDigits < 0 ? '0' : digits[firstRest];
        bool moreAfterLead = false;
        for (qint64 k = wholeDigits < 0 ? 0 : firstRest + 1; k < count; ++k)
            if (digits[k] != '0')
                moreAfterLead = true;
        if (lead > '5' || (lead == '5' && moreAfterLead))
            n.rest_ = Rest::AboveHalf;
        else if (lead == '5')
            n.rest_ = Rest::Half;
        else if (lead != '0' || moreAfterLead)
            n.rest_ = Rest::BelowHalf;
    }
    return n;
}

// Gives -1, 0 or 1. The rest takes part: "1.2345" is greater than 1234 though both have the
// magnitude 1234. For a negative number both signs are turned and the result is reversed.
int ReadNumber::compare(Milli thousandths) const
{
    // The magnitude against a signed value k.
    auto magnitudeAgainst = [this](Milli k) {
        if (overflow_)
            return 1;
        if (magnitude_ != k)
            return magnitude_ < k ? -1 : 1;
        return rest_ == Rest::None ? 0 : 1;
    };
    if (isNegative())
        return -magnitudeAgainst(-thousandths);
    return magnitudeAgainst(thousandths);
}

// Drops the rest, thus cutting toward zero; a number too large counts as MaxMilli.
Milli ReadNumber::cut() const
{
    const Milli m = overflow_ ? MaxMilli : magnitude_;
    return isNegative() ? -m : m;
}

// The argument matters only for an exact half: "1.2345" gives 1235 with AwayFromZero and 1234
// otherwise.
Milli ReadNumber::rounded(Half half) const
{
    Milli m = overflow_ ? MaxMilli : magnitude_;
    if (!overflow_ && (rest_ == Rest::AboveHalf || (rest_ == Rest::Half && half == Half::AwayFromZero)))
        m = std::min(m + 1, MaxMilli);
    return isNegative() ? -m : m;
}

Milli meanOfTwoVaults(Milli first, Milli second)
{
    // Integer division cuts toward zero.
    return (first + second) / 2;
}

double fromMilli(Milli value) { return static_cast<double>(value) / 1000.0; }

namespace {

// The score in characters already trimmed of blanks (any kind of character: QChar or char).
template <typename Char> std::optional<Milli> parseTrimmed(const Char* s, int n)
{
    // The first character is read below without a check of its own.
    if (n == 0)
        return std::nullopt;
    const auto unit = [&](int k) { return static_cast<unsigned>(s[k]); };
    const auto digit = [&](int k) { return unit(k) >= '0' && unit(k) <= '9'; };
    int i = 0;
    bool negative = false;
    if (unit(i) == '+' || unit(i) == '-') {
        negative = unit(i) == '-';
        ++i;
    }
    qint64 whole = 0;
    int wholeDigits = 0;
    while (i < n && digit(i)) {
        // Lets in 13 digits, leading zeros included, so that the product with 1000 further down
        // still fits in 64 bits.
        if (wholeDigits > 12)
            return std::nullopt;
        whole = whole * 10 + (unit(i) - '0');
        ++wholeDigits;
        ++i;
    }
    qint64 fraction = 0; // thousandths
    int fractionDigits = 0;
    bool roundUp = false;
    if (i < n && (unit(i) == '.' || unit(i) == ',')) {
        ++i;
        while (i < n && digit(i)) {
            const int d = static_cast<int>(unit(i) - '0');
            // The fourth decimal alone decides the rounding and later ones are just passed over:
            // "9.8765" gives 9877.
            if (fractionDigits < 3)
                fraction = fraction * 10 + d;
            else if (fractionDigits == 3)
                roundUp = d >= 5;
            ++fractionDigits;
            ++i;
        }
    }
    // "5." and ".5" pass; a lone point or sign and "9.5x" do not.
    if (i != n || (wholeDigits == 0 && fractionDigits == 0))
        return std::nullopt;
    // Brings short fractions to thousandths: the 5 of "9.5" becomes 500.
    for (int k = fractionDigits; k < 3; ++k)
        fraction *= 10;
    // Adding the 1 to the total lets it carry: "9.9995" becomes 10000.
    Milli m = whole * 1000 + fraction + (roundUp ? 1 : 0);
    return negative ? -m : m;
}

bool asciiBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

} // namespace

std::optional<Milli> parseScore(const QString& text)
{
    const QStringView s = QStringView(text).trimmed();
    return parseTrimmed(s.utf16(), static_cast<int>(s.size()));
}

// Plain ASCII is parsed in place without building a QString; a byte from 0x80 up sends the whole
// text through parseScore.
std::optional<Milli> parseScoreUtf8(QByteArrayView text)
{
    for (const char c : text)
        if (static_cast<unsigned char>(c) >= 0x80)
            return parseScore(QString::fromUtf8(text)); // blanks beyond the plain ones
    qsizetype first = 0, end = text.size();
    while (first < end && asciiBlank(text[first]))
        ++first;
    while (end > first && asciiBlank(text[end - 1]))
        --end;
    return parseTrimmed(text.data() + first, static_cast<int>(end - first));
}

// A value out of range is refused, not clamped, and the check comes after rounding to thousandths.
std::optional<Milli> storedScore(const QString& text, ScoreField field)
{
    const std::optional<Milli> value = parseScore(text);
    if (!value || *value < 0 || *value > MaxStoredScore(field))
        return std::nullopt;
    return value;
}

namespace {

// The value with three decimals and at least integerDigits integer digits, after `lead` when
// it is not zero: one text made at once.
QString fixedText(Milli value, int integerDigits, char lead)
{
    const bool negative = value < 0;
    // Negated as unsigned, since the smallest signed value has no positive counterpart.
    quint64 a = negative ? 0 - static_cast<quint64>(value) : static_cast<quint64>(value);
    // Written from the last digit back.
    char text[64];
    int at = static_cast<int>(sizeof text);
    for (int k = 0; k < 3; ++k, a /= 10)
        text[--at] = static_cast<char>('0' + a % 10);
    text[--at] = '.';
    int digits = 0;
    // Runs at least once, so 500 is written "0.500".
    do {
        text[--at] = static_cast<char>('0' + a % 10);
        a /= 10;
        ++digits;
    } while (a > 0);
    // Stops with one place free, for the sign or the lead.
    for (; digits < integerDigits && at > 1; ++digits)
        text[--at] = '0';
    if (negative)
        text[--at] = '-';
    if (lead)
        text[--at] = lead;
    return QString::fromLatin1(text + at, static_cast<qsizetype>(sizeof text) - at);
}

} // namespace

QString formatFixed(Milli value, int integerDigits) { return fixedText(value, integerDigits, 0); }

// Rounds halves away from zero: 9876 with two integer digits and two decimals becomes 988
// hundredths, written "09.88".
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
    // The sign is added last, so it does not count in the width, and a value rounded to zero loses
    // it: -4 with two decimals gives "0.00", not "-0.00".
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
    // Below 100.000 a blank stands in for the hundreds digit, so " 85.300" is as wide as
    // "105.200".
    if (*value > 0 && *value < 100000)
        return fixedText(*value, 2, ' ');
    return formatFixed(*value, *value < 0 ? 2 : 3);
}

// For display: where the separator is a comma, valOf would stop at it, while parseScore takes it
// as a point.
QString displayWithLocaleSeparator(const QString& stored)
{
    // The platform's locale (what a test sets as the default stands for it).
    const QString separator = QLocale().decimalPoint();
    QString out = stored;
    out.replace(QLatin1Char('.'), separator);
    return out;
}

QString formatRank(std::optional<int> rank) { return rank ? QString::number(*rank) : QString(); }

int rankOf(const QString& text) { return valWhole<int>(text); }

} // namespace kta
