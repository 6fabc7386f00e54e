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

ResultatDesempat desferEmpat(const std::vector<int>& members, int first, const PassadesDesempat& passes)
{
    ResultatDesempat out;
    std::map<int, Milli> values;
    for (int m : members)
        values[m] = out.valors[m] = passes.valor(1, m);
    std::vector<int> list = rankWalk(members, first, values, out.ranks);
    for (int pass = 2; pass <= passes.passades && !list.empty(); ++pass) {
        if (passes.continuar && !passes.continuar(pass - 1))
            break;
        std::vector<int> next;
        for (int k : list) {
            std::vector<int> sub;
            for (int m : members)
                if (out.ranks[m] == k)
                    sub.push_back(m);
            for (int m : sub)
                values[m] = out.valors[m] = passes.valor(pass, m);
            const std::vector<int> shared = rankWalk(sub, k, values, out.ranks);
            next.insert(next.end(), shared.begin(), shared.end());
        }
        list = std::move(next);
    }
    return out;
}

} // namespace kta
