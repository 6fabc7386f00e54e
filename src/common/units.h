#pragma once
// Conversions of the old platform's units: twips and colour numbers (0x00BBGGRR).

#include <QColor>

namespace kta {

constexpr int TwipsPerInch = 1440;

// Twips to pixels at the screen's logical resolution (dots per inch).
int twipsToPixels(int twips, double dpi);
int pixelsToTwips(int pixels, double dpi);
// Twips to pixels at the primary screen's logical resolution (96 when there is no screen).
int twipsToPixels(int twips);

QColor colorFromOle(quint32 ole);
quint32 oleFromColor(const QColor& color);

} // namespace kta
