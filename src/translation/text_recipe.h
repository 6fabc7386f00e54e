#pragma once
// A text recipe: how a stored text of the print formats is built from resource texts, so that
// the same recipe gives the text in every language. Two notations are read, and may be mixed:
//   text 0658 & UCase(text 0109) & " " & Left(text 0232, 1) & LCase(Mid(text 0232, 2))
//   T0658 + upper(T0109) + " " + sentence(T0232) + left(T0474, 3) + after-dot(T0394)
// Pieces: a resource text ("text NNNN" or "TNNNN"), a literal in double quotes, and the
// functions UCase/upper, LCase/lower, sentence (first character as it is, the rest in small
// letters), Left/left(x, n), Mid(x, n) (from the n-th character), after-dot (the part after the
// first "."), Esc (the text itself: values are bound, never quoted into a statement) and
// ByLanguage(a; b; c; d), one recipe for each language 1 to 4. A count n is a whole number or
// Len(x), optionally followed by "- n".

#include <QList>
#include <QString>
#include <memory>
#include <stdexcept>

namespace kta {

class RecipeError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

class TextRecipe {
public:
    TextRecipe();
    // Throws RecipeError for a text that is no recipe.
    static TextRecipe parse(const QString& text);

    // The text the recipe gives in a language (1 to 4), from the resource texts.
    QString evaluate(int language) const;
    // Every resource text number the recipe reads.
    QList<int> textNumbers() const;

    struct Node;

private:
    explicit TextRecipe(std::shared_ptr<const Node> root);
    std::shared_ptr<const Node> root_;
};

} // namespace kta
