// The judges' scores sheet on the recording canvas: place labels, the judges' cells of each
// apparatus from the order of passage and their shortening.

#include "common/program_state.h"
#include "printing/result_sheets.h"
#include "print_fixture.h"

using namespace kta;
using namespace kta::print;

namespace {

// Checks the judges' cells at two levels. A table of stored texts goes through judgesCell on rows
// built by hand, without a database; the fixture below then fills a small competition and prints
// whole sheets on a recording canvas. Those sheets are compared as one flat list of texts, so
// order of gymnasts, ranks, differences from the leader and omitted cells are all checked
// together.
TEST(JudgesCell, ReadAsANumberThenShortened)
{
    struct Case {
        const char* column;
        const char* stored;
        const char* expected; // "<none>": nothing printed
        // When true, a judge's stored value is taken as a deduction from D.
        bool codi2005 = false;
        const char* D = "";
    };
    // A judge's mark always shows two decimals and a third only when it is not zero: 8.700 gives
    // 8.70, 8.725 stays. A penalty loses its trailing zeros down to one decimal and gains a minus
    // behind it, while a plain 0 gets none.
    const Case cases[] = {
        {"J1Exe", "8.7", "8.70"},
        {"J1Exe", "8.700", "8.70"},
        {"J3Exe", "8.725", "8.725"},
        {"J6Exe2", "9", "0"},            // one character
        {"Panal", "00.300", "0.3-"},
        {"Panal", "0.3", "0.3-"},
        {"Panal", "0.350", "0.35-"},
        {"Panal2", "1.000", "1.0-"},
        {"Panal", "0", "0"},
        {"TotalExe", "13.2", "13.200"},  // D plus E keeps its three decimals
        {"TotalExe", "9.850", "09.850"},
        {"ExpExe", "5.400", "5.40"},
        {"ExpExe", "10.500", "10.50"},
        {"ExpExe", "9,5", "9.50"},
        {"J2Exe", "", "<none>"},
        {"J2Exe", "abc", "<none>"},
        // The older code of points stores deductions: D less the deduction.
        {"J1Exe", "1.300", "8.70", true, "10.000"},
        {"ExpExe", "10.000", "10", true, "10.000"},
        {"J1Exe", "0", "0", true, "10.000"},
    };
    for (const Case& c : cases) {
        const QString column = QString::fromLatin1(c.column);
        QStringList names{column.toUpper(), QStringLiteral("EXPEXE"), QStringLiteral("EXPEXE2")};
        // An empty stored text becomes a null value, as a column never filled in would be.
        QVariantList values{*c.stored ? QVariant(QString::fromLatin1(c.stored)) : QVariant(), QString::fromLatin1(c.D),
                            QString::fromLatin1(c.D)};
        // Here the column under test is itself EXPEXE, so the D entry of the same name is dropped;
        // otherwise the row would hold two values under one name.
        if (column.compare(QLatin1String("ExpExe"), Qt::CaseInsensitive) == 0) {
            names.removeAt(1);
            values.removeAt(1);
        }
        const auto cell = judgesCell(column, Row(names, values), c.codi2005);
        EXPECT_EQ(cell.value_or(QStringLiteral("<none>")), QString::fromLatin1(c.expected)) << c.column << " " << c.stored;
    }
    // A column the row does not have gives no cell at all, just as a null one does.
    EXPECT_FALSE(judgesCell(QStringLiteral("J1Exe"), Row({QStringLiteral("EXPEXE")}, {QStringLiteral("5")}), false));
}

class JudgesPrintout : public test::PrintFixture {
protected:
    void SetUp() override
    {
        PrintFixture::SetUp();
        resetState();
        state().IdiomaActual = 1;
        settings(QStringLiteral("FormatJutgesses"), 1, {{"TotalLinies", 40}, {"LiniaInicial", 30}});
        int col = 0;
        // The prefix before the slash picks the apparatus whose passage row supplies the cell:
        // $1/J1Exe reads the row with Aparell 1, $4/Panal the one with Aparell 4. The columns
        // start at 20, 40 and so on up to 120.
        for (const char* code : {"RanTot", "cognoms", "Total", "$Diferencial", "$1/J1Exe", "$4/Panal"})
            element(QStringLiteral("CosJutgesses"), 1, {{"NomCamp", QString::fromLatin1(code)}, {"ColumnaInicial", col += 20}});
        gim(1, {{"cognoms", QStringLiteral("Zoe")}, {"Total", QStringLiteral(" 50.000")}, {"RanTot", QStringLiteral("1")}});
        // Berta and Carla share a total but are stored with ranks 2 and 3, which lets the tests
        // tell a computed rank from the stored one.
        gim(2, {{"cognoms", QStringLiteral("Berta")}, {"Total", QStringLiteral(" 48.000")}, {"RanTot", QStringLiteral("2")}});
        gim(3, {{"cognoms", QStringLiteral("Carla")}, {"Total", QStringLiteral(" 48.000")}, {"RanTot", QStringLiteral("3")}});
        gim(4, {{"cognoms", QStringLiteral("Dana")}, {"Total", QStringLiteral(" 47.000")}, {"RanTot", QStringLiteral("4")}});
        gim(5, {{"cognoms", QStringLiteral("Eva")}}); // no total: not on the sheet
        // Berta has no order-of-passage row at all; Carla none on floor.
        rot(1, 1, {{"J1EXE", QStringLiteral("8.7")}});
        rot(1, 4, {{"PANAL", QStringLiteral("00.300")}});
        rot(3, 1, {{"J1EXE", QStringLiteral("8.725")}});
        rot(4, 4, {{"PANAL", QStringLiteral("0")}});
    }
    void TearDown() override
    {
        resetState();
        PrintFixture::TearDown();
    }
    // Adds one order-of-passage row for a gymnast and an apparatus, then fills in the given
    // fields.
    void rot(int num, int apparatus, test::Camps fields)
    {
        insert(*compe, QStringLiteral("Rot"), {{"Num", num}, {"Aparell", apparatus}});
        // Each field is written to the row with the highest rowid, the one just inserted, so
        // nothing else may be added to Rot in between.
        for (const auto& [name, value] : fields)
            compe->exec(QStringLiteral("UPDATE Rot SET ") + Database::quoted(QString::fromLatin1(name)) +
                            QStringLiteral(" = ? WHERE rowid = (SELECT MAX(rowid) FROM Rot)"),
                        {value});
    }
    // Order 0 prints by ranking and 1 alphabetically.
    PrintJob judgesJob(RecordingCanvas& canvas, int order = 0)
    {
        PrintJob j = job(canvas, QStringLiteral("FormatJutgesses"), QStringLiteral("CosJutgesses"), 1, 0, 0,
                         PrintTab::Rankings);
        // All categories are taken, but the Total condition leaves out Eva, who has none.
        j.selection = CrearFiltreSeleccio(QStringLiteral("(Totes)"), QStringLiteral("(Tots)"), {},
                                          {BaseCondition::Total, {}}, 1);
        j.choices.ordreIndex = order;
        return j;
    }
};

TEST_F(JudgesPrintout, RankingOrderLabelsAndAGymnastWithoutPassageRowsInTheMiddle)
{
    RecordingCanvas canvas;
    PrintJob j = judgesJob(canvas);
    EXPECT_EQ(IMPRIMIRNOTESJUTGESSES(j, {}), 4);
    // A missing cell records no text, so the rows differ in length: six texts for Zoe, four for
    // Berta, five each for Carla and Dana. Without tie-breaks equal totals share rank 2 and Dana
    // follows as 4; the difference is taken from Zoe's total, 50.000 less 48.000 giving 2.000-.
    EXPECT_EQ(canvas.textValues(), test::L({"1", "Zoe", "50.000", "0", "8.70", "0.3-",
                                            "2", "Berta", "48.000", "2.000-",
                                            "2", "Carla", "48.000", "2.000-", "8.725",
                                            "4", "Dana", "47.000", "3.000-", "0"}));
    EXPECT_EQ(j.choices.labels[2], QStringLiteral("El total de gimnastes és : 4"));
    // With tie-breaks the stored ranks 2 and 3 split the tie.
    RecordingCanvas broken;
    PrintJob k = judgesJob(broken);
    JudgesPrintOptions o;
    o.tieBreaks = true;
    IMPRIMIRNOTESJUTGESSES(k, o);
    // Index 10 is Carla's rank: Zoe's six texts and Berta's four come before it.
    EXPECT_EQ(broken.textValues()[10], QStringLiteral("3"));
}

TEST_F(JudgesPrintout, AlphabeticalOrderPrintsTheStoredRankAndStillMeasuresFromTheLeader)
{
    RecordingCanvas canvas;
    PrintJob j = judgesJob(canvas, 1);
    IMPRIMIRNOTESJUTGESSES(j, {});
    // Carla shows her stored 3 here, not the shared 2. Zoe is printed last, yet the rows before
    // hers already carry their distance from her 50.000.
    EXPECT_EQ(canvas.textValues(), test::L({"2", "Berta", "48.000", "2.000-",
                                            "3", "Carla", "48.000", "2.000-", "8.725",
                                            "4", "Dana", "47.000", "3.000-", "0",
                                            "1", "Zoe", "50.000", "0", "8.70", "0.3-"}));
}

TEST_F(JudgesPrintout, AnEmptySelectionPrintsNothing)
{
    RecordingCanvas canvas;
    PrintJob j = judgesJob(canvas);
    // No gymnast of the fixture is given this category, so the selection matches nobody.
    j.selection = CrearFiltreSeleccio(QStringLiteral("Benjamí"), QStringLiteral("(Tots)"), {}, {BaseCondition::Total, {}}, 1);
    EXPECT_EQ(IMPRIMIRNOTESJUTGESSES(j, {}), 0);
    EXPECT_EQ(canvas.pageCount(), 0);
    EXPECT_FALSE(j.state.HiHaPagines);
}

} // namespace
