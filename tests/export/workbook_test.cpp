// The workbook export as a whole: the snapshot leaves the open file as it was, the sheets
// of the ticked lists, the save with its questions, and the written file read back.

#include "app/message_box_prompter.h"
#include "common/database.h"
#include "common/program_state.h"
#include "common/settings.h"
#include "common/texts.h"
#include "export/export_window.h"
#include "export/workbook.h"
#include "export/xlsx_numbers.h"
#include "export/xlsx_writer.h"
#include "export_fixture.h"
#include "message_boxes.h"
#include "typed_ahead.h"

#include <QAbstractButton>
#include <QCheckBox>
#include <QCryptographicHash>
#include <QCursor>
#include <QFile>
#include <QProgressBar>
#include <QFileInfo>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QTimer>
#include <QWindow>
#include <QPushButton>
#include <optional>
#include <QApplication>
#include <QTest>

using namespace kta;
using namespace kta::test;

namespace {

QByteArray hashOf(const QString& file)
{
    QFile f(file);
    f.open(QIODevice::ReadOnly);
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

} // namespace

class Workbook : public ExportFixture {
protected:
    void SetUp() override
    {
        ExportFixture::SetUp();
        if (!haveUnzip())
            GTEST_SKIP() << "unzip is not installed";
        title(QStringLiteral("Trofeu"), QStringLiteral("Girona"), QStringLiteral("14/05/2026"));
        gim(1, {{"Club", QStringLiteral("=1+1")}, {"Categoria", QStringLiteral("Senior")}, {"TotalSalt", QStringLiteral("13.000")},
                {"Parale", QStringLiteral("12.000")}, {"Total", QStringLiteral(" 25.000")}, {"RanTot", QStringLiteral("1")},
                {"PenEquip", QStringLiteral("0.5")}});
        gim(2, {{"Club", QStringLiteral("=1+1")}, {"Categoria", QStringLiteral("Senior")}, {"TotalSalt", QStringLiteral("12.500")},
                {"Total", QStringLiteral(" 12.500")}, {"RanTot", QStringLiteral("2")}, {"PenEquip", QStringLiteral("0.5")}});
        db->close();
        request.file = file;
        request.lists.fill(true);
        request.team.numNt = 3;
    }
    // The program's state as the export window reads it: the fixture's competition is open.
    ProgramState& windowState()
    {
        resetState();
        ProgramState& st = state();
        st.IdiomaActual = 1;
        st.FitxerCompeticio = file;
        st.TitolCompeticio = QStringLiteral("Trofeu");
        st.OpcioNumNt = 3;
        return st;
    }
    ExportRequest request;
};

TEST_F(Workbook, TheOpenFileStaysByteIdenticalAfterAnExportWithTheTeamRanking)
{
    const QByteArray before = hashOf(file);
    const WorkbookPlan plan = planWorkbook(request);
    ASSERT_TRUE(plan.error.isEmpty()) << plan.error.toStdString();
    ASSERT_EQ(plan.sheets.size(), 9u);
    EXPECT_EQ(hashOf(file), before);
    // The team values were computed on the copy: the team row sums its counted scores.
    const SheetModel& teams = plan.sheets[ExportTeams];
    EXPECT_EQ(shown(teams, 6, 2), QStringLiteral("t:=1+1"));
    EXPECT_DOUBLE_EQ(*teams.valueAt(6, 5), 25.5);
    EXPECT_DOUBLE_EQ(*teams.valueAt(6, 10), 25.5 + 12 - 0.5);
}

TEST_F(Workbook, AWrittenWorkbookHoldsOneSheetPerListWithTypedCells)
{
    request.lists.fill(false);
    request.lists[ExportGymnasts] = true;
    request.lists[ExportTeams] = true;
    const WorkbookPlan plan = planWorkbook(request);
    const QString out = path(QStringLiteral("results.xlsx"));
    ASSERT_EQ(writeXlsx(plan.sheets, out), QString());
    EXPECT_EQ(sheetNames(out), L({"GIMNASTES", "EQUIPS"}));
    const QStringList shared = sharedStrings(out);

    const XlsxSheet gymnasts = readSheet(out, 1);
    EXPECT_EQ(gymnasts.text(QStringLiteral("C1"), shared), QStringLiteral("Trofeu"));
    EXPECT_EQ(gymnasts.cells.value(QStringLiteral("D6")).type, QStringLiteral("s")); // the club "=1+1" is text
    EXPECT_EQ(gymnasts.text(QStringLiteral("D6"), shared), QStringLiteral("=1+1"));
    EXPECT_TRUE(gymnasts.cells.value(QStringLiteral("D6")).formula.isEmpty());
    EXPECT_EQ(gymnasts.cells.value(QStringLiteral("A6")).value, QStringLiteral("1"));
    EXPECT_TRUE(gymnasts.cells.value(QStringLiteral("A6")).type.isEmpty()); // a number

    const XlsxSheet teams = readSheet(out, 2);
    EXPECT_EQ(teams.cells.value(QStringLiteral("E6")).formula, QStringLiteral("SUM(E7:E8)"));
    EXPECT_EQ(teams.cells.value(QStringLiteral("E6")).value, QStringLiteral("25.5"));
    EXPECT_EQ(teams.cells.value(QStringLiteral("I6")).value, QStringLiteral("-0.5"));
    EXPECT_EQ(teams.cells.value(QStringLiteral("J6")).formula, QStringLiteral("SUM(E6:I6)"));
    EXPECT_EQ(teams.cells.value(QStringLiteral("J6")).value, QStringLiteral("37"));
    EXPECT_EQ(teams.cells.value(QStringLiteral("E7")).value, QStringLiteral("13"));

    const QByteArray book = zipEntry(out, QStringLiteral("xl/workbook.xml"));
    EXPECT_FALSE(book.contains("activeTab=\"1\""));
}

TEST_F(Workbook, SaveAddsTheEndingAsksBeforeReplacingAndWritesBesideTheTarget)
{
    const std::vector<SheetModel> one{SheetModel(QStringLiteral("A"))};
    const std::vector<SheetModel> two{SheetModel(QStringLiteral("A")), SheetModel(QStringLiteral("B"))};
    QString saved;
    EXPECT_EQ(saveWorkbook(one, QString()), SaveResult::Cancelled);
    EXPECT_EQ(saveWorkbook(one, path(QStringLiteral("out")), &saved), SaveResult::Saved);
    EXPECT_EQ(saved, path(QStringLiteral("out.xlsx")));
    EXPECT_TRUE(prompter.asked().isEmpty());
    EXPECT_FALSE(QFileInfo::exists(workbookWorkPath(saved)));

    // The name without its ending is the same file: the question comes before it is replaced.
    prompter.script({Answer::No});
    EXPECT_EQ(saveWorkbook(two, path(QStringLiteral("out"))), SaveResult::Declined);
    ASSERT_EQ(prompter.asked().size(), 1);
    EXPECT_TRUE(prompter.asked()[0].text.contains(QStringLiteral("OUT.XLSX")));
    EXPECT_EQ(sheetNames(saved), L({"A"}));
    prompter.script({Answer::Yes});
    test::DiskSteps disk;
    EXPECT_EQ(saveWorkbook(two, path(QStringLiteral("out.xlsx"))), SaveResult::Saved);
    EXPECT_EQ(sheetNames(saved), L({"A", "B"}));
    // The new workbook reaches the disk before it takes the old one's name.
    EXPECT_TRUE(disk.replacedDurably(saved));
}

TEST_F(Workbook, AWorkbookThatCannotBeWrittenIsReportedWithRetryOrCancel)
{
    const std::vector<SheetModel> one{SheetModel(QStringLiteral("A"))};
    // A folder with something in it stands where the file goes: it cannot be replaced.
    ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("out.xlsx/inside"))));
    prompter.script({Answer::Yes, Answer::Retry, Answer::Cancel}); // Yes: replace what stands there
    EXPECT_EQ(saveWorkbook(one, path(QStringLiteral("out.xlsx"))), SaveResult::Failed);
    ASSERT_EQ(prompter.asked().size(), 3);
    EXPECT_EQ(prompter.asked()[1].kind, PromptKind::RetryCancel);
    EXPECT_TRUE(prompter.asked()[1].text.startsWith(QStringLiteral("Aquest fitxer")));
}

