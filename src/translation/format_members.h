#pragma once
// The translation members: for each family of print formats, the ordered rows that rewrite its
// stored texts (format names, orientation words, page texts of the system formats and element
// labels) from one language into another. The rows are data (format_texts.tsv, compiled in);
// tables and columns are taken only from the fixed lists below.

#include "translation/text_recipe.h"

#include <QList>
#include <QString>
#include <QStringList>

namespace kta {

// The columns a translation writes.
enum class FormatColumn { Nom, PosicioPaper, Titol, Tipus };
QString columnName(FormatColumn column);

// The tables of the print-format database a translation may write: "Format" and "Cos" of every
// printout kind, the headers and the footers. Index into formatTableNames().
const QStringList& formatTableNames();

// One row of a member: a recipe on one column (or on Titol then Tipus), on every format or on
// the system formats only (number below 10).
struct TranslationRow {
    int table = -1;                     // index into formatTableNames()
    QList<FormatColumn> columns;        // one, or Titol then Tipus
    bool systemOnly = false;
    TextRecipe recipe;
    QString english;                    // the text the row gives in English, where it is known
};

struct TranslationMember {
    QString name;
    QList<TranslationRow> rows;         // groups and generated labels already laid out
};

// The members in the order the driver runs them; a member without rows has an empty list.
const QList<TranslationMember>& translationMembers();
// The member names in the driver's order.
const QStringList& memberOrder();
// The member named, or nullptr.
const TranslationMember* translationMember(const QString& name);

// The 114 recipes of the seats of the four judges panels: for each apparatus (vault, bars,
// beam, floor) and seat (9, or 11 on floor), its judge's name, team and federation.
QList<TextRecipe> judgeSeatRecipes();

// One update: where `column` of `table` equals oldText (without regard to letter case), and,
// when systemOnly, the format's number is below 10, the text becomes newText.
struct FormatStatement {
    int table = -1;
    FormatColumn column = FormatColumn::Titol;
    bool systemOnly = false;
    QString newText;
    QString oldText;
};

// The statements of a member for a change from one language to another, in order.
QList<FormatStatement> memberStatements(const TranslationMember& member, int oldLanguage, int newLanguage);

// Reads members from the text of a rows file (the built-in one by default). Throws RecipeError
// for a row that names a table, column or group outside the fixed lists, or a bad recipe.
QList<TranslationMember> readTranslationRows(const QString& text);

} // namespace kta
