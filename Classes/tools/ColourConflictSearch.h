// A search for colour puzzles (and long black-and-white lines) that learns a clause from every contradiction.
#pragma once

#include <array>
#include <chrono>
#include <cstdint>
#include <vector>

#include "tools/CellActivity.h"
#include "tools/ClauseDatabase.h"
#include "tools/GridLines.h"
#include "tools/LearningSchedule.h"
#include "tools/LineSolver.h"

// Every pair of a cell and a value (empty or a colour slot) is a variable: "cell c holds value v". A cell
// holds exactly one value; its mask is the values whose variable is not false. Line logic (LineSolver)
// strikes values out of masks, each with its line as the reason; a contradiction is traced back through
// the reasons to a clause over earlier choices that no solution breaks (each line's part of the reason cut
// down to the struck-out values it really needs), the search jumps back to where the clause decides
// something, and the clause prunes the rest of the search. Choices set a cell to a value, going to the
// cells most often met in recent contradictions and to the value each held last; restarts keep the
// clauses and probe the open cells within a budget of line solves. Lines of any length the line solver
// takes.
class ColourConflictSearch {
public:
    using Clock = std::chrono::steady_clock;
    // The values each cell may take, row by row (bit 0 empty, bit s colour slot s).
    using Masks = std::vector<CellMask>;

    enum class Outcome {
        Complete, // every solution besides the known ones has been found (up to the number wanted)
        Enough,   // the number wanted was found; there may be more
        TimedOut,
        OutOfBudget, // the conflicts allowed were met before an answer
    };

    // Colour slots run from 1 to `slots` (at most MAX_COLOUR_SLOT); every run's slot lies among them.
    ColourConflictSearch(int rows, int columns, int slots, const std::vector<std::vector<LineRun>>& rowRuns,
                         const std::vector<std::vector<LineRun>>& columnRuns);

    // Where the search starts: how much each cell is worth choosing (higher first; contradictions soon
    // outweigh it) and the value (0 empty, s a slot) to try first in each.
    void prefer(const std::vector<double>& priority, const std::vector<int>& firstValues);

    // The contradictions run() may meet before it gives up with OutOfBudget; 0 (as it starts) is no limit.
    void setConflictBudget(long conflicts) { _conflictBudget = conflicts; }

    // Restarts come in units of this many contradictions (learning::RESTART_UNIT unless set); small
    // boards meet restarts, and the probing after them, only with a small unit.
    void setRestartUnit(long conflicts) { _restartUnit = conflicts; }

    // Looks for `wanted` solutions within `start` (no mask empty) that differ from every one of `known`
    // (each cell one value).
    Outcome run(const Masks& start, const std::vector<Masks>& known, int wanted, bool hasDeadline,
                Clock::time_point deadline);

    // Each cell holds one value.
    const std::vector<Masks>& solutions() const { return _solutions; }

    // A value struck out of a line's cell: the cell's place in the line and the value.
    struct Struck {
        int index;
        int value;
    };
    // Cuts a line's reason down. `masks` is the line as it stood, with no arrangement fitting (a cell
    // whose value was struck out holds that value alone); `struck` lists values struck out of it, in the
    // order to try them. Each is put back in turn and stays back unless an arrangement would then fit:
    // those go to `kept`, each one needed (putting it back alone lets an arrangement fit). Leaves
    // `masks` with the values not kept put back.
    static void keepNeeded(LineSolver& solver, const std::vector<LineRun>& runs, CellMask* masks, int length,
                           const std::vector<Struck>& struck, std::vector<Struck>& kept);

    // A literal of a clause: the cell holds the value (or, with `holds` false, does not).
    struct Literal {
        int cell;
        int value;
        bool holds;
    };
    // The learnt clauses kept. Until a solution is found they hold in every solution of the clues.
    std::vector<std::vector<Literal>> learntClauses() const;
    long lineSolves() const { return _lineSolves; }
    long decisions() const { return _decisions; }
    int maxLevel() const { return _maxLevel; }
    long restarts() const { return _restarts; }

private:
    // Why a variable holds its value: a choice (or the starting state), a line (with the trail length
    // when the line was solved), a clause, or its cell (one value left, or another value set).
    enum class Reason : std::uint8_t { Choice, Line, Clause, Cell };
    // A cell reason with no source: every other value of the cell is false.
    static constexpr int OTHERS_FALSE = -1;
    static constexpr int NO_CONFLICT = -1;
    // Probing at restarts spends at most one line solve in this many.
    static constexpr long PROBE_SHARE = 10;