TEST_F(Workbook, ASnapshotThatCannotBeMadeIsAnError)
{
    request.file = path(QStringLiteral("missing.mdb"));
    const WorkbookPlan plan = planWorkbook(request);
    EXPECT_FALSE(plan.error.isEmpty());
    EXPECT_TRUE(plan.sheets.empty());
}

TEST(ExportBoxes, LoadRulesOfACompetitionAndAQuery)
{
    const ExportBoxes competition = exportBoxesOnLoad(false, 0, 0);
    for (bool t : competition.ticked)
        EXPECT_TRUE(t);
    EXPECT_FALSE(competition.secondVaultVisible);
    EXPECT_FALSE(competition.pointsOrderTicked);
    EXPECT_FALSE(competition.pointsOrderEnabled);
    EXPECT_TRUE(exportBoxesOnLoad(false, 1, 0).secondVaultVisible);

    const ExportBoxes query = exportBoxesOnLoad(true, 0, 1);
    for (int i = 0; i < ExportListCount; ++i) {
        EXPECT_EQ(query.ticked[static_cast<size_t>(i)], i >= ExportIndividual) << i;
        EXPECT_EQ(query.enabled[static_cast<size_t>(i)], i >= ExportIndividual) << i;
    }
    EXPECT_TRUE(query.pointsOrderTicked);
    EXPECT_TRUE(query.pointsOrderEnabled);
    EXPECT_FALSE(exportBoxesOnLoad(true, 0, 0).pointsOrderEnabled);

    std::array<bool, ExportListCount> none{};
    EXPECT_FALSE(exportButtonsEnabled(none));
    none[ExportApparatus] = true;
    EXPECT_TRUE(exportButtonsEnabled(none));
}

