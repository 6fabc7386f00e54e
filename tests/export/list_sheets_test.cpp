// The six list sheets of a competition.

#include "export_fixture.h"

using namespace kta;
using namespace kta::test;

using ListSheets = ExportFixture;

// The layout these sheets share: the title in rows 1 to 3, the header in row 5 and the data from
// row 6. The club is stored as "=1+1" so that the test sees it come back as a text ("t:") and not
// as a formula ("f:"). Number and licence become numbers, the birth date a real date.
TEST_F(ListSheets, GymnastsHaveTitleHeaderTypedRowsAndDataTextsStayTexts)
{
    title(QStringLiteral("Trofeu"), QStringLiteral("Girona"), QStringLiteral("14/05/2026"));
    gim(7, {{"cognoms", QStringLiteral("Puig, Anna")}, {"Club", QStringLiteral("=1+1")}, {"Categoria", QStringLiteral("Infantil")},
            {"Licencia", 4512}, {"Dataneix", QStringLiteral("03/11/2012")}, {"free2", QStringLiteral("x")}});
    const SheetModel s = LlistatGimnastes(*db, options());
    EXPECT_EQ(s.name(), QStringLiteral("GIMNASTES"));
    EXPECT_EQ(columnOf(s, 3, 1, 3),
              L({"t:Trofeu", "t:Girona", "d:2026-05-14"}));
    EXPECT_EQ(shown(s, 5, 1), QStringLiteral("t:Dorsal"));
    EXPECT_EQ(shown(s, 5, 6), QStringLiteral("t:Data naixement"));
    EXPECT_EQ(shown(s, 6, 1), QStringLiteral("n:7"));
    EXPECT_EQ(shown(s, 6, 2), QStringLiteral("n:4512"));
    EXPECT_EQ(shown(s, 6, 4), QStringLiteral("t:=1+1"));
    EXPECT_EQ(shown(s, 6, 6), QStringLiteral("d:2012-11-03"));
    // shown() gives an empty string for a cell that doesn't exist. Column 8 stays empty and free2
    // still lands in column 9, so an unset field does not pull the later ones to the left.
    EXPECT_EQ(shown(s, 6, 8), QString());
    EXPECT_EQ(shown(s, 6, 9), QStringLiteral("t:x"));
    // The order of day and month belongs to the column's number format, not to the cell, which
    // holds a date. Language 1 puts the day first, language 3 the month.
    EXPECT_EQ(s.columns().at(6).numberFormat, QStringLiteral("dd/mm/yyyy"));
    EXPECT_EQ(LlistatGimnastes(*db, options(3)).columns().at(6).numberFormat, QStringLiteral("mm/dd/yyyy"));
}

// With no gymnasts the title is still written, but row 5 stays empty. In the second half the Dades
// row is gone: the title cells vanish, yet the gymnast still stands in row 6, so the data rows do
// not move up.
TEST_F(ListSheets, AnEmptyListKeepsItsTitleButHasNoHeaderAndAMissingDadesRowNoTitle)
{
    title(QStringLiteral("Trofeu"), QStringLiteral("Girona"), QString());
    SheetModel s = LlistatGimnastes(*db, options());
    EXPECT_EQ(shown(s, 1, 3), QStringLiteral("t:Trofeu"));
    EXPECT_EQ(shown(s, 5, 1), QString());
    db->exec(QStringLiteral("DELETE FROM Dades"));
    gim(1, {});
    s = LlistatGimnastes(*db, options());
    EXPECT_EQ(shown(s, 1, 3), QString());
    EXPECT_EQ(shown(s, 6, 1), QStringLiteral("n:1"));
}

