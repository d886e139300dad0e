// A complete colour-nonogram solver: every cell holds the set of values it may still take; line
// logic narrows the sets line by line from a queue of changed lines, a short plain search looks for two
// solutions, and probing at the root tries every value of every undecided cell and keeps what all
// surviving trials agree on. What is left is searched with clause learning: black-and-white puzzles with
// lines of at most 62 cells on machine words (ConflictSearch), all others over cell values
// (ColourConflictSearch). On colour puzzles, once that search has met its budget of contradictions, the
// SAT search (SatSearch) takes over with the solutions found; on black-and-white ones the learning
// search measures faster than the SAT search and keeps the puzzle. The search stops at the second solution
// (or the first, when asked).
#include "tools/FastSolver.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <map>

#include "tools/ColourConflictSearch.h"
#include "tools/ConflictSearch.h"
#include "tools/LineSolver.h"
#include "tools/SatSearch.h"

namespace {

using Clock = std::chrono::steady_clock;
using Mask = CellMask;

int bitCount(Mask m) {
    return __builtin_popcountll(m);
}

// One row or column: its runs, and where its cells lie in the grid.
struct GridLine {
    std::vector<LineRun> runs;
    int start;
    int stride;
    int length;
};

// The plain search that looks for two solutions before probing starts may solve this many lines per
// line of the puzzle.
constexpr long QUICK_SEARCH_LINES_PER_LINE = 20;
// Probing keeps a record of each trial (cell and value) up to this many.
constexpr size_t MAX_TRIAL_RECORDS = size_t(1) << 20;

// The line solver's answers for the lines of a one-colour puzzle of up to 32 cells, by line and by which
// cells may be empty and which may be painted: probing meets the same line states again and again.
class BinaryLineCache {
public:
    static constexpr int MAX_LENGTH = 32;

    struct Entry {
        std::uint64_t state = 0;
        std::uint64_t result = 0;
        int line = 0; // the line + 1; 0 for an unused slot
        LineStatus status = LineStatus::Unchanged;
    };

    // No cache unless `colours` is 1; its size grows with the cells, up to 2^20 entries.
    BinaryLineCache(size_t colours, size_t cells) : _wanted(colours == 1) {
        _bits = 10;
        while (_bits < 20 && (size_t(1) << _bits) < cells * 16) {
            ++_bits;
        }
    }

    // The cache starts empty when the search does: plain line logic seldom meets a line state twice,
    // and a large grid's first pass would pay for nothing.
    void start() {
        if (_wanted && _entries.empty()) {
            _entries.resize(size_t(1) << _bits);
        }
    }

    bool enabled() const { return !_entries.empty(); }

    // Bits 0 to 31: the cells that may be empty; bits 32 to 63: the cells that may be painted.
    static std::uint64_t pack(const Mask* cells, int length) {
        std::uint64_t state = 0;
        for (int i = 0; i < length; ++i) {
            const Mask m = cells[i];
            state |= ((m & 1) << i) | (((m >> 1) & 1) << (32 + i));
        }
        return state;
    }

    static void unpack(std::uint64_t state, Mask* cells, int length) {
        for (int i = 0; i < length; ++i) {
            cells[i] = ((state >> i) & 1) | (((state >> (32 + i)) & 1) << 1);
        }
    }

    Entry& slot(int line, std::uint64_t state) {
        const std::uint64_t hash =
            (state ^ (static_cast<std::uint64_t>(line) * 0xC2B2AE3D27D4EB4Full)) * 0x9E3779B97F4A7C15ull;
        return _entries[static_cast<size_t>(hash >> (64 - _bits))];
    }

private:
    bool _wanted;
    int _bits = 0;
    std::vector<Entry> _entries;
};

// One grid that every step narrows in place; each change goes on a trail, so a probe or a guess is
// taken back by undoing the trail to where it stood.
class Search {
public:
    Search(const PuzzleClues& clues, const std::vector<int>& colours, double timeoutSeconds, bool firstOnly,
           long learningBudget)
        : _rows(clues.rows), _columns(clues.columns), _colours(colours), _firstOnly(firstOnly),
          _learningBudget(SatSearch::available() && colours.size() > 1 ? learningBudget : -1),
          _cache(colours.size(), static_cast<size_t>(clues.rows) * static_cast<size_t>(clues.columns)) {
        std::map<int, int> slotOf;
        for (size_t i = 0; i < colours.size(); ++i) {
            slotOf[colours[i]] = static_cast<int>(i) + 1;
        }
        for (int r = 0; r < _rows; ++r) {
            _lines.push_back(makeLine(clues.rowClues[r], slotOf, r * _columns, 1, _columns));
        }
        for (int c = 0; c < _columns; ++c) {
            _lines.push_back(makeLine(clues.columnClues[c], slotOf, c, _columns, _rows));
        }
        _inQueue.assign(_lines.size(), 0);
        _buffer.resize(static_cast<size_t>(std::max(_rows, _columns)));
        _work.resize(_buffer.size());
        const size_t count = static_cast<size_t>(_rows) * static_cast<size_t>(_columns);
        _seen.assign(count, 0);
        _lineTime.assign(_lines.size(), 0);
        _lineSeen.assign(_lines.size(), 0);
        _slots = colours.size() + 1;
        _agree.assign(count, 0);
        _union.assign(count, 0);
        if (timeoutSeconds > 0) {
            _hasDeadline = true;
            _deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                           std::chrono::duration<double>(timeoutSeconds));
        }
    }