TEST_F(Workbook, TheWindowEnablesItsButtonsAndExportsTheTickedLists)
{
    Settings::set(QStringLiteral("Preferencies"), QStringLiteral("Excel"), QString());
    Exportar window(windowState());
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Exportar - [TROFEU]"));
    EXPECT_FALSE(window.ChDosSalts()->isVisibleTo(&window));
    EXPECT_FALSE(window.ChOrdre()->isEnabled());
    for (int i = 0; i < ExportListCount; ++i)
        if (i != ExportTimetable)
            window.ChExel(i)->click();
    EXPECT_TRUE(window.BtExel()->isEnabled());
    window.ChExel(ExportTimetable)->click();
    EXPECT_FALSE(window.BtExel()->isEnabled());
    EXPECT_FALSE(window.BtAcces()->isEnabled());
    window.ChExel(ExportTimetable)->click();
    EXPECT_TRUE(window.BtAcces()->isEnabled());

    const QByteArray before = hashOf(file);
    window.BtExel_Click([&] { return path(QStringLiteral("timetable")); });
    EXPECT_EQ(sheetNames(path(QStringLiteral("timetable.xlsx"))), L({"HORARI"}));
    EXPECT_EQ(Settings::get(QStringLiteral("Preferencies"), QStringLiteral("Excel")), path(QStringLiteral("timetable.xlsx")));
    EXPECT_EQ(hashOf(file), before);
    resetState();
}

// The progress bar follows the sheet at work: its maximum is the sheet's number of records and
// it moves on with every record written.
TEST_F(Workbook, TheProgressBarStepsThroughTheRecordsOfEachSheet)
{
    Settings::set(QStringLiteral("Preferencies"), QStringLiteral("Excel"), QString());
    Exportar window(windowState());
    for (int i = 0; i < ExportListCount; ++i)
        if (window.ChExel(i)->isChecked() != (i == ExportGymnasts || i == ExportCoaches))
            window.ChExel(i)->click();
    auto* bar = window.findChild<QProgressBar*>(QStringLiteral("PbExcel"));
    ASSERT_TRUE(bar);
    QStringList seen;
    QObject::connect(bar, &QProgressBar::valueChanged, &window,
                     [&](int value) { seen << QStringLiteral("%1/%2").arg(value).arg(bar->maximum()); });
    window.BtExel_Click([&] { return path(QStringLiteral("progress")); });
    // Empty at the start; two gymnasts; then a coaches' list without records (an empty bar,
    // never a busy one).
    EXPECT_EQ(seen, L({"0/1", "1/2", "2/2", "0/1"}));
    resetState();
}

