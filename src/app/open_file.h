#pragma once
// Opening a competition or query file: the checks that the chosen file is one of this
// program's files and of this discipline, the repair of a damaged file on request, the
// options of its Dades row copied into the program-wide state, the clean-up of rows that
// are no gymnasts, the structure upgrade and the hand-over to the main window.
//
// The file dialog and the menus belong to the windows; the operations here take the
// chosen path, the mode and the program-wide state, and report what happened.

#include "app/upgrade.h"
#include "common/program_state.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace kta {

class Database;

// Why the open operation was called: to open a file (normal), to pick the competition that
// the new-competition wizard copies (copy), or to pick the competition into which the
// inscription window inscribes gymnasts (inscription).
enum class OpenMode { Normal, Copy, Inscription };

// The calls into the rest of the program that opening makes. Each may be left empty.
struct OpenHooks {
    // Brings the file named by FitxerCompeticio to the current structure version.
    std::function<UpgradeResult(const QString& path, bool isQuery)> upgrade;
    // The newest structure version this program knows for a competition or a query file: a
    // file above it (a newer program's) is refused before anything is written to it.
    std::function<int(bool isQuery)> newestVersion;
    // The judges census of the open competition (ComptarJutgesses).
    std::function<void(ProgramState&)> countJudges;
    // Puts FitxerCompeticio at the top of the recent-files list (ActualitzarFitxersRecents).
    std::function<void(ProgramState&)> addToRecentFiles;
    // Reopening from the recent-files list: the clicked entry moves to the top before
    // anything else, and the top entry leaves the list when its file cannot be found.
    std::function<void(int entry)> moveRecentEntryToTop;
    std::function<void()> dropTopRecentEntry;
    // The menu refresh (ControlRegistresBtnMnuInsert), which also sets the main window's caption.
    std::function<void()> refreshMenus;
    // Just before the open file gives way to another: what an open window holds for the file
    // and must not drop (the ranking options' change that closing would apply) reaches it first.
    std::function<void()> leavingOpenFile;
    // The ranking options window, when it is loaded, shows the options of the new file.
    std::function<void()> reloadRankingOptions;
    // Inscription mode: the chosen file, once it passed the checks, is shown in the inscription
    // window before the question whether it becomes the open competition, so that the question
    // speaks of the file the window names.
    std::function<void(const QString& path)> showInscriptionTarget;
    // Whether the rows without number or name may be deleted now. Another computer may be
    // typing such a row, so by default only a computer without a network role or in the
    // competition-control role deletes them.
    std::function<bool()> mayCleanGimRows;
};

enum class OpenStatus {
    Opened,    // the file is now the open file
    Chosen,    // copy or inscription mode: a valid file was picked; the open file did not change
    Unchanged, // nothing happened (dialog cancelled, the file already open, the user said no)
    Refused,   // the file was refused with a message
    Failed     // the file could not be opened (missing, damaged and not repaired, upgrade failed)
};

struct OpenOutcome {
    OpenStatus status = OpenStatus::Unchanged;
    QString path;
    QString upperName;       // the file name without its folder, upper-cased
    bool isQuery = false;
    int versionBefore = 0;   // Dades.Versio as found, before the upgrade
    // Copy mode: the copy-options window's classify box.
    bool classifyEnabled = false;
    bool classifyTicked = false;
    // Repair on open.
    bool repaired = false;
    QString backupPath;      // where the damaged file was kept
    int gimRowsRemoved = 0;
};

// The hooks of the program itself: the structure upgrade of the opened file through
// ActualitzarVersioBasesDades with the program-wide passwords and language. The window
// adds the census, the recent-files list, the menu refresh and the ranking options.
OpenHooks standardOpenHooks(const ProgramState& st);

// Texts of the open dialog for the mode: its title and its filter.
QString openDialogTitle(OpenMode mode);
QString openDialogFilter();
// The mode of the open operation: copy while the new-competition wizard is loaded,
// inscription while the inscription window is the active window, otherwise normal.
OpenMode openModeFor(const ProgramState& st, bool inscriptionWindowActive);

// "consulta.mdb", "format.mdb", "general.mdb", "Gim~¬.mdb" and "temp.mdb", in any letter
// case and any folder.
bool isReservedName(const QString& path);

// OBRIRCOMPETICIO from the file chosen in the open dialog (empty when it was cancelled).
OpenOutcome OBRIRCOMPETICIO(const QString& chosenPath, OpenMode mode, ProgramState& st,
                            const OpenHooks& hooks = {});

