#pragma once
// The judges' values typed on tablets brought into the order of passage, without a window:
// each value is written into its performance's Rot row (one short transaction per value), and
// where the server validates, a performance whose judges are all in is validated through the
// scoring table as if it had been typed here. Also the apparatus computer's step that follows
// the shared row.

#include "network/web_service.h"
#include "scoring/score_desk.h"
#include "scoring/scoring_options.h"
#include "scoring/station.h"

#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>
#include <vector>

namespace kta {

class Database;
struct ProgramState;

// What one import did.
struct TabletImportReport {
    int stored = 0;     // values written
    int notScored = 0;  // performances marked not scored
    int validated = 0;  // performances validated
    int noRow = 0;      // values whose performance is missing or already validated
    // Records that could not be read or written, each with why (in the user's language).
    QStringList skipped;
};

// The Rot field a tablet value goes to ("" for none): D1 to EXPEXE, E1 to E6 to J1EXE to
// J6EXE, P to PANAL, the same ending in 2 for the second vault, Elem to EXEELE (first vault or
// single exercise only).
QString tabletTargetField(const ScoreRecord& record);

// Whether a performance's values are complete for validation: the first n of EXPEXE, J1EXE to
// J6EXE (ending in 2 for the second vault) are filled, n being the apparatus's D-1 judge (1 or
// 0) and its number of E judges. With no judge (n = 0) a row is never complete.
bool tabletRowComplete(const EntryValues& values, bool secondVault, int d1Present, int eJudges);

class TabletImport {
public:
    // The competition file, the program-wide state (its scoring options, network type and
    // judges' census) and this computer's options.
    TabletImport(Database& db, ProgramState& state, const StationOptions& station);

    // ImportarNotesServeiWeb: reads a GetNotas result and stores it; where the server
    // validates, the performances whose judges are all in are validated once every value of
    // the result is stored. A record that cannot be read or written is skipped and logged;
    // the others go on.
    TabletImportReport importResult(const QString& result);
    // Fetches the values (all of them again when all is set) and stores them.
    TabletImportReport ImportarNotesServeiWeb(WebServiceClient& service, bool all);

    // After each validation: the number, the apparatus and what the validation did.
    std::function<void(qint64 num, int aparell, const ValidationResult& result)> validated;
    // Set while a clone file lies beside the competition: each validation is copied into it.
    ScoreDesk::CloneCopy cloneCopy;

private:
    enum class Stored { No, Yes, NoRow };
    struct Target {
        qint64 key = 0;
        std::optional<qint64> ordrepas;
    };
    // A performance whose values are all in, to validate once the whole batch is stored.
    struct Completed {
        ScoreRecord record;
        Target target;
    };
    std::optional<Target> targetRow(const ScoreRecord& record);
    void validate(const ScoreRecord& record, const Target& target, TabletImportReport& report);
    void handle(const ScoreRecord& record, TabletImportReport& report, std::vector<Completed>& complete);

    Database& db_;
    ProgramState& state_;
    StationOptions station_;
    ScoringOptions scoring_;
};

// The apparatus computer's step on each tick of the tablets timer: the entry panel's row is
// read again, a performance marked by the import as not scored is left for the next one, and
// the totals follow the values as they come in; when the server has validated, the validation
// is completed here.
class ApparatusFollower {
public:
    struct Step {
        bool redisplay = false;              // the boxes show new values
        std::optional<MoveResult> move;      // the panel moved to another performance
        std::optional<ValidationResult> validation;
        std::optional<BoxId> focus;          // where the focus (or the caret) goes
    };

    explicit ApparatusFollower(Database& db) : db_(db) {}

    // xarxaMobil: the competition's network type.
    Step tick(ScoreDesk& desk, float xarxaMobil);

    // The countdown shown before a validation completed here (the connected-users window's
    // countdown box); none by default.
    std::function<void()> countdown;

private:
    Database& db_;
    bool firstInProgress_ = false;
};

} // namespace kta
