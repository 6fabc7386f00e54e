#pragma once
// The rules of the query options dialog and of the D reference values, without the dialogs:
// the number of best results and the kinds of result it allows, the print bands of the D
// percentages, and the form of a reference value.

#include "queries/query_options.h"

#include <QChar>
#include <QString>
#include <QStringList>
#include <optional>

namespace kta {

// TxNum changed, with c competitions listed: empty, none of the four kinds may be chosen;
// equal to c, only kinds 0 and 2; otherwise all four. The selected kind stays.
void applyBestCount(QueryOptions& options, const QString& txNum, int competitions);
// A number chosen in the list: as above, and when it equals c a kind per apparatus becomes
// the same kind over the all-around (1 to 0, 3 to 2).
void chooseBestCount(QueryOptions& options, int number, int competitions);
// The list of numbers offered ("1" to c) and the entry selected (-1 with no competition).
QStringList bestCountEntries(int competitions);
int bestCountSelection(const QueryOptions& options, int competitions);

// A band limit when its box is left: a number 0 (or nothing) becomes "0", a text without "%"
// longer than 3 characters is cut to 3, and "%" is appended when missing.
QString leaveBandLimit(const QString& text);
struct BandCaptions {
    QString lower;  // LbPerMin
    QString middle; // LbPerMax
    QString start;  // LbSup: the start of the upper band, "100%"
    QString upper;  // LbMes
};
BandCaptions bandCaptions(const QString& perMin, const QString& perMax);

// The D reference boxes: what a typed key enters (a comma as a point; nothing once the cell
// holds 3 characters); none, with beep set, for a key that is refused.
std::optional<QChar> referenceKey(const QString& cell, QChar key, bool* beep = nullptr);
// A reference value as stored after an edit: 0 or 1 character, or digit, point, digit (only
// digits and a point); any other value is emptied.
QString checkedReference(const QString& value);

// The caption of ChExclou for a number of best results.
QString excludeCaption(const QString& txNum);

} // namespace kta