    void run(FastSolverResult& result) {
        Mask all = EMPTY_CELL_BIT;
        for (size_t i = 0; i < _colours.size(); ++i) {
            all |= colourSlotBit(static_cast<int>(i) + 1);
        }
        _cells.assign(_seen.size(), all);
        _open = bitCount(all) > 1 ? static_cast<long>(_cells.size()) : 0;
        for (size_t line = 0; line < _lines.size(); ++line) {
            enqueue(static_cast<int>(line));
        }
        bool consistent = propagate();
        _trailing = true;
        if (!_timedOut && consistent && _open == 0) {
            result.lineSolvable = true;
            _proven = true;
            recordSolution();
        } else if (!_timedOut && consistent) {
            // Puzzles with several solutions usually show them after a few plain guesses, which costs
            // far less than probing; the solutions found are real, so the full search keeps them.
            const size_t root = _trail.size();
            _cache.start();
            searchFrom(false, QUICK_SEARCH_LINES_PER_LINE * static_cast<long>(_lines.size()));
            undo(root);
            if (!enough()) {
                _guessesBeforeFullSearch = _guesses;
                _probesBeforeFullSearch = _probes;
                // The root is probed, then the learning search takes over with what it learnt and the
                // solutions found.
                const bool complete = searchFrom(true, 1);
                if (!complete && !enough()) {
                    if (_learningBudget == 0 && satFits()) {
                        searchSat();
                    } else if (_colours.size() == 1 && ConflictSearch::fits(_rows, _columns)) {
                        searchLearning();
                    } else {
                        searchColourLearning();
                    }
                }
            }
        }

        result.lineSolves = _lineSolves;
        result.probes = _probes;
        result.probeDeductions = _probeDeductions;
        result.guesses = _guesses - _guessesBeforeFullSearch;
        result.nodes = _nodes;
        result.maxDepth = _maxDepth;
        if (_guesses > _guessesBeforeFullSearch) {
            result.difficulty = SolveDifficulty::Search;
        } else if (_probes > _probesBeforeFullSearch) {
            result.difficulty = SolveDifficulty::Probing;
        } else {
            result.difficulty = SolveDifficulty::LineLogic;
        }
        if (_solutions.size() >= 2) {
            result.outcome = FastSolverResult::Outcome::Multiple;
            result.solution = toMatrix(_solutions[0]);
            result.secondSolution = toMatrix(_solutions[1]);
        } else if (_firstOnly && _solutions.size() == 1 && !_proven) {
            result.outcome = FastSolverResult::Outcome::Found;
            result.solution = toMatrix(_solutions[0]);
        } else if (_timedOut) {
            result.outcome = FastSolverResult::Outcome::TimedOut;
            result.message = "time limit reached";
        } else if (_solutions.size() == 1) {
            result.outcome = FastSolverResult::Outcome::Unique;
            result.solution = toMatrix(_solutions[0]);
        } else {
            result.outcome = FastSolverResult::Outcome::NoSolution;
        }
    }

private:
    // An open guess: the trail length before it, the cell, and its values in the order to try.
    struct Frame {
        size_t mark;
        int cell;
        std::vector<Mask> values;
        size_t next;
    };

    static GridLine makeLine(const LineClue& clue, const std::map<int, int>& slotOf, int start, int stride,
                             int length) {
        GridLine line{{}, start, stride, length};
        for (const InfoData& run : realRuns(clue)) {
            line.runs.push_back({run.count, slotOf.at(run.value)});
        }
        return line;
    }

    void enqueue(int line) {
        if (!_inQueue[static_cast<size_t>(line)]) {
            _inQueue[static_cast<size_t>(line)] = 1;
            _queue.push_back(line);
        }
    }

    void enqueueCell(int cell) {
        enqueue(cell / _columns);
        enqueue(_rows + cell % _columns);
    }

