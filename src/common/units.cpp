/*
 * Converts lengths and packed colours both ways; lengths round to whole units, so 20 twips at 96
 * dpi come back as 15.
 */
#include "units.h"

#include <QGuiApplication>
#include <QScreen>
#include <cmath>

namespace kta {

int twipsToPixels(int twips, double dpi) { return static_cast<int>(std::lround(twips * dpi / TwipsPerInch)); }

int pixelsToTwips(int pixels, double dpi)
{
    // A zero or negative resolution gives 0, avoiding a division by zero.
    return dpi > 0 ? static_cast<int>(std::lround(pixels * TwipsPerInch / dpi)) : 0;
}

int twipsToPixels(int twips)
{
    double dpi = 96.0;
    if (qGuiApp && QGuiApplication::primaryScreen())
        dpi = QGuiApplication::primaryScreen()->logicalDotsPerInch();
    return twipsToPixels(twips, dpi);
}

QColor colorFromOle(quint32 ole)
{
    // Red is the lowest byte: 0x0000FF is pure red; the top byte is dropped.
    return QColor(static_cast<int>(ole & 0xff), static_cast<int>((ole >> 8) & 0xff),
                  static_cast<int>((ole >> 16) & 0xff));
}

quint32 oleFromColor(const QColor& color)
{
    return static_cast<quint32>(color.red()) | (static_cast<quint32>(color.green()) << 8) |
           (static_cast<quint32>(color.blue()) << 16);
}

} // namespace kta
