// What a computer working on a competition shared on a PostgreSQL server reads and writes, run
// once on the competition file and once on its copy on the server (a throw-away cluster;
// skipped without the server's programs or Qt's driver), step by step on both: the menus'
// categories, the ranks, the team results, the organizer's lists and the ranking windows'
// lists (apparatus, all-around, teams), the gymnast list, the print window's choices, the
// printed lists, rankings, orders of passage, score sheets and timetable, the order of passage
// drawn and stored, the inscription, the query across competitions, the workbook export and the
// organizer's options applied. Every step must give the same answer and leave the same rows on
// both. Then the opening of a competition shared by an older version of the program.

#include "app/app_texts.h"
#include "app/menu_rules.h"
#include "app/open_file.h"
#include "app/upgrade.h"
#include "common/common_texts.h"
#include "common/database.h"
#include "common/databases.h"
#include "common/paths.h"
#include "common/program_files.h"
#include "common/program_state.h"
#include "common/server_sql.h"
#include "common/settings.h"
#include "common/shared_competition.h"
#include "common/texts.h"
#include "export/workbook.h"
#include "inscription/inscription.h"
#include "network/organizer_options.h"
#include "organizer/classifications.h"
#include "organizer/gymnast_list.h"
#include "organizer/organizer_options_dialog.h"
#include "passage/order_draw.h"
#include "passage/order_editor.h"
#include "passage/random_source.h"
#include "pg_cluster.h"
#include "printing/canvas.h"
#include "printing/competition_lists.h"
#include "printing/print_format.h"
#include "printing/print_job.h"
#include "printing/passage_printouts.h"
#include "printing/print_selections.h"
#include "printing/ranking_printouts.h"
#include "printing/result_sheets.h"
#include "queries/query_build.h"
#include "queries/query_files.h"
#include "ranking/individual_ranks.h"
#include "ranking/selection.h"
#include "ranking/teams.h"
#include "rankviews/ranking_lists.h"
#include "test_support.h"

#include <functional>
#include <ostream>

// GoogleTest finds a PrintTo by the namespace of its argument, and QString lives in the global
// one, so this stands outside the unnamed namespace below. With it a failed comparison shows
// readable text in quotes, where leading blanks such as those of ' 47.750' stay visible.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

using namespace kta;
using namespace kta::test;

namespace {

// Turns a value into text that does not depend on the type the database driver chose for it, since
// the file and the server may return the same value as different types. Two cells count as equal
// when their texts are equal.
QString cellText(const QVariant& v)
{
    // Tested first because QVariant gives an empty string for a null, and the comparison would
    // then take NULL and '' for the same value.
    if (v.isNull())
        return QStringLiteral("<null>");
    // Twelve significant digits hide the last-bit noise of a sum: 0.1 + 0.2 gives 0.3. Single
    // precision still shows, as 0.1 held in a float gives 0.10000000149.
    if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float)
        return QString::number(v.toDouble(), 'g', 12);
    // QVariant would write a boolean as "true", while a flag read as an integer gives "1". Writing
    // 1 or 0 makes both forms of a flag equal.
    if (v.typeId() == QMetaType::Bool)
        return QString::number(v.toBool() ? 1 : 0);
    return v.toString();
}

// The rows of a query, one line each (the server's row key, which SELECT * gives there, left out).
QString rowsOf(Database& db, const QString& sql)
{
    // The lines stay in the order the query returns them, so a query that can give more than one
    // row needs an ORDER BY; without it the same rows could come out in a different order on each
    // side.
    QStringList out;
    for (const Row& r : db.select(sql)) {
        QStringList cells;
        // Names and values run in parallel, so the index c picks both. The row key has to go
        // because the file's table has no such column and each server line would have one cell too
        // many.
        for (int c = 0; c < r.names().size(); ++c)
            if (r.names().at(c) != serverRowColumn())
                cells << cellText(r.values().at(c));
        out << cells.join(QLatin1Char('|'));
    }
    return out.join(QLatin1Char('\n'));
}

// A snapshot of the columns that scoring and ranking fill in. Steps append it to their answer so
// that what they stored is compared as well as what they returned. The name is the second sort
// key, for gymnasts sharing a number.
QString gymnasts(Database& db)
{
    return rowsOf(db, QStringLiteral("SELECT Dorsal, cognoms, Categoria, Club, Grup, Licencia, TotalSalt, Parale, "
                                     "Barra, Terra, Total, RanSal, RanPar, RanBar, RanTer, RanTot, EquipTot, "
                                     "ClasMillor, RanEquip, Desempat FROM gim ORDER BY Dorsal, cognoms"));
}

QString lines(const QStringList& l) { return l.join(QLatin1Char('\n')); }

// Takes the texts row by row in the list's own order, so two lists holding the same rows in a
// different order count as different.
QString listed(const RankingList& list)
{
    QStringList out;
    for (int r = 0; r < list.rowCount(); ++r)
        out << list.rowTexts(r).join(QLatin1Char('|'));
    return lines(out);
}

// Starts with the score and rank fields the classification chose, so a different choice shows even
// when there are no rows. Unlike rowsOf it leaves no column out: a server row key among these
// columns would show as a difference.
QString classified(const Classification& c)
{
    QStringList out{c.scoreField + QLatin1Char('/') + c.rankField};
    for (const Row& r : c.rows) {
        QStringList cells;
        for (const QVariant& v : r.values())
            cells << cellText(v);
        out << cells.join(QLatin1Char('|'));
    }
    return lines(out);
}

// A plan that carries an error gives just that error, so a refusal is compared like any other
// answer. Otherwise each sheet gives its name, then a line per cell with position, kind, text and
// number; a number that turned into text on one side is thus seen even if it looks the same.
QString sheetsOf(const WorkbookPlan& plan)
{
    if (!plan.error.isEmpty())
        return QStringLiteral("error: ") + plan.error;
    QStringList out;
    for (const SheetModel& s : plan.sheets) {
        out << s.name();
        for (const auto& [at, cell] : s.cells())
            out << QStringLiteral("%1,%2 %3 %4 %5")
                       .arg(at.first)
                       .arg(at.second)
                       .arg(static_cast<int>(cell.kind))
                       .arg(cell.text)
                       .arg(cell.number);
    }
    return lines(out);
}