    void clearQueue(size_t from) {
        for (size_t i = from; i < _queue.size(); ++i) {
            _inQueue[static_cast<size_t>(_queue[i])] = 0;
        }
        _queue.clear();
    }

    bool outOfTime() {
        if (_hasDeadline && !_timedOut && (++_clockTicks & 63) == 0 && Clock::now() > _deadline) {
            _timedOut = true;
        }
        return _timedOut;
    }

    static bool undecided(Mask m) { return (m & (m - 1)) != 0; }

    // Narrows one cell to `values` (a subset of what it holds) and queues its lines.
    void narrow(int cell, Mask values) {
        Mask& current = _cells[static_cast<size_t>(cell)];
        if (current == values) {
            return;
        }
        if (_trailing) {
            _trail.emplace_back(cell, current);
        }
        _open -= static_cast<long>(undecided(current)) - static_cast<long>(undecided(values));
        current = values;
        enqueueCell(cell);
        touchLines(cell);
    }

    // Notes that a cell of both lines through `cell` changed now, which outdates the trials on them;
    // a trial's own changes do not count, as it takes them all back.
    void touchLines(int cell) {
        if (_recording) {
            return;
        }
        _lineTime[static_cast<size_t>(cell / _columns)] = _clock;
        _lineTime[static_cast<size_t>(_rows) + static_cast<size_t>(cell % _columns)] = _clock;
    }

    // Takes back every change after the trail held `mark` entries.
    void undo(size_t mark) {
        while (_trail.size() > mark) {
            const auto [cell, old] = _trail.back();
            _trail.pop_back();
            Mask& current = _cells[static_cast<size_t>(cell)];
            _open += static_cast<long>(undecided(old)) - static_cast<long>(undecided(current));
            current = old;
            touchLines(cell);
        }
    }

    // Runs line logic until no queued line is left; false on a contradiction or when out of time
    // (the changes made stay on the trail for the caller to undo).
    bool propagate() {
        size_t head = 0;
        while (head < _queue.size()) {
            if (outOfTime()) {
                clearQueue(head);
                return false;
            }
            const int line = _queue[head++];
            _inQueue[static_cast<size_t>(line)] = 0;
            if (_recording && _lineSeen[static_cast<size_t>(line)] != _recordStamp) {
                _lineSeen[static_cast<size_t>(line)] = _recordStamp;
                _recordLines.push_back(line);
            }
            const GridLine& gridLine = _lines[static_cast<size_t>(line)];
            Mask* first = _cells.data() + gridLine.start;
            const bool isRow = line < _rows;
            // Notes that cell i of the line went from `was` to `now`.
            const auto narrowed = [&](int i, Mask was, Mask now) {
                if (_trailing) {
                    _trail.emplace_back(gridLine.start + i * gridLine.stride, was);
                }
                if (!_recording) {
                    _lineTime[static_cast<size_t>(line)] = _clock;
                    _lineTime[static_cast<size_t>(isRow ? _rows + i : i)] = _clock;
                }
                _open -= static_cast<long>(undecided(was)) - static_cast<long>(undecided(now));
                enqueue(isRow ? _rows + i : i);
            };
            ++_lineSolves;
            if (!_cache.enabled() || gridLine.length > BinaryLineCache::MAX_LENGTH) {
                // Solved in place: the solver lists the cells it narrowed.
                const LineStatus status =
                    _lineSolver.solve(gridLine.runs.data(), static_cast<int>(gridLine.runs.size()), first,
                                      gridLine.length, gridLine.stride);
                if (status == LineStatus::Contradiction) {
                    clearQueue(head);
                    return false;
                }
                for (const LineSolver::NarrowedCell& cell : _lineSolver.narrowed()) {
                    narrowed(cell.index, cell.before,
                             first[static_cast<std::ptrdiff_t>(cell.index) * gridLine.stride]);
                }
            } else {
                // The cache works on a copy side by side in memory (a column's cells lie a row apart);
                // only the cells that changed are written back.
                Mask* before = _buffer.data();
                Mask* after = _work.data();
                for (int i = 0; i < gridLine.length; ++i) {
                    before[i] = first[static_cast<std::ptrdiff_t>(i) * gridLine.stride];
                }
                std::copy(before, before + gridLine.length, after);
                const LineStatus status = solveLine(line, gridLine, after, before);
                if (status == LineStatus::Contradiction) {
                    clearQueue(head);
                    return false;
                }
                for (int i = 0; status == LineStatus::Changed && i < gridLine.length; ++i) {
                    if (after[i] != before[i]) {
                        first[static_cast<std::ptrdiff_t>(i) * gridLine.stride] = after[i];
                        narrowed(i, before[i], after[i]);
                    }
                }
            }
            if (head > 4096 && head * 2 > _queue.size()) {
                _queue.erase(_queue.begin(), _queue.begin() + static_cast<long>(head));
                head = 0;
            }
        }
        _queue.clear();
        return true;
    }

