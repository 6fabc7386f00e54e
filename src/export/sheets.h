#pragma once
// The sheets of an export workbook, each filled headless from an open competition or query
// file into a SheetModel: six lists of a competition and three rankings.

#include "export/sheet_model.h"

#include <QString>
#include <functional>
#include <optional>

namespace kta {

class Database;

// The progress of the sheet being written: its number of records once they are read, then a
// step on every pass of its loop over them. Either may be left empty.
struct SheetProgress {
    std::function<void(int records)> records;
    std::function<void()> step;
    void begin(std::size_t count) const
    {
        if (records)
            records(static_cast<int>(count));
    }
    void advance() const
    {
        if (step)
            step();
    }
};

// What the sheets read of the export window and of the open file.
struct SheetOptions {
    int language = 1;             // 1 Catalan ... 4 Portuguese
    bool isQuery = false;         // the file is a query
    bool rankedByPoints = false;  // a query ranked by points
    bool tieBreak = false;        // tie-breaks on
    bool perCategory = false;     // one block per category
    bool pointsOrder = false;     // a query ranked by points, shown in points order
    bool secondVault = false;     // the vault final ranks the second vault (a competition)
    SheetProgress progress;
};

// A score text shortened for a sheet: the blank before a total below 100 and the zero
// before a score below 10 go (" 45.300" "45.300", " 05.300" "5.300", " 0" "0").
QString TreuZeros(const QString& text);

// The ordinal of n in capitals, as the order of passage and the timetable name subdivisions
// and rotations: "PRIMERA" to "NOVENA" from the texts, then the number with its ordinal mark
// ("10ª", "10TH"); empty for 0 and below.
QString ordinalCaps(int n, int language);

// The rank column of the ranking sheets: the row's position in its block where it starts a
// new score (or points, in points order), empty where it ties the row before.
class RankColumn {
public:
    explicit RankColumn(bool tieBreak, bool pointsOrder) : tieBreak_(tieBreak), pointsOrder_(pointsOrder) {}
    void restart() { score_.reset(); stored_.clear(); }
    // The position to show for the row at position n, or none for an empty cell.
    std::optional<int> next(int n, const QString& score, const QString& storedRank, const QString& points);

private:
    bool tieBreak_, pointsOrder_;
    std::optional<QString> score_;
    QString stored_;
};

// The list sheets of a competition.
SheetModel LlistatGimnastes(Database& db, const SheetOptions& o);
SheetModel LlistatBaixes(Database& db, const SheetOptions& o);
SheetModel LlistatEntrenadors(Database& db, const SheetOptions& o);
SheetModel LlistatJutgesses(Database& db, const SheetOptions& o);
SheetModel LlistatOrdreDePas(Database& db, const SheetOptions& o);
SheetModel LlistatHorari(Database& db, const SheetOptions& o);

// The ranking sheets of a competition or a query. The team sheet reads the team values as
// they stand in the file.
SheetModel ClasIndividual(Database& db, const SheetOptions& o);
SheetModel ClasEquips(Database& db, const SheetOptions& o);
SheetModel ClasAparells(Database& db, const SheetOptions& o);

} // namespace kta
