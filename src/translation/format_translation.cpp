/*
 * Replaces old texts by new ones in the print-format tables. ModificarIdiomaFormats checks the
 * languages, translationStatements turns the members into one list, and runFormatStatements splits
 * that list by table, loads the needed columns, replays the statements on the rows in memory and
 * writes back the changed cells in one transaction. The replay gives the effect of running the
 * statements one after another while each table is read once.
 */
#include "translation/format_translation.h"

#include "common/database.h"
#include "common/score.h"
#include "common/texts.h"

#include <algorithm>
#include <map>
#include <vector>

namespace kta {

namespace {

// One stored row of a table, with the columns the statements on that table read.
struct StoredRow {
    QVariant key;            // IdAuto
    bool system = false;     // its format number is below 10
    // Parallel to the column list of the table being worked on, as is changed: entry i belongs to
    // columns[i].
    std::vector<QVariant> values;
    std::vector<bool> changed;
};

bool isSystemFormat(const QVariant& id)
{
    // A missing number is no system format.
    if (id.isNull())
        return false;
    return valOf(id.toString()) < 10;
}

} // namespace

TranslationOutcome runFormatStatements(Database& formats, const QList<FormatStatement>& statements)
{
    TranslationOutcome outcome;
    const QStringList& tables = formatTableNames();

    // The statements by table, each table's in their order; tables do not meet, so each one
    // is read once, rewritten in memory and written back by its key.
    std::map<int, std::vector<const FormatStatement*>> byTable;
    // Every index is checked before the transaction opens, so a bad one throws before any table is
    // read. The stored pointers lead into the caller's list, which must stay unchanged until the
    // return.
    for (const FormatStatement& s : statements) {
        if (s.table < 0 || s.table >= tables.size())
            throw DbError(DbErrorKind::Other, QStringLiteral("No print-format table %1").arg(s.table));
        byTable[s.table].push_back(&s);
    }

    Transaction transaction(formats);
    for (const auto& [tableIndex, tableStatements] : byTable) {
        const QString table = Database::quoted(tables[tableIndex]);
        std::vector<FormatColumn> columns;
        for (const FormatStatement* s : tableStatements)
            if (std::find(columns.begin(), columns.end(), s->column) == columns.end())
                columns.push_back(s->column);
        QStringList names;
        for (FormatColumn c : columns)
            names << Database::quoted(columnName(c));

        std::vector<StoredRow> rows;
        for (const Row& r : formats.select(QStringLiteral("SELECT \"IdAuto\", \"Id\", %1 FROM %2 ORDER BY \"IdAuto\"")
                                               .arg(names.join(QStringLiteral(", ")), table))) {
            StoredRow row;
            row.key = r[0];
            row.system = isSystemFormat(r[1]);
            // IdAuto and Id fill result positions 0 and 1, so column i is found at i + 2.
            for (int i = 0; i < static_cast<int>(columns.size()); ++i)
                row.values.push_back(r[i + 2]);
            row.changed.assign(columns.size(), false);
            rows.push_back(std::move(row));
        }

        // Order matters: with A to B followed by B to C on one column, a cell holding A ends as C
        // and counts as one changed cell. A statement skipped for its empty old text is still
        // counted as run.
        for (const FormatStatement* s : tableStatements) {
            ++outcome.statements;
            // An empty old text would take every empty cell for a label.
            if (s->oldText.isEmpty())
                continue;
            const auto c = static_cast<size_t>(std::find(columns.begin(), columns.end(), s->column) - columns.begin());
            for (StoredRow& row : rows) {
                if (s->systemOnly && !row.system)
                    continue;
                const QVariant& v = row.values[c];
                if (v.isNull() || QString::compare(v.toString(), s->oldText, Qt::CaseInsensitive) != 0)
                    continue;
                // The match ignores letter case but this test does not: "NAME" is rewritten when
                // the new text is "Name", while a cell that already holds "Name" is not.
                if (v.toString() != s->newText) {
                    row.values[c] = s->newText;
                    row.changed[c] = true;
                }
            }
        }

        for (size_t c = 0; c < columns.size(); ++c) {
            // Table and column names cannot be bound as parameters, so they come quoted from the
            // fixed lists; the texts and keys are bound.
            Statement update = formats.prepare(QStringLiteral("UPDATE %1 SET %2 = ? WHERE \"IdAuto\" = ?")
                                                   .arg(table, Database::quoted(columnName(columns[c]))));
            for (const StoredRow& row : rows) {
                if (!row.changed[c])
                    continue;
                update.reset();
                update.bind(row.values[c]).bind(row.key).exec();
                ++outcome.cellsChanged;
            }
        }
    }
    transaction.commit();
    return outcome;
}

QList<FormatStatement> translationStatements(int oldLanguage, int newLanguage)
{
    QList<FormatStatement> out;
    for (const TranslationMember& m : translationMembers())
        out += memberStatements(m, oldLanguage, newLanguage);
    return out;
}

TranslationOutcome ModificarIdiomaFormats(Database& formats, int oldLanguage, int newLanguage)
{
    // Checked before any recipe is evaluated, since ByLanguage gives an empty text for a language
    // out of range.
    if (oldLanguage == newLanguage || oldLanguage < 1 || oldLanguage > Texts::Languages || newLanguage < 1 ||
        newLanguage > Texts::Languages)
        return {};
    return runFormatStatements(formats, translationStatements(oldLanguage, newLanguage));
}

} // namespace kta