    // Solves one line held in `cells` (side by side, as `before` too), through the cache when the
    // puzzle has one colour and the line is short.
    LineStatus solveLine(int line, const GridLine& gridLine, Mask* cells, const Mask* before) {
        const int runCount = static_cast<int>(gridLine.runs.size());
        if (!_cache.enabled() || gridLine.length > BinaryLineCache::MAX_LENGTH) {
            return _lineSolver.solve(gridLine.runs.data(), runCount, cells, gridLine.length);
        }
        const std::uint64_t state = BinaryLineCache::pack(before, gridLine.length);
        BinaryLineCache::Entry& entry = _cache.slot(line, state);
        if (entry.line == line + 1 && entry.state == state) {
            if (entry.status == LineStatus::Changed) {
                BinaryLineCache::unpack(entry.result, cells, gridLine.length);
            }
            return entry.status;
        }
        const LineStatus status = _lineSolver.solve(gridLine.runs.data(), runCount, cells, gridLine.length);
        entry.line = line + 1;
        entry.state = state;
        entry.status = status;
        if (status == LineStatus::Changed) {
            entry.result = BinaryLineCache::pack(cells, gridLine.length);
        }
        return status;
    }

    // Keeps the grid, every cell decided after line logic found no contradiction: it is a solution.
    void recordSolution() {
        if (std::find(_solutions.begin(), _solutions.end(), _cells) == _solutions.end()) {
            _solutions.push_back(_cells);
        }
    }

    bool enough() const { return _solutions.size() >= (_firstOnly ? 1u : 2u) || _timedOut; }

    // What trying one value in one cell gave: whether line logic survived it, the cells it changed
    // (with what they were left) and the lines it solved, as of `time`. While none of those lines has
    // changed since, the same trial would give the same again.
    struct TrialRecord {
        unsigned long time = 0;
        bool survives = false;
        long decided = 0;
        std::vector<std::pair<int, Mask>> touched;
        std::vector<int> lines;
    };

    // Tries `value` (one bit) in `cell` with line logic, then takes the trial back, or answers from
    // the record of the same trial when it still holds. A trial that decides every cell is a solution
    // and is recorded.
    const TrialRecord& trial(int cell, Mask value) {
        TrialRecord* record = &_scratch;
        if (!_records.empty()) {
            record =
                &_records[static_cast<size_t>(cell) * _slots + static_cast<size_t>(__builtin_ctzll(value))];
            if (record->time > 0 && record->decided < _open && stillHolds(*record)) {
                return *record;
            }
        }
        const size_t mark = _trail.size();
        const long openBefore = _open;
        ++_probes;
        _recording = true;
        ++_recordStamp;
        _recordLines.clear();
        narrow(cell, value);
        const bool survives = propagate();
        if (survives && _open == 0) {
            recordSolution();
        }
        record->survives = survives;
        record->decided = openBefore - _open;
        record->touched.clear();
        if (survives) {
            for (size_t i = mark; i < _trail.size(); ++i) {
                record->touched.emplace_back(_trail[i].first, _cells[static_cast<size_t>(_trail[i].first)]);
            }
        }
        record->lines.assign(_recordLines.begin(), _recordLines.end());
        undo(mark);
        _recording = false;
        record->time = ++_clock;
        return *record;
    }

    bool stillHolds(const TrialRecord& record) const {
        for (int line : record.lines) {
            if (_lineTime[static_cast<size_t>(line)] >= record.time) {
                return false;
            }
        }
        return true;
    }

    enum class ProbeResult { Contradiction, Solved, Open, Stopped };

