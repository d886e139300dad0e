// A search that hands a puzzle, as narrowed so far, to the CaDiCaL SAT solver.
#pragma once

#include <chrono>
#include <vector>

#include "tools/LineSolver.h"

// Each cell's possible values become literals (one variable for a cell with two values, one per value
// otherwise, exactly one true); each line becomes an automaton over its clue, unrolled cell by cell with a
// variable for each state the line can be in before each cell. A solution found is ruled out by a clause
// over the cells that were open, and the solver asked again, so the verdict is exact.
class SatSearch {
public:
    using Clock = std::chrono::steady_clock;
    // The values each cell may take, row by row (bit 0 empty, bit s colour slot s).
    using Masks = std::vector<CellMask>;

    enum class Outcome {
        Complete, // every solution besides the known ones has been found (up to the number wanted)
        Enough,   // the number wanted was found; there may be more
        TimedOut,
    };

    // Whether this build has the SAT solver; without it run() answers TimedOut at once.
    static bool available();

    SatSearch(int rows, int columns, const std::vector<std::vector<LineRun>>& rowRuns,
              const std::vector<std::vector<LineRun>>& columnRuns);

    // Whether the clauses for `start` stay within about MAX_CLAUSES (the solver takes some 100 bytes a
    // clause; an open 100 × 100 grid of three colours needs 5 million); false without the SAT solver.
    bool fits(const Masks& start) const;
    // At least the number of clauses of the lines for `start` (the cells add their own few).
    long estimateClauses(const Masks& start) const;
    static constexpr long MAX_CLAUSES = 4'000'000;

    // Looks for `wanted` solutions within `start` (no mask empty) that differ from every one of `known`
    // (each cell one value).
    Outcome run(const Masks& start, const std::vector<Masks>& known, int wanted, bool hasDeadline,
                Clock::time_point deadline);

    // Each cell holds one value.
    const std::vector<Masks>& solutions() const { return _solutions; }
    // The clauses given to the solver, and the conflicts it met.
    long clauses() const { return _clauses; }
    long conflicts() const { return _conflicts; }

private:
    // Unread in a build without the SAT solver.
    [[maybe_unused]] int _rows;
    [[maybe_unused]] int _columns;
    [[maybe_unused]] std::vector<std::vector<LineRun>> _runs;
    std::vector<Masks> _solutions;
    long _clauses = 0;
    long _conflicts = 0;
};
