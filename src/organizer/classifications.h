#pragma once
// The live classifications of the organizer's side panel without their grid: the category
// entries (categories of the competition and the groups that gather two or more of them), the
// ranking of one entry on one list (all-around, teams, an apparatus) read into memory with
// its rank labels and shown scores, and the row of the gymnast just scored.

#include "common/database.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace kta {

struct ProgramState;

enum class ClassificationKind { AllAround = 1, Teams = 2, Vault = 3, Bars = 4, Beam = 5, Floor = 6 };

// The entries of the category boxes: text 0009 ("(All)"), the groups in upper case (sorted
// by their upper-case text) of which at least two of the competition's categories are
// members in the master lists, then the competition's categories as stored. Without master
// lists no group is offered.
QStringList classificationEntries(Database& competition, Database* masterLists, int language);

struct Classification {
    ClassificationKind kind = ClassificationKind::AllAround;
    QString scoreField; // "Total", "ClasMillor", "TotalSalt", "TotalSalt2", "Parale", "Barra", "Terra"
    QString rankField;
    // One row per line of the list: "Label" (the rank label), "Dorsal", "cognoms", "Club",
    // "Categoria" (teams: "Club" only), "Score" (the score as shown) and "Stored" (as stored).
    std::vector<Row> rows;
};

// ACTUALITZARLLISTATSCOMPETICIONS: the ranking of the entry (a category, a group or "(All)")
// on the list. Teams are first computed for the entry; secondVault ranks the vault final.
// Ranks are ordered as numbers, or as text while results changed since the last ranking.
// Every ranked row is listed; rows without a score come last without a label. Throws DbError.
Classification ACTUALITZARLLISTATSCOMPETICIONS(Database& competition, Database* masterLists, ProgramState& state,
                                               const QString& entry, ClassificationKind kind, bool secondVault);

// The rank labels (" 1.-") of rows in order, from their scores and stored ranks: equal scores
// share the first one's label unless tie-breaks are on and their stored ranks differ; the
// labels stop at the first row without a score.
QStringList rankLabels(const std::vector<std::pair<QString, QString>>& scoresAndRanks, bool tieBreaks);

// A stored score as the list shows it: "0" for zero or no number, the leading zeros of the
// seven-character totals and team values dropped ("009.500" and " 09.500" give "9.500",
// "054,300" gives "54.300"), "09.500" gives "9.500".
QString classificationScore(const QString& stored);

// The row of the gymnast with this number (the team list: of her club), -1 when none.
int classificationRowOf(const Classification& list, const QString& number, const QString& club);

// The numeric value of a rank label (" 2.-" is 2), 0 for none.
int labelRank(const QString& label);

} // namespace kta
