// Large black-and-white puzzles that line logic alone solves, timed beside pbnsolve in the same run:
// pictures of 200 × 200 and 512 × 512 cells made here, and the puzzle files TAVLIN_LARGE_PUZZLES
// names (separated by ':', any format both read, .non the simplest). PBNSOLVE, when set, names a
// pbnsolve binary, whose own processing time ("-t") is read from its report. Each figure is the best
// of seven runs. Run with --benchmark_filter=LargeLineLogic.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <unistd.h>

#include "tools/FastSolver.h"
#include "tools/LineSolver.h"
#include "tools/import/PuzzleFile.h"

namespace {

constexpr int RUNS = 7;

// A black-and-white picture, row by row: true is painted.
struct Picture {
    int size = 0;
    std::vector<char> cells;

    bool at(int r, int c) const {
        return cells[static_cast<std::size_t>(r) * static_cast<std::size_t>(size) +
                     static_cast<std::size_t>(c)] != 0;
    }
};

// The runs of `length` cells of the picture from (r, c), `dr` and `dc` apart.
std::vector<LineRun> lineRuns(const Picture& picture, int r, int c, int dr, int dc) {
    std::vector<LineRun> runs;
    bool inRun = false;
    for (int i = 0; i < picture.size; ++i, r += dr, c += dc) {
        const bool painted = picture.at(r, c);
        if (painted && inRun) {
            ++runs.back().count;
        } else if (painted) {
            runs.push_back({1, 1});
        }
        inRun = painted;
    }
    return runs;
}

// The cells plain line logic leaves undecided in the picture's puzzle.
std::vector<int> undecidedCells(const Picture& picture) {
    const int n = picture.size;
    std::vector<std::vector<LineRun>> runs;
    runs.reserve(2 * static_cast<std::size_t>(n));
    for (int r = 0; r < n; ++r) {
        runs.push_back(lineRuns(picture, r, 0, 0, 1));
    }
    for (int c = 0; c < n; ++c) {
        runs.push_back(lineRuns(picture, 0, c, 1, 0));
    }
    std::vector<CellMask> grid(static_cast<std::size_t>(n * n), EMPTY_CELL_BIT | colourSlotBit(1));
    LineSolver solver;
    bool changed = true;
    while (changed) {
        changed = false;
        for (int line = 0; line < 2 * n; ++line) {
            CellMask* first = grid.data() + (line < n ? line * n : line - n);
            const std::vector<LineRun>& clue = runs[static_cast<std::size_t>(line)];
            changed = solver.solve(clue.data(), static_cast<int>(clue.size()), first, n, line < n ? 1 : n) ==
                          LineStatus::Changed ||
                      changed;
        }
    }
    std::vector<int> undecided;
    for (int i = 0; i < n * n; ++i) {
        const CellMask mask = grid[static_cast<std::size_t>(i)];
        if ((mask & (mask - 1)) != 0) {
            undecided.push_back(i);
        }
    }
    return undecided;
}

// Overlapping discs, each one turning the cells it covers over; then, while line logic leaves cells
// undecided, a quarter of those (picked at random) painted. Line logic needs many passes over its
// long lines of many runs.
Picture linePicture(int size, unsigned seed) {
    Picture picture{size, std::vector<char>(static_cast<std::size_t>(size * size), 0)};
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> centre(0, size - 1);
    std::uniform_int_distribution<int> radius(2, size / 8);
    for (int disc = 0; disc < size / 2; ++disc) {
        const int cr = centre(random);
        const int cc = centre(random);
        const int rad = radius(random);
        for (int r = std::max(0, cr - rad); r <= std::min(size - 1, cr + rad); ++r) {
            for (int c = std::max(0, cc - rad); c <= std::min(size - 1, cc + rad); ++c) {
                if ((r - cr) * (r - cr) + (c - cc) * (c - cc) <= rad * rad) {
                    picture.cells[static_cast<std::size_t>(r) * static_cast<std::size_t>(size) +
                                  static_cast<std::size_t>(c)] ^= 1;
                }
            }
        }
    }
    for (std::vector<int> open = undecidedCells(picture); !open.empty(); open = undecidedCells(picture)) {
        std::shuffle(open.begin(), open.end(), random);
        for (std::size_t i = 0; i <= open.size() / 4; ++i) {
            picture.cells[static_cast<std::size_t>(open[i])] = 1;
        }
    }
    return picture;
}

// Writes the picture's clues as a .non file.
void writeNon(const Picture& picture, const std::string& path) {
    std::ofstream out(path);
    out << "width " << picture.size << "\nheight " << picture.size << "\n";
    for (int pass = 0; pass < 2; ++pass) {
        out << (pass == 0 ? "rows" : "columns") << "\n";
        for (int i = 0; i < picture.size; ++i) {
            const std::vector<LineRun> runs =
                pass == 0 ? lineRuns(picture, i, 0, 0, 1) : lineRuns(picture, 0, i, 1, 0);
            if (runs.empty()) {
                out << "0";
            }
            for (std::size_t j = 0; j < runs.size(); ++j) {
                out << (j > 0 ? "," : "") << runs[j].count;
            }
            out << "\n";
        }
    }
}

// The pictures made here, written to `folder` (pbnsolve reads them there too), then the files
// TAVLIN_LARGE_PUZZLES names.
std::vector<std::string> puzzlePaths(const std::filesystem::path& folder) {
    std::vector<std::string> paths;
    std::filesystem::create_directories(folder);
    for (const int size : {200, 512}) {
        const std::filesystem::path path = folder / ("discs" + std::to_string(size) + ".non");
        writeNon(linePicture(size, 20261231u + static_cast<unsigned>(size)), path.string());
        paths.push_back(path.string());
    }
    const char* list = std::getenv("TAVLIN_LARGE_PUZZLES");
    if (!list) {
        return paths;
    }
    std::stringstream in(list);
    std::string path;
    while (std::getline(in, path, ':')) {
        if (!path.empty()) {
            paths.push_back(path);
        }
    }
    return paths;
}

// pbnsolve's "Processing Time: S sec" in milliseconds, or a negative number when it gave none.
double pbnsolveMilliseconds(const std::string& binary, const std::string& path) {
    const std::filesystem::path output =
        std::filesystem::temp_directory_path() / ("tavlin-pbnsolve-" + std::to_string(getpid()) + ".txt");
    const std::string command = "'" + binary + "' -u -t '" + path + "' > '" + output.string() + "' 2>&1";
    const int status = std::system(command.c_str());
    std::ifstream in(output);
    std::string line;
    double ms = -1;
    while (std::getline(in, line)) {
        const std::string key = "Processing Time:";
        if (line.compare(0, key.size(), key) == 0) {
            ms = std::atof(line.c_str() + key.size()) * 1000.0;
        }
    }
    std::filesystem::remove(output);
    return status == 0 ? ms : -1;
}

void BM_LargeLineLogic(benchmark::State& state) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / ("tavlin-lines-" + std::to_string(getpid()));
    const std::vector<std::string> paths = puzzlePaths(folder);
    const char* pbnsolve = std::getenv("PBNSOLVE");
    bool allSolved = true;
    for (auto _ : state) {
        for (const std::string& path : paths) {
            PuzzleFormat format;
            if (!PuzzleFile::formatForPath(path, format)) {
                state.SkipWithError(("cannot tell the format of " + path).c_str());
                break;
            }
            const PuzzleReadResult read = PuzzleFile::read(path, format);
            if (!read.ok() || read.puzzles.empty()) {
                state.SkipWithError(read.error.c_str());
                break;
            }
            const PuzzleClues& clues = read.puzzles[0].clues;
            double ours = 1e300;
            FastSolverResult result;
            for (int run = 0; run < RUNS; ++run) {
                result = FastSolver(clues).solve();
                ours = std::min(ours, result.milliseconds);
            }
            allSolved =
                allSolved && result.outcome == FastSolverResult::Outcome::Unique && result.lineSolvable;
            double theirs = -1;
            for (int run = 0; pbnsolve && run < RUNS; ++run) {
                const double ms = pbnsolveMilliseconds(pbnsolve, path);
                theirs = theirs < 0 ? ms : std::min(theirs, ms);
            }
            const std::string name = std::filesystem::path(path).stem().string();
            std::fprintf(stderr, "%s (%d x %d): tavlin %.2f ms (%ld lines, %s)", name.c_str(), clues.columns,
                         clues.rows, ours, result.lineSolves,
                         result.lineSolvable ? "line logic" : "not line logic");
            if (pbnsolve) {
                std::fprintf(stderr, ", pbnsolve %.2f ms", theirs);
            }
            std::fprintf(stderr, "\n");
            state.counters[name + "_ms"] = ours;
            if (pbnsolve) {
                state.counters[name + "_pbnsolve_ms"] = theirs;
            }
        }
    }
    std::filesystem::remove_all(folder);
    if (!allSolved) {
        state.SkipWithError("a puzzle was not solved by line logic alone");
    }
}
BENCHMARK(BM_LargeLineLogic)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
