/*
 * Checks the translation of print formats between four languages, first as a list of statements
 * and then as changes made to database files. The plain tests read the members, their rows and the
 * statements for a pair of languages without opening a database. The fixture tests each start from
 * a new format file, lay rows in it, run ModificarIdiomaFormats and read the cells back by table,
 * column and key. The last test runs the same translation over whole shipped files. The exact
 * counts and the greater-than-zero checks are there so that a loop over nothing, or a translation
 * that does nothing, cannot pass.
 */
#include "common/texts.h"
#include "test_support.h"
#include "translation/format_translation.h"
#include "translation_fixture.h"

#include <algorithm>
#include <QFile>
#include <QHash>
#include <QSet>
#include <map>

using namespace kta;

namespace {

constexpr int Catalan = 1, Spanish = 2, English = 3, Portuguese = 4;

// The key for comparing two texts with letter case apart, because a statement also finds a cell
// that differs from its old text in case: a stored "competició" becomes "Competition" in the cases
// below.
QString folded(const QString& s) { return s.toCaseFolded(); }

// Counts what one member issues from Catalan to English. An unknown name gives -1, which equals
// none of the expected counts, so a misspelt member fails on its own line instead of stopping the
// test.
int statementCount(const QString& member)
{
    const TranslationMember* m = translationMember(member);
    return m ? static_cast<int>(memberStatements(*m, Catalan, English).size()) : -1;
}

} // namespace

// Gives each test a format database of its own, so rows laid or tables dropped by one test are not
// there for the next.
class FormatTranslationTest : public test::IsolatedTest {
protected:
    void SetUp() override
    {
        // The base goes first, so its set-up is done before path() is asked where to put the file.
        test::IsolatedTest::SetUp();
        db = test::makePrintFormats(path("format.mdb"));
    }
    void TearDown() override
    {
        // The database is let go while the base's surroundings still stand; the base's own
        // TearDown() comes last, mirroring SetUp().
        db.reset();
        test::IsolatedTest::TearDown();
    }
    // Drops the outcome. Tests that check the number of cells or statements call
    // ModificarIdiomaFormats directly.
    void translate(int from, int to) { ModificarIdiomaFormats(*db, from, to); }
    // Owned by the fixture and made anew in SetUp(); translate() dereferences it, so it must not
    // be reset within a test that still translates.
    std::unique_ptr<Database> db;
};

// The members and their statements, in the driver's order.
TEST(TranslationMembersTest, EveryMemberIssuesItsStatements)
{
    // An assertion that stops the test, since first() and last() on an empty list are not allowed.
    // The table of counts below has the same 24 members, so a member added to the order needs a
    // line there too.
    ASSERT_EQ(memberOrder().size(), 24);
    // Only the two ends of the order are pinned, here and on the next line. The counts below are
    // looked up by name and stand in another order, so they say nothing about which member runs
    // before which.
    EXPECT_EQ(memberOrder().first(), "Encapçalament");
    EXPECT_EQ(memberOrder().last(), "GeneralLlistatCategoriaEsntrenadors");
    // The counts are for Catalan to English, the pair statementCount() asks for. A row added to or
    // taken from a member changes its number here.
    const std::pair<const char*, int> counts[] = {
        {"Encapçalament", 30},
        {"PeuDePagina", 19},
        {"CompeticioLlistatGimnastes", 77},
        {"CompeticioLlistatBaixes", 77},
        {"CompeticioLlistatEquips", 56},
        {"CompeticioLlistatEntrenadors", 68},
        {"CompeticioLlistatJutgesses", 297},
        {"CompeticioLlistatGrups", 51},
        {"CompeticioLlistatPenal", 60},
        {"CompeticioActesDePuntuacio", 79},
        {"GeneralLlistatFederacions", 63},
        {"GeneralLlistatCategoriaJutgesses", 59},
        {"GeneralLlistatCategoriaEsntrenadors", 59},
        {"ClassificacioIndividual", 245},
        {"ClassificacioAparells", 133},
        {"ClassificacioEquips", 211},
        {"ClassificacioNotesJutgesses", 311},
        {"CompeticioOrdreDePas", 121},
        {"CompeticioTiming", 121},
        {"GeneralLlistatGimnastes", 113},
        {"GeneralLlistatEquips", 116},
        {"GeneralLlistatJutgesses", 118},
        {"GeneralLlistatEntrenadors", 110},
        {"GeneralLlistatCategoriesGimnastes", 71},
    };
    // An expectation and not an assertion, so that one run reports each member whose count is off,
    // by name.
    for (const auto& [member, n] : counts)
        EXPECT_EQ(statementCount(QString::fromUtf8(member)), n) << member;
}

