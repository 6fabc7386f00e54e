#pragma once
// The scoring table without its window: the call of a performance by the gymnast's number,
// the values typed for it, its validation into the order of passage, the gymnast's results
// and the score log, the walk to the next performance and the moves between a gymnast's
// apparatus. The organizer's entry panel drives it, and so can the network and the tablets:
// whatever drives it, a validation stores everything it writes or nothing.
//
// Questions and messages go through the current prompter. What the window does with the
// outcome (focus, display, classifications, list position) comes back in the results.

#include "common/score.h"
#include "ranking/individual_ranks.h"
#include "scoring/entry_boxes.h"
#include "scoring/scoring_options.h"
#include "scoring/station.h"

#include <QString>
#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace kta {

class Database;
struct ProgramState;

// How the scoring table moves on (the organizer's passage mode).
enum class ModePas { Manual = 0, Automatic = 1, Previous = 2, Next = 3, Held = 25 };

// How the current call came.
enum class ModeCrida { None = 0, Gymnast = 1, NextApparatus = 2, PreviousApparatus = 3, Refused = 4 };

// One competing row of the order of passage (Rot, apparatus 1 to 4) as read.
struct Performance {
    qint64 key = 0;
    std::optional<int> subdivisio;
    QString rotacio;
    int aparell = 0;
    std::optional<qint64> ordrepas;
    qint64 num = 0;
    QString nom, club, categoria, grup;
    int control = 0; // 0 pending (also when not set), 1 validated, 2 first of two vaults validated
    bool noPuntuar = false;
    bool dosSalts = false;
    bool veri = false;
    std::optional<qint64> numCon;
    EntryValues values; // the stored values of the boxes (and of the D typed above the maximum)
};

// The results of a gymnast's gim row that the scoring table reads.
struct GymnastRow {
    qint64 key = 0;
    QString salt1, salt2, parale, barra, terra, total, totalSalt, totalSalt2, apaAfaT, categoria, nom;
    bool dosSalts = false;
};

// The current-gymnast strip of the locator band: the apparatus picture (1 vault, 2 bars,
// 3 beam, 4 floor, 0 none) and the result shown beside the name.
struct GymnastStrip {
    int picture = 0;
    QString points;
};

// The strip for a gymnast list column (6 and 7 vault, 8 bars, 9 beam, 10 floor, any other
// the all-around total): the vault shows the mean under the global contest when the second
// vault is there; a leading zero is dropped ("09.500" shows "9.500", " 09.800" "9.800", " 0"
// nothing).
GymnastStrip gymnastStrip(int column, const GymnastRow& gim, bool globalConcurs);
// The list column of an apparatus: 1 gives 6, 2 to 4 give 8 to 10, anything else -1.
int listColumnOf(int aparell);

struct CallRequest {
    CallRequest() = default;
    CallRequest(QString number_, int columnaAparell_ = 0, std::optional<qint64> ordrepas_ = std::nullopt,
                bool exact_ = false)
        : number(std::move(number_)), columnaAparell(columnaAparell_), ordrepas(ordrepas_), exact(exact_)
    {
    }

    QString number;
    // A list column asked for (6 or 7 vault, 8 bars, 9 beam, 10 floor), 0 for none.
    int columnaAparell = 0;
    // The exact row asked for by its place in the order of passage (the walk), none otherwise.
    std::optional<qint64> ordrepas;
    // An apparatus button: the row of the apparatus asked for (at that place when one is given)
    // is the one loaded, with no walk to another of her rows; when she has none there nothing
    // is loaded.
    bool exact = false;
};

struct CallResult {
    enum class Kind {
        Empty,         // no number typed: the focus goes back to the number box
        Loaded,        // the performance is in the entry panel
        InList,        // the gymnast is scored in her list cells (no row, no jury, no D-1 judge)
        UnknownNumber, // no gymnast has the number (message shown); the previous one is called again
    };
    Kind kind = Kind::Empty;
    // The apparatus access refused the number asked for (message shown) and another
    // performance was called instead.
    bool refused = false;
    // The number finally called (for the number box).
    QString number;
    // InList: the gymnast list's cell to make current (6 to 11), and whether the list takes
    // the focus.
    int listColumn = -1;
    bool focusList = false;
};

