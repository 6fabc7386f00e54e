#pragma once
// Two lists of a competition's gymnasts with a tick per line: who performs two vaults
// (gim DosSalts) and who is left out of her club's team (gim NoEquip). The lines of one club or
// category are read with their row keys, and ticks are saved by key, so that a list read in
// one order and saved after another writer's change still marks the right gymnasts.

#include "common/row_table.h"

#include <QSet>
#include <QString>
#include <QStringList>
#include <vector>

namespace kta {

class Database;

struct TickLine {
    QString dorsal;
    QString name;
    QString detail; // her category (lists by club) or her club (lists by category)
    bool ticked = false;
    bool locked = false; // stays ticked whatever the user does
};

// The lines of one club or category, ticked from a flag of gim.
class TickList {
public:
    TickList(Database& db, const QString& flagField);
    virtual ~TickList() = default;

    const std::vector<TickLine>& lines() const { return lines_; }
    // A tick given or taken by the user; a locked line keeps its tick. Returns the line's tick.
    bool setTicked(int line, bool ticked);
    // Every line ticked (the select-all button then offers to take the selection away).
    bool allTicked() const;
    // The select-all button: ticks every line when not all are, else unticks all but the locked.
    void toggleAll();
    // Writes the ticks that differ from the stored flags, by row key, in one transaction;
    // returns how many gymnasts changed. Throws DbError (nothing is then written).
    int save();

    // The distinct non-empty values of a gim field, in ascending order.
    QStringList valuesOf(const QString& field) const;

protected:
    // Reads the gymnasts of the condition in the order given; detailField fills the third column.
    void read(const SqlCondition& condition, const QString& orderBy, const QString& detailField);
    virtual bool isLocked(const QString& dorsal) const;

    Database& db_;
    QString flag_;
    RowTable rows_;
    std::vector<TickLine> lines_;
};

// The two-vault list: by club or by category; a gymnast whose second vault already has a score
// (TOTAL2 of her vault row when the list was opened) stays ticked.
class TwoVaultList : public TickList {
public:
    enum class Grouping { Club = 0, Category = 1 };

    explicit TwoVaultList(Database& db);
    QStringList groups(Grouping grouping) const;
    void show(Grouping grouping, const QString& value);
    Grouping grouping() const { return grouping_; }
    const QString& shown() const { return shown_; }
    // Closing: every vault row of the order of passage takes its gymnast's mark (Rot DosSalts),
    // in one transaction; returns whether any gymnast is marked. Throws DbError.
    bool copyToOrderOfPassage();

protected:
    bool isLocked(const QString& dorsal) const override;

private:
    QSet<qint64> secondVaultScored_;
    Grouping grouping_ = Grouping::Club;
    QString shown_;
};

// The list of gymnasts left out of their club's team: one club, one category or all of them.
class LeftOutList : public TickList {
public:
    explicit LeftOutList(Database& db);
    QStringList clubs() const;
    QStringList categoriesOf(const QString& club) const;
    // category empty: every category of the club.
    void show(const QString& club, const QString& category);
    const QString& club() const { return club_; }
    const QString& category() const { return category_; }
    // Closing: the team values of every gymnast left out are emptied, and the others carry their
    // club's deductions, in one transaction. Throws DbError.
    void clearTeamValues();

private:
    QString club_;
    QString category_;
};

// "ColSa2": the organizer's second-vault column follows whether anybody performs two vaults.
void setSecondVaultColumn(bool anyMarked);

} // namespace kta