// Builds a selection that leaves nobody out. The all-around and team callers leave the field
// empty; the apparatus lists pass the score field of their window.
Selection everyone(BaseCondition base, const QString& field = {})
{
    return CrearFiltreSeleccio(QStringLiteral("(Totes)"), QStringLiteral("(Tots)"), {}, {base, field}, 1);
}

// What a printout drew with one of the shipped formats (page part and body 1): the rows or the
// count it gave, then every text of every page.
QString printed(Database& db, const char* page, const char* body, print::PrintTab tab,
                const std::function<QString(print::PrintJob&)>& print)
{
    // Must stay open for the whole call, since the book is built on this connection and the job on
    // the book. Being declared first, it is destroyed last.
    auto formats = Database::open(Paths::inProgram(QStringLiteral("format.mdb")));
    print::FormatBook book(formats.get());
    // Stands in for the printer and keeps the drawn texts by page, which is what makes two
    // printouts comparable.
    print::RecordingCanvas canvas;
    print::PrintJob j{canvas, book, {}, {}, {}, {}, {}, {}};
    j.choices.tab = tab;
    j.choices.TipusFormat = QString::fromLatin1(page);
    j.choices.TipusCos = QString::fromLatin1(body);
    j.choices.body = QStringLiteral("1");
    j.sources.data = &db;
    // The competition's options are read here, once, before printing; a change the printing makes
    // to Dades would not reach this copy.
    j.sources.dades = db.firstRow(QStringLiteral("Dades"));
    j.sources.language = 1;
    // A fixed clock: the file run and the server run happen at different moments, and a printed
    // time would otherwise make them differ.
    j.sources.now = [] { return QDateTime(QDate(2026, 3, 14), QTime(9, 30, 5)); };
    // The page height comes from the recording canvas, so page breaks fall by the same measure in
    // both runs.
    j.state.AlcadaPagina = static_cast<int>(canvas.printableHeight());
    j.state.DocumentComencat = false;
    // Has to run before the pages are read below, as it is the callback that draws them. Its
    // answer, a count in the callers here, goes in front of the texts.
    const QString answer = print(j);
    QStringList out{QString::fromLatin1(page) + QLatin1Char(':') + answer};
    // Pages are numbered from 1, hence the inclusive upper bound.
    for (int p = 1; p <= canvas.pageCount(); ++p)
        out << canvas.textValues(p).join(QLatin1Char('|'));
    return lines(out);
}

// The rotations of a passage printout, every one ticked.
void everyRotation(Database& db, print::PrintJob& j, int kind)
{
    // The kind must be the one of the printout that follows in the same job. Each entry's text is
    // copied into the selection, which is how it counts as ticked; call this before the printing
    // function.
    j.choices.rotationEntries = print::OMPLIRLLISTATROTACIONS(db, kind, 1);
    for (const print::RotationEntry& e : j.choices.rotationEntries)
        j.choices.selectionEntries << e.text;
}

// One step of the survey: what it reads or writes, given the competition as this computer
// opens it (the file, or the server's copy).
struct Step {
    // Shown with a failed comparison, as the steps share one test and one loop.
    const char* name;
    // A std::function so that a step can capture the program state or the fixture. Some steps
    // ignore the database they are given and reach the competition by its file name; they too
    // depend on the settings that opened() wrote.
    std::function<QString(Database&)> run;
};

// Each test starts from a competition filled in its file and then shared, so both copies begin
// with the same rows. The tests pick a copy through opened(), or let the program pick it by the
// settings, and the scripted prompter answers the questions asked on the way.
class ServerSurvey : public ServerFixture<IsolatedTest> {
protected:
    void SetUp() override
    {
        ServerFixture::SetUp();
        // A skip inside the base's SetUp only leaves that function. Without this test the code
        // below would go on and use a cluster that is not there.
        if (IsSkipped())
            return;
        copyProgramFiles(QStringLiteral(QUORIX_SHIPPED_DIR));
        // The program state outlives a single test, so it is reset before this test's language and
        // file are set.
        resetState();
        Texts::setLanguage(1);
        ProgramState& s = state();
        s.IdiomaActual = 1;
        // Read after the language is set, because the text depends on it. The gymnast list step
        // passes it on when it asks for the values of a field.
        s.TextCap = Texts::get(8);
        file = path(QStringLiteral("Copa.mdb"));
        createDatabase(DatabaseKind::Competition, file);
        // openCompetition gets nothing but the state, so this path is what tells it which
        // competition to open, on the server as well.
        s.FitxerCompeticio = file;
        {
            auto db = Database::open(file);
            // The rows go in before sharing, so that the copy made on the server contains them.
            build(*db);
            // The competition goes onto the server, this computer set to work there.
            settings.address = cluster().address(serverApplicationName(QStringLiteral("CONTROL"), QStringLiteral("ANNA")));
            // Queued before the call because sharing asks for confirmation and the scripted
            // prompter needs its answer ready.
            prompter.script({Answer::Yes});
            // A fatal failure in SetUp keeps the test body from running, so no comparison is made
            // without a server copy.
            ASSERT_TRUE(startSharedCompetition(*db, file, settings));
        }
        // The master lists, which the inscription step needs next to the competition.
        general = Database::open(masterListsPath());
    }

    void TearDown() override
    {
        // Closed before the base takes down its surroundings. In a skipped test the pointer is
        // still null and the reset does nothing.
        general.reset();
        ServerFixture::TearDown();
    }

