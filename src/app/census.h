#pragma once
// The judges census of a competition and the category-group check of the master lists.

#include <QString>
#include <QtGlobal>
#include <array>

namespace kta {

class Database;
struct ProgramState;

struct JudgesCensus {
    qint16 HiHaJurat = 0; // 1 when some apparatus has a D-1 judge
    // Per apparatus 1 vault ... 4 floor (index 0 unused): D-1 present, D-2 present, E judges.
    std::array<std::array<qint16, 3>, 5> CensJutges{};
};

// Reads the judges panel (table Jutges) of a competition. Rows with an empty role or an
// apparatus outside 1 to 4 are ignored; "L-1", "L-2" and "TEM" are not counted; any role but
// "D-1" and "D-2" counts as an execution judge.
JudgesCensus countJudges(Database& competition);

// ComptarJutgesses: the census of the open competition (FitxerCompeticio) into the state.
// Best effort: a file that cannot be read leaves every value 0.
void ComptarJutgesses(ProgramState& state);

// True when the master lists record category as a member of group (letter case ignored;
// the discipline flag is not looked at).
bool isCategoryInGroup(Database& general, const QString& group, const QString& category);

// ComprovarCategoriaGrup: true when the category is a member of the group in "General.mdb" of
// the program folder (opened with the state's password). Errors reach the caller (DbError).
bool ComprovarCategoriaGrup(const ProgramState& state, const QString& group, const QString& category);

} // namespace kta