// Each row whose English text is known gives it, blanks included.
TEST(TranslationMembersTest, RowsGiveTheirEnglishText)
{
    // Counts the rows really compared, as the loop passes over some.
    int known = 0;
    for (const TranslationMember& m : translationMembers())
        for (const TranslationRow& r : m.rows) {
            // A row without a noted English text has nothing to be compared with, so it is skipped
            // and not counted.
            if (r.english.isEmpty())
                continue;
            // Counted before the comparison, so a row that gives the wrong text still counts as
            // known and fails once, not twice.
            ++known;
            // The recipe is worked out for English and compared exactly. Blanks count, because a
            // cell is found by its whole text: "Current Dates " turns into "Fecha actual" but
            // "Current Dates" stays as it is.
            EXPECT_EQ(r.recipe.evaluate(English), r.english) << m.name.toStdString();
        }
    // Without this total, a row that lost its English text would simply be skipped and the test
    // would still pass.
    EXPECT_EQ(known, 980);
    const TranslationMember* equips = translationMember("GeneralLlistatEquips");
    // Stops here on a missing member, since the next line goes through the pointer.
    ASSERT_NE(equips, nullptr);
    // The index counts from zero, so this is the member's 34th row, and a row put in before it
    // moves the text to another index. The blank at the end belongs to the text.
    EXPECT_EQ(equips->rows[33].recipe.evaluate(English), "Current Dates ");
}

// A rows file names tables, columns and groups only from the fixed lists.
TEST(TranslationMembersTest, RowsOutsideTheFixedListsAreRefused)
{
    // Fields are parted by tabs: member, table, columns, the mark for system formats, the recipe
    // and the English text. Each line breaks one thing: an unknown table, an unknown column, a
    // mark other than "system", an unknown group, a bracket left open, and a table name with SQL
    // after it.
    const char* bad[] = {
        "M\tFormatNoSuch\tTitol\t\ttext 0063\t",
        "M\tFormatCap\tNomCamp\t\ttext 0063\t",
        "M\tFormatCap\tTitol\tsome\ttext 0063\t",
        "M\tFormatCap\tgroup\t\tnosuchgroup\t",
        "M\tFormatCap\tTitol\t\tUCase(text 0063\t",
        "M\tFormatCap; DROP TABLE FormatPeu\tTitol\t\ttext 0063\t",
    };
    // The refusal must come from reading the line itself, before any statement is made of it.
    for (const char* line : bad)
        EXPECT_THROW(readTranslationRows(QString::fromUtf8(line)), RecipeError) << line;
    // A group is laid on the table of the row that names it.
    const auto ok = readTranslationRows(
        QStringLiteral("# a comment\n@g\t*\tTipus\t\ttext 0663\t\nM\tCosLlistatGim\tgroup\t\tg\t\nM\tFormatCap\tTitol Tipus\tsystem\ttext 0063\t"));
    // The "#" line and the "@g" line make no member, and the two lines named M are gathered into
    // one. The test stops here if that fails, since ok[0] is read next.
    ASSERT_EQ(ok.size(), 1);
    // One row came through the group and one was written out; both are indexed below, so the count
    // has to hold first.
    ASSERT_EQ(ok[0].rows.size(), 2);
    // The group's own line has "*" for its table, so the table must come from the line that uses
    // it, here CosLlistatGim.
    EXPECT_EQ(formatTableNames()[ok[0].rows[0].table], "CosLlistatGim");
    // The column, on the other hand, comes from the group's line: the line using it has just the
    // word "group" in that place.
    EXPECT_EQ(ok[0].rows[0].columns, QList<FormatColumn>{FormatColumn::Tipus});
    // Two columns parted by a blank stay one row with both columns, in the order written.
    EXPECT_EQ(ok[0].rows[1].columns, (QList<FormatColumn>{FormatColumn::Titol, FormatColumn::Tipus}));
    // The word "system" in the fourth field sets the mark.
    EXPECT_TRUE(ok[0].rows[1].systemOnly);
}

