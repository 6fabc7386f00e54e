#pragma once
// Rows of one table read into memory with their keys, changed in memory and written back by
// key: only the cells whose value differs from the value read are written, so that another
// writer's change to another field of the same row is kept. The engines read every row they
// walk this way before they write; the grid model keeps its rows in one of these.

#include "common/database.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <map>
#include <memory>
#include <optional>
#include <vector>

namespace kta {

// Writes changed cells one row at a time, one UPDATE per row by its key, each statement prepared
// once for its set of changed columns: a re-rank changes the same few fields in most rows, so a
// handful of statements serve them all.
class ChangedRowWriter {
public:
    // columns: the table's column names, indexed as the changed lists give them.
    ChangedRowWriter(Database& db, QString table, QStringList columns);
    // Writes values (one per changed column, in that order) into the row of that key.
    void write(const std::vector<int>& changed, const QVariantList& values, const QVariant& key);

private:
    Database& db_;
    QString table_;
    QStringList columns_;
    std::map<std::vector<int>, std::unique_ptr<DirectStatement>> statements_;
};

class RowTable {
public:
    RowTable() = default;

    // Reads the requested columns that the table has, of the rows matching the condition (all
    // rows without one), in the order given (fields and directions from the code) and then in
    // stored order. A requested column the table lacks reads as Null and is never written; an
    // empty name is a column whose values only the code sets (never read nor written).
    static RowTable read(Database& db, const QString& table, const QStringList& columns,
                         const SqlCondition& condition = {}, const QString& orderBy = {});

    const QString& table() const { return table_; }
    const QStringList& columns() const { return columns_; }
    int size() const { return static_cast<int>(rows_.size()); }
    int columnCount() const { return static_cast<int>(columns_.size()); }
    // The position of a requested column the table has, -1 otherwise.
    int column(const QString& name) const;
    bool has(int column) const { return column >= 0; }
    bool isStored(int column) const;

    // The stored row's key; 0 for a row not stored yet, and for a place past the rows (a window
    // asking about a row it read before the table was read again).
    qint64 key(int row) const { return row >= 0 && row < size() ? rows_[static_cast<size_t>(row)].key : 0; }
    // The row with that key, -1 when none.
    int rowOfKey(qint64 key) const;
    bool isNew(int row) const { return row >= 0 && row < size() && rows_[static_cast<size_t>(row)].key == 0; }
    // A new row whose stored columns hold nothing but their defaults (Null, or what
    // markDefaults kept): nothing was typed into it yet.
    bool isBlank(int row) const;
    // A new row's current values become its defaults (what a grid puts in a row it adds): it
    // stays blank until one of its stored values differs from them. Ignored for a stored row.
    void markDefaults(int row);

    // The current value (Null for a column the table lacks, and for column -1).
    QVariant value(int row, int column) const;
    // The value as read (or as last written).
    QVariant original(int row, int column) const;
    QString text(int row, int column) const { return cell(row, column).toString(); }
    // The current value where it is held, for loops that read many cells (a Null for a column
    // the table lacks, and for column -1).
    const QVariant& at(int row, int column) const { return cell(row, column); }
    bool isNull(int row, int column) const;
    // Sets a value in memory; a null QVariant is Null. Ignored for a column the table lacks.
    void set(int row, int column, const QVariant& value);
    // Sets an empty text (never Null).
    void setEmpty(int row, int column);

    bool isChanged(int row, int column) const;
    // The row has changed cells, or is new.
    bool isRowChanged(int row) const;
    // The number of cells that differ from what was read.
    int changes() const;

    // Writes every changed cell and inserts the new rows that are not blank, in the caller's
    // transaction; returns how many cells were written. Throws DbError.
    int save(Database& db);
    // The same as save(), with the changed stored rows written by one statement that walks the
    // table once, each row taking its own changed cells (a server, or more changed columns than
    // the rows' masks tell apart, writes one row a statement as save() does).
    int saveInBatches(Database& db);
    // Writes one row: its changed cells, or the whole row when it is new (its key is then
    // known). Returns how many cells were written. Throws DbError.
    int saveRow(Database& db, int row);
    // Puts a row back as read; a new row is dropped.
    void revertRow(int row);
    // Appends a new row, Null everywhere; saving inserts it. Returns its position.
    int append();
    // Deletes the rows from the table (stored ones) and from memory, in the caller's
    // transaction. Throws DbError; memory is untouched when the deletion fails.
    void remove(Database& db, QList<int> rows);
    // The two halves of remove: deleting the stored rows from the table, dropping one row
    // from memory.
    void deleteStored(Database& db, const QList<int>& rows);
    void drop(int row);
    // Reads a stored row again from the table (the values the table gave it on insertion).
    void reloadRow(Database& db, int row);
    // Keeps the changed cells of `from`'s rows (by key) and its new rows over this freshly read
    // table: what a refresh does with edits not saved yet.
    void keepEditsOf(const RowTable& from);

private:
    // The current value where it is held (a Null for a column the table lacks).
    const QVariant& cell(int row, int column) const;
    struct Record {
        qint64 key = 0;
        std::vector<QVariant> original;
        std::vector<QVariant> current;
        std::vector<QVariant> defaults; // of a new row; empty: Null everywhere
    };
    enum class Kind { Stored, Missing, Memory };
    // saveInBatches: the changed columns its masks tell apart.
    static constexpr int kColumnsABatchTells = 62;
    QString selectList() const;
    // The new rows that are not blank, inserted; returns the values written.
    int saveNewRows(Database& db);
    QString table_;
    QStringList columns_;
    std::vector<Kind> kinds_;
    // Per column: a value of it was set since the read (the others still hold what was read).
    std::vector<char> touched_;
    std::vector<Record> rows_;
};

// Empty text that binds as an empty text and not as Null.
QVariant emptyText();
// A text value; the empty text stays an empty text.
QVariant textValue(const QString& text);
// The value is stored as Null (a null QVariant or a null text).
bool isNullValue(const QVariant& value);
// Two stored values are the same: both Null, or the same text.
bool sameValue(const QVariant& a, const QVariant& b);
// The stored value's text: none for Null (in any of its forms), else its text.
inline std::optional<QString> storedTextOf(const QVariant& value)
{
    if (value.typeId() == QMetaType::QString) {
        const auto* text = static_cast<const QString*>(value.constData());
        return text->isNull() ? std::nullopt : std::optional<QString>(*text);
    }
    if (isNullValue(value))
        return std::nullopt;
    return value.toString();
}

} // namespace kta
