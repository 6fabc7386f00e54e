// Competition names built by the name-format recipe, as a table of recipes and people.
#include "inscription/name_recipe.h"

#include "common/texts.h"

#include <gtest/gtest.h>
#include <ostream>

using namespace kta;

// Checks how a recipe, a list of integer codes, turns a person's given name and surnames into the
// name used in a competition. recipeOf pairs the codes with their literals, and buildName walks
// them, calling back into the test when the surnames can be split in more than one way. The answer
// comes back in BuiltName, and the caller has to copy it into PersonName for the next call to
// reuse it. The later tests cover the candidate lists, the stored text of a recipe element and the
// cut to 60 characters. PrintTo sits in QString's own global namespace so that GoogleTest finds it
// and prints readable text on a failure.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace {

NameRecipe recipeOf(std::initializer_list<int> codes)
{
    NameRecipe r;
    for (int c : codes)
        r.append({c, recipeLiteral(c)});
    return r;
}

// The recipe member does not own its codes. Their backing array lives as long as the cases table
// because the table is brace-initialised in place; a Case copied out of the test would point at a
// dead array. The mode comes last so that rows for an inscription can leave it out.
struct Case {
    const char* what;
    std::initializer_list<int> recipe;
    const char* given;
    const char* surnames;
    const char* expected;
    RecipeMode mode = RecipeMode::Inscription;
};

} // namespace

TEST(NameRecipeTest, RecipesBuildTheExpectedNames)
{
    // As the rows show, 2 is the given name, 5, 6 and 7 the first surname as stored, lower and
    // upper, 8, 9 and 10 the second likewise, 11 a blank and 12 a comma. So {7, 12, 11, 2} gives
    // PUIG, then the comma, the blank and Anna Maria. Words that meet without code 11 still get a
    // blank, as in {2, 7, 10}. A one-word surname is used once: {10, 12, 11, 7} spends PUIG on
    // code 10, code 7 adds nothing, and the blank waiting for it goes too, leaving "PUIG,".
    const Case cases[] = {
        {"surname, comma, blank, name", {7, 12, 11, 2}, "anna maria", "PUIG FERRER", "PUIG, Anna Maria"},
        {"name and both surnames", {2, 7, 10}, "ANNA", "PUIG FERRER", "Anna PUIG FERRER"},
        {"one-word surname, upper", {7, 10}, "Anna", "PUIG", "PUIG"},
        {"one-word surname as stored", {5, 8}, "Anna", "Puig", "Puig"},
        {"one-word surname, lower", {6, 9}, "Anna", "PUIG", "puig"},
        {"one-word surname never repeats", {2, 5, 8}, "Anna", "PUIG", "Anna PUIG"},
        {"one-word surname after a blank", {2, 11, 5, 8}, "Anna", "PUIG", "Anna PUIG"},
        {"one-word surname as the second surname alone", {2, 11, 10}, "Marta", "SOLER", "Marta SOLER"},
        {"one-word surname as the second, lower case", {9, 12, 11, 2}, "Marta", "SOLER", "soler, Marta"},
        {"two-word surnames, the second alone", {2, 11, 10}, "Berta", "ROCA VIDAL", "Berta VIDAL"},
        {"one-word surname, no blank left for the second", {2, 11, 7, 11, 10}, "Anna", "PUIG", "Anna PUIG"},
        {"one-word surname, second then first", {10, 12, 11, 7}, "Anna", "PUIG", "PUIG,"},
        {"no surnames, no blank left for them", {2, 11, 7}, "Anna", "", "Anna"},
        {"import: one-word surname as the second surname", {2, 11, 10}, "Marta", "SOLER", "Marta SOLER",
         RecipeMode::Import},
        {"name as long as the surnames keeps the second surname", {2, 11, 7, 10}, "Joanaa", "PUIG FERRER",
         "Joanaa PUIG FERRER"},
        {"second surname first", {10, 12, 11, 7}, "Anna", "PUIG FERRER", "FERRER, PUIG"},
        {"leading blank", {11, 2}, "Anna", "PUIG", " Anna"},
        {"comma after the name", {2, 12}, "Anna", "PUIG", "Anna,"},
        {"blank removed before the comma", {2, 11, 12}, "Anna", "PUIG", "Anna,"},
        {"brackets and colon", {7, 11, 16, 2, 17, 18}, "anna", "PUIG FERRER", "PUIG(Anna):"},
        {"blanks around the surnames", {7, 12, 11, 2}, "Anna", "  PUIG   FERRER ", "PUIG, Anna"},
        {"capitals of each word, blanks kept", {2}, "mARIA  dEL mar", "PUIG", "Maria  Del Mar"},
        {"a hyphen does not start a word", {2}, "anna-maria", "PUIG", "Anna-maria"},
        {"lower and upper given name", {3, 11, 4}, "Anna", "PUIG", "anna ANNA"},
        {"empty given name", {2, 11, 7}, "", "PUIG FERRER", " PUIG"},
        {"empty surnames", {7, 10, 12, 11, 2}, "Anna", "", ", Anna"},
        {"list name in the middle", {2, 11, 1}, "Anna", "PUIG", "Anna PUIG, Anna"},
        {"unknown code skipped", {2, 0, 19, 7}, "Anna", "PUIG", "Anna PUIG"},
        // Importing, a blank or a literal adds nothing to an empty name.
        {"import: leading blank dropped", {11, 2}, "Anna", "PUIG", "Anna", RecipeMode::Import},
        {"import: leading comma dropped", {12, 11, 2}, "Anna", "PUIG", "Anna", RecipeMode::Import},
        {"import: comma after the surname", {7, 12, 11, 2}, "Anna", "PUIG", "PUIG, Anna", RecipeMode::Import},
    };
    for (const Case& c : cases) {
        PersonName p;
        p.listName = QString::fromUtf8(c.surnames).trimmed() + QStringLiteral(", ") + QString::fromUtf8(c.given);
        p.given = QString::fromUtf8(c.given);
        // The surnames go in untrimmed, unlike in listName, so the row with blanks around them
        // tests the splitting done by the recipe itself.
        p.surnames = QString::fromUtf8(c.surnames);
        int asked = 0;
        const BuiltName b = buildName(recipeOf(c.recipe), p, [&](bool, const QStringList& candidates) {
            ++asked;
            return candidates.value(0);
        }, c.mode);
        EXPECT_EQ(b.name, QString::fromUtf8(c.expected)) << c.what;
        // No row has more than two surname words, so there is one way to split them and a question
        // here is a failure. Without a question there is no new choice to store either.
        EXPECT_EQ(asked, 0) << c.what;
        EXPECT_FALSE(b.newFirstChoice || b.newSecondChoice) << c.what;
    }
}

