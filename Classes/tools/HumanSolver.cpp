// HumanSolver: line logic sweep by sweep over the board; when it stalls, a round of trials assumes the
// values of the open cells one cell at a time, follows the lines, and strikes the values of the first
// cell whose assumptions lead to a contradiction. A trial of depth 2 runs such rounds inside its
// assumption.
#include "tools/HumanSolver.h"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>

#include "tools/LineSolver.h"

namespace {

using Clock = std::chrono::steady_clock;
using Grid = std::vector<CellMask>;

bool decided(CellMask m) {
    return (m & (m - 1)) == 0;
}

int countDecided(const Grid& grid) {
    return static_cast<int>(std::count_if(grid.begin(), grid.end(), decided));
}

struct BoardLine {
    std::vector<LineRun> runs;
    int start;
    int stride;
    int length;
};

class Board {
public:
    Board(const PuzzleClues& clues, const std::vector<int>& colours, double timeoutSeconds)
        : _rows(clues.rows), _columns(clues.columns) {
        std::map<int, int> slotOf;
        for (size_t i = 0; i < colours.size(); ++i) {
            slotOf[colours[i]] = static_cast<int>(i) + 1;
        }
        auto makeLine = [&slotOf](const LineClue& clue, int start, int stride, int length) {
            BoardLine line{{}, start, stride, length};
            for (const InfoData& run : realRuns(clue)) {
                line.runs.push_back({run.count, slotOf.at(run.value)});
            }
            return line;
        };
        for (int r = 0; r < _rows; ++r) {
            _lines.push_back(makeLine(clues.rowClues[static_cast<size_t>(r)], r * _columns, 1, _columns));
        }
        for (int c = 0; c < _columns; ++c) {
            _lines.push_back(makeLine(clues.columnClues[static_cast<size_t>(c)], c, _columns, _rows));
        }
        if (timeoutSeconds > 0) {
            _hasDeadline = true;
            _deadline = Clock::now() + std::chrono::duration_cast<Clock::duration>(
                                           std::chrono::duration<double>(timeoutSeconds));
        }
    }

    size_t lineCount() const { return _lines.size(); }
    bool timedOut() const { return _timedOut; }
    long trials() const { return _trials; }

    // Line logic until nothing changes, solving the lines marked dirty; false on a contradiction.
    bool propagate(Grid& grid, std::vector<char>& dirty) {
        for (;;) {
            bool solvedAny = false;
            for (size_t l = 0; l < _lines.size(); ++l) {
                if (!dirty[l]) {
                    continue;
                }
                dirty[l] = 0;
                solvedAny = true;
                const BoardLine& line = _lines[l];
                const LineStatus status = _solver.solve(line.runs.data(), static_cast<int>(line.runs.size()),
                                                        grid.data() + line.start, line.length, line.stride);
                if (status == LineStatus::Contradiction) {
                    return false;
                }
                if (status == LineStatus::Changed) {
                    for (const LineSolver::NarrowedCell& cell : _solver.narrowed()) {
                        markCell(dirty, line.start + cell.index * line.stride);
                    }
                    dirty[l] = 0;
                }
            }
            if (!solvedAny) {
                return true;
            }
        }
    }

