#pragma once
// Substitution of one value by another in every row of a master table that holds it: a
// category, a club, a federation or a part of the address, for all the gymnasts, clubs,
// judges or coaches at once. A field with a dependent field (the federation abbreviation kept
// beside a club or a federation) has it rewritten in the same transaction.

#include <QList>
#include <QString>
#include <QStringList>

namespace kta {

class Database;

// One field offered for substitution.
struct SubstitutionField {
    QString caption;      // the sort entry that names it
    QString field;        // the master field
    bool chosenFromList;  // old value among those in use, new one among a master table's entries
};

// The fields offered for a list of the master-lists window (0 gymnasts, 1 clubs, 3 judges,
// 6 coaches), captioned by that window's sort entries.
QList<SubstitutionField> substitutionFields(int list, const QStringList& sortEntries);

// The values of the field in use (not empty), one per value compared without regard to case,
// in that order; a value stored in several spellings shows the one most rows hold.
QStringList valuesInUse(Database& general, int list, const QString& field);
// The values a list field may take: the selected entries of its master table, without the
// none entry and without category groups.
QStringList newValues(Database& general, int list, const QString& field, const QString& noneEntry);

// The rows that hold the old value (women's rows, all clubs).
int rowsHolding(Database& general, int list, const QString& field, const QString& oldValue);

// Writes the new value (Null when it is empty) in place of the old one, the dependent field
// first; one transaction. Returns the rows changed. Throws DbError.
int substitute(Database& general, int list, const QString& field, const QString& oldValue, const QString& newValue);

// The messages of the window: no row holds the value; how many do (the question); and the
// question before a text field is emptied.
QString substitutionTitle(const QString& caption);
QString noRowsMessage(const QString& caption, const QString& oldValue);
QString rowsQuestion(int rows, const QString& caption, const QString& oldValue);
QString emptyingQuestion(const QString& field, const QString& caption);

} // namespace kta
