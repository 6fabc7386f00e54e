#pragma once
// Score values and their stored text forms. Scores are computed in whole thousandths;
// every text the program stores or shows for a score comes from the functions here.

#include <QByteArrayView>
#include <QString>
#include <QtGlobal>
#include <limits>
#include <optional>

namespace kta {

// A score in thousandths of a point: 9.500 is 9500.
using Milli = qint64;

// The old platform's Val: blanks are skipped, then an optional sign, digits, a point and
// digits, and an exponent are read as far as they go; 0 when the text starts with no number.
double valOf(const QString& text);

// The largest magnitude a value in thousandths may take in any computation: far beyond every
// score and total, and far enough below the integer limit that sums of many values stay exact.
// A value read beyond it is held at it, so that it shows as plainly out of place instead of
// wrapping round into a believable score.
constexpr Milli MaxMilli = 1'000'000'000'000'000;

// Half away from zero, to whole thousandths; held within MaxMilli (not a number gives 0).
Milli toMilli(double value);

// A number read the way every typed and stored value is read: blanks skipped, an optional
// sign, digits, one decimal separator ("." or ","), digits and an exponent, as far as they go
// ("9,5", " 09.500", "9.5abc", "1e1"). The digits are kept exactly, so that limits compare
// exactly ("9.99999999999999999999" is below 10) and a cut is never moved by binary noise.
class ReadNumber {
public:
    static ReadNumber read(const QString& text);

    // The text begins with a number.
    bool isNumber() const { return number_; }
    bool isZero() const { return !overflow_ && magnitude_ == 0 && rest_ == Rest::None; }
    bool isNegative() const { return negative_ && !isZeroMagnitude(); }
    // The magnitude is below MaxMilli thousandths.
    bool inRange() const { return !overflow_; }
    // The exact value compared with a value in thousandths: -1 below, 0 equal, 1 above.
    int compare(Milli thousandths) const;
    // In thousandths, further decimals cut toward zero; held within MaxMilli.
    Milli cut() const;
    // In thousandths, rounded to the nearest; a half away from zero unless told otherwise;
    // held within MaxMilli.
    enum class Half { AwayFromZero, TowardZero };
    Milli rounded(Half half = Half::AwayFromZero) const;

private:
    // What lies beyond the third decimal, against half a thousandth.
    enum class Rest { None, BelowHalf, Half, AboveHalf };
    bool isZeroMagnitude() const { return !overflow_ && magnitude_ == 0 && rest_ == Rest::None; }

    bool number_ = false;
    bool negative_ = false;
    bool overflow_ = false;
    Milli magnitude_ = 0; // whole thousandths of the magnitude
    Rest rest_ = Rest::None;
};

// The mean of two vaults, cut (not rounded) to thousandths as published results give it:
// 14.9165 is 14.916. Every vault result from two values comes from here.
Milli meanOfTwoVaults(Milli first, Milli second);

// A number as a whole number of type I, its fraction cut and held within I's range (not a
// number gives 0), so that no stored text converts out of range.
template <typename I>
I wholeNumber(double value)
{
    if (!(value == value))
        return 0;
    if (value >= static_cast<double>(std::numeric_limits<I>::max()))
        return std::numeric_limits<I>::max();
    if (value <= static_cast<double>(std::numeric_limits<I>::min()))
        return std::numeric_limits<I>::min();
    return static_cast<I>(value);
}
// The old platform's Val of a text as a whole number of type I, held within its range.
template <typename I = int>
I valWhole(const QString& text)
{
    return wholeNumber<I>(valOf(text));
}
double fromMilli(Milli value);

// Reads a typed or stored score: "9.5", "9,5", " 09.500", "-1.25", ".5". Either "." or ","
// is the decimal separator; more than three decimals round half away from zero.
// Empty or blank text, or anything that is not a number, gives no value.
std::optional<Milli> parseScore(const QString& text);
// The same read from a stored text's bytes (UTF-8).
std::optional<Milli> parseScoreUtf8(QByteArrayView text);

// The kinds of stored score field, by the values each can hold: an individual score or
// apparatus result (0 to 99.999, what the score check lets through: "09.500", "0") and an
// all-around total (0 to 999.999, seven characters: " 54.350", "105.200").
enum class ScoreField { Apparatus, Total };
// The largest value each kind holds, in thousandths.
constexpr Milli MaxStoredScore(ScoreField field) { return field == ScoreField::Total ? 999'999 : 99'999; }

// The one checked reader of a stored score field (a gymnast's results, a performance's score):
// its value, or none for Null, the empty text, a text that is no number, and a value outside
// every score of the field ("-5", "2147483648", "1e400"). Such a value counts as no score: it
// is never ranked, summed or shown, and the result check lists it as missing.
std::optional<Milli> storedScore(const QString& text, ScoreField field = ScoreField::Apparatus);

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