    // Probes every undecided cell with each of its values and keeps what all surviving trials agree
    // on; a value whose trial fails is struck out. Passes repeat until one changes nothing; the last
    // pass is then current for every cell, and its trials choose the cell to guess on: the one whose
    // values all decide many cells, with its values tried most decisive first.
    ProbeResult probe(int& branch, std::vector<Mask>& order) {
        const size_t count = _cells.size();
        if (_records.empty() && count * _slots <= MAX_TRIAL_RECORDS) {
            _records.resize(count * _slots);
        }
        std::vector<std::pair<long, Mask>> scores;
        std::vector<std::pair<long, Mask>> bestScores;
        bool changed = true;
        while (changed) {
            changed = false;
            branch = -1;
            double bestWeight = -1.0;
            for (size_t p = 0; p < count; ++p) {
                const Mask values = _cells[p];
                if (!undecided(values)) {
                    continue;
                }
                const int cell = static_cast<int>(p);
                ++_stamp;
                int survivors = 0;
                scores.clear();
                for (Mask rest = values; rest; rest &= rest - 1) {
                    const Mask value = rest & (~rest + 1);
                    const TrialRecord& tried = trial(cell, value);
                    if (tried.survives) {
                        ++survivors;
                        scores.emplace_back(static_cast<long>(tried.touched.size()), value);
                        for (const auto& [other, mask] : tried.touched) {
                            const size_t o = static_cast<size_t>(other);
                            if (_seen[o] != _stamp) {
                                _seen[o] = _stamp;
                                _agree[o] = 0;
                                _union[o] = 0;
                            }
                            if (_agree[o] == survivors - 1) {
                                ++_agree[o];
                                _union[o] |= mask;
                            }
                        }
                        _kept = tried.touched;
                    }
                    if (enough()) {
                        return ProbeResult::Stopped;
                    }
                }
                if (survivors == 0) {
                    return ProbeResult::Contradiction;
                }
                // A cell that every surviving trial changed holds only what they left; the cell probed
                // is one of them. One survivor leaves its whole trial, where line logic is already done.
                for (const auto& [other, mask] : _kept) {
                    const size_t o = static_cast<size_t>(other);
                    if (_agree[o] == survivors && _union[o] != _cells[o]) {
                        narrow(other, _union[o] & _cells[o]);
                        ++_probeDeductions;
                    }
                }
                if (!_queue.empty()) {
                    changed = true;
                    if (survivors == 1) {
                        clearQueue(0);
                    } else if (!propagate()) {
                        return _timedOut ? ProbeResult::Stopped : ProbeResult::Contradiction;
                    }
                    if (_open == 0) {
                        return ProbeResult::Solved;
                    }
                    continue;
                }
                // The product of (cells decided + 1) over the values: a cell is worth guessing when
                // every one of its values decides much.
                double weight = 0.0;
                for (const auto& score : scores) {
                    weight += std::log1p(static_cast<double>(score.first));
                }
                if (weight > bestWeight) {
                    bestWeight = weight;
                    branch = cell;
                    bestScores = scores;
                }
            }
        }
        std::stable_sort(bestScores.begin(), bestScores.end(),
                         [](const auto& a, const auto& b) { return a.first > b.first; });
        order.clear();
        for (const auto& score : bestScores) {
            order.push_back(score.second);
        }
        return ProbeResult::Open;
    }

    // The undecided cell with the fewest values; among those, the one whose row and column have the
    // fewest undecided cells.
    int plainBranchCell() const {
        std::vector<int> open(_lines.size(), 0);
        for (size_t i = 0; i < _cells.size(); ++i) {
            if (undecided(_cells[i])) {
                ++open[i / static_cast<size_t>(_columns)];
                ++open[static_cast<size_t>(_rows) + i % static_cast<size_t>(_columns)];
            }
        }
        int best = -1;
        int bestValues = 0;
        int bestOpen = 0;
        for (size_t i = 0; i < _cells.size(); ++i) {
            const int values = bitCount(_cells[i]);
            if (values < 2) {
                continue;
            }
            const int around = open[i / static_cast<size_t>(_columns)] +
                               open[static_cast<size_t>(_rows) + i % static_cast<size_t>(_columns)];
            if (best < 0 || values < bestValues || (values == bestValues && around < bestOpen)) {
                best = static_cast<int>(i);
                bestValues = values;
                bestOpen = around;
            }
        }
        return best;
    }

    // A node whose line logic is done: probes it (unless probing is off), records it when solved, or
    // opens a guess on it.
    void visit(std::vector<Frame>& stack, bool probing) {
        ++_nodes;
        int cell = -1;
        std::vector<Mask> order;
        if (probing) {
            const ProbeResult outcome = probe(cell, order);
            if (outcome == ProbeResult::Contradiction || outcome == ProbeResult::Stopped) {
                return;
            }
        }
        if (_open == 0) {
            recordSolution();
            return;
        }
        if (!probing) {
            cell = plainBranchCell();
            for (Mask rest = _cells[static_cast<size_t>(cell)]; rest; rest &= rest - 1) {
                order.push_back(rest & (~rest + 1));
            }
        }
        ++_guesses;
        stack.push_back({_trail.size(), cell, std::move(order), 0});
        _maxDepth = std::max(_maxDepth, static_cast<int>(stack.size()));
    }

