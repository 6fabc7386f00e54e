/*
 * Plans a draw of the order of passage and carries it out by operating an OrderEditor step by
 * step. SortejarOrdreDePas reads the groups and their sizes from gim and hands them to planDraw,
 * which needs no database and settles subdivisions, rests, list sizes and the describing sentence,
 * or refuses. runDraw then places the gymnasts in one of two loops, with or without grouping. Both
 * loops open the first list in start, add lists and subdivisions as their counters fill, and end
 * in finish. A random order of groups is fixed in the plan, so the plan that was shown is the one
 * to run.
 */
#include "passage/order_draw.h"

#include "common/database.h"
#include "common/row_table.h"
#include "common/texts.h"
#include "passage/order_editor.h"
#include "passage/passage_texts.h"
#include "passage/random_source.h"

#include <QSet>
#include <algorithm>

namespace kta {

namespace {

QString t(int n)
{
    return Texts::get(n);
}

// The grouping fields the code knows; anything else groups nothing.
QString knownField(const QString& field)
{
    // The match ignores case but returns the spelling in this list. Callers put the result into
    // SQL as a column name, which cannot be a bound parameter, so free text must not get past this
    // point.
    static const QStringList known = {QStringLiteral("Club"), QStringLiteral("categoria"), QStringLiteral("grup")};
    for (const QString& k : known)
        if (k.compare(field, Qt::CaseInsensitive) == 0)
            return k;
    return {};
}

// The field becomes part of the statement, so it has to come from knownField; the value is bound
// and compared without regard to case.
int countOf(Database& db, const QString& field, const QString& value)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM gim WHERE %1 = ? COLLATE UNOCASE").arg(Database::quoted(field)),
                     {value})
        .toInt();
}

QString kindWord(const DrawOptions& o)
{
    // A team competition speaks of teams whatever the field is, and a field that is neither club
    // nor category falls through to groups.
    const QString f = o.field();
    if (o.teamCompetition || f == QLatin1String("Club"))
        return t(ptx::Teams).toLower();
    if (f == QLatin1String("categoria"))
        return t(ptx::Categories).toLower();
    return t(ptx::Groups).toLower();
}

// The insert button of the list at position p of a rotation, n rests interleaved so far.
int listButton(int p, int& n, int rests, bool interleave)
{
    // Position 1 is opened by start or nextSubdivision, so calls begin at 2. With two interleaved
    // rests, positions 2 to 6 give buttons 7, 11, 8, 9, 12, which pressList turns into lists 2, 5,
    // 3, 4, 6. Without interleaving they give 7, 8, 9, 11, 12, so the rests come last. The caller
    // must reset n for each subdivision.
    if (rests > 0 && interleave && n == 0 && p == 3) {
        n = 1;
        return 11;
    }
    if (rests > 1 && interleave && n == 1 && p == 6) {
        n = 2;
        return 12;
    }
    if (n == 0 && p > 4)
        return 6 + p;
    return p + 5 - n;
}

void pressList(OrderEditor& editor, int button)
{
    // Buttons 6 to 9 are lists 1 to 4, and buttons 11 and 12 are the rest lists 5 and 6; the two
    // ranges need different offsets.
    const int code = button >= 11 ? button - 6 : button - 5;
    if (code >= 1 && code <= 6)
        editor.insertListHeader(code);
}

// Takes the first subdivision still free and opens list 1 in it, so the caller's list position
// must go back to 1.
void nextSubdivision(OrderEditor& editor)
{
    if (!editor.freeSubdivisions().isEmpty())
        editor.CbSub_Click(editor.freeSubdivisions().front());
    editor.insertListHeader(1);
}

// The share of the gymnasts placed, told through the editor's progress callback.
struct DrawProgress {
    const OrderEditor& editor;
    int total = 0;
    int done = 0;
    void step()
    {
        ++done;
        if (editor.progress && total > 0)
            editor.progress(std::min(100, done * 100 / total));
    }
};

void place(OrderEditor& editor, const QVariant& dorsal, DrawProgress& progress)
{
    // Counted before the blank test, so gymnasts without a number still move the progress towards
    // its total.
    progress.step();
    if (isNullValue(dorsal) || dorsal.toString().trimmed().isEmpty())
        return;
    editor.TxNum = QString::number(dorsal.toLongLong());
    editor.insertGymnast();
}