// The database has no gymnasts here: the sheet gets its name from the language alone. Languages
// count from 1, hence the index language - 1.
TEST_F(ListSheets, WithdrawalsSheetIsNamedInEveryLanguageWithoutItsMark)
{
    const char* names[4] = {"BAIXES", "BAJAS", "OUTSIDE", "FORA"};
    for (int language = 1; language <= 4; ++language)
        EXPECT_EQ(LlistatBaixes(*db, options(language)).name(), QString::fromLatin1(names[language - 1]));
}

// The first heading stands in row 6. Its judges end in row 8, rows 9 and 10 stay empty and the
// next heading follows in row 11. Apparatus 2 has no judges and leaves no gap. The heading is in
// capitals, while column 4 keeps "Salt" as stored.
TEST_F(ListSheets, JudgesAreGroupedByApparatusTwoEmptyRowsApart)
{
    insert(QStringLiteral("Jutges"), {{"Nom", QStringLiteral("J1")}, {"NumJut", QStringLiteral("1")}, {"NumAparell", 1}, {"Aparell", QStringLiteral("Salt")}});
    insert(QStringLiteral("Jutges"), {{"Nom", QStringLiteral("J2")}, {"NumJut", QStringLiteral("2")}, {"NumAparell", 1}, {"Aparell", QStringLiteral("Salt")}});
    for (int j = 1; j <= 3; ++j)
        insert(QStringLiteral("Jutges"), {{"Nom", QStringLiteral("B%1").arg(j)}, {"NumJut", QString::number(j)}, {"NumAparell", 3}, {"Aparell", QStringLiteral("Barra")}});
    const SheetModel s = LlistatJutgesses(*db, options());
    EXPECT_EQ(columnOf(s, 2, 5, 15), L({"", "t:SALT", "t:J1", "t:J2", "", "", "t:BARRA", "t:B1", "t:B2", "t:B3", ""}));
    EXPECT_TRUE(s.cell(6, 2)->bold);
    EXPECT_EQ(shown(s, 7, 4), QStringLiteral("t:Salt"));
}

// The second rotation swaps the apparatus (3 - 1 = 2, 3 - 2 = 1), so its order numbers 5 and 6
// belong to apparatus 2. That is why PARAL-LELES comes first in row 16, below the rotation heading
// in row 15. Subdivision 0 adds no subdivision name to the headings.
TEST_F(ListSheets, WorkingOrderLaysOutRotationsApparatusAndGymnasts)
{
    gim(11, {{"free2", QStringLiteral("music")}});
    int order = 0;
    for (int rotation = 1; rotation <= 2; ++rotation)
        for (int apparatus : {1, 2})
            for (int num : {11, 12})
                rot(num, rotation == 1 ? apparatus : 3 - apparatus,
                    {{"Subdivisio", 0}, {"Rotacio", QString::number(rotation)}, {"OrdrePas", ++order},
                     {"Nom", QStringLiteral("G%1").arg(num)}});
    const SheetModel s = LlistatOrdreDePas(*db, options());
    EXPECT_EQ(columnOf(s, 1, 6, 15), L({"", "t:PRIMERA ROTACIÓ", "", "", "", "", "", "", "", "t:SEGONA ROTACIÓ"}));
    EXPECT_EQ(columnOf(s, 2, 6, 12), L({"", "", "t:SALT", "", "", "t:PARAL-LELES", ""}));
    EXPECT_EQ(columnOf(s, 3, 9, 10), L({"n:11", "n:12"}));
    EXPECT_EQ(columnOf(s, 2, 13, 17), L({"", "", "", "t:PARAL-LELES", ""}));
    // free2 alone: the apparatus number in column 9, the value in 11.
    EXPECT_EQ(shown(s, 9, 9), QStringLiteral("n:1"));
    EXPECT_EQ(shown(s, 9, 10), QString());
    EXPECT_EQ(shown(s, 9, 11), QStringLiteral("t:music"));
    EXPECT_EQ(shown(s, 9, 12), QString());
    // Gymnast 12 has no free field, so the row doesn't get the apparatus number either.
    EXPECT_EQ(shown(s, 10, 9), QString());
}

