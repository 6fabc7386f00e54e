#include "masterlists/master_lists.h"

#include "common/dates.h"
#include "common/texts.h"
#include "masterlists/master_texts.h"

#include <algorithm>

namespace kta {

namespace {

QString q(const QString& identifier) { return Database::quoted(identifier); }

QString textOrder(const QString& field) { return q(field) + QStringLiteral(" COLLATE UNOCASE"); }

void leaveOutNoValueRow(const QString& field, const QString& noneName, QStringList& terms, QVariantList& values)
{
    const SqlCondition c = noValueRowLeftOut(field, noneName);
    terms << c.sql;
    values << c.values;
}

} // namespace

// Its name in the current language and in every other, so that a row the change of language has
// not renamed is never shown either.
SqlCondition noValueRowLeftOut(const QString& field, const QString& noneName)
{
    SqlCondition out{q(field) + QStringLiteral(" COLLATE UNOCASE NOT IN (?, ?, ?, ?, ?)"), {noneName}};
    for (int language = 1; language <= Texts::Languages; ++language)
        out.values << Texts::get(mltext::None, language);
    return out;
}

MasterListQuery masterListQuery(int list, int sortEntry, const QString& filter, const QString& noneName)
{
    const ListDefinition& def = listDefinition(list);
    MasterListQuery out;
    QStringList terms;
    QVariantList values;
    if (def.hasFem)
        terms << q(QStringLiteral("Fem")) + QStringLiteral(" <> 0");
    if (list != ListGymnasts && list != ListJudges && list != ListCoaches) {
        // Every table with a no-value row keeps it out of its list.
        leaveOutNoValueRow(def.nameField, noneName, terms, values);
    }
    if (list == ListFederations)
        terms << QStringLiteral("(") + q(QStringLiteral("Ter")) + QStringLiteral(" IS NULL OR ") +
                     q(QStringLiteral("Ter")) + QStringLiteral(" = '')");
    if (def.cards && !filter.isEmpty() && !def.filterField.isEmpty()) {
        terms << q(def.filterField) + QStringLiteral(" = ? COLLATE UNOCASE");
        values << filter;
    }
    out.condition.sql = terms.join(QStringLiteral(" AND "));
    out.condition.values = values;

    if (def.cards) {
        const int entry = sortEntry >= 0 && sortEntry < def.sorts.size() ? sortEntry : 0;
        const QString field = def.sorts[entry].field;
        out.orderBy = textOrder(field);
        if (entry != 0)
            out.orderBy += QStringLiteral(", ") + textOrder(def.nameField);
    } else if (list == ListCategories) {
        // Groups first, then the categories, each by name.
        out.orderBy = QStringLiteral("(") + q(QStringLiteral("Grup")) + QStringLiteral(" <> 0) DESC, ") +
                      textOrder(def.nameField);
    } else {
        out.orderBy = textOrder(def.nameField);
    }
    return out;
}

QStringList masterFilterValues(Database& db, int list)
{
    const ListDefinition& def = listDefinition(list);
    if (!def.cards || def.filterField.isEmpty())
        return {};
    const QString f = q(def.filterField);
    const QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 <> 0 AND %1 IS NOT NULL AND trim(%1) <> '' "
                                       "GROUP BY %1 COLLATE UNOCASE ORDER BY %1 COLLATE UNOCASE")
                            .arg(f, q(def.table), q(QStringLiteral("Fem")));
    QStringList out;
    for (const Row& r : db.select(sql))
        out << r[0].toString();
    return out;
}

int countListRows(Database& db, int list, const QString& noneName)
{
    const MasterListQuery query = masterListQuery(list, 0, {}, noneName);
    return db
        .scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE %2").arg(q(listDefinition(list).table), query.condition.sql),
                query.condition.values)
        .toInt();
}

qint64 highestMasterCode(Database& db, const QString& table)
{
    const QVariant v = db.scalar(QStringLiteral("SELECT max(CAST(%1 AS INTEGER)) FROM %2")
                                     .arg(q(QStringLiteral("licencia")), q(table)));
    return v.isNull() ? 0 : v.toLongLong();
}

int countSelected(Database& db, int list)
{
    const ListDefinition& def = listDefinition(list);
    if (def.selecField.isEmpty())
        return 0;
    QString sql = QStringLiteral("SELECT count(*) FROM %1 WHERE %2 <> 0").arg(q(def.table), q(def.selecField));
    if (def.hasFem)
        sql += QStringLiteral(" AND ") + q(QStringLiteral("Fem")) + QStringLiteral(" <> 0");
    return db.scalar(sql).toInt();
}

