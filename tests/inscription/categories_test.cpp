// Categories of the master lists: the age rules kept in step with the categories, the control
// that moves gymnasts one step, the substitution of values with their dependent fields, and the
// members of a category group.
#include "inscription/age_rules.h"
#include "inscription/category_groups.h"
#include "inscription/master_substitution.h"

#include "inscription_fixture.h"

using namespace kta;
using namespace kta::test;

namespace {

// Calls the age rule, substitution and group functions directly on the general database, with no
// window between. A test fills the tables through small row-writing helpers, runs the function on
// `*general`, and compares what SQL reads back as joined text. The keys returned on insert lead
// back to single gymnasts after a run. Women's rows are the default, and men's rows are added
// beside them to show which functions pass them over. The steps inside a test build on each
// other's rows, so their order matters.
class CategoriesTest : public InscriptionFixture {
protected:
    void category(const char* name, bool group = false, bool women = true)
    {
        master(QStringLiteral("Categoria"), {{"Categoria", name}, {"Grup", group ? 1 : 0}, {"Fem", women ? 1 : 0}});
    }
    // The ages and the next category are QVariants so that a test can leave a value out
    // altogether, which is a different case from passing an empty text for the next category.
    void rule(const char* from, QVariant de, QVariant a, QVariant next, bool women = true)
    {
        master(QStringLiteral("CategoriaAuto"),
               {{"Categoria1", from}, {"De", de}, {"A", a}, {"Categoria2", next}, {"Fem", women ? 1 : 0}});
    }
    // Returns the new row's key, which categoryOf() uses as the rowid; rows inserted without
    // keeping the key are the ones checked only through the totals.
    qint64 born(const char* name, const char* category, QVariant date, bool women = true)
    {
        return master(QStringLiteral("Gimnasta"),
                      {{"Gimnasta", name}, {"categoria", category}, {"Dataneix", date}, {"Fem", women ? 1 : 0}});
    }
    QString categoryOf(qint64 key, const char* field = "categoria")
    {
        // A column name cannot be a bound parameter, so the field is joined into the statement
        // while the key is bound. Pass only fixed column names here.
        const QVariant v = general->scalar(QStringLiteral("SELECT ") + QString::fromLatin1(field) +
                                               QStringLiteral(" FROM Gimnasta WHERE rowid = ?"),
                                           {key});
        // Null gets a text of its own, so that a category never set does not compare equal to one
        // set to an empty text.
        return v.isNull() ? QStringLiteral("<null>") : v.toString();
    }
    QStringList rules()
    {
        // Joining a null with `||` makes the whole result null, so each column that may be null
        // goes through coalesce. A dash therefore means null and nothing between two bars means an
        // empty text. Women's rules come first because Fem is sorted downwards.
        return column(*general, QStringLiteral("SELECT Categoria1 || '|' || coalesce(De, '-') || '|' || coalesce(A, '-') || '|' "
                                               "|| coalesce(Categoria2, '-') || '|' || Fem FROM CategoriaAuto "
                                               "ORDER BY Fem DESC, Categoria1"));
    }

    // A fixed day keeps the expected ages from changing with the clock. Only its year counts
    // towards them: someone born on 31/12/2014 is 2025 - 2014 = 11, although the birthday is still
    // to come in June.
    const QDate today{2025, 6, 15};
};

} // namespace

TEST_F(CategoriesTest, RulesFollowTheCategories)
{
    category("Aleví");
    category("Infantil");
    category("Grup A", true);
    category("Senior", false, false);
    category("(Cap)");
    rule("Infantil", 10, 11, "Cadet");
    rule("Juvenil", 15, 16, "Senior"); // a category that is gone
    rule("Juvenil", 15, 16, "Senior", false); // a men's rule is not touched
    // Of the five categories only Aleví and Infantil should have a women's rule: Grup A is a
    // group, Senior is a men's category and (Cap) is the no-value entry passed in. Aleví gains an
    // empty rule, Infantil keeps its ages 10 to 11, and the women's Juvenil rule is dropped
    // because no such category exists.
    syncAgeRules(*general, QStringLiteral("(Cap)"));
    EXPECT_EQ(rules(), (QStringList{"Aleví|-|-|-|1", "Infantil|10|11|Cadet|1", "Juvenil|15|16|Senior|0"}));
    EXPECT_EQ(ruleCategories(*general, QStringLiteral("(Cap)")), (QStringList{"Aleví", "Infantil"}));

    // Clearing empties the ages and the next category; a rule of a category gone goes.
    rule("Benjamí", 7, 8, "Aleví");
    // Infantil is emptied to null ages but an empty text as next category, hence `-|-||1` below,
    // unlike Aleví's rule, which was made with a null there. Code that looks for an empty rule has
    // to accept both forms. Benjamí has a rule but no Categoria row, so its rule is removed
    // instead of emptied.
    clearAgeRules(*general, {QStringLiteral("Infantil"), QStringLiteral("Benjamí")}, QStringLiteral("(Cap)"));
    EXPECT_EQ(rules(), (QStringList{"Aleví|-|-|-|1", "Infantil|-|-||1", "Juvenil|15|16|Senior|0"}));
}