// The export button hides while the sheets are written; pressed by the keys, it has the focus
// again once the workbook is saved or its dialog cancelled, so that the next key acts on it.
TEST_F(Workbook, TheExportButtonKeepsTheFocusAfterAnExport)
{
    Exportar window(windowState());
    for (int i = 0; i < ExportListCount; ++i)
        if (i != ExportTimetable)
            window.ChExel(i)->click();
    window.show();
    QApplication::setActiveWindow(&window);
    ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    for (const char* name : {"timetable", ""}) {
        SCOPED_TRACE(name);
        int asked = 0;
        window.chooseWorkbook = [&] {
            ++asked;
            return *name ? path(QString::fromLatin1(name)) : QString();
        };
        window.BtExel()->setFocus();
        QTest::keyClick(window.BtExel(), Qt::Key_Space);
        EXPECT_EQ(asked, 1);
        EXPECT_EQ(QApplication::focusWidget(), window.BtExel());
    }
    EXPECT_EQ(sheetNames(path(QStringLiteral("timetable.xlsx"))), L({"HORARI"}));
    resetState();
}

// Two teams tied with the tie-breaks off share their rank in the file, the ranking window and the
// printout: the workbook's team sheet gives them that shared rank, in every language, under a
// column headed with the teams.
TEST_F(Workbook, TiedTeamsShareTheirStoredRankOnTheTeamSheet)
{
    {
        auto d = Database::open(file);
        d->exec(QStringLiteral("DELETE FROM gim"));
        const struct {
            int dorsal;
            const char* club;
            const char* score;
        } rows[] = {{1, "CG ALFA", "13.000"}, {2, "CG BETA", "12.000"}, {3, "CG GAMMA", "12.000"}};
        for (const auto& r : rows)
            d->exec(QStringLiteral("INSERT INTO gim (Dorsal, cognoms, Club, Categoria, TotalSalt, Parale, Barra, Terra, "
                                   "Total, RanTot) VALUES (?, ?, ?, 'ALEVIN', ?, ?, ?, ?, ' 48.000', ?)"),
                    {r.dorsal, QStringLiteral("G%1").arg(r.dorsal), QString::fromLatin1(r.club),
                     QString::fromLatin1(r.score), QString::fromLatin1(r.score), QString::fromLatin1(r.score),
                     QString::fromLatin1(r.score), QString::number(r.dorsal)});
    }
    const struct {
        int language;
        const char* heading;
    } languages[] = {{1, "Equip"}, {3, "Team"}};
    for (const auto& l : languages) {
        SCOPED_TRACE(l.language);
        ProgramState& st = windowState();
        st.IdiomaActual = l.language;
        Texts::setLanguage(l.language);
        Exportar window(st);
        for (int i = 0; i < ExportListCount; ++i)
            if (window.ChExel(i)->isChecked() != (i == ExportTeams))
                window.ChExel(i)->click();
        const QString name = QStringLiteral("teams%1").arg(l.language);
        window.BtExel_Click([&] { return path(name); });
        const QString out = path(name + QStringLiteral(".xlsx"));
        const XlsxSheet teams = readSheet(out, 1);
        const QStringList shared = sharedStrings(out);
        EXPECT_EQ(teams.text(QStringLiteral("B5"), shared), QString::fromLatin1(l.heading));
        EXPECT_EQ(teams.text(QStringLiteral("B6"), shared), QStringLiteral("CG ALFA"));
        EXPECT_EQ(teams.text(QStringLiteral("B8"), shared), QStringLiteral("CG BETA"));
        EXPECT_EQ(teams.text(QStringLiteral("B10"), shared), QStringLiteral("CG GAMMA"));
        EXPECT_EQ(teams.cells.value(QStringLiteral("A6")).value, QStringLiteral("1"));
        EXPECT_EQ(teams.cells.value(QStringLiteral("A8")).value, QStringLiteral("2"));
        EXPECT_EQ(teams.cells.value(QStringLiteral("A10")).value, QStringLiteral("2")) << "tied teams share their rank";
    }
    Texts::setLanguage(1);
    resetState();
}

