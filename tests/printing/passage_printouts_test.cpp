// The order of passage, the score sheets and the timetable printed on the recording canvas from
// an order of passage stored in Rot and the schedule in Horari.

#include "common/program_state.h"
#include "common/grid_columns.h"
#include "passage/timetable_windows.h"
#include "printing/passage_printouts.h"
#include "printing/print_members.h"
#include "printing/print_window_model.h"
#include "print_fixture.h"

#include <QApplication>
#include <QLocale>
#include <QPushButton>
#include <QTableView>
#include <QAbstractItemView>
#include <QComboBox>
#include <QTest>
#include <cmath>
#include <map>

using namespace kta;
using namespace kta::print;

namespace {

// The format rows and the expected results are kept in step by hand: a column or colour changed in
// one of the helpers below moves what several tests expect.
const QString Arial = QStringLiteral("Arial");
constexpr double Origin = 30;  // the body origin's top in every format here
// The two fills must differ from each other and from black, because bands() picks out bands by
// these colours and lineRows() picks out ruled lines by black.
constexpr qint64 Fill1 = 0xC0C0C0, Fill2 = 0xF0E0D0;

// Base of the printout suites. A test fills Rot and Horari in the competition database and the
// page and body tables in the formats database, runs a printout on a RecordingCanvas, then reads
// the drawn items back as rows or bands. The tables must be filled before listJob() is called,
// since the entries to print are read from Rot there.
class PassagePrintouts : public test::PrintFixture {
protected:
    // The default locale and the program state outlive a test, and one timetable test changes
    // both. Restoring them here rather than at the end of that test also covers a test that stops
    // at a failed assertion.
    void TearDown() override
    {
        QLocale::setDefault(QLocale::c());
        resetState();
        test::PrintFixture::TearDown();
    }

    // A Rot row of the stored order of passage.
    void rot(int subdivision, int rotation, int apparatus, int order, int num, test::Camps more = {})
    {
        // The rotation goes in as text while the subdivision and apparatus go in as numbers. The
        // name is derived from the number, so gymnast 7 is G7, which the score sheet tests rely
        // on.
        insert(*compe, QStringLiteral("Rot"),
               {{"Subdivisio", subdivision}, {"Rotacio", QString::number(rotation)}, {"Aparell", apparatus},
                {"OrdrePas", order}, {"Num", num}, {"Nom", QStringLiteral("G%1").arg(num)}});
        // Extra columns are set one by one on the row with the highest rowid, which is the row
        // just inserted. A column name cannot be a bound parameter, so it is quoted into the
        // statement and only the value is bound.
        for (const auto& [name, value] : more)
            compe->exec(QStringLiteral("UPDATE Rot SET ") + Database::quoted(QString::fromLatin1(name)) +
                            QStringLiteral(" = ? WHERE rowid = (SELECT MAX(rowid) FROM Rot)"),
                        {value});
    }
    // A list of n gymnasts numbered from first.
    void list(int subdivision, int rotation, int apparatus, int first, int n)
    {
        // One number serves both as place in the order and as gymnast number: first 11 and n 6
        // give 11 to 16. Lists of one test need ranges that do not overlap if the printed numbers
        // are to tell which list they came from.
        for (int i = 0; i < n; ++i)
            rot(subdivision, rotation, apparatus, first + i, first + i);
    }
    void horari(int subdivision, const QVariant& parade, const QVariant& warmup, const QVariant& start,
                const QVariant& timing, const QVariant& awards)
    {
        // The values are passed on as given, so a test can store a null, an empty text or "0" and
        // check that each of them counts as not set.
        insert(*compe, QStringLiteral("Horari"),
               {{"Subdivisio", subdivision}, {"Desfile", parade}, {"HE", warmup}, {"HC", start}, {"Timing", timing},
                {"Premis", awards}});
    }
    // The settings row of a body format (page table), bands on or off.
    void bodySettings(const QString& page, int rowsPerPage, bool bands)
    {
        // Font colour 0 goes with Fill1 and 0xFF with Fill2. The band tests count on this pairing:
        // even rows carry texts in colour 0, odd rows in 0xFF.
        settings(page, 1, {{"TotalLinies", rowsPerPage}, {"LiniaInicial", Origin}, {"ColumnaInicial", 10},
                           {"Multilinia", bands ? 1 : 0}, {"CFont1", 0}, {"CFons1", Fill1}, {"CFont2", 0xFF},
                           {"CFons2", Fill2}});
    }
    void text(const QString& body, const char* code, double column, test::Camps more = {})
    {
        // The element is inserted with the common columns first, and the extras are then written
        // over the row with the highest IdAuto. An extra can therefore add a column, such as
        // Titol, or replace one set here.
        element(body, 1, {{"NomCamp", QString::fromUtf8(code)}, {"ColumnaInicial", column}, {"LiniaFinal", 40},
                          {"TipusLletre", Arial}, {"Temany", 10}});
        for (const auto& [name, value] : more)
            formats->exec(QStringLiteral("UPDATE ") + Database::quoted(body) + QStringLiteral(" SET ") +
                              Database::quoted(QString::fromLatin1(name)) +
                              QStringLiteral(" = ? WHERE \"IdAuto\" = (SELECT MAX(\"IdAuto\") FROM ") +
                              Database::quoted(body) + QStringLiteral(")"),
                          {value});
    }
    void line(const QString& body, double column)
    {
        // Ends at column 150 so that the drawn line is wider than the 100 that
        // ScoreSheets::lineRows() asks for.
        element(body, 1, {{"NomCamp", QStringLiteral("LINIA")}, {"ColumnaInicial", column}, {"ColumnaFinal", 150},
                          {"LiniaInicial", 0}, {"LiniaFinal", 0}, {"GrosLinia", 1}});
    }

    PrintJob listJob(RecordingCanvas& canvas, const QString& page, const QString& body, int kind)
    {
        // The entries come from the lists now in Rot for this kind of printout, and
        // selectionEntries repeats their texts in the same order, so one index serves both. The
        // entries arrive ticked: tests that want fewer untick them afterwards.
        PrintJob j = job(canvas, page, body);
        j.state.AlcadaPagina = static_cast<int>(canvas.printableHeight()); // as the dispatcher sets it
        j.choices.rotationEntries = OMPLIRLLISTATROTACIONS(*compe, kind, 1);
        for (const RotationEntry& e : j.choices.rotationEntries)
            j.choices.selectionEntries << e.text;
        return j;
    }

