#pragma once
// Competition names built by the name-format recipe: the ordered elements of table
// `FormatCognoms` of the master lists (given name, first and second surname in three letter
// cases, the whole list name, a blank and seven punctuation characters) applied to a person's
// given name `Nom` and surnames field `Cognom1`. Where the surnames field splits into first
// and second surname in more than one way, a chooser picks the split; the inscription stores
// the choice on the person's master row, the import asks every time.

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace kta {

class Database;

// The element codes of the recipe.
enum RecipeCode {
    WholeListName = 1,
    GivenCapitalised = 2,
    GivenLower = 3,
    GivenUpper = 4,
    FirstSurname = 5,
    FirstSurnameLower = 6,
    FirstSurnameUpper = 7,
    SecondSurname = 8,
    SecondSurnameLower = 9,
    SecondSurnameUpper = 10,
    Blank = 11,
    FirstLiteral = 12, // 12 to 18: "," ";" "-" "_" "(" ")" ":"
    LastLiteral = 18,
};

// One row of the recipe: its code and its label (for codes 12 to 18 the literal character).
struct RecipeElement {
    int code = 0;
    QString label;
};
using NameRecipe = QList<RecipeElement>;

// The code of a stored `Format` value: the numeric value of its first two characters.
int recipeCode(const QString& format);
// The label of a stored value: the text from its sixth character on.
QString recipeLabel(const QString& format);
// The literal character of codes 12 to 18; empty for the others.
QString recipeLiteral(int code);
// The value stored for an element picked in the current language: the code in two
// characters, " - " and the element's name (codes 1 to 11) or its character (12 to 18).
QString recipeFormat(int code, int language = 0);
// The element as stored, from its text.
RecipeElement recipeElement(const QString& format);

// The recipe of the master lists, in stored order; empty when the table cannot be read.
NameRecipe readRecipe(Database& general);

// What the builder knows of one person.
struct PersonName {
    QString listName;       // the list name (surnames, a comma and the given name)
    QString given;          // `Nom`
    QString surnames;       // `Cognom1`: both surnames in one field
    QString chosenFirst;    // `BuscarCognom`: a first surname chosen earlier
    QString chosenSecond;   // `BuscarCognom2`: a second surname chosen earlier
};

// Asked when the surnames field splits in several ways: first is true while the first
// surname is chosen. Returns one of the candidates.
using SurnameChooser = std::function<QString(bool first, const QStringList& candidates)>;

enum class RecipeMode {
    Inscription, // choices are taken from and handed back for the master row
    Import,      // a blank or a literal adds nothing to an empty name; choices are not kept
};

struct BuiltName {
    QString name;
    // A choice made now, to be stored on the master row (inscription only).
    std::optional<QString> newFirstChoice;
    std::optional<QString> newSecondChoice;
};

// The candidates of an ambiguous surnames field (two or more blanks between words): the
// field cut before each blank, shortest first, for the first surname; the text after each
// blank, longest first, for the second. At most 101 each; empty when not ambiguous.
QStringList firstSurnameCandidates(const QString& surnames);
QStringList secondSurnameCandidates(const QString& surnames);

// Applies the recipe. An empty recipe, or one whose first element is the whole list name,
// gives the list name. Surnames are split at their blanks: one word is both surnames, given
// once (to the first surname element met; the other adds nothing, nor the blanks before it);
// two words are first and second; more words ask the chooser (unless an earlier choice still
// is a candidate), and the rest of the field is the other surname.
BuiltName buildName(const NameRecipe& recipe, const PersonName& person, const SurnameChooser& choose,
                    RecipeMode mode = RecipeMode::Inscription);

// A name as the inscription stores it: the built name, or the first 60 characters of the list
// name when the built one is longer than 60 characters or empty.
QString storedCompetitionName(const QString& built, const QString& listName);

} // namespace kta
