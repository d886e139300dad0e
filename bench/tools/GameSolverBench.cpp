// Line-logic solving time, 10 × 10 to 25 × 25: the enumerating method against the dynamic-programming
// one on shaped colour pictures (drawn-like, mostly solved by line logic) and on random ones (cells drawn
// independently, 2 to 4 colours), with the speed-up of each printed at the end; and single lines through
// the line solver. This file holds the main of the tools benchmarks program.
#include "tools/GameSolver.h"
#include "tools/LineSolver.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

enum class Kind { Shaped, Random };

struct Setting {
    Kind kind;
    std::vector<int> sizes;
    int pictures;
};

// Listing every arrangement of a random 25 × 25 picture takes about half a minute, so the random kind
// stops at 20 × 20.
const std::vector<Setting> SETTINGS = {{Kind::Shaped, {10, 15, 20, 25}, 8}, {Kind::Random, {10, 15, 20}, 3}};

const char* kindName(Kind kind) {
    return kind == Kind::Shaped ? "Shaped" : "Random";
}

const char* methodName(GameSolver::Method method) {
    return method == GameSolver::Method::Enumerate ? "Enumerate" : "LineDynamic";
}

// Overlapping rectangles and discs in 2 to 4 colours on an empty ground, like drawn puzzle pictures.
Matrix shapedPicture(std::mt19937& random, int size) {
    Matrix picture(MatrixSize{size, size});
    const int colours = std::uniform_int_distribution<int>(2, 4)(random);
    const int shapes = std::uniform_int_distribution<int>(3, 3 + size / 4)(random);
    std::uniform_int_distribution<int> position(0, size - 1);
    for (int s = 0; s < shapes; ++s) {
        const int value = std::uniform_int_distribution<int>(2, colours + 1)(random);
        const int r0 = position(random);
        const int c0 = position(random);
        const int extent = std::uniform_int_distribution<int>(2, std::max(2, size / 2))(random);
        const bool disc = std::uniform_int_distribution<int>(0, 1)(random) == 1;
        for (int r = 0; r < size; ++r)
            for (int c = 0; c < size; ++c) {
                const int dr = r - r0;
                const int dc = c - c0;
                const bool inside = disc ? dr * dr + dc * dc <= extent * extent / 2
                                         : std::abs(dr) <= extent / 2 && std::abs(dc) <= extent;
                if (inside)
                    picture[r][c] = value;
            }
    }
    return picture;
}

// Half the cells empty, the others in one of 2 to 4 colours.
Matrix randomPicture(std::mt19937& random, int size) {
    Matrix picture(MatrixSize{size, size});
    const int colours = std::uniform_int_distribution<int>(2, 4)(random);
    for (int r = 0; r < size; ++r)
        for (int c = 0; c < size; ++c)
            picture[r][c] = std::uniform_int_distribution<int>(0, 1)(random)
                                ? 0
                                : std::uniform_int_distribution<int>(2, colours + 1)(random);
    return picture;
}

std::vector<Matrix> picturesOf(Kind kind, int size, int count) {
    std::mt19937 random(20261223u + static_cast<unsigned>(size) * 7u + static_cast<unsigned>(kind));
    std::vector<Matrix> set;
    for (int i = 0; i < count; ++i)
        set.push_back(kind == Kind::Shaped ? shapedPicture(random, size) : randomPicture(random, size));
    return set;
}

std::string familyName(Kind kind, GameSolver::Method method) {
    return std::string("GameSolverSolve/") + kindName(kind) + "/" + methodName(method);
}

std::string benchmarkName(Kind kind, GameSolver::Method method, int size) {
    return familyName(kind, method) + "/" + std::to_string(size);
}

// The grid and passes each benchmark got for each of its pictures, to check that both methods agree.
struct Outcome {
    std::vector<Matrix> grids;
    std::vector<int> passes;
};
std::map<std::string, Outcome>& outcomes() {
    static std::map<std::string, Outcome> all;
    return all;
}

void solveAll(benchmark::State& state, const std::vector<Matrix>& set, GameSolver::Method method,
              const std::string& name) {
    Outcome outcome;
    for (auto _ : state) {
        outcome = {};
        for (const Matrix& picture : set) {
            GameSolver solver(method);
            outcome.grids.push_back(solver.solve(picture));
            outcome.passes.push_back(solver.iterations);
        }
    }
    outcomes()[name] = outcome;
    state.counters["pictures"] = static_cast<double>(set.size());
}