TEST_F(CategoriesTest, AgesAreWholeYearsOfTheCalendar)
{
    // Both ends of 2010 give 15, since the age is the difference of the years. The dates may come
    // day first, with a two-digit year (12 is read as 2012) or year first; a day that does not
    // exist, such as 30 February, gives no age just as plain text does.
    const struct {
        const char* date;
        int age; // -1: no date
    } cases[] = {
        {"31/12/2010", 15}, {"1/1/2010", 15}, {"03/04/12", 13}, {"2012-04-03", 13}, {"15/06/1925", 100},
        {"15/06/2025", 0},  {"30/02/2012", -1}, {"abc", -1},   {"", -1},
    };
    for (const auto& c : cases) {
        const auto age = ageInYear(QString::fromLatin1(c.date), today);
        // An absent age is turned into -1, which cannot be mistaken for a real one here because
        // the youngest case is 0.
        EXPECT_EQ(age.value_or(-1), c.age) << c.date;
    }
}

TEST_F(CategoriesTest, ControlMovesOneStepAndSetsApartWhoFitsNeither)
{
    // The rules form a chain, each naming the next category, and both ends of a range belong to
    // it: 9 and 10 stay in Aleví, 11 goes on. The control looks at the gymnast's own range and
    // then at that of the next category, no further.
    rule("Aleví", 9, 10, "Infantil");
    rule("Infantil", 11, 12, "Cadet");
    rule("Cadet", 13, 14, "Junior");
    rule("Junior", 15, 16, QVariant());          // the last one: nobody leaves it
    // With no range of its own nobody fits Base, so its gymnasts are judged by Aleví's 9 to 10: G
    // at 10 moves there, and H at 20 fits neither and is set apart.
    rule("Base", QVariant(), QVariant(), "Aleví"); // an empty range with a next category
    rule("Netejada", QVariant(), QVariant(), ""); // a cleared rule
    rule("Cadet", 1, 99, "X", false);              // a men's rule is not read
    const qint64 atFrom = born("A", "Aleví", "01/01/2016");  // 9: fits
    const qint64 atTo = born("B", "Aleví", "31/12/2015");    // 10: fits
    const qint64 moves = born("C", "Aleví", "01/01/2014");   // 11: to Infantil
    const qint64 twoSteps = born("D", "Aleví", "01/01/2012"); // 13: fits Cadet, two steps: set apart
    const qint64 last = born("E", "Junior", "01/01/2000");    // 25: no next category
    const qint64 noRule = born("F", "Sènior", "01/01/2000");  // no rule: not counted
    const qint64 base = born("G", "Base", "01/01/2015");      // 10: fits Aleví
    const qint64 baseOld = born("H", "Base", "01/01/2005");   // 20: set apart
    const qint64 cleared = born("I", "Netejada", "01/01/2005"); // cleared rule: unchanged
    born("J", "Aleví", QVariant());                           // no date: not checked
    born("K", "Aleví", "01/01/2000", false);                  // men's row: not checked
    const qint64 caseOf = born("L", "infantil", "01/01/2012"); // 13: to Cadet, rules found in any case

    const ControlResult r = runAgeControl(*general, CategoryField::First, today);
    EXPECT_EQ(r.moved, 3);
    EXPECT_EQ(r.unchanged, 4);
    // The lists are compared in order, so the marked keys must come in the order the gymnasts were
    // inserted, D before H.
    EXPECT_EQ(r.marked, (QList<qint64>{twoSteps, baseOld}));
    EXPECT_EQ(categoryOf(atFrom), QStringLiteral("Aleví"));
    EXPECT_EQ(categoryOf(atTo), QStringLiteral("Aleví"));
    EXPECT_EQ(categoryOf(moves), QStringLiteral("Infantil"));
    EXPECT_EQ(categoryOf(twoSteps), QStringLiteral("Aleví"));
    EXPECT_EQ(categoryOf(last), QStringLiteral("Junior"));
    EXPECT_EQ(categoryOf(noRule), QStringLiteral("Sènior"));
    EXPECT_EQ(categoryOf(base), QStringLiteral("Aleví"));
    EXPECT_EQ(categoryOf(cleared), QStringLiteral("Netejada"));
    EXPECT_EQ(categoryOf(caseOf), QStringLiteral("Cadet"));
    // Nobody is marked in the master list itself.
    EXPECT_EQ(general->scalar(QStringLiteral("SELECT count(*) FROM Gimnasta WHERE Gimnasta LIKE '\\%%' ESCAPE '\\'")).toInt(), 0);

    // The expected texts are the Catalan ones, so the language is chosen before the report is
    // built.
    Texts::setLanguage(1);
    EXPECT_EQ(controlReport(r), QStringLiteral("S'han modificat : 3 categories.\t\nSense modificar : 4.\t\nHe trobat 2 "
                                               "gimnastes que per l'edat no els hi correspon la categoria. Vols "
                                               "corretgir la possible errada ?."));
    // With no key marked the report stops after the unchanged count; the question about correcting
    // is added only when there is someone to correct.
    ControlResult none;
    none.moved = 1;
    EXPECT_EQ(controlReport(none), QStringLiteral("S'han modificat : 1 categories.\t\nSense modificar : 0."));
}

