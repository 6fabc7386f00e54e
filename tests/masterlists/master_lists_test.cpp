// The master lists without their window: each list's statement, the filter entries, the
// counters and the highest code, the selection marks of a whole table, the search and the
// clean-up when the window closes.

#include "masterlists/list_definitions.h"
#include "masterlists/master_lists.h"
#include "master_fixture.h"

using namespace kta;
using namespace kta::test;

namespace {

// The names a list shows, in its order, for a sort entry and a filter.
QStringList shown(Database& db, int list, int sort, const QString& filter)
{
    const ListDefinition& def = listDefinition(list);
    const MasterListQuery q = masterListQuery(list, sort, filter, QStringLiteral("(Cap)"));
    QStringList out;
    for (const Row& r : db.select(QStringLiteral("SELECT %1 FROM %2 WHERE %3 ORDER BY %4")
                                      .arg(Database::quoted(def.nameField), Database::quoted(def.table),
                                           q.condition.sql, q.orderBy),
                                  q.condition.values))
        out << r[0].toString();
    return out;
}

MasterListSearch searchOver(const std::vector<std::pair<QString, qint64>>& rows)
{
    std::vector<MasterListSearch::Entry> entries;
    int row = 0;
    for (const auto& [name, code] : rows)
        entries.push_back({name, code, code != 0, row++});
    MasterListSearch s;
    s.load(entries, true);
    return s;
}

} // namespace

class MasterListsTest : public MasterFixture {};

// Codes 3, 12, 25, 120 and 1205: a typed number goes to the first code, in code order, whose
// digits begin with it; nothing matching leaves the current row.
TEST_F(MasterListsTest, SearchByCodePrefix)
{
    // Rows in name order, codes out of order.
    const MasterListSearch s = searchOver({{"Abad, Anna", 120}, {"Bosch, Berta", 3}, {"Coll, Carla", 1205},
                                     {"Duran, Dana", 25}, {"Espí, Eva", 12}});
    struct Case {
        const char* typed;
        int row;
    };
    const Case cases[] = {{"1", 4}, {"12", 4}, {"120", 0}, {"1205", 2}, {"2", 3}, {"3", 1}, {"9", -1}, {"12050", -1}};
    for (const Case& c : cases)
        EXPECT_EQ(s.find(QString::fromLatin1(c.typed)), c.row) << c.typed;
}

// Names: the first, in name order, that begins with the typed text in any case; accents
// count, unless no name begins with the text as typed.
TEST_F(MasterListsTest, SearchByNamePrefixInAnyCaseAndThenWithoutAccents)
{
    const MasterListSearch s = searchOver({{"Gómez, Laia", 1}, {"Garcia, Anna", 2}, {"Àlvarez, Núria", 3},
                                     {"Alba, Marta", 4}, {"Éric, Joana", 5}, {"gallart, Pia", 6}});
    struct Case {
        const char* typed;
        int row;
    };
    // In name order: Alba, Àlvarez, Éric, gallart, Garcia, Gómez.
    const Case cases[] = {
        {"ga", 5}, {"GAR", 1}, {"gó", 0},
        {"go", 0},                      // no name begins with "go" as typed: Gómez, without its accent
        {"à", 2},  {"al", 3},  {"ÀL", 2},
        {"e", 4},                       // Éric, without its accent
        {"x", -1}, {"", 3},             // an empty box goes to the first name
    };
    for (const Case& c : cases)
        EXPECT_EQ(s.find(QString::fromUtf8(c.typed)), c.row) << c.typed;
    // Digits in a list without codes search the names.
    MasterListSearch names;
    names.load({{QStringLiteral("2a Divisió"), 0, false, 0}, {QStringLiteral("Benjamí"), 0, false, 1}}, false);
    EXPECT_EQ(names.find(QStringLiteral("2")), 0);
}

