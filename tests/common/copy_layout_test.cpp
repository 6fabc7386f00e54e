// The layout of a plain copy: names in the user's language, the tables each choice keeps,
// the order of the columns. No database is needed.

#include "common/copy_layout.h"

#include <gtest/gtest.h>

using namespace kta;

namespace {

// The result points into p.tables, so it is valid only while the plan lives. Null means the plan
// has no table of that name; tests that need one dereference it at once, and a missing table then
// stops the run.
const TablePlan* planOf(const CopyPlan& p, const char* table)
{
    for (const TablePlan& t : p.tables)
        if (t.table == QLatin1String(table))
            return &t;
    return nullptr;
}

// Keeps the order of the plan, so a comparison with a list checks the sequence of the tables as
// well as their choice.
QStringList dropped(const CopyPlan& p)
{
    QStringList out;
    for (const TablePlan& t : p.tables)
        if (t.drop)
            out << t.table;
    return out;
}

// A field without a plan gives an empty string, which shows up as an unequal name.
QString nameOf(const TablePlan& t, const char* field)
{
    for (const FieldPlan& f : t.fields)
        if (f.field == QLatin1String(field))
            return f.name;
    return {};
}

// The columns of gim in their stored order, 36 in all. copyColumns gets them as its second
// argument and lays them out anew.
const QStringList kGim = QString::fromLatin1(
    "Dorsal cognoms Licencia Dataneix Categoria Club Fed Grup Salt1 Salt2 TotalSalt Parale Barra Terra Total RanSal "
    "RanPar RanBar RanTer RanTot EquipSal EquipPar EquipBar EquipTer EquipTot EquipTotal PenEquip ClasMillor NoEquip "
    "Institucio Logo TotalSalt2 Desempat RanEquip RanSal2 QSal").split(QLatin1Char(' '));

} // namespace

// A name pattern mixes text numbers with literal parts, and the second argument picks the
// language. 0068 gives Salt in two of the patterns; a quoted part such as " 2" comes through with
// its space, while an underscore between two numbers stays.
TEST(CopyLayout, NamesAreMadeOfTextsInTheLanguage)
{
    EXPECT_EQ(copyName(QStringLiteral("0119_0068"), 1), QStringLiteral("Rànquin_Salt"));
    EXPECT_EQ(copyName(QStringLiteral("\"Num_\"0278"), 3), QStringLiteral("Num_Apparatuses"));
    EXPECT_EQ(copyName(QStringLiteral("0125_0068\" 2\""), 1), QStringLiteral("Total_Salt 2"));
    EXPECT_EQ(copyName(QStringLiteral("0754~"), 1), QStringLiteral("Ordre_de_Pas"));
    EXPECT_EQ(copyName(QStringLiteral("0757~"), 3), QStringLiteral("Competition_Schedule_"));
    EXPECT_EQ(copyName(QStringLiteral("0215&"), 4), QStringLiteral("Fora"));
}

TEST(CopyLayout, ACompetitionKeepsTheTickedListsOnly)
{
    CopyLists gymnasts;
    gymnasts.gymnasts = true;
    const CopyPlan p = plainCopyPlan(1, false, gymnasts);
    // Only the gymnasts box is ticked, so these eight tables go while gim and Dades stay.
    EXPECT_EQ(dropped(p), QString::fromLatin1("Concurs Grups PenEquip Entrenador Jutges Rot Horari Baixes").split(QLatin1Char(' ')));
    ASSERT_TRUE(planOf(p, "gim"));
    EXPECT_EQ(planOf(p, "gim")->name, QStringLiteral("Classificació"));
    EXPECT_EQ(planOf(p, "gim")->dropIndex, QStringLiteral("gim_Licencia"));
    EXPECT_EQ(planOf(p, "Dades")->name, QStringLiteral("Competició"));
    // The "Yes_" flags take the ticks of the gymnasts, withdrawals and coaches boxes.
    ASSERT_EQ(p.flags.size(), 4);
    EXPECT_EQ(p.flags[0], (std::pair{QStringLiteral("Si_Individual"), 1}));
    EXPECT_EQ(p.flags[1].second, 0);
    EXPECT_EQ(p.flags[2].second, 0);
    EXPECT_EQ(p.flags[3].first, QStringLiteral("Classificació_per_Categoria"));

    // Ticking the teams alone still keeps gim, yet the first flag falls to 0, because it follows
    // the gymnasts box and not the presence of the table.
    CopyLists teams;
    teams.teams = true;
    const CopyPlan t = plainCopyPlan(3, false, teams);
    EXPECT_FALSE(planOf(t, "gim")->drop);
    EXPECT_EQ(t.flags[0], (std::pair{QStringLiteral("Yes_Individual"), 0}));
    EXPECT_EQ(t.flags[1], (std::pair{QStringLiteral("Yes_Teams"), 0})) << "the team ranking's tick is not the flag's";
    EXPECT_EQ(t.flags[2].second, 0);
}

