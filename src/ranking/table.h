#pragma once
// Rows of one table read into memory, changed in memory and written back by rowid: only the
// cells whose final value differs from the value read are written, all in the caller's
// transaction. Used by the ranking and team computations, which read every row they walk
// before they write.

#include "ranking/selection.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <vector>

namespace kta {

class Database;

class TaulaFiles {
public:
    // Reads the columns of `columns` that the table has (missing ones read as null and are
    // never written), of the rows matching the condition (all rows without one).
    static TaulaFiles llegir(Database& db, const QString& table, const QStringList& columns,
                             const CondicioSql& condition = {});

    int size() const { return static_cast<int>(rowids_.size()); }
    // The position of a column, -1 when the table does not have it.
    int col(const QString& name) const;
    bool has(int column) const { return column >= 0; }
    qint64 rowid(int row) const { return rowids_[static_cast<size_t>(row)]; }

    // The current value (null for a missing column).
    QVariant valor(int row, int column) const;
    QString text(int row, int column) const { return valor(row, column).toString(); }
    bool isNull(int row, int column) const { return valor(row, column).isNull(); }
    // Sets a value in memory; a null QVariant is Null. Ignored for a missing column.
    void posar(int row, int column, const QVariant& value);
    // Sets an empty text (never Null).
    void posarBuit(int row, int column);

    // Writes the cells that differ from what was read; returns how many were written.
    int desar(Database& db);
    // The number of cells that differ from what was read.
    int canvis() const;

private:
    QString table_;
    QStringList columns_;   // requested names
    std::vector<int> index_; // requested position -> position in the read result, -1 missing
    std::vector<qint64> rowids_;
    std::vector<std::vector<QVariant>> original_;
    std::vector<std::vector<QVariant>> current_;
};

// Empty text that binds as an empty text and not as Null.
QVariant textBuit();
// Two stored values are the same: both Null, or the same text.
bool mateixValor(const QVariant& a, const QVariant& b);
// A text value; the empty text stays an empty text.
QVariant textValor(const QString& text);

} // namespace kta