// Draws every position 1 to n once, in random order.
std::vector<int> drawOrder(int n, RandomSource& random)
{
    // A position already taken is drawn again until all n are used. Positions run from 1 to n, so
    // slot 0 of taken stays unused and callers subtract 1 to index their rows. With n = 0 nothing
    // is drawn.
    std::vector<int> order;
    std::vector<bool> taken(static_cast<size_t>(n) + 1, false);
    while (static_cast<int>(order.size()) < n) {
        const int v = random.pick(n);
        if (taken[static_cast<size_t>(v)])
            continue;
        taken[static_cast<size_t>(v)] = true;
        order.push_back(v);
    }
    return order;
}

void start(OrderEditor& editor, int subdivisions)
{
    // Empties the editor, selects the first free subdivision, or rotation 1 when there are none,
    // and opens list 1. The loops therefore begin with their list position at 1 and no header to
    // insert.
    editor.clear();
    editor.refreshGymnasts();
    if (subdivisions > 0)
        editor.CbSub_Click(editor.freeSubdivisions().front());
    else
        editor.CbRot_Click(1);
    editor.insertListHeader(1);
}

void finish(OrderEditor& editor)
{
    editor.TxNum.clear();
    editor.setCurrentRow(0);
    // SortejarPerGrups may have switched this on for its own insertions; it must not stay on after
    // the draw.
    editor.insertTeamSlots = false;
}

} // namespace