    // Depth-first search from the current grid, whose line logic is done, until enough solutions are
    // known, time runs out, the search is complete, or (when lineBudget is positive) that many more
    // lines were solved; answers whether it was complete. Leaves the grid narrowed by what the root
    // learnt.
    bool searchFrom(bool probing, long lineBudget) {
        const long stopAt = _lineSolves + lineBudget;
        std::vector<Frame> stack;
        visit(stack, probing);
        if (stack.empty()) {
            _proven = !enough();
            return true;
        }
        const size_t rootMark = stack.front().mark;
        while (!stack.empty() && !enough()) {
            if (lineBudget > 0 && _lineSolves > stopAt) {
                break;
            }
            Frame& top = stack.back();
            undo(top.mark);
            if (top.next == top.values.size()) {
                stack.pop_back();
                continue;
            }
            const int cell = top.cell;
            narrow(cell, top.values[top.next++]);
            if (propagate()) {
                visit(stack, probing);
            }
        }
        if (stack.empty() && !enough()) {
            _proven = true;
        }
        undo(rootMark);
        return stack.empty();
    }

    void searchLearning() {
        std::vector<std::vector<int>> rowRuns;
        std::vector<std::vector<int>> columnRuns;
        for (size_t line = 0; line < _lines.size(); ++line) {
            std::vector<int>& counts = (static_cast<int>(line) < _rows ? rowRuns : columnRuns).emplace_back();
            for (const LineRun& run : _lines[line].runs) {
                counts.push_back(run.count);
            }
        }
        ConflictSearch search(_rows, _columns, rowRuns, columnRuns);
        ConflictSearch::Cells start(_cells.size());
        for (size_t i = 0; i < _cells.size(); ++i) {
            start[i] = static_cast<signed char>(undecided(_cells[i])          ? -1
                                                : _cells[i] == EMPTY_CELL_BIT ? 0
                                                                              : 1);
        }
        std::vector<ConflictSearch::Cells> known;
        for (const std::vector<Mask>& solution : _solutions) {
            ConflictSearch::Cells cells(solution.size());
            for (size_t i = 0; i < solution.size(); ++i) {
                cells[i] = static_cast<signed char>(solution[i] == EMPTY_CELL_BIT ? 0 : 1);
            }
            known.push_back(cells);
        }
        // The root's trials rank the cells as probing would (a cell whose values both decide much
        // comes first, its more decisive value first) until contradictions outweigh them.
        if (!_records.empty()) {
            std::vector<double> priority(_cells.size(), 0.0);
            ConflictSearch::Cells firstValues(_cells.size(), 0);
            double most = 0.0;
            for (size_t i = 0; i < _cells.size(); ++i) {
                const TrialRecord& empty = _records[i * _slots];
                const TrialRecord& painted = _records[i * _slots + 1];
                if (empty.time == 0 || painted.time == 0) {
                    continue;
                }
                priority[i] = std::log1p(static_cast<double>(empty.touched.size())) +
                              std::log1p(static_cast<double>(painted.touched.size()));
                most = std::max(most, priority[i]);
                const bool paintedDecidesMore = painted.touched.size() > empty.touched.size();
                firstValues[i] = static_cast<signed char>(paintedDecidesMore);
            }
            if (most > 0) {
                for (double& p : priority) {
                    p /= most;
                }
            }
            search.prefer(priority, firstValues);
        }
        const int wanted = (_firstOnly ? 1 : 2) - static_cast<int>(_solutions.size());
        const ConflictSearch::Outcome outcome = search.run(start, known, wanted, _hasDeadline, _deadline);
        for (const ConflictSearch::Cells& cells : search.solutions()) {
            std::vector<Mask> solution(cells.size());
            for (size_t i = 0; i < cells.size(); ++i) {
                solution[i] = cells[i] ? colourSlotBit(1) : EMPTY_CELL_BIT;
            }
            _solutions.push_back(solution);
        }
        _proven = outcome == ConflictSearch::Outcome::Complete;
        _timedOut = outcome == ConflictSearch::Outcome::TimedOut;
        _lineSolves += search.lineSolves();
        _guesses += search.decisions();
        _nodes += search.decisions();
        _maxDepth = std::max(_maxDepth, search.maxLevel());
    }

