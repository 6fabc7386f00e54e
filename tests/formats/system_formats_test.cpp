// The system print formats that ship with the program: their sources, their rows in the four
// language files, their place on the page, and the first run's reading of their language.

#include "app/startup.h"
#include "app/upgrade.h"
#include "common/databases.h"
#include "common/row_table.h"
#include "common/score.h"
#include "common/texts.h"
#include "formats/element_catalogue.h"
#include "formats/system_formats.h"
#include "passage/order_editor.h"
#include "passage/timetable.h"
#include "passage/timetable_windows.h"
#include "printing/body_loop.h"
#include "printing/canvas.h"
#include "printing/print_job.h"
#include "rankviews/result_check.h"
#include "rankviews/team_penalties.h"
#include "scoring/exercise_score.h"
#include "scoring/score_checks.h"
#include "test_support.h"

#include <QFile>
#include <array>
#include <gtest/gtest.h>
#include <map>
#include <set>

using namespace kta;
using namespace kta::formats;

namespace {

// Tests that read the program's own files. Each test starts from a fresh copy of them, so it may
// open the language files and the samples by path under programFolder().
class SystemFormatsTest : public test::IsolatedTest {
protected:
    void SetUp() override
    {
        // The override replaces the base set-up, so it has to be called here by hand, before the
        // files are copied in.
        IsolatedTest::SetUp();
        copyProgramFiles(QStringLiteral(QUORIX_SHIPPED_DIR));
    }
    // Language 1 gives NewFor1.mdb. The tests pass 1 to Texts::Languages.
    QString languageFile(int language) const { return programFolder() + QStringLiteral("/NewFor%1.mdb").arg(language); }
};

// Tests that need no program files: each creates an empty print format database and writes sources
// given as text into it.
class SystemFormatSource : public test::IsolatedTest {};

// Lists the page tables to walk: two named by hand, the rest from the known format kinds. Callers
// cut the first six characters to get the source name, so a table whose name does not begin with
// "Format" would break them.
QStringList formatTables()
{
    QStringList out{QStringLiteral("FormatCap"), QStringLiteral("FormatPeu")};
    for (const print::FormatKind& k : print::formatKinds())
        out << QString::fromLatin1(k.page);
    return out;
}

// A source that does not read is refused with its line.
TEST_F(SystemFormatSource, SourcesThatDoNotReadAreRefusedWithTheirLine)
{
    // `what` names the case in a failure, `text` is the source, and `line` is the piece of the
    // error message that gives the line number between colons.
    struct Case {
        const char* what;
        const char* text;
        const char* line;
    };
    const Case cases[] = {
        {"number above 9", "format 10 portrait\nname 0658\n", ":1:"},
        {"no orientation", "format 1\nname 0658\n", ":1:"},
        {"unknown code", "format 1 portrait\nname 0658\nsettings rows=10\npage NoSuchField y=1 x=1 w=10\n", ":4:"},
        {"text without width", "format 1 portrait\nname 0658\nsettings rows=10\npage TEXT y=1 x=1 | 0093\n", ":4:"},
        {"text without its text", "format 1 portrait\nname 0658\nsettings rows=10\npage TEXT y=1 x=1 w=10\n", ":4:"},
        {"fixed text on a field", "format 1 portrait\nname 0658\nsettings rows=10\nbody Cognoms y=1 x=1 w=10 | 0093\n", ":4:"},
        {"unknown key", "format 1 portrait\nname 0658\nsettings rows=10\npage LINIA y=1 x=1 colour=#000000\n", ":4:"},
        {"bad colour", "format 1 portrait\nname 0658\nsettings rows=10\npage LINIA y=1 x=1 ink=#zz\n", ":4:"},
        {"body format without settings", "format 1 portrait\nname 0658\npage LINIA y=1 x=1\n", ":1:"},
        {"grouped outside a team body", "format 1 portrait\nname 0658\nsettings rows=10\nbody Cognoms y=1 x=1 w=10 grouped\n", ":4:"},
        {"a name that does not read", "format 1 portrait\nname 0658 +\nsettings rows=10\n", ":1:"},
    };
    Texts::setLanguage(1);
    const QString file = path(QStringLiteral("f.mdb"));
    // One database serves all the cases, so the row count after the loop covers every refusal
    // together.
    createDatabase(DatabaseKind::PrintFormats, file);
    auto db = Database::open(file);
    for (const Case& c : cases) {
        try {
            writeSystemFormats(*db, 1, QStringLiteral("Individual"), QString::fromUtf8(c.text));
            // Reached only when nothing was thrown. An exception of another type is not caught
            // here and fails the test by itself.
            ADD_FAILURE() << c.what << ": read";
        } catch (const SystemFormatError& e) {
            EXPECT_NE(std::string(e.what()).find(c.line), std::string::npos) << c.what << ": " << e.what();
        }
        // A refusal must also end its transaction, because the next case writes through the same
        // connection.
        EXPECT_FALSE(db->inTransaction());
    }
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM FormatIndividual")).toInt(), 0);
}

// A source replaces the system formats of its tables and keeps the user's.
TEST_F(SystemFormatSource, WritingKeepsUserFormatsAndPlacesTheSettingsRowSecond)
{
    const QString file = path(QStringLiteral("f.mdb"));
    createDatabase(DatabaseKind::PrintFormats, file);
    auto db = Database::open(file);
    // Ids below 10 are system formats, higher ones the user's. The source below defines only
    // format 2, so the loss of format 3 shows that all the system formats of the table are
    // cleared, not just the number being written.
    db->exec(QStringLiteral("INSERT INTO FormatLlistatEquip (Id, Nom, Tipus) VALUES (3, 'old', 'x'), (12, 'mine', 'y')"));
    db->exec(QStringLiteral("INSERT INTO CosLlistatEquip (Id, Tipus) VALUES (3, 'x'), (12, 'y')"));
    writeSystemFormats(*db, 3, QStringLiteral("LlistatEquip"),
                       QStringLiteral("format 2 portrait default\nname 0658 + 0738\nsettings top=40 rows=30 bands fill2=#e8eef6\n"
                                      "page TEXT y=20 x=0 w=100 size=12 bold align=centre | UCASE(0738)\n"
                                      "page LINIA y=30 x=0 w=200 thick=2\n"
                                      "body Club y=0 x=0 w=90\nbody Fed y=0 x=100 w=20\n"));
    // Id, Tipus, NomCamp and Titol of each page row, in the order the rows were inserted.
    std::vector<std::tuple<int, QString, QString, QString>> page;
    for (const Row& r : db->select(QStringLiteral("SELECT Id, Tipus, NomCamp, Titol FROM FormatLlistatEquip ORDER BY IdAuto")))
        page.emplace_back(r[0].toInt(), r[1].toString(), r[2].toString(), r[3].toString());
    // Four rows: the user's format 12, then the text, the settings row and the line of format 2.
    // Format 3 has gone.
    ASSERT_EQ(page.size(), 4u);
    // The user's row was inserted without NomCamp and Titol; their nulls read as empty strings,
    // which compare equal to QString().
    EXPECT_EQ(page[0], std::make_tuple(12, QStringLiteral("y"), QString(), QString()));
    // Tipus holds the element's label in the language of the file, here language 3, while NomCamp
    // holds the code that does not depend on language.
    EXPECT_EQ(std::get<1>(page[1]), Texts::get(663, 3));
    // UCASE is worked out while the source is written: the table receives text 738 already in
    // capitals, not the expression.
    EXPECT_EQ(std::get<3>(page[1]), Texts::get(738, 3).toUpper());
    // The settings row is recognised by this Tipus. It comes second among the rows of its format
    // although the source gives its settings before the first page element.
    EXPECT_EQ(std::get<1>(page[2]), QStringLiteral("999999"));
    EXPECT_EQ(std::get<2>(page[3]), QStringLiteral("LINIA"));
    const Row s = db->select(QStringLiteral("SELECT * FROM FormatLlistatEquip WHERE Tipus = '999999'")).at(0);
    EXPECT_EQ(s.value(QStringLiteral("TotalLinies")).toInt(), 30);
    EXPECT_EQ(s.value(QStringLiteral("Multilinia")).toInt(), 1);
    // The source writes colours as red, green, blue and the table stores them with red in the
    // lowest byte, so #e8eef6 becomes 0xF6EEE8.
    EXPECT_EQ(s.value(QStringLiteral("CFons2")).toLongLong(), 0xF6EEE8);
    EXPECT_EQ(s.text(QStringLiteral("PosicioPaper")), Texts::get(614, 3));
    EXPECT_EQ(s.value(QStringLiteral("Predeterminat")).toInt(), 1);
    // Both body lines of the source belong to format 2; the next check shows that the user's body
    // row is still there.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM CosLlistatEquip WHERE Id = 2")).toInt(), 2);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM CosLlistatEquip WHERE Id = 12")).toInt(), 1);
    // A body field takes its title from its label in the file's language, since the source gives
    // it no text of its own.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT Titol FROM CosLlistatEquip WHERE NomCamp = 'Club'")).toString(),
              Texts::get(117, 3));
}

