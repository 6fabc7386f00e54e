#pragma once
// The scores of the shared-file test: what each computer types for a gymnast on an apparatus,
// so that the test can check every stored value against what was typed.

#include "common/program_state.h"
#include "common/score.h"
#include "scoring/station.h"

namespace kta::test {

constexpr int SharedGymnasts = 500;
constexpr int SharedCategories = 10;

inline Milli sharedD(qint64 num, int aparell) { return 3000 + ((num * 7 + aparell * 13) % 20) * 100; }
// A computer on the shared file: the program-wide state of an open competition with its order of
// passage and a D-1 judge on every apparatus, and a competition-control computer of a local
// network that keeps the score log (so each validation also ranks the gymnast's category).
inline void setUpSharedComputer(ProgramState& s, const QString& file)
{
    s.FitxerCompeticio = file;
    s.HiHaJurat = 1;
    s.HiHaOrdrePas = 1;
    for (int a = 1; a <= 4; ++a)
        s.CensJutges[static_cast<size_t>(a)] = {1, 0, 4};
    s.ModeSalt = 1;
}

inline StationOptions sharedComputerStation()
{
    StationOptions station;
    station.rolTerminal = 1;
    station.xarxaLocal = true;
    station.registreNotes = true;
    station.convertirDeduccio = false;
    return station;
}

inline Milli sharedE(qint64 num, int aparell) { return 7000 + ((num * 11 + aparell * 3) % 25) * 100; }

} // namespace kta::test