TEST_F(CategoriesTest, ControlOfTheSecondCategory)
{
    rule("Aleví", 9, 10, "Infantil");
    rule("Infantil", 11, 12, "Cadet");
    const qint64 a = master(QStringLiteral("Gimnasta"), {{"Gimnasta", "A"}, {"categoria", "Cadet"}, {"categoria2", "Aleví"},
                                                         {"Dataneix", "01/01/2014"}, {"Fem", 1}});
    master(QStringLiteral("Gimnasta"), {{"Gimnasta", "B"}, {"categoria", "Cadet"}, {"Dataneix", "01/01/2014"}, {"Fem", 1}});
    // B has a birth date and a first category but no second one, so B is missing data for the
    // second field only. A has everything, which makes the counts 1 and 0.
    EXPECT_EQ(gymnastsMissingData(*general, CategoryField::Second), 1);
    EXPECT_EQ(gymnastsMissingData(*general, CategoryField::First), 0);
    // A is 11 and moves from Aleví to Infantil in categoria2. The first category, Cadet, must stay
    // as it was, and B, without a second category, does not move.
    const ControlResult r = runAgeControl(*general, CategoryField::Second, today);
    EXPECT_EQ(r.moved, 1);
    EXPECT_EQ(categoryOf(a, "categoria2"), QStringLiteral("Infantil"));
    EXPECT_EQ(categoryOf(a), QStringLiteral("Cadet"));
}

TEST_F(CategoriesTest, RuleFillIsAllOrNothing)
{
    EXPECT_EQ(ruleFill(QVariant(), QVariant(), QVariant()), RuleFill::Empty);
    // An empty text counts as no value, so a rule emptied by clearAgeRules() is Empty and not
    // Partial.
    EXPECT_EQ(ruleFill(QVariant(), QVariant(), QStringLiteral("")), RuleFill::Empty);
    EXPECT_EQ(ruleFill(9, 10, QStringLiteral("Cadet")), RuleFill::Complete);
    EXPECT_EQ(ruleFill(9, QVariant(), QStringLiteral("Cadet")), RuleFill::Partial);
    // This is the shape of the Base rule in the control test: it is Partial here, yet
    // runAgeControl() still follows its next category when it finds one stored.
    EXPECT_EQ(ruleFill(QVariant(), QVariant(), QStringLiteral("Cadet")), RuleFill::Partial);
}

