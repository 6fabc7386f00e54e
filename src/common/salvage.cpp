#include "salvage.h"

#include "engine_functions.h"
#include "outcome.h"

#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <cstring>
#include <limits>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <sqlite3.h>
#include <unordered_set>

namespace kta {

namespace {

constexpr qint64 LowestRowid = std::numeric_limits<qint64>::min();
constexpr qint64 HighestRowid = std::numeric_limits<qint64>::max();
constexpr quint64 LongestValue = 1000000000; // the engine's own limit on a value's length

// A failure that ends the whole recovery.
struct Abandon {
    SalvageFailure failure;
    QString detail;
};

// --- Engine handles ---

struct Connection {
    sqlite3* h = nullptr;
    Connection() = default;
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;
    ~Connection() { close(); }
    void close()
    {
        if (h)
            sqlite3_close_v2(h);
        h = nullptr;
    }
    QString error() const { return h ? QString::fromUtf8(sqlite3_errmsg(h)) : QString(); }
};

class Query {
public:
    Query(sqlite3* h, const QString& sql)
    {
        const QByteArray text = sql.toUtf8();
        if (h && sqlite3_prepare_v2(h, text.constData(), static_cast<int>(text.size()), &stmt_, nullptr) != SQLITE_OK) {
            sqlite3_finalize(stmt_);
            stmt_ = nullptr;
        }
    }
    ~Query() { sqlite3_finalize(stmt_); }
    Query(const Query&) = delete;
    Query& operator=(const Query&) = delete;
    bool ok() const { return stmt_ != nullptr; }
    sqlite3_stmt* get() const { return stmt_; }

private:
    sqlite3_stmt* stmt_ = nullptr;
};

Outcome execute(sqlite3* h, const QString& sql)
{
    char* message = nullptr;
    const int rc = sqlite3_exec(h, sql.toUtf8().constData(), nullptr, nullptr, &message);
    Outcome done;
    if (rc != SQLITE_OK)
        done = Outcome::failure(QString::fromUtf8(message ? message : sqlite3_errstr(rc)));
    sqlite3_free(message);
    return done;
}

// Starts the copy's one transaction on pages of the source's size.
Outcome beginCopy(sqlite3* h, int pageSize)
{
    Outcome done = execute(h, QStringLiteral("PRAGMA page_size = %1").arg(pageSize));
    return done ? execute(h, QStringLiteral("BEGIN")) : done;
}

QString quoted(const QString& identifier)
{
    QString s = identifier;
    s.replace(QLatin1Char('"'), QStringLiteral("\"\""));
    return QLatin1Char('"') + s + QLatin1Char('"');
}

QString columnText(sqlite3_stmt* s, int i)
{
    const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(s, i));
    return QString::fromUtf8(text ? text : "");
}

bool isBusy(int rc) { return (rc & 0xff) == SQLITE_BUSY || (rc & 0xff) == SQLITE_LOCKED; }

// a + d without passing the highest row number.
qint64 advanced(qint64 a, quint64 d)
{
    const quint64 room = static_cast<quint64>(HighestRowid) - static_cast<quint64>(a);
    return d >= room ? HighestRowid : static_cast<qint64>(static_cast<quint64>(a) + d);
}

// --- Values read from the pages ---

struct Value {
    int type = SQLITE_NULL; // SQLITE_INTEGER, SQLITE_FLOAT, SQLITE_TEXT (UTF-8), SQLITE_BLOB
    qint64 integer = 0;
    double real = 0;
    QByteArray bytes;
};

struct RawRow {
    qint64 rowid = 0;
    std::vector<Value> fields;
};

quint32 be32(const uchar* p)
{
    return (quint32(p[0]) << 24) | (quint32(p[1]) << 16) | (quint32(p[2]) << 8) | quint32(p[3]);
}
int be16(const uchar* p) { return (int(p[0]) << 8) | int(p[1]); }

// A variable-length integer at p, none of it at or past end: its length, 0 when it runs past end.
int readVarint(const uchar* p, const uchar* end, quint64& v)
{
    v = 0;
    for (int i = 0; i < 9; ++i) {
        if (p + i >= end)
            return 0;
        if (i == 8) {
            v = (v << 8) | p[i];
            return 9;
        }
        v = (v << 7) | (p[i] & 0x7f);
        if ((p[i] & 0x80) == 0)
            return i + 1;
    }
    return 0;
}

// The length of a record field of the given serial type, or nothing for a type that is no field.
std::optional<quint64> fieldLength(quint64 type)
{
    static const int fixed[] = {0, 1, 2, 3, 4, 6, 8, 8, 0, 0};
    if (type < 10)
        return static_cast<quint64>(fixed[type]);
    if (type < 12)
        return std::nullopt;
    return (type - (type % 2 == 0 ? 12 : 13)) / 2;
}

// The file read page by page, without the engine: enough of its layout to walk its trees and
// read the rows of its table pages.
class PageFile {
public:
    // Reads the file whole. Its page size is the header's, else the engine's, else 4096; a
    // forced size (not 0) stands for all of them.
    bool load(const QString& path, int enginePageSize, int forcedSize = 0)
    {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            return false;
        data_ = f.readAll();
        fileSize_ = data_.size();
        const auto* h = reinterpret_cast<const uchar*>(data_.constData());
        const bool header = data_.size() >= 100 && data_.startsWith(QByteArrayLiteral("SQLite format 3\0"));
        hasHeader_ = header;
        int size = header ? be16(h + 16) : 0;
        if (size == 1)
            size = 65536;
        if (size < 512 || size > 65536 || (size & (size - 1)) != 0) {
            headerPageSize_ = 0;
            size = (enginePageSize >= 512 && enginePageSize <= 65536) ? enginePageSize : 4096;
        } else {
            headerPageSize_ = size;
        }
        if (forcedSize != 0)
            size = forcedSize;
        if (header)
            headerPages_ = be32(h + 28);
        pageSize_ = size;
        usable_ = header ? size - h[20] : size;
        if (usable_ < 480)
            usable_ = size;
        if (header) {
            const quint32 encoding = be32(h + 56);
            encoding_ = (encoding >= 1 && encoding <= 3) ? static_cast<int>(encoding) : 1;
            userVersion_ = static_cast<qint32>(be32(h + 60));
            applicationId_ = static_cast<qint32>(be32(h + 68));
        }
        const qint64 pages = (data_.size() + size - 1) / size;
        count_ = static_cast<quint32>(qMin<qint64>(pages, std::numeric_limits<quint32>::max()));
        data_.append(QByteArray(static_cast<qsizetype>(count_) * size - data_.size(), '\0'));
        return true;
    }

    int pageSize() const { return pageSize_; }
    quint32 pageCount() const { return count_; }
    bool hasHeader() const { return hasHeader_; }
    int headerPageSize() const { return headerPageSize_; }
    // The pages the header counts, 0 when it does not tell.
    quint32 headerPages() const { return headerPages_; }
    // Pages that lie whole in the file; the rest of the last one, if any, is not read.
    quint32 wholePages() const { return static_cast<quint32>(qMin<qint64>(fileSize_ / pageSize_, count_)); }
    void keepWholePagesOnly() { count_ = wholePages(); }
    // A table page whose header reads sound and every one of whose cells reads as a row: what
    // a page of rows looks like, which a page of other bytes hardly ever does.
    bool soundLeaf(quint32 n, size_t rowsRead) const
    {
        if (!isTableLeaf(n))
            return false;
        const uchar* p = page(n);
        const int h = headerOffset(n);
        const int cells = be16(p + h + 3);
        const int content = be16(p + h + 5) == 0 ? 65536 : be16(p + h + 5);
        const int freeblock = be16(p + h + 1);
        const int end = h + 8 + 2 * cells;
        return cells > 0 && end <= content && content <= usable_ && p[h + 7] <= 60 &&
               (freeblock == 0 || (freeblock >= end && freeblock < usable_)) && rowsRead == size_t(cells);
    }

