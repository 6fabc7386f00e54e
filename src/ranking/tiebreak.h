#pragma once
// The pass driver shared by the tie-breaks: each pass gives every member of a (sub-)group a
// value, ranks the members by it (equal values share the rank of the first of them, the next
// rank skips), and hands every rank still shared to the next pass as a sub-group.

#include "common/score.h"

#include <functional>
#include <vector>

namespace kta {

struct TieBreakPasses {
    // The value of a member in a pass (pass counted from 1).
    std::function<Milli(int pass, int member)> value;
    // Called after a pass with ties left; false ends the tie-break there.
    std::function<bool(int passDone)> proceed;
    int count = 1;
};

// Indexed like the members given.
struct TieBreakOutcome {
    std::vector<int> ranks;    // the member's rank
    std::vector<Milli> values; // the member's value in the last pass it took part in
};

// Ranks the members (in the order given, which only orders members of equal value) from the
// rank `first`. Passes run while ties are left and `proceed` allows.
TieBreakOutcome breakTies(const std::vector<int>& members, int first, const TieBreakPasses& passes);

} // namespace kta