TEST_F(CategoriesTest, SubstitutionWithDependentFields)
{
    const QStringList gymnastEntries = {"Gimnasta", "Codi", "Llicència", "D.N.I.", "Data naixement", "Primera Categoria",
                                        "Segona Categoria", "Equip", "Direcció", "Localitat", "Codi Postal", "Provincia"};
    // Of the twelve captions the first five, from the name to the birth date, cannot be
    // substituted, which leaves seven starting at Primera Categoria. The caption and the column
    // may differ: Equip is stored in Club.
    const QList<SubstitutionField> fields = substitutionFields(0, gymnastEntries);
    ASSERT_EQ(fields.size(), 7);
    EXPECT_EQ(fields[0].caption, QStringLiteral("Primera Categoria"));
    EXPECT_EQ(fields[2].field, QStringLiteral("Club"));
    EXPECT_TRUE(fields[2].chosenFromList);
    EXPECT_FALSE(fields[5].chosenFromList);
    EXPECT_EQ(substitutionFields(1, {"Equip", "Codi", "Llicència", "N.I.F.", "Federació", "Territorial"})[1].caption,
              QStringLiteral("Territorial"));

    master(QStringLiteral("Club"), {{"Club", "Egara"}, {"Fed", "FCG"}, {"selec", 1}});
    master(QStringLiteral("Club"), {{"Club", "Sant Boi"}, {"Fed", "FCB"}, {"selec", 1}});
    master(QStringLiteral("Club"), {{"Club", "(Cap)"}, {"selec", 1}});
    master(QStringLiteral("Club"), {{"Club", "Amagat"}, {"selec", 0}});
    const qint64 g1 = master(QStringLiteral("Gimnasta"), {{"Gimnasta", "A"}, {"club", "Egara"}, {"fed", "FCG"}, {"Fem", 1}});
    const qint64 g2 = master(QStringLiteral("Gimnasta"), {{"Gimnasta", "B"}, {"club", "egara"}, {"fed", "FCG"}, {"Fem", 1}});
    const qint64 men = master(QStringLiteral("Gimnasta"), {{"Gimnasta", "C"}, {"club", "Egara"}, {"fed", "FCG"}, {"Fem", 0}});
    // One entry for both spellings, as the count below finds them both.
    EXPECT_EQ(valuesInUse(*general, 0, QStringLiteral("Club")), (QStringList{"Egara"}));
    // The new values come from the Club list, not from the gymnasts: Sant Boi is offered though
    // nobody holds it yet, Amagat is left out because its selec is 0, and (Cap) because it is the
    // no-value entry.
    EXPECT_EQ(newValues(*general, 0, QStringLiteral("Club"), QStringLiteral("(Cap)")), (QStringList{"Egara", "Sant Boi"}));
    EXPECT_EQ(rowsHolding(*general, 0, QStringLiteral("Club"), QStringLiteral("Egara")), 2);
    // Both women's rows change, whatever the case of their spelling, and their fed becomes FCB,
    // taken from the row of the new club. The men's row keeps Egara and FCG.
    EXPECT_EQ(substitute(*general, 0, QStringLiteral("Club"), QStringLiteral("Egara"), QStringLiteral("Sant Boi")), 2);
    EXPECT_EQ(column(*general, QStringLiteral("SELECT club || '|' || fed FROM Gimnasta ORDER BY rowid")),
              (QStringList{"Sant Boi|FCB", "Sant Boi|FCB", "Egara|FCG"}));
    (void)g1;
    (void)g2;
    (void)men;

    // Clubs moved to another federation take its abbreviation; the territorial one likewise.
    master(QStringLiteral("Federacio"), {{"Federacio", "Catalana"}, {"abre", "FCG"}, {"selec", 1}});
    master(QStringLiteral("Federacio"), {{"Federacio", "Barcelona"}, {"abre", "FCB"}, {"selec", 1}});
    // Both federation columns start with the same value so that the next step can show that
    // substituting Territorial, with its abbreviation in ter, leaves Federacio alone.
    general->exec(QStringLiteral("UPDATE Club SET Federacio = 'Catalana', Territorial = 'Catalana'"));
    substitute(*general, 1, QStringLiteral("Territorial"), QStringLiteral("Catalana"), QStringLiteral("Barcelona"));
    EXPECT_EQ(column(*general, QStringLiteral("SELECT Territorial || '|' || ter || '|' || Federacio FROM Club WHERE Club = 'Egara'")),
              QStringList{"Barcelona|FCB|Catalana"});

    // A text field emptied is stored as Null; an apostrophe is a value like any other.
    master(QStringLiteral("Jutges"), {{"Jutges", "J"}, {"Provincia", "L'Alt Urgell"}, {"Fem", 1}});
    EXPECT_EQ(substitute(*general, 3, QStringLiteral("Provincia"), QStringLiteral("L'Alt Urgell"), QString()), 1);
    EXPECT_EQ(column(*general, QStringLiteral("SELECT Provincia FROM Jutges")), QStringList{"<null>"});
    EXPECT_EQ(rowsHolding(*general, 3, QStringLiteral("Provincia"), QStringLiteral("L'Alt Urgell")), 0);

    // A value held only by men's judges is offered, finds no row and changes nothing; the
    // gymnasts' values stay the women's.
    master(QStringLiteral("Jutges"), {{"Jutges", "H"}, {"Federacio", "Lleida"}, {"fed", "LLE"}, {"Fem", 0}});
    EXPECT_EQ(valuesInUse(*general, 3, QStringLiteral("Federacio")), QStringList{"Lleida"});
    EXPECT_EQ(rowsHolding(*general, 3, QStringLiteral("Federacio"), QStringLiteral("Lleida")), 0);
    master(QStringLiteral("Gimnasta"), {{"Gimnasta", "D"}, {"Ciutat", "Reus"}, {"Fem", 0}});
    EXPECT_TRUE(valuesInUse(*general, 0, QStringLiteral("Ciutat")).isEmpty());

    Texts::setLanguage(1);
    // The messages put the value in capitals, so egara typed in small letters is shown as EGARA.
    EXPECT_EQ(noRowsMessage(QStringLiteral("Equip"), QStringLiteral("egara")), QStringLiteral("No hi ha cap Equip amb el nom EGARA."));
    EXPECT_EQ(rowsQuestion(2, QStringLiteral("Equip"), QStringLiteral("Egara")),
              QStringLiteral("Hi han 2 Equip amb el nom EGARA\r\nEstas segur que vols substituïr aquest Equip."));
    EXPECT_EQ(emptyingQuestion(QStringLiteral("CodiPostal"), QStringLiteral("Codi Postal")),
              QStringLiteral("El Codi Postal a substituïr es NUL\r\nSegur que vols realitzar la modificació ?."));
    EXPECT_EQ(substitutionTitle(QStringLiteral("Equip")), QStringLiteral("Control Substituir Equip"));
}

