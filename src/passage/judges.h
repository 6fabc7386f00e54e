#pragma once
// The judges panel of a competition without its window: the seats of table Jutges, the seat
// rules of each apparatus (two difficulty judges, six execution judges numbered without gaps,
// line judges on vault and floor, a timer on bars, beam and floor), the census kept in step,
// the deletion of judges and the draw of the seats.

#include <QList>
#include <QString>
#include <QStringList>
#include <array>
#include <optional>

namespace kta {

class Database;
struct ProgramState;
class RandomSource;

enum class JudgeType { Difficulty, Execution, Line, Timer };

// The outcome of a rule: the message to show (title text 0281 or 0096), if any.
struct JudgeOutcome {
    bool changed = false;
    QString message;
    bool deletionTitle = false; // the message belongs to a deletion
};

class JudgesPanel {
public:
    // The panel of the competition; the census lives in the program-wide state given.
    JudgesPanel(Database& db, ProgramState& state);

    // Opening: stored apparatus names in the current language, who has given scores, the line
    // and timer state and the census. False when some judge has scored (no draw then).
    bool open();
    bool drawAllowed() const { return drawAllowed_; }

    // The name of apparatus 1 to 4 in the current language.
    static QString apparatusName(int apparatus);
    // The apparatus of a stored name (any language); 0 for none.
    static int apparatusOfName(const QString& name);

    // The rules, on the judge whose row has that key. The row is stored by each rule.
    JudgeOutcome ControlSdTipus(qint64 judge, JudgeType type);
    JudgeOutcome changeApparatus(qint64 judge, int apparatus);
    // Empties a judge's seat (Delete in the seat column) with the consequences of losing it.
    JudgeOutcome clearSeat(qint64 judge);
    // Deletes judges (by key) after the question; refuses those who have scored.
    JudgeOutcome EditarBorrar(const QList<qint64>& judges);
    // The question EditarBorrar asks first; empty when there is nothing to delete.
    QString deletionQuestion(const QList<qint64>& judges) const;

    // A master-list judge by licence (from "General.mdb"): name, federation abbreviation and
    // federation name; none when the master list lacks her.
    struct MasterJudge {
        QString name, fed, federation;
    };
    static std::optional<MasterJudge> masterJudge(Database& general, qint64 licence);

    // Closing: the census recounted after changes, and the warning about apparatus without a
    // D-1 judge (empty when none or when the panel is empty).
    QString closingWarning();
    bool JuratModificat = false;

    // Line and timer state.
    bool LiniaSalt = false;
    int LiniesTerra = 0;
    std::array<bool, 5> Crono{}; // 2 bars, 3 beam, 4 floor

private:
    struct Judge {
        qint64 key = 0;
        QString name, seat;
        int apparatus = 0;
        bool scored = false;
    };
    std::optional<Judge> judge(qint64 key) const;
    void store(qint64 key, int apparatus, const QString& seat);
    void PromoureDificultat(int apparatus, const QString& leftSeat);
    void RenumerarLinies();
    void renumberExecution(int apparatus);
    QString full(int apparatus, int closing) const;
    // The message when another judge holds the seat a judge was just given on her apparatus (a
    // seat the census did not know was taken: a draw, another computer); empty when none does.
    QString seatHeldTwice(qint64 key) const;

    Database& db_;
    ProgramState& state_;
    bool drawAllowed_ = true;
};

// The draw of the judges.
struct JudgesDrawOptions {
    bool difficulty1 = false; // ChExe: draw the D-1 seats
    bool difficulty2 = false; // ChCtc: draw the D-2 seats
    bool everyone = false;    // ChTotes: the judges already seated take part again
};

// What the draw window shows: per apparatus 1 to 4 the D and E seats taken (the wizard's
// stand-ins included: their seats exist), the judges listed and the judges seated. The two
// totals count judges: a stand-in of the wizard's jury is an empty seat, not a judge.
struct JudgesCount {
    std::array<int, 5> difficulty{};
    std::array<int, 5> execution{};
    int listed = 0;
    int seated = 0;
};
JudgesCount countSeats(Database& db);

// SortejarJutgesses: the refusal message (title text 0300) when the draw cannot run, nothing
// written; an empty text when the seats were drawn and written (one transaction).
QString SortejarJutgesses(Database& db, const JudgesDrawOptions& options, const JudgesCount& count,
                          RandomSource& random);

} // namespace kta
