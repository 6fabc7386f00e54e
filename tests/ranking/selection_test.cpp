// The selection filter: its text forms and the gymnasts its condition selects.

#include "common/program_state.h"
#include "common/texts.h"
#include "ranking/selection.h"
#include "ranking_fixture.h"

using namespace kta;
using kta::test::L;

namespace {

// The language decides which texts mean no restriction: in Catalan "(Totes)" for categories and
// "(Tots)" for clubs, in English "(All)".
constexpr int Catalan = 1, English = 3;

// Compares the filter text exactly, down to its spaces. A single category is written Categoria='X'
// but a group member Categoria = 'X', and the printout base ends with a space.
TEST(SelectionFilter, TextForms)
{
    // The second part names the apparatus column, so it stays empty for the bases that have none.
    const SelectionBase total{BaseCondition::Total, {}};
    const SelectionBase floor{BaseCondition::Apparatus, QStringLiteral("Terra")};
    const SelectionBase teams{BaseCondition::Teams, {}};
    // The selections are built while the table is being filled, so an exception from one of them
    // comes before the loop and carries no case name.
    struct Case {
        const char* name;
        Selection s;
        QString text;
        bool group;
    };
    // Category, club and base are joined by "and". The test on Cognoms stands in only when neither
    // category nor club is chosen: with club GAM alone, the text starts at Club. A group repeats
    // club and base for each member and joins the members by "or".
    const Case cases[] = {
        {"everything", CrearFiltreSeleccio(QStringLiteral("(Totes)"), QStringLiteral("(Tots)"), {}, total, Catalan),
         QStringLiteral("Cognoms <> '' and Isnull(Total) = false"), false},
        {"one club", CrearFiltreSeleccio(QStringLiteral("(Totes)"), QStringLiteral("GAM"), {}, floor, Catalan),
         QStringLiteral("Club= 'GAM' and Isnull(Terra) = false"), false},
        {"one category", CrearFiltreSeleccio(QStringLiteral("Infantil"), QStringLiteral("(Tots)"), {}, teams, Catalan),
         QStringLiteral("Categoria='Infantil' and isnull(ClasMillor)=false and NoEquip=false and ClasMillor<>'000,000'"),
         false},
        {"category and club", CrearFiltreSeleccio(QStringLiteral("Infantil"), QStringLiteral("GAM"), {}, total, Catalan),
         QStringLiteral("Categoria='Infantil' and Club= 'GAM' and Isnull(Total) = false"), false},
        {"group", CrearFiltreSeleccio(QStringLiteral("Base"), QStringLiteral("(All)"), L({"Infantil", "Junior"}), total, English),
         QStringLiteral("Categoria = 'Infantil' and Isnull(Total) = false or Categoria = 'Junior' and Isnull(Total) = false"),
         true},
        {"group and club",
         CrearFiltreSeleccio(QStringLiteral("Base"), QStringLiteral("GAM"), L({"Infantil", "Junior"}), total, Catalan),
         QStringLiteral("Categoria = 'Infantil' and Club = 'GAM' and Isnull(Total) = false or Categoria = 'Junior' and "
                        "Club = 'GAM' and Isnull(Total) = false"),
         true},
        {"group of one", CrearFiltreSeleccio(QStringLiteral("Base"), QStringLiteral("(Tots)"), L({"Infantil"}), total, Catalan),
         QStringLiteral("Categoria = 'Infantil' and Isnull(Total) = false"), true},
        // The all-categories text of another language is a category name.
        {"other language", CrearFiltreSeleccio(QStringLiteral("(All)"), QStringLiteral("(Tots)"), {}, total, Catalan),
         QStringLiteral("Categoria='(All)' and Isnull(Total) = false"), false},
        {"empty category", CrearFiltreSeleccio(QString(), QStringLiteral("(Tots)"), {}, total, Catalan),
         QStringLiteral("Categoria='' and Isnull(Total) = false"), false},
        {"printout base", CrearFiltreSeleccio(QStringLiteral("(Totes)"), QStringLiteral("(Tots)"), {},
                                              {BaseCondition::ApparatusPrint, QStringLiteral("Barra")}, Catalan),
         QStringLiteral("Cognoms <> '' and Isnull(Total) = false and isnull(Barra) = false "), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.s.text(), c.text);
        // The member list makes a group, not the "or" in the text: a group of one has no "or" and
        // still counts.
        EXPECT_EQ(c.s.isGroup(), c.group);
    }
    // The apparatus name goes into the condition as a column name and cannot be bound as a value,
    // so a name holding more than that must be refused as soon as the selection is built.
    EXPECT_THROW(CrearFiltreSeleccio(QStringLiteral("X"), QStringLiteral("Y"), {},
                                     {BaseCondition::Apparatus, QStringLiteral("Total; DROP TABLE gim")}, Catalan),
                 std::invalid_argument);
}

class SelectionRows : public test::RankingFixture {
protected:
    // Runs the condition with its bound values rather than the display text. Sorting by Dorsal
    // lets the results be compared with plain ascending lists.
    QList<int> selected(const Selection& s)
    {
        const SqlCondition c = s.sql();
        QList<int> out;
        for (const Row& r : db->select(QStringLiteral("SELECT Dorsal FROM gim WHERE ") + c.sql + QStringLiteral(" ORDER BY Dorsal"), c.values))
            out << r[0].toInt();
        return out;
    }
};

TEST_F(SelectionRows, ConditionSelectsTheChosenGymnasts)
{
    // Each row tests one rule: 2 and 3 differ in letter case, 4 has no total, 5 has an empty name
    // and 6 has a category that reads like a piece of SQL. The others get a cognoms from gim().
    gim(1, {{"Categoria", "Infantil"}, {"Club", "GAM"}, {"Total", " 40.000"}});
    gim(2, {{"Categoria", "infantil"}, {"Club", "Egara"}, {"Total", " 41.000"}});
    gim(3, {{"Categoria", "Junior"}, {"Club", "gam"}, {"Total", " 42.000"}});
    gim(4, {{"Categoria", "Senior"}, {"Club", "GAM"}, {"Total", QVariant()}});
    gim(5, {{"Categoria", "Senior"}, {"Club", "GAM"}, {"cognoms", ""}, {"Total", " 39.000"}});
    gim(6, {{"Categoria", "Infantil or Categoria"}, {"Club", "GAM"}, {"Total", " 38.000"}});
    const SelectionBase total{BaseCondition::Total, {}};
    auto sel = [&](const char* cat, const char* club, QStringList members = {}) {
        return selected(CrearFiltreSeleccio(QString::fromUtf8(cat), QString::fromUtf8(club), members, total, Catalan));
    };
    // Gymnast 4 drops out for the Null total and 5 for the empty name.
    EXPECT_EQ(sel("(Totes)", "(Tots)"), (QList<int>{1, 2, 3, 6}));
    // With a club chosen the name is no longer tested, so 5 comes back in, and "gam" matches GAM.
    // Gymnast 4 is still out for the Null total.
    EXPECT_EQ(sel("(Totes)", "GAM"), (QList<int>{1, 3, 5, 6}));
    EXPECT_EQ(sel("INFANTIL", "(Tots)"), (QList<int>{1, 2}));
    EXPECT_EQ(sel("Base", "GAM", L({"Infantil", "Junior"})), (QList<int>{1, 3}));
    EXPECT_EQ(sel("Base", "(Tots)", L({"Infantil", "Junior"})), (QList<int>{1, 2, 3}));
    // The category must be compared as one whole value. Read as SQL, it would select more than
    // gymnast 6.
    EXPECT_EQ(sel("Infantil or Categoria", "(Tots)"), (QList<int>{6}));
    // Further terms join the whole condition, group or not.
    const Selection g =
        CrearFiltreSeleccio(QStringLiteral("Base"), QStringLiteral("(Tots)"), L({"Infantil", "Junior"}), total, Catalan);
    // "and" binds tighter than "or", so a term appended without brackets would limit only the
    // Junior branch and leave gymnasts 1 and 2. Applied to the whole group it leaves just 2, the
    // one from Egara.
    const SqlCondition c = g.sqlWith(QStringLiteral("Club = ?"), {QStringLiteral("Egara")});
    EXPECT_EQ(db->select(QStringLiteral("SELECT Dorsal FROM gim WHERE ") + c.sql, c.values).size(), 1u);
}

// A group with no members in the discipline is treated as an ordinary category name.
TEST_F(SelectionRows, GroupsFromTheMasterListsCountOnlyTheDiscipline)
{
    createDatabase(DatabaseKind::MasterLists, path(QStringLiteral("General.mdb")));
    auto general = Database::open(path(QStringLiteral("General.mdb")));
    // Both 1 and -1 in Fem count as set, so Base has Infantil and Junior but not Aleví, and Men
    // has no members at all.
    general->exec(QStringLiteral("INSERT INTO CategoriaGrup (Grup, categoria, Fem) VALUES ('Base', 'Infantil', 1), "
                                 "('Base', 'Junior', -1), ('Base', 'Aleví', 0), ('Men', 'Senior', 0)"));
    EXPECT_EQ(groupMembers(*general, QStringLiteral("base")), L({"Infantil", "Junior"}));
    // This overload looks the members up itself. The {} is the base here, not a member list, and
    // it gives the condition on Cognoms.
    const Selection men = CrearFiltreSeleccio(*general, QStringLiteral("Men"), QStringLiteral("(Tots)"), {}, Catalan);
    EXPECT_FALSE(men.isGroup());
    EXPECT_EQ(men.text(), QStringLiteral("Categoria='Men' and Isnull(Cognoms) = false"));
}

} // namespace

