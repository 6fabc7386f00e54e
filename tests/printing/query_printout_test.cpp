// The results of a query across competitions on the recording canvas: a header row per
// gymnast of the result and her results in the competitions of the query below it.

#include "common/program_state.h"
#include "printing/result_sheets.h"
#include "print_fixture.h"

using namespace kta;
using namespace kta::print;

namespace {

// The table fixes when a stored licence changes on paper. Two nine-digit texts lose their front:
// 001234567 becomes 1234567 and 100234567 becomes 234567. 123456789 stays whole, as do the
// eight-digit 12345678, the nine characters of X0ABCDEFG, which are no number, and the empty text.
TEST(LicenceText, NineCharactersWithALeadingZeroPartAreNumbers)
{
    const std::pair<const char*, const char*> cases[] = {
        {"001234567", "1234567"}, {"100234567", "234567"}, {"123456789", "123456789"},
        {"12345678", "12345678"}, {"X0ABCDEFG", "X0ABCDEFG"}, {"", ""},
    };
    // The stored text is appended to the message, since the loop would otherwise not tell which
    // pair failed.
    for (const auto& [stored, shown] : cases)
        EXPECT_EQ(licenceText(QString::fromLatin1(stored)), QString::fromLatin1(shown)) << stored;
}

// Keeps a query database of its own beside the format tables. A test fills it with result() for
// the gymnasts and notes() for their competitions, then prints through queryJob().
class QueryPrintout : public test::PrintFixture {
protected:
    // The language is set after resetState(), so the reset cannot undo the choice; the count label
    // expected below is the Catalan one.
    void SetUp() override
    {
        PrintFixture::SetUp();
        resetState();
        state().IdiomaActual = 1;
        createDatabase(DatabaseKind::Query, path(QStringLiteral("query.mdb")));
        query = Database::open(path(QStringLiteral("query.mdb")));
        // These limits drive the percentage styles checked below: 75 falls in the lowest band, 90
        // between the limits and 100 above them.
        query->exec(QStringLiteral("UPDATE Dades SET PerMin = 79, PerMax = 99"));
        // Forty lines hold every block of these tests on one page; the page break test lowers the
        // number. The two background colours differ so that neighbouring blocks can be told apart.
        settings(QStringLiteral("FormatJutgesses"), 1,
                 {{"TotalLinies", 40}, {"LiniaInicial", 30}, {"Multilinia", 1}, {"CFons1", 0xEEEEEE}, {"CFons2", 0xCCCCCC}});
        // The increment inside the loop gives the header elements, those with EsAgrupat 0, the
        // columns 20, 40 and so on to 120.
        int col = 0;
        for (const char* code : {"$Classificacio", "cognoms", "Licencia", "Total", "$Diferencial", "PerTotal"})
            element(QStringLiteral("CosJutgesses"), 1,
                    {{"NomCamp", QString::fromLatin1(code)}, {"ColumnaInicial", col += 20}, {"EsAgrupat", 0}});
        // Starting again from 20 puts the result elements, those with EsAgrupat 1, at 40, 60 and
        // 80, so a competition stands under the gymnast's name and not under her place.
        col = 20;
        for (const char* code : {"Competicio", "Total", "PerTotal"})
            element(QStringLiteral("CosJutgesses"), 1,
                    {{"NomCamp", QString::fromLatin1(code)}, {"ColumnaInicial", col += 20}, {"EsAgrupat", 1}});
    }
    // Undoes SetUp in reverse: the query database is released before the base fixture is torn
    // down.
    void TearDown() override
    {
        query.reset();
        resetState();
        PrintFixture::TearDown();
    }
    // Adds a gymnast to the result. The total is stored as the given text, leading space included,
    // and an omitted percentage becomes a null field, not an empty text.
    void result(const char* name, const QVariant& licence, const char* total, const char* percent = nullptr)
    {
        insert(*query, QStringLiteral("Gim"),
               {{"cognoms", QString::fromLatin1(name)}, {"Licencia", licence}, {"Total", QString::fromLatin1(total)},
                {"PerTotal", percent ? QVariant(QString::fromLatin1(percent)) : QVariant()}});
    }
    // Adds one competition result. Nothing but the name and the licence ties it to a row of
    // result(), so both must agree for it to print under that gymnast.
    void notes(const char* name, const QVariant& licence, const char* competition, const char* total,
               const char* percent = nullptr)
    {
        insert(*query, QStringLiteral("Notes"),
               {{"cognoms", QString::fromLatin1(name)}, {"Licencia", licence}, {"Competicio", QString::fromLatin1(competition)},
                {"Total", QString::fromLatin1(total)},
                {"PerTotal", percent ? QVariant(QString::fromLatin1(percent)) : QVariant()}});
    }
    // The job gets a plain pointer to the database, which the fixture still owns. The order index
    // chooses the sorting of the list; 1 is the alphabetical one.
    PrintJob queryJob(RecordingCanvas& canvas, int order = 0)
    {
        PrintJob j = job(canvas, QStringLiteral("FormatJutgesses"), QStringLiteral("CosJutgesses"), 1, 0, 0,
                         PrintTab::Rankings);
        j.sources.data = query.get();
        // Read here, after SetUp has written PerMin and PerMax, so the row carries the limits 79
        // and 99.
        j.sources.dades = query->firstRow(QStringLiteral("Dades"));
        j.selection = CrearFiltreSeleccio(QStringLiteral("(Totes)"), QStringLiteral("(Tots)"), {},
                                          {BaseCondition::Total, {}}, 1);
        j.choices.ordreIndex = order;
        return j;
    }
    std::unique_ptr<Database> query;
};

// Differences are measured from the leader's 45.000 and carry their sign behind: 43.000 gives
// 2.000- and 42.700 gives 2.300-. Bea and Cris tie and both show place 2, so Dora is 4; unlike the
// ranking printouts, a tie is not left blank here.
TEST_F(QueryPrintout, HeaderAndResultsPerGymnastWithSharedLabelsAndPercentageStyles)
{
    result("Ana", 111, " 45.000", "75");
    result("Bea", 222, " 43.000");
    result("Cris", QStringLiteral("012345678"), " 43.000");
    result("Dora", 444, " 42.700", "100");
    notes("Ana", 111, "Girona", " 44.000", "90");
    notes("Ana", 111, "Lleida", " 45.000", "100");
    notes("Bea", 222, "Girona", " 43.000");
    notes("Bea", 999, "Reus", " 30.000"); // another gymnast's licence
    RecordingCanvas canvas;
    PrintJob j = queryJob(canvas);
    // The return value counts gymnasts, not printed rows: the three competition rows below the
    // headers are not part of it.
    EXPECT_EQ(IMPRIMIRCOMPETICIONSCONSULTES(j), 4);
    // Cris has no results in the competitions: her header only; her licence is stored as the
    // number 12345678.
    EXPECT_EQ(canvas.textValues(),
              test::L({"1", "Ana", "111", " 45.000", "0", "75%", "Girona", " 44.000", "90%", "Lleida", " 45.000", "100%",
                       "2", "Bea", "222", " 43.000", "2.000-", "Girona", " 43.000",
                       "2", "Cris", "12345678", " 43.000", "2.000-",
                       "4", "Dora", "444", " 42.700", "2.300-", "100%"}));
    EXPECT_EQ(j.choices.labels[2], QStringLiteral("El total de gimnastes és : 4"));
    // The indices follow the text list above: 5 is Ana's 75%, 8 her 90% in Girona and 11 her 100%
    // in Lleida.
    const auto t = canvas.texts();
    EXPECT_TRUE(t[5].style.bold && t[5].style.underline);     // 75% at most PerMin
    EXPECT_TRUE(t[8].style.bold && !t[8].style.underline);    // 90% up to PerMax
    EXPECT_FALSE(t[11].style.bold || t[11].style.underline);  // 100% above
}

// A query of sums: totals of four integer digits and a zero total take their places by value,
// so the leader and the positions are those of the values.
TEST_F(QueryPrintout, TotalsOfSumsAreOrderedByValue)
{
    // Compared as text, 416.000 would come before 1100.000, and 99.500 with its leading space
    // would fall behind 0. By value the order is 1100, 416, 99.5, 0.
    result("Zero", 1, "0");
    result("Vuit", 2, "416.000");
    result("Vint", 3, "1100.000");
    result("Nou", 4, " 99.500");
    for (const int order : {0, 2, 4}) {
        RecordingCanvas canvas;
        PrintJob j = queryJob(canvas, order);
        EXPECT_EQ(IMPRIMIRCOMPETICIONSCONSULTES(j), 4);
        QStringList names, labels;
        const QStringList values = canvas.textValues();
        // The place is drawn just before the name, so each name found at i + 1 has its label at i.
        // The bound keeps i + 1 inside the list, even when it is empty.
        for (int i = 0; i + 1 < values.size(); ++i)
            if (QStringList{QStringLiteral("Zero"), QStringLiteral("Vuit"), QStringLiteral("Vint"), QStringLiteral("Nou")}
                    .contains(values[i + 1])) {
                labels << values[i];
                names << values[i + 1];
            }
        EXPECT_EQ(names, test::L({"Vint", "Vuit", "Nou", "Zero"})) << order;
        EXPECT_EQ(labels, test::L({"1", "2", "3", "4"})) << order;
    }
}

// Two gymnasts share the name Eva, and the licence alone keeps Girona with the first and Reus with
// the second. Fina has no licence: her header draws no text for it, Vic matches her through its
// own null licence, and Olot with licence 7 does not.
TEST_F(QueryPrintout, EveryRowOpensItsOwnBlockAndAMissingLicenceMatchesAMissingOne)
{
    result("Eva", 5, " 40.000");
    result("Eva", 6, " 39.000");
    result("Fina", QVariant(), " 38.000");
    notes("Eva", 5, "Girona", " 40.000");
    notes("Eva", 6, "Reus", " 39.000");
    notes("Fina", QVariant(), "Vic", " 38.000");
    notes("Fina", 7, "Olot", " 20.000");
    RecordingCanvas canvas;
    PrintJob j = queryJob(canvas, 1); // alphabetical
    EXPECT_EQ(IMPRIMIRCOMPETICIONSCONSULTES(j), 3);
    EXPECT_EQ(canvas.textValues(), test::L({"1", "Eva", "5", " 40.000", "0", "Girona", " 40.000",
                                            "2", "Eva", "6", " 39.000", "1.000-", "Reus", " 39.000",
                                            "3", "Fina", " 38.000", "2.000-", "Vic", " 38.000"}));
}

TEST_F(QueryPrintout, AResultRowThatOpensAPageKeepsItsBlockColour)
{
    // With two rows to a page, Ana's header and Girona fill the first one, so Reus has to open the
    // second in the middle of her block.
    formats->exec(QStringLiteral("UPDATE FormatJutgesses SET TotalLinies = 2 WHERE Tipus = '999999'"));
    result("Ana", 1, " 45.000");
    result("Bea", 2, " 44.000");
    notes("Ana", 1, "Girona", " 45.000");
    notes("Ana", 1, "Reus", " 44.000");
    RecordingCanvas canvas;
    PrintJob j = queryJob(canvas);
    IMPRIMIRCOMPETICIONSCONSULTES(j);
    ASSERT_EQ(canvas.pageCount(), 2);
    EXPECT_EQ(canvas.textValues(2), test::L({"Reus", " 44.000", "2", "Bea", "2", " 44.000", "1.000-"}));
    const auto bands = canvas.rects();
    // Asserted, not just expected, because the lines below index up to bands[3].
    ASSERT_EQ(bands.size(), 4u);
    // Ana's header and both results in the first colour, Reus on the new page included; Bea's
    // block takes the other one.
    EXPECT_EQ(bands[0].colour, bands[1].colour);
    EXPECT_EQ(bands[2].colour, bands[0].colour);
    EXPECT_EQ(bands[2].page, 2);
    EXPECT_NE(bands[3].colour, bands[0].colour);
}

// With no gymnast in the result, not even an empty page may be started.
TEST_F(QueryPrintout, AnEmptySelectionPrintsNothing)
{
    RecordingCanvas canvas;
    PrintJob j = queryJob(canvas);
    EXPECT_EQ(IMPRIMIRCOMPETICIONSCONSULTES(j), 0);
    EXPECT_EQ(canvas.pageCount(), 0);
}

} // namespace
