// The ranking options: the change check, the plan of an apply as a table of changes, and the
// apply on a competition built in the test's folder.

#include "../ranking/ranking_fixture.h"
#include "common/program_state.h"
#include "common/settings.h"
#include "common/texts.h"
#include "rankviews/ranking_options.h"
#include "ranking/rot_snapshot.h"

using namespace kta;
using kta::test::Camps;
using kta::test::L;

namespace {

RankingOptionValues base()
{
    RankingOptionValues v;
    v.contest = 1;
    v.ranquinCat = true;
    return v;
}

struct PlanCase {
    const char* what;
    std::function<void(RankingOptionValues&)> change;
    QStringList steps;
    QStringList fields;
    OptionsWindow window = OptionsWindow::Full;
    int appliedMode = 1;
    bool tableChanged = false;
};

TEST(ApplyPlan, EachOptionAloneAndSeveralTogether)
{
    const PlanCase cases[] = {
        {"nothing changed", [](auto&) {}, {}, {}},
        {"contest 1 to 5: better vault", [](auto& v) { v.contest = 5; },
         L({"Dades", "vault rule", "totals", "ranks"}), L({"Concurs"})},
        {"contest 1 to 2: same vault rule", [](auto& v) { v.contest = 2; }, L({"Dades"}), L({"Concurs"})},
        {"global contest on", [](auto& v) { v.globalConcurs = true; },
         L({"Dades", "vault first", "totals", "ranks"}), L({"GlobalConcurs"})},
        {"ranks per category", [](auto& v) { v.ranquinCat = false; }, L({"Dades", "ranks"}), L({"RanquinCat"})},
        {"tie-breaks", [](auto& v) { v.desempat = true; }, L({"Dades", "ranks"}), L({"Desempat"})},
        {"best 3 apparatus", [](auto& v) { v.selNotesIndividual = true; },
         L({"Dades", "totals", "ranks"}), L({"SelNotesIndividual"})},
        {"best N count while unticked", [](auto& v) { v.numNotesIndividual = 2; }, L({"Dades"}),
         L({"NumNotesIndividual"})},
        {"maximum D only", [](auto& v) { v.notaMaximaD = 6; }, L({"Dades"}), L({"NotaMaximaD"})},
        {"maximum E only", [](auto& v) { v.notaMaximaE = 12; }, L({"Dades"}), L({"NotaMaximaE"})},
        {"E as deduction", [](auto& v) { v.notaEDeduccio = true; }, L({"E", "Dades"}), L({"NotaEDeduccio"})},
        {"team size only", [](auto& v) { v.numGm = 6; }, L({"Dades"}), L({"NumGm"})},
        {"qualification on", [](auto& v) { v.qualificacio = true; }, L({"Dades", "finalists"}),
         L({"Qualificacio", "QInd", "QIndMax", "QIndRes", "QApa", "QApaMax", "QApaRes", "QEquip", "QAgrupar"})},
        {"a count with qualification off",
         [](auto& v) { v.qInd = 12; },
         L({"Dades"}),
         L({"Qualificacio", "QInd", "QIndMax", "QIndRes", "QApa", "QApaMax", "QApaRes", "QEquip", "QAgrupar"})},
        {"added apparatus 3 to 4", [](auto& v) { v.valorApaAfa = 4; }, L({"Dades", "totals", "ranks"}),
         L({"ValorApaAfa"})},
        {"several together: contest 6, best 2, tie-breaks, team counted",
         [](auto& v) {
             v.contest = 6;
             v.selNotesIndividual = true;
             v.numNotesIndividual = 2;
             v.desempat = true;
             v.numNt = 2;
         },
         L({"Dades", "vault rule", "totals", "ranks"}),
         L({"NumNotesIndividual", "SelNotesIndividual", "Concurs", "Desempat", "NumNt"})},
        {"contest 1 to 7, per category", [](auto& v) { v.contest = 7; },
         L({"Dades", "vault rule", "totals", "ranks"}), L({"Concurs"}), OptionsWindow::Full, 4, true},
        {"contest 7 kept, its table changed", [](auto&) {}, L({"vault rule", "totals", "ranks"}), {},
         OptionsWindow::Full, 4, true},
        {"reduced window ranks on any of its options", [](auto& v) { v.contest = 2; }, L({"Dades", "ranks"}),
         L({"Concurs"}), OptionsWindow::Reduced},
        {"reduced window, team size only", [](auto& v) { v.numPar = 3; }, L({"Dades"}), L({"NumPar"}),
         OptionsWindow::Reduced},
    };
    for (const PlanCase& c : cases) {
        RankingOptionValues inForce = base();
        inForce.valorApaAfa = c.what == QLatin1String("added apparatus 3 to 4") ? 3 : 0;
        if (c.appliedMode == 4)
            inForce.contest = QString::fromUtf8(c.what).startsWith(QLatin1String("contest 7 kept")) ? 7 : 1;
        RankingOptionValues chosen = inForce;
        c.change(chosen);
        ApplyContext ctx;
        ctx.window = c.window;
        ctx.appliedVaultMode = vaultModeOf(inForce.contest);
        ctx.contestTableChanged = c.tableChanged;
        const ApplyPlan p = planApply(inForce, chosen, ctx);
        EXPECT_EQ(p.steps(), c.steps) << c.what;
        EXPECT_EQ(p.dadesFields, c.fields) << c.what;
    }
}

TEST(ApplyPlan, SwitchingTheGlobalContestOffRecountsByTheRule)
{
    RankingOptionValues inForce = base();
    inForce.globalConcurs = true;
    RankingOptionValues chosen = inForce;
    chosen.globalConcurs = false;
    const ApplyPlan p = planApply(inForce, chosen, {});
    EXPECT_EQ(p.vault, ApplyPlan::Vault::Rule);
    EXPECT_EQ(p.modeSalt, 1);
}

TEST(ChangeCheck, ApplyIsOfferedExactlyWhenSomethingDiffers)
{
    const RankingOptionValues f = base();
    RankingOptionValues c = f;
    EXPECT_FALSE(ControlCanvi(f, c, {}));
    c.numNotesIndividual = 2; // its box is not ticked
    EXPECT_FALSE(ControlCanvi(f, c, {}));
    c.selNotesIndividual = true;
    EXPECT_TRUE(ControlCanvi(f, c, {}));
    c = f;
    c.contest = 5; // not chosen by the user: a contest shown for want of another
    EXPECT_FALSE(ControlCanvi(f, c, {}));
    EXPECT_TRUE(ControlCanvi(f, c, ChangeMarks{true, false, false, false}));
    c = f;
    EXPECT_TRUE(ControlCanvi(f, c, ChangeMarks{false, false, true, false}));
    c.desempat = true; // not held by the reduced window
    EXPECT_FALSE(ControlCanvi(f, c, {}, OptionsWindow::Reduced));
    EXPECT_TRUE(ControlCanvi(f, c, {}, OptionsWindow::Full));
}

class ApplyOptions : public test::RankingFixture {
protected:
    void SetUp() override
    {
        RankingFixture::SetUp();
        resetState();
        Texts::setLanguage(1);
    }
    void TearDown() override
    {
        resetState();
        RankingFixture::TearDown();
    }
    void apply(const RankingOptionValues& inForce, const RankingOptionValues& chosen, bool tableChanged = false)
    {
        ApplyContext ctx;
        ctx.appliedVaultMode = vaultModeOf(inForce.contest);
        ctx.contestTableChanged = tableChanged;
        executeApply(*db, planApply(inForce, chosen, ctx), inForce, chosen, false);
    }
};

TEST_F(ApplyOptions, ContestOneToFiveTakesTheBetterVaultAndRanksOnce)
{
    gim(1, {{"Categoria", "A"}, {"Salt1", "09.000"}, {"Salt2", "09.800"}, {"TotalSalt", "09.400"}, {"Total", " 09.400"}});
    gim(2, {{"Categoria", "A"}, {"Salt1", "09.600"}, {"Salt2", "09.500"}, {"TotalSalt", "09.550"}, {"Total", " 09.550"}});
    // A vault result entered without the two vault scores is not lost.
    gim(3, {{"Categoria", "A"}, {"TotalSalt", "09.100"}, {"Total", " 09.100"}});
    RankingOptionValues f = base(), c = f;
    c.contest = 5;
    apply(f, c);
    EXPECT_EQ(values("TotalSalt", {1, 2, 3}), L({"09.800", "09.600", "09.100"}));
    EXPECT_EQ(values("Total", {1, 2}), L({" 09.800", " 09.600"}));
    EXPECT_EQ(values("RanSal", {1, 2}) + values("RanTot", {1, 2}), L({"1", "2", "1", "2"}));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Concurs FROM Dades")).toInt(), 5);
}

TEST_F(ApplyOptions, GlobalContestOnPutsTheFirstVaultAndTheMean)
{
    gim(1, {{"Salt1", "09.500"}, {"Salt2", "09.000"}, {"TotalSalt", "09.250"}, {"Total", " 09.250"}});
    RankingOptionValues f = base(), c = f;
    c.globalConcurs = true;
    apply(f, c);
    EXPECT_EQ(values("TotalSalt", {1}) + values("TotalSalt2", {1}) + values("Total", {1}),
              L({"09.500", "09.250", " 09.500"}));
    EXPECT_EQ(values("RanSal2", {1}), L({"1"}));

    // Switched off again, with finalists designated: the vault final's rank and its finalist
    // mark go with it, and the vault result follows the contest's rule.
    RankingOptionValues on = c, off = c;
    on.qualificacio = true;
    apply(c, on);
    EXPECT_EQ(values("QSal2", {1}), L({"1"}));
    off.qualificacio = true;
    off.globalConcurs = false;
    apply(on, off);
    EXPECT_EQ(values("TotalSalt", {1}), L({"09.250"}));
    EXPECT_EQ(values("RanSal2", {1}) + values("QSal2", {1}), L({"<null>", "0"}));
    EXPECT_EQ(values("RanSal", {1}), L({"1"}));
}

TEST_F(ApplyOptions, EScoresBecomeDeductionsAndBack)
{
    rot(1, 1, {{"J1EXE", "8.3"}, {"J2EXE", "10.000"}, {"J3EXE", " "}, {"J1EXE2", "7.5"}, {"TOTAL", "09.000"}});
    rot(1, 2, {{"J1EXE", "9.1"}, {"J1EXE2", "7.5"}});
    EXPECT_EQ(DeduccioONota(*db, 10, false), 4);
    auto j = [&](const char* field, int aparell) {
        return db->scalar(QStringLiteral("SELECT %1 FROM Rot WHERE Aparell = ?").arg(QString::fromLatin1(field)), {aparell})
            .toString();
    };
    EXPECT_EQ(j("J1EXE", 1), QStringLiteral("01.700"));
    EXPECT_EQ(j("J2EXE", 1), QStringLiteral("0"));
    EXPECT_EQ(j("J3EXE", 1), QStringLiteral(" "));
    EXPECT_EQ(j("J1EXE2", 1), QStringLiteral("02.500"));
    EXPECT_EQ(j("J1EXE", 2), QStringLiteral("00.900"));
    EXPECT_EQ(j("J1EXE2", 2), QStringLiteral("7.5")); // second-vault fields only on vault rows
    DeduccioONota(*db, 10, false);
    EXPECT_EQ(j("J1EXE", 1), QStringLiteral("08.300"));
}

TEST_F(ApplyOptions, NothingConvertedBeforeAnyTotalAndARefusedValueConvertsNothing)
{
    rot(1, 1, {{"J1EXE", "8.3"}});
    EXPECT_EQ(DeduccioONota(*db, 10, false), 0);
    db->exec(QStringLiteral("UPDATE Rot SET TOTAL = '09.000'"));
    rot(2, 1, {{"J1EXE", "1.0"}, {"TOTAL", "09.000"}});
    // Under the older code of points a maximum of 25 gives 24, above 10: refused, nothing written.
    EXPECT_THROW(DeduccioONota(*db, 25, true), ApplyRefused);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT J1EXE FROM Rot WHERE Num = 1")).toString(), QStringLiteral("8.3"));
}

// Every kind of stored judge value, each on its own performance, turned by one run over the
// whole table: each comes out as that value alone gives it. A value repeated on other rows and
// fields is turned alike; second-vault fields only on vault rows, however the apparatus is stored.
TEST_F(ApplyOptions, EveryKindOfJudgeValueTurnsAsItsOwnValueGives)
{
    struct Case {
        QVariant stored;
        QVariant turned; // with a maximum E of 10
    };
    const QVariant null{QMetaType::fromType<QString>()};
    const std::vector<Case> cases = {
        {QStringLiteral("8.3"), QStringLiteral("01.700")},     {QStringLiteral("8,3"), QStringLiteral("01.700")},
        {QStringLiteral("08.350"), QStringLiteral("01.650")},  {QStringLiteral("9.125"), QStringLiteral("00.875")},
        {QStringLiteral("8.3333"), QStringLiteral("01.667")},  {QStringLiteral(".5"), QStringLiteral("09.500")},
        {QStringLiteral(" 09.000"), QStringLiteral("01.000")}, {QStringLiteral("7"), QStringLiteral("03.000")},
        {QStringLiteral("10"), QStringLiteral("0")},           {QStringLiteral("0"), QStringLiteral("10.000")},
        {QStringLiteral("12.5"), QStringLiteral("-02.500")}, // above the maximum: reads back as the same number
        {QStringLiteral(""), QStringLiteral("")},              {QStringLiteral("  "), QStringLiteral("  ")},
        {QStringLiteral("abc"), QStringLiteral("abc")},        {null, null},
    };
    int expected = 0;
    for (size_t i = 0; i < cases.size(); ++i) {
        const int num = static_cast<int>(i) + 1;
        // The same value on two judges of a floor row, and as the second vault of a floor row.
        rot(num, 4, {{"J1EXE", cases[i].stored}, {"J6EXE", cases[i].stored}, {"J1EXE2", cases[i].stored},
                     {"TOTAL", QStringLiteral("12.000")}});
        const bool converted = cases[i].stored != cases[i].turned;
        expected += converted ? 2 : 0;
    }
    // Vault rows whose apparatus is stored as 1, as 1.5 and as a text beginning with 1: both vaults.
    rot(100, 1, {{"J3EXE", QStringLiteral("8.3")}, {"J3EXE2", QStringLiteral("7")}});
    insert(QStringLiteral("Rot"), {{"Num", 101}, {"Aparell", 1.5}, {"J1EXE2", QStringLiteral("9.125")}});
    insert(QStringLiteral("Rot"), {{"Num", 102}, {"Aparell", QStringLiteral("1abc")}, {"J2EXE2", QStringLiteral("7")}});
    // Not vault rows: no apparatus, one just below 1, one that is a text of another number.
    insert(QStringLiteral("Rot"), {{"Num", 103}, {"J1EXE", QStringLiteral("8")}, {"J1EXE2", QStringLiteral("7")}});
    insert(QStringLiteral("Rot"), {{"Num", 104}, {"Aparell", 0.99}, {"J1EXE2", QStringLiteral("7")}});
    insert(QStringLiteral("Rot"), {{"Num", 105}, {"Aparell", QStringLiteral("2a")}, {"J1EXE2", QStringLiteral("7")}});
    expected += 5;

    EXPECT_EQ(DeduccioONota(*db, 10, false), expected);
    const auto field = [&](const char* name, int num) {
        return db->scalar(QStringLiteral("SELECT %1 FROM Rot WHERE Num = ?").arg(QString::fromLatin1(name)), {num});
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const int num = static_cast<int>(i) + 1;
        const QString what = cases[i].stored.isNull() ? QStringLiteral("Null") : cases[i].stored.toString();
        EXPECT_EQ(field("J1EXE", num).toString(), cases[i].turned.toString()) << what.toStdString();
        EXPECT_EQ(field("J1EXE", num).isNull(), cases[i].turned.isNull()) << what.toStdString();
        EXPECT_EQ(field("J6EXE", num).toString(), cases[i].turned.toString()) << what.toStdString();
        EXPECT_EQ(field("J1EXE2", num).toString(), cases[i].stored.toString()) << what.toStdString(); // no vault row
    }
    EXPECT_EQ(field("J3EXE", 100).toString() + field("J3EXE2", 100).toString() + field("J1EXE2", 101).toString() +
                  field("J2EXE2", 102).toString(),
              QStringLiteral("01.70003.00000.87503.000"));
    EXPECT_EQ(field("J1EXE", 103).toString() + field("J1EXE2", 103).toString() + field("J1EXE2", 104).toString() +
                  field("J1EXE2", 105).toString(),
              QStringLiteral("02.000777"));
    // And back: each value is again the number it was.
    DeduccioONota(*db, 10, false);
    EXPECT_EQ(field("J1EXE", 1).toString() + field("J1EXE", 11).toString() + field("J1EXE", 9).toString(),
              QStringLiteral("08.30012.50010.000"));
}

// A refused value anywhere in the table refuses the whole conversion with the score check's
// message; nothing is written, neither by the conversion nor by the rest of the apply.
TEST_F(ApplyOptions, ARefusedJudgeValueWritesNothing)
{
    rot(1, 2, {{"J1EXE", QStringLiteral("20")}, {"J2EXE", QStringLiteral("15.5")}, {"TOTAL", QStringLiteral("12.000")}});
    rot(2, 1, {{"J1EXE", QStringLiteral("21")}, {"J1EXE2", QStringLiteral("1.0")}}); // 24 under the older code: refused
    rot(3, 3, {{"J4EXE", QStringLiteral("22")}});
    rot(4, 4, {{"J1EXE", QStringLiteral("20")}});
    const auto all = [&]() {
        QStringList out;
        for (const Row& r : db->select(QStringLiteral("SELECT J1EXE, J2EXE, J4EXE, J1EXE2 FROM Rot ORDER BY Num")))
            for (const QVariant& v : r.values())
                out << (v.isNull() ? QStringLiteral("<null>") : v.toString());
        return out;
    };
    const QStringList before = all();
    try {
        DeduccioONota(*db, 25, true);
        ADD_FAILURE() << "a value above 10 was let through";
    } catch (const ApplyRefused& refused) {
        EXPECT_EQ(refused.title, 236);
        EXPECT_EQ(refused.text, Texts::get(238) + QStringLiteral("."));
    }
    EXPECT_EQ(all(), before);

    // Through the apply: the option itself is not written either.
    RankingOptionValues f = base(), c = f;
    f.notaMaximaE = 25;
    c.notaMaximaE = 25;
    c.notaEDeduccio = true;
    ApplyContext ctx;
    EXPECT_THROW(executeApply(*db, planApply(f, c, ctx), f, c, true), ApplyRefused);
    EXPECT_EQ(all(), before);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT NotaEDeduccio FROM Dades")).toInt(), 0);
}

// Each row of a number as the tie-breaks read it: every field, in their order.
QStringList describe(const RotSnapshot& s, qint64 num)
{
    const auto n = [](const std::optional<Milli>& v) { return v ? QString::number(*v) : QStringLiteral("-"); };
    QStringList out;
    for (const RotRow* r : s.rowsOf(num, CategoryFilter{}))
        out << QStringList{QString::number(r->num), QString::number(r->apparatus),
                           r->category.value_or(QStringLiteral("<none>")), QString::number(r->subdivision),
                           r->subdivisionNull ? QStringLiteral("null") : QStringLiteral("set"), r->rotation, n(r->dv),
                           n(r->tv), n(r->fv), n(r->d2v), n(r->t2v), n(r->f2v)}
                   .join(QLatin1Char('|'));
    return out;
}

// The conversion reads the order of passage for the tie-breaks on its own pass: what it hands
// over is what they would read after it, every row with a number (with or without a judge's
// value, vault or not, however its number, apparatus and category are stored) in their order.
TEST_F(ApplyOptions, TheConversionReadsTheOrderOfPassageAsItStandsAfterIt)
{
    const QVariant none{QMetaType::fromType<QString>()};
    const auto row = [&](const QVariant& num, const QVariant& apparatus, Camps more) {
        insert(QStringLiteral("Rot"), {{"Num", num}, {"Aparell", apparatus}});
        const qint64 key = db->scalar(QStringLiteral("SELECT max(%1) FROM Rot").arg(Database::rowKey())).toLongLong();
        for (const auto& [name, value] : more)
            db->exec(QStringLiteral("UPDATE Rot SET %1 = ? WHERE %2 = ?").arg(QString::fromLatin1(name), Database::rowKey()),
                     {value, key});
    };
    // Stored out of order: a number's rows apart, two rows of one apparatus, apparatus stored as
    // a text and as Null, a row without any judge's value, one without a number.
    row(5, 4, {{"Categoria", QStringLiteral("Aleví")}, {"Subdivisio", 2}, {"Rotacio", QStringLiteral("B")},
               {"EXPEXE", QStringLiteral("5.0")}, {"TOTALEXE", QStringLiteral("13.6")}, {"TOTAL", QStringLiteral("13.600")},
               {"J1EXE", QStringLiteral("8.6")}});
    row(3, 1, {{"Categoria", QStringLiteral("ALEVÍ")}, {"Subdivisio", QStringLiteral("x")}, {"Rotacio", QStringLiteral("A")},
               {"EXPEXE", QStringLiteral("4.6")}, {"TOTALEXE", QStringLiteral("13.4")}, {"TOTAL", QStringLiteral("13.400")},
               {"EXPEXE2", QStringLiteral("4.1")}, {"TOTALEXE2", QStringLiteral("13.0")}, {"TOTAL2", QStringLiteral("13.000")},
               {"J1EXE", QStringLiteral("8.8")}, {"J1EXE2", QStringLiteral("8.9")}});
    row(5, 1, {{"Categoria", QStringLiteral("aleví")}, {"J2EXE", QStringLiteral("9")}, {"TOTAL", QStringLiteral("abc")}});
    row(3, 4, {{"Categoria", QStringLiteral("Infantil")}, {"TOTAL", QStringLiteral("12.000")}, {"EXPEXE", QStringLiteral("4,5")}});
    row(5, 4, {{"Categoria", QStringLiteral("Aleví")}, {"EXPEXE", QStringLiteral("4.0")}, {"J3EXE", QStringLiteral("7.5")}});
    row(5, none, {{"J1EXE", QStringLiteral("7")}});
    row(5, QStringLiteral("1a"), {{"J1EXE2", QStringLiteral("7")}, {"TOTAL2", QStringLiteral("12.5")}});
    row(none, 2, {{"J1EXE", QStringLiteral("8.0")}, {"EXPEXE", QStringLiteral("3.0")}});
    row(7, 2, {{"Categoria", QStringLiteral(" ")}, {"J1EXE", QStringLiteral("8.0")}});
    row(QStringLiteral("7b"), 3, {{"J1EXE", QStringLiteral("8")}});
    row(2, 3, {{"Categoria", QStringLiteral("Infantil")}, {"Subdivisio", 1}, {"Rotacio", QStringLiteral("C")}});

    std::optional<RotSnapshot> turned;
    {
        Transaction tx(*db);
        EXPECT_EQ(DeduccioONota(*db, 10, false, &turned), 10);
        tx.commit();
    }
    ASSERT_TRUE(turned.has_value());
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT J1EXE || ' ' || J1EXE2 FROM Rot WHERE Num = 3 AND Aparell = 1")).toString(),
              QStringLiteral("01.200 01.100"));
    const RotSnapshot after = RotSnapshot::read(*db);
    EXPECT_EQ(describe(*turned, 5).size(), 5);
    for (qint64 num : {0, 2, 3, 5, 7})
        EXPECT_EQ(describe(*turned, num), describe(after, num)) << num;
    for (const CategoryFilter& f :
         {CategoryFilter{}, CategoryFilter{false, categoryKey(QStringLiteral("aleví"))},
          CategoryFilter{false, categoryKey(QStringLiteral("INFANTIL"))}, CategoryFilter{false, std::nullopt},
          CategoryFilter{false, categoryKey(QStringLiteral("Benjamí"))}})
        EXPECT_EQ(turned->anyRow(f), after.anyRow(f)) << (f.key ? f.key->toStdString() : std::string("<none>"));

