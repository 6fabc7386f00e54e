#pragma once
// Drop-down lists whose entries carry an abbreviation (a club with its federation's, a
// federation with its own): the open list shows it in a second column beside each name, grey
// with white letters, as the master lists show abbreviations. The entries are added as usual,
// the name as the entry's text and the abbreviation as its data.

#include <Qt>

class QColor;
class QComboBox;

namespace kta {

// The open list of box shows two columns, nameTwips and abbreviationTwips wide (a twip is
// 1/1440 inch): the entry's text, then its data of `role`.
void showAbbreviationColumn(QComboBox* box, int nameTwips, int abbreviationTwips, int role = Qt::UserRole);

// The colours of the abbreviation column: grey behind white letters.
QColor abbreviationBack();
QColor abbreviationText();

} // namespace kta
