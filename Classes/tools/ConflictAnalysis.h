// What the learning searches share when they meet a contradiction: the clause it teaches and how tight it is.
#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

// A learning search's assignment as the analysis reads it: the variables in the order they were set,
// where each decision level starts on that trail, and per variable its level and value (0 or 1).
struct SearchTrail {
    const std::vector<int>& trail;
    const std::vector<size_t>& levelStart;
    const std::vector<int>& level;
    const std::vector<signed char>& value;
};

// Traces the variables whose values together break something (`vars`, then reused) back through their
// reasons to the first variable of the current level that all the contradiction passes through, and
// writes the clause learnt in `learnt` (literal = variable × 2 + value): first the literal it sets once
// the search has jumped back, then the one of the deepest level among the rest. Answers the level to
// jump back to. reasons(var, out) lists the variables var's reason needs; bump(var) counts a variable met.
// Variables of the starting level hold in every case and are left out; `seen` is all clear before and
// after.
template <class Reasons, class Bump>
int analyseConflict(const SearchTrail& t, std::vector<char>& seen, std::vector<int>& vars,
                    std::vector<int>& learnt, Reasons&& reasons, Bump&& bump) {
    learnt.assign(1, -1);
    const int level = static_cast<int>(t.levelStart.size());
    const auto negation = [&](int var) { return var * 2 + 1 - t.value[static_cast<size_t>(var)]; };
    int pending = 0;
    int index = static_cast<int>(t.trail.size()) - 1;
    int var = -1;
    while (true) {
        for (int other : vars) {
            const size_t at = static_cast<size_t>(other);
            if (seen[at] || t.level[at] == 0) {
                continue;
            }
            seen[at] = 1;
            bump(other);
            if (t.level[at] >= level) {
                ++pending;
            } else {
                learnt.push_back(negation(other));
            }
        }
        if (pending == 0) {
            break;
        }
        while (!seen[static_cast<size_t>(t.trail[static_cast<size_t>(index)])]) {
            --index;
        }
        var = t.trail[static_cast<size_t>(index--)];
        seen[static_cast<size_t>(var)] = 0;
        if (--pending == 0) {
            break;
        }
        vars.clear();
        reasons(var, vars);
    }
    for (size_t k = 1; k < learnt.size(); ++k) {
        seen[static_cast<size_t>(learnt[k] >> 1)] = 0;
    }
    if (var < 0) {
        // The contradiction needs nothing chosen at this level; the choices so far cannot all hold.
        learnt.clear();
        for (size_t l = t.levelStart.size(); l-- > 0;) {
            learnt.push_back(negation(t.trail[t.levelStart[l]]));
        }
        return level - 1;
    }
    learnt[0] = negation(var);
    int back = 0;
    size_t deepest = 1;
    for (size_t k = 1; k < learnt.size(); ++k) {
        const int at = t.level[static_cast<size_t>(learnt[k] >> 1)];
        if (at > back) {
            back = at;
            deepest = k;
        }
    }
    if (learnt.size() > 1) {
        std::swap(learnt[1], learnt[deepest]);
    }
    return back;
}

// The number of distinct decision levels among the clause's variables (`levels` is scratch).
inline std::uint32_t levelsOf(const std::vector<int>& clause, const std::vector<int>& level,
                              std::vector<int>& levels) {
    levels.clear();
    for (int lit : clause) {
        levels.push_back(level[static_cast<size_t>(lit >> 1)]);
    }
    std::sort(levels.begin(), levels.end());
    return static_cast<std::uint32_t>(std::unique(levels.begin(), levels.end()) - levels.begin());
}