    // The last page, cut short, is a table page with cells past the cut: the engine reads each
    // such cell from the blank bytes as a row numbered 0 that holds no value.
    bool cutTablePageLostCells() const
    {
        const quint32 whole = wholePages();
        const qint64 present = fileSize_ - static_cast<qint64>(whole) * pageSize_;
        const quint32 n = whole + 1;
        const int h = headerOffset(n);
        if (present <= 0 || n > count_ || present < h + 8 || !isTableLeaf(n))
            return false;
        const uchar* p = page(n);
        const int cells = be16(p + h + 3);
        for (int i = 0; i < cells; ++i) {
            const qint64 at = h + 8 + 2 * i;
            if (at + 2 > present || be16(p + at) + 2 > present)
                return true;
        }
        return false;
    }

    bool blank(quint32 n) const
    {
        const uchar* p = page(n);
        return !p || std::all_of(p, p + pageSize_, [](uchar c) { return c == 0; });
    }
    qint32 userVersion() const { return userVersion_; }
    qint32 applicationId() const { return applicationId_; }

    const uchar* page(quint32 n) const
    {
        if (n < 1 || n > count_)
            return nullptr;
        return reinterpret_cast<const uchar*>(data_.constData()) + static_cast<qsizetype>(n - 1) * pageSize_;
    }
    static int headerOffset(quint32 n) { return n == 1 ? 100 : 0; }
    bool isTableLeaf(quint32 n) const
    {
        const uchar* p = page(n);
        return p && p[headerOffset(n)] == 0x0D;
    }

    struct Walk {
        std::vector<quint32> leaves; // table pages that hold rows
        bool damaged = false;
    };

    // Every page of the tree under root, claimed so that no other tree takes it.
    Walk walk(quint32 root, bool table, std::set<quint32>& claimed) const
    {
        Walk w;
        const uchar interior = table ? 0x05 : 0x02;
        const uchar leaf = table ? 0x0D : 0x0A;
        std::vector<std::pair<quint32, int>> pending{{root, 0}};
        while (!pending.empty()) {
            const auto [n, depth] = pending.back();
            pending.pop_back();
            const uchar* p = page(n);
            if (!p || depth > 40 || claimed.count(n)) {
                w.damaged = true;
                continue;
            }
            const int h = headerOffset(n);
            if (p[h] == leaf) {
                claimed.insert(n);
                if (table)
                    w.leaves.push_back(n);
                continue;
            }
            if (p[h] != interior) {
                w.damaged = true;
                continue;
            }
            claimed.insert(n);
            const int first = h + 12;
            int cells = be16(p + h + 3);
            if (first + 2 * cells > usable_) {
                w.damaged = true;
                cells = (usable_ - first) / 2;
            }
            for (int i = 0; i < cells; ++i) {
                const int at = be16(p + first + 2 * i);
                if (at < first + 2 * cells || at + 4 > usable_) {
                    w.damaged = true;
                    continue;
                }
                pending.emplace_back(be32(p + at), depth + 1);
            }
            pending.emplace_back(be32(p + h + 8), depth + 1);
        }
        return w;
    }

    // The pages of the free list: they hold no rows, whatever they look like.
    void claimFreeList(std::set<quint32>& claimed) const
    {
        const auto* h = reinterpret_cast<const uchar*>(data_.constData());
        if (data_.size() < 100)
            return;
        quint32 trunk = be32(h + 32);
        for (quint32 steps = 0; trunk != 0 && steps < count_; ++steps) {
            const uchar* p = page(trunk);
            if (!p || claimed.count(trunk))
                return;
            claimed.insert(trunk);
            const quint32 leaves = be32(p + 4);
            if (leaves > quint32((usable_ - 8) / 4))
                return;
            for (quint32 i = 0; i < leaves; ++i) {
                const quint32 free = be32(p + 8 + 4 * i);
                if (free >= 1 && free <= count_)
                    claimed.insert(free);
            }
            trunk = be32(p);
        }
    }

    // The rows of a table page, each cell read on its own: a cell that does not read as a
    // whole record is left out, the others are kept.
    std::vector<RawRow> rowsOf(quint32 n) const
    {
        std::vector<RawRow> rows;
        if (!isTableLeaf(n))
            return rows;
        const uchar* p = page(n);
        const uchar* end = p + usable_;
        const int h = headerOffset(n);
        const int first = h + 8;
        int cells = be16(p + h + 3);
        const int content = be16(p + h + 5) == 0 ? 65536 : be16(p + h + 5);
        // A count that does not fit before the cells' area is damaged: the cells are then taken
        // as long as their places look like places of cells.
        const bool counted = first + 2 * cells <= qMin(content, usable_);
        if (!counted)
            cells = (usable_ - first) / 2;
        for (int i = 0; i < cells; ++i) {
            const int at = be16(p + first + 2 * i);
            if (at < first + 2 * (i + 1) || at >= usable_) {
                if (!counted)
                    break;
                continue;
            }
            const uchar* c = p + at;
            quint64 size = 0;
            quint64 rowid = 0;
            const int a = readVarint(c, end, size);
            if (a == 0)
                continue;
            const int b = readVarint(c + a, end, rowid);
            if (b == 0 || size > LongestValue || size > quint64(count_) * quint64(usable_))
                continue;
            QByteArray payload;
            RawRow row;
            row.rowid = static_cast<qint64>(rowid);
            if (payloadOf(c + a + b, end, size, payload) && decode(payload, row.fields))
                rows.push_back(std::move(row));
        }
        return rows;
    }

private:
    bool payloadOf(const uchar* start, const uchar* end, quint64 size, QByteArray& out) const
    {
        const quint64 u = static_cast<quint64>(usable_);
        const quint64 most = u - 35;
        quint64 local = size;
        if (size > most) {
            const quint64 least = ((u - 12) * 32 / 255) - 23;
            const quint64 k = least + ((size - least) % (u - 4));
            local = k <= most ? k : least;
        }
        if (quint64(end - start) < local)
            return false;
        out = QByteArray(reinterpret_cast<const char*>(start), static_cast<qsizetype>(local));
        if (local == size)
            return true;
        if (quint64(end - start) < local + 4)
            return false;
        quint32 next = be32(start + local);
        quint64 remaining = size - local;
        for (quint32 hops = 0; remaining > 0; ++hops) {
            const uchar* o = page(next);
            if (!o || next == 1 || hops >= count_)
                return false;
            const quint64 take = qMin(remaining, u - 4);
            out.append(reinterpret_cast<const char*>(o + 4), static_cast<qsizetype>(take));
            remaining -= take;
            next = be32(o);
        }
        return true;
    }