    // Two categories told apart only by letter case, two clubs, results on every apparatus with
    // ties, an order of passage in two subdivisions.
    static void build(Database& db)
    {
        // Ranking per category and tie-breaking both start at 1. The second test sets them to 0 on
        // the server alone, which shows where the options were read from.
        db.exec(QStringLiteral("UPDATE Dades SET Titol = 'Copa', Concurs = 1, RanquinCat = 1, Desempat = 1"));
        struct G {
            int dorsal;
            const char* name;
            const char* category;
            const char* club;
            const char* vault;
            const char* bars;
            const char* beam;
            const char* floor;
            const char* total;
        };
        // Scores are texts, and totals are padded to seven characters. Gymnasts 10 and 11 tie
        // twice, with 12.500 on vault and 47.750 in all (12.500 + 11.000 + 12.000 + 12.250 and
        // 12.500 + 11.500 + 11.000 + 12.750). CLUB A has three gymnasts; the other club has three
        // only if 'club b' and 'Club B' count as one. Gymnast 12 lacks one score, 14 has none.
        const G rows[] = {
            {10, "PUIG, Anna", "Aleví", "CLUB A", "12.500", "11.000", "12.000", "12.250", " 47.750"},
            {11, "ROCA, Berta", "aleví", "club b", "12.500", "11.500", "11.000", "12.750", " 47.750"},
            {12, "SALA, Carla", "Aleví", "CLUB A", "13.000", "", "12.500", "11.000", " 36.500"},
            {13, "VILA, Dora", "Infantil", "club b", "12.000", "12.000", "12.000", "12.000", " 48.000"},
            {14, "COLL, Eva", "Infantil", "CLUB A", "", "", "", "", nullptr},
            {15, "BOSCH, Fina", "Infantil", "Club B", "11.000", "10.500", "13.000", "12.500", " 47.000"},
        };
        for (const G& g : rows) {
            // A null pointer becomes NULL and "" an empty text. Gymnast 14 therefore has empty
            // scores but a NULL total, two kinds of nothing that both sides must treat alike. The
            // UTF-8 conversion keeps the accent of the category names.
            auto v = [](const char* t) { return t ? QVariant(QString::fromUtf8(t)) : QVariant(); };
            db.exec(QStringLiteral("INSERT INTO gim (Dorsal, cognoms, Categoria, Club, Institucio, Licencia, Grup, "
                                   "TotalSalt, Parale, Barra, Terra, Total, NoEquip) "
                                   "VALUES (?, ?, ?, ?, ?, ?, '(Cap)', ?, ?, ?, ?, ?, 0)"),
                    {g.dorsal, v(g.name), v(g.category), v(g.club), v(g.club), 1000 + g.dorsal, v(g.vault), v(g.bars),
                     v(g.beam), v(g.floor), v(g.total)});
            // Four rows per gymnast, one for each apparatus, with an order number that is never
            // repeated: gymnast 12 on apparatus 3 gets 123. Numbers 10 to 12 fall in subdivision 1
            // and 13 to 15 in subdivision 2.
            for (int a = 1; a <= 4; ++a)
                db.exec(QStringLiteral("INSERT INTO Rot (Num, Aparell, OrdrePas, Subdivisio, Rotacio, Categoria, Club, "
                                       "Nom, Control) VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0)"),
                        {g.dorsal, a, g.dorsal * 10 + a, g.dorsal < 13 ? 1 : 2, a, v(g.category), v(g.club),
                         v(g.name)});
        }
        // The group that the gymnasts above refer to, and the one the printed group list asks for.
        db.exec(QStringLiteral("INSERT INTO Grups (Grup) VALUES ('(Cap)')"));
        // Coaches, judges and team penalties whose names differ only by letter case.
        db.exec(QStringLiteral("INSERT INTO Entrenador (Entrenador, Equip, Fed, Licencia) VALUES "
                               "('MAS, Pere', 'club b', 'FCG', 501), ('mas, pere', 'CLUB A', 'FCG', 502), "
                               "('ALBA, Rosa', 'Club B', NULL, NULL)"));
        db.exec(QStringLiteral("INSERT INTO Jutges (Nom, NumJut, NumAparell, Aparell, Club, Fed, TipusCom) VALUES "
                               "('COSTA, Laia', '1', 3, 'Barra', 'club b', 'FCG', 'D1'), "
                               "('costa, laia', '2', 1, 'Salt', 'CLUB A', 'FCG', 'E'), "
                               "('BRU, Marta', '', NULL, NULL, NULL, NULL, NULL)"));
        // The third penalty has an empty amount and no description, so the printed lists meet
        // blank values as well as the two spellings of one club.
        db.exec(QStringLiteral("INSERT INTO PenEquip (NumPen, Club, VarPen, descripcio) VALUES "
                               "('1', 'club b', '0.500', 'Uniforme'), ('2', 'Club B', '0.300', 'Retard'), "
                               "('3', 'CLUB A', '', NULL)"));
    }

    // The competition as this computer opens it, on the server or in its file.
    std::unique_ptr<Database> opened(bool onServer)
    {
        // Works on a copy, so the fixture's own settings keep their value from one call to the
        // next. It must be written before openCompetition, which is handed only the state and
        // takes the shared mode from what is stored.
        SharedServerSettings s = settings;
        s.on = onServer;
        s.write();
        auto db = openCompetition(state());
        // Without this check, a competition opened from its file in both runs would be compared
        // with itself and every step would pass.
        EXPECT_EQ(db->onServer(), onServer);
        return db;
    }

    QString run(const Step& step, bool onServer)
    {
        // Opening is inside the try as well, so a connection that fails becomes this step's answer
        // and the remaining steps still run. The connection closes when the step returns, before
        // the other copy is opened.
        try {
            auto db = opened(onServer);
            return step.run(*db);
        } catch (const std::exception& e) {
            // The word in front is what the loop over the steps looks for: a step failing with the
            // same message on both sides would otherwise count as equal.
            return QStringLiteral("failed: ") + QString::fromUtf8(e.what());
        }
    }

    QString file;
    // Filled in SetUp with the cluster's address, then passed to the calls that start and end
    // sharing.
    SharedServerSettings settings;
    std::unique_ptr<Database> general;
};

} // namespace

