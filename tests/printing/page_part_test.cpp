// The page part, header and footer, the centring of a document and the body row metrics, on
// the recording canvas.

#include "print_fixture.h"

#include <cmath>
#include <tuple>

using namespace kta;
using namespace kta::print;

namespace {

// Page and Body are the two tables of one kind of format. Cap and Peu hold the header and footer
// elements, which are found by Id and paper orientation.
const QString Page = QStringLiteral("FormatLlistatEquip");
const QString Body = QStringLiteral("CosLlistatEquip");
const QString Cap = QStringLiteral("FormatCap");
const QString Peu = QStringLiteral("FormatPeu");

// Adds nothing to the fixture and gives the tests their suite name. Within a test the formats are
// kept apart by their Id.
class PagePart : public test::PrintFixture {};

TEST_F(PagePart, CentringMovesTheDocumentToTheMiddleWithinItsLimits)
{
    // The edges are positions on the paper, not sizes; dx and dy are the expected shifts in whole
    // millimetres.
    struct Case {
        double width, height;
        double left, right, top, bottom;
        int dx, dy;
    };
    // The shift is half the free space left by the near margin and the far edge: (200 - 15 - 170)
    // / 2 = 7.5 across and (280 - 10 - 229) / 2 = 20.5 down. Across it is cut, down it is rounded
    // to even. A document that is too big moves by its whole excess but no further than its own
    // margin: 12 + 208 is 20 over 200, so it moves 12.
    const Case cases[] = {
        {200, 280, 15, 170, 10, 229, 7, 15},   // 7.5 cut to 7; 20.5 to 20, capped at 15
        {200, 280, 12, 208, 10, 255, -12, 8},  // moves left by its own margin; 7.5 to the even 8
        {200, 280, 15, 170, 10, 253, 7, 8},    // 8.5 to the even 8
        {200, 280, 0, 220, 0, 290, 0, 0},      // overflow without a margin stays
    };
    int id = 1;
    for (const Case& c : cases) {
        settings(Page, id, {{"LiniaInicial", c.top}, {"ColumnaInicial", c.left}});
        // LiniaFinal and ColumnaFinal of a frame are its height and width, so the edges 10 and 229
        // are stored as 10 and 219.
        element(Page, id, {{"NomCamp", QStringLiteral("REQUADRE")}, {"LiniaInicial", c.top},
                           {"ColumnaInicial", c.left}, {"LiniaFinal", c.bottom - c.top},
                           {"ColumnaFinal", c.right - c.left}});
        RecordingCanvas canvas(c.width, c.height);
        PrintJob j = job(canvas, Page, Body, id);
        CENTRARDOCUMENT(j);
        EXPECT_EQ(j.state.DesplacamentX, c.dx) << id;
        EXPECT_EQ(j.state.DesplacamentY, c.dy) << id;
        EXPECT_EQ(j.state.AmpladaPagina, static_cast<int>(c.width));
        // A new Id for each case keeps the elements of the earlier ones out of the measurement.
        ++id;
    }
}

TEST_F(PagePart, CentringMeasuresTheSystemHeaderOfTheOrientationAndStopsOnAnEmptyHeader)
{
    settings(Page, 1, {{"LiniaInicial", 40}, {"ColumnaInicial", 15}});
    // Starts at 15 and is 155 long, so the right edge of the document is 170.
    element(Page, 1, {{"NomCamp", QStringLiteral("LINIA")}, {"LiniaInicial", 40}, {"ColumnaInicial", 15},
                      {"ColumnaFinal", 155}});
    // The chosen header is landscape; on portrait paper the portrait system header (Id 1), which
    // reaches further left, is measured.
    element(Cap, 5, {{"PosicioPaper", QStringLiteral("Horitzontal")}, {"NomCamp", QStringLiteral("TEXT")},
                     {"Titol", QStringLiteral("x")}, {"LiniaInicial", 10}, {"ColumnaInicial", 15}});
    element(Cap, 1, {{"PosicioPaper", QStringLiteral("Vertical")}, {"NomCamp", QStringLiteral("TEXT")},
                     {"Titol", QStringLiteral("x")}, {"LiniaInicial", 10}, {"ColumnaInicial", 5}});
    RecordingCanvas canvas(200, 280);
    PrintJob j = job(canvas, Page, Body, 1, 5);
    CENTRARDOCUMENT(j);
    EXPECT_EQ(j.state.DesplacamentX, 12); // left 5, right 170: (200 - 175) / 2 cut; the chosen one gives 7
    // Measured by the page part alone the shift across would be 7. A header Id that finds no
    // elements ends the centring instead, and both shifts stay 0.
    PrintJob k = job(canvas, Page, Body, 1, 9); // a header without rows
    CENTRARDOCUMENT(k);
    EXPECT_EQ(k.state.DesplacamentX, 0);
    EXPECT_EQ(k.state.DesplacamentY, 0);
}

// A vertical line keeps its length in LiniaFinal and is measured to its end; a text keeps the
// width of its box there and is measured by its top only.
TEST_F(PagePart, CentringMeasuresAVerticalLineToItsEndAndATextByItsTop)
{
    struct Case {
        const char* what;
        // A tuple gives the element's code, its top, what goes into LiniaFinal, and whether it is
        // a vertical line.
        std::vector<std::tuple<const char*, double, double, bool>> elements; // code, top, LiniaFinal, vertical
        int dy;
    };
    // On 277 mm, a top of 10 and a bottom of 250 leave 277 - 260 = 17, half of which is 8.5. In
    // the first case 10 + 270 = 280 is 3 too much, and the shift is the full 3, not half of it.
    const std::vector<Case> cases{
        // 10 above, 270 below on a 277 mm page: 3 mm too long, moved up by 3.
        {"a line from 30 mm, 240 mm long", {{"TEXT", 10, 150, false}, {"LINIA", 30, 240, true}}, -3},
        // 10 + 250 = 260: 8.5 to the even 8.
        {"a line from 20 mm, 230 mm long", {{"TEXT", 10, 150, false}, {"LINIA", 20, 230, true}}, 8},
        // The lower text's box is 150 mm wide, not high: 10 + 250 = 260.
        {"a text near the bottom", {{"TEXT", 10, 150, false}, {"TEXT", 250, 150, false}}, 8},
        // A horizontal line keeps its length in ColumnaFinal: it counts with its top.
        {"a horizontal line", {{"TEXT", 10, 0, false}, {"LINIA", 250, 0, false}}, 8},
    };
    int id = 1;
    for (const Case& c : cases) {
        settings(Page, id, {{"LiniaInicial", 10}, {"ColumnaInicial", 15}});
        for (const auto& [code, top, lf, vertical] : c.elements)
            element(Page, id, {{"NomCamp", QString::fromLatin1(code)}, {"Titol", QStringLiteral("x")}, {"LiniaInicial", top},
                               {"ColumnaInicial", 15}, {"LiniaFinal", lf},
                               {"ColumnaFinal", QString::fromLatin1(code) == QLatin1String("LINIA") && !vertical ? 170 : 0},
                               {"Sombrejat", vertical ? 1 : 0}});
        RecordingCanvas canvas(200, 277);
        PrintJob j = job(canvas, Page, Body, id);
        CENTRARDOCUMENT(j);
        EXPECT_EQ(j.state.DesplacamentY, c.dy) << c.what;
        ++id;
    }
}

TEST_F(PagePart, RowHeightFromTextsPicturesAndLines)
{
    // The body font is 10.5 points: "Hola" stands a little over 4 mm high.
    RecordingCanvas canvas;
    // Measured on the same canvas and in the same font as the rows below, because the exact height
    // depends on the font the machine supplies.
    const double h = canvas.textSize({QStringLiteral("Arial"), 10.5, false, false, false}, QStringLiteral("Hola")).height();
    // The expected values rest on this range: 2 + 2 + 4 takes the whole part of the height to be
    // 4, and the 6 mm flag has to be higher than the text. With other font metrics the test stops
    // here instead of failing case by case.
    ASSERT_GE(h, 4.0);
    ASSERT_LT(h, 5.0);
    struct Case {
        const char* what;
        std::vector<std::tuple<const char*, double, double>> elements; // code, LiniaInicial, LiniaFinal
        double height;
    };
    // A text set down from the top leaves the same space below it, and its height is cut to whole
    // millimetres: 2 + 2 + 4 = 8. A single text at the top keeps its exact height. With two lines
    // the lower one decides: 4 + 4 = 8, with nothing added because the first line starts at 0.
    const std::vector<Case> cases{
        {"text 2 mm down: 2 + 2 + 4", {{"Club", 2, 0}}, 8},
        {"text at the top: its height", {{"Club", 0, 0}}, h},
        {"flag 6 mm and a text at the top", {{"$Flags", 0, 6}, {"Club", 0, 0}}, std::max(6.0, h)},
        {"vertical line", {{"LINIA", 0, 12}}, 12},
        // The second line starts inside the first one's height: the space above the first line
        // (none) is left below the last, not the second line's top.
        {"two text lines at 0 and 4 mm", {{"Club", 0, 0}, {"Fed", 4, 0}}, 4 + std::trunc(h)},
    };
    int id = 1;
    for (const Case& c : cases) {
        settings(Page, id, {});
        for (const auto& [code, li, lf] : c.elements)
            element(Body, id, {{"NomCamp", QString::fromLatin1(code)}, {"LiniaInicial", li}, {"LiniaFinal", lf},
                               {"ColumnaInicial", 10}, {"ColumnaFinal", 20},
                               {"Sombrejat", QString::fromLatin1(code) == QLatin1String("LINIA") ? 1 : 0}});
        // Sombrejat makes the LINIA vertical, so its LiniaFinal of 12 counts as height.
        PrintJob j = job(canvas, Page, Body, id);
        // The elements name no font, so the font in the state is the one measured. It has to be
        // set before the call and match the one used for h.
        j.state.LletraCos = QStringLiteral("Arial");
        j.state.TemanyCos = 10.5;
        CALCULARMARGESALTDELINIA(j);
        EXPECT_NEAR(j.state.AlcadaFila, c.height, 1e-9) << c.what;
        // The left edge of the band is the smallest ColumnaInicial, which is 10 in each case here.
        EXPECT_EQ(j.state.BandaEsquerra, 10) << c.what;
        ++id;
    }
}

// A canvas on which every text stands exactly 5 mm high.
class FiveMillimetreText : public RecordingCanvas {
public:
    using RecordingCanvas::RecordingCanvas;
    // Only the height is replaced; the width still comes from the recording canvas.
    QSizeF textSize(const TextStyle& style, const QString& text) override
    {
        return {RecordingCanvas::textSize(style, text).width(), 5.0};
    }
};

// Two text lines per row, at 0 and 5 mm in a 5 mm font: the row is 10 mm high, not 15 (which
// would leave the second line's top again below it and print half as many rows on a page).
TEST_F(PagePart, ARowOfTwoTextLinesEndsBelowItsSecondLine)
{
    settings(Page, 1, {});
    element(Body, 1, {{"NomCamp", QStringLiteral("Club")}, {"LiniaInicial", 0}, {"ColumnaInicial", 10}, {"LiniaFinal", 80}});
    // The second line starts at 5, exactly where the first one ends. The case of 4 mm in the test
    // above starts inside the first line, so the two tests cover both sides of that limit.
    element(Body, 1, {{"NomCamp", QStringLiteral("Fed")}, {"LiniaInicial", 5}, {"ColumnaInicial", 10}, {"LiniaFinal", 80}});
    FiveMillimetreText canvas(200, 240);
    PrintJob j = job(canvas, Page, Body);
    j.state.LletraCos = QStringLiteral("Arial");
    j.state.TemanyCos = 10;
    CALCULARMARGESALTDELINIA(j);
    // An exact comparison is possible because the canvas returns 5.0 whatever the font.
    EXPECT_DOUBLE_EQ(j.state.AlcadaFila, 10);
}

TEST_F(PagePart, BandEdgesSpanEveryElementAndAVerticalLineAddsItsLength)
{
    element(Body, 1, {{"NomCamp", QStringLiteral("Club")}, {"ColumnaInicial", 12}});
    // The length of a vertical line is added to its column even though it runs downwards: 150 + 5
    // = 155. The left edge comes from the text at 12.
    element(Body, 1, {{"NomCamp", QStringLiteral("LINIA")}, {"ColumnaInicial", 150}, {"LiniaFinal", 5},
                      {"Sombrejat", 1}});
    RecordingCanvas canvas;
    PrintJob j = job(canvas, Page, Body);
    j.state.LletraCos = QStringLiteral("Arial");
    CALCULARMARGESALTDELINIA(j);
    EXPECT_EQ(j.state.BandaEsquerra, 12);
    EXPECT_EQ(j.state.BandaDreta, 155);
}

TEST_F(PagePart, GroupedPartOfATeamRowIncludesTheGapBelowTheTeamRow)
{
    const QString teams = QStringLiteral("CosEquips");
    element(teams, 1, {{"NomCamp", QStringLiteral("REQUADRE")}, {"LiniaFinal", 7}, {"ColumnaFinal", 50}});
    // EsAgrupat marks the picture as belonging to the grouped part, which is measured by a call of
    // its own.
    element(teams, 1, {{"NomCamp", QStringLiteral("IMATGE")}, {"LiniaInicial", 10}, {"LiniaFinal", 6},
                       {"EsAgrupat", 1}});
    RecordingCanvas canvas;
    PrintJob j = job(canvas, QStringLiteral("FormatEquips"), teams, 1, 0, 0, PrintTab::Rankings);
    j.state.LletraCos = QStringLiteral("Arial");
    CALCULARMARGESALTDELINIA(j);
    EXPECT_EQ(j.state.AlcadaFila, 7); // the grouped picture is not measured with the team row
    // The team row ends at 7 and the picture runs from 10 to 16, so the grouped part is 16 - 7 = 9
    // mm: the 3 mm gap and the 6 mm picture.
    CALCULARMARGESALTDELINIAAGRUPAT(j);
    EXPECT_EQ(j.state.AlcadaAgrupat, 6 + 3);
}

TEST_F(PagePart, ContestLabels)
{
    struct Case {
        int concurs;
        int language;
        const char* label;
    };
    for (const Case c : {Case{4, 1, "Concurs IV"}, Case{1, 1, "Concurs I"}, Case{6, 1, "Concurs Modificat II"},
                         Case{7, 1, "Concurs per categories"}, Case{0, 1, ""}, Case{8, 1, ""},
                         Case{5, 3, "Modified Concourse I"}, Case{5, 2, "Concurso Modificado I"}})
        EXPECT_EQ(contestLabel(c.concurs, c.language), QString::fromUtf8(c.label)) << c.concurs << " " << c.language;
    // A null field, as a database can return it, gives an empty label too.
    EXPECT_EQ(contestLabel(QVariant(), 1), QString());
}

TEST_F(PagePart, PageKeywordsPrintTheirValuesAndAHeaderKnowsOnlyItsOwn)
{
    // An UPDATE changes rows that exist, so the fixture has to supply the one in Dades. Without it
    // the title, the place and the contest number would be missing from the printed texts.
    compe->exec(QStringLiteral("UPDATE Dades SET Concurs = 4, Titol = 'Open 2026', Lloc = 'Girona'"));
    settings(Page, 1, {});
    int col = 0;
    for (const char* code : {"Concurs", "DATA ACTUAL", "HORA ACTUAL", "Lloc", "3", "ORDRE", "NoSuchField"})
        element(Page, 1, {{"NomCamp", QString::fromLatin1(code)}, {"LiniaInicial", 5}, {"ColumnaInicial", col += 10}});
    // The same code gives different results: on the page Concurs prints the label "Concurs IV", in
    // the header the stored number 4.
    for (const char* code : {"Concurs", "DATA ACTUAL", "Titol"})
        element(Cap, 1, {{"PosicioPaper", QStringLiteral("Vertical")}, {"NomCamp", QString::fromLatin1(code)},
                         {"LiniaInicial", 20}, {"ColumnaInicial", col += 10}});
    for (const char* code : {"NumPagina", "Titol"})
        element(Peu, 1, {{"PosicioPaper", QStringLiteral("Vertical")}, {"NomCamp", QString::fromLatin1(code)},
                         {"LiniaInicial", 270}, {"ColumnaInicial", col += 10}});
    RecordingCanvas canvas;
    PrintJob j = job(canvas, Page, Body, 1, 1, 1);
    // The code "3" on the page prints the third summary label, which is index 2 here.
    j.choices.labels[2] = QStringLiteral("12 gimnastes");
    j.choices.ordre = QStringLiteral("Per club");
    FORMATDOCUMENT(j);
    // The fixture supplies a fixed date and time, so the result does not depend on the day of the
    // run. The date is formatted with the default locale because its short form differs from one
    // machine to another.
    const QString date = QLocale().toString(QDate(2026, 3, 14), QLocale::ShortFormat);
    // Page part: label, date, time, a Dades field, a summary label, the sort; the unknown field
    // prints nothing. Header: the stored contest number and the title; "DATA ACTUAL" is no
    // field of Dades. Footer: the page number only.
    EXPECT_EQ(canvas.textValues(), QStringList({QStringLiteral("Concurs IV"), date, QStringLiteral("09:30:05"),
                                                QStringLiteral("Girona"), QStringLiteral("12 gimnastes"),
                                                QStringLiteral("Per club"), QStringLiteral("4"),
                                                QStringLiteral("Open 2026"), QStringLiteral("1")}));
    EXPECT_TRUE(j.state.HiHaPagines);
    EXPECT_EQ(j.state.NumeroPagina, 1);
}

TEST_F(PagePart, HeaderAndFooterIdZeroDrawNothingWhileThePageNumberCounts)
{
    settings(Page, 1, {});
    // A header row with Id 0 really exists. Looking it up like another Id would print "never", so
    // the test shows that 0 means no header.
    element(Cap, 0, {{"PosicioPaper", QStringLiteral("Vertical")}, {"NomCamp", QStringLiteral("TEXT")},
                     {"Titol", QStringLiteral("never")}});
    RecordingCanvas canvas;
    PrintJob j = job(canvas, Page, Body, 1, 0, 0);
    FORMATDOCUMENT(j);
    // Each call begins another page, and the number goes up although no footer shows it.
    FORMATDOCUMENT(j);
    EXPECT_TRUE(canvas.texts().empty());
    EXPECT_EQ(j.state.NumeroPagina, 2);
    // The master lists have neither, and their pages are not numbered.
    PrintJob m = job(canvas, QStringLiteral("FormatGeneralGim"), QStringLiteral("CosGeneralGim"), 1, 1, 1,
                     PrintTab::MasterLists);
    // Header and footer are asked for with Id 1, and still the page number stays 0 for this tab.
    FORMATDOCUMENT(m);
    EXPECT_EQ(m.state.NumeroPagina, 0);
}

TEST_F(PagePart, HeaderOfTheOtherOrientationIsReplacedByTheSystemHeader)
{
    settings(Page, 1, {});
    // Serves both the header and the footer table, which is passed as the first argument.
    auto cap = [&](const QString& table, int id, const char* paper, const char* title) {
        element(table, id, {{"PosicioPaper", QString::fromLatin1(paper)}, {"NomCamp", QStringLiteral("TEXT")},
                            {"Titol", QString::fromLatin1(title)}});
    };
    // Id 1 is the system set for portrait and Id 2 the one for landscape. The higher Ids are the
    // user's own.
    cap(Cap, 1, "Vertical", "system portrait header");
    cap(Cap, 2, "Horitzontal", "system landscape header");
    cap(Cap, 7, "Horitzontal", "own landscape header");
    cap(Peu, 2, "Horitzontal", "system landscape footer");
    cap(Peu, 8, "Vertical", "own portrait footer");
    // The third argument tells the canvas whether the paper is landscape.
    RecordingCanvas portrait(200, 287, false);
    // Header 7 is landscape and footer 8 portrait, so on either paper exactly one of them fits.
    // Each is replaced on its own: portrait gives header 1 with footer 8, landscape header 7 with
    // footer 2.
    PrintJob j = job(portrait, Page, Body, 1, 7, 8);
    FORMATDOCUMENT(j);
    EXPECT_EQ(portrait.textValues(), test::L({"system portrait header", "own portrait footer"}));
    RecordingCanvas landscape(287, 200, true);
    PrintJob k = job(landscape, Page, Body, 1, 7, 8);
    FORMATDOCUMENT(k);
    EXPECT_EQ(landscape.textValues(), test::L({"own landscape header", "system landscape footer"}));
}

TEST_F(PagePart, CategoryColumnOfARotationStepsByTheHeightOfHola)
{
    // Aleví is entered twice and out of order, to show that the column is sorted and names a
    // category once.
    for (const char* cat : {"Benjamí", "Aleví", "Infantil", "Aleví"})
        insert(*compe, QStringLiteral("Rot"), {{"Subdivisio", 1}, {"Rotacio", QStringLiteral("2")}, {"Aparell", 1},
                                               {"Categoria", QString::fromUtf8(cat)}});
    // The next two rows must not be listed: this one has apparatus 5, the other belongs to
    // subdivision 2.
    insert(*compe, QStringLiteral("Rot"), {{"Subdivisio", 1}, {"Rotacio", QStringLiteral("2")}, {"Aparell", 5},
                                           {"Categoria", QStringLiteral("Rest")}});
    insert(*compe, QStringLiteral("Rot"), {{"Subdivisio", 2}, {"Rotacio", QStringLiteral("2")}, {"Aparell", 1},
                                           {"Categoria", QStringLiteral("Other")}});
    settings(Page, 1, {});
    element(Page, 1, {{"NomCamp", QStringLiteral("$Llistat Categories")}, {"LiniaInicial", 30},
                      {"ColumnaInicial", 20}, {"TipusLletre", QStringLiteral("Arial")}, {"Temany", 12},
                      {"Negreta", 1}});
    RecordingCanvas canvas;
    PrintJob j = job(canvas, Page, Body);
    // The column is filled for the subdivision and rotation in the state, so both have to be set
    // before the page is drawn.
    j.state.SubdivisioActual = QStringLiteral("1");
    j.state.RotacioActual = QStringLiteral("2");
    FORMATDOCUMENT(j);
    const auto texts = canvas.texts();
    // Stops the test if the count is wrong, because three texts are read by index below.
    ASSERT_EQ(canvas.textValues(), QStringList({QStringLiteral("Aleví"), QStringLiteral("Benjamí"),
                                                QStringLiteral("Infantil")}));
    // Measured in the element's own font, 12 points and bold. The body font would give another
    // step.
    const double h = canvas.textSize({QStringLiteral("Arial"), 12, true, false, false}, QStringLiteral("Hola")).height();
    EXPECT_NEAR(texts[1].topLeft.y() - texts[0].topLeft.y(), h, 1e-9);
    // The third line lies exactly two steps below the first, with no extra space between the
    // lines.
    EXPECT_NEAR(texts[2].topLeft.y() - texts[0].topLeft.y(), 2 * h, 1e-9);
    EXPECT_TRUE(texts[0].style.bold);
}

// A team column lists the rotation's teams alphabetically whatever their letter case and accents,
// a team written in two letter cases once.
TEST_F(PagePart, TeamColumnOfARotationIsInAlphabeticalOrderWithoutRegardToCase)
{
    // A comparison byte by byte would put "àrea" after "Zona" and keep "ce mataró" as a team of
    // its own. Five rows give four lines.
    for (const char* club : {"CE Mataró", "Bosc", "ce mataró", "àrea", "Zona"})
        insert(*compe, QStringLiteral("Rot"), {{"Subdivisio", 1}, {"Rotacio", QStringLiteral("2")}, {"Aparell", 1},
                                               {"Club", QString::fromUtf8(club)}});
    settings(Page, 1, {});
    element(Page, 1, {{"NomCamp", QStringLiteral("$Llistat Equips")}, {"LiniaInicial", 30}, {"ColumnaInicial", 20}});
    RecordingCanvas canvas;
    PrintJob j = job(canvas, Page, Body);
    j.state.SubdivisioActual = QStringLiteral("1");
    j.state.RotacioActual = QStringLiteral("2");
    FORMATDOCUMENT(j);
    EXPECT_EQ(canvas.textValues(), test::L({"àrea", "Bosc", "CE Mataró", "Zona"}));
}

// A subdivision that is not printed leaves its column to the next text drawn after the rotation's
// element: the rotation, or the text after it when the rotation prints nothing. A subdivision at
// column 0 moves nothing.
TEST_F(PagePart, RotationTakesThePlaceOfASubdivisionThatIsNotPrinted)
{
    // Format 1 has the subdivision at 20, the rotation at 80 and a text at 120 on a lower line.
    // Format 2 has the subdivision at column 0 and no text.
    settings(Page, 1, {});
    element(Page, 1, {{"NomCamp", QStringLiteral("SUBDIVISIO")}, {"LiniaInicial", 10}, {"ColumnaInicial", 20}});
    element(Page, 1, {{"NomCamp", QStringLiteral("ROTACIO")}, {"LiniaInicial", 10}, {"ColumnaInicial", 80}});
    element(Page, 1, {{"NomCamp", QStringLiteral("TEXT")}, {"Titol", QStringLiteral("Títol")}, {"LiniaInicial", 20},
                      {"ColumnaInicial", 120}});
    settings(Page, 2, {});
    element(Page, 2, {{"NomCamp", QStringLiteral("SUBDIVISIO")}, {"LiniaInicial", 10}, {"ColumnaInicial", 0}});
    element(Page, 2, {{"NomCamp", QStringLiteral("ROTACIO")}, {"LiniaInicial", 10}, {"ColumnaInicial", 80}});
    // The choice carries this sentence when there are no subdivisions. It is compared as a text,
    // so it has to match to the letter.
    const QString none = QStringLiteral("(No hi ha subdivisions)");
    struct Case {
        int id;
        QString subdivisio, rotacio;
        int dx;
        std::vector<std::pair<QString, double>> printed; // text and its left edge
    };
    // In the first case the rotation leaves its 80 and prints at the subdivision's 20 plus the
    // shift of 3. The text after it is back at 120 + 3, so the column is handed over once. In the
    // fourth case the rotation is empty and the text takes the 23 instead. With "Final" the
    // subdivision prints and the rotation does not, and nothing moves. Subdivision and rotation
    // print in capitals.
    const std::vector<Case> cases{
        {1, none, QStringLiteral("Rotació 2"), 3, {{QStringLiteral("ROTACIÓ 2"), 23}, {QStringLiteral("Títol"), 123}}},
        {1, QStringLiteral("Subdivisió 1"), QStringLiteral("Rotació 2"), 0,
         {{QStringLiteral("SUBDIVISIÓ 1"), 20}, {QStringLiteral("ROTACIÓ 2"), 80}, {QStringLiteral("Títol"), 120}}},
        {1, QStringLiteral("Final"), QStringLiteral("Rotació 2"), 0, {{QStringLiteral("FINAL"), 20}, {QStringLiteral("Títol"), 120}}},
        {1, none, QString(), 3, {{QStringLiteral("Títol"), 23}}},
        {1, QStringLiteral("Final"), QString(), 3, {{QStringLiteral("FINAL"), 23}, {QStringLiteral("Títol"), 123}}},
        {2, none, QStringLiteral("Rotació 1"), 0, {{QStringLiteral("ROTACIÓ 1"), 80}}},
    };
    for (const Case& c : cases) {
        RecordingCanvas canvas;
        PrintJob j = job(canvas, Page, Body, c.id);
        // Set by hand instead of by CENTRARDOCUMENT, so that a case can show that the shift is
        // added to the column taken over as well.
        j.state.DesplacamentX = c.dx;
        j.choices.subdivisio = c.subdivisio;
        j.choices.rotacio = c.rotacio;
        FORMATDOCUMENT(j);
        const auto texts = canvas.texts();
        // The loop reads c.printed by the index of texts, so the sizes have to agree before it
        // starts.
        ASSERT_EQ(texts.size(), c.printed.size()) << c.subdivisio.toStdString() << " / " << c.rotacio.toStdString();
        for (size_t i = 0; i < texts.size(); ++i) {
            EXPECT_EQ(texts[i].text, c.printed[i].first);
            EXPECT_EQ(texts[i].topLeft.x(), c.printed[i].second) << texts[i].text.toStdString();
        }
    }
}

TEST_F(PagePart, ApparatusPictureFollowsTheApparatusBeingPrinted)
{
    QImage img(4, 4, QImage::Format_RGB32);
    img.fill(Qt::gray);
    // The pictures are looked up in the program folder, so they are written there before a page is
    // drawn.
    for (const char* name : {"potro.bmp", "potro2.bmp", "Paral.bmp", "Barra.bmp", "Terra.bmp"})
        img.save(programFolder() + QLatin1Char('/') + QLatin1String(name));
    const QString page = QStringLiteral("FormatAparells");
    settings(page, 1, {});
    element(page, 1, {{"NomCamp", QStringLiteral("IMATGES APARELLS")}, {"LiniaFinal", 20}, {"ColumnaFinal", 20}});
    struct Case {
        int apparatus;
        bool secondVault;
        const char* file;
    };
    // The apparatus counts from 0. The second vault changes the picture of apparatus 0 alone: with
    // 2 the flag is set and Barra.bmp still comes. Number 4 is past the last apparatus and draws
    // nothing.
    for (const Case c : {Case{0, false, "potro.bmp"}, Case{0, true, "potro2.bmp"}, Case{2, true, "Barra.bmp"},
                         Case{4, false, ""}}) {
        RecordingCanvas canvas;
        PrintJob j = job(canvas, page, QStringLiteral("CosAparells"), 1, 0, 0, PrintTab::Rankings);
        // The page part takes the apparatus from the state, which is set here in place of a
        // running printout.
        j.state.AparellImpres = c.apparatus;
        j.choices.secondVaultDown = c.secondVault;
        FORMATDOCUMENT(j);
        const auto pics = canvas.pictures();
        // An empty file name marks a case that expects no picture; it ends here, before element 0
        // is read.
        if (*c.file == 0) {
            EXPECT_TRUE(pics.empty());
            continue;
        }
        ASSERT_EQ(pics.size(), 1u) << c.file;
        EXPECT_TRUE(pics[0].text.endsWith(QLatin1String(c.file))) << pics[0].text.toStdString();
    }
}

} // namespace
