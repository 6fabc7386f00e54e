#pragma once
// The workbook export without its window: a snapshot of the open file, the team results
// computed on the snapshot, the ticked sheets planned in memory, and the save of the file
// with its questions.

#include "export/sheet_model.h"
#include "export/sheets.h"
#include "ranking/stored_ranks.h"
#include "ranking/teams.h"

#include <QString>
#include <array>
#include <functional>
#include <memory>
#include <vector>

class QTemporaryDir;

namespace kta {

class Database;

// The nine lists of the export window, in their order.
enum ExportList {
    ExportGymnasts, ExportWithdrawals, ExportCoaches, ExportJudges, ExportWorkingOrder, ExportTimetable,
    ExportIndividual, ExportTeams, ExportApparatus, ExportListCount
};

struct ExportRequest {
    QString file;     // the open competition or query
    QString password; // its password
    std::array<bool, ExportListCount> lists{};
    SheetOptions sheets;
    TeamOptions team;
    // What brings the stored ranks of the copy read up to date first when they are behind.
    StoredRanksOptions ranks;
};

// A copy of the open file in a temporary folder of its own, taken through the engine so
// that the open file is only read. The folder goes with the object.
class Snapshot {
public:
    // Throws DbError when the file cannot be read or the copy cannot be made.
    Snapshot(const QString& file, const QString& password);
    ~Snapshot();
    Database& db() { return *db_; }

private:
    std::unique_ptr<QTemporaryDir> dir_;
    std::unique_ptr<Database> db_;
};

// Team results (and team points of a query ranked by points) of the whole file, or per
// category, on a snapshot.
void teamResultsForExport(Database& snapshot, const TeamOptions& team, const SheetOptions& sheets);

struct WorkbookPlan {
    std::vector<SheetModel> sheets;
    QString error; // the snapshot could not be made: nothing was planned
    bool ranksFailed = false; // its stored ranks could not be brought up to date: nothing was planned
};

// Called before each ticked list is written, with the list.
using ListProgress = std::function<void(ExportList list)>;

// The sheets of the ticked lists, in their order, read from a snapshot of the file whose stored
// ranks are brought up to date first when they are behind its scores.
WorkbookPlan planWorkbook(const ExportRequest& request, const ListProgress& progress = {});
// The same, reading the given database as it stands (a snapshot the caller made).
std::vector<SheetModel> planSheets(Database& snapshot, const ExportRequest& request,
                                   const ListProgress& progress = {});

enum class SaveResult { Saved, Cancelled, Declined, Failed };

// A target whose folder cannot take the file (a folder that does not exist or cannot be written) is
// told by its name, with the error icon: true when so. The message for a file another program
// holds would send the user looking for the wrong thing.
bool refuseUnwritableTarget(const QString& target);

// Saves the sheets under the name chosen in the save dialog (empty: the dialog was
// cancelled): ".xlsx" is added when missing, an existing file is replaced only when the user
// says so, the file is written beside the target and renamed over it, and a failure asks
// Retry or Cancel. savedPath receives the full name.
SaveResult saveWorkbook(const std::vector<SheetModel>& sheets, const QString& chosen, QString* savedPath = nullptr);

// The name of the file written beside a target before it replaces it.
QString workbookWorkPath(const QString& target);

} // namespace kta

namespace kta {

// The boxes of the export window as its Load leaves them.
struct ExportBoxes {
    std::array<bool, ExportListCount> ticked{};
    std::array<bool, ExportListCount> enabled{};
    bool secondVaultVisible = false; // ChDosSalts
    bool pointsOrderTicked = false;  // ChOrdre
    bool pointsOrderEnabled = false;
};

// Every box ticked; a query unticks and disables the six lists of a competition; the second
// vault is offered only where the contest ranks a vault final; the points order only in a
// query ranked by points.
ExportBoxes exportBoxesOnLoad(bool isQuery, int globalConcurs, int siNoPunts);
// Both export buttons are enabled while at least one list is ticked.
bool exportButtonsEnabled(const std::array<bool, ExportListCount>& ticked);

} // namespace kta
