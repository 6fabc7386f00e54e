/*
 * Checks typed deductions, adds them up per club and writes the sums to the gymnasts. Typed text
 * passes through normalisePenalty before it is stored, and GravarPenalEquip later clears and
 * rewrites the sums in one transaction. The numbering functions depend on each other: penaltyCount
 * gives a free next number only while renumberPenalties has left no gaps.
 */
#include "rankviews/team_penalties.h"

#include "common/database.h"
#include "common/program_files.h"
#include "common/program_state.h"
#include "common/row_table.h"
#include "common/score.h"
#include "common/table_changes.h"

#include <map>

namespace kta {

std::optional<QString> normalisePenalty(const QString& typed)
{
    QString t = typed.trimmed();
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    // An empty text is an accepted value and differs from nullopt, which means refused.
    if (t.isEmpty())
        return QString();
    if (t.startsWith(QLatin1Char('.')))
        return std::nullopt;
    const ReadNumber n = ReadNumber::read(t);
    if (!n.isNumber() || n.isNegative() || !n.inRange())
        return std::nullopt;
    const Milli value = n.cut();
    // Tested after the cut to thousandths, so "0.0004" also gives "0".
    if (value == 0)
        return QStringLiteral("0");
    return formatResult(value);
}

bool acceptsPenaltyKey(const QString& cellText, QChar key)
{
    if (key.isDigit())
        return true;
    // Looks only for an existing point, so commas in the cell text must already have been turned
    // into points. With "1.5" in the cell a second point is refused.
    if (key == QLatin1Char('.') || key == QLatin1Char(','))
        return !cellText.isEmpty() && !cellText.contains(QLatin1Char('.'));
    return false;
}

namespace {

// The sum of a club's deductions as stored: "00.000" with a point; none for zero.
QVariant penaltySum(Milli sum)
{
    if (sum == 0)
        return {};
    return formatResult(sum);
}

} // namespace

// Touches only clubs that still have a deduction row. A club whose last row was deleted keeps its
// old sum unless PenEquip was cleared first.
void writePenaltySums(Database& db)
{
    // Clubs in order, each spelling of one club adding to the same sum.
    std::map<QString, std::pair<QString, Milli>> sums;
    const std::vector<Row> rows =
        db.select(QStringLiteral("SELECT Club, VarPen FROM PenEquip ORDER BY Club COLLATE UNOCASE, ") + Database::storedOrder());
    for (const Row& r : rows) {
        const QString club = r.text(QStringLiteral("Club"));
        if (club.trimmed().isEmpty())
            continue;
        // Rows "Gym A" with 00.500 and "GYM A" with 01.000 share one key and add up to 01.500; the
        // first spelling met serves for the update.
        auto& entry = sums[club.toCaseFolded()];
        if (entry.first.isEmpty())
            entry.first = club;
        entry.second += ReadNumber::read(r.text(QStringLiteral("VarPen"))).cut();
    }
    Statement write(db, QStringLiteral("UPDATE gim SET PenEquip = ? WHERE Club = ? COLLATE UNOCASE"));
    for (const auto& [key, entry] : sums) {
        write.reset();
        write.bind(penaltySum(entry.second)).bind(entry.first);
        write.exec();
    }
}

bool GravarPenalEquip(Database& db, const PenaltyMarks& marks)
{
    if (!marks.cleared && !marks.changed)
        return false;
    Transaction tx(db);
    // Clearing must come before the sums, or it would wipe them.
    if (marks.cleared)
        db.exec(QStringLiteral("UPDATE gim SET PenEquip = NULL"));
    if (marks.changed)
        writePenaltySums(db);
    tx.commit();
    // Told after the commit, so that whoever reads the table again finds the new sums.
    TableChanges::notify(db, QStringLiteral("gim"));
    return true;
}

bool GravarPenalEquip(ProgramState& state, const PenaltyMarks& marks)
{
    auto db = openCompetition(state);
    const bool wrote = GravarPenalEquip(*db, marks);
    if (wrote)
        state.CanviResultats = 1;
    return wrote;
}

int renumberPenalties(Database& db)
{
    RowTable rows = RowTable::read(db, QStringLiteral("PenEquip"), {QStringLiteral("NumPen")});
    // Closes the gaps a deletion leaves: of PEN1 and PEN3 the second becomes PEN2, and the next
    // new deduction can take PEN3.
    for (int i = 0; i < rows.size(); ++i)
        rows.set(i, 0, QStringLiteral("PEN%1").arg(i + 1));
    rows.save(db);
    return rows.size();
}

int penaltyCount(Database& db)
{
    return valWhole<int>(db.scalar(QStringLiteral("SELECT COUNT(*) FROM PenEquip")).toString());
}

} // namespace kta