    // The same as a person works: in one sweep every marked line is read from the board as it stood
    // when the sweep began, so what a sweep finds is used from the next one on. Counts in `sweeps` the
    // sweeps that decided something.
    bool propagateBySweeps(Grid& grid, std::vector<char>& dirty, int& sweeps) {
        Grid start;
        std::vector<char> next(dirty.size(), 0);
        std::vector<CellMask> cells;
        for (;;) {
            start = grid;
            bool changed = false;
            std::fill(next.begin(), next.end(), 0);
            for (size_t l = 0; l < _lines.size(); ++l) {
                if (!dirty[l]) {
                    continue;
                }
                const BoardLine& line = _lines[l];
                cells.resize(static_cast<size_t>(line.length));
                for (int k = 0; k < line.length; ++k) {
                    const int at = line.start + k * line.stride;
                    cells[static_cast<size_t>(k)] = start[static_cast<size_t>(at)];
                }
                const LineStatus status = _solver.solve(line.runs, cells);
                if (status == LineStatus::Contradiction) {
                    return false;
                }
                if (status == LineStatus::Changed) {
                    for (const LineSolver::NarrowedCell& cell : _solver.narrowed()) {
                        const int index = line.start + cell.index * line.stride;
                        CellMask& mask = grid[static_cast<size_t>(index)];
                        mask &= cells[static_cast<size_t>(cell.index)];
                        if (mask == 0) {
                            return false;
                        }
                        markCell(next, index);
                    }
                    changed = true;
                }
            }
            if (!changed) {
                return true;
            }
            ++sweeps;
            dirty.swap(next);
        }
    }

    void markCell(std::vector<char>& dirty, int index) const {
        dirty[static_cast<size_t>(index / _columns)] = 1;
        const int column = _rows + index % _columns;
        dirty[static_cast<size_t>(column)] = 1;
    }

    // One round of trials of the given depth on `grid`: the open cells are tried in turn, each value of
    // a cell assumed and followed, until a cell has values whose assumption fails; those are struck
    // and the round ends. Returns false when the cell loses every value (the grid is contradictory);
    // `struck` tells whether anything was struck.
    bool trialRound(Grid& grid, std::vector<char>& dirty, int depth, bool& struck) {
        struck = false;
        for (size_t i = 0; i < grid.size(); ++i) {
            if (decided(grid[i])) {
                continue;
            }
            for (CellMask rest = grid[i]; rest; rest &= rest - 1) {
                const CellMask value = rest & (~rest + 1);
                if (outOfTime()) {
                    return true;
                }
                if (fails(grid, static_cast<int>(i), value, depth)) {
                    grid[i] &= ~value;
                    struck = true;
                    markCell(dirty, static_cast<int>(i));
                    if (grid[i] == 0) {
                        return false;
                    }
                }
            }
            if (struck) {
                return true;
            }
        }
        return true;
    }

private:
    bool outOfTime() {
        if (_hasDeadline && (++_clockTick & 63) == 0 && Clock::now() > _deadline) {
            _timedOut = true;
        }
        return _timedOut;
    }

    // Whether assuming `value` in cell `index` leads to a contradiction by line logic, and at depth 2
    // by line logic with rounds of depth-1 trials inside the assumption.
    bool fails(const Grid& grid, int index, CellMask value, int depth) {
        ++_trials;
        Grid trial = grid;
        trial[static_cast<size_t>(index)] = value;
        std::vector<char> dirty(_lines.size(), 0);
        markCell(dirty, index);
        if (!propagate(trial, dirty)) {
            return true;
        }
        if (depth < 2) {
            return false;
        }
        for (;;) {
            bool struck = false;
            if (!trialRound(trial, dirty, 1, struck)) {
                return true;
            }
            if (!struck || _timedOut) {
                return false;
            }
            if (!propagate(trial, dirty)) {
                return true;
            }
        }
    }

    int _rows;
    int _columns;
    std::vector<BoardLine> _lines;
    LineSolver _solver;
    long _trials = 0;
    bool _hasDeadline = false;
    bool _timedOut = false;
    unsigned _clockTick = 0;
    Clock::time_point _deadline;
};

} // namespace

const char* HumanGrade::gradeName() const {
    switch (grade) {
    case kLineLogic:
        return "line logic";
    case kLongLineLogic:
        return "long line logic";
    case kOneTrialRound:
        return "1 trial round";
    case kTwoTrialRounds:
        return "2 trial rounds";
    case kGuessing:
        return "guessing";
    default:
        return "unfair";
    }
}

