/*
 * Turns stored ranks and scores in the table gim into qualification marks, for gymnasts on each
 * list and for teams. The public commands run in a transaction: they read the options from Dades,
 * load gim into a RowTable, change marks in memory and save the table. Gymnasts and
 * whole-competition teams are split into units, one per category or one for everybody. Within a
 * unit the candidates are sorted and then walked from the best down until the places are used up.
 * Marks are cleared before the walk, which writes only the nonzero ones, so the clearing must come
 * first.
 */
#include "ranking/qualification.h"

#include "common/database.h"
#include "common/ranks_mark.h"
#include "ranking/rot_snapshot.h"
#include "ranking/run.h"
#include "ranking/teams.h"
#include "common/row_table.h"
#include "ranking/values.h"

#include <QHash>
#include <algorithm>
#include <map>
#include <set>

namespace kta {

namespace {

// The three gim columns of one list: where the mark goes, and the score and rank it is decided
// from.
struct RankList {
    const char* mark;
    const char* score;
    const char* rank;
};
// The order matters: designateFinalists treats index 5 as the added apparatus and loops over
// exactly six entries.
constexpr RankList kRankLists[6] = {{"QSal", "TotalSalt", "RanSal"}, {"QSal2", "TotalSalt2", "RanSal2"},
                                {"QPar", "Parale", "RanPar"},    {"QBar", "Barra", "RanBar"},
                                {"QTer", "Terra", "RanTer"},     {"QAfa", "ApaAfaT", "RanApaAfa"}};
constexpr RankList kAllAround{"QTot", "Total", "RanTot"};

// Groups the given rows into the units that are qualified separately. Rows keep their incoming
// order inside a unit, and rows whose category differs only in letter case share one.
std::vector<std::vector<int>> unitsOf(const RowTable& t, int categoryCol, bool perCategory,
                                      const std::vector<int>& rows)
{
    std::vector<std::vector<int>> out;
    if (perCategory) {
        std::map<CategoryKey, std::vector<int>> byCategory;
        // A stored category's key depends on its text alone: each text is folded once.
        QHash<QString, CategoryKey> keyOfText;
        for (int r : rows) {
            const QVariant category = t.value(r, categoryCol);
            // A Null category is keyed without the text cache. Its key is nullopt, which
            // categoryKey also gives a blank text, so both kinds of row end up in the same unit.
            if (category.isNull()) {
                byCategory[categoryKey(category)].push_back(r);
                continue;
            }
            const QString text = category.toString();
            auto known = keyOfText.constFind(text);
            if (known == keyOfText.cend())
                known = keyOfText.insert(text, categoryKey(category));
            byCategory[*known].push_back(r);
        }
        for (auto& [key, members] : byCategory)
            out.push_back(std::move(members));
    }
    // Reached with nothing gathered when categories are not separated or when there are no rows.
    // The caller thus gets at least one unit, possibly an empty one.
    if (out.empty())
        out.push_back(rows);
    return out;
}

} // namespace

QualificationOptions QualificationOptions::read(Database& db)
{
    QualificationOptions o;
    // Only the first row of Dades counts; without one, every option keeps its default.
    const std::optional<Row> first = db.firstRow(QStringLiteral("Dades"));
    if (!first)
        return o;
    const Row& r = *first;
    // A missing or Null field leaves the default alone, while a stored 0 replaces it. For the
    // maxima that matters, since 0 means no limit per group.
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

namespace {

// The designation walk over count candidates in order, each one's rank text and group (folded
// to compare without letter case) given when the walk reaches her (it mostly stops long before
// the last).
template <class RankAt, class GroupAt>
std::vector<int> walkMarks(qsizetype count, RankAt rankAt, GroupAt groupAt, int places, int reserves, int maxPerGroup)
{
    std::vector<int> marks(static_cast<size_t>(count), 0);
    if (count == 0)
        return marks;
    // With 2 places, 1 reserve, no maximum and ranks 1, 2, 2, 4, 5, the first two fill the places,
    // and the third ties with the last finalist and raises `added` to 1. The limit is now 2 + 1 +
    // 1 = 4, so rank 4 still becomes a reserve. At rank 5 the four marks reach the limit and the
    // walk stops: 1, 1, 1, 2, 0.
    int finalists = 0, reserved = 0, added = 0;
    QString last = rankAt(0);
    std::map<QString, int> perGroup;
    for (qsizetype i = 0; i < count; ++i) {
        const QString rank = rankAt(i);
        // The tie test comes first so that a candidate level with the last finalist is looked at
        // even when the count alone would end the walk.
        if (!(rank == last || finalists + reserved < places + reserves + added))
            break;
        const QString group = groupAt(i);
        // A candidate over the maximum changes no counter and not `last`, so her place stays open
        // for the next one. An empty group skips the test.
        if (maxPerGroup > 0 && !group.isEmpty() && perGroup[group] >= maxPerGroup)
            continue;
        if (finalists < places) {
            marks[static_cast<size_t>(i)] = 1;
            ++finalists;
            // `last` follows finalists only. Reserves leave it unchanged, so a tie with the last
            // reserve does not extend the reserves.
            last = rank;
        } else if (reserved == 0 && rank == last) {
            marks[static_cast<size_t>(i)] = 1;
            ++finalists;
            // Each extra finalist raises the limit by one, otherwise ties would use up the reserve
            // places.
            ++added;
            last = rank;
        } else {
            marks[static_cast<size_t>(i)] = 2;
            ++reserved;
        }
        // Finalists and reserves both count towards the group's maximum; with a maximum of 2, two
        // finalists leave no reserve for that group.
        ++perGroup[group];
    }
    return marks;
}

} // namespace

std::vector<int> designateMarks(const QStringList& ranks, const QStringList& groups, int places, int reserves,
                          int maxPerGroup)
{
    // value() gives an empty text past the end of the list, so a `groups` shorter than `ranks`
    // leaves the remaining candidates without a limit.
    return walkMarks(
        ranks.size(), [&](qsizetype i) { return ranks[i]; }, [&](qsizetype i) { return groups.value(i).toCaseFolded(); },
        places, reserves, maxPerGroup);
}

const QStringList& finalistColumns()
{
    // Built once from the same tables the designation uses, so a list added there is also read
    // from gim.
    static const QStringList cols = [] {
        QStringList c{QStringLiteral("cognoms"), QStringLiteral("Categoria"), QStringLiteral("Club"), QStringLiteral("Fed")};
        for (const RankList& l : kRankLists)
            c << QLatin1String(l.mark) << QLatin1String(l.score) << QLatin1String(l.rank);
        c << QLatin1String(kAllAround.mark) << QLatin1String(kAllAround.score) << QLatin1String(kAllAround.rank);
        return c;
    }();
    return cols;
}

namespace {

// A stored score as the finalists' order compares it, read once (compareDescending's order:
// numbers from the highest, then texts that are no number, higher texts first, then Null).
struct ScoreKey {
    int kind = 2; // 0 a number, 1 a text that is no number, 2 Null
    Milli number = 0;
    QString text;

    static ScoreKey of(const QVariant& v)
    {
        ScoreKey k;
        if (v.isNull())
            return k;
        k.text = v.toString();
        if (const std::optional<Milli> n = parseScore(k.text)) {
            k.kind = 0;
            k.number = *n;
        } else {
            k.kind = 1;
        }
        return k;
    }
    // -1 when this comes first, 1 when the other does.
    int compare(const ScoreKey& o) const
    {
        // The kind decides before any value, so a number precedes a text and a text precedes Null,
        // whatever they hold.
        if (kind != o.kind)
            return kind < o.kind ? -1 : 1;
        // The signs are reversed against a usual comparison because the highest comes first: 9
        // against 8 gives -1.
        if (kind == 0)
            return number > o.number ? -1 : (number < o.number ? 1 : 0);
        if (kind == 1) {
            const int c = text.compare(o.text);
            return c > 0 ? -1 : (c < 0 ? 1 : 0);
        }
        return 0;
    }
};

} // namespace

namespace {

// A cell's text where the cell holds it, else made in `made`.
const QString& textIn(const QVariant& value, QString& made)
{
    // The result refers either into `value` or into `made`, so both must outlive its use. This
    // spares a copy of the text for each cell that already holds one.
    if (value.typeId() == QMetaType::QString)
        return *static_cast<const QString*>(value.constData());
    made = value.toString();
    return made;
}

} // namespace

void designateFinalists(const QualificationOptions& o, RowTable& t, qint16 addedApparatus)
{
    const int cCognoms = t.column(QStringLiteral("cognoms")), categoryCol = t.column(QStringLiteral("Categoria"));
    // The group whose marks are limited is the club or the federation, as the options choose.
    const int cGroup = t.column(o.perClub ? QStringLiteral("Club") : QStringLiteral("Fed"));
    const int cTotal = t.column(QStringLiteral("Total"));
    std::vector<int> markColumns;
    for (const RankList& l : kRankLists)
        markColumns.push_back(t.column(QLatin1String(l.mark)));
    markColumns.push_back(t.column(QLatin1String(kAllAround.mark)));
    std::vector<int> rows(static_cast<size_t>(t.size()));
    // Every row is cleared on every list, including the added apparatus when it is not designated
    // below, so no mark from an earlier run survives.
    for (int r = 0; r < t.size(); ++r) {
        rows[static_cast<size_t>(r)] = r;
        for (int c : markColumns)
            t.set(r, c, 0);
    }
    // Each gymnast's all-around total and name, read once.
    std::vector<ScoreKey> totals(rows.size());
    std::vector<QString> names(rows.size());
    for (int r = 0; r < t.size(); ++r) {
        totals[static_cast<size_t>(r)] = ScoreKey::of(t.value(r, cTotal));
        names[static_cast<size_t>(r)] = t.text(r, cCognoms);
    }

    // Each gymnast's group folded once, when a walk first reaches her; each group's text is
    // folded once (a club has several gymnasts).
    std::vector<std::optional<QString>> groups(rows.size());
    QHash<QString, QString> foldedOf;
    const auto groupOf = [&](int row) -> const QString& {
        // The optional tells a group not folded yet from one that is empty. `groups` is never
        // resized after this, so the returned reference stays valid.
        std::optional<QString>& g = groups[static_cast<size_t>(row)];
        if (!g) {
            const QString text = t.text(row, cGroup);
            auto known = foldedOf.constFind(text);
            if (known == foldedOf.cend())
                known = foldedOf.insert(text, text.toCaseFolded());
            g = *known;
        }
        return *g;
    };

    // The rank is kept in two forms: the number orders the candidates, and the text is what the
    // walk compares to find ties.
    struct Candidate {
        int row;
        Milli score; // a stored score: always a number
        QString rankText; // without surrounding blanks
        int rank;
    };
    struct ListColumns {
        int mark, score, rank;
    };
    const auto columnsOf = [&](const RankList& l) {
        return ListColumns{t.column(QLatin1String(l.mark)), t.column(QLatin1String(l.score)),
                           t.column(QLatin1String(l.rank))};
    };
    // Column positions are looked up once here instead of again for each unit.
    ListColumns listColumns[6];
    for (int i = 0; i < 6; ++i)
        listColumns[i] = columnsOf(kRankLists[i]);
    const ListColumns allAroundColumns = columnsOf(kAllAround);
    // Shared by all the calls of `designate`, which empties it first, so its memory is reused.
    std::vector<Candidate> candidates;
    auto designate = [&](const std::vector<int>& unit, const ListColumns& c, int places, int reserves, int max) {
        const int cMark = c.mark, cScore = c.score, cRank = c.rank;
        // A list lacking one of its columns is left out as a whole.
        if (cMark < 0 || cScore < 0 || cRank < 0)
            return;
        // The all-around is recognised by its score column. This selects how the score is read and
        // drops the total as a tie-breaker.
        const bool allAround = cScore == cTotal;
        candidates.clear();
        for (int r : unit) {
            QString scoreCopy;
            const std::optional<Milli> score =
                storedScore(textIn(t.at(r, cScore), scoreCopy), allAround ? ScoreField::Total : ScoreField::Apparatus);
            // Without a readable score or with a blank rank the gymnast is no candidate and keeps
            // the mark 0.
            if (!score)
                continue;
            QString rankCopy;
            const QString& rankText = textIn(t.at(r, cRank), rankCopy);
            QString trimmed = rankText.trimmed();
            if (!trimmed.isEmpty())
                candidates.push_back({r, *score, std::move(trimmed), rankOf(rankText)});
        }
        // Order matters even among equal ranks, because the group maximum and the last reserve
        // place can separate them. Score comes first, then rank, all-around total and name;
        // whoever is still level stays in table order.
        std::stable_sort(candidates.begin(), candidates.end(), [&](const Candidate& x, const Candidate& y) {
            if (x.score != y.score)
                return x.score > y.score;
            if (x.rank != y.rank)
                return x.rank < y.rank;
            const size_t rx = static_cast<size_t>(x.row), ry = static_cast<size_t>(y.row);
            // On an apparatus, of two gymnasts with equal score and rank the one with the higher
            // all-around total goes first. On the all-around itself the totals are already equal
            // here.
            if (!allAround)
                if (int s = totals[rx].compare(totals[ry]))
                    return s < 0;
            return names[rx] < names[ry];
        });
        const std::vector<int> marks = walkMarks(
            static_cast<qsizetype>(candidates.size()),
            [&](qsizetype i) { return candidates[static_cast<size_t>(i)].rankText; },
            [&](qsizetype i) { return groupOf(candidates[static_cast<size_t>(i)].row); }, places, reserves, max);
        // Every mark was cleared to 0 above.
        for (size_t i = 0; i < candidates.size(); ++i)
            if (marks[i] != 0)
                t.set(candidates[i].row, cMark, marks[i]);
    };

    for (const std::vector<int>& unit : unitsOf(t, categoryCol, o.perCategory, rows)) {
        for (int i = 0; i < 6; ++i) {
            // Index 5 is the added apparatus, designated only when there is one.
            if (i == 5 && addedApparatus < 1)
                continue;
            designate(unit, listColumns[i], o.qApa, o.qApaRes, o.qApaMax);
        }
        // The all-around has its own places, reserves and maximum, and its marks do not count
        // towards the apparatus maxima.
        designate(unit, allAroundColumns, o.qInd, o.qIndRes, o.qIndMax);
    }
}

RankingResult QualificarGimnastes(Database& db, qint16 addedApparatus)
{
    return runInTransaction(db, [&]() {
        const QualificationOptions o = QualificationOptions::read(db);
        RowTable t = RowTable::read(db, QStringLiteral("gim"), finalistColumns());
        designateFinalists(o, t, addedApparatus);
        const int written = t.save(db);
        // Done after the save and in the same transaction, so the finalists are not recorded as
        // current without their marks.
        markFinalistsCurrent(db);
        return written;
    });
}

namespace {

// Both team commands read these columns, and qualifyTeams looks its own up by name, so a column it
// needs must be listed here.
const QStringList& teamQualificationColumns()
{
    static const QStringList cols{QStringLiteral("cognoms"),  QStringLiteral("Categoria"),  QStringLiteral("Club"),
                                  QStringLiteral("NoEquip"),  QStringLiteral("ClasMillor"), QStringLiteral("RanEquip"),
                                  QStringLiteral("EquipTot"), QStringLiteral("QEquip"), QStringLiteral("EquipTotal")};
    return cols;
}

// Marks the first qEquip teams of the unit and every team tied with the last of them.
void qualifyTeams(RowTable& t, const std::vector<int>& unit, int qEquip)
{
    const int cClub = t.column(QStringLiteral("Club")), cClas = t.column(QStringLiteral("ClasMillor")),
              cRank = t.column(QStringLiteral("RanEquip")), cTot = t.column(QStringLiteral("EquipTot")),
              cCognoms = t.column(QStringLiteral("cognoms")), cMark = t.column(QStringLiteral("QEquip")),
              cTotal = t.column(QStringLiteral("EquipTotal"));
    std::vector<int> candidates;
    for (int r : unit) {
        // A row needs a nonzero ClasMillor value and a rank, and must pass the club and team total
        // checks. Rows failing any of these keep the cleared mark, even if their club qualifies.
        const auto v = storedValue(t.value(r, cClas));
        if (v && *v != 0 && !t.text(r, cRank).trimmed().isEmpty() && !isTeamless(t.value(r, cClub)) &&
            teamCompeted(t.value(r, cTotal)))
            candidates.push_back(r);
    }
    std::stable_sort(candidates.begin(), candidates.end(), [&](int x, int y) {
        // Dereferencing relies on the filter above, which let in only rows that have a value.
        const Milli vx = *storedValue(t.value(x, cClas)), vy = *storedValue(t.value(y, cClas));
        if (vx != vy)
            return vx > vy;
        const int rx = rankOf(t.text(x, cRank)), ry = rankOf(t.text(y, cRank));
        if (rx != ry)
            return rx < ry;
        // Teams level on value and rank are kept apart by club, so their rows do not interleave.
        // EquipTot and the name then only order the rows within one club.
        const QString kx = clubKey(t.value(x, cClub)), ky = clubKey(t.value(y, cClub));
        if (kx != ky)
            return kx < ky;
        if (int s = compareDescending(t.value(x, cTot), t.value(y, cTot)))
            return s < 0;
        return t.text(x, cCognoms) < t.text(y, cCognoms);
    });
    // All candidate rows of a club are collected beforehand, so the whole team can be marked when
    // its first row is reached.
    std::map<QString, std::vector<int>> clubRows;
    for (int r : candidates)
        clubRows[clubKey(t.value(r, cClub))].push_back(r);
    std::set<QString> seen;
    int k = 1;
    QString last;
    bool first = true;
    for (int r : candidates) {
        const QString club = clubKey(t.value(r, cClub));
        // A club is judged once, by its best placed row; its later rows must not count as further
        // teams.
        if (!seen.insert(club).second)
            continue;
        const QString rank = t.text(r, cRank).trimmed();
        if (first)
            last = rank;
        first = false;
        // With qEquip 2 and ranks 1, 2, 2, 4, the third team passes because it ties with the
        // second. The fourth has neither a tie nor a place left, so the walk stops with three
        // teams marked.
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
        // The base condition is replaced on a copy, so the caller's selection stays as it was.
        Selection rows = selection;
        rows.base = SelectionBase{BaseCondition::TeamComputation, {}};
        // A Null NoEquip counts as 0. Only the selected rows are read, so the marks of gymnasts
        // outside the selection are not touched.
        RowTable t = RowTable::read(db, QStringLiteral("gim"), teamQualificationColumns(),
                                          rows.sqlWith(QStringLiteral("COALESCE(NoEquip, 0) = 0")));
        std::vector<int> all(static_cast<size_t>(t.size()));
        for (int r = 0; r < t.size(); ++r) {
            all[static_cast<size_t>(r)] = r;
            t.set(r, t.column(QStringLiteral("QEquip")), 0);
        }
        // The selection is one unit, even when the options ask for qualification per category.
        qualifyTeams(t, all, o.qEquip);
        return t.save(db);
    });
}

RankingResult QualificarEquips(Database& db)
{
    return runInTransaction(db, [&]() {
        const QualificationOptions o = QualificationOptions::read(db);
        // The whole table is read and filtered here, not in the query, because rows that cannot be
        // candidates must have their old mark cleared too.
        RowTable t = RowTable::read(db, QStringLiteral("gim"), teamQualificationColumns());
        const int cMark = t.column(QStringLiteral("QEquip"));
        const int cNoEquip = t.column(QStringLiteral("NoEquip"));
        std::vector<int> candidates;
        for (int r = 0; r < t.size(); ++r) {
            t.set(r, cMark, 0);
            // A Null NoEquip converts to 0 and so lets the row in, as COALESCE does for a
            // selection.
            if (!t.text(r, t.column(QStringLiteral("cognoms"))).isEmpty() && t.value(r, cNoEquip).toInt() == 0)
                candidates.push_back(r);
        }
        const int categoryCol = t.column(QStringLiteral("Categoria"));
        // With no candidates, unitsOf gives one empty unit and nothing is marked, but the cleared
        // marks are still saved.
        for (const std::vector<int>& unit : unitsOf(t, categoryCol, o.perCategory, candidates))
            qualifyTeams(t, unit, o.qEquip);
        return t.save(db);
    });
}

} // namespace kta