TEST(NameRecipeTest, EmptyRecipeOrLeadingListNameGivesTheListName)
{
    PersonName p{QStringLiteral("PUIG FERRER, Anna"), QStringLiteral("Anna"), QStringLiteral("PUIG FERRER"), {}, {}};
    // Code 1 in first place gives the whole name and the codes after it add nothing: {1, 2, 7}
    // yields the list name alone. Further on it is an ordinary element, as in the {2, 11, 1} row
    // of the table.
    for (const NameRecipe& r : {recipeOf({}), recipeOf({1}), recipeOf({1, 2, 7})})
        EXPECT_EQ(buildName(r, p, {}).name, QStringLiteral("PUIG FERRER, Anna"));
}

TEST(NameRecipeTest, ParticlesAskOnceAndTheChoiceIsReused)
{
    PersonName p{QStringLiteral("DE LA FUENTE GARCIA, Anna"), QStringLiteral("Anna"), QStringLiteral("DE LA FUENTE GARCIA"),
                 {}, {}};
    QStringList offered;
    bool askedFirst = false;
    const auto choose = [&](bool first, const QStringList& candidates) {
        // Both variables are overwritten on a call, so a later question about the second surname
        // would show as askedFirst being false.
        askedFirst = first;
        offered = candidates;
        return QStringLiteral("DE LA FUENTE");
    };
    // One answer settles both surnames: DE LA FUENTE is taken as the first, and the words left
    // over, GARCIA, serve code 10 without another question.
    BuiltName b = buildName(recipeOf({7, 10}), p, choose);
    EXPECT_TRUE(askedFirst);
    EXPECT_EQ(offered, (QStringList{QStringLiteral("DE"), QStringLiteral("DE LA"), QStringLiteral("DE LA FUENTE")}));
    EXPECT_EQ(b.name, QStringLiteral("DE LA FUENTE GARCIA"));
    ASSERT_TRUE(b.newFirstChoice);
    EXPECT_EQ(*b.newFirstChoice, QStringLiteral("DE LA FUENTE"));
    EXPECT_FALSE(b.newSecondChoice);

    // The stored choice is a candidate: nothing is asked.
    p.chosenFirst = QStringLiteral("DE LA FUENTE");
    offered.clear();
    b = buildName(recipeOf({2, 11, 7, 12, 11, 9}), p, choose);
    EXPECT_TRUE(offered.isEmpty());
    EXPECT_EQ(b.name, QStringLiteral("Anna DE LA FUENTE, garcia"));
    EXPECT_FALSE(b.newFirstChoice);

    // The surnames changed: the stored choice is no candidate any more and the question returns.
    p.surnames = QStringLiteral("DE LAS HERAS PONS");
    // The candidates are the leading words that leave at least one word behind: DE, DE LAS and DE
    // LAS HERAS. The stored DE LA FUENTE is not among them.
    b = buildName(recipeOf({7}), p, [&](bool, const QStringList& candidates) {
        offered = candidates;
        return QStringLiteral("DE LAS HERAS");
    });
    EXPECT_EQ(offered.size(), 3);
    EXPECT_EQ(b.name, QStringLiteral("DE LAS HERAS"));
}