    bool decode(const QByteArray& payload, std::vector<Value>& fields) const
    {
        const auto* b = reinterpret_cast<const uchar*>(payload.constData());
        const uchar* end = b + payload.size();
        quint64 headerSize = 0;
        const int n = readVarint(b, end, headerSize);
        if (n == 0 || headerSize < quint64(n) || headerSize > quint64(payload.size()))
            return false;
        const uchar* headerEnd = b + headerSize;
        std::vector<quint64> types;
        for (const uchar* q = b + n; q < headerEnd;) {
            quint64 t = 0;
            const int k = readVarint(q, headerEnd, t);
            if (k == 0 || !fieldLength(t))
                return false;
            types.push_back(t);
            q += k;
        }
        if (types.empty())
            return false;
        const uchar* d = headerEnd;
        for (const quint64 t : types) {
            const quint64 length = *fieldLength(t);
            if (quint64(end - d) < length)
                return false;
            Value v;
            if (t >= 1 && t <= 6) {
                quint64 bits = (d[0] & 0x80) ? ~quint64(0) : 0;
                for (quint64 i = 0; i < length; ++i)
                    bits = (bits << 8) | d[i];
                v.type = SQLITE_INTEGER;
                v.integer = static_cast<qint64>(bits);
            } else if (t == 7) {
                quint64 bits = 0;
                for (int i = 0; i < 8; ++i)
                    bits = (bits << 8) | d[i];
                v.type = SQLITE_FLOAT;
                std::memcpy(&v.real, &bits, sizeof v.real);
            } else if (t == 8 || t == 9) {
                v.type = SQLITE_INTEGER;
                v.integer = t == 9 ? 1 : 0;
            } else if (t >= 12) {
                const QByteArray bytes(reinterpret_cast<const char*>(d), static_cast<qsizetype>(length));
                v.type = t % 2 == 0 ? SQLITE_BLOB : SQLITE_TEXT;
                v.bytes = v.type == SQLITE_TEXT ? utf8(bytes) : bytes;
            }
            fields.push_back(std::move(v));
            d += length;
        }
        return d == end;
    }

    QByteArray utf8(const QByteArray& stored) const
    {
        if (encoding_ == 1)
            return stored;
        const auto* b = reinterpret_cast<const uchar*>(stored.constData());
        QString s;
        for (qsizetype i = 0; i + 1 < stored.size(); i += 2)
            s += QChar(encoding_ == 2 ? char16_t(b[i] | (b[i + 1] << 8)) : char16_t((b[i] << 8) | b[i + 1]));
        return s.toUtf8();
    }

    QByteArray data_;
    qint64 fileSize_ = 0;
    bool hasHeader_ = false;
    int headerPageSize_ = 0;
    quint32 headerPages_ = 0;
    int pageSize_ = 4096;
    int usable_ = 4096;
    int encoding_ = 1;
    qint32 userVersion_ = 0;
    qint32 applicationId_ = 0;
    quint32 count_ = 0;
};

// --- The schema ---

struct SchemaObject {
    QString type;
    QString name;
    QString table;
    QString sql;
    quint32 root = 0; // 0: not known
    bool standIn = false; // from the fallback structure, not from the file
};

bool isInternal(const QString& name) { return name.startsWith(QLatin1String("sqlite_"), Qt::CaseInsensitive); }

std::optional<SchemaObject> schemaObjectOf(const std::vector<Value>& f)
{
    if (f.size() != 5 || f[0].type != SQLITE_TEXT || f[1].type != SQLITE_TEXT)
        return std::nullopt;
    SchemaObject o;
    o.type = QString::fromUtf8(f[0].bytes);
    static const QStringList kinds = {QStringLiteral("table"), QStringLiteral("index"), QStringLiteral("view"),
                                      QStringLiteral("trigger")};
    if (!kinds.contains(o.type))
        return std::nullopt;
    o.name = QString::fromUtf8(f[1].bytes);
    o.table = f[2].type == SQLITE_TEXT ? QString::fromUtf8(f[2].bytes) : o.name;
    if (f[3].type == SQLITE_INTEGER && f[3].integer > 0 && f[3].integer <= std::numeric_limits<quint32>::max())
        o.root = static_cast<quint32>(f[3].integer);
    if (f[4].type == SQLITE_TEXT)
        o.sql = QString::fromUtf8(f[4].bytes);
    else if (f[4].type != SQLITE_NULL)
        return std::nullopt;
    return o;
}

// --- Tables ---

struct TableCopy {
    QString name;
    QStringList columns;
    QStringList declared; // declared types, upper-cased
    int aliasColumn = -1; // the INTEGER PRIMARY KEY column, which is the row number
    bool hasRowid = true;
    quint32 root = 0;
    bool damaged = false;
    qint64 rows = 0;
    std::unordered_set<qint64> rowids;
    std::vector<quint32> leaves;
    std::map<int, std::unique_ptr<Query>> inserts; // by the number of fields given
};

// The engine's reading of a table in ranges of row numbers: each range is read until the
// engine meets a damaged page; the next range starts at the first row number past the damage
// that the engine can reach again.
class RangeReader {
public:
    RangeReader(sqlite3* source, const QString& table, const QStringList& columns)
        : db_(source), query_(source, QStringLiteral("SELECT rowid, %1 FROM main.%2 WHERE rowid >= ?1 ORDER BY rowid")
                                          .arg(columns.isEmpty() ? QStringLiteral("NULL") : columnList(columns),
                                               quoted(table)))
    {
    }

    bool prepared() const { return query_.ok(); }

    // Calls onRow for every row reached, in order of row number. Returns false when a part of
    // the table could not be read.
    bool read(const std::function<void(sqlite3_stmt*, qint64)>& onRow)
    {
        bool whole = true;
        qint64 from = LowestRowid;
        for (;;) {
            bool failed = false;
            start(from);
            for (;;) {
                const int rc = sqlite3_step(query_.get());
                if (rc == SQLITE_DONE)
                    return whole;
                if (rc != SQLITE_ROW) {
                    stopIfBusy(rc);
                    failed = true;
                    break;
                }
                const qint64 rowid = sqlite3_column_int64(query_.get(), 0);
                if (rowid < from) { // out of order: a damaged inner page
                    failed = true;
                    break;
                }
                onRow(query_.get(), rowid);
                if (rowid == HighestRowid)
                    return whole;
                from = rowid + 1;
            }
            if (failed)
                whole = false;
            const std::optional<qint64> next = nextReachable(from);
            if (!next)
                return whole;
            from = *next;
        }
    }

private:
    static QString columnList(const QStringList& columns)
    {
        QStringList q;
        for (const QString& c : columns)
            q << quoted(c);
        return q.join(QStringLiteral(", "));
    }

    void start(qint64 from)
    {
        sqlite3_reset(query_.get());
        sqlite3_bind_int64(query_.get(), 1, from);
    }

    void stopIfBusy(int rc) const
    {
        if (isBusy(rc))
            throw Abandon{SalvageFailure::Busy, QString::fromUtf8(sqlite3_errmsg(db_))};
    }

    enum class Probe { Damaged, Reached };

    Probe probe(qint64 from)
    {
        start(from);
        const int rc = sqlite3_step(query_.get());
        if (rc == SQLITE_ROW || rc == SQLITE_DONE)
            return Probe::Reached;
        stopIfBusy(rc);
        return Probe::Damaged;
    }