bool offersDeselectAll(int list, int selectedCount)
{
    const bool twoCount = list == ListJudgeCategories || list == ListCoachCategories;
    return twoCount ? selectedCount > 2 : selectedCount > 1;
}

void setAllSelected(Database& db, int list, bool selected, const QString& noneName)
{
    const ListDefinition& def = listDefinition(list);
    if (def.selecField.isEmpty())
        return;
    QString sql = QStringLiteral("UPDATE %1 SET %2 = ?").arg(q(def.table), q(def.selecField));
    QStringList terms;
    QVariantList values{selected ? 1 : 0};
    if (def.hasFem)
        terms << q(QStringLiteral("Fem")) + QStringLiteral(" <> 0");
    if (selected) {
        if (list == ListCategories)
            terms << q(QStringLiteral("Grup")) + QStringLiteral(" = 0");
    } else {
        leaveOutNoValueRow(def.nameField, noneName, terms, values);
    }
    if (!terms.isEmpty())
        sql += QStringLiteral(" WHERE ") + terms.join(QStringLiteral(" AND "));
    Transaction t(db);
    db.exec(sql, values);
    t.commit();
}

void keepBirthDatesYearFirst(Database& db)
{
    Transaction t(db);
    for (const char* table : {"Gimnasta", "Jutges", "Entrenador"}) {
        const QString name = q(QString::fromLatin1(table));
        const QString field = q(QStringLiteral("Dataneix"));
        for (const Row& r : db.select(QStringLiteral("SELECT DISTINCT %1 FROM %2 WHERE %1 LIKE '%/%'").arg(field, name))) {
            const QString stored = r[0].toString();
            const QString yearFirst = yearFirstDate(stored);
            if (yearFirst != stored)
                db.exec(QStringLiteral("UPDATE %1 SET %2 = ? WHERE %2 = ?").arg(name, field), {yearFirst, stored});
        }
    }
    t.commit();
}

void cleanUpOnClose(Database& db)
{
    Transaction t(db);
    const int marked = db.scalar(QStringLiteral("SELECT count(*) FROM \"Categoria\" "
                                                "WHERE \"Selec\" <> 0 AND \"Grup\" = 0 AND \"Fem\" <> 0"))
                           .toInt();
    if (marked == 0)
        db.exec(QStringLiteral("UPDATE \"Categoria\" SET \"Selec\" = 1 WHERE \"Grup\" = 0 AND \"Fem\" <> 0"));
    // Rows without a name are left-overs of rows begun and never named.
    const std::pair<const char*, const char*> unnamed[] = {
        {"CategoriaEntrena", "CategoriaEntrena"}, {"Categoria", "Categoria"},       {"CategoriaAuto", "Categoria1"},
        {"CategoriaGrup", "categoria"},           {"CategoriaJut", "CategoriaJut"}, {"Club", "Club"},
        {"Entrenador", "Entrenador"},             {"Federacio", "Federacio"},       {"Gimnasta", "Gimnasta"},
        {"Jutges", "Jutges"},
    };
    for (const auto& [table, field] : unnamed) {
        const QString f = q(QString::fromLatin1(field));
        db.exec(QStringLiteral("DELETE FROM %1 WHERE %2 IS NULL OR %2 = ''").arg(q(QString::fromLatin1(table)), f));
    }
    t.commit();
}

QString masterSearchKey(const QString& text, bool withoutAccents)
{
    return withoutAccents ? baseLetters(text) : text.toCaseFolded();
}

void MasterListSearch::load(std::vector<Entry> entries, bool searchCodes)
{
    searchCodes_ = searchCodes;
    byName_ = entries;
    std::stable_sort(byName_.begin(), byName_.end(), [](const Entry& a, const Entry& b) {
        return compareWithoutCase(a.name, b.name) < 0;
    });
    byCode_.clear();
    for (const Entry& e : entries)
        if (e.hasCode)
            byCode_.push_back(e);
    std::stable_sort(byCode_.begin(), byCode_.end(), [](const Entry& a, const Entry& b) { return a.code < b.code; });
}

int MasterListSearch::find(const QString& typed) const
{
    bool number = false;
    typed.trimmed().toDouble(&number);
    if (number && searchCodes_) {
        const QString digits = typed.trimmed().toLower();
        for (const Entry& e : byCode_)
            if (QString::number(e.code).startsWith(digits))
                return e.row;
        return -1;
    }
    for (const bool withoutAccents : {false, true}) {
        const QString key = masterSearchKey(typed, withoutAccents);
        for (const Entry& e : byName_)
            if (masterSearchKey(e.name, withoutAccents).startsWith(key))
                return e.row;
    }
    return -1;
}

} // namespace kta
