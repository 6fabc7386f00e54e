// The list of the competition's teams printed into a PDF file, looked at through pdftoppm.

#include "printing/competition_lists.h"
#include "print_fixture.h"

#include <QDir>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QProcess>
#include <QStandardPaths>

using namespace kta;
using namespace kta::print;

namespace {

// Prints a list of 30 teams to a real A4 PDF, turns the pages into PNG pictures with pdftoppm and
// checks that ink lies where the format puts it. The fixture's tables supply the layout and the
// teams, and the print call fills the PDF through a painter canvas. The file must be finished
// before pdftoppm reads it. The pictures are then measured as shares of dark pixels in areas given
// in millimetres, so the areas checked depend on the positions stored at the start.
class TeamListPdf : public test::PrintFixture {};

// The share of dark pixels in a part of a page picture, given in millimetres of an A4 page.
double darkShare(const QImage& page, QRectF mm)
{
    const double sx = page.width() / 210.0, sy = page.height() / 297.0;
    // Positions and sizes are cut down to whole pixels. QRect's bottom() and right() are the last
    // pixels inside, hence the <= in the loops.
    const QRect r(static_cast<int>(mm.left() * sx), static_cast<int>(mm.top() * sy),
                  static_cast<int>(mm.width() * sx), static_cast<int>(mm.height() * sy));
    int dark = 0, all = 0;
    for (int y = r.top(); y <= r.bottom() && y < page.height(); ++y)
        for (int x = r.left(); x <= r.right() && x < page.width(); ++x) {
            ++all;
            // Pale fills such as the 0xDDDDDD row background (grey 221) stay above 128, so they
            // don't count as ink.
            if (qGray(page.pixel(x, y)) < 128)
                ++dark;
        }
    // An area without a pixel on the page gives 0 instead of a division by zero.
    return all ? static_cast<double>(dark) / all : 0;
}

TEST_F(TeamListPdf, TeamListPrintsToPdfPagesThatShowTitleRowsAndFooter)
{
    const QString pdftoppm = QStandardPaths::findExecutable(QStringLiteral("pdftoppm"));
    if (pdftoppm.isEmpty())
        GTEST_SKIP() << "pdftoppm is not installed";

    // A page title in a box, a footer with the page number, 20 rows a page.
    settings(QStringLiteral("FormatLlistatEquip"), 1,
             {{"TotalLinies", 20}, {"LiniaInicial", 40}, {"ColumnaInicial", 20}, {"PosicioPaper", QStringLiteral("Vertical")},
              {"Multilinia", 1}, {"CFons2", 0xDDDDDD}});
    element(QStringLiteral("FormatLlistatEquip"), 1,
            {{"NomCamp", QStringLiteral("REQUADRE")}, {"LiniaInicial", 10}, {"ColumnaInicial", 20},
             {"LiniaFinal", 20}, {"ColumnaFinal", 170}, {"GrosLinia", 2}, {"CFons1", 0xFFFFFF}});
    element(QStringLiteral("FormatLlistatEquip"), 1,
            {{"NomCamp", QStringLiteral("TEXT")}, {"Titol", QStringLiteral("LLISTAT D'EQUIPS")}, {"LiniaInicial", 14},
             {"ColumnaInicial", 30}, {"TipusLletre", QStringLiteral("Arial")}, {"Temany", 24}, {"Negreta", 1}});
    element(QStringLiteral("CosLlistatEquip"), 1, {{"NomCamp", QStringLiteral("Club")}, {"ColumnaInicial", 0},
                                                   {"LiniaFinal", 100}, {"Negreta", 1}});
    element(QStringLiteral("CosLlistatEquip"), 1, {{"NomCamp", QStringLiteral("Fed")}, {"ColumnaInicial", 120}});
    element(QStringLiteral("FormatPeu"), 1, {{"PosicioPaper", QStringLiteral("Vertical")},
                                             {"NomCamp", QStringLiteral("NumPagina")}, {"LiniaInicial", 270},
                                             {"ColumnaInicial", 100}, {"TipusLletre", QStringLiteral("Arial")},
                                             {"Temany", 12}});
    // Thirty teams at 20 rows a page fill one page and leave 10 for the second.
    for (int i = 1; i <= 30; ++i)
        gim(i, {{"Club", QStringLiteral("Club Gimnàstic %1").arg(i, 2, 10, QLatin1Char('0'))}, {"Fed", QStringLiteral("CAT")}});

    const QString file = path(QStringLiteral("equips.pdf"));
    {
        // The inner block destroys the canvas first and then the writer it paints on, both before
        // pdftoppm opens the file.
        QPdfWriter writer(file);
        writer.setPageSize(QPageSize(QPageSize::A4));
        // Without margins the printable width is the full 210 mm of the paper, so format positions
        // can be compared with page positions.
        writer.setPageMargins(QMarginsF(0, 0, 0, 0), QPageLayout::Millimeter);
        writer.setResolution(600);
        PainterCanvas canvas(&writer);
        PrintJob j = job(canvas, QStringLiteral("FormatLlistatEquip"), QStringLiteral("CosLlistatEquip"), 1, 0, 1);
        EXPECT_NEAR(canvas.printableWidth(), 210, 0.5);
        EXPECT_EQ(IMPRIMIRCOMPEEQUIPS(j, 0), 30);
        EXPECT_EQ(canvas.pageCount(), 2);
        EXPECT_TRUE(canvas.finish());
    }

    // QFile::copy doesn't overwrite, so an existing file at that path is kept.
    if (!qEnvironmentVariableIsEmpty("QUORIX_KEEP_PDF"))
        QFile::copy(file, qEnvironmentVariable("QUORIX_KEEP_PDF"));
    QProcess p;
    // At 40 dpi a page is about 331 by 468 pixels, or roughly 1.6 pixels a millimetre.
    p.start(pdftoppm, {QStringLiteral("-r"), QStringLiteral("40"), QStringLiteral("-png"), file,
                       path(QStringLiteral("page"))});
    ASSERT_TRUE(p.waitForFinished(60000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const QStringList pages =
        QDir(path(QString())).entryList({QStringLiteral("page-*.png")}, QDir::Files, QDir::Name);
    // Stops here on a wrong count, since both entries are indexed next.
    ASSERT_EQ(pages.size(), 2);
    const QImage first(path(pages[0]));
    const QImage second(path(pages[1]));
    ASSERT_FALSE(first.isNull());
    EXPECT_GT(darkShare(first, QRectF(30, 14, 120, 10)), 0.05);  // the title
    // The area shrinks to pixel rows 14 to 16, so one fully dark row already gives about 0.33.
    EXPECT_GT(darkShare(first, QRectF(20, 9.5, 170, 2.5)), 0.2);  // the box's top border
    EXPECT_GT(darkShare(first, QRectF(20, 40, 60, 80)), 0.02);   // the rows
    EXPECT_GT(darkShare(first, QRectF(98, 269, 10, 6)), 0.02);   // the page number
    EXPECT_LT(darkShare(first, QRectF(20, 200, 170, 60)), 0.001); // blank below 20 rows
    EXPECT_GT(darkShare(second, QRectF(20, 40, 60, 40)), 0.02);  // the other 10 rows
    EXPECT_LT(darkShare(second, QRectF(20, 120, 170, 60)), 0.001);
}

} // namespace