// The copy's three "Yes_" flags carry the ticks of the gymnasts, withdrawals and coaches
// boxes, whatever the ranking boxes say.
TEST_F(Workbook, TheCopysFlagsTakeTheListBoxesNotTheRankingBoxes)
{
    const struct {
        const char* name;
        std::array<bool, 3> lists;   // gymnasts, withdrawals, coaches
        std::array<bool, 3> rankings; // individual, teams, apparatus
    } cases[] = {
        {"lists without rankings", {true, false, true}, {false, false, false}},
        {"rankings without lists", {false, false, false}, {true, true, true}},
        {"crossed", {false, true, false}, {true, false, true}},
    };
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Exportar window(windowState());
        for (int i = 0; i < 3; ++i) {
            if (window.ChExel(ExportGymnasts + i)->isChecked() != c.lists[static_cast<size_t>(i)])
                window.ChExel(ExportGymnasts + i)->click();
            if (window.ChExel(ExportIndividual + i)->isChecked() != c.rankings[static_cast<size_t>(i)])
                window.ChExel(ExportIndividual + i)->click();
        }
        const QString out = path(QStringLiteral("copia%1").arg(++n));
        ASSERT_EQ(window.BtAcces_Click([&] { return out; }), CopyResult::Done);
        auto copy = Database::open(out + QStringLiteral(".mdb"));
        const auto flags = copy->select(QStringLiteral("SELECT Si_Individual, Si_Equips, Si_Aparells FROM \"Competició\""));
        ASSERT_EQ(flags.size(), 1u);
        for (int i = 0; i < 3; ++i)
            EXPECT_EQ(flags[0].values().at(i).toInt(), c.lists[static_cast<size_t>(i)] ? 1 : 0) << i;
    }
    resetState();
}

// The database copy shows the hourglass from the press of its button to the end, while the file
// is chosen too (a name refused and chosen again), and gives the normal pointer back however it
// ends: the copy made, or given up in the save dialog.
TEST_F(Workbook, TheDatabaseCopyShowsTheHourglassUntilItEnds)
{
    Exportar window(windowState());
    ASSERT_TRUE(test::shownActive(&window));
    const struct {
        const char* name;
        QStringList names; // the names chosen in turn
        bool made;
    } cases[] = {{"refused, then made", {QStringLiteral("temp"), QStringLiteral("copia")}, true},
                 {"given up", {QString()}, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QStringList names = c.names;
        QList<bool> busy;
        window.chooseCopy = [&] {
            const QCursor* shown = QGuiApplication::overrideCursor();
            busy << (shown && shown->shape() == Qt::WaitCursor);
            const QString n = names.takeFirst();
            return n.isEmpty() ? n : path(n);
        };
        window.BtAcces()->setFocus();
        test::TypedAhead typed;
        typed.key(Qt::Key_A, Qt::AltModifier); // "&ACCESS"
        typed.arrive();
        EXPECT_EQ(busy, QList<bool>(c.names.size(), true));
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QFileInfo::exists(path(QStringLiteral("copia.mdb"))), c.made);
        QFile::remove(path(QStringLiteral("copia.mdb")));
    }
    resetState();
}

// A team whose scores add up to 96.600, and the competition's date: the workbook holds the
// totals as the program shows them and the date as a date.
TEST_F(Workbook, TheWorkbookHoldsTotalsAsShownAndTheDateAsADate)
{
    {
        auto d = Database::open(file);
        d->exec(QStringLiteral("UPDATE gim SET PenEquip = NULL, TotalSalt = '12.100', Parale = '12.000', Barra = '12.150', "
                               "Terra = '12.000', Total = ' 48.250' WHERE Dorsal = 1"));
        d->exec(QStringLiteral("UPDATE gim SET PenEquip = NULL, TotalSalt = '12.200', Parale = '12.000', Barra = '12.150', "
                               "Terra = '12.000', Total = ' 48.350' WHERE Dorsal = 2"));
    }
    Exportar window(windowState());
    for (int i = 0; i < ExportListCount; ++i)
        if (i != ExportGymnasts && i != ExportTeams)
            window.ChExel(i)->click();
    window.BtExel_Click([&] { return path(QStringLiteral("results")); });
    const QString out = path(QStringLiteral("results.xlsx"));
    ASSERT_EQ(sheetNames(out), L({"GIMNASTES", "EQUIPS"}));

    // Without penalties the team's total stands in column I.
    const XlsxSheet teams = readSheet(out, 2);
    const XlsxCell total = teams.cells.value(QStringLiteral("I6"));
    EXPECT_EQ(total.formula, QStringLiteral("SUM(E6:H6)"));
    EXPECT_EQ(total.value, QStringLiteral("96.6"));
    EXPECT_EQ(numberFormatOf(out, total.style), QStringLiteral("0.000"));
    EXPECT_EQ(teams.cells.value(QStringLiteral("E6")).value, QStringLiteral("24.3"));
    EXPECT_EQ(teams.cells.value(QStringLiteral("I7")).value, QStringLiteral("48.35")) << "the best member first";
    EXPECT_EQ(numberFormatOf(out, teams.cells.value(QStringLiteral("I7")).style), QStringLiteral("0.000"));

    // The date of the competition: 14/05/2026 as a date, shown day first.
    const XlsxSheet gymnasts = readSheet(out, 1);
    const XlsxCell date = gymnasts.cells.value(QStringLiteral("C3"));
    EXPECT_TRUE(date.type.isEmpty());
    EXPECT_EQ(date.value, QStringLiteral("46156"));
    EXPECT_EQ(numberFormatOf(out, date.style), QStringLiteral("dd/mm/yyyy"));
    resetState();
}

