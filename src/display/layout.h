#pragma once
// The layout of the display's three screens as typed rows, one per element, in the form the
// display database keeps them (tables Notes, Llistats and Crono): positions and picture sizes
// in twips, font sizes in points, colours as the old platform's numbers (red in the low byte).
// The factory rows here are the layouts for three screen proportions; the display lays itself
// out from the 16:9 one until it reads the display database.

#include <QString>
#include <QtGlobal>
#include <optional>
#include <vector>

namespace kta {

struct LayoutRow {
    QString nomObjecte;
    int left = 0;
    int top = 0;
    int tamany = 0;
    std::optional<int> llarg;
    bool bold = false;
    bool italic = false;
    bool under = false;
    bool transparent = false;
    QString font;
    bool visible = true;
    std::optional<quint32> cfons;
    std::optional<quint32> cfont;
};

// Colours of the factory layouts.
constexpr quint32 DarkBlue = 4194304;
constexpr quint32 White = 16777215;
constexpr quint32 Yellow = 65535;
constexpr quint32 LightBlue = 16744576;
constexpr quint32 Red = 2955488;
constexpr quint32 LightYellow = 8454143;
constexpr quint32 Green = 3579969;

// The screen proportions of the factory layouts, numbered as the layout editor offers them.
enum ScreenProportion { Proportion4x3 = 0, Proportion16x9 = 1, Proportion16x10 = 2 };

// The scoreboard's rows: the fifteen elements, the four free texts (empty) and the background
// picture ("Flags/Wallpaper/Wallpaper_1.jpg" under the folder above the program folder).
std::vector<LayoutRow> factoryScoreboardRows(int proportion = Proportion16x9);
// The lists' rows: pictures and titles, the line, the competition title, the free text, the
// list and its size, federations, flags and the column percentages.
std::vector<LayoutRow> factoryListRows(int proportion = Proportion16x9);
// The clock's rows: picture, digits, line and the free text (empty).
std::vector<LayoutRow> factoryClockRows();

// The values the scoreboard's layout gives the rest of the display.
struct ScoreboardLayoutValues {
    bool np = true, penal = true, elem = true, nf = true, ranq = true, dnotes = true, nsalt = true;
    bool timeGoVisible = true;        // TimeGoVisible (row Time1)
    bool timeExerciciVisible = true;  // TimeExerciciVisible (row Time2)
    quint32 colorTimeGo = White;      // ColorTimeGo
};
ScoreboardLayoutValues scoreboardValues(const std::vector<LayoutRow>& rows);
// ColorCrono: the clock digits' colour (row Crono).
quint32 clockColour(const std::vector<LayoutRow>& rows);

} // namespace kta
