#include "common/program_state.h"

#include "common/texts.h"

namespace kta {

namespace {
ProgramState& instance()
{
    static ProgramState s;
    return s;
}
} // namespace

ProgramState& state() { return instance(); }

void resetState() { instance() = ProgramState{}; }

void ProgramState::setLanguage(int language)
{
    if (language < 1 || language > 4)
        return;
    IdiomaActual = static_cast<qint16>(language);
    Texts::setLanguage(language);
}

} // namespace kta