    // The lowest row number above failed at which the engine reaches the table again: first in
    // growing steps, then halving the last step.
    std::optional<qint64> nextReachable(qint64 failed)
    {
        qint64 low = failed;
        qint64 high = failed;
        for (quint64 step = 1;; step = step > (quint64(1) << 62) ? ~quint64(0) : step * 2) {
            const qint64 at = advanced(failed, step);
            if (at == low)
                return std::nullopt;
            if (probe(at) == Probe::Reached) {
                high = at;
                break;
            }
            low = at;
            if (at == HighestRowid)
                return std::nullopt;
        }
        while (static_cast<quint64>(high) - static_cast<quint64>(low) > 1) {
            const qint64 middle =
                static_cast<qint64>(static_cast<quint64>(low) + (static_cast<quint64>(high) - static_cast<quint64>(low)) / 2);
            if (probe(middle) == Probe::Reached)
                high = middle;
            else
                low = middle;
        }
        return high;
    }

    sqlite3* db_;
    Query query_;
};

class Salvage {
public:
    Salvage(const QString& source, const QString& target, const StructureFallback& fallback,
            const KnownStructures& known)
        : sourcePath_(source), targetPath_(target), fallback_(fallback), known_(known)
    {
    }

    SalvageResult run()
    {
        SalvageResult result;
        try {
            openSource();
            if (!readSchema())
                addStandIns();
            if (std::none_of(objects_.begin(), objects_.end(), [](const SchemaObject& o) {
                    return o.type == QLatin1String("table") && !isInternal(o.name);
                })) {
                if (known_.scripts.isEmpty())
                    throw Abandon{SalvageFailure::Unreadable, note(QStringLiteral("no table found"))};
                note(QStringLiteral("no table list: rows matched to the known structures"));
                recoverByMatching();
                buildTheRest();
                finish();
                result.matchedToStructure = true;
                result.unplacedRows = unplacedRows_;
                result.unreadablePages = unreadablePages_;
            } else {
                createTarget();
                claimPages();
                copyThroughEngine();
                copyFromPages();
                buildTheRest();
                finish();
            }
        } catch (const Abandon& a) {
            out_.close();
            if (created_) {
                QFile::remove(targetPath_);
                QFile::remove(targetPath_ + QStringLiteral("-journal"));
            }
            result.failure = a.failure;
            result.detail = a.detail;
            return result;
        }
        result.detail = detail_.join(QStringLiteral("; "));
        for (const TableCopy& t : tables_)
            result.tables.push_back({t.name, t.rows, t.damaged});
        return result;
    }

private:
    QString note(const QString& what)
    {
        detail_ << what;
        return detail_.join(QStringLiteral("; "));
    }

