#include "common/texts.h"
#include "translation/format_members.h"
#include "translation/text_recipe.h"

#include <gtest/gtest.h>

using namespace kta;

// Both notations, with the case changes, cuts and per-language forms the rows use.
TEST(TextRecipeTest, BuildsTheTextOfEachLanguage)
{
    struct Case {
        const char* recipe;
        int language;
        const char* expected;
    };
    const Case cases[] = {
        {"UCase(text 0109) & \" \" & UCase(text 0063)", 1, "IMATGE COMPETICIÓ"},
        {"upper(T0109) + \" \" + upper(T0063)", 4, "IMAGEM COMPETIÇÃO"},
        {"T0658 + T0384 + \" \" + T0376 + \" \" + lower(T0130) + \" (\" + T0764 + \")\"", 3,
         "Format QUORIX: Listing of gymnasts (Complete)"},
        {"text 0658 & text 0384 & \" \" & text 0376 & \" \" & LCase(text 0130)", 3, "Format QUORIX: Listing of gymnasts"},
        {"Left(UCase(text 0227), Len(text 0227) - 3)", 1, "Nº GIMNASTES"},
        {"Left(text 0232, 1) & LCase(Mid(text 0232, 2))", 2, "Nombre de la gimnasta"},
        {"sentence(T0232)", 3, "Name of gymnast"},
        {"after-dot(T0394)", 3, "Warm-up"},
        {"after-dot(T0394)", 2, "Calentamiento"},
        {"after-dot(\"no dot\")", 1, "no dot"},
        {"left(T0474, 3) + \".\"", 4, "Pen."},
        {"Left(\"ab\", 5)", 1, "ab"},
        {"Esc(text 0663)", 1, "TEXT DEFINIT PER L'USUARI"},
        {"Esc(text 0383 & ByLanguage(\"\"; \" \"; \" \"; \" \") & LCase(text 0270))", 1, "d'entrenadors"},
        {"Esc(text 0383 & ByLanguage(\"\"; \" \"; \" \"; \" \") & LCase(text 0270))", 2, "de entrenadores"},
        {"T0680", 3, "Current Dates "},
        {"upper(T0757) + \":\"", 3, "COMPETITION SCHEDULE :"},
        {"\"1ª \" + T0093", 3, "1ª Category"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TextRecipe::parse(QString::fromUtf8(c.recipe)).evaluate(c.language), QString::fromUtf8(c.expected))
            << c.recipe << " in " << c.language;
}

TEST(TextRecipeTest, RefusesWhatIsNoRecipe)
{
    for (const char* bad : {"UCase(text 0109", "Foo(text 0109)", "\"unclosed", "text 0109 &", "text", "Left(text 0232)",
                            "ByLanguage(\"a\"; \"b\")", "text 0109 text 0063"})
        EXPECT_THROW(TextRecipe::parse(QString::fromUtf8(bad)), RecipeError) << bad;
}

TEST(TextRecipeTest, JudgeSeatLabels)
{
    const QList<TextRecipe> seats = judgeSeatRecipes();
    ASSERT_EQ(seats.size(), 114);
    EXPECT_EQ(seats.first().evaluate(1), "[SALT] : Nom de la Jutgessa Experta nº - 1");
    EXPECT_EQ(seats.first().evaluate(3), "[VAULT] : Name of Expert Judge nª - 1");
    EXPECT_EQ(seats.last().evaluate(1), "[TERRA] : Federació de la Jutgessa de Línia nº - 2");
    // Vault's ninth seat: the line judge without its number sign, the blank kept.
    EXPECT_EQ(seats[24].evaluate(1), "[SALT] : Nom de la Jutgessa de Línia ");
    // Seats 3 to 8 count the judges from 1; bars' ninth seat is the time judge.
    EXPECT_EQ(seats[6].evaluate(2), "[SALTO] : Nombre de la Juez nº - 1");
    EXPECT_EQ(seats[27 + 24].evaluate(1), "[PARAL-LELES] : Nom de la Jutgessa Cronòmetre");
    QStringList english;
    for (const TextRecipe& r : seats)
        english << r.evaluate(3);
    EXPECT_EQ(english.removeDuplicates(), 0);
}

// Every resource text a row reads exists in the four languages, in composed form.
TEST(TextRecipeTest, EveryTextTheRowsReadExists)
{
    int rows = 0;
    for (const TranslationMember& m : translationMembers())
        for (const TranslationRow& r : m.rows) {
            ++rows;
            for (int number : r.recipe.textNumbers())
                for (int language = 1; language <= Texts::Languages; ++language) {
                    EXPECT_TRUE(Texts::has(number, language)) << number << " in " << language;
                    // Composed as the stored formats are, or an accented letter would never match.
                    const QString text = Texts::get(number, language);
                    EXPECT_EQ(text.normalized(QString::NormalizationForm_C), text) << number << " in " << language;
                }
        }
    EXPECT_GT(rows, 0);
}
