// A search for colour puzzles (and long black-and-white lines) that learns a clause from every contradiction.
#include "tools/ColourConflictSearch.h"

#include <algorithm>
#include <functional>

#include "tools/ConflictAnalysis.h"
#include "tools/LearningSchedule.h"

using namespace learning;

namespace {

// The target of an explanation that explains a contradiction rather than a struck-out value.
constexpr std::uint32_t CONTRADICTION_TARGET = 0xFFFF;

bool single(CellMask mask) {
    return mask != 0 && (mask & (mask - 1)) == 0;
}

// The masks of every value of `values` values.
CellMask allValues(int values) {
    return values >= 64 ? ~CellMask(0) : (CellMask(1) << values) - 1;
}

} // namespace

ColourConflictSearch::ColourConflictSearch(int rows, int columns, int slots,
                                           const std::vector<std::vector<LineRun>>& rowRuns,
                                           const std::vector<std::vector<LineRun>>& columnRuns)
    : _grid{rows, columns}, _values(slots + 1), _lineQueue(rows + columns),
      _clauses(static_cast<size_t>(rows) * static_cast<size_t>(columns) * static_cast<size_t>(slots + 1)),
      _activity(static_cast<size_t>(rows) * static_cast<size_t>(columns)) {
    _runs = rowRuns;
    _runs.insert(_runs.end(), columnRuns.begin(), columnRuns.end());
    const size_t cells = static_cast<size_t>(rows) * static_cast<size_t>(columns);
    const size_t variables = cells * static_cast<size_t>(_values);
    _mask.assign(cells, allValues(_values));
    _lineMasks.resize(static_cast<size_t>(std::max(rows, columns)));
    _solvedMasks.resize(_lineMasks.size());
    _value.assign(variables, -1);
    _level.assign(variables, 0);
    _trailAt.assign(variables, 0);
    _reason.assign(variables, Reason::Choice);
    _source.assign(variables, 0);
    _time.assign(variables, 0);
    _seen.assign(variables, 0);
    _chosen.assign(cells, -1);
    _phase.assign(cells, 0);
    _inTrial.assign(variables * 2, 0);
    _solved.resize(size_t(1) << CACHE_BITS);
    _explained.resize(size_t(1) << CACHE_BITS);
}

void ColourConflictSearch::prefer(const std::vector<double>& priority, const std::vector<int>& firstValues) {
    _activity.start(priority);
    _phase = firstValues;
}