namespace {

TEST_F(SelectionRows, ProgramWideChoiceWritesTheFilterText)
{
    createDatabase(DatabaseKind::MasterLists, path(QStringLiteral("General.mdb")));
    auto general = Database::open(path(QStringLiteral("General.mdb")));
    general->exec(QStringLiteral("INSERT INTO CategoriaGrup (Grup, categoria, Fem) VALUES ('Base', 'Infantil', 1)"));
    // state() is shared by the whole program, so it is reset before and after. A failed EXPECT
    // does not end the test, so the last reset is still reached.
    resetState();
    ProgramState& s = state();
    // The same number as Catalan above, which makes "(Tots)" mean all clubs.
    s.IdiomaActual = 1;
    s.CategoriaSeleccionada = QStringLiteral("Base");
    s.ClubSeleccionat = QStringLiteral("(Tots)");
    // Takes language, category and club from s and writes the group flag and the filter text back
    // into it, besides returning the selection.
    const Selection sel = CrearFiltreSeleccio(s, *general, {BaseCondition::Total, {}});
    EXPECT_TRUE(sel.isGroup());
    EXPECT_TRUE(s.SeleccioEsGrup);
    EXPECT_EQ(s.FiltreSeleccio, QStringLiteral("Categoria = 'Infantil' and Isnull(Total) = false"));
    resetState();
}

} // namespace