// The rows of every language file: labels that the element editor maps back to their codes,
// names of system formats, one default per table and query flag.
TEST_F(SystemFormatsTest, EveryElementOfEveryLanguageMapsToItsCode)
{
    for (int language = 1; language <= Texts::Languages; ++language) {
        auto db = Database::open(languageFile(language));
        for (const QString& page : formatTables()) {
            // Some page tables have no query column; all their formats then count as flag 0 and
            // share one default.
            const bool flag = db->hasColumn(page, QStringLiteral("EsConsulta"));
            std::map<int, int> defaults; // query flag -> formats marked
            // Format number to query flag. The body rows below use it both to find their flag and
            // to prove that their format exists.
            std::map<int, int> queryOf;
            for (const Row& r : db->select(QStringLiteral("SELECT * FROM %1 WHERE Id > 0 ORDER BY IdAuto").arg(Database::quoted(page)))) {
                const int id = r.value(QStringLiteral("Id")).toInt();
                // The language files carry system formats only; a number from 10 up would belong
                // to the user's range.
                EXPECT_LT(id, 10) << page.toStdString();
                const QString name = r.text(QStringLiteral("Nom"));
                EXPECT_TRUE(name.startsWith(Texts::get(658, language)) || name.startsWith(Texts::get(1014, language)))
                    << name.toStdString();
                const int query = flag ? r.value(QStringLiteral("EsConsulta")).toInt() : 0;
                // A format has one row per element, so the flag and the default mark are taken
                // from its first row only. Adding up the mark on every row would count the same
                // format several times.
                if (!queryOf.count(id)) {
                    queryOf[id] = query;
                    defaults[query] += r.value(QStringLiteral("Predeterminat")).toInt();
                }
                // The settings row stands for no printed field, so it has no label to map back.
                if (r.text(QStringLiteral("Tipus")) == print::SettingsTipus)
                    continue;
                // The same label can only be read within its context: this call asks for the page
                // part (false), the body loop below for the body (true) with the position of the
                // row.
                const ElementContext ctx = systemFormatContext(page, false, query == 1, 0);
                // The round trip: the label stored in Tipus must lead back to the code stored in
                // NomCamp, or the element editor would turn the element into something else.
                const auto code = AssignarCampsALesVariables(ctx, language, r.text(QStringLiteral("Tipus")));
                ASSERT_TRUE(code.has_value()) << page.toStdString() << " " << r.text(QStringLiteral("Tipus")).toStdString();
                EXPECT_EQ(*code, r.text(QStringLiteral("NomCamp"))) << page.toStdString();
                // A fixed text carries its own wording in Titol, so only the other elements must
                // have their label there.
                if (*code != QLatin1String("TEXT")) {
                    EXPECT_EQ(r.text(QStringLiteral("Titol")), r.text(QStringLiteral("Tipus")));
                }
            }
            // Each flag that occurs needs exactly one marked format: none at all fails as much as
            // two.
            for (const auto& [query, marked] : defaults)
                EXPECT_EQ(marked, 1) << page.toStdString() << " query " << query;
            // Cutting six characters turns FormatIndividual into Individual, the name the body
            // table is looked up by. An empty answer means that the table has no body to check.
            const QString body = bodyTableOfSource(page.mid(6));
            if (body.isEmpty())
                continue;
            // How many body rows of each format have been seen so far.
            std::map<int, int> bodyRows;
            for (const Row& r : db->select(QStringLiteral("SELECT * FROM %1 ORDER BY IdAuto").arg(Database::quoted(body)))) {
                const int id = r.value(QStringLiteral("Id")).toInt();
                // Stops the test before queryOf[id] is used below, because operator[] would
                // quietly add an unknown format with flag 0.
                ASSERT_TRUE(queryOf.count(id)) << body.toStdString() << " " << id << ": a body without its format";
                // The postfix increment hands the first body row of a format position 0, the next
                // one 1, and so on, counted separately for each format.
                const ElementContext ctx = systemFormatContext(page, true, queryOf[id] == 1, bodyRows[id]++);
                const auto code = AssignarCampsALesVariables(ctx, language, r.text(QStringLiteral("Tipus")));
                ASSERT_TRUE(code.has_value()) << body.toStdString() << " " << r.text(QStringLiteral("Tipus")).toStdString();
                EXPECT_EQ(*code, r.text(QStringLiteral("NomCamp"))) << body.toStdString();
            }
        }
    }
}

