#pragma once
// The display database ("KScreen.mdb" in the program folder): its structure built into the
// program, the factory layout rows of the profile "(Quorix)" it starts with, and the reading of
// the three screens' layouts into typed rows and the values the rest of the display takes from
// them (the lists' grid, federations, flags and column widths).

#include "display/display_list.h"
#include "display/layout.h"

#include <QString>
#include <optional>
#include <vector>

namespace kta {

class Database;

// "KScreen.mdb".
QString displayDatabaseName();
// The profile the display reads.
QString displayProfile();

// Creates the display database at path with the factory rows of the profile, in the order the
// layout editor binds them. The file must not exist. Throws DbError; nothing is left behind
// when the creation fails.
void createDisplayDatabase(const QString& path);

// The rows of the profile, table by table in stored order; a table that cannot be read, or has
// no row, gives none (its screen keeps its layout).
struct ScreenLayouts {
    std::optional<std::vector<LayoutRow>> notes;
    std::optional<std::vector<LayoutRow>> lists;
    std::optional<std::vector<LayoutRow>> clock;
};
ScreenLayouts readScreenLayouts(Database& kscreen);
// The same from the display database of the program folder; none when the file is missing or
// cannot be opened.
std::optional<ScreenLayouts> readProgramScreenLayouts();

// Positions of the free texts and the background: by position, whatever their text.
constexpr int ScoreboardFreeTextRow = 15; // rows 15 to 18 the free texts, 19 the background
constexpr int ScoreboardBackgroundRow = 19;
constexpr int ListsFreeTextRow = 6;
constexpr int ClockFreeTextRow = 3;

// The values the lists' rows give.
struct ListLayout {
    int left = 100, top = 2650;          // the grid's corner (twips), row "Llistat"
    QString fontName = QStringLiteral("Arial");
    int fontSize = 12;
    bool bold = false;
    quint32 colour = White;
    int heightWanted = 9000;             // row "Llistat2": height, width, rows per page
    int widthWanted = 18900;
    int rowsWanted = 7;
    bool fedColumn = false;              // row "Fed"
    bool flags = false;                  // row "Flags" and the flag's height and width (twips)
    int flagHeight = 1000, flagWidth = 1700;
    ColumnPercents percents;
};
ListLayout listLayout(const std::vector<LayoutRow>& rows);

} // namespace kta