ColourConflictSearch::Outcome ColourConflictSearch::run(const Masks& start, const std::vector<Masks>& known,
                                                        int wanted, bool hasDeadline,
                                                        Clock::time_point deadline) {
    _hasDeadline = hasDeadline;
    _deadline = deadline;
    for (size_t line = 0; line < _runs.size(); ++line) {
        _lineQueue.push(static_cast<int>(line));
    }
    for (size_t cell = 0; cell < start.size(); ++cell) {
        for (int value = 0; value < _values; ++value) {
            if (!(start[cell] & (CellMask(1) << value))) {
                assign(variable(static_cast<int>(cell), value), 0, Reason::Choice, 0, 0);
            }
        }
    }
    // A known solution is ruled out by a clause: some open cell must hold another value.
    for (const Masks& solution : known) {
        std::vector<int> differs;
        for (size_t cell = 0; cell < start.size(); ++cell) {
            if (!single(start[cell])) {
                differs.push_back(variable(static_cast<int>(cell), __builtin_ctzll(solution[cell])) * 2);
            }
        }
        if (differs.empty()) {
            return Outcome::Complete;
        }
        const int clause = _clauses.add(differs, false, 0);
        if (differs.size() == 1 && !isTrue(differs[0])) {
            if (isFalse(differs[0])) {
                return Outcome::Complete;
            }
            assign(differs[0] >> 1, differs[0] & 1, Reason::Clause, clause, 0);
        }
    }
    if (!propagate()) {
        return _timedOut ? Outcome::TimedOut : Outcome::Complete;
    }

    std::vector<int> learnt;
    long untilRestart = _restartUnit * luby(_restarts);
    bool probeDue = false;
    while (true) {
        if (!propagate()) {
            ++_conflicts;
            if (_timedOut) {
                return Outcome::TimedOut;
            }
            if (_levelStart.empty()) {
                return Outcome::Complete;
            }
            if (_conflictBudget > 0 && _conflicts >= _conflictBudget) {
                return Outcome::OutOfBudget;
            }
            learn(learnt);
            if (--untilRestart <= 0) {
                backtrack(0);
                untilRestart = _restartUnit * luby(++_restarts);
                probeDue = true;
            }
            reduceClauses();
            continue;
        }
        if (outOfTime()) {
            return Outcome::TimedOut;
        }
        if (probeDue) {
            probeDue = false;
            if (!probeRoot()) {
                return _timedOut ? Outcome::TimedOut : Outcome::Complete;
            }
            continue;
        }
        const int cell = _activity.choose([this](size_t open) { return _chosen[open] < 0; });
        if (cell < 0) {
            Masks solution(_chosen.size());
            for (size_t c = 0; c < _chosen.size(); ++c) {
                solution[c] = CellMask(1) << _chosen[c];
            }
            _solutions.push_back(std::move(solution));
            if (static_cast<int>(_solutions.size()) >= wanted) {
                return Outcome::Enough;
            }
            if (_levelStart.empty()) {
                return Outcome::Complete;
            }
            // The choices made lead to this solution alone: another must differ in one of them.
            std::vector<int> other;
            for (size_t level = _levelStart.size(); level-- > 0;) {
                const int chosen = _trail[_levelStart[level]];
                other.push_back(chosen * 2 + 1 - _value[static_cast<size_t>(chosen)]);
            }
            backtrack(static_cast<int>(_levelStart.size()) - 1);
            const int clause = _clauses.add(other, false, 0);
            assign(other[0] >> 1, other[0] & 1, Reason::Clause, clause, 0);
            continue;
        }
        ++_decisions;
        _levelStart.push_back(_trail.size());
        _maxLevel = std::max(_maxLevel, static_cast<int>(_levelStart.size()));
        const CellMask mask = _mask[static_cast<size_t>(cell)];
        int value = _phase[static_cast<size_t>(cell)];
        if (value < 0 || value >= _values || !(mask & (CellMask(1) << value))) {
            value = __builtin_ctzll(mask);
        }
        assign(variable(cell, value), 1, Reason::Choice, 0, 0);
    }
}

void ColourConflictSearch::assign(int var, int value, Reason reason, int source, int time) {
    const size_t at = static_cast<size_t>(var);
    _value[at] = static_cast<signed char>(value);
    _level[at] = static_cast<int>(_levelStart.size());
    _trailAt[at] = static_cast<int>(_trail.size());
    _reason[at] = reason;
    _source[at] = source;
    _time[at] = time;
    _trail.push_back(var);
    const size_t cell = static_cast<size_t>(cellOfVariable(var));
    const int held = var % _values;
    if (value) {
        _chosen[cell] = held;
    } else {
        _mask[cell] &= ~(CellMask(1) << held);
    }
}

void ColourConflictSearch::backtrack(int level) {
    if (static_cast<int>(_levelStart.size()) <= level) {
        return;
    }
    const size_t keep = _levelStart[static_cast<size_t>(level)];
    while (_trail.size() > keep) {
        const int var = _trail.back();
        _trail.pop_back();
        const size_t at = static_cast<size_t>(var);
        const size_t cell = static_cast<size_t>(cellOfVariable(var));
        const int held = var % _values;
        if (_value[at]) {
            _chosen[cell] = -1;
            _phase[cell] = held;
        } else {
            _mask[cell] |= CellMask(1) << held;
        }
        _value[at] = -1;
    }
    _levelStart.resize(static_cast<size_t>(level));
    _propagateHead = std::min(_propagateHead, _trail.size());
}

