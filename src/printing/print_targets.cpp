#include "printing/print_targets.h"

#include "common/durable_file.h"
#include "common/settings.h"
#include "printing/print_window_model.h"

#include <QDebug>
#include <QFile>
#include <QFileInfo>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QPrinter>
#include <QPrinterInfo>

namespace kta::print {

QPageLayout pdfPageLayout(bool landscape)
{
    return QPageLayout(QPageSize(QPageSize::A4), landscape ? QPageLayout::Landscape : QPageLayout::Portrait,
                       QMarginsF(5, 5, 5, 5), QPageLayout::Millimeter);
}

QSizeF programPrintableArea(bool landscape)
{
    QStringList installed;
    for (const QPrinterInfo& p : QPrinterInfo::availablePrinters())
        installed << p.printerName();
    const PrinterChoice choice =
        choosePrinter(installed, Settings::get(QStringLiteral("Preferencies"), QStringLiteral("Impresora")),
                      QPrinterInfo::defaultPrinterName());
    if (choice.index >= 0) {
        QPrinter printer(QPrinter::HighResolution);
        printer.setPrinterName(choice.name);
        if (printer.isValid()) {
            printer.setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
            return printer.pageLayout().paintRect(QPageLayout::Millimeter).size();
        }
    }
    return pdfPageLayout(landscape).paintRect(QPageLayout::Millimeter).size();
}

PrinterTarget::PrinterTarget(QString printerName) : name_(std::move(printerName)) {}
PrinterTarget::~PrinterTarget() = default;

Canvas* PrinterTarget::begin(bool landscape)
{
    canvas_.reset();
    printer_ = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer_->setPrinterName(name_);
    if (!printer_->isValid())
        return nullptr;
    printer_->setCopyCount(1);
    printer_->setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
    canvas_ = std::make_unique<PainterCanvas>(printer_.get());
    return canvas_.get();
}

bool PrinterTarget::end()
{
    const bool ok = canvas_ && canvas_->finish();
    canvas_.reset();
    printer_.reset();
    return ok;
}

PdfTarget::PdfTarget(QString path) : path_(std::move(path)) {}
PdfTarget::~PdfTarget() { abandon(); }

QString PdfTarget::fileOf(int copy) const
{
    if (copy <= 1)
        return path_;
    const QFileInfo f(path_);
    const QString base = f.path() + QLatin1Char('/') + f.completeBaseName();
    const QString suffix = f.suffix().isEmpty() ? QString() : QLatin1Char('.') + f.suffix();
    return base + QStringLiteral(" (%1)").arg(copy) + suffix;
}

QString PdfTarget::workFileOf(const QString& file)
{
    const QFileInfo f(file);
    return f.absolutePath() + QStringLiteral("/.") + f.fileName() + QStringLiteral(".quorix-print");
}

void PdfTarget::abandon()
{
    canvas_.reset();
    writer_.reset();
    if (!work_.isEmpty())
        QFile::remove(work_);
    work_.clear();
}

Canvas* PdfTarget::begin(bool landscape)
{
    abandon();
    work_ = workFileOf(fileOf(++copy_));
    QFile::remove(work_); // a stale one of a print that was cut short
    writer_ = std::make_unique<QPdfWriter>(work_);
    writer_->setResolution(600);
    writer_->setPageLayout(pdfPageLayout(landscape));
    canvas_ = std::make_unique<PainterCanvas>(writer_.get());
    return canvas_.get();
}

bool PdfTarget::end()
{
    bool ok = canvas_ && canvas_->finish();
    canvas_.reset();
    writer_.reset(); // the work file is closed
    // A document that drew nothing leaves no file behind, and the older file as it was.
    if (ok && QFileInfo::exists(work_)) {
        QString why;
        ok = replaceFileDurably(work_, fileOf(copy_), &why);
        if (!ok)
            qWarning().noquote() << "The PDF file could not be put in place:" << why;
    }
    if (!ok)
        unwritten_ = fileOf(copy_);
    abandon();
    return ok;
}

PreviewTarget::PreviewTarget(QPrinter* printer) : printer_(printer) {}
PreviewTarget::~PreviewTarget()
{
    if (canvas_)
        canvas_->finish();
}

Canvas* PreviewTarget::begin(bool landscape)
{
    if (!canvas_) {
        printer_->setPageOrientation(landscape ? QPageLayout::Landscape : QPageLayout::Portrait);
        canvas_ = std::make_unique<PainterCanvas>(printer_);
    } else if (canvas_->pageCount() > 0) {
        canvas_->newPage();
    }
    return canvas_.get();
}

bool PreviewTarget::end() { return canvas_ && !canvas_->failed(); }

} // namespace kta::print
