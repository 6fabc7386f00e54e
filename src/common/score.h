#pragma once
// Score values and their stored text forms. Scores are computed in whole thousandths;
// every text the program stores or shows for a score comes from the functions here.

#include <QString>
#include <QtGlobal>
#include <optional>

namespace kta {

// A score in thousandths of a point: 9.500 is 9500.
using Milli = qint64;

// The old platform's Val: blanks are skipped, then an optional sign, digits, a point and
// digits, and an exponent are read as far as they go; 0 when the text starts with no number.
double valOf(const QString& text);

// Half away from zero, to whole thousandths.
Milli toMilli(double value);
double fromMilli(Milli value);

// Reads a typed or stored score: "9.5", "9,5", " 09.500", "-1.25", ".5". Either "." or ","
// is the decimal separator; more than three decimals round half away from zero.
// Empty or blank text, or anything that is not a number, gives no value.
std::optional<Milli> parseScore(const QString& text);

// Fixed forms, always with a point: integerDigits 1 gives "9.500" (entry boxes),
// 2 gives "09.500" (apparatus results, "00.000"), 3 gives "009.500" ("000.000" values).
// A negative value gets its sign before the digits: "-01.500".
QString formatFixed(Milli value, int integerDigits);
inline QString formatEntry(Milli value) { return formatFixed(value, 1); }
inline QString formatResult(Milli value) { return formatFixed(value, 2); }
inline QString formatValue(Milli value) { return formatFixed(value, 3); }
// A fixed form with fewer decimals (0 to 3), rounded half away from zero: 300 with one
// integer digit and two decimals gives "0.30", 1255 gives "1.26".
QString formatDecimals(Milli value, int integerDigits, int decimals);

// An apparatus result as stored in the gymnast's row: "00.000", "0" for zero, empty for none.
QString formatApparatusResult(std::optional<Milli> value);

// The all-around total: seven characters, a blank before two integer digits below 100
// (" 54.350", "105.200"), " 0" for zero, empty when there is no result at all.
// Ordering these texts orders the totals.
QString formatTotal(std::optional<Milli> value);

// A value stored with a point but shown with the separator of the user's platform.
QString displayWithLocaleSeparator(const QString& stored);

// Ranks are stored as the decimal text of a whole number; empty for no rank.
QString formatRank(std::optional<int> rank);
// The rank a stored text holds, read as the old platform read it (Val); 0 for empty.
int rankOf(const QString& text);

} // namespace kta
