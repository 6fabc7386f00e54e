#include "display/layout.h"

namespace kta {

namespace {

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

LayoutRow line(int top)
{
    LayoutRow r;
    r.nomObjecte = QStringLiteral("Linia");
    r.top = top;
    r.cfons = DarkBlue;
    r.cfont = White;
    return r;
}

LayoutRow freeText()
{
    LayoutRow r;
    r.visible = false;
    r.cfons = DarkBlue;
    r.cfont = White;
    return r;
}

LayoutRow percent(const char* name, int value)
{
    LayoutRow r;
    r.nomObjecte = QString::fromLatin1(name);
    r.left = value;
    return r;
}

} // namespace

std::vector<LayoutRow> factoryScoreboardRows()
{
    std::vector<LayoutRow> rows{
        picture("Aparell", 360, 240, 1875, 1875),
        text("Nom", 3060, 270, 72, false, White),
        text("Equip", 5000, 1890, 72, false, White),
        picture("Banderes", 3060, 2100, 1200, 1800),
        line(3690),
        text("NP", 4455, 4050, 92, true, LightBlue),
        text("Penal", 4455, 7470, 92, true, Red),
        text("Elem", 4455, 9180, 92, false, Red, "Arial Narrow", false),
        text("NF", 19000, 3300, 270, true, LightYellow),
        text("Ranq", 18800, 9000, 92, true, LightYellow),
        text("Dnotes", 4455, 5760, 92, true, Green),
        text("Nsalt", 345, 9180, 92, true, White),
        picture("Go", 500, 4200, 2860, 11340),
        text("Time1", 13000, 4000, 140, false, White),
        text("Time2", 13500, 7920, 140, false, White),
    };
    for (int i = 0; i < 4; ++i)
        rows.push_back(freeText());
    LayoutRow background;
    background.nomObjecte = QStringLiteral("Flags\\Wallpaper\\Wallpaper_1.jpg");
    rows.push_back(background);
    return rows;
}

std::vector<LayoutRow> factoryListRows()
{
    LayoutRow compe = text("Compe", 100, 2650, 2520, true, Yellow, "Verdana");
    compe.llarg = 36;
    compe.italic = true;
    compe.transparent = false;
    LayoutRow free = text("", 12000, 0, 48, false, White, "Arial Narrow", false);
    free.transparent = false;
    LayoutRow list = text("Llistat", 100, 2650, 48, false, White);
    list.transparent = false;
    LayoutRow size;
    size.nomObjecte = QStringLiteral("Llistat2");
    size.left = 9000;  // height
    size.top = 18900;  // width
    size.tamany = 7;   // rows per page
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
        percent("%RanI", 13),
        percent("%NomI", 48),
        percent("%EquI", 20),
        percent("%TotI", 19),
        percent("%RanE", 15),
        percent("%NomE", 65),
        percent("%TotE", 20),
    };
    for (LayoutRow& r : rows)
        r.transparent = false; // the lists have no transparent labels
    return rows;
}

std::vector<LayoutRow> factoryClockRows()
{
    LayoutRow digits = text("Crono", 3900, 1000, 550, false, White, "Arial");
    digits.transparent = false;
    LayoutRow free = freeText();
    free.nomObjecte.clear();
    return {picture("Aparell", 360, 240, 1875, 1875), digits, line(2400), free};
}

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
            v.colorTimeGo = r.cfont.value_or(White);
        } else if (n == QLatin1String("Time2"))
            v.timeExerciciVisible = r.visible;
    }
    return v;
}

quint32 clockColour(const std::vector<LayoutRow>& rows)
{
    for (const LayoutRow& r : rows)
        if (r.nomObjecte == QLatin1String("Crono"))
            return r.cfont.value_or(White);
    return White;
}

} // namespace kta
