/*
 * Ranks a group in repeated passes: the first values and ranks everyone, and each later one
 * revalues only the members still sharing a rank. The list of shared ranks carries the work from
 * pass to pass, and the loop ends early once it is empty. Ranks and values are indexed by position
 * in the members given, not by member number.
 */
#include "ranking/tiebreak.h"

#include <algorithm>

namespace kta {

namespace {

// One ranking walk over a sub-group (positions among the members, in the members' order) from
// rank `first`; appends the ranks it left shared to `shared`.
void rankWalk(std::vector<size_t>& group, int first, const std::vector<Milli>& values, std::vector<int>& ranks,
              std::vector<int>& shared)
{
    std::stable_sort(group.begin(), group.end(), [&](size_t a, size_t b) { return values[a] > values[b]; });
    const size_t sharedBefore = shared.size();
    int position = first - 1;
    int groupRank = first;
    bool hasPrevious = false;
    Milli previous = 0;
    for (size_t m : group) {
        ++position;
        const Milli v = values[m];
        // Values 9, 9, 8 from rank 4 give ranks 4, 4, 6, and 4 is noted as shared.
        if (hasPrevious && v == previous) {
            ranks[m] = groupRank;
            // A rank shared by three or more is noted once; the size test also keeps back() off an
            // empty list.
            if (shared.size() == sharedBefore || shared.back() != groupRank)
                shared.push_back(groupRank);
        } else {
            ranks[m] = position;
            groupRank = position;
        }
        previous = v;
        hasPrevious = true;
    }
}

} // namespace

TieBreakOutcome breakTies(const std::vector<int>& members, int first, const TieBreakPasses& passes)
{
    const size_t n = members.size();
    TieBreakOutcome out;
    out.ranks.assign(n, 0);
    out.values.assign(n, 0);
    for (size_t i = 0; i < n; ++i)
        out.values[i] = passes.value(1, members[i]);
    std::vector<size_t> group(n);
    for (size_t i = 0; i < n; ++i)
        group[i] = i;
    std::vector<int> list;
    rankWalk(group, first, out.values, out.ranks, list);
    std::vector<size_t> byRank(n);
    std::vector<int> next;
    for (int pass = 2; pass <= passes.count && !list.empty(); ++pass) {
        if (passes.proceed && !passes.proceed(pass - 1))
            break;
        // The members by rank, then in their own order: each shared rank is one run of it.
        for (size_t i = 0; i < n; ++i)
            byRank[i] = i;
        // Sorted anew each pass, because the last one changed ranks and lower_bound needs them
        // ascending.
        std::sort(byRank.begin(), byRank.end(), [&](size_t a, size_t b) {
            return out.ranks[a] != out.ranks[b] ? out.ranks[a] < out.ranks[b] : a < b;
        });
        next.clear();
        for (int k : list) {
            const auto lo = std::lower_bound(byRank.begin(), byRank.end(), k,
                                             [&](size_t m, int rank) { return out.ranks[m] < rank; });
            auto hi = lo;
            while (hi != byRank.end() && out.ranks[*hi] == k)
                ++hi;
            group.assign(lo, hi);
            for (size_t m : group)
                out.values[m] = passes.value(pass, members[m]);
            // Three members at rank 2 can only move within 2 to 4, so the runs of later shared
            // ranks stay findable in byRank.
            rankWalk(group, k, out.values, out.ranks, next);
        }
        list.swap(next);
    }
    return out;
}

} // namespace kta
