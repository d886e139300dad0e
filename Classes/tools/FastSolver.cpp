// A complete colour-nonogram solver: every cell holds the set of values it may still take; line
// logic narrows the sets line by line from a queue of changed lines, probing tries each value of an
// undecided cell and keeps what all surviving trials agree on, and a depth-first search guesses on the
// most constrained cell when both stall. The search stops at the second solution.
#include "tools/FastSolver.h"

#include <algorithm>
#include <chrono>
#include <map>

#include "tools/LineSolver.h"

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

// Every open guess keeps a copy of the grid; the search gives up rather than hold more cells than
// this (512 MiB of value sets).
constexpr size_t MAX_SEARCH_CELLS = size_t(64) << 20;

class Search {
public:
    Search(const PuzzleClues& clues, const std::vector<int>& colours, double timeoutSeconds)
        : _rows(clues.rows), _columns(clues.columns), _colours(colours) {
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
        _buffer.resize(std::max(_rows, _columns));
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
        std::vector<Mask> root(static_cast<size_t>(_rows) * _columns, all);
        for (size_t line = 0; line < _lines.size(); ++line) {
            enqueue(static_cast<int>(line));
        }
        bool consistent = propagate(root);
        if (!_timedOut && consistent && solved(root)) {
            result.lineSolvable = true;
            recordSolution(root);
        } else if (!_timedOut && consistent) {
            // Puzzles with several solutions usually show two after a few plain guesses, which costs
            // far less than probing; the solutions found are real, so the full search keeps them.
            searchFrom(root, false, QUICK_SEARCH_LINES_PER_LINE * static_cast<long>(_lines.size()));
            if (!enough()) {
                _guessesBeforeFullSearch = _guesses;
                _probesBeforeFullSearch = _probes;
                searchFrom(std::move(root), true, 0);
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
        } else if (_timedOut) {
            result.outcome = FastSolverResult::Outcome::TimedOut;
            result.message = "time limit reached";
        } else if (_outOfMemory) {
            result.outcome = FastSolverResult::Outcome::GaveUp;
            result.message = "the search needs more memory than it may take";
        } else if (_solutions.size() == 1) {
            result.outcome = FastSolverResult::Outcome::Unique;
            result.solution = toMatrix(_solutions[0]);
        } else {
            result.outcome = FastSolverResult::Outcome::NoSolution;
        }
    }

private:
    struct Frame {
        std::vector<Mask> cells;
        int cell;
        Mask remaining;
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
        if (!_inQueue[line]) {
            _inQueue[line] = 1;
            _queue.push_back(line);
        }
    }

    void enqueueCell(int cell) {
        enqueue(cell / _columns);
        enqueue(_rows + cell % _columns);
    }

    void clearQueue() {
        for (int line : _queue) {
            _inQueue[line] = 0;
        }
        _queue.clear();
    }

    bool outOfTime() {
        if (_hasDeadline && !_timedOut && (++_clockTicks & 63) == 0 && Clock::now() > _deadline) {
            _timedOut = true;
        }
        return _timedOut;
    }

    // Runs line logic until no queued line is left; false on a contradiction or when out of time.
    bool propagate(std::vector<Mask>& cells) {
        size_t head = 0;
        while (head < _queue.size()) {
            if (outOfTime()) {
                break;
            }
            const int line = _queue[head++];
            _inQueue[line] = 0;
            const GridLine& gridLine = _lines[line];
            Mask* first = cells.data() + gridLine.start;
            Mask* before = _buffer.data();
            for (int i = 0; i < gridLine.length; ++i) {
                before[i] = first[i * gridLine.stride];
            }
            ++_lineSolves;
            const LineStatus status = _lineSolver.solve(gridLine.runs.data(), static_cast<int>(gridLine.runs.size()),
                                                        first, gridLine.length, gridLine.stride);
            if (status == LineStatus::Contradiction) {
                for (size_t rest = head; rest < _queue.size(); ++rest) {
                    _inQueue[_queue[rest]] = 0;
                }
                _queue.clear();
                return false;
            }
            if (status == LineStatus::Changed) {
                const bool isRow = line < _rows;
                for (int i = 0; i < gridLine.length; ++i) {
                    if (first[i * gridLine.stride] != before[i]) {
                        enqueue(isRow ? _rows + i : i);
                    }
                }
            }
            if (head > 4096 && head * 2 > _queue.size()) {
                _queue.erase(_queue.begin(), _queue.begin() + static_cast<long>(head));
                head = 0;
            }
        }
        if (_timedOut) {
            clearQueue();
            return false;
        }
        _queue.clear();
        return true;
    }

    static bool solved(const std::vector<Mask>& cells) {
        for (Mask m : cells) {
            if (m & (m - 1)) {
                return false;
            }
        }
        return true;
    }

    // Keeps a picture that line logic reached with every cell decided: it is a solution.
    void recordSolution(const std::vector<Mask>& cells) {
        if (std::find(_solutions.begin(), _solutions.end(), cells) == _solutions.end()) {
            _solutions.push_back(cells);
        }
    }

    bool enough() const { return _solutions.size() >= 2 || _timedOut || _outOfMemory; }

    // For every undecided cell of the focus lines (all lines when there is no focus), tries each of
    // its values with line logic and keeps only what the trials that survive allow. Passes repeat on
    // the lines that the previous pass narrowed until one learns nothing; probing any set of cells is
    // sound, so leaving out the lines nothing happened to only saves time. A trial that decides every
    // cell is a solution and is recorded. False on a contradiction, or when two solutions are known or
    // time ran out.
    bool probe(std::vector<Mask>& cells, const std::vector<char>* focus) {
        const size_t count = cells.size();
        std::vector<char> current = focus ? *focus : std::vector<char>(_lines.size(), 1);
        std::vector<char> next(_lines.size(), 0);
        std::vector<Mask> trial;
        std::vector<Mask> allowed;
        bool learnt = true;
        while (learnt) {
            learnt = false;
            for (size_t p = 0; p < count; ++p) {
                const Mask values = cells[p];
                if (!(values & (values - 1)) || (!current[p / _columns] && !current[_rows + p % _columns])) {
                    continue;
                }
                allowed.assign(count, 0);
                bool anySurvives = false;
                for (Mask rest = values; rest; rest &= rest - 1) {
                    trial = cells;
                    trial[p] = rest & (~rest + 1);
                    enqueueCell(static_cast<int>(p));
                    ++_probes;
                    if (propagate(trial)) {
                        anySurvives = true;
                        for (size_t i = 0; i < count; ++i) {
                            allowed[i] |= trial[i];
                        }
                        if (solved(trial)) {
                            recordSolution(trial);
                        }
                    }
                    if (enough()) {
                        return false;
                    }
                }
                if (!anySurvives) {
                    return false;
                }
                for (size_t i = 0; i < count; ++i) {
                    const Mask narrowed = cells[i] & allowed[i];
                    if (narrowed != cells[i]) {
                        cells[i] = narrowed;
                        ++_probeDeductions;
                        enqueueCell(static_cast<int>(i));
                        learnt = true;
                        next[i / _columns] = 1;
                        next[_rows + i % _columns] = 1;
                    }
                }
                if (!propagate(cells)) {
                    return false;
                }
                if (learnt && solved(cells)) {
                    return true;
                }
            }
            current.swap(next);
            std::fill(next.begin(), next.end(), 0);
        }
        return true;
    }

    // The undecided cell with the fewest values; among those, the one whose row and column have the
    // fewest undecided cells.
    int branchCell(const std::vector<Mask>& cells) const {
        std::vector<int> open(_lines.size(), 0);
        for (size_t i = 0; i < cells.size(); ++i) {
            if (cells[i] & (cells[i] - 1)) {
                ++open[i / _columns];
                ++open[_rows + i % _columns];
            }
        }
        int best = -1;
        int bestValues = 0;
        int bestOpen = 0;
        for (size_t i = 0; i < cells.size(); ++i) {
            const int values = bitCount(cells[i]);
            if (values < 2) {
                continue;
            }
            const int around = open[i / _columns] + open[_rows + i % _columns];
            if (best < 0 || values < bestValues || (values == bestValues && around < bestOpen)) {
                best = static_cast<int>(i);
                bestValues = values;
                bestOpen = around;
            }
        }
        return best;
    }

    // Probes a node whose line logic is done (unless probing is off), records it when solved, or opens
    // a guess on it. Below the root only the lines the last guess changed are probed: elsewhere probing
    // learnt all it could at the parent already, bar what the change lets it learn through those lines.
    void visit(std::vector<Mask> cells, std::vector<Frame>& stack, const std::vector<char>* focus,
               bool probing) {
        ++_nodes;
        if (probing && !probe(cells, focus)) {
            return;
        }
        if (solved(cells)) {
            recordSolution(cells);
            return;
        }
        if ((stack.size() + 1) * cells.size() > MAX_SEARCH_CELLS) {
            _outOfMemory = true;
            return;
        }
        const int cell = branchCell(cells);
        ++_guesses;
        const Mask values = cells[cell];
        stack.push_back({std::move(cells), cell, values});
        _maxDepth = std::max(_maxDepth, static_cast<int>(stack.size()));
    }

    // Depth-first search from a node whose line logic is done, until two solutions are known, time
    // runs out, the search is complete, or (when lineBudget is positive) that many more lines were
    // solved; answers whether the search was complete.
    bool searchFrom(std::vector<Mask> root, bool probing, long lineBudget) {
        const long stopAt = _lineSolves + lineBudget;
        std::vector<Frame> stack;
        visit(std::move(root), stack, nullptr, probing);
        std::vector<char> focus(_lines.size());
        while (!stack.empty() && !enough()) {
            if (lineBudget > 0 && _lineSolves > stopAt) {
                return false;
            }
            Frame& top = stack.back();
            const Mask value = top.remaining & (~top.remaining + 1);
            top.remaining &= ~value;
            const int cell = top.cell;
            std::vector<Mask> child = top.cells;
            child[cell] = value;
            enqueueCell(cell);
            const bool consistent = propagate(child);
            if (consistent && probing) {
                std::fill(focus.begin(), focus.end(), 0);
                for (size_t i = 0; i < child.size(); ++i) {
                    if (child[i] != top.cells[i]) {
                        focus[i / _columns] = 1;
                        focus[_rows + i % _columns] = 1;
                    }
                }
            }
            if (top.remaining == 0) {
                stack.pop_back();
            }
            if (consistent) {
                visit(std::move(child), stack, &focus, probing);
            }
        }
        return !_timedOut && !_outOfMemory;
    }

    Matrix toMatrix(const std::vector<Mask>& cells) const {
        Matrix picture(MatrixSize{_rows, _columns});
        for (int r = 0; r < _rows; ++r) {
            for (int c = 0; c < _columns; ++c) {
                const Mask m = cells[static_cast<size_t>(r) * _columns + c];
                picture[r][c] = m == EMPTY_CELL_BIT ? 0 : _colours[__builtin_ctzll(m) - 1];
            }
        }
        return picture;
    }

    const int _rows;
    const int _columns;
    const std::vector<int> _colours;
    std::vector<GridLine> _lines;
    std::vector<int> _queue;
    std::vector<char> _inQueue;
    std::vector<Mask> _buffer;
    LineSolver _lineSolver;
    std::vector<std::vector<Mask>> _solutions;
    bool _hasDeadline = false;
    bool _timedOut = false;
    bool _outOfMemory = false;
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
    case Outcome::TimedOut:
        return "timeout";
    case Outcome::GaveUp:
        return "gave up";
    case Outcome::Invalid:
        return "invalid";
    }
    return "invalid";
}

FastSolver::FastSolver(PuzzleClues clues) : _clues(std::move(clues)) {}

FastSolverResult FastSolver::solve() const {
    const Clock::time_point started = Clock::now();
    FastSolverResult result;
    const std::string problem = _clues.problem();
    const std::vector<int> colours = _clues.colours();
    if (!problem.empty()) {
        result.message = problem;
    } else if (static_cast<int>(colours.size()) > MAX_COLOURS) {
        result.message = std::to_string(colours.size()) + " colours, at most " + std::to_string(MAX_COLOURS);
    } else if (!coloursBalance(_clues)) {
        result.outcome = FastSolverResult::Outcome::NoSolution;
        result.message = "rows and columns paint different numbers of cells";
    } else {
        Search search(_clues, colours, _timeoutSeconds);
        search.run(result);
    }
    result.milliseconds = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
    return result;
}
