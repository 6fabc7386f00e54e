#pragma once
// The selection page of the ranking options: which gymnasts the ranking windows, the display and
// the printouts show, chosen by a category or a category group and a club, with the count of
// gymnasts the choice selects.

#include "ranking/selection.h"

#include <QString>
#include <QStringList>

namespace kta {

class Database;

// The entries of the club list: text 0010 "(Tots)" and the clubs of the competition.
QStringList clubEntries(Database& competition, int language);

// The entries of the category list: text 0009 "(Totes)", the category groups of the master lists
// (women's rows) that gather two or more of the competition's categories, in capitals and in
// order of their capitals, then the competition's categories.
QStringList categoryEntries(Database& competition, Database* masterLists, int language);

// The selection of a category entry and a club entry (names base), its count of gymnasts.
struct PageSelection {
    Selection selection;
    int count = 0;
};
PageSelection selectGymnasts(Database& competition, Database* masterLists, const QString& category,
                             const QString& club, int language);

// The warning when a choice selects nobody: the club that does not take part in the category,
// the category without gymnasts, or the competition without gymnasts.
QString emptySelectionWarning(const QString& category, const QString& club, int language);

} // namespace kta
