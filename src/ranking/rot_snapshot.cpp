#include "ranking/rot_snapshot.h"

#include "common/database.h"

#include <QHash>
#include <QSet>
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

RotSnapshot RotSnapshot::readCategory(Database& db, const std::vector<qint64>& nums, const QString& category)
{
    RotSnapshot s = read(db, nums);
    const CategoryKey key = categoryKey(category);
    s.knownCategory_ = key;
    if (std::find(s.categories_.begin(), s.categories_.end(), key) != s.categories_.end()) {
        s.knownCategoryHasRows_ = true;
    } else if (key && db.hasTable(QStringLiteral("Rot"))) {
        // Rows of the category whose number is no gymnast of it: the first one is enough.
        for (const Row& r : db.select(QStringLiteral("SELECT Categoria FROM Rot WHERE Num IS NOT NULL AND "
                                                     "Categoria = ? COLLATE UNOCASE"),
                                      {category}))
            if (categoryKey(r[0]) == key) {
                s.knownCategoryHasRows_ = true;
                break;
            }
    } else if (!key && db.hasTable(QStringLiteral("Rot"))) {
        s.knownCategoryHasRows_ =
            db.scalar(QStringLiteral("SELECT count(*) FROM (SELECT 1 FROM Rot WHERE Num IS NOT NULL AND "
                                     "(Categoria IS NULL OR trim(Categoria) = '') LIMIT 1)"))
                .toInt() > 0;
    }
    return s;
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
    DirectStatement st(db, QStringLiteral("SELECT Num, Aparell, Categoria, Subdivisio, Rotacio, EXPEXE, TOTALEXE, "
                                           "TOTAL, EXPEXE2, TOTALEXE2, TOTAL2 FROM Rot WHERE ") +
                               condition + QStringLiteral(" ORDER BY Num, Aparell, ") + Database::storedOrder());
    for (int i = 0; i < values.size(); ++i)
        st.bind(i, values[i]);
    // Each category text is folded once, however the rows of the categories interleave.
    QHash<QString, CategoryKey> keyOfText;
    QSet<QString> seen;
    bool seenNone = false;
    const auto note = [&](const CategoryKey& key) {
        if (key ? !seen.contains(*key) : !seenNone) {
            if (key)
                seen.insert(*key);
            else
                seenNone = true;
            s.categories_.push_back(key);
        }
    };
    // A gymnast has a row for each apparatus, and a few more at most: one allocation mostly.
    if (nums)
        s.rows_.reserve(nums->size() * 5);
    while (st.step()) {
        RotRow f;
        f.num = st.integer(0);
        f.apparatus = static_cast<int>(st.integer(1));
        if (st.isNull(2)) {
            note(std::nullopt);
        } else {
            const QString category = st.text(2);
            auto it = keyOfText.constFind(category);
            if (it == keyOfText.cend()) {
                it = keyOfText.insert(category, categoryKey(QVariant(category)));
                note(*it);
            }
            f.category = *it;
        }
        f.subdivisionNull = st.isNull(3);
        f.subdivision = st.text(3);
        f.rotation = st.text(4);
        QString* texts[6] = {&f.d, &f.t, &f.f, &f.d2, &f.t2, &f.f2};
        std::optional<Milli>* numbers[6] = {&f.dv, &f.tv, &f.fv, &f.d2v, &f.t2v, &f.f2v};
        for (int i = 0; i < 6; ++i) {
            *texts[i] = st.text(5 + i);
            *numbers[i] = parseScore(*texts[i]);
        }
        s.rows_.push_back(std::move(f));
    }
    // The rows of one number side by side, as read (a number stored as text may come apart).
    const auto byNumber = [](const RotRow& a, const RotRow& b) { return a.num < b.num; };
    if (!std::is_sorted(s.rows_.begin(), s.rows_.end(), byNumber))
        std::stable_sort(s.rows_.begin(), s.rows_.end(), byNumber);
    for (size_t i = 0; i < s.rows_.size();) {
        size_t end = i + 1;
        while (end < s.rows_.size() && s.rows_[end].num == s.rows_[i].num)
            ++end;
        s.byNum_.emplace(s.rows_[i].num, std::make_pair(i, end));
        i = end;
    }
    return s;
}

std::vector<const RotRow*> RotSnapshot::rowsOf(qint64 num, const CategoryFilter& filter) const
{
    std::vector<const RotRow*> out;
    const auto it = byNum_.find(num);
    if (it == byNum_.end())
        return out;
    for (size_t i = it->second.first; i < it->second.second; ++i)
        if (filter.accepts(rows_[i].category))
            out.push_back(&rows_[i]);
    return out;
}

const RotRow* RotSnapshot::performance(qint64 num, int apparatus, const CategoryFilter& filter) const
{
    const auto it = byNum_.find(num);
    if (it == byNum_.end())
        return nullptr;
    for (size_t i = it->second.first; i < it->second.second; ++i)
        if (rows_[i].apparatus == apparatus && filter.accepts(rows_[i].category))
            return &rows_[i];
    return nullptr;
}

bool RotSnapshot::anyRow(const CategoryFilter& filter) const
{
    if (filter.all)
        return !rows_.empty();
    if (knownCategory_ && *knownCategory_ == filter.key)
        return knownCategoryHasRows_;
    return std::any_of(categories_.begin(), categories_.end(), [&](const CategoryKey& k) { return filter.accepts(k); });
}

} // namespace kta