// Each list's statement for a sort and a filter: the women's rows of the table, the
// no-value row never, the filter compared as a value (an apostrophe in it is no fault).
TEST_F(MasterListsTest, EachListReadsItsRowsForASortAndAFilter)
{
    addGymnast(5, QStringLiteral("Roca"), QStringLiteral("Anna"), QStringLiteral("Club d'Egara"));
    addGymnast(2, QStringLiteral("Puig"), QStringLiteral("Berta"), QStringLiteral("Sabadell"));
    addGymnast(9, QStringLiteral("Mas"), QStringLiteral("Clara"), QStringLiteral("Club d'Egara"));
    addPerson(QStringLiteral("Gimnasta"), {7, QStringLiteral("Vidal"), QStringLiteral("Joan"), QStringLiteral("Sabadell"), {}, false, QStringLiteral("Mas")});
    addClub(1, QStringLiteral("Sabadell"), QStringLiteral("Federació Catalana"));
    addClub(2, QStringLiteral("Club d'Egara"), QStringLiteral("Federació Catalana"));
    addClub(3, QStringLiteral("Rítmic"), QStringLiteral("Federació Catalana"), false);
    // The no-value club of the fixture has the same federation: still never listed.
    db->exec(QStringLiteral("UPDATE Club SET Federacio = 'Federació Catalana' WHERE Club = '(Cap)'"));
    addCategory(QStringLiteral("Infantil"));
    addCategory(QStringLiteral("Aleví"));
    addCategory(QStringLiteral("Base"), true);
    addCategory(QStringLiteral("Sènior"), false, false, false);
    addFederation(QStringLiteral("Federació Catalana"), QStringLiteral("FCG"));
    addFederation(QStringLiteral("Federació Balear"), QStringLiteral("FBG"), QString(""));
    addFederation(QStringLiteral("Girona"), QStringLiteral("GIR"), QStringLiteral("FCG"));
    // A no-value row left in another language's name is not shown either.
    addFederation(QStringLiteral("(Ninguno)"), QString());
    addPerson(QStringLiteral("Jutges"), {4, QStringLiteral("Soler"), QStringLiteral("Maria"), {}, QStringLiteral("Nacional"), true, {}});
    addPerson(QStringLiteral("Jutges"), {3, QStringLiteral("Bas"), QStringLiteral("Núria"), {}, QStringLiteral("Autonòmica"), true, {}});

    struct Case {
        int list;
        int sort;
        const char* filter;
        QStringList names;
    };
    const Case cases[] = {
        {ListGymnasts, 0, "", {"Mas, Clara", "Puig, Berta", "Roca, Anna"}},
        {ListGymnasts, 1, "", {"Puig, Berta", "Roca, Anna", "Mas, Clara"}},                 // by code
        {ListGymnasts, 7, "club d'egara", {"Mas, Clara", "Roca, Anna"}},                     // filter in any case
        {ListGymnasts, 1, "Club d'Egara", {"Roca, Anna", "Mas, Clara"}},
        {ListClubs, 0, "", {"Club d'Egara", "Sabadell"}},
        {ListClubs, 1, "Federació Catalana", {"Sabadell", "Club d'Egara"}},                  // no "(Cap)" either
        {ListCategories, 0, "", {"Base", "Aleví", "Infantil"}},                              // groups first
        {ListFederations, 0, "", {"Federació Balear", "Federació Catalana"}},               // no territorial
        {ListJudges, 0, "", {"Bas, Núria", "Soler, Maria"}},
        {ListJudges, 0, "Nacional", {"Soler, Maria"}},
        {ListJudgeCategories, 0, "", {}},
    };
    for (const Case& c : cases) {
        QStringList expected;
        for (const QString& n : c.names)
            expected << n;
        EXPECT_EQ(shown(*db, c.list, c.sort, QString::fromUtf8(c.filter)), expected)
            << "list " << c.list << " sort " << c.sort << " filter " << c.filter;
    }
    // The counters count the list without its filter; the highest code reads every row.
    EXPECT_EQ(countListRows(*db, ListGymnasts, QStringLiteral("(Cap)")), 3);
    EXPECT_EQ(countListRows(*db, ListClubs, QStringLiteral("(Cap)")), 2);
    EXPECT_EQ(highestMasterCode(*db, QStringLiteral("Gimnasta")), 9);
}

// The next code is proposed over every row: a men's gymnast's code or the no-value club's
// would otherwise be proposed and then refused by the duplicate check.
TEST_F(MasterListsTest, HighestCodeCountsRowsOfEveryDiscipline)
{
    addGymnast(5, QStringLiteral("Roca"), QStringLiteral("Anna"));
    addPerson(QStringLiteral("Gimnasta"), {40, QStringLiteral("Vidal"), QStringLiteral("Joan"), {}, {}, false, QStringLiteral("Mas")});
    EXPECT_EQ(highestMasterCode(*db, QStringLiteral("Gimnasta")), 40);
    db->exec(QStringLiteral("UPDATE Club SET licencia = 77 WHERE Club = '(Cap)'"));
    addClub(3, QStringLiteral("Sabadell"));
    EXPECT_EQ(highestMasterCode(*db, QStringLiteral("Club")), 77);
    EXPECT_EQ(highestMasterCode(*db, QStringLiteral("Entrenador")), 0);
}

// The filter offers each value once, in order, never an empty one or one blank.
TEST_F(MasterListsTest, FilterEntriesAreTheDistinctValuesOfTheList)
{
    addGymnast(1, QStringLiteral("A"), QStringLiteral("a"), QStringLiteral("Sabadell"));
    addGymnast(2, QStringLiteral("B"), QStringLiteral("b"), QStringLiteral("sabadell"));
    addGymnast(3, QStringLiteral("C"), QStringLiteral("c"), QStringLiteral("Egara"));
    addGymnast(4, QStringLiteral("D"), QStringLiteral("d"), QStringLiteral(" "));
    addGymnast(5, QStringLiteral("E"), QStringLiteral("e"));
    addPerson(QStringLiteral("Gimnasta"), {6, QStringLiteral("F"), QStringLiteral("f"), QStringLiteral("Mataró"), {}, false, QStringLiteral("Rit")});
    EXPECT_EQ(masterFilterValues(*db, ListGymnasts), (QStringList{QStringLiteral("Egara"), QStringLiteral("Sabadell")}));
    addClub(1, QStringLiteral("X"), QStringLiteral(" "));
    addClub(2, QStringLiteral("Y"));
    addClub(3, QStringLiteral("Z"), QStringLiteral("FCG"));
    EXPECT_EQ(masterFilterValues(*db, ListClubs), (QStringList{QStringLiteral("FCG")}));
    EXPECT_TRUE(masterFilterValues(*db, ListCategories).isEmpty());
}

