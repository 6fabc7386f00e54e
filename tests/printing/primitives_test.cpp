// The drawing primitives on the recording canvas: text cut and wrap, lines and boxes, pictures,
// flags and ordinal words.

#include "common/paths.h"
#include "printing/primitives.h"
#include "print_fixture.h"

#include <QDir>
#include <QBuffer>
#include <QImage>

using namespace kta;
using namespace kta::print;

namespace {

// Shared ground for the primitive tests: a test fills an ElementActual, hands it with a canvas to
// a drawing function, then reads back what the canvas recorded. Expected positions are worked out
// from the canvas's own text measurements instead of fixed numbers, so they do not depend on the
// metrics of a particular font. GoogleTest builds a new fixture for each test, so the recorded
// lists start empty.
class Primitives : public test::IsolatedTest {
protected:
    void SetUp() override
    {
        // Overriding SetUp hides the base class's version, which therefore has to be called
        // explicitly.
        IsolatedTest::SetUp();
        Texts::setLanguage(1);
    }
    RecordingCanvas canvas;
    TextStyle style{QStringLiteral("Arial"), 10, false, false, false};

    // Measures with the same style that text() puts in its element; with another style the
    // computed widths would no longer match the text being cut or wrapped.
    double width(const QString& s) { return canvas.textSize(style, s).width(); }
    // Builds a text element whose top left corner is (20, 30). Here horizontal is a width counted
    // from left, so the right edge lies at 20 + w; a width of 0 means no limit. Alignment 0 is
    // left, 1 right and 2 centred.
    ElementActual text(const QString& value, double w, int alignment = 0, bool wrap = false)
    {
        ElementActual e;
        e.left = 20;
        e.top = 30;
        e.horizontal = w;
        e.value = value;
        e.style = style;
        e.alignment = alignment;
        e.Multilinia = wrap;
        return e;
    }
};

TEST_F(Primitives, TextWithoutWidthPrintsWholeOnOneLine)
{
    DIBUIXATEXTICAMPS(canvas, text(QStringLiteral("A long text that goes on and on"), 0));
    ASSERT_EQ(canvas.texts().size(), 1u);
    EXPECT_EQ(canvas.texts()[0].text, QStringLiteral("A long text that goes on and on"));
    EXPECT_EQ(canvas.texts()[0].topLeft, QPointF(20, 30));
}

TEST_F(Primitives, RightAlignedTextWiderThanItsWidthKeepsItsBeginningEndingAtTheRightEdge)
{
    const QString value = QStringLiteral("Barcelona Gymnastics Club");
    // A text that exactly reaches the width does not fit, so the extra 0.01 lets "Barcelona Gym"
    // through while the next character still falls outside.
    const double w = width(QStringLiteral("Barcelona Gym")) + 0.01;
    DIBUIXATEXTICAMPS(canvas, text(value, w, 1));
    ASSERT_EQ(canvas.texts().size(), 1u);
    const Drawn d = canvas.texts()[0];
    EXPECT_EQ(d.text, QStringLiteral("Barcelona Gym"));
    // The cut happens before the alignment: what remains is placed so that its end, not its
    // beginning, meets 20 + w.
    EXPECT_NEAR(d.topLeft.x() + width(d.text), 20 + w, 1e-9);
}

TEST_F(Primitives, CentredTextStandsInTheMiddleOfItsWidth)
{
    DIBUIXATEXTICAMPS(canvas, text(QStringLiteral("Mid"), 50, 2));
    ASSERT_EQ(canvas.texts().size(), 1u);
    EXPECT_NEAR(canvas.texts()[0].topLeft.x(), 20 + (50 - width(QStringLiteral("Mid"))) / 2, 1e-9);
}

TEST_F(Primitives, TextWhoseFirstCharacterReachesTheWidthPrintsNothing)
{
    // The width equals that of the letter itself, the boundary case: fitting requires being
    // strictly narrower, so no text is recorded, not even an empty one.
    DIBUIXATEXTICAMPS(canvas, text(QStringLiteral("W"), width(QStringLiteral("W"))));
    EXPECT_TRUE(canvas.texts().empty());
}

TEST_F(Primitives, WrappedLineEndingWithTheBlankAfterTheSecondWordLosesNoCharacter)
{
    // The width ends just after "aaa bbb ": the first line keeps that blank.
    const double w = width(QStringLiteral("aaa bbb ")) + 0.01;
    // Guards the premise: if the first "c" also fitted, the break would no longer fall right after
    // the blank.
    ASSERT_LT(w, width(QStringLiteral("aaa bbb c")));
    DIBUIXATEXTICAMPS(canvas, text(QStringLiteral("aaa bbb ccc"), w, 0, true));
    const QStringList lines = canvas.textValues();
    EXPECT_EQ(lines, test::L({"aaa bbb ", "ccc"}));
    EXPECT_EQ(lines.join(QString()), QStringLiteral("aaa bbb ccc"));
    const double h = canvas.textSize(style, QStringLiteral("aaa bbb ")).height();
    // The second line starts one measured text height below the first, whose top is at 30.
    EXPECT_NEAR(canvas.texts()[1].topLeft.y(), 30 + h, 1e-9);
}

TEST_F(Primitives, WrappedTextBreaksAtTheLastBlankAndDropsIt)
{
    // The width ends inside the second word: "aaa bb" fits and "aaa bbb" does not, so the line
    // goes back to the blank after "aaa". The blank itself is printed on neither line.
    const double w = width(QStringLiteral("aaa bb")) + 0.01;
    DIBUIXATEXTICAMPS(canvas, text(QStringLiteral("aaa bbb ccc"), w, 0, true));
    EXPECT_EQ(canvas.textValues(), test::L({"aaa", "bbb", "ccc"}));
}

TEST_F(Primitives, WrappedWordLongerThanTheWidthIsCutIntoPiecesThatFit)
{
    // With no blank to go back to, the word is cut at the last character that fits. Joining the
    // pieces must give the word back, with nothing lost or repeated at the cuts.
    const double w = width(QStringLiteral("abcd")) + 0.01;
    DIBUIXATEXTICAMPS(canvas, text(QStringLiteral("abcdefghij"), w, 0, true));
    const QStringList lines = canvas.textValues();
    EXPECT_EQ(lines.join(QString()), QStringLiteral("abcdefghij"));
    ASSERT_GE(lines.size(), 3);
    for (const QString& line : lines)
        EXPECT_LT(width(line), w) << line.toStdString();
}

TEST_F(Primitives, WrappedRightAlignedLinesAlignEachOnItsOwnWidth)
{
    const double w = width(QStringLiteral("aaa bb")) + 0.01;
    DIBUIXATEXTICAMPS(canvas, text(QStringLiteral("aaa b"), w, 1, true));
    ASSERT_EQ(canvas.texts().size(), 1u);
    EXPECT_NEAR(canvas.texts()[0].topLeft.x() + width(QStringLiteral("aaa b")), 20 + w, 1e-9);
}

TEST_F(Primitives, LinesAreFilledRectanglesOfTheirThickness)
{
    // For lines, horizontal and vertical are end coordinates, not sizes. Without Sombrejat the
    // line runs across from x 10 to 90 and vertical is ignored; with it the line runs down from y
    // 20 to 50 and horizontal is ignored.
    ElementActual e;
    e.left = 10;
    e.top = 20;
    e.vertical = 50;
    e.horizontal = 90;
    e.thickness = 1;
    DIBUIXALINIA(canvas, e);
    e.Sombrejat = true;
    DIBUIXALINIA(canvas, e);
    ASSERT_EQ(canvas.rects().size(), 2u);
    EXPECT_EQ(canvas.rects()[0].rect, QRectF(QPointF(10, 20), QPointF(90, 21)));
    EXPECT_EQ(canvas.rects()[1].rect, QRectF(QPointF(10, 20), QPointF(11, 50)));
}

TEST_F(Primitives, BoxShadowFollowsTheBorderThickness)
{
    struct Case {
        int GrosLinia;
        double shadow;
    };
    // The shadow never gets thinner than 1 and does not grow evenly: 2, 3 and 4 all give 2. For
    // GrosLinia 2 the thickness is 1 and the shadow 2, so the strip below the box goes from (13,
    // 41) to (63, 43).
    for (const Case c : {Case{0, 1}, Case{1, 1}, Case{2, 2}, Case{3, 2}, Case{4, 2}, Case{5, 3}}) {
        RecordingCanvas rec;
        ElementActual e;
        e.left = 10;
        e.top = 20;
        e.horizontal = 60;
        e.vertical = 40;
        e.thickness = c.GrosLinia / 2.0;
        e.Sombrejat = true;
        e.shadow = 0x808080;
        DIBUIXARECUARDRE(rec, e);
        const auto rects = rec.rects();
        // Two shadow strips come first, then the fill and four borders, so that the box is painted
        // over its shadow.
        ASSERT_EQ(rects.size(), 7u) << c.GrosLinia;
        const double t = e.thickness;
        // Below the box, then to its right, both s wide.
        EXPECT_EQ(rects[0].rect, QRectF(QPointF(10 + c.shadow + t, 40 + t), QPointF(60 + c.shadow + t, 40 + t + c.shadow)))
            << c.GrosLinia;
        EXPECT_DOUBLE_EQ(rects[1].rect.width(), c.shadow) << c.GrosLinia;
        EXPECT_EQ(rects[0].colour, QColor(0x80, 0x80, 0x80));
    }
}

TEST_F(Primitives, BoxBorderLiesInsideAtTopLeftAndOutsideAtBottomRight)
{
    // The box spans x 10 to 60 and y 20 to 40. Top and left borders grow inwards from those edges,
    // bottom and right ones outwards; the side borders run down to 41.5 and so close the lower
    // corners.
    ElementActual e;
    e.left = 10;
    e.top = 20;
    e.horizontal = 60;
    e.vertical = 40;
    e.thickness = 1.5;
    e.fill = 0x0000FF; // red
    e.colour1 = 0xFF0000; // blue
    DIBUIXARECUARDRE(canvas, e);
    const auto r = canvas.rects();
    ASSERT_EQ(r.size(), 5u); // no shadow: fill and four borders
    EXPECT_EQ(r[0].rect, QRectF(QPointF(10, 20), QPointF(60, 40)));
    EXPECT_EQ(r[0].colour, QColor(255, 0, 0));
    EXPECT_EQ(r[1].rect, QRectF(QPointF(10, 20), QPointF(60, 21.5)));
    EXPECT_EQ(r[2].rect, QRectF(QPointF(10, 40), QPointF(60, 41.5)));
    EXPECT_EQ(r[3].rect, QRectF(QPointF(10, 20), QPointF(11.5, 41.5)));
    EXPECT_EQ(r[4].rect, QRectF(QPointF(60, 20), QPointF(61.5, 41.5)));
    EXPECT_EQ(r[4].colour, QColor(0, 0, 255));
}

TEST_F(Primitives, HairlineBoxBordersHaveNoThicknessAndReachThePdfAsLines)
{
    ElementActual e;
    e.left = 10;
    e.top = 20;
    e.horizontal = 60;
    e.vertical = 40;
    // Thickness is left unset and counts as 0. The borders must still be recorded as rectangles
    // without height or width, not skipped.
    DIBUIXARECUARDRE(canvas, e);
    const auto r = canvas.rects();
    ASSERT_EQ(r.size(), 5u);
    EXPECT_DOUBLE_EQ(r[1].rect.height(), 0.0);
    EXPECT_DOUBLE_EQ(r[3].rect.width(), 0.0);
}

TEST_F(Primitives, SystemWindowTextColourDrawsBlack)
{
    // Colours keep red in the lowest byte. Read as a plain colour, this value would give a red of
    // 8 instead of pure black, so the system colour needs its own case.
    EXPECT_EQ(printColour(0x80000008LL), QColor(Qt::black));
    EXPECT_EQ(printColour(-2147483640LL), QColor(Qt::black)); // the same, as a signed long
    EXPECT_EQ(printColour(0xFFFFFF), QColor(Qt::white));
    EXPECT_EQ(printColour(0x0000FF), QColor(255, 0, 0));
}

TEST_F(Primitives, PictureNamedByItsBareNameIsFoundInTheProgramFolder)
{
    QImage img(4, 4, QImage::Format_RGB32);
    img.fill(Qt::red);
    ASSERT_TRUE(img.save(Paths::inProgram(QStringLiteral("logo.bmp"))));
    ElementActual e;
    e.left = 5;
    e.top = 6;
    e.horizontal = 30;
    e.vertical = 20;
    e.value = QStringLiteral("logo.bmp");
    // Of the three names tried with this element, only the first yields a picture; a missing file
    // or a path leading out of the folder draws nothing and raises no error. For pictures,
    // horizontal and vertical are width and height.
    DIBUIXAPICTURE(canvas, e);
    e.value = QStringLiteral("missing.bmp");
    DIBUIXAPICTURE(canvas, e);
    e.value = QStringLiteral("../../etc/passwd");
    DIBUIXAPICTURE(canvas, e);
    ASSERT_EQ(canvas.pictures().size(), 1u);
    EXPECT_EQ(canvas.pictures()[0].rect, QRectF(5, 6, 30, 20));
    EXPECT_EQ(canvas.pictures()[0].text, Paths::inProgram(QStringLiteral("logo.bmp")));
}

TEST_F(Primitives, HeldPicturesDrawOnlyWhenHeld)
{
    QImage img(4, 4, QImage::Format_RGB32);
    img.fill(Qt::blue);
    QByteArray png;
    {
        // The buffer writes into png, so its scope ends before the bytes are used.
        QBuffer b(&png);
        b.open(QIODevice::WriteOnly);
        img.save(&b, "PNG");
    }
    ElementActual e;
    e.horizontal = 10;
    e.vertical = 10;
    DIBUIXAPICTURECOMPE(canvas, e, HeldPictureSet{});
    // The first picture of the set belongs to DIBUIXAPICTURECOMPE, the second to this function:
    // holding only the first must not make it draw here.
    DIBUIXAPICTUREFOTOGRAFIA(canvas, e, HeldPictureSet{png, {}});
    EXPECT_TRUE(canvas.pictures().empty());
    DIBUIXAPICTURECOMPE(canvas, e, HeldPictureSet{png, {}});
    ASSERT_EQ(canvas.pictures().size(), 1u);
    EXPECT_EQ(canvas.pictures()[0].text, QStringLiteral("PicCompe"));
}

TEST_F(Primitives, FlagsAreLookedUpInFlagsThenCountryInsideTheirFolder)
{
    const QString flags = QDir(Paths::parentFolder()).filePath(QStringLiteral("Flags"));
    QDir().mkpath(flags + QStringLiteral("/Country"));
    QImage img(4, 4, QImage::Format_RGB32);
    img.fill(Qt::green);
    // CAT exists in both folders and ESP only in Country, which shows both the order of the search
    // and its fallback.
    img.save(flags + QStringLiteral("/CAT.bmp"));
    img.save(flags + QStringLiteral("/Country/CAT.bmp"));
    img.save(flags + QStringLiteral("/Country/ESP.bmp"));
    EXPECT_EQ(BUSCARBANDERES(QStringLiteral("CAT")), flags + QStringLiteral("/CAT.bmp"));
    EXPECT_EQ(BUSCARBANDERES(QStringLiteral("ESP")), flags + QStringLiteral("/Country/ESP.bmp"));
    EXPECT_EQ(BUSCARBANDERES(QStringLiteral("FRA")), QString());
    // A code is reduced to a file name: it never leaves the flags folder.
    EXPECT_TRUE(BUSCARBANDERES(QStringLiteral("../../CAT")).startsWith(flags + QLatin1Char('/')));
    EXPECT_EQ(BUSCARBANDERES(QString()), QString());
}

TEST_F(Primitives, OrdinalWordsOfOneToTwentyInCapitals)
{
    EXPECT_EQ(TransNumString(QStringLiteral("1")), QStringLiteral("PRIMERA"));
    EXPECT_EQ(TransNumString(QStringLiteral("10")), QStringLiteral("DESENA"));
    EXPECT_EQ(TransNumString(QStringLiteral("20")), QStringLiteral("VINTENA"));
    // Outside one to twenty, or when the text is no number, the input comes back unchanged.
    EXPECT_EQ(TransNumString(QStringLiteral("21")), QStringLiteral("21"));
    EXPECT_EQ(TransNumString(QStringLiteral("0")), QStringLiteral("0"));
    EXPECT_EQ(TransNumString(QStringLiteral("Final")), QStringLiteral("Final"));
    Texts::setLanguage(3);
    EXPECT_EQ(TransNumString(QStringLiteral("2")), QStringLiteral("SECOND"));
    // The language is set by a static call, not on the fixture, so it is put back by hand.
    Texts::setLanguage(1);
}

TEST_F(Primitives, NothingDrawnLeavesNoPageAndNewPageOnAnEmptyDocumentBeginsTwo)
{
    EXPECT_EQ(canvas.pageCount(), 0);
    RecordingCanvas other;
    other.newPage();
    // A page break counts the still empty first page, so the document then has two.
    EXPECT_EQ(other.pageCount(), 2);
}

} // namespace