// For every pair of languages: no statement matches what an earlier statement on the same
// table and column wrote (unless it leaves it as it is), and no two statements there look for
// one old text with different new texts, letter case apart.
TEST(TranslationMembersTest, StatementsOfOnePairNeverMeet)
{
    // Four languages by four, less the four pairs of a language with itself, leave twelve pairs.
    for (int from = 1; from <= 4; ++from)
        for (int to = 1; to <= 4; ++to) {
            if (from == to)
                continue;
            // Has to outlive byPlace, which keeps pointers into this list, and must not be changed
            // while they are in use.
            const QList<FormatStatement> all = translationStatements(from, to);
            std::map<std::pair<int, int>, QList<const FormatStatement*>> byPlace;
            // Appending keeps the statements of one place in the order they are issued, and the
            // check for later statements below relies on it.
            for (const FormatStatement& s : all)
                byPlace[{s.table, static_cast<int>(s.column)}].append(&s);
            // Statements on different tables or columns never touch the same cell, so each place
            // is checked by itself.
            for (const auto& [place, list] : byPlace) {
                const QString where = formatTableNames()[place.first] + QLatin1Char('.') +
                                      columnName(static_cast<FormatColumn>(place.second));
                // From each old text, case folded, to the new text it gets at this place.
                QHash<QString, QString> newByOld;
                for (int i = 0; i < list.size(); ++i) {
                    const FormatStatement& a = *list[i];
                    const QString key = folded(a.oldText);
                    // The same old text may come twice if both statements write the same new text.
                    // With different new texts the result would hang on which of them ran first,
                    // as the first to run leaves nothing for the second to find.
                    if (newByOld.contains(key)) {
                        EXPECT_EQ(newByOld.value(key), a.newText)
                            << where.toStdString() << " " << from << ">" << to << " twice: " << a.oldText.toStdString();
                    }
                    newByOld.insert(key, a.newText);
                    // Only the statements after this one are looked at, because an earlier one has
                    // already run by the time this one writes.
                    for (int j = i + 1; j < list.size(); ++j) {
                        const FormatStatement& b = *list[j];
                        // If one statement wrote "Page" and a later one in the same column looked
                        // for "page", a cell would be translated twice and end up with the second
                        // one's text.
                        if (folded(a.newText) == folded(b.oldText)) {
                            // A match is allowed when the later statement writes the very same
                            // text, since the cell then stays as it was.
                            EXPECT_EQ(b.newText, a.newText)
                                << where.toStdString() << " " << from << ">" << to << ": " << a.newText.toStdString()
                                << " is taken again towards " << b.newText.toStdString();
                        }
                    }
                }
            }
        }
}

// Every text a statement looks for, laid in a system format and in a user format: a change of
// language and the change back give every text back, for all twelve pairs.
TEST_F(FormatTranslationTest, AChangeAndBackRestoresEveryText)
{
    for (int from = 1; from <= 4; ++from)
        for (int to = 1; to <= 4; ++to) {
            if (from == to)
                continue;
            // Declared outside the block because the comparison after it reads the same tables.
            QStringList tables;
            {
                // The block ends the transaction before the translation starts.
                Transaction t(*db);
                // The rows of the previous pair are still in the file, so each table is emptied
                // first; otherwise they would mix with this pair's texts in the snapshot.
                for (const QString& table : formatTableNames())
                    db->exec(QStringLiteral("DELETE FROM %1").arg(Database::quoted(table)));
                // Several statements can look for one text in one place. It is laid once for each
                // table, column and exact spelling, letter case included.
                QSet<QString> laid;
                for (const FormatStatement& s : translationStatements(from, to)) {
                    const QString table = formatTableNames()[s.table];
                    const QString key = table + QLatin1Char('|') + columnName(s.column) + QLatin1Char('|') + s.oldText;
                    if (laid.contains(key))
                        continue;
                    laid.insert(key);
                    if (!tables.contains(table))
                        tables << table;
                    // The id decides which statements reach a row: in the cases below "Pàgina" as
                    // a title of FormatPeu becomes "Page" under id 1 and stays "Pàgina" under id
                    // 12. Both rows must come back unchanged, whether they were rewritten or
                    // passed over.
                    for (int id : {1, 12}) {
                        test::FormatRow r;
                        r.id = id;
                        // Each row carries its text in the one column its statement looks at and
                        // leaves the other columns as FormatRow sets them, so no second text in
                        // the row can hide or cause a change.
                        switch (s.column) {
                        case FormatColumn::Nom: r.Nom = s.oldText; break;
                        case FormatColumn::PosicioPaper: r.PosicioPaper = s.oldText; break;
                        case FormatColumn::Titol: r.Titol = s.oldText; break;
                        case FormatColumn::Tipus: r.Tipus = s.oldText; break;
                        }
                        test::addFormatRow(*db, table, r);
                    }
                }
                t.commit();
            }
            // Taken from the tables that received rows, in a fixed list, so that the second
            // reading lines up with this one.
            const QStringList before = test::allTexts(*db, tables);
            const TranslationOutcome there = ModificarIdiomaFormats(*db, from, to);
            // A translation that did nothing would also give back every text, so the first change
            // must be seen to change something.
            EXPECT_GT(there.cellsChanged, 0);
            translate(to, from);
            EXPECT_EQ(test::allTexts(*db, tables), before) << from << " > " << to << " > " << from;
        }
}