void ColourConflictSearch::enqueueLines(int cell, int except) {
    for (const int line : {_grid.lineOf(cell, false), _grid.lineOf(cell, true)}) {
        if (line != except) {
            _lineQueue.push(line);
        }
    }
}

bool ColourConflictSearch::propagate() {
    size_t head = 0;
    while (true) {
        while (_propagateHead < _trail.size()) {
            const int var = _trail[_propagateHead++];
            const size_t at = static_cast<size_t>(var);
            if (!_value[at]) {
                enqueueLines(cellOfVariable(var), _reason[at] == Reason::Line ? _source[at] : -1);
            }
            if (!propagateCell(var) || !propagateClauses(var * 2 + 1 - _value[at])) {
                _propagateHead = _trail.size();
                _lineQueue.clear();
                return false;
            }
        }
        if (head == _lineQueue.size()) {
            _lineQueue.clear();
            return true;
        }
        const int line = _lineQueue.take(head++);
        ++_lineSolves;
        if ((_lineSolves & 255) == 0 && outOfTime()) {
            _conflict.clear();
            _propagateHead = _trail.size();
            _lineQueue.clear();
            return false;
        }
        if (!solveLine(line)) {
            _conflict.clear();
            explainLine(line, static_cast<int>(_trail.size()), -1, _conflict);
            _propagateHead = _trail.size();
            _lineQueue.clear();
            return false;
        }
    }
}

bool ColourConflictSearch::propagateCell(int var) {
    const int cell = cellOfVariable(var);
    const int first = cell * _values;
    if (_value[static_cast<size_t>(var)]) {
        for (int other = first; other < first + _values; ++other) {
            const signed char held = _value[static_cast<size_t>(other)];
            if (other == var || held == 0) {
                continue;
            }
            if (held == 1) {
                _conflict.assign({var, other});
                return false;
            }
            assign(other, 0, Reason::Cell, var, 0);
        }
        return true;
    }
    const CellMask mask = _mask[static_cast<size_t>(cell)];
    if (mask == 0) {
        _conflict.clear();
        for (int other = first; other < first + _values; ++other) {
            _conflict.push_back(other);
        }
        return false;
    }
    const int last = first + __builtin_ctzll(mask);
    if (single(mask) && _value[static_cast<size_t>(last)] < 0) {
        assign(last, 1, Reason::Cell, OTHERS_FALSE, 0);
    }
    return true;
}

ColourConflictSearch::Key ColourConflictSearch::pack(const CellMask* masks, int length) const {
    Key key{};
    for (int i = 0; i < length; ++i) {
        const int at = i * _values;
        const size_t word = static_cast<size_t>(at >> 6);
        key[word] |= masks[i] << (at & 63);
        if ((at & 63) + _values > 64) {
            key[word + 1] |= masks[i] >> (64 - (at & 63));
        }
    }
    return key;
}

void ColourConflictSearch::unpack(const Key& key, CellMask* masks, int length) const {
    const CellMask all = allValues(_values);
    for (int i = 0; i < length; ++i) {
        const int at = i * _values;
        const size_t word = static_cast<size_t>(at >> 6);
        CellMask mask = key[word] >> (at & 63);
        if ((at & 63) + _values > 64) {
            mask |= key[word + 1] << (64 - (at & 63));
        }
        masks[i] = mask & all;
    }
}

size_t ColourConflictSearch::cacheSlot(const Key& key, std::uint32_t tag) {
    std::uint64_t hash = static_cast<std::uint64_t>(tag) * 0xC2B2AE3D27D4EB4Full;
    for (const std::uint64_t word : key) {
        hash = (hash ^ word) * 0x9E3779B97F4A7C15ull;
        hash ^= hash >> 29;
    }
    return static_cast<size_t>(hash >> (64 - CACHE_BITS));
}

