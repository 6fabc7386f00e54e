// Every system format that ships with the program, printed on the sample files (the master
// lists on a federation's filled lists) in the four languages: nothing outside the printable
// area of its page, no two texts on top of each other (a body row running into the footer, a
// heading wider than its column), every printout with pages. Setting QUORIX_SYSTEM_FORMATS_PDF
// to a folder also writes each printout there as PDF.

#include "common/databases.h"
#include "common/print_request.h"
#include "common/program_state.h"
#include "common/texts.h"
#include "ranking/ranking_texts.h"
#include "printing/canvas.h"
#include "printing/print_members.h"
#include "printing/print_plan.h"
#include "printing/print_targets.h"
#include "printing/print_window.h"
#include "printing/print_window_model.h"
#include "printing/printing_texts.h"
#include "printing/print_selections.h"
#include "test_support.h"
#include "typed_ahead.h"

#include <QDir>
#include <QFileInfo>
#include <QComboBox>
#include <QRadioButton>
#include <QMap>
#include <QSet>
#include <algorithm>
#include <map>
#include <QFile>
#include <gtest/gtest.h>
#include <ostream>

using namespace kta;
using namespace kta::print;

namespace {

// Fixture for printing without a printer. print() takes a format from the window model through the
// plan to a document target, and the tests read texts and rectangles back from a RecordingTarget
// by position. The printing options live in the global ProgramState, which is reset before and
// after each test, so one test's language or query flag does not reach the next.
class SystemFormatsOnPaper : public test::IsolatedTest {
protected:
    // The base class is set up first and torn down last. The state is reset on both sides, so a
    // test starts from defaults and leaves none of its options behind.
    void SetUp() override
    {
        IsolatedTest::SetUp();
        copyProgramFiles(QStringLiteral(QUORIX_SHIPPED_DIR));
        resetState();
    }
    void TearDown() override
    {
        resetState();
        IsolatedTest::TearDown();
    }

    // kind is read according to tab: as a ranking kind on the Rankings tab, as a list kind
    // otherwise. query says that the data is a query file, which changes the state flags, the
    // formats on offer and the header that goes with them.
    struct Printout {
        PrintTab tab;
        int kind; // ranking kind or list kind
        bool query;
    };

