// The individual and apparatus ranking printouts on the recording canvas, with stored ranks as
// the ranking engine writes them.

#include "common/program_state.h"
#include "printing/ranking_printouts.h"
#include "print_fixture.h"

#include <array>

using namespace kta;
using namespace kta::print;

namespace {

// Turns the labels into a QStringList, the type the expected lists are compared in, so that a
// failure shows whole lists.
QStringList labelsOf(const std::vector<QString>& v)
{
    QStringList out;
    for (const QString& s : v)
        out << s;
    return out;
}

// Builds rows of value and stored rank, both as text, in the order in which they would be printed.
std::vector<RankedValue> ranked(std::initializer_list<std::pair<const char*, const char*>> rows)
{
    std::vector<RankedValue> out;
    for (const auto& [v, r] : rows)
        out.push_back({QString::fromLatin1(v), QString::fromLatin1(r)});
    return out;
}

// A tie is two neighbouring rows of equal value. The second argument says whether differing stored
// ranks may separate them: with ranks 2 and 3 for the same 52.100, true gives the labels 2 and 3,
// while false leaves the second one blank. The row after the tie shows its stored rank 4 in each
// case.
TEST(PlaceLabels, TiesAreBlankUnlessTheStoredRanksTellThemApart)
{
    const auto rows = ranked({{" 54.350", "1"}, {" 52.100", "2"}, {" 52.100", "2"}, {" 51.000", "4"}});
    EXPECT_EQ(labelsOf(placeLabels(rows, false, std::nullopt)), test::L({"1", "2", "", "4"}));
    const auto broken = ranked({{" 54.350", "1"}, {" 52.100", "2"}, {" 52.100", "3"}, {" 51.000", "4"}});
    EXPECT_EQ(labelsOf(placeLabels(broken, true, std::nullopt)), test::L({"1", "2", "3", "4"}));
    EXPECT_EQ(labelsOf(placeLabels(broken, false, std::nullopt)), test::L({"1", "2", "", "4"}));
}

// The number of labels is also the number of rows to print, so this covers where a list ends.
TEST(PlaceLabels, TopIsExtendedOverTheLastPrintedRank)
{
    const auto rows = ranked({{"14.100", "1"}, {"13.800", "2"}, {"13.800", "2"}, {"13.500", "4"}});
    // The second row has rank 2 and the third shares it, so a Top 2 grows to three rows; the
    // fourth has rank 4 and stays out.
    EXPECT_EQ(placeLabels(rows, false, 2).size(), 3u);
    EXPECT_EQ(placeLabels(rows, false, 2, false).size(), 2u); // a query cuts at exactly N
    std::vector<RankedValue> six;
    // Values from 19 down to 14 with ranks 1 to 6, without ties, so the cuts below depend on the
    // count alone.
    for (int i = 1; i <= 6; ++i)
        six.push_back({QString::number(20 - i), QString::number(i)});
    // A Top larger than the list gives the whole list, and a Top of 0 gives none; 0 does not mean
    // that there is no limit.
    EXPECT_EQ(placeLabels(six, false, 10).size(), 6u);
    EXPECT_EQ(placeLabels(six, false, 0).size(), 0u);
    // A gymnast without a value ends the list.
    std::vector<RankedValue> gap = six;
    // The fourth row loses its value, and the two rows behind it drop out too although they still
    // have theirs: three labels remain.
    gap[3].value.reset();
    EXPECT_EQ(placeLabels(gap, false, std::nullopt).size(), 3u);
}

// The reference comes first and the gymnast's value second, so a value below the reference gives a
// minus. The leading space of a stored total does not count: 54.350 against the same value with a
// space gives a plain 0 without sign or decimals.
TEST(Difference, AgainstTheReference)
{
    EXPECT_EQ(difference(QStringLiteral("54.350"), QStringLiteral(" 54.350"), false), QStringLiteral("0"));
    EXPECT_EQ(difference(QStringLiteral("54.350"), QStringLiteral(" 52.850"), false), QStringLiteral("-1.500"));
    EXPECT_EQ(difference(QStringLiteral("54.350"), QStringLiteral(" 55.850"), false), QStringLiteral("+1.500"));
    EXPECT_EQ(difference(QStringLiteral("54.350"), QStringLiteral(" 42.050"), false), QStringLiteral("-12.300"));
    // A stored score padded with a zero loses the padding, but a value that is itself zero must
    // keep its digit.
    EXPECT_EQ(normalisedValue(QStringLiteral("09.500")), QStringLiteral("9.500"));
    EXPECT_EQ(normalisedValue(QStringLiteral(" 0")), QStringLiteral("0"));
}

// A penalty gets a minus in front and drops a zero before the point, so 0.300 becomes -.300. The 1
// of 1.000 is a real digit and must stay. An empty penalty stays empty and does not turn into a
// lone minus.
TEST(ApparatusDetail, PenaltiesKeepTheirDigits)
{
    EXPECT_EQ(penaltyText(QStringLiteral("0.300")), QStringLiteral("-.300"));
    EXPECT_EQ(penaltyText(QStringLiteral("1.000")), QStringLiteral("-1.000"));
    EXPECT_EQ(penaltyText(QString()), QString());
}

// Builds the scores of one passage through the same Row that a database read would give. DE is the
// sum of D and E, not E alone. The second set defaults to empty, which describes a gymnast with
// one set of scores.
PassageScores scores(const char* D, const char* DE, const char* P, const char* T, const char* D2 = "",
                     const char* DE2 = "", const char* P2 = "", const char* T2 = "")
{
    // Names and values are paired by position, so this list must keep the order of the loop below.
    QStringList names{QStringLiteral("EXPEXE"), QStringLiteral("TOTALEXE"), QStringLiteral("PANAL"), QStringLiteral("TOTAL"),
                      QStringLiteral("EXPEXE2"), QStringLiteral("TOTALEXE2"), QStringLiteral("PANAL2"), QStringLiteral("TOTAL2")};
    QVariantList values;
    // An empty argument becomes a null field, which is how a score that was not given differs from
    // a score of zero.
    for (const char* v : {D, DE, P, T, D2, DE2, P2, T2})
        values << (*v ? QVariant(QString::fromLatin1(v)) : QVariant());
    return PassageScores::fromRow(Row(names, values));
}

// E is not stored but derived, as the sum of D and E less D: 13.200 - 5.400 = 7.800. The three
// rules differ in which vault, or which mean of the two, those numbers are taken from.
TEST(ApparatusDetail, VaultRulesAndTheSingleSet)
{
    // D 5.400 with D + E 13.200: E 7.800 (compared as numbers).
    const ApparatusDetail one = apparatusDetail(scores("5.400", "13.200", "0.300", "12.900"), VaultRule::Single);
    EXPECT_EQ(one.D, QStringLiteral("5.400"));
    EXPECT_EQ(one.E, QStringLiteral("7.800"));
    EXPECT_EQ(one.P, QStringLiteral("-.300"));
    // Best vault: 13.200 against 9.850 takes vault 1, as numbers.
    const PassageScores two = scores("5.400", "13.200", "", "13.200", "4.000", "9.850", "", "9.850");
    EXPECT_EQ(apparatusDetail(two, VaultRule::Best).D, QStringLiteral("5.400"));
    // The mean of two vaults: D 5.400 and 5.000 give 5.200; penalties 0.300 and 0 give -.150,
    // in the form of every other penalty.
    const PassageScores mean = scores("5.400", "13.400", "0.300", "13.100", "5.000", "13.000", "", "13.000");
    // Both vaults have an E of 8.000, from 13.400 - 5.400 and from 13.000 - 5.000, so their mean
    // is 8.000 too. The empty second penalty counts as 0 in the mean.
    const ApparatusDetail m = apparatusDetail(mean, VaultRule::Mean);
    EXPECT_EQ(m.D, QStringLiteral("5.200"));
    EXPECT_EQ(m.E, QStringLiteral("8.000"));
    EXPECT_EQ(m.P, QStringLiteral("-.150"));
    // The five calls fix the choice of rule. With the same other arguments, a third argument of 2
    // gives the best vault and 1 the mean. A true fourth argument turns that mean into a single
    // vault, a true last one gives the mean where the second is false, and a first argument of 2
    // gives Single whatever the last one says.
    EXPECT_EQ(vaultRule(1, true, 2, false, false), VaultRule::Best);
    EXPECT_EQ(vaultRule(1, true, 1, false, false), VaultRule::Mean);
    EXPECT_EQ(vaultRule(1, true, 1, true, false), VaultRule::Single);
    EXPECT_EQ(vaultRule(1, false, 1, false, true), VaultRule::Mean);
    EXPECT_EQ(vaultRule(2, true, 1, false, true), VaultRule::Single);
}

// The value is read with or without its percent sign. Low values are bold and underlined, middle
// ones bold, high ones plain.
TEST(PercentageStyle, BandsByTheQueryLimits)
{
    const PercentStyle low = percentageStyle(QStringLiteral("75%"), 79, 99);
    EXPECT_TRUE(low.bold && low.underline);
    const PercentStyle mid = percentageStyle(QStringLiteral("90"), 79, 99);
    EXPECT_TRUE(mid.bold);
    EXPECT_FALSE(mid.underline);
    const PercentStyle high = percentageStyle(QStringLiteral("100%"), 79, 99);
    EXPECT_FALSE(high.bold || high.underline);
}

// The bands meet: every value falls in one of them, whatever its fraction.
TEST(PercentageStyle, BandsLeaveNoGapAtTheirLimits)
{
    // Each limit belongs to the band below it: 79 is still low and 99 still middle. A fraction
    // above a limit already falls in the next band, so 79.5 is middle and 99.5 is high, with no
    // value left between 79 and 80.
    struct Case {
        const char* value;
        bool bold, underline;
    };
    const Case cases[] = {
        {"79%", true, true},     {"79.5%", true, false}, {"79.99", true, false}, {"80%", true, false},
        {"99%", true, false},    {"99.5%", false, false},
    };
    for (const Case& c : cases) {
        const PercentStyle s = percentageStyle(QString::fromLatin1(c.value), 79, 99);
        EXPECT_EQ(s.bold, c.bold) << c.value;
        EXPECT_EQ(s.underline, c.underline) << c.value;
    }
}

// Shared by the ranking tests: each one lays out its own page and body elements, adds gymnasts
// with gim(), and prints through rankingJob() on a recording canvas.
class RankingPrintouts : public test::PrintFixture {
protected:
    void SetUp() override
    {
        PrintFixture::SetUp();
        resetState();
        state().IdiomaActual = 1;
    }
    // The program state is global, so it is reset here as well as in SetUp; a language left behind
    // would reach the tests that run next.
    void TearDown() override
    {
        resetState();
        PrintFixture::TearDown();
    }
    // Page and body are the names of the format tables that settings() and element() have filled.
    // The base condition selects by Total in these tests, so a gymnast without a total is not
    // printed.
    PrintJob rankingJob(RecordingCanvas& canvas, const QString& page, const QString& body, const SelectionBase& base)
    {
        PrintJob j = job(canvas, page, body, 1, 0, 1, PrintTab::Rankings);
        j.selection = CrearFiltreSeleccio(QStringLiteral("(Totes)"), QStringLiteral("(Tots)"), {}, base, 1);
        // Cleared here so that a test can see the printout itself set it once a page has been
        // started.
        j.state.DocumentComencat = false;
        return j;
    }
    // Adds the page number as the one footer element, which puts it among the recorded texts of
    // every page.
    void footer() { element(QStringLiteral("FormatPeu"), 1, {{"PosicioPaper", QStringLiteral("Vertical")},
                                                              {"NomCamp", QStringLiteral("NumPagina")}, {"LiniaInicial", 280}}); }
};

// Three of the four gymnasts print, since D has no total. Differences are taken from the leader's
// 54.350, so both scores of 52.850 give -1.500, and stored totals lose their leading space on
// paper.
TEST_F(RankingPrintouts, IndividualRankingPrintsPlacesDifferencesDetailAndMarks)
{
    settings(QStringLiteral("FormatIndividual"), 1, {{"TotalLinies", 40}, {"LiniaInicial", 30}, {"PosicioPaper", QStringLiteral("Vertical")}});
    int col = 0;
    for (const char* code : {"$Classificacio", "cognoms", "Total", "$Diferencial", "[1ApaD", "[1ApaE", "[1ApaP"})
        element(QStringLiteral("CosIndividual"), 1, {{"NomCamp", QString::fromLatin1(code)}, {"ColumnaInicial", col += 20}});
    // The stored QTot selects the mark: 1 prints Q, 2 prints R, and gymnast C without a value gets
    // none.
    gim(1, {{"cognoms", QStringLiteral("A")}, {"Total", QStringLiteral(" 54.350")}, {"RanTot", QStringLiteral("1")}, {"QTot", 1}});
    gim(2, {{"cognoms", QStringLiteral("B")}, {"Total", QStringLiteral(" 52.850")}, {"RanTot", QStringLiteral("2")}, {"QTot", 2}});
    gim(3, {{"cognoms", QStringLiteral("C")}, {"Total", QStringLiteral(" 52.850")}, {"RanTot", QStringLiteral("2")}});
    gim(4, {{"cognoms", QStringLiteral("D")}});
    // Belongs to gymnast 1 through Num, so the detail columns are filled in her row alone: D
    // 5.400, E 13.200 - 5.400 = 7.800, and the penalty 1.000 as -1.000.
    insert(*compe, QStringLiteral("Rot"), {{"Num", 1}, {"Aparell", 1}, {"EXPEXE", QStringLiteral("5.400")},
                                           {"TOTALEXE", QStringLiteral("13.200")}, {"PANAL", QStringLiteral("1.000")},
                                           {"TOTAL", QStringLiteral("12.200")}});
    RecordingCanvas canvas;
    PrintJob j = rankingJob(canvas, QStringLiteral("FormatIndividual"), QStringLiteral("CosIndividual"),
                            {BaseCondition::Total, {}});
    // The marks are asked for twice, by the user's choice here and by the qualification option
    // below; this test sets both.
    j.choices.ChQ = true;
    RankingOptions o;
    o.qualification = true;
    EXPECT_EQ(IMPRMIRCLASINDIVIDUAL(j, o), 3);
    // The tied third row has no place label; her total and difference still print.
    EXPECT_EQ(canvas.textValues(), test::L({"1", "Q", "A", "54.350", "0", "5.400", "7.800", "-1.000", "2", "R", "B",
                                            "52.850", "-1.500", "C", "52.850", "-1.500"}));
    // The mark stands 3.6 mm left of the place.
    const auto t = canvas.texts();
    EXPECT_NEAR(t[1].topLeft.x(), t[0].topLeft.x() - 3.6, 1e-9);
    EXPECT_EQ(j.choices.labels[2], QStringLiteral("El total de gimnastes és : 3"));
    EXPECT_TRUE(j.state.DocumentComencat);
}

// The difference column measures from the gymnast chosen as reference (ahead of her: a plus);
// a Top cut keeps those who share the stored rank of the last one, while the count says the cut.
TEST_F(RankingPrintouts, ChosenReferenceAndTopCutOnBothRankings)
{
    // Both layouts are set up at once, because the table of cases below runs the individual and
    // the apparatus ranking over the same four gymnasts.
    settings(QStringLiteral("FormatIndividual"), 1, {{"TotalLinies", 40}, {"PosicioPaper", QStringLiteral("Vertical")}});
    settings(QStringLiteral("FormatAparells"), 1, {{"TotalLinies", 40}, {"PosicioPaper", QStringLiteral("Vertical")}});
    for (const char* body : {"CosIndividual", "CosAparells"}) {
        element(QString::fromLatin1(body), 1, {{"NomCamp", QStringLiteral("cognoms")}, {"ColumnaInicial", 20}});
        element(QString::fromLatin1(body), 1, {{"NomCamp", QStringLiteral("$Diferencial")}, {"ColumnaInicial", 60}});
    }
    // The floor order differs from the all-around one: A leads with her total but is third on
    // floor. A case that used the wrong ranking would therefore print another order.
    gim(1, {{"cognoms", QStringLiteral("A")}, {"Total", QStringLiteral(" 54.350")}, {"RanTot", QStringLiteral("1")},
            {"Terra", QStringLiteral("12.000")}, {"RanTer", QStringLiteral("3")}});
    gim(2, {{"cognoms", QStringLiteral("B")}, {"Total", QStringLiteral(" 52.850")}, {"RanTot", QStringLiteral("2")},
            {"Terra", QStringLiteral("13.500")}, {"RanTer", QStringLiteral("1")}});
    gim(3, {{"cognoms", QStringLiteral("C")}, {"Total", QStringLiteral(" 52.850")}, {"RanTot", QStringLiteral("2")},
            {"Terra", QStringLiteral("12.500")}, {"RanTer", QStringLiteral("2")}});
    gim(4, {{"cognoms", QStringLiteral("D")}, {"Total", QStringLiteral(" 41.000")}, {"RanTot", QStringLiteral("4")},
            {"Terra", QStringLiteral("09.250")}, {"RanTer", QStringLiteral("4")}});

    // One run of either ranking: the printed list holds name and difference in turn, and the count
    // is the number expected in the label, which a Top cut can make smaller than the number of
    // printed rows.
    struct Case {
        const char* what;
        bool apparatus;
        bool top;
        int topCount;
        QStringList printed;
        const char* count;
    };
    // With B as reference, A gets 54.350 - 52.850 = +1.500 and D 41.000 - 52.850 = -11.850. On
    // floor the reference is her 13.500, so D with a stored 09.250 gets -4.250. Top 2 prints three
    // gymnasts, as B and C share rank 2, yet the label says 2.
    const Case cases[] = {
        {"all-around, reference B", false, false, 10,
         test::L({"A", "+1.500", "B", "0", "C", "0", "D", "-11.850"}), "4"},
        {"all-around, Top 2 extended over the shared rank", false, true, 2,
         test::L({"A", "+1.500", "B", "0", "C", "0"}), "2"},
        {"all-around, Top 0", false, true, 0, {}, "0"},
        {"floor, reference B on her floor score", true, false, 10,
         test::L({"B", "0", "C", "-1.000", "A", "-1.500", "D", "-4.250"}), "4"},
    };
    for (const Case& c : cases) {
        RecordingCanvas canvas;
        PrintJob j = rankingJob(canvas, QString::fromLatin1(c.apparatus ? "FormatAparells" : "FormatIndividual"),
                                QString::fromLatin1(c.apparatus ? "CosAparells" : "CosIndividual"),
                                {BaseCondition::Total, {}});
        // The reference is chosen by name, and the flag beside it marks it as chosen. Without a
        // choice the leader is the reference, as in the individual test above.
        j.choices.dif = QStringLiteral("B");
        j.choices.difChosen = true;
        j.choices.ChTop = c.top;
        j.choices.top = c.topCount;
        // The fifth button is the floor. The individual ranking gets the same buttons, and its
        // expected lists still follow the all-around totals.
        j.choices.apparatus = {false, false, false, false, true, false};
        if (c.apparatus)
            IMPRIMIRCLASAPARELLS(j, {});
        else
            IMPRMIRCLASINDIVIDUAL(j, {});
        EXPECT_EQ(canvas.textValues(), c.printed) << c.what;
        EXPECT_EQ(j.choices.labels[2], QStringLiteral("El total de gimnastes és : ") + QLatin1String(c.count)) << c.what;
        // A Top of 0 must leave the canvas without a page, not with an empty one.
        EXPECT_EQ(canvas.pageCount(), c.printed.isEmpty() ? 0 : 1) << c.what;
    }
}

// A gymnast exists but has no total, so the selection by Total leaves her out. The return value,
// the canvas and the page flag must agree that nothing was printed.
TEST_F(RankingPrintouts, EmptySelectionPrintsNoPage)
{
    settings(QStringLiteral("FormatIndividual"), 1, {{"TotalLinies", 40}});
    element(QStringLiteral("CosIndividual"), 1, {{"NomCamp", QStringLiteral("cognoms")}});
    gim(1, {{"cognoms", QStringLiteral("A")}});
    RecordingCanvas canvas;
    PrintJob j = rankingJob(canvas, QStringLiteral("FormatIndividual"), QStringLiteral("CosIndividual"),
                            {BaseCondition::Total, {}});
    EXPECT_EQ(IMPRMIRCLASINDIVIDUAL(j, {}), 0);
    EXPECT_EQ(canvas.pageCount(), 0);
    EXPECT_FALSE(j.state.HiHaPagines);
}

// Each pressed button gives a ranking of its own on a new page, and the return value adds up their
// rows: two on bars and four on floor make 6.
TEST_F(RankingPrintouts, ApparatusRankingsOnePerPressedButtonWithPagesRunningOn)
{
    settings(QStringLiteral("FormatAparells"), 1, {{"TotalLinies", 40}, {"LiniaInicial", 30}, {"PosicioPaper", QStringLiteral("Vertical")}});
    footer();
    element(QStringLiteral("CosAparells"), 1, {{"NomCamp", QStringLiteral("$Classificacio")}, {"ColumnaInicial", 20}});
    element(QStringLiteral("CosAparells"), 1, {{"NomCamp", QStringLiteral("cognoms")}, {"ColumnaInicial", 40}});
    element(QStringLiteral("CosAparells"), 1, {{"NomCamp", QStringLiteral("NOTES APARELLS")}, {"ColumnaInicial", 80}});
    // A and B have scores on both apparatus, C and D on floor alone. B leads on bars with 12.000
    // while A leads on floor, so the two pages cannot be mistaken for each other.
    gim(1, {{"cognoms", QStringLiteral("A")}, {"Total", QStringLiteral(" 50.000")}, {"Terra", QStringLiteral("14.100")},
            {"RanTer", QStringLiteral("1")}, {"Parale", QStringLiteral("09.000")}, {"RanPar", QStringLiteral("2")}});
    gim(2, {{"cognoms", QStringLiteral("B")}, {"Total", QStringLiteral(" 50.000")}, {"Terra", QStringLiteral("13.800")},
            {"RanTer", QStringLiteral("2")}, {"Parale", QStringLiteral("12.000")}, {"RanPar", QStringLiteral("1")}, {"QPar", 2}});
    gim(3, {{"cognoms", QStringLiteral("C")}, {"Total", QStringLiteral(" 50.000")}, {"Terra", QStringLiteral("13.800")},
            {"RanTer", QStringLiteral("2")}});
    gim(4, {{"cognoms", QStringLiteral("D")}, {"Total", QStringLiteral(" 50.000")}, {"Terra", QStringLiteral("13.500")},
            {"RanTer", QStringLiteral("4")}});
    RecordingCanvas canvas;
    PrintJob j = rankingJob(canvas, QStringLiteral("FormatAparells"), QStringLiteral("CosAparells"), {BaseCondition::Total, {}});
    j.choices.apparatus = {false, false, true, false, true, false}; // bars and floor
    j.choices.ChQ = true;
    RankingOptions o;
    o.qualification = true;
    EXPECT_EQ(IMPRIMIRCLASAPARELLS(j, o), 6);
    // The pages are read one by one below, so the test stops here if the second was not printed.
    ASSERT_EQ(canvas.pageCount(), 2);
    // Bars first (B before A; only those with a bars score), then floor; the footer runs on.
    EXPECT_EQ(canvas.textValues(1), test::L({"1", "1", "R", "B", "12.000", "2", "A", "9.000"}));
    // The first text is the page number 2, which goes on from the bars page. C ties with B at
    // 13.800 and has no label, and D keeps her stored rank 4.
    EXPECT_EQ(canvas.textValues(2), test::L({"2", "1", "A", "14.100", "2", "B", "13.800", "C", "13.800", "4", "D", "13.500"}));
    // On this page bars[0] is the page number, bars[1] the place and bars[2] the mark. The offset
    // is 6 mm here, against 3.6 mm in the individual ranking.
    const auto bars = canvas.texts(1);
    EXPECT_NEAR(bars[2].topLeft.x(), bars[1].topLeft.x() - 6, 1e-9); // "R" 6 mm left of her place
    EXPECT_EQ(j.state.AparellImpres, 3);
}

// The vault final ranks by TotalSalt2 and RanSal2, while the detail comes from the two sets of
// scores in Rot. The mode decides how they are combined.
TEST_F(RankingPrintouts, VaultFinalPrintsTheMeanOfBothVaults)
{
    settings(QStringLiteral("FormatAparells"), 1, {{"TotalLinies", 40}, {"PosicioPaper", QStringLiteral("Vertical")}});
    element(QStringLiteral("CosAparells"), 1, {{"NomCamp", QStringLiteral("[NotaD")}});
    gim(1, {{"cognoms", QStringLiteral("A")}, {"Total", QStringLiteral(" 50.000")}, {"TotalSalt2", QStringLiteral("13.100")},
            {"RanSal2", QStringLiteral("1")}, {"DosSalts", 1}});
    insert(*compe, QStringLiteral("Rot"), {{"Num", 1}, {"Aparell", 1}, {"EXPEXE", QStringLiteral("5.400")},
                                           {"EXPEXE2", QStringLiteral("5.000")}, {"TOTAL", QStringLiteral("13.200")},
                                           {"TOTAL2", QStringLiteral("13.000")}});
    RecordingCanvas canvas;
    PrintJob j = rankingJob(canvas, QStringLiteral("FormatAparells"), QStringLiteral("CosAparells"), {BaseCondition::Total, {}});
    j.choices.apparatus = {false, true, false, false, false, false};
    // Mode 1 takes the mean of the two D scores: (5.400 + 5.000) / 2 = 5.200.
    j.state.ModeSaltImprimir = 1;
    IMPRIMIRCLASAPARELLS(j, {});
    EXPECT_EQ(canvas.textValues(), test::L({"5.200"}));
    // The second run gets a canvas of its own, so the texts of the first cannot mix with it.
    RecordingCanvas best;
    PrintJob k = rankingJob(best, QStringLiteral("FormatAparells"), QStringLiteral("CosAparells"), {BaseCondition::Total, {}});
    k.choices.apparatus = {false, true, false, false, false, false};
    // Mode 2 takes the better vault: 13.200 beats 13.000, so the D of the first one, 5.400, is
    // printed.
    k.state.ModeSaltImprimir = 2;
    IMPRIMIRCLASAPARELLS(k, {});
    EXPECT_EQ(best.textValues(), test::L({"5.400"}));
}

// A query of sums writes its results with as many integer digits as they need: the rankings
// print them by value.
TEST_F(RankingPrintouts, AQueryOfSumsPrintsItsResultsByValue)
{
    // As text, 416.000 would stand before 1100.000 and 78.000 before 104.000. The expected orders
    // are those of the values, and the stored ranks agree with them.
    settings(QStringLiteral("FormatIndividual"), 1, {{"TotalLinies", 40}, {"PosicioPaper", QStringLiteral("Vertical")}});
    settings(QStringLiteral("FormatAparells"), 1, {{"TotalLinies", 40}, {"PosicioPaper", QStringLiteral("Vertical")}});
    for (const char* body : {"CosIndividual", "CosAparells"})
        element(QString::fromLatin1(body), 1, {{"NomCamp", QStringLiteral("cognoms")}});
    gim(1, {{"cognoms", QStringLiteral("Sis")}, {"Total", QStringLiteral("312.000")}, {"RanTot", QStringLiteral("3")},
            {"Terra", QStringLiteral("78.000")}, {"RanTer", QStringLiteral("2")}});
    gim(2, {{"cognoms", QStringLiteral("Vuit")}, {"Total", QStringLiteral("416.000")}, {"RanTot", QStringLiteral("2")},
            {"Terra", QStringLiteral("104.000")}, {"RanTer", QStringLiteral("1")}});
    // Vint leads all-around with 1100.000 but is last on floor with 9.500, so the two printouts
    // must each follow their own column.
    gim(3, {{"cognoms", QStringLiteral("Vint")}, {"Total", QStringLiteral("1100.000")}, {"RanTot", QStringLiteral("1")},
            {"Terra", QStringLiteral("09.500")}, {"RanTer", QStringLiteral("3")}});
    RankingOptions o;
    // It is this option that marks the run as a query; the job itself is built like that of a
    // competition.
    o.query = true;
    RecordingCanvas individual;
    PrintJob i = rankingJob(individual, QStringLiteral("FormatIndividual"), QStringLiteral("CosIndividual"),
                            {BaseCondition::Total, {}});
    IMPRMIRCLASINDIVIDUAL(i, o);
    EXPECT_EQ(individual.textValues(), test::L({"Vint", "Vuit", "Sis"}));
    RecordingCanvas apparatus;
    PrintJob a = rankingJob(apparatus, QStringLiteral("FormatAparells"), QStringLiteral("CosAparells"),
                            {BaseCondition::Total, {}});
    a.choices.apparatus = {false, false, false, false, true, false}; // floor
    IMPRIMIRCLASAPARELLS(a, o);
    EXPECT_EQ(apparatus.textValues(), test::L({"Vuit", "Sis", "Vint"}));
}

// Everything that could print a mark is present: QTer is 1, and both the choice and the option for
// marks are set. The query option must still suppress it, so the place 1 is the one text on the
// canvas.
TEST_F(RankingPrintouts, AQueryPrintsNoMarksAndNothingForTheAddedApparatus)
{
    settings(QStringLiteral("FormatAparells"), 1, {{"TotalLinies", 40}, {"PosicioPaper", QStringLiteral("Vertical")}});
    element(QStringLiteral("CosAparells"), 1, {{"NomCamp", QStringLiteral("$Classificacio")}});
    gim(1, {{"cognoms", QStringLiteral("A")}, {"Total", QStringLiteral(" 50.000")}, {"Terra", QStringLiteral("13.000")},
            {"QTer", 1}, {"ApaAfaT", QStringLiteral("12.000")}});
    RecordingCanvas canvas;
    PrintJob j = rankingJob(canvas, QStringLiteral("FormatAparells"), QStringLiteral("CosAparells"), {BaseCondition::Total, {}});
    // The last two buttons are the floor and the added apparatus. The gymnast has a score on both,
    // so a ranking printed for the second would add another text.
    j.choices.apparatus = {false, false, false, false, true, true};
    j.choices.ChQ = true;
    RankingOptions o;
    o.query = true;
    o.qualification = true;
    o.addedApparatus = 2;
    IMPRIMIRCLASAPARELLS(j, o);
    EXPECT_EQ(canvas.textValues(), test::L({"1"}));
}

// The apparatus rankings of a query file, which keeps one vault score and the points of its
// criteria beside the scores.
class QueryApparatusRankings : public RankingPrintouts {
protected:
    // The base SetUp comes first, as it prepares the format tables and the state that the query
    // layout below relies on.
    void SetUp() override
    {
        RankingPrintouts::SetUp();
        createDatabase(DatabaseKind::Query, path(QStringLiteral("query.mdb")));
        query = Database::open(path(QStringLiteral("query.mdb")));
        // The table is emptied so that the row inserted next is the one that firstRow() finds in
        // queryJob().
        query->exec(QStringLiteral("DELETE FROM Dades"));
        insert(*query, QStringLiteral("Dades"), {{"Model", QStringLiteral("CFEM")}, {"PerMin", 79}, {"PerMax", 99}});
        settings(QStringLiteral("FormatAparells"), 1, {{"TotalLinies", 40}, {"PosicioPaper", QStringLiteral("Vertical")}});
        // The seven elements stand at columns 20 to 140, and this is also the order in which the
        // texts of a row are expected: place, name, score, count, points, D and percentage.
        int col = 0;
        for (const char* code : {"$Classificacio", "cognoms", "NOTES APARELLS", "NUM NOTES", "PUNTS APARELLS",
                                 "NOTES D APARELLS", "% NOTES D APARELLS"})
            element(QStringLiteral("CosAparells"), 1, {{"NomCamp", QString::fromLatin1(code)}, {"ColumnaInicial", col += 20}});
    }
    // The query database is released before the base fixture goes, the reverse of SetUp.
    void TearDown() override
    {
        query.reset();
        RankingPrintouts::TearDown();
    }
    // Writes to the query database and not to the competition that gim() fills, so a field left
    // out of the list has no value given here.
    void gymnast(test::Camps fields) { insert(*query, QStringLiteral("Gim"), fields); }
    // Takes an ordinary ranking job and points its data at the query, with the pressed buttons as
    // argument. The database stays with the fixture, and the limits 79 and 99 come along in the
    // Dades row.
    PrintJob queryJob(RecordingCanvas& canvas, std::array<bool, 6> buttons)
    {
        PrintJob j = rankingJob(canvas, QStringLiteral("FormatAparells"), QStringLiteral("CosAparells"),
                                {BaseCondition::Total, {}});
        j.sources.data = query.get();
        j.sources.dades = query->firstRow(QStringLiteral("Dades"));
        j.choices.apparatus = buttons;
        return j;
    }
    std::unique_ptr<Database> query;
};

// Ranked by points, the list follows the points and keeps every gymnast who has points, and
// each row prints the gymnast's apparatus score, its count, points, D and percentage.
TEST_F(QueryApparatusRankings, RankedByPointsTheScoresStillPrintInPointsOrder)
{
    // A has the lower score but more points, 20 against 15, so she comes first when ranked by
    // points; by score B would lead with 14.000.
    gymnast({{"cognoms", QStringLiteral("A")}, {"Total", QStringLiteral("50.000")}, {"Barra", QStringLiteral("13.000")},
             {"PuntBar", 20}, {"NumBar", 2}, {"DBarra", QStringLiteral("5.000")}, {"PerBarra", QStringLiteral("79.5")}});
    gymnast({{"cognoms", QStringLiteral("B")}, {"Total", QStringLiteral("52.000")}, {"Barra", QStringLiteral("14.000")},
             {"PuntBar", 15}, {"NumBar", 3}, {"DBarra", QStringLiteral("5.400")}, {"PerBarra", QStringLiteral("100")}});
    // Points without a beam score of her own: the points keep her in the list.
    gymnast({{"cognoms", QStringLiteral("C")}, {"Total", QStringLiteral("40.000")}, {"PuntBar", 10}});
    // A score without points: not in a list ranked by points.
    gymnast({{"cognoms", QStringLiteral("D")}, {"Total", QStringLiteral("45.000")}, {"Barra", QStringLiteral("12.000")}});
    RankingOptions o;
    o.query = true;
    // This switches the ranking column alone: the score column still prints the beam score, as the
    // expected rows show.
    o.byPoints = true;
    RecordingCanvas canvas;
    PrintJob j = queryJob(canvas, {false, false, false, true, false, false}); // beam
    // A, B and C are counted; D is not, for want of points. C's row holds just her place, name and
    // points, because empty fields draw no text.
    EXPECT_EQ(IMPRIMIRCLASAPARELLS(j, o), 3);
    EXPECT_EQ(canvas.textValues(), test::L({"1", "A", "13.000", "2", "20", "5.000", "79.5%", "2", "B", "14.000", "3",
                                            "15", "5.400", "100%", "3", "C", "10"}));
    // 79.5 lies above the lower limit: the middle band (bold); 100 above the upper one: plain.
    for (const Drawn& d : canvas.texts()) {
        if (d.text == QLatin1String("79.5%")) {
            EXPECT_TRUE(d.style.bold && !d.style.underline);
        }
        if (d.text == QLatin1String("100%")) {
            EXPECT_FALSE(d.style.bold || d.style.underline);
        }
    }
}

// The vault final of a query ranks the query's one vault score, by scores or by points.
TEST_F(QueryApparatusRankings, TheVaultFinalRanksTheVaultScore)
{
    // The score is in TotalSalt, not in the TotalSalt2 that the vault final of a competition uses.
    // Score and points disagree on purpose: B has the higher score, A the more points.
    gymnast({{"cognoms", QStringLiteral("A")}, {"Total", QStringLiteral("50.000")}, {"TotalSalt", QStringLiteral("13.000")},
             {"PuntSal", 15}, {"NumSal", 2}});
    gymnast({{"cognoms", QStringLiteral("B")}, {"Total", QStringLiteral("52.000")}, {"TotalSalt", QStringLiteral("14.000")},
             {"PuntSal", 12}, {"NumSal", 3}});
    // The same two gymnasts are printed both ways. By scores B leads with 14.000, by points A
    // leads with 15, and each row keeps its score, count and points in the same columns.
    for (const bool byPoints : {false, true}) {
        RankingOptions o;
        o.query = true;
        o.byPoints = byPoints;
        o.globalContest = true;
        RecordingCanvas canvas;
        // The second button alone is pressed, so one ranking on one page is expected.
        PrintJob j = queryJob(canvas, {false, true, false, false, false, false}); // vault final
        EXPECT_EQ(IMPRIMIRCLASAPARELLS(j, o), 2) << byPoints;
        EXPECT_EQ(canvas.pageCount(), 1) << byPoints;
        EXPECT_EQ(canvas.textValues(), byPoints ? test::L({"1", "A", "13.000", "2", "15", "2", "B", "14.000", "3", "12"})
                                                : test::L({"1", "B", "14.000", "3", "12", "2", "A", "13.000", "2", "15"}))
            << byPoints;
    }
}

} // namespace
