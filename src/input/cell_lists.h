#pragma once
// The drop-down list of a grid cell's editor. Dropped down, the list takes the keys itself, and
// Tab and Backtab would be swallowed by it: the operator's "pick, Tab, next value" would never
// reach the next column. Tab and Backtab in a dropped list take the value highlighted, close the
// list and leave the cell just as they do from the closed box; Escape closes the list keeping
// the box's value.
//
// A pick from the dropped list (Enter on an entry, or a click) is the cell's at once: the entry
// is stored and the editor closed as the list closes. Left open on the pick, the editor would
// take the key typed next: the arrow that goes on to the next line would step the closed box to
// the entry after the one picked, and that one would be stored.

#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class QAbstractItemDelegate;
class QAbstractItemView;
class QComboBox;
class QKeyEvent;
class QVariant;
class QWidget;

namespace kta::cellLists {

// Lets Tab and Backtab through the dropped list of `box`, a grid cell's editor. Owned by the box.
void passTabs(QComboBox* box);

// Stores each pick from the dropped list of `box`, a grid cell's editor, at once: `delegate`
// stores the box's entry (its setModelData) and closes the editor. The keys of the closed box are
// left as they are. Owned by the box.
void storeEachPick(QComboBox* box, QAbstractItemDelegate* delegate);
// The same with the cell's own way of taking the pick (an editor closed first, then a rule run on
// the entry picked): `take` runs once per pick, with the box on the entry picked.
void storeEachPick(QComboBox* box, std::function<void()> take);

// A column of a drop-down list whose entries stand in columns.
struct ListColumn {
    QString caption; // over the column; with no caption over any column the list has no heading
    Qt::Alignment alignment = Qt::AlignLeft | Qt::AlignVCenter;
    QColor background{}; // invalid: the list's own colours
    QColor foreground{};
    int twips = 0; // the least width of the column (a twip is 1/1440 inch); it widens for its entries
    bool stretches = false; // takes the width the list has to spare; with none that does, the last column
};
// The column of abbreviations beside the names of a list (a club's federation, a federation's
// own), `twips` wide: grey behind white letters, as the master lists show abbreviations.
ListColumn abbreviationColumn(int twips);
// Shows the dropped list of `box` as a table of `columns`, with their captions over them and
// each column's alignment and colours on its entries: the one way a grid cell's dropped list
// shows its heading (one column with a caption) or its entries in several columns. The entry the
// list keeps current is not drawn highlighted before one is, as in a plain list. The closed box
// shows, and findData() and findText() look in, column `shown`. Call it on a new box before its
// entries are added (addEntry; a list of one column may take addItems too) and before the other
// rules here (they watch the list this puts in place).
void showInColumns(QComboBox* box, const QList<ListColumn>& columns, int shown = 0);
// Adds an entry to a box shown in columns: one text per column, and the entry's value
// (the box's itemData, currentData).
void addEntry(QComboBox* box, const QStringList& texts, const QVariant& value);

// Shows `text` in `box` with the entry equal to it (the same letters, or failing that the same
// letters in another case) as the box's current entry, the one way the program puts a value in
// an editable list: its list dropped on the value highlights that entry, and Enter there keeps
// it. With no entry equal the box has no current entry: its list drops with nothing highlighted,
// and Enter there closes it keeping the text. A box that is not editable shows the equal entry
// (none when there is none).
void showText(QComboBox* box, const QString& text);

// F4, Alt+Down and Alt+Up, the keys that drop a list down, one rule for every grid of the
// program: on a cell whose editor is a list (a column named here, a cell whose delegate is marked
// a list delegate) they open the cell with its list dropped down; in a grid with list columns
// they never move the cursor (Alt+Up and Alt+Down on another cell do nothing; F4 there goes on to
// the window). In every dropped list of the program (a cell's, a card's, a dialog's), one
// opened on no value shows no entry highlighted, and the first Down highlights its first entry;
// one opened on its value shows it highlighted, and Down goes on to the next. An editable list
// drops on the text its box shows, whether put there or typed: the entry equal to it highlighted,
// or none; Enter there with nothing highlighted picks nothing: the list closes and the box keeps
// what it shows. The keys that move through a grid (Up, Down, Page Up, Page Down, and Home and
// End in a list not typed into) in a grid cell's closed list move the grid's cursor, as from a
// cell not open: the cell keeps what its box shows, and the box never steps to another entry.
// installDialogKeys() installs the rules, at the program's start and in every widget test suite.
void installDropKeys();
// `columns`: the list columns of grid; none named: every column.
void dropsDown(QAbstractItemView* grid, const QList<int>& columns = {});
// Every cell `delegate` edits is a list cell (a delegate set for a column whose editor is a list).
void markListDelegate(QAbstractItemDelegate* delegate);
// F4, or Alt with Down or Up.
bool isDropKey(const QKeyEvent* key);
// The list of a cell's editor: the editor itself or a list inside it; none for another editor.
QComboBox* listOf(QWidget* editor);

} // namespace kta::cellLists