TEST_F(ServerSurvey, EveryStepGivesTheSameAnswerOnTheFileAndOnTheServer)
{
    ProgramState& s = state();
    // The order matters: each step finds the rows left by the ones before it, on both copies. The
    // timing step adds schedule rows, the draw rewrites the order of passage, and the gymnast
    // inscribed later is there when the query and the workbook are made. A new step that writes
    // must write the same on both sides.
    const Step steps[] = {
        {"the menus' categories", [](Database& db) { return lines(competitionCategories(db)); }},
        {"the print window's categories and rotations",
         [](Database& db) {
             QStringList out;
             const std::vector<print::CategoryEntry> entries = print::BUSCARCATEGORIA(db, nullptr, QString(), false);
             for (const print::CategoryEntry& e : entries)
                 out << e.text + QLatin1Char('/') + QString::number(e.selected);
             // Counts from the entries listed just above, so a category with a different tick can
             // show here as well.
             out << QString::number(print::countGymnasts(db, nullptr, entries));
             for (int kind : {print::ListOrder, print::ListScoreSheets, print::ListTiming})
                 for (const print::RotationEntry& r : print::OMPLIRLLISTATROTACIONS(db, kind, 1))
                     out << r.text;
             for (int kind : {print::ListGymnasts, print::ListTeams})
                 for (int sort = 0; sort < 3; ++sort)
                     out << print::pickerValues(db, kind, sort);
             return lines(out);
         }},
        {"the printed lists",
         [](Database& db) {
             auto formats = Database::open(Paths::inProgram(QStringLiteral("format.mdb")));
             print::FormatBook book(formats.get());
             QStringList out;
             // The same format appears twice for some lists, with another last argument, so that
             // more than one variant of the list is covered.
             const struct {
                 const char* page;
                 const char* body;
                 std::function<int(print::PrintJob&)> print;
             } lists[] = {
                 {"FormatLlistatGim", "CosLlistatGim",
                  [](print::PrintJob& j) { return print::IMPRIMIRCOMPEGIMNASTES(j, 1, std::nullopt); }},
                 {"FormatLlistatEquip", "CosLlistatEquip", [](print::PrintJob& j) { return print::IMPRIMIRCOMPEEQUIPS(j, 0); }},
                 {"FormatLlistatBaixes", "CosLlistatBaixes",
                  [](print::PrintJob& j) { return print::IMPRIMIRCOMPEBAIXES(j, 0); }},
                 {"FormatLlistatGrup", "CosLlistatGrup",
                  [](print::PrintJob& j) { return print::IMPRIMIRCOMPEGRUPS(j, QStringLiteral("(Cap)")); }},
                 {"FormatLlistatEntrena", "CosLlistatEntrena",
                  [](print::PrintJob& j) { return print::IMPRIMIRCOMPEENTRENADORS(j, 0); }},
                 {"FormatLlistatEntrena", "CosLlistatEntrena",
                  [](print::PrintJob& j) { return print::IMPRIMIRCOMPEENTRENADORS(j, 3); }},
                 {"FormatLlistatJut", "CosLlistatJut", [](print::PrintJob& j) { return print::IMPRIMIRCOMPEJUTGESSES(j, 0); }},
                 {"FormatLlistatJut", "CosLlistatJut", [](print::PrintJob& j) { return print::IMPRIMIRCOMPEJUTGESSES(j, 2); }},
                 {"FormatLlistatPenal", "CosLlistatPenal", [](print::PrintJob& j) { return print::IMPRIMIRCOMPEPENAL(j, 0); }},
                 {"FormatLlistatPenal", "CosLlistatPenal", [](print::PrintJob& j) { return print::IMPRIMIRCOMPEPENAL(j, 1); }},
             };
             for (const auto& list : lists) {
                 // A new canvas and job for each list, so no text or page position is carried over
                 // from the list before.
                 print::RecordingCanvas canvas;
                 print::PrintJob j{canvas, book, {}, {}, {}, {}, {}, {}};
                 j.choices.tab = print::PrintTab::CompetitionLists;
                 j.choices.TipusFormat = QString::fromLatin1(list.page);
                 j.choices.TipusCos = QString::fromLatin1(list.body);
                 j.choices.body = QStringLiteral("1");
                 j.sources.data = &db;
                 j.sources.dades = db.firstRow(QStringLiteral("Dades"));
                 j.sources.language = 1;
                 j.sources.now = [] { return QDateTime(QDate(2026, 3, 14), QTime(9, 30, 5)); };
                 const int printed = list.print(j);
                 // The count the function returns is put before the texts drawn, so a list that
                 // draws the right rows but counts them wrongly still differs.
                 out << QString::number(printed) + QLatin1Char(':') + canvas.textValues().join(QLatin1Char('|'));
             }
             return lines(out);
         }},
        {"the ranking printouts",
         [&s](Database& db) {
             QStringList out;
             print::RankingOptions o;
             o.tieBreaks = true;
             out << printed(db, "FormatIndividual", "CosIndividual", print::PrintTab::Rankings, [&](print::PrintJob& j) {
                 j.selection = everyone(BaseCondition::Total);
                 return QString::number(print::IMPRMIRCLASINDIVIDUAL(j, o));
             });
             out << printed(db, "FormatAparells", "CosAparells", print::PrintTab::Rankings, [&](print::PrintJob& j) {
                 j.selection = everyone(BaseCondition::Total);
                 // Places 1 to 4 are on, the same apparatus numbers as in the order of passage;
                 // places 0 and 5 are off.
                 j.choices.apparatus = {false, true, true, true, true, false};
                 return QString::number(print::IMPRIMIRCLASAPARELLS(j, o));
             });
             out << printed(db, "FormatEquips", "CosEquips", print::PrintTab::Rankings, [&](print::PrintJob& j) {
                 j.selection = everyone(BaseCondition::Teams);
                 // Starts from the program state, then sets both numbers to 3 so that the printout
                 // does not depend on what the state holds for them.
                 print::TeamPrintOptions t = print::TeamPrintOptions::from(s, false);
                 t.numGm = 3;
                 t.team.numNt = 3;
                 return QString::number(print::IMPRIMIRCLASEQUIPS(j, t));
             });
             out << printed(db, "FormatJutgesses", "CosJutgesses", print::PrintTab::Rankings, [&](print::PrintJob& j) {
                 j.selection = everyone(BaseCondition::Total);
                 return QString::number(print::IMPRIMIRNOTESJUTGESSES(j, print::JudgesPrintOptions::from(s)));
             });
             // The stored ranks are added because the comparison should also catch a printout that
             // leaves different values in the gymnasts' rows.
             return lines(out) + gymnasts(db);
         }},
        {"the passage printouts",
         [](Database& db) {
             QStringList out;
             out << printed(db, "FormatLlistatPas", "CosLlistatPas", print::PrintTab::CompetitionLists,
                            [&](print::PrintJob& j) {
                                everyRotation(db, j, print::ListOrder);
                                print::IMPRIMIRORDREDEPAS(j);
                                // The number of rotations serves as the answer, so an empty list
                                // of rotations can be told from a printout that drew nothing.
                                return QString::number(j.choices.rotationEntries.size());
                            });
             out << printed(db, "FormatLlistatPaper", "CosLlistatPaper", print::PrintTab::CompetitionLists,
                            [&](print::PrintJob& j) {
                                everyRotation(db, j, print::ListScoreSheets);
                                print::IMPRIMIRACTESDEPUNTUACIO(j);
                                return QString::number(j.choices.rotationEntries.size());
                            });
             return lines(out);
         }},
        {"the timing printout",
         [](Database& db) {
             // Doubled quotes stand for one quote in SQL, so the timings stored are 2'50 and 3'.
             // The second row has an empty text and a single blank, to print missing times in both
             // forms. The rows go into each copy during its own run.
             db.exec(QStringLiteral("INSERT INTO Horari (Subdivisio, Rotacio, HE, HC, Desfile, Timing, Premis) VALUES "
                                    "(1, 1, '20', '9:30', '10', '2''50', '15'), (2, 1, '', '12:00', ' ', '3''', '20')"));
             QStringList out;
             for (const QString& body : {QStringLiteral("1"), QStringLiteral("2")}) // by subdivision, complete
                 out << printed(db, "FormatLlistatTiming", "CosLlistatTiming", print::PrintTab::CompetitionLists,
                                [&](print::PrintJob& j) {
                                    // Replaces the body 1 that printed() has set, and has to come
                                    // before the printing call.
                                    j.choices.body = body;
                                    everyRotation(db, j, print::ListTiming);
                                    print::IMPRIMIRTIMING(j);
                                    return QString::number(j.choices.rotationEntries.size());
                                });
             return lines(out);
         }},
        {"the ranks",
         [](Database& db) {
             RankingOptions o;
             o.perCategory = true;
             o.tieBreak = true;
             const RankingResult r = CrearRanquinIndividual(db, o);
             // The error is empty on success, so the answer is then just the rows. After a failure
             // the rows still follow, and a half-written ranking is compared too.
             return (r.ok ? QString() : r.error) + gymnasts(db);
         }},
        {"the team results",
         [&s](Database& db) {
             const RankingResult r = teamResultsOfFile(db, TeamOptions::from(s), true);
             return (r.ok ? QString() : r.error) + gymnasts(db) + lines(categoriesOf(db));
         }},
        {"the organizer's lists",
         [&s](Database& db) {
             QStringList out = classificationEntries(db, nullptr, 1);
             // 'INFANTIL' is stored as 'Infantil', and 'Aleví' has a twin that differs only by its
             // first letter. Both ask whether the two databases match letter case alike.
             for (const QString& entry : {QStringLiteral("Aleví"), QStringLiteral("INFANTIL")})
                 for (ClassificationKind kind : {ClassificationKind::AllAround, ClassificationKind::Teams,
                                                 ClassificationKind::Vault, ClassificationKind::Bars,
                                                 ClassificationKind::Beam, ClassificationKind::Floor})
                     out << classified(ACTUALITZARLLISTATSCOMPETICIONS(db, nullptr, s, entry, kind, false));
             return lines(out);
         }},
        {"the ranking windows' lists",
         [](Database& db) {
             QStringList out;
             const ListOptions o{FileKind::Competition, false, true, true, 0};
             // One list per apparatus, each selected by the score field that belongs to its window
             // number.
             for (int window = 1; window <= 4; ++window) {
                 ApparatusRankingList list(window);
                 list.load(db, everyone(BaseCondition::Apparatus, apparatusFields(window).score), o);
                 out << listed(list);
             }
             AllAroundRankingList allAround;
             allAround.load(db, everyone(BaseCondition::Total), o);
             out << listed(allAround);
             TeamRankingList teams;
             teams.load(db, everyone(BaseCondition::Teams), o, 3);
             out << listed(teams);
             return lines(out);
         }},
        {"the gymnast list",
         [&s](Database& db) {
             QStringList out;
             for (const QString& order : {QStringLiteral("Categoria"), QStringLiteral("Club"), QStringLiteral("Total")}) {
                 QStringList keys;
                 // The row keys themselves are compared, not the gymnasts' names, so the server's
                 // rows need the same keys as the file's as well as the same order.
                 for (qint64 k : SeleccionarFiles(db, orderSql(order), Criterion{}))
                     keys << QString::number(k);
                 out << keys.join(QLatin1Char(','));
             }
             for (const QString& field : {QStringLiteral("Club"), QStringLiteral("Categoria"), QStringLiteral("Grup")})
                 out << criterionValues(db, field, s.TextCap);
             // Asked from 12, a number already taken, as are 13 to 15.
             out << QString::number(nextFreeNumber(db, 12));
             return lines(out);
         }},
        {"the order of passage drawn and stored",
         [](Database& db) {
             OrderEditor editor;
             editor.open(db);
             DrawOptions o;
             o.groupingField = QStringLiteral("Club");
             o.subdivisions = 2;
             // Made anew in each run with the same seed, so the file and the server draw the same
             // order. Planning and drawing share this one generator; an extra number taken in
             // either changes all that follows.
             SeededRandom random(5);
             const DrawPlan plan = SortejarOrdreDePas(db, o, random);
             // A refusal is returned as the answer before anything is drawn or stored.
             if (plan.refused)
                 return QStringLiteral("refused: ") + plan.message;
             runDraw(editor, db, o, plan, random);
             // The drawn order is in the editor until this call; the query below would otherwise
             // read the order of passage as it was before the draw.
             editor.saveIfChanged();
             const GroupingAvailability g = groupingAvailability(db);
             return QString::number(anyResults(db)) + QString::number(g.club) + QString::number(g.category) +
                    rowsOf(db, QStringLiteral("SELECT Num, Aparell, OrdrePas, Subdivisio, Rotacio FROM Rot "
                                              "ORDER BY OrdrePas, Num, Aparell"));
         }},
        {"the inscription",
         [this](Database& db) {
             InscriptionOrder order;
             order.list = ListGymnasts;
             MasterPerson p;
             p.code = QStringLiteral("2001");
             p.listName = QStringLiteral("SERRA, Gina");
             p.category1 = QStringLiteral("Infantil");
             p.club = QStringLiteral("CLUB A");
             order.people = {p};
             // The target is the file's path in both runs, and the settings decide which copy
             // receives the gymnast. The rows are then read through the step's own connection,
             // which shows that the new one arrived where it should.
             order.target = file;
             order.upgradeTarget = false;
             const InscriptionResult r = inscribe(*general, order, {});
             return QString::number(r.inscribed) + r.error + gymnasts(db);
         }},
        {"the query across competitions",
         [this](Database&) {
             QueryBuildRequest request;
             request.options.TxNum = QStringLiteral("1");
             request.options.kindEnabled = {true, true, true, true};
             request.entries.push_back({QStringLiteral("COPA"), file, false, {}});
             const QueryBuildResult r = buildQuery(request);
             if (!r.ok)
                 return QStringLiteral("not built: ") + r.error;
             // The result is read from the query's own work file, not from the competition. SELECT
             // * brings every column into the comparison.
             auto work = Database::open(queryFiles::workPath());
             return rowsOf(*work, QStringLiteral("SELECT * FROM gim ORDER BY cognoms"));
         }},
        {"the workbook",
         [this](Database&) {
             ExportRequest request;
             request.file = file;
             // Asks for all the lists at once, so one plan covers every sheet. Only the plan is
             // compared; no workbook file is written by this step.
             request.lists.fill(true);
             request.team.numNt = 3;
             return sheetsOf(planWorkbook(request));
         }},
        {"the organizer's options applied",
         [](Database& db) {
             OptionsContext context;
             OrganizerOptionsModel model;
             model.load(context);
             model.setRole(0);
             model.setRed(1);
             // The choices made in the model are applied to the database by this call. The whole
             // options row is then compared, so a column changed by mistake shows too.
             confirmOrganizerOptions(model, &db, {});
             return rowsOf(db, QStringLiteral("SELECT * FROM Dades"));
         }},
    };
    // Each step runs on the file and then on the server before the next one starts, which gives
    // both copies the same history.
    for (const Step& step : steps) {
        const QString onFile = run(step, false);
        const QString onServer = run(step, true);
        // Needed beside the comparison, since two equal failures would pass it.
        EXPECT_FALSE(onFile.startsWith(QLatin1String("failed"))) << step.name << ": " << onFile.toStdString();
        // Not fatal, so later steps still report. If a step that writes differs, the differences
        // after it may be mere consequences; look at the first one.
        EXPECT_EQ(onServer, onFile) << step.name;
    }
}