bool ColourConflictSearch::solveLine(int line) {
    const int length = _grid.lengthOf(line);
    for (int i = 0; i < length; ++i) {
        _lineMasks[static_cast<size_t>(i)] = _mask[static_cast<size_t>(_grid.cellOf(line, i))];
    }
    const std::vector<LineRun>& runs = _runs[static_cast<size_t>(line)];
    const auto solve = [&] {
        std::copy(_lineMasks.begin(), _lineMasks.begin() + length, _solvedMasks.begin());
        return _lineSolver.solve(runs.data(), static_cast<int>(runs.size()), _solvedMasks.data(), length) !=
               LineStatus::Contradiction;
    };
    bool fits = true;
    if (packs(line)) {
        const Key state = pack(_lineMasks.data(), length);
        const std::uint32_t tag = static_cast<std::uint32_t>(line) + 1;
        SolveEntry& entry = _solved[cacheSlot(state, tag)];
        if (entry.tag != tag || entry.state != state) {
            entry.tag = tag;
            entry.state = state;
            entry.fits = solve();
            entry.result = pack(_solvedMasks.data(), length);
        } else {
            unpack(entry.result, _solvedMasks.data(), length);
        }
        fits = entry.fits;
    } else {
        fits = solve();
    }
    if (!fits) {
        return false;
    }
    const int time = static_cast<int>(_trail.size());
    for (int i = 0; i < length; ++i) {
        CellMask struck = _lineMasks[static_cast<size_t>(i)] & ~_solvedMasks[static_cast<size_t>(i)];
        const int cell = _grid.cellOf(line, i);
        for (; struck; struck &= struck - 1) {
            assign(variable(cell, __builtin_ctzll(struck)), 0, Reason::Line, line, time);
        }
    }
    return true;
}

bool ColourConflictSearch::propagateClauses(int falseLiteral) {
    const int conflict = _clauses.propagate(falseLiteral, _value, [this](int lit, int clause) {
        assign(lit >> 1, lit & 1, Reason::Clause, clause, 0);
    });
    if (conflict == ClauseDatabase::NONE) {
        return true;
    }
    _conflict.clear();
    const int* lits = _clauses.literals(conflict);
    for (std::uint32_t k = 0; k < _clauses.size(conflict); ++k) {
        _conflict.push_back(lits[k] >> 1);
    }
    _clauses.bump(conflict);
    return false;
}

void ColourConflictSearch::lineStateAt(int line, int time) {
    const int length = _grid.lengthOf(line);
    for (int i = 0; i < length; ++i) {
        const int cell = _grid.cellOf(line, i);
        CellMask mask = _mask[static_cast<size_t>(cell)];
        const int first = cell * _values;
        for (int value = 0; value < _values; ++value) {
            const size_t at = static_cast<size_t>(first) + static_cast<size_t>(value);
            if (_value[at] == 0 && _trailAt[at] >= time) {
                mask |= CellMask(1) << value;
            }
        }
        _lineMasks[static_cast<size_t>(i)] = mask;
    }
}

