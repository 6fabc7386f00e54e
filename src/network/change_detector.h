#pragma once
// The shared-file change detector, without a window: a competition-control or results-view
// computer keeps the performances still pending when it looked (by their Rot row), notices that
// the shared file changed from its stamp, and replays, one per pass and in order of passage,
// each performance validated on another computer through its own scoring table, so that the
// gymnast's results, the score log and the display follow as if the score had been typed here.

#include "common/change_stamp.h"
#include "common/prompter.h"
#include "scoring/score_desk.h"

#include <QString>
#include <optional>
#include <vector>

namespace kta {

class Database;
struct ProgramState;

// One pending performance of the list (GdRed): its Rot row, number and apparatus, and whether
// the first of its two vaults was already handled here.
struct PendingRow {
    qint64 key = 0;
    qint64 num = 0;
    int aparell = 0;
    bool firstVaultShown = false;
};

class ChangeDetector {
public:
    enum class State { Off, Idle, Scanning };

    // The sentinel that keeps the detector scanning; it never equals a stamp.
    static QString sentinel() { return QStringLiteral("Segueix Rotant"); }
    // Passes without a performance before the detector may go idle.
    static constexpr int EmptyPasses = 11;

    // db: this computer's connection to the competition file at path.
    ChangeDetector(Database& db, QString path) : db_(db), path_(std::move(path)) {}

    // What the window tells a pass.
    struct Context {
        bool active = true;          // the organizer is the active window
        bool selectedRows = false;   // rows of the gymnast list are selected
        bool listEmpty = false;      // the gymnast list has no rows
        bool listEditing = false;    // the list's current row or cell has an unsaved change
    };

    struct Pass {
        enum class Kind {
            Nothing,     // the file did not change, or nothing to do
            Asked,       // the selection question was asked (answer below)
            Refresh,     // no order of passage or jury: the list is read again
            Validated,   // a performance validated elsewhere was validated here
            ValidatedApart, // the same, on an apparatus this computer hides: on a table of its own
            SecondVault, // the first of two vaults validated elsewhere: the panel shows the second
            Failed,      // the replay failed (logged): the row stays for the next pass
            Unread,      // the file could not be read: nothing handled
        };
        Kind kind = Kind::Nothing;
        Answer answer = Answer::Cancel;
        std::optional<CallResult> call;
        std::optional<ValidationResult> validation;
        // The performance validated (Validated, ValidatedApart).
        qint64 num = 0;
        int aparell = 0;
    };

    // CREARMATRIUACTUALITZAR: builds the list from the pending performances and arms the
    // detector (off when none is pending). Nothing happens without an order of passage or a jury.
    void CREARMATRIUACTUALITZAR(const ProgramState& state);
    // ACTUALITZARMATRIU: one pass with the organizer's scoring table.
    Pass ACTUALITZARMATRIU(const ProgramState& state, ScoreDesk& desk, const Context& context);

    // Forgets the pending performances and turns the detector off (a computer that does not
    // follow the others).
    void clear();
    // A performance validated before and emptied here is pending again: it goes first in the
    // list (once), and a detector that had nothing left to follow looks at the file again.
    void returnToPending(const PendingRow& row);
    // A performance validated on this computer (its Rot row, the Control it was stored with): it
    // was handled here already and is not replayed, which would call it back into the entry
    // panel while the operator goes on with the next one. Validated (1), it leaves the list; its
    // first vault stored (2), only the validation of its second vault is followed.
    void handledHere(qint64 key, int control);

    State state() const;
    const std::vector<PendingRow>& GdRed() const { return rows_; }
    const QString& DataFitxerXarxa() const { return stamp_; }
    int PassadesSenseCanvis() const { return emptyPasses_; }

private:
    // The file's stamp; on a server, its count of committed writes.
    QString currentStamp() const;

    Database& db_;
    QString path_;
    std::vector<PendingRow> rows_;
    QString stamp_;
    int emptyPasses_ = 0;
};

} // namespace kta