DrawPlan planDraw(const DrawOptions& o, const std::vector<DrawGroup>& groups, int gymnastRows)
{
    DrawPlan plan;
    plan.groups = groups;
    plan.subdivisions = o.subdivisions;
    plan.rests = std::clamp(o.rests, 0, 2);
    const int NombreGrups = static_cast<int>(groups.size());
    const bool grouped = !o.field().isEmpty();
    // The total must match what the loops will place: a predefined order or a cap per team counts
    // the groups' own sizes, and other draws count all rows of gim.
    if (o.order == GroupOrder::Predefined && grouped) {
        if (groups.empty()) {
            plan.refused = true;
            plan.randomOrderAgain = true;
            return plan;
        }
        for (const DrawGroup& g : groups)
            plan.TotalGimnastes += g.size;
    } else if (o.capsTeams()) {
        for (const DrawGroup& g : groups)
            plan.TotalGimnastes += g.size;
    } else {
        plan.TotalGimnastes = gymnastRows;
    }
    if (plan.TotalGimnastes <= 0) {
        plan.refused = true;
        plan.message = t(ptx::NoGymnastToDraw);
        return plan;
    }
    int smallest = 0, largest = 0;
    for (const DrawGroup& g : groups) {
        // Zero stands for not set yet, so the first group gives the starting value.
        smallest = smallest == 0 ? g.size : std::min(smallest, g.size);
        largest = std::max(largest, g.size);
    }
    const bool whole = o.wholeGroups && grouped;
    const int subgroups = std::clamp(o.subgroups, 1, 4);
    if (!whole) {
        int s = plan.subdivisions;
        if (s > 0) {
            // Lowers the number until each subdivision has more than 8 gymnasts on average. With
            // 20 gymnasts and 3 asked for, 24 >= 20 drops it to 2, and 16 >= 20 fails, so 2 stays.
            // A single subdivision is the same as none and becomes 0.
            while (s > 1 && 8 * s >= plan.TotalGimnastes)
                --s;
            if (s == 1)
                s = 0;
        }
        plan.subdivisions = s;
        // The size of a list is rounded up. 52 gymnasts in 2 subdivisions with 1 rest have 10
        // places: 52 / 10 gives 5, the remainder makes it 6, and the text calls it approximate.
        const int places = (4 + plan.rests) * std::max(s, 1);
        plan.GimnastesPerLlista = plan.TotalGimnastes / places;
        if (plan.GimnastesPerLlista * places != plan.TotalGimnastes) {
            ++plan.GimnastesPerLlista;
            plan.approximate = true;
        }
    } else {
        // A block is what fills one list: one group, or several groups together. The division
        // rounds up, so 7 groups taken 2 at a time make 4 blocks, the last with one group.
        plan.NombreBlocs = subgroups == 1 ? NombreGrups : NombreGrups / subgroups + (NombreGrups % subgroups ? 1 : 0);
        const int B = plan.NombreBlocs;
        // 54 is the most that fits: 9 subdivisions, the cap used below, with 6 lists each.
        if (B > 54) {
            plan.refused = true;
            plan.message = t(ptx::MoreThan54) + QLatin1Char(' ') + o.field() + QLatin1Char('.');
            return plan;
        }
        const int S = plan.subdivisions, D = plan.rests;
        // The choice is kept when all blocks fit, fewer lists stay empty than there are
        // subdivisions, and the four apparatus can be filled with at most one gap. For 2
        // subdivisions and 1 rest, 9 blocks in 10 places are kept, but 8 blocks leave 2 places
        // empty and are planned anew.
        const bool keep = S != 0 && B <= S * (4 + D) && S * (4 + D) - B <= S - 1 && 4 * S <= B + 1;
        if (!keep) {
            plan.subdivisions = 0;
            plan.rests = 0;
            // Starts from four blocks per subdivision, held between 2 and 9.
            int v = B / 4;
            if (v == 0)
                v = 1;
            if (v >= 10)
                v = 9;
            if (v == 1)
                v = 2;
            plan.subdivisions = v;
            int p = 4 * v;
            for (int i = 0; i < 2; ++i) {
                // Each rest adds one place per subdivision, up to two rests. 9 blocks start with v
                // = 2 and p = 8; one rest raises p to 10, which is enough.
                if (p < B) {
                    ++plan.rests;
                    p += v;
                }
            }
            bool third = false;
            // One subdivision fewer with one rest each may hold everything. 20 blocks give v = 5,
            // and 20 - 20 + 4 <= 4 holds, so 4 subdivisions of 5 lists replace 5 of 4. With 5
            // blocks v - 1 is 1, which is written as 0: no subdivisions and five lists.
            if (B - 4 * v + 4 <= v - 1) {
                plan.subdivisions = v - 1 == 1 ? 0 : v - 1;
                plan.rests = 1;
                third = true;
            }
            const int beyond = third ? B - 4 * v + 4 : B - 4 * v;
            // Too many blocks for the rests call for another subdivision without rests. 11 blocks
            // first get 2 subdivisions with 2 rests, but 3 beyond the basic 8 is more than v = 2,
            // so the plan becomes 3 subdivisions of 4 lists.
            if (B > 6 && B < 46 && (beyond > v || p < B)) {
                plan.subdivisions = v + 1;
                plan.rests = 0;
            }
        }
    }

    // The plan in words.
    const QString kind = kindWord(o);
    const QString gymnasts = t(ptx::Gymnasts).toLower();
    const bool equal = smallest == largest;
    QString sentence;
    if (whole && subgroups == 1) {
        sentence = t(ptx::ThereAre) + QLatin1Char(' ') + QString::number(NombreGrups) + QLatin1Char(' ') + kind + QLatin1Char(' ')
                   + (equal ? t(ptx::Of) + QLatin1Char(' ') + QString::number(largest)
                            : t(ptx::Of) + QLatin1Char(' ') + QString::number(smallest) + QLatin1Char(' ') + t(ptx::To)
                                  + QLatin1Char(' ') + QString::number(largest))
                   + QLatin1Char(' ') + gymnasts;
    } else if (whole) {
        // For unequal groups this is the middle of the smallest and largest size times the groups
        // per block, cut to a whole number: 2 groups between 5 and 8 give 13.
        const int n = equal ? subgroups * largest : static_cast<int>(subgroups * (smallest + largest) / 2.0);
        sentence = t(ptx::ThereAre) + QLatin1Char(' ') + QString::number(plan.NombreBlocs) + QLatin1Char(' ')
                   + t(ptx::GroupingsOf) + QLatin1Char(' ') + QString::number(subgroups) + QLatin1Char(' ') + kind
                   + QLatin1Char(' ') + t(ptx::EachWith) + QLatin1Char(' ') + QString::number(n) + QLatin1Char(' ') + gymnasts;
        if (!equal)
            sentence += QLatin1Char(' ') + t(ptx::Approximate);
    } else {
        sentence = t(ptx::GroupsAreOf) + QLatin1Char(' ') + QString::number(plan.GimnastesPerLlista) + QLatin1Char(' ')
                   + gymnasts;
        if (plan.approximate)
            sentence += QLatin1Char(' ') + t(ptx::Approximate);
    }
    plan.text = t(ptx::CompetitionMadeOf) + QLatin1Char(' ')
                + (plan.subdivisions != 0 ? QString::number(plan.subdivisions) + QLatin1Char(' ')
                                                + t(ptx::SubdivisionsWord).toLower() + QLatin1Char(' ') + t(ptx::With)
                                          : QString())
                + QLatin1Char(' ') + QString::number(4 + plan.rests) + QLatin1Char(' ') + t(ptx::RotationsWord).toLower()
                + QStringLiteral(". ") + sentence + QStringLiteral(", ") + t(ptx::ForATotalOf) + QLatin1Char(' ')
                + QString::number(plan.TotalGimnastes) + QLatin1Char('.');
    // Subdivisions chosen that the plan cannot keep: the panel says why before the plan.
    if (o.subdivisions > 0 && plan.subdivisions != o.subdivisions) {
        // The two explanations carry different figures: whole groups are limited by the number of
        // blocks, other draws by the number of gymnasts.
        const QString why = whole ? t(ptx::SubdivisionsUnfit).arg(o.subdivisions).arg(plan.NombreBlocs)
                                  : t(ptx::SubdivisionsTooSmall).arg(o.subdivisions).arg(plan.TotalGimnastes);
        const QString made = plan.subdivisions == 0 ? t(ptx::DrawMakesNone) : t(ptx::DrawMakes).arg(plan.subdivisions);
        plan.text = why + QLatin1Char(' ') + made + QLatin1Char('\n') + plan.text;
    }
    return plan;
}