// The changes the listings of headers, footers, competition lists and master lists expect.
TEST_F(FormatTranslationTest, ExpectedRewrites)
{
    // One cell laid, one translation, one text expected. The id is part of the case, as the same
    // text can be a label to translate under one id and the user's own text under another.
    struct Case {
        const char* table;
        const char* column;
        int id;
        const char* stored;
        int from, to;
        const char* expected;
    };
    // Where the expected text equals the stored one, the case shows that the cell must be left
    // alone: by its id ("Jurat D" changes under id 3, not under 12), by a blank too many ("Data
    // competició "), or because it is in a third language ("Competición" from Catalan to English).
    const Case cases[] = {
        {"FormatCap", "Nom", 1, "Format QUORIX: Encapçalament Vertical", Catalan, Spanish, "Formato QUORIX: Encabezamiento Vertical"},
        {"FormatCap", "Nom", 1, "Format QUORIX: Encapçalament Vertical", Catalan, English, "Format QUORIX: Header Vertical"},
        {"FormatPeu", "Nom", 2, "Format QUORIX: Peu de pàgina Horitzontal", Catalan, English, "Format QUORIX: Footer Horizontal"},
        {"FormatCap", "Nom", 0, "Cap encapçalament", Catalan, English, "No header"},
        {"FormatPeu", "Titol", 1, "Pàgina", Catalan, English, "Page"},
        {"FormatPeu", "Titol", 12, "Pàgina", Catalan, English, "Pàgina"},
        {"FormatPeu", "PosicioPaper", 12, "Horitzontal", Catalan, Portuguese, "Horizontal"},
        {"FormatCap", "Tipus", 1, "TEXT DEFINIT PER L'USUARI", Catalan, English, "TEXT DEFINED BY USER"},
        {"FormatCap", "Tipus", 12, "TEXT DEFINED BY USER", English, Catalan, "TEXT DEFINIT PER L'USUARI"},
        // The user's own text of a text element is no label.
        {"FormatCap", "Titol", 1, "TEXT DEFINIT PER L'USUARI", Catalan, English, "TEXT DEFINIT PER L'USUARI"},
        {"FormatCap", "Titol", 12, "Competició", Catalan, English, "Competition"},
        {"FormatCap", "Titol", 1, "IMATGE COMPETICIÓ", Catalan, Spanish, "IMAGEN COMPETICIÓN"},
        // Letter case apart, and a third language.
        {"FormatCap", "Titol", 12, "competició", Catalan, English, "Competition"},
        {"FormatCap", "Titol", 12, "Competición", Catalan, English, "Competición"},
        {"FormatCap", "Titol", 12, "Data competició ", Catalan, English, "Data competició "},
        {"FormatLlistatGim", "Nom", 1, "Format QUORIX: Llistat de gimnastes", Catalan, English, "Format QUORIX: Listing of gymnasts"},
        {"FormatLlistatGim", "Titol", 1, "Nº Gimnastes : ", Catalan, English, "Nº Gymnasts : "},
        {"FormatLlistatGim", "Tipus", 12, "Nº GIMNASTES", Catalan, English, "Nº GYMNASTS"},
        {"FormatLlistatEquip", "Nom", 1, "Format QUORIX: Llistat d'equips", Catalan, Spanish, "Formato QUORIX: Listado de equipos"},
        {"FormatLlistatEquip", "Nom", 1, "Formato QUORIX: Listado de equipos", Spanish, Catalan, "Format QUORIX: Llistat d'equips"},
        {"CosLlistatGim", "Titol", 12, "Gimnastes excloses de l'equip (No equip/...)", Catalan, English,
         "Gymnasts excluded from the team (No team/...)"},
        {"CosLlistatJut", "Tipus", 12, "[SALT] : Nom de la Jutgessa de Línia ", Catalan, English, "[VAULT] : Name of Line Judge "},
        {"CosLlistatJut", "Tipus", 12, "[TERRA] : Equip de la Jutgessa de Línia nº - 2", Catalan, Spanish,
         "[SUELO] : Equipo de la Juez de Línea nº - 2"},
        {"FormatLlistatJut", "Titol", 12, "Jurat D", Catalan, English, "Jurat D"},
        {"FormatLlistatJut", "Titol", 3, "Jurat D", Catalan, English, "Panel D"},
        {"FormatLlistatPaper", "Nom", 1, "Format QUORIX: Actes de puntuació (4 jutgesses)", Catalan, English,
         "Format QUORIX: Qualifications certificate (4 judges)"},
        {"FormatLlistatPaper", "Titol", 1, "ACTA DE PUNTUACIÓ", Catalan, English, "QUALIFICATION CERTIFICATE"},
        {"FormatLlistatPaper", "Titol", 1, "Pen.", Catalan, English, "Pen."},
        {"FormatLlistatPaper", "Titol", 1, "HORARI COMPETICIÓ:", Catalan, English, "COMPETITION SCHEDULE :"},
        {"FormatLlistatPaper", "Tipus", 12, "Horari Competició Rotació", Catalan, English, "Competition Schedule  Rotation"},
        {"CosLlistatPenal", "Tipus", 12, "Codi de la Penalització", Catalan, English, "Penalty Code "},
        {"FormatGeneralFed", "Nom", 1, "Format QUORIX: Llistat de federacions", Catalan, English, "Format QUORIX: Listing of federations"},
        {"FormatGeneralFed", "Titol", 1, "Total Reg :", Catalan, English, "Total Rec :"},
        {"FormatGeneralFed", "Titol", 12, "Total Reg :", Catalan, English, "Total Reg :"},
        {"FormatGeneralFed", "Tipus", 12, "IMATGE EL MEU EQUIP", Catalan, English, "IMATGE MY TEAM"},
        {"FormatGeneralFed", "Titol", 12, "LLISTAT DE ...", Catalan, English, "LISTING OF ..."},
        {"FormatGeneralFed", "Tipus", 12, "[El Meu Equip] : Primer Telèfon", Catalan, English, "[My Team] : First Telephone"},
        {"FormatGeneralFed", "Tipus", 12, "Data actual", Catalan, English, "Current Dates "},
        {"FormatGeneralCateEnt", "Nom", 1, "Format QUORIX: Llistat de categories d'entrenadors", Catalan, Spanish,
         "Formato QUORIX: Listado de categorías de entrenadores"},
        {"FormatGeneralCateEnt", "Nom", 1, "Formato QUORIX: Listado de categorías de entrenadores", Spanish, Catalan,
         "Format QUORIX: Llistat de categories d'entrenadors"},
        {"FormatGeneralCateEnt", "Nom", 1, "Formato QUORIX: Listado de categorías de entrenadores", Spanish, English,
         "Format QUORIX: Listing of categories of trainers"},
        {"FormatGeneralCateEnt", "Nom", 1, "Format QUORIX: Listing of categories of trainers", English, Spanish,
         "Formato QUORIX: Listado de categorías de entrenadores"},
        // A blank after the apostrophe is no system name.
        {"FormatGeneralCateEnt", "Nom", 1, "Format QUORIX: Llistat de categories d' entrenadors", Catalan, Spanish,
         "Format QUORIX: Llistat de categories d' entrenadors"},
        {"FormatGeneralCateJut", "Nom", 1, "Format QUORIX COLOR: Llistat de categories de jutgesses", Catalan, Portuguese,
         "Formato QUORIX COR: Relação de categorias de árbitros"},
        {"FormatGeneralEquip", "Nom", 1, "Format QUORIX: Llistat d'equips (Complert)", Catalan, English,
         "Format QUORIX: Listing of teams (Complete)"},
        {"FormatGeneralEquip", "PosicioPaper", 1, "Horitzontal", Catalan, English, "Horizontal"},
        {"FormatGeneralEquip", "Titol", 1, "Condicions :", Catalan, English, "Conditions :"},
        {"FormatGeneralEquip", "Titol", 12, "Condicions :", Catalan, English, "Condicions :"},
        {"FormatGeneralEquip", "Titol", 1, "Condicions:", Catalan, English, "Condicions:"},
        {"FormatGeneralEquip", "Tipus", 12, "TEXT DEFINIT PER L'USUARI", Catalan, English, "TEXT DEFINED BY USER"},
        {"CosGeneralEquip", "Titol", 12, "Data actual", Catalan, English, "Data actual"},
        {"FormatGeneralEquip", "Titol", 12, "Data actual", Catalan, English, "Current Dates "},
        {"FormatGeneralEquip", "Tipus", 12, "Current Dates ", English, Spanish, "Fecha actual"},
        {"FormatGeneralEquip", "Tipus", 12, "Current Dates", English, Spanish, "Current Dates"},
        {"CosGeneralEquip", "Titol", 12, "Codi", Catalan, English, "Code"},
        // The judge card labels her federation code as the element editor does.
        {"CosGeneralJutges", "Tipus", 12, "Sigles Territorial", Catalan, English, "Initials Territorial"},
        {"CosGeneralJutges", "Titol", 12, "Initials Territorial", English, Portuguese, "Siglas Estado"},
        {"FormatGeneralEntrena", "Nom", 1, "Format QUORIX: Llistat d'entrenadors (Complert)", Catalan, Spanish,
         "Formato QUORIX: Listado de entrenadores (Completo)"},
        {"FormatGeneralEntrena", "Nom", 1, "Formato QUORIX: Listado de entrenadores (Completo)", Spanish, Catalan,
         "Format QUORIX: Llistat d'entrenadors (Complert)"},
        {"FormatGeneralEntrena", "Nom", 1, "Format QUORIX COLOR: Listing of trainers (Complete)", English, Portuguese,
         "Formato QUORIX COR: Relação de técnicos (Completo)"},
        {"FormatGeneralEntrena", "Nom", 1, "Format QUORIX: Llistat d' entrenadors (Complert)", Catalan, Spanish,
         "Format QUORIX: Llistat d' entrenadors (Complert)"},
        // The coaches' list labels its team and federation fields with two blanks after the word.
        {"CosLlistatEntrena", "Tipus", 12, "Equip  ", Catalan, English, "Team  "},
        {"CosLlistatEntrena", "Titol", 1, "Equipo  ", Spanish, Portuguese, "Equipe  "},
        {"CosLlistatEntrena", "Tipus", 1, "Federació  ", Catalan, Spanish, "Federación  "},
        {"FormatGeneralCateGim", "Titol", 1, "Notes D Salt", Catalan, English, "Score D Vault"},
        {"FormatGeneralCateGim", "Titol", 12, "Notes D Salt", Catalan, English, "Notes D Salt"},
        {"CosGeneralCateGim", "Tipus", 12, "Notas D Paralelas", Spanish, Portuguese, "Notas D Paralela"},
        {"FormatLlistatPas", "Nom", 12, "Format QUORIX: Ordre de Pas (6 Rotacions - Intercalar els Descansos)", Catalan, Portuguese,
         "Formato QUORIX: Ordem de Apresentação (6 Rotações - Inserir Descansos)"},
        {"FormatLlistatPas", "Titol", 1, "ORDRE DE PAS COMPETICIÓ", Catalan, Portuguese, "ORDEM DE APRESENTAÇÃO COMPETIÇÃO"},
        {"FormatLlistatPas", "Titol", 12, "DIA:", Catalan, English, "DIA:"},
        {"FormatLlistatPas", "Titol", 1, "DIA:", Catalan, English, "DAY:"},
        {"CosLlistatPas", "Tipus", 12, "(DESCANS Nº2) : Equip", Catalan, Portuguese, "(DESCANSO Nº2) : Equipe"},
        {"FormatLlistatTiming", "Nom", 1, "Format QUORIX: Timing", Catalan, Spanish, "Formato QUORIX: Timing"},
        {"FormatLlistatTiming", "Nom", 1, "Format QUORIX: Horari Competició", Catalan, English, "Format QUORIX: Schedule Competition"},
        {"FormatLlistatTiming", "Titol", 1, "Calentamiento", Spanish, Portuguese, "Aquecimento"},
        {"CosLlistatTiming", "Titol", 12, "Calentamiento", Spanish, Portuguese, "Aquecimento"},
        {"FormatLlistatTiming", "Titol", 1, "TIMING COMPETICIÓ", Catalan, English, "TIMING COMPETITION"},
        {"FormatLlistatTiming", "Titol", 12, "Desfilada", Catalan, English, "Desfilada"},
        {"CosLlistatTiming", "Tipus", 12, "HORARI COMPLERT COMPETICIÓ", Catalan, Portuguese, "HORÁRIO COMPLETO COMPETIÇÃO"},
        {"FormatIndividual", "Titol", 12, "Núm.", Catalan, English, "Núm."},
        {"FormatIndividual", "Titol", 1, "Núm.", Catalan, English, "Num."},
        {"FormatIndividual", "Tipus", 12, "Data competició", Catalan, English, "Date of competition"},
        {"FormatAparells", "Nom", 1, "Format QUORIX COLOR: Classificació per Aparells Desglos (Categories)", Catalan, English,
         "Format QUORIX COLOR: Classification for Apparatuses Breakdown (Categories)"},
        {"FormatAparells", "Titol", 1, "Nombre de la gimnasta", Spanish, English, "Name of gymnast"},
        {"FormatEquips", "Nom", 1, "Format QUORIX: Classificació per Equips (Desglos)", Catalan, English,
         "Format QUORIX: Classification for Teams (Breakdown)"},
        {"FormatEquips", "Nom", 12, "Format QUORIX COLOR: Classification for Teams - (5) - Apparatuses", English, Portuguese,
         "Formato QUORIX COR: Classificação para Equipes - (5) - Aparelhos"},
        {"FormatEquips", "Titol", 12, "COMPETICIÓ PER EQUIPS", Catalan, English, "COMPETICIÓ PER EQUIPS"},
        {"FormatEquips", "Titol", 1, "COMPETICIÓ PER EQUIPS", Catalan, English, "COMPETITION FOR TEAMS"},
        {"CosEquips", "Tipus", 12, "(Agrupat) Camp Combinat: Nota Salt per l'Equip; Posició Salt", Catalan, Spanish,
         "(Agrupado) Campo Combinado: Nota Salto para el Equipo; Posición Salto"},
        {"CosEquips", "Titol", 12, "(Agrupado) Campo Combinado: Nota Salto para el Equipo; Posición Salto", Spanish, Catalan,
         "(Agrupat) Camp Combinat: Nota Salt per l'Equip; Posició Salt"},
        {"CosEquips", "Tipus", 12, "(Agrupat) Punts Total de Salt per l'Equip", Catalan, English,
         "(Contained) Total points of Vault for the Team"},
        {"FormatJutgesses", "Nom", 1, "Format QUORIX: Notes de les jutgesses", Catalan, English, "Format QUORIX: Judges' qualifications"},
        {"FormatJutgesses", "Nom", 1, "Format QUORIX COLOR: Judges' qualifications", English, Catalan,
         "Format QUORIX COLOR: Notes de les jutgesses"},
        {"FormatJutgesses", "Titol", 1, "NOTES DE LES JUTGESSES", Catalan, English, "JUDGES' QUALIFICATIONS"},
        {"FormatJutgesses", "Titol", 1, "Resultat     Rànquin   Nota D       % Nota D", Catalan, English,
         "Result       Ranking    Value D     % Value D"},
        {"FormatJutgesses", "Titol", 1, "Resultat      Rànquin   Nota D       % Nota D", Catalan, English,
         "Resultat      Rànquin   Nota D       % Nota D"},
        {"FormatJutgesses", "Titol", 1, "Resultat    Rànquin   Nota D       % Nota D", Catalan, English,
         "Resultat    Rànquin   Nota D       % Nota D"},
        {"FormatJutgesses", "Titol", 12, "Resultat     Rànquin   Nota D       % Nota D", Catalan, English,
         "Resultat     Rànquin   Nota D       % Nota D"},
        {"FormatJutgesses", "Titol", 1, "Rànq. Apa.", Catalan, English, "Rank. App."},
        {"CosJutgesses", "Tipus", 12, "Vault Result nº2 of the Judge nº 4", English, Catalan, "Nota Salt nº2 de la Jutgessa nº 4"},
        {"CosJutgesses", "Tipus", 12, "Bars Result of the Judge nº 3", English, Spanish, "Nota Paralelas de la Juez nº 3"},
        {"CosJutgesses", "Titol", 12, "(Contained) Vault Result", English, Catalan, "(Agrupat) Nota Salt"},
        // The settings row's mark is no label.
        {"FormatGeneralFed", "Tipus", 1, "999999", Catalan, English, "999999"},
    };
    // All cases share one database, so each cleans up after itself at the end of the round.
    for (const Case& c : cases) {
        const QString table = QString::fromUtf8(c.table);
        const QString column = QString::fromUtf8(c.column);
        test::FormatRow r;
        r.id = c.id;
        const QString stored = QString::fromUtf8(c.stored);
        // Only the column under test is filled. A case for a fifth column would need a line here,
        // or its text would never be laid.
        if (column == "Nom") r.Nom = stored;
        if (column == "PosicioPaper") r.PosicioPaper = stored;
        if (column == "Titol") r.Titol = stored;
        if (column == "Tipus") r.Tipus = stored;
        // The key finds this very row again. The id cannot, as several rows may share one id, as
        // the two laid in the next test do.
        const qint64 key = test::addFormatRow(*db, table, r);
        translate(c.from, c.to);
        // Compared letter by letter, blanks included, so "COMPETITION SCHEDULE :" needs its blank
        // before the colon.
        EXPECT_EQ(test::cell(*db, table, column, key), QString::fromUtf8(c.expected))
            << c.table << "." << c.column << " " << c.stored << " " << c.from << ">" << c.to;
        // Empties the table so that the next case on it starts without this row.
        db->exec(QStringLiteral("DELETE FROM %1").arg(Database::quoted(table)));
    }
}

