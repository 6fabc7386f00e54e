#include "scoring/score_checks.h"

#include "common/texts.h"

#include <cmath>

namespace kta {

namespace {

bool isBlank(QChar c)
{
    return c == QLatin1Char(' ') || c == QLatin1Char('\t') || c == QLatin1Char('\n') || c == QLatin1Char('\r');
}

bool isAsciiDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// A double cut (not rounded) to thousandths; a value within binary noise of the next
// thousandth counts as it, so that 4.35 stays 4350.
Milli cutDouble(double v)
{
    const double scaled = std::fabs(v) * 1000.0;
    const double whole = std::floor(scaled + 1e-9 * std::max(1.0, scaled));
    if (!std::isfinite(whole) || whole > 9e15)
        return 0;
    const auto m = static_cast<Milli>(whole);
    return v < 0 ? -m : m;
}

} // namespace

void ScoreMessage::show() const
{
    const QString caption = Texts::get(title);
    Prompter& p = Prompter::current();
    switch (kind) {
    case PromptKind::Information: p.information(caption, text); break;
    case PromptKind::Warning: p.warning(caption, text); break;
    default: p.error(caption, text); break;
    }
}

ScoreMessage superiorA10Message(const QString& ending)
{
    ScoreMessage m;
    m.number = 238;
    m.text = Texts::get(238) + ending;
    m.title = 236;
    m.kind = PromptKind::Error;
    return m;
}

Milli cutMilli(const QString& text)
{
    // Read as the old Val reads (blanks skipped), but digit by digit so that no binary
    // rounding moves a cut value down a thousandth.
    QString s;
    s.reserve(text.size());
    for (QChar c : text)
        if (!isBlank(c))
            s.append(c);
    const int n = static_cast<int>(s.size());
    int i = 0;
    bool negative = false;
    if (i < n && (s[i] == QLatin1Char('+') || s[i] == QLatin1Char('-')))
        negative = s[i++] == QLatin1Char('-');
    qint64 whole = 0;
    int wholeDigits = 0;
    while (i < n && isAsciiDigit(s[i])) {
        if (wholeDigits < 15)
            whole = whole * 10 + (s[i].unicode() - '0');
        ++wholeDigits;
        ++i;
    }
    qint64 fraction = 0;
    int fractionDigits = 0;
    if (i < n && s[i] == QLatin1Char('.')) {
        ++i;
        while (i < n && isAsciiDigit(s[i])) {
            if (fractionDigits < 3) {
                fraction = fraction * 10 + (s[i].unicode() - '0');
                ++fractionDigits;
            }
            ++i;
        }
    }
    const bool exponent = i + 1 < n &&
                          (s[i] == QLatin1Char('e') || s[i] == QLatin1Char('E') || s[i] == QLatin1Char('d') ||
                           s[i] == QLatin1Char('D')) &&
                          (isAsciiDigit(s[i + 1]) ||
                           (i + 2 < n && (s[i + 1] == QLatin1Char('+') || s[i + 1] == QLatin1Char('-')) &&
                            isAsciiDigit(s[i + 2])));
    if (exponent || wholeDigits > 15)
        return cutDouble(valOf(text));
    for (int k = fractionDigits; k < 3; ++k)
        fraction *= 10;
    const Milli m = whole * 1000 + fraction;
    return negative ? -m : m;
}

CheckedScore ValidarValorNota(const QString& value, bool codi2005)
{
    QString v = value.trimmed();
    const qsizetype comma = v.indexOf(QLatin1Char(','));
    if (comma >= 0)
        v[comma] = QLatin1Char('.');
    if (v.startsWith(QLatin1Char('.')))
        v.prepend(QLatin1Char('0'));

    const double number = valOf(v);
    if (number == 0.0)
        return {v.isEmpty() ? QString() : QStringLiteral("0"), std::nullopt};

    if ((codi2005 && number > 10.0) || (!codi2005 && number >= 100.0)) {
        return {QString(), superiorA10Message(codi2005 ? QStringLiteral(".") : QStringLiteral("0."))};
    }
    if (codi2005 && number == 10.0)
        return {QStringLiteral("10.000"), std::nullopt};

    const Milli cut = cutMilli(v);
    if (cut == 0)
        return {QStringLiteral("0"), std::nullopt};
    return {formatResult(cut), std::nullopt};
}

BoxCheck checkScoreBox(const QString& text, bool codi2005)
{
    BoxCheck r;
    r.text = text;
    if (text.isEmpty())
        return r;
    const CheckedScore checked = ValidarValorNota(text, codi2005);
    r.text = checked.text;
    r.message = checked.message;
    r.refocus = checked.text.isEmpty();
    return r;
}

BoxCheck checkDBox(const QString& text, const ScoringOptions& options, bool canviD, bool notaModificada)
{
    BoxCheck r;
    if (text.isEmpty()) {
        r.labelCtC = QString();
        return r;
    }
    QString typed = text;
    if (canviD && notaModificada && options.notaMaximaD != 0) {
        if (valOf(typed) > fromMilli(options.notaMaximaD)) {
            r.labelCtC = typed.size() == 1 ? typed + QStringLiteral(".0") : typed;
            typed = formatEntry(options.notaMaximaD);
        } else {
            r.labelCtC = QString();
        }
    }
    BoxCheck checked = checkScoreBox(typed, options.codi2005);
    checked.labelCtC = r.labelCtC;
    return checked;
}

QString deductionToScore(const QString& deduction, Milli notaMaximaE)
{
    const double maximum = fromMilli(notaMaximaE);
    double value = valOf(deduction);
    if (value > maximum)
        value = maximum;
    Milli score = toMilli(maximum - value);
    if (score < 0)
        score = 0;
    return formatEntry(score);
}

BoxCheck checkEBox(const QString& text, const ScoringOptions& options, bool canviE)
{
    BoxCheck r;
    r.text = text;
    if (text.isEmpty())
        return r;
    QString typed = text;
    if (options.convertsDeduction()) {
        if (!canviE) {
            r.skipped = true;
            return r;
        }
        typed = deductionToScore(text, options.notaMaximaE);
    }
    return checkScoreBox(typed, options.codi2005);
}

BoxCheck checkPenaltyBox(const QString& text, bool codi2005)
{
    BoxCheck r;
    r.text = text;
    if (text.isEmpty())
        return r;
    const CheckedScore checked = ValidarValorNota(text, codi2005);
    r.message = checked.message;
    if (valOf(checked.text) == 0.0) {
        r.text.clear();
        r.refocus = true;
    } else {
        r.text = checked.text;
    }
    return r;
}

} // namespace kta
