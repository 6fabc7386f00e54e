/*
 * Tests the judges' census, the category and group check and the loading of held pictures against
 * databases that each test makes for itself. Competition files stand under path() and reach most
 * calls through FitxerCompeticio, while General.mdb stands in programFolder(). Several checks look
 * at what a call leaves in ProgramState as well as at what it returns.
 */
#include "app/census.h"
#include "app/picture_holder.h"
#include "common/databases.h"
#include "common/program_state.h"
#include "shell_fixtures.h"
#include "test_support.h"

using namespace kta;

class CensusTest : public test::IsolatedTest {};

TEST_F(CensusTest, CountsTheJudgesOfEachApparatus)
{
    struct Judge {
        QVariant apparatus;
        QVariant role;
    };
    struct Case {
        const char* name;
        QList<Judge> panel;
        // The first index is the apparatus, 0 to 4; the second is 0 for D-1, 1 for D-2 and 2 for
        // execution.
        std::array<std::array<qint16, 3>, 5> expected;
        qint16 hiHaJurat;
    };
    using A = std::array<qint16, 3>;
    // In the first case the four E roles give 4 and TEM adds nothing, hence {1, 0, 4} for
    // apparatus 4. hiHaJurat is 1 there alone, as no other case has a D-1 on an apparatus from 1
    // to 4.
    const QList<Case> cases = {
        {"floor with D-1, four E and a time judge",
         {{4, "D-1"}, {4, "E-1"}, {4, "E-2"}, {4, "E-3"}, {4, "E-4"}, {4, "TEM"}},
         {A{0, 0, 0}, A{0, 0, 0}, A{0, 0, 0}, A{0, 0, 0}, A{1, 0, 4}},
         1},
        {"D-2 without D-1", {{1, "D-2"}, {2, "D-2"}}, {A{}, A{0, 1, 0}, A{0, 1, 0}, A{}, A{}}, 0},
        {"another role text counts as execution; line judges do not",
         {{3, "J-9"}, {3, "L-1"}, {3, "L-2"}, {3, "E-1"}},
         {A{}, A{}, A{}, A{0, 0, 2}, A{}},
         0},
        {"empty roles and apparatus out of range are ignored",
         {{2, ""}, {2, QVariant()}, {0, "D-1"}, {5, "E-1"}, {1, "E-1"}},
         {A{}, A{0, 0, 1}, A{}, A{}, A{}},
         0},
        {"an empty panel", {}, {A{}, A{}, A{}, A{}, A{}}, 0},
    };
    int n = 0;
    for (const Case& c : cases) {
        // A new file for each case keeps the judges of earlier cases out of the count.
        auto db = test::makeCompetition(path(QStringLiteral("c%1.mdb").arg(n++)));
        for (const Judge& j : c.panel)
            db->exec("INSERT INTO Jutges (Nom, NumAparell, NumJut) VALUES ('x', ?, ?)", {j.apparatus, j.role});
        const JudgesCensus census = countJudges(*db);
        EXPECT_EQ(census.CensJutges, c.expected) << c.name;
        EXPECT_EQ(census.HiHaJurat, c.hiHaJurat) << c.name;
    }
}

TEST_F(CensusTest, AnUnreadableCompetitionLeavesAnEmptyCensus)
{
    ProgramState s;
    // Old values are set first, so the zeros below show that a failed read clears them.
    s.HiHaJurat = 1;
    s.CensJutges[1] = {1, 1, 5};
    s.FitxerCompeticio = path("missing.mdb");
    ComptarJutgesses(s);
    EXPECT_EQ(s.HiHaJurat, 0);
    EXPECT_EQ(s.CensJutges[1], (std::array<qint16, 3>{0, 0, 0}));

    auto db = test::makeCompetition(path("c.mdb"));
    db->exec("INSERT INTO Jutges VALUES ('a', 2, 'D-1')");
    s.FitxerCompeticio = path("c.mdb");
    ComptarJutgesses(s);
    EXPECT_EQ(s.HiHaJurat, 1);
    EXPECT_EQ(s.CensJutges[2][0], 1);
}

TEST_F(CensusTest, GroupCheckIgnoresLetterCaseAndRefusesANonMember)
{
    auto general = test::makeMasterLists(programFolder() + "/General.mdb");
    general->exec("INSERT INTO CategoriaGrup VALUES ('Base', 'Aleví', 0)");
    general.reset();

    ProgramState s;
    s.GrupComprovar = "Other";
    s.CondicioBase = "Other";
    EXPECT_TRUE(ComprovarCategoriaGrup(s, "BASE", "aleví"));
    EXPECT_FALSE(ComprovarCategoriaGrup(s, "BASE", "Infantil"));
    // The program-wide selection fields are neither read nor written.
    EXPECT_EQ(s.GrupComprovar, "Other");
    EXPECT_EQ(s.CondicioBase, "Other");

    // With the master lists gone this check throws, unlike ComptarJutgesses, which turns a missing
    // file into an empty census.
    QFile::remove(programFolder() + "/General.mdb");
    EXPECT_THROW(ComprovarCategoriaGrup(s, "BASE", "Aleví"), DbError);
}


TEST_F(CensusTest, PictureHolderModes)
{
    createDatabase(DatabaseKind::MasterLists, programFolder() + "/General.mdb", currentVersion(DatabaseKind::MasterLists));
    createDatabase(DatabaseKind::Competition, path("c.mdb"), currentVersion(DatabaseKind::Competition));
    {
        // Both handles go at the end of this block, before any picture is loaded. UPDATE adds no
        // rows, so the test relies on a new database already having one in each of the two tables.
        auto general = Database::open(programFolder() + "/General.mdb");
        general->exec("UPDATE \"El Meu Equip\" SET Fotos = ?", {QByteArray("club")});
        auto compe = Database::open(path("c.mdb"));
        compe->exec("UPDATE Dades SET \"1LogoNom\" = ?, LogoApaAfa = ?", {QByteArray("logo"), QByteArray("apa")});
    }
    ProgramState s;
    s.FitxerCompeticio = path("c.mdb");
    struct Case {
        int mode;
        qint16 addedApparatus;
        QByteArray compe, foto;
        int modeAfter;
    };
    // Modes 2 and 4 pick the club picture and the LogoApaAfa one and are set back to 0, while mode
    // 1 stays 1. The fourth case shows that OpcioValorApaAfa 2 in mode 0 fills PicFoto as well.
    const QList<Case> cases = {
        {2, 0, "club", "", 0}, {4, 0, "apa", "", 0}, {0, 0, "logo", "", 0}, {0, 2, "logo", "apa", 0}, {1, 0, "logo", "", 1}};
    for (const Case& c : cases) {
        int mode = c.mode;
        s.OpcioValorApaAfa = c.addedApparatus;
        const HeldPictures p = loadPictureHolder(mode, s);
        EXPECT_EQ(p.PicCompe, c.compe) << c.mode;
        EXPECT_EQ(p.PicFoto, c.foto) << c.mode;
        EXPECT_EQ(mode, c.modeAfter) << c.mode;
    }
}
