#include "common/row_table.h"

#include <algorithm>
#include <map>
#include <memory>

namespace kta {

QVariant emptyText() { return QVariant(QString(QLatin1String(""))); }

QVariant textValue(const QString& text) { return text.isEmpty() ? emptyText() : QVariant(text); }

bool isNullValue(const QVariant& value)
{
    return value.isNull() ||
           (value.typeId() == QMetaType::QString && static_cast<const QString*>(value.constData())->isNull());
}

bool sameValue(const QVariant& a, const QVariant& b)
{
    if (a.typeId() == QMetaType::QString && b.typeId() == QMetaType::QString) {
        // Two texts, the common case: compared where they are, without copies.
        const auto* x = static_cast<const QString*>(a.constData());
        const auto* y = static_cast<const QString*>(b.constData());
        if (x->isNull() || y->isNull())
            return x->isNull() == y->isNull();
        // A cell left as read holds the very text it was read with.
        if (x->constData() == y->constData() && x->size() == y->size())
            return true;
        return *x == *y;
    }
    const auto whole = [](const QVariant& v) {
        const int t = v.typeId();
        return (t == QMetaType::Int || t == QMetaType::LongLong || t == QMetaType::UInt) && !v.isNull();
    };
    if (whole(a) && whole(b)) // two whole numbers (marks, counts): their texts are equal when they are
        return a.toLongLong() == b.toLongLong();
    const bool aNull = isNullValue(a);
    const bool bNull = isNullValue(b);
    if (aNull || bNull)
        return aNull == bNull;
    return a.toString() == b.toString();
}

namespace {

// What a cell binds as: Null for every form of Null.
QVariant bound(const QVariant& v) { return isNullValue(v) ? QVariant() : v; }

} // namespace

QString RowTable::selectList() const
{
    QString list = QStringLiteral("rowid");
    for (int c = 0; c < columnCount(); ++c)
        if (kinds_[static_cast<size_t>(c)] == Kind::Stored)
            list += QStringLiteral(", ") + Database::quoted(columns_[c]);
    return list;
}

RowTable RowTable::read(Database& db, const QString& table, const QStringList& columns,
                        const SqlCondition& condition, const QString& orderBy)
{
    RowTable t;
    t.table_ = table;
    t.columns_ = columns;
    const QStringList existing = db.columns(table);
    for (const QString& c : columns)
        t.kinds_.push_back(c.isEmpty()                                  ? Kind::Memory
                           : existing.contains(c, Qt::CaseInsensitive) ? Kind::Stored
                                                                       : Kind::Missing);
    t.touched_.assign(t.kinds_.size(), 0);

    QString sql = QStringLiteral("SELECT ") + t.selectList() + QStringLiteral(" FROM ") + Database::quoted(table);
    if (!condition.sql.isEmpty())
        sql += QStringLiteral(" WHERE ") + condition.sql;
    sql += QStringLiteral(" ORDER BY ");
    if (!orderBy.isEmpty())
        sql += orderBy + QStringLiteral(", ");
    sql += QStringLiteral("rowid");
    DirectStatement st(db, sql);
    for (int i = 0; i < condition.values.size(); ++i)
        st.bind(i, condition.values[i]);
    const auto n = columns.size();
    while (st.step()) {
        Record r;
        r.key = st.integer(0);
        r.current.resize(static_cast<size_t>(n));
        int source = 1;
        for (qsizetype c = 0; c < n; ++c)
            if (t.kinds_[static_cast<size_t>(c)] == Kind::Stored)
                r.current[static_cast<size_t>(c)] = st.value(source++);
        r.original = r.current;
        t.rows_.push_back(std::move(r));
    }
    return t;
}

int RowTable::column(const QString& name) const
{
    for (int c = 0; c < columnCount(); ++c)
        if (!name.isEmpty() && columns_[c].compare(name, Qt::CaseInsensitive) == 0)
            return kinds_[static_cast<size_t>(c)] == Kind::Missing ? -1 : c;
    return -1;
}

bool RowTable::isStored(int column) const
{
    return column >= 0 && column < columnCount() && kinds_[static_cast<size_t>(column)] == Kind::Stored;
}

int RowTable::rowOfKey(qint64 key) const
{
    if (key == 0)
        return -1;
    for (size_t r = 0; r < rows_.size(); ++r)
        if (rows_[r].key == key)
            return static_cast<int>(r);
    return -1;
}

bool RowTable::isBlank(int row) const
{
    if (!isNew(row))
        return false;
    const Record& r = rows_[static_cast<size_t>(row)];
    for (int c = 0; c < columnCount(); ++c) {
        if (!isStored(c))
            continue;
        const size_t i = static_cast<size_t>(c);
        if (i < r.defaults.size() ? !sameValue(r.current[i], r.defaults[i]) : !isNull(row, c))
            return false;
    }
    return true;
}

void RowTable::markDefaults(int row)
{
    Record& r = rows_[static_cast<size_t>(row)];
    if (r.key == 0)
        r.defaults = r.current;
}

QVariant RowTable::value(int row, int column) const
{
    if (column < 0 || column >= columnCount())
        return {};
    return rows_[static_cast<size_t>(row)].current[static_cast<size_t>(column)];
}

QVariant RowTable::original(int row, int column) const
{
    if (column < 0 || column >= columnCount())
        return {};
    return rows_[static_cast<size_t>(row)].original[static_cast<size_t>(column)];
}

const QVariant& RowTable::cell(int row, int column) const
{
    static const QVariant none;
    if (column < 0 || column >= columnCount())
        return none;
    return rows_[static_cast<size_t>(row)].current[static_cast<size_t>(column)];
}

bool RowTable::isNull(int row, int column) const { return isNullValue(cell(row, column)); }

void RowTable::set(int row, int column, const QVariant& value)
{
    if (column < 0 || column >= columnCount())
        return;
    Record& r = rows_[static_cast<size_t>(row)];
    switch (kinds_[static_cast<size_t>(column)]) {
    case Kind::Missing:
        return;
    case Kind::Memory:
        r.original[static_cast<size_t>(column)] = value;
        break;
    case Kind::Stored:
        touched_[static_cast<size_t>(column)] = 1;
        break;
    }
    r.current[static_cast<size_t>(column)] = value;
}

void RowTable::setEmpty(int row, int column) { set(row, column, emptyText()); }

bool RowTable::isChanged(int row, int column) const
{
    if (column < 0 || column >= columnCount())
        return false;
    const Record& r = rows_[static_cast<size_t>(row)];
    return !sameValue(r.original[static_cast<size_t>(column)], r.current[static_cast<size_t>(column)]);
}

bool RowTable::isRowChanged(int row) const
{
    if (isNew(row))
        return true;
    for (int c = 0; c < columnCount(); ++c)
        if (isChanged(row, c))
            return true;
    return false;
}

int RowTable::changes() const
{
    int n = 0;
    for (int r = 0; r < size(); ++r)
        for (int c = 0; c < columnCount(); ++c)
            if (isChanged(r, c))
                ++n;
    return n;
}

ChangedRowWriter::ChangedRowWriter(Database& db, QString table, QStringList columns)
    : db_(db), table_(std::move(table)), columns_(std::move(columns))
{
}

void ChangedRowWriter::write(const std::vector<int>& changed, const QVariantList& values, const QVariant& key)
{
    std::unique_ptr<DirectStatement>& st = statements_[changed];
    if (!st) {
        QStringList fields;
        for (int c : changed)
            fields << Database::quoted(columns_[c]) + QStringLiteral(" = ?");
        st = std::make_unique<DirectStatement>(db_, QStringLiteral("UPDATE ") + Database::quoted(table_) +
                                                        QStringLiteral(" SET ") + fields.join(QStringLiteral(", ")) +
                                                        QStringLiteral(" WHERE ") + Database::rowKey() +
                                                        QStringLiteral(" = ?"));
    }
    int position = 0;
    for (const QVariant& v : values)
        st->bind(position++, v);
    st->bind(position, key);
    st->run();
}

int RowTable::save(Database& db)
{
    int written = 0;
    ChangedRowWriter writer(db, table_, columns_);
    std::vector<int> changed;
    QVariantList values;
    for (Record& r : rows_) {
        if (r.key == 0)
            continue;
        changed.clear();
        values.clear();
        for (int c = 0; c < columnCount(); ++c)
            if (isStored(c) && !sameValue(r.original[static_cast<size_t>(c)], r.current[static_cast<size_t>(c)])) {
                changed.push_back(c);
                values << bound(r.current[static_cast<size_t>(c)]);
            }
        if (changed.empty())
            continue;
        writer.write(changed, values, r.key);
        for (int c : changed)
            r.original[static_cast<size_t>(c)] = r.current[static_cast<size_t>(c)];
        written += static_cast<int>(changed.size());
    }
    return written + saveNewRows(db);
}

int RowTable::saveNewRows(Database& db)
{
    int written = 0;
    for (int row = 0; row < size(); ++row)
        if (isNew(row) && !isBlank(row))
            written += saveRow(db, row);
    return written;
}

int RowTable::saveInBatches(Database& db)
{
    if (!canWriteRowsInOnePass(db))
        return save(db);
    // The changed cells of the stored rows, and the columns changed in any of them.
    struct Change {
        size_t row;
        qint64 mask = 0; // bit i: the i-th changed column is written in this row
    };
    std::vector<Change> changes;
    std::vector<int> changedColumns;   // in the table's column order
    std::vector<int> slot(static_cast<size_t>(columnCount()), -1); // column -> its bit
    for (size_t i = 0; i < rows_.size(); ++i) {
        const Record& r = rows_[i];
        if (r.key == 0)
            continue;
        Change change{i};
        for (int c = 0; c < columnCount(); ++c) {
            const size_t k = static_cast<size_t>(c);
            if (!touched_[k] || !isStored(c) || sameValue(r.original[k], r.current[k]))
                continue;
            if (slot[k] < 0) {
                slot[k] = static_cast<int>(changedColumns.size());
                changedColumns.push_back(c);
            }
            if (slot[k] < kColumnsABatchTells)
                change.mask |= qint64(1) << slot[k];
        }
        if (change.mask != 0)
            changes.push_back(change);
    }
    // Nothing is written yet: the row-by-row form can still take it all.
    if (static_cast<int>(changedColumns.size()) > kColumnsABatchTells)
        return save(db);

    int written = 0;
    if (!changes.empty()) {
        // One walk of the table in the order of the keys, each written row taking its changed cells.
        std::sort(changes.begin(), changes.end(),
                  [&](const Change& a, const Change& b) { return rows_[a.row].key < rows_[b.row].key; });
        std::vector<qint64> keys;
        keys.reserve(changes.size());
        for (const Change& change : changes)
            keys.push_back(rows_[change.row].key);
        QStringList names;
        for (int c : changedColumns)
            names << columns_[c];
        writeRowsInOnePass(db, table_, names, keys, [&](size_t at, int c) -> const QVariant* {
            const Change& change = changes[at];
            if (!(change.mask & (qint64(1) << c)))
                return nullptr;
            return &rows_[change.row].current[static_cast<size_t>(changedColumns[static_cast<size_t>(c)])];
        });
        for (const Change& change : changes) {
            Record& r = rows_[change.row];
            for (size_t c = 0; c < changedColumns.size(); ++c)
                if (change.mask & (qint64(1) << c)) {
                    const size_t k = static_cast<size_t>(changedColumns[c]);
                    r.original[k] = r.current[k];
                    ++written;
                }
        }
    }
    return written + saveNewRows(db);
}

int RowTable::saveRow(Database& db, int row)
{
    Record& r = rows_[static_cast<size_t>(row)];
    QStringList fields;
    QVariantList values;
    for (int c = 0; c < columnCount(); ++c) {
        if (!isStored(c))
            continue;
        const QVariant& now = r.current[static_cast<size_t>(c)];
        if (r.key == 0 ? isNullValue(now) : sameValue(r.original[static_cast<size_t>(c)], now))
            continue;
        fields << Database::quoted(columns_[c]);
        values << bound(now);
    }
    const QString table = Database::quoted(table_);
    if (r.key != 0) {
        if (fields.isEmpty())
            return 0;
        db.exec(QStringLiteral("UPDATE ") + table + QStringLiteral(" SET ") +
                    fields.join(QStringLiteral(" = ?, ")) + QStringLiteral(" = ? WHERE rowid = ?"),
                values + QVariantList{r.key});
        r.original = r.current;
        return static_cast<int>(fields.size());
    }
    Statement st(db, fields.isEmpty()
                         ? QStringLiteral("INSERT INTO ") + table + QStringLiteral(" DEFAULT VALUES")
                         : QStringLiteral("INSERT INTO ") + table + QStringLiteral(" (") +
                               fields.join(QStringLiteral(", ")) + QStringLiteral(") VALUES (?") +
                               QStringLiteral(", ?").repeated(fields.size() - 1) + QLatin1Char(')'));
    st.bindAll(values);
    st.exec();
    r.key = st.lastInsertId().toLongLong();
    reloadRow(db, row);
    return static_cast<int>(fields.size());
}

void RowTable::reloadRow(Database& db, int row)
{
    Record& r = rows_[static_cast<size_t>(row)];
    if (r.key == 0)
        return;
    Statement st(db, QStringLiteral("SELECT ") + selectList() + QStringLiteral(" FROM ") + Database::quoted(table_) +
                         QStringLiteral(" WHERE rowid = ?"));
    st.bind(r.key);
    st.exec();
    if (!st.next())
        return;
    int source = 1;
    for (int c = 0; c < columnCount(); ++c)
        if (isStored(c))
            r.current[static_cast<size_t>(c)] = r.original[static_cast<size_t>(c)] = st.value(source++);
}

void RowTable::revertRow(int row)
{
    Record& r = rows_[static_cast<size_t>(row)];
    if (r.key == 0) {
        rows_.erase(rows_.begin() + row);
        return;
    }
    r.current = r.original;
}

int RowTable::append()
{
    Record r;
    r.original.resize(static_cast<size_t>(columnCount()));
    r.current = r.original;
    rows_.push_back(std::move(r));
    return size() - 1;
}

void RowTable::remove(Database& db, QList<int> rows)
{
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    deleteStored(db, rows);
    for (auto it = rows.rbegin(); it != rows.rend(); ++it)
        drop(*it);
}

void RowTable::deleteStored(Database& db, const QList<int>& rows)
{
    std::unique_ptr<DirectStatement> st;
    for (int row : rows) {
        const qint64 k = key(row);
        if (k == 0)
            continue;
        if (!st)
            st = std::make_unique<DirectStatement>(
                db, QStringLiteral("DELETE FROM ") + Database::quoted(table_) + QStringLiteral(" WHERE rowid = ?"));
        st->bind(0, k);
        st->run();
    }
}

void RowTable::drop(int row) { rows_.erase(rows_.begin() + row); }

void RowTable::keepEditsOf(const RowTable& from)
{
    touched_.assign(touched_.size(), 1);
    for (const Record& old : from.rows_) {
        if (old.key == 0) {
            Record r;
            r.original.resize(static_cast<size_t>(columnCount()));
            r.current = r.original;
            for (int c = 0; c < columnCount() && c < from.columnCount(); ++c)
                r.current[static_cast<size_t>(c)] = old.current[static_cast<size_t>(c)];
            if (!old.defaults.empty()) {
                r.defaults = r.original;
                for (int c = 0; c < columnCount() && c < from.columnCount(); ++c)
                    r.defaults[static_cast<size_t>(c)] = old.defaults[static_cast<size_t>(c)];
            }
            rows_.push_back(std::move(r));
            continue;
        }
        const int row = rowOfKey(old.key);
        if (row < 0)
            continue;
        Record& r = rows_[static_cast<size_t>(row)];
        for (int c = 0; c < columnCount() && c < from.columnCount(); ++c) {
            const size_t i = static_cast<size_t>(c);
            if (kinds_[i] == Kind::Memory)
                r.current[i] = r.original[i] = old.current[i];
            else if (!sameValue(old.original[i], old.current[i]))
                r.current[i] = old.current[i];
        }
    }
}

} // namespace kta
