#include "ranking/rot_snapshot.h"

#include "common/database.h"
#include "common/text_mapping.h"

#include <QHash>
#include <QSet>
#include <algorithm>
#include <climits>
#include <type_traits>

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

RotSnapshot RotSnapshot::readCategory(Database& db, const std::vector<qint64>& nums, const QString& category,
                                      bool secondVault)
{
    RotSnapshot s = nums.empty() ? RotSnapshot() : read(db, &nums, secondVault);
    s.secondVault_ = secondVault;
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

namespace {

// A stored value placed as the engine orders values: Null, then numbers by value, then texts
// by their bytes, then anything else.
struct StoredPlace {
    int kind = 0; // 0 Null, 1 number, 2 text, 3 other
    bool whole = true;
    qint64 integer = 0;
    double real = 0;
    QByteArray bytes;

    // A whole number.
    explicit StoredPlace(qint64 n) : kind(1), integer(n) {}

    explicit StoredPlace(const QVariant& v)
    {
        if (v.isNull())
            return;
        switch (v.typeId()) {
        case QMetaType::LongLong:
        case QMetaType::Int:
            kind = 1;
            integer = v.toLongLong();
            break;
        case QMetaType::Double:
            kind = 1;
            whole = false;
            real = v.toDouble();
            break;
        case QMetaType::QString:
            kind = 2;
            bytes = v.toString().toUtf8();
            break;
        default:
            kind = 3;
            bytes = v.toByteArray();
            break;
        }
    }

    int compare(const StoredPlace& o) const
    {
        if (kind != o.kind)
            return kind < o.kind ? -1 : 1;
        if (kind == 1) {
            if (whole && o.whole)
                return integer < o.integer ? -1 : integer > o.integer ? 1 : 0;
            const double a = whole ? static_cast<double>(integer) : real;
            const double b = o.whole ? static_cast<double>(o.integer) : o.real;
            return a < b ? -1 : a > b ? 1 : 0;
        }
        return kind == 0 ? 0 : bytes.compare(o.bytes);
    }
};

} // namespace

// The rows being gathered into a snapshot, each taken from a statement with the snapshot's
// columns, and put in order at the end.
struct RotSnapshot::Gathering {
    RotSnapshot s;
    bool whole = true; // where each row was performed is read too
    int scores = 6;    // the values read of each row: EXPEXE, TOTALEXE, TOTAL, then those of the second vault
    bool keyed = false; // each row comes with its stored key, in any order
    // Each category text is folded once, however the rows of the categories interleave; rows
    // in a run of one category share the key of the first.
    QHash<QString, CategoryKey> keyOfText;
    QSet<QString> seen;
    bool seenNone = false;
    QByteArray lastCategory;
    CategoryKey lastKey;
    bool haveLast = false;
    // Each row's number and apparatus as stored, to put the rows of a number in the order of
    // apparatus: the engine gives them in stored order (a sort there costs more than here).
    std::vector<std::pair<StoredPlace, StoredPlace>> places;
    std::vector<qint64> keys; // keyed: each row's stored key

    void reserve(size_t rows)
    {
        s.rows_.reserve(rows);
        places.reserve(rows);
        if (keyed)
            keys.reserve(rows);
    }

    void note(const CategoryKey& key)
    {
        if (key ? !seen.contains(*key) : !seenNone) {
            if (key)
                seen.insert(*key);
            else
                seenNone = true;
            s.categories_.push_back(key);
        }
    }

    template <class Row>
    void take(Row& st)
    {
        RotRow f;
        // The number and the apparatus stored as integers (the usual case).
        std::optional<qint64> num, apparatus;
        if constexpr (std::is_same_v<Row, DirectStatement>) {
            num = st.storedInteger(0);
            if (num)
                apparatus = st.storedInteger(1);
        } else if (st.isInteger(0) && st.isInteger(1)) {
            num = st.integer(0);
            apparatus = st.integer(1);
        }
        if (num && apparatus) {
            f.num = *num;
            f.apparatus = static_cast<int>(*apparatus);
            places.emplace_back(StoredPlace(*num), StoredPlace(*apparatus));
        } else {
            const QVariant numValue = st.value(0), apparatusValue = st.value(1);
            places.emplace_back(StoredPlace(numValue), StoredPlace(apparatusValue));
            f.num = numValue.typeId() == QMetaType::LongLong ? numValue.toLongLong() : st.integer(0);
            f.apparatus = static_cast<int>(apparatusValue.typeId() == QMetaType::LongLong ? apparatusValue.toLongLong()
                                                                                          : st.integer(1));
        }
        // A text's bytes, or none for Null (a value that gives no text is looked at again).
        const QByteArrayView bytes = st.utf8(2);
        if (bytes.isNull() && st.isNull(2)) {
            note(std::nullopt);
        } else {
            if (!haveLast || bytes != QByteArrayView(lastCategory)) {
                const QString category = QString::fromUtf8(bytes);
                auto it = keyOfText.constFind(category);
                if (it == keyOfText.cend()) {
                    it = keyOfText.insert(category, categoryKey(QVariant(category)));
                    note(*it);
                }
                lastCategory = bytes.toByteArray();
                lastKey = *it;
                haveLast = true;
            }
            f.category = lastKey;
        }
        f.subdivisionNull = !whole || st.isNull(3);
        if (!f.subdivisionNull) {
            const QVariant v = st.value(3);
            if (v.typeId() == QMetaType::LongLong) {
                const qint64 w = v.toLongLong();
                f.subdivision = w >= INT_MIN && w <= INT_MAX ? static_cast<int>(w) : 0;
            } else {
                f.subdivision = v.toString().toInt();
            }
        }
        if (whole)
            f.rotation = st.text(4);
        std::optional<Milli>* numbers[6] = {&f.dv, &f.tv, &f.fv, &f.d2v, &f.t2v, &f.f2v};
        for (int i = 0; i < scores; ++i)
            *numbers[i] = parseScoreUtf8(st.utf8(5 + i));
        if (keyed)
            keys.push_back(st.integer(11));
        s.rows_.push_back(std::move(f));
    }

    RotSnapshot finish()
    {
        // The rows of one number side by side (a number stored as text may come apart), each
        // number's in the engine's order of number, then apparatus, then as stored.
        const auto before = [&](size_t a, size_t b) {
            if (s.rows_[a].num != s.rows_[b].num)
                return s.rows_[a].num < s.rows_[b].num;
            if (const int c = places[a].first.compare(places[b].first); c != 0)
                return c < 0;
            if (const int c = places[a].second.compare(places[b].second); c != 0 || !keyed)
                return c < 0;
            return keys[a] < keys[b];
        };
        std::vector<size_t> order(s.rows_.size());
        for (size_t i = 0; i < order.size(); ++i)
            order[i] = i;
        if (!std::is_sorted(order.begin(), order.end(), before)) {
            std::stable_sort(order.begin(), order.end(), before);
            // The rows moved into that order in place, a cycle at a time.
            for (size_t i = 0; i < order.size(); ++i) {
                size_t at = i;
                while (order[at] != i) {
                    const size_t from = order[at];
                    std::swap(s.rows_[at], s.rows_[from]);
                    order[at] = at;
                    at = from;
                }
                order[at] = at;
            }
        }
        for (size_t i = 0; i < s.rows_.size();) {
            size_t end = i + 1;
            while (end < s.rows_.size() && s.rows_[end].num == s.rows_[i].num)
                ++end;
            s.byNum_.emplace(s.rows_[i].num, std::make_pair(i, end));
            i = end;
        }
        return std::move(s);
    }
};

std::unique_ptr<RotSnapshot::Gathering> RotSnapshot::Gatherer::start(Holds holds)
{
    auto g = std::make_unique<Gathering>();
    g->keyed = true;
    if (holds == Holds::WithoutVaultFinal) {
        g->whole = false;
        g->scores = 2;
    }
    return g;
}

RotSnapshot::Gatherer::Gatherer(Holds holds) : holds_(holds), g_(start(holds)) {}

RotSnapshot::Gatherer::~Gatherer() = default;

const QStringList& RotSnapshot::Gatherer::fields()
{
    static const QStringList f{QStringLiteral("Num"),     QStringLiteral("Aparell"),  QStringLiteral("Categoria"),
                               QStringLiteral("Subdivisio"), QStringLiteral("Rotacio"), QStringLiteral("EXPEXE"),
                               QStringLiteral("TOTALEXE"), QStringLiteral("TOTAL"),   QStringLiteral("EXPEXE2"),
                               QStringLiteral("TOTALEXE2"), QStringLiteral("TOTAL2")};
    return f;
}

QString RotSnapshot::Gatherer::columns() const
{
    if (holds_ == Holds::Everything)
        return fields().join(QStringLiteral(", ")) + QStringLiteral(", ") + Database::rowKey();
    return QStringLiteral("Num, Aparell, Categoria, NULL, NULL, EXPEXE, TOTALEXE, NULL, NULL, NULL, NULL, ") +
           Database::rowKey();
}

void RotSnapshot::Gatherer::reserve(size_t rows) { g_->reserve(rows); }

void RotSnapshot::Gatherer::take(RowValues& row)
{
    if (!row.isNull(0))
        g_->take(row);
}

RotSnapshot RotSnapshot::Gatherer::finish()
{
    RotSnapshot s = g_->finish();
    g_ = start(holds_);
    return s;
}

RotSnapshot RotSnapshot::read(Database& db, const std::vector<qint64>* nums, bool secondVault)
{
    if (!db.hasTable(QStringLiteral("Rot")))
        return RotSnapshot();
    Gathering g;
    g.whole = !nums;
    g.scores = secondVault ? 6 : 3;
    if (!nums) {
        DirectStatement st(db, QStringLiteral("SELECT Num, Aparell, Categoria, Subdivisio, Rotacio, EXPEXE, TOTALEXE, "
                                              "TOTAL, EXPEXE2, TOTALEXE2, TOTAL2 FROM Rot WHERE Num IS NOT NULL "
                                              "ORDER BY Num, ") +
                                   Database::storedOrder());
        // Room for every row at once: growing by steps costs more than counting them.
        g.reserve(static_cast<size_t>(
            std::max<qint64>(0, db.scalar(QStringLiteral("SELECT count(*) FROM Rot")).toLongLong())));
        while (st.step())
            g.take(st);
        return g.finish();
    }
    // The rows of some numbers go without where they were performed, each with its key: they are
    // read in the order of the index of the judges' values where the file has it (which holds
    // every field read, so that the rows of the table are not visited), and put in stored order
    // here.
    g.keyed = true;
    std::vector<qint64> wanted(*nums);
    std::sort(wanted.begin(), wanted.end());
    wanted.erase(std::unique(wanted.begin(), wanted.end()), wanted.end());
    // Numbers close together (a category's, as a rule) are read as one run of numbers, and the
    // rows of the numbers between them passed over here: where the field stores every whole
    // number as an integer, the rows "Num IN (...)" finds are those whose number is stored as an
    // integer among them.
    const quint64 span = static_cast<quint64>(wanted.back()) - static_cast<quint64>(wanted.front());
    const bool bySpan = span < 2 * static_cast<quint64>(wanted.size()) &&
                        db.storesWholeNumbersAsIntegers(QStringLiteral("Rot"), QStringLiteral("Num"));
    const QString select = QStringLiteral("SELECT Num, Aparell, Categoria, NULL, NULL, EXPEXE, TOTALEXE, TOTAL, ") +
                           (secondVault ? QStringLiteral("EXPEXE2, TOTALEXE2, TOTAL2, ") : QStringLiteral("NULL, NULL, NULL, ")) +
                           Database::rowKey() + QStringLiteral(" FROM Rot WHERE ");
    // A gymnast has a row for each apparatus, and a few more at most.
    g.reserve(wanted.size() * 5);
    if (bySpan) {
        std::vector<char> among(static_cast<size_t>(span) + 1, 0);
        for (qint64 n : wanted)
            among[static_cast<size_t>(static_cast<quint64>(n) - static_cast<quint64>(wanted.front()))] = 1;
        DirectStatement st(db, select + QStringLiteral("Num BETWEEN ? AND ? ORDER BY Num"));
        st.bind(0, wanted.front());
        st.bind(1, wanted.back());
        while (st.step()) {
            const std::optional<qint64> num = st.storedInteger(0);
            if (num && *num >= wanted.front() && *num <= wanted.back() &&
                among[static_cast<size_t>(static_cast<quint64>(*num) - static_cast<quint64>(wanted.front()))])
                g.take(st);
        }
        return g.finish();
    }
    DirectStatement st(db, select + QStringLiteral("Num IN (") +
                               QStringLiteral("?,").repeated(static_cast<qsizetype>(wanted.size()) - 1) +
                               QStringLiteral("?) ORDER BY Num"));
    for (size_t i = 0; i < wanted.size(); ++i)
        st.bind(static_cast<int>(i), wanted[i]);
    while (st.step())
        g.take(st);
    return g.finish();
}

bool RotSnapshot::refresh(Database& db, qint64 num)
{
    const auto it = byNum_.find(num);
    const std::vector<qint64> nums{num};
    RotSnapshot fresh = read(db, &nums, secondVault_);
    if (it == byNum_.end())
        return fresh.rows_.empty();
    const auto [first, end] = it->second;
    if (fresh.rows_.size() != end - first)
        return false;
    for (size_t k = 0; k < fresh.rows_.size(); ++k)
        if (fresh.rows_[k].category != rows_[first + k].category || fresh.rows_[k].apparatus != rows_[first + k].apparatus)
            return false;
    for (size_t k = 0; k < fresh.rows_.size(); ++k)
        rows_[first + k] = std::move(fresh.rows_[k]);
    return true;
}

bool RotSnapshot::sameRows(const RotSnapshot& other, qint64 num) const
{
    const auto mine = byNum_.find(num), theirs = other.byNum_.find(num);
    if (mine == byNum_.end() || theirs == other.byNum_.end())
        return (mine == byNum_.end()) == (theirs == other.byNum_.end());
    const auto [first, end] = mine->second;
    const auto [otherFirst, otherEnd] = theirs->second;
    if (end - first != otherEnd - otherFirst)
        return false;
    for (size_t k = 0; k < end - first; ++k) {
        const RotRow& a = rows_[first + k];
        const RotRow& b = other.rows_[otherFirst + k];
        if (a.apparatus != b.apparatus || a.category != b.category || a.subdivisionNull != b.subdivisionNull ||
            a.subdivision != b.subdivision || a.rotation != b.rotation || a.dv != b.dv || a.tv != b.tv ||
            a.fv != b.fv || a.d2v != b.d2v || a.t2v != b.t2v || a.f2v != b.f2v)
            return false;
    }
    return true;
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
