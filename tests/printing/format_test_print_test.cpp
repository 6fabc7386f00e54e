// The format editor's test print through the print window: the sample file and the edited
// format stand in for the open file and the window's choice only while the test prints, and
// nothing is written to the print formats.

#include "common/paths.h"
#include "common/program_state.h"
#include "common/ranks_mark.h"
#include "printing/print_members.h"
#include "printing/print_plan.h"
#include "printing/print_window.h"
#include "printing/print_window_model.h"
#include "print_fixture.h"
#include "ranking/ranking_texts.h"
#include "refused_ranks.h"
#include "typed_ahead.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>

using namespace kta;
using namespace kta::print;

namespace {

const QString Page = QStringLiteral("FormatLlistatGim");
const QString Body = QStringLiteral("CosLlistatGim");

// A device that cannot be opened.
class BrokenTarget : public DocumentTarget {
public:
    Canvas* begin(bool) override { return nullptr; }
    bool end() override { return false; }
};

// A print of the window to a PDF file watched: a preview window that opens is noted and closed,
// and the file name asked for is the one given (the file removed first), each asking counted.
struct PdfPrintWatch {
    PdfPrintWatch(Form19& w, const QString& file)
    {
        QObject::connect(&closer, &QTimer::timeout, [this, &w] {
            if (QWidget* shown = QApplication::activeModalWidget(); shown && shown != &w) {
                previewShown = true;
                shown->close();
            }
        });
        closer.start(50);
        QFile::remove(file);
        w.setPdfChooser([this, file] {
            ++asked;
            return file;
        });
    }
    bool previewShown = false;
    int asked = 0;
    QTimer closer;
};

class FormatTestPrint : public test::IsolatedTest {
protected:
    void SetUp() override
    {
        IsolatedTest::SetUp();
        resetState();
        state().IdiomaActual = 1;
        Texts::setLanguage(1);
        formatsPath = Paths::inProgram(QStringLiteral("format.mdb"));
        createDatabase(DatabaseKind::PrintFormats, formatsPath);
        {
            auto f = Database::open(formatsPath);
            // The window's format prints surnames; the edited one prints licences under a header.
            settings(*f, Page, 1, true);
            insert(*f, Body, {{"Id", 1}, {"NomCamp", QStringLiteral("cognoms")}, {"LiniaFinal", 60}});
            settings(*f, Page, 12, false);
            insert(*f, Body, {{"Id", 12}, {"NomCamp", QStringLiteral("Licencia")}, {"LiniaFinal", 60}});
            insert(*f, QStringLiteral("FormatCap"), {{"Id", 2}, {"Nom", QStringLiteral("Buida")}, {"Predeterminat", 1},
                                                     {"PosicioPaper", QStringLiteral("Vertical")}});
            insert(*f, QStringLiteral("FormatCap"), {{"Id", 5}, {"Nom", QStringLiteral("Cap")}, {"PosicioPaper", QStringLiteral("Vertical")},
                                                     {"NomCamp", QStringLiteral("TEXT")}, {"Titol", QStringLiteral("Capçalera de prova")},
                                                     {"LiniaInicial", 10}, {"ColumnaInicial", 10}, {"LiniaFinal", 90},
                                                     {"ColumnaFinal", 90}, {"TipusLletre", QStringLiteral("Arial")},
                                                     {"Temany", 10}});
        }
        openPath = path(QStringLiteral("oberta.mdb"));
        competition(openPath, {{QStringLiteral("Oberta, Eva"), 7}});
        QDir(programFolder()).mkpath(QStringLiteral("Samples"));
        samplePath = Paths::inProgram(QStringLiteral("Samples/Sample2.mdb"));
        competition(samplePath, {{QStringLiteral("Mostra, Ada"), 41}, {QStringLiteral("Mostra, Bet"), 42}});
        state().FitxerCompeticio = openPath;
        state().FiltreSeleccio = QStringLiteral("cognoms = 'Oberta, Eva'");
    }
    void TearDown() override
    {
        resetState();
        IsolatedTest::TearDown();
    }
    static void insert(Database& db, const QString& table, test::Camps fields)
    {
        QStringList names, marks;
        QVariantList values;
        for (const auto& [name, value] : fields) {
            names << Database::quoted(QString::fromLatin1(name));
            marks << QStringLiteral("?");
            values << value;
        }
        db.exec(QStringLiteral("INSERT INTO ") + Database::quoted(table) + QStringLiteral(" (") +
                    names.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (") + marks.join(QStringLiteral(", ")) +
                    QStringLiteral(")"),
                values);
    }
    static void settings(Database& db, const QString& table, int id, bool isDefault)
    {
        insert(db, table, {{"Id", id}, {"Nom", QStringLiteral("F%1").arg(id)}, {"PosicioPaper", QStringLiteral("Vertical")},
                           {"Predeterminat", isDefault ? 1 : 0}, {"Tipus", QStringLiteral("999999")},
                           {"TipusLletre", QStringLiteral("Arial")}, {"Temany", 10}, {"TotalLinies", 40},
                           {"LiniaInicial", 30}});
    }
    static void competition(const QString& file, std::vector<std::pair<QString, int>> gymnasts)
    {
        createDatabase(DatabaseKind::Competition, file);
        auto db = Database::open(file);
        int dorsal = 1;
        for (const auto& [name, licence] : gymnasts)
            insert(*db, QStringLiteral("gim"), {{"cognoms", name}, {"Licencia", licence}, {"Dorsal", dorsal++}});
    }
    QByteArray formatBytes()
    {
        QFile f(formatsPath);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static PrintRequest fromOrganizer()
    {
        PrintRequest r;
        r.from = PrintRequest::From::Organizer;
        r.listedGymnasts = 1;
        return r;
    }

    QString formatsPath, openPath, samplePath;
};

TEST_F(FormatTestPrint, PrintsTheEditedFormatOnTheSampleAndPutsEverythingBack)
{
    Form19 w(fromOrganizer());
    ASSERT_EQ(w.model().body.value, QStringLiteral("1"));
    const QByteArray before = formatBytes();
    ASSERT_FALSE(before.isEmpty());
    struct Case {
        const char* what;
        FormatPart part;
        int number;
        bool broken;
        QStringList texts;
    };
    const Case cases[] = {
        {"the body format", FormatPart::Body, 12, false, test::L({"41", "42"})},
        {"a header over the window's body format", FormatPart::Header, 5, false,
         test::L({"Capçalera de prova", "Mostra, Ada", "Mostra, Bet"})},
        {"a printer that fails", FormatPart::Body, 12, true, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QString header = w.model().header.value;
        prompter.clear();
        if (c.broken) {
            BrokenTarget target;
            EXPECT_FALSE(w.runTestPrint(c.part, c.number, target));
            ASSERT_EQ(prompter.asked().size(), 1);
            EXPECT_EQ(prompter.asked()[0].kind, PromptKind::Error);
        } else {
            RecordingTarget target;
            EXPECT_TRUE(w.runTestPrint(c.part, c.number, target));
            ASSERT_EQ(target.documents.size(), 1u);
            EXPECT_EQ(target.documents[0]->textValues(), c.texts);
            EXPECT_TRUE(prompter.asked().isEmpty());
        }
        EXPECT_EQ(state().FitxerCompeticio, openPath);
        EXPECT_EQ(state().FiltreSeleccio, QStringLiteral("cognoms = 'Oberta, Eva'"));
        EXPECT_EQ(w.model().body.value, QStringLiteral("1"));
        EXPECT_EQ(w.model().header.value, header);
        EXPECT_EQ(w.SdFormatCom->currentData().toInt(), 1);
        EXPECT_EQ(w.model().competition()->path(), openPath);
        EXPECT_EQ(formatBytes(), before);
    }
    // The window prints the open file again.
    RecordingTarget after;
    const PrintChoices choices = w.model().printChoices();
    auto formats = Database::open(formatsPath, {}, Database::Mode::ReadOnly);
    FormatBook realBook(formats.get());
    executePlan(planPrint(w.model().planChoices(), realBook, choices, w.model().competition()), choices, w.model().sources(),
                realBook, after, memberFor(w.model().tab(), 0, w.model().listKind(), false, false), {});
    ASSERT_EQ(after.documents.size(), 1u);
    EXPECT_EQ(after.documents[0]->textValues(), test::L({"Oberta, Eva"}));
}

TEST_F(FormatTestPrint, WithoutASampleTheOpenFilePrintsAndWithoutEitherTheUserIsTold)
{
    ASSERT_TRUE(QFile::remove(samplePath));
    {
        Form19 w(fromOrganizer());
        RecordingTarget target;
        EXPECT_TRUE(w.runTestPrint(FormatPart::Body, 12, target));
        ASSERT_EQ(target.documents.size(), 1u);
        EXPECT_EQ(target.documents[0]->textValues(), test::L({"7"}));
        EXPECT_EQ(state().FiltreSeleccio, QStringLiteral("cognoms = 'Oberta, Eva'"));
    }
    state().FitxerCompeticio.clear();
    const QByteArray before = formatBytes();
    Form19 none(fromOrganizer());
    RecordingTarget target;
    EXPECT_FALSE(none.runTestPrint(FormatPart::Body, 12, target));
    EXPECT_TRUE(target.documents.empty());
    ASSERT_EQ(prompter.asked().size(), 1);
    EXPECT_EQ(prompter.asked()[0].kind, PromptKind::Information);
    EXPECT_EQ(prompter.asked()[0].text, Texts::get(92800));
    EXPECT_EQ(formatBytes(), before);
    EXPECT_FALSE(QFile::exists(samplePath)); // no empty sample is made by looking for one
}

TEST_F(FormatTestPrint, TheRankingsRunPerCategoryIsClearedForTheTestOnly)
{
    state().OpcioRanquinCat = true;
    PrintRequest r;
    r.from = PrintRequest::From::MainWindow;
    Form19 w(r);
    ASSERT_EQ(w.model().tab(), PrintTab::Rankings);
    ASSERT_TRUE(w.model().ChCate);
    const QByteArray before = formatBytes();
    RecordingTarget target;
    w.runTestPrint(FormatPart::Body, 12, target); // no ranking format here: nothing to print
    EXPECT_TRUE(w.model().ChCate);
    EXPECT_TRUE(w.ChCate->isChecked());
    EXPECT_EQ(state().FitxerCompeticio, openPath);
    EXPECT_EQ(formatBytes(), before);
    EXPECT_EQ(testSamplePath(true), Paths::inProgram(QStringLiteral("Samples/Query.mdb")));
    EXPECT_EQ(testSamplePath(false), samplePath);
}

// A PDF file that cannot be written is told by its name, with the error icon: the user chose a
// file, and no printer stands behind it. A file that can be written is written without a word.
TEST_F(FormatTestPrint, APdfFileThatCannotBeWrittenIsToldByItsName)
{
    ASSERT_TRUE(QDir(path(QString())).mkpath(QStringLiteral("carpeta.pdf")));
    struct Case {
        const char* what;
        const char* file;
        bool written;
    };
    const Case cases[] = {
        {"a folder that does not exist", "absent/llistat.pdf", false},
        {"a folder where the file would go", "carpeta.pdf", false},
        {"a file that can be written", "llistat.pdf", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prompter.clear();
        Form19 w(fromOrganizer());
        ASSERT_TRUE(w.model().pdfChosen());
        const QString file = path(QString::fromLatin1(c.file));
        PdfPrintWatch watch(w, file);
        w.BtImprimir->click();
        EXPECT_EQ(watch.asked, 1);
        EXPECT_EQ(QFileInfo(file).isFile(), c.written);
        if (c.written) {
            EXPECT_TRUE(prompter.asked().isEmpty());
            continue;
        }
        ASSERT_EQ(prompter.asked().size(), 1);
        EXPECT_EQ(prompter.asked()[0].kind, PromptKind::Error);
        EXPECT_EQ(prompter.asked()[0].title, Texts::get(593));
        EXPECT_EQ(prompter.asked()[0].text, Texts::get(76400).arg(QDir::toNativeSeparators(file)));
    }
}

// A print to a PDF file with nothing to print says so and asks for no file; one with rows asks
// once and writes the file.
TEST_F(FormatTestPrint, APdfPrintWithNothingToPrintSaysSoBeforeAskingForTheFile)
{
    struct Case {
        const char* what;
        PrintRequest::From from;
        bool preview;
        int told;         // the text of the information shown, 0 for none
        bool asked;       // the file name was asked
    };
    const Case cases[] = {
        {"a ranking without a ranking format", PrintRequest::From::MainWindow, false, 1032, false},
        {"its preview", PrintRequest::From::MainWindow, true, 1032, false},
        {"the organizer's gymnast list", PrintRequest::From::Organizer, false, 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        prompter.clear();
        PrintRequest r = fromOrganizer();
        r.from = c.from;
        Form19 w(r);
        ASSERT_TRUE(w.model().pdfChosen());
        w.model().preview = c.preview;
        const QString file = path(QStringLiteral("llistat.pdf"));
        PdfPrintWatch watch(w, file);
        w.print();
        EXPECT_FALSE(watch.previewShown);
        EXPECT_EQ(watch.asked, c.asked ? 1 : 0);
        EXPECT_EQ(QFile::exists(file), c.asked);
        if (c.told) {
            ASSERT_EQ(prompter.asked().size(), 1);
            EXPECT_EQ(prompter.asked()[0].kind, PromptKind::Information);
            EXPECT_EQ(prompter.asked()[0].text, Texts::get(c.told));
        } else {
            EXPECT_TRUE(prompter.asked().isEmpty());
        }
    }
}

// A ranking printout reads stored ranks: scores validated since the last ranking run (the file
// says so) are ranked first, whether or not a format then prints anything.
TEST_F(FormatTestPrint, ARankingPrintoutBringsTheStoredRanksUpToDateFirst)
{
    {
        auto db = Database::open(openPath);
        installRanksMark(*db); // raised: the scores are newer than any ranking run
        db->exec(QStringLiteral("UPDATE gim SET Terra = '10.000', Total = ' 10.000', RanTot = NULL WHERE Dorsal = 1"));
    }
    state().CanviResultats = 0;
    PrintRequest r = fromOrganizer();
    r.from = PrintRequest::From::MainWindow;
    Form19 w(r);
    ASSERT_EQ(w.model().tab(), PrintTab::Rankings);
    w.setPdfChooser([&] { return path(QStringLiteral("classificacio.pdf")); });
    w.print();
    auto db = Database::open(openPath);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT RanTot FROM gim WHERE Dorsal = 1")).toString(), QStringLiteral("1"));
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT RanTer FROM gim WHERE Dorsal = 1")).toString(), QStringLiteral("1"));
    EXPECT_FALSE(readRanksMark(*db)->ranksBehind);
}

// A ranking run that fails before a ranking printout (ranks that cannot be written: a locked
// file, a database error) is told, and nothing is printed, previewed or
// written to a file on the old ranks; a run that works prints the new ranks, and a printout
// that reads no ranks goes on whatever the ranks.
TEST_F(FormatTestPrint, ARankingPrintoutIsNotPrintedOnRanksThatCouldNotBeBroughtUpToDate)
{
    {
        auto f = Database::open(formatsPath);
        settings(*f, QStringLiteral("FormatIndividual"), 1, true);
        insert(*f, QStringLiteral("CosIndividual"), {{"Id", 1}, {"NomCamp", QStringLiteral("cognoms")}, {"LiniaFinal", 60}});
    }
    state().CategoriaSeleccionada = QStringLiteral("(Totes)");
    state().ClubSeleccionat = QStringLiteral("(Tots)");
    struct Case {
        const char* what;
        PrintRequest::From from;
        bool preview;
        bool refused; // a trigger refuses every write of the ranks
        bool printed;
    };
    const Case cases[] = {
        {"a ranking whose ranks cannot be written", PrintRequest::From::MainWindow, false, true, false},
        {"its preview", PrintRequest::From::MainWindow, true, true, false},
        {"a ranking whose ranks are written", PrintRequest::From::MainWindow, false, false, true},
        {"the gymnast list, the ranks refused", PrintRequest::From::Organizer, false, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            auto db = Database::open(openPath);
            installRanksMark(*db); // raised: the scores are newer than any ranking run
            test::refuseRankWrites(*db, nullptr);
            db->exec(QStringLiteral("UPDATE gim SET Terra = '10.000', Total = ' 10.000', RanTot = NULL"));
            if (c.refused)
                test::refuseRankWrites(*db);
        }
        state().CanviResultats = 1;
        prompter.clear();
        PrintRequest r = fromOrganizer();
        r.from = c.from;
        Form19 w(r);
        ASSERT_TRUE(test::shownActive(&w));
        ASSERT_TRUE(w.model().pdfChosen());
        w.model().preview = c.preview;
        const QString file = path(QStringLiteral("classificacio.pdf"));
        PdfPrintWatch watch(w, file);
        test::TypedAhead typed;
        typed.click([&] { return static_cast<QWidget*>(w.BtImprimir); });
        typed.arrive();
        EXPECT_EQ(QFile::exists(file) || watch.previewShown, c.printed);
        auto db = Database::open(openPath);
        if (c.printed) {
            EXPECT_TRUE(prompter.asked().isEmpty()) << prompter.asked().value(0).text.toStdString();
        } else {
            EXPECT_EQ(watch.asked, 0) << "no file is asked for";
            EXPECT_FALSE(watch.previewShown);
            test::expectRanksNotComputedTold(prompter, w.windowTitle());
            EXPECT_TRUE(readRanksMark(*db)->ranksBehind) << "the ranks are still said to be behind";
        }
        if (c.from == PrintRequest::From::MainWindow && !c.refused) {
            EXPECT_EQ(db->scalar(QStringLiteral("SELECT RanTot FROM gim WHERE Dorsal = 1")).toString(), QStringLiteral("1"));
            EXPECT_FALSE(readRanksMark(*db)->ranksBehind);
            EXPECT_EQ(state().CanviResultats, 0);
        } else {
            EXPECT_TRUE(db->scalar(QStringLiteral("SELECT RanTot FROM gim WHERE Dorsal = 1")).isNull());
        }
    }
}

// A printout of teams works out the team results of what it prints first: results that cannot
// be written (a locked file, a database error) are told before anything goes to the printer,
// the preview or a file, and nothing is printed on the results stored before.
TEST_F(FormatTestPrint, ATeamPrintoutIsNotPrintedOnTeamResultsThatCouldNotBeWorkedOut)
{
    {
        auto f = Database::open(formatsPath);
        settings(*f, QStringLiteral("FormatEquips"), 1, true);
        insert(*f, QStringLiteral("CosEquips"), {{"Id", 1}, {"NomCamp", QStringLiteral("Club")}, {"LiniaFinal", 60}});
        auto db = Database::open(openPath);
        db->exec(QStringLiteral("UPDATE gim SET Club = 'GAM', Categoria = 'Aleví', Terra = '12.000', Total = ' 12.000'"));
    }
    state().CategoriaSeleccionada = QStringLiteral("(Totes)");
    state().ClubSeleccionat = QStringLiteral("(Tots)");
    state().OpcioNumNt = 3;
    struct Case {
        const char* what;
        bool preview;
        bool refused; // a trigger refuses every write of the team totals
    };
    const Case cases[] = {
        {"its preview", true, true},
        {"to a file", false, true},
        {"team results written", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        {
            auto db = Database::open(openPath);
            test::refuseRankWrites(*db, nullptr);
            db->exec(QStringLiteral("UPDATE gim SET EquipTotal = NULL"));
            if (c.refused)
                test::refuseRankWrites(*db, "BEFORE UPDATE OF EquipTotal ON gim");
        }
        prompter.clear();
        PrintRequest r = fromOrganizer();
        r.from = PrintRequest::From::MainWindow;
        Form19 w(r);
        ASSERT_TRUE(test::shownActive(&w));
        w.OpClas[RankTeams]->click();
        ASSERT_EQ(w.model().rankingKind(), RankTeams);
        w.model().preview = c.preview;
        const QString file = path(QStringLiteral("equips.pdf"));
        PdfPrintWatch watch(w, file);
        ASSERT_TRUE(w.model().pdfChosen());
        test::TypedAhead typed;
        typed.click([&] { return static_cast<QWidget*>(w.BtImprimir); });
        typed.arrive();
        auto db = Database::open(openPath);
        if (c.refused) {
            EXPECT_EQ(watch.asked, 0) << "no file is asked for";
            EXPECT_FALSE(watch.previewShown);
            EXPECT_FALSE(QFile::exists(file));
            test::expectRanksNotComputedTold(prompter, w.windowTitle());
            EXPECT_TRUE(db->scalar(QStringLiteral("SELECT EquipTotal FROM gim WHERE Dorsal = 1")).isNull());
        } else {
            EXPECT_TRUE(QFile::exists(file) || watch.previewShown);
            EXPECT_TRUE(prompter.asked().isEmpty()) << prompter.asked().value(0).text.toStdString();
            EXPECT_FALSE(db->scalar(QStringLiteral("SELECT EquipTotal FROM gim WHERE Dorsal = 1")).toString().isEmpty());
        }
        test::refuseRankWrites(*db, nullptr);
    }
}

// A team format's test print works out the sample's team results as any team printout does: on a
// copy of the sample, so that the file shipped beside the program stays as it is and the open
// competition is not touched.
TEST_F(FormatTestPrint, ATeamFormatTestPrintsTheSampleTeamsOnACopyOfTheSample)
{
    {
        auto f = Database::open(formatsPath);
        settings(*f, QStringLiteral("FormatEquips"), 1, true);
        insert(*f, QStringLiteral("CosEquips"), {{"Id", 1}, {"NomCamp", QStringLiteral("Club")}, {"LiniaFinal", 60}});
        settings(*f, QStringLiteral("FormatEquips"), 12, false);
        insert(*f, QStringLiteral("CosEquips"), {{"Id", 12}, {"NomCamp", QStringLiteral("Club")}, {"LiniaFinal", 60}});
        auto sample = Database::open(samplePath);
        sample->exec(QStringLiteral("UPDATE gim SET Club = 'GAM', Categoria = 'Aleví', Terra = '12.000', Total = ' 12.000'"));
    }
    auto bytes = [](const QString& file) {
        QFile f(file);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    };
    const QByteArray sampleBefore = bytes(samplePath);
    const QByteArray openBefore = bytes(openPath);
    state().CategoriaSeleccionada = QStringLiteral("(Totes)");
    state().ClubSeleccionat = QStringLiteral("(Tots)");
    state().OpcioNumNt = 3;
    PrintRequest r = fromOrganizer();
    r.from = PrintRequest::From::MainWindow;
    Form19 w(r);
    w.OpClas[RankTeams]->click();
    ASSERT_EQ(w.model().rankingKind(), RankTeams);
    for (int run = 1; run <= 2; ++run) { // the preview draws again on each of its changes
        SCOPED_TRACE(run);
        prompter.clear();
        RecordingTarget target;
        EXPECT_TRUE(w.runTestPrint(FormatPart::Body, 12, target));
        EXPECT_TRUE(prompter.asked().isEmpty()) << prompter.asked().value(0).text.toStdString();
        ASSERT_EQ(target.documents.size(), 1u);
        EXPECT_TRUE(target.documents[0]->textValues().contains(QStringLiteral("GAM")));
        EXPECT_EQ(bytes(samplePath), sampleBefore) << "the shipped sample was written";
        EXPECT_EQ(bytes(openPath), openBefore) << "the open competition was written";
        EXPECT_EQ(state().FitxerCompeticio, openPath);
        EXPECT_EQ(w.model().competition()->path(), openPath);
    }
}

// A birth date kept year first (older competitions, and the results of queries built from them)
// prints day first on every result sheet, beside one kept day first, as the lists and the
// organizer's list show them.
TEST_F(FormatTestPrint, ABirthDateKeptYearFirstPrintsDayFirstOnTheResultSheets)
{
    struct Case {
        const char* what;
        int kind;
        const char* page;
        const char* body;
        bool grouped; // the team sheet prints its gymnasts on the member rows
    };
    const Case cases[] = {
        {"individual ranking", RankIndividual, "FormatIndividual", "CosIndividual", false},
        {"floor ranking", RankApparatus, "FormatAparells", "CosAparells", false},
        {"team ranking", RankTeams, "FormatEquips", "CosEquips", true},
        {"judges' scores", RankJudges, "FormatJutgesses", "CosJutgesses", false},
    };
    {
        auto f = Database::open(formatsPath);
        for (const Case& c : cases) {
            settings(*f, QString::fromLatin1(c.page), 1, true);
            const QString body = QString::fromLatin1(c.body);
            if (c.grouped)
                insert(*f, body, {{"Id", 1}, {"NomCamp", QStringLiteral("Dataneix")}, {"LiniaFinal", 60}, {"EsAgrupat", 1}});
            else
                insert(*f, body, {{"Id", 1}, {"NomCamp", QStringLiteral("Dataneix")}, {"LiniaFinal", 60}});
        }
        auto sample = Database::open(samplePath);
        sample->exec(QStringLiteral("UPDATE gim SET Club = 'GAM', Categoria = 'Aleví', Terra = '12.000', Total = ' 12.000'"));
        sample->exec(QStringLiteral("UPDATE gim SET Dataneix = '2016-03-04' WHERE Dorsal = 1"));
        sample->exec(QStringLiteral("UPDATE gim SET Dataneix = '18/06/2015' WHERE Dorsal = 2"));
    }
    state().CategoriaSeleccionada = QStringLiteral("(Totes)");
    state().ClubSeleccionat = QStringLiteral("(Tots)");
    state().OpcioNumNt = 3;
    state().OpcioNumGm = 3;
    PrintRequest r = fromOrganizer();
    r.from = PrintRequest::From::MainWindow;
    Form19 w(r);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        w.OpClas[static_cast<size_t>(c.kind)]->click();
        ASSERT_EQ(w.model().rankingKind(), c.kind);
        prompter.clear();
        RecordingTarget target;
        EXPECT_TRUE(w.runTestPrint(FormatPart::Body, 1, target));
        EXPECT_TRUE(prompter.asked().isEmpty()) << prompter.asked().value(0).text.toStdString();
        ASSERT_EQ(target.documents.size(), 1u);
        EXPECT_EQ(target.documents[0]->textValues(), test::L({"04/03/2016", "18/06/2015"}));
    }
}

// The format boxes show their names whole, also the long ones of the user's language.
TEST_F(FormatTestPrint, TheFormatBoxesAreAsWideAsTheirNames)
{
    {
        auto f = Database::open(formatsPath);
        f->exec(QStringLiteral("UPDATE FormatCap SET Nom = 'Format QUORIX: Encapçalament Vertical amb logotip' WHERE Id = 2"));
    }
    Form19 w(fromOrganizer());
    w.show();
    QApplication::processEvents();
    ASSERT_FALSE(w.SdFormatCom0->currentText().isEmpty());
    for (QComboBox* box : {w.SdFormatCom0, w.SdFormatCom, w.SdFormatCom2}) {
        if (box->currentText().isEmpty())
            continue;
        SCOPED_TRACE(box->objectName().toStdString());
        EXPECT_GT(box->width(), box->fontMetrics().horizontalAdvance(box->currentText()));
    }
    EXPECT_EQ(w.minimumSize(), w.maximumSize()) << "the size stays fixed";
}

} // namespace
