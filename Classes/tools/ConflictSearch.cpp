// A search for black-and-white puzzles that learns a clause from every contradiction it meets.
#include "tools/ConflictSearch.h"

#include "tools/ConflictAnalysis.h"
#include "tools/LearningSchedule.h"

#include <algorithm>
#include <functional>
#include <utility>

using namespace learning;

// Lines are numbered with the rows first, 0 to rows - 1, and then the columns from `rows` on;
// setWords relies on this order when it finds a column's words at _rows + column. Per-cell vectors
// are indexed row by row, as row × columns + column.
ConflictSearch::ConflictSearch(int rows, int columns, const std::vector<std::vector<int>>& rowRuns,
                               const std::vector<std::vector<int>>& columnRuns)
    : _rows(rows), _columns(columns), _grid{rows, columns}, _lineQueue(rows + columns),
      _clauses(static_cast<size_t>(rows) * static_cast<size_t>(columns)),
      _activity(static_cast<size_t>(rows) * static_cast<size_t>(columns)) {
    for (int r = 0; r < rows; ++r) {
        _lines.emplace_back(rowRuns[static_cast<size_t>(r)], columns);
    }
    for (int c = 0; c < columns; ++c) {
        _lines.emplace_back(columnRuns[static_cast<size_t>(c)], rows);
    }
    const size_t cells = static_cast<size_t>(rows) * static_cast<size_t>(columns);
    _canEmpty.assign(_lines.size(), 0);
    _canFill.assign(_lines.size(), 0);
    // -1 marks an open cell; 0 and 1 are the set values.
    _value.assign(cells, -1);
    _level.assign(cells, 0);
    _trailAt.assign(cells, 0);
    _reason.assign(cells, Reason::Choice);
    _source.assign(cells, 0);
    _time.assign(cells, 0);
    _phase.assign(cells, 0);
    _target.assign(cells, 0);
    _seen.assign(cells, 0);
    // Indexed by literal (cell × 2 + value), hence two places per cell.
    _inFirst.assign(cells * 2, 0);
    // Blank entries have tag 0, which no lookup asks for, because both tags are built with + 1.
    _solved.resize(size_t(1) << CACHE_BITS);
    _explained.resize(size_t(1) << CACHE_BITS);
}

// _target decides what a choice tries first, while _phase only orders the two trials of a probe.
// Both start from the same values and drift apart: backtrack rewrites _phase, run rewrites
// _target.
void ConflictSearch::prefer(const std::vector<double>& priority, const Cells& firstValues) {
    _activity.start(priority);
    _phase = firstValues;
    _target = firstValues;
}

