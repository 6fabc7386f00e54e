/*
 * Works out how the query options depend on each other, apart from the controls that show them.
 * The count of best results, set against the number of competitions, decides which kinds of result
 * can be chosen, and the percentage limits are put into form and turned into the captions of three
 * print bands. Reference values are screened twice, key by key while typed and as a whole once
 * edited. Nothing is remembered between calls.
 */
#include "queries/option_rules.h"

#include "common/score.h"
#include "common/texts.h"
#include "queries/queries_texts.h"

namespace kta {

void applyBestCount(QueryOptions& o, const QString& txNum, int competitions)
{
    o.TxNum = txNum;
    if (txNum.isEmpty())
        o.kindEnabled = {false, false, false, false};
    else if (valWhole<int>(txNum) == competitions)
        o.kindEnabled = {true, false, true, false};
    else
        o.kindEnabled = {true, true, true, true};
}

void chooseBestCount(QueryOptions& o, int number, int competitions)
{
    applyBestCount(o, number > 0 ? QString::number(number) : QString(), competitions);
    // With 4 competitions and number 4, kind 1 becomes 0 and kind 3 becomes 2; a negative kind
    // also ends as 2.
    if (number > 0 && number == competitions)
        o.OpNotesPunts = (o.OpNotesPunts == 0 || o.OpNotesPunts == 1) ? 0 : 2;
}

QStringList bestCountEntries(int competitions)
{
    QStringList out;
    for (int i = 1; i <= competitions; ++i)
        out << QString::number(i);
    return out;
}

// Entry n - 1 holds the number n. With 5 competitions "3" selects entry 2, while an empty text or
// "7" falls back to the last entry, 4.
int bestCountSelection(const QueryOptions& o, int competitions)
{
    if (competitions <= 0)
        return -1;
    const int n = valWhole<int>(o.TxNum);
    if (o.TxNum.isEmpty() || n > competitions || n < 1)
        return competitions - 1;
    return n - 1;
}

QString leaveBandLimit(const QString& text)
{
    QString t = text;
    if (valWhole<int>(t) == 0)
        t = QStringLiteral("0");
    // The cut comes before the sign is added: "1234" becomes "123" and then "123%", while "45%"
    // skips both steps.
    if (!t.contains(QLatin1Char('%')) && t.size() > 3)
        t = t.left(3);
    if (!t.contains(QLatin1Char('%')))
        t += QLatin1Char('%');
    return t;
}

BandCaptions bandCaptions(const QString& perMin, const QString& perMax)
{
    const QString of = Texts::get(queryText::Of);
    const QString w = of.left(1).toUpper() + of.mid(1, 1);
    const QString to = Texts::get(queryText::To);
    // Limits of "60%" and "80%" give a middle band from 61% to 80% and an upper one from 81%, so
    // neighbouring bands share no whole number.
    const int m = valWhole<int>(perMin);
    const int x = valWhole<int>(perMax);
    BandCaptions c;
    c.lower = w + QStringLiteral(" 0% ") + to + QLatin1Char(' ') + perMin + QLatin1Char(' ') +
              Texts::get(queryText::BandBoldUnderlined);
    c.middle = w + QLatin1Char(' ') + QString::number(m + 1) + QStringLiteral("% ") + to + QLatin1Char(' ') + perMax +
               QLatin1Char(' ') + Texts::get(queryText::BandBold);
    c.start = QString::number(x + 1) + QLatin1Char('%');
    c.upper = w + QLatin1Char(' ') + c.start + QLatin1Char(' ') + Texts::get(queryText::BandNormal);
    return c;
}

std::optional<QChar> referenceKey(const QString& cell, QChar key, bool* beep)
{
    if (beep)
        *beep = false;
    // Tested before the length, so that Backspace still works in a full cell.
    if (key == QChar(0x08) || key == QChar(0x1B))
        return key;
    if (key == QLatin1Char(','))
        key = QLatin1Char('.');
    if (key.isDigit() || key == QLatin1Char('.')) {
        if (cell.size() > 2)
            return std::nullopt;
        return key;
    }
    if (beep)
        *beep = true;
    return std::nullopt;
}

QString checkedReference(const QString& value)
{
    // The keys let only digits and a point in; a pasted value holding anything else is no
    // reference value.
    for (const QChar c : value)
        if ((c < QLatin1Char('0') || c > QLatin1Char('9')) && c != QLatin1Char('.'))
            return {};
    if (value.size() <= 1)
        return value;
    // "8.5" stays; "85", "8." and ".85" are emptied.
    if (value.size() == 3 && value[1] == QLatin1Char('.') && value[0] != QLatin1Char('.') && value[2] != QLatin1Char('.'))
        return value;
    return {};
}

QString excludeCaption(const QString& txNum)
{
    return Texts::get(queryText::ExcludeFewer) + QLatin1Char(' ') + txNum + QStringLiteral("  ") +
           Texts::get(queryText::Competitions);
}

} // namespace kta
