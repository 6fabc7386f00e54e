#pragma once
// What the print window offers to narrow a printout: the category list of the rankings (groups
// and categories), the subdivision and rotation boxes, the rotation list of the competition
// lists, the option summary labels and the values of the group picker.

#include "common/database.h"

#include <QString>
#include <QStringList>
#include <array>
#include <vector>

namespace kta {
struct ProgramState;
}

namespace kta::print {

struct CategoryEntry {
    QString text;
    bool isGroup = false;
    bool selected = false;
};

// BUSCARCATEGORIA: the category groups with at least two of the competition's categories (in
// upper case, first), then the competition's categories. Selected: with a preset from a
// ranking window, only the entry equal to the chosen category; otherwise the categories with
// a result. general may be null (no groups).
std::vector<CategoryEntry> BUSCARCATEGORIA(Database& competition, Database* general,
                                           const QString& CategoriaSeleccionada, bool presetFromRankingWindow);

// The gymnasts of the selected entries: a category's own, or the categories of a group.
int countGymnasts(Database& competition, Database* general, const std::vector<CategoryEntry>& entries);

struct SubRotBoxes {
    QStringList CbSub;
    QStringList CbRot;
};
// BUSCARSUBROT for a competition (or a query: the two entries that say there are none).
SubRotBoxes BUSCARSUBROT(Database* competition, bool query, int language);

// One entry of the rotation list: its fixed text and the values it stands for.
struct RotationEntry {
    QString text;
    int subdivision = 0;
    QString rotation;   // empty for a timetable entry
    int apparatus = 0;  // 0 when the entry names no apparatus
    bool selected = true;
};

// The competition-list kinds that use the rotation list.
enum ListKind { ListGymnasts = 0, ListTeams = 1, ListCoaches = 2, ListJudges = 3, ListGroups = 4,
                ListPenalties = 5, ListOrder = 6, ListScoreSheets = 7, ListWithdrawals = 8, ListTiming = 9 };

// OMPLIRLLISTATROTACIONS for the order of passage, the score sheets or the timetable.
std::vector<RotationEntry> OMPLIRLLISTATROTACIONS(Database& competition, int listKind, int language);

// The option summary labels LbCate, LbClub, LbNum, LbMGim, LbPorta, LbMNota.
using SummaryLabels = std::array<QString, 6>;
// PRESENTAROPCIONSALFORMULARI over the program-wide choice. presetFromRankingWindow is the
// ranking window's preset: it is cleared when all categories are chosen.
SummaryLabels PRESENTAROPCIONSALFORMULARI(const ProgramState& state, bool& presetFromRankingWindow);

// LbCate for a selection of entries: one entry "Categoria : X", several the per-category words.
QString categoryLabel(const std::vector<CategoryEntry>& entries, int language);
// LbNum: "El total de gimnastes és : " and the number.
QString countLabel(int count, int language);

// The values of the group picker: the clubs, categories or groups of the gymnasts (or of the
// withdrawals) for the sort entry of the list; empty for a sort that has no page break.
QString pageBreakField(int listKind, int sortEntry);
QStringList pickerValues(Database& competition, int listKind, int sortEntry);

} // namespace kta::print
