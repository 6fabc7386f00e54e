/*
 * Sends each announcement of a written table through one process-wide object: both notify forms
 * end in the same emit, with the path first turned into a key.
 */
#include "common/table_changes.h"

#include "common/database.h"

#include <QFileInfo>

namespace kta {

TableChanges& TableChanges::instance()
{
    static TableChanges changes;
    return changes;
}

QString TableChanges::fileKey(const QString& path)
{
    const QFileInfo info(path);
    const QString canonical = info.canonicalFilePath();
    // The canonical path is empty for a file that does not exist.
    return canonical.isEmpty() ? info.absoluteFilePath() : canonical;
}

void TableChanges::notify(const QString& path, const QString& table, const QObject* origin)
{
    emit instance().changed(fileKey(path), table, origin);
}

void TableChanges::notify(const Database& db, const QString& table, const QObject* origin)
{
    notify(db.path(), table, origin);
}

} // namespace kta