    // Nothing performed yet: nothing is turned, and nothing handed over.
    db->exec(QStringLiteral("UPDATE Rot SET TOTAL = NULL"));
    EXPECT_EQ(DeduccioONota(*db, 10, false, &turned), 0);
    EXPECT_FALSE(turned.has_value());
}

// Without a vault final the conversion hands over only what the tie-breaks of individual ranks
// compare: every row's number, apparatus, category, D and D plus E as a full reading gives them,
// in the same order; the vault final's values and where the row was performed are left out.
TEST_F(ApplyOptions, WithoutAVaultFinalTheConversionHandsOverWhatTheTieBreaksCompare)
{
    rot(4, 4, {{"Categoria", QStringLiteral("Aleví")}, {"Subdivisio", 2}, {"Rotacio", QStringLiteral("B")},
               {"EXPEXE", QStringLiteral("5.0")}, {"TOTALEXE", QStringLiteral("13.6")}, {"TOTAL", QStringLiteral("13.600")},
               {"J1EXE", QStringLiteral("8.6")}});
    rot(2, 1, {{"Categoria", QStringLiteral("ALEVÍ")}, {"EXPEXE", QStringLiteral("4.6")}, {"TOTALEXE", QStringLiteral("13.4")},
               {"TOTAL", QStringLiteral("13.400")}, {"EXPEXE2", QStringLiteral("4.1")}, {"TOTALEXE2", QStringLiteral("13.0")},
               {"TOTAL2", QStringLiteral("13.000")}, {"J1EXE2", QStringLiteral("8.9")}});
    rot(4, 2, {{"Categoria", QStringLiteral("Aleví")}, {"EXPEXE", QStringLiteral("4,5")}}); // no judge's value
    rot(2, 3,
        {{"Categoria", QStringLiteral("Infantil")}, {"TOTALEXE", QStringLiteral("abc")}, {"J3EXE", QStringLiteral("7.5")}});
    rot(4, 1, {{"EXPEXE2", QStringLiteral("4.0")}, {"J2EXE2", QStringLiteral("7")}}); // a second row of a vault

    std::optional<RotSnapshot> turned;
    {
        Transaction tx(*db);
        EXPECT_EQ(DeduccioONota(*db, 10, false, &turned, RotSnapshot::Gatherer::Holds::WithoutVaultFinal), 4);
        tx.commit();
    }
    ASSERT_TRUE(turned.has_value());
    const RotSnapshot after = RotSnapshot::read(*db);
    // What the tie-breaks compare, row by row; and what is left out.
    const auto compared = [](const RotSnapshot& s, qint64 num) {
        const auto n = [](const std::optional<Milli>& v) { return v ? QString::number(*v) : QStringLiteral("-"); };
        QStringList out;
        for (const RotRow* r : s.rowsOf(num, CategoryFilter{}))
            out << QString::number(r->apparatus) + QLatin1Char('|') + r->category.value_or(QStringLiteral("<none>")) +
                       QLatin1Char('|') + n(r->dv) + QLatin1Char('|') + n(r->tv);
        return out;
    };
    for (qint64 num : {2, 4}) {
        EXPECT_EQ(compared(*turned, num), compared(after, num)) << num;
        for (const RotRow* r : turned->rowsOf(num, CategoryFilter{}))
            EXPECT_TRUE(!r->fv && !r->d2v && !r->t2v && !r->f2v && r->subdivisionNull && r->rotation.isEmpty()) << num;
    }
    EXPECT_EQ(compared(*turned, 4), (QStringList{QStringLiteral("1|<none>|-|-"), QStringLiteral("2|aleví|4500|-"),
                                                 QStringLiteral("4|aleví|5000|13600")}));
    for (const CategoryFilter& f : {CategoryFilter{}, CategoryFilter{false, categoryKey(QStringLiteral("infantil"))},
                                    CategoryFilter{false, std::nullopt},
                                    CategoryFilter{false, categoryKey(QStringLiteral("Benjamí"))}})
        EXPECT_EQ(turned->anyRow(f), after.anyRow(f)) << (f.key ? f.key->toStdString() : std::string("<none>"));
}

