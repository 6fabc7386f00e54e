/*
 * Shows gymnasts of gim as tickable lines and stores the ticks back in one flag column. A show()
 * picks the condition and order and calls read(), which fills rows_ (the stored values) and lines_
 * (what the user sees) index for index; ticking touches lines_ alone until save() compares the
 * two. The closing steps, copyToOrderOfPassage() and clearTeamValues(), work from the flags in the
 * database, so save() has to come before them.
 */
#include "rankviews/tick_lists.h"

#include "common/database.h"
#include "common/score.h"
#include "common/settings.h"
#include "common/table_changes.h"
#include "rankviews/team_penalties.h"

namespace kta {

TickList::TickList(Database& db, const QString& flagField) : db_(db), flag_(flagField) {}

void TickList::read(const SqlCondition& condition, const QString& orderBy, const QString& detailField)
{
    // The column order matters: the loop below takes columns 0 to 3 by position, and save() writes
    // the flag back to column 3.
    rows_ = RowTable::read(db_, QStringLiteral("gim"),
                           {QStringLiteral("Dorsal"), QStringLiteral("cognoms"), detailField, flag_}, condition,
                           orderBy);
    lines_.clear();
    lines_.reserve(static_cast<size_t>(rows_.size()));
    for (int r = 0; r < rows_.size(); ++r) {
        TickLine line;
        line.dorsal = rows_.text(r, 0);
        line.name = rows_.text(r, 1);
        line.detail = rows_.text(r, 2);
        line.ticked = boolFromText(rows_.text(r, 3));
        line.locked = isLocked(line.dorsal);
        // A locked line shows as ticked even if its stored flag is 0. save() then sees a
        // difference and writes 1, though the user touched nothing.
        if (line.locked)
            line.ticked = true;
        lines_.push_back(line);
    }
}

bool TickList::isLocked(const QString&) const { return false; }

bool TickList::setTicked(int line, bool ticked)
{
    if (line < 0 || line >= static_cast<int>(lines_.size()))
        return false;
    TickLine& l = lines_[static_cast<size_t>(line)];
    // Taking the tick from a locked line gives false || true, so it stays and the caller gets true
    // back to redraw the box.
    l.ticked = ticked || l.locked;
    return l.ticked;
}

bool TickList::allTicked() const
{
    for (const TickLine& l : lines_)
        if (!l.ticked)
            return false;
    return true;
}

// With three lines of which one is locked and ticked, the first call ticks all three and the next
// leaves just the locked one. The direction is settled before the loop, since allTicked() would
// change its answer as lines change.
void TickList::toggleAll()
{
    const bool tick = !allTicked();
    for (TickLine& l : lines_)
        l.ticked = tick || l.locked;
}

int TickList::save()
{
    int changed = 0;
    for (int r = 0; r < rows_.size(); ++r) {
        const bool stored = boolFromText(rows_.text(r, 3));
        const bool ticked = lines_[static_cast<size_t>(r)].ticked;
        // Comparing as booleans leaves a flag alone when it already means the same as the tick.
        if (stored != ticked) {
            rows_.set(r, 3, ticked ? 1 : 0);
            ++changed;
        }
    }
    if (changed == 0)
        return 0;
    Transaction tx(db_);
    rows_.save(db_);
    tx.commit();
    // Sent after the commit, so that whoever reads gim again on this notice finds the new flags.
    TableChanges::notify(db_, QStringLiteral("gim"));
    return changed;
}

QStringList TickList::valuesOf(const QString& field) const
{
    const QString f = Database::quoted(field);
    QStringList out;
    // Spellings that differ only in case fall into one group, and MIN picks one of them to show.
    // The field name is quoted into the text because SQL cannot bind a column name as a parameter.
    const std::vector<Row> rows = db_.select(QStringLiteral("SELECT MIN(") + f + QStringLiteral(") FROM gim WHERE ") + f +
                                             QStringLiteral(" IS NOT NULL AND ") + f +
                                             QStringLiteral(" <> '' GROUP BY ") + f +
                                             QStringLiteral(" COLLATE UNOCASE ORDER BY ") + f +
                                             QStringLiteral(" COLLATE UNOCASE"));
    for (const Row& r : rows)
        out << r[0].toString();
    return out;
}

// --- Two vaults ---

TwoVaultList::TwoVaultList(Database& db) : TickList(db, QStringLiteral("DosSalts"))
{
    // Who has a second-vault score as the list opens.
    if (db.hasTable(QStringLiteral("Rot"))) {
        // Read once per list object: a score entered later locks nothing until a new list is made.
        // Without a Rot table the set stays empty and no line is locked.
        const std::vector<Row> rows = db.select(
            QStringLiteral("SELECT Num FROM Rot WHERE Aparell = 1 AND Num IS NOT NULL AND TOTAL2 IS NOT NULL "
                           "AND trim(TOTAL2) <> ''"));
        for (const Row& r : rows)
            secondVaultScored_.insert(valWhole<qint64>(r[0].toString()));
    }
}

QStringList TwoVaultList::groups(Grouping grouping) const
{
    return valuesOf(grouping == Grouping::Club ? QStringLiteral("Club") : QStringLiteral("Categoria"));
}

void TwoVaultList::show(Grouping grouping, const QString& value)
{
    grouping_ = grouping;
    shown_ = value;
    // UNOCASE matches the grouping in valuesOf(), so the one spelling offered there brings in the
    // gymnasts of its other spellings too.
    if (grouping == Grouping::Club)
        read({QStringLiteral("Club = ? COLLATE UNOCASE"), {value}}, QStringLiteral("Categoria, cognoms"),
             QStringLiteral("Categoria"));
    else
        read({QStringLiteral("Categoria = ? COLLATE UNOCASE"), {value}}, QStringLiteral("Club, cognoms"),
             QStringLiteral("Club"));
}

bool TwoVaultList::isLocked(const QString& dorsal) const
{
    // Both sides go through valWhole, so numbers are compared and not their text.
    return secondVaultScored_.contains(valWhole<qint64>(dorsal.trimmed()));
}

bool TwoVaultList::copyToOrderOfPassage()
{
    Transaction tx(db_);
    if (db_.hasTable(QStringLiteral("Rot"))) {
        // Marks are cleared on every row first, so a gymnast no longer ticked loses hers; the next
        // statement sets them on rows with Aparell 1 only. Sharing a transaction keeps the cleared
        // state from being stored alone.
        db_.exec(QStringLiteral("UPDATE Rot SET DosSalts = 0 WHERE DosSalts <> 0"));
        db_.exec(QStringLiteral("UPDATE Rot SET DosSalts = 1 WHERE Aparell = 1 AND Num IN "
                                "(SELECT Dorsal FROM gim WHERE DosSalts <> 0 AND Dorsal IS NOT NULL)"));
    }
    // Counted in gim, not Rot, so the answer holds even when there is no Rot table.
    const bool any =
        valWhole<int>(db_.scalar(QStringLiteral("SELECT COUNT(*) FROM gim WHERE DosSalts <> 0")).toString()) > 0;
    tx.commit();
    TableChanges::notify(db_, QStringLiteral("Rot"));
    return any;
}

void setSecondVaultColumn(bool anyMarked)
{
    Settings::set(QStringLiteral("LlistatCompe"), QStringLiteral("ColSa2"),
                  anyMarked ? QStringLiteral("1") : QStringLiteral("0"));
}

// --- Left out of teams ---

LeftOutList::LeftOutList(Database& db) : TickList(db, QStringLiteral("NoEquip")) {}

QStringList LeftOutList::clubs() const { return valuesOf(QStringLiteral("Club")); }

QStringList LeftOutList::categoriesOf(const QString& club) const
{
    QStringList out;
    const std::vector<Row> rows = db_.select(
        QStringLiteral("SELECT MIN(Categoria) FROM gim WHERE Club = ? COLLATE UNOCASE AND Categoria IS NOT NULL "
                       "AND Categoria <> '' GROUP BY Categoria COLLATE UNOCASE ORDER BY Categoria COLLATE UNOCASE"),
        {club});
    for (const Row& r : rows)
        out << r[0].toString();
    return out;
}

void LeftOutList::show(const QString& club, const QString& category)
{
    club_ = club;
    category_ = category;
    // An empty category can stand for the whole club because categoriesOf() never returns one.
    if (category.isEmpty())
        read({QStringLiteral("Club = ? COLLATE UNOCASE"), {club}}, QStringLiteral("Categoria, cognoms"),
             QStringLiteral("Categoria"));
    else
        read({QStringLiteral("Club = ? COLLATE UNOCASE AND Categoria = ? COLLATE UNOCASE"), {club, category}},
             QStringLiteral("Categoria, cognoms"), QStringLiteral("Categoria"));
}

void LeftOutList::clearTeamValues()
{
    Transaction tx(db_);
    // A gymnast put back into her team carries her club's deductions again: they were emptied
    // with her other team values when she was left out, and the team's value is less them.
    if (db_.hasTable(QStringLiteral("PenEquip")))
        writePenaltySums(db_);
    // Must follow writePenaltySums(), so that the sums it writes do not remain in PenEquip for
    // gymnasts who are left out.
    db_.exec(QStringLiteral("UPDATE gim SET EquipSal = NULL, EquipPar = NULL, EquipBar = NULL, EquipTer = NULL, "
                            "EquipTot = NULL, PenEquip = NULL, EquipTotal = NULL, ClasMillor = NULL "
                            "WHERE NoEquip <> 0"));
    tx.commit();
    TableChanges::notify(db_, QStringLiteral("gim"));
}

} // namespace kta