// MnuFitxerInsert_Click: reopening entry `entry` (0 to 3) of the recent-files list, whose
// path is `path` (the entry's text from its fourth character on).
OpenOutcome reopenRecentFile(int entry, const QString& path, ProgramState& st, const OpenHooks& hooks = {});

// Renames the competition's no-group row into the current language and adds it when
// missing. Works on FitxerCompeticio; best-effort.
void TraduirGrupsCompeticio(const ProgramState& st);

// --- Repair ---

struct RepairedTable {
    QString name;
    qint64 rows = 0;   // rows the repaired file holds
    bool whole = true; // false: a damaged part of the table could not be read
};

struct RepairResult {
    bool ok = false;
    QString backupPath; // the damaged file, kept
    QString error;      // why the repair failed, in the user's language (the file is then untouched)
    QString detail;     // the engine's own words, for the error log
    QStringList incompleteTables;      // tables whose damaged part could not be read
    std::vector<RepairedTable> tables; // every table of the repaired file, in the order of its schema
    // The file's table list was lost: its rows were matched to the program's own structures.
    bool matchedToStructure = false;
    qint64 unplacedRows = 0; // rows that fit no table
    int unreadablePages = 0; // pages cut off or blank
    bool declined = false;   // the user kept the file as it was
    // The file's data row (its identity and options) was lost: the copy has one made again from
    // the empty file the program makes new ones from, and the user must enter those data again.
    bool dataRowRebuilt = false;
};

// Shown the repaired copy before it replaces anything; false keeps the file as it was.
using RepairConfirmation = std::function<bool(const RepairResult& preview)>;

// Compacts the file into a fresh copy beside it (named from the file's own name with "New.mdb"
// in place of its ending, or a free variant of it) and checks the copy. When the compaction
// fails or its copy is not sound, the copy is rebuilt instead from what the file's tables still
// hold, read past their damaged parts, with the indexes built anew; a schema that lost tables is
// completed from the program's own structure of that kind of file. Then the damaged file is
// kept under the name ending ".bak" (an earlier ".bak" is kept under a numbered name) and the
// copy takes its place. Nothing is deleted or replaced until the copy is complete; when a
// rename fails the original is put back. A file whose table list is lost is rebuilt from the
// rows of its surviving pages, matched to the structures of the program's own files. A copy
// whose data row was lost gets the row of the program's empty file of its kind, at the structure
// version of the copy, so that it opens. When confirm is given it is asked before anything is
// replaced.
RepairResult repairDatabaseFile(const QString& path, const QString& password, const RepairConfirmation& confirm = {});

// What a repair tells the user: the rows kept per table, what could not be placed or read,
// and where the damaged file is kept.
QString repairReport(const RepairResult& r);

// --- Options of Dades ---

// The options of a Dades row as opening reads them, by the structure version the row was
// written at. Values that the version does not hold yet are left empty.
struct DadesOptions {
    QString model;
    QString titol;
    int versio = 0;
    bool versionInferred = false; // no Versio field: versio is what the file's structure shows
    bool isQuery = false;
    qint16 modeSalt = 1;
    qint16 globalConcurs = 0;
    qint16 numGm = 0, numNt = 0, numPar = 0;
    std::optional<bool> codi2005;
    std::optional<bool> ranquinCat;
    bool desempat = false;
    std::optional<bool> selNotesEquips;
    std::optional<qint16> numNotesEquips;
    std::optional<bool> selNotesIndividual;
    std::optional<qint16> numNotesIndividual;
    std::optional<bool> ageFig;              // competition only
    std::optional<float> notaMaximaD, notaMaximaE;
    std::optional<bool> notaEDeduccio;
    bool qualificacio = false;
    std::optional<qint16> valorApaAfa;
    qint16 siNoPunts = 0;                     // query only
};

// Reads the Dades row of an open database. Throws DbError when the file has no Dades row
// or no Model field (not one of the program's files).
DadesOptions readDadesOptions(Database& db);
// Copies the options into the program-wide state. Values left empty keep the state's values.
void applyDadesOptions(const DadesOptions& o, ProgramState& st);
// Copies only the options that depend on the file's structure version, those that are set.
void applyVersionedDadesOptions(const DadesOptions& o, ProgramState& st);

} // namespace kta
