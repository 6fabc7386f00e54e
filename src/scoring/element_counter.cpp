/*
 * Turns the texts of the counter's boxes into a D value, and into the new box text after a press
 * or on leaving a box. The running D and the bonus amounts pass through toHundredths, which holds
 * them as whole hundredths so that binary error does not pile up. Nothing is kept between calls;
 * the functions work only on the texts passed in.
 */
#include "scoring/element_counter.h"

#include <algorithm>
#include <cmath>

namespace kta {

namespace {

// A value rounded half away from zero to two decimals, in thousandths (a multiple of 10); a
// value within binary noise of a half counts as the half.
Milli toHundredths(double value)
{
    // NaN is the one value unequal to itself; it has to be caught before the integer conversion
    // below, which is undefined for it.
    if (!(value == value))
        return 0;
    if (std::fabs(value) >= static_cast<double>(MaxMilli) / 1000.0)
        return value < 0 ? -MaxMilli : MaxMilli;
    const double scaled = std::fabs(value) * 100.0;
    double whole = std::floor(scaled);
    // 2.345 times 100 can land just under 234.5; the tolerance, which grows with the value, still
    // takes it to 235, giving 2350.
    if (scaled - whole >= 0.5 - 1e-9 * std::max(1.0, scaled))
        whole += 1.0;
    const auto m = static_cast<Milli>(whole) * 10;
    return value < 0 ? -m : m;
}

QString twoDecimals(Milli value) { return formatDecimals(value, 1, 2); }

} // namespace

Milli elementUnit(ElementCaption caption)
{
    switch (caption) {
    case ElementCaption::R: return 300;
    case ElementCaption::C_: return 500;
    case ElementCaption::VE: return 100;
    default: return (static_cast<int>(caption) + 1) * 100;
    }
}

std::optional<QString> elementCounterD(const ElementCounts& boxes)
{
    bool filled = false;
    Milli sum = 0;
    auto add = [&](double term) {
        // A box holding "0" also counts as filled, so the result is then a text and not nullopt.
        filled = true;
        sum = toHundredths(fromMilli(sum) + term);
    };
    for (int i = 0; i < 7; ++i)
        if (!boxes.counts[i].isEmpty())
            add(valOf(boxes.counts[i]) * fromMilli(elementUnit(static_cast<ElementCaption>(i))));
    if (!boxes.rc.isEmpty())
        add(valOf(boxes.rc));
    if (!boxes.ve.isEmpty())
        add(valOf(boxes.ve));
    if (!filled)
        return std::nullopt;
    return formatResult(sum);
}

QString countText(const QString& count)
{
    const double n = valOf(count);
    return n <= 0 ? QString() : count;
}

QString pressCount(const QString& count, bool add)
{
    const double n = valOf(count) + (add ? 1.0 : -1.0);
    if (n <= 0)
        return {};
    return QString::number(n, 'g', 15);
}

QString pressBonus(const QString& value, ElementCaption caption, bool add)
{
    const double unit = fromMilli(elementUnit(caption));
    const Milli v = toHundredths(valOf(value) + (add ? unit : -unit));
    return v > 0 ? twoDecimals(v) : QString();
}

QString bonusText(const QString& value)
{
    if (value.isEmpty())
        return {};
    const Milli v = toHundredths(valOf(value));
    return v == 0 ? QString() : twoDecimals(v);
}

std::optional<ScoreMessage> checkBonusValue(const QString& value)
{
    if (ReadNumber::read(value).compare(10000) < 0)
        return std::nullopt;
    return superiorA10Message();
}

} // namespace kta
