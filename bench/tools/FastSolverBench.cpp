// Timings of the fast complete solver: the shipped puzzles, random 30 × 30 colour pictures (cells
// drawn one by one, and pictures of coloured areas), and huge line-solvable colour pictures. Each set reports
// median, 99th percentile and maximum milliseconds, and fails when an answer is not proven (a timeout, or a
// picture that does not match its clues). The program's main is shared with the other tools benchmarks; run
// these with
// --benchmark_filter=FastSolver.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <random>

#include "tools/FastSolver.h"
#include "tools/import/PackReader.h"

namespace {

using Outcome = FastSolverResult::Outcome;

// Cells empty with the given chance, else one of `colours` painted values.
Matrix randomPicture(std::mt19937& random, int rows, int columns, int colours, int emptyPercent) {
    Matrix picture(MatrixSize{rows, columns});
    std::uniform_int_distribution<int> percent(0, 99);
    std::uniform_int_distribution<int> colour(2, colours + 1);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            picture[r][c] = percent(random) < emptyPercent ? 0 : colour(random);
        }
    }
    return picture;
}

// Overlapping coloured rectangles on an empty ground: a picture with areas, as drawings have.
Matrix blockPicture(std::mt19937& random, int side, int colours, int blocks) {
    Matrix picture(MatrixSize{side, side});
    std::uniform_int_distribution<int> position(0, side - 1);
    std::uniform_int_distribution<int> extent(1, side / 5);
    std::uniform_int_distribution<int> colour(2, colours + 1);
    for (int b = 0; b < blocks; ++b) {
        const int top = position(random);
        const int left = position(random);
        const int height = extent(random);
        const int width = extent(random);
        const int value = colour(random);
        for (int r = top; r < std::min(side, top + height); ++r) {
            for (int c = left; c < std::min(side, left + width); ++c) {
                picture[r][c] = value;
            }
        }
    }
    return picture;
}

// Whether the answer is proven: unique and equal to the picture, or two distinct pictures that both
// have the clues. Pictures always have a solution, so "none" and timeouts are failures.
bool proven(const PuzzleClues& clues, const Matrix& picture, const FastSolverResult& result) {
    if (result.outcome == Outcome::Unique) {
        return result.solution == picture;
    }
    if (result.outcome == Outcome::Multiple) {
        return clues.matches(result.solution) && clues.matches(result.secondSolution) &&
               result.solution != result.secondSolution;
    }
    return false;
}

void solveAll(benchmark::State& state, const std::vector<Matrix>& pictures) {
    if (pictures.empty()) {
        state.SkipWithError("no puzzles to solve");
        return;
    }
    std::vector<PuzzleClues> clues;
    for (const Matrix& picture : pictures) {
        clues.push_back(PuzzleClues::fromMatrix(picture));
    }
    std::vector<double> times;
    long unique = 0;
    long several = 0;
    long unproven = 0;
    for (auto _ : state) {
        times.clear();
        unique = several = unproven = 0;
        for (size_t i = 0; i < pictures.size(); ++i) {
            FastSolver solver(clues[i]);
            solver.setTimeout(5.0);
            const FastSolverResult result = solver.solve();
            times.push_back(result.milliseconds);
            unique += result.outcome == Outcome::Unique;
            several += result.outcome == Outcome::Multiple;
            unproven += !proven(clues[i], pictures[i], result);
        }
    }
    std::sort(times.begin(), times.end());
    auto at = [&](double fraction) {
        return times[std::min(times.size() - 1,
                              static_cast<size_t>(fraction * static_cast<double>(times.size())))];
    };
    state.counters["puzzles"] = static_cast<double>(times.size());
    state.counters["median_ms"] = at(0.5);
    state.counters["p99_ms"] = at(0.99);
    state.counters["max_ms"] = times.back();
    state.counters["unique"] = static_cast<double>(unique);
    state.counters["several"] = static_cast<double>(several);
    state.counters["unproven"] = static_cast<double>(unproven);
    if (unproven > 0) {
        state.SkipWithError("some answers are not proven");
    }
}

std::string shippedPacksPath() {
    if (const char* path = std::getenv("TAVLIN_PACKS")) {
        return path;
    }
    return std::string(TAVLIN_BINARY_DIR) + "/Resources";
}

void BM_FastSolverShippedPuzzles(benchmark::State& state) {
    std::vector<PuzzlePack> packs;
    std::string error;
    const std::string path = shippedPacksPath();
    if (!std::filesystem::exists(path) || !PackReader::readPacks(path, packs, error)) {
        state.SkipWithError(("no shipped packs at " + path + " (set TAVLIN_PACKS): " + error).c_str());
        return;
    }
    std::vector<Matrix> pictures;
    for (const PuzzlePack& pack : packs) {
        for (const LevelParameters& puzzle : pack.puzzles) {
            pictures.push_back(puzzle.data);
        }
    }
    solveAll(state, pictures);
}
BENCHMARK(BM_FastSolverShippedPuzzles)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_FastSolverRandom30x30(benchmark::State& state) {
    std::mt19937 random(30301);
    std::vector<Matrix> pictures;
    for (int i = 0; i < 1000; ++i) {
        const int colours = 2 + i % 5;
        pictures.push_back(randomPicture(random, 30, 30, colours, 40));
    }
    solveAll(state, pictures);
}
BENCHMARK(BM_FastSolverRandom30x30)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_FastSolverBlocks30x30(benchmark::State& state) {
    std::mt19937 random(30302);
    std::vector<Matrix> pictures;
    for (int i = 0; i < 1000; ++i) {
        pictures.push_back(blockPicture(random, 30, 2 + i % 5, 25));
    }
    solveAll(state, pictures);
}
BENCHMARK(BM_FastSolverBlocks30x30)->Unit(benchmark::kMillisecond)->Iterations(1);

// A 200 × 200 picture of coloured areas in 16 colours that line logic alone solves; the argument is
// the number of rectangles drawn.
void BM_FastSolverHugeLineSolvable(benchmark::State& state) {
    std::mt19937 random(200200);
    const Matrix picture = blockPicture(random, 200, 16, static_cast<int>(state.range(0)));
    const PuzzleClues clues = PuzzleClues::fromMatrix(picture);
    FastSolverResult result;
    for (auto _ : state) {
        result = FastSolver(clues).solve();
        benchmark::DoNotOptimize(result.lineSolves);
    }
    state.counters["line_solves"] = static_cast<double>(result.lineSolves);
    state.counters["solve_ms"] = result.milliseconds;
    if (!result.lineSolvable || result.solution != picture) {
        state.SkipWithError("the picture is not solved by line logic alone");
    }
}
BENCHMARK(BM_FastSolverHugeLineSolvable)->Arg(100)->Arg(400)->Arg(1000)->Unit(benchmark::kMillisecond);

} // namespace