TEST_F(ServerSurvey, OpeningTheSharedCompetitionTakesTheServersOptionsAndCleansItsRowsThere)
{
    {
        auto server = opened(true);
        // Changed on the server alone while the file keeps 1 in both fields, so the values found
        // after opening tell which copy they came from.
        server->exec(QStringLiteral("UPDATE Dades SET Desempat = 0, RanquinCat = 0"));
        server->exec(QStringLiteral("INSERT INTO gim (Dorsal, cognoms) VALUES (99, '')"));
    }
    ProgramState& s = state();
    // Emptied so that the path in the state afterwards is the work of the opening itself. The
    // shared mode is still on, as opened(true) has stored it.
    s.FitxerCompeticio.clear();
    const OpenOutcome out = OBRIRCOMPETICIO(file, OpenMode::Normal, s, {});
    ASSERT_EQ(out.status, OpenStatus::Opened);
    // Only the row added above has an empty name, so exactly one may go; a higher number would
    // mean that real gymnasts were removed.
    EXPECT_EQ(out.gimRowsRemoved, 1);
    EXPECT_FALSE(s.OpcioDesempat);
    EXPECT_FALSE(s.OpcioRanquinCat);
    auto server = openCompetition(s);
    // Fatal because the count below would prove nothing about the server if it were read from the
    // file.
    ASSERT_TRUE(server->onServer());
    EXPECT_EQ(server->scalar(QStringLiteral("SELECT count(*) FROM gim WHERE Dorsal = 99")).toInt(), 0);
    // The file, which the program checked, is as it was.
    auto fileDb = Database::open(file);
    EXPECT_EQ(fileDb->scalar(QStringLiteral("SELECT Desempat FROM Dades")).toInt(), 1);
}

