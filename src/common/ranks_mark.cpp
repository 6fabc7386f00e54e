#include "common/ranks_mark.h"

#include "common/database.h"
#include "common/server_sql.h"

#include <QSqlError>
#include <QSqlQuery>

namespace kta {

namespace {

const QString kRanks = QStringLiteral("ranks");
const QString kFinalists = QStringLiteral("finalists");

QString q(const QString& name) { return Database::quoted(name); }

// The name of what raises the mark on a table: "quorix_ranks_gim_rows", "quorix_ranks_gim_update".
QString raiserName(const QString& table, const char* what)
{
    return ranksMarkTable() + QLatin1Char('_') + table.toLower() + QLatin1Char('_') + QLatin1String(what);
}

// The watched fields the table has, as the file or the server spells them.
QStringList presentFields(Database& db, const WatchedTable& w)
{
    const QStringList columns = db.columns(w.table);
    QStringList out;
    for (const QString& field : w.fields)
        for (const QString& column : columns)
            if (column.compare(field, Qt::CaseInsensitive) == 0) {
                out << column;
                break;
            }
    return out;
}

QString raiseStatement()
{
    return QStringLiteral("UPDATE %1 SET %2 = 1, %3 = 1 WHERE %2 <> 1 OR %3 <> 1")
        .arg(q(ranksMarkTable()), q(kRanks), q(kFinalists));
}

bool fileHasTrigger(Database& db, const QString& name)
{
    return db.scalar(QStringLiteral("SELECT count(*) FROM sqlite_master WHERE type = 'trigger' AND name = ? COLLATE NOCASE"),
                     {name})
               .toInt() > 0;
}

bool hasRaiser(Database& db, const QString& name)
{
    if (!db.onServer())
        return fileHasTrigger(db, name);
    return db.scalar(QStringLiteral("SELECT count(*) FROM pg_trigger WHERE tgname = ?"), {name}).toInt() > 0;
}

// The names of what raises the mark on a watched table of this database: in a file a trigger for
// the rows added, one for the rows removed and one for the fields the table has; on a server one
// for the rows added or removed and one for the updates.
QStringList raisersOf(Database& db, const WatchedTable& w)
{
    QStringList out;
    if (db.onServer()) {
        if (w.rowsAddedOrRemoved)
            out << raiserName(w.table, "rows");
        out << raiserName(w.table, "update");
        return out;
    }
    if (w.rowsAddedOrRemoved)
        out << raiserName(w.table, "insert") << raiserName(w.table, "delete");
    if (!presentFields(db, w).isEmpty())
        out << raiserName(w.table, "update");
    return out;
}

// What raises the mark in a file: a trigger per watched table for the rows added and removed,
// and one for the watched fields that a write really changes.
void installFileRaisers(Database& db)
{
    const QString raise = raiseStatement();
    for (const WatchedTable& w : ranksMarkWatches()) {
        if (!db.hasTable(w.table))
            continue;
        if (w.rowsAddedOrRemoved) {
            for (const char* event : {"insert", "delete"}) {
                const QString name = raiserName(w.table, event);
                if (fileHasTrigger(db, name))
                    continue;
                db.exec(QStringLiteral("CREATE TRIGGER %1 AFTER %2 ON %3 BEGIN %4; END")
                            .arg(q(name), QString::fromLatin1(event).toUpper(), q(w.table), raise));
            }
        }
        const QStringList fields = presentFields(db, w);
        const QString name = raiserName(w.table, "update");
        if (fields.isEmpty() || fileHasTrigger(db, name))
            continue;
        QStringList of, changed;
        for (const QString& f : fields) {
            of << q(f);
            changed << QStringLiteral("OLD.%1 IS NOT NEW.%1").arg(q(f));
        }
        db.exec(QStringLiteral("CREATE TRIGGER %1 AFTER UPDATE OF %2 ON %3 WHEN %4 BEGIN %5; END")
                    .arg(q(name), of.join(QStringLiteral(", ")), q(w.table), changed.join(QStringLiteral(" OR ")), raise));
    }
}

void runOnServer(Database& db, const QString& sql)
{
    // As written: the server's own language, which the program's rewriting of its file SQL must
    // not touch.
    QSqlQuery query(db.connection());
    if (!query.exec(sql))
        throw Database::errorFrom(query.lastError(), sql);
}

// The same on a server: one function that raises the mark, run once per statement that adds or
// removes rows, and once per updated row, where it looks for a change of the watched fields it
// is given by name (by name only: a field the server's competition lacks, or that is dropped
// later, is no part of its structure).
void installServerRaisers(Database& db)
{
    const QString function = serverName(ranksMarkTable()) + QStringLiteral("_raise");
    runOnServer(db, QStringLiteral("CREATE OR REPLACE FUNCTION %1() RETURNS trigger LANGUAGE plpgsql AS $$ "
                                   "DECLARE was jsonb; now jsonb; BEGIN "
                                   "IF TG_OP = 'UPDATE' THEN "
                                   "was := to_jsonb(OLD); now := to_jsonb(NEW); "
                                   "IF NOT EXISTS (SELECT 1 FROM unnest(TG_ARGV) AS f WHERE (was -> f) IS DISTINCT FROM (now -> f)) "
                                   "THEN RETURN NULL; END IF; END IF; "
                                   "UPDATE %2 SET %3 = 1, %4 = 1 WHERE %3 <> 1 OR %4 <> 1; RETURN NULL; END $$")
                        .arg(function, serverName(ranksMarkTable()), kRanks, kFinalists));
    for (const WatchedTable& w : ranksMarkWatches()) {
        if (!db.hasTable(w.table))
            continue;
        const QString table = q(serverName(w.table));
        if (w.rowsAddedOrRemoved) {
            const QString name = raiserName(w.table, "rows");
            runOnServer(db, QStringLiteral("DROP TRIGGER IF EXISTS %1 ON %2").arg(name, table));
            runOnServer(db, QStringLiteral("CREATE TRIGGER %1 AFTER INSERT OR DELETE ON %2 FOR EACH STATEMENT "
                                           "EXECUTE FUNCTION %3()")
                                .arg(name, table, function));
        }
        QStringList names;
        for (const QString& f : w.fields)
            names << QLatin1Char('\'') + serverName(f) + QLatin1Char('\'');
        const QString name = raiserName(w.table, "update");
        runOnServer(db, QStringLiteral("DROP TRIGGER IF EXISTS %1 ON %2").arg(name, table));
        runOnServer(db, QStringLiteral("CREATE TRIGGER %1 AFTER UPDATE ON %2 FOR EACH ROW EXECUTE FUNCTION %3(%4)")
                            .arg(name, table, function, names.join(QStringLiteral(", "))));
    }
}

} // namespace

QString ranksMarkTable() { return QStringLiteral("quorix_ranks"); }

const std::vector<WatchedTable>& ranksMarkWatches()
{
    static const std::vector<WatchedTable> watches{
        // The ranks read the scores, the category and the number (by which the tie-breaks find
        // the judges' values); the designation also reads the name, the club and the federation.
        {QStringLiteral("gim"),
         {QStringLiteral("Dorsal"), QStringLiteral("cognoms"), QStringLiteral("Categoria"), QStringLiteral("Club"),
          QStringLiteral("Fed"), QStringLiteral("Terra"), QStringLiteral("Barra"), QStringLiteral("Parale"),
          QStringLiteral("TotalSalt"), QStringLiteral("TotalSalt2"), QStringLiteral("Total"), QStringLiteral("ApaAfaT")},
         true},
        // The tie-breaks read the judges' D and E parts of the order of passage.
        {QStringLiteral("Rot"),
         {QStringLiteral("Num"), QStringLiteral("Aparell"), QStringLiteral("Categoria"), QStringLiteral("Subdivisio"),
          QStringLiteral("Rotacio"), QStringLiteral("EXPEXE"), QStringLiteral("TOTALEXE"), QStringLiteral("TOTAL"),
          QStringLiteral("EXPEXE2"), QStringLiteral("TOTALEXE2"), QStringLiteral("TOTAL2")},
         true},
        // The options of the ranks and of the designation.
        {QStringLiteral("Dades"),
         {QStringLiteral("RanquinCat"), QStringLiteral("Desempat"), QStringLiteral("GlobalConcurs"),
          QStringLiteral("ValorApaAfa"), QStringLiteral("Qualificacio"), QStringLiteral("QInd"),
          QStringLiteral("QIndMax"), QStringLiteral("QIndRes"), QStringLiteral("QApa"), QStringLiteral("QApaMax"),
          QStringLiteral("QApaRes"), QStringLiteral("QAgrupar")},
         false},
    };
    return watches;
}

std::optional<RanksMark> readRanksMark(Database& db)
{
    if (!db.hasTable(ranksMarkTable()))
        return std::nullopt;
    const std::vector<Row> rows =
        db.select(QStringLiteral("SELECT %1, %2 FROM %3").arg(q(kRanks), q(kFinalists), q(ranksMarkTable())));
    RanksMark mark;
    if (rows.empty()) {
        // A mark without its row knows nothing.
        mark.ranksBehind = mark.finalistsBehind = true;
        return mark;
    }
    for (const Row& r : rows) {
        mark.ranksBehind = mark.ranksBehind || r[0].isNull() || r[0].toLongLong() != 0;
        mark.finalistsBehind = mark.finalistsBehind || r[1].isNull() || r[1].toLongLong() != 0;
    }
    return mark;
}

void installRanksMark(Database& db, RaisersMissing missing)
{
    Transaction tx(db);
    const bool present = db.hasTable(ranksMarkTable());
    if (!present) {
        if (db.onServer())
            runOnServer(db, QStringLiteral("CREATE TABLE %1 (%2 bigint NOT NULL DEFAULT 1, %3 bigint NOT NULL DEFAULT 1, "
                                           "%4 bigint GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY)")
                                .arg(serverName(ranksMarkTable()), kRanks, kFinalists, serverRowColumn()));
        else
            db.exec(QStringLiteral("CREATE TABLE %1 (%2 INTEGER NOT NULL DEFAULT 1, %3 INTEGER NOT NULL DEFAULT 1)")
                        .arg(q(ranksMarkTable()), q(kRanks), q(kFinalists)));
    }
    if (db.scalar(QStringLiteral("SELECT count(*) FROM %1").arg(q(ranksMarkTable()))).toInt() == 0)
        db.exec(QStringLiteral("INSERT INTO %1 (%2, %3) VALUES (1, 1)").arg(q(ranksMarkTable()), q(kRanks), q(kFinalists)));
    bool whole = true;
    for (const WatchedTable& w : ranksMarkWatches()) {
        if (!db.hasTable(w.table))
            continue;
        for (const QString& name : raisersOf(db, w))
            whole = whole && hasRaiser(db, name);
    }
    if (!whole) {
        if (db.onServer())
            installServerRaisers(db);
        else
            installFileRaisers(db);
        // Whatever was written while a raiser was missing is unknown: the mark is raised.
        if (present && missing == RaisersMissing::WritesUnseen)
            db.exec(raiseStatement());
    }
    tx.commit();
}

void markRanksCurrent(Database& db)
{
    if (db.hasTable(ranksMarkTable()))
        db.exec(QStringLiteral("UPDATE %1 SET %2 = 0 WHERE %2 <> 0").arg(q(ranksMarkTable()), q(kRanks)));
}

void markFinalistsCurrent(Database& db)
{
    if (db.hasTable(ranksMarkTable()))
        db.exec(QStringLiteral("UPDATE %1 SET %2 = 0 WHERE %2 <> 0 AND %3 = 0")
                    .arg(q(ranksMarkTable()), q(kFinalists), q(kRanks)));
}

void removeRanksMark(Database& db)
{
    Transaction tx(db);
    if (db.onServer()) {
        for (const WatchedTable& w : ranksMarkWatches()) {
            if (!db.hasTable(w.table))
                continue;
            for (const char* what : {"rows", "update"})
                runOnServer(db, QStringLiteral("DROP TRIGGER IF EXISTS %1 ON %2")
                                    .arg(raiserName(w.table, what), q(serverName(w.table))));
        }
        runOnServer(db, QStringLiteral("DROP TABLE IF EXISTS %1").arg(serverName(ranksMarkTable())));
    } else {
        for (const WatchedTable& w : ranksMarkWatches())
            for (const char* what : {"insert", "delete", "update"})
                db.exec(QStringLiteral("DROP TRIGGER IF EXISTS %1").arg(q(raiserName(w.table, what))));
        db.exec(QStringLiteral("DROP TABLE IF EXISTS %1").arg(q(ranksMarkTable())));
    }
    tx.commit();
}

} // namespace kta
