#pragma once
// The page the printer draws on, in millimetres: texts measured on the target device, filled
// rectangles, pictures and pages. Three backends: a painter over a printer or a PDF writer,
// and a recording one for tests that keeps what was drawn and measures like the PDF writer.
// A document begins at its first page drawn: a canvas that is never drawn on leaves no page.

#include <QColor>
#include <QImage>
#include <QPointF>
#include <QRectF>
#include <QSizeF>
#include <QString>
#include <memory>
#include <vector>

class QPagedPaintDevice;
class QPainter;
class QPdfWriter;
class QBuffer;
class QFont;

namespace kta::print {

struct TextStyle {
    QString family;
    double size = 10; // points
    bool bold = false;
    bool italic = false;
    bool underline = false;
    bool operator==(const TextStyle&) const = default;
};

// The font of a style; a size that is not above 0 reads as 10 points.
QFont fontOf(const TextStyle& style);

// A colour as the formats store it (0x00BBGGRR); system colours (&H80000000 and above) are the
// usual window colours, &H80000008 (window text) black.
QColor printColour(qint64 stored);

class Canvas {
public:
    virtual ~Canvas() = default;

    // Printable size in millimetres; 0 when it cannot be read.
    virtual double printableWidth() const = 0;
    virtual double printableHeight() const = 0;
    virtual bool landscape() const = 0;

    // Printed width and height of a text, in millimetres.
    virtual QSizeF textSize(const TextStyle& style, const QString& text) = 0;
    // A text with a transparent background, its top-left corner at topLeft.
    virtual void drawText(const TextStyle& style, const QColor& colour, QPointF topLeft, const QString& text) = 0;
    // A filled rectangle; one of zero width or height is the thinnest line the device draws.
    virtual void fillRect(const QColor& colour, const QRectF& rect) = 0;
    // A picture scaled into rect; source names it (a path, or a held picture's name).
    virtual void drawPicture(const QImage& picture, const QRectF& rect, const QString& source) = 0;
    // The next drawing goes on a new page (on a document not begun: a blank first page, then
    // the new one).
    virtual void newPage() = 0;
    // Pages begun so far.
    virtual int pageCount() const = 0;
    // Ends the document; false when the device failed at any point.
    virtual bool finish() = 0;
    // True once the device failed (it could not be opened or a page could not be added).
    virtual bool failed() const = 0;
};

// A painter over a paged device (QPrinter, QPdfWriter), begun at the first page drawn.
class PainterCanvas : public Canvas {
public:
    explicit PainterCanvas(QPagedPaintDevice* device);
    ~PainterCanvas() override;

    double printableWidth() const override;
    double printableHeight() const override;
    bool landscape() const override;
    QSizeF textSize(const TextStyle& style, const QString& text) override;
    void drawText(const TextStyle& style, const QColor& colour, QPointF topLeft, const QString& text) override;
    void fillRect(const QColor& colour, const QRectF& rect) override;
    void drawPicture(const QImage& picture, const QRectF& rect, const QString& source) override;
    void newPage() override;
    int pageCount() const override { return pages_; }
    bool finish() override;
    bool failed() const override { return failed_; }

private:
    bool ensurePage();
    double toDevice(double mm) const;
    QPointF toDevice(QPointF mm) const;
    QRectF toDevice(const QRectF& mm) const;

    QPagedPaintDevice* device_;
    std::unique_ptr<QPainter> painter_;
    int pages_ = 0;
    bool failed_ = false;
};

// What a recording canvas keeps of each drawing.
struct Drawn {
    enum Kind { Text, Rect, Picture };
    Kind kind = Text;
    int page = 0;         // from 1
    QString text;         // the text, or the picture's source
    TextStyle style;
    QColor colour;        // texts and rectangles; a picture's top-left pixel
    QPointF topLeft;      // texts
    QRectF rect;          // rectangles and pictures
};

// Keeps every drawing in memory; measures texts as a PDF writer at 1200 dots per inch does.
class RecordingCanvas : public Canvas {
public:
    // Printable size in millimetres (0 for one that cannot be read) and orientation.
    RecordingCanvas(double width = 200, double height = 287, bool landscape = false);
    ~RecordingCanvas() override;

    double printableWidth() const override { return width_; }
    double printableHeight() const override { return height_; }
    bool landscape() const override { return landscape_; }
    QSizeF textSize(const TextStyle& style, const QString& text) override;
    void drawText(const TextStyle& style, const QColor& colour, QPointF topLeft, const QString& text) override;
    void fillRect(const QColor& colour, const QRectF& rect) override;
    void drawPicture(const QImage& picture, const QRectF& rect, const QString& source) override;
    void newPage() override;
    int pageCount() const override { return pages_; }
    bool finish() override { return true; }
    bool failed() const override { return false; }

    void setSize(double width, double height, bool landscape);

    const std::vector<Drawn>& drawn() const { return drawn_; }
    // The texts drawn, in order (on one page when page > 0).
    std::vector<Drawn> texts(int page = 0) const;
    std::vector<Drawn> rects(int page = 0) const;
    std::vector<Drawn> pictures(int page = 0) const;
    QStringList textValues(int page = 0) const;

private:
    void ensurePage();
    double width_;
    double height_;
    bool landscape_;
    int pages_ = 0;
    std::vector<Drawn> drawn_;
    std::unique_ptr<QBuffer> buffer_;
    std::unique_ptr<QPdfWriter> measurer_;
};

} // namespace kta::print
