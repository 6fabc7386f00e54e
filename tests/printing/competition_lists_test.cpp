// The printouts of the competition's lists: gymnasts (all or the organizer's selection, a page
// per category), withdrawals, teams, coaches, judges as a list and as panel sheets, groups and
// team penalties.

#include "common/program_state.h"
#include "printing/competition_lists.h"
#include "printing/print_plan.h"
#include "print_fixture.h"

using namespace kta;
using namespace kta::print;

namespace {

// Format tables of the gymnast list, used by the tests that print through IMPRIMIRCOMPEGIMNASTES.
// The pattern is the same for the other lists: listFormat() writes a format whose page part prints
// $nBaixes, rows go into the competition's table, and the list's function draws them on a
// RecordingCanvas. The texts are then compared in drawing order, the count first. Most tests call
// the list function directly; the page per category goes through planPrint() and executePlan().
const QString GimPage = QStringLiteral("FormatLlistatGim");
const QString GimBody = QStringLiteral("CosLlistatGim");

class CompetitionLists : public test::PrintFixture {
protected:
    using Camps = test::Camps;
    // A list format of a kind: "$nBaixes" on the page part, the body codes one per column.
    void listFormat(const QString& page, const QString& body, const QStringList& codes, test::Camps settingsFields = {})
    {
        // The common settings are inserted first and the caller's fields then overwrite them in
        // that same row, found by its Tipus. Field names go into the SQL quoted, values are bound.
        settings(page, 1, {{"TotalLinies", 40}, {"LiniaInicial", 30}});
        for (const auto& [name, value] : settingsFields)
            formats->exec(QStringLiteral("UPDATE ") + Database::quoted(page) + QStringLiteral(" SET ") +
                              Database::quoted(QString::fromLatin1(name)) + QStringLiteral(" = ? WHERE \"Tipus\" = '999999'"),
                          {value});
        // This is the first text of a printed page, so expected lists begin with a number: a count
        // for gymnasts and withdrawals, "0" for the other lists tested here.
        element(page, 1, {{"NomCamp", QStringLiteral("$nBaixes")}, {"LiniaInicial", 5}});
        double column = 0;
        for (const QString& code : codes) {
            element(body, 1, {{"NomCamp", code}, {"ColumnaInicial", column}, {"LiniaFinal", 40}});
            column += 45;
        }
    }
    // Unlike gim(), which numbers its gymnasts, this writes the given fields as they are into any
    // table of the competition.
    void named(const QString& table, Camps fields) { insert(*compe, table, fields); }
};

TEST_F(CompetitionLists, SelectionPrintsTheGymnastsFoundAndCountsEveryPickedRow)
{
    listFormat(GimPage, GimBody, {QStringLiteral("cognoms")});
    gim(1, {{"cognoms", QStringLiteral("Abril")}, {"Licencia", 11}});
    gim(2, {{"cognoms", QStringLiteral("Bosch")}, {"Licencia", 12}});
    gim(3, {{"cognoms", QStringLiteral("Costa")}, {"Licencia", 13}});
    // The picks are out of list order, and the last one matches no gymnast.
    const std::vector<PickedGymnast> picked{{QStringLiteral("Costa"), QStringLiteral("13")},
                                            {QStringLiteral("Abril"), QStringLiteral("11")},
                                            {QStringLiteral("Nobody"), QStringLiteral("99")}};
    RecordingCanvas selection;
    PrintJob j = job(selection, GimPage, GimBody);
    // Two numbers differ on purpose: the function returns the 2 gymnasts printed, while the page
    // shows the 3 rows picked.
    EXPECT_EQ(IMPRIMIRCOMPEGIMNASTES(j, 0, picked), 2);
    // The count is the rows picked; the gymnasts print in the list's order.
    EXPECT_EQ(selection.textValues(), test::L({"3", "Abril", "Costa"}));

    RecordingCanvas all;
    PrintJob k = job(all, GimPage, GimBody);
    // No selection at all means the whole list, and the count is then the number of gymnasts.
    EXPECT_EQ(IMPRIMIRCOMPEGIMNASTES(k, 0, std::nullopt), 3);
    EXPECT_EQ(all.textValues(), test::L({"3", "Abril", "Bosch", "Costa"}));
}

TEST_F(CompetitionLists, GymnastsWithoutLicenceArePickedByNameTheOthersByLicence)
{
    // The Dorsal column tells apart the gymnasts who share a surname.
    listFormat(GimPage, GimBody, {QStringLiteral("cognoms"), QStringLiteral("Dorsal")});
    // A null licence and a licence of 0 both count as having none; the first case below expects
    // the two gymnasts from one pick by name.
    gim(1, {{"cognoms", QStringLiteral("Puig")}, {"Licencia", QVariant()}});
    gim(2, {{"cognoms", QStringLiteral("Puig")}, {"Licencia", 0}});
    gim(3, {{"cognoms", QStringLiteral("Vila")}, {"Licencia", 5}});
    gim(4, {{"cognoms", QStringLiteral("Vila")}, {"Licencia", 6}});
    // Each case is one picked row and the texts it must give. The leading "1" counts picks, not
    // gymnasts: picking Puig without a licence prints two rows under a count of 1.
    const struct {
        PickedGymnast pick;
        QStringList printed;
    } cases[] = {
        {{QStringLiteral("Puig"), QString()}, test::L({"1", "Puig", "1", "Puig", "2"})},
        {{QStringLiteral("Vila"), QStringLiteral("6")}, test::L({"1", "Vila", "4"})},
        // A licence picks its gymnast whatever the name the row showed.
        {{QStringLiteral("Other"), QStringLiteral("5")}, test::L({"1", "Vila", "3"})},
    };
    for (const auto& c : cases) {
        RecordingCanvas canvas;
        PrintJob j = job(canvas, GimPage, GimBody);
        IMPRIMIRCOMPEGIMNASTES(j, 5, std::vector<PickedGymnast>{c.pick});
        EXPECT_EQ(canvas.textValues(), c.printed) << c.pick.name.toStdString();
    }
}

TEST_F(CompetitionLists, PagePerCategoryPrintsEachCategoryWithItsOwnCount)
{
    listFormat(GimPage, GimBody, {QStringLiteral("cognoms")});
    gim(1, {{"cognoms", QStringLiteral("Ana")}, {"Categoria", QStringLiteral("Infantil")}});
    gim(2, {{"cognoms", QStringLiteral("Bet")}, {"Categoria", QStringLiteral("Aleví")}});
    gim(3, {{"cognoms", QStringLiteral("Cai")}, {"Categoria", QStringLiteral("Infantil")}});
    // The program's state is shared between tests, so it is reset before a plan is made.
    resetState();
    PlanChoices pc;
    // pc holds what the window would offer the planner, c what the printing itself needs. Tab and
    // sort entry are given in both and must agree, and the list kind must match the member handed
    // to executePlan().
    pc.tab = PrintTab::CompetitionLists;
    pc.listKind = ListGymnasts;
    pc.sortEntry = 4;
    pc.ChGrupEnabled = pc.ChGrup = true;
    // One run is planned per selected category, in this order, so Aleví takes page 1 although an
    // Infantil gymnast was entered first.
    pc.pickerSelected = test::L({"Aleví", "Infantil"});
    PrintChoices c;
    c.tab = PrintTab::CompetitionLists;
    c.TipusFormat = GimPage;
    c.TipusCos = GimBody;
    c.body = QStringLiteral("1");
    c.ordreIndex = 4;
    const PrintPlan plan = planPrint(pc, *book, c, compe.get());
    ASSERT_EQ(plan.runs.size(), 2u);
    PrintSources s;
    s.data = compe.get();
    RecordingTarget target;
    executePlan(plan, c, s, *book, target, competitionListMember(ListGymnasts), {});
    // Both runs draw into the same document; a new category starts a new page, not a new document.
    ASSERT_EQ(target.documents.size(), 1u);
    const RecordingCanvas& doc = *target.documents[0];
    ASSERT_EQ(doc.pageCount(), 2);
    EXPECT_EQ(doc.textValues(1), test::L({"1", "Bet"}));
    // The count belongs to the category on the page: 2 for Infantil, not the 3 gymnasts of the
    // competition.
    EXPECT_EQ(doc.textValues(2), test::L({"2", "Ana", "Cai"}));
}

TEST_F(CompetitionLists, BirthYearAndBirthDateOrder)
{
    listFormat(GimPage, GimBody, {QStringLiteral("cognoms"), QStringLiteral("$Any"), QStringLiteral("$NoEquip")});
    gim(1, {{"cognoms", QStringLiteral("Alba")}, {"Dataneix", QStringLiteral("12/03/2011")}, {"NoEquip", 1}});
    // The dates are chosen so that text order and date order differ. As text, "2010-05-30" would
    // come after "12/03/2011" and put Dina last; by date she stands between Berta and Alba.
    gim(2, {{"cognoms", QStringLiteral("Berta")}, {"Dataneix", QStringLiteral("01/12/2009")}});
    gim(3, {{"cognoms", QStringLiteral("Clara")}, {"Dataneix", QVariant()}});
    gim(4, {{"cognoms", QStringLiteral("Dina")}, {"Dataneix", QStringLiteral("2010-05-30")}});
    RecordingCanvas canvas;
    PrintJob j = job(canvas, GimPage, GimBody);
    IMPRIMIRCOMPEGIMNASTES(j, 1, std::nullopt);
    // By date, not by the text of the date; no date first and no year printed for it.
    EXPECT_EQ(canvas.textValues(),
              test::L({"4", "Clara", "Berta", "2009", "Dina", "2010", "Alba", "2011", "No equip"}));

    // The year is found in day-first and year-first dates, with or without a time behind; empty
    // and blank texts give an empty year.
    const struct {
        const char* stored;
        const char* year;
    } years[] = {{"12/03/2010", "2010"}, {"2009-05-01", "2009"}, {"2008-05-01T00:00:00", "2008"}, {"", ""}, {"   ", ""}};
    for (const auto& y : years)
        EXPECT_EQ(birthYear(QString::fromLatin1(y.stored)), QString::fromLatin1(y.year)) << y.stored;
}

TEST_F(CompetitionLists, WithdrawalsFollowTheListConditionAndCountTheirRows)
{
    const QString page = QStringLiteral("FormatLlistatBaixes"), body = QStringLiteral("CosLlistatBaixes");
    listFormat(page, body, {QStringLiteral("cognoms"), QStringLiteral("club")});
    named(QStringLiteral("Baixes"), {{"cognoms", QStringLiteral("Zoe")}, {"club", QStringLiteral("B")}, {"dorsal", 1}});
    named(QStringLiteral("Baixes"), {{"cognoms", QStringLiteral("Ada")}, {"club", QStringLiteral("A")}, {"dorsal", 2}});
    // A withdrawal with an empty surname is neither printed nor counted, so three rows give 2.
    named(QStringLiteral("Baixes"), {{"cognoms", QStringLiteral("")}, {"club", QStringLiteral("A")}, {"dorsal", 3}});
    RecordingCanvas canvas;
    PrintJob j = job(canvas, page, body);
    EXPECT_EQ(IMPRIMIRCOMPEBAIXES(j, 0), 2);
    EXPECT_EQ(canvas.textValues(), test::L({"2", "Ada", "A", "Zoe", "B"}));
    RecordingCanvas clubB;
    PrintJob k = job(clubB, page, body);
    // The condition carries its SQL and the values for its question marks together, one value per
    // mark. It repeats the surname test along with the club. The count on the page follows it: 1
    // instead of 2.
    k.listCondition = {QStringLiteral("\"cognoms\" IS NOT NULL AND \"cognoms\" <> '' AND \"Club\" = ?"), {QStringLiteral("B")}};
    IMPRIMIRCOMPEBAIXES(k, 3);
    EXPECT_EQ(clubB.textValues(), test::L({"1", "Zoe", "B"}));
}

TEST_F(CompetitionLists, TeamsArePairsOfClubAndFederation)
{
    const QString page = QStringLiteral("FormatLlistatEquip"), body = QStringLiteral("CosLlistatEquip");
    listFormat(page, body, {QStringLiteral("Club"), QStringLiteral("Fed")});
    // Five gymnasts make three teams: Mar with CAT twice is one, Mar with AND another, and the two
    // without a club but with ESP the third.
    gim(1, {{"Club", QStringLiteral("Mar")}, {"Fed", QStringLiteral("CAT")}});
    gim(2, {{"Club", QStringLiteral("Mar")}, {"Fed", QStringLiteral("AND")}});
    gim(3, {{"Club", QStringLiteral("Mar")}, {"Fed", QStringLiteral("CAT")}});
    gim(4, {{"Club", QVariant()}, {"Fed", QStringLiteral("ESP")}});
    gim(5, {{"Club", QVariant()}, {"Fed", QStringLiteral("ESP")}});
    RecordingCanvas canvas;
    PrintJob j = job(canvas, page, body);
    // The club without name is one row, with its club column empty.
    EXPECT_EQ(IMPRIMIRCOMPEEQUIPS(j, 1), 3);
    // The missing club draws no text, so the last row leaves just "ESP" in the list.
    EXPECT_EQ(canvas.textValues(), test::L({"0", "Mar", "AND", "Mar", "CAT", "ESP"}));
}

TEST_F(CompetitionLists, CoachesByTheirSortEntries)
{
    const QString page = QStringLiteral("FormatLlistatEntrena"), body = QStringLiteral("CosLlistatEntrena");
    listFormat(page, body, {QStringLiteral("Entrenador")});
    // Licences 9 and 10 show whether numbers are sorted as numbers: as text, "10" would come
    // before "9" and put Aina first.
    named(QStringLiteral("Entrenador"), {{"Entrenador", QStringLiteral("Bruna")}, {"Equip", QStringLiteral("A")}, {"Licencia", 9}, {"Federacio", QStringLiteral("Zeta")}});
    named(QStringLiteral("Entrenador"), {{"Entrenador", QStringLiteral("Aina")}, {"Equip", QStringLiteral("B")}, {"Licencia", 10}, {"Federacio", QStringLiteral("Alfa")}});
    // A row without a coach's name must not appear under any of the sort entries tried.
    named(QStringLiteral("Entrenador"), {{"Entrenador", QVariant()}, {"Equip", QStringLiteral("A")}});
    // Each pair is a sort entry and the names in the order it must give. Entry 0 follows the name
    // and entry 3 the federation, where Alfa comes before Zeta; entries 1 and 2 put Bruna first,
    // in line with both her team and her licence.
    const std::pair<int, QStringList> cases[] = {
        {0, test::L({"Aina", "Bruna"})}, {1, test::L({"Bruna", "Aina"})}, {2, test::L({"Bruna", "Aina"})}, {3, test::L({"Aina", "Bruna"})}};
    for (const auto& [sort, names] : cases) {
        RecordingCanvas canvas;
        PrintJob j = job(canvas, page, body);
        IMPRIMIRCOMPEENTRENADORS(j, sort);
        EXPECT_EQ(canvas.textValues(), QStringList{QStringLiteral("0")} + names) << sort;
    }
}

TEST_F(CompetitionLists, GroupsLeaveOutTheNoGroupRow)
{
    const QString page = QStringLiteral("FormatLlistatGrup"), body = QStringLiteral("CosLlistatGrup");
    listFormat(page, body, {QStringLiteral("Grup")});
    named(QStringLiteral("Grups"), {{"Grup", QStringLiteral("(Cap)")}});
    RecordingCanvas none;
    PrintJob j = job(none, page, body);
    // The name of the row to leave out is passed in by the caller. With nothing else in the table
    // no page is opened, so the count on the page part doesn't print either.
    EXPECT_EQ(IMPRIMIRCOMPEGRUPS(j, QStringLiteral("(Cap)")), 0);
    EXPECT_EQ(none.pageCount(), 0);
    // "B" is entered before "a" and must print after it: the sort ignores both the order of entry
    // and the case.
    named(QStringLiteral("Grups"), {{"Grup", QStringLiteral("B")}});
    named(QStringLiteral("Grups"), {{"Grup", QStringLiteral("a")}});
    RecordingCanvas two;
    PrintJob k = job(two, page, body);
    EXPECT_EQ(IMPRIMIRCOMPEGRUPS(k, QStringLiteral("(Cap)")), 2);
    EXPECT_EQ(two.textValues(), test::L({"0", "a", "B"}));
}

TEST_F(CompetitionLists, PenaltyTextsOfSixCharactersLoseALeadingZero)
{
    // Both the length and the first character decide. "00.300" has six characters and a leading
    // zero, so it loses one; "10.000" has six but starts with 1, and "0.500" has five, so both
    // stay.
    const struct {
        const char* stored;
        const char* printed;
    } cases[] = {{"00.300", "0.300"}, {"01.000", "1.000"}, {"10.000", "10.000"}, {"0.500", "0.500"}, {"0", "0"}};
    for (const auto& c : cases)
        EXPECT_EQ(penaltyValueText(QString::fromLatin1(c.stored)), QString::fromLatin1(c.printed)) << c.stored;

    const QString page = QStringLiteral("FormatLlistatPenal"), body = QStringLiteral("CosLlistatPenal");
    listFormat(page, body, {QStringLiteral("Club"), QStringLiteral("VarPen"), QStringLiteral("$Flags")});
    // The fixed text has six characters and begins with a zero, so it is shortened as well and
    // prints as "-pen.": on this list the rule reaches beyond the penalty column.
    element(body, 1, {{"NomCamp", QStringLiteral("TEXT")}, {"Titol", QStringLiteral("0-pen.")}, {"ColumnaInicial", 150}});
    // The codes are entered out of order, so sorting by code and sorting by club give opposite
    // results.
    named(QStringLiteral("PenEquip"), {{"NumPen", QStringLiteral("2")}, {"Club", QStringLiteral("Alfa")}, {"VarPen", QStringLiteral("00.300")}});
    named(QStringLiteral("PenEquip"), {{"NumPen", QStringLiteral("1")}, {"Club", QStringLiteral("Beta")}, {"VarPen", QStringLiteral("10.000")}});
    // A penalty without a club is left out, which makes the returned count 2.
    named(QStringLiteral("PenEquip"), {{"NumPen", QStringLiteral("3")}, {"Club", QStringLiteral("")}, {"VarPen", QStringLiteral("01.000")}});
    RecordingCanvas byCode;
    PrintJob j = job(byCode, page, body);
    EXPECT_EQ(IMPRIMIRCOMPEPENAL(j, 0), 2);
    EXPECT_EQ(byCode.textValues(), test::L({"0", "Beta", "10.000", "-pen.", "Alfa", "0.300", "-pen."}));
    // The $Flags column in this format must not draw any picture.
    EXPECT_TRUE(byCode.pictures().empty());
    RecordingCanvas byClub;
    PrintJob k = job(byClub, page, body);
    IMPRIMIRCOMPEPENAL(k, 1);
    EXPECT_EQ(byClub.textValues(), test::L({"0", "Alfa", "0.300", "-pen.", "Beta", "10.000", "-pen."}));
}

// Adds to the list fixture what judges need: rows of the Jutges table, and body elements whose
// code names a place on the panel. The same function prints both forms, a list with one row per
// judge and a sheet with fixed places.
class JudgesListPrintout : public CompetitionLists {
protected:
    const QString page = QStringLiteral("FormatLlistatJut");
    const QString body = QStringLiteral("CosLlistatJut");
    // Names and clubs are read as UTF-8 so that accents survive. Without a club argument the field
    // is stored as empty text, not null.
    void judge(const char* name, int apparatus, const char* position, const char* club = "")
    {
        named(QStringLiteral("Jutges"), {{"Nom", QString::fromUtf8(name)}, {"NumAparell", apparatus},
                                         {"NumJut", QString::fromLatin1(position)}, {"Club", QString::fromUtf8(club)}});
    }
    // On a panel sheet the element's own line and column set the judge's place, counted from the
    // body origin.
    void panelElement(const char* code, double line, double column)
    {
        element(body, 1, {{"NomCamp", QString::fromLatin1(code)}, {"LiniaInicial", line}, {"ColumnaInicial", column},
                          {"LiniaFinal", 40}});
    }
    // Returns the first text that matches exactly, or null if it wasn't drawn, so callers must
    // check the pointer before using it.
    const Drawn* drawnText(const RecordingCanvas& canvas, const char* text)
    {
        for (const Drawn& d : canvas.drawn())
            if (d.kind == Drawn::Text && d.text == QString::fromUtf8(text))
                return &d;
        return nullptr;
    }
};

TEST_F(JudgesListPrintout, ListByApparatusThenPositionThenName)
{
    listFormat(page, body, {QStringLiteral("Nom"), QStringLiteral("NumJut")});
    // The judges are entered against the expected order. Pia and Ada share apparatus and position,
    // so the name decides between them; the unnamed judge is left out, giving 4.
    judge("Zoe", 4, "E-1");
    judge("Mar", 1, "E-2");
    judge("Pia", 1, "D-1");
    judge("Ada", 1, "D-1");
    judge("", 1, "D-2");
    RecordingCanvas canvas;
    PrintJob j = job(canvas, page, body);
    EXPECT_EQ(IMPRIMIRCOMPEJUTGESSES(j, 1), 4);
    EXPECT_EQ(canvas.textValues(), test::L({"0", "Ada", "D-1", "Pia", "D-1", "Mar", "E-2", "Zoe", "E-1"}));
    // A list advances one row per judge.
    EXPECT_GT(canvas.texts()[3].topLeft.y(), canvas.texts()[1].topLeft.y());
}

TEST_F(JudgesListPrintout, PanelSheetPlacesEachJudgeAtHerPlaceAndTheSecondBeamTimeJudgeAtTheTop)
{
    settings(page, 1, {{"TotalLinies", 40}, {"LiniaInicial", 30}, {"ColumnaInicial", 10}});
    panelElement("$3TEMNom", 20, 5);
    panelElement("$1D-1Nom", 50, 5);
    panelElement("$1D-1Club", 50, 60);
    judge("Ana", 3, "TEM");
    // Ana and Berta hold the same place, TEM on apparatus 3. The first is drawn lower and the
    // second at the top of the element, so that the two names don't overlap.
    judge("Berta", 3, "TEM");
    judge("Carla", 1, "D-1", "Mar");
    // No element names apparatus 2, so Dora must be missing from the sheet.
    judge("Dora", 2, "E-1");
    RecordingCanvas canvas;
    PrintJob j = job(canvas, page, body);
    j.state.DesplacamentY = 2;
    j.state.DesplacamentX = 1;
    IMPRIMIRCOMPEJUTGESSES(j, 0);
    ASSERT_EQ(canvas.pageCount(), 1); // all judges on one sheet
    EXPECT_EQ(canvas.textValues(), test::L({"Ana", "Berta", "Carla", "Mar"}));
    // The text line height isn't known beforehand, so it is worked out from Ana's position: with
    // Ana at 57 it would be 57 - 52 - 1 = 4. The range below keeps the value plausible, and
    // Carla's position is then checked with it.
    const double line = canvas.texts()[0].topLeft.y() - (30 + 20 + 2) - 1;
    EXPECT_GT(line, 2);
    EXPECT_LT(line, 8);
    const Drawn* ana = drawnText(canvas, "Ana");
    const Drawn* berta = drawnText(canvas, "Berta");
    const Drawn* carla = drawnText(canvas, "Carla");
    const Drawn* club = drawnText(canvas, "Mar");
    ASSERT_TRUE(ana && berta && carla && club);
    EXPECT_NEAR(ana->topLeft.y(), 30 + 20 + 2 + line + 1, 1e-6);
    // The second judge stands at the element's own line, 30 + 20 + 2 = 52, without the text line
    // and the 1 mm added for the first.
    EXPECT_NEAR(berta->topLeft.y(), 30 + 20 + 2, 1e-6);
    EXPECT_NEAR(carla->topLeft.y(), 30 + 50 + 2 + line + 1, 1e-6);
    // A judge's name and club are separate elements at the same line and must come out level.
    EXPECT_NEAR(club->topLeft.y(), carla->topLeft.y(), 1e-6);
    EXPECT_NEAR(carla->topLeft.x(), 10 + 5 + 1, 1e-6);
    EXPECT_NEAR(club->topLeft.x(), 10 + 60 + 1, 1e-6);
}

TEST_F(JudgesListPrintout, PanelSheetWithoutRowsPerPageGivesEveryJudgeAPage)
{
    // Zero and missing rows per page are treated alike: a first page with the page part alone,
    // then one page per judge.
    for (const QVariant& total : {QVariant(0), QVariant()}) {
        formats->exec(QStringLiteral("DELETE FROM \"FormatLlistatJut\""));
        formats->exec(QStringLiteral("DELETE FROM \"CosLlistatJut\""));
        compe->exec(QStringLiteral("DELETE FROM \"Jutges\""));
        // The format tables were emptied for this pass, so the FormatBook used before is replaced
        // by a new one.
        book = std::make_unique<FormatBook>(formats.get());
        settings(page, 1, {{"TotalLinies", total}, {"LiniaInicial", 30}});
        element(page, 1, {{"NomCamp", QStringLiteral("TEXT")}, {"Titol", QStringLiteral("Jurat")}});
        panelElement("$4D-1Nom", 10, 5);
        panelElement("$4E-1Nom", 20, 5);
        judge("Eva", 4, "D-1");
        judge("Fe", 4, "E-1");
        RecordingCanvas canvas;
        PrintJob j = job(canvas, page, body);
        IMPRIMIRCOMPEJUTGESSES(j, 0);
        ASSERT_EQ(canvas.pageCount(), 3) << total.toString().toStdString();
        EXPECT_EQ(canvas.textValues(1), test::L({"Jurat"}));
        // The sheet has places for both judges, but a page shows just the one it was opened for.
        EXPECT_EQ(canvas.textValues(2), test::L({"Jurat", "Eva"}));
        EXPECT_EQ(canvas.textValues(3), test::L({"Jurat", "Fe"}));
    }
}

TEST_F(JudgesListPrintout, PanelCodesAreReadByPosition)
{
    // After the dollar sign come one character for the apparatus, three for the position and the
    // rest for the field: "3", "TEM" and "Club".
    const auto beam = panelCode(QStringLiteral("$3TEMClub"));
    ASSERT_TRUE(beam);
    EXPECT_EQ(beam->apparatus, QLatin1Char('3'));
    EXPECT_EQ(beam->position, QStringLiteral("TEM"));
    EXPECT_EQ(beam->field, QStringLiteral("Club"));
    // A dollar sign alone doesn't make a panel code: "$Flags" has no apparatus number after it,
    // and "Nom" lacks the sign.
    EXPECT_FALSE(panelCode(QStringLiteral("$Flags")));
    EXPECT_FALSE(panelCode(QStringLiteral("Nom")));
}

} // namespace