    // The learning search for colour puzzles and for lines too long for word-sized lines.
    void searchColourLearning() {
        std::vector<std::vector<LineRun>> rowRuns;
        std::vector<std::vector<LineRun>> columnRuns;
        for (size_t line = 0; line < _lines.size(); ++line) {
            (static_cast<int>(line) < _rows ? rowRuns : columnRuns).push_back(_lines[line].runs);
        }
        ColourConflictSearch search(_rows, _columns, static_cast<int>(_colours.size()), rowRuns, columnRuns);
        // The root's trials rank the cells as probing would (a cell whose values all decide much comes
        // first, its most decisive value first) until contradictions outweigh them.
        if (!_records.empty()) {
            std::vector<double> priority(_cells.size(), 0.0);
            std::vector<int> firstValues(_cells.size(), 0);
            double most = 0.0;
            for (size_t i = 0; i < _cells.size(); ++i) {
                if (!undecided(_cells[i])) {
                    continue;
                }
                double weight = 0.0;
                size_t decisive = 0;
                bool tried = true;
                for (Mask rest = _cells[i]; rest && tried; rest &= rest - 1) {
                    const int value = __builtin_ctzll(rest);
                    const TrialRecord& record = _records[i * _slots + static_cast<size_t>(value)];
                    tried = record.time > 0;
                    weight += std::log1p(static_cast<double>(record.touched.size()));
                    if (record.touched.size() >= decisive) {
                        decisive = record.touched.size();
                        firstValues[i] = value;
                    }
                }
                priority[i] = tried ? weight : 0.0;
                most = std::max(most, priority[i]);
            }
            if (most > 0) {
                for (double& p : priority) {
                    p /= most;
                }
            }
            search.prefer(priority, firstValues);
        }
        const int wanted = (_firstOnly ? 1 : 2) - static_cast<int>(_solutions.size());
        // The SAT search takes over only where its clauses stay within bounds.
        const bool handOver = satFits();
        search.setConflictBudget(handOver ? std::max(_learningBudget, 1L) : 0);
        const ColourConflictSearch::Outcome outcome =
            search.run(_cells, _solutions, wanted, _hasDeadline, _deadline);
        _solutions.insert(_solutions.end(), search.solutions().begin(), search.solutions().end());
        _proven = outcome == ColourConflictSearch::Outcome::Complete;
        _timedOut = outcome == ColourConflictSearch::Outcome::TimedOut;
        _lineSolves += search.lineSolves();
        _guesses += search.decisions();
        _nodes += search.decisions();
        _maxDepth = std::max(_maxDepth, search.maxLevel());
        if (outcome == ColourConflictSearch::Outcome::OutOfBudget) {
            searchSat();
        }
    }

    // The SAT search over this puzzle's lines.
    SatSearch satSearch() const {
        std::vector<std::vector<LineRun>> rowRuns;
        std::vector<std::vector<LineRun>> columnRuns;
        for (size_t line = 0; line < _lines.size(); ++line) {
            (static_cast<int>(line) < _rows ? rowRuns : columnRuns).push_back(_lines[line].runs);
        }
        return SatSearch(_rows, _columns, rowRuns, columnRuns);
    }

    // Whether the SAT search may take the grid as it stands.
    bool satFits() const { return _learningBudget >= 0 && satSearch().fits(_cells); }

    // The SAT search, from the grid as the root left it, with the solutions found so far ruled out. Its
    // conflicts count as guesses: each undid one.
    void searchSat() {
        SatSearch search = satSearch();
        const int wanted = (_firstOnly ? 1 : 2) - static_cast<int>(_solutions.size());
        const SatSearch::Outcome outcome = search.run(_cells, _solutions, wanted, _hasDeadline, _deadline);
        _solutions.insert(_solutions.end(), search.solutions().begin(), search.solutions().end());
        _proven = outcome == SatSearch::Outcome::Complete;
        _timedOut = outcome == SatSearch::Outcome::TimedOut;
        _guesses += std::max(search.conflicts(), 1L);
        _nodes += search.conflicts();
    }

    Matrix toMatrix(const std::vector<Mask>& cells) const {
        Matrix picture(MatrixSize{_rows, _columns});
        for (int r = 0; r < _rows; ++r) {
            for (int c = 0; c < _columns; ++c) {
                const Mask m =
                    cells[static_cast<size_t>(r) * static_cast<size_t>(_columns) + static_cast<size_t>(c)];
                picture[r][c] =
                    m == EMPTY_CELL_BIT ? 0 : _colours[static_cast<size_t>(__builtin_ctzll(m) - 1)];
            }
        }
        return picture;
    }