// Select or deselect all: which it offers, and what it touches.
TEST_F(MasterListsTest, SelectionMarksOfAWholeTable)
{
    // Lists 1, 2 and 4 offer to deselect from two marked rows, lists 5 and 7 from three.
    EXPECT_FALSE(offersDeselectAll(ListClubs, 1));
    EXPECT_TRUE(offersDeselectAll(ListClubs, 2));
    EXPECT_TRUE(offersDeselectAll(ListFederations, 2));
    EXPECT_FALSE(offersDeselectAll(ListJudgeCategories, 2));
    EXPECT_TRUE(offersDeselectAll(ListCoachCategories, 3));

    addCategory(QStringLiteral("Infantil"));
    addCategory(QStringLiteral("Base"), true);
    addCategory(QStringLiteral("Sènior"), false, false, false);
    setAllSelected(*db, ListCategories, true, QStringLiteral("(Cap)"));
    // Groups and other disciplines' categories are left as they were.
    EXPECT_EQ(column(QStringLiteral("SELECT Categoria FROM Categoria WHERE Selec <> 0 ORDER BY Categoria")),
              (QStringList{QStringLiteral("(Cap)"), QStringLiteral("Infantil")}));
    EXPECT_EQ(countSelected(*db, ListCategories), 2);

    addFederation(QStringLiteral("Federació Catalana"), QStringLiteral("FCG"), {}, true);
    addFederation(QStringLiteral("Girona"), QStringLiteral("GIR"), QStringLiteral("FCG"), true);
    EXPECT_EQ(countSelected(*db, ListFederations), 3); // "(Cap)" counted
    setAllSelected(*db, ListFederations, false, QStringLiteral("(Cap)"));
    // Territorial federations too; the no-value row keeps its mark.
    EXPECT_EQ(column(QStringLiteral("SELECT Federacio FROM Federacio WHERE selec <> 0")),
              (QStringList{QStringLiteral("(Cap)")}));
}

// Closing: rows begun and never named go; the gymnast categories offered are never none.
TEST_F(MasterListsTest, ClosingDeletesUnnamedRowsAndKeepsCategoriesOffered)
{
    addCategory(QStringLiteral("Infantil"));
    addCategory(QStringLiteral("Aleví"));
    addCategory(QStringLiteral("Base"), true);
    db->exec(QStringLiteral("INSERT INTO Categoria (Categoria, Fem) VALUES ('', 1)"));
    db->exec(QStringLiteral("INSERT INTO Gimnasta (Gimnasta, Fem) VALUES (NULL, 1)"));
    db->exec(QStringLiteral("INSERT INTO Federacio (Federacio) VALUES ('')"));
    db->exec(QStringLiteral("INSERT INTO CategoriaAuto (Categoria1) VALUES (NULL)"));
    cleanUpOnClose(*db);
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM Gimnasta")).toInt(), 0);
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM Federacio")).toInt(), 1);
    EXPECT_EQ(scalar(QStringLiteral("SELECT count(*) FROM CategoriaAuto")).toInt(), 0);
    EXPECT_EQ(column(QStringLiteral("SELECT Categoria FROM Categoria WHERE Selec <> 0 ORDER BY Categoria")),
              (QStringList{QStringLiteral("(Cap)"), QStringLiteral("Aleví"), QStringLiteral("Infantil")}));

    // With one category marked, nothing else is marked.
    db->exec(QStringLiteral("UPDATE Categoria SET Selec = 0 WHERE Categoria <> 'Infantil'"));
    db->exec(QStringLiteral("DELETE FROM Categoria WHERE Categoria = 'Base'"));
    cleanUpOnClose(*db);
    EXPECT_EQ(column(QStringLiteral("SELECT Categoria FROM Categoria WHERE Selec <> 0")),
              (QStringList{QStringLiteral("Infantil")}));
}

// The captions of the lists in two languages.
TEST_F(MasterListsTest, CaptionsFollowTheLanguage)
{
    EXPECT_EQ(listWindowCaption(ListCoaches), QStringLiteral("Llistat d'entrenadors"));
    EXPECT_EQ(listWindowCaption(ListCategories), QStringLiteral("Llistat de categories de gimnastes"));
    EXPECT_EQ(inscriptionCaption(ListGymnasts), QStringLiteral("&Inscripció gimnastes competició"));
    state().setLanguage(4);
    EXPECT_EQ(listWindowCaption(ListCoaches), QStringLiteral("Relação de técnicos"));
    state().setLanguage(2);
    EXPECT_EQ(listWindowCaption(ListCoaches), QStringLiteral("Listado de entrenadores"));
    EXPECT_EQ(columnCaption(ListCategories, QStringLiteral("DSalt")), QStringLiteral("Notas D salto"));
    state().setLanguage(1);
}
