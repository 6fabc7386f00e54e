#include "ranking/teams.h"

#include "common/database.h"
#include "common/program_state.h"
#include "common/row_table.h"
#include "common/score.h"
#include "ranking/qualification.h"
#include "ranking/rot_snapshot.h"
#include "ranking/run.h"
#include "ranking/sorts.h"
#include "ranking/tiebreak.h"
#include "ranking/two_vaults.h"
#include "ranking/values.h"

#include <algorithm>
#include <array>
#include <map>

namespace kta {

TeamOptions TeamOptions::from(const ProgramState& s)
{
    TeamOptions o;
    o.numNt = s.OpcioNumNt;
    o.addedApparatus = s.OpcioValorApaAfa;
    o.bestScoresOnly = s.OpcioSelNotesEquips;
    o.bestScoreCount = s.OpcioNumNotesEquips;
    o.qualify = s.OpcioQualificacio;
    o.tieBreak = s.OpcioDesempat;
    o.isQuery = s.EsFitxerConsulta == 1;
    return o;
}

namespace {

struct TeamApparatus {
    const char* score;
    const char* equip;
    int number;
};
// Vault, bars, beam, floor and the added apparatus, in this order.
constexpr TeamApparatus kTeamApparatus[5] = {{"TotalSalt", "EquipSal", 1},
                                       {"Parale", "EquipPar", 2},
                                       {"Barra", "EquipBar", 3},
                                       {"Terra", "EquipTer", 4},
                                       {"ApaAfaT", "EquipApaAfa", 5}};

const QStringList& teamColumns()
{
    static const QStringList cols{
        QStringLiteral("Dorsal"),     QStringLiteral("cognoms"),    QStringLiteral("Categoria"),
        QStringLiteral("Club"),       QStringLiteral("NoEquip"),    QStringLiteral("Total"),
        QStringLiteral("TotalSalt"),  QStringLiteral("Parale"),     QStringLiteral("Barra"),
        QStringLiteral("Terra"),      QStringLiteral("ApaAfaT"),    QStringLiteral("EquipSal"),
        QStringLiteral("EquipPar"),   QStringLiteral("EquipBar"),   QStringLiteral("EquipTer"),
        QStringLiteral("EquipApaAfa"), QStringLiteral("EquipTot"),  QStringLiteral("EquipTotal"),
        QStringLiteral("PenEquip"),   QStringLiteral("ClasMillor"), QStringLiteral("RanEquip"),
        QStringLiteral("Desempat")};
    return cols;
}

// Column positions of the team table.
struct Cols {
    int dorsal, cognoms, category, club, total, equipTot, equipTotal, penEquip, clasMillor, ranEquip, tieBreak;
    int score[5], equip[5];
    explicit Cols(const RowTable& t)
    {
        dorsal = t.column(QStringLiteral("Dorsal"));
        cognoms = t.column(QStringLiteral("cognoms"));
        category = t.column(QStringLiteral("Categoria"));
        club = t.column(QStringLiteral("Club"));
        total = t.column(QStringLiteral("Total"));
        equipTot = t.column(QStringLiteral("EquipTot"));
        equipTotal = t.column(QStringLiteral("EquipTotal"));
        penEquip = t.column(QStringLiteral("PenEquip"));
        clasMillor = t.column(QStringLiteral("ClasMillor"));
        ranEquip = t.column(QStringLiteral("RanEquip"));
        tieBreak = t.column(QStringLiteral("Desempat"));
        for (int a = 0; a < 5; ++a) {
            score[a] = t.column(QLatin1String(kTeamApparatus[a].score));
            equip[a] = t.column(QLatin1String(kTeamApparatus[a].equip));
        }
    }
};

bool filled(const QVariant& v) { return !v.isNull() && !v.toString().isEmpty(); }

// A gymnast's stored score as the team values take it: a value that is no score (outside
// every score of its field) reads as Null, so that it is neither counted nor summed.
QVariant teamScore(const QVariant& v, ScoreField field = ScoreField::Apparatus)
{
    if (v.isNull() || v.toString().isEmpty() || storedScore(v.toString(), field))
        return v;
    return QVariant();
}

// The rows grouped by club, clubs in the order of their keys, rows as given; rows without a
// club belong to no team and are left out.
std::map<QString, std::vector<int>> perClub(const RowTable& t, int clubCol, const std::vector<int>& rows)
{
    std::map<QString, std::vector<int>> out;
    for (int r : rows)
        if (!isTeamless(t.value(r, clubCol)))
            out[clubKey(t.value(r, clubCol))].push_back(r);
    return out;
}

std::vector<int> allRows(const RowTable& t)
{
    std::vector<int> rows(static_cast<size_t>(t.size()));
    for (int r = 0; r < t.size(); ++r)
        rows[static_cast<size_t>(r)] = r;
    return rows;
}

Selection withBase(Selection s, BaseCondition base)
{
    s.base = SelectionBase{base, {}};
    return s;
}

// Whether a text rotation comes no later than the limit: as numbers when both are numbers.
bool rotationUpTo(const QString& rotation, const QString& limit)
{
    bool okA = false, okB = false;
    const int a = rotation.trimmed().toInt(&okA), b = limit.trimmed().toInt(&okB);
    if (okA && okB)
        return a <= b;
    return rotation.compare(limit) <= 0;
}

bool performed(const RotSnapshot& rot, const RotationLimit& limit, qint64 num, int apparatus)
{
    for (const RotRow* f : rot.rowsOf(num, CategoryFilter{})) {
        if (f->apparatus != apparatus)
            continue;
        if (limit.subdivision && (f->subdivisionNull || f->subdivision != *limit.subdivision))
            continue;
        if (limit.rotation && !rotationUpTo(f->rotation, *limit.rotation))
            continue;
        return true;
    }
    return false;
}

// --- Team values -------------------------------------------------------------------------

void teamValues(Database& db, RowTable& t, const TeamOptions& o, const std::optional<RotationLimit>& limit)
{
    if (t.size() == 0)
        return;
    const Cols c(t);
    const int passes = (o.addedApparatus == 3 || o.addedApparatus == 4) ? 5 : 4;
    const bool limited = limit && (limit->subdivision || limit->rotation);
    const RotSnapshot rot = limited ? RotSnapshot::read(db) : RotSnapshot();

    for (int a = 0; a < passes; ++a) {
        std::vector<int> order = allRows(t);
        std::stable_sort(order.begin(), order.end(), [&](int x, int y) {
            const QString kx = clubKey(t.value(x, c.club)), ky = clubKey(t.value(y, c.club));
            if (kx != ky)
                return kx < ky;
            if (int s = compareDescending(teamScore(t.value(x, c.score[a])), teamScore(t.value(y, c.score[a]))))
                return s < 0;
            if (int s = compareDescending(teamScore(t.value(x, c.total), ScoreField::Total),
                                          teamScore(t.value(y, c.total), ScoreField::Total)))
                return s < 0;
            return t.text(x, c.cognoms) < t.text(y, c.cognoms);
        });
        QString club;
        int counter = 0;
        for (size_t i = 0; i < order.size(); ++i) {
            const int r = order[i];
            if (isTeamless(t.value(r, c.club)))
                continue;
            const QString key = clubKey(t.value(r, c.club));
            if (i == 0 || key != club) {
                club = key;
                counter = 0;
            }
            // A performance outside the rotations asked for takes no place: the club's places
            // go to the scores that existed at that point of the competition.
            const bool inLimit = !limited || kTeamApparatus[a].number > 4 ||
                                 (!t.isNull(r, c.dorsal) &&
                                  performed(rot, *limit, t.value(r, c.dorsal).toLongLong(), kTeamApparatus[a].number));
            if (inLimit)
                ++counter;
            const QVariant score = teamScore(t.value(r, c.score[a]));
            const QVariant team = t.value(r, c.equip[a]);
            const bool counts = inLimit && counter <= o.numNt;
            if (counts) {
                if (!sameValue(score, team))
                    t.set(r, c.equip[a], score.isNull() ? QVariant() : textValue(score.toString()));
            } else if (filled(team)) {
                t.setEmpty(r, c.equip[a]);
            }
        }
    }

    // A gymnast without a club keeps no team value from an earlier computation.
    for (int r = 0; r < t.size(); ++r) {
        if (!isTeamless(t.value(r, c.club)))
            continue;
        for (int a = 0; a < passes; ++a)
            t.set(r, c.equip[a], QVariant());
        for (int col : {c.equipTot, c.equipTotal, c.clasMillor, c.ranEquip})
            t.set(r, col, QVariant());
    }

    // Each gymnast's team total and her club's values.
    for (const auto& [club, rows] : perClub(t, c.club, allRows(t))) {
        std::optional<Milli> clubSum;
        QVariant penalty;
        for (int r : rows) {
            Milli sum = 0;
            int missing = 0;
            for (int a = 0; a < passes; ++a) {
                const QVariant team = t.value(r, c.equip[a]);
                sum += storedValueOrZero(team);
                if (team.isNull() && teamScore(t.value(r, c.score[a])).isNull())
                    ++missing;
            }
            if (sum == 0) {
                if (missing < passes) {
                    t.set(r, c.equipTot, QStringLiteral("0"));
                    if (!clubSum)
                        clubSum = 0;
                } else if (!t.isNull(r, c.equipTot)) {
                    t.setEmpty(r, c.equipTot);
                }
            } else {
                t.set(r, c.equipTot, formatResult(sum));
                clubSum = clubSum.value_or(0) + sum;
            }
            penalty = t.value(r, c.penEquip);
        }
        QVariant clubTotal = clubSum ? QVariant(formatValue(*clubSum)) : emptyText();
        QVariant classification = formatValue(clubSum.value_or(0) - storedValueOrZero(penalty));
        if (o.printoutSums && (!clubSum || *clubSum == 0))
            clubTotal = classification = clubSum ? QVariant(QStringLiteral("0")) : emptyText();
        for (int r : rows) {
            t.set(r, c.equipTotal, clubTotal);
            t.set(r, c.clasMillor, classification);
        }
    }
}

// --- Best-N pass ---------------------------------------------------------------------------

void bestScores(RowTable& t, const TeamOptions& o)
{
    const Cols c(t);
    for (const auto& [club, rows] : perClub(t, c.club, allRows(t))) {
        // Each score is tagged with its apparatus and its gymnast's row: a query's gymnasts have
        // no number to be found by.
        std::vector<SortPair> pairs(4 * rows.size() + 1);
        int count = 0;
        for (int r : rows) {
            for (int a = 0; a < 4; ++a) {
                const QVariant team = t.value(r, c.equip[a]);
                if (!filled(team))
                    continue;
                pairs[static_cast<size_t>(count++)] = {SortValue(team.toString()), QStringLiteral("%1-%2").arg(a + 1).arg(r)};
                OrdenarParelles(pairs);
            }
        }
        Milli sum = 0;
        for (int i = 0; i < count; ++i) {
            const SortPair& p = pairs[static_cast<size_t>(i)];
            if (i < o.bestScoreCount) {
                sum += parseScore(p.first.text()).value_or(0);
                continue;
            }
            const int dash = static_cast<int>(p.second.indexOf(QLatin1Char('-')));
            const int a = p.second.left(dash).toInt() - 1;
            const int r = p.second.mid(dash + 1).toInt();
            t.set(r, c.equip[a], QVariant());
            Milli own = 0;
            int missing = 0;
            for (int b = 0; b < 4; ++b) {
                const QVariant team = t.value(r, c.equip[b]);
                if (!filled(team))
                    ++missing;
                else
                    own += storedValueOrZero(team);
            }
            if (own != 0)
                t.set(r, c.equipTot, formatValue(own));
            else if (missing < 4)
                t.set(r, c.equipTot, QStringLiteral("0"));
            else
                t.set(r, c.equipTot, QVariant());
        }
        if (count > o.bestScoreCount) {
            const QVariant penalty = t.value(rows.back(), c.penEquip);
            for (int r : rows) {
                t.set(r, c.equipTotal, formatValue(sum));
                t.set(r, c.clasMillor, formatValue(sum - storedValueOrZero(penalty)));
            }
        }
    }
}

// --- Team ranks ----------------------------------------------------------------------------

// The tie-break over the clubs of one group; clubRows holds the group's rows of each club.
void teamTieBreak(Database& db, RowTable& t, const Cols& c, const std::map<QString, std::vector<int>>& clubRows,
                  int first, bool isQuery)
{
    std::vector<const std::vector<int>*> clubs;
    std::vector<qint64> nums;
    for (const auto& [key, rows] : clubRows) {
        clubs.push_back(&rows);
        for (int r : rows)
            if (!t.isNull(r, c.dorsal))
                nums.push_back(t.value(r, c.dorsal).toLongLong());
    }
    // The performances of the group's gymnasts (a query has none).
    const RotSnapshot rot = isQuery ? RotSnapshot() : RotSnapshot::read(db, nums);
    std::vector<std::array<Milli, 4>> results(clubs.size()), eScores(clubs.size()), dScores(clubs.size());
    std::vector<Milli> bestMember(clubs.size(), 0);
    for (size_t k = 0; k < clubs.size(); ++k) {
        bool firstMember = true;
        for (int r : *clubs[k]) {
            for (int a = 0; a < 4; ++a) {
                const QVariant team = t.value(r, c.equip[a]);
                results[k][static_cast<size_t>(a)] += storedValueOrZero(team);
                if (!filled(team) || t.isNull(r, c.dorsal))
                    continue;
                const RotRow* perf = rot.performance(t.value(r, c.dorsal).toLongLong(), a + 1, CategoryFilter{});
                if (!perf)
                    continue;
                eScores[k][static_cast<size_t>(a)] += ePart(perf->tv, perf->dv);
                dScores[k][static_cast<size_t>(a)] += orZero(perf->dv);
            }
            const Milli own = storedValueOrZero(t.value(r, c.equipTot));
            if (firstMember || own > bestMember[k])
                bestMember[k] = own;
            firstMember = false;
        }
    }
    auto best = [](std::array<Milli, 4> v, int n) {
        std::sort(v.begin(), v.end(), std::greater<Milli>());
        Milli sum = 0;
        for (int i = 0; i < n; ++i)
            sum += v[static_cast<size_t>(i)];
        return sum;
    };
    TieBreakPasses passes;
    passes.count = isQuery ? 4 : 12;
    passes.value = [&](int pass, int k) -> Milli {
        const size_t i = static_cast<size_t>(k);
        if (isQuery && pass == 4)
            pass = 12;
        if (pass <= 3)
            return best(results[i], 4 - pass);
        if (pass <= 11) {
            const auto& v = pass <= 7 ? eScores[i] : dScores[i];
            const int step = pass <= 7 ? pass - 4 : pass - 8;
            return best(v, 4 - step);
        }
        return bestMember[i];
    };
    std::vector<int> members(clubs.size());
    for (size_t k = 0; k < clubs.size(); ++k)
        members[k] = static_cast<int>(k);
    const TieBreakOutcome r = breakTies(members, first, passes);
    for (size_t k = 0; k < clubs.size(); ++k) {
        for (int row : *clubs[k]) {
            t.set(row, c.ranEquip, QString::number(r.ranks[k]));
            t.set(row, c.tieBreak, formatValue(r.values[k]));
        }
    }
}

// Ranks the teams of one unit of rows. Rows without a team value, or with a value of zero,
// take no part; a club that has not competed loses any rank it had.
void rankTeams(Database& db, RowTable& t, const std::vector<int>& unit, bool tieBreak, bool isQuery)
{
    const Cols c(t);
    std::vector<int> rows;
    for (int r : unit) {
        if (!teamCompeted(t.value(r, c.equipTotal))) {
            if (!t.text(r, c.ranEquip).isEmpty())
                t.setEmpty(r, c.ranEquip);
            continue;
        }
        const auto v = storedValue(t.value(r, c.clasMillor));
        if (v && *v != 0 && !isTeamless(t.value(r, c.club)))
            rows.push_back(r);
    }
    std::stable_sort(rows.begin(), rows.end(), [&](int x, int y) {
        const Milli vx = *storedValue(t.value(x, c.clasMillor)), vy = *storedValue(t.value(y, c.clasMillor));
        if (vx != vy)
            return vx > vy;
        const QString kx = clubKey(t.value(x, c.club)), ky = clubKey(t.value(y, c.club));
        if (kx != ky)
            return kx < ky;
        if (int s = compareDescending(t.value(x, c.equipTot), t.value(y, c.equipTot)))
            return s < 0;
        return t.text(x, c.cognoms) < t.text(y, c.cognoms);
    });
    const std::map<QString, std::vector<int>> clubRows = perClub(t, c.club, rows);
    int position = 0;
    QString previousClub;
    std::optional<Milli> previousValue;
    int rank = 0;
    bool handled = false;
    for (size_t i = 0; i < rows.size(); ++i) {
        const int r = rows[i];
        const QString club = clubKey(t.value(r, c.club));
        if (i > 0 && club == previousClub)
            continue;
        ++position;
        previousClub = club;
        const Milli value = *storedValue(t.value(r, c.clasMillor));
        if (!previousValue || value != *previousValue) {
            rank = position;
            handled = false;
        } else if (tieBreak && value > 0 && !handled) {
            std::map<QString, std::vector<int>> group;
            for (const auto& [key, members] : clubRows)
                for (int m : members)
                    if (*storedValue(t.value(m, c.clasMillor)) == value)
                        group[key].push_back(m);
            teamTieBreak(db, t, c, group, rank, isQuery);
            handled = true;
        }
        previousValue = value;
        if (!handled)
            for (int m : clubRows.at(club))
                t.set(m, c.ranEquip, QString::number(rank));
    }
}

Selection teamListSelection(const Selection& s, bool isQuery)
{
    switch (s.base.kind) {
    case BaseCondition::Teams:
    case BaseCondition::QueryTeams:
    case BaseCondition::TeamsPrint:
    case BaseCondition::QueryTeamsPrint:
        return s;
    default:
        return withBase(s, isQuery ? BaseCondition::QueryTeams : BaseCondition::Teams);
    }
}

int rankSelection(Database& db, const TeamOptions& o, const Selection& s)
{
    RowTable t = RowTable::read(db, QStringLiteral("gim"), teamColumns(), teamListSelection(s, o.isQuery).sql());
    rankTeams(db, t, allRows(t), o.tieBreak, o.isQuery);
    return t.save(db);
}

bool dadesFlag(Database& db, const char* field)
{
    try {
        // Read inside the ranking's transaction, which goes on when the field cannot be read.
        const std::optional<Row> first =
            db.mayFail([&] { return db.firstRow(QStringLiteral("Dades"), {QLatin1String(field)}); });
        return first && !(*first)[0].isNull() && (*first)[0].toInt() != 0;
    } catch (const DbError&) {
        return false; // a field that cannot be read counts as false
    }
}

} // namespace

bool teamCompeted(const QVariant& equipTotal)
{
    return equipTotal.isNull() || !equipTotal.toString().trimmed().isEmpty();
}

RankingResult CreraMillorEquipResultats(Database& db, const TeamOptions& o, const Selection& selection,
                                        AfterTeamValues after, const std::optional<RotationLimit>& limit)
{
    return runInTransaction(db, [&]() {
        const Selection rows =
            withBase(selection, o.isQuery ? BaseCondition::QueryTeamComputation : BaseCondition::TeamComputation);
        // Both passes work on the same rows in memory, so that a run over unchanged results
        // writes nothing.
        RowTable t = RowTable::read(db, QStringLiteral("gim"), teamColumns(), rows.sql());
        if (t.size() == 0)
            return 0;
        teamValues(db, t, o, limit);
        if (o.bestScoresOnly)
            bestScores(t, o);
        int written = t.save(db);
        if (o.isQuery || after == AfterTeamValues::Nothing)
            return written;
        written += rankSelection(db, o, selection);
        if (after == AfterTeamValues::RanksAndQualification && o.qualify) {
            const RankingResult q = QualificarEquipsSeleccio(db, selection);
            if (!q.ok)
                throw DbError(DbErrorKind::Other, q.error);
            written += q.written;
        }
        return written;
    });
}

std::vector<TeamStanding> teamStandings(Database& db, const TeamOptions& o, const Selection& selection)
{
    const Selection rows =
        withBase(selection, o.isQuery ? BaseCondition::QueryTeamComputation : BaseCondition::TeamComputation);
    QStringList columns = teamColumns();
    columns << QStringLiteral("Fed") << QStringLiteral("NoEquip");
    RowTable t = RowTable::read(db, QStringLiteral("gim"), columns, rows.sql());
    std::vector<TeamStanding> out;
    if (t.size() == 0)
        return out;
    teamValues(db, t, o, std::nullopt);
    if (o.bestScoresOnly)
        bestScores(t, o);
    const Cols c(t);
    // A club none of whose gymnasts has a result yet has not competed: its penalty alone would
    // list it below zero. It is left out of the list, and so out of the ranks the list shows
    // (its team total is club-wide, so all its rows go together).
    std::vector<int> competed;
    for (int r = 0; r < t.size(); ++r)
        if (teamCompeted(t.value(r, c.equipTotal)))
            competed.push_back(r);
    if (!o.isQuery)
        rankTeams(db, t, competed, o.tieBreak, false);
    // One entry per club, whatever federation codes its gymnasts carry: its team value and rank
    // are club-wide. Its federation is that of its best gymnast naming one (team score, then
    // name), the one the team printout lists first.
    const int fed = t.column(QStringLiteral("Fed"));
    std::vector<int> members = competed;
    std::stable_sort(members.begin(), members.end(), [&](int a, int b) {
        const Milli x = storedValueOrZero(t.value(a, c.equipTot)), y = storedValueOrZero(t.value(b, c.equipTot));
        if (x != y)
            return x > y;
        return compareWithoutCase(t.text(a, c.cognoms), t.text(b, c.cognoms)) < 0;
    });
    std::map<QString, std::size_t> listed; // club key -> its entry
    for (int r : members) {
        const auto value = storedValue(t.value(r, c.clasMillor));
        if (!value || *value == 0 || isTeamless(t.value(r, c.club)))
            continue;
        const QString code = t.text(r, fed).trimmed();
        const auto [at, added] = listed.try_emplace(clubKey(t.value(r, c.club)), out.size());
        if (added)
            out.push_back(TeamStanding{t.text(r, c.club), code, t.text(r, c.clasMillor), t.text(r, c.ranEquip)});
        else if (out[at->second].fed.isEmpty())
            out[at->second].fed = code;
    }
    return out;
}

RankingResult teamResultsOfFile(Database& db, const TeamOptions& o, bool perCategory)
{
    return runInTransaction(db, [&]() {
        QList<Selection> runs;
        Selection whole;
        whole.categories = Selection::Categories::All;
        if (perCategory) {
            for (const QString& category : categoriesOf(db)) {
                Selection one;
                one.categories = Selection::Categories::One;
                one.category = category;
                runs << one;
            }
        }
        if (runs.isEmpty())
            runs << whole;
        int written = 0;
        for (const Selection& s : runs) {
            const RankingResult r = CreraMillorEquipResultats(db, o, s, AfterTeamValues::Ranks);
            if (!r.ok)
                throw DbError(DbErrorKind::Other, r.error);
            written += r.written;
        }
        return written;
    });
}

RankingResult CalcularMillorsNotesEquip(Database& db, const TeamOptions& o, const Selection& selection)
{
    return runInTransaction(db, [&]() {
        const Selection rows =
            withBase(selection, o.isQuery ? BaseCondition::QueryTeamComputation : BaseCondition::TeamComputation);
        RowTable t = RowTable::read(db, QStringLiteral("gim"), teamColumns(), rows.sql());
        bestScores(t, o);
        return t.save(db);
    });
}

QStringList categoriesOf(Database& db)
{
    QStringList out;
    QStringList keys;
    for (const Row& r : db.select(QStringLiteral(
             "SELECT Categoria FROM gim WHERE Categoria IS NOT NULL GROUP BY Categoria ORDER BY Categoria COLLATE UNOCASE"))) {
        const QString cat = r.text(QStringLiteral("Categoria"));
        const QString key = cat.toCaseFolded();
        if (!keys.contains(key)) {
            keys << key;
            out << cat;
        }
    }
    return out;
}

RankingResult CalcularNotesEquips(Database& db)
{
    return runInTransaction(db, [&]() {
        TeamOptions o;
        const std::optional<Row> dades = db.firstRow(QStringLiteral("Dades"), {QStringLiteral("NumNt")});
        o.numNt = dades ? valWhole<qint16>((*dades)[0].toString()) : qint16(0);
        const bool perCategory = dadesFlag(db, "RanquinCat");
        const QStringList categories = perCategory ? categoriesOf(db) : QStringList();
        int written = 0;
        const QString base = QStringLiteral("cognoms <> '' AND COALESCE(NoEquip, 0) = 0");
        QList<SqlCondition> units;
        if (categories.isEmpty())
            units << SqlCondition{base, {}};
        for (const QString& cat : categories)
            units << SqlCondition{base + QStringLiteral(" AND Categoria = ? COLLATE UNOCASE"), {cat}};
        for (const SqlCondition& unit : units) {
            RowTable t = RowTable::read(db, QStringLiteral("gim"), teamColumns(), unit);
            teamValues(db, t, o, std::nullopt);
            written += t.save(db);
        }
        return written;
    });
}

RankingResult CrearRanquinEquipsSeleccio(Database& db, const TeamOptions& o, const Selection& selection)
{
    return runInTransaction(db, [&]() { return rankSelection(db, o, selection); });
}

RankingResult CrearRanquinEquips(Database& db)
{
    return runInTransaction(db, [&]() {
        const bool perCategory = dadesFlag(db, "RanquinCat");
        const bool tieBreak = dadesFlag(db, "Desempat");
        RowTable t = RowTable::read(db, QStringLiteral("gim"), teamColumns(),
                                          SqlCondition{QStringLiteral("cognoms <> '' AND COALESCE(NoEquip, 0) = 0"), {}});
        const Cols c(t);
        if (perCategory && t.size() > 0) {
            std::map<CategoryKey, std::vector<int>> units;
            for (int r = 0; r < t.size(); ++r)
                units[categoryKey(t.value(r, c.category))].push_back(r);
            for (const auto& [key, rows] : units)
                rankTeams(db, t, rows, tieBreak, false);
        } else {
            rankTeams(db, t, allRows(t), tieBreak, false);
        }
        return t.save(db);
    });
}

RankingResult DesferEmpatEquips(Database& db, const Selection& selection, const QString& value, int firstRank,
                                bool isQuery)
{
    return runInTransaction(db, [&]() {
        const auto tied = parseScore(value);
        if (!tied)
            return 0;
        RowTable t = RowTable::read(db, QStringLiteral("gim"), teamColumns(),
                                          teamListSelection(selection, isQuery).sql());
        const Cols c(t);
        std::map<QString, std::vector<int>> group;
        for (int r = 0; r < t.size(); ++r)
            if (storedValue(t.value(r, c.clasMillor)) == tied && !isTeamless(t.value(r, c.club)))
                group[clubKey(t.value(r, c.club))].push_back(r);
        if (group.empty())
            return 0;
        teamTieBreak(db, t, c, group, firstRank, isQuery);
        return t.save(db);
    });
}

// --- Team points of a query ----------------------------------------------------------------

RankingResult CreraMillorEquipPunts(Database& db, qint16 numNt, const Selection& selection)
{
    static const char* const points[4] = {"PuntSal", "PuntPar", "PuntBar", "PuntTer"};
    static const char* const teamPoints[4] = {"PuntEquipSal", "PuntEquipPar", "PuntEquipBar", "PuntEquipTer"};
    return runInTransaction(db, [&]() {
        QStringList cols{QStringLiteral("Club"), QStringLiteral("Total"), QStringLiteral("cognoms"),
                         QStringLiteral("PuntTot"), QStringLiteral("PuntEquipTot"), QStringLiteral("PuntEquipTotal")};
        for (int a = 0; a < 4; ++a)
            cols << QLatin1String(points[a]) << QLatin1String(teamPoints[a]);
        RowTable t = RowTable::read(db, QStringLiteral("gim"), cols, selection.sql());
        if (t.size() == 0)
            return 0;
        const int cClub = t.column(QStringLiteral("Club")), cTotal = t.column(QStringLiteral("Total")),
                  cCognoms = t.column(QStringLiteral("cognoms")), cPuntTot = t.column(QStringLiteral("PuntTot")),
                  cTeamTot = t.column(QStringLiteral("PuntEquipTot")),
                  cTeamTotal = t.column(QStringLiteral("PuntEquipTotal"));
        int cPoints[4], cTeam[4];
        for (int a = 0; a < 4; ++a) {
            cPoints[a] = t.column(QLatin1String(points[a]));
            cTeam[a] = t.column(QLatin1String(teamPoints[a]));
        }
        // A points value, read as every stored value is; a text that is no number counts 0.
        auto number = [&](int r, int col) -> std::optional<double> {
            const QVariant v = t.value(r, col);
            if (v.isNull() || v.toString().trimmed().isEmpty())
                return std::nullopt;
            return fromMilli(storedValueOrZero(v));
        };
        for (int a = 0; a < 4; ++a) {
            std::vector<int> order = allRows(t);
            std::stable_sort(order.begin(), order.end(), [&](int x, int y) {
                const QString kx = clubKey(t.value(x, cClub)), ky = clubKey(t.value(y, cClub));
                if (kx != ky)
                    return kx < ky;
                const auto px = number(x, cPoints[a]), py = number(y, cPoints[a]);
                if (px.has_value() != py.has_value())
                    return px.has_value();
                if (px && *px != *py)
                    return *px > *py;
                if (int s = compareDescending(t.value(x, cTotal), t.value(y, cTotal)))
                    return s < 0;
                return t.text(x, cCognoms) < t.text(y, cCognoms);
            });
            QString club;
            int counter = 0;
            for (size_t i = 0; i < order.size(); ++i) {
                const int r = order[i];
                if (isTeamless(t.value(r, cClub))) {
                    t.set(r, cTeam[a], QVariant());
                    continue;
                }
                const QString key = clubKey(t.value(r, cClub));
                if (i == 0 || key != club) {
                    club = key;
                    counter = 0;
                }
                ++counter;
                const auto p = number(r, cPoints[a]);
                if (counter <= numNt) {
                    const auto current = number(r, cTeam[a]);
                    if (p.has_value() != current.has_value() || (p && *p != *current))
                        t.set(r, cTeam[a], p ? QVariant(numberText(*p)) : QVariant());
                } else if (!t.isNull(r, cTeam[a])) {
                    t.set(r, cTeam[a], QVariant());
                }
            }
        }
        for (int r = 0; r < t.size(); ++r) {
            if (isTeamless(t.value(r, cClub))) {
                t.set(r, cTeamTot, QVariant());
                t.set(r, cTeamTotal, QVariant());
            }
        }
        for (const auto& [club, rows] : perClub(t, cClub, allRows(t))) {
            std::optional<double> clubSum;
            for (int r : rows) {
                double sum = 0;
                int missing = 0;
                for (int a = 0; a < 4; ++a) {
                    const auto v = number(r, cTeam[a]);
                    sum += v.value_or(0);
                    if (!v && !number(r, cPoints[a]))
                        ++missing;
                }
                double own = sum;
                if (sum == 0 && missing == 4)
                    own = number(r, cPuntTot).value_or(0);
                const auto stored = number(r, cTeamTot);
                if (!stored || *stored != own)
                    t.set(r, cTeamTot, numberText(own));
                if (own != 0 || missing == 4)
                    clubSum = clubSum.value_or(0) + own;
                else if (!clubSum)
                    clubSum = 0;
            }
            const double total = clubSum.value_or(0);
            for (int r : rows) {
                const auto stored = number(r, cTeamTotal);
                if (!stored || *stored != total)
                    t.set(r, cTeamTotal, numberText(total));
            }
        }
        return t.save(db);
    });
}

} // namespace kta
