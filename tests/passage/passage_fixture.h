#pragma once
// Small competitions for the order-of-passage tests, built in the test's folder.

#include "common/database.h"
#include "passage/order_grid.h"

#include <QString>
#include <QStringList>
#include <memory>
#include <ostream>

// Failure messages show texts as text.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }
inline void PrintTo(const QStringList& l, std::ostream* os) { *os << '[' << l.join(QStringLiteral(", ")).toStdString() << ']'; }

namespace kta::test {

// An empty competition of the current structure.
std::unique_ptr<Database> makePassageCompetition(const QString& path);

// Adds a gymnast to gim.
void addPassageGymnast(Database& db, int dorsal, const QString& name, const QString& club = {},
                       const QString& category = {}, const QString& group = {}, bool noEquip = false);

// A Rot row; the results are left Null unless given.
void addRotRow(Database& db, int order, int subdivision, int rotation, int apparatus, const QVariant& num,
               const QVariant& total = {}, const QVariant& control = 0);

// The grid in a short form: "S2" subdivision header, "R1" rotation header, "L3" list header,
// a gymnast's number, "-" a row without a number ("-A" a place kept for club A).
QStringList shape(const OrderRows& rows);
// The gymnasts' numbers of each list in a short form: "R2 L1: 51 52".
QStringList lists(const OrderRows& rows);
// Builds rows from the short form of shape(); "11:A" is gymnast 11 of club A.
OrderRows rowsOf(const QStringList& shape);

} // namespace kta::test