// An apply that turns the judges' values breaks the ties on the order of passage its conversion
// read: a full re-rank after it finds nothing to change. A refused value still refuses it whole.
TEST_F(ApplyOptions, AnApplyThatTurnsTheJudgesValuesBreaksTiesAsAReRankAfterIt)
{
    for (int d = 1; d <= 4; ++d)
        gim(d, {{"Categoria", "A"}, {"Terra", "13.000"}, {"Total", " 13.000"}});
    rot(1, 4, {{"Categoria", "A"}, {"EXPEXE", "5.000"}, {"TOTALEXE", "13.600"}, {"J1EXE", "8.6"}, {"TOTAL", "13.000"}}); // E 8.6, D 5.0
    rot(2, 4, {{"Categoria", "A"}, {"EXPEXE", "5.200"}, {"TOTALEXE", "13.800"}, {"J1EXE", "8.6"}, {"TOTAL", "13.000"}}); // E 8.6, D 5.2
    rot(3, 4, {{"Categoria", "A"}, {"EXPEXE", "4.900"}, {"TOTALEXE", "13.000"}, {"J1EXE", "8.1"}, {"TOTAL", "13.000"}}); // E 8.1
    rot(4, 4, {{"Categoria", "A"}, {"EXPEXE", "4.600"}, {"TOTALEXE", "13.000"}, {"J1EXE", "8.4"}, {"TOTAL", "13.000"}}); // E 8.4
    RankingOptionValues f = base(), c = f;
    c.desempat = true;
    c.notaEDeduccio = true;
    ApplyContext ctx;
    ASSERT_EQ(planApply(f, c, ctx).steps(), (QStringList{QStringLiteral("E"), QStringLiteral("Dades"), QStringLiteral("ranks")}));
    apply(f, c);
    EXPECT_EQ(values("RanTer", {1, 2, 3, 4}), L({"2", "1", "4", "3"}));
    EXPECT_EQ(values("Desempat", {1, 2, 3, 4}), L({"005.000", "005.200", "008.100", "008.400"}));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT J1EXE FROM Rot WHERE Num = 3")).toString(), QStringLiteral("01.900"));
    RankingOptions o;
    o.perCategory = true;
    o.tieBreak = true;
    EXPECT_EQ(CrearRanquinIndividual(*db, o).written, 0);

    // And back (ranked over the whole file, still with tie-breaks) under a maximum of 25 and the
    // older code, which refuses 25 less any of these values: nothing is written.
    db->exec(QStringLiteral("UPDATE gim SET RanTer = NULL"));
    RankingOptionValues back = c;
    back.notaEDeduccio = false;
    back.ranquinCat = false;
    c.notaMaximaE = back.notaMaximaE = 25;
    EXPECT_THROW(executeApply(*db, planApply(c, back, ctx), c, back, true), ApplyRefused);
    EXPECT_EQ(values("RanTer", {1, 2, 3, 4}), L({"<null>", "<null>", "<null>", "<null>"}));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT J1EXE FROM Rot WHERE Num = 3")).toString(), QStringLiteral("01.900"));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT NotaEDeduccio || RanquinCat FROM Dades")).toString(), QStringLiteral("11"));
}