// Every format on its page: inside the printable area of its orientation, fixed texts within
// their boxes in every language (measured as the PDF device measures them), the body rows
// between the page part and the footer.
TEST_F(SystemFormatsTest, EveryFormatFitsItsPageInEveryLanguage)
{
    for (int language = 1; language <= Texts::Languages; ++language) {
        Texts::setLanguage(language);
        auto db = Database::open(languageFile(language));
        print::FormatBook book(db.get());
        // Used only to measure text; the canvas for the body is created for each format with its
        // page size.
        print::RecordingCanvas measure;
        // The top of the footers, by orientation.
        std::map<bool, double> footerTop;
        // The key is true for portrait, recognised by a paper position that starts with V; the
        // value is the highest line any element of that footer starts on.
        for (const Row& r : db->select(QStringLiteral("SELECT PosicioPaper, MIN(LiniaInicial) FROM FormatPeu WHERE Id IN (1, 2) "
                                                      "GROUP BY Id")))
            footerTop[r[0].toString().startsWith(QLatin1Char('V'))] = r[1].toDouble();
        // Both orientations must be there. If the portrait word of a language did not start with
        // V, both footers would fall under the same key and the size would be 1. Without this
        // check footerTop[portrait] would add a 0 and every body would seem too long.
        ASSERT_EQ(footerTop.size(), 2u);
        for (const QString& page : formatTables()) {
            // MIN passes over nulls, so a format gets its paper position even if only some of its
            // rows hold one.
            for (const Row& f : db->select(QStringLiteral("SELECT Id, MIN(PosicioPaper) FROM %1 WHERE Id > 0 GROUP BY Id")
                                               .arg(Database::quoted(page)))) {
                const int id = f[0].toInt();
                const bool portrait = f[1].toString().startsWith(QLatin1Char('V'));
                // The printable area is 200 wide and 287 high in portrait, the other way round in
                // landscape.
                const double width = portrait ? 200 : 287, height = portrait ? 287 : 200;
                const std::string where = QStringLiteral("%1 %2 (%3)").arg(page).arg(id).arg(language).toStdString();
                // Every page element with its extent, top and bottom.
                std::vector<std::pair<double, double>> extents;
                for (const print::FormatElement& e : book.rows(page, id)) {
                    if (e.isSettings())
                        continue;
                    // The meaning of the two end fields depends on the element. A text has
                    // ColumnaFinal 0 and keeps its width in LiniaFinal: starting at column 20 with
                    // LiniaFinal 100 it ends at 120. For lines and other sized elements
                    // ColumnaFinal is the width and LiniaFinal the height.
                    const bool text = e.ColumnaFinal == 0 && e.NomCamp != QLatin1String("LINIA");
                    const double right = e.ColumnaInicial + (text ? e.LiniaFinal : e.ColumnaFinal);
                    // A capital and a letter with a descender give the full height of the font,
                    // whatever the element will print.
                    const double textHeight =
                        measure.textSize({e.TipusLletre, e.Temany, e.Negreta, e.Cursiva, e.Subrellat}, QStringLiteral("Hg")).height();
                    const double bottom = e.LiniaInicial + (text ? textHeight : e.LiniaFinal);
                    EXPECT_GE(e.ColumnaInicial, 0) << where << " " << e.Tipus.toStdString();
                    EXPECT_GE(e.LiniaInicial, 0) << where << " " << e.Tipus.toStdString();
                    // The 0.01 absorbs rounding, so that an element drawn exactly to the edge
                    // still passes.
                    EXPECT_LE(right, width + 0.01) << where << " " << e.Tipus.toStdString();
                    EXPECT_LE(bottom, height + 0.01) << where << " " << e.Tipus.toStdString();
                    // Only a fixed text is known in advance. The contents of a field come from the
                    // competition, so its width cannot be checked here.
                    if (e.NomCamp == QLatin1String("TEXT")) {
                        const double w = measure.textSize({e.TipusLletre, e.Temany, e.Negreta, e.Cursiva, e.Subrellat}, e.Titol).width();
                        EXPECT_LE(w, e.LiniaFinal) << where << " \"" << e.Titol.toStdString() << "\"";
                    }
                    // Kept for the body check below, which needs the height of the body first.
                    extents.emplace_back(e.LiniaInicial, bottom);
                }
                const auto settings = book.settingsRow(page, id);
                // The header and footer tables have neither settings nor body; for them the checks
                // of the elements above are all there is.
                if (page == QLatin1String("FormatCap") || page == QLatin1String("FormatPeu"))
                    continue;
                ASSERT_TRUE(settings.has_value()) << where;
                // The body of one page: between the page part above it and what stands below it
                // (the footer, a signature line). A sheet of judges' panels places its body on
                // the page part's boxes.
                const QString bodyTable = bodyTableOfSource(page.mid(6));
                // True when a body code is a dollar sign, a digit and then something other than a
                // slash. The size test comes first because at(2) needs three characters.
                bool panels = false;
                for (const print::FormatElement& e : book.rows(bodyTable, id))
                    panels = panels || (e.NomCamp.size() > 2 && e.NomCamp.at(0) == QLatin1Char('$') && e.NomCamp.at(1).isDigit() &&
                                        e.NomCamp.at(2) != QLatin1Char('/'));
                print::RecordingCanvas canvas(width, height, !portrait);
                print::PrintJob job{canvas, book, {}, {}, {}, {}, {}, {}};
                // The page table, the body table and the format number (as text) must be in the
                // job before the loop is opened on it.
                job.choices.TipusFormat = page;
                job.choices.TipusCos = bodyTable;
                job.choices.body = QString::number(id);
                print::BodyLoop loop(job);
                // An assertion, not an expectation, because the heights read from the job's state
                // below mean nothing if opening failed.
                ASSERT_TRUE(loop.open()) << where;
                EXPECT_GT(job.state.AlcadaFila, 0) << where;
                const double top = settings->LiniaInicial;
                // Has to run before the bottom is worked out, which reads AlcadaAgrupat.
                print::CALCULARMARGESALTDELINIAAGRUPAT(job); // the members' rows of a team
                // The full body at its tallest: with top 40, 30 rows and heights of 5 and 4, it
                // ends at 40 + 30 * 5 = 190.
                const double bottom = top + settings->TotalLinies * std::max(job.state.AlcadaFila, job.state.AlcadaAgrupat);
                if (!panels) {
                    EXPECT_LE(bottom, footerTop[portrait]) << where;
                    // Each element must stand wholly above the body or wholly below it; touching
                    // its edge is allowed.
                    for (const auto& [elementTop, elementBottom] : extents) {
                        EXPECT_TRUE(elementBottom <= top + 0.01 || elementTop >= bottom - 0.01)
                            << where << ": a page element from " << elementTop << " to " << elementBottom
                            << " within the body from " << top << " to " << bottom;
                    }
                }
                // Holds for the panel sheets as well, which skip only the vertical checks.
                EXPECT_LE(job.state.BandaDreta, width + 0.01) << where;
            }
        }
    }
}

