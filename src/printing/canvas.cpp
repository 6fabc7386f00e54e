/*
 * Draws texts, rectangles and pictures given in millimetres, either on a paged device or into a
 * list in memory. PainterCanvas starts its painter at the first drawing, converts positions by the
 * device's resolution and stops drawing for good once a page fails. RecordingCanvas keeps each
 * drawing with its page number and measures texts through a PDF writer on a memory buffer. Both
 * number pages from 1 and begin the first one through ensurePage, so measuring alone does not
 * start a document.
 */
#include "printing/canvas.h"

#include "common/units.h"

#include <QBuffer>
#include <QFont>
#include <QFontMetricsF>
#include <QPageLayout>
#include <QPagedPaintDevice>
#include <QPainter>
#include <QPdfWriter>
#include <QPen>

namespace kta::print {

namespace {

constexpr double MmPerInch = 25.4;

} // namespace

QFont fontOf(const TextStyle& style)
{
    QFont f(style.family.isEmpty() ? QStringLiteral("Arial") : style.family);
    f.setPointSizeF(style.size > 0 ? style.size : 10.0);
    f.setBold(style.bold);
    f.setItalic(style.italic);
    f.setUnderline(style.underline);
    return f;
}

QColor printColour(qint64 stored)
{
    // Keeps the low 32 bits, so a system colour stored as a negative number is recognised too:
    // -2147483640 becomes 0x80000008, window text, and gives black.
    const quint32 v = static_cast<quint32>(stored & 0xFFFFFFFFLL);
    if ((v & 0x80000000u) == 0)
        return colorFromOle(v & 0xFFFFFFu);
    switch (v & 0xFFu) {
    case 5:  // window
    case 14: // highlighted text
        return Qt::white;
    case 15: // button face
    case 4:  // menu
        return QColor(0xF0, 0xF0, 0xF0);
    case 16: // button shadow
    case 17: // grey text
        return QColor(0xA0, 0xA0, 0xA0);
    default: // window text (8), button text (18) and the rest
        return Qt::black;
    }
}

// ------------------------------------------------------------------ painter

PainterCanvas::PainterCanvas(QPagedPaintDevice* device) : device_(device) {}

// Ending the painter still uses the device, which the canvas does not own, so the device must
// outlive the canvas.
PainterCanvas::~PainterCanvas()
{
    if (painter_ && painter_->isActive())
        painter_->end();
}

double PainterCanvas::printableWidth() const
{
    if (!device_ || device_->logicalDpiX() <= 0)
        return 0;
    // Device units to millimetres: 9449 units at 1200 dots per inch are about 200 mm.
    return device_->width() * MmPerInch / device_->logicalDpiX();
}

double PainterCanvas::printableHeight() const
{
    if (!device_ || device_->logicalDpiY() <= 0)
        return 0;
    return device_->height() * MmPerInch / device_->logicalDpiY();
}

bool PainterCanvas::landscape() const
{
    return device_ && device_->pageLayout().orientation() == QPageLayout::Landscape;
}

double PainterCanvas::toDevice(double mm) const { return mm * device_->logicalDpiY() / MmPerInch; }

// Reads the device without a null check, so a drawing method calls ensurePage first. At 1200 dots
// per inch, 25.4 mm become 1200 units.
QPointF PainterCanvas::toDevice(QPointF mm) const
{
    return {mm.x() * device_->logicalDpiX() / MmPerInch, mm.y() * device_->logicalDpiY() / MmPerInch};
}

QRectF PainterCanvas::toDevice(const QRectF& mm) const
{
    // Corners given in reverse order are swapped, as fillRect's size test needs a positive width
    // and height.
    return QRectF(toDevice(mm.topLeft()), toDevice(mm.bottomRight())).normalized();
}

bool PainterCanvas::ensurePage()
{
    if (failed_ || !device_)
        return false;
    if (painter_ && painter_->isActive())
        return true;
    // Pages were begun but the painter is no longer active: the document was finished, and
    // starting again would begin another one on the same device.
    if (pages_ > 0)
        return false; // ended
    painter_ = std::make_unique<QPainter>();
    if (!painter_->begin(device_)) {
        // The failure is remembered, so later drawings return at once and do not try to open the
        // device again.
        failed_ = true;
        return false;
    }
    pages_ = 1;
    return true;
}

// The height is that of a line in this font, whatever the text: an empty text has width 0 but
// still a height.
QSizeF PainterCanvas::textSize(const TextStyle& style, const QString& text)
{
    if (!device_ || device_->logicalDpiX() <= 0)
        return {};
    const QFontMetricsF fm(fontOf(style), device_);
    return {fm.horizontalAdvance(text) * MmPerInch / device_->logicalDpiX(),
            fm.height() * MmPerInch / device_->logicalDpiY()};
}

void PainterCanvas::drawText(const TextStyle& style, const QColor& colour, QPointF topLeft, const QString& text)
{
    if (text.isEmpty() || !ensurePage())
        return;
    const QFont font = fontOf(style);
    painter_->setFont(font);
    painter_->setPen(colour);
    const QFontMetricsF fm(font, device_);
    const QPointF at = toDevice(topLeft);
    // QPainter places a text by its baseline; adding the ascent makes topLeft the top of the line.
    painter_->drawText(QPointF(at.x(), at.y() + fm.ascent()), text);
}

void PainterCanvas::fillRect(const QColor& colour, const QRectF& rect)
{
    if (!ensurePage())
        return;
    const QRectF r = toDevice(rect);
    // A side under one device unit could vanish when filled, so the shape is drawn as a line
    // between its corners. The cosmetic pen of width 0 is one device pixel wide.
    if (r.width() < 1 || r.height() < 1) {
        QPen pen(colour);
        pen.setCosmetic(true);
        pen.setWidth(0);
        painter_->setPen(pen);
        painter_->drawLine(r.topLeft(), r.bottomRight());
        return;
    }
    painter_->fillRect(r, colour);
}

void PainterCanvas::drawPicture(const QImage& picture, const QRectF& rect, const QString& source)
{
    (void)source;
    if (picture.isNull() || !ensurePage())
        return;
    // The picture is stretched to the rectangle; its proportions are not kept.
    painter_->drawImage(toDevice(rect), picture);
}

void PainterCanvas::newPage()
{
    if (!ensurePage())
        return;
    // ensurePage has begun page 1 if nothing was drawn before, so a first call leaves the count at
    // 2. When the device refuses, the count stays and ensurePage turns down later drawings.
    if (!device_->newPage()) {
        failed_ = true;
        return;
    }
    ++pages_;
}

// A document that was never begun counts as finished well, and a second call only returns the
// result again.
bool PainterCanvas::finish()
{
    if (painter_ && painter_->isActive() && !painter_->end())
        failed_ = true;
    return !failed_;
}

// ------------------------------------------------------------------ recording

RecordingCanvas::RecordingCanvas(double width, double height, bool landscape)
    : width_(width), height_(height), landscape_(landscape), buffer_(std::make_unique<QBuffer>())
{
    // The buffer has to be open before the writer uses it. It is also declared before the writer
    // in the class, so the writer is destroyed first.
    buffer_->open(QIODevice::WriteOnly);
    measurer_ = std::make_unique<QPdfWriter>(buffer_.get());
    measurer_->setResolution(1200);
}

// Defined here because the header only forward-declares QBuffer and QPdfWriter, whose full types
// are needed to delete them.
RecordingCanvas::~RecordingCanvas() = default;

void RecordingCanvas::setSize(double width, double height, bool landscape)
{
    width_ = width;
    height_ = height;
    landscape_ = landscape;
}

QSizeF RecordingCanvas::textSize(const TextStyle& style, const QString& text)
{
    const QFontMetricsF fm(fontOf(style), measurer_.get());
    const double dpi = measurer_->logicalDpiY();
    return {fm.horizontalAdvance(text) * MmPerInch / dpi, fm.height() * MmPerInch / dpi};
}

void RecordingCanvas::ensurePage()
{
    if (pages_ == 0)
        pages_ = 1;
}

void RecordingCanvas::drawText(const TextStyle& style, const QColor& colour, QPointF topLeft, const QString& text)
{
    // Returns before ensurePage, so an empty text does not begin a page, as in PainterCanvas.
    if (text.isEmpty())
        return;
    ensurePage();
    Drawn d;
    d.kind = Drawn::Text;
    d.page = pages_;
    d.text = text;
    d.style = style;
    d.colour = colour;
    d.topLeft = topLeft;
    drawn_.push_back(d);
}

void RecordingCanvas::fillRect(const QColor& colour, const QRectF& rect)
{
    ensurePage();
    Drawn d;
    d.kind = Drawn::Rect;
    d.page = pages_;
    d.colour = colour;
    // Kept in millimetres as given, neither normalised nor turned into a line when thin.
    d.rect = rect;
    drawn_.push_back(d);
}

void RecordingCanvas::drawPicture(const QImage& picture, const QRectF& rect, const QString& source)
{
    if (picture.isNull())
        return;
    ensurePage();
    Drawn d;
    d.kind = Drawn::Picture;
    d.page = pages_;
    d.text = source;
    // A picture that is not null has at least one pixel, so reading the corner is valid.
    d.colour = picture.pixelColor(0, 0);
    d.rect = rect;
    drawn_.push_back(d);
}

void RecordingCanvas::newPage()
{
    ensurePage();
    ++pages_;
}

namespace {

// Copies the matching drawings in the order they were drawn; page 0 or below means all pages.
std::vector<Drawn> ofKind(const std::vector<Drawn>& all, Drawn::Kind kind, int page)
{
    std::vector<Drawn> out;
    for (const Drawn& d : all)
        if (d.kind == kind && (page <= 0 || d.page == page))
            out.push_back(d);
    return out;
}

} // namespace

std::vector<Drawn> RecordingCanvas::texts(int page) const { return ofKind(drawn_, Drawn::Text, page); }
std::vector<Drawn> RecordingCanvas::rects(int page) const { return ofKind(drawn_, Drawn::Rect, page); }
std::vector<Drawn> RecordingCanvas::pictures(int page) const { return ofKind(drawn_, Drawn::Picture, page); }

QStringList RecordingCanvas::textValues(int page) const
{
    QStringList out;
    for (const Drawn& d : texts(page))
        out << d.text;
    return out;
}

} // namespace kta::print