TEST(NameRecipeTest, SecondSurnameChosenFirstLeavesTheRestAsFirstSurname)
{
    PersonName p{{}, QStringLiteral("Anna"), QStringLiteral("DE LA FUENTE GARCIA"), {}, {}};
    QStringList offered;
    const BuiltName b = buildName(recipeOf({10, 12, 11, 7}), p, [&](bool first, const QStringList& candidates) {
        EXPECT_FALSE(first);
        offered = candidates;
        return QStringLiteral("GARCIA");
    });
    // Here the candidates are the trailing words, longest first, and the full surname is left out
    // because the first surname needs a word. GARCIA chosen for code 10 leaves DE LA FUENTE for
    // code 7.
    EXPECT_EQ(offered, (QStringList{QStringLiteral("LA FUENTE GARCIA"), QStringLiteral("FUENTE GARCIA"),
                                    QStringLiteral("GARCIA")}));
    EXPECT_EQ(b.name, QStringLiteral("GARCIA, DE LA FUENTE"));
    ASSERT_TRUE(b.newSecondChoice);
    EXPECT_EQ(*b.newSecondChoice, QStringLiteral("GARCIA"));
}

TEST(NameRecipeTest, ImportAsksEveryTimeAndKeepsNoChoice)
{
    // DE LA is a valid candidate for these surnames, yet the import asks. The answer,
    // candidates.at(1), is DE LA as well, which leaves FUENTE GARCIA as the second surname. A
    // different split would join into the same name, so the count of questions is what proves the
    // rule.
    PersonName p{{}, QStringLiteral("Anna"), QStringLiteral("DE LA FUENTE GARCIA"), QStringLiteral("DE LA"), {}};
    int asked = 0;
    const BuiltName b = buildName(recipeOf({7, 10}), p, [&](bool, const QStringList& candidates) {
        ++asked;
        return candidates.at(1);
    }, RecipeMode::Import);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(b.name, QStringLiteral("DE LA FUENTE GARCIA"));
    EXPECT_FALSE(b.newFirstChoice || b.newSecondChoice);
}

TEST(NameRecipeTest, AnAnswerThatIsNoCandidateTakesTheFirst)
{
    PersonName p{{}, {}, QStringLiteral("A B C"), {}, {}};
    // The candidates are A and A B. The empty answer matches neither, so the first one is used.
    const BuiltName b = buildName(recipeOf({7}), p, [](bool, const QStringList&) { return QString(); });
    EXPECT_EQ(b.name, QStringLiteral("A"));
}

TEST(NameRecipeTest, CandidatesAreLimited)
{
    EXPECT_TRUE(firstSurnameCandidates(QStringLiteral("PUIG FERRER")).isEmpty());
    EXPECT_TRUE(secondSurnameCandidates(QStringLiteral(" PUIG ")).isEmpty());
    QStringList words;
    for (int i = 0; i < 150; ++i)
        words << QStringLiteral("W%1").arg(i);
    const QString many = words.join(QLatin1Char(' '));
    // 150 words could be split in 149 places, but the list stops at 101 entries. For the second
    // surname the longest endings are the ones kept, starting with the 149 words after W0.
    EXPECT_EQ(firstSurnameCandidates(many).size(), 101);
    EXPECT_EQ(secondSurnameCandidates(many).size(), 101);
    EXPECT_EQ(secondSurnameCandidates(many).first(), words.mid(1).join(QLatin1Char(' ')));
}

TEST(NameRecipeTest, StoredFormatsCarryCodeAndLabel)
{
    // The language is shared by the whole process, so it is put back to 1 at the end; tests that
    // run later would otherwise read other labels.
    Texts::setLanguage(3);
    EXPECT_EQ(recipeFormat(2), QStringLiteral(" 2 - Name"));
    EXPECT_EQ(recipeFormat(12), QStringLiteral("12 - ,"));
    EXPECT_EQ(recipeFormat(18), QStringLiteral("18 - :"));
    // The second argument picks the label's language for this call, whatever the current one is.
    EXPECT_EQ(recipeFormat(7, 1), QStringLiteral(" 7 - Primer Cognom Lletre majuscula"));
    const RecipeElement e = recipeElement(QStringLiteral("16 - ("));
    EXPECT_EQ(e.code, 16);
    EXPECT_EQ(e.label, QStringLiteral("("));
    // A label written in another language still works: only the code is read.
    EXPECT_EQ(recipeCode(QStringLiteral(" 2 - Nombre")), 2);
    Texts::setLanguage(1);
}

TEST(NameRecipeTest, LongOrEmptyNamesBecomeTheListNameCut)
{
    const QString listName = QString(70, QLatin1Char('A'));
    // 60 characters is the longest name kept as built. At 61 the built name is dropped whole and
    // the list name, cut to 60, takes its place.
    EXPECT_EQ(storedCompetitionName(QString(61, QLatin1Char('B')), listName), QString(60, QLatin1Char('A')));
    EXPECT_EQ(storedCompetitionName(QString(60, QLatin1Char('B')), listName), QString(60, QLatin1Char('B')));
    EXPECT_EQ(storedCompetitionName(QString(), QStringLiteral("PUIG, Anna")), QStringLiteral("PUIG, Anna"));
}