// Makes the plan only and leaves the running order as it is. An unknown field yields no groups.
DrawPlan SortejarOrdreDePas(Database& db, const DrawOptions& o, RandomSource& random)
{
    const QString field = knownField(o.field());
    std::vector<DrawGroup> groups;
    // With a cap per team a group counts only the members that will pass: 9 members with 6 per
    // team count as 6. A cap below 1 is taken as 1.
    auto counted = [&](int size) { return o.capsTeams() ? std::min(size, std::max(o.perTeam, 1)) : size; };
    if (!field.isEmpty()) {
        const QString q = Database::quoted(field);
        switch (o.order) {
        case GroupOrder::Random: {
            QStringList values;
            // A club, category or group is one however its letters are cased, as everywhere else.
            for (const Row& r : db.select(QStringLiteral("SELECT MIN(%1) FROM gim WHERE %1 <> '' GROUP BY %1 COLLATE UNOCASE "
                                                         "ORDER BY MIN(%1) COLLATE UNOCASE")
                                              .arg(q)))
                values << r[0].toString();
            // The drawn order of the groups is stored in the plan itself; SortejarPerGrups follows
            // it and draws only the members inside each group.
            for (int v : drawOrder(static_cast<int>(values.size()), random))
                groups.push_back({values[v - 1], counted(countOf(db, field, values[v - 1]))});
            break;
        }
        case GroupOrder::Ascending:
        case GroupOrder::Descending: {
            const QString dir = o.order == GroupOrder::Ascending ? QStringLiteral("ASC") : QStringLiteral("DESC");
            QString previous;
            bool first = true;
            // One row per gymnast, sorted, so equal values are neighbours and each change of value
            // opens a new group. The comparison ignores case like the sort, otherwise one club in
            // two spellings could split into several groups.
            for (const Row& r : db.select(QStringLiteral("SELECT %1 FROM gim ORDER BY %1 COLLATE UNOCASE %2").arg(q, dir))) {
                const QString v = r[0].toString();
                if (first || v.compare(previous, Qt::CaseInsensitive) != 0)
                    groups.push_back({v, 0});
                ++groups.back().size;
                previous = v;
                first = false;
            }
            if (groups.size() == 1)
                groups.front().size = db.scalar(QStringLiteral("SELECT COUNT(*) FROM gim")).toInt();
            for (DrawGroup& g : groups)
                g.size = counted(g.size);
            break;
        }
        case GroupOrder::Predefined:
            // The caller's sequence is kept as given, and each value is counted in gim.
            for (const QString& v : o.predefined)
                groups.push_back({v, counted(countOf(db, field, v))});
            break;
        }
    }
    const int rows = db.scalar(QStringLiteral("SELECT COUNT(*) FROM gim")).toInt();
    return planDraw(o, groups, rows);
}