// Where a validation goes next. Only one of these texts is shown by the window itself;
// every question and message was already asked through the prompter.
struct ValidationResult {
    enum class Kind {
        Nothing,     // nothing to validate
        Stored,      // validated (or the score removed) and handed on
        FirstVault,  // the first of two vaults stored; the gymnast stays on the row
        Cancelled,   // Cancel at the confirmation: nothing stored
        DMissing,    // the operator went back to type the missing D: nothing stored
        EMissing,    // the operator went back to type the missing E values: nothing stored
        ValuesSaved, // a computer typing only some jury functions stored its values
        Failed,      // the store failed (message shown): the performance stays pending
    };
    Kind kind = Kind::Nothing;
    bool validated = false;         // the hand-offs ran (results, log, progress)
    bool changed = false;           // the score changed
    bool aturarPas = false;         // a move that asked for this validation must not move
    bool returnedToPending = false; // a validated score was removed (network: pending again)
    bool reranked = false;          // the ranks of her category were recomputed at once
    bool allAroundChanged = false;
    std::optional<BoxId> focus; // the box to focus when the validation stops in the panel
    bool showOnDisplay = false; // send the performance to the public display
    bool passNext = false;      // move along the order of passage now
    QString error;
};

// What a walk or a jump found.
struct MoveResult {
    bool moved = false;   // a performance was called
    bool atEnd = false;   // nothing before the first or after the last: beep, no move
    bool stopped = false; // the validation asked for first kept the gymnast where she is
    bool noRow = false;   // the gymnast typed has no performance on that apparatus (told): nothing loaded
    CallResult call;
    // The validation of a score typed and not validated, made before the move (a walk never
    // drops one): when it stopped the move, where the focus goes back.
    std::optional<ValidationResult> validation;
};

// The next performance to score (after the last validated one in order of passage, the
// search wrapping to the first): its number, none when the order of passage is empty.
std::optional<qint64> BuscarSeguentOrdrePas(Database& db, const StationOptions& station);
// The same, writing HiHaOrdrePas (1 or 0) and SeguentNum into the program-wide state.
void BuscarSeguentOrdrePas(Database& db, const StationOptions& station, ProgramState& state);

// The next performance of one apparatus (after its last validated one; its first when none is
// validated): the number, its place in the order of passage and the list column of the
// apparatus, which the call asks for so that it loads that apparatus. No value when the
// apparatus has no row or is finished.
struct ApparatusNext {
    qint64 num = 0;
    std::optional<qint64> ordrepas;
    int columnaAparell = 0;
};
std::optional<ApparatusNext> nextOfApparatus(Database& db, int aparell);

// How a validation waits while another computer writes to the shared competition file: it
// goes on trying, tells the operator after a moment that the file is busy, and asks from time to
// time whether to go on waiting; only an operator who gives up leaves the score unstored.
struct SharedFileWait {
    // The operator is told that the file is busy after this long.
    std::chrono::milliseconds noticeAfter{1000};
    // After this long, and again each time as long after, the operator is asked whether to go on
    // waiting.
    std::chrono::milliseconds askAfter{60000};
    // The window's notice: busy with the time waited while the validation waits (it lets the
    // window's events run), then not busy once the wait is over.
    std::function<void(bool busy, std::chrono::milliseconds waited)> notice;
};

class ScoreDesk {
public:
    ScoreDesk(Database& db, ProgramState& state);

    // This computer's options (read at each activation of the organizer) and the open
    // competition's scoring options.
    void setStation(const StationOptions& station);
    const StationOptions& station() const { return station_; }
    void setScoring(const ScoringOptions& scoring);
    const ScoringOptions& scoring() const { return scoring_; }
    // A clone file of the competition lies beside it: results are shared.
    void setHasClone(bool hiHaClon) { hiHaClon_ = hiHaClon; }
    // Called after a validation has put its score into the gymnast's results (and the file's
    // transaction is done), while a clone file lies beside the competition: the clone follows.
    using CloneCopy = std::function<void(qint64 num, int aparell, std::optional<qint64> ordrepas)>;
    void setCloneCopy(CloneCopy copy) { cloneCopy_ = std::move(copy); }
    // Abort chosen at the question of the organizer's error trap (a database error while a
    // gymnast is called or the order of passage walked, or after a score was stored): the
    // window the scoring belongs to closes.
    void setAbort(std::function<void()> abort) { abort_ = std::move(abort); }
    // How a validation waits for the shared file.
    void setSharedFileWait(SharedFileWait wait) { sharedFileWait_ = std::move(wait); }

    // --- The loaded performance ---
    bool hasPerformance() const { return current_ >= 0; }
    const Performance& performance() const;
    // The gymnast's competing rows in order of passage, and the current one.
    const std::vector<Performance>& rows() const { return rows_; }
    int currentRow() const { return current_; }
    // The boxes: typed into by the panel, computed by the desk.
    EntryValues& values() { return values_; }
    const EntryValues& values() const { return values_; }
    // The caption of the called gymnast: her number, three blanks and her name.
    const QString& caption() const { return caption_; }
    // The number shown (the text of the caption before its first blank).
    QString shownNumber() const;
    // Control of the loaded row as the desk keeps it.
    int controlActual() const { return controlActual_; }
    // The loaded row may not be changed here: the lock is on and the row shown is validated.
    bool locked() const;
    // The boxes refuse typing (locked, or a results-view computer).
    bool typingRefused() const { return locked() || station_.readOnly(); }
    // The second row (second vault) of the panel is wanted for the loaded row.
    bool secondRowWanted() const;
    // The totals are shown (not on a computer that types only some jury functions).
    bool totalsShown() const { return station_.modeJurat != 2; }
    // The first D box is shown for the loaded row (a D-1 judge and the D function here).
    bool dBoxShown() const;
    // The gymnast's result strip and her results as last read.
    const GymnastStrip& strip() const { return strip_; }
    const GymnastRow& gymnast() const { return gymnast_; }

