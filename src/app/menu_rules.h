#pragma once
// Which commands of the main window are available, as a function of the program's state
// (the menu refresh), and the category chooser's entries, selection and gymnast count.

#include "app/app_texts.h"
#include "shell_hooks.h"

#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>

namespace kta {

class Database;

// The selectable ranking fields of gim, in the order the count reads them: vault
// (TotalSalt), bars (Parale), beam (Barra), floor (Terra) and the all-around (Total).
enum RankingField { FieldVault = 0, FieldBars, FieldBeam, FieldFloor, FieldTotal, RankingFieldCount };
const char* rankingFieldName(int field);

// What the count of the selected gymnasts found.
struct GymnastCount {
    qint32 count = 0;
    std::array<bool, RankingFieldCount> fieldHasValue{}; // a selected gymnast has a value
    bool teamHasValue = false;                           // a selected gymnast has a Total (even "")
    bool hasResults() const;
};

// The inputs of the menu refresh.
struct MenuInputs {
    bool fileOpen = false;
    bool isQuery = false;
    GymnastCount selection; // ignored when no file is open
};

// Toolbar buttons by position (separators at 4, 6, 11, 14, 16 and 20).
enum ToolbarButton {
    BtnNew = 1, BtnOpen = 2, BtnMasterLists = 3, BtnOrganizer = 5,
    BtnVault = 7, BtnBars = 8, BtnBeam = 9, BtnFloor = 10,
    BtnIndividual = 12, BtnTeams = 13, BtnQueries = 15, BtnRankingOptions = 17,
    BtnPrint = 18, BtnExport = 19, BtnExit = 21
};

// The enabled state of every command that depends on the program's state.
struct MenuState {
    // Menu items.
    bool MnuFitxerImprimir = false;
    bool MnuFitxerExportar = false;
    bool MnuEditarDades = false;
    bool MnuEditarTitol = false;
    std::array<bool, 4> apparatusItems{}; // MnuClassificacioSalt, Paral, Barra, Terra
    bool MnuClassificacioRanquin = false;
    bool MnuClassificacioClubs = false;
    bool MnuOpcionsClassi = false;
    // Toolbar buttons.
    bool button5 = false;
    std::array<bool, 4> apparatusButtons{}; // buttons 7 to 10
    bool button12 = false;
    bool button13 = false;
    bool button17 = false;
    bool button18 = false;
    bool button19 = false;
    // Pressed ranking buttons that are released, closing their window: buttons 7 to 10,
    // 12 and 13 by their RankingField (FieldTotal for 12) and [RankingFieldCount] for 13.
    std::array<bool, RankingFieldCount + 1> release{};

    int titolText = appText::CompetitionData;      // caption of MnuEditarTitol: text 21, or 134 for a query
    bool chooserEnabled = false;
    bool resultFlag = false; // at least one selected gymnast has a result
};

// The menu refresh as a pure function.
MenuState menuStateFor(const MenuInputs& in);

// The window caption: "Quorix KTA", or "Quorix KTA - [" + title + "]" with a file open.
QString mainCaption(bool fileOpen, const QString& title);

// --- The category chooser ---

// The entries after "all": the groups offered (in capitals, sorted by character code),
// then the competition's categories. A group is offered when at least two of its member
// rows in the master lists name categories of the competition.
QStringList chooserEntries(const QStringList& categories,
                           const QList<std::pair<QString, QString>>& groupMembers /* Grup, Categoria */);
// Reads the competition's categories ("" excluded, sorted) and the master lists' members.
QStringList competitionCategories(Database& competition);
QList<std::pair<QString, QString>> categoryGroupMembers(Database& general);

// Which entry the chooser selects after filling. entries includes the "all" entry at 0.
struct ChooserChoice {
    int index = 0;
    std::optional<QString> newSelection; // CategoriaSeleccionada, when it changes
};
ChooserChoice chooserSelection(const QStringList& entries, bool ranksPerCategory, bool keepSelection,
                               const QString& currentSelection);

// Counts the selected gymnasts and which ranking fields have a value among them.
// condition(club) builds the selection for the given club; when nothing is found and a
// category is selected, the count falls back to all clubs (fallbackClub) and
// usedClub reports the club that was counted.
GymnastCount countSelectedGymnasts(Database& competition, const std::function<SelectionCondition(const QString&)>& condition,
                                   const QString& category, const QString& club, const QString& fallbackClub,
                                   QString* usedClub = nullptr);

// The condition of the count while no selection of categories and clubs is installed: every
// gymnast with a name.
SelectionCondition wholeCompetitionCondition();

} // namespace kta
