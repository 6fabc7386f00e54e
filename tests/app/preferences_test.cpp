#include "app/preferences_logic.h"
#include "common/texts.h"
#include "shell_fixtures.h"
#include "test_support.h"

using namespace kta;

TEST(TeamOptionsTest, ListsOfferOnlyConsistentValues)
{
    TeamOptionsModel m(TeamValues{5, 4, 2, true, 6});
    EXPECT_EQ(m.gymnasts().entries(), QList<int>({4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(m.competing().entries(), QList<int>({2, 3, 4, 5}));
    EXPECT_EQ(m.counting().entries(), QList<int>({1, 2, 3, 4}));
    EXPECT_EQ(m.best().last, 8);
    EXPECT_FALSE(m.teamListsChanged());

    // Raising the scores that count from 2 to 3 extends the best scores to 1..12.
    m.chooseCounting(3);
    EXPECT_EQ(m.best().first, 1);
    EXPECT_EQ(m.best().last, 12);
    EXPECT_EQ(m.best().value, 6); // the stored value, as it fits
    EXPECT_EQ(m.competing().entries(), QList<int>({3, 4, 5}));
    EXPECT_EQ(m.competing().value, 4);
    EXPECT_TRUE(m.teamListsChanged());

    // The competing number can never go below the scores that count.
    m.chooseCompeting(3);
    EXPECT_EQ(m.counting().entries(), QList<int>({1, 2, 3}));
    EXPECT_EQ(m.gymnasts().entries(), QList<int>({3, 4, 5, 6, 7, 8, 9, 10}));
    EXPECT_EQ(m.gymnasts().value, 5);

    m.chooseGymnasts(3);
    EXPECT_EQ(m.competing().entries(), QList<int>({3}));
    EXPECT_EQ(m.values(), (TeamValues{3, 3, 3, true, 6}));
}

TEST(TeamOptionsTest, BestScoresFollowTheScoresThatCount)
{
    struct Case {
        const char* name;
        int storedBest;
        int previousBest;
        int newCounting;
        int expected;
    };
    const QList<Case> cases = {
        {"previous at least the new number of entries: the highest", 8, 8, 1, 4},
        {"fewer entries than stored: the previous value", 12, 3, 2, 3},
        {"otherwise the stored value", 5, 2, 3, 5},
    };
    for (const Case& c : cases) {
        TeamOptionsModel m(TeamValues{6, 4, 3, true, c.storedBest});
        m.chooseBest(c.previousBest);
        m.chooseCounting(c.newCounting);
        EXPECT_EQ(m.best().value, c.expected) << c.name;
        EXPECT_EQ(m.best().last, 4 * c.newCounting) << c.name;
    }
}

TEST(LanguageTextsTest, NameFormatsAndContestNames)
{
    EXPECT_EQ(relabelNameFormat(" 1 - Nom i Cognoms Complerts", 3), " 1 - Name and Complete Last names");
    EXPECT_EQ(relabelNameFormat("10 - x", 1), "10 - Segon Cognom Lletre majuscula");
    EXPECT_EQ(relabelNameFormat("12 - ,", 3), std::nullopt);
    EXPECT_EQ(relabelNameFormat("", 3), std::nullopt);
    EXPECT_EQ(contestNames(1), QList<QString>({"Concurs I", "Concurs II", "Concurs III", "Concurs IV",
                                               "Concurs Modificat I", "Concurs Modificat II"}));
    EXPECT_EQ(contestNames(3).mid(3), QList<QString>({"Concourse IV", "Modified Concourse I", "Modified Concourse II"}));
    EXPECT_EQ(contestNames(2)[4], "Concurso Modificado I");
}

class LanguageSwitchTest : public test::IsolatedTest {
protected:
    LanguageSwitchFiles files()
    {
        LanguageSwitchFiles f;
        f.general = path("General.mdb");
        f.templ = path("Gim~¬.mdb");
        f.formats = path("format.mdb");
        f.competition = path("compe.mdb");
        return f;
    }
    void SetUp() override
    {
        test::IsolatedTest::SetUp();
        auto general = test::makeMasterLists(path("General.mdb"));
        general->exec("INSERT INTO Categoria (Categoria, Fem) VALUES ('(Cap)', 1), ('Aleví', 1)");
        general->exec("INSERT INTO Club (Club) VALUES ('(Ninguno)'), ('Club A')");
        general->exec("INSERT INTO CategoriaJut (CategoriaJut) VALUES ('(Nenhum)')");
        general->exec("INSERT INTO Federacio (Federacio) VALUES ('(Cap)')");
        // CategoriaEntrena has no no-value row: it gets one.
        for (const char* f : {" 1 - Nom i Cognoms Complerts", " 5 - Primer Cognom", "12 - ,", "11 - Espai en Blanc"})
            general->exec("INSERT INTO FormatCognoms VALUES (?)", {QString::fromUtf8(f)});
        for (int i = 0; i < 4; ++i)
            general->exec("INSERT INTO Concurs VALUES (?)", {QStringLiteral("C%1").arg(i)});
        auto templ = test::makeTemplate(path("Gim~¬.mdb"));
        templ->exec("INSERT INTO Grups VALUES ('(Cap)'), ('(Ninguno)')");
        auto compe = test::makeCompetition(path("compe.mdb"));
        compe->exec("INSERT INTO Grups VALUES ('(Ninguno)'), ('Grup 1')");
    }
    QStringList column(const QString& file, const QString& sql)
    {
        auto db = Database::open(path(file));
        QStringList out;
        for (const Row& r : db->select(sql))
            out << r[0].toString();
        return out;
    }
};

TEST_F(LanguageSwitchTest, SwitchRewritesStoredTextsAndSwitchingBackRestoresThem)
{
    int formatCalls = 0;
    auto formats = [&](Database&, int from, int to) {
        ++formatCalls;
        EXPECT_EQ(from, 1);
        EXPECT_EQ(to, 3);
    };
    test::makeFormats(path("format.mdb"), "Data competició");
    switchLanguage(files(), 1, 3, formats);
    EXPECT_EQ(formatCalls, 1);

    EXPECT_EQ(column("General.mdb", "SELECT Categoria FROM Categoria ORDER BY Categoria"),
              QStringList({"(None)", "Aleví"}));
    EXPECT_EQ(column("General.mdb", "SELECT Club FROM Club ORDER BY Club"), QStringList({"(None)", "Club A"}));
    EXPECT_EQ(column("General.mdb", "SELECT CategoriaJut FROM CategoriaJut"), QStringList({"(None)"}));
    EXPECT_EQ(column("General.mdb", "SELECT Federacio FROM Federacio"), QStringList({"(None)"}));
    EXPECT_EQ(column("General.mdb", "SELECT CategoriaEntrena || ':' || selec FROM CategoriaEntrena"),
              QStringList({"(None):1"}));
    EXPECT_EQ(column("General.mdb", "SELECT Format FROM FormatCognoms ORDER BY rowid"),
              QStringList({" 1 - Name and Complete Last names", " 5 - First Last name", "12 - ,", "11 - Blank Space "}));
    EXPECT_EQ(column("General.mdb", "SELECT Concurs FROM Concurs ORDER BY rowid"),
              QStringList({"Concourse I", "Concourse II", "Concourse III", "Concourse IV", "Modified Concourse I",
                           "Modified Concourse II"}));
    // The template renames only the old language's row; the competition renames every language's.
    EXPECT_EQ(column("Gim~¬.mdb", "SELECT Grup FROM Grups ORDER BY rowid"), QStringList({"(None)", "(Ninguno)"}));
    EXPECT_EQ(column("compe.mdb", "SELECT Grup FROM Grups ORDER BY rowid"), QStringList({"(None)", "Grup 1"}));

    switchLanguage(files(), 3, 1, {});
    EXPECT_EQ(column("General.mdb", "SELECT Categoria FROM Categoria ORDER BY Categoria"),
              QStringList({"(Cap)", "Aleví"}));
    EXPECT_EQ(column("General.mdb", "SELECT Format FROM FormatCognoms ORDER BY rowid"),
              QStringList({" 1 - Nom i Cognoms Complerts", " 5 - Primer Cognom", "12 - ,", "11 - Espai en Blanc"}));
    EXPECT_EQ(column("General.mdb", "SELECT Concurs FROM Concurs ORDER BY rowid").first(), "Concurs I");
    EXPECT_EQ(column("Gim~¬.mdb", "SELECT Grup FROM Grups ORDER BY rowid"), QStringList({"(Cap)", "(Ninguno)"}));
    EXPECT_EQ(column("compe.mdb", "SELECT Grup FROM Grups ORDER BY rowid"), QStringList({"(Cap)", "Grup 1"}));
}

TEST_F(LanguageSwitchTest, ContestRowsAfterTheSixthStay)
{
    {
        auto general = Database::open(path("General.mdb"));
        for (int i = 4; i < 8; ++i)
            general->exec("INSERT INTO Concurs VALUES (?)", {QStringLiteral("C%1").arg(i)});
    }
    switchLanguage(files(), 1, 2, {});
    const QStringList names = column("General.mdb", "SELECT Concurs FROM Concurs ORDER BY rowid");
    ASSERT_EQ(names.size(), 8);
    EXPECT_EQ(names[5], "Concurso Modificado II");
    EXPECT_EQ(names.mid(6), QStringList({"C6", "C7"}));
}

TEST_F(LanguageSwitchTest, AFailingFileChangesNothing)
{
    {
        // The competition lost its groups table: its rewrite fails.
        auto compe = Database::open(path("compe.mdb"));
        compe->exec("DROP TABLE Grups");
    }
    EXPECT_THROW(switchLanguage(files(), 1, 3, {}), DbError);
    EXPECT_EQ(column("General.mdb", "SELECT Categoria FROM Categoria ORDER BY Categoria"),
              QStringList({"(Cap)", "Aleví"}));
    EXPECT_EQ(column("Gim~¬.mdb", "SELECT Grup FROM Grups ORDER BY rowid"), QStringList({"(Cap)", "(Ninguno)"}));

    // A failing print-format translation changes nothing either.
    {
        auto compe = Database::open(path("compe.mdb"));
        compe->exec("CREATE TABLE Grups (Grup TEXT)");
    }
    test::makeFormats(path("format.mdb"), "Data competició");
    auto failing = [](Database& db, int, int) {
        db.exec("UPDATE FormatIndividual SET Titol = 'changed'");
        db.exec("UPDATE NoSuchTable SET x = 1");
    };
    EXPECT_THROW(switchLanguage(files(), 1, 3, failing), DbError);
    EXPECT_EQ(column("format.mdb", "SELECT Titol FROM FormatIndividual ORDER BY Id"),
              QStringList({"Data competició", "Other"}));
    EXPECT_EQ(column("General.mdb", "SELECT Club FROM Club ORDER BY Club"), QStringList({"(Ninguno)", "Club A"}));
}

TEST_F(LanguageSwitchTest, TeamValuesAndFirstRunCategories)
{
    {
        auto templ = Database::open(path("Gim~¬.mdb"));
        EXPECT_EQ(readTeamValues(*templ), (TeamValues{5, 4, 3, false, 9}));
        writeTeamValues(*templ, TeamValues{6, 5, 2, true, 7});
        EXPECT_EQ(readTeamValues(*templ), (TeamValues{6, 5, 2, true, 7}));
    }
    auto general = Database::open(path("General.mdb"));
    addFirstRunCategories(*general, 3);
    addFirstRunCategories(*general, 1);
    EXPECT_EQ(column("General.mdb", "SELECT Categoria FROM Categoria WHERE Selec = 1 AND Fem = 1 ORDER BY rowid"),
              QStringList({"Lavel  8", "Lavel  9", "Lavel 10", "Junior", "Senior", "Benjamí", "Infantil"}));
}
