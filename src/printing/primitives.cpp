/*
 * Draws one element at a time on a Canvas: cut or wrapped text, lines, boxes with a shadow, and
 * pictures from disk or from memory. Text is measured with the same canvas and style that then
 * print it, so cuts and alignment follow the real widths. Pictures are decoded first and drawn
 * only when that succeeds. Two lookups stand beside the drawing and touch no canvas: the flag file
 * of a code and the ordinal word of a number.
 */
#include "printing/primitives.h"

#include "common/paths.h"
#include "common/texts.h"
#include "printing/printing_texts.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <array>
#include <cmath>

namespace kta::print {

namespace {

// The shift to the right that places the text in its field. In a field 50 wide, a text 30 wide
// leaves 20 free: alignment 1 shifts by 20, alignment 2 by 10, any other value by 0. Pass the text
// already cut, as one wider than the field would shift to the left.
double alignmentOffset(Canvas& canvas, const ElementActual& e, const QString& printed)
{
    if (e.alignment != 1 && e.alignment != 2)
        return 0;
    const double free = e.horizontal - canvas.textSize(e.style, printed).width();
    return e.alignment == 1 ? free : free / 2;
}

QImage loadPicture(const QString& path)
{
    QImage picture;
    if (!picture.load(path))
        return {};
    return picture;
}

} // namespace

QString fittingBeginning(Canvas& canvas, const TextStyle& style, const QString& value, double width)
{
    // The width must stay strictly below the limit, so a text exactly as wide as the field loses
    // its last character.
    int n = 0;
    while (n < value.size() && canvas.textSize(style, value.left(n + 1)).width() < width)
        ++n;
    return value.left(n);
}

QStringList wrapLines(Canvas& canvas, const TextStyle& style, const QString& value, double width)
{
    QStringList lines;
    QString line;
    int i = 0;
    // i moves only when a character is taken; one that does not fit ends the line and is tried
    // again on the next. An empty value skips the loop and gives one empty line.
    while (i < value.size()) {
        const QChar c = value.at(i);
        if (canvas.textSize(style, line + c).width() < width) {
            line += c;
            ++i;
            continue;
        }
        // Without this return the loop would add empty lines for ever, as neither i nor line would
        // change.
        if (line.isEmpty())
            return lines; // that character alone reaches the width: nothing more fits
        if (line.endsWith(QLatin1Char(' '))) {
            lines << line;
            line.clear();
        } else if (line.contains(QLatin1Char(' '))) {
            // The unfinished word moves whole to the next line and the blank is dropped: when the
            // "u" of "red blue" does not fit, "red" is printed and "bl" begins the next line.
            const int blank = static_cast<int>(line.lastIndexOf(QLatin1Char(' ')));
            lines << line.left(blank);
            line = line.mid(blank + 1);
        } else {
            // A single word wider than the field has no blank to break at, so it is cut between
            // characters.
            lines << line;
            line.clear();
        }
    }
    lines << line;
    return lines;
}

void DIBUIXATEXTICAMPS(Canvas& canvas, const ElementActual& e)
{
    const QColor colour = printColour(e.colour1);
    // Without a width there is nothing to cut or align against: the whole text starts at left,
    // even with Multilinia set.
    if (e.horizontal <= 0) {
        canvas.drawText(e.style, colour, {e.left, e.top}, e.value);
        return;
    }
    if (!e.Multilinia) {
        const QString printed = fittingBeginning(canvas, e.style, e.value, e.horizontal);
        canvas.drawText(e.style, colour, {e.left + alignmentOffset(canvas, e, printed), e.top}, printed);
        return;
    }
    double y = e.top;
    for (const QString& line : wrapLines(canvas, e.style, e.value, e.horizontal)) {
        const double height = canvas.textSize(e.style, line).height();
        canvas.drawText(e.style, colour, {e.left + alignmentOffset(canvas, e, line), y}, line);
        y += height;
    }
}

void DIBUIXALINIA(Canvas& canvas, const ElementActual& e)
{
    const QColor colour = printColour(e.colour1);
    const double t = e.thickness;
    // The thickness grows to the right from left, or down from top; the edge that does not apply
    // (horizontal or vertical) is not read.
    if (e.Sombrejat)
        canvas.fillRect(colour, QRectF(QPointF(e.left, e.top), QPointF(e.left + t, e.vertical)));
    else
        canvas.fillRect(colour, QRectF(QPointF(e.left, e.top), QPointF(e.horizontal, e.top + t)));
}

void DIBUIXARECUARDRE(Canvas& canvas, const ElementActual& e)
{
    const double t = e.thickness;
    const double left = e.left, top = e.top, right = e.horizontal, bottom = e.vertical;
    auto rect = [](double x1, double y1, double x2, double y2) { return QRectF(QPointF(x1, y1), QPointF(x2, y2)); };
    if (e.Sombrejat) {
        // The shadow's depth goes by steps of the border thickness; a thickness not listed keeps
        // 0, which gives the strips no depth.
        double s = 0;
        if (t == 0 || t == 0.5)
            s = 1;
        else if (t == 1 || t == 1.5 || t == 2)
            s = 2;
        else if (t == 2.5)
            s = 3;
        const QColor shadow = printColour(e.shadow);
        // With t = 1, s = 2, right = 100 and bottom = 50, this strip covers 51 to 53 downwards and
        // the next one 101 to 103 across; both begin 3 in from the box's corner.
        canvas.fillRect(shadow, rect(left + s + t, bottom + t, right + s + t, bottom + t + s));
        canvas.fillRect(shadow, rect(right + t, top + s + t, right + s + t, bottom + s + t));
    }
    // The fill goes before the borders, which would otherwise lose their top and left sides, as
    // those lie inside the filled area.
    canvas.fillRect(printColour(e.fill), rect(left, top, right, bottom));
    const QColor border = printColour(e.colour1);
    canvas.fillRect(border, rect(left, top, right, top + t));
    canvas.fillRect(border, rect(left, bottom, right, bottom + t));
    // The bottom and right borders lie outside the box's edges, so both uprights run down to
    // bottom + t to close the lower corners.
    canvas.fillRect(border, rect(left, top, left + t, bottom + t));
    canvas.fillRect(border, rect(right, top, right + t, bottom + t));
}

void DIBUIXAPICTURE(Canvas& canvas, const ElementActual& e)
{
    if (e.value.isEmpty())
        return;
    QString path = Paths::fromStoredPath(e.value);
    if (!QFileInfo(path).isFile()) {
        const auto inProgram = Paths::resolveInside(Paths::programFolder(), e.value);
        if (!inProgram || !QFileInfo(*inProgram).isFile())
            return;
        path = *inProgram;
    }
    const QImage picture = loadPicture(path);
    if (!picture.isNull())
        canvas.drawPicture(picture, QRectF(e.left, e.top, e.horizontal, e.vertical), path);
}

namespace {

void drawHeld(Canvas& canvas, const ElementActual& e, const QByteArray& data, const QString& name)
{
    if (data.isEmpty())
        return;
    QImage picture;
    if (!picture.loadFromData(data))
        return;
    // vertical and horizontal are sizes here, as QRectF takes a width and a height.
    canvas.drawPicture(picture, QRectF(e.left, e.top, e.horizontal, e.vertical), name);
}

} // namespace

void DIBUIXAPICTURECOMPE(Canvas& canvas, const ElementActual& e, const HeldPictureSet& held)
{
    drawHeld(canvas, e, held.PicCompe, QStringLiteral("PicCompe"));
}

void DIBUIXAPICTUREFOTOGRAFIA(Canvas& canvas, const ElementActual& e, const HeldPictureSet& held)
{
    drawHeld(canvas, e, held.PicFoto, QStringLiteral("PicFoto"));
}

QString BUSCARBANDERES(const QString& code)
{
    if (code.trimmed().isEmpty())
        return {};
    const QString flags = QDir(Paths::parentFolder()).filePath(QStringLiteral("Flags"));
    const QString name = code + QStringLiteral(".bmp");
    for (const QString& folder : {flags, flags + QStringLiteral("/Country")}) {
        const auto path = Paths::resolveInside(folder, name);
        if (path && QFileInfo(*path).isFile())
            return *path;
    }
    return {};
}

QString TransNumString(const QString& NumOrdinal)
{
    // The position is the number less one, so the order matters. Text ids are kept rather than
    // words, so the language is looked up at each call.
    static const std::array<int, 20> words{
        printText::Ordinal1,  printText::Ordinal2,  printText::Ordinal3,  printText::Ordinal4,
        printText::Ordinal5,  printText::Ordinal6,  printText::Ordinal7,  printText::Ordinal8,
        printText::Ordinal9,  printText::Ordinal10, printText::Ordinal11, printText::Ordinal12,
        printText::Ordinal13, printText::Ordinal14, printText::Ordinal15, printText::Ordinal16,
        printText::Ordinal17, printText::Ordinal18, printText::Ordinal19, printText::Ordinal20};
    // The number at the start, as the old platform's Val reads it.
    static const QRegularExpression lead(QStringLiteral("^\\s*([0-9]+(?:\\.[0-9]*)?)"));
    const auto m = lead.match(NumOrdinal);
    if (!m.hasMatch())
        return NumOrdinal;
    const double n = m.captured(1).toDouble();
    // This must come before the cast and the index below: "3rd" reads as 3 and takes words[2],
    // while "2.5", "0" and "21" come back unchanged.
    if (n != std::floor(n) || n < 1 || n > 20)
        return NumOrdinal;
    return Texts::get(words[static_cast<size_t>(n) - 1]).toUpper();
}

} // namespace kta::print
