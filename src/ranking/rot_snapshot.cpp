#include "ranking/rot_snapshot.h"

#include "common/database.h"

#include <algorithm>

namespace kta {

ClauCategoria clauCategoria(const QVariant& categoria)
{
    if (categoria.isNull())
        return std::nullopt;
    return categoria.toString().toCaseFolded();
}

std::optional<Milli> valorJutge(const QString& text) { return parseScore(text); }

Milli partE(const QString& t, const QString& d)
{
    const auto tv = parseScore(t), dv = parseScore(d);
    return tv && dv ? *tv - *dv : 0;
}

Milli oZero(const QString& text) { return parseScore(text).value_or(0); }

InstantaniaRot InstantaniaRot::llegir(Database& db) { return llegir(db, nullptr); }

InstantaniaRot InstantaniaRot::llegir(Database& db, const std::vector<qint64>& nums)
{
    if (nums.empty())
        return InstantaniaRot();
    return llegir(db, &nums);
}

InstantaniaRot InstantaniaRot::llegir(Database& db, const std::vector<qint64>* nums)
{
    InstantaniaRot s;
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
        "FROM Rot WHERE ") + condition + QStringLiteral(" ORDER BY Num, Aparell, rowid"), values);
    s.rows_.reserve(rows.size());
    for (const Row& r : rows) {
        FilaRot f;
        f.num = r[0].toLongLong();
        f.aparell = r[1].toInt();
        f.categoria = clauCategoria(r[2]);
        f.subdivisioNull = r[3].isNull();
        f.subdivisio = r[3].toString();
        f.rotacio = r[4].toString();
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

std::vector<const FilaRot*> InstantaniaRot::files(qint64 num, const FiltreCategoria& filter) const
{
    std::vector<const FilaRot*> out;
    const auto it = byNum_.find(num);
    if (it == byNum_.end())
        return out;
    for (size_t i : it->second)
        if (filter.accepta(rows_[i].categoria))
            out.push_back(&rows_[i]);
    return out;
}

const FilaRot* InstantaniaRot::actuacio(qint64 num, int aparell, const FiltreCategoria& filter) const
{
    const auto it = byNum_.find(num);
    if (it == byNum_.end())
        return nullptr;
    for (size_t i : it->second)
        if (rows_[i].aparell == aparell && filter.accepta(rows_[i].categoria))
            return &rows_[i];
    return nullptr;
}

bool InstantaniaRot::algunaA(const FiltreCategoria& filter) const
{
    if (filter.totes)
        return !rows_.empty();
    return std::any_of(rows_.begin(), rows_.end(), [&](const FilaRot& f) { return filter.accepta(f.categoria); });
}

} // namespace kta