// Sets the starting state and the known solutions at level 0, then alternates propagation with
// choices until the number wanted is found, the choices are exhausted or time runs out. It expects
// a trail that is still empty, since nothing here clears what an earlier run left.
ConflictSearch::Outcome ConflictSearch::run(const Cells& start, const std::vector<Cells>& known, int wanted,
                                            bool hasDeadline, Clock::time_point deadline) {
    _hasDeadline = hasDeadline;
    _deadline = deadline;
    // All lines are queued even if `start` is wholly open, because the runs of a line alone may
    // already decide some of its cells.
    for (size_t line = 0; line < _lines.size(); ++line) {
        _canEmpty[line] = _lines[line].allCells();
        _canFill[line] = _lines[line].allCells();
        _lineQueue.push(static_cast<int>(line));
    }
    // No level has been opened yet, so these cells get level 0: backtrack never undoes them and
    // the analysis leaves them out of clauses.
    for (size_t cell = 0; cell < start.size(); ++cell) {
        if (start[cell] >= 0) {
            assign(static_cast<int>(cell), start[cell], Reason::Choice, 0, 0);
        }
    }
    // A known solution is ruled out by a clause: some open cell must differ from it.
    for (const Cells& solution : known) {
        std::vector<int> differs;
        for (size_t cell = 0; cell < start.size(); ++cell) {
            if (start[cell] < 0) {
                differs.push_back(literal(static_cast<int>(cell), 1 - solution[cell]));
            }
        }
        // With no open cell left there is nothing in which another solution could differ.
        if (differs.empty()) {
            return Outcome::Complete;
        }
        const int clause = addClause(differs, false, 0);
        if (differs.size() == 1) {
            assign(differs[0] >> 1, differs[0] & 1, Reason::Clause, clause, 0);
        }
    }
    if (!propagate()) {
        return Outcome::Complete;
    }

    std::vector<int> learnt;
    long untilRestart = _restartUnit * luby(_restarts);
    bool probeDue = false;
    while (true) {
        // propagate also answers false when time runs out, and then it names no contradiction, so
        // _timedOut has to be tested before learn is reached.
        if (!propagate()) {
            ++_conflicts;
            if (_timedOut) {
                return Outcome::TimedOut;
            }
            // A contradiction with no level open rests on no choice, so nothing further can be
            // found.
            if (_levelStart.empty()) {
                return Outcome::Complete;
            }
            // The clause is learnt before a restart is considered: a restart undoes the choices
            // but the clause remains, so the work of this contradiction is not lost.
            learn(learnt);
            if (--untilRestart <= 0) {
                backtrack(0);
                untilRestart = _restartUnit * luby(++_restarts);
                probeDue = true;
                // Forgetting the length lets the first trail after the restart become the new
                // target, even if it is shorter than the old one. Cells not on that trail keep
                // their older target value.
                _targetSize = 0;
            }
            reduceClauses();
            continue;
        }
        if (outOfTime()) {
            return Outcome::TimedOut;
        }
        // The longest run of values without a contradiction since the last restart is where the
        // choices lead back to: a solution is most often found near it.
        if (_trail.size() > _targetSize) {
            _targetSize = _trail.size();
            for (const int set : _trail) {
                _target[static_cast<size_t>(set)] = _value[static_cast<size_t>(set)];
            }
        }
        // Probing needs level 0 and a finished propagation. The restart gave the first and the
        // propagate call at the top of the loop the second, which is why it waits for this pass.
        if (probeDue) {
            probeDue = false;
            if (!probeRoot()) {
                return _timedOut ? Outcome::TimedOut : Outcome::Complete;
            }
            continue;
        }
        const int cell = _activity.choose([this](size_t open) { return _value[open] < 0; });
        // No cell is open and propagation found no contradiction, so the values form a solution.
        if (cell < 0) {
            _solutions.push_back(_value);
            if (static_cast<int>(_solutions.size()) >= wanted) {
                return Outcome::Enough;
            }
            if (_levelStart.empty()) {
                return Outcome::Complete;
            }
            // The choices made lead to this solution alone: another must differ in one of them.
            std::vector<int> other;
            // Only the choices are listed, as the other cells followed from them. Going from the
            // deepest level up puts the last choice first: with choices a, b, c at levels 1, 2, 3
            // the clause reads "not c, not b, not a". The values must be read before backtrack
            // clears them.
            for (size_t level = _levelStart.size(); level-- > 0;) {
                const int chosen = _trail[_levelStart[level]];
                other.push_back(literal(chosen, 1 - _value[static_cast<size_t>(chosen)]));
            }
            // One level back, the other literals are still false, so the clause forces its first
            // one: the last choice takes its opposite value.
            backtrack(static_cast<int>(_levelStart.size()) - 1);
            // Added as not learnt, like the clauses for known solutions: were it forgotten, the
            // search could come back to the same solution and count it twice.
            const int clause = addClause(other, false, 0);
            assign(other[0] >> 1, other[0] & 1, Reason::Clause, clause, 0);
            continue;
        }
        ++_decisions;
        // The level opens before the cell is assigned, so the choice is the first cell of its
        // level on the trail. The solution clause above and analyseConflict both read choices from
        // that place.
        _levelStart.push_back(_trail.size());
        _maxLevel = std::max(_maxLevel, static_cast<int>(_levelStart.size()));
        assign(cell, _target[static_cast<size_t>(cell)], Reason::Choice, 0, 0);
    }
}

// Records a value without checking that the cell is open; callers must see to that. `source` is a
// line or a clause number depending on `reason`, and `time` matters only for lines. The
// consequences are drawn later, when propagate reaches the cell on the trail.
void ConflictSearch::assign(int cell, int value, Reason reason, int source, int time) {
    const size_t at = static_cast<size_t>(cell);
    _value[at] = static_cast<signed char>(value);
    _level[at] = static_cast<int>(_levelStart.size());
    _trailAt[at] = static_cast<int>(_trail.size());
    _reason[at] = reason;
    _source[at] = source;
    _time[at] = time;
    _trail.push_back(cell);
    setWords(cell, value == 0, value != 0);
}