    // The print window's model as the organizer opens it over this competition.
    PrintWindowModel::Opening organizerOpening()
    {
        // The opening holds plain pointers to the fixture's state and databases, so a model made
        // from it must not outlive the test.
        PrintWindowModel::Opening o;
        o.request.from = PrintRequest::From::Organizer;
        o.state = &state();
        o.formats = formats.get();
        o.competition = compe.get();
        return o;
    }
    // Prints what the window's model hands over, on recordings.
    RecordingTarget printed(PrintWindowModel& m)
    {
        // Takes the whole path of the window instead of calling a printout directly: the model's
        // choices become a plan, and the plan runs the member chosen by tab and kind. The same
        // choices object is used for planning and running, so both see the same ticked entries.
        RecordingTarget target;
        const PrintChoices c = m.printChoices();
        const PrintPlan plan = planPrint(m.planChoices(), *book, c, compe.get());
        executePlan(plan, c, m.sources(), *book, target, memberFor(m.tab(), m.rankingKind(), m.listKind(), m.query(), false),
                    {});
        return target;
    }

    // The body texts of a page, one line per row: "row: text | text", left to right.
    static QStringList rows(const RecordingCanvas& canvas, int page, double rowHeight)
    {
        // Sorted maps give rows top to bottom and texts left to right whatever the order of
        // drawing. With rows 5 high, a text at 40 is row (40 - 30) / 5 = 2. An empty row leaves a
        // gap in the numbering, which the tests use to see blank rows. Two texts of one row at the
        // same column would leave only the later one.
        std::map<int, std::map<double, QString>> at;
        for (const Drawn& d : canvas.texts(page))
            if (d.topLeft.y() >= Origin - 0.01)
                at[static_cast<int>(std::lround((d.topLeft.y() - Origin) / rowHeight))][d.topLeft.x()] = d.text;
        QStringList out;
        for (const auto& [row, texts] : at) {
            QStringList parts;
            for (const auto& [x, t] : texts)
                parts << t;
            out << QString::number(row) + QStringLiteral(": ") + parts.join(QStringLiteral(" | "));
        }
        return out;
    }
    // The bands of a page (the fills of the two band colours), top to bottom as drawn.
    static std::vector<Drawn> bands(const RecordingCanvas& canvas, int page)
    {
        // Kept in drawing order, without sorting, so a test that compares the result with rising
        // row positions also checks the order of drawing.
        std::vector<Drawn> out;
        for (const Drawn& d : canvas.rects(page))
            if (d.colour == printColour(Fill1) || d.colour == printColour(Fill2))
                out.push_back(d);
        return out;
    }
};

// ---- Timetable -----------------------------------------------------------------------------

const QString TimingPage = QStringLiteral("FormatLlistatTiming");
const QString TimingBody = QStringLiteral("CosLlistatTiming");

// Checks the time helpers without a database or a canvas, hence a plain TEST.
TEST(TimetableTimes, PerformanceStartAndClockTexts)
{
    struct Case {
        const char* timing;
        int seconds;
    };
    // Minutes stand before the apostrophe and seconds after it: 2'50 is 2 * 60 + 50 = 170. Text
    // without an apostrophe is not read as minutes, so "5" gives the same default of 180 as an
    // empty text or "0".
    for (const Case& c : {Case{"3'", 180}, Case{"2'50", 170}, Case{"6'50", 410}, Case{"1'", 60}, Case{"", 180},
                          Case{"0", 180}, Case{"5", 180}, Case{"1'10", 70}})
        EXPECT_EQ(timing::performanceSeconds(QString::fromLatin1(c.timing)), c.seconds) << c.timing;
    // A leading blank is accepted, and a lone number counts as full hours.
    EXPECT_EQ(timing::startSeconds(QStringLiteral("9:30")), 9 * 3600 + 30 * 60);
    EXPECT_EQ(timing::startSeconds(QStringLiteral(" 9:05")), 9 * 3600 + 5 * 60);
    EXPECT_EQ(timing::startSeconds(QStringLiteral("13")), 13 * 3600);
    // Out-of-range hours or minutes, words, and a time with seconds give no value at all rather
    // than midnight, which lets the timetable tell a missing start from a start at 0:00.
    for (const char* bad : {"", "  ", "25:00", "9:75", "nou", "9:30:10"})
        EXPECT_FALSE(timing::startSeconds(QString::fromLatin1(bad))) << bad;
    EXPECT_EQ(timing::clockText(9 * 3600 + 32 * 60 + 50), QStringLiteral("9:32:50"));
    EXPECT_EQ(timing::clockText(13 * 3600 + 5 * 60 + 30), QStringLiteral("13:05:30"));
    // wrapped() brings a time back into one day from either side: 86460 seconds becomes 60, and
    // -60 becomes 86340. The negative case arises when a warm-up or parade is counted back from a
    // start just after midnight.
    EXPECT_EQ(timing::clockText(timing::wrapped(24 * 3600 + 60)), QStringLiteral("0:01:00"));
    EXPECT_EQ(timing::clockText(timing::wrapped(-60)), QStringLiteral("23:59:00"));
    // Null, "0" and empty text all mean no minutes.
    EXPECT_EQ(timing::scheduleMinutes(QVariant()), 0);
    EXPECT_EQ(timing::scheduleMinutes(QStringLiteral("0")), 0);
    EXPECT_EQ(timing::scheduleMinutes(QStringLiteral("")), 0);
    EXPECT_EQ(timing::scheduleMinutes(QStringLiteral("20")), 20);
}

// Adds the timetable's format and a print helper. Tests that need the job or the canvas afterwards
// call listJob() and IMPRIMIRTIMING themselves.
class Timetable : public PassagePrintouts {
protected:
    // Every code of the timetable in a column of its own, on one row.
    void timetableFormat(bool bands = false, int rowsPerPage = 60)
    {
        bodySettings(TimingPage, rowsPerPage, bands);
        text(TimingBody, "Timing", 0);
        // The six heading codes share column 30. That works with rows() as long as a row shows
        // only one of them, since a second text at the same place would replace the first.
        for (const char* code : {"Subdivisio", "Desfilada", "Rotacio", "Escalfament", "Premis", "Final"})
            text(TimingBody, code, 30);
        // The number before the slash is the apparatus whose list fills the column, so gymnasts
        // performing in the same slot stand side by side.
        text(TimingBody, "1/Num", 80);
        text(TimingBody, "2/Num", 95);
        text(TimingBody, "3/Num", 110);
        text(TimingBody, "4/Num", 125);
        // A TEXT element with an ordinary title is left out of the timetable, so the word must not
        // turn up in any expected row. Only the title used in the complete timetable tests below
        // brings something out.
        text(TimingBody, "TEXT", 140, {{"Titol", QStringLiteral("never")}});
    }
    // Leaves the page count and row height of the last run in the members below, so they are valid
    // only after a call. The row height is taken from the job after printing, as in the other
    // tests.
    QStringList print(int page = 1)
    {
        RecordingCanvas canvas;
        PrintJob j = listJob(canvas, TimingPage, TimingBody, ListTiming);
        IMPRIMIRTIMING(j);
        pages = canvas.pageCount();
        height = j.state.AlcadaFila;
        return rows(canvas, page, height);
    }
    int pages = 0;
    double height = 0;
};

// Each case prints a whole competition without subdivisions and compares every row, so a wrong
// time shows up together with the rows that follow from it.
TEST_F(Timetable, TimesOfTheDay)
{
    struct Case {
        const char* name;
        QVariant parade, warmup, start, timing, awards;
        std::vector<int> rotationSizes; // vault lists, one per rotation
        QStringList expected;
    };
    // The traces behind the rows: three slots of 170 seconds from 9:30 end at 9:38:30. With a
    // warm-up of 20, rotation 1 ends at 9:39, two minutes are left for the change, and rotation 2
    // warms up at 9:41 and starts at 10:01. Awards begin one minute after the last slot, 12:00
    // giving 12:01, and last 15 minutes. A parade of 10 before a warm-up of 15 counts back from
    // 9:30 to 9:15 and 9:05. Without a start the rows stay and only the times are missing.
    const std::vector<Case> cases = {
        {"slots of 2'50 from 9:30", "", "", "9:30", "2'50", "", {3},
         test::L({"0: PRIMERA ROTACIÓ", "1: 9:30:00 | 1", "2: 9:32:50 | 2", "3: 9:35:40 | 3",
                  "4: 9:38:30 | FINAL COMPETICIÓ"})},
        {"a warm-up of 20 between rotations", "0", "20", "9:30", "3'", "0", {3, 2},
         test::L({"0: PRIMERA ROTACIÓ", "1: 9:10:00 | ESCALFAMENT", "2: 9:30:00 | 1", "3: 9:33:00 | 2",
                  "4: 9:36:00 | 3", "5: SEGONA ROTACIÓ", "6: 9:41:00 | ESCALFAMENT", "7: 10:01:00 | 4",
                  "8: 10:04:00 | 5", "9: 10:07:00 | FINAL COMPETICIÓ"})},
        {"awards of 15 after 12:00:00", "", "", "11:51", "3'", "15", {3},
         test::L({"0: PRIMERA ROTACIÓ", "1: 11:51:00 | 1", "2: 11:54:00 | 2", "3: 11:57:00 | 3", "4: 12:01:00 | PREMIS",
                  "5: 12:16:00 | FINAL COMPETICIÓ"})},
        {"past midnight", "", "", "23:55", "3'", "", {3},
         test::L({"0: PRIMERA ROTACIÓ", "1: 23:55:00 | 1", "2: 23:58:00 | 2", "3: 0:01:00 | 3",
                  "4: 0:04:00 | FINAL COMPETICIÓ"})},
        {"a parade before the warm-up", "10", "15", "9:30", "3'", "", {1},
         test::L({"0: 9:05:00 | DESFILADA", "1: PRIMERA ROTACIÓ", "2: 9:15:00 | ESCALFAMENT", "3: 9:30:00 | 1",
                  "4: 9:33:00 | FINAL COMPETICIÓ"})},
        {"no start time: headings only", "10", "15", QVariant(), "3'", "5", {2},
         test::L({"0: DESFILADA", "1: PRIMERA ROTACIÓ", "2: ESCALFAMENT", "3: 1", "4: 2", "5: PREMIS",
                  "6: FINAL COMPETICIÓ"})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // All four tables are emptied because the cases share one fixture; rows left behind would
        // add gymnasts, schedules or format elements to the next case.
        compe->exec(QStringLiteral("DELETE FROM Rot"));
        compe->exec(QStringLiteral("DELETE FROM Horari"));
        formats->exec(QStringLiteral("DELETE FROM \"FormatLlistatTiming\""));
        formats->exec(QStringLiteral("DELETE FROM \"CosLlistatTiming\""));
        // A new book for each case, so that none prints through the book used with the previous
        // case's format rows.
        book = std::make_unique<FormatBook>(formats.get());
        timetableFormat();
        horari(0, c.parade, c.warmup, c.start, c.timing, c.awards);
        // Numbers run on through the rotations: sizes 3 and 2 give gymnasts 1 to 3 and then 4 and
        // 5.
        int num = 1;
        for (size_t r = 0; r < c.rotationSizes.size(); ++r) {
            list(0, static_cast<int>(r) + 1, 1, num, c.rotationSizes[r]);
            num += c.rotationSizes[r];
        }
        EXPECT_EQ(print(), c.expected);
        EXPECT_EQ(pages, 1);
    }
}

// The number of slots in a rotation is the size of its longest list, here 7 on apparatus 2 and 4,
// so the end falls at 9:00 + 7 * 3 minutes = 9:21. A list that has run out leaves its column
// empty: gymnast 5 is the last of apparatus 1, so the row of 9:15 starts with 16. The list of 9 on
// apparatus 5 must neither print nor lengthen the rotation.
TEST_F(Timetable, TheLongestListGivesTheSlots)
{
    timetableFormat();
    horari(0, "", "", "9:00", "3'", "");
    list(0, 1, 1, 1, 5);
    list(0, 1, 2, 11, 7);
    list(0, 1, 3, 21, 6);
    list(0, 1, 4, 31, 7);
    list(0, 1, 5, 41, 9); // a rest is not in the timetable
    EXPECT_EQ(print(), test::L({"0: PRIMERA ROTACIÓ", "1: 9:00:00 | 1 | 11 | 21 | 31", "2: 9:03:00 | 2 | 12 | 22 | 32",
                                "3: 9:06:00 | 3 | 13 | 23 | 33", "4: 9:09:00 | 4 | 14 | 24 | 34",
                                "5: 9:12:00 | 5 | 15 | 25 | 35", "6: 9:15:00 | 16 | 26 | 36", "7: 9:18:00 | 17 | 37",
                                "8: 9:21:00 | FINAL COMPETICIÓ"}));
}

TEST_F(Timetable, RowsTakenBackLeaveNoGapAndRegularBands)
{
    // No subdivisions: the subdivision heading prints nothing and is taken back; no parade,
    // warm-up nor awards rows at all.
    timetableFormat(true);
    horari(0, "0", "", "9:00", "3'", "0");
    list(0, 1, 1, 1, 3);
    RecordingCanvas canvas;
    PrintJob j = listJob(canvas, TimingPage, TimingBody, ListTiming);
    IMPRIMIRTIMING(j);
    EXPECT_EQ(rows(canvas, 1, j.state.AlcadaFila),
              test::L({"0: PRIMERA ROTACIÓ", "1: 9:00:00 | 1", "2: 9:03:00 | 2", "3: 9:06:00 | 3",
                       "4: 9:09:00 | FINAL COMPETICIÓ"}));
    const auto b = bands(canvas, 1);
    // One band for each of the five printed rows. A heading that was taken back but kept its band
    // would raise the count or break the alternation checked below.
    ASSERT_EQ(b.size(), 5u);
    for (size_t i = 0; i < b.size(); ++i) {
        EXPECT_EQ(b[i].colour, printColour(i % 2 == 0 ? Fill1 : Fill2)) << i;
        // A band starts 0.2 below the top of its row, and the bands follow each other at exactly
        // one row height.
        EXPECT_NEAR(b[i].rect.top(), Origin + 0.2 + static_cast<double>(i) * j.state.AlcadaFila, 1e-6) << i;
    }
    // The texts take the colours of their band.
    for (const Drawn& d : canvas.texts(1)) {
        const int row = static_cast<int>(std::lround((d.topLeft.y() - Origin) / j.state.AlcadaFila));
        EXPECT_EQ(d.colour, printColour(row % 2 == 0 ? 0 : 0xFF)) << d.text.toStdString();
    }
}

// Subdivision 12 is there to show that the number is matched whole and not confused with 1 or 2.
// Each ticked subdivision has its own start from Horari, and its last row closes the subdivision
// instead of the competition.
TEST_F(Timetable, SubdivisionsPrintTheTickedOnesOnPagesOfTheirOwn)
{
    timetableFormat();
    element(TimingPage, 1, {{"NomCamp", QStringLiteral("$Subdivisio")}, {"LiniaInicial", 5}, {"ColumnaInicial", 10}});
    horari(1, "", "", "9:00", "3'", "");
    horari(2, "", "", "11:00", "3'", "");
    horari(12, "", "", "16:00", "3'", "");
    list(1, 1, 1, 1, 1);
    list(2, 1, 2, 5, 2);
    list(12, 1, 1, 9, 1);
    RecordingCanvas canvas;
    PrintJob j = listJob(canvas, TimingPage, TimingBody, ListTiming);
    ASSERT_EQ(j.choices.rotationEntries.size(), 3u);
    // Unticks subdivision 2, the middle one of 1, 2 and 12.
    j.choices.rotationEntries[1].selected = false;
    IMPRIMIRTIMING(j);
    ASSERT_EQ(canvas.pageCount(), 2);
    EXPECT_EQ(rows(canvas, 1, j.state.AlcadaFila),
              test::L({"0: PRIMERA SUBDIVISIÓ", "1: PRIMERA ROTACIÓ", "2: 9:00:00 | 1", "3: 9:03:00 | FINAL SUBDIVISIÓ"}));
    EXPECT_EQ(rows(canvas, 2, j.state.AlcadaFila), test::L({"0: DOTZENA SUBDIVISIÓ", "1: PRIMERA ROTACIÓ",
                                                            "2: 16:00:00 | 9", "3: 16:03:00 | FINAL SUBDIVISIÓ"}));
    // The page heading lies above the body origin, where rows() does not look, so it is searched
    // among all the texts of the page.
    EXPECT_TRUE(canvas.textValues(2).contains(QStringLiteral("12ª SUBDIVISIÓ")));
    EXPECT_EQ(j.state.SubdivisioActual, QStringLiteral("12"));
    // The index counts the unticked entry too: 12 is the second one printed but stands at position
    // 2 of the full list.
    EXPECT_EQ(j.state.EntradaSeleccio, 2);
    // Nothing ticked: nothing printed.
    RecordingCanvas none;
    PrintJob k = listJob(none, TimingPage, TimingBody, ListTiming);
    for (auto& e : k.choices.rotationEntries)
        e.selected = false;
    IMPRIMIRTIMING(k);
    EXPECT_EQ(none.pageCount(), 0);
}

// Prints the same data before and after switching the locale and the program's clock setting; the
// rows must not change. Two slots of 2'50 from 13:30 end at 13:35:40, awards follow a minute later
// at 13:36:40 and take 10 minutes.
TEST_F(Timetable, TheSameTimesWithATwelveHourClock)
{
    timetableFormat();
    horari(0, "", "", "13:30", "2'50", "10");
    list(0, 1, 1, 1, 2);
    const QStringList day = print();
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    state().Rellotge12Hores = true;
    EXPECT_EQ(print(), day);
    EXPECT_EQ(day, test::L({"0: PRIMERA ROTACIÓ", "1: 13:30:00 | 1", "2: 13:32:50 | 2", "3: 13:36:40 | PREMIS",
                            "4: 13:46:40 | FINAL COMPETICIÓ"}));
}

// The title of the TEXT element switches the body to the timing tree. The Timing element beside it
// then prints nothing, since the expected list holds the tree's lines alone.
TEST_F(Timetable, TheCompleteTimetablePrintsTheTimingTree)
{
    bodySettings(TimingPage, 60, false);
    text(TimingBody, "TEXT", 0, {{"Titol", QStringLiteral("HORARI COMPLERT COMPETICIÓ")}});
    text(TimingBody, "Timing", 0, {{"LiniaInicial", 5}});
    horari(0, "", "", "9:00", "3'", "10");
    list(0, 1, 1, 1, 2);
    list(0, 2, 2, 3, 2);
    RecordingCanvas canvas;
    PrintJob j = listJob(canvas, TimingPage, TimingBody, ListTiming);
    IMPRIMIRTIMING(j);
    ASSERT_EQ(canvas.pageCount(), 1);
    QStringList starts;
    // Each text is reduced to its row number and first 15 characters, enough to see the
    // indentation and the heading without comparing the times that follow.
    for (const Drawn& d : canvas.texts(1))
        starts << QStringLiteral("%1 %2").arg(std::lround((d.topLeft.y() - Origin) / j.state.AlcadaFila)).arg(
                      d.text.left(15));
    // The competition line takes two rows; the awards line, the tree's last, is printed too.
    EXPECT_EQ(starts, test::L({"0 COMPETICIÓ     ", "2      1ª ROTACIÓ", "3      2ª ROTACIÓ", "4      PREMIS    "}));
    // A printout only reads the order of passage.
    EXPECT_EQ(compe->scalar(QStringLiteral("SELECT COUNT(*) FROM Rot WHERE HCompeticio IS NOT NULL")).toInt(), 0);
}

TEST_F(Timetable, TheCompleteTimetableKeepsASubdivisionOffTheFootOfAPage)
{
    bodySettings(TimingPage, 8, false);
    text(TimingBody, "TEXT", 0, {{"Titol", QStringLiteral("HORARI COMPLERT COMPETICIÓ")}});
    // Two subdivisions of three rotations with one gymnast each, numbered 110, 120 and 130, then
    // 210, 220 and 230, so no number repeats.
    for (int s = 1; s <= 2; ++s) {
        horari(s, "", "", "9:00", "3'", "");
        for (int r = 1; r <= 3; ++r)
            list(s, r, 1, 100 * s + 10 * r, 1);
    }
    RecordingCanvas canvas;
    PrintJob j = listJob(canvas, TimingPage, TimingBody, ListTiming);
    IMPRIMIRTIMING(j);
    // Page 1: the competition (2 rows), the first subdivision and its 3 rotations, and the
    // empty row of its end: 7 rows; 7 + 5 > 8, so the second subdivision starts page 2.
    ASSERT_EQ(canvas.pageCount(), 2);
    const QStringList second = canvas.textValues(2);
    // Four texts are the subdivision heading and its three rotations: the competition line is not
    // repeated on a later page. With subdivisions the rotations are indented ten places instead of
    // five.
    ASSERT_EQ(second.size(), 4);
    EXPECT_TRUE(second[0].startsWith(QStringLiteral("     SEGONA SUBDIVISIÓ")));
    EXPECT_TRUE(second[1].startsWith(QStringLiteral("          1ª ROTACIÓ")));
}

// With neither a Rot nor a Horari row there are no entries to go through, yet the competition line
// must appear, and only once.
TEST_F(Timetable, AnEmptyOrderPrintsTheCompetitionLineOnce)
{
    bodySettings(TimingPage, 60, false);
    text(TimingBody, "TEXT", 0, {{"Titol", QStringLiteral("HORARI COMPLERT COMPETICIÓ")}});
    RecordingCanvas canvas;
    PrintJob j = listJob(canvas, TimingPage, TimingBody, ListTiming);
    IMPRIMIRTIMING(j);
    const QStringList t = canvas.textValues(1);
    ASSERT_EQ(t.size(), 1);
    EXPECT_TRUE(t[0].startsWith(QStringLiteral("COMPETICIÓ")));
}

// ---- Order of passage ----------------------------------------------------------------------

const QString OrderPage = QStringLiteral("FormatLlistatPas");
const QString OrderBody = QStringLiteral("CosLlistatPas");

class OrderOfPassage : public PassagePrintouts {
protected:
    void orderFormat(int rowsPerPage, bool bands)
    {
        bodySettings(OrderPage, rowsPerPage, bands);
        text(OrderBody, "#SNum", 0);
        text(OrderBody, "#PNum", 20);
        text(OrderBody, "#BNum", 40);
        text(OrderBody, "#TNum", 60);
        text(OrderBody, "#DNum", 80);
        text(OrderBody, "Num", 100); // no prefix: nothing
        element(OrderPage, 1, {{"NomCamp", QStringLiteral("$Subdivisio")}, {"LiniaInicial", 5}, {"ColumnaInicial", 10}});
        element(OrderPage, 1, {{"NomCamp", QStringLiteral("$HCompeticio")}, {"LiniaInicial", 5}, {"ColumnaInicial", 100}});
    }
    // Each list starts in its own group of ten and has fewer than ten gymnasts, so the list can be
    // worked out from a number alone. The lengths differ, so that some columns end before others.
    void sideBySide()
    {
        list(0, 1, 1, 1, 8);
        list(0, 1, 2, 11, 6);
        list(0, 1, 3, 21, 7);
        list(0, 1, 4, 31, 8);
        list(0, 1, 5, 41, 3);
    }
};

// Every list must start again at row 0 of the body instead of below the list printed before it.
// Apparatus 2 ends at 16, so from row 6 its column is missing while 27 and 37 go on.
TEST_F(OrderOfPassage, ListsSideBySideFromTheBodyOrigin)
{
    orderFormat(40, false);
    sideBySide();
    RecordingCanvas canvas;
    PrintJob j = listJob(canvas, OrderPage, OrderBody, ListOrder);
    IMPRIMIRORDREDEPAS(j);
    ASSERT_EQ(canvas.pageCount(), 1);
    EXPECT_EQ(rows(canvas, 1, j.state.AlcadaFila),
              test::L({"0: 1 | 11 | 21 | 31 | 41", "1: 2 | 12 | 22 | 32 | 42", "2: 3 | 13 | 23 | 33 | 43",
                       "3: 4 | 14 | 24 | 34", "4: 5 | 15 | 25 | 35", "5: 6 | 16 | 26 | 36", "6: 7 | 27 | 37",
                       "7: 8 | 38"}));
    // Each column holds only its own list.
    for (const Drawn& d : canvas.texts(1)) {
        if (d.topLeft.y() < Origin)
            continue;
        // Position and number must name the same list: x = 50 gives (50 - 10) / 20 + 1 = 3, and
        // number 21 gives (21 - 1) / 10 + 1 = 3.
        const int list = static_cast<int>(std::lround((d.topLeft.x() - 10) / 20)) + 1;
        EXPECT_EQ((d.text.toInt() - 1) / 10 + 1, list) << d.text.toStdString();
    }
}

// The lists are printed one after the other over the same rows, so a band drawn again for a later
// list would hide the numbers of an earlier one.
TEST_F(OrderOfPassage, BandsNeverCoverAnEarlierList)
{
    orderFormat(40, true);
    sideBySide();
    RecordingCanvas canvas;
    PrintJob j = listJob(canvas, OrderPage, OrderBody, ListOrder);
    IMPRIMIRORDREDEPAS(j);
    // One band per row place, across the page, alternating.
    const auto b = bands(canvas, 1);
    // Eight bands match the longest list, although five lists pass over those rows.
    ASSERT_EQ(b.size(), 8u);
    for (size_t i = 0; i < b.size(); ++i) {
        EXPECT_EQ(b[i].colour, printColour(i % 2 == 0 ? Fill1 : Fill2)) << i;
        EXPECT_LE(b[i].rect.left(), 10.0);
        EXPECT_GE(b[i].rect.right(), 190.0);
    }
    // No band is drawn over a text already printed, and every text has its band's colour.
    const auto& all = canvas.drawn();
    for (size_t i = 0; i < all.size(); ++i) {
        if (all[i].kind != Drawn::Text || all[i].topLeft.y() < Origin)
            continue;
        // The recording keeps the order of drawing, so only fills after the text can cover it. The
        // point tested lies half a unit inside the text's corner, away from the edges where
        // neighbouring bands meet.
        for (size_t k = i + 1; k < all.size(); ++k)
            if (all[k].kind == Drawn::Rect && (all[k].colour == printColour(Fill1) || all[k].colour == printColour(Fill2))) {
                EXPECT_FALSE(all[k].rect.contains(all[i].topLeft + QPointF(0.5, 0.5))) << all[i].text.toStdString();
            }
        const int row = static_cast<int>(std::lround((all[i].topLeft.y() - Origin) / j.state.AlcadaFila));
        EXPECT_EQ(all[i].colour, printColour(row % 2 == 0 ? 0 : 0xFF)) << all[i].text.toStdString();
    }
}

// Page 1 holds exactly 20 rows, 100 to 119, and the break comes only when gymnast 120 needs a
// place. The second list then starts at the top of the page reached by the first, so 200 stands
// beside 120 on page 2.
TEST_F(OrderOfPassage, AListLongerThanThePageBreaksAfterItsLastRow)
{
    orderFormat(20, false);
    list(0, 1, 1, 100, 25);
    list(0, 1, 2, 200, 3);
    RecordingCanvas canvas;
    PrintJob j = listJob(canvas, OrderPage, OrderBody, ListOrder);
    IMPRIMIRORDREDEPAS(j);
    ASSERT_EQ(canvas.pageCount(), 2);
    const QStringList first = rows(canvas, 1, j.state.AlcadaFila);
    ASSERT_EQ(first.size(), 20);
    EXPECT_EQ(first.back(), QStringLiteral("19: 119"));
    EXPECT_EQ(rows(canvas, 2, j.state.AlcadaFila),
              test::L({"0: 120 | 200", "1: 121 | 201", "2: 122 | 202", "3: 123", "4: 124"}));
}

TEST_F(OrderOfPassage, EachTickedEntryPrintsItsOwnRotation)
{
    orderFormat(40, false);
    // The other lists share either the subdivision or the rotation with 12/3, so a filter on just
    // one of the two would let 11 or 21 through.
    list(12, 3, 1, 1, 3);
    compe->exec(QStringLiteral("UPDATE Rot SET HCompeticio = '10:00 - 10:30' WHERE Subdivisio = 12 AND Rotacio = '3'"));
    list(12, 1, 1, 11, 2);
    list(1, 3, 1, 21, 2);
    list(2, 1, 2, 31, 1);
    RecordingCanvas canvas;
    PrintJob j = listJob(canvas, OrderPage, OrderBody, ListOrder);
    QStringList texts;
    for (auto& e : j.choices.rotationEntries) {
        texts << e.text;
        // Entries are picked by text, not by position. The pages follow the list's order, where
        // subdivision 2 comes before 12 although its row was inserted last.
        e.selected = e.text == QStringLiteral("12ª SUBDIVISIÓ  -  3ª ROTACIÓ") ||
                     e.text == QStringLiteral("2ª SUBDIVISIÓ  -  1ª ROTACIÓ");
    }
    ASSERT_EQ(texts.size(), 4);
    IMPRIMIRORDREDEPAS(j);
    ASSERT_EQ(canvas.pageCount(), 2);
    EXPECT_EQ(rows(canvas, 1, j.state.AlcadaFila), test::L({"0: 31"}));
    EXPECT_EQ(rows(canvas, 2, j.state.AlcadaFila), test::L({"0: 1", "1: 2", "2: 3"}));
    EXPECT_TRUE(canvas.textValues(2).contains(QStringLiteral("12ª SUBDIVISIÓ  -  3ª ROTACIÓ")));
    // The time range comes from the HCompeticio value stored in Rot for that rotation and appears
    // in the page part.
    EXPECT_TRUE(canvas.textValues(2).contains(QStringLiteral("10:00 - 10:30")));
    EXPECT_EQ(j.state.SubdivisioActual, QStringLiteral("12"));
    EXPECT_EQ(j.state.RotacioActual, QStringLiteral("3"));
}

TEST_F(OrderOfPassage, AnEntryWithoutRowsPrintsItsPagePartAlone)
{
    orderFormat(40, false);
    RecordingCanvas canvas;
    // Uses job() and entries made by hand, since listJob() would find none in an empty Rot. Two
    // identical entries show that each gets a page of its own even with no body row to print.
    PrintJob j = job(canvas, OrderPage, OrderBody);
    RotationEntry empty;
    empty.text = QStringLiteral("3ª ROTACIÓ");
    empty.rotation = QStringLiteral("3");
    j.choices.rotationEntries = {empty, empty};
    j.choices.selectionEntries = test::L({"3ª ROTACIÓ", "3ª ROTACIÓ"});
    IMPRIMIRORDREDEPAS(j);
    ASSERT_EQ(canvas.pageCount(), 2);
    EXPECT_EQ(canvas.textValues(1), test::L({"3ª ROTACIÓ"}));
}

// ---- Score sheets --------------------------------------------------------------------------

const QString SheetPage = QStringLiteral("FormatLlistatPaper");
const QString SheetBody = QStringLiteral("CosLlistatPaper");

// Adds the score sheet format: number, surname and a fixed text on each gymnast's row, with a
// ruled line and a box. The page title "Acta" shows whether the page part was printed.
class ScoreSheets : public PassagePrintouts {
protected:
    void sheetFormat(int rowsPerPage, bool bands)
    {
        bodySettings(SheetPage, rowsPerPage, bands);
        text(SheetBody, "Dorsal", 0);
        text(SheetBody, "Cognoms", 20);
        text(SheetBody, "TEXT", 100, {{"Titol", QStringLiteral("D:")}});
        line(SheetBody, 0);
        element(SheetBody, 1, {{"NomCamp", QStringLiteral("REQUADRE")}, {"ColumnaInicial", 120}, {"ColumnaFinal", 20},
                               {"LiniaFinal", 4}, {"GrosLinia", 1}});
        element(SheetPage, 1, {{"NomCamp", QStringLiteral("TEXT")}, {"Titol", QStringLiteral("Acta")},
                               {"LiniaInicial", 5}, {"ColumnaInicial", 10}});
    }
    // The lines drawn on a page (thin black fills), by row.
    std::vector<int> lineRows(const RecordingCanvas& canvas, int page, double height)
    {
        std::vector<int> out;
        // A ruled line is recorded as a flat black rectangle. The height limit leaves out larger
        // fills, and the width limit leaves out narrow strokes such as the sides of a box.
        for (const Drawn& d : canvas.rects(page))
            if (d.colour == printColour(0) && d.rect.height() < 1 && d.rect.width() > 100)
                out.push_back(static_cast<int>(std::lround((d.rect.top() - Origin) / height)));
        return out;
    }
};

// Gymnasts 2 and 5 have DosSalts set, so rows 2 and 6 hold a line but no texts: six gymnasts take
// eight rows, and the gaps in the row numbers show where the blank ones are.
TEST_F(ScoreSheets, ASecondVaultGetsABlankRowRightBelow)
{
    sheetFormat(40, false);
    for (int i = 1; i <= 6; ++i)
        rot(1, 2, 1, i, i, {{"DosSalts", i == 2 || i == 5 ? 1 : 0}});
    RecordingCanvas canvas;
    PrintJob j = listJob(canvas, SheetPage, SheetBody, ListScoreSheets);
    IMPRIMIRACTESDEPUNTUACIO(j);
    ASSERT_EQ(canvas.pageCount(), 1);
    EXPECT_EQ(rows(canvas, 1, j.state.AlcadaFila),
              test::L({"0: 1 | G1 | D:", "1: 2 | G2 | D:", "3: 3 | G3 | D:", "4: 4 | G4 | D:", "5: 5 | G5 | D:",
                       "7: 6 | G6 | D:"}));
    // Lines on all 8 rows; boxes only on the gymnasts' own rows.
    EXPECT_EQ(lineRows(canvas, 1, j.state.AlcadaFila), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
    // The apparatus is kept counted from zero: apparatus 1 leaves 0 here, and the beam test below
    // expects 2 for apparatus 3.
    EXPECT_EQ(j.state.AparellImpres, 0);
}

// The third gymnast takes the last of three rows, so her blank row becomes row 0 of page 2 and
// gymnast 4 moves to row 1. The blank row opens a full page, with its page part.
TEST_F(ScoreSheets, ASecondVaultRowCanOpenTheNextPage)
{
    sheetFormat(3, false);
    for (int i = 1; i <= 4; ++i)
        rot(0, 1, 1, i, i, {{"DosSalts", i == 3 ? 1 : 0}});
    RecordingCanvas canvas;
    PrintJob j = listJob(canvas, SheetPage, SheetBody, ListScoreSheets);
    IMPRIMIRACTESDEPUNTUACIO(j);
    ASSERT_EQ(canvas.pageCount(), 2);
    EXPECT_EQ(rows(canvas, 1, j.state.AlcadaFila), test::L({"0: 1 | G1 | D:", "1: 2 | G2 | D:", "2: 3 | G3 | D:"}));
    EXPECT_EQ(rows(canvas, 2, j.state.AlcadaFila), test::L({"1: 4 | G4 | D:"}));
    EXPECT_EQ(lineRows(canvas, 2, j.state.AlcadaFila), (std::vector<int>{0, 1}));
    EXPECT_TRUE(canvas.textValues(2).contains(QStringLiteral("Acta")));
}

// The lists are inserted for apparatus 1, 3 and 2, but the entries come in apparatus order, so
// index 2 is beam and index 1, unticked below, is the bars.
TEST_F(ScoreSheets, EachTickedSheetOnItsOwnPageWithBandsRunningOn)
{
    sheetFormat(40, true);
    list(1, 2, 1, 1, 3);
    list(1, 2, 3, 11, 2);
    rot(1, 2, 3, 13, 13, {{"DosSalts", 1}}); // two vaults mean nothing on beam
    list(1, 2, 2, 21, 2);
    RecordingCanvas canvas;
    PrintJob j = listJob(canvas, SheetPage, SheetBody, ListScoreSheets);
    ASSERT_EQ(j.choices.rotationEntries.size(), 3u);
    EXPECT_EQ(j.choices.rotationEntries[2].text, QStringLiteral("1ª SUBDIVISIÓ  -  2ª ROTACIÓ  -  3ª BARRA"));
    j.choices.rotationEntries[1].selected = false;
    IMPRIMIRACTESDEPUNTUACIO(j);
    ASSERT_EQ(canvas.pageCount(), 2);
    EXPECT_EQ(rows(canvas, 2, j.state.AlcadaFila),
              test::L({"0: 11 | G11 | D:", "1: 12 | G12 | D:", "2: 13 | G13 | D:"}));
    EXPECT_EQ(j.state.AparellImpres, 2);
    EXPECT_EQ(j.state.RotacioActual, QStringLiteral("2"));
    EXPECT_EQ(j.state.SubdivisioActual, QStringLiteral("1"));
    std::vector<QColor> colours;
    for (int page = 1; page <= 2; ++page)
        for (const Drawn& d : bands(canvas, page))
            colours.push_back(d.colour);
    const QColor a = printColour(Fill1), b = printColour(Fill2);
    // Three rows on each page, and the alternation does not restart: page 1 ends on the first
    // colour and page 2 begins with the second.
    EXPECT_EQ(colours, (std::vector<QColor>{a, b, a, b, a, b}));
}

TEST_F(ScoreSheets, AnEntryWithoutGymnastsPrintsItsPagePartAlone)
{
    sheetFormat(40, false);
    list(0, 1, 1, 1, 2);
    RecordingCanvas canvas;
    PrintJob j = listJob(canvas, SheetPage, SheetBody, ListScoreSheets);
    // Copies a real entry and changes only its apparatus and text, so subdivision and rotation
    // stay valid while no row of Rot matches. Placed first, it also shows that the next sheet
    // starts on a fresh page.
    RotationEntry bars = j.choices.rotationEntries.front();
    bars.apparatus = 2;
    bars.text = QStringLiteral("1ª ROTACIÓ  -  2ª PARAL-LELES");
    j.choices.rotationEntries.insert(j.choices.rotationEntries.begin(), bars);
    IMPRIMIRACTESDEPUNTUACIO(j);
    ASSERT_EQ(canvas.pageCount(), 2);
    EXPECT_EQ(canvas.textValues(1), test::L({"Acta"}));
    EXPECT_EQ(rows(canvas, 2, j.state.AlcadaFila), test::L({"0: 1 | G1 | D:", "1: 2 | G2 | D:"}));
}

// The three kinds must each have a member behind them, and the one for score sheets is then run
// through that route with an empty plan.
TEST_F(ScoreSheets, ThePrintWindowPrintsTheThreeKinds)
{
    for (int kind : {ListOrder, ListScoreSheets, ListTiming})
        EXPECT_TRUE(memberFor(PrintTab::CompetitionLists, 0, kind, false, false)) << kind;
    sheetFormat(40, false);
    list(0, 1, 1, 1, 1);
    RecordingCanvas canvas;
    PrintJob j = listJob(canvas, SheetPage, SheetBody, ListScoreSheets);
    memberFor(PrintTab::CompetitionLists, 0, ListScoreSheets, false, false)(j, RunPlan{});
    EXPECT_EQ(rows(canvas, 1, j.state.AlcadaFila), test::L({"0: 1 | G1 | D:"}));
}

// Follows a tick from the window's model to the page: unticking rotation 1 must leave one document
// with rotations 2 and 3, one page each.
TEST_F(OrderOfPassage, TheWindowHandsItsTickedEntriesToThePrintout)
{
    resetState();
    state().IdiomaActual = 1;
    orderFormat(40, false);
    // The test names no format to the model, so the format row is marked as the default before the
    // model is made.
    formats->exec(QStringLiteral("UPDATE \"FormatLlistatPas\" SET \"Predeterminat\" = 1"));
    list(0, 1, 1, 1, 2);
    list(0, 2, 1, 11, 2);
    list(0, 3, 1, 21, 2);
    PrintWindowModel m(organizerOpening());
    m.setListKind(ListOrder);
    ASSERT_EQ(m.rotations.size(), 3u);
    m.rotations[0].selected = false;
    const RecordingTarget target = printed(m);
    ASSERT_EQ(target.documents.size(), 1u);
    const RecordingCanvas& doc = *target.documents[0];
    ASSERT_EQ(doc.pageCount(), 2);
    EXPECT_EQ(doc.textValues(1), test::L({"2ª ROTACIÓ", "11", "12"}));
    EXPECT_EQ(doc.textValues(2), test::L({"3ª ROTACIÓ", "21", "22"}));
}

// The timetable filled in through its window, as an organiser types it (a warm-up of 20
// minutes, a start at 9:30), and nothing more: the order of passage and the score sheets print
// the times of each rotation, although the timing window never stored them into the order.
TEST_F(PassagePrintouts, TheTimesTypedInTheTimetablePrintOnTheOrderAndTheScoreSheets)
{
    resetState();
    state().IdiomaActual = 1;
    // Two lists of two in each rotation: 10, 11 and 15, 16, then 20, 21 and 25, 26. Two apparatus
    // per rotation are what makes the score sheets take two pages for each.
    for (int rotation = 1; rotation <= 2; ++rotation) {
        list(1, rotation, 1, 10 * rotation, 2);
        list(1, rotation, 2, 10 * rotation + 5, 2);
    }
    {
        Horari timetable(*compe);
        timetable.show();
        // Keys are sent below to the application's focus widget, and there is one only while a
        // window of the application is active.
        QApplication::setActiveWindow(&timetable);
        auto* grid = timetable.findChild<QTableView*>(QStringLiteral("SgAuto"));
        ASSERT_TRUE(grid);
        QAbstractItemModel* m = grid->model();
        // The grid's current cell put on the field's column of the first row.
        auto goTo = [&](const char* field) {
            int column = -1;
            // The column is found by its field name in the header, so the test does not depend on
            // the order of the columns. A failed ASSERT leaves only this lambda, which is why the
            // callers wrap the call in ASSERT_NO_FATAL_FAILURE.
            for (int c = 0; c < m->columnCount(); ++c)
                if (m->headerData(c, Qt::Horizontal, FieldRole).toString() == QLatin1String(field))
                    column = c;
            ASSERT_GE(column, 0) << field;
            grid->setFocus();
            grid->setCurrentIndex(m->index(0, column));
        };
        auto typeInto = [&](const char* field, const char* typed) {
            ASSERT_NO_FATAL_FAILURE(goTo(field));
            // The focus widget is asked for again at each key, since focus can pass from the grid
            // to a cell editor once typing begins.
            for (const char k : std::string(typed))
                QTest::keyClick(QApplication::focusWidget(), k);
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QApplication::processEvents();
        };
        // The warm-up is picked from its cell's list (it takes no typing): dropped by F4, walked
        // down to its entry, taken by Enter.
        auto pickFrom = [&](const char* field, const char* entry) {
            ASSERT_NO_FATAL_FAILURE(goTo(field));
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_F4);
            QApplication::processEvents();
            auto* box = grid->findChild<QComboBox*>();
            ASSERT_TRUE(box);
            // Entries are matched by their beginning. The blank in "20 " keeps a longer number
            // that starts with 20 from matching.
            const int wanted = box->findText(QString::fromLatin1(entry), Qt::MatchStartsWith);
            ASSERT_GE(wanted, 0) << entry;
            QWidget* popup = QApplication::activePopupWidget();
            ASSERT_TRUE(popup);
            // The keys must reach the list itself, which may be the popup or a widget inside it
            // that holds the focus.
            QWidget* list = popup->focusWidget() ? popup->focusWidget() : popup;
            auto* view = qobject_cast<QAbstractItemView*>(list);
            ASSERT_TRUE(view);
            QTest::keyClick(list, Qt::Key_Home);
            // The walk starts from the top and is limited to one step more than there are entries,
            // so a list that never reaches the wanted row ends in the assertion below instead of
            // an endless loop.
            for (int i = 0; i <= box->count() && view->currentIndex().row() != wanted; ++i)
                QTest::keyClick(list, Qt::Key_Down);
            ASSERT_EQ(view->currentIndex().row(), wanted);
            QTest::keyClick(list, Qt::Key_Return);
            QApplication::processEvents();
            // The first Return takes the entry in the popup; this one goes to whatever has the
            // focus afterwards, to finish the edit in the cell.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
            QApplication::processEvents();
        };
        pickFrom("HE", "20 ");
        typeInto("HC", "9:30");
        // The window is destroyed at the end of this block, before the stored row is read, so the
        // checks below see the database and nothing held by the window.
        QTest::mouseClick(timetable.findChild<QPushButton*>(), Qt::LeftButton);
    }
    // In SQL, joining with a null gives null, so this one comparison fails if either time was not
    // stored. The warm-up must be stored as the bare number, without the rest of the entry's text.
    ASSERT_EQ(compe->scalar(QStringLiteral("SELECT HE || '/' || HC FROM Horari")).toString(), QStringLiteral("20/9:30"));
    // With no times in Rot, those expected on the pages can only have been worked out from Horari.
    ASSERT_EQ(compe->scalar(QStringLiteral("SELECT COUNT(*) FROM Rot WHERE HCompeticio IS NOT NULL")).toInt(), 0);

    // Three minutes a gymnast, two gymnasts a list: rotation 1 warms up from 9:10 and competes
    // from 9:30 to 9:36; rotation 2 warms up after two minutes' change, from 9:38, and competes
    // from 9:58 to 10:04.
    struct Kind {
        int kind;
        QString page, body;
        int pagesPerRotation;
    };
    // The order of passage puts both lists of a rotation on one page, while the score sheets use a
    // page for each apparatus.
    const Kind kinds[] = {{ListOrder, QStringLiteral("FormatLlistatPas"), QStringLiteral("CosLlistatPas"), 1},
                          {ListScoreSheets, QStringLiteral("FormatLlistatPaper"), QStringLiteral("CosLlistatPaper"), 2}};
    for (const Kind& k : kinds) {
        SCOPED_TRACE(k.page.toStdString());
        bodySettings(k.page, 40, false);
        formats->exec(QStringLiteral("UPDATE ") + Database::quoted(k.page) + QStringLiteral(" SET \"Predeterminat\" = 1"));
        element(k.page, 1, {{"NomCamp", QStringLiteral("$HEscalfament")}, {"LiniaInicial", 5}, {"ColumnaInicial", 60}});
        element(k.page, 1, {{"NomCamp", QStringLiteral("$HCompeticio")}, {"LiniaInicial", 5}, {"ColumnaInicial", 100}});
        text(k.body, "Dorsal", 0);
        PrintWindowModel model(organizerOpening());
        model.setListKind(k.kind);
        const RecordingTarget target = printed(model);
        ASSERT_EQ(target.documents.size(), 1u);
        const RecordingCanvas& doc = *target.documents[0];
        ASSERT_EQ(doc.pageCount(), 2 * k.pagesPerRotation);
        for (int page = 1; page <= doc.pageCount(); ++page) {
            // For the score sheets pages 1 and 2 belong to rotation 1 and pages 3 and 4 to
            // rotation 2; for the order it is one page each.
            const bool first = page <= k.pagesPerRotation;
            QStringList texts;
            for (const QString& t : doc.textValues(page))
                texts << t.trimmed();
            EXPECT_TRUE(texts.contains(first ? QStringLiteral("9:10") : QStringLiteral("9:38"))) << page;
            // Times are padded to five characters, which shows in the two blanks before 9:36 but
            // not before 10:04. The trimming above removes only the padding at the ends.
            EXPECT_TRUE(texts.contains(first ? QStringLiteral("9:30 -  9:36") : QStringLiteral("9:58 - 10:04"))) << page;
        }
    }
}

} // namespace