// One line solved by the dynamic-programming line solver: a line of `length` cells cut from a picture
// of runs of 1 to 2 × meanRun cells in `colours` colours (or empty), a third of its cells known.
void lineSolve(benchmark::State& state) {
    const int length = static_cast<int>(state.range(0));
    const int colours = static_cast<int>(state.range(1));
    const int meanRun = static_cast<int>(state.range(2));
    std::mt19937 random(5);
    std::vector<int> picture;
    while (static_cast<int>(picture.size()) < length) {
        const int run = std::uniform_int_distribution<int>(1, 2 * meanRun)(random);
        const int slot = std::uniform_int_distribution<int>(0, colours)(random);
        for (int k = 0; k < run && static_cast<int>(picture.size()) < length; ++k)
            picture.push_back(slot);
    }
    std::vector<LineRun> runs;
    for (int i = 0; i < length; ++i) {
        if (picture[i] == 0)
            continue;
        if (i > 0 && picture[i - 1] == picture[i])
            ++runs.back().count;
        else
            runs.push_back({1, picture[i]});
    }
    CellMask unknown = EMPTY_CELL_BIT;
    for (int s = 1; s <= colours; ++s)
        unknown |= colourSlotBit(s);
    std::vector<CellMask> cells(static_cast<std::size_t>(length), unknown);
    for (int i = 0; i < length; ++i)
        if (random() % 3 == 0)
            cells[i] = picture[i] == 0 ? EMPTY_CELL_BIT : colourSlotBit(picture[i]);
    LineSolver solver;
    std::vector<CellMask> work;
    for (auto _ : state) {
        work = cells;
        benchmark::DoNotOptimize(solver.solve(runs, work));
    }
    state.counters["runs"] = static_cast<double>(runs.size());
}
BENCHMARK(lineSolve)
    ->Name("LineSolver/length/colours/meanRun")
    ->Args({20, 3, 3})
    ->Args({30, 6, 3})
    ->Args({200, 16, 4})
    ->Args({200, 16, 10})
    ->Args({200, 2, 3});

// Prints as usual and keeps every run's real time per iteration, to compare the two methods.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        for (const Run& run : runs)
            if (run.run_type == Run::RT_Iteration)
                times[run.run_name.function_name + "/" + run.run_name.args] = run.GetAdjustedRealTime();
    }
    std::map<std::string, double> times;
};

} // namespace

int main(int argc, char** argv) {
    SolverMessages::setSink([](const std::string&) {});
    for (const Setting& setting : SETTINGS) {
        for (int size : setting.sizes) {
            const std::vector<Matrix> set = picturesOf(setting.kind, size, setting.pictures);
            for (GameSolver::Method method :
                 {GameSolver::Method::Enumerate, GameSolver::Method::LineDynamic}) {
                const std::string name = benchmarkName(setting.kind, method, size);
                auto* bench = benchmark::RegisterBenchmark(
                    familyName(setting.kind, method).c_str(),
                    [set, method, name](benchmark::State& state) { solveAll(state, set, method, name); });
                bench->Arg(size)->Unit(benchmark::kMillisecond);
                if (setting.kind == Kind::Random && method == GameSolver::Method::Enumerate)
                    bench->Iterations(1);
            }
        }
    }
    benchmark::Initialize(&argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);

    bool identical = true;
    bool header = false;
    for (const Setting& setting : SETTINGS) {
        for (int size : setting.sizes) {
            const std::string slowName = benchmarkName(setting.kind, GameSolver::Method::Enumerate, size);
            const std::string fastName = benchmarkName(setting.kind, GameSolver::Method::LineDynamic, size);
            const auto slow = reporter.times.find(slowName);
            const auto fast = reporter.times.find(fastName);
            if (slow == reporter.times.end() || fast == reporter.times.end() || fast->second <= 0)
                continue;
            if (!header) {
                std::printf(
                    "\nspeed-up of the dynamic-programming method (enumerating time / its time), per set "
                    "of pictures:\n");
                header = true;
            }
            const Outcome& a = outcomes()[slowName];
            const Outcome& b = outcomes()[fastName];
            const bool same = a.grids == b.grids && a.passes == b.passes;
            identical = identical && same;
            int completed = 0;
            for (const Matrix& grid : a.grids)
                completed += std::find(grid.cells().begin(), grid.cells().end(), 0) == grid.cells().end();
            std::printf("  %-6s %2d x %-2d  %d pictures (%d solved by line logic)  %11.3f ms  %8.3f ms  "
                        "%9.1f x  %s\n",
                        kindName(setting.kind), size, size, setting.pictures, completed, slow->second,
                        fast->second, slow->second / fast->second, same ? "identical" : "DIFFERENT");
        }
    }
    benchmark::Shutdown();
    if (!identical) {
        std::fprintf(stderr, "the two methods gave different grids or passes\n");
        return 1;
    }
    return 0;
}