void ConflictSearch::setWords(int cell, bool mayBeEmpty, bool mayBePainted) {
    const int row = cell / _columns;
    const int column = cell % _columns;
    const auto set = [&](int line, int index) {
        const auto at = static_cast<size_t>(line);
        const std::uint64_t bit = std::uint64_t(1) << index;
        _canEmpty[at] = (_canEmpty[at] & ~bit) | (mayBeEmpty ? bit : 0);
        _canFill[at] = (_canFill[at] & ~bit) | (mayBePainted ? bit : 0);
    };
    set(row, column);
    set(_rows + column, row);
}

// Undoes the levels above `level`. _levelStart[level] is where level + 1 begins: with starts 4, 9,
// 15, going back to level 1 keeps 9 cells and one level. _level, _reason and _trailAt keep their
// old entries for undone cells, and learn still reads those levels.
void ConflictSearch::backtrack(int level) {
    if (static_cast<int>(_levelStart.size()) <= level) {
        return;
    }
    const size_t keep = _levelStart[static_cast<size_t>(level)];
    while (_trail.size() > keep) {
        const int cell = _trail.back();
        _trail.pop_back();
        const size_t at = static_cast<size_t>(cell);
        _phase[at] = _value[at];
        _value[at] = -1;
        setWords(cell, true, true);
    }
    _levelStart.resize(static_cast<size_t>(level));
    // The cells that remain were propagated before the next level opened; the head only has to be
    // kept from pointing past the end of the trail.
    _clauseHead = std::min(_clauseHead, _trail.size());
}

void ConflictSearch::enqueueLines(int cell, int except) {
    for (const int line : {_grid.lineOf(cell, false), _grid.lineOf(cell, true)}) {
        if (line != except) {
            _lineQueue.push(line);
        }
    }
}

// Clauses are run until they give nothing more before the next line is solved, so a line is solved
// with what they have set. `head` starts at 0, which is right only because each way out clears the
// queue.
bool ConflictSearch::propagate() {
    size_t head = 0;
    while (true) {
        while (_clauseHead < _trail.size()) {
            const int cell = _trail[_clauseHead++];
            const size_t at = static_cast<size_t>(cell);
            // A line that decided the cell is skipped, as the value came from its own solve; only
            // the crossing line has news.
            enqueueLines(cell, _reason[at] == Reason::Line ? _source[at] : -1);
            // The literal that has just become false is passed: if cell 7 is painted, 15 holds and
            // 14 is now false.
            if (!propagateClauses(literal(cell, 1 - _value[at]))) {
                // The rest of the trail is skipped because the caller undoes the current level or
                // ends the search.
                _clauseHead = _trail.size();
                _lineQueue.clear();
                return false;
            }
        }
        if (head == _lineQueue.size()) {
            _lineQueue.clear();
            return true;
        }
        const int line = _lineQueue.take(head++);
        const size_t l = static_cast<size_t>(line);
        ++_lineSolves;
        // solveLine narrows the words in place, so the state before is kept to tell which cells
        // changed.
        const std::uint64_t canEmpty = _canEmpty[l];
        const std::uint64_t canFill = _canFill[l];
        std::uint64_t narrowedEmpty = canEmpty;
        std::uint64_t narrowedFill = canFill;
        // The clock is read once in 256 line solves. Clearing both conflict fields leaves
        // _timedOut as the only sign of why this failed.
        if ((_lineSolves & 255) == 0 && outOfTime()) {
            _conflictClause = NO_CONFLICT;
            _conflictLine = NO_CONFLICT;
            _clauseHead = _trail.size();
            _lineQueue.clear();
            return false;
        }
        if (!solveLine(line, narrowedEmpty, narrowedFill)) {
            _conflictClause = NO_CONFLICT;
            _conflictLine = line;
            _clauseHead = _trail.size();
            _lineQueue.clear();
            return false;
        }
        std::uint64_t changed = (canEmpty ^ narrowedEmpty) | (canFill ^ narrowedFill);
        // The trail length before any deduction of this solve is shared by all of them, so
        // explainLine never gives one as the reason for another.
        const int time = static_cast<int>(_trail.size());
        while (changed) {
            const int index = __builtin_ctzll(changed);
            changed &= changed - 1;
            // A changed cell has lost one of its two possibilities: if it may no longer be empty
            // it is painted.
            assign(_grid.cellOf(line, index), static_cast<int>(((narrowedEmpty >> index) & 1) == 0),
                   Reason::Line, line, time);
        }
    }
}

