/*
 * Reads a recipe text into a tree of nodes and evaluates that tree for a given language. Parser
 * works by recursive descent: recipe calls join, join calls piece, and piece calls join again for
 * the arguments of a function. evaluate walks the finished tree and takes resource texts from
 * Texts::get, while collectNumbers walks it to list their numbers. The nodes are const and shared,
 * so copies of a TextRecipe use one tree.
 */
#include "translation/text_recipe.h"

#include "common/texts.h"

#include <array>
#include <vector>

namespace kta {

// The kind decides which fields count: literal for Literal, number for Text, parts for joined
// pieces or a function's arguments, and count with measured for Left and Mid alone. A default node
// is an empty literal, so a default TextRecipe evaluates to an empty text.
struct TextRecipe::Node {
    enum class Kind { Literal, Text, Join, Upper, Lower, Sentence, Same, AfterDot, Left, Mid, ByLanguage };
    Kind kind = Kind::Literal;
    QString literal;
    int number = 0;
    std::vector<std::shared_ptr<const Node>> parts;
    // A count: `count` plus, when `measured` is set, the length of that recipe's text.
    int count = 0;
    std::shared_ptr<const Node> measured;
};

namespace {

using Node = TextRecipe::Node;
using NodePtr = std::shared_ptr<const Node>;

class Parser {
public:
    explicit Parser(const QString& text) : s_(text) {}

    NodePtr recipe()
    {
        NodePtr r = join();
        skipBlanks();
        // Without this check a valid start followed by stray signs would be accepted and the rest
        // dropped.
        if (pos_ != s_.size())
            fail("unexpected text");
        return r;
    }

private:
    [[noreturn]] void fail(const char* what) const
    {
        // The recipe goes in last, so a percent mark inside it is not taken for a placeholder.
        throw RecipeError(QStringLiteral("%1 at %2 in: %3").arg(QLatin1String(what)).arg(pos_).arg(s_).toStdString());
    }

    void skipBlanks()
    {
        while (pos_ < s_.size() && s_[pos_] == QLatin1Char(' '))
            ++pos_;
    }

    bool take(QChar c)
    {
        skipBlanks();
        if (pos_ < s_.size() && s_[pos_] == c) {
            ++pos_;
            return true;
        }
        return false;
    }

    void expect(QChar c)
    {
        if (!take(c))
            fail("missing sign");
    }

    NodePtr join()
    {
        auto n = std::make_shared<Node>();
        n->kind = Node::Kind::Join;
        n->parts.push_back(piece());
        while (take(QLatin1Char('&')) || take(QLatin1Char('+')))
            n->parts.push_back(piece());
        if (n->parts.size() == 1)
            return n->parts.front();
        return n;
    }

    int number()
    {
        skipBlanks();
        const qsizetype start = pos_;
        while (pos_ < s_.size() && s_[pos_].isDigit())
            ++pos_;
        if (pos_ == start)
            fail("missing number");
        return s_.mid(start, pos_ - start).toInt();
    }

    QString name()
    {
        skipBlanks();
        const qsizetype start = pos_;
        while (pos_ < s_.size() && (s_[pos_].isLetter() || s_[pos_] == QLatin1Char('-')))
            ++pos_;
        return s_.mid(start, pos_ - start);
    }

    // A count: a number, or Len(x) with an optional "- number".
    void count(Node& into)
    {
        skipBlanks();
        // Len(text 0749) - 2 stores the inner recipe in measured and -2 in count; the length
        // itself is known only once a language is chosen. No blank may stand between Len and its
        // bracket.
        if (s_.mid(pos_, 4) == QLatin1String("Len(")) {
            pos_ += 4;
            into.measured = join();
            expect(QLatin1Char(')'));
            if (take(QLatin1Char('-')))
                into.count = -number();
            return;
        }
        into.count = number();
    }