void ColourConflictSearch::explainLine(int line, int time, int var, std::vector<int>& out) {
    const int length = _grid.lengthOf(line);
    const std::vector<LineRun>& runs = _runs[static_cast<size_t>(line)];
    lineStateAt(line, time);
    CellMask* masks = _lineMasks.data();
    // The value struck out is put in its cell alone: the line then has no arrangement.
    int target = -1;
    std::uint32_t targetTag = CONTRADICTION_TARGET;
    if (var >= 0) {
        target = _grid.indexIn(line, cellOfVariable(var));
        const int value = var % _values;
        masks[target] = CellMask(1) << value;
        targetTag = static_cast<std::uint32_t>(target * _values + value);
    }
    // The same line state asks for the same values again and again: lines that pack keep their answers.
    ExplainEntry* entry = nullptr;
    if (packs(line)) {
        const Key state = pack(masks, length);
        const std::uint32_t tag = (static_cast<std::uint32_t>(line) << 16 | targetTag) + 1;
        entry = &_explained[cacheSlot(state, tag)];
        if (entry->tag == tag && entry->state == state) {
            for (size_t word = 0; word < KEY_WORDS; ++word) {
                for (std::uint64_t kept = entry->kept[word]; kept; kept &= kept - 1) {
                    const int bit = static_cast<int>(word * 64) + __builtin_ctzll(kept);
                    out.push_back(variable(_grid.cellOf(line, bit / _values), bit % _values));
                }
            }
            return;
        }
        entry->tag = tag;
        entry->state = state;
        entry->kept = Key{};
    }
    // The values struck out before `time` above the starting state, as their place on the trail and in
    // the line, latest first: the earlier a value was struck, the further back the clause may reach.
    // Values of the starting state hold in every clause's world: they stay struck and cost nothing.
    std::vector<std::uint64_t>& order = _order;
    order.clear();
    for (int i = 0; i < length; ++i) {
        if (i == target) {
            continue;
        }
        const int first = _grid.cellOf(line, i) * _values;
        for (int value = 0; value < _values; ++value) {
            const size_t at = static_cast<size_t>(first) + static_cast<size_t>(value);
            if (_value[at] == 0 && _trailAt[at] < time && _level[at] > 0) {
                order.push_back(static_cast<std::uint64_t>(_trailAt[at]) << 32 |
                                static_cast<std::uint64_t>(i * _values + value));
            }
        }
    }
    std::sort(order.begin(), order.end(), std::greater<>());
    _struck.clear();
    for (const std::uint64_t key : order) {
        const int bit = static_cast<int>(key & 0xFFFFFFFFu);
        _struck.push_back({bit / _values, bit % _values});
    }
    _kept.clear();
    keepNeeded(_lineSolver, runs, masks, length, _struck, _kept);
    for (const Struck& kept : _kept) {
        out.push_back(variable(_grid.cellOf(line, kept.index), kept.value));
        if (entry) {
            const int bit = kept.index * _values + kept.value;
            entry->kept[static_cast<size_t>(bit >> 6)] |= std::uint64_t(1) << (bit & 63);
        }
    }
}

void ColourConflictSearch::keepNeeded(LineSolver& solver, const std::vector<LineRun>& runs, CellMask* masks,
                                      int length, const std::vector<Struck>& struck,
                                      std::vector<Struck>& kept) {
    for (const Struck& value : struck) {
        const CellMask bit = CellMask(1) << value.value;
        masks[value.index] |= bit;
        if (solver.fits(runs.data(), static_cast<int>(runs.size()), masks, length)) {
            masks[value.index] &= ~bit;
            kept.push_back(value);
        }
    }
}

void ColourConflictSearch::reasonVariables(int var, std::vector<int>& out) {
    const size_t at = static_cast<size_t>(var);
    switch (_reason[at]) {
    case Reason::Choice:
        break;
    case Reason::Line:
        explainLine(_source[at], _time[at], var, out);
        break;
    case Reason::Clause: {
        const int clause = _source[at];
        _clauses.bump(clause);
        const int* lits = _clauses.literals(clause);
        for (std::uint32_t k = 0; k < _clauses.size(clause); ++k) {
            const int other = lits[k] >> 1;
            if (other != var) {
                out.push_back(other);
            }
        }
        break;
    }
    case Reason::Cell:
        if (_source[at] != OTHERS_FALSE) {
            out.push_back(_source[at]);
        } else {
            const int first = cellOfVariable(var) * _values;
            for (int other = first; other < first + _values; ++other) {
                if (other != var) {
                    out.push_back(other);
                }
            }
        }
        break;
    }
}

int ColourConflictSearch::analyse(std::vector<int>& learnt) {
    _scratch = _conflict;
    return analyseConflict(
        {_trail, _levelStart, _level, _value}, _seen, _scratch, learnt,
        [this](int var, std::vector<int>& out) { reasonVariables(var, out); },
        [this](int var) { _activity.bump(cellOfVariable(var)); });
}

void ColourConflictSearch::learn(std::vector<int>& learnt) {
    const int back = analyse(learnt);
    backtrack(back);
    const std::uint32_t lbd = levelsOf(learnt, _level, _scratch);
    const int clause = _clauses.add(learnt, true, lbd);
    assign(learnt[0] >> 1, learnt[0] & 1, Reason::Clause, clause, 0);
    _activity.decay();
    _clauses.decay();
}

