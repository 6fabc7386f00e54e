#include "ranking/qualification.h"

#include "common/database.h"
#include "ranking/rot_snapshot.h"
#include "ranking/run.h"
#include "common/row_table.h"
#include "ranking/values.h"

#include <algorithm>
#include <map>
#include <set>

namespace kta {

namespace {

struct RankList {
    const char* mark;
    const char* score;
    const char* rank;
};
constexpr RankList kRankLists[6] = {{"QSal", "TotalSalt", "RanSal"}, {"QSal2", "TotalSalt2", "RanSal2"},
                                {"QPar", "Parale", "RanPar"},    {"QBar", "Barra", "RanBar"},
                                {"QTer", "Terra", "RanTer"},     {"QAfa", "ApaAfaT", "RanApaAfa"}};
constexpr RankList kAllAround{"QTot", "Total", "RanTot"};

std::vector<std::vector<int>> unitsOf(const RowTable& t, int categoryCol, bool perCategory,
                                      const std::vector<int>& rows)
{
    std::vector<std::vector<int>> out;
    if (perCategory) {
        std::map<CategoryKey, std::vector<int>> byCategory;
        for (int r : rows)
            byCategory[categoryKey(t.value(r, categoryCol))].push_back(r);
        for (auto& [key, members] : byCategory)
            out.push_back(std::move(members));
    }
    if (out.empty())
        out.push_back(rows);
    return out;
}

} // namespace

QualificationOptions QualificationOptions::read(Database& db)
{
    QualificationOptions o;
    const std::optional<Row> first = db.firstRow(QStringLiteral("Dades"));
    if (!first)
        return o;
    const Row& r = *first;
    auto number = [&](const char* name, int& target) {
        if (r.has(QLatin1String(name)) && !r[QLatin1String(name)].isNull())
            target = r[QLatin1String(name)].toInt();
    };
    number("QInd", o.qInd);
    number("QIndMax", o.qIndMax);
    number("QIndRes", o.qIndRes);
    number("QApa", o.qApa);
    number("QApaMax", o.qApaMax);
    number("QApaRes", o.qApaRes);
    number("QEquip", o.qEquip);
    if (r.has(QStringLiteral("QAgrupar")) && !r[QStringLiteral("QAgrupar")].isNull())
        o.perClub = r[QStringLiteral("QAgrupar")].toInt() != 0;
    if (r.has(QStringLiteral("RanquinCat")) && !r[QStringLiteral("RanquinCat")].isNull())
        o.perCategory = r[QStringLiteral("RanquinCat")].toInt() != 0;
    return o;
}

std::vector<int> designateMarks(const QStringList& ranks, const QStringList& groups, int places, int reserves,
                          int maxPerGroup)
{
    std::vector<int> marks(static_cast<size_t>(ranks.size()), 0);
    if (ranks.isEmpty())
        return marks;
    int finalists = 0, reserved = 0, added = 0;
    QString last = ranks.front();
    std::map<QString, int> perGroup;
    for (int i = 0; i < ranks.size(); ++i) {
        const QString& rank = ranks[i];
        if (!(rank == last || finalists + reserved < places + reserves + added))
            break;
        const QString group = groups.value(i).toCaseFolded();
        if (maxPerGroup > 0 && !group.isEmpty() && perGroup[group] >= maxPerGroup)
            continue;
        if (finalists < places) {
            marks[static_cast<size_t>(i)] = 1;
            ++finalists;
            last = rank;
        } else if (reserved == 0 && rank == last) {
            marks[static_cast<size_t>(i)] = 1;
            ++finalists;
            ++added;
            last = rank;
        } else {
            marks[static_cast<size_t>(i)] = 2;
            ++reserved;
        }
        ++perGroup[group];
    }
    return marks;
}

RankingResult QualificarGimnastes(Database& db, qint16 addedApparatus)
{
    return runInTransaction(db, [&]() {
        const QualificationOptions o = QualificationOptions::read(db);
        QStringList cols{QStringLiteral("cognoms"), QStringLiteral("Categoria"), QStringLiteral("Club"),
                         QStringLiteral("Fed")};
        for (const RankList& l : kRankLists)
            cols << QLatin1String(l.mark) << QLatin1String(l.score) << QLatin1String(l.rank);
        cols << QLatin1String(kAllAround.mark) << QLatin1String(kAllAround.score) << QLatin1String(kAllAround.rank);
        RowTable t = RowTable::read(db, QStringLiteral("gim"), cols);
        const int cCognoms = t.column(QStringLiteral("cognoms")), categoryCol = t.column(QStringLiteral("Categoria"));
        const int cGroup = t.column(o.perClub ? QStringLiteral("Club") : QStringLiteral("Fed"));
        const int cTotal = t.column(QStringLiteral("Total"));
        std::vector<int> rows(static_cast<size_t>(t.size()));
        for (int r = 0; r < t.size(); ++r) {
            rows[static_cast<size_t>(r)] = r;
            for (const RankList& l : kRankLists)
                t.set(r, t.column(QLatin1String(l.mark)), 0);
            t.set(r, t.column(QLatin1String(kAllAround.mark)), 0);
        }

        auto designate = [&](const std::vector<int>& unit, const RankList& l, int places, int reserves, int max) {
            const int cMark = t.column(QLatin1String(l.mark)), cScore = t.column(QLatin1String(l.score)),
                      cRank = t.column(QLatin1String(l.rank));
            if (cMark < 0 || cScore < 0 || cRank < 0)
                return;
            const bool allAround = cScore == cTotal;
            std::vector<int> candidates;
            for (int r : unit)
                if (storedScore(t.text(r, cScore), allAround ? ScoreField::Total : ScoreField::Apparatus) &&
                    !t.text(r, cRank).trimmed().isEmpty())
                    candidates.push_back(r);
            std::stable_sort(candidates.begin(), candidates.end(), [&](int x, int y) {
                if (int s = compareDescending(t.value(x, cScore), t.value(y, cScore)))
                    return s < 0;
                const int rx = rankOf(t.text(x, cRank)), ry = rankOf(t.text(y, cRank));
                if (rx != ry)
                    return rx < ry;
                if (!allAround)
                    if (int s = compareDescending(t.value(x, cTotal), t.value(y, cTotal)))
                        return s < 0;
                return t.text(x, cCognoms) < t.text(y, cCognoms);
            });
            QStringList ranks, groups;
            for (int r : candidates) {
                ranks << t.text(r, cRank).trimmed();
                groups << t.text(r, cGroup);
            }
            const std::vector<int> marks = designateMarks(ranks, groups, places, reserves, max);
            for (size_t i = 0; i < candidates.size(); ++i)
                t.set(candidates[i], cMark, marks[i]);
        };

        for (const std::vector<int>& unit : unitsOf(t, categoryCol, o.perCategory, rows)) {
            for (int i = 0; i < 6; ++i) {
                if (i == 5 && addedApparatus < 1)
                    continue;
                designate(unit, kRankLists[i], o.qApa, o.qApaRes, o.qApaMax);
            }
            designate(unit, kAllAround, o.qInd, o.qIndRes, o.qIndMax);
        }
        return t.save(db);
    });
}

namespace {

const QStringList& teamQualificationColumns()
{
    static const QStringList cols{QStringLiteral("cognoms"),  QStringLiteral("Categoria"),  QStringLiteral("Club"),
                                  QStringLiteral("NoEquip"),  QStringLiteral("ClasMillor"), QStringLiteral("RanEquip"),
                                  QStringLiteral("EquipTot"), QStringLiteral("QEquip")};
    return cols;
}

// Marks the first qEquip teams of the unit and every team tied with the last of them.
void qualifyTeams(RowTable& t, const std::vector<int>& unit, int qEquip)
{
    const int cClub = t.column(QStringLiteral("Club")), cClas = t.column(QStringLiteral("ClasMillor")),
              cRank = t.column(QStringLiteral("RanEquip")), cTot = t.column(QStringLiteral("EquipTot")),
              cCognoms = t.column(QStringLiteral("cognoms")), cMark = t.column(QStringLiteral("QEquip"));
    std::vector<int> candidates;
    for (int r : unit) {
        const auto v = storedValue(t.value(r, cClas));
        if (v && *v != 0 && !t.text(r, cRank).trimmed().isEmpty() && !isTeamless(t.value(r, cClub)))
            candidates.push_back(r);
    }
    std::stable_sort(candidates.begin(), candidates.end(), [&](int x, int y) {
        const Milli vx = *storedValue(t.value(x, cClas)), vy = *storedValue(t.value(y, cClas));
        if (vx != vy)
            return vx > vy;
        const int rx = rankOf(t.text(x, cRank)), ry = rankOf(t.text(y, cRank));
        if (rx != ry)
            return rx < ry;
        const QString kx = clubKey(t.value(x, cClub)), ky = clubKey(t.value(y, cClub));
        if (kx != ky)
            return kx < ky;
        if (int s = compareDescending(t.value(x, cTot), t.value(y, cTot)))
            return s < 0;
        return t.text(x, cCognoms) < t.text(y, cCognoms);
    });
    std::map<QString, std::vector<int>> clubRows;
    for (int r : candidates)
        clubRows[clubKey(t.value(r, cClub))].push_back(r);
    std::set<QString> seen;
    int k = 1;
    QString last;
    bool first = true;
    for (int r : candidates) {
        const QString club = clubKey(t.value(r, cClub));
        if (!seen.insert(club).second)
            continue;
        const QString rank = t.text(r, cRank).trimmed();
        if (first)
            last = rank;
        first = false;
        if (!(rank == last || k <= qEquip))
            break;
        for (int m : clubRows[club])
            t.set(m, cMark, 1);
        ++k;
        last = rank;
    }
}

} // namespace

RankingResult QualificarEquipsSeleccio(Database& db, const Selection& selection)
{
    return runInTransaction(db, [&]() {
        const QualificationOptions o = QualificationOptions::read(db);
        Selection rows = selection;
        rows.base = SelectionBase{BaseCondition::TeamComputation, {}};
        RowTable t = RowTable::read(db, QStringLiteral("gim"), teamQualificationColumns(),
                                          rows.sqlWith(QStringLiteral("COALESCE(NoEquip, 0) = 0")));
        std::vector<int> all(static_cast<size_t>(t.size()));
        for (int r = 0; r < t.size(); ++r) {
            all[static_cast<size_t>(r)] = r;
            t.set(r, t.column(QStringLiteral("QEquip")), 0);
        }
        qualifyTeams(t, all, o.qEquip);
        return t.save(db);
    });
}

RankingResult QualificarEquips(Database& db)
{
    return runInTransaction(db, [&]() {
        const QualificationOptions o = QualificationOptions::read(db);
        RowTable t = RowTable::read(db, QStringLiteral("gim"), teamQualificationColumns());
        const int cMark = t.column(QStringLiteral("QEquip"));
        const int cNoEquip = t.column(QStringLiteral("NoEquip"));
        std::vector<int> candidates;
        for (int r = 0; r < t.size(); ++r) {
            t.set(r, cMark, 0);
            if (!t.text(r, t.column(QStringLiteral("cognoms"))).isEmpty() && t.value(r, cNoEquip).toInt() == 0)
                candidates.push_back(r);
        }
        const int categoryCol = t.column(QStringLiteral("Categoria"));
        for (const std::vector<int>& unit : unitsOf(t, categoryCol, o.perCategory, candidates))
            qualifyTeams(t, unit, o.qEquip);
        return t.save(db);
    });
}

} // namespace kta
