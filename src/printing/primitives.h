#pragma once
// The drawing primitives: every element reaches the page through one of them, handed over in
// an ElementActual with the centring offsets already added. A primitive never reports: what
// cannot be drawn leaves the page as it was.

#include "printing/canvas.h"

#include <QByteArray>
#include <QString>

namespace kta::print {

// The element being drawn, in millimetres on the page.
struct ElementActual {
    double top = 0;
    double left = 0;
    double vertical = 0;   // height of a picture; bottom edge of a line or a box
    double horizontal = 0; // width of a text or a picture; right edge of a line or a box
    double thickness = 0;  // of a line or a box border
    bool Sombrejat = false; // a vertical line; a box with a shadow
    QString value;          // the text, a picture path or a federation code
    TextStyle style;
    int alignment = 0;      // 0 left, 1 right, 2 centred
    bool Multilinia = false;
    qint64 colour1 = 0;          // text, line or border
    qint64 fill = 0xFFFFFF;      // fill of a box
    qint64 shadow = 0;           // shadow of a box
};

// The pictures held for the open file: the competition's logo and the second picture (the
// added apparatus's logo, or the photo of the master-list record being printed).
struct HeldPictureSet {
    QByteArray PicCompe;
    QByteArray PicFoto;
};

void DIBUIXATEXTICAMPS(Canvas& canvas, const ElementActual& e);
void DIBUIXALINIA(Canvas& canvas, const ElementActual& e);
void DIBUIXARECUARDRE(Canvas& canvas, const ElementActual& e);
// value: a picture path, or a name in the program folder.
void DIBUIXAPICTURE(Canvas& canvas, const ElementActual& e);
void DIBUIXAPICTURECOMPE(Canvas& canvas, const ElementActual& e, const HeldPictureSet& held);
void DIBUIXAPICTUREFOTOGRAFIA(Canvas& canvas, const ElementActual& e, const HeldPictureSet& held);

// The path of the flag picture of a federation code: "Flags/" + code + ".bmp" in the folder
// above the program folder, else "Flags/Country/" + code + ".bmp"; "" when there is none. The
// code is reduced to a file name inside its folder.
QString BUSCARBANDERES(const QString& code);

// The ordinal word (capitals, current language) of a number 1 to 20 at the start of
// NumOrdinal; any other content unchanged.
QString TransNumString(const QString& NumOrdinal);

// The lines a text is cut into within a width (wrapping on), as DIBUIXATEXTICAMPS prints them.
QStringList wrapLines(Canvas& canvas, const TextStyle& style, const QString& value, double width);
// The longest beginning of value narrower than width (no wrapping).
QString fittingBeginning(Canvas& canvas, const TextStyle& style, const QString& value, double width);

} // namespace kta::print