    const int _rows;
    const int _columns;
    const std::vector<int> _colours;
    const bool _firstOnly;
    // Contradictions the colour learning search may meet before the SAT search takes over; negative:
    // never (always so for black and white, and when the build has no SAT solver).
    const long _learningBudget;
    std::vector<GridLine> _lines;
    std::vector<int> _queue;
    std::vector<char> _inQueue;
    std::vector<Mask> _buffer;
    std::vector<Mask> _work;
    // Changes go on the trail once the search may take them back; the root's line logic is final.
    bool _trailing = false;
    LineSolver _lineSolver;
    BinaryLineCache _cache;
    std::vector<Mask> _cells;
    std::vector<std::pair<int, Mask>> _trail;
    long _open = 0;
    // What one trial changed, and per cell how many of a probe's surviving trials changed it and the
    // union of what they left.
    std::vector<std::pair<int, Mask>> _kept;
    // Trial records by cell and value (when the grid is small enough to keep them), and when each line
    // last changed on the clock that stamps them; the lines solved by the trial under way.
    size_t _slots = 0;
    std::vector<TrialRecord> _records;
    TrialRecord _scratch;
    std::vector<unsigned long> _lineTime;
    unsigned long _clock = 1;
    bool _recording = false;
    unsigned _recordStamp = 0;
    std::vector<unsigned> _lineSeen;
    std::vector<int> _recordLines;
    std::vector<unsigned> _seen;
    std::vector<int> _agree;
    std::vector<Mask> _union;
    unsigned _stamp = 0;
    std::vector<std::vector<Mask>> _solutions;
    // The search covered every possibility (the solutions known are all there are, up to two).
    bool _proven = false;
    bool _hasDeadline = false;
    bool _timedOut = false;
    Clock::time_point _deadline;
    unsigned _clockTicks = 0;
    long _lineSolves = 0;
    long _probes = 0;
    long _probeDeductions = 0;
    long _guesses = 0;
    long _nodes = 0;
    int _maxDepth = 0;
    long _guessesBeforeFullSearch = 0;
    long _probesBeforeFullSearch = 0;
};

// Both directions must paint the same number of cells of every colour.
bool coloursBalance(const PuzzleClues& clues) {
    std::map<int, long> balance;
    for (const LineClue& clue : clues.rowClues) {
        for (const InfoData& run : realRuns(clue)) {
            balance[run.value] += run.count;
        }
    }
    for (const LineClue& clue : clues.columnClues) {
        for (const InfoData& run : realRuns(clue)) {
            balance[run.value] -= run.count;
        }
    }
    return std::all_of(balance.begin(), balance.end(), [](const auto& entry) { return entry.second == 0; });
}

} // namespace

const char* difficultyName(SolveDifficulty difficulty) {
    switch (difficulty) {
    case SolveDifficulty::LineLogic:
        return "line logic";
    case SolveDifficulty::Probing:
        return "probing";
    case SolveDifficulty::Search:
        return "search";
    }
    return "unknown";
}

int difficultyRating(SolveDifficulty difficulty) {
    switch (difficulty) {
    case SolveDifficulty::LineLogic:
        return 1;
    case SolveDifficulty::Probing:
        return 2;
    case SolveDifficulty::Search:
        return 3;
    }
    return 1;
}

int FastSolverResult::solutionCount() const {
    switch (outcome) {
    case Outcome::NoSolution:
        return 0;
    case Outcome::Unique:
        return 1;
    case Outcome::Multiple:
        return 2;
    default:
        return -1;
    }
}

std::string FastSolverResult::solutionText() const {
    switch (outcome) {
    case Outcome::NoSolution:
        return "0";
    case Outcome::Unique:
        return "1";
    case Outcome::Multiple:
        return "2+";
    case Outcome::Found:
        return "1+";
    case Outcome::TimedOut:
        return "timeout";
    case Outcome::Invalid:
        return "invalid";
    }
    return "invalid";
}

FastSolver::FastSolver(PuzzleClues clues) : _clues(std::move(clues)) {}

FastSolverResult FastSolver::solve() const {
    const Clock::time_point started = Clock::now();
    FastSolverResult result;
    const std::string problem = _clues.formProblem();
    const std::string misfit = _clues.fitProblem();
    const std::vector<int> colours = _clues.colours();
    if (!problem.empty()) {
        result.message = problem;
    } else if (!misfit.empty()) {
        result.outcome = FastSolverResult::Outcome::NoSolution;
        result.message = misfit;
    } else if (static_cast<int>(colours.size()) > MAX_COLOURS) {
        result.message = std::to_string(colours.size()) + " colours, at most " + std::to_string(MAX_COLOURS);
    } else if (!coloursBalance(_clues)) {
        result.outcome = FastSolverResult::Outcome::NoSolution;
        result.message = "rows and columns paint different numbers of cells";
    } else {
        Search search(_clues, colours, _timeoutSeconds, _firstOnly, _learningBudget);
        search.run(result);
    }
    result.milliseconds = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
    return result;
}