// With the vault final ranked, a tie on it is broken by the better vault of the order of passage
// the conversion read: the second vault's result decides here, not the first vault's E part.
TEST_F(ApplyOptions, AnApplyThatTurnsTheJudgesValuesBreaksAVaultFinalTieOnTheSecondVault)
{
    gim(1, {{"Categoria", "A"}, {"TotalSalt2", "13.000"}});
    gim(2, {{"Categoria", "A"}, {"TotalSalt2", "13.000"}});
    rot(1, 1, {{"Categoria", "A"}, {"EXPEXE", "5.000"}, {"TOTALEXE", "13.200"}, {"TOTAL", "13.200"}, {"J1EXE", "8.2"},
               {"EXPEXE2", "4.800"}, {"TOTALEXE2", "12.800"}, {"TOTAL2", "12.800"}}); // better vault 13.2, E 8.2
    rot(2, 1, {{"Categoria", "A"}, {"EXPEXE", "5.000"}, {"TOTALEXE", "12.900"}, {"TOTAL", "12.900"}, {"J1EXE", "7.9"},
               {"EXPEXE2", "5.000"}, {"TOTALEXE2", "13.300"}, {"TOTAL2", "13.300"}}); // better vault 13.3, E 7.9
    RankingOptionValues f = base();
    f.globalConcurs = true;
    RankingOptionValues c = f;
    c.desempat = true;
    c.notaEDeduccio = true;
    ASSERT_EQ(planApply(f, c, ApplyContext{}).steps(),
              (QStringList{QStringLiteral("E"), QStringLiteral("Dades"), QStringLiteral("ranks")}));
    apply(f, c);
    EXPECT_EQ(values("RanSal2", {1, 2}), L({"2", "1"}));
    EXPECT_EQ(values("Desempat", {1, 2}), L({"013.200", "013.300"}));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT J1EXE FROM Rot WHERE Num = 2")).toString(), QStringLiteral("02.100"));
}