GroupingAvailability groupingAvailability(Database& db)
{
    GroupingAvailability a;
    struct Field {
        const char* name;
        int kind;
        bool GroupingAvailability::*flag;
    };
    // The order here fixes which entry of a.warnings belongs to which field: club, category,
    // group.
    const Field fields[] = {{"Club", ptx::Teams, &GroupingAvailability::club},
                            {"categoria", ptx::Categories, &GroupingAvailability::category},
                            {"grup", ptx::Groups, &GroupingAvailability::group}};
    size_t which = 0;
    for (const Field& f : fields) {
        QString& own = a.warnings[which++];
        // Only NULL counts as lacking, and only in rows that have a surname. One such gymnast is
        // enough to switch that grouping off, since a grouped draw reads its gymnasts by group
        // value and would leave them out.
        const int missing = db.scalar(QStringLiteral("SELECT COUNT(*) FROM gim WHERE %1 IS NULL AND cognoms IS NOT NULL")
                                          .arg(Database::quoted(QString::fromLatin1(f.name))))
                                .toInt();
        if (missing > 0) {
            a.*(f.flag) = false;
            if (!a.warning.isEmpty())
                a.warning += QLatin1Char('\n');
            own = t(ptx::NoGroupedDraw) + QLatin1Char(' ') + t(f.kind).toUpper() + QStringLiteral(". ") + t(ptx::ThereAre)
                  + QLatin1Char(' ') + QString::number(missing) + QLatin1Char(' ') + t(ptx::WithoutIt);
            a.warning += own;
        }
    }
    return a;
}

bool anyResults(Database& db)
{
    return db.scalar(QStringLiteral("SELECT COUNT(*) FROM gim WHERE Total IS NOT NULL AND TRIM(Total) <> ''")).toInt() > 0;
}

void SortejarSenseAgrupar(OrderEditor& editor, Database& db, const DrawOptions& o, const DrawPlan& plan,
                          RandomSource& random)
{
    const RowTable gymnasts = RowTable::read(db, QStringLiteral("gim"), {QStringLiteral("Dorsal")});
    const int N = gymnasts.size();
    const int S = plan.subdivisions;
    const int R = plan.rests;
    const int L = 4 + R;
    // Q is the base size of a subdivision and E the number of subdivisions that take one more. 23
    // gymnasts in 2 subdivisions give Q = 11 and E = 1, so 12 and 11. Without subdivisions Q is
    // everybody.
    int Q = N, E = 0;
    if (S > 0) {
        Q = N / S;
        E = N - S * Q;
    }
    int X = E > 0 ? 1 : 0;
    // The same split within the current subdivision: P per list, with e lists one longer. 11
    // gymnasts in 4 lists give P = 2 and e = 3, so 3, 3, 3, 2.
    int P = (Q + X) / L;
    int e = (Q + X) - L * P;
    start(editor, S);
    DrawProgress progress{editor, N};
    int k = 1, d = 0, Y = e > 0 ? 1 : 0, I = 0, c = 0, n = 0, r = e;
    for (int v : drawOrder(N, random)) {
        ++d;
        ++n;
        // The current subdivision is full and this gymnast is the first of the next, so the sizes
        // are worked out again and the counters start at 1. Without subdivisions n does not get
        // this far.
        if (n == Q + X + 1) {
            k = 1;
            // E still includes the subdivision just finished, so another longer one follows only
            // from 2 upwards.
            X = E >= 2 ? 1 : 0;
            P = (Q + X) / L;
            e = (Q + X) - L * P;
            nextSubdivision(editor);
            --E;
            Y = e > 0 ? 1 : 0;
            I = 0;
            c = 1;
            n = 1;
            r = e;
        } else {
            ++c;
        }
        if (c > P + Y) {
            ++k;
            pressList(editor, listButton(k, I, R, o.interleaveRests));
            // r includes the list just filled, so the next one is longer only if r is at least 2.
            // From r = 3 the extras run 1, 1, 1, 0 over four lists.
            Y = r >= 2 ? 1 : 0;
            c = 1;
            --r;
        }
        place(editor, gymnasts.value(v - 1, 0), progress);
    }
    finish(editor);
}

