#include "inscription/name_recipe.h"

#include "app/preferences_logic.h"
#include "common/database.h"
#include "common/row_table.h"
#include "common/score.h"
#include "common/texts.h"

#include <QDebug>

namespace kta {

namespace {

constexpr int MaxCandidates = 101;

// The words of a surnames field, blanks at both ends and runs of blanks taken away.
QStringList wordsOf(const QString& surnames)
{
    return surnames.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
}

QString capitalised(const QString& given)
{
    if (!given.contains(QLatin1Char(' ')))
        return given.left(1).toUpper() + given.mid(1).toLower();
    QString out;
    out.reserve(given.size());
    bool wordStart = true;
    for (const QChar c : given) {
        if (c == QLatin1Char(' ')) {
            out += c;
            wordStart = true;
        } else {
            out += wordStart ? c.toUpper() : c.toLower();
            wordStart = false;
        }
    }
    return out;
}

// The first and second surname of one person, found once per name: the element met first
// decides the split, and the other surname is the rest of the field. A field of one word is
// both surnames, given once: to the first surname element met, or to the second when the recipe
// has no first one before it; the other then adds nothing.
class SurnameSplit {
public:
    SurnameSplit(const PersonName& person, const SurnameChooser& choose, RecipeMode mode, BuiltName& out)
        : words_(wordsOf(person.surnames)), person_(person), choose_(choose), mode_(mode), out_(out)
    {
    }

    QString first()
    {
        if (!done_)
            resolve(true);
        return givenToTheOther(true) ? QString() : first_;
    }
    QString second()
    {
        if (!done_)
            resolve(false);
        return givenToTheOther(false) ? QString() : second_;
    }

private:
    QString pick(bool firstSurname, const QStringList& candidates, const QString& stored)
    {
        if (mode_ == RecipeMode::Inscription && candidates.contains(stored))
            return stored;
        QString chosen = choose_ ? choose_(firstSurname, candidates) : QString();
        if (!candidates.contains(chosen))
            chosen = candidates.value(0);
        if (mode_ == RecipeMode::Inscription) {
            if (firstSurname)
                out_.newFirstChoice = chosen;
            else
                out_.newSecondChoice = chosen;
        }
        return chosen;
    }

    // True when a one-word field asked for as the first (or second) surname went to the other.
    bool givenToTheOther(bool first)
    {
        if (words_.size() != 1)
            return false;
        if (!givenTo_)
            givenTo_ = first ? 1 : 2;
        return givenTo_ != (first ? 1 : 2);
    }

    void resolve(bool fromFirst)
    {
        done_ = true;
        const QString whole = words_.join(QLatin1Char(' '));
        if (words_.size() == 1) {
            first_ = second_ = whole;
            return;
        }
        if (words_.size() <= 2) {
            first_ = words_.value(0);
            second_ = words_.value(1);
            return;
        }
        if (fromFirst) {
            first_ = pick(true, firstSurnameCandidates(whole), person_.chosenFirst);
            second_ = whole.mid(first_.size()).trimmed();
        } else {
            second_ = pick(false, secondSurnameCandidates(whole), person_.chosenSecond);
            first_ = whole.left(whole.size() - second_.size()).trimmed();
        }
    }

