#pragma once
// One apparatus served by several apparatus computers on a network without tablets: each
// types part of the jury into the same Rot row, the D-1 judge's computer validates. The jury
// timer's tick keeps them in step, without a window: the D-1 judge's computer recomputes the
// E score and the total from the shared row; a computer with part of the jury notices that
// the performance was validated, puts the result into its gymnast list and moves on.

#include "scoring/score_desk.h"

#include <QStringList>
#include <functional>
#include <optional>

namespace kta {

struct ProgramState;

// The gymnast list as the tick reads and follows it.
struct JuryList {
    // The gymnast's results the list shows for an apparatus: the first and second vault for
    // the vault, the apparatus's result for the others.
    std::function<QStringList(qint64 num, int aparell)> results;
    // The validated score is put into the list.
    std::function<void(qint64 num, int aparell)> copy;
};

class JuryTick {
public:
    struct Step {
        bool ran = false;       // the tick did its work (the timer was in use)
        bool redisplay = false; // the boxes show new values
        std::optional<MoveResult> move;
        bool progress = false;  // the rotation progress is shown again
    };

    // rolTerminal and modeJurat are this computer's (StationOptions).
    Step tick(ScoreDesk& desk, const ProgramState& state, int rolTerminal, int modeJurat, const JuryList& list);
};

} // namespace kta
