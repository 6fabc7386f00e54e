#include "network/jury_functions.h"

#include "common/program_state.h"

#include <algorithm>

namespace kta {

JuryTick::Step JuryTick::tick(ScoreDesk& desk, const ProgramState& state, int rolTerminal, int modeJurat,
                                        const JuryList& list)
{
    Step step;
    if (state.HiHaOrdrePas.value_or(0) != 1 || rolTerminal != 3 || state.HiHaJurat != 1)
        return step;
    step.ran = true;
    if (!desk.hasPerformance())
        return step;

    // What the other computers wrote is shown, not counted as typed here.
    const bool typed = desk.notaModificada();
    if (modeJurat == 2) {
        step.redisplay = desk.reloadFromFile();
        desk.setNotaModificada(typed);
        if (desk.performance().control != 1)
            return step;
        desk.saveValues();
        const Performance& p = desk.performance();
        const qint64 num = p.num;
        const int aparell = p.aparell;
        const QStringList shown = list.results ? list.results(num, aparell) : QStringList();
        const bool empty = std::all_of(shown.begin(), shown.end(), [](const QString& s) { return s.trimmed().isEmpty(); });
        if (empty) {
            if (list.copy)
                list.copy(num, aparell);
            desk.setModePas(ModePas::Automatic);
            step.move = desk.walk();
            step.progress = true;
            return step;
        }
        const auto& rows = desk.values().rows;
        bool differs = shown.value(0) != rows[0].total;
        if (aparell == 1)
            differs = differs || shown.value(1) != rows[1].total;
        if (differs) {
            if (list.copy)
                list.copy(num, aparell);
            step.move = desk.callApparatus(aparell);
        }
        return step;
    }

    if (modeJurat == 1) {
        desk.saveValues();
        desk.reloadFromFile();
        desk.setNotaModificada(typed);
        const int control = desk.performance().control;
        if (control == 0) {
            desk.recompute(0);
            step.redisplay = true;
        } else if (control == 2) {
            desk.recompute(1);
            step.redisplay = true;
        }
    }
    return step;
}

} // namespace kta
