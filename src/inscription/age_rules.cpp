/*
 * Keeps one age rule per women's category in step with the category list, empties or drops rules
 * on request, and applies them to the gymnasts. Each operation that writes loads the rules through
 * readRules, looks them up by case-folded name in a RuleIndex, changes rows in memory, and writes
 * them before committing its transaction. The control joins these parts: a birth date becomes an
 * age, the age is tested against the gymnast's rule and then the next one, and the resulting
 * counts feed the report text.
 */
#include "inscription/age_rules.h"

#include "common/database.h"
#include "common/dates.h"
#include "common/row_table.h"
#include "common/texts.h"
#include "inscription/inscription_texts.h"
#include "masterlists/master_lists.h"

#include <QHash>

namespace kta {

namespace {

const QString Rules = QStringLiteral("CategoriaAuto");
// These are positions in the column list that readRules passes, so both must keep the same order.
enum RuleColumn { RCategoria1, RDe, RA, RCategoria2, RFem };

RowTable readRules(Database& general)
{
    return RowTable::read(general, Rules,
                          {QStringLiteral("Categoria1"), QStringLiteral("De"), QStringLiteral("A"),
                           QStringLiteral("Categoria2"), QStringLiteral("Fem")},
                          {QStringLiteral("Fem <> 0"), {}}, QStringLiteral("\"Categoria1\" COLLATE UNOCASE"));
}

// Rules by their category, compared without regard to case, as the names are looked up.
struct RuleIndex {
    // The index holds row numbers, so it serves only the table it was built from, and rows
    // appended later are not in it.
    explicit RuleIndex(const RowTable& rules)
    {
        // Inserting into a QHash replaces an earlier entry, so walking backwards lets the first
        // row win when names differ only by case: with rows 2 and 5 alike, 5 goes in first and 2
        // replaces it.
        for (int r = rules.size() - 1; r >= 0; --r)
            rows.insert(rules.text(r, RCategoria1).toCaseFolded(), r);
    }
    int find(const QString& category) const { return rows.value(category.toCaseFolded(), -1); }
    QHash<QString, int> rows;
};

// Both limits are included: a rule from 8 to 9 fits ages 8 and 9 but not 10. With either limit
// null, no age fits.
bool fits(const RowTable& rules, int rule, int age)
{
    if (rules.isNull(rule, RDe) || rules.isNull(rule, RA))
        return false;
    return rules.value(rule, RDe).toInt() <= age && age <= rules.value(rule, RA).toInt();
}

} // namespace

QString categoryFieldName(CategoryField field)
{
    return field == CategoryField::Second ? QStringLiteral("Categoria2") : QStringLiteral("Categoria");
}

QStringList ruleCategories(Database& general, const QString& noneEntry)
{
    QStringList out;
    const SqlCondition noNone = noValueRowLeftOut(QStringLiteral("Categoria"), noneEntry);
    for (const Row& r : general.select(QStringLiteral("SELECT Categoria FROM Categoria WHERE Grup = 0 AND Fem <> 0 AND "
                                                      "Categoria IS NOT NULL AND ") +
                                           noNone.sql + QStringLiteral(" ORDER BY Categoria COLLATE UNOCASE"),
                                       noNone.values))
        out << r[0].toString();
    return out;
}

void syncAgeRules(Database& general, const QString& noneEntry)
{
    const QStringList categories = ruleCategories(general, noneEntry);
    Transaction t(general);
    RowTable rules = readRules(general);
    const RuleIndex index(rules);
    QList<int> gone;
    QSet<QString> wanted;
    for (const QString& c : categories)
        wanted.insert(c.toCaseFolded());
    for (int r = 0; r < rules.size(); ++r)
        if (!wanted.contains(rules.text(r, RCategoria1).toCaseFolded()))
            gone << r;
    for (const QString& c : categories) {
        if (index.find(c) >= 0)
            continue;
        const int r = rules.append();
        rules.set(r, RCategoria1, c);
        // readRules only reads rows with Fem set, so without this the new rule would not be found
        // at the next sync and would be added again.
        rules.set(r, RFem, 1);
    }
    rules.deleteStored(general, gone);
    rules.save(general);
    t.commit();
}

void clearAgeRules(Database& general, const QStringList& categories, const QString& noneEntry)
{
    QSet<QString> existing;
    for (const QString& c : ruleCategories(general, noneEntry))
        existing.insert(c.toCaseFolded());
    Transaction t(general);
    RowTable rules = readRules(general);
    const RuleIndex index(rules);
    QList<int> gone;
    for (const QString& c : categories) {
        const int r = index.find(c);
        if (r < 0)
            continue;
        // A rule whose category is no longer listed is removed whole; emptying it would leave a
        // row for a category that is gone.
        if (!existing.contains(c.toCaseFolded())) {
            gone << r;
            continue;
        }
        rules.set(r, RDe, QVariant());
        rules.set(r, RA, QVariant());
        rules.setEmpty(r, RCategoria2);
    }
    rules.save(general);
    rules.deleteStored(general, gone);
    t.commit();
}

RuleFill ruleFill(const QVariant& from, const QVariant& to, const QVariant& next)
{
    // Counts how many of the three values are filled: two ages without a next category give 2,
    // hence Partial.
    const int filled = (isNullValue(from) || from.toString().isEmpty() ? 0 : 1) +
                       (isNullValue(to) || to.toString().isEmpty() ? 0 : 1) +
                       (isNullValue(next) || next.toString().isEmpty() ? 0 : 1);
    return filled == 0 ? RuleFill::Empty : filled == 3 ? RuleFill::Complete : RuleFill::Partial;
}

std::optional<QDate> birthDateOf(const QString& text) { return dateOfText(text); }

std::optional<int> ageInYear(const QString& birthDate, const QDate& today)
{
    const auto d = birthDateOf(birthDate);
    if (!d)
        return std::nullopt;
    // Only the years count: someone born on 31 December 2012 is already 12 on 1 January 2024.
    return today.year() - d->year();
}

int gymnastsMissingData(Database& general, CategoryField field)
{
    const QString f = Database::quoted(categoryFieldName(field));
    // Among the women's rows this is the exact complement of the filter in runAgeControl, and a
    // gymnast lacking both values counts once.
    return general
        .scalar(QStringLiteral("SELECT count(*) FROM Gimnasta WHERE Fem <> 0 AND (") + f +
                QStringLiteral(" IS NULL OR Dataneix IS NULL)"))
        .toInt();
}

ControlResult runAgeControl(Database& general, CategoryField field, const QDate& today)
{
    ControlResult out;
    const QString f = categoryFieldName(field);
    Transaction t(general);
    const RowTable rules = readRules(general);
    const RuleIndex index(rules);
    RowTable gymnasts = RowTable::read(
        general, QStringLiteral("Gimnasta"), {f, QStringLiteral("Dataneix")},
        {Database::quoted(f) + QStringLiteral(" IS NOT NULL AND Dataneix IS NOT NULL AND Fem <> 0"), {}});
    for (int g = 0; g < gymnasts.size(); ++g) {
        const int rule = index.find(gymnasts.text(g, 0));
        if (rule < 0)
            continue; // a category without a rule is not checked
        const std::optional<int> age = ageInYear(gymnasts.text(g, 1), today);
        if (!age)
            continue; // no date to read an age from
        // A rule without a next category (also one cleared) leaves its gymnasts as they are.
        if (rules.text(rule, RCategoria2).isEmpty() || fits(rules, rule, *age)) {
            ++out.unchanged;
            continue;
        }
        // Only one step is tried. If the rule for 8 to 9 leads to one for 10 to 11, a gymnast of
        // 10 moves, while one of 12 is marked even if a later category would fit. A next category
        // that has no rule of its own also ends in marking.
        const int next = index.find(rules.text(rule, RCategoria2));
        if (next >= 0 && fits(rules, next, *age)) {
            // The name is taken from the next rule's own row, so the gymnast gets that spelling
            // even where Categoria2 differs in case.
            gymnasts.set(g, 0, rules.text(next, RCategoria1));
            ++out.moved;
        } else {
            out.marked << gymnasts.key(g);
        }
    }
    // The moves exist only in memory until here, so an error during the loop leaves the stored
    // gymnasts untouched.
    gymnasts.save(general);
    t.commit();
    return out;
}

QString controlReport(const ControlResult& result)
{
    QString text = Texts::get(ins::Modified) + QStringLiteral(" : ") + QString::number(result.moved) +
                   QLatin1Char(' ') + Texts::get(ins::Categories).toLower() + QStringLiteral(".\t\n") +
                   Texts::get(ins::NotModified) + QStringLiteral(" : ") + QString::number(result.unchanged) +
                   QLatin1Char('.');
    // The question is added only when some gymnasts were marked; otherwise the report ends after
    // the two counts.
    if (!result.marked.isEmpty())
        text += QStringLiteral("\t\n") + Texts::get(ins::IFound) + QLatin1Char(' ') +
                QString::number(result.marked.size()) + QLatin1Char(' ') + Texts::get(ins::AgeDoesNotFit) +
                QStringLiteral(" ?.");
    return text;
}

} // namespace kta