// Two changes one after the other take the texts from the first language to the last, and
// only the rewritten cells change.
TEST_F(FormatTranslationTest, TwoChangesInARow)
{
    // The values are the id, Nom, PosicioPaper, Titol and Tipus, in that order.
    const qint64 name = test::addFormatRow(*db, "FormatCap", {1, "Format QUORIX: Encapçalament Vertical", "Vertical", "Competició", "Competició"});
    // The title here is the user's own and matches no statement, while the name and the type
    // beside it do, so a row can be rewritten in part.
    const qint64 other = test::addFormatRow(*db, "FormatCap", {1, "Format QUORIX: Encapçalament Vertical", "Vertical", "My own title", "Data competició"});
    translate(Catalan, English);
    // Starts from what the first change wrote: the title goes from "Competició" to "Competition"
    // and then to "Competición".
    translate(English, Spanish);
    EXPECT_EQ(test::cell(*db, "FormatCap", "Nom", name), "Formato QUORIX: Encabezamiento Vertical");
    EXPECT_EQ(test::cell(*db, "FormatCap", "Titol", name), "Competición");
    EXPECT_EQ(test::cell(*db, "FormatCap", "Titol", other), "My own title");
    EXPECT_EQ(test::cell(*db, "FormatCap", "Tipus", other), "Fecha competición");
    const TranslationOutcome again = ModificarIdiomaFormats(*db, Spanish, Catalan);
    // Three cells of the first row (Nom, Titol, Tipus) and two of the second (Nom, Tipus) make
    // five. "Vertical" reads the same in both languages and "My own title" is no label, so neither
    // adds to the count.
    EXPECT_EQ(again.cellsChanged, 5);
    EXPECT_EQ(test::cell(*db, "FormatCap", "Tipus", other), "Data competició");
}

