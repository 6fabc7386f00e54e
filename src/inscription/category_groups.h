#pragma once
// The member categories of a category group of the master lists (table `CategoriaGrup`):
// the members first, ticked, then the other candidates (women's categories that are no group
// and not the none entry), each in name order.

#include <QString>
#include <QStringList>

namespace kta {

class Database;

struct GroupMembers {
    QStringList members;    // ticked, in name order (also members whose category is gone)
    QStringList candidates; // the others, in name order
    bool isNew = false;     // the group had no member when it was read
};

GroupMembers readGroupMembers(Database& general, const QString& group, const QString& noneEntry);

// Replaces the members of the group by these, in one transaction. Throws DbError.
void saveGroupMembers(Database& general, const QString& group, const QStringList& members);

} // namespace kta
