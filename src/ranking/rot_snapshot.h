#pragma once
// The judges' values of the order of passage (table Rot) that the tie-breaks read, in memory.

#include "common/score.h"

#include <QString>
#include <QVariant>
#include <map>
#include <optional>
#include <vector>

namespace kta {

class Database;

// A category as the ranking groups compare it: without case; none for a null category.
using ClauCategoria = std::optional<QString>;
ClauCategoria clauCategoria(const QVariant& categoria);

// Which rows a tie-break looks at: the whole file, or one category.
struct FiltreCategoria {
    bool totes = true;
    ClauCategoria clau;
    bool accepta(const ClauCategoria& k) const { return totes || k == clau; }
};

struct FilaRot {
    qint64 num = 0;
    int aparell = 0;
    ClauCategoria categoria;
    QString subdivisio, rotacio;
    bool subdivisioNull = true;
    QString d, t, f, d2, t2, f2; // EXPEXE, TOTALEXE, TOTAL and the second vault's; "" when Null
};

class InstantaniaRot {
public:
    // Reads every row with a number; an absent table gives none.
    static InstantaniaRot llegir(Database& db);
    // Reads the rows of these numbers only.
    static InstantaniaRot llegir(Database& db, const std::vector<qint64>& nums);
    bool buida() const { return rows_.empty(); }
    // Rows of the number in the order of apparatus (then as stored).
    std::vector<const FilaRot*> files(qint64 num, const FiltreCategoria& filter) const;
    // The first row of that number and apparatus.
    const FilaRot* actuacio(qint64 num, int aparell, const FiltreCategoria& filter) const;
    bool algunaA(const FiltreCategoria& filter) const;

private:
    static InstantaniaRot llegir(Database& db, const std::vector<qint64>* nums);
    std::vector<FilaRot> rows_;
    std::map<qint64, std::vector<size_t>> byNum_;
};

// A judges' value read as a number; none when empty or not a number.
std::optional<Milli> valorJutge(const QString& text);
// The E part of a performance: D plus E less D; 0 when either is missing.
Milli partE(const QString& t, const QString& d);
// A value that counts 0 when missing.
Milli oZero(const QString& text);

} // namespace kta