    NodePtr piece()
    {
        skipBlanks();
        if (pos_ >= s_.size())
            fail("missing piece");
        auto n = std::make_shared<Node>();
        if (s_[pos_] == QLatin1Char('"')) {
            // The next double quote ends the literal; there is no escape, so a literal cannot
            // contain one.
            const qsizetype end = s_.indexOf(QLatin1Char('"'), pos_ + 1);
            if (end < 0)
                fail("unclosed literal");
            n->kind = Node::Kind::Literal;
            n->literal = s_.mid(pos_ + 1, end - pos_ - 1);
            pos_ = end + 1;
            return n;
        }
        // "T0658" or "text 0658"
        if (s_[pos_] == QLatin1Char('T') && pos_ + 4 < s_.size() && s_[pos_ + 1].isDigit()) {
            // This form is tried before name(), which would read the T alone and then miss its
            // bracket. The condition asks for at least four characters after the T, so T65 at the
            // end of a recipe is refused.
            ++pos_;
            n->kind = Node::Kind::Text;
            n->number = number();
            return n;
        }
        const QString word = name();
        if (word == QLatin1String("text")) {
            n->kind = Node::Kind::Text;
            n->number = number();
            return n;
        }
        expect(QLatin1Char('('));
        if (word == QLatin1String("UCase") || word == QLatin1String("upper"))
            n->kind = Node::Kind::Upper;
        else if (word == QLatin1String("LCase") || word == QLatin1String("lower"))
            n->kind = Node::Kind::Lower;
        else if (word == QLatin1String("sentence"))
            n->kind = Node::Kind::Sentence;
        else if (word == QLatin1String("Esc"))
            n->kind = Node::Kind::Same;
        else if (word == QLatin1String("after-dot"))
            n->kind = Node::Kind::AfterDot;
        else if (word == QLatin1String("Left") || word == QLatin1String("left"))
            n->kind = Node::Kind::Left;
        else if (word == QLatin1String("Mid"))
            n->kind = Node::Kind::Mid;
        else if (word == QLatin1String("ByLanguage"))
            n->kind = Node::Kind::ByLanguage;
        else
            fail("unknown function");

        n->parts.push_back(join());
        if (n->kind == Node::Kind::Left || n->kind == Node::Kind::Mid) {
            expect(QLatin1Char(','));
            count(*n);
        } else if (n->kind == Node::Kind::ByLanguage) {
            // Counting starts at 2 because the first alternative was read above. Each language
            // needs its own, so a shorter or longer list fails to parse.
            for (int language = 2; language <= Texts::Languages; ++language) {
                expect(QLatin1Char(';'));
                n->parts.push_back(join());
            }
        }
        expect(QLatin1Char(')'));
        return n;
    }

    QString s_;
    qsizetype pos_ = 0;
};

QString evaluate(const Node& n, int language);

qsizetype countOf(const Node& n, int language)
{
    // Measured in the language being evaluated, so the cut follows the length of the text there.
    // The sum can be negative; Left and Mid raise it to 0.
    qsizetype c = n.count;
    if (n.measured)
        c += evaluate(*n.measured, language).size();
    return c;
}

QString evaluate(const Node& n, int language)
{
    switch (n.kind) {
    case Node::Kind::Literal:
        return n.literal;
    case Node::Kind::Text:
        return Texts::get(n.number, language);
    case Node::Kind::Join: {
        QString out;
        for (const NodePtr& p : n.parts)
            out += evaluate(*p, language);
        return out;
    }
    case Node::Kind::Upper:
        return evaluate(*n.parts[0], language).toUpper();
    case Node::Kind::Lower:
        return evaluate(*n.parts[0], language).toLower();
    case Node::Kind::Sentence: {
        const QString x = evaluate(*n.parts[0], language);
        // FLOOR gives Floor, but floor stays floor.
        return x.left(1) + x.mid(1).toLower();
    }
    case Node::Kind::Same:
        return evaluate(*n.parts[0], language);
    case Node::Kind::AfterDot: {
        const QString x = evaluate(*n.parts[0], language);
        const qsizetype dot = x.indexOf(QLatin1Char('.'));
        return dot < 0 ? x : x.mid(dot + 1);
    }
    case Node::Kind::Left:
        // QString::left returns the whole string for a negative length, so without the lower bound
        // a one-character text cut to Len - 2 would come back whole instead of empty.
        return evaluate(*n.parts[0], language).left(std::max<qsizetype>(0, countOf(n, language)));
    case Node::Kind::Mid:
        // The count starts from 1 and QString::mid from 0, so Mid of Floor with 2 gives loor.
        return evaluate(*n.parts[0], language).mid(std::max<qsizetype>(0, countOf(n, language) - 1));
    case Node::Kind::ByLanguage:
        if (language < 1 || language > static_cast<int>(n.parts.size()))
            return {};
        return evaluate(*n.parts[static_cast<size_t>(language - 1)], language);
    }
    return {};
}

void collectNumbers(const Node& n, QList<int>& out)
{
    if (n.kind == Node::Kind::Text && !out.contains(n.number))
        out << n.number;
    // Takes in every ByLanguage alternative, not just one language's, and below also the texts
    // that Len merely measures.
    for (const NodePtr& p : n.parts)
        collectNumbers(*p, out);
    if (n.measured)
        collectNumbers(*n.measured, out);
}

} // namespace

TextRecipe::TextRecipe() : root_(std::make_shared<Node>()) {}

TextRecipe::TextRecipe(std::shared_ptr<const Node> root) : root_(std::move(root)) {}

TextRecipe TextRecipe::parse(const QString& text) { return TextRecipe(Parser(text).recipe()); }

// The kta:: prefix is needed because the member's own name hides the free function.
QString TextRecipe::evaluate(int language) const { return kta::evaluate(*root_, language); }

QList<int> TextRecipe::textNumbers() const
{
    QList<int> out;
    collectNumbers(*root_, out);
    return out;
}

} // namespace kta