TEST_F(CategoriesTest, NewValuesOfCategoriesLeaveOutGroupsAndTheNoneEntry)
{
    category("Aleví");
    category("Grup A", true);
    category("(Cap)");
    category("Men", false, false);
    // Each of the other three rows is left out for its own reason: a group, the no-value entry and
    // a men's category. Categoria2 draws on the same Categoria list as the first category.
    EXPECT_EQ(newValues(*general, 0, QStringLiteral("Categoria2"), QStringLiteral("(Cap)")), QStringList{"Aleví"});
    master(QStringLiteral("CategoriaJut"), {{"CategoriaJut", "Nacional"}, {"selec", 1}});
    master(QStringLiteral("CategoriaJut"), {{"CategoriaJut", "Autonòmica"}, {"selec", 0}});
    // For judges the categories come from a list of their own, CategoriaJut, where selec decides
    // what is offered.
    EXPECT_EQ(newValues(*general, 3, QStringLiteral("Categoria"), QStringLiteral("(Cap)")), QStringList{"Nacional"});
}

TEST_F(CategoriesTest, GroupMembersRoundTrip)
{
    category("Aleví");
    category("Cadet");
    category("Infantil");
    category("Grup A", true);
    category("(Cap)");
    GroupMembers g = readGroupMembers(*general, QStringLiteral("Grup A"), QStringLiteral("(Cap)"));
    // A group is new as long as it has no stored members, even though its Categoria row already
    // exists.
    EXPECT_TRUE(g.isNew);
    EXPECT_EQ(g.candidates, (QStringList{"Aleví", "Cadet", "Infantil"}));
    saveGroupMembers(*general, QStringLiteral("Grup A"), {QStringLiteral("Infantil"), QStringLiteral("Aleví")});
    // A member whose category is gone stays listed until unticked.
    master(QStringLiteral("CategoriaGrup"), {{"Grup", "Grup A"}, {"categoria", "Antiga"}, {"Fem", 1}});
    g = readGroupMembers(*general, QStringLiteral("Grup A"), QStringLiteral("(Cap)"));
    EXPECT_FALSE(g.isNew);
    // The members were saved as Infantil, Aleví and come back sorted by name, with Antiga among
    // them though it has no Categoria row. A member is no longer a candidate, which leaves Cadet
    // alone.
    EXPECT_EQ(g.members, (QStringList{"Aleví", "Antiga", "Infantil"}));
    EXPECT_EQ(g.candidates, QStringList{"Cadet"});
    // Saving replaces the whole membership, so an empty list also removes Antiga and the group
    // reads as new again.
    saveGroupMembers(*general, QStringLiteral("Grup A"), {});
    EXPECT_TRUE(readGroupMembers(*general, QStringLiteral("Grup A"), QStringLiteral("(Cap)")).isNew);
}
