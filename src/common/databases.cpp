#include "common/databases.h"

#include "common/database.h"

#include <QFile>
#include <algorithm>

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

bool isBuiltInVersion(DatabaseKind kind, int version)
{
    return version == currentVersion(kind) || version == oldestVersion(kind);
}

const std::vector<ReadingIndex>& readingIndexes()
{
    static const std::vector<ReadingIndex> indexes{
        {QStringLiteral("Rot_NumCon"), QStringLiteral("Rot"), QStringLiteral("NumCon")},
    };
    return indexes;
}

bool isReadingIndex(const QString& name)
{
    const auto& all = readingIndexes();
    return std::any_of(all.begin(), all.end(),
                       [&](const ReadingIndex& i) { return i.name.compare(name, Qt::CaseInsensitive) == 0; });
}

QString structureScript(DatabaseKind kind)
{
    return schemaText(QStringLiteral("%1-%2.sql").arg(schemaPrefix(kind)).arg(currentVersion(kind)));
}

void createDatabase(DatabaseKind kind, const QString& path, int version)
{
    if (version < 0)
        version = currentVersion(kind);
    if (!isBuiltInVersion(kind, version))
        throw DbError(DbErrorKind::Other, QStringLiteral("No structure version %1 for %2").arg(version).arg(path));
    if (QFile::exists(path))
        throw DbError(DbErrorKind::Other, QStringLiteral("The file already exists: %1").arg(path));
    const QString script = schemaText(QStringLiteral("%1-%2.sql").arg(schemaPrefix(kind)).arg(version));
    try {
        auto db = Database::open(path, {}, Database::Mode::Create);
        Transaction t(*db);
        db->execScript(script);
        t.commit();
        db->close();
    } catch (...) {
        QFile::remove(path);
        throw;
    }
}

} // namespace kta
