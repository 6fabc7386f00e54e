// The category list, the subdivision and rotation boxes, the rotation list and the summary
// labels of the print window.

#include "common/program_state.h"
#include "printing/print_selections.h"
#include "print_fixture.h"

using namespace kta;
using namespace kta::print;

namespace {

// Adds the master lists, which hold the category groups, to the competition of the base fixture.
// General is opened after the base SetUp, because path needs the test's folder, and closed before
// the base TearDown.
class Selections : public test::PrintFixture {
protected:
    void SetUp() override
    {
        PrintFixture::SetUp();
        createDatabase(DatabaseKind::MasterLists, path(QStringLiteral("General.mdb")));
        general = Database::open(path(QStringLiteral("General.mdb")));
    }
    void TearDown() override
    {
        general.reset();
        PrintFixture::TearDown();
    }
    void group(const char* g, const char* c)
    {
        // Read as UTF-8 so that an accented category matches the same name in gim; otherwise the
        // group would not find its members.
        insert(*general, QStringLiteral("CategoriaGrup"),
               {{"Grup", QString::fromUtf8(g)}, {"categoria", QString::fromUtf8(c)}, {"Fem", 1}});
    }
    // Without a total the column gets a null value, which stands for a rotation with no result
    // yet.
    void rot(int s, const char* r, int a, const QVariant& total = {})
    {
        insert(*compe, QStringLiteral("Rot"), {{"Subdivisio", s}, {"Rotacio", QString::fromLatin1(r)}, {"Aparell", a},
                                               {"Total", total}});
    }
    // Keeps the order of the entries, so comparing the lists checks the sorting as well as the
    // contents.
    static QStringList texts(const std::vector<CategoryEntry>& entries, bool selectedOnly = false)
    {
        QStringList out;
        for (const auto& e : entries)
            if (!selectedOnly || e.selected)
                out << e.text;
        return out;
    }
    std::unique_ptr<Database> general;
};

TEST_F(Selections, GroupsWithTwoCategoriesOfTheCompetitionComeFirstInCapitals)
{
    gim(1, {{"Categoria", QStringLiteral("Aleví")}, {"Total", QStringLiteral("50.000")}});
    gim(2, {{"Categoria", QStringLiteral("Benjamí")}});
    // A total of "0" is treated like a missing one: Infantil is listed below but not preselected,
    // and Aleví with 50.000 is the one entry that is.
    gim(3, {{"Categoria", QStringLiteral("Infantil")}, {"Total", QStringLiteral("0")}});
    group("Base", "Aleví");
    group("Base", "Benjamí");
    group("alta", "Infantil");
    group("alta", "Júnior"); // only one category of the group competes
    const auto entries = BUSCARCATEGORIA(*compe, general.get(), QStringLiteral("(Totes)"), false);
    EXPECT_EQ(texts(entries), test::L({"BASE", "Aleví", "Benjamí", "Infantil"}));
    EXPECT_TRUE(entries[0].isGroup);
    // All categories chosen: those with a result are selected, no group is.
    EXPECT_EQ(texts(entries, true), test::L({"Aleví"}));
    // A ranking window showing one category: only that one.
    EXPECT_EQ(texts(BUSCARCATEGORIA(*compe, general.get(), QStringLiteral("Benjamí"), true), true), test::L({"Benjamí"}));
    // The choice is given as "Base" and the entry reads "BASE", so the match has to ignore case.
    EXPECT_EQ(texts(BUSCARCATEGORIA(*compe, general.get(), QStringLiteral("Base"), true), true), test::L({"BASE"}));
    // Counting a group counts its categories.
    std::vector<CategoryEntry> g{{QStringLiteral("BASE"), true, true}};
    // The name in capitals must still find the group stored as "Base". Aleví and Benjamí have one
    // gymnast each, which makes 2; Benjamí counts although it has no total.
    EXPECT_EQ(countGymnasts(*compe, general.get(), g), 2);
}

TEST_F(Selections, SubdivisionAndRotationBoxes)
{
    SubRotBoxes none = BUSCARSUBROT(compe.get(), false, 1);
    EXPECT_EQ(none.CbSub, test::L({"(No hi ha subdivisions)"}));
    EXPECT_EQ(none.CbRot, test::L({"Final"}));
    rot(1, "2", 1, QStringLiteral("13.000"));
    rot(1, "10", 2, QStringLiteral("12.000"));
    rot(2, "3", 1); // no result
    const SubRotBoxes boxes = BUSCARSUBROT(compe.get(), false, 1);
    // Subdivision 2 is left out because its one rotation has no total.
    EXPECT_EQ(boxes.CbSub, test::L({"Final", "1ª Subdivisió"}));
    // Rotations are texts and sort as such, so "10" comes before "2".
    EXPECT_EQ(boxes.CbRot, test::L({"Final", "10ª Rotació", "2ª Rotació"}));
    // With the second argument true the same rows are ignored, and both boxes show their text for
    // nothing to choose.
    const SubRotBoxes query = BUSCARSUBROT(compe.get(), true, 1);
    EXPECT_EQ(query.CbSub, test::L({"(No hi ha subdivisions)"}));
    EXPECT_EQ(query.CbRot, test::L({"(No hi ha rotacions)"}));
}

TEST_F(Selections, RotationListEntriesCarryTheirValuesAndListRotationsAsTexts)
{
    rot(1, "2", 1);
    rot(1, "10", 1);
    rot(1, "2", 3);
    rot(1, "2", 5); // a rest
    rot(2, "1", 4);
    // The five rows shrink to three entries, one for each pair of subdivision and rotation; the
    // three rows of rotation 2 in subdivision 1 become one.
    const auto order = OMPLIRLLISTATROTACIONS(*compe, ListOrder, 1);
    QStringList t;
    for (const auto& e : order)
        t << e.text;
    EXPECT_EQ(t, test::L({"1ª SUBDIVISIÓ  -  10ª ROTACIÓ", "1ª SUBDIVISIÓ  -  2ª ROTACIÓ", "2ª SUBDIVISIÓ  -  1ª ROTACIÓ"}));
    EXPECT_EQ(order[1].subdivision, 1);
    EXPECT_EQ(order[1].rotation, QStringLiteral("2"));
    const auto sheets = OMPLIRLLISTATROTACIONS(*compe, ListScoreSheets, 1);
    // The score sheets keep one entry for each apparatus from 1 to 4. The row with apparatus 5
    // drops out, so four of the five rows remain.
    ASSERT_EQ(sheets.size(), 4u);
    for (const auto& e : sheets) {
        EXPECT_GE(e.apparatus, 1);
        EXPECT_LE(e.apparatus, 4);
        EXPECT_TRUE(e.selected);
    }
    EXPECT_EQ(sheets[2].text, QStringLiteral("1ª SUBDIVISIÓ  -  2ª ROTACIÓ  -  3ª BARRA"));
    // The timetable goes by subdivision, and there are two of them.
    EXPECT_EQ(OMPLIRLLISTATROTACIONS(*compe, ListTiming, 1).size(), 2u);
}

TEST_F(Selections, WithoutSubdivisionsTheTimetableListIsEmpty)
{
    // Subdivision 0 means that the competition has none. The timetable list then has nothing to
    // offer, and the texts of the order list leave out the subdivision part.
    rot(0, "1", 1);
    rot(0, "2", 2);
    EXPECT_TRUE(OMPLIRLLISTATROTACIONS(*compe, ListTiming, 1).empty());
    const auto order = OMPLIRLLISTATROTACIONS(*compe, ListOrder, 1);
    ASSERT_EQ(order.size(), 2u);
    EXPECT_EQ(order[0].text, QStringLiteral("1ª ROTACIÓ"));
    EXPECT_TRUE(OMPLIRLLISTATROTACIONS(*general, ListOrder, 1).empty()); // no Rot table: nothing
}

TEST_F(Selections, SummaryLabels)
{
    resetState();
    ProgramState& st = state();
    st.IdiomaActual = 1;
    st.CategoriaSeleccionada = QStringLiteral("(Totes)");
    st.ClubSeleccionat = QStringLiteral("(Tots)");
    st.NombreRanquin = 12;
    st.OpcioNumGm = 5;
    st.OpcioNumPar = 4;
    st.OpcioNumNt = 3;
    // Passed by reference: the call clears the flag, so it is set again before the second call to
    // start from the same point.
    bool preset = true;
    const SummaryLabels all = PRESENTAROPCIONSALFORMULARI(st, preset);
    EXPECT_FALSE(preset);
    EXPECT_EQ(all[0], QStringLiteral("Totes les categories"));
    EXPECT_EQ(all[1], QStringLiteral("Tots els equips"));
    EXPECT_EQ(all[2], QStringLiteral("El total de gimnastes és : 12"));
    EXPECT_EQ(all[3], QStringLiteral("Els equips són de 5 gimnastes"));
    EXPECT_EQ(all[4], QStringLiteral("En concursen 4"));
    EXPECT_EQ(all[5], QStringLiteral("Entren les 3 millors notes"));
    st.CategoriaSeleccionada = QStringLiteral("Aleví");
    st.ClubSeleccionat = QStringLiteral("GAM");
    preset = true;
    const SummaryLabels one = PRESENTAROPCIONSALFORMULARI(st, preset);
    EXPECT_EQ(one[0], QStringLiteral("Categoria : Aleví"));
    EXPECT_EQ(one[1], QStringLiteral("Equip : GAM"));
    // Selections does not reset the program state in TearDown, so the test does it here to keep
    // its choices from the next one.
    resetState();
}

TEST_F(Selections, PickerValuesFollowTheSortOfTheList)
{
    gim(1, {{"Club", QStringLiteral("Y")}, {"Grup", QStringLiteral("G1")}});
    gim(2, {{"Club", QStringLiteral("X")}});
    gim(3, {{"Club", QStringLiteral("Y")}});
    // Entry 2 sorts by club, so the picker offers each club once and in order: Y, X, Y gives X, Y.
    // Entry 6 offers the Grup values and skips the gymnasts without one. Entry 0 and the team list
    // have no values to pick.
    EXPECT_EQ(pickerValues(*compe, ListGymnasts, 2), test::L({"X", "Y"}));
    EXPECT_EQ(pickerValues(*compe, ListGymnasts, 6), test::L({"G1"}));
    EXPECT_TRUE(pickerValues(*compe, ListGymnasts, 0).isEmpty());
    EXPECT_TRUE(pickerValues(*compe, ListTeams, 2).isEmpty());
}

} // namespace
