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
#include <unordered_map>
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
    int unknown = 0;    // of those, values for a performance the order of passage does not hold
    // Records that could not be read or written, or that came for a validated performance, each
    // with why (in the user's language).
    QStringList skipped;
    // Values that the checks of a typed value refused, each with why: nothing was stored for
    // them, and the operator is to be told (they are in skipped too).
    QStringList refused;
};

// A tablet value put through the checks of a typed one. Where the entry panel would bring a
// typed value into range (a D above the maximum D, an E deduction above the maximum E), the
// tablet's value is refused instead: nobody sees it change. A penalty above MaxTabletPenalty is
// refused too.
struct TabletValueCheck {
    QString text;    // the value to store, in the entry form ("08.500", "0", "" for none)
    QString refusal; // why it was refused (in the user's language); empty when accepted
    bool refused() const { return !refusal.isEmpty(); }
};
constexpr Milli MaxTabletPenalty = 10000;
TabletValueCheck checkTabletValue(const ScoreRecord& record, const ScoringOptions& options);

// What the operator is told of the values an import refused (empty when none): the values are
// to be typed in the score entry.
QString refusedValuesText(const TabletImportReport& report);

// The Rot field a tablet value goes to ("" for none): D1 to EXPEXE, E1 to E6 to J1EXE to
// J6EXE, P to PANAL, the same ending in 2 for the second vault, Elem to EXEELE (first vault or
// single exercise only).
QString tabletTargetField(const ScoreRecord& record);

// Whether a performance's values are complete for validation: EXPEXE when the apparatus has a
// D-1 judge, and J1EXE to JnEXE for its n E judges (the names ending in 2 for the second vault)
// are all filled. With no judge at all a row is never complete.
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

    // Where a performance whose values are all in is validated: called (by the gymnast's number
    // and the apparatus's list column, at its place in the order of passage) and validated for
    // the server (ScoreDesk::validateForServer). No value when the call did not load the
    // performance meant (key). Without one, a scoring table of the import's own does it, out of
    // sight; the organizer gives its entry panel, so that the operator sees each performance
    // called and validated, and the panel moves on as after a validation typed there. A
    // performance of an apparatus that this computer hides from its own scoring is validated on
    // the import's own table all the same (the panel never calls it): the server validates
    // every performance whose judges are all in.
    using Validator =
        std::function<std::optional<ValidationResult>(const CallRequest& call, qint64 key)>;
    Validator validator;
    // After each validation on the import's own table: the number, the apparatus and what the
    // validation did (a validator shows its own).
    std::function<void(qint64 num, int aparell, const ValidationResult& result)> validated;
    // After each score stored on the import's own table: the performance's Rot row and its
    // Control now (so that the change detector does not follow it as validated elsewhere).
    std::function<void(qint64 key, int control)> validatedHere;
    // A validation that emptied a validated score on a computer that follows the others (a
    // competition-control or results-view computer): the performance (its Rot row, number and
    // apparatus) is pending again, whichever scoring table validated it.
    std::function<void(qint64 key, qint64 num, int aparell)> returnedToPending;
    // Set while a clone file lies beside the competition: each validation made on the import's
    // own scoring table is copied into it (a validator's table copies what it validates).
    ScoreDesk::CloneCopy cloneCopy;

private:
    struct Target {
        qint64 key = 0;
        std::optional<qint64> ordrepas;
    };
    // A performance of the order of passage, as the import found it when it began.
    struct Slot {
        Target target;
        int control = 0;
    };
    // Where a record goes: its performance, or why none.
    struct Match {
        std::optional<Target> target;
        int reason = 0; // the text that says why there is none; 0 for an unknown performance
    };
    // A performance whose values are all in, to validate once the whole batch is stored.
    struct Completed {
        ScoreRecord record;
        Target target;
    };
    // The record's performance as the file holds it now (the first in order of passage that
    // the record may still change).
    std::optional<Target> targetRow(const ScoreRecord& record);
    // The same from the performances read once per import.
    void readSlots();
    Match match(const ScoreRecord& record) const;
    // The apparatus this computer hides from its own scoring (its panel cannot call them).
    std::array<bool, 5> hiddenHere_{};
    void markValidated(const ScoreRecord& record, qint64 key);
    void validate(const ScoreRecord& record, const Target& target, TabletImportReport& report);
    void handle(const ScoreRecord& record, TabletImportReport& report, std::vector<Completed>& complete);

    Database& db_;
    ProgramState& state_;
    StationOptions station_;
    ScoringOptions scoring_;
    // The performances on the four apparatus by gymnast and apparatus, in order of passage.
    std::unordered_map<qint64, std::vector<Slot>> slots_;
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
    // countdown box), once the desk holds the row as the file has it and its totals; none by
    // default.
    std::function<void()> countdown;

private:
    Database& db_;
    bool firstInProgress_ = false;
};

} // namespace kta
