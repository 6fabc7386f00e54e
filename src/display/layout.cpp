/*
 * Supplies the built-in layouts of the scoreboard, the lists and the clock as rows, and reads a
 * few display values back out of such rows. Small helpers make one row of a given kind, and the
 * factory functions combine them with positions chosen by screen proportion. scoreboardValues and
 * clockColour go the other way and find rows by nomObjecte, so the names written here and those
 * compared there must stay the same. Nothing is kept between calls except constant tables.
 */
#include "display/layout.h"

namespace kta {

namespace {

// A picture keeps its height in tamany and its width in llarg; note that height comes before width
// in the parameters. The colours stay unset.
LayoutRow picture(const char* name, int left, int top, int height, int width)
{
    LayoutRow r;
    r.nomObjecte = QString::fromLatin1(name);
    r.left = left;
    r.top = top;
    r.tamany = height;
    r.llarg = width;
    return r;
}

// For a text, tamany takes the size argument and llarg stays unset. The background colour is
// filled in even though the row is marked transparent, so it is there when a caller clears that
// flag.
LayoutRow text(const char* name, int left, int top, int size, bool bold, quint32 colour,
               const char* font = "Arial Narrow", bool visible = true)
{
    LayoutRow r;
    r.nomObjecte = QString::fromLatin1(name);
    r.left = left;
    r.top = top;
    r.tamany = size;
    r.bold = bold;
    r.transparent = true;
    r.font = QString::fromLatin1(font);
    r.visible = visible;
    r.cfons = DarkBlue;
    r.cfont = colour;
    return r;
}

// Only the vertical position varies; left and tamany stay 0.
LayoutRow line(int top)
{
    LayoutRow r;
    r.nomObjecte = QStringLiteral("Linia");
    r.top = top;
    r.cfons = DarkBlue;
    r.cfont = White;
    return r;
}

// A free text starts hidden and without a name, so the lookups by name further down pass over it.
LayoutRow freeText()
{
    LayoutRow r;
    r.visible = false;
    r.cfons = DarkBlue;
    r.cfont = White;
    return r;
}

// The row has no position: the percentage travels in the left field, and readers of these rows
// must take it from there.
LayoutRow percent(const char* name, int value)
{
    LayoutRow r;
    r.nomObjecte = QString::fromLatin1(name);
    r.left = value;
    return r;
}

} // namespace

// Joins two parallel lists by index: the places table gives the numbers, the rows list gives
// names, weights and colours. An element added, removed or moved in one must be changed the same
// way in the other, or positions go to the wrong element.
std::vector<LayoutRow> factoryScoreboardRows(int proportion)
{
    // Left, top, height or font size and width of the fifteen elements, for 4:3, 16:9 and 16:10.
    struct Place {
        int left, top, size, width;
    };
    static const Place places[15][3] = {
        {{360, 240, 1875, 1875}, {360, 240, 1875, 1875}, {360, 500, 2000, 2000}},     // apparatus logo
        {{3060, 270, 72, 0}, {3060, 270, 72, 0}, {3060, 270, 90, 0}},                 // name
        {{5000, 1890, 72, 0}, {5000, 1890, 72, 0}, {5500, 2100, 90, 0}},              // team
        {{3060, 2100, 1200, 1800}, {3060, 2100, 1200, 1800}, {3060, 2400, 1400, 2100}}, // flag
        {{0, 3690, 0, 0}, {0, 3690, 0, 0}, {0, 4200, 0, 0}},                          // line
        {{4455, 4050, 72, 0}, {4455, 4050, 92, 0}, {4455, 4500, 92, 0}},              // D score
        {{4455, 7470, 72, 0}, {4455, 7470, 92, 0}, {4455, 8800, 92, 0}},              // penalty
        {{4455, 9180, 72, 0}, {4455, 9180, 92, 0}, {4455, 9180, 92, 0}},              // number of elements
        {{16200, 3300, 220, 0}, {19000, 3300, 270, 0}, {20000, 3700, 290, 0}},        // final score
        {{16000, 7470, 72, 0}, {18800, 9000, 92, 0}, {19800, 10750, 92, 0}},          // rank
        {{4455, 5760, 72, 0}, {4455, 5760, 92, 0}, {4455, 6650, 92, 0}},              // E score
        {{345, 9180, 72, 0}, {345, 9180, 92, 0}, {345, 10950, 92, 0}},                // vault average
        {{500, 4200, 2860, 11340}, {500, 4200, 2860, 11340}, {500, 4200, 2860, 11340}}, // Go/Stop
        {{13000, 4000, 140, 0}, {13000, 4000, 140, 0}, {13000, 4000, 140, 0}},        // "Time Go"
        {{13500, 7920, 140, 0}, {13500, 7920, 140, 0}, {13500, 7920, 140, 0}},        // exercise time
    };
    // The proportion indexes the table, so a number outside 0 to 2 falls back to 16:9; 7 is read
    // as 1.
    const int p = proportion >= Proportion4x3 && proportion <= Proportion16x10 ? proportion : Proportion16x9;
    // The zeros are placeholders which the loop below overwrites from the table. "Elem" is the one
    // element that starts hidden.
    std::vector<LayoutRow> rows{
        picture("Aparell", 0, 0, 0, 0),
        text("Nom", 0, 0, 0, false, White),
        text("Equip", 0, 0, 0, false, White),
        picture("Banderes", 0, 0, 0, 0),
        line(0),
        text("NP", 0, 0, 0, true, LightBlue),
        text("Penal", 0, 0, 0, true, Red),
        text("Elem", 0, 0, 0, false, Red, "Arial Narrow", false),
        text("NF", 0, 0, 0, true, LightYellow),
        text("Ranq", 0, 0, 0, true, LightYellow),
        text("Dnotes", 0, 0, 0, true, Green),
        text("Nsalt", 0, 0, 0, true, White),
        picture("Go", 0, 0, 0, 0),
        text("Time1", 0, 0, 0, false, White),
        text("Time2", 0, 0, 0, false, White),
    };
    // This must run while rows holds just the fifteen elements; after the free texts and
    // background are added, the index would run past the end of places. For 16:9, i = 8 gives "NF"
    // left 19000, top 3300 and size 270.
    for (std::size_t i = 0; i < rows.size(); ++i) {
        const Place& at = places[i][p];
        LayoutRow& r = rows[i];
        r.left = at.left;
        r.top = at.top;
        r.tamany = at.size;
        // A width of 0 in the table means the element has none, so llarg stays unset for texts and
        // the line instead of becoming 0. The three pictures have a width above 0 for all
        // proportions.
        if (at.width > 0)
            r.llarg = at.width;
    }
    // The free texts take indexes 15 to 18 and the background 19, which makes twenty rows.
    for (int i = 0; i < 4; ++i)
        rows.push_back(freeText());
    // This row carries a picture path in nomObjecte in place of an element name.
    LayoutRow background;
    background.nomObjecte = QStringLiteral("Flags\\Wallpaper\\Wallpaper_1.jpg");
    rows.push_back(background);
    return rows;
}

// The proportion changes only the list's size and the individual column widths; the other rows are
// the same for all three.
std::vector<LayoutRow> factoryListRows(int proportion)
{
    LayoutRow compe = text("Compe", 100, 2650, 2520, true, Yellow, "Verdana");
    compe.llarg = 36;
    compe.italic = true;
    compe.transparent = false;
    LayoutRow free = text("", 12000, 0, 48, false, White, "Arial Narrow", false);
    free.transparent = false;
    LayoutRow list = text("Llistat", 100, 2650, 48, false, White);
    list.transparent = false;
    // The list's height, width and rows per page, and the individual lists' column widths in per
    // cent (rank, name, team, result), for 4:3, 16:9 and 16:10.
    struct ListSize {
        int height, width, rows;
        int ran, nom, equ, tot;
    };
    // The four percentages of an entry add up to 100, as in 13 + 48 + 20 + 19 for 16:9; a change
    // to one column has to be balanced in another.
    static const ListSize sizes[3] = {{9000, 15000, 7, 15, 40, 24, 21},
                                      {9000, 18900, 7, 13, 48, 20, 19},
                                      {11000, 20000, 8, 12, 50, 20, 18}};
    const ListSize& at =
        sizes[proportion >= Proportion4x3 && proportion <= Proportion16x10 ? proportion : Proportion16x9];
    // This row reuses the position fields for other values: left holds the list's height, top its
    // width and tamany the rows per page. For 16:9 that is 9000, 18900 and 7.
    LayoutRow size;
    size.nomObjecte = QStringLiteral("Llistat2");
    size.left = at.height;
    size.top = at.width;
    size.tamany = at.rows;
    LayoutRow fed;
    fed.nomObjecte = QStringLiteral("Fed");
    LayoutRow flags;
    flags.nomObjecte = QStringLiteral("Flags");
    flags.left = 1000; // flag height
    flags.top = 1700;  // flag width
    std::vector<LayoutRow> rows{
        picture("Aparell", 360, 240, 1875, 1875),
        text("Sub", 2520, 90, 48, false, White),
        text("Rot", 2520, 1170, 48, false, White),
        text("Cate", 9120, 450, 72, false, White),
        line(2400),
        compe,
        free,
        list,
        size,
        fed,
        flags,
        percent("%RanI", at.ran),
        percent("%NomI", at.nom),
        percent("%EquI", at.equ),
        percent("%TotI", at.tot),
        percent("%RanE", 15),
        percent("%NomE", 65),
        percent("%TotE", 20),
    };
    for (LayoutRow& r : rows)
        r.transparent = false; // the lists have no transparent labels
    return rows;
}

// The clock has one layout for all proportions, so there is no parameter to choose by.
std::vector<LayoutRow> factoryClockRows()
{
    LayoutRow digits = text("Crono", 3900, 1000, 550, false, White, "Arial");
    digits.transparent = false;
    LayoutRow free = freeText();
    free.nomObjecte.clear();
    return {picture("Aparell", 360, 240, 1875, 1875), digits, line(2400), free};
}

// Starts from the struct's defaults and overwrites them row by row. A missing row therefore leaves
// its element visible, unknown names are skipped, and if a name occurs twice the last row wins.
ScoreboardLayoutValues scoreboardValues(const std::vector<LayoutRow>& rows)
{
    ScoreboardLayoutValues v;
    for (const LayoutRow& r : rows) {
        const QString& n = r.nomObjecte;
        if (n == QLatin1String("NP"))
            v.np = r.visible;
        else if (n == QLatin1String("Penal"))
            v.penal = r.visible;
        else if (n == QLatin1String("Elem"))
            v.elem = r.visible;
        else if (n == QLatin1String("NF"))
            v.nf = r.visible;
        else if (n == QLatin1String("Ranq"))
            v.ranq = r.visible;
        else if (n == QLatin1String("Dnotes"))
            v.dnotes = r.visible;
        else if (n == QLatin1String("Nsalt"))
            v.nsalt = r.visible;
        else if (n == QLatin1String("Time1")) {
            v.timeGoVisible = r.visible;
            // A stored row may lack a text colour; white then stands in, the same as the struct's
            // default.
            v.colorTimeGo = r.cfont.value_or(White);
        } else if (n == QLatin1String("Time2"))
            v.timeExerciciVisible = r.visible;
    }
    return v;
}

// The first "Crono" row decides, unlike scoreboardValues, where the last one does. White is the
// answer both when that row has no colour and when there is no such row.
quint32 clockColour(const std::vector<LayoutRow>& rows)
{
    for (const LayoutRow& r : rows)
        if (r.nomObjecte == QLatin1String("Crono"))
            return r.cfont.value_or(White);
    return White;
}

} // namespace kta
