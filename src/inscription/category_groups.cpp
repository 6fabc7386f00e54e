#include "inscription/category_groups.h"

#include "common/database.h"

namespace kta {

GroupMembers readGroupMembers(Database& general, const QString& group, const QString& noneEntry)
{
    GroupMembers out;
    for (const Row& r : general.select(QStringLiteral("SELECT categoria FROM CategoriaGrup WHERE Grup = ? "
                                                      "COLLATE UNOCASE AND Fem <> 0 ORDER BY categoria"),
                                       {group}))
        out.members << r[0].toString();
    for (const Row& r : general.select(QStringLiteral("SELECT Categoria FROM Categoria WHERE Grup = 0 AND Fem <> 0 AND "
                                                      "Categoria IS NOT NULL AND Categoria <> ? ORDER BY Categoria"),
                                       {noneEntry})) {
        const QString c = r[0].toString();
        if (!out.members.contains(c, Qt::CaseInsensitive))
            out.candidates << c;
    }
    out.isNew = out.members.isEmpty();
    return out;
}

void saveGroupMembers(Database& general, const QString& group, const QStringList& members)
{
    Transaction t(general);
    general.exec(QStringLiteral("DELETE FROM CategoriaGrup WHERE Grup = ? COLLATE UNOCASE AND Fem <> 0"), {group});
    Statement insert = general.prepare(QStringLiteral("INSERT INTO CategoriaGrup (Grup, categoria, Fem) VALUES (?, ?, 1)"));
    for (const QString& m : members) {
        insert.reset();
        insert.bind(group).bind(m);
        insert.exec();
    }
    t.commit();
}

} // namespace kta