bool ColourConflictSearch::probeRoot() {
    const long allowance = _lineSolves / PROBE_SHARE - _probeLineSolves;
    if (allowance <= 0) {
        return true;
    }
    const long before = _lineSolves;
    _activity.rank([this](size_t open) { return _chosen[open] < 0; }, _probeOrder);
    // The trials undo their cells, which would set those cells' phases: the search keeps its own.
    const std::vector<int> phase = _phase;
    std::vector<int> learnt;
    bool consistent = true;
    for (const int cell : _probeOrder) {
        if (_lineSolves - before > allowance || !consistent) {
            break;
        }
        if (_chosen[static_cast<size_t>(cell)] >= 0) {
            continue;
        }
        const CellMask mask = _mask[static_cast<size_t>(cell)];
        _agreed.clear();
        bool failed = false;
        bool firstTrial = true;
        for (CellMask left = mask; left != 0; left &= left - 1) {
            _levelStart.push_back(_trail.size());
            assign(variable(cell, __builtin_ctzll(left)), 1, Reason::Choice, 0, 0);
            if (!propagate()) {
                failed = true;
                ++_conflicts;
                if (_timedOut) {
                    backtrack(0);
                    consistent = false;
                } else {
                    learn(learnt);
                    consistent = propagate();
                }
                break;
            }
            // What every value sets so far: the first trial's literals, then those the later ones set too.
            const auto literalAt = [this](size_t k) {
                return _trail[k] * 2 + _value[static_cast<size_t>(_trail[k])];
            };
            const size_t from = _levelStart[0] + 1;
            if (firstTrial) {
                for (size_t k = from; k < _trail.size(); ++k) {
                    _agreed.push_back(literalAt(k));
                }
            } else {
                for (size_t k = from; k < _trail.size(); ++k) {
                    _inTrial[static_cast<size_t>(literalAt(k))] = 1;
                }
                _agreed.erase(std::remove_if(_agreed.begin(), _agreed.end(),
                                             [this](int lit) { return !_inTrial[static_cast<size_t>(lit)]; }),
                              _agreed.end());
                for (size_t k = from; k < _trail.size(); ++k) {
                    _inTrial[static_cast<size_t>(literalAt(k))] = 0;
                }
            }
            firstTrial = false;
            backtrack(0);
        }
        if (failed) {
            continue;
        }
        // What every value of the cell sets holds whatever the cell holds.
        for (const int lit : _agreed) {
            if (_value[static_cast<size_t>(lit >> 1)] < 0) {
                assign(lit >> 1, lit & 1, Reason::Choice, 0, 0);
            }
        }
        consistent = propagate();
    }
    _phase = phase;
    _probeLineSolves += _lineSolves - before;
    return consistent;
}

// Now and then: forgets half the loose learnt clauses, keeping those that are reasons.
void ColourConflictSearch::reduceClauses() {
    _clauses.thin(
        _conflicts, _trail, _level, _source,
        [this](int var) { return _reason[static_cast<size_t>(var)] == Reason::Clause; }, _scratch);
}

bool ColourConflictSearch::outOfTime() {
    if (_hasDeadline && !_timedOut && Clock::now() > _deadline) {
        _timedOut = true;
    }
    return _timedOut;
}

std::vector<std::vector<ColourConflictSearch::Literal>> ColourConflictSearch::learntClauses() const {
    std::vector<std::vector<Literal>> learnt;
    for (int clause = 0; clause < static_cast<int>(_clauses.count()); ++clause) {
        if (!_clauses.learnt(clause)) {
            continue;
        }
        std::vector<Literal>& literals = learnt.emplace_back();
        const int* lits = _clauses.literals(clause);
        for (std::uint32_t k = 0; k < _clauses.size(clause); ++k) {
            literals.push_back({cellOfVariable(lits[k] >> 1), (lits[k] >> 1) % _values, (lits[k] & 1) != 0});
        }
    }
    return learnt;
}
