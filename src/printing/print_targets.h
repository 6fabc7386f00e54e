#pragma once
// The devices a print job goes to: an installed printer (one print job per copy), a PDF file
// (the first copy under the chosen name, the next ones beside it as "name (2).pdf" ...), or the
// printer of a preview (every copy one after the other).

#include "printing/print_plan.h"

#include <QPageLayout>
#include <QSizeF>
#include <QString>
#include <memory>

class QPrinter;
class QPdfWriter;

namespace kta::print {

// The page a PDF file of the program is printed on: A4 with margins of 5 mm.
QPageLayout pdfPageLayout(bool landscape);
// The printable area, in millimetres, of the program's printer (the saved printer when it is
// installed, else the platform's current one) in the orientation given; of the PDF file's page
// when no printer is installed.
QSizeF programPrintableArea(bool landscape);

class PrinterTarget : public DocumentTarget {
public:
    explicit PrinterTarget(QString printerName);
    ~PrinterTarget() override;
    Canvas* begin(bool landscape) override;
    bool end() override;

private:
    QString name_;
    std::unique_ptr<QPrinter> printer_;
    std::unique_ptr<PainterCanvas> canvas_;
};

// Each document is written into a work file beside its file and put in the file's place only
// once it is whole: a print stopped part-way (killed, or failing) leaves the older file as it
// was, and a failure leaves no work file behind.
class PdfTarget : public DocumentTarget {
public:
    explicit PdfTarget(QString path);
    ~PdfTarget() override;
    Canvas* begin(bool landscape) override;
    bool end() override;
    QString unwrittenFile() const override { return unwritten_; }
    // The file of copy n (from 1).
    QString fileOf(int copy) const;
    // The work file a document for that file is written into.
    static QString workFileOf(const QString& file);

private:
    void abandon();
    QString path_;
    int copy_ = 0;
    QString work_; // of the document begun
    QString unwritten_;
    std::unique_ptr<QPdfWriter> writer_;
    std::unique_ptr<PainterCanvas> canvas_;
};

// Draws every document on one printer that someone else owns (the preview's).
class PreviewTarget : public DocumentTarget {
public:
    explicit PreviewTarget(QPrinter* printer);
    ~PreviewTarget() override;
    Canvas* begin(bool landscape) override;
    bool end() override;

private:
    QPrinter* printer_;
    std::unique_ptr<PainterCanvas> canvas_;
};

} // namespace kta::print
