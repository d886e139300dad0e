// Time of the exhaustive puzzle measurement on the shipped puzzles (or, when no packs are built, on a
// seeded set of generated pictures), with each puzzle's figures printed for the record. Run with
// --benchmark_filter=Measurements; the shipped packs are read from $TAVLIN_PACKS or the build's
// Resources folder.
#include "tools/GameSolver.h"
#include "tools/PuzzleMeasurements.h"
#include "tools/import/PackReader.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <random>
#include <string>
#include <vector>

namespace {

std::string shippedPacksPath() {
    if (const char* path = std::getenv("TAVLIN_PACKS"))
        return path;
    return std::string(TAVLIN_BINARY_DIR) + "/Resources";
}

bool readShippedPuzzles(std::vector<LevelParameters>& puzzles, std::string& source) {
    std::vector<PuzzlePack> packs;
    std::string error;
    source = shippedPacksPath();
    if (!std::filesystem::exists(source) || !PackReader::readPacks(source, packs, error))
        return false;
    for (const PuzzlePack& pack : packs)
        puzzles.insert(puzzles.end(), pack.puzzles.begin(), pack.puzzles.end());
    return !puzzles.empty();
}

// Drawn-like pictures (rectangles and discs in 2 to 4 colours) of 10 × 10 to 20 × 20, and small
// random ones that line logic leaves open, so that the search runs too.
std::vector<LevelParameters> generatedPuzzles() {
    std::mt19937 random(112233);
    std::vector<LevelParameters> puzzles;
    const auto add = [&](Matrix picture, const std::string& name) {
        LevelParameters puzzle;
        puzzle.data = std::move(picture);
        puzzle.name = name;
        puzzle.puzzleIdentifier = static_cast<int>(puzzles.size()) + 1;
        puzzles.push_back(puzzle);
    };
    for (int size : {10, 15, 20}) {
        for (int i = 0; i < 4; ++i) {
            Matrix picture(MatrixSize{size, size});
            const int colours = std::uniform_int_distribution<int>(2, 4)(random);
            for (int s = 0; s < 3 + size / 4; ++s) {
                const int value = std::uniform_int_distribution<int>(2, colours + 1)(random);
                const int r0 = std::uniform_int_distribution<int>(0, size - 1)(random);
                const int c0 = std::uniform_int_distribution<int>(0, size - 1)(random);
                const int extent = std::uniform_int_distribution<int>(2, size / 2)(random);
                const bool disc = std::uniform_int_distribution<int>(0, 1)(random) == 1;
                for (int r = 0; r < size; ++r)
                    for (int c = 0; c < size; ++c) {
                        const int dr = r - r0;
                        const int dc = c - c0;
                        if (disc ? dr * dr + dc * dc <= extent * extent / 2
                                 : std::abs(dr) <= extent / 2 && std::abs(dc) <= extent)
                            picture[r][c] = value;
                    }
            }
            add(picture, "shaped " + std::to_string(size) + "-" + std::to_string(i));
        }
    }
    for (int i = 0; i < 6; ++i) {
        Matrix picture(MatrixSize{6, 6});
        for (int r = 0; r < 6; ++r)
            for (int c = 0; c < 6; ++c)
                picture[r][c] = std::uniform_int_distribution<int>(0, 1)(random)
                                    ? 0
                                    : std::uniform_int_distribution<int>(2, 3)(random);
        add(picture, "random 6-" + std::to_string(i));
    }
    return puzzles;
}

void measureAll(benchmark::State& state, const std::vector<LevelParameters>& puzzles,
                const std::string& source) {
    struct Figures {
        std::string name;
        int rows;
        int columns;
        std::size_t solutions;
        int depth;
        int difficulty;
        double milliseconds;
    };
    std::vector<Figures> figures;
    for (auto _ : state) {
        figures.clear();
        for (const LevelParameters& puzzle : puzzles) {
            PuzzleMeasurements measurement(puzzle);
            const auto start = std::chrono::steady_clock::now();
            measurement.solve();
            const double ms =
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
            figures.push_back({puzzle.name, puzzle.getRows(), puzzle.getColumns(),
                               measurement.solutions.size(), measurement.depth, measurement.difficulty, ms});
        }
    }
    std::printf("\nmeasurement of %zu puzzles from %s:\n", figures.size(), source.c_str());
    std::vector<double> times;
    int unique = 0;
    for (const Figures& f : figures) {
        std::printf("  %-24s %3d x %-3d solutions %-4zu depth %-8d difficulty %-8d %10.3f ms\n",
                    f.name.c_str(), f.rows, f.columns, f.solutions, f.depth, f.difficulty, f.milliseconds);
        times.push_back(f.milliseconds);
        unique += f.solutions == 1;
    }
    std::sort(times.begin(), times.end());
    state.counters["puzzles"] = static_cast<double>(times.size());
    state.counters["unique"] = unique;
    if (!times.empty()) {
        state.counters["median_ms"] = times[times.size() / 2];
        state.counters["max_ms"] = times.back();
    }
}

void BM_MeasurementsShippedPuzzles(benchmark::State& state) {
    std::vector<LevelParameters> puzzles;
    std::string source;
    if (!readShippedPuzzles(puzzles, source)) {
        state.SkipWithError(("no shipped packs at " + source + " (set TAVLIN_PACKS)").c_str());
        return;
    }
    SolverMessages::setSink([](const std::string&) {});
    measureAll(state, puzzles, source);
}
BENCHMARK(BM_MeasurementsShippedPuzzles)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_MeasurementsGeneratedPuzzles(benchmark::State& state) {
    SolverMessages::setSink([](const std::string&) {});
    measureAll(state, generatedPuzzles(), "a generated set (seed 112233)");
}
BENCHMARK(BM_MeasurementsGeneratedPuzzles)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
