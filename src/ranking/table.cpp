#include "ranking/table.h"

#include "common/database.h"

#include <QSqlQuery>
#include <QSqlRecord>

namespace kta {

QVariant textBuit() { return QVariant(QString(QLatin1String(""))); }

QVariant textValor(const QString& text) { return text.isEmpty() ? textBuit() : QVariant(text); }

bool mateixValor(const QVariant& a, const QVariant& b)
{
    if (a.isNull() || b.isNull())
        return a.isNull() == b.isNull();
    return a.toString() == b.toString();
}

TaulaFiles TaulaFiles::llegir(Database& db, const QString& table, const QStringList& columns,
                              const CondicioSql& condition)
{
    TaulaFiles t;
    t.table_ = table;
    t.columns_ = columns;
    const QStringList existing = db.columns(table);
    QStringList selected;
    for (const QString& c : columns) {
        bool found = false;
        for (const QString& e : existing)
            if (e.compare(c, Qt::CaseInsensitive) == 0)
                found = true;
        if (found) {
            t.index_.push_back(static_cast<int>(selected.size()));
            selected << Database::quoted(c);
        } else {
            t.index_.push_back(-1);
        }
    }
    QString sql = QStringLiteral("SELECT rowid");
    for (const QString& s : selected)
        sql += QStringLiteral(", ") + s;
    sql += QStringLiteral(" FROM ") + Database::quoted(table);
    if (!condition.sql.isEmpty())
        sql += QStringLiteral(" WHERE ") + condition.sql;
    sql += QStringLiteral(" ORDER BY rowid");
    Statement st = db.prepare(sql);
    st.bindAll(condition.valors);
    st.exec();
    const int n = static_cast<int>(selected.size());
    while (st.next()) {
        t.rowids_.push_back(st.value(0).toLongLong());
        std::vector<QVariant> values(static_cast<size_t>(n));
        for (int i = 0; i < n; ++i)
            values[static_cast<size_t>(i)] = st.value(i + 1);
        t.original_.push_back(values);
        t.current_.push_back(std::move(values));
    }
    return t;
}

int TaulaFiles::col(const QString& name) const
{
    for (int i = 0; i < columns_.size(); ++i)
        if (columns_[i].compare(name, Qt::CaseInsensitive) == 0)
            return index_[static_cast<size_t>(i)] < 0 ? -1 : i;
    return -1;
}

QVariant TaulaFiles::valor(int row, int column) const
{
    if (column < 0)
        return {};
    const int i = index_[static_cast<size_t>(column)];
    return current_[static_cast<size_t>(row)][static_cast<size_t>(i)];
}

void TaulaFiles::posar(int row, int column, const QVariant& value)
{
    if (column < 0)
        return;
    const int i = index_[static_cast<size_t>(column)];
    current_[static_cast<size_t>(row)][static_cast<size_t>(i)] = value;
}

void TaulaFiles::posarBuit(int row, int column) { posar(row, column, textBuit()); }

int TaulaFiles::canvis() const
{
    int n = 0;
    for (size_t r = 0; r < current_.size(); ++r)
        for (size_t c = 0; c < current_[r].size(); ++c)
            if (!mateixValor(original_[r][c], current_[r][c]))
                ++n;
    return n;
}

int TaulaFiles::desar(Database& db)
{
    int written = 0;
    for (int c = 0; c < columns_.size(); ++c) {
        const int i = index_[static_cast<size_t>(c)];
        if (i < 0)
            continue;
        std::unique_ptr<Statement> st;
        for (size_t r = 0; r < current_.size(); ++r) {
            const QVariant& now = current_[r][static_cast<size_t>(i)];
            QVariant& before = original_[r][static_cast<size_t>(i)];
            if (mateixValor(before, now))
                continue;
            if (!st)
                st = std::make_unique<Statement>(db, QStringLiteral("UPDATE ") + Database::quoted(table_) +
                                                         QStringLiteral(" SET ") + Database::quoted(columns_[c]) +
                                                         QStringLiteral(" = ? WHERE rowid = ?"));
            QSqlQuery& q = st->query();
            q.bindValue(0, now.isNull() ? QVariant() : now);
            q.bindValue(1, rowids_[r]);
            st->exec();
            before = now;
            ++written;
        }
    }
    return written;
}

} // namespace kta