    // --- Changes typed since the call ---
    bool notaModificada() const { return notaModificada_; }
    void setNotaModificada(bool modified) { notaModificada_ = modified; }
    ModePas modePas() const { return modePas_; }
    void setModePas(ModePas mode) { modePas_ = mode; }
    // The next validation skips the confirmation (network, results of other computers).
    void setValidacioForcada(bool forced) { validacioForcada_ = forced; }
    // Whether a validation without a D asks for it (the default). The tablets' validation of a
    // performance on an apparatus without a D-1 judge does not: no tablet sends a D there, and
    // no one at this desk would type it.
    void setAskMissingD(bool ask) { askMissingD_ = ask; }
    // The focus placement goes back to the number box once (after a refused call).
    bool takeReturnToNumber();
    // Values typed over a validated score (or over a validated first vault) that differ from
    // what is stored: such a score changes only by an explicit validation.
    bool validatedScoreChanged() const;
    // Puts the stored values of the loaded performance back in the boxes: nothing is pending.
    void restoreStored();
    // The gymnast of the loaded performance was renumbered: her rows and the caption take the
    // new number; what is typed stays.
    void followNewNumber(qint64 num);
    // The gymnast with that number was renamed: her rows, the gymnast read and the caption take
    // the new name; what is typed stays.
    void followNewName(qint64 num, const QString& name);

    // Reads the loaded performance again from the file (other computers or the tablets wrote
    // it): every box not changed here takes the stored value, and Control, NoPuntuar and Veri
    // follow the file; a box changed here keeps its value and is still written by the next
    // save. Returns true when a box took a new value (the boxes then count as changed). The
    // row that cannot be read leaves everything as it was.
    bool reloadFromFile();

    // Every box of the loaded performance takes the value the file held at the last reading,
    // also a box changed here: a validation made on another computer stands as it was made.
    void takeStoredRow();

    // Recomputes the E score and totals of a row of the boxes (0 first, 1 second vault).
    void recompute(int row);

    // --- The road of a score ---
    // Calls a performance by the gymnast's number.
    CallResult call(const CallRequest& request);
    // Validates the boxes of the loaded performance.
    ValidationResult validate();
    // The validate button (and the keys that act as it): a competition-control or results-view
    // computer validates without asking; a row whose first vault was stored counts as changed
    // (the second press completes a single vault).
    ValidationResult pressValidate();
    // Validates the loaded performance for the server, as the tablets' import does once its
    // judges' values are all in and the change detector does for a performance validated on
    // another computer: the whole jury's validation, whatever share of the jury this computer
    // types and whether it asks before each validation. A missing D is asked for only where the
    // apparatus's jury has a D-1 judge: elsewhere no one gives a D and the panel has no D box.
    ValidationResult validateForServer();
    // A scoring table of its own on the same file, with this desk's options, clone and shared-file
    // wait but every apparatus scored: for a validation made elsewhere on an apparatus this
    // computer hides, which this desk cannot call. Nothing of this desk moves.
    std::unique_ptr<ScoreDesk> withEveryApparatus() const;
    // Stores the boxes without validating (a computer typing only some jury functions).
    bool saveValues();
    // Whether a box holds a value the loaded row does not (what saveValues would write).
    bool hasUnsavedValues() const;
    // The no-score mark of the loaded performance: on (asks when verification is asked for)
    // or off. Only while nothing is typed and the total box is empty. True when it changed.
    bool toggleNoScore(bool* passNext = nullptr);

    // Previous or next performance along the order of passage (by the passage mode when
    // it is Previous or Next; forward in automatic mode), from the performance loaded. A score
    // typed there and not validated is validated first, and a validation that does not go
    // ahead keeps the gymnast where she is.
    MoveResult walk();
    // First or last performance of the order of passage, after validating what is pending.
    MoveResult jump(bool last);
    // The gymnast's next or previous apparatus row, after validating what is pending.
    MoveResult moveApparatus(bool next);

    // An apparatus button: with a number typed since the last call, that gymnast's performance
    // on the apparatus (when she has none there she is told so and nothing is loaded, `noRow`);
    // without, the next performance of that apparatus (after its last validated one). Either
    // way the row loaded is on that apparatus. While a typed score is pending the operator is
    // told to validate first (unless this apparatus computer's values are validated elsewhere)
    // and nothing moves (`stopped`).
    MoveResult callApparatus(int aparell, std::optional<qint64> typed = std::nullopt);
    // The gymnast has a performance on the apparatus in the order of passage.
    bool hasRowOn(qint64 num, int aparell) const;

