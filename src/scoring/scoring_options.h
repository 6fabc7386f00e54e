#pragma once
// The competition's scoring options as the score computations read them: copies of the
// open file's Dades options, with the maxima in thousandths.

#include "common/score.h"

namespace kta {

struct ProgramState;

struct ScoringOptions {
    bool codi2005 = false;          // older code of points: D is the start value, totals capped at 10
    bool ageFig = false;            // Age Group FIG: E values are deductions from D, no cap
    bool notaEDeduccio = false;     // E values are deductions from the maximum E
    Milli notaMaximaE = 10000;      // the maximum E score
    Milli notaMaximaD = 0;          // 0: no maximum D
    // "LlistatCompe" "ConvertDeduccio" of this computer: a typed E value is a deduction to be
    // turned into a score (only where neither Age Group FIG nor E as deduction is on).
    bool convertirDeduccio = true;
    int modeSalt = 1;               // 1 mean of two vaults, 2 better vault, 3 two-vault formula, 4 per category
    bool globalConcurs = false;     // vault ranked on the first vault, the final on the mean
    bool selNotesIndividual = false; // all-around from the best N apparatus
    int numNotesIndividual = 0;     // N
    int valorApaAfa = 0;            // the added apparatus: 0 none; 2 and 4 count in the all-around

    // The typed E value is converted from a deduction into a score.
    bool convertsDeduction() const { return convertirDeduccio && !codi2005 && !ageFig && !notaEDeduccio; }

    // The options of the open competition as the program-wide state mirrors them; the
    // maximum E is 10 where the competition sets none. convertirDeduccio is this computer's
    // setting and is left for the caller.
    static ScoringOptions fromState(const ProgramState& state);
};

} // namespace kta