    void openSource()
    {
        if (sqlite3_open_v2(sourcePath_.toUtf8().constData(), &source_.h, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK)
            note(QStringLiteral("open: ") + source_.error());
        int enginePageSize = 0;
        if (source_.h) {
            sqlite3_busy_timeout(source_.h, 10000);
            registerEngineFunctions(source_.h);
            // Reads the schema as far as it goes, and the pages the header no longer counts.
            // When the engine refuses, the schema is read as the engine reads it.
            static_cast<void>(execute(source_.h, QStringLiteral("PRAGMA writable_schema = ON")));
            Query size(source_.h, QStringLiteral("PRAGMA page_size"));
            if (size.ok() && sqlite3_step(size.get()) == SQLITE_ROW)
                enginePageSize = sqlite3_column_int(size.get(), 0);
        }
        if (!pages_.load(sourcePath_, enginePageSize))
            throw Abandon{SalvageFailure::Unreadable, note(QStringLiteral("cannot read ") + sourcePath_)};
        cutPageLostCells_ = pages_.cutTablePageLostCells();
    }

    // Returns whether the schema could be read whole.
    bool readSchema()
    {
        std::map<qint64, SchemaObject> byRowid;
        bool whole = false;
        RangeReader reader(source_.h, QStringLiteral("sqlite_master"),
                           {QStringLiteral("type"), QStringLiteral("name"), QStringLiteral("tbl_name"),
                            QStringLiteral("rootpage"), QStringLiteral("sql")});
        if (reader.prepared()) {
            whole = reader.read([&](sqlite3_stmt* s, qint64 rowid) {
                SchemaObject o;
                o.type = columnText(s, 1);
                o.name = columnText(s, 2);
                o.table = columnText(s, 3);
                const qint64 root = sqlite3_column_int64(s, 4);
                o.root = root > 0 && root <= std::numeric_limits<quint32>::max() ? static_cast<quint32>(root) : 0;
                o.sql = columnText(s, 5);
                byRowid.emplace(rowid, o);
            });
        } else {
            note(QStringLiteral("schema: ") + source_.error());
        }
        std::set<quint32> schemaPages;
        const PageFile::Walk w = pages_.walk(1, true, schemaPages);
        if (!whole || w.damaged) {
            note(QStringLiteral("the schema is damaged"));
            std::vector<quint32> candidates = w.leaves;
            // Schema rows whose page the damage cut off from the schema's tree.
            for (quint32 n = 2; n <= pages_.pageCount(); ++n)
                if (!schemaPages.count(n) && pages_.isTableLeaf(n))
                    candidates.push_back(n);
            for (const quint32 n : candidates)
                for (const RawRow& r : pages_.rowsOf(n))
                    if (const auto o = schemaObjectOf(r.fields)) {
                        schemaPages_.insert(n);
                        byRowid.emplace(r.rowid, *o);
                    }
        }
        for (auto& [rowid, o] : byRowid) {
            Q_UNUSED(rowid);
            objects_.push_back(o);
        }
        return whole && !w.damaged;
    }

    bool known(const QString& type, const QString& name) const
    {
        return std::any_of(objects_.begin(), objects_.end(), [&](const SchemaObject& o) {
            return o.type == type && o.name.compare(name, Qt::CaseInsensitive) == 0;
        });
    }

    // The tables that the file's damaged schema lost, from the structure the caller knows for
    // files like this one.
    void addStandIns()
    {
        if (!fallback_)
            return;
        QStringList found;
        for (const SchemaObject& o : objects_)
            if (o.type == QLatin1String("table") && !isInternal(o.name))
                found << o.name;
        const QString script = fallback_(found);
        if (script.trimmed().isEmpty())
            return;
        Connection memory;
        if (sqlite3_open_v2(":memory:", &memory.h, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
            return;
        registerEngineFunctions(memory.h);
        if (const Outcome run = execute(memory.h, script); !run) {
            note(QStringLiteral("fallback structure: ") + run.reason());
            return;
        }
        Query q(memory.h, QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_master WHERE sql IS NOT NULL "
                                         "ORDER BY rowid"));
        std::vector<SchemaObject> all;
        while (q.ok() && sqlite3_step(q.get()) == SQLITE_ROW)
            all.push_back({columnText(q.get(), 0), columnText(q.get(), 1), columnText(q.get(), 2),
                           columnText(q.get(), 3), 0, true});
        QStringList added;
        for (const SchemaObject& o : all)
            if (o.type == QLatin1String("table") && !isInternal(o.name) && !known(o.type, o.name)) {
                objects_.push_back(o);
                added << o.name;
            }
        for (const SchemaObject& o : all)
            if (o.type != QLatin1String("table") && !known(o.type, o.name) &&
                (added.contains(o.table, Qt::CaseInsensitive) || o.type == QLatin1String("view")))
                objects_.push_back(o);
        standIns_ = all;
    }

    void createTarget()
    {
        if (QFile::exists(targetPath_))
            throw Abandon{SalvageFailure::CannotWrite, note(QStringLiteral("exists: ") + targetPath_)};
        created_ = true;
        if (sqlite3_open_v2(targetPath_.toUtf8().constData(), &out_.h, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                            nullptr) != SQLITE_OK)
            throw Abandon{SalvageFailure::CannotWrite, note(QStringLiteral("create: ") + out_.error())};
        registerEngineFunctions(out_.h);
        if (const Outcome begun = beginCopy(out_.h, pages_.pageSize()); !begun)
            throw Abandon{SalvageFailure::CannotWrite, note(begun.reason())};
        for (const SchemaObject& o : objects_) {
            if (o.type != QLatin1String("table") || isInternal(o.name) || o.sql.isEmpty())
                continue;
            if (std::any_of(tables_.begin(), tables_.end(),
                            [&](const TableCopy& t) { return t.name.compare(o.name, Qt::CaseInsensitive) == 0; }))
                continue;
            Outcome created = execute(out_.h, o.sql);
            if (!created) {
                note(o.name + QStringLiteral(": ") + created.reason());
                for (const SchemaObject& s : standIns_)
                    if (s.type == QLatin1String("table") && s.name.compare(o.name, Qt::CaseInsensitive) == 0)
                        created = execute(out_.h, s.sql);
            }
            if (!created) {
                if (sqlite3_get_autocommit(out_.h)) // the failure ended the transaction
                    throw Abandon{SalvageFailure::CannotWrite, note(created.reason())};
                continue;
            }
            TableCopy t;
            t.name = o.name;
            t.root = o.standIn ? 0 : o.root;
            describe(t);
            tables_.push_back(std::move(t));
        }
    }

    void describe(TableCopy& t)
    {
        Query info(out_.h, QStringLiteral("SELECT name, upper(type), pk FROM pragma_table_info(?1) ORDER BY cid"));
        const QByteArray name = t.name.toUtf8();
        sqlite3_bind_text(info.get(), 1, name.constData(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
        int keys = 0;
        int integerKey = -1;
        while (info.ok() && sqlite3_step(info.get()) == SQLITE_ROW) {
            t.columns << columnText(info.get(), 0);
            t.declared << columnText(info.get(), 1);
            if (sqlite3_column_int(info.get(), 2) > 0) {
                ++keys;
                if (t.declared.last() == QLatin1String("INTEGER"))
                    integerKey = static_cast<int>(t.columns.size()) - 1;
            }
        }
        t.hasRowid = Query(out_.h, QStringLiteral("SELECT rowid FROM main.%1").arg(quoted(t.name))).ok();
        if (keys == 1 && t.hasRowid)
            t.aliasColumn = integerKey;
    }

    void claimPages()
    {
        pages_.walk(1, true, claimed_);
        claimed_.insert(schemaPages_.begin(), schemaPages_.end());
        for (TableCopy& t : tables_) {
            if (t.root == 0) {
                t.damaged = true;
                continue;
            }
            if (!t.hasRowid) {
                t.damaged = t.damaged || pages_.walk(t.root, false, claimed_).damaged;
                continue;
            }
            PageFile::Walk w = pages_.walk(t.root, true, claimed_);
            t.leaves = std::move(w.leaves);
            t.damaged = t.damaged || w.damaged;
        }
        for (const SchemaObject& o : objects_)
            if (o.type == QLatin1String("index") && o.root != 0 && !o.standIn)
                pages_.walk(o.root, false, claimed_);
        // The engine's own tables (key counters, statistics) and tables that could not be made
        // again keep their pages: none of their rows belongs to another table.
        for (const SchemaObject& o : objects_)
            if (o.type == QLatin1String("table") && o.root != 0 && !o.standIn &&
                std::none_of(tables_.begin(), tables_.end(),
                             [&](const TableCopy& t) { return t.name.compare(o.name, Qt::CaseInsensitive) == 0; }))
                pages_.walk(o.root, true, claimed_);
        pages_.claimFreeList(claimed_);
    }

    // The statement that adds a row given its first `fields` fields; the other fields take
    // the values their columns give a missing field.
    Query& insertFor(TableCopy& t, int fields)
    {
        auto it = t.inserts.find(fields);
        if (it != t.inserts.end())
            return *it->second;
        QStringList names;
        QStringList marks;
        if (t.aliasColumn < 0 && t.hasRowid)
            names << QStringLiteral("rowid");
        for (int i = 0; i < fields; ++i)
            names << quoted(t.columns.at(i));
        if (t.aliasColumn >= fields)
            names << quoted(t.columns.at(t.aliasColumn));
        for (int i = 1; i <= names.size(); ++i)
            marks << QStringLiteral("?%1").arg(i);
        auto q = std::make_unique<Query>(out_.h, QStringLiteral("INSERT OR IGNORE INTO main.%1 (%2) VALUES (%3)")
                                                     .arg(quoted(t.name), names.join(QStringLiteral(", ")),
                                                          marks.join(QStringLiteral(", "))));
        if (!q->ok())
            throw Abandon{SalvageFailure::CannotWrite, note(t.name + QStringLiteral(": ") + out_.error())};
        return *t.inserts.emplace(fields, std::move(q)).first->second;
    }

    void store(TableCopy& t, sqlite3_stmt* s, qint64 rowid)
    {
        const int rc = sqlite3_step(s);
        sqlite3_reset(s);
        if (rc != SQLITE_DONE) {
            if ((rc & 0xff) == SQLITE_CONSTRAINT)
                return; // a row the table's own rules refuse
            throw Abandon{SalvageFailure::CannotWrite, note(t.name + QStringLiteral(": ") + out_.error())};
        }
        if (sqlite3_changes(out_.h) > 0) {
            ++t.rows;
            t.rowids.insert(rowid);
        }
    }

    // A table without row numbers, read as far as the engine goes.
    void copyWithoutRowids(TableCopy& t)
    {
        QStringList names;
        for (const QString& c : t.columns)
            names << quoted(c);
        Query read(source_.h, QStringLiteral("SELECT %1 FROM main.%2").arg(names.join(QStringLiteral(", ")), quoted(t.name)));
        const int n = static_cast<int>(t.columns.size());
        sqlite3_stmt* s = insertFor(t, n).get();
        int rc = SQLITE_ERROR;
        while (read.ok() && (rc = sqlite3_step(read.get())) == SQLITE_ROW) {
            sqlite3_clear_bindings(s);
            for (int i = 0; i < n; ++i)
                sqlite3_bind_value(s, i + 1, sqlite3_column_value(read.get(), i));
            store(t, s, 0);
        }
        if (rc != SQLITE_DONE) {
            if (isBusy(rc))
                throw Abandon{SalvageFailure::Busy, note(source_.error())};
            t.damaged = true;
            note(t.name + QStringLiteral(" read in part"));
        }
    }

    void copyThroughEngine()
    {
        for (TableCopy& t : tables_) {
            if (!t.hasRowid) {
                copyWithoutRowids(t);
                continue;
            }
            RangeReader reader(source_.h, t.name, t.columns);
            if (!reader.prepared()) {
                t.damaged = true;
                note(t.name + QStringLiteral(": ") + source_.error());
                continue;
            }
            const int n = static_cast<int>(t.columns.size());
            Query& insert = insertFor(t, n);
            const int offset = t.aliasColumn < 0 && t.hasRowid ? 1 : 0;
            const bool whole = reader.read([&](sqlite3_stmt* row, qint64 rowid) {
                if (rowid == 0 && cutPageLostCells_)
                    return; // read from the blank rest of the page cut short: no row of the file
                sqlite3_stmt* s = insert.get();
                sqlite3_clear_bindings(s);
                if (offset == 1)
                    sqlite3_bind_int64(s, 1, rowid);
                for (int i = 0; i < n; ++i)
                    sqlite3_bind_value(s, i + 1 + offset, sqlite3_column_value(row, i + 1));
                store(t, s, rowid);
            });
            if (!whole) {
                t.damaged = true;
                note(t.name + QStringLiteral(" read in part"));
            }
        }
    }

    void storeRaw(TableCopy& t, const RawRow& r)
    {
        if (!t.hasRowid || t.rowids.count(r.rowid) || r.fields.size() > size_t(t.columns.size()))
            return;
        const int n = static_cast<int>(r.fields.size());
        sqlite3_stmt* s = insertFor(t, n).get();
        sqlite3_clear_bindings(s);
        int param = 1;
        if (t.aliasColumn < 0)
            sqlite3_bind_int64(s, param++, r.rowid);
        for (int i = 0; i < n; ++i, ++param) {
            const Value& v = r.fields[size_t(i)];
            if (i == t.aliasColumn) {
                sqlite3_bind_int64(s, param, r.rowid);
                continue;
            }
            switch (v.type) {
            case SQLITE_INTEGER:
                sqlite3_bind_int64(s, param, v.integer);
                break;
            case SQLITE_FLOAT:
                sqlite3_bind_double(s, param, v.real);
                break;
            case SQLITE_TEXT:
                sqlite3_bind_text(s, param, v.bytes.constData(), static_cast<int>(v.bytes.size()), SQLITE_TRANSIENT);
                break;
            case SQLITE_BLOB:
                if (v.bytes.isEmpty())
                    sqlite3_bind_zeroblob(s, param, 0);
                else
                    sqlite3_bind_blob(s, param, v.bytes.constData(), static_cast<int>(v.bytes.size()),
                                      SQLITE_TRANSIENT);
                break;
            default:
                sqlite3_bind_null(s, param);
                break;
            }
        }
        if (t.aliasColumn >= n)
            sqlite3_bind_int64(s, param, r.rowid);
        store(t, s, r.rowid);
    }

    // How badly the rows fit the table: values whose kind the column's declared type does not
    // take, then unused columns.
    static std::pair<int, int> misfit(const TableCopy& t, const std::vector<RawRow>& rows, int widest)
    {
        int wrong = 0;
        for (const RawRow& r : rows)
            for (size_t i = 0; i < r.fields.size(); ++i) {
                const QString& type = t.declared.at(static_cast<qsizetype>(i));
                const int kind = r.fields[i].type;
                const bool numeric = type.contains(QLatin1String("INT")) || type.contains(QLatin1String("REAL")) ||
                                     type.contains(QLatin1String("FLOA")) || type.contains(QLatin1String("DOUB")) ||
                                     type.contains(QLatin1String("NUM"));
                const bool textual = type.contains(QLatin1String("CHAR")) || type.contains(QLatin1String("CLOB")) ||
                                     type.contains(QLatin1String("TEXT"));
                if ((numeric && kind == SQLITE_TEXT) || (textual && (kind == SQLITE_INTEGER || kind == SQLITE_FLOAT)))
                    ++wrong;
            }
        return {wrong, static_cast<int>(t.columns.size()) - widest};
    }

    void copyFromPages()
    {
        bool anyDamaged = false;
        for (TableCopy& t : tables_) {
            if (!t.damaged || !t.hasRowid)
                continue;
            anyDamaged = true;
            for (const quint32 n : t.leaves)
                for (const RawRow& r : pages_.rowsOf(n))
                    storeRaw(t, r);
        }
        if (!anyDamaged)
            return;
        // Pages no tree reaches any more: each goes to the damaged table its rows fit best.
        for (quint32 n = 2; n <= pages_.pageCount(); ++n) {
            if (claimed_.count(n) || !pages_.isTableLeaf(n))
                continue;
            const std::vector<RawRow> rows = pages_.rowsOf(n);
            if (rows.empty())
                continue;
            int widest = 0;
            for (const RawRow& r : rows)
                widest = qMax(widest, static_cast<int>(r.fields.size()));
            TableCopy* best = nullptr;
            std::pair<int, int> bestFit;
            bool tie = false;
            for (TableCopy& t : tables_) {
                if (!t.damaged || !t.hasRowid || t.columns.size() < widest)
                    continue;
                const auto fit = misfit(t, rows, widest);
                if (!best || fit < bestFit) {
                    best = &t;
                    bestFit = fit;
                    tie = false;
                } else if (fit == bestFit) {
                    tie = true;
                }
            }
            if (!best || tie) {
                note(QStringLiteral("page %1 left out").arg(n));
                continue;
            }
            for (const RawRow& r : rows)
                storeRaw(*best, r);
        }
    }

    // The counters of the keys that are never given twice go on from where they were, even
    // past rows deleted or lost.
    void keepKeyCounters()
    {
        Query read(source_.h, QStringLiteral("SELECT name, seq FROM main.sqlite_sequence"));
        Query update(out_.h, QStringLiteral("UPDATE main.sqlite_sequence SET seq = max(seq, ?2) WHERE name = ?1"));
        Query add(out_.h, QStringLiteral("INSERT INTO main.sqlite_sequence (name, seq) SELECT ?1, ?2 WHERE NOT EXISTS "
                                         "(SELECT 1 FROM main.sqlite_sequence WHERE name = ?1) AND EXISTS "
                                         "(SELECT 1 FROM main.sqlite_master WHERE type = 'table' AND name = ?1)"));
        if (!read.ok() || !update.ok() || !add.ok())
            return;
        while (sqlite3_step(read.get()) == SQLITE_ROW) {
            for (sqlite3_stmt* s : {update.get(), add.get()}) {
                sqlite3_bind_value(s, 1, sqlite3_column_value(read.get(), 0));
                sqlite3_bind_value(s, 2, sqlite3_column_value(read.get(), 1));
                sqlite3_step(s);
                sqlite3_reset(s);
            }
        }
    }

    void buildTheRest()
    {
        for (TableCopy& t : tables_)
            t.inserts.clear();
        keepKeyCounters();
        static const QStringList order = {QStringLiteral("index"), QStringLiteral("view"), QStringLiteral("trigger")};
        for (const QString& type : order)
            for (const SchemaObject& o : objects_) {
                if (o.type != type || o.sql.isEmpty() || isInternal(o.name))
                    continue;
                if (const Outcome made = execute(out_.h, o.sql); !made) {
                    note(o.name + QStringLiteral(": ") + made.reason());
                    if (sqlite3_get_autocommit(out_.h))
                        throw Abandon{SalvageFailure::CannotWrite, note(made.reason())};
                }
            }
        // Marks the copy carries as the source did; a copy without them still opens.
        static_cast<void>(execute(out_.h, QStringLiteral("PRAGMA user_version = %1").arg(pages_.userVersion())));
        static_cast<void>(execute(out_.h, QStringLiteral("PRAGMA application_id = %1").arg(pages_.applicationId())));
    }

    void finish()
    {
        if (const Outcome committed = execute(out_.h, QStringLiteral("COMMIT")); !committed)
            throw Abandon{SalvageFailure::CannotWrite, note(committed.reason())};
        out_.close();
        source_.close();
        Connection check;
        bool sound = false;
        if (sqlite3_open_v2(targetPath_.toUtf8().constData(), &check.h, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
            registerEngineFunctions(check.h);
            Query q(check.h, QStringLiteral("PRAGMA integrity_check"));
            sound = q.ok() && sqlite3_step(q.get()) == SQLITE_ROW && columnText(q.get(), 0) == QLatin1String("ok") &&
                    sqlite3_step(q.get()) == SQLITE_DONE;
        }
        if (!sound)
            throw Abandon{SalvageFailure::CannotWrite, note(QStringLiteral("the new file is not sound"))};
    }

    // --- Rows matched to the known structures ---

    enum class Affinity { Integer, Text, Blob, Real, Numeric };

    static Affinity affinityOf(const QString& declared)
    {
        if (declared.contains(QLatin1String("INT")))
            return Affinity::Integer;
        if (declared.contains(QLatin1String("CHAR")) || declared.contains(QLatin1String("CLOB")) ||
            declared.contains(QLatin1String("TEXT")))
            return Affinity::Text;
        if (declared.isEmpty() || declared.contains(QLatin1String("BLOB")))
            return Affinity::Blob;
        if (declared.contains(QLatin1String("REAL")) || declared.contains(QLatin1String("FLOA")) ||
            declared.contains(QLatin1String("DOUB")))
            return Affinity::Real;
        return Affinity::Numeric;
    }

    // Whether the engine could have stored a value of this kind in a column of this affinity.
    static bool storable(int kind, Affinity a)
    {
        switch (a) {
        case Affinity::Integer:
        case Affinity::Real:
            return kind == SQLITE_NULL || kind == SQLITE_INTEGER || kind == SQLITE_FLOAT;
        case Affinity::Text:
            return kind == SQLITE_NULL || kind == SQLITE_TEXT || kind == SQLITE_BLOB;
        case Affinity::Numeric:
            return kind != SQLITE_BLOB;
        case Affinity::Blob:
            return true;
        }
        return false;
    }

    static QVariant variantOf(const Value& v)
    {
        switch (v.type) {
        case SQLITE_INTEGER:
            return QVariant(v.integer);
        case SQLITE_FLOAT:
            return QVariant(v.real);
        case SQLITE_TEXT:
            return QVariant(QString::fromUtf8(v.bytes));
        case SQLITE_BLOB:
            return QVariant(v.bytes);
        default:
            return {};
        }
    }

    struct Shape {
        QString name;
        QStringList columns;
        std::vector<Affinity> affinities;
        int aliasColumn = -1;
    };

    struct Structure {
        std::vector<SchemaObject> objects; // its tables, indexes, views and triggers, without rows
        std::vector<Shape> tables;
    };

    // The tables of a structure script, as the engine makes them.
    std::optional<Structure> structureOf(const QString& script)
    {
        Connection memory;
        if (sqlite3_open_v2(":memory:", &memory.h, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK)
            return std::nullopt;
        registerEngineFunctions(memory.h);
        if (const Outcome run = execute(memory.h, script); !run) {
            note(QStringLiteral("known structure: ") + run.reason());
            return std::nullopt;
        }
        Structure s;
        Query objects(memory.h, QStringLiteral("SELECT type, name, tbl_name, sql FROM sqlite_master WHERE sql IS NOT NULL "
                                               "ORDER BY rowid"));
        while (objects.ok() && sqlite3_step(objects.get()) == SQLITE_ROW)
            s.objects.push_back({columnText(objects.get(), 0), columnText(objects.get(), 1),
                                 columnText(objects.get(), 2), columnText(objects.get(), 3), 0, true});
        Query names(memory.h, QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' ORDER BY rowid"));
        while (names.ok() && sqlite3_step(names.get()) == SQLITE_ROW) {
            Shape t;
            t.name = columnText(names.get(), 0);
            if (isInternal(t.name))
                continue;
            Query info(memory.h, QStringLiteral("SELECT name, upper(type), pk FROM pragma_table_info(?1) ORDER BY cid"));
            const QByteArray name = t.name.toUtf8();
            sqlite3_bind_text(info.get(), 1, name.constData(), static_cast<int>(name.size()), SQLITE_TRANSIENT);
            int keys = 0;
            int integerKey = -1;
            while (info.ok() && sqlite3_step(info.get()) == SQLITE_ROW) {
                const QString declared = columnText(info.get(), 1);
                t.columns << columnText(info.get(), 0);
                t.affinities.push_back(affinityOf(declared));
                if (sqlite3_column_int(info.get(), 2) > 0) {
                    ++keys;
                    if (declared == QLatin1String("INTEGER"))
                        integerKey = static_cast<int>(t.columns.size()) - 1;
                }
            }
            if (keys == 1)
                t.aliasColumn = integerKey;
            if (!t.columns.isEmpty())
                s.tables.push_back(std::move(t));
        }
        return s;
    }

    // How well a row fits a table: 2 with every column given, 1 for a row written before the
    // last columns were added (three quarters of them at least), 0 when it cannot be one of
    // its rows.
    int fit(const RawRow& r, const Shape& t) const
    {
        const qsizetype n = static_cast<qsizetype>(r.fields.size());
        const qsizetype columns = t.columns.size();
        if (n > columns || n * 4 < columns * 3)
            return 0;
        for (qsizetype i = 0; i < n; ++i) {
            const Value& v = r.fields[size_t(i)];
            if (i == t.aliasColumn) { // the row number stands in its place
                if (v.type != SQLITE_NULL)
                    return 0;
                continue;
            }
            if (!storable(v.type, t.affinities[size_t(i)]))
                return 0;
            if (known_.holds && !known_.holds(t.name, t.columns.at(i), variantOf(v)))
                return 0;
        }
        return n == columns ? 2 : 1;
    }

    // Rows of the engine's own tables: the table list and the key counters.
    bool isEngineRow(const RawRow& r, const std::vector<Structure>& structures) const
    {
        if (schemaObjectOf(r.fields))
            return true;
        if (r.fields.size() != 2 || r.fields[0].type != SQLITE_TEXT || r.fields[1].type != SQLITE_INTEGER)
            return false;
        const QString name = QString::fromUtf8(r.fields[0].bytes);
        for (const Structure& s : structures)
            for (const Shape& t : s.tables)
                if (t.name.compare(name, Qt::CaseInsensitive) == 0)
                    return true;
        return false;
    }

    struct PageRows {
        quint32 page = 0;
        std::vector<RawRow> rows;
    };

    // The page size that reads the most rows: the header's when it tells one, else each usual
    // size in turn.
    std::vector<PageRows> readLeafPages()
    {
        std::vector<int> sizes;
        PageFile probe;
        if (!probe.load(sourcePath_, 0))
            throw Abandon{SalvageFailure::Unreadable, note(QStringLiteral("cannot read ") + sourcePath_)};
        if (probe.headerPageSize() != 0)
            sizes.push_back(probe.headerPageSize());
        else
            sizes = {4096, 1024, 2048, 8192, 16384, 32768, 65536, 512};
        std::vector<PageRows> best;
        size_t bestRows = 0;
        for (const int size : sizes) {
            PageFile file;
            if (!file.load(sourcePath_, 0, size))
                continue;
            file.keepWholePagesOnly();
            std::set<quint32> free;
            if (file.hasHeader())
                file.claimFreeList(free); // pages of deleted rows: nothing comes back from them
            std::vector<PageRows> pages;
            size_t rows = 0;
            for (quint32 n = 2; n <= file.pageCount(); ++n) {
                if (free.count(n) || !file.isTableLeaf(n))
                    continue;
                PageRows p{n, file.rowsOf(n)};
                if (!file.soundLeaf(n, p.rows.size()))
                    continue;
                rows += p.rows.size();
                if (!p.rows.empty())
                    pages.push_back(std::move(p));
            }
            if (rows > bestRows) {
                bestRows = rows;
                best = std::move(pages);
                pages_ = std::move(file);
            }
        }
        return best;
    }

    // The table of a structure that a page's rows fit best; nothing when none fits or when two
    // fit alike (then *tie is set).
    const Shape* tableFor(const PageRows& p, const Structure& s, int* score, bool* tie) const
    {
        const Shape* best = nullptr;
        int bestScore = 0;
        *tie = false;
        for (const Shape& t : s.tables) {
            int total = 0;
            for (const RawRow& r : p.rows)
                total += fit(r, t);
            if (total > bestScore) {
                best = &t;
                bestScore = total;
                *tie = false;
            } else if (total == bestScore && total > 0) {
                *tie = true;
            }
        }
        *score = bestScore;
        return *tie ? nullptr : best;
    }

    void recoverByMatching()
    {
        std::vector<Structure> structures;
        for (const QString& script : known_.scripts)
            if (auto s = structureOf(script))
                structures.push_back(std::move(*s));
        std::vector<PageRows> pages = readLeafPages();
        // The engine's own rows say nothing of the tables.
        for (PageRows& p : pages)
            p.rows.erase(std::remove_if(p.rows.begin(), p.rows.end(),
                                        [&](const RawRow& r) { return isEngineRow(r, structures); }),
                         p.rows.end());
        pages.erase(std::remove_if(pages.begin(), pages.end(), [](const PageRows& p) { return p.rows.empty(); }),
                    pages.end());

        // The kind of file: the structure whose tables take the most rows.
        const Structure* chosen = nullptr;
        int chosenScore = 0;
        bool kindTie = false;
        for (const Structure& s : structures) {
            int total = 0;
            for (const PageRows& p : pages) {
                int score = 0;
                bool tie = false;
                tableFor(p, s, &score, &tie);
                total += score;
            }
            if (total > chosenScore) {
                chosen = &s;
                chosenScore = total;
                kindTie = false;
            } else if (total == chosenScore && total > 0) {
                kindTie = true;
            }
        }
        if (!chosen || kindTie)
            throw Abandon{SalvageFailure::Unreadable,
                          note(kindTie ? QStringLiteral("rows fit two kinds of file alike")
                                       : QStringLiteral("no row fits a known structure"))};

        // Each page to its table; a row number met again keeps the row of the later page.
        std::map<QString, std::map<qint64, RawRow>> placed;
        for (PageRows& p : pages) {
            int score = 0;
            bool tie = false;
            const Shape* t = tableFor(p, *chosen, &score, &tie);
            if (!t) {
                unplacedRows_ += static_cast<qint64>(p.rows.size());
                note(QStringLiteral("page %1: %2").arg(p.page).arg(tie ? QStringLiteral("fits two tables alike")
                                                                       : QStringLiteral("fits no table")));
                continue;
            }
            auto& rows = placed[t->name];
            for (RawRow& r : p.rows) {
                if (fit(r, *t) == 0) {
                    ++unplacedRows_;
                    continue;
                }
                rows[r.rowid] = std::move(r);
            }
        }
        countUnreadablePages();
        if (placed.empty())
            throw Abandon{SalvageFailure::Unreadable, note(QStringLiteral("no row placed"))};

        if (QFile::exists(targetPath_))
            throw Abandon{SalvageFailure::CannotWrite, note(QStringLiteral("exists: ") + targetPath_)};
        created_ = true;
        if (sqlite3_open_v2(targetPath_.toUtf8().constData(), &out_.h, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                            nullptr) != SQLITE_OK)
            throw Abandon{SalvageFailure::CannotWrite, note(QStringLiteral("create: ") + out_.error())};
        registerEngineFunctions(out_.h);
        if (const Outcome begun = beginCopy(out_.h, pages_.pageSize()); !begun)
            throw Abandon{SalvageFailure::CannotWrite, note(begun.reason())};
        // The tables empty (the rows a new file of the kind starts with are not this file's);
        // indexes, views and triggers once they are filled.
        for (const SchemaObject& o : chosen->objects) {
            if (o.type != QLatin1String("table") || isInternal(o.name))
                objects_.push_back(o);
            else if (const Outcome made = execute(out_.h, o.sql); !made)
                throw Abandon{SalvageFailure::CannotWrite, note(o.name + QStringLiteral(": ") + made.reason())};
        }
        for (const Shape& shape : chosen->tables) {
            TableCopy t;
            t.name = shape.name;
            t.damaged = true;
            describe(t);
            for (const auto& [rowid, r] : placed[shape.name]) {
                Q_UNUSED(rowid);
                storeRaw(t, r);
            }
            tables_.push_back(std::move(t));
        }
    }

    // Pages the file lost: cut off (the header's count beyond the whole pages, or a last page
    // cut short) or blank.
    void countUnreadablePages()
    {
        const quint32 whole = pages_.wholePages();
        qint64 lost = 0;
        if (pages_.headerPages() > whole)
            lost += pages_.headerPages() - whole;
        else if (static_cast<qint64>(whole) * pages_.pageSize() < QFileInfo(sourcePath_).size())
            lost += 1;
        for (quint32 n = 1; n <= whole; ++n)
            if (pages_.blank(n))
                ++lost;
        unreadablePages_ = static_cast<int>(qMin<qint64>(lost, std::numeric_limits<int>::max()));
    }

    QString sourcePath_;
    QString targetPath_;
    bool cutPageLostCells_ = false; // see PageFile::cutTablePageLostCells
    StructureFallback fallback_;
    KnownStructures known_;
    qint64 unplacedRows_ = 0;
    int unreadablePages_ = 0;
    Connection source_;
    Connection out_;
    PageFile pages_;
    std::vector<SchemaObject> objects_;
    std::vector<SchemaObject> standIns_;
    std::vector<TableCopy> tables_;
    std::set<quint32> claimed_;
    std::set<quint32> schemaPages_; // pages cut off from the schema's tree that hold schema rows
    QStringList detail_;
    bool created_ = false;
};

} // namespace

SalvageResult salvageDatabase(const QString& source, const QString& target, const StructureFallback& fallback,
                              const KnownStructures& known)
{
    return Salvage(source, target, fallback, known).run();
}

} // namespace kta
