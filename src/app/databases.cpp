/*
 * Builds an empty database file of a given kind from SQL scripts embedded in the program. Kind and
 * version together pick the script. A current file comes straight from its script; an older one
 * starts at version 1 and climbs through upgradeDatabase. A failure once building has begun
 * removes the file and passes the exception on.
 */
#include "databases.h"

#include "app/upgrade.h"
#include "common/database.h"
#include "common/paths.h"
#include "common/texts.h"

#include <QFile>

namespace kta {

namespace {

QString schemaText(const QString& name)
{
    QFile f(QStringLiteral(":/schema/") + name);
    if (!f.open(QIODevice::ReadOnly))
        throw DbError(DbErrorKind::Other, QStringLiteral("Missing built-in structure %1").arg(name));
    return QString::fromUtf8(f.readAll());
}

QString schemaPrefix(DatabaseKind kind)
{
    switch (kind) {
    case DatabaseKind::Competition:
        return QStringLiteral("competition");
    case DatabaseKind::Query:
        return QStringLiteral("query");
    case DatabaseKind::MasterLists:
        return QStringLiteral("masterlists");
    case DatabaseKind::PrintFormats:
        return QStringLiteral("formats");
    }
    return {};
}

} // namespace

// Raising a number here calls for an embedded script named after it, or createDatabase throws for
// the current version.
int currentVersion(DatabaseKind kind)
{
    switch (kind) {
    case DatabaseKind::Competition:
        return 36;
    case DatabaseKind::Query:
        return 10;
    case DatabaseKind::MasterLists:
        return 13;
    case DatabaseKind::PrintFormats:
        return 16;
    }
    return 0;
}

int oldestVersion(DatabaseKind) { return 1; }

void createDatabase(DatabaseKind kind, const QString& path, int version)
{
    if (version < 0)
        version = currentVersion(kind);
    // Only a negative version means current, so 0 is refused, as is 37 for a competition.
    if (version < oldestVersion(kind) || version > currentVersion(kind))
        throw DbError(DbErrorKind::Other, QStringLiteral("No structure version %1 for %2").arg(version).arg(path));
    if (QFile::exists(path))
        throw DbError(DbErrorKind::Other, QStringLiteral("The file already exists: %1").arg(path));
    // The current and the oldest structures are written out; the versions between them are
    // the oldest one taken up the upgrade ladder.
    const int built = version == currentVersion(kind) ? version : oldestVersion(kind);
    // A competition at 36 loads competition-36.sql; at 20 it loads competition-1.sql and is
    // upgraded below.
    const QString script = schemaText(QStringLiteral("%1-%2.sql").arg(schemaPrefix(kind)).arg(built));
    try {
        {
            auto db = Database::open(path, {}, Database::Mode::Create);
            Transaction t(*db);
            db->execScript(script);
            t.commit();
            // Closed before the upgrade, which is given the path and not this connection.
            db->close();
        }
        if (built != version) {
            UpgradeOptions options;
            options.programFolder = Paths::programFolder();
            options.language = Texts::language();
            options.stopAt = version;
            const UpgradeResult r = upgradeDatabase(kind, path, options);
            if (!r.ok || r.version != version)
                throw DbError(DbErrorKind::Other, r.error);
        }
    } catch (...) {
        // The existence check stands outside the try, so refusing an existing file does not delete
        // it.
        QFile::remove(path);
        throw;
    }
}

} // namespace kta
