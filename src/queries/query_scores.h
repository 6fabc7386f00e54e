#pragma once
// The text forms of a query's values: results and totals of the query's result table, D
// values and their percentages, and the forms in which a competition's results are stored
// in the query's rows per competition.

#include "common/score.h"

#include <QString>
#include <optional>

namespace kta {

// A quotient num / den rounded half away from zero (den > 0).
qint64 roundedQuotient(qint64 num, qint64 den);

// A result of the query's result table: three decimals, at least two integer digits, "." as
// separator ("09.500", "112.300", "1100.000"); "0" for a value that is zero at three decimals.
QString queryResultText(Milli value);
// The all-around total: the result form with one blank in front when it has six characters
// (" 45.200"); "0" for zero; seven characters or more unchanged.
QString queryTotalText(Milli value);

// A D value in tenths as stored in a query: one decimal and "." ("5.2", "0.0").
QString dValueText(qint64 tenths);
// A D value text read in tenths (one decimal, either separator, rounded); none for an empty
// text or one that is no number.
std::optional<qint64> dTenths(const QString& text);
// A whole-number percentage ("96").
QString percentText(qint64 percent);
// The percentage of a D value (tenths) of a reference (thousandths): none when the reference
// is missing or zero.
std::optional<qint64> dPercent(qint64 tenths, std::optional<Milli> reference);

// A competition's apparatus result as a query row keeps it: a leading "0" becomes a blank
// ("09.500" is " 9.500"), "0" is " 0", others stay as they are.
QString storedApparatusResult(const QString& result);
// A competition's total as a query row keeps it: a leading " 0" becomes two blanks.
QString storedTotal(const QString& total);

} // namespace kta