TEST(WorkbookNumbers, OnlyNumberCellsAreShortened)
{
    const struct {
        const char* xml;
        const char* tidy;
    } cases[] = {
        {R"(<c r="A1"><v>96.59999999999999</v></c>)", R"(<c r="A1"><v>96.6</v></c>)"},
        {R"(<c r="J6" s="3"><f>SUM(E6:I6)</f><v>96.65000000000001</v></c>)",
         R"(<c r="J6" s="3"><f>SUM(E6:I6)</f><v>96.65</v></c>)"},
        {R"(<c r="C3" s="1"><v>46156</v></c>)", nullptr},
        {R"(<c r="B2" t="s"><v>12</v></c>)", nullptr},
        {R"(<c r="D1" t="str"><f>X</f><v>1.50</v></c>)", nullptr},
        {R"(<c r="E1"><v>-0.5</v></c><c r="F1"><v>1E+20</v></c>)", nullptr},
    };
    for (const auto& c : cases) {
        bool changed = true;
        const QByteArray out = shortestNumbers(QByteArray(c.xml), &changed);
        EXPECT_EQ(out, QByteArray(c.tidy ? c.tidy : c.xml)) << c.xml;
        EXPECT_EQ(changed, c.tidy != nullptr) << c.xml;
    }
}

