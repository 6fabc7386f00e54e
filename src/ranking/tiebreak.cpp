#include "ranking/tiebreak.h"

#include <algorithm>

namespace kta {

namespace {

// One ranking walk over a sub-group from rank `first`; returns the ranks it left shared.
std::vector<int> rankWalk(std::vector<int> group, int first, const std::map<int, Milli>& values,
                          std::map<int, int>& ranks)
{
    std::stable_sort(group.begin(), group.end(),
                     [&](int a, int b) { return values.at(a) > values.at(b); });
    std::vector<int> shared;
    int position = first - 1;
    int groupRank = first;
    bool hasPrevious = false;
    Milli previous = 0;
    for (int m : group) {
        ++position;
        const Milli v = values.at(m);
        if (hasPrevious && v == previous) {
            ranks[m] = groupRank;
            if (shared.empty() || shared.back() != groupRank)
                shared.push_back(groupRank);
        } else {
            ranks[m] = position;
            groupRank = position;
        }
        previous = v;
        hasPrevious = true;
    }
    return shared;
}

} // namespace

TieBreakOutcome breakTies(const std::vector<int>& members, int first, const TieBreakPasses& passes)
{
    TieBreakOutcome out;
    std::map<int, Milli> values;
    for (int m : members)
        values[m] = out.values[m] = passes.value(1, m);
    std::vector<int> list = rankWalk(members, first, values, out.ranks);
    for (int pass = 2; pass <= passes.count && !list.empty(); ++pass) {
        if (passes.proceed && !passes.proceed(pass - 1))
            break;
        std::vector<int> next;
        for (int k : list) {
            std::vector<int> sub;
            for (int m : members)
                if (out.ranks[m] == k)
                    sub.push_back(m);
            for (int m : sub)
                values[m] = out.values[m] = passes.value(pass, m);
            const std::vector<int> shared = rankWalk(sub, k, values, out.ranks);
            next.insert(next.end(), shared.begin(), shared.end());
        }
        list = std::move(next);
    }
    return out;
}

} // namespace kta
