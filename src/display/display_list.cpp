#include "display/display_list.h"

#include "common/database.h"
#include "common/score.h"
#include "display/ranking_list.h"
#include "ranking/values.h"

#include <QHash>
#include <algorithm>

namespace kta {

namespace {

// The flag follows the club column: only federation codes name a flag.
ListRow rankingRow(const RankingRow& r, const QString& label, const QString& shown, bool fedColumn)
{
    ListRow row;
    row.cells[0] = label;
    row.cells[1] = QString::number(r.dorsal);
    row.cells[2] = r.name;
    row.cells[3] = r.team;
    row.cells[5] = r.categoria;
    row.cells[6] = shown;
    row.flag = fedColumn ? r.fed : QString();
    row.dorsal = r.dorsal;
    return row;
}

std::vector<RankingRow> cutToPodium(std::vector<RankingRow> rows, bool podium, bool tieBreaks)
{
    if (podium && !rows.empty())
        rows.resize(static_cast<std::size_t>(podiumLength(rows, tieBreaks)));
    return rows;
}

// The team ranking: the clubs with a team value other than zero, best first, then by rank
// and club.
std::vector<RankingRow> teamRows(Database& db, const ListRequest& req)
{
    Selection s = listSelection(req);
    std::vector<TeamStanding> teams = teamStandings(db, req.teams, s);
    std::vector<RankingRow> rows;
    for (TeamStanding& t : teams) {
        RankingRow r;
        r.team = t.club;
        r.fed = t.fed.trimmed();
        r.score = t.clasMillor;
        r.rank = t.ranEquip.trimmed();
        rows.push_back(std::move(r));
    }
    std::stable_sort(rows.begin(), rows.end(), [&](const RankingRow& a, const RankingRow& b) {
        const Milli x = storedValueOrZero(a.score), y = storedValueOrZero(b.score);
        if (x != y)
            return x > y;
        if (a.rank != b.rank) {
            if (req.ranksAsText)
                return a.rank < b.rank;
            if (rankOf(a.rank) != rankOf(b.rank))
                return rankOf(a.rank) < rankOf(b.rank);
        }
        return compareWithoutCase(a.team, b.team) < 0;
    });
    return rows;
}

DisplayList startList(Database& db, const ListRequest& req)
{
    DisplayList list;
    list.kind = DisplayListKind::StartList;
    list.screen = req.screen;
    list.picture = req.screen - 2;
    QHash<int, QString> feds;
    for (const Row& r : db.select(QStringLiteral("SELECT Dorsal, Fed FROM gim WHERE Dorsal IS NOT NULL ORDER BY Dorsal")))
        if (!feds.contains(r[0].toInt()))
            feds.insert(r[0].toInt(), r[1].toString().trimmed());
    const auto rows = db.select(QStringLiteral("SELECT Club, Nom, Num FROM Rot WHERE Aparell = ? AND Subdivisio = ? AND "
                                               "Rotacio = ? ORDER BY Ordrepas"),
                                {req.screen - 2, req.subdivision, req.rotation});
    for (const Row& r : rows) {
        ListRow row;
        row.dorsal = r[2].toInt();
        const QString fed = feds.value(row.dorsal);
        row.cells[0] = req.fedColumn ? fed : r[0].toString();
        // The flag follows the first column: it shows federation codes only with "Fed".
        row.flag = req.fedColumn ? fed : QString();
        row.cells[2] = QStringLiteral("  ") + r[1].toString();
        list.rows.push_back(std::move(row));
    }
    return list;
}

} // namespace

Selection listSelection(const ListRequest& req)
{
    Selection s;
    if (req.category.isEmpty()) {
        s.categories = Selection::Categories::All;
    } else if (!req.groupMembers.isEmpty()) {
        s.categories = Selection::Categories::Group;
        s.category = req.category;
        s.members = req.groupMembers;
    } else {
        s.categories = Selection::Categories::One;
        s.category = req.category;
    }
    return s;
}

DisplayList buildList(Database& db, const ListRequest& req)
{
    if (req.screen >= 3 && req.screen <= 6 && req.startLists)
        return startList(db, req);
    DisplayList list;
    list.screen = req.screen;
    list.podium = req.podium;
    if (req.screen == 2) {
        list.kind = DisplayListKind::Teams;
        list.picture = 6;
        const std::vector<RankingRow> rows = cutToPodium(teamRows(db, req), req.podium, req.tieBreaks);
        const QStringList labels = positionLabels(rows, req.tieBreaks, req.podium);
        for (std::size_t i = 0; i < rows.size(); ++i) {
            ListRow row;
            row.cells[0] = labels.at(static_cast<qsizetype>(i));
            row.cells[2] = rows[i].team;
            row.cells[3] = scoreShown(rows[i].score.toString());
            row.cells[4] = rows[i].fed;
            row.flag = rows[i].fed;
            row.club = rows[i].team;
            list.rows.push_back(std::move(row));
        }
        return list;
    }
    if (req.screen < 1 || req.screen > 6)
        return list;
    list.kind = req.screen == 1 ? DisplayListKind::Individual : DisplayListKind::Apparatus;
    list.picture = req.screen == 1 ? 5 : req.screen - 2;
    RankingChoice c;
    c.screen = req.screen;
    c.fedColumn = req.fedColumn;
    c.secondVault = req.secondVault;
    c.ranksAsText = req.ranksAsText;
    c.rankNow = req.rankNow;
    c.selection = listSelection(req);
    const std::vector<RankingRow> rows = cutToPodium(readRanking(db, c), req.podium, req.tieBreaks);
    const QStringList labels = positionLabels(rows, req.tieBreaks, req.podium);
    list.rows.reserve(rows.size());
    for (std::size_t i = 0; i < rows.size(); ++i)
        list.rows.push_back(rankingRow(rows[i], labels.at(static_cast<qsizetype>(i)), scoreShown(rows[i].score.toString()),
                                       req.fedColumn));
    return list;
}

bool categoryHasListResults(Database& db, const ListRequest& request, const QString& category)
{
    if (request.screen == 2) {
        ListRequest one = request;
        one.category = category;
        one.groupMembers.clear();
        return !teamStandings(db, request.teams, listSelection(one)).empty();
    }
    return categoryHasResults(db, request.screen, category, request.secondVault);
}

std::optional<int> rowOfCurrent(const DisplayList& list, int number, const QString& club)
{
    for (std::size_t i = 0; i < list.rows.size(); ++i) {
        const ListRow& r = list.rows[i];
        const bool found = list.kind == DisplayListKind::Teams ? (!club.isEmpty() && r.club == club) : r.dorsal == number;
        if (found)
            return static_cast<int>(i);
    }
    return std::nullopt;
}

GridGeometry gridGeometry(int heightWanted, int screenHeight, int top, int rowsWanted, int fontRowHeight)
{
    GridGeometry g;
    int h = heightWanted;
    if (top + h > screenHeight)
        h = screenHeight - top;
    h = std::max(h, 0);
    int n = std::max(1, rowsWanted);
    // The grid takes h / n as its row height, but never less than a row of its font.
    auto rowHeight = [&](int rows) { return std::max(h / rows, std::max(1, fontRowHeight)); };
    int r = rowHeight(n);
    auto fitSmallOverrun = [&]() {
        if (r * n > h && r * n - h <= 99)
            h = r * n + 1;
    };
    fitSmallOverrun();
    if (r * n > h) {
        if (r * n + top > screenHeight) {
            while (n > 1 && r * n > h && r * n + top > screenHeight) {
                --n;
                r = rowHeight(n);
                fitSmallOverrun();
            }
            h = r * n;
        } else {
            h = r * n + 14;
        }
    }
    g.height = h;
    g.rows = n;
    g.rowHeight = r;
    return g;
}

std::array<int, ListColumns> columnWidths(DisplayListKind kind, int w, const ColumnPercents& p, bool flags, int flagWidth)
{
    std::array<int, ListColumns> out{};
    auto pct = [w](int percent) { return w * percent / 100; };
    // A text column and the flag share one percentage.
    auto share = [&](int textColumn, int flagColumn, int percent) {
        const int all = pct(percent);
        if (!flags) {
            out[static_cast<std::size_t>(textColumn)] = all;
            return;
        }
        if (flagWidth < all) {
            out[static_cast<std::size_t>(flagColumn)] = flagWidth;
            out[static_cast<std::size_t>(textColumn)] = all - flagWidth;
        } else {
            out[static_cast<std::size_t>(flagColumn)] = all;
        }
    };
    switch (kind) {
    case DisplayListKind::Individual:
    case DisplayListKind::Apparatus:
        out[0] = pct(p.ranI);
        out[2] = pct(p.nomI);
        share(3, 4, p.equI);
        out[6] = pct(p.totI);
        break;
    case DisplayListKind::Teams:
        out[0] = pct(p.ranE);
        share(2, 1, p.nomE);
        out[3] = pct(p.totE);
        break;
    case DisplayListKind::StartList:
        share(0, 1, p.equI);
        out[2] = std::max(0, w - out[0] - out[1]);
        break;
    case DisplayListKind::None:
        break;
    }
    return out;
}

} // namespace kta