// A competition shared on the server by an older version of the program, opened by this one:
// declined, it is not opened and nothing changes there; agreed, the server's competition is
// brought to the current structure as its file is (every row and value kept, the options the
// newer structure adds with the values the upgrade gives them) and the shared mode ends into the
// upgraded file. One written by a newer version is not opened.
TEST_F(ServerSurvey, ACompetitionSharedByAnOlderVersionIsBroughtUpToDateThereOrNotOpened)
{
    ProgramState& s = state();
    const int current = currentVersion(DatabaseKind::Competition);
    const QString old = path(QStringLiteral("Vella.mdb"));
    // The competition starts at structure 20, and sharing it in that state gives an older copy on
    // the server too.
    createOlderDatabase(DatabaseKind::Competition, old, 20);
    {
        auto db = Database::open(old);
        db->exec(QStringLiteral("INSERT INTO gim (Dorsal, cognoms, Categoria, Club, Total) VALUES "
                                "(1, 'PUIG, Anna', 'Aleví', 'CLUB A', ' 47.750'), (2, 'ROCA, Berta', 'Infantil', 'club b', NULL)"));
        db->exec(QStringLiteral("INSERT INTO Rot (Num, Aparell, OrdrePas, TOTAL, Control) VALUES "
                                "(1, 1, 11, '12.500', 2), (2, 3, 23, NULL, 0)"));
        prompter.script({Answer::Yes}); // in place of the competition shared before
        ASSERT_TRUE(startSharedCompetition(*db, old, settings));
    }
    // Reads only columns that the older structure already has, so the same queries work before and
    // after the upgrade and their texts can be compared directly.
    const auto rows = [](Database& db) {
        return rowsOf(db, QStringLiteral("SELECT Dorsal, cognoms, Categoria, Club, Total FROM gim ORDER BY Dorsal")) +
               QLatin1Char('\n') +
               rowsOf(db, QStringLiteral("SELECT Num, Aparell, OrdrePas, TOTAL, Control FROM Rot ORDER BY Num"));
    };
    // Includes options added by the newer structure, so it is called only after the upgrade.
    const auto options = [](Database& db) {
        return rowsOf(db, QStringLiteral("SELECT Versio, RanquinCat, GlobalConcurs, Desempat, Qualificacio, QInd, "
                                         "QEquip FROM Dades"));
    };
    QString before;
    {
        // A connection straight to the server's copy, without the program's opening and its
        // version check, so looking at the rows cannot set off the upgrade.
        auto server = serverConnection(old, QStringLiteral("check"));
        before = rows(*server);
    }

    s.FitxerCompeticio.clear();
    // Forgets the questions and answers of the sharing above, so that what is looked at below was
    // asked by this opening.
    prompter.clear();
    prompter.script({Answer::No});
    EXPECT_EQ(OBRIRCOMPETICIO(old, OpenMode::Normal, s, standardOpenHooks(s)).status, OpenStatus::Refused);
    EXPECT_TRUE(s.FitxerCompeticio.isEmpty());
    // Fatal, since taking the front of an empty list is undefined behaviour.
    ASSERT_FALSE(prompter.asked().isEmpty());
    EXPECT_TRUE(prompter.asked().front().text.contains(QStringLiteral("VELLA.MDB"), Qt::CaseInsensitive));
    {
        auto server = serverConnection(old, QStringLiteral("check"));
        // The version is checked on the server and then in the file: declining must leave both at
        // 20, not just the copy that was to be opened.
        EXPECT_EQ(server->scalar(QStringLiteral("SELECT Versio FROM Dades")).toInt(), 20);
        EXPECT_EQ(rows(*server), before);
        auto fileDb = Database::open(old);
        EXPECT_EQ(fileDb->scalar(QStringLiteral("SELECT Versio FROM Dades")).toInt(), 20);
    }

    prompter.clear();
    prompter.script({Answer::Yes});
    ASSERT_EQ(OBRIRCOMPETICIO(old, OpenMode::Normal, s, standardOpenHooks(s)).status, OpenStatus::Opened);
    {
        auto server = openCompetition(s);
        ASSERT_TRUE(server->onServer());
        EXPECT_EQ(rows(*server), before);
        EXPECT_TRUE(missingStructure(*server, DatabaseKind::Competition, current).isEmpty());
        auto fileDb = Database::open(old);
        EXPECT_EQ(options(*server), options(*fileDb)); // brought up as the file was
        EXPECT_EQ(server->scalar(QStringLiteral("SELECT Versio FROM Dades")).toInt(), current);
        // A fixed value beside the comparison above, which would also hold if both copies had been
        // left without the upgrade's value.
        EXPECT_EQ(server->scalar(QStringLiteral("SELECT QInd FROM Dades")).toInt(), 24);
        // A row written there now goes into a column the newer structure added.
        server->exec(QStringLiteral("UPDATE gim SET QTot = 1 WHERE Dorsal = 1"));
        prompter.script({Answer::Yes});
        // Brings the server's rows back into the file, which is already open here at the new
        // structure.
        ASSERT_TRUE(endSharedCompetition(*fileDb, old, settings));
        EXPECT_EQ(rows(*fileDb), before);
        // The 1 was written on the server only, so finding it in the file proves that columns
        // added by the upgrade travel back as well.
        EXPECT_EQ(fileDb->scalar(QStringLiteral("SELECT QTot FROM gim WHERE Dorsal = 1")).toInt(), 1);
    }

    // Written by a newer version: not opened, left as it is.
    {
        auto fileDb = Database::open(old);
        prompter.script({Answer::Yes});
        // Shared again because the block above ended the shared mode. Only then is the version
        // raised, on the server alone.
        ASSERT_TRUE(startSharedCompetition(*fileDb, old, settings));
        auto server = serverConnection(old, QStringLiteral("check"));
        server->exec(QStringLiteral("UPDATE Dades SET Versio = ?"), {current + 1});
    }
    s.FitxerCompeticio.clear();
    prompter.clear();
    EXPECT_EQ(OBRIRCOMPETICIO(old, OpenMode::Normal, s, standardOpenHooks(s)).status, OpenStatus::Refused);
    // Exactly one message, and an error: the user is told, not offered an upgrade. No answer is
    // queued, as none is expected.
    ASSERT_EQ(prompter.asked().size(), 1);
    EXPECT_EQ(prompter.asked().front().kind, PromptKind::Error);
    EXPECT_TRUE(prompter.asked().front().text.contains(QString::number(current + 1)));
    auto server = serverConnection(old, QStringLiteral("check"));
    EXPECT_EQ(server->scalar(QStringLiteral("SELECT Versio FROM Dades")).toInt(), current + 1);

    // At this version but lacking a column: not opened, the column named.
    server->exec(QStringLiteral("UPDATE Dades SET Versio = ?"), {current});
    server->exec(QStringLiteral("ALTER TABLE gim DROP COLUMN QTot"));
    // The server keeps its own catalogue of columns, so the entry goes together with the column;
    // otherwise the catalogue would still list it. Both names are compared in lower case, whatever
    // spelling was stored.
    server->exec(QStringLiteral("DELETE FROM ") + serverCatalogTable() +
                 QStringLiteral(" WHERE lower(table_name) = 'gim' AND lower(column_name) = 'qtot'"));
    prompter.clear();
    EXPECT_EQ(OBRIRCOMPETICIO(old, OpenMode::Normal, s, standardOpenHooks(s)).status, OpenStatus::Refused);
    ASSERT_EQ(prompter.asked().size(), 1);
    EXPECT_EQ(prompter.asked().front().kind, PromptKind::Error);
    EXPECT_TRUE(prompter.asked().front().text.contains(QStringLiteral("gim.QTot"))) << prompter.asked().front().text.toStdString();
    EXPECT_TRUE(s.FitxerCompeticio.isEmpty());

    // Its options cannot be read at all: told as such (no upgrade was tried, no version to name),
    // and every refusal says how to work on the file meanwhile.
    server->exec(QStringLiteral("ALTER TABLE Dades RENAME TO dades_gone"));
    prompter.clear();
    EXPECT_EQ(OBRIRCOMPETICIO(old, OpenMode::Normal, s, standardOpenHooks(s)).status, OpenStatus::Refused);
    ASSERT_EQ(prompter.asked().size(), 1);
    // Copied, as two checks use the text: its beginning must name the file as unreadable, and the
    // advice on working meanwhile may stand anywhere in it.
    const QString told = prompter.asked().front().text;
    EXPECT_TRUE(told.startsWith(Texts::get(appText::SharedUnreadable).arg(QStringLiteral("Vella.mdb")))) << told.toStdString();
    EXPECT_TRUE(told.contains(Texts::get(ctext::WorksOnServer))) << told.toStdString();
    EXPECT_TRUE(s.FitxerCompeticio.isEmpty());
}

