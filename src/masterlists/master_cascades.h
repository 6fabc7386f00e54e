#pragma once
// What a rename or a deletion in the lists edited in the grid (gymnast categories, federations,
// judge and coach categories, territorial federations) carries into the other tables of
// "General.mdb": the rows that name the old value are counted, the user is asked, and the
// references follow (or are cleared) in the same transaction as the row's own write. No widget:
// the windows ask the questions these build and run the writes in their transaction.

#include "common/database.h"

#include <QString>
#include <QStringList>
#include <optional>

namespace kta {

enum class RenamedValue { Name, Abbreviation };

// A rename of one row's name or abbreviation and the rows of other tables that follow it.
struct RenameCascade {
    int list = 0;               // ListCategories, ListFederations, ListJudgeCategories, ListCoachCategories
    RenamedValue what = RenamedValue::Name;
    QString oldValue;
    QString newValue;
    int gymnasts = 0;           // women's gymnasts of the category (gymnast categories)
    int clubs = 0;              // clubs of the federation (federations)
    int judges = 0;             // judges of the category or the federation
    int coaches = 0;            // coaches of the category

    // The old value is named nowhere: nothing to ask (the writes still keep the tables that
    // are not counted in step, such as the category groups and age rules).
    bool asks() const { return gymnasts + clubs + judges + coaches > 0; }
    // The question in the current language.
    QString question() const;
    static int questionTitle();
};

// Counts what follows a rename; nothing when the old value is empty or equal to the new one
// (for gymnast categories, after trimming the new one). Throws DbError.
std::optional<RenameCascade> planRename(Database& db, int list, RenamedValue what, const QString& oldValue,
                                        const QString& newValue);
// Rewrites the references, in the caller's transaction. Returns the tables written.
QStringList applyRename(Database& db, const RenameCascade& cascade);

// The refusal of a new value before anything moves: a name emptied, a gymnast category name
// that another category holds, or a federation abbreviation another federation (territorial
// ones too) holds. `ownKey` is the edited row's key (0 for a new row). Throws DbError.
std::optional<QString> renameRefusal(Database& db, int list, RenamedValue what, const QString& oldValue,
                                     const QString& newValue, qint64 ownKey);

// The deletion of one row of those lists and what it clears in other tables.
struct DeleteCascade {
    int list = 0;
    QString name;
    QString abbreviation;       // federations: their territorial federations go with them
    QStringList territorials;   // the names of those territorial federations
    bool group = false;         // a category group
    bool territorial = false;   // a row of the territorial federations window
    int gymnasts = 0;
    int clubs = 0;
    int judges = 0;
    int coaches = 0;

    bool asks() const { return gymnasts + clubs + judges + coaches > 0; }
    // The question about the rows that name it (empty when none does).
    QString question() const;
};

// The first question of a deletion of `count` rows; with one row, about that row.
QString deleteConfirmation(int list, int count, const QString& name, bool group);
int deleteTitle();

// Counts what the deletion of the row clears. Throws DbError.
DeleteCascade planDelete(Database& db, int list, const QString& name, const QString& abbreviation, bool group,
                         bool territorial);
// Clears the references and deletes the rows that depend on the deleted row (not the row
// itself), in the caller's transaction. Returns the tables written.
QStringList applyDelete(Database& db, const DeleteCascade& cascade);

} // namespace kta
