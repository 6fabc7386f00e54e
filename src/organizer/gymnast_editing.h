#pragma once
// The changes the organizer makes to the competition's gymnasts, without a window: numbers
// (the next free one, a change of number, the renumbering of the whole list), the copies of a
// gymnast's identity in the order of passage, deletions with their order-of-passage rows,
// withdrawals into Baixes and back, and the scores typed in the list's cells.
//
// A gymnast's rows of the order of passage follow her by her number: a change of number maps
// the old number to the new one and moves exactly those rows (never by name: names can
// repeat). Every operation that writes several rows is one transaction: all or nothing.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace kta {

class Database;
class RowTableModel;

// The result of a change the user asked for.
enum class EditOutcome { Done, Duplicate, NotFound, Failed };

// Gives every listed gymnast (those with a name) a new number from 10 on in the list's order
// and moves each one's Rot rows from her old number to her new one; rows without a name lose
// their number. Returns the map old number -> new number. One transaction; throws DbError and
// writes nothing when it fails.
QHash<qint64, int> renumberGymnasts(Database& db, const QString& orderBy);

// A new number for one gymnast (her gim key): refused (Duplicate) when another gymnast has it;
// her Rot rows follow from her old number (or, when she had none, the rows carrying her name
// without a number). One transaction.
EditOutcome changeNumber(Database& db, qint64 key, int newNumber);

// Her rows of the order of passage follow a gymnast to a new number: the rows of her old
// number or, when she had none, the rows carrying her name without a number. Returns the rows
// written; gim itself is not written.
int followNewNumber(Database& db, const QVariant& oldNumber, const QString& name, int newNumber);

// Renumbers the passage sequence of Rot 1, 2, 3 ... in its order, writing only the rows whose
// place changed. Returns how many were written. One transaction.
int RecalcularOrdredePas(Database& db);

// A gymnast's identity copied into her Rot rows (by her number): field is "Nom", "Categoria",
// "Club" or "Grup"; an empty value stores Null. Returns the rows written.
int copyIdentityToPassage(Database& db, int number, const QString& field, const QString& value);

// Whether a gymnast other than the one with that gim key already has that name (compared as the database
// compares text, without regard to case).
bool nameTaken(Database& db, const QString& name, qint64 key);
bool numberTaken(Database& db, int number, qint64 key);
bool licenceTaken(Database& db, qint64 licence, qint64 key);

// Deletes gymnasts (gim keys) and their Rot rows, in one transaction. Returns true when
// Rot rows were deleted (the passage sequence then has gaps).
bool deleteGymnasts(Database& db, const QList<qint64>& keys);

// --- Withdrawals ---

struct WithdrawOutcome {
    QList<qint64> withdrawn;  // gim keys gone to Baixes and out of the list
    QList<qint64> refused;    // gymnasts with an all-around total stay
    bool passageChanged = false;
};
// Withdraws gymnasts: each one is copied into Baixes (unless she is there already, by licence,
// or by name with category, birth date and team all matching), and only then deleted with
// her Rot rows; each gymnast is one transaction. Throws DbError on the first failure: what was
// done before it is kept, the failing gymnast is untouched.
WithdrawOutcome withdrawGymnasts(Database& db, const QList<qint64>& keys);

struct PutBackOutcome {
    QList<qint64> added;      // new gim keys
    QList<qint64> present;    // Baixes rows whose gymnast was already in the competition
    QStringList refused;      // names another gymnast of the competition has: they stay withdrawn
};
// Puts withdrawn gymnasts (Baixes keys) back: a gymnast not in the competition gets a new gim
// row with her former number when free, else the highest number + 1; then her Baixes row is
// removed. A gymnast whose name another gymnast has (compared as the list compares names) is
// refused as a name typed in the list is: she stays withdrawn. Each gymnast is one transaction.
PutBackOutcome putBackGymnasts(Database& db, const QList<qint64>& baixesRowids);

// --- Scores typed in the list ---

struct CellScore {
    QString value;            // the stored text ("09.500", "0", or empty)
    bool dropped = false;     // above 99.999: the cell is emptied silently
    bool wrongFormat = false; // a leading point: text 0237 is shown and the cell emptied
};
// Normalises a result typed in a list cell: 9 gives "09.000", 9.5 "09.500", 12.3456 "12.345"
// (further decimals cut), a value 0 "0" (empty stays empty), above 99.999 dropped.
CellScore normaliseCellScore(const QString& typed);

// --- Licence lookup ---

struct MasterGymnast {
    QString name, category, birthDate, club, fed;
    qint64 licence = 0;
};
enum class LicenceLookup { Found, NotInMasterLists, SameLicence, AlreadyHere };
// Looks a licence up in the master lists (gimnasta, fem) and checks it against the
// competition; `rowLicence` is the licence the row already has (0 for none).
LicenceLookup lookUpLicence(Database& general, Database& competition, qint64 licence, qint64 rowLicence,
                            MasterGymnast* found);

// A licence look-up refused (no such person, the row's own licence, already in the competition):
// the row's typing is given up as a grid's second Escape gives it up, and the grid stays on the
// row. A stored row is put back as stored; a new row is emptied and stays the grid's new line
// (it is not taken away), so that what is typed next starts a row of its own and never lands in
// the stored row above it.
void giveUpLookedUpRow(RowTableModel& model, int row);

// --- The master lists follow a correction ---

// A master-list date ("yyyy-MM-dd") in the list's form "dd/MM/yyyy"; other texts as they are.
QString listDateOfMaster(const QString& stored);
// The master-list field behind a list column: category, birth date or team ("" for others).
QString masterField(int listColumn);
// Whether the master list's gymnast with that licence (fem) holds another value in the field
// of the list column (a missing value counts as another); nothing when she is not there.
std::optional<bool> masterDiffers(Database& general, qint64 licence, int listColumn, const QString& value);
// Writes the value into the master list's gymnast with that licence. Throws DbError.
void writeMasterField(Database& general, qint64 licence, int listColumn, const QString& value);

} // namespace kta