void SortejarPerGrups(OrderEditor& editor, Database& db, const DrawOptions& o, DrawPlan plan, RandomSource& random)
{
    const QString field = knownField(o.field());
    if (field.isEmpty())
        return;
    const bool whole = o.wholeGroups;
    const int subgroups = std::clamp(o.subgroups, 1, 4);
    int rests = plan.rests;
    const int S = plan.subdivisions;
    const int T = plan.TotalGimnastes;
    // Blocks beyond four per subdivision, which have to go into rest places. 9 blocks in 2
    // subdivisions leave 1.
    int restBlocks = whole && S > 0 ? plan.NombreBlocs - 4 * S : 0;
    int b = S > 0 ? T / S : T;
    int extraSubs = S > 0 ? T - S * b : 0;
    // Each call uses up one of the larger sizes, so it must be called exactly once per
    // subdivision.
    auto subdivisionSize = [&] {
        if (extraSubs > 0) {
            --extraSubs;
            return b + 1;
        }
        return b;
    };
    int z = subdivisionSize();
    auto perList = [&](int size) { return size / (4 + rests); };
    int gpl = perList(z);
    // The first lists of the subdivision, as many as this says, take one gymnast more.
    int longer = z - (4 + rests) * gpl;
    // Set before start, so that it already applies when the first list is opened; finish clears
    // it.
    editor.insertTeamSlots = o.teamCompetition && !o.automaticTeamOrder;
    start(editor, S);
    DrawProgress progress{editor, T};
    int p = 1, n = 0, inSub = 0, inList = 0, inBlock = 0;
    auto appendList = [&] {
        const int button = listButton(p, n, rests, o.interleaveRests);
        pressList(editor, button);
        if (button == 11 || button == 12)
            --restBlocks;
        // Once the extra blocks are used up, later subdivisions get four lists: 9 blocks in 2
        // subdivisions become 5 and 4. Waiting for p > 4 matters with interleaved rests, where the
        // rest comes at position 3 and dropping rests there would cut off the fifth list.
        if (whole && p > 4 && restBlocks <= 0)
            rests = 0;
    };
    auto newSubdivision = [&] {
        nextSubdivision(editor);
        p = 1;
        n = 0;
    };
    const int groupCount = static_cast<int>(plan.groups.size());
    for (int gi = 0; gi < groupCount; ++gi) {
        const DrawGroup& g = plan.groups[static_cast<size_t>(gi)];
        const RowTable rows = RowTable::read(db, QStringLiteral("gim"), {QStringLiteral("Dorsal")},
                                             {QStringLiteral("%1 = ? COLLATE UNOCASE").arg(Database::quoted(field)), {g.value}});
        const int M = rows.size();
        const int share = o.capsTeams() ? std::min(M, std::max(o.perTeam, 1)) : M;
        // All M members are drawn even when fewer pass, so a cap per team takes a random choice
        // and not the first rows.
        const std::vector<int> order = drawOrder(M, random);
        for (int i = 0; i < share; ++i) {
            if (!whole) {
                // Tested before the list, because a full subdivision also has a full last list;
                // the other way round a list too many would be added to it. Groups run on across
                // these borders and may be split.
                if (inSub == z) {
                    z = subdivisionSize();
                    gpl = perList(z);
                    longer = z - (4 + rests) * gpl;
                    newSubdivision();
                    inSub = 0;
                    inList = 0;
                } else if (inList == gpl + (p <= longer ? 1 : 0)) {
                    ++p;
                    appendList();
                    inList = 0;
                }
                ++inSub;
                ++inList;
            }
            place(editor, rows.value(order[static_cast<size_t>(i)] - 1, 0), progress);
        }
        // Without whole groups the counters above have already done the moving on. After the last
        // group nothing follows, so no empty list is opened.
        if (!whole || gi == groupCount - 1)
            continue;
        ++inBlock;
        const int L = 4 + rests;
        if (subgroups > 1) {
            // The next group joins the same list until the block has its number of groups.
            if (inBlock < subgroups)
                continue;
            inBlock = 0;
        }
        // All lists of this subdivision are used. L was taken from the current value of rests,
        // which appendList may have set to 0.
        if (p >= L) {
            newSubdivision();
        } else {
            ++p;
            appendList();
        }
    }
    finish(editor);
}

void runDraw(OrderEditor& editor, Database& db, const DrawOptions& o, const DrawPlan& plan, RandomSource& random)
{
    // The plan must be one that was not refused, as nothing here tests for that. A team
    // competition goes by groups even if groupingField is empty.
    if (o.teamCompetition || !o.groupingField.isEmpty())
        SortejarPerGrups(editor, db, o, plan, random);
    else
        SortejarSenseAgrupar(editor, db, o, plan, random);
    editor.CompletarRotacions = 1;
}

} // namespace kta