    // Prints format id of a printout with the system header and footer of its orientation.
    PrintOutcome print(Database& formats, Database& data, const Printout& p, int id, int language, DocumentTarget& target,
                       Database* general = nullptr)
    {
        // st is the global state itself, not a copy. print() writes into it and does not restore
        // it, so a caller that loops over printouts relies on each call setting these options
        // again.
        ProgramState& st = state();
        st.IdiomaActual = language;
        st.EsFitxerConsulta = p.query ? 1 : 0;
        st.OpcioSiNoPunts = p.query ? 1 : 0;
        // All clubs, one run per category, as a federation prints its result sheets.
        st.CategoriaSeleccionada = Texts::get(rankingText::AllCategories, language);
        // The choice of all clubs, like that of all categories, is stored as a text, so it has to
        // be fetched in the language of this call. With a text of another language it would read
        // as the name of a single club.
        st.ClubSeleccionat = Texts::get(rankingText::AllClubs, language);
        st.OpcioRanquinCat = true;
        // The team options of the open file, as opening it sets them.
        st.OpcioNumGm = p.query ? 5 : 5;
        st.OpcioNumPar = 4;
        st.OpcioNumNt = 3;
        st.OpcioDesempat = !p.query;
        // Set before the model is built, together with IdiomaActual, so texts fetched without a
        // language argument agree with those fetched with one.
        Texts::setLanguage(language);
        PrintWindowModel::Opening o;
        // The origin of the request has to suit the tab, because the kind is set below with the
        // setter of that tab, and memberFor() later reads the tab back from the model.
        o.request.from = p.tab == PrintTab::Rankings ? PrintRequest::From::MainWindow : PrintRequest::From::Organizer;
        o.state = &st;
        o.formats = &formats;
        o.competition = &data;
        // Stays null for callers that leave the argument out. The test of the team federations
        // passes the master lists here, as a club's own federation is found there.
        o.general = general;
        PrintWindowModel m(o);
        if (p.tab == PrintTab::Rankings)
            m.setRankingKind(p.kind);
        else
            m.setListKind(p.kind);
        // Chosen after the kind, because an id means something only within the format table that
        // the kind selects: id 1 exists in several tables.
        m.body.value = QString::number(id);
        FormatBook book(&formats);
        // The orientation comes from the settings row of the chosen body format. A format without
        // such a row counts as portrait.
        const auto settings = book.settingsRow(m.TipusFormat(), id);
        const bool portrait = !settings || settings->portrait();
        // Header and footer must have the orientation of the body. A landscape format of a query
        // gets header 4 and footer 2, a portrait one of a competition header 1 and footer 1.
        m.header.value = QString::number(portrait ? (p.query ? 3 : 1) : (p.query ? 4 : 2));
        m.footer.value = QString::number(portrait ? 1 : 2);
        // Read once body, header and footer are set. The plan and its execution share this one
        // object, so a later change to the model would not reach them.
        const PrintChoices choices = m.printChoices();
        const PrintPlan plan = planPrint(m.planChoices(), book, choices, &data);
        PrintSources sources = m.sources();
        // A fixed clock gives a printed date and time the same text, and so the same width, on
        // every run. Otherwise the overlap checks could depend on the day of the test.
        sources.now = [] { return QDateTime(QDate(2026, 3, 14), QTime(18, 45)); };
        // The rankings need the options in the state and the base that belongs to the kind and the
        // query flag. Tests that run a plan for lists on their own pass an empty context instead.
        RunContext context{&st, nullptr, rankingBase(m.rankingKind(), m.query())};
        const PrintMember member = memberFor(m.tab(), m.rankingKind(), m.listKind(), m.query(), false);
        return executePlan(plan, choices, sources, book, target, member, context);
    }
};

// The text is carried along for the failure message only; the overlap check works on rect.
struct Box {
    QRectF rect;
    QString text;
};

// The texts of a page with their boxes, measured as the PDF device measures them.
std::vector<Box> textBoxes(RecordingCanvas& canvas, int page)
{
    std::vector<Box> out;
    // A recorded text is used by its top left corner, so its extent has to be measured from its
    // style and wording. The box is therefore that of the text itself, not of the column it was
    // meant for.
    for (const Drawn& d : canvas.texts(page))
        out.push_back({QRectF(d.topLeft, canvas.textSize(d.style, d.text)), d.text});
    return out;
}

// Everything drawn lies inside the printable area of its page, and no two texts of a page lie
// on top of each other.
void expectInsideAndApart(RecordingTarget& target, const std::string& where)
{
    for (auto& doc : target.documents) {
        // Taken from each document, as portrait and landscape printouts have different limits.
        const double w = doc->printableWidth(), h = doc->printableHeight();
        for (const Drawn& d : doc->drawn()) {
            // Only texts need measuring. Rules, frames and other drawn items are checked by the
            // rectangle they were recorded with.
            const QRectF r = d.kind == Drawn::Text ? QRectF(d.topLeft, doc->textSize(d.style, d.text)) : d.rect;
            // The hundredth on each side absorbs rounding, so an item that ends exactly on the
            // edge of the printable area passes.
            EXPECT_TRUE(r.left() >= -0.01 && r.top() >= -0.01 && r.right() <= w + 0.01 && r.bottom() <= h + 0.01)
                << where << ": \"" << d.text.toStdString() << "\" at " << r.left() << ", " << r.top() << " to "
                << r.right() << ", " << r.bottom() << " on a page of " << w << " x " << h;
        }
        for (int page = 1; page <= doc->pageCount(); ++page) {
            const auto boxes = textBoxes(*doc, page);
            // Starting j after i compares each pair once and no text with itself. Three texts give
            // the pairs 0-1, 0-2 and 1-2.
            for (size_t i = 0; i < boxes.size(); ++i)
                for (size_t j = i + 1; j < boxes.size(); ++j) {
                    const QRectF both = boxes[i].rect.intersected(boxes[j].rect);
                    // Measured against the smaller text, so a short word buried under a long one
                    // is caught although it covers little of the long one.
                    const double smaller = std::min(boxes[i].rect.width() * boxes[i].rect.height(),
                                                    boxes[j].rect.width() * boxes[j].rect.height());
                    // A quarter is allowed because the boxes of neighbouring lines may overlap
                    // slightly without the letters touching. For boxes of 20 x 4 and 10 x 4 the
                    // limit is 10: a shared strip of 10 x 1 passes, one of 10 x 1.5 fails. Boxes
                    // that lie apart intersect in an empty rectangle of area 0.
                    EXPECT_LE(both.width() * both.height(), 0.25 * smaller)
                        << where << " page " << page << ": \"" << boxes[i].text.toStdString() << "\" and \""
                        << boxes[j].text.toStdString() << "\"";
                }
        }
    }
}

// Runs 18 printouts per language: four ranking kinds, each on the competition and on the query
// file, and ten competition lists. For each of them every format the model offers is printed and
// measured.
TEST_F(SystemFormatsOnPaper, EveryFormatPrintsInsideItsPageWithoutTextsOnTopOfEachOther)
{
    // Empty when the variable is not set, and then no PDF is written. Only language 1 is saved,
    // while the checks run in all languages.
    const QString keep = qEnvironmentVariable("QUORIX_SYSTEM_FORMATS_PDF");
    const QString samples = programFolder() + QStringLiteral("/Samples/");
    auto competition = Database::open(samples + QStringLiteral("Sample2.mdb"));
    auto query = Database::open(samples + QStringLiteral("Query.mdb"));
    std::vector<Printout> printouts;
    for (int k = 0; k < 4; ++k) {
        printouts.push_back({PrintTab::Rankings, k, false});
        printouts.push_back({PrintTab::Rankings, k, true});
    }
    for (int k = 0; k < 10; ++k)
        printouts.push_back({PrintTab::CompetitionLists, k, false});

    for (int language = 1; language <= Texts::Languages; ++language) {
        auto formats = Database::open(programFolder() + QStringLiteral("/NewFor%1.mdb").arg(language));
        for (const Printout& p : printouts) {
            Database& data = p.query ? *query : *competition;
            // The formats of the printout's table (and query flag).
            ProgramState& st = state();
            // Set before the model is built, because the formats on offer depend on it. print()
            // sets the flag again for its own model.
            st.EsFitxerConsulta = p.query ? 1 : 0;
            PrintWindowModel::Opening o;
            o.request.from = p.tab == PrintTab::Rankings ? PrintRequest::From::MainWindow : PrintRequest::From::Organizer;
            o.state = &st;
            o.formats = formats.get();
            o.competition = &data;
            // This model serves to list the formats and to name their table. The printing itself
            // goes through the separate model that print() builds from the same values.
            PrintWindowModel m(o);
            if (p.tab == PrintTab::Rankings)
                m.setRankingKind(p.kind);
            else
                m.setListKind(p.kind);
            // The ids come from the shipped file through the model, not from a fixed range, so a
            // format added to the file is tested without a change here.
            for (const auto& [id, name] : m.body.rows) {
                const std::string where = QStringLiteral("%1 %2 query %3 language %4: %5")
                                              .arg(m.TipusFormat())
                                              .arg(id)
                                              .arg(p.query)
                                              .arg(language)
                                              .arg(name)
                                              .toStdString();
                RecordingTarget target;
                const PrintOutcome out = print(*formats, data, p, id, language, target);
                EXPECT_FALSE(out.failed) << where;
                // Stops the test on an empty printout: the geometry check below loops over what
                // was drawn and would pass with nothing to look at.
                ASSERT_GT(out.pages, 0) << where;
                expectInsideAndApart(target, where);
                if (!keep.isEmpty() && language == 1) {
                    // The "q" keeps a query format apart from a competition format with the same
                    // table and id, which would otherwise overwrite its file.
                    PdfTarget pdf(QDir(keep).filePath(QStringLiteral("%1-%2%3.pdf").arg(m.TipusFormat()).arg(id).arg(p.query ? "q" : "")));
                    print(*formats, data, p, id, language, pdf);
                }
            }
        }
    }
}

// The timetable formats as they ship, chosen in the print window with the keys: "Timing" and its
// colour twin print the timetable of each subdivision, "Horari Competició" and its colour twin the
// complete timetable of the competition (its lines begin with the competition's heading), in each
// language.
TEST_F(SystemFormatsOnPaper, TheCompleteTimetableFormatsPrintTheCompleteTimetable)
{
    const QString competition = path(QStringLiteral("Sample2.mdb"));
    ASSERT_TRUE(QFile::copy(programFolder() + QStringLiteral("/Samples/Sample2.mdb"), competition));
    // QFile::copy carries the permissions of the source over to the copy, so a copy of a read-only
    // file has to be made writable before it is used as a working file.
    QFile::setPermissions(competition, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QString formats = programFolder() + QStringLiteral("/format.mdb");
    for (const int language : {1, 3}) {
        SCOPED_TRACE(language);
        // QFile::copy does not replace an existing file, so the format file of the previous
        // language has to go first. In the first round there may be nothing to remove, which is
        // why the result is not checked.
        QFile::remove(formats);
        ASSERT_TRUE(QFile::copy(programFolder() + QStringLiteral("/NewFor%1.mdb").arg(language), formats));
        QFile::setPermissions(formats, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
        // Comes before the language and the competition are set, so the second language starts
        // from the same defaults as the first.
        resetState();
        Texts::setLanguage(language);
        ProgramState& st = state();
        st.IdiomaActual = language;
        // The window gets the competition through the state and not as an argument, so the path
        // must be in place before Form19 is constructed.
        st.FitxerCompeticio = competition;
        PrintRequest request;
        request.from = PrintRequest::From::Organizer;
        Form19 w(request);
        // Keyboard input reaches the focused widget of an active window, so the test cannot go on
        // if the window is not active.
        ASSERT_TRUE(test::shownActive(&w));
        test::TypedAhead typed;
        // On its small circle: a radio button takes a click on its circle and its caption only.
        typed.click([&w] { return w.OpCom[ListTiming]; }, [](QWidget* r) { return QPoint(6, r->height() / 2); });
        // The click must have been handled before the button and the format list are looked at,
        // since choosing the list is what fills the formats below.
        typed.arrive();
        ASSERT_TRUE(w.OpCom[ListTiming]->isChecked());
        ASSERT_EQ(w.SdFormatCom->count(), 4);
        // Upper case with a blank after it, and compared with the start of a text. The blank keeps
        // a longer word with the same beginning from passing for the heading.
        const QString heading = Texts::get(printText::CompetitionWord).toUpper() + QLatin1Char(' ');
        QStringList printed;
        for (int entry = 0; entry < w.SdFormatCom->count(); ++entry) {
            w.SdFormatCom->setFocus();
            // Each round starts from the top, so it does not depend on where the last one ended.
            // Entry 0 takes Home alone, entry 3 takes Home and three times Down.
            typed.key(Qt::Key_Home);
            for (int down = 0; down < entry; ++down)
                typed.key(Qt::Key_Down);
            typed.arrive();
            // The plan is made from the window's own model, not from a fresh one. This way the
            // test also shows that the entry picked with the keys has arrived in the choices.
            PrintWindowModel& m = w.model();
            auto formatFile = Database::open(formats);
            auto data = Database::open(competition);
            FormatBook book(formatFile.get());
            RecordingTarget target;
            const PrintChoices choices = m.printChoices();
            const PrintPlan plan = planPrint(m.planChoices(), book, choices, data.get());
            const PrintOutcome out = executePlan(plan, choices, m.sources(), book, target,
                                                 memberFor(m.tab(), m.rankingKind(), m.listKind(), m.query(), false), {});
            ASSERT_GT(out.pages, 0) << m.body.value.toStdString();
            ASSERT_EQ(target.documents.size(), 1u);
            bool complete = false;
            // One line with the heading on the first page is enough to tell the complete timetable
            // from the one per subdivision.
            for (const QString& t : target.documents[0]->textValues(1))
                complete = complete || t.startsWith(heading);
            printed << m.body.value + (complete ? QStringLiteral(" complete") : QStringLiteral(" per subdivision"));
        }
        // Ids, their order in the list and the sort of timetable are compared together, so two
        // swapped formats fail as clearly as one that prints the wrong timetable.
        EXPECT_EQ(printed, (QStringList{QStringLiteral("1 per subdivision"), QStringLiteral("2 complete"),
                                         QStringLiteral("3 per subdivision"), QStringLiteral("4 complete")}));
    }
}

// The master lists of a federation's "General.mdb": enough rows of every list for a second
// page, with long names, accents and every field the shipped formats print.
void fillMasterLists(Database& general)
{
    // Builds an insert from a field map. Names, marks and values are filled in the same pass, so
    // the nth mark is bound to the nth field in the map's key order. A map with one field gives
    // one quoted name and a single "?".
    auto insert = [&](const char* table, const QVariantMap& fields) {
        QStringList names, marks;
        QVariantList values;
        for (auto it = fields.cbegin(); it != fields.cend(); ++it) {
            names << Database::quoted(it.key());
            marks << QStringLiteral("?");
            values << it.value();
        }
        // Table and column names cannot be bound and are quoted into the statement; the values are
        // bound, so the apostrophe in the city below needs no escaping.
        general.exec(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                         .arg(Database::quoted(QString::fromLatin1(table)), names.join(QLatin1Char(',')), marks.join(QLatin1Char(','))),
                     values);
    };
    const QStringList surnames{QStringLiteral("Fernández-Villaescusa"), QStringLiteral("Puigdollers i Casamitjana"),
                               QStringLiteral("Ó Conceição Albuquerque"), QStringLiteral("Wright")};
    const QString club = QStringLiteral("Club Gimnàstica Rítmica i Artística de Sant Cugat del Vallès");
    const QString city = QStringLiteral("Sant Sadurní d'Anoia");
    // Seventy rows per table. The list test hands the same number over as shownCount and expects
    // more than one page, so the two have to change together.
    for (int i = 1; i <= 70; ++i) {
        // The surnames repeat every four rows and the number keeps the names distinct: row 1 takes
        // the second surname, row 4 the first one again.
        const QString name = surnames.at(i % surnames.size()) + QStringLiteral(", Maria Antònia %1").arg(i);
        const QString fed = i % 2 ? QStringLiteral("FCG") : QStringLiteral("RFEG");
        // The day i % 28 + 1 stays between 1 and 28, so every date exists in April: row 27 gives
        // 28, row 28 gives 01. Licences start at another hundred thousand in each table, so those
        // of gymnasts, judges, coaches and clubs do not coincide. Fem is 1 because the list test
        // filters on it.
        insert("Gimnasta", {{QStringLiteral("Gimnasta"), name}, {QStringLiteral("licencia"), 100000 + i},
                            {QStringLiteral("Dataneix"), QStringLiteral("2011-04-%1").arg(i % 28 + 1, 2, 10, QLatin1Char('0'))},
                            {QStringLiteral("categoria"), QStringLiteral("Júnior Promoció Autonòmica")},
                            {QStringLiteral("club"), club}, {QStringLiteral("fed"), fed}, {QStringLiteral("Fem"), 1}});
        insert("Jutges", {{QStringLiteral("Jutges"), name}, {QStringLiteral("licencia"), 200000 + i},
                          {QStringLiteral("categoria"), QStringLiteral("Internacional Brevet FIG")},
                          {QStringLiteral("fed"), fed}, {QStringLiteral("Federacio"), QStringLiteral("Federació Catalana de Gimnàstica")},
                          {QStringLiteral("ciutat"), city}, {QStringLiteral("Fem"), 1}});
        insert("Entrenador", {{QStringLiteral("Entrenador"), name}, {QStringLiteral("licencia"), 300000 + i},
                              {QStringLiteral("categoria"), QStringLiteral("Tècnic Esportiu Superior")},
                              {QStringLiteral("club"), club}, {QStringLiteral("fed"), fed}, {QStringLiteral("Fem"), 1}});
        insert("Club", {{QStringLiteral("Club"), club + QStringLiteral(" %1").arg(i)}, {QStringLiteral("licencia"), 400000 + i},
                        {QStringLiteral("Fed"), fed}, {QStringLiteral("Federacio"), QStringLiteral("Real Federación Española de Gimnasia")},
                        {QStringLiteral("ter"), QStringLiteral("FCG")}, {QStringLiteral("Territorial"), QStringLiteral("Federació Catalana de Gimnàstica")},
                        {QStringLiteral("ciutat"), city}, {QStringLiteral("Fem"), 1}});
        insert("Categoria", {{QStringLiteral("Categoria"), QStringLiteral("Júnior Promoció Autonòmica %1").arg(i)},
                             {QStringLiteral("DSalt"), QStringLiteral("1")}, {QStringLiteral("DParale"), QStringLiteral("2")},
                             {QStringLiteral("DBarra"), QStringLiteral("3")}, {QStringLiteral("DTerra"), QStringLiteral("4")},
                             {QStringLiteral("Fem"), 1}});
        insert("Federacio", {{QStringLiteral("Federacio"), QStringLiteral("Federação de Ginástica do Estado de São Paulo %1").arg(i)},
                             {QStringLiteral("abre"), QStringLiteral("FGESP%1").arg(i)}});
        insert("CategoriaJut", {{QStringLiteral("CategoriaJut"), QStringLiteral("Jutge Nacional Nivell Superior %1").arg(i)}});
        insert("CategoriaEntrena", {{QStringLiteral("CategoriaEntrena"), QStringLiteral("Entrenador Nacional Nivell III %1").arg(i)}});
    }
}

// Does for the master lists what the first test does for rankings and competition lists, but
// without print(): the request has to carry a MasterListPrint, and header and footer stay as the
// model chose them.
TEST_F(SystemFormatsOnPaper, EveryMasterListFormatPrintsInsideItsPageWithoutTextsOnTopOfEachOther)
{
    const QString keep = qEnvironmentVariable("QUORIX_SYSTEM_FORMATS_PDF");
    // The file is created empty and then filled, so the contents of the printed lists depend only
    // on fillMasterLists().
    createDatabase(DatabaseKind::MasterLists, path(QStringLiteral("General.mdb")));
    auto general = Database::open(path(QStringLiteral("General.mdb")));
    fillMasterLists(*general);
    auto competition = Database::open(programFolder() + QStringLiteral("/Samples/Sample2.mdb"));
    // The position is the list number given to the request, so the order must not change. Each
    // name serves as the sort column too, because every one of these tables keeps its name in a
    // column called like the table.
    const char* const keys[] = {"Gimnasta", "Club", "Categoria", "Jutges", "Federacio", "CategoriaJut", "Entrenador", "CategoriaEntrena"};

    for (int language = 1; language <= Texts::Languages; ++language) {
        // Both places are set by hand here, as this test does not go through print(), which would
        // do it.
        Texts::setLanguage(language);
        state().IdiomaActual = language;
        auto formats = Database::open(programFolder() + QStringLiteral("/NewFor%1.mdb").arg(language));
        for (int list = 0; list < 8; ++list) {
            // What the master-lists window hands over: its rows in the order of their names.
            MasterListPrint shown;
            shown.list = list;
            // These are gymnasts, clubs, judges and coaches, whose rows carry the Fem flag that
            // the condition tests. The other lists are printed without a condition.
            if (list == 0 || list == 1 || list == 3 || list == 6)
                shown.condition = {QStringLiteral("\"Fem\" <> 0"), {}};
            // NOCASE in SQLite folds only the 26 plain letters, so accented capitals and small
            // letters still sort as different characters.
            shown.orderBy = Database::quoted(QString::fromLatin1(keys[list])) + QStringLiteral(" COLLATE NOCASE");
            shown.shownCount = 70;
            shown.title = QStringLiteral("Llistat general de la federació: %1").arg(QString::fromLatin1(keys[list]));
            shown.orderText = QStringLiteral("Ordenat alfabèticament per nom i cognoms");
            shown.selectionText = QStringLiteral("Totes les federacions territorials");
            PrintWindowModel::Opening o;
            o.request.from = PrintRequest::From::MasterLists;
            o.request.masterList = shown;
            o.state = &state();
            o.formats = formats.get();
            o.competition = competition.get();
            o.general = general.get();
            PrintWindowModel m(o);
            // The origin of the request alone has to bring the model to this tab; no kind is set
            // here.
            ASSERT_EQ(m.tab(), PrintTab::MasterLists);
            // With no formats on offer the loop below would not run and the list would pass
            // without being printed.
            ASSERT_FALSE(m.body.rows.empty()) << m.TipusFormat().toStdString();
            for (const auto& [id, name] : m.body.rows) {
                const std::string where =
                    QStringLiteral("%1 %2 language %3: %4").arg(m.TipusFormat()).arg(id).arg(language).arg(name).toStdString();
                // One model serves all formats of a list, and only the body changes between them.
                m.body.value = QString::number(id);
                FormatBook book(formats.get());
                // Captures by reference, so each call reads the format chosen at that moment and
                // plans anew. The recording and the PDF thus come from the same steps and differ
                // only in the target.
                auto printOn = [&](DocumentTarget& target) {
                    const PrintChoices choices = m.printChoices();
                    const PrintPlan plan = planPrint(m.planChoices(), book, choices, competition.get());
                    PrintSources sources = m.sources();
                    sources.now = [] { return QDateTime(QDate(2026, 3, 14), QTime(18, 45)); };
                    return executePlan(plan, choices, sources, book, target,
                                       memberFor(m.tab(), m.rankingKind(), m.listKind(), m.query(), false), {});
                };
                RecordingTarget target;
                const PrintOutcome out = printOn(target);
                EXPECT_FALSE(out.failed) << where;
                ASSERT_GT(out.pages, 1) << where; // seventy rows do not fit one page
                expectInsideAndApart(target, where);
                if (!keep.isEmpty() && language == 1) {
                    PdfTarget pdf(QDir(keep).filePath(QStringLiteral("%1-%2.pdf").arg(m.TipusFormat()).arg(id)));
                    printOn(pdf);
                }
            }
        }
    }
}

// The query's results: each gymnast's row with her vault result, then one row per competition
// below it, every row one row height under the one before.
TEST_F(SystemFormatsOnPaper, TheQueryResultsRowsFollowEachOtherEvenlyAndCarryTheVault)
{
    const QString samples = programFolder() + QStringLiteral("/Samples/");
    auto query = Database::open(samples + QStringLiteral("Query.mdb"));
    auto formats = Database::open(programFolder() + QStringLiteral("/NewFor1.mdb"));
    // Keyed by the name as it is printed, so that a text on the page can be recognised as a
    // gymnast's row and her vault looked up in one step.
    QMap<QString, QString> vaults;
    for (const Row& r : query->select(QStringLiteral("SELECT cognoms, TotalSalt FROM Gim")))
        vaults.insert(r[0].toString(), r[1].toString());
    const QStringList competitions = [&] {
        QStringList out;
        for (const Row& r : query->select(QStringLiteral("SELECT DISTINCT Competicio FROM Notes")))
            out << r[0].toString();
        return out;
    }();
    RecordingTarget target;
    const PrintOutcome out = print(*formats, *query, {PrintTab::Rankings, 3, true}, 1, 1, target);
    ASSERT_GT(out.pages, 0);
    const RecordingCanvas& doc = *target.documents.front();
    const std::vector<Drawn> texts = doc.texts(1);
    std::vector<double> rows;
    int headers = 0;
    for (const Drawn& d : texts) {
        // A text that is a gymnast's name opens her block, one that is a competition's name is a
        // row below it. Everything else, such as headings and marks, is left out of the row
        // positions.
        const bool header = vaults.contains(d.text);
        if (!header && !competitions.contains(d.text))
            continue;
        rows.push_back(d.topLeft.y());
        if (!header)
            continue;
        ++headers;
        // Her vault result is on her row (finished as the printout finishes a value).
        QString vault = vaults.value(d.text);
        // Drops one leading zero from values of the form "09.500", which are printed as "9.500". A
        // value such as "12.300" is compared as it is stored.
        if (vault.size() == 6 && vault.startsWith(QLatin1Char('0')))
            vault = vault.mid(1);
        // The value must stand at the height of her name, not just somewhere on the page, since
        // another gymnast may have the same result.
        const bool shown = std::any_of(texts.begin(), texts.end(), [&](const Drawn& t) {
            return qAbs(t.topLeft.y() - d.topLeft.y()) < 0.01 && t.text == vault;
        });
        EXPECT_TRUE(shown) << d.text.toStdString() << " without her vault " << vault.toStdString();
    }
    // With two gymnasts at least, the distances include the step from the last competition of one
    // to the name of the next, where an uneven gap would show.
    ASSERT_GE(headers, 2);
    ASSERT_GE(rows.size(), 6u);
    // The first distance sets the measure for all others. It must exceed 2, because rows printed
    // on top of each other would have a distance of 0 everywhere and count as even.
    const double step = rows[1] - rows[0];
    EXPECT_GT(step, 2.0);
    for (size_t i = 1; i < rows.size(); ++i)
        EXPECT_NEAR(rows[i] - rows[i - 1], step, 0.05) << "row " << i;
}

// A query with many gymnasts: each page of its results is filled down to the footer before the
// next page begins, and no row runs into the footer, in every shipped query-results format.
TEST_F(SystemFormatsOnPaper, QueryResultsFillEachPageDownToTheFooter)
{
    const QString file = path(QStringLiteral("Many.mdb"));
    ASSERT_TRUE(QFile::copy(programFolder() + QStringLiteral("/Samples/Query.mdb"), file));
    auto query = Database::open(file);
    // Six more teams of the same gymnasts in every category, each with her results.
    for (int k = 1; k <= 6; ++k) {
        // The same suffix and offset go into both tables in a round. In round 2 a name "X" with
        // licence 50 becomes "X 2" with licence 200050, in the gymnasts' table as well as in the
        // results.
        const QVariantList v{QStringLiteral(" %1").arg(k), k * 100000};
        // The copies are altered in a scratch table before they are inserted, so the rows they
        // were taken from keep their name and licence. The table is dropped at the end of the
        // round because the next one creates it again.
        query->exec(QStringLiteral("CREATE TEMP TABLE g AS SELECT * FROM gim"));
        query->exec(QStringLiteral("UPDATE g SET cognoms = cognoms || ?, Licencia = Licencia + ?"), v);
        query->exec(QStringLiteral("INSERT INTO gim SELECT * FROM g"));
        query->exec(QStringLiteral("DROP TABLE g"));
        // Rows added here get a licence of 100000 or more, so the condition leaves out the results
        // that earlier rounds have inserted.
        query->exec(QStringLiteral("CREATE TEMP TABLE n AS SELECT * FROM Notes WHERE Licencia < 100000"));
        query->exec(QStringLiteral("UPDATE n SET Cognoms = Cognoms || ?, Licencia = Licencia + ?"), v);
        query->exec(QStringLiteral("INSERT INTO Notes SELECT * FROM n"));
        query->exec(QStringLiteral("DROP TABLE n"));
    }
    QStringList names;
    // Read after the copies are in, so their names are recognised as rows on the page too.
    for (const Row& r : query->select(QStringLiteral("SELECT cognoms FROM gim")))
        names << r[0].toString();
    QStringList competitions;
    for (const Row& r : query->select(QStringLiteral("SELECT DISTINCT Competicio FROM Notes")))
        competitions << r[0].toString();
    auto formats = Database::open(programFolder() + QStringLiteral("/NewFor1.mdb"));
    // This word is how the footer is found on the page, so it has to be fetched in the language
    // that is printed, here 1.
    const QString pageWord = Texts::get(1051, 1);
    for (int id : {1, 4, 5, 6}) {
        SCOPED_TRACE(id);
        RecordingTarget target;
        // More than one page is required because only a page that is followed by another has to be
        // full.
        ASSERT_GT(print(*formats, *query, {PrintTab::Rankings, 3, true}, id, 1, target).pages, 1);
        RecordingCanvas& doc = *target.documents.front();
        // Starting values that mark "not found yet": previous below 0 before the first row, step
        // and footer at 0, and firstRow larger than any position on a page. The assertions after
        // the loop rely on them.
        double firstRow = 1e9, lastRow = 0, step = 0, previous = -1, footer = 0;
        for (const Drawn& d : doc.texts(1)) {
            if (d.text == pageWord)
                footer = d.topLeft.y();
            if (!names.contains(d.text) && !competitions.contains(d.text))
                continue;
            // Takes the first move downwards as the row height. Texts at the same height are
            // passed over: tops of 40, 40 and 45 give a step of 5.
            if (previous >= 0 && step == 0 && d.topLeft.y() > previous)
                step = d.topLeft.y() - previous;
            previous = d.topLeft.y();
            firstRow = std::min(firstRow, d.topLeft.y());
            lastRow = std::max(lastRow, d.topLeft.y());
        }
        ASSERT_GT(step, 2.0);
        ASSERT_GT(footer, 0.0);
        // The last row ends above the footer, and the rows take most of the page between.
        EXPECT_LT(lastRow + step, footer);
        // With the first row at 60 and the footer at 260, the rows have to reach beyond 220. The
        // last row counts with its height, hence the added step.
        EXPECT_GT(lastRow + step - firstRow, 0.8 * (footer - firstRow))
            << "rows from " << firstRow << " to " << lastRow << ", footer at " << footer;
        // The positions above are taken from page 1 alone; this check covers all pages.
        expectInsideAndApart(target, "query results " + std::to_string(id));
    }
}

// A club name longer than the team column of the two-line individual formats goes onto the row's
// second line, broken at a blank, inside its column and above the row's rule; one too long for
// both lines goes on below in whole words, and no word of it is lost.
TEST_F(SystemFormatsOnPaper, ALongClubNameWrapsInWholeWordsInsideItsColumnAndNoWordIsLost)
{
    ASSERT_TRUE(QFile::copy(programFolder() + QStringLiteral("/Samples/Sample2.mdb"), path(QStringLiteral("Long.mdb"))));
    auto competition = Database::open(path(QStringLiteral("Long.mdb")));
    const QString twoLines = QStringLiteral("Club Gimnàstica Artística Sant Cugat");
    const QString tooLong = QStringLiteral("Club Esportiu Gimnàstica Rítmica i Artística de Sant Cugat del Vallès");
    // One club gets a name that fits two lines, another one that does not, so a single printout
    // shows both ways of wrapping.
    competition->exec(QStringLiteral("UPDATE gim SET Club = ? WHERE Club = ?"), {twoLines, QStringLiteral("Club Gimnàs Andorra")});
    competition->exec(QStringLiteral("UPDATE gim SET Club = ? WHERE Club = ?"), {tooLong, QStringLiteral("GA Tarragona")});
    QStringList clubs;
    // Read after the renaming, because the rows on the page are recognised by these names.
    for (const Row& r : competition->select(QStringLiteral("SELECT DISTINCT Club FROM gim")))
        clubs << r[0].toString();
    auto formats = Database::open(programFolder() + QStringLiteral("/NewFor1.mdb"));
    const double rule = 7.6; // where each of these formats draws the rule under a row
    // left and width repeat the place of the club column in each format. If a shipped format moves
    // the column, the numbers here have to follow, or its lines are filtered out below.
    const struct {
        int id;
        double left, width;
    } cases[] = {{1, 83, 29}, {2, 77, 35}, {3, 77, 35}};
    for (const auto& c : cases) {
        RecordingTarget target;
        ASSERT_GT(print(*formats, *competition, {PrintTab::Rankings, 0, false}, c.id, 1, target).pages, 0) << c.id;
        RecordingCanvas& doc = *target.documents.front();
        const double bodyTop = 58; // the page's column headings lie above
        // The club column's lines, row by row: a row's first line begins a club's name.
        std::vector<std::pair<QString, std::vector<Drawn>>> rows;
        for (const Drawn& d : doc.texts(1)) {
            // Selects by the left edge of the text, so what remains is the content of the club
            // column below the headings.
            if (d.topLeft.y() < bodyTop || d.topLeft.x() < c.left - 0.01 || d.topLeft.x() >= c.left + c.width)
                continue;
            // A line that begins some club's name opens a new row; any other line continues the
            // row before it. This needs first lines that belong to one club only and continuation
            // lines that do not themselves begin a name.
            const auto begun = std::find_if(clubs.cbegin(), clubs.cend(), [&](const QString& club) { return club.startsWith(d.text); });
            if (begun != clubs.cend())
                rows.push_back({*begun, {}});
            // A continuation with no row before it means that the text is not from the club column
            // or that a name was cut at its start.
            ASSERT_FALSE(rows.empty()) << c.id << " " << d.text.toStdString();
            rows.back().second.push_back(d);
        }
        ASSERT_GE(rows.size(), 8u) << c.id;
        int whole = 0, cut = 0;
        for (const auto& [club, lines] : rows) {
            QStringList words;
            for (const Drawn& d : lines) {
                words << d.text.trimmed();
                const QRectF box(d.topLeft, doc.textSize(d.style, d.text));
                EXPECT_LE(box.right(), c.left + c.width + 0.01) << c.id << " " << d.text.toStdString();
                if (club != tooLong) {
                    // Measured from the top of the row's first line, so it holds wherever the row
                    // stands on the page. The name that is too long is exempt, since it is
                    // expected to go on below the rule.
                    EXPECT_LE(box.bottom() - lines.front().topLeft.y(), rule) << c.id << " " << d.text.toStdString();
                }
            }
            // Joined with single blanks, the lines give the name back only if each break fell on a
            // blank and no word is missing. A break inside a word would leave an extra blank:
            // "Gimnàs tica".
            const QString printed = words.join(QLatin1Char(' '));
            EXPECT_EQ(printed, club) << c.id;
            if (club == twoLines) {
                EXPECT_EQ(lines.size(), 2u) << c.id;
                ++whole;
            }
            if (club == tooLong) {
                EXPECT_GT(lines.size(), 2u) << c.id;
                ++cut;
            }
        }
        // The checks inside the loop depend on the name, so both renamed clubs must have been met
        // on the page for the result to count.
        EXPECT_GT(whole, 0) << c.id;
        EXPECT_GT(cut, 0) << c.id;
    }
}

// A wrapped team name in the team list's rows prints every line, from the row's top down, however
// high the row is: the whole name stands in the printout, its lines one under the other.
TEST_F(SystemFormatsOnPaper, AWrappedTeamNamePrintsEveryLineBeyondItsRow)
{
    ASSERT_TRUE(QFile::copy(programFolder() + QStringLiteral("/Samples/Sample2.mdb"), path(QStringLiteral("Teams.mdb"))));
    auto competition = Database::open(path(QStringLiteral("Teams.mdb")));
    const QString formatsFile = path(QStringLiteral("TeamFormats.mdb"));
    ASSERT_TRUE(QFile::copy(programFolder() + QStringLiteral("/NewFor1.mdb"), formatsFile));
    // The copy may have inherited read-only permissions, and the column is changed in it below.
    QFile::setPermissions(formatsFile, QFile::ReadOwner | QFile::WriteOwner);
    auto formats = Database::open(formatsFile);
    // A club column 14 mm wide that wraps.
    formats->exec(QStringLiteral("UPDATE CosLlistatEquip SET LiniaFinal = 14, Multilinia = 1 WHERE Id = 1 AND NomCamp = 'Club'"));
    QStringList clubs;
    for (const Row& r : competition->select(QStringLiteral("SELECT DISTINCT Club FROM gim WHERE Club <> ''")))
        clubs << r[0].toString();
    ASSERT_GE(clubs.size(), 3);
    RecordingTarget target;
    ASSERT_GT(print(*formats, *competition, {PrintTab::CompetitionLists, ListTeams, false}, 1, 1, target).pages, 0);
    RecordingCanvas& doc = *target.documents.front();
    // Each club's lines are drawn one after the other: joined, they give the club's name.
    const std::vector<Drawn> texts = doc.texts(1);
    int multi = 0;
    for (const QString& club : clubs) {
        SCOPED_TRACE(club.toStdString());
        // Blanks are removed on both sides, because a line break swallows the blank at which it
        // falls and the comparison should not depend on where that is.
        const QString joined = QString(club).remove(QLatin1Char(' '));
        bool found = false;
        // Tries each text as the start of the name and takes the following ones as long as they
        // continue it. For "CE Mataró" the texts "CE" and "Mataró" add up to "CEMataró", so i is
        // the first line and j stands after the last. The search ends with the first full match.
        for (size_t i = 0; i < texts.size() && !found; ++i) {
            QString so;
            size_t j = i;
            while (j < texts.size() && so.size() < joined.size() && joined.startsWith(so + QString(texts[j].text).remove(QLatin1Char(' ')))) {
                so += QString(texts[j].text).remove(QLatin1Char(' '));
                ++j;
            }
            if (so != joined || j == i)
                continue;
            found = true;
            if (j - i > 1)
                ++multi;
            for (size_t k = i + 1; k < j; ++k) {
                // The lines need not begin at the same place, as alignment may shift them, but
                // they stay within the 14 of the column's width.
                EXPECT_NEAR(texts[k].topLeft.x(), texts[i].topLeft.x(), 14) << texts[k].text.toStdString();
                EXPECT_GT(texts[k].topLeft.y(), texts[k - 1].topLeft.y()) << texts[k].text.toStdString();
            }
        }
        EXPECT_TRUE(found) << "the whole name is printed";
    }
    // Two clubs at least must have taken several lines, otherwise the test would pass on names
    // that fit the narrow column without wrapping.
    EXPECT_GE(multi, 2) << "names over more than one line";
}

// The penalties of the individual formats print in their column with every digit that counts: a
// tenth whole ("-.100", which lost its last digit to a narrow column), a penalty of a point and
// more at least to its hundredths ("-1.05" of 1.050); and a penalty ends where the apparatus total's
// box begins, never inside it.
TEST_F(SystemFormatsOnPaper, TheIndividualFormatsPrintEveryPenaltyWhole)
{
    ASSERT_TRUE(QFile::copy(programFolder() + QStringLiteral("/Samples/Sample2.mdb"), path(QStringLiteral("Penalties.mdb"))));
    auto competition = Database::open(path(QStringLiteral("Penalties.mdb")));
    // The start number of the gymnast with the highest total. Rot refers to her by this number in
    // Num, so both penalties land on her row.
    const int leader = competition->scalar(QStringLiteral("SELECT Dorsal FROM gim ORDER BY Total DESC LIMIT 1")).toInt();
    competition->exec(QStringLiteral("UPDATE Rot SET PANAL = '00.100' WHERE Num = ? AND Aparell = 2"), {leader});
    competition->exec(QStringLiteral("UPDATE Rot SET PANAL = '01.050' WHERE Num = ? AND Aparell = 4"), {leader});
    auto formats = Database::open(programFolder() + QStringLiteral("/NewFor1.mdb"));
    for (const int id : {1, 2, 3, 4, 8}) {
        RecordingTarget target;
        const int pages = print(*formats, *competition, {PrintTab::Rankings, 0, false}, id, 1, target).pages;
        ASSERT_GT(pages, 0) << id;
        QStringList texts;
        // Collected over all pages, so the check does not depend on the page on which her row
        // falls.
        for (int page = 1; page <= pages; ++page)
            for (const Drawn& d : target.documents.front()->texts(page))
                texts << d.text;
        EXPECT_TRUE(texts.contains(QStringLiteral("-.100"))) << id << ": " << texts.join(QLatin1Char('|')).toStdString();
        // Compared by its beginning, so a format with room for the third decimal may print
        // "-1.050" as well.
        EXPECT_TRUE(std::any_of(texts.cbegin(), texts.cend(), [](const QString& t) { return t.startsWith(QLatin1String("-1.05")); }))
            << id << ": " << texts.join(QLatin1Char('|')).toStdString();

        // The boxes side by side: each penalty's right edge at most its total's left edge.
        std::vector<std::pair<double, double>> totals; // left and right edge of each total's box
        for (int n = 1; n <= 5; ++n) {
            // A box's left edge and width.
            const auto box = [&](const QString& field) {
                return formats->select(QStringLiteral("SELECT ColumnaInicial, LiniaFinal FROM CosIndividual WHERE Id = ? AND NomCamp = ?"),
                                       {id, field});
            };
            const std::vector<Row> penalty = box(QStringLiteral("[%1ApaP").arg(n));
            const std::vector<Row> total = box(QStringLiteral("[%1ApaT").arg(n));
            // A format without a penalty or a total box for an apparatus has nothing to compare
            // there. The check after the loop makes sure that at least one pair was found.
            if (penalty.empty() || total.empty())
                continue;
            const double totalLeft = total.front()[0].toDouble();
            totals.emplace_back(totalLeft, totalLeft + total.front()[1].toDouble());
            EXPECT_LE(penalty.front()[0].toDouble() + penalty.front()[1].toDouble(), totalLeft + 0.01) << id << " apparatus " << n;
        }
        EXPECT_FALSE(totals.empty()) << id;
        // And as printed: no penalty's text reaches into a total's box.
        for (int page = 1; page <= pages; ++page)
            for (const Drawn& d : target.documents.front()->texts(page)) {
                if (d.text != QLatin1String("-.100") && !d.text.startsWith(QLatin1String("-1.05")))
                    continue;
                const double right = d.topLeft.x() + target.documents.front()->textSize(d.style, d.text).width();
                // A text fails if its right edge lies inside a total's box. With a box from 60 to
                // 72, an end at 59.9 passes and one at 61 fails; one at 75 lies beyond this box
                // and is judged against the others.
                for (const auto& [left, end] : totals)
                    EXPECT_FALSE(right > left + 0.01 && right <= end) << id << " " << d.text.toStdString() << " ends at " << right;
            }
    }
}

// The team sheets print each team's federation beside its flag, also for a club whose
// gymnasts were inscribed without one (the club's own in the master lists), and its penalty in
// the form of the individual sheets.
TEST_F(SystemFormatsOnPaper, TheTeamFormatsPrintTheFederationAndThePenaltyInOneForm)
{
    ASSERT_TRUE(QFile::copy(programFolder() + QStringLiteral("/Samples/Sample2.mdb"), path(QStringLiteral("Teams.mdb"))));
    auto competition = Database::open(path(QStringLiteral("Teams.mdb")));
    // With the inscriptions emptied, the federation of this club can come only from the master
    // lists, where it is entered below as "AND".
    competition->exec(QStringLiteral("UPDATE gim SET Fed = NULL WHERE Club = ?"), {QString::fromUtf8("Club Gimnàs Andorra")});
    // CASE without ELSE yields NULL, so this sets the penalty of one club and clears it for all
    // others. The count of "-.500" further down depends on that.
    competition->exec(QStringLiteral("UPDATE gim SET PenEquip = CASE WHEN Club = ? THEN '00.500' END"),
                      {QString::fromUtf8("CE Mataró")});
    auto general = Database::open(programFolder() + QStringLiteral("/General.mdb"));
    general->exec(QStringLiteral("INSERT INTO Club (Club, Fed, Fem) VALUES (?, 'AND', 1)"),
                  {QString::fromUtf8("Club Gimnàs Andorra")});
    const QString mataro = QString::fromUtf8("CE Mataró");
    for (int language : {1, 3}) {
        auto formats = Database::open(programFolder() + QStringLiteral("/NewFor%1.mdb").arg(language));
        ProgramState& st = state();
        // The model below only lists the formats, and it reads this flag to choose them. print()
        // sets the state again for the printing.
        st.EsFitxerConsulta = 0;
        PrintWindowModel::Opening o;
        o.request.from = PrintRequest::From::MainWindow;
        o.state = &st;
        o.formats = formats.get();
        o.competition = competition.get();
        PrintWindowModel m(o);
        m.setRankingKind(2);
        ASSERT_FALSE(m.body.rows.empty());
        for (const auto& [id, name] : m.body.rows) {
            SCOPED_TRACE(testing::Message() << "format " << id << " language " << language);
            RecordingTarget target;
            const PrintOutcome out = print(*formats, *competition, {PrintTab::Rankings, 2, false}, id, language, target, general.get());
            ASSERT_GT(out.pages, 0);
            QStringList texts;
            for (int page = 1; page <= out.pages; ++page)
                for (const Drawn& d : target.documents.front()->texts(page))
                    texts << d.text;
            const std::string all = texts.join(QLatin1Char('|')).toStdString();
            EXPECT_TRUE(texts.contains(QStringLiteral("AND"))) << all;
            EXPECT_TRUE(texts.contains(QStringLiteral("CAT"))) << all;
            // Every team row that names the penalised club carries its penalty, and only that
            // form of it.
            const auto teamsOfMataro = texts.count(mataro);
            // Must be above 0, because the next line compares two counts and would accept 0 and 0.
            ASSERT_GT(teamsOfMataro, 0) << all;
            // One penalty per printed team name: a missing one lowers the count, and one printed
            // against another team raises it.
            EXPECT_EQ(texts.count(QStringLiteral("-.500")), teamsOfMataro) << all;
            EXPECT_FALSE(texts.contains(QStringLiteral("0.5-"))) << all;
        }
    }
}

// The competition's list of coaches prints each coach's team in its own column, under the
// heading of that column, in the language of the formats.
TEST_F(SystemFormatsOnPaper, TheCoachesListPrintsEachCoachsTeamInItsColumn)
{
    auto competition = Database::open(programFolder() + QStringLiteral("/Samples/Sample2.mdb"));
    QMap<QString, QString> teams;
    for (const Row& r : competition->select(QStringLiteral("SELECT Entrenador, Equip FROM Entrenador")))
        teams.insert(r[0].toString(), r[1].toString());
    ASSERT_GE(teams.size(), 3);
    // The heading each language's format file must use for the team column. It is matched as a
    // whole text and then gives the position of the column.
    const std::pair<int, const char*> cases[] = {{1, "Equip"}, {2, "Equipo"}, {3, "Team"}, {4, "Equipe"}};
    for (const auto& [language, heading] : cases) {
        auto formats = Database::open(programFolder() + QStringLiteral("/NewFor%1.mdb").arg(language));
        for (int id : {1, 2}) {
            RecordingTarget target;
            ASSERT_GT(print(*formats, *competition, {PrintTab::CompetitionLists, 2, false}, id, language, target).pages, 0)
                << language << " " << id;
            const std::vector<Drawn> texts = target.documents.front()->texts(1);
            // Returns the first text on the page with exactly this wording, or the end if there is
            // none, which the callers check before using the position.
            auto at = [&](const QString& text) {
                return std::find_if(texts.begin(), texts.end(), [&](const Drawn& d) { return d.text == text; });
            };
            const auto title = at(QString::fromUtf8(heading));
            ASSERT_NE(title, texts.end()) << language << " " << id << " " << heading;
            for (auto it = teams.cbegin(); it != teams.cend(); ++it) {
                const auto coach = at(it.key());
                ASSERT_NE(coach, texts.end()) << it.key().toStdString();
                // The team has to be at the coach's height and at the left edge of the heading.
                // Comparing the wording alone would not do, as several coaches can belong to the
                // same team.
                const bool onHerRow = std::any_of(texts.begin(), texts.end(), [&](const Drawn& d) {
                    return d.text == it.value() && qAbs(d.topLeft.y() - coach->topLeft.y()) < 0.01 &&
                           qAbs(d.topLeft.x() - title->topLeft.x()) < 0.01;
                });
                EXPECT_TRUE(onHerRow) << language << " " << id << ": " << it.key().toStdString() << " without "
                                      << it.value().toStdString();
            }
        }
    }
}

// An order-of-passage format that heads columns for the rests prints every resting gymnast in
// them: over the whole printout each gymnast's number is printed once for each of her rows of
// the order, rests included. Every format prints each name whole, in every language.
TEST_F(SystemFormatsOnPaper, EveryPassageFormatWithRestColumnsPrintsTheRestingGymnasts)
{
    auto competition = Database::open(programFolder() + QStringLiteral("/Samples/Sample2.mdb"));
    QMap<QString, int> rowsOf;
    QSet<QString> names;
    int rests = 0;
    // Counts the rows of the order per start number, keyed by the number as text, the way it
    // stands on the page. Rows without a number belong to no gymnast and are left out.
    for (const Row& r : competition->select(QStringLiteral("SELECT Num, Aparell, Nom FROM Rot WHERE Num IS NOT NULL AND Num <> 0"))) {
        rowsOf[QString::number(r[0].toLongLong())] += 1;
        // Apparatus numbers from 5 up are the rests in this table.
        rests += r[1].toInt() >= 5 ? 1 : 0;
        names.insert(r[2].toString());
    }
    ASSERT_GT(rests, 0) << "the sample has no rests";
    for (int language = 1; language <= Texts::Languages; ++language) {
        auto formats = Database::open(programFolder() + QStringLiteral("/NewFor%1.mdb").arg(language));
        // Put together in capitals in the language being printed, as it is compared with a whole
        // text on the page.
        const QString restHeading = Texts::get(431, language).toUpper() + QLatin1Char(' ') + Texts::get(758, language).toUpper();
        int withRests = 0;
        for (int id = 1; id <= 9; ++id) {
            RecordingTarget target;
            ASSERT_GT(print(*formats, *competition, {PrintTab::CompetitionLists, 6, false}, id, language, target).pages, 0)
                << language << " " << id;
            RecordingCanvas& doc = *target.documents.front();
            QMap<QString, int> printed;
            QSet<QString> wholeNames;
            bool headsRests = false;
            for (int page = 1; page <= doc.pageCount(); ++page)
                for (const Drawn& d : doc.texts(page)) {
                    headsRests = headsRests || d.text == restHeading;
                    // Any text equal to a start number is counted, wherever it stands. The exact
                    // comparison below therefore needs formats that print no other bare number of
                    // the same value.
                    if (rowsOf.contains(d.text))
                        printed[d.text] += 1;
                    // Only the full wording counts, so a name that is shortened or split over two
                    // lines remains missing.
                    if (names.contains(d.text))
                        wholeNames.insert(d.text);
                }
            for (const QString& name : names)
                EXPECT_TRUE(wholeNames.contains(name))
                    << "language " << language << " format " << id << " cuts " << name.toStdString();
            // No text runs across a ruled line (the categories of a rotation over the headings).
            for (const Drawn& line : doc.drawn()) {
                // A rectangle counts as a ruled line if its shorter side is at most 1. Larger
                // ones, such as areas behind a text, may have text on them.
                if (line.kind != Drawn::Rect || std::min(line.rect.width(), line.rect.height()) > 1.0)
                    continue;
                for (const Drawn& d : doc.texts(line.page)) {
                    const QRectF box(d.topLeft, doc.textSize(d.style, d.text));
                    const QRectF both = box.intersected(line.rect);
                    // Both overlaps have to exceed 0.05, so a text that merely touches a line
                    // passes.
                    EXPECT_FALSE(both.width() > 0.05 && both.height() > 0.05)
                        << "language " << language << " format " << id << " page " << line.page << ": \""
                        << d.text.toStdString() << "\" across a line at " << line.rect.top();
                }
            }
            // Formats without the rest columns are held to the whole names and the lines only; the
            // count below includes rests, which they do not show.
            if (!headsRests)
                continue;
            ++withRests;
            // A gymnast with four rows on apparatus and two rests must appear six times, so a row
            // left out and a row printed twice both fail.
            for (auto it = rowsOf.cbegin(); it != rowsOf.cend(); ++it)
                EXPECT_EQ(printed.value(it.key()), it.value())
                    << "language " << language << " format " << id << ": " << it.key().toStdString();
        }
        EXPECT_GT(withRests, 0) << language;
    }
}

} // namespace

// A long team name prints whole in the team column of the query results and of the judges'
// scores, on the sample files with two clubs renamed: one for the portrait formats, a longer one
// for the landscape formats.
TEST_F(SystemFormatsOnPaper, ALongTeamNamePrintsWholeInTheQueryAndJudgesFormats)
{
    const QString portraitName = QStringLiteral("Club Gimnàstic Sant Cugat Vallès");
    const QString landscapeName = QStringLiteral("Club Esportiu Gimnàstica Artística de Sant Andreu");
    const QString samples = programFolder() + QStringLiteral("/Samples/");
    // Indexed by the query flag, so each case below finds its file through its own printout.
    std::map<bool, std::unique_ptr<Database>> files;
    for (const bool query : {false, true}) {
        const QString file = path(query ? QStringLiteral("Query.mdb") : QStringLiteral("Sample2.mdb"));
        ASSERT_TRUE(QFile::copy(samples + QFileInfo(file).fileName(), file));
        files[query] = Database::open(file);
        const QString rename = QStringLiteral("UPDATE gim SET Club = ? WHERE Club = ?");
        // A count of 0 would mean that the club to rename is not in the file, and the test would
        // then look for a name that is nowhere.
        ASSERT_GT(files[query]->exec(rename, {portraitName, QStringLiteral("Club Gimnàstic Barcelona")}), 0);
        ASSERT_GT(files[query]->exec(rename, {landscapeName, QStringLiteral("CE Mataró")}), 0);
    }
    // Pairs each format with the longer or the shorter name according to the room in its team
    // column, so a format that changes its orientation may need the other name here.
    const struct {
        Printout printout;
        int id;
        QString team;
    } cases[] = {
        {{PrintTab::Rankings, 0, true}, 5, portraitName},   {{PrintTab::Rankings, 0, true}, 6, portraitName},
        {{PrintTab::Rankings, 0, true}, 7, portraitName},   {{PrintTab::Rankings, 3, false}, 2, landscapeName},
        {{PrintTab::Rankings, 3, false}, 3, landscapeName}, {{PrintTab::Rankings, 3, true}, 1, landscapeName},
        {{PrintTab::Rankings, 3, true}, 4, landscapeName},  {{PrintTab::Rankings, 3, true}, 5, landscapeName},
        {{PrintTab::Rankings, 3, true}, 6, landscapeName},
    };
    for (int language = 1; language <= Texts::Languages; ++language) {
        auto formats = Database::open(programFolder() + QStringLiteral("/NewFor%1.mdb").arg(language));
        for (const auto& c : cases) {
            SCOPED_TRACE(QStringLiteral("ranking kind %1 query %2 format %3 language %4")
                             .arg(c.printout.kind)
                             .arg(c.printout.query)
                             .arg(c.id)
                             .arg(language)
                             .toStdString());
            RecordingTarget target;
            ASSERT_GT(print(*formats, *files[c.printout.query], c.printout, c.id, language, target).pages, 0);
            // Collects what begins with the first 14 characters of the name, such as "Club
            // Gimnàstic", so a name cut further along is still found and then fails the comparison
            // with the whole one.
            QStringList teams;
            for (const auto& doc : target.documents)
                for (int page = 1; page <= doc->pageCount(); ++page)
                    for (const Drawn& d : doc->texts(page))
                        if (d.text.startsWith(c.team.left(14)))
                            teams << d.text;
            // If the name were cut before its 14th character nothing would be collected, and the
            // comparison below would have nothing to reject.
            ASSERT_FALSE(teams.isEmpty());
            for (const QString& t : teams)
                EXPECT_EQ(t, c.team);
        }
    }
}