// Subdivision 2 must come before 10, which a comparison as texts would reverse. Each block here
// takes a heading, an apparatus row, one gymnast and an empty row, so the second heading stands in
// row 7 + 4 = 11. The timetable row has subdivision 0 and is named by its rotation alone.
TEST_F(ListSheets, SubdivisionsNameTheirRotationsAndOrdinalsGoPastTheNinth)
{
    rot(1, 1, {{"Subdivisio", 2}, {"Rotacio", QStringLiteral("1")}, {"OrdrePas", 1}});
    rot(2, 1, {{"Subdivisio", 10}, {"Rotacio", QStringLiteral("1")}, {"OrdrePas", 2}});
    insert(QStringLiteral("Horari"), {{"Subdivisio", 0}, {"Rotacio", 3}, {"HE", QStringLiteral("9:00")}, {"HC", QStringLiteral("9:30")}});
    const SheetModel order = LlistatOrdreDePas(*db, options());
    EXPECT_EQ(shown(order, 7, 1), QStringLiteral("t:SEGONA SUBDIVISIÓ  PRIMERA ROTACIÓ"));
    EXPECT_EQ(shown(order, 11, 1), QStringLiteral("t:10ª SUBDIVISIÓ  PRIMERA ROTACIÓ"));
    const SheetModel timetable = LlistatHorari(*db, options(3));
    EXPECT_EQ(timetable.name(), QStringLiteral("SCHEDULE"));
    EXPECT_EQ(shown(timetable, 5, 3), QStringLiteral("t:Competition Schedule "));
    EXPECT_EQ(shown(timetable, 6, 1), QStringLiteral("t:THIRD ROTATION"));
    EXPECT_EQ(shown(timetable, 6, 2), QStringLiteral("t:9:00"));
}

TEST_F(ListSheets, TimetableRowsOfWholeSubdivisionsAreNamedByTheirSubdivision)
{
    // One row per subdivision, its rotation empty, as the timetable window keeps them.
    insert(QStringLiteral("Horari"), {{"Subdivisio", 1}, {"HE", QStringLiteral("10")}, {"HC", QStringLiteral("9:30")}});
    // A rotation of 0 counts the same as the missing one in the row above: the name holds the
    // subdivision only.
    insert(QStringLiteral("Horari"), {{"Subdivisio", 2}, {"Rotacio", 0}, {"HE", QStringLiteral("10")}, {"HC", QStringLiteral("16:00")}});
    insert(QStringLiteral("Horari"), {{"Subdivisio", 3}, {"Rotacio", 2}, {"HC", QStringLiteral("18:00")}});
    EXPECT_EQ(columnOf(LlistatHorari(*db, options(3)), 1, 6, 8),
              L({"t:FIRST SUBDIVISION", "t:SECOND SUBDIVISION", "t:THIRD SUBDIVISION  SECOND ROTATION"}));
    EXPECT_EQ(shown(LlistatHorari(*db, options()), 6, 1), QStringLiteral("t:PRIMERA SUBDIVISIÓ"));
}

// The licence stands in column 1 as a number, before the name and the club, and the header text
// follows the language.
TEST_F(ListSheets, CoachesList)
{
    insert(QStringLiteral("Entrenador"), {{"Entrenador", QStringLiteral("Marta")}, {"Equip", QStringLiteral("CG Salt")}, {"Licencia", 77}});
    const SheetModel s = LlistatEntrenadors(*db, options(2));
    EXPECT_EQ(s.name(), QStringLiteral("ENTRENADORES"));
    EXPECT_EQ(shown(s, 5, 2), QStringLiteral("t:Nombre Entrenador"));
    EXPECT_EQ(columnOf(s, 1, 6, 6) + columnOf(s, 2, 6, 6) + columnOf(s, 3, 6, 6), L({"n:77", "t:Marta", "t:CG Salt"}));
}