TEST_F(ApplyOptions, AFailedApplyLeavesTheFileAsItWas)
{
    gim(1, {{"Salt1", "09.000"}, {"Salt2", "09.800"}, {"TotalSalt", "09.400"}, {"Total", " 09.400"}, {"RanTot", "7"}});
    db->exec(QStringLiteral("CREATE TRIGGER refuse BEFORE UPDATE OF RanTot ON gim BEGIN SELECT RAISE(ABORT, 'no'); END"));
    RankingOptionValues f = base(), c = f;
    c.contest = 5;
    c.desempat = true;
    EXPECT_THROW(apply(f, c), DbError);
    EXPECT_EQ(values("TotalSalt", {1}) + values("Total", {1}) + values("RanTot", {1}), L({"09.400", " 09.400", "7"}));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Concurs FROM Dades")).toInt(), 1);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Desempat FROM Dades")).toInt(), 0);
}

TEST_F(ApplyOptions, QualificationDefaultsAndCopiesFollowTheApply)
{
    RankingOptionValues c = base();
    c.qInd = 12;
    c.qAgrupar = false;
    c.contest = 6;
    writeQualificationDefaults(c);
    EXPECT_EQ(Settings::get(QStringLiteral("Preferencies"), QStringLiteral("CbQInd")), QStringLiteral("12"));
    EXPECT_EQ(Settings::get(QStringLiteral("Preferencies"), QStringLiteral("OpFed")), QStringLiteral("0"));
    ProgramState& s = state();
    s.OpcioDesempat = true;
    c.desempat = false;
    copyToState(c, planApply(base(), c, {}), OptionsWindow::Reduced, s);
    EXPECT_EQ(s.ModeSalt, 3);
    EXPECT_TRUE(s.OpcioDesempat); // not the reduced window's
    copyToState(c, planApply(base(), c, {}), OptionsWindow::Full, s);
    EXPECT_FALSE(s.OpcioDesempat);
}

} // namespace
