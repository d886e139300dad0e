// A search for black-and-white puzzles that learns a clause from every contradiction it meets.
#pragma once

#include <chrono>
#include <cstdint>
#include <utility>
#include <vector>

#include "tools/BinaryLine.h"
#include "tools/CellActivity.h"
#include "tools/ClauseDatabase.h"
#include "tools/GridLines.h"

// Line logic runs on words (BinaryLine); every cell a line decides keeps that line as its reason. A
// contradiction is traced back through the reasons to a clause over earlier choices that no solution
// breaks (each line's part of the reason cut down to the cells it really needs), the search jumps back
// to where the clause decides something, and the clause prunes the rest of the search. Choices go to
// the cells most often met in recent contradictions, each taking its value on the longest trail without
// a contradiction since the last restart; restarts keep the clauses and probe the open cells within a
// budget of line solves. Rows and columns of at most BinaryLine::MAX_LENGTH cells.
class ConflictSearch {
public:
    using Clock = std::chrono::steady_clock;
    // A picture by cell, row by row: 0 empty, 1 painted; -1 in a starting state for an open cell.
    using Cells = std::vector<signed char>;

    enum class Outcome {
        Complete, // every solution besides the known ones has been found (up to the number wanted)
        Enough,   // the number wanted was found; there may be more
        TimedOut,
    };

    ConflictSearch(int rows, int columns, const std::vector<std::vector<int>>& rowRuns,
                   const std::vector<std::vector<int>>& columnRuns);

    static bool fits(int rows, int columns) {
        return rows >= 1 && columns >= 1 && rows <= BinaryLine::MAX_LENGTH &&
               columns <= BinaryLine::MAX_LENGTH;
    }

    // Where the search starts: how much each cell is worth choosing (higher first; contradictions
    // soon outweigh it) and the value to try first in each.
    void prefer(const std::vector<double>& priority, const Cells& firstValues);

    // Restarts come in units of this many contradictions (RESTART_CONFLICTS unless set); small boards
    // meet restarts, and the probing after them, only with a small unit.
    void setRestartUnit(long conflicts) { _restartUnit = conflicts; }

    // Looks for `wanted` solutions that agree with `start` and differ from every one of `known`.
    Outcome run(const Cells& start, const std::vector<Cells>& known, int wanted, bool hasDeadline,
                Clock::time_point deadline);

    const std::vector<Cells>& solutions() const { return _solutions; }
    long lineSolves() const { return _lineSolves; }
    long decisions() const { return _decisions; }
    int maxLevel() const { return _maxLevel; }
    long restarts() const { return _restarts; }

private:
    // Why a cell holds its value: a choice, a line (with the trail length when the line was solved),
    // or a clause.
    enum class Reason : std::uint8_t { Choice, Line, Clause };
    static constexpr int NO_CONFLICT = -1;
    // Restarts follow the Luby sequence in units of this many contradictions: with choices that return
    // to the longest trail, longer runs between restarts find solutions sooner than the colour search's.
    static constexpr long RESTART_CONFLICTS = 600;
    // Probing at restarts spends at most one line solve in this many.
    static constexpr long PROBE_SHARE = 5;

    // A literal is cell × 2 + value and holds when the cell has that value.
    static int literal(int cell, int value) { return cell * 2 + value; }
    bool isTrue(int lit) const { return _value[static_cast<size_t>(lit >> 1)] == (lit & 1); }
    bool isFalse(int lit) const { return _value[static_cast<size_t>(lit >> 1)] == 1 - (lit & 1); }

    void assign(int cell, int value, Reason reason, int source, int time);
    // Sets the cell's bit in the words of its row and its column.
    void setWords(int cell, bool mayBeEmpty, bool mayBePainted);
    void backtrack(int level);
    // Runs clauses and lines to a fixed point; on a contradiction, names it in
    // _conflictClause or _conflictLine (neither when time ran out) and answers false.
    bool propagate();
    bool propagateClauses(int falseLiteral);
    bool solveLine(int line, std::uint64_t& canEmpty, std::uint64_t& canFill);
    static size_t cacheSlot(std::uint64_t state, std::uint32_t tag);
    void enqueueLines(int cell, int except);

    // The cells (other than `cell`) whose values the reason of `cell` needs; or, for cell -1, those a
    // contradicting line needs.
    void explainLine(int line, int time, int cell, std::vector<int>& out);
    void reasonCells(int cell, std::vector<int>& out);
    int analyse(std::vector<int>& learnt);
    // Learns from a contradiction at the current level: jumps back and sets what the clause decides.
    void learn(std::vector<int>& learnt);
    // At the starting level: tries each open cell (most active first) with both values while the line
    // solves spent so stay within a share of all; a value that contradicts teaches a clause, and what
    // both values set holds for good. False when the starting state itself has no solution.
    bool probeRoot();
    int addClause(const std::vector<int>& literals, bool learnt, std::uint32_t lbd);
    void reduceClauses();
    bool outOfTime();

    const int _rows;
    const int _columns;
    const GridLines _grid;
    std::vector<BinaryLine> _lines;
    // Per line: the cells that may be empty and those that may be painted.
    std::vector<std::uint64_t> _canEmpty;
    std::vector<std::uint64_t> _canFill;
    // Lines of up to CACHED_LENGTH cells keep what solving a state gave and which cells explained a
    // deduction (by the cell's place; MAX_TARGET for a contradiction), in tables of 2^CACHE_BITS.
    static constexpr int CACHED_LENGTH = 32;
    static constexpr int MAX_TARGET = 63;
    static constexpr int CACHE_BITS = 15;
    struct SolveEntry {
        std::uint64_t state = 0;
        std::uint64_t result = 0;
        std::uint32_t tag = 0;
        bool fits = false;
    };
    struct ExplainEntry {
        std::uint64_t state = 0;
        std::uint32_t tag = 0;
        std::uint32_t kept = 0;
    };
    std::vector<SolveEntry> _solved;
    std::vector<ExplainEntry> _explained;
    LineQueue _lineQueue;

    std::vector<signed char> _value;
    std::vector<int> _level;
    std::vector<int> _trailAt;
    std::vector<Reason> _reason;
    std::vector<int> _source;
    std::vector<int> _time;
    std::vector<int> _trail;
    std::vector<size_t> _levelStart;
    size_t _clauseHead = 0;

    ClauseDatabase _clauses;
    // The contradiction found: a clause, or a line.
    int _conflictClause = NO_CONFLICT;
    int _conflictLine = NO_CONFLICT;

    CellActivity _activity;
    std::vector<signed char> _phase;
    // The values of the longest trail without a contradiction since the last restart (its length in
    // _targetSize): the value each choice takes.
    std::vector<signed char> _target;
    size_t _targetSize = 0;
    std::vector<char> _seen;
    std::vector<int> _scratch;

    std::vector<int> _probeOrder;
    // The literals a probe's first and second trials set.
    std::vector<int> _firstTrial;
    std::vector<int> _agreed;
    // By literal: set in the first trial.
    std::vector<char> _inFirst;
    long _probeLineSolves = 0;

    std::vector<Cells> _solutions;
    bool _hasDeadline = false;
    Clock::time_point _deadline;
    bool _timedOut = false;
    long _lineSolves = 0;
    long _decisions = 0;
    long _conflicts = 0;
    long _restarts = 0;
    long _restartUnit = RESTART_CONFLICTS;
    int _maxLevel = 0;
};