// Narrows both words in place and answers whether the line can still be completed; on false the
// caller does not use the words. A short line fits both words in one 64-bit state, the empty word
// in the low half and the fill word in the high half.
bool ConflictSearch::solveLine(int line, std::uint64_t& canEmpty, std::uint64_t& canFill) {
    const BinaryLine& solver = _lines[static_cast<size_t>(line)];
    if (solver.length() > CACHED_LENGTH) {
        return solver.solve(canEmpty, canFill);
    }
    const std::uint64_t state = canEmpty | (canFill << 32);
    const std::uint32_t tag = static_cast<std::uint32_t>(line) + 1;
    SolveEntry& entry = _solved[cacheSlot(state, tag)];
    // The whole state and tag are compared, so two states sharing a slot cost only another solve,
    // never a wrong answer.
    if (entry.tag != tag || entry.state != state) {
        entry.tag = tag;
        entry.state = state;
        entry.fits = solver.solve(canEmpty, canFill);
        entry.result = canEmpty | (canFill << 32);
    }
    canEmpty = entry.result & 0xFFFFFFFFull;
    canFill = entry.result >> 32;
    return entry.fits;
}

// Takes the top 15 bits of the product, which keeps the slot below 32768, the size of both tables.
size_t ConflictSearch::cacheSlot(std::uint64_t state, std::uint32_t tag) {
    const std::uint64_t hash =
        (state ^ (static_cast<std::uint64_t>(tag) * 0xC2B2AE3D27D4EB4Full)) * 0x9E3779B97F4A7C15ull;
    return static_cast<size_t>(hash >> (64 - CACHE_BITS));
}

// Cells that clauses decide land on the trail during the call, and propagate's loop then picks
// them up in turn.
bool ConflictSearch::propagateClauses(int falseLiteral) {
    const int conflict = _clauses.propagate(falseLiteral, _value, [this](int lit, int clause) {
        assign(lit >> 1, lit & 1, Reason::Clause, clause, 0);
    });
    if (conflict == ClauseDatabase::NONE) {
        return true;
    }
    _conflictClause = conflict;
    _conflictLine = NO_CONFLICT;
    return false;
}