// The window has a fixed border: its title bar holds the close box and no minimise or maximise
// button, so that the program cannot be minimised from it.
TEST_F(Workbook, TheWindowHasNoMinimiseOrMaximiseButton)
{
    Exportar window(windowState());
    window.show();
    ASSERT_TRUE(window.windowHandle());
    const Qt::WindowFlags shown = window.windowHandle()->flags();
    EXPECT_TRUE(shown.testFlag(Qt::CustomizeWindowHint));
    EXPECT_TRUE(shown.testFlag(Qt::WindowTitleHint));
    EXPECT_TRUE(shown.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(shown.testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(shown.testFlag(Qt::WindowMaximizeButtonHint));
    // A window manager that minimises it all the same gets it back at once.
    window.setWindowState(Qt::WindowMinimized);
    EXPECT_TRUE(QTest::qWaitFor([&window] { return !window.isMinimized(); }, 1000));
    resetState();
}

// A workbook or a copy that cannot be written over its target offers Retry and Cancel in a box
// without an icon; Cancel leaves the window as it was.
TEST_F(Workbook, AFileThatCannotBeReplacedIsToldWithoutAnIcon)
{
    MessageBoxPrompter real;
    PrompterScope scope(real);
    Exportar window(windowState());
    window.show();
    for (const bool workbook : {true, false}) {
        SCOPED_TRACE(workbook ? "workbook" : "copy");
        QStringList told;
        QMessageBox::Icon icon = QMessageBox::Critical;
        QMessageBox::StandardButtons buttons;
        std::optional<test::BoxWatch> watch(std::in_place, [&](QMessageBox* box) {
            if (QAbstractButton* yes = box->button(QMessageBox::Yes)) {
                yes->click(); // replace what stands there
                return;
            }
            told << box->text();
            icon = box->icon();
            buttons = box->standardButtons();
            QTest::keyClick(box, Qt::Key_Escape);
        });
        // A folder with something in it stands where the file goes: it cannot be replaced.
        const QString target = path(workbook ? QStringLiteral("taken.xlsx") : QStringLiteral("taken.mdb"));
        ASSERT_TRUE(QDir().mkpath(target + QStringLiteral("/inside")));
        const auto taken = [&target] { return target; };
        if (workbook)
            window.BtExel_Click(taken);
        else
            window.BtAcces_Click(taken);
        watch.reset();
        ASSERT_EQ(told.size(), 1) << told.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(told[0], Texts::get(467));
        EXPECT_EQ(icon, QMessageBox::NoIcon);
        EXPECT_EQ(buttons, QMessageBox::Retry | QMessageBox::Cancel);
        EXPECT_TRUE(window.isVisible());
    }
    resetState();
}

// A name chosen in a folder that is not there (a typed path, a stick removed meanwhile) or under a
// file: the export tells the file it could not write, with the error icon, instead of sending the
// user to close a file no program holds. Nothing is written and the window stays.
TEST_F(Workbook, AFileInAFolderThatCannotTakeItIsToldByItsName)
{
    MessageBoxPrompter real;
    PrompterScope scope(real);
    Exportar window(windowState());
    window.show();
    ASSERT_TRUE(test::writeFile(path(QStringLiteral("plain")), "x"));
    struct Case {
        const char* what;
        bool workbook;
        const char* chosen;
        const char* written; // the file the message names
    };
    const Case cases[] = {
        {"a workbook in a folder that is not there", true, "gone/out", "gone/out.xlsx"},
        {"a copy in a folder that is not there", false, "gone/out", "gone/out.mdb"},
        {"a workbook under a file", true, "plain/out.xlsx", "plain/out.xlsx"},
        {"a copy under a file", false, "plain/out.mdb", "plain/out.mdb"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QStringList told;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        QMessageBox::StandardButtons buttons;
        std::optional<test::BoxWatch> watch(std::in_place, [&](QMessageBox* box) {
            told << box->text();
            icon = box->icon();
            buttons = box->standardButtons();
            QTest::keyClick(box, Qt::Key_Escape);
        });
        const QString chosen = path(QString::fromLatin1(c.chosen));
        const auto choose = [&chosen] { return chosen; };
        if (c.workbook)
            window.BtExel_Click(choose);
        else
            window.BtAcces_Click(choose);
        watch.reset();
        ASSERT_EQ(told.size(), 1) << told.join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(told[0], Texts::get(90603).arg(QDir::toNativeSeparators(path(QString::fromLatin1(c.written)))));
        EXPECT_EQ(icon, QMessageBox::Critical);
        EXPECT_EQ(buttons, QMessageBox::Ok);
        EXPECT_FALSE(QFileInfo::exists(path(QStringLiteral("gone"))));
        EXPECT_TRUE(QFileInfo(path(QStringLiteral("plain"))).isFile());
        EXPECT_TRUE(window.isVisible());
    }
    resetState();
}

// A stored folder gone since (a removed stick): each save dialog starts in the nearest folder
// still there, with an empty file name.
TEST_F(Workbook, TheSaveDialogsStartInTheNearestFolderWithAnEmptyName)
{
    for (const bool workbook : {true, false}) {
        SCOPED_TRACE(workbook ? "workbook" : "copy");
        const QString key = workbook ? QStringLiteral("Excel") : QStringLiteral("Access");
        ASSERT_TRUE(QDir().mkpath(path(QStringLiteral("stick/results"))));
        Settings::set(QStringLiteral("Preferencies"), key, path(QStringLiteral("stick/results/out.xlsx")));
        ASSERT_TRUE(QDir(path(QStringLiteral("stick"))).removeRecursively());
        Exportar window(windowState());
        window.show();
        QString folder, name;
        bool seen = false;
        QTimer watch;
        QObject::connect(&watch, &QTimer::timeout, &window, [&] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (!dialog || !dialog->isVisible())
                return;
            seen = true;
            folder = dialog->directory().absolutePath();
            if (auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
                name = edit->text();
            dialog->reject();
        });
        watch.start(20);
        if (workbook)
            window.BtExel_Click();
        else
            window.BtAcces_Click();
        watch.stop();
        ASSERT_TRUE(seen);
        EXPECT_EQ(folder, QFileInfo(path(QStringLiteral("stick"))).absolutePath());
        EXPECT_TRUE(name.isEmpty()) << name.toStdString();
        EXPECT_EQ(Settings::get(QStringLiteral("Preferencies"), key), path(QStringLiteral("stick/results/out.xlsx")));
    }
    resetState();
}