// A first run reads the language of the formats from the first individual format row, in the
// shipped files and after an upgrade has laid the template's rows in reverse order.
TEST_F(SystemFormatsTest, FirstRunReadsTheLanguageOfTheFormats)
{
    for (int language = 1; language <= Texts::Languages; ++language) {
        EXPECT_EQ(languageOfFormatDatabase(languageFile(language), {}), language);
        const QString old = path(QStringLiteral("old%1.mdb").arg(language));
        createDatabase(DatabaseKind::PrintFormats, old, 1);
        {
            // The inner block ends this handle before the upgrade is given the file by its path;
            // the result is read through a new one.
            auto db = Database::open(old);
            // One format from the user's range and one from the system's: after the upgrade the
            // first must keep its title and the second must have been replaced.
            db->exec(QStringLiteral("INSERT INTO FormatIndividual (Id, Nom, Titol) VALUES (14, 'Mine', 'my title')"));
            db->exec(QStringLiteral("INSERT INTO FormatIndividual (Id, Nom, Titol) VALUES (3, 'Old', 'old system')"));
        }
        UpgradeOptions options;
        options.language = language;
        options.programFolder = programFolder();
        const UpgradeResult r = upgradeDatabase(DatabaseKind::PrintFormats, old, options);
        ASSERT_TRUE(r.ok) << r.error.toStdString();
        // The user's row was inserted before the upgrade and has a title in no particular
        // language, yet the language must still be recognised.
        EXPECT_EQ(languageOfFormatDatabase(old, {}), language);
        auto db = Database::open(old);
        auto shipped = Database::open(languageFile(language));
        for (const QString& table : {QStringLiteral("FormatIndividual"), QStringLiteral("CosIndividual"),
                                     QStringLiteral("FormatLlistatTiming"), QStringLiteral("FormatCap")}) {
            // Counts the system formats only, so the user's format 14 does not disturb the
            // comparison with the language file.
            const QString count = QStringLiteral("SELECT COUNT(*) FROM %1 WHERE Id BETWEEN 1 AND 9").arg(Database::quoted(table));
            EXPECT_EQ(db->scalar(count).toInt(), shipped->scalar(count).toInt()) << table.toStdString();
        }
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT Titol FROM FormatIndividual WHERE Id = 14")).toString(), QStringLiteral("my title"));
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT COUNT(*) FROM FormatIndividual WHERE Titol = 'old system'")).toInt(), 0);
    }
}

} // namespace