// A file brought to a newer structure while its competition was shared (the server's copy
// older): the shared mode ends into it, each column the server lacks keeping the file's default.
TEST_F(ServerSurvey, BackIntoAFileOfANewerStructureThanTheServersCopy)
{
    const QString old = path(QStringLiteral("Vella.mdb"));
    createOlderDatabase(DatabaseKind::Competition, old, 20);
    {
        auto db = Database::open(old);
        db->exec(QStringLiteral("INSERT INTO gim (Dorsal, cognoms, Total) VALUES (1, 'PUIG, Anna', ' 47.750')"));
        prompter.script({Answer::Yes});
        ASSERT_TRUE(startSharedCompetition(*db, old, settings));
    }
    UpgradeOptions o;
    o.programFolder = programFolder();
    // Upgrades the file by its path, while the server's copy stays at structure 20. This is the
    // difference the test needs.
    ASSERT_TRUE(upgradeDatabase(DatabaseKind::Competition, old, o).ok);
    {
        auto server = serverConnection(old, QStringLiteral("check"));
        // Changed on the server after sharing: the file still has ' 47.750', so ' 48.000' in the
        // file at the end can only have come from the server.
        server->exec(QStringLiteral("UPDATE gim SET Total = ' 48.000' WHERE Dorsal = 1"));
    }
    auto fileDb = Database::open(old);
    prompter.script({Answer::Yes});
    ASSERT_TRUE(endSharedCompetition(*fileDb, old, settings));
    // The total is the server's, while QTot, which the server's copy lacks, stays at the file's
    // default, here NULL.
    EXPECT_EQ(rowsOf(*fileDb, QStringLiteral("SELECT Dorsal, cognoms, Total, QTot FROM gim")),
              QStringLiteral("1|PUIG, Anna| 48.000|<null>"));
    // The server's options row says 20; copied back as it is, it would mark an upgraded file as
    // old.
    EXPECT_EQ(fileDb->scalar(QStringLiteral("SELECT Versio FROM Dades")).toInt(), currentVersion(DatabaseKind::Competition));
}

// The team ranks read their options inside their transaction; one that cannot be read (a field
// the competition lacks) counts as off and the ranks go on, on the server as in the file.
TEST_F(ServerSurvey, TeamRanksGoOnWhenAnOptionCannotBeRead)
{
    QStringList answers;
    // The file goes first, so answers[0] is the file's and answers[1] the server's.
    for (bool onServer : {false, true}) {
        auto db = opened(onServer);
        // Dropped from each copy in its own turn, so both calculations meet the missing option.
        db->exec(QStringLiteral("ALTER TABLE Dades DROP COLUMN Desempat"));
        // The team scores are calculated before the ranks are made from them.
        const RankingResult teams = CalcularNotesEquips(*db);
        const RankingResult ranks = CrearRanquinEquips(*db);
        answers << (teams.ok ? QString() : teams.error) + (ranks.ok ? QString() : ranks.error) + gymnasts(*db);
    }
    // Error texts stand before the rows, so an answer that begins with gymnast 10, the lowest
    // number, shows that neither call reported one. Comparing the two answers alone would let the
    // same error on both sides pass.
    EXPECT_TRUE(answers[0].startsWith(QLatin1String("10|"))) << answers[0].toStdString();
    EXPECT_EQ(answers[1], answers[0]);
}
