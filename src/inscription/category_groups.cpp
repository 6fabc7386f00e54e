/*
 * Reads and replaces the women's rows (Fem not zero) of one category group in the general
 * database. Reading yields two name-ordered lists, the stored members and the categories that
 * could still join them; saving deletes the group's stored rows and inserts the list it is given.
 * Names are compared without regard to case, in the SQL and in the code alike.
 */
#include "inscription/category_groups.h"

#include "common/database.h"
#include "masterlists/master_lists.h"

namespace kta {

namespace {

bool sameName(const QString& a, const QString& b) { return compareWithoutCase(a, b) == 0; }

} // namespace

GroupMembers readGroupMembers(Database& general, const QString& group, const QString& noneEntry)
{
    GroupMembers out;
    for (const Row& r : general.select(QStringLiteral("SELECT categoria FROM CategoriaGrup WHERE Grup = ? "
                                                      "COLLATE UNOCASE AND Fem <> 0 ORDER BY categoria COLLATE UNOCASE"),
                                       {group})) {
        const QString m = r[0].toString();
        if (!sameName(m, group))
            out.members << m;
    }
    // The group itself is no candidate, even while the grid has not yet stored its group mark.
    const SqlCondition noNone = noValueRowLeftOut(QStringLiteral("Categoria"), noneEntry);
    QVariantList values = noNone.values;
    // The bound values follow the order of the placeholders: those of the none-entry condition
    // first, then the group name for the last comparison.
    values << group;
    for (const Row& r : general.select(QStringLiteral("SELECT Categoria FROM Categoria WHERE Grup = 0 AND Fem <> 0 AND "
                                                      "Categoria IS NOT NULL AND ") +
                                           noNone.sql +
                                           QStringLiteral(" AND Categoria <> ? COLLATE UNOCASE "
                                                          "ORDER BY Categoria COLLATE UNOCASE"),
                                       values)) {
        const QString c = r[0].toString();
        // A category that is already a member is not offered a second time, even if its case
        // differs.
        if (!out.members.contains(c, Qt::CaseInsensitive))
            out.candidates << c;
    }
    out.isNew = out.members.isEmpty();
    return out;
}

void saveGroupMembers(Database& general, const QString& group, const QStringList& members)
{
    Transaction t(general);
    // An empty list therefore leaves the group without women's rows, and the next reading reports
    // it as new.
    general.exec(QStringLiteral("DELETE FROM CategoriaGrup WHERE Grup = ? COLLATE UNOCASE AND Fem <> 0"), {group});
    Statement insert = general.prepare(QStringLiteral("INSERT INTO CategoriaGrup (Grup, categoria, Fem) VALUES (?, ?, 1)"));
    for (const QString& m : members) {
        if (sameName(m, group))
            continue; // a group is never a member of itself
        insert.reset();
        insert.bind(group).bind(m);
        insert.exec();
    }
    t.commit();
}

} // namespace kta