    // The added apparatus of a gymnast typed in its own panel: D, E and penalty stored in her
    // gim row with their total, and her all-around total recomputed (ranked at once where
    // results are shared). One transaction. Returns the total stored, or no value when it
    // failed (the message was shown).
    struct ExtraResult {
        QString total;
        bool allAroundChanged = false;
        bool reranked = false;
    };
    std::optional<ExtraResult> storeExtraApparatus(qint64 num, const QString& d, const QString& e,
                                                   const QString& penalty);

    // The second vault of the loaded vault row switched on or off (gim and Rot DosSalts).
    // Returns the new state; off on a row whose first vault was validated validates the row
    // as a single vault. Nothing happens when the second vault already has a total.
    struct SecondVault {
        bool changed = false;
        bool on = false;
        // No gymnast has two vaults any more (the list's second-vault column may go).
        bool noneLeft = false;
        // The first vault is validated and the second still to be scored: asked before the second
        // is removed, the operator kept it (nothing changed; the second vault is typed next).
        bool kept = false;
        ValidationResult validation;
    };
    SecondVault toggleSecondVault();

private:
    // A box of the loaded row holds a value other than the stored one (the totals a computer typing
    // only some jury functions computes are not its own to store).
    bool differsFromStored(int field) const;
    CallResult callAt(const CallRequest& request, int depth);
    // Validates a typed score before a move; false (and out says why) when the move must not go on.
    bool validateBeforeMove(MoveResult& out);
    // The validation itself; validate() then settles the previous or next request it carried.
    ValidationResult validateTyped();
    // Runs work under the organizer's error trap: a database error is written to the error log
    // (under logEvent, or event) with the gymnast's number and asks Abort, Retry or Ignore
    // ("event: code text"); Retry runs the work again, Abort closes the organizer. Any other
    // failure is logged. True when the work ran to its end.
    bool trapped(const QString& event, const QString& number, const std::function<void()>& work,
                 const QString& logEvent = {});
    CallResult gymnastInList(const QString& number, bool rowExists, int depth);
    std::optional<int> accessWalk(int start, ModeCrida mode);
    // Tells the operator that the gymnast typed has no performance on the apparatus (or that no
    // gymnast has the number).
    void tellNoRowOn(qint64 num, int aparell) const;
    // On an apparatus with E judges, a score stored without any E value is asked about first
    // (default No). True when the operator goes back to type it (out says where).
    bool askMissingE(ValidationResult& out);
    void load(int index);
    void readGymnast();
    // What a store of the typed score did to the gymnast's results, or why it failed (the
    // error is shown already and nothing is written).
    struct StoredScore {
        std::optional<QString> error;
        bool allAroundChanged = false;
        bool reranked = false;
    };
    StoredScore storeValidation(int newControl, std::optional<bool> noPuntuar, bool copyResults);
    // Copies the validated performance into the clone, under the validation's error handling.
    void copyIntoClone(const Performance& p);
    // Takes a store's result into the validation's; false when the store failed.
    static bool tookStore(const StoredScore& stored, ValidationResult& out);
    // Ranks the gymnast's category at once where results are shared (inside the caller's
    // transaction); throws DbError when the ranking fails.
    // written: the gymnast whose performance the caller wrote, when it keeps the memory of the
    // re-ranks around its transaction.
    bool rankSharedResults(const QString& categoria, std::optional<qint64> written = std::nullopt);
    // A validation ranks its category at once (the results are shared).
    bool ranksSharedResults() const;
    std::vector<Performance> readRows(qint64 num) const;

    Database& db_;
    ProgramState& state_;
    StationOptions station_;
    ScoringOptions scoring_;
    bool hiHaClon_ = false;
    CloneCopy cloneCopy_;
    std::function<void()> abort_;
    SharedFileWait sharedFileWait_;
    // What the validations' re-ranks keep from one to the next.
    LiveRankMemory rankMemory_;

    std::vector<Performance> rows_;
    int current_ = -1;
    EntryValues values_;
    QString caption_;
    int controlActual_ = 0;
    GymnastRow gymnast_;
    GymnastStrip strip_;
    bool notaModificada_ = false;
    bool validacioForcada_ = false;
    bool askMissingD_ = true;
    // The validate command was pressed here (a forced validation of the operator's own, not a
    // performance validated on another computer).
    bool pressedHere_ = false;
    bool returnToNumber_ = false;
    ModePas modePas_ = ModePas::Manual;
    ModeCrida modeCrida_ = ModeCrida::Gymnast;
};

} // namespace kta