TEST(CopyLayout, TableAndFieldNamesInEachLanguage)
{
    CopyLists all;
    all.gymnasts = all.withdrawals = all.coaches = all.judges = all.workingOrder = all.timetable = true;
    const CopyPlan en = plainCopyPlan(3, false, all);
    EXPECT_EQ(nameOf(*planOf(en, "Horari"), "HC"), QStringLiteral("Competition_Schedule_"));
    EXPECT_EQ(planOf(en, "Rot")->name, QStringLiteral("Working_Order"));
    EXPECT_EQ(nameOf(*planOf(en, "Jutges"), "NumAparell"), QStringLiteral("Num_Apparatuses"));
    EXPECT_EQ(planOf(plainCopyPlan(4, false, all), "Baixes")->name, QStringLiteral("Fora"));
    EXPECT_EQ(planOf(plainCopyPlan(2, false, all), "Baixes")->name, QStringLiteral("Bajas"));

    // With true as the second argument the plan covers other tables, and empty lists drop nothing
    // more: only Concurs and Vincles go.
    const CopyPlan q = plainCopyPlan(1, true, {});
    EXPECT_EQ(dropped(q), QString::fromLatin1("Concurs Vincles").split(QLatin1Char(' ')));
    QStringList names;
    for (const TablePlan& t : q.tables)
        if (!t.drop)
            names << t.name;
    EXPECT_EQ(names, QString::fromUtf8("Consulta Competicions Notes_Competicions Classificació").split(QLatin1Char(' ')));
    EXPECT_EQ(nameOf(*planOf(q, "Dades"), "SiNoPunts"), QStringLiteral("Si_Punts"));
}

TEST(CopyLayout, GymnastColumnsStandInTheirOrderAndDeletedFieldsGo)
{
    CopyLists gymnasts;
    gymnasts.gymnasts = true;
    // The temporary plan lives until the end of this statement, long enough for the pointer from
    // planOf; the columns are kept by value.
    const auto columns = copyColumns(*planOf(plainCopyPlan(1, false, gymnasts), "gim"), kGim);
    const QStringList first = QString::fromUtf8(
        "Codi|Gimnasta|Categoria|Data naixement|Equip|Sigles_Federació|No_Participa_Equip|Número|Grup|Salt_1|Salt_2|"
        "Total_Salt|Paral-leles|Barra|Terra|Total_Gimnasta|Rànquin_Salt|Rànquin_Paral-leles|Rànquin_Barra|"
        "Rànquin_Terra|Rànquin_Total|Equip_Salt|Equip_Paral-leles|Equip_Barra|Equip_Terra|Gimnasta_Total_Equip|"
        "Subtotal_Equip|Penalització_Equip|Total_Equip").split(QLatin1Char('|'));
    ASSERT_EQ(columns.size(), kGim.size());
    // The columns are moved as well as renamed: Categoria stands fifth in kGim and third here. The
    // list covers positions 0 to 28.
    for (int i = 0; i < first.size(); ++i)
        EXPECT_EQ(columns[i].second, first[i]) << i;
    // Each pair holds the stored field and then its new name. From here on fields can keep their
    // place: Institucio is at 29 in kGim too.
    EXPECT_EQ(columns[29], (std::pair{QStringLiteral("Institucio"), QStringLiteral("Institució")}));
    EXPECT_EQ(columns[32].second, QStringLiteral("Time"));

    // The plan is copied out because the temporary it came from is gone after this line. The boxes
    // are given by position, so changing the order of the members of CopyLists would tick other
    // lists without a compile error.
    TablePlan rot = *planOf(plainCopyPlan(1, false, {true, false, false, false, true}), "Rot");
    const auto rotColumns = copyColumns(rot, {QStringLiteral("Subdivisio"), QStringLiteral("CTCEXE"), QStringLiteral("OrdrePas")});
    // Three fields go in and two come back, led by Ordre_de_Pas: a deleted field leaves no gap
    // behind.
    ASSERT_EQ(rotColumns.size(), 2);
    EXPECT_EQ(rotColumns[0].second, QStringLiteral("Ordre_de_Pas"));
}

// SQLite compares column names without case, so renaming A to "b" would clash with the existing B.
// A therefore keeps its name and is reported in kept, while C is free to become D.
TEST(CopyLayout, ANewNameThatAnotherColumnBearsKeepsTheOldName)
{
    TablePlan t;
    t.table = QStringLiteral("T");
    t.fields << FieldPlan{QStringLiteral("A"), 0, QStringLiteral("b")} << FieldPlan{QStringLiteral("C"), 0, QStringLiteral("D")};
    QStringList kept;
    const auto columns = copyColumns(t, {QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C")}, &kept);
    EXPECT_EQ(columns[0], (std::pair{QStringLiteral("A"), QStringLiteral("A")}));
    EXPECT_EQ(columns[2], (std::pair{QStringLiteral("C"), QStringLiteral("D")}));
    EXPECT_EQ(kept, QStringList{QStringLiteral("A")});
}