// Works by refutation: it rebuilds the line as it was at `time`, gives `cell` the opposite value
// so that the line cannot be completed, then frees known cells one at a time. A cell whose release
// makes the line possible again is needed and goes to `out`. For cell -1 the line already
// contradicts itself.
void ConflictSearch::explainLine(int line, int time, int cell, std::vector<int>& out) {
    const BinaryLine& solver = _lines[static_cast<size_t>(line)];
    const int length = solver.length();
    // The line as it stood when it was solved: what it holds now, less the cells set since.
    std::uint64_t canEmpty = _canEmpty[static_cast<size_t>(line)];
    std::uint64_t canFill = _canFill[static_cast<size_t>(line)];
    std::uint64_t knownBits = ~(canEmpty & canFill) & solver.allCells();
    for (std::uint64_t decided = knownBits; decided; decided &= decided - 1) {
        const int index = __builtin_ctzll(decided);
        // The explained cell was set after the solve too, so it is reopened here before it gets
        // its opposite value below.
        if (_trailAt[static_cast<size_t>(_grid.cellOf(line, index))] >= time) {
            const std::uint64_t bit = std::uint64_t(1) << index;
            canEmpty |= bit;
            canFill |= bit;
            knownBits &= ~bit;
        }
    }
    if (cell >= 0) {
        const std::uint64_t bit = std::uint64_t(1) << _grid.indexIn(line, cell);
        if (_value[static_cast<size_t>(cell)]) {
            canFill &= ~bit;
        } else {
            canEmpty &= ~bit;
        }
    }
    // The same line state asks for the same cells again and again: short lines keep their answers.
    ExplainEntry* entry = nullptr;
    const int target = cell >= 0 ? _grid.indexIn(line, cell) : MAX_TARGET;
    if (length <= CACHED_LENGTH) {
        const std::uint64_t state = canEmpty | (canFill << 32);
        const std::uint32_t tag =
            (static_cast<std::uint32_t>(line) << 6 | static_cast<std::uint32_t>(target)) + 1;
        entry = &_explained[cacheSlot(state, tag)];
        // The stored cells were picked by the trail order of an earlier time, so today's order
        // might pick others, but they still suffice for the same state. Level 0 cells were left
        // out, which stays right because they are never undone.
        if (entry->tag == tag && entry->state == state) {
            for (std::uint64_t kept = entry->kept; kept; kept &= kept - 1) {
                out.push_back(_grid.cellOf(line, __builtin_ctzll(kept)));
            }
            return;
        }
        entry->tag = tag;
        entry->state = state;
        entry->kept = 0;
    }
    // The known cells as their place on the trail and in the line, latest first: the earlier a cell was
    // set, the further back the clause may reach. Cells of the starting state hold in every clause's
    // world: they stay and cost nothing.
    std::uint64_t known[BinaryLine::MAX_LENGTH];
    int knownCount = 0;
    for (; knownBits; knownBits &= knownBits - 1) {
        const int index = __builtin_ctzll(knownBits);
        const size_t at = static_cast<size_t>(_grid.cellOf(line, index));
        if (_level[at] == 0) {
            continue;
        }
        // The trail place sits above six bits of index, so sorting by key sorts by trail place:
        // place 20, index 5 gives 1285, and 1285 & 63 is 5 again. The loop below inserts in
        // descending order.
        const std::uint64_t key =
            static_cast<std::uint64_t>(_trailAt[at]) << 6 | static_cast<std::uint64_t>(index);
        int place = knownCount++;
        while (place > 0 && known[place - 1] < key) {
            known[place] = known[place - 1];
            --place;
        }
        known[place] = key;
    }
    for (int k = 0; k < knownCount; ++k) {
        const int index = static_cast<int>(known[k] & 63);
        const std::uint64_t bit = std::uint64_t(1) << index;
        // Still impossible without this cell, so it stays free for the tests that follow;
        // otherwise it stays fixed and becomes part of the reason.
        if (!solver.fits(canEmpty | bit, canFill | bit)) {
            canEmpty |= bit;
            canFill |= bit;
        } else {
            out.push_back(_grid.cellOf(line, index));
            if (entry) {
                entry->kept |= static_cast<std::uint32_t>(bit);
            }
        }
    }
}

// A choice adds nothing, having no reason. A clause's reason is its other cells, whose literals
// were all false when it forced this one.
void ConflictSearch::reasonCells(int cell, std::vector<int>& out) {
    const size_t at = static_cast<size_t>(cell);
    if (_reason[at] == Reason::Line) {
        explainLine(_source[at], _time[at], cell, out);
    } else if (_reason[at] == Reason::Clause) {
        const int clause = _source[at];
        _clauses.bump(clause);
        const int* lits = _clauses.literals(clause);
        for (std::uint32_t k = 0; k < _clauses.size(clause); ++k) {
            const int other = lits[k] >> 1;
            if (other != cell) {
                out.push_back(other);
            }
        }
    }
}

// Needs a contradiction named by propagate, and the values as they stood then, so it must run
// before backtrack. For a line the whole trail counts as known, hence its full length as the time.
int ConflictSearch::analyse(std::vector<int>& learnt) {
    std::vector<int>& cells = _scratch;
    cells.clear();
    if (_conflictLine != NO_CONFLICT) {
        explainLine(_conflictLine, static_cast<int>(_trail.size()), -1, cells);
    } else {
        _clauses.bump(_conflictClause);
        const int* lits = _clauses.literals(_conflictClause);
        for (std::uint32_t k = 0; k < _clauses.size(_conflictClause); ++k) {
            cells.push_back(lits[k] >> 1);
        }
    }
    return analyseConflict(
        {_trail, _levelStart, _level, _value}, _seen, cells, learnt,
        [this](int cell, std::vector<int>& out) { reasonCells(cell, out); },
        [this](int cell) { _activity.bump(cell); });
}