    // A literal is variable × 2 + value and holds when the variable has that value.
    bool isTrue(int lit) const { return _value[static_cast<size_t>(lit >> 1)] == (lit & 1); }
    bool isFalse(int lit) const { return _value[static_cast<size_t>(lit >> 1)] == 1 - (lit & 1); }
    int variable(int cell, int value) const { return cell * _values + value; }
    int cellOfVariable(int var) const { return var / _values; }

    void assign(int var, int value, Reason reason, int source, int time);
    void backtrack(int level);
    // Runs cells, clauses and lines to a fixed point; on a contradiction, names the variables whose
    // values together break something in _conflict (empty when time ran out) and answers false.
    bool propagate();
    bool propagateCell(int var);
    bool propagateClauses(int falseLiteral);
    bool solveLine(int line);
    void enqueueLines(int cell, int except);

    // Copies the line's masks as they stood at trail length `time` into _lineMasks.
    void lineStateAt(int line, int time);
    // The variables (other than `var`) whose values the reason of `var` needs; or, for var -1, those a
    // contradicting line needs.
    void explainLine(int line, int time, int var, std::vector<int>& out);
    void reasonVariables(int var, std::vector<int>& out);
    int analyse(std::vector<int>& learnt);
    // Learns from a contradiction at the current level: jumps back and sets what the clause decides.
    void learn(std::vector<int>& learnt);
    // At the starting level: tries each open cell (most active first) with each value it may hold while
    // the line solves spent so stay within a share of all; a value that contradicts teaches a clause,
    // and what every value sets holds for good. False when the starting state itself has no solution.
    bool probeRoot();
    void reduceClauses();
    bool outOfTime();

    // A line state packed at `_values` bits per cell, for lines where that fits in KEY_WORDS words.
    static constexpr int KEY_WORDS = 4;
    using Key = std::array<std::uint64_t, KEY_WORDS>;
    bool packs(int line) const { return _grid.lengthOf(line) * _values <= KEY_WORDS * 64; }
    Key pack(const CellMask* masks, int length) const;
    void unpack(const Key& key, CellMask* masks, int length) const;
    static size_t cacheSlot(const Key& key, std::uint32_t tag);

    const GridLines _grid;
    // Values per cell: empty and the colour slots.
    const int _values;
    std::vector<std::vector<LineRun>> _runs;
    LineSolver _lineSolver;
    std::vector<CellMask> _mask;
    std::vector<CellMask> _lineMasks;
    std::vector<CellMask> _solvedMasks;
    // Lines whose state packs keep what solving a state gave and which struck-out values explained a
    // deduction, in tables of 2^CACHE_BITS.
    static constexpr int CACHE_BITS = 15;
    struct SolveEntry {
        Key state{};
        Key result{};
        std::uint32_t tag = 0;
        bool fits = false;
    };
    struct ExplainEntry {
        Key state{};
        Key kept{};
        std::uint32_t tag = 0;
    };
    std::vector<SolveEntry> _solved;
    std::vector<ExplainEntry> _explained;
    LineQueue _lineQueue;

    // Per variable.
    std::vector<signed char> _value;
    std::vector<int> _level;
    std::vector<int> _trailAt;
    std::vector<Reason> _reason;
    std::vector<int> _source;
    std::vector<int> _time;
    std::vector<int> _trail;
    std::vector<size_t> _levelStart;
    size_t _propagateHead = 0;
    // Per cell: its value once one is true, else -1.
    std::vector<int> _chosen;

    ClauseDatabase _clauses;
    std::vector<int> _conflict;

    // Per cell.
    CellActivity _activity;
    std::vector<int> _phase;
    // Per variable: met in the analysis under way.
    std::vector<char> _seen;
    std::vector<int> _scratch;
    std::vector<std::uint64_t> _order;
    std::vector<Struck> _struck;
    std::vector<Struck> _kept;

    std::vector<int> _probeOrder;
    // The literals every trial of a probe has set so far.
    std::vector<int> _agreed;
    // By literal: set in the trial under way.
    std::vector<char> _inTrial;
    long _probeLineSolves = 0;

    std::vector<Masks> _solutions;
    bool _hasDeadline = false;
    Clock::time_point _deadline;
    bool _timedOut = false;
    long _lineSolves = 0;
    long _decisions = 0;
    long _conflicts = 0;
    long _conflictBudget = 0;
    long _restarts = 0;
    long _restartUnit = learning::RESTART_UNIT;
    int _maxLevel = 0;
};