// The same language reads nothing: not even a file without the format tables fails.
TEST_F(FormatTranslationTest, TheSameLanguageChangesNothing)
{
    // This file has none of the format tables, so any statement sent to it would fail.
    auto empty = Database::open(path("empty.mdb"), {}, Database::Mode::Create);
    EXPECT_EQ(ModificarIdiomaFormats(*empty, English, English).statements, 0);
    // With 0 as the language to translate from, the call also returns without issuing a statement.
    EXPECT_EQ(ModificarIdiomaFormats(*empty, 0, English).statements, 0);
    // The counterpart of the two calls above: with a real pair of languages the same file does
    // fail, which shows that they sent nothing.
    EXPECT_THROW(ModificarIdiomaFormats(*empty, Catalan, English), DbError);
}

// A table missing half way: nothing is kept, the first tables included.
TEST_F(FormatTranslationTest, AFailureHalfWayKeepsTheFileAsItWas)
{
    // A Catalan name that a complete file would turn into "Format QUORIX: Header Vertical", so
    // finding it unchanged after the failure means something.
    const qint64 header = test::addFormatRow(*db, "FormatCap", {1, "Format QUORIX: Encapçalament Vertical", "Vertical", "Competició", "Competició"});
    // The empty braces leave Nom and PosicioPaper without a text; only the title and the type are
    // laid.
    const qint64 groups = test::addFormatRow(*db, "CosLlistatGrup", {1, {}, {}, "Grup", "Grup"});
    // The other tables stay, so the translation meets the gap among tables that are still there.
    db->exec("DROP TABLE \"CosLlistatPenal\"");
    EXPECT_THROW(translate(Catalan, English), DbError);
    EXPECT_EQ(test::cell(*db, "FormatCap", "Nom", header), "Format QUORIX: Encapçalament Vertical");
    EXPECT_EQ(test::cell(*db, "FormatCap", "Titol", header), "Competició");
    EXPECT_EQ(test::cell(*db, "CosLlistatGrup", "Tipus", groups), "Grup");
    // The cells above are read over the same connection, which would also show work not yet
    // committed; with no transaction left open, what they show is the settled state.
    EXPECT_FALSE(db->inTransaction());
}

