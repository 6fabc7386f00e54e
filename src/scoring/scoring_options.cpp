/*
 * Copies the open competition's options out of the program-wide state, so a later change there
 * needs a new copy.
 */
#include "scoring/scoring_options.h"

#include "common/program_state.h"

namespace kta {

ScoringOptions ScoringOptions::fromState(const ProgramState& state)
{
    ScoringOptions o;
    o.codi2005 = state.OpcioCodi2005;
    o.ageFig = state.OpcioAgeFig;
    o.notaEDeduccio = state.OpcioNotaEDeduccio;
    // A maximum of zero or below counts as unset and becomes 10000 thousandths, that is 10.000.
    o.notaMaximaE = state.OpcioNotaMaximaE > 0 ? toMilli(state.OpcioNotaMaximaE) : 10000;
    o.notaMaximaD = state.OpcioNotaMaximaD > 0 ? toMilli(state.OpcioNotaMaximaD) : 0;
    o.modeSalt = state.ModeSalt;
    o.globalConcurs = state.OpcioGlobalConcurs != 0;
    o.selNotesIndividual = state.OpcioSelNotesIndividual;
    o.numNotesIndividual = state.OpcioNumNotesIndividual;
    o.valorApaAfa = state.OpcioValorApaAfa;
    return o;
}

} // namespace kta
