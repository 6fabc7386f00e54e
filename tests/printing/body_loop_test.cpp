// The body of a list: rows, bands and page breaks, on the list of the competition's teams.

#include "printing/competition_lists.h"
#include "print_fixture.h"

#include <QDir>

using namespace kta;
using namespace kta::print;

namespace {

// Page and Body name the two tables a team list format lives in: settings() and element(Page, ...)
// fill the page part, element(Body, ...) the texts of a row, and job() ties both to a canvas. The
// tests put gymnasts into the competition, run IMPRIMIRCOMPEEQUIPS and compare its row count, the
// recorded drawings and j.state with the expected layout. Rows, formats and shifts must be in
// place before the run.
const QString Page = QStringLiteral("FormatLlistatEquip");
const QString Body = QStringLiteral("CosLlistatEquip");

class BodyRows : public test::PrintFixture {
protected:
    // A team list format: the page title at the top and one text per row.
    void teamFormat(test::Camps settingsFields)
    {
        settings(Page, 1, settingsFields);
        // The title is the first text of a page, so the tests that index the recorded texts find
        // the first row's club at 1, not at 0.
        element(Page, 1, {{"NomCamp", QStringLiteral("TEXT")}, {"Titol", QStringLiteral("Equips")},
                          {"LiniaInicial", 5}, {"ColumnaInicial", 10}, {"TipusLletre", QStringLiteral("Arial")},
                          {"Temany", 14}});
        // Club and Fed give two texts per row: after the title at index 0, clubs stand at 1, 3, 5
        // and federations at 2, 4, 6.
        element(Body, 1, {{"NomCamp", QStringLiteral("Club")}, {"ColumnaInicial", 5}, {"LiniaFinal", 80}});
        element(Body, 1, {{"NomCamp", QStringLiteral("Fed")}, {"ColumnaInicial", 90}});
    }
    void clubs(int n)
    {
        // The number is padded to two digits so that sorting by text keeps the numeric order:
        // "Club 02" comes before "Club 10". Different names also keep the gymnasts apart as teams,
        // so n gymnasts give n rows.
        for (int i = 1; i <= n; ++i)
            gim(i, {{"Club", QStringLiteral("Club %1").arg(i, 2, 10, QLatin1Char('0'))}, {"Fed", QStringLiteral("CAT")}});
    }
    std::vector<QString> pageTexts(const RecordingCanvas& canvas, int page)
    {
        std::vector<QString> out;
        for (const Drawn& d : canvas.texts(page))
            out.push_back(d.text);
        return out;
    }
};

TEST_F(BodyRows, NoRecordsNoPage)
{
    // The format is complete but there are no gymnasts: not even the title may print, and
    // HiHaPagines must stay false.
    teamFormat({{"TotalLinies", 40}, {"LiniaInicial", 30}});
    RecordingCanvas canvas;
    PrintJob j = job(canvas, Page, Body);
    EXPECT_EQ(IMPRIMIRCOMPEEQUIPS(j, 0), 0);
    EXPECT_EQ(canvas.pageCount(), 0);
    EXPECT_FALSE(j.state.HiHaPagines);
}

TEST_F(BodyRows, NoSettingsRowPrintsNothing)
{
    // The body element and two teams exist, but no settings row was written, so the run must
    // return 0 rows and open no page.
    element(Body, 1, {{"NomCamp", QStringLiteral("Club")}});
    clubs(2);
    RecordingCanvas canvas;
    PrintJob j = job(canvas, Page, Body);
    EXPECT_EQ(IMPRIMIRCOMPEEQUIPS(j, 0), 0);
    EXPECT_EQ(canvas.pageCount(), 0);
}

TEST_F(BodyRows, RowsPerPageMissingOrOneGivesEveryRowAPageOfItsOwn)
{
    for (const QVariant& total : {QVariant(), QVariant(1)}) {
        // Both passes share the fixture's databases. Without emptying the tables, the second pass
        // would find the first one's elements and gymnasts beside its own.
        formats->exec(QStringLiteral("DELETE FROM \"FormatLlistatEquip\""));
        formats->exec(QStringLiteral("DELETE FROM \"CosLlistatEquip\""));
        formats->exec(QStringLiteral("DELETE FROM \"FormatPeu\""));
        compe->exec(QStringLiteral("DELETE FROM gim"));
        teamFormat({{"TotalLinies", total}, {"LiniaInicial", 30}});
        clubs(3);
        book = std::make_unique<FormatBook>(formats.get());
        element(QStringLiteral("FormatPeu"), 1, {{"PosicioPaper", QStringLiteral("Vertical")},
                                                 {"NomCamp", QStringLiteral("NumPagina")}, {"LiniaInicial", 280}});
        RecordingCanvas canvas;
        PrintJob j = job(canvas, Page, Body, 1, 0, 1);
        EXPECT_EQ(IMPRIMIRCOMPEEQUIPS(j, 0), 3);
        if (total.isNull()) {
            // The first page carries its page part only; each record gets a page of its own.
            ASSERT_EQ(canvas.pageCount(), 4);
            EXPECT_EQ(pageTexts(canvas, 1), (std::vector<QString>{QStringLiteral("Equips"), QStringLiteral("1")}));
            // Three records and the leading page without a row make four pages, so the last club
            // stands on page 4. Title and page number come before the row's texts.
            EXPECT_EQ(pageTexts(canvas, 4), (std::vector<QString>{QStringLiteral("Equips"), QStringLiteral("4"),
                                                                  QStringLiteral("Club 03"), QStringLiteral("CAT")}));
        } else {
            // With one row per page the first record shares page 1 with the page part, so the
            // third club is on page 3.
            ASSERT_EQ(canvas.pageCount(), 3);
            EXPECT_EQ(pageTexts(canvas, 3), (std::vector<QString>{QStringLiteral("Equips"), QStringLiteral("3"),
                                                                  QStringLiteral("Club 03"), QStringLiteral("CAT")}));
        }
    }
}

TEST_F(BodyRows, RowsStepDownByTheRowHeightAndBreakAtThePageEnd)
{
    // 100 rows per page is far more than a canvas 120 high can hold, so the height causes the
    // breaks here, not the row count.
    teamFormat({{"TotalLinies", 100}, {"LiniaInicial", 30}, {"ColumnaInicial", 10}});
    clubs(30);
    RecordingCanvas canvas(200, 120); // room for a few rows only
    PrintJob j = job(canvas, Page, Body);
    EXPECT_EQ(IMPRIMIRCOMPEEQUIPS(j, 0), 30);
    const double row = j.state.AlcadaFila;
    const auto first = canvas.texts(1);
    ASSERT_GE(first.size(), 5u);
    EXPECT_EQ(first[1].text, QStringLiteral("Club 01"));
    // The column is the body origin 10 plus the element's own 5; the line is the body's first
    // line, 30.
    EXPECT_EQ(first[1].topLeft, QPointF(15, 30));
    EXPECT_NEAR(first[3].topLeft.y(), 30 + row, 1e-9);
    // Every row on every page ends above the printable height less 1 mm.
    for (const Drawn& d : canvas.texts())
        if (d.text.startsWith(QLatin1String("Club"))) {
            EXPECT_LT(d.topLeft.y() + row, 119) << d.text.toStdString();
        }
    // A row ending exactly on 119 doesn't fit, hence the tiny subtraction. With a row height of
    // 8.9, ten rows would end at 30 + 89 = 119, and the division gives 9. The page count below is
    // then rounded up: (30 + 8) / 9 = 4.
    const int perPage = static_cast<int>((119 - 30 - 1e-9) / row);
    EXPECT_EQ(canvas.pageCount(), (30 + perPage - 1) / perPage);
}

TEST_F(BodyRows, CentredDocumentStillEndsEveryPageAboveTheBottom)
{
    // Centring moves the document down; the last row of a page must not be cut off.
    teamFormat({{"TotalLinies", 100}, {"LiniaInicial", 30}});
    clubs(40);
    RecordingCanvas canvas(200, 150);
    PrintJob j = job(canvas, Page, Body);
    // Centring has to come before the printing, which takes the shift from j.state. The check for
    // more than 5 makes sure the page really moved down enough to matter.
    CENTRARDOCUMENT(j);
    ASSERT_GT(j.state.DesplacamentY, 5);
    IMPRIMIRCOMPEEQUIPS(j, 0);
    for (const Drawn& d : canvas.texts())
        EXPECT_LT(d.topLeft.y() + j.state.AlcadaFila, 149) << d.text.toStdString();
}

TEST_F(BodyRows, BandsAlternateAndRestartOnEveryPage)
{
    // Five rows at three per page make pages of three and two. The text colours are stored with
    // red in the lowest byte: 0x0000FF is expected as QColor(255, 0, 0).
    teamFormat({{"TotalLinies", 3}, {"LiniaInicial", 30}, {"Multilinia", 1}, {"CFons1", 0xEEEEEE},
                {"CFons2", 0xCCCCCC}, {"CFont1", 0x0000FF}, {"CFont2", 0x00FF00}});
    clubs(5);
    RecordingCanvas canvas;
    PrintJob j = job(canvas, Page, Body);
    IMPRIMIRCOMPEEQUIPS(j, 0);
    ASSERT_EQ(canvas.pageCount(), 2);
    auto bandColours = [&](int page) {
        std::vector<QColor> out;
        for (const Drawn& d : canvas.rects(page))
            out.push_back(d.colour);
        return out;
    };
    const QColor b1(0xEE, 0xEE, 0xEE), b2(0xCC, 0xCC, 0xCC);
    EXPECT_EQ(bandColours(1), (std::vector<QColor>{b1, b2, b1}));
    // Page 1 ends on the first colour, so bands that simply went on alternating would open page 2
    // with the second.
    EXPECT_EQ(bandColours(2), (std::vector<QColor>{b1, b2}));
    const auto rows = canvas.texts(2);
    EXPECT_EQ(rows[1].colour, QColor(255, 0, 0)); // band 1's text colour
    EXPECT_EQ(rows[3].colour, QColor(0, 255, 0));
    // A band starts 0.2 mm below its row and ends where the next row begins.
    const QRectF band = canvas.rects(1)[1].rect;
    EXPECT_NEAR(band.top(), 30 + j.state.AlcadaFila + 0.2, 1e-9);
    EXPECT_NEAR(band.bottom(), 30 + 2 * j.state.AlcadaFila, 1e-9);
    EXPECT_EQ(band.left(), 5);
}

TEST_F(BodyRows, MissingValuesPrintNothingAndTheRestOfTheRowPrints)
{
    // The pictures are looked for in a Flags folder beside the program folder. Only CAT gets a
    // file, so XYZ stands for a federation without a picture.
    const QString flags = QDir(QDir(programFolder()).absoluteFilePath(QStringLiteral(".."))).filePath(QStringLiteral("Flags"));
    QDir().mkpath(flags);
    QImage img(4, 4, QImage::Format_RGB32);
    img.fill(Qt::red);
    img.save(flags + QStringLiteral("/CAT.bmp"));
    settings(Page, 1, {{"TotalLinies", 10}, {"LiniaInicial", 30}});
    element(Body, 1, {{"NomCamp", QStringLiteral("$Flags")}, {"LiniaFinal", 5}, {"ColumnaFinal", 8}});
    element(Body, 1, {{"NomCamp", QStringLiteral("Club")}, {"ColumnaInicial", 10}});
    element(Body, 1, {{"NomCamp", QStringLiteral("NoSuchField")}, {"ColumnaInicial", 60}});
    gim(1, {{"Club", QStringLiteral("A")}, {"Fed", QStringLiteral("CAT")}});
    gim(2, {{"Club", QStringLiteral("B")}, {"Fed", QStringLiteral("XYZ")}});
    // A row with neither club nor federation draws nothing but still counts, which is why the run
    // returns 3 with two texts on the page.
    gim(3, {{"Club", QVariant()}, {"Fed", QVariant()}});
    RecordingCanvas canvas;
    PrintJob j = job(canvas, Page, Body);
    EXPECT_EQ(IMPRIMIRCOMPEEQUIPS(j, 0), 3);
    EXPECT_EQ(canvas.textValues(), test::L({"A", "B"}));
    ASSERT_EQ(canvas.pictures().size(), 1u);
    EXPECT_TRUE(canvas.pictures()[0].text.endsWith(QLatin1String("Flags/CAT.bmp")));
}

TEST_F(BodyRows, FormatWithoutBodyElementsPrintsOnePageWithItsPagePart)
{
    settings(Page, 1, {{"TotalLinies", 10}, {"LiniaInicial", 30}, {"Multilinia", 1}});
    element(Page, 1, {{"NomCamp", QStringLiteral("TEXT")}, {"Titol", QStringLiteral("Equips")}});
    clubs(4);
    RecordingCanvas canvas;
    PrintJob j = job(canvas, Page, Body);
    IMPRIMIRCOMPEEQUIPS(j, 0);
    EXPECT_EQ(canvas.pageCount(), 1);
    EXPECT_EQ(canvas.textValues(), test::L({"Equips"}));
    EXPECT_EQ(canvas.rects().size(), 1u); // the first row's band
}

TEST_F(BodyRows, BoxesInARowIgnoreTheBodyOriginColumnAndKeepTheirHeight)
{
    settings(Page, 1, {{"TotalLinies", 10}, {"LiniaInicial", 30}, {"ColumnaInicial", 20}});
    element(Body, 1, {{"NomCamp", QStringLiteral("REQUADRE")}, {"LiniaInicial", 1}, {"ColumnaInicial", 5},
                      {"LiniaFinal", 6}, {"ColumnaFinal", 100}});
    clubs(1);
    RecordingCanvas canvas;
    PrintJob j = job(canvas, Page, Body);
    // The shifts are set by hand instead of by CENTRARDOCUMENT, to have round numbers to check.
    j.state.DesplacamentX = 2;
    j.state.DesplacamentY = 4;
    IMPRIMIRCOMPEEQUIPS(j, 0);
    const auto r = canvas.rects();
    ASSERT_EQ(r.size(), 5u);
    // Left is 5 + 2 = 7, without the origin column 20; top is 30 + 1 + 4 = 35. LiniaFinal and
    // ColumnaFinal act as height and width: 35 + 6 = 41 and 7 + 100 = 107.
    EXPECT_EQ(r[0].rect, QRectF(QPointF(7, 35), QPointF(107, 41)));
}

TEST_F(BodyRows, TeamsBySortChoice)
{
    teamFormat({{"TotalLinies", 40}, {"LiniaInicial", 30}});
    gim(1, {{"Club", QStringLiteral("Zeta")}, {"Fed", QStringLiteral("AND")}});
    gim(2, {{"Club", QStringLiteral("alfa")}, {"Fed", QStringLiteral("CAT")}});
    // This gymnast repeats the club and federation of the one before, so the two make a single
    // team row.
    gim(3, {{"Club", QStringLiteral("alfa")}, {"Fed", QStringLiteral("CAT")}});
    gim(4, {{"Club", QStringLiteral("Beta")}, {"Fed", QStringLiteral("CAT")}});
    RecordingCanvas byClub;
    PrintJob j = job(byClub, Page, Body);
    IMPRIMIRCOMPEEQUIPS(j, 0);
    // Upper and lower case sort alike: "alfa" comes before "Beta", where a plain comparison of
    // character codes would put it last.
    EXPECT_EQ(byClub.textValues(), test::L({"Equips", "alfa", "CAT", "Beta", "CAT", "Zeta", "AND"}));
    RecordingCanvas byFed;
    PrintJob k = job(byFed, Page, Body);
    IMPRIMIRCOMPEEQUIPS(k, 1);
    // Entry 1 sorts by federation first and by club within it.
    EXPECT_EQ(byFed.textValues(), test::L({"Equips", "Zeta", "AND", "alfa", "CAT", "Beta", "CAT"}));
}

} // namespace
