#pragma once
// The age rules of the gymnast categories (table `CategoriaAuto` of the master lists) and the
// control that applies them: a gymnast whose age no longer fits her category passes to the
// next one, one step at a time; a gymnast that fits neither is set apart for correction. Only
// the women's rows are read and written.

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

namespace kta {

class Database;

// The gymnast field the control checks and changes: the first or the second category.
enum class CategoryField { First, Second };
QString categoryFieldName(CategoryField field); // "Categoria" or "Categoria2"

// The categories that carry a rule: women's, not groups, not the none entry; in name order.
QStringList ruleCategories(Database& general, const QString& noneEntry);

// Keeps one rule for each such category: adds the missing ones (empty) and removes those of
// categories that are gone, in one transaction. Throws DbError.
void syncAgeRules(Database& general, const QString& noneEntry);

// Clears the rules of these categories (ages and next category emptied), or removes the rule
// of a category that is gone, in one transaction. Throws DbError.
void clearAgeRules(Database& general, const QStringList& categories, const QString& noneEntry);

// A rule is stored complete (ages and next category) or empty, never in part.
enum class RuleFill { Empty, Complete, Partial };
RuleFill ruleFill(const QVariant& from, const QVariant& to, const QVariant& next);

// The birth date of a stored or typed text ("3/4/2012", "03/04/12", "2012-04-03"); nothing
// when it is no date.
std::optional<QDate> birthDateOf(const QString& text);
// The age a gymnast reaches in the year of today.
std::optional<int> ageInYear(const QString& birthDate, const QDate& today);

// Gymnasts without the category checked or without birth date (women's rows).
int gymnastsMissingData(Database& general, CategoryField field);

struct ControlResult {
    int moved = 0;
    int unchanged = 0;
    QList<qint64> marked; // the gymnasts whose age fits neither category: their keys
};

// The control: every women's gymnast with the category and a birth date is checked against the
// rule of her category. Moves are written in one transaction. Throws DbError (nothing moved).
ControlResult runAgeControl(Database& general, CategoryField field, const QDate& today);

// The report of a control ("S'han modificat : 3 categories." ...), with the question when some
// gymnasts were set apart.
QString controlReport(const ControlResult& result);

} // namespace kta