// Needs at least one open level. After the jump back the clause's first literal is open and the
// others are false, so it is set at once with the clause as its reason.
void ConflictSearch::learn(std::vector<int>& learnt) {
    const int back = analyse(learnt);
    backtrack(back);
    // The first literal's cell is already undone, but its old level is still recorded. Levels 7,
    // 4, 4, 2 count as 3.
    const std::uint32_t lbd = levelsOf(learnt, _level, _scratch);
    const int clause = addClause(learnt, true, lbd);
    assign(learnt[0] >> 1, learnt[0] & 1, Reason::Clause, clause, 0);
    _activity.decay();
    _clauses.decay();
}

// Must start at level 0 with propagation finished, and returns to level 0. False can also mean
// that time ran out, so the caller looks at _timedOut.
bool ConflictSearch::probeRoot() {
    // After 10000 line solves, 1500 of them spent on probes, 10000 / 5 - 1500 = 500 are left. The
    // limit is tested between cells, so the last one may overrun it.
    const long allowance = _lineSolves / PROBE_SHARE - _probeLineSolves;
    if (allowance <= 0) {
        return true;
    }
    const long before = _lineSolves;
    _activity.rank([this](size_t open) { return _value[open] < 0; }, _probeOrder);
    // The trials undo their cells, which would set those cells' phases: the search keeps its own.
    const std::vector<signed char> phase = _phase;
    std::vector<int> learnt;
    bool consistent = true;
    for (const int cell : _probeOrder) {
        if (_lineSolves - before > allowance || !consistent) {
            break;
        }
        if (_value[static_cast<size_t>(cell)] >= 0) {
            continue;
        }
        const int first = phase[static_cast<size_t>(cell)] != 0 ? 1 : 0;
        _firstTrial.clear();
        _agreed.clear();
        bool failed = false;
        for (int trial = 0; trial < 2 && !failed; ++trial) {
            _levelStart.push_back(_trail.size());
            assign(cell, trial == 0 ? first : 1 - first, Reason::Choice, 0, 0);
            if (propagate()) {
                // Starts one past the level's first cell, the probed one, whose value differs
                // between the trials.
                for (size_t k = _levelStart[0] + 1; k < _trail.size(); ++k) {
                    const int lit = literal(_trail[k], _value[static_cast<size_t>(_trail[k])]);
                    (trial == 0 ? _firstTrial : _agreed).push_back(lit);
                }
                backtrack(0);
                continue;
            }
            failed = true;
            ++_conflicts;
            if (_timedOut) {
                backtrack(0);
                consistent = false;
            } else {
                // Only one level is open, so the clause has a single literal and sets its cell at
                // level 0 for good. If propagation then fails, the starting state has no solution.
                learn(learnt);
                consistent = propagate();
            }
        }
        if (failed) {
            continue;
        }
        // What both values set holds whatever the cell holds.
        for (const int lit : _firstTrial) {
            _inFirst[static_cast<size_t>(lit)] = 1;
        }
        for (const int lit : _agreed) {
            if (_inFirst[static_cast<size_t>(lit)] && _value[static_cast<size_t>(lit >> 1)] < 0) {
                // No reason needs to be recorded, since the analysis never traces cells of level
                // 0.
                assign(lit >> 1, lit & 1, Reason::Choice, 0, 0);
            }
        }
        // Only the marks made above are cleared, which leaves the table blank for the next cell
        // without a pass over the whole board.
        for (const int lit : _firstTrial) {
            _inFirst[static_cast<size_t>(lit)] = 0;
        }
        consistent = propagate();
    }
    _phase = phase;
    _probeLineSolves += _lineSolves - before;
    return consistent;
}

int ConflictSearch::addClause(const std::vector<int>& literals, bool learnt, std::uint32_t lbd) {
    return _clauses.add(literals, learnt, lbd);
}

// Now and then: forgets half the loose learnt clauses, keeping those that are reasons.
void ConflictSearch::reduceClauses() {
    // _source holds a clause number only for cells whose reason is a clause; the test keeps line
    // numbers from being taken for clauses.
    _clauses.thin(
        _conflicts, _trail, _level, _source,
        [this](int cell) { return _reason[static_cast<size_t>(cell)] == Reason::Clause; }, _scratch);
}

// Once the deadline has passed the answer stays true and the clock is not read again.
bool ConflictSearch::outOfTime() {
    if (_hasDeadline && !_timedOut && Clock::now() > _deadline) {
        _timedOut = true;
    }
    return _timedOut;
}