    QStringList words_;
    const PersonName& person_;
    const SurnameChooser& choose_;
    RecipeMode mode_;
    BuiltName& out_;
    bool done_ = false;
    int givenTo_ = 0; // a one-word field: 1 given as the first surname, 2 as the second
    QString first_;
    QString second_;
};

// Appends a surname, with one blank before it when the name has text and does not end in one.
// A surname that adds nothing (none stored, or a one-word field already given) takes back the
// blanks the recipe put before it, so that no name ends in a blank for want of a surname.
void appendSurname(QString& name, const QString& surname)
{
    if (surname.isEmpty()) {
        while (name.endsWith(QLatin1Char(' ')))
            name.chop(1);
        return;
    }
    if (!name.isEmpty() && !name.endsWith(QLatin1Char(' ')))
        name += QLatin1Char(' ');
    name += surname;
}

} // namespace

int recipeCode(const QString& format) { return valWhole<int>(format.left(2)); }

QString recipeLabel(const QString& format) { return format.mid(5); }

QString recipeLiteral(int code)
{
    static const QString literals = QStringLiteral(",;-_():");
    if (code < FirstLiteral || code > LastLiteral)
        return {};
    return literals.mid(code - FirstLiteral, 1);
}

QString recipeFormat(int code, int language)
{
    if (code >= FirstLiteral && code <= LastLiteral)
        return QStringLiteral("%1 - ").arg(code, 2) + recipeLiteral(code);
    return relabelNameFormat(QStringLiteral("%1").arg(code, 2), language ? language : Texts::language())
        .value_or(QString());
}

RecipeElement recipeElement(const QString& format) { return {recipeCode(format), recipeLabel(format)}; }

NameRecipe readRecipe(Database& general)
{
    NameRecipe recipe;
    try {
        const RowTable rows = RowTable::read(general, QStringLiteral("FormatCognoms"), {QStringLiteral("Format")});
        for (int i = 0; i < rows.size(); ++i)
            recipe.append(recipeElement(rows.text(i, 0)));
    } catch (const DbError& e) {
        qWarning() << "Name-format recipe not read:" << e.message();
    }
    return recipe;
}

QStringList firstSurnameCandidates(const QString& surnames)
{
    const QStringList words = wordsOf(surnames);
    QStringList out;
    if (words.size() < 3)
        return out;
    for (int i = 1; i < words.size() && out.size() < MaxCandidates; ++i)
        out.append(words.mid(0, i).join(QLatin1Char(' ')));
    return out;
}

QStringList secondSurnameCandidates(const QString& surnames)
{
    const QStringList words = wordsOf(surnames);
    QStringList out;
    if (words.size() < 3)
        return out;
    for (int i = 1; i < words.size() && out.size() < MaxCandidates; ++i)
        out.append(words.mid(i).join(QLatin1Char(' ')));
    return out;
}

BuiltName buildName(const NameRecipe& recipe, const PersonName& person, const SurnameChooser& choose,
                    RecipeMode mode)
{
    BuiltName out;
    if (recipe.isEmpty() || recipe.first().code == WholeListName) {
        out.name = person.listName;
        return out;
    }
    SurnameSplit split(person, choose, mode, out);
    QString& name = out.name;
    const bool importing = mode == RecipeMode::Import;
    for (const RecipeElement& e : recipe) {
        switch (e.code) {
        case WholeListName:
            name += person.listName;
            break;
        case GivenCapitalised:
            name += capitalised(person.given);
            break;
        case GivenLower:
            name += person.given.toLower();
            break;
        case GivenUpper:
            name += person.given.toUpper();
            break;
        case FirstSurname:
            appendSurname(name, split.first());
            break;
        case FirstSurnameLower:
            appendSurname(name, split.first().toLower());
            break;
        case FirstSurnameUpper:
            appendSurname(name, split.first().toUpper());
            break;
        case SecondSurname:
            appendSurname(name, split.second());
            break;
        case SecondSurnameLower:
            appendSurname(name, split.second().toLower());
            break;
        case SecondSurnameUpper:
            appendSurname(name, split.second().toUpper());
            break;
        case Blank:
            if (!(importing && name.isEmpty()))
                name += QLatin1Char(' ');
            break;
        default:
            if (e.code < FirstLiteral || e.code > LastLiteral)
                break; // not an element of the recipe
            if (importing && name.isEmpty())
                break;
            name = name.trimmed();
            name += e.label.isEmpty() ? recipeLiteral(e.code) : e.label;
            break;
        }
    }
    return out;
}

QString storedCompetitionName(const QString& built, const QString& listName)
{
    constexpr int MaxLength = 60;
    if (built.isEmpty() || built.size() > MaxLength)
        return listName.left(MaxLength);
    return built;
}

} // namespace kta