std::string HumanGrade::summary() const {
    char text[200];
    std::snprintf(text, sizeof text,
                  "grade %d (%s): %d sweeps, %d trial rounds of depth %d, cells %d by lines, %d by trials%s",
                  grade, gradeName(), lineSweeps, trialRounds, trialDepth, lineCells, trialCells,
                  openCells ? (", " + std::to_string(openCells) + " open").c_str() : "");
    return text;
}

HumanSolver::HumanSolver(PuzzleClues clues) : _clues(std::move(clues)) {}

HumanGrade HumanSolver::grade() const {
    HumanGrade result;
    result.message = _clues.formProblem();
    const std::vector<int> colours = _clues.colours();
    if (result.message.empty() && static_cast<int>(colours.size()) > MAX_COLOUR_SLOT) {
        result.message = "more colours than the line solver takes";
    }
    if (!result.message.empty()) {
        return result;
    }
    if (!_clues.fitProblem().empty()) {
        result.outcome = HumanGrade::Outcome::NoSolution;
        result.message = _clues.fitProblem();
        return result;
    }
    Board board(_clues, colours, _timeoutSeconds);
    CellMask all = EMPTY_CELL_BIT;
    for (size_t i = 0; i < colours.size(); ++i) {
        all |= colourSlotBit(static_cast<int>(i) + 1);
    }
    Grid grid(static_cast<size_t>(_clues.rows) * static_cast<size_t>(_clues.columns), all);
    std::vector<char> dirty(board.lineCount(), 1);
    bool consistent = true;
    for (;;) {
        consistent = board.propagateBySweeps(grid, dirty, result.lineSweeps);
        if (!consistent || countDecided(grid) == static_cast<int>(grid.size())) {
            break;
        }
        bool struck = false;
        const int beforeTrials = countDecided(grid);
        for (int depth = 1; depth <= _maxTrialDepth && !struck && consistent && !board.timedOut(); ++depth) {
            consistent = board.trialRound(grid, dirty, depth, struck);
            if (struck) {
                result.trialDepth = std::max(result.trialDepth, depth);
            }
        }
        if (!struck || !consistent || board.timedOut()) {
            break;
        }
        ++result.trialRounds;
        result.trialCells += countDecided(grid) - beforeTrials;
    }
    result.trials = board.trials();
    result.openCells = static_cast<int>(grid.size()) - countDecided(grid);
    result.lineCells = countDecided(grid) - result.trialCells;
    if (!consistent) {
        result.outcome = HumanGrade::Outcome::NoSolution;
        return result;
    }
    if (board.timedOut()) {
        result.outcome = HumanGrade::Outcome::TimedOut;
        return result;
    }
    if (result.openCells > 0) {
        result.outcome = HumanGrade::Outcome::Stuck;
        return result;
    }
    result.outcome = HumanGrade::Outcome::Solved;
    MatrixRows rows(static_cast<size_t>(_clues.rows), MatrixRow(static_cast<size_t>(_clues.columns), 0));
    for (size_t i = 0; i < grid.size(); ++i) {
        const int slot = __builtin_ctzll(grid[i]);
        rows[i / static_cast<size_t>(_clues.columns)][i % static_cast<size_t>(_clues.columns)] =
            slot == 0 ? 0 : colours[static_cast<size_t>(slot - 1)];
    }
    result.solution = Matrix(rows);
    if (result.trialDepth >= 2 || result.trialRounds > 2) {
        result.grade = HumanGrade::kGuessing;
    } else if (result.trialRounds == 2) {
        result.grade = HumanGrade::kTwoTrialRounds;
    } else if (result.trialRounds == 1) {
        result.grade = HumanGrade::kOneTrialRound;
    } else if (result.lineSweeps > HumanGrade::kShortSweeps) {
        result.grade = HumanGrade::kLongLineLogic;
    } else {
        result.grade = HumanGrade::kLineLogic;
    }
    return result;
}

HumanGrade HumanSolver::gradePicture(const Matrix& picture, double timeoutSeconds) {
    HumanSolver solver(PuzzleClues::fromMatrix(picture));
    solver.setTimeout(timeoutSeconds);
    return solver.grade();
}