// The shipped format files of the four languages: the Catalan one translated into a language
// reads as that language's own file in every text a translation rewrites.
TEST_F(FormatTranslationTest, TheShippedCatalanFormatsTranslateIntoEachLanguagesFile)
{
    // The test works in the program folder of its own surroundings, with the files brought there
    // from the directory set at build time.
    copyProgramFiles(QStringLiteral(QUORIX_SHIPPED_DIR));
    // Starts at 2 because 1 is Catalan, the language translated from.
    for (int language = 2; language <= 4; ++language) {
        const QString copy = path(QStringLiteral("NewFor1-%1.mdb").arg(language));
        // Each language starts from a new copy of the Catalan file, so no round builds on the
        // texts of the one before. QFile::copy never overwrites and returns false if the target is
        // there already.
        ASSERT_TRUE(QFile::copy(programFolder() + "/NewFor1.mdb", copy));
        {
            // The block closes the database before it is opened again below, so the comparison
            // reads what was really written to the file.
            auto translated = Database::open(copy);
            ModificarIdiomaFormats(*translated, Catalan, language);
        }
        auto translated = Database::open(copy);
        auto own = Database::open(programFolder() + QStringLiteral("/NewFor%1.mdb").arg(language));
        // Both files are read with the same list of tables, so the rows can be compared by
        // position.
        const QStringList got = test::allTexts(*translated, formatTableNames());
        const QStringList want = test::allTexts(*own, formatTableNames());
        QStringList differing;
        // Stops at the shorter list to stay within both. Rows beyond it are not listed, but the
        // lists then differ in size, so the check below still fails and names both sizes.
        for (qsizetype i = 0; i < std::min(got.size(), want.size()); ++i)
            if (got[i] != want[i])
                differing << got[i] + QStringLiteral("  <>  ") + want[i];
        // Compares the whole lists, but a failure prints at most the first twenty differing rows.
        EXPECT_TRUE(got == want) << language << ": " << got.size() << " rows against " << want.size() << "\n"
                                 << differing.mid(0, 20).join(QLatin1Char('\n')).toStdString();
        // Two empty lists would be equal too, so the language's own file must be seen to hold
        // headers or footers.
        EXPECT_FALSE(test::allTexts(*own, {"FormatCap", "FormatPeu"}).isEmpty());
    }
}
