// The clauses of the learning searches: watched literals, activities, and forgetting.
#pragma once

#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

// Clauses over boolean variables. A literal is variable × 2 + value and holds when the variable has that
// value; the searches keep each variable's value (-1 while open) and hand it in. Each clause watches two
// of its literals; while one of them holds or is open, the clause cannot be false or unit.
class ClauseDatabase {
public:
    static constexpr int NONE = -1;

    explicit ClauseDatabase(size_t variables) : _watchers(variables * 2) {}

    // Adds a clause and watches its first two literals (a search puts the one it will set first).
    int add(const std::vector<int>& literals, bool learnt, std::uint32_t lbd);

    size_t count() const { return _clauses.size(); }
    bool learnt(int clause) const { return _clauses[static_cast<size_t>(clause)].learnt; }
    std::uint32_t size(int clause) const { return _clauses[static_cast<size_t>(clause)].size; }
    const int* literals(int clause) const {
        return _literals.data() + _clauses[static_cast<size_t>(clause)].start;
    }

    // The clause was met in a contradiction; later contradictions weigh more than earlier ones.
    void bump(int clause) { _clauses[static_cast<size_t>(clause)].activity += _bumpBy; }
    void decay();

    // `falseLiteral` has just become false: each clause watching it watches another literal that is not
    // false, or, with one literal left open, has it set through assign(literal, clause); the first clause
    // left with every literal false is answered (NONE when there is none).
    template <class Assign>
    int propagate(int falseLiteral, const std::vector<signed char>& value, Assign&& assign);

    // Whether the learnt clauses are due to be thinned after `conflicts` contradictions; then keeps the
    // given clauses, those marked in `locked` (reasons of set values), the tight learnt ones and the
    // better half of the rest (fewer decision levels, then more active). `renumbered` gives each old
    // clause its new number, or -1 when it is gone.
    bool due(long conflicts);
    void reduce(const std::vector<char>& locked, std::vector<int>& renumbered);
    // Both, for a search whose set variables are `trail` with their `level`s: when due, keeps the clauses
    // that are reasons of values set above the starting level (isClauseReason(var) tells whether var's
    // reason is the clause source[var]) and renumbers them in `source`. Reasons at the starting level are
    // never asked for again, and may be dropped.
    template <class IsClauseReason>
    void thin(long conflicts, const std::vector<int>& trail, const std::vector<int>& level,
              std::vector<int>& source, IsClauseReason&& isClauseReason, std::vector<int>& renumbered);

private:
    struct Clause {
        std::uint32_t start;
        std::uint32_t size;
        std::uint32_t lbd;
        bool learnt;
        double activity;
    };
    // A clause to look at when the literal it is filed under fails, with one of its other literals:
    // while that one holds, the clause is satisfied.
    struct Watcher {
        int clause;
        int blocker;
    };

    static bool holds(const std::vector<signed char>& value, int lit) {
        return value[static_cast<size_t>(lit >> 1)] == (lit & 1);
    }
    static bool fails(const std::vector<signed char>& value, int lit) {
        return value[static_cast<size_t>(lit >> 1)] == 1 - (lit & 1);
    }
    void watch(int clause);

    std::vector<int> _literals;
    std::vector<Clause> _clauses;
    std::vector<std::vector<Watcher>> _watchers;
    double _bumpBy = 1.0;
    long _nextReduction = 2000;
    long _reductions = 0;
};

template <class Assign>
int ClauseDatabase::propagate(int falseLiteral, const std::vector<signed char>& value, Assign&& assign) {
    std::vector<Watcher>& watching = _watchers[static_cast<size_t>(falseLiteral)];
    size_t kept = 0;
    for (size_t i = 0; i < watching.size(); ++i) {
        const Watcher watcher = watching[i];
        // A clause whose other literal seen last time holds needs no look.
        if (holds(value, watcher.blocker)) {
            watching[kept++] = watcher;
            continue;
        }
        const Clause& clause = _clauses[static_cast<size_t>(watcher.clause)];
        int* lits = _literals.data() + clause.start;
        if (lits[0] == falseLiteral) {
            std::swap(lits[0], lits[1]);
        }
        const int first = lits[0];
        if (first != watcher.blocker && holds(value, first)) {
            watching[kept++] = {watcher.clause, first};
            continue;
        }
        bool moved = false;
        for (std::uint32_t k = 2; k < clause.size; ++k) {
            if (!fails(value, lits[k])) {
                std::swap(lits[1], lits[k]);
                _watchers[static_cast<size_t>(lits[1])].push_back({watcher.clause, first});
                moved = true;
                break;
            }
        }
        if (moved) {
            continue;
        }
        watching[kept++] = {watcher.clause, first};
        if (fails(value, first)) {
            for (++i; i < watching.size(); ++i) {
                watching[kept++] = watching[i];
            }
            watching.resize(kept);
            return watcher.clause;
        }
        assign(first, watcher.clause);
    }
    watching.resize(kept);
    return NONE;
}

template <class IsClauseReason>
void ClauseDatabase::thin(long conflicts, const std::vector<int>& trail, const std::vector<int>& level,
                          std::vector<int>& source, IsClauseReason&& isClauseReason,
                          std::vector<int>& renumbered) {
    if (!due(conflicts)) {
        return;
    }
    std::vector<char> locked(_clauses.size(), 0);
    for (int var : trail) {
        const size_t at = static_cast<size_t>(var);
        if (level[at] > 0 && isClauseReason(var)) {
            locked[static_cast<size_t>(source[at])] = 1;
        }
    }
    reduce(locked, renumbered);
    for (int var : trail) {
        const size_t at = static_cast<size_t>(var);
        if (level[at] > 0 && isClauseReason(var)) {
            source[at] = renumbered[static_cast<size_t>(source[at])];
        }
    }
}