namespace {

// Reads a single number; a result that is null or no number gives 0.
int count(Database& db, const QString& sql) { return db.scalar(sql).toInt(); }

// The sample files hold something for every printout the test print makes of them.
TEST_F(SystemFormatsTest, TheSampleFilesHoldWhatEveryPrintoutShows)
{
    auto c = Database::open(programFolder() + QStringLiteral("/Samples/Sample2.mdb"));
    EXPECT_FALSE(c->scalar(QStringLiteral("SELECT Titol FROM Dades")).toString().isEmpty());
    // The identifier the tablets' service knows the competition by.
    EXPECT_FALSE(c->scalar(QStringLiteral("SELECT Id_Compe FROM Dades")).toString().trimmed().isEmpty());
    // Each query with the least count it must reach. COUNT(DISTINCT) leaves out nulls, so an empty
    // field does not pass for another club or category.
    const std::pair<const char*, int> atLeast[] = {
        {"SELECT COUNT(DISTINCT Categoria) FROM gim", 3},
        {"SELECT COUNT(*) FROM gim WHERE Grup IS NOT NULL AND Grup <> ''", 1},
        {"SELECT COUNT(DISTINCT Fed) FROM gim", 2},
        {"SELECT COUNT(DISTINCT Club) FROM gim", 4},
        {"SELECT COUNT(*) FROM gim WHERE DosSalts = 1 AND Salt2 IS NOT NULL", 2},
        {"SELECT COUNT(*) FROM Rot WHERE DosSalts = 1 AND TOTAL2 IS NOT NULL", 2},
        {"SELECT COUNT(DISTINCT Subdivisio) FROM Rot", 2},
        {"SELECT COUNT(*) FROM Rot WHERE Aparell = 5", 1},
        {"SELECT COUNT(DISTINCT NumAparell) FROM Jutges", 4},
        {"SELECT COUNT(*) FROM Entrenador", 1},
        {"SELECT COUNT(*) FROM PenEquip", 1},
        {"SELECT COUNT(*) FROM Baixes", 1},
        {"SELECT COUNT(*) FROM gim WHERE RanTot = '1'", 3},
        {"SELECT COUNT(*) FROM gim WHERE RanEquip = '1'", 1},
    };
    for (const auto& [sql, least] : atLeast)
        EXPECT_GE(count(*c, QString::fromUtf8(sql)), least) << sql;
    // The order of passage numbers the rows one after the other over the whole competition,
    // by subdivision, rotation and apparatus: calling the next performance walks it in order.
    EXPECT_EQ(count(*c, QStringLiteral("SELECT COUNT(DISTINCT OrdrePas) FROM Rot")),
              count(*c, QStringLiteral("SELECT COUNT(*) FROM Rot")));
    // Counts the pairs in the wrong order: a is called before b but has a later subdivision, or a
    // later rotation within the same subdivision, or a higher apparatus within the same rotation.
    // The cast matters because as text "10" would sort before "2".
    EXPECT_EQ(count(*c, QStringLiteral("SELECT COUNT(*) FROM Rot a JOIN Rot b ON a.OrdrePas < b.OrdrePas AND "
                                       "(a.Subdivisio > b.Subdivisio OR (a.Subdivisio = b.Subdivisio AND "
                                       "(CAST(a.Rotacio AS INTEGER) > CAST(b.Rotacio AS INTEGER) OR "
                                       "(a.Rotacio = b.Rotacio AND a.Aparell > b.Aparell))))")),
              0);
    // The deductions are numbered and written as the team penalties window leaves them.
    int pen = 0;
    for (const Row& p : c->select(QStringLiteral("SELECT NumPen, VarPen FROM PenEquip ORDER BY NumPen"))) {
        // The numbers run PEN1, PEN2 and so on without gaps. The rows are sorted as text, which
        // agrees with the counting up to PEN9.
        EXPECT_EQ(p[0].toString(), QStringLiteral("PEN%1").arg(++pen));
        // Normalising a value already in stored form must return it unchanged; a refusal gives no
        // value and fails too.
        EXPECT_EQ(normalisePenalty(p[1].toString()), std::optional<QString>(p[1].toString()));
    }
    // The clubs' penalties are on their gymnasts and deducted from the team results.
    for (const Row& p : c->select(QStringLiteral("SELECT Club, SUM(VarPen) FROM PenEquip GROUP BY Club"))) {
        SCOPED_TRACE(p[0].toString().toStdString());
        const Milli penalty = parseScore(p[1].toString()).value_or(0);
        // An unreadable sum becomes 0 above and is stopped here, so that the comparisons below
        // cannot pass on zeros.
        ASSERT_GT(penalty, 0);
        const auto rows = c->select(QStringLiteral("SELECT PenEquip, EquipTotal, ClasMillor FROM gim WHERE Club = ?"), {p[0]});
        ASSERT_FALSE(rows.empty());
        for (const Row& g : rows) {
            // Every gymnast of the club carries its whole penalty, not a share of it.
            EXPECT_EQ(parseScore(g[0].toString()).value_or(0), penalty);
            // With a team total of 150 and a penalty of 0.5, ClasMillor must be 149.5.
            EXPECT_EQ(parseScore(g[2].toString()).value_or(0), parseScore(g[1].toString()).value_or(0) - penalty);
        }
    }
    // Every gymnast of the order of passage is inscribed, on each apparatus once.
    EXPECT_EQ(count(*c, QStringLiteral("SELECT COUNT(*) FROM Rot WHERE Num NOT IN (SELECT Dorsal FROM gim)")), 0);
    // Each group returned is a gymnast listed twice on the same apparatus.
    EXPECT_EQ(count(*c, QStringLiteral("SELECT COUNT(*) FROM (SELECT Num, Aparell FROM Rot WHERE Aparell < 5 GROUP BY Num, "
                                       "Aparell HAVING COUNT(*) > 1)")),
              0);
    // Together with the two checks above, four rows per gymnast mean that nobody is missing from
    // an apparatus.
    EXPECT_EQ(count(*c, QStringLiteral("SELECT COUNT(*) FROM Rot WHERE Aparell < 5")), 4 * count(*c, QStringLiteral("SELECT COUNT(*) FROM gim")));

    auto q = Database::open(programFolder() + QStringLiteral("/Samples/Query.mdb"));
    EXPECT_EQ(count(*q, QStringLiteral("SELECT COUNT(*) FROM Competicio")), 3);
    EXPECT_EQ(count(*q, QStringLiteral("SELECT COUNT(*) FROM Notes")), 3 * count(*q, QStringLiteral("SELECT COUNT(*) FROM Gim")));
    EXPECT_GE(count(*q, QStringLiteral("SELECT COUNT(*) FROM Gim WHERE RanTot = '1'")), 3);
    EXPECT_EQ(count(*q, QStringLiteral("SELECT COUNT(*) FROM Gim WHERE PuntTot IS NULL OR DSalt IS NULL OR PerTotal IS NULL")), 0);
}

// The sample's schedule is what the schedule window leaves for its order of passage: one row
// per subdivision, each value one the window offers, the start as a typed time is stored. Its
// alignment and the timing tree change nothing, and the stored times make a plain day: each
// rotation's warm-up, then its competition, 2 minutes' changeover, the awards at the end.
TEST_F(SystemFormatsTest, TheSampleScheduleIsTheDayTheScheduleWindowLeaves)
{
    const QString file = path(QStringLiteral("Day.mdb"));
    // The test works on a copy, because the window's alignment and the tree are run on the
    // database itself further down.
    ASSERT_TRUE(QFile::copy(programFolder() + QStringLiteral("/Samples/Sample2.mdb"), file));
    auto c = Database::open(file);
    const QString scheduleSql = QStringLiteral("SELECT Subdivisio, Rotacio, Desfile, HE, HC, Timing, Premis FROM Horari ORDER BY rowid");
    // DISTINCT folds the performances of a rotation into one row. If two of them had different
    // times, the rotation would appear twice and the size check below would fail.
    const QString timesSql = QStringLiteral("SELECT DISTINCT Subdivisio, Rotacio, HEscalfament, HCompeticio FROM Rot "
                                            "ORDER BY Subdivisio, CAST(Rotacio AS INTEGER)");
    const std::vector<Row> schedule = c->select(scheduleSql);
    const std::vector<Row> subdivisions = c->select(QStringLiteral("SELECT DISTINCT Subdivisio FROM Rot ORDER BY Subdivisio"));
    // The loop below pairs the two lists by index, so their sizes must agree first.
    ASSERT_EQ(schedule.size(), subdivisions.size());
    for (size_t i = 0; i < schedule.size(); ++i) {
        const Row& r = schedule[i];
        SCOPED_TRACE(i);
        EXPECT_EQ(r[0].toInt(), subdivisions[i][0].toInt());
        // A null rotation: the row speaks for the whole subdivision.
        EXPECT_TRUE(isNullValue(r[1]));
        const char* const offered[] = {"Desfile", "HE", "Timing", "Premis"};
        // Positions in the schedule query of the four names above, in the same order. Column 4,
        // HC, is left out because it is typed freely and is checked on its own below.
        const int column[] = {2, 3, 5, 6};
        for (int f = 0; f < 4; ++f)
            EXPECT_TRUE(ScheduleDelegate::valuesOf(QString::fromLatin1(offered[f])).contains(r[column[f]].toString()))
                << offered[f] << " " << r[column[f]].toString().toStdString();
        EXPECT_FALSE(r[4].toString().isEmpty());
        // A time already in stored form comes back unchanged from the function that tidies typed
        // times.
        EXPECT_EQ(timetable::normaliseTypedTime(r[4].toString()), r[4].toString());
    }

    // One row per rotation: (subdivision, rotation, warm-up start, competition start and end).
    const std::vector<Row> times = c->select(timesSql);
    // The first rotation warms up at 9:20, competes from 9:30 to 9:40 and, 2 minutes later, the
    // next warm-up starts at 9:42. In the second subdivision the competition takes 5 minutes:
    // 16:00 to 16:05, then 16:07. Hours below 10 are padded with a space, which the text
    // comparison needs.
    const std::vector<std::array<const char*, 4>> day = {
        {"1", "1", " 9:20", " 9:30 -  9:40"}, {"1", "2", " 9:42", " 9:52 - 10:02"}, {"1", "3", "10:04", "10:14 - 10:24"},
        {"1", "4", "10:26", "10:36 - 10:46"}, {"2", "1", "15:50", "16:00 - 16:05"}, {"2", "2", "16:07", "16:17 - 16:22"},
        {"2", "3", "16:24", "16:34 - 16:39"}, {"2", "4", "16:41", "16:51 - 16:56"}, {"2", "5", "16:58", "17:08 - 17:13"}};
    ASSERT_EQ(times.size(), day.size());
    for (size_t i = 0; i < day.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(times[i][0].toString(), QString::fromLatin1(day[i][0]));
        EXPECT_EQ(times[i][1].toString(), QString::fromLatin1(day[i][1]));
        EXPECT_EQ(times[i][2].toString(), QString::fromLatin1(day[i][2]));
        EXPECT_EQ(times[i][3].toString(), QString::fromLatin1(day[i][3]));
    }

    // Opening the schedule window and rebuilding the timing tree leave both as they are.
    ASSERT_EQ(alignSchedule(*c), std::optional<bool>(false));
    OrderEditor order;
    order.open(*c);
    const TimingTree tree = OmpliArbre(*c, order.rows());
    // Turns rows into text lists that can be compared. Nulls get a mark of their own, so a null
    // replaced by an empty string is noticed.
    auto texts = [](const std::vector<Row>& rows) {
        std::vector<QStringList> out;
        for (const Row& r : rows) {
            QStringList l;
            for (int k = 0; k < r.size(); ++k)
                l << (isNullValue(r[k]) ? QStringLiteral("<null>") : r[k].toString());
            out.push_back(l);
        }
        return out;
    };
    // The queries are run again and compared with what was read before the alignment and the tree.
    EXPECT_EQ(texts(c->select(scheduleSql)), texts(schedule));
    EXPECT_EQ(texts(c->select(timesSql)), texts(times));
    // Each subdivision runs from its parade to the end of its awards.
    QStringList spans;
    // Nodes of subdivisions have keys starting with S. The three times fill 22 characters from
    // position 25 of the text, so a change to the layout of that text shows up here.
    for (const TimingNode& n : tree.nodes)
        if (n.key.startsWith(QLatin1Char('S')))
            spans << n.text.mid(25, 22);
    // Each span opens 10 minutes before the first warm-up (9:10 against 9:20, 15:40 against
    // 15:50), has the first competition start in the middle and ends after the last rotation's
    // competition.
    EXPECT_EQ(spans, QStringList({QStringLiteral("  9:10 -  9:30 - 11:02"), QStringLiteral(" 15:40 - 16:00 - 17:34")}));
}

// Every performance of the sample is validated, holds its values in the form the entry boxes
// give them, and its totals are what the entry panel computes from them: calling one in the
// organizer changes nothing, and her results are the stored totals.
TEST_F(SystemFormatsTest, TheSamplesPerformancesAgreeWithTheirJudgesValues)
{
    auto c = Database::open(programFolder() + QStringLiteral("/Samples/Sample2.mdb"));
    // Result columns of gim for apparatus 1 to 4, read with aparell - 1: apparatus 3 gives Barra.
    const char* const result[] = {"Salt1", "Parale", "Barra", "Terra"};
    // The order of the columns matters, since they are read by position: the first exercise takes
    // 3 to 10, DosSalts is 11, and the second vault repeats the same eight from 12.
    Statement rows(*c, QStringLiteral("SELECT Num, Aparell, Control, EXPEXE, J1EXE, J2EXE, J3EXE, J4EXE, PANAL, TOTALEXE, TOTAL, "
                                      "DosSalts, EXPEXE2, J1EXE2, J2EXE2, J3EXE2, J4EXE2, PANAL2, TOTALEXE2, TOTAL2 "
                                      "FROM Rot WHERE Aparell < 5 ORDER BY Num, Aparell"));
    rows.exec();
    int checked = 0;
    while (rows.next()) {
        const int num = rows.value(0).toInt();
        const int aparell = rows.value(1).toInt();
        // Gymnast 12 on apparatus 3 shows up as 123 in a failure.
        SCOPED_TRACE(num * 10 + aparell);
        EXPECT_EQ(rows.value(2).toInt(), 1);
        // A second pass is made only when the row has two vaults.
        for (int vault = 0; vault < (rows.value(11).toInt() == 1 ? 2 : 1); ++vault) {
            // The step of 9 is the eight columns of an exercise plus DosSalts between them: 3 for
            // the first vault, 12 for the second.
            const int at = 3 + vault * 9;
            // The scoring takes six judges; the sample stores four, so the last two stay empty.
            std::array<QString, 6> judges{};
            for (int j = 0; j < 4; ++j)
                judges[static_cast<size_t>(j)] = rows.value(at + 1 + j).toString();
            // The six entered values only: EXPEXE, the four judges and PANAL. The two totals after
            // them are compared with the computed score below.
            for (int f = at; f < at + 6; ++f) {
                const QString value = rows.value(f).toString();
                EXPECT_EQ(value, ValidarValorNota(value, false).text) << f;
            }
            const ExerciseScore score =
                calcularExercici(rows.value(at).toString(), judges, rows.value(at + 5).toString(), ScoringOptions{});
            // Totals are compared as text, so a different number of decimals fails even when the
            // value is the same.
            EXPECT_EQ(score.totalExe, rows.value(at + 6).toString());
            EXPECT_EQ(score.total, rows.value(at + 7).toString());
            const QString stored = c->scalar(QStringLiteral("SELECT %1 FROM gim WHERE Dorsal = ?")
                                                 .arg(QString::fromLatin1(vault == 1 ? "Salt2" : result[aparell - 1])),
                                             {num})
                                       .toString();
            EXPECT_EQ(stored, score.total);
            ++checked;
        }
    }
    // Without this, a query that returned no rows would let the whole test pass. Second vaults are
    // counted as well.
    EXPECT_GT(checked, 100);
    // The result check finds nothing to repair, recount or report.
    CheckSettings settings;
    settings.hasOrderOfPassage = true;
    settings.hasJudges = true;
    const CheckPlan plan = planResultCheck(*c, settings, true);
    // The message is built only when the expectation fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(plan.changes.empty()) << plan.changes.front().dorsal << " " << plan.changes.front().field.toStdString();
    for (const MissingList& m : plan.missing)
        for (int i = 0; i < m.numbers.size(); ++i)
            EXPECT_EQ(m.numbers[i], 0) << m.lines.value(i).toStdString();
}

} // namespace
