#pragma once
// Typing in the cells of the organizer's gymnast list: which cells may be typed into on this
// computer, which characters each column takes, the pick lists of the category, team and
// group columns, and the cell editor that applies all of it.

#include <QHash>
#include <QStringList>
#include <QStyledItemDelegate>
#include <array>
#include <functional>
#include <optional>

namespace kta {

class Database;

// What the list may do on this computer right now.
struct ListEditContext {
    int role = 0;                  // 3: apparatus computer
    bool scoresLocked = false;     // validated scores may not be changed
    bool addEnabled = true;        // the new-gymnast command is available
    bool entryTogglePressed = false;  // the entry panel is shown beside the list
    bool entryToggleEnabled = false;  // a performance can be scored in the entry panel
    // The entry panel's final-score box TxNota(0) is shown: the called gymnast is scored there,
    // not in the list.
    bool entryScoreShown = false;
};

enum class CellAccess {
    Edit,            // the cell is typed into
    Refused,         // nothing happens
    LockedScore,     // a validated score under the lock: the lock message is shown
    OpenEntryPanel,  // a result typed with the list maximised goes to the entry panel
    ToEntryPanel,    // beside the entry panel's score boxes: the typing goes on in its D box
};

// Whether a cell of the list may be typed into (cellHasValue: the cell holds a text).
CellAccess cellAccess(int column, const ListEditContext& context, bool cellHasValue);

// Whether the Delete key typed on the list's picked rows, the cursor in that column, deletes them
// (after the delete command's question). It is discarded in the total's column; in a result
// column beside the entry panel's boxes, and on a validated score under the lock (whose message
// the window shows); in the other columns on an apparatus computer, under the score lock or
// while a new gymnast cannot be added. The entry panel shown beside the list does not stop it
// there.
bool deleteKeyDeletesRows(int column, const ListEditContext& context, bool cellHasValue);

// A character typed into a cell whose text (without the selected part) is `text`: the
// character that goes in, or nothing (a beep). The number takes at most four digits; the birth
// date takes digits and "/" (any other key becomes "/", never first nor after another "/");
// a result takes digits and one point ("," becomes "."), never first; the total takes nothing;
// an apostrophe becomes "´" elsewhere.
std::optional<QChar> typedInCell(int column, const QString& text, QChar typed);

// The next result column after Enter in a result cell: 6 to 7, ... 10 back to 6.
int nextResultColumn(int column);

// Where the cursor lands when it reaches a column of an apparatus hidden on this computer
// (hidden: vault, bars, beam, floor): with the Left arrow it goes back (from a vault column to
// the nearest shown column from 5 down to 1), otherwise on to the next apparatus, from the
// floor back to the first vault and, when every apparatus is hidden, to the total. `shown`
// tells which of the columns 2 to 5 the list shows. A column of a shown apparatus is kept.
int skipHiddenApparatus(int column, bool leftArrow, const std::array<bool, 4>& hidden, const std::function<bool(int)>& shown);

// The pick lists of the list's category, team and group columns: categories and teams of the
// master lists (marked and for women, without the "none" entry), the teams' federation
// initials, and the competition's groups.
struct PickLists {
    QStringList categories, clubs, groups;
    QHash<QString, QString> clubFed;
    // The lists were read (the master lists' two, the competition's groups): a value typed in
    // such a column must be one of its entries.
    bool mastersRead = false, groupsRead = false;
    static PickLists read(Database* masterLists, Database& competition, const QString& textCap);
    // The entry of the list of `column` that `typed` names, compared ignoring case, in the list's
    // own spelling; nothing when the list, read, offers no such entry. A column without a list,
    // or whose list could not be read, takes the value as typed.
    std::optional<QString> entryFor(int column, const QString& typed) const;
};

// The editor of the list's cells. Tab (Shift+Tab) stores the cell and moves on to the next
// (previous) one, which opens only when it is typed into as it stands: a pick list or a result
// cell reached so is current and closed, as a cell reached by the arrows is.
class ListCellDelegate : public QStyledItemDelegate {
    Q_OBJECT
public:
    explicit ListCellDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

    std::function<CellAccess(const QModelIndex&)> access;
    // A refused cell (LockedScore shows the lock message).
    std::function<void(const QModelIndex&, CellAccess)> refused;
    // The pick list of a column (empty: typed).
    std::function<QStringList(int column)> pickList;
    // The headings its dropped list shows above the entries (none: no heading line).
    std::function<QStringList(int column)> pickHeadings;
    // Enter in the name cell holding a number (a licence), once the cell is closed with nothing
    // of it stored: true when the row was taken care of.
    std::function<bool(const QModelIndex&, const QString&)> numberInNameCell;
    // Enter in a result cell, after its commit.
    std::function<void(const QModelIndex&)> resultEntered;
    // "+" typed in a cell: the row is written and the number box takes the focus.
    std::function<void()> plusKey;
    // A team picked: its federation initials (empty when none).
    std::function<QString(const QString&)> clubFed;

    // The cell an editor of this delegate edits (invalid for another widget).
    static QModelIndex cellOf(const QWidget* editor);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;
    // Birth dates show day first, also those an older inscription kept as "yyyy-mm-dd".
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Tab or Shift+Tab is taking the cursor from the cell it stored to the next (previous) one.
    bool arrivingByTab_ = false;
};

} // namespace kta
