#pragma once
// The eight master lists as data: the table each shows and the field that names its rows,
// its columns (by field, never by position), its sort entries and filter, the commands it
// enables and its captions in the current language.

#include "masterlists/masterlists_hooks.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace kta {

enum class MasterColumnKind { Text, Date, Check, Logo };

struct MasterColumn {
    QString field;
    int width = 0;            // twips; 0 leaves the grid's own
    MasterColumnKind kind = MasterColumnKind::Text;
    bool visible = true;
    bool centred = false;
    int maxLength = 0;        // 0 for no limit
};

struct MasterSortEntry {
    QString field;
};

struct ListDefinition {
    int number = ListNone;
    QString table;            // the table of "General.mdb"
    QString nameField;        // the field that names a row (the table's own name, `Federacio` for federations)
    bool cards = false;       // people and clubs: read in the grid, edited through record cards
    int toolbarButton = 0;
    QString menuEntry;        // the menu entry that shows the list
    double defaultRowHeight = 239.811; // twips
    int currentColumnField = -1;       // index into columns of the column made current; -1 unchanged
    QString selecField;       // the selection mark shown in the first column; empty for none
    bool hasFem = false;      // the table carries the discipline flags
    bool hasCode = false;     // `licencia` codes
    // What the list enables (the sort and filter boxes go with `cards`).
    bool modify = false, selectCommands = false, inscribe = false, groups = false, ageRules = false,
         substitution = false;
    QList<MasterColumn> columns;
    QList<MasterSortEntry> sorts;   // the sort box's entries, in order
    QString filterField;      // the field the filter box narrows (empty: none)
    int noFilterText = 0;     // the filter box's first entry, meaning no filter
    int pluralText = 0;       // the list's plural word
};

// The definition of a list 0 to 7.
const ListDefinition& listDefinition(int list);
bool isListNumber(int list);
// The lists edited in their grid: gymnast categories, federations, judge and coach categories.
bool isGridEdited(int list);
// The position of a field in the list's columns, -1 when the list has none.
int columnOfField(const ListDefinition& def, const QString& field);

// Captions in the current language.
QString listWindowCaption(int list);
QString columnCaption(int list, const QString& field);
QString sortEntryCaption(int list, int entry);
QStringList sortEntryCaptions(int list);
QString noFilterEntry(int list);
// The inscription entry: "&" + "Inscription" + the list's plural word + "competition", lower case.
QString inscriptionCaption(int list);
// The substitution entry: "&Replace values of the Listing" + the list's plural word.
QString substitutionCaption(int list);
// The tooltip of a toolbar button 1 to 24 (empty for the buttons without action).
QString toolbarTooltip(int button, int list);
// The list a toolbar button 1 to 8 shows, ListNone for the other buttons.
int listOfButton(int button);

} // namespace kta
