#include "ranking/rot_snapshot.h"

#include "common/database.h"

#include <algorithm>

namespace kta {

CategoryKey categoryKey(const QVariant& category)
{
    if (category.isNull() || category.toString().trimmed().isEmpty())
        return std::nullopt;
    return category.toString().toCaseFolded();
}

std::optional<Milli> judgeValue(const QString& text) { return parseScore(text); }

Milli ePart(const QString& t, const QString& d)
{
    const auto tv = parseScore(t), dv = parseScore(d);
    return tv && dv ? *tv - *dv : 0;
}

Milli orZero(const QString& text) { return parseScore(text).value_or(0); }

RotSnapshot RotSnapshot::read(Database& db) { return read(db, nullptr); }

RotSnapshot RotSnapshot::read(Database& db, const std::vector<qint64>& nums)
{
    if (nums.empty())
        return RotSnapshot();
    return read(db, &nums);
}

RotSnapshot RotSnapshot::read(Database& db, const std::vector<qint64>* nums)
{
    RotSnapshot s;
    if (!db.hasTable(QStringLiteral("Rot")))
        return s;
    QString condition = QStringLiteral("Num IS NOT NULL");
    QVariantList values;
    if (nums) {
        QStringList marks;
        for (qint64 n : *nums) {
            marks << QStringLiteral("?");
            values << n;
        }
        condition = QStringLiteral("Num IN (") + marks.join(QLatin1Char(',')) + QLatin1Char(')');
    }
    const auto rows = db.select(QStringLiteral(
        "SELECT Num, Aparell, Categoria, Subdivisio, Rotacio, EXPEXE, TOTALEXE, TOTAL, EXPEXE2, TOTALEXE2, TOTAL2 "
        "FROM Rot WHERE ") + condition + QStringLiteral(" ORDER BY Num, Aparell, ") + Database::storedOrder(), values);
    s.rows_.reserve(rows.size());
    for (const Row& r : rows) {
        RotRow f;
        f.num = r[0].toLongLong();
        f.apparatus = r[1].toInt();
        f.category = categoryKey(r[2]);
        f.subdivisionNull = r[3].isNull();
        f.subdivision = r[3].toString();
        f.rotation = r[4].toString();
        f.d = r[5].toString();
        f.t = r[6].toString();
        f.f = r[7].toString();
        f.d2 = r[8].toString();
        f.t2 = r[9].toString();
        f.f2 = r[10].toString();
        s.byNum_[f.num].push_back(s.rows_.size());
        s.rows_.push_back(std::move(f));
    }
    return s;
}

std::vector<const RotRow*> RotSnapshot::rowsOf(qint64 num, const CategoryFilter& filter) const
{
    std::vector<const RotRow*> out;
    const auto it = byNum_.find(num);
    if (it == byNum_.end())
        return out;
    for (size_t i : it->second)
        if (filter.accepts(rows_[i].category))
            out.push_back(&rows_[i]);
    return out;
}

const RotRow* RotSnapshot::performance(qint64 num, int apparatus, const CategoryFilter& filter) const
{
    const auto it = byNum_.find(num);
    if (it == byNum_.end())
        return nullptr;
    for (size_t i : it->second)
        if (rows_[i].apparatus == apparatus && filter.accepts(rows_[i].category))
            return &rows_[i];
    return nullptr;
}

bool RotSnapshot::anyRow(const CategoryFilter& filter) const
{
    if (filter.all)
        return !rows_.empty();
    return std::any_of(rows_.begin(), rows_.end(), [&](const RotRow& f) { return filter.accepts(f.category); });
}

} // namespace kta
