/*
 * Gives each kind of database file its structure version, builds empty files from schema scripts
 * held in the program's resources, and looks for or makes the indexes that the program's reads
 * want. Kind and version together form a script's resource name, and createDatabase runs that
 * script in one transaction on a new file. The index descriptions are constants handed out by
 * reference. makeIndexIfMissing passes one of them to hasIndex before and again after its CREATE
 * INDEX, so the file's own catalogue decides the answer and not the success of the statement.
 */
#include "common/databases.h"

#include "common/database.h"

#include <QDebug>
#include <QFile>
#include <algorithm>
#include <sqlite3.h>

namespace kta {

namespace {

QString schemaText(const QString& name)
{
    // A script that is not among the resources raises DbError here, so no caller ever runs an
    // empty script in its place.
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
    // Reached only by a value outside the enumeration. The switch has no default, so a compiler
    // can warn when a new kind is not handled.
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
    // For a competition file only 36 and 1 pass.
    return version == currentVersion(kind) || version == oldestVersion(kind);
}

const std::vector<ReadingIndex>& readingIndexes()
{
    // Built at the first call and kept until the program ends, so callers may hold on to the
    // reference.
    static const std::vector<ReadingIndex> indexes{
        {QStringLiteral("Rot_NumCon"), QStringLiteral("Rot"), QStringLiteral("NumCon"), {}},
    };
    return indexes;
}

const ReadingIndex& categoryIndex()
{
    static const ReadingIndex index{QStringLiteral("gim_Categoria"), QStringLiteral("gim"), QStringLiteral("Categoria"), {}};
    return index;
}

const ReadingIndex& judgesValuesIndex()
{
    // Num and the eight further fields make nine, and their order here is their order in the index
    // key.
    static const ReadingIndex index{QStringLiteral("Rot_NumValues"), QStringLiteral("Rot"), QStringLiteral("Num"),
                                    {QStringLiteral("Aparell"), QStringLiteral("Categoria"), QStringLiteral("EXPEXE"),
                                     QStringLiteral("TOTALEXE"), QStringLiteral("TOTAL"), QStringLiteral("EXPEXE2"),
                                     QStringLiteral("TOTALEXE2"), QStringLiteral("TOTAL2")}};
    return index;
}

bool isIndexMadeOnNeed(const QString& name)
{
    return categoryIndex().name.compare(name, Qt::CaseInsensitive) == 0 ||
           judgesValuesIndex().name.compare(name, Qt::CaseInsensitive) == 0;
}

bool isReadingIndex(const QString& name)
{
    const auto& all = readingIndexes();
    return isIndexMadeOnNeed(name) ||
           std::any_of(all.begin(), all.end(),
                       [&](const ReadingIndex& i) { return i.name.compare(name, Qt::CaseInsensitive) == 0; });
}

bool hasIndex(Database& db, const ReadingIndex& index)
{
    if (db.onServer())
        return false;
    // Of that name, on that table, led by the fields in the plain order of their bytes (the order
    // the reads that seek through it ask for).
    const QStringList fields = index.fields();
    QString sql = QStringLiteral("SELECT count(*) FROM sqlite_master AS m, pragma_index_xinfo(m.name) AS x "
                                 "WHERE m.type = 'index' AND m.name = ? COLLATE NOCASE AND m.tbl_name = ? COLLATE NOCASE "
                                 "AND x.key = 1 AND x.coll = 'BINARY' AND (");
    QVariantList values{index.name, index.table};
    for (qsizetype i = 0; i < fields.size(); ++i) {
        sql += (i == 0 ? QStringLiteral("") : QStringLiteral(" OR ")) +
               QStringLiteral("(x.seqno = ? AND x.name = ? COLLATE NOCASE)");
        // Positions count from 0, as seqno does. The two values must be added in the order of the
        // placeholders above.
        values << QVariant(static_cast<qlonglong>(i)) << fields[i];
    }
    return db.scalar(sql + QLatin1Char(')'), values).toLongLong() == fields.size();
}

IndexMaking makeIndexIfMissing(Database& db, const ReadingIndex& index)
{
    if (db.onServer() || !db.handle())
        return IndexMaking::NotMade;
    if (db.inTransaction())
        return IndexMaking::Busy; // never inside the caller's work, which must not fail by it
    try {
        if (hasIndex(db, index))
            return IndexMaking::Present;
        // sqlite3_db_readonly gives 1 for a read-only database and -1 for an unknown name, so
        // anything but 0 rules out writing.
        if (sqlite3_db_readonly(db.handle(), "main") != 0 || !db.hasTable(index.table))
            return IndexMaking::NotMade;
        for (const QString& field : index.fields())
            if (!db.hasColumn(index.table, field))
                return IndexMaking::NotMade;
    } catch (const DbError&) {
        return IndexMaking::NotMade;
    }
    // No wait for the other computers' writes: the index can be made another time.
    struct NoWait {
        Database& db;
        std::chrono::milliseconds was;
        // The old wait is read in the initialiser list, before the body sets zero; the other way
        // round, zero would be what the destructor puts back.
        explicit NoWait(Database& d) : db(d), was(d.busyWait()) { db.setBusyWait(std::chrono::milliseconds(0)); }
        ~NoWait() { db.setBusyWait(was); }
        NoWait(const NoWait&) = delete;
        NoWait& operator=(const NoWait&) = delete;
    };
    try {
        // Declared before the transaction and so destroyed after it: the zero wait also covers the
        // commit, or the rollback when something throws.
        const NoWait noWait(db);
        Transaction t(db);
        QStringList fields;
        // Without an explicit collation the index would take the one declared for the column, and
        // hasIndex, which asks for BINARY, might not recognise it.
        for (const QString& field : index.fields())
            fields << Database::quoted(field) + QStringLiteral(" COLLATE BINARY");
        db.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS %1 ON %2 (%3)")
                    .arg(Database::quoted(index.name), Database::quoted(index.table), fields.join(QStringLiteral(", "))));
        t.commit();
        // An index of that name that was there already and is another one serves nothing.
        return hasIndex(db, index) ? IndexMaking::Made : IndexMaking::NotMade;
    } catch (const DbError& e) {
        if (e.kind() == DbErrorKind::Busy)
            return IndexMaking::Busy;
        qWarning().noquote() << "Index not made:" << e.message();
        return IndexMaking::NotMade;
    }
}

QString structureScript(DatabaseKind kind)
{
    // For the query kind this reads "query-10.sql".
    return schemaText(QStringLiteral("%1-%2.sql").arg(schemaPrefix(kind)).arg(currentVersion(kind)));
}

void createDatabase(DatabaseKind kind, const QString& path, int version)
{
    if (version < 0)
        version = currentVersion(kind);
    // Version 0 is not taken as "current": only negative numbers are, so 0 is refused here.
    if (!isBuiltInVersion(kind, version))
        throw DbError(DbErrorKind::Other, QStringLiteral("No structure version %1 for %2").arg(version).arg(path));
    // Must stay outside the try block: the handler below removes the file at this path, which
    // would then be the one that was already there.
    if (QFile::exists(path))
        throw DbError(DbErrorKind::Other, QStringLiteral("The file already exists: %1").arg(path));
    // Read before the file is made, so a missing script leaves nothing to clean up.
    const QString script = schemaText(QStringLiteral("%1-%2.sql").arg(schemaPrefix(kind)).arg(version));
    try {
        auto db = Database::open(path, {}, Database::Mode::Create);
        Transaction t(*db);
        db->execScript(script);
        t.commit();
        db->close();
    } catch (...) {
        // The transaction and the local db handle are already destroyed by the unwinding when this
        // runs.
        QFile::remove(path);
        throw;
    }
}

} // namespace kta
