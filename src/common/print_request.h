#pragma once
// The one typed request through which a window built before the printing (the master lists,
// the territorial federations, the ranking windows) asks for the print window. The printing
// installs the answer when the program starts; until then printRequestAvailable() is false
// and those windows keep their print commands disabled.

#include "common/database.h"

#include <QString>
#include <functional>
#include <optional>
#include <vector>

class QWidget;

namespace kta {

// What a ranking window presets: its printout kind and the choices it shows.
struct RankingPrintRequest {
    enum Kind { Individual = 0, Apparatus = 1, Teams = 2, JudgesScores = 3 };
    int kind = Individual;
    int apparatusButton = 0; // apparatus printouts: 1 vault, 2 vault final, 3 bars, 4 beam, 5 floor
    int order = 0;           // 0 by results, 1 by points
    int value = 0;           // 0 scores, 1 ranks, 2 points
    QString reference;       // the reference gymnast or team; empty for none
};

// A row selected in a master-lists grid: its code (empty in the lists without codes) and its
// name, as the grid shows them.
struct PickedRow {
    QString code;
    QString name;
};

// What the print window prints of a master list: the statement of the rows the window shows
// (its table, its condition with bound values and its order, all built by the window from
// fixed field names) and the rows selected in its grid.
struct MasterListPrint {
    int list = 0;             // LlistatGeneralActual: 0 gymnasts ... 7 coach categories
    bool territorial = false; // the territorial federations of one federation
    bool selectedOnly = false;
    int shownCount = 0;       // the rows of the list (or under its filter) as the counters show them
    int selectedCount = 0;    // rows selected in the grid
    QString title;            // the window's caption
    QString orderText;        // the sort box's text
    QString selectionText;    // the filter box's text
    SqlCondition condition;   // which rows of the list's table are shown (empty: all)
    QString orderBy;          // their order
    std::vector<PickedRow> selected; // the grid's selected rows
};

// A gymnast selected in the organizer's list: her name and licence as the list shows them.
struct PickedGymnast {
    QString name;
    QString licence;
};

struct PrintRequest {
    // The window the print window is opened from; it decides the tab shown.
    enum class From { MainWindow, Organizer, OrganizerRankings, MasterLists, Territorial, RankingWindow };
    From from = From::MainWindow;
    std::optional<RankingPrintRequest> ranking;
    std::optional<MasterListPrint> masterList;
    // From the organizer: the gymnasts selected in its list, in list order, and the number of
    // gymnasts it lists (when it tells).
    std::vector<PickedGymnast> pickedGymnasts;
    std::optional<int> listedGymnasts;
};

using PrintRequestHandler = std::function<void(QWidget* parent, const PrintRequest& request)>;

// Installs the answer (an empty handler removes it).
void setPrintRequestHandler(PrintRequestHandler handler);
bool printRequestAvailable();
// Opens the print window for the request; nothing when no answer is installed.
void requestPrint(QWidget* parent, const PrintRequest& request);

} // namespace kta
