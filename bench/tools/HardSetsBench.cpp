// The fast solver on seeded sets of hard random puzzles and on the TAAI 2011 tournament, beside the peer
// solvers named by NONOSOLVE and PBNSOLVE.
//
// Sets: 200 colour 30 × 30 pictures (2 to 6 colours, 25 to 60 % of cells empty, drawn per picture) and 20
// of 50 × 50; 200 black-and-white 30 × 30 with 40 to 50 % painted, 20 of 64 × 64 and 10 of 100 × 100 with
// 55 to 60 % painted; and the 1,000 TAAI 2011 puzzles from the shared benchmarks folder (TAVLIN_TAAI_LIMIT=N
// keeps the first N). Every verdict is asked for (none, one, or two solutions), 30 s per puzzle. Ours runs
// in this process and is timed by its thread's CPU time; each peer runs one process per puzzle after ours,
// on the CPUs this program may use (run it under taskset -c N for one core), timed by that process's own
// CPU time: nonosolve as `--sat cadical -n 2 --timeout 30 -q`, pbnsolve as `-b -u -x30`, both on .non
// files, so on the black-and-white sets only. A peer that is not named, or a set it cannot read, is said.
// Printed for each solver: totals, counts by verdict, the number over 30 s, the slowest ten, and the
// verdicts that clash with ours. TAVLIN_LEARNING_BUDGET=N sets the contradictions our learning search may
// meet before the SAT search takes over (negative: never). Run with --benchmark_filter=HardSets.
#include <benchmark/benchmark.h>

#include <random>

#include "tools/FastSolver.h"
#include "tools/import/PuzzleFile.h"

#include "BenchSupport.h"

namespace {

using namespace benchsupport;
using Outcome = FastSolverResult::Outcome;

struct PuzzleSet {
    std::vector<std::string> names;
    std::vector<PuzzleClues> clues;
    bool blackAndWhite = true;
    std::string error;
};

// Pictures of `side` × `side` cells, each with its own number of colours and share of empty cells drawn
// from the ranges.
PuzzleSet randomSet(unsigned seed, int count, int side, int fewestColours, int mostColours, int leastEmpty,
                    int mostEmpty) {
    PuzzleSet set;
    set.blackAndWhite = mostColours == 1;
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> colours(fewestColours, mostColours);
    std::uniform_int_distribution<int> empty(leastEmpty, mostEmpty);
    std::uniform_int_distribution<int> percent(0, 99);
    for (int i = 0; i < count; ++i) {
        const int used = colours(random);
        const int emptyPercent = empty(random);
        std::uniform_int_distribution<int> colour(2, used + 1);
        Matrix picture(MatrixSize{side, side});
        for (int r = 0; r < side; ++r) {
            for (int c = 0; c < side; ++c) {
                picture[r][c] = percent(random) < emptyPercent ? 0 : colour(random);
            }
        }
        set.names.push_back(std::to_string(seed) + "-" + std::to_string(i));
        set.clues.push_back(PuzzleClues::fromMatrix(picture));
    }
    return set;
}

PuzzleSet taaiSet() {
    PuzzleSet set;
    const fs::path folder = benchmarksFolder();
    if (folder.empty()) {
        set.error = "no shared/benchmarks/taai2011.txt beside the source tree (set TAVLIN_BENCHMARKS)";
        return set;
    }
    PuzzleReadResult read = PuzzleFile::read((folder / "taai2011.txt").string(), PuzzleFormat::Taai);
    if (!read.ok()) {
        set.error = read.error;
        return set;
    }
    size_t kept = read.puzzles.size();
    if (const char* limit = std::getenv("TAVLIN_TAAI_LIMIT")) {
        const long wanted = std::strtol(limit, nullptr, 10);
        if (wanted > 0) {
            kept = std::min(kept, static_cast<size_t>(wanted));
        }
    }
    for (size_t i = 0; i < kept; ++i) {
        set.names.push_back(read.puzzles[i].name);
        set.clues.push_back(read.puzzles[i].clues);
    }
    return set;
}

// Whether our answer is right: two distinct pictures that both have the clues, or one that has them.
bool answerHolds(const PuzzleClues& clues, const FastSolverResult& result) {
    switch (result.outcome) {
    case Outcome::Unique:
        return clues.matches(result.solution);
    case Outcome::Multiple:
        return clues.matches(result.solution) && clues.matches(result.secondSolution) &&
               result.solution != result.secondSolution;
    case Outcome::NoSolution:
    case Outcome::TimedOut:
        return true;
    default:
        return false;
    }
}

// A peer's answer in our verdict's words, or "failed".
std::string nonosolveVerdict(const std::string& text) {
    const std::string head = text.substr(0, text.find('\n'));
    for (const auto& [word, verdict] : {std::pair<const char*, const char*>{" UNIQUE ", "1"},
                                        {" MULTIPLE ", "2+"},
                                        {" NONE ", "0"},
                                        {" TIMEOUT ", "timeout"}}) {
        if (head.find(word) != std::string::npos) {
            return verdict;
        }
    }
    return "failed";
}

std::string pbnsolveVerdict(const std::string& text) {
    const std::string head = text.substr(0, text.find('\n'));
    if (head.find("unique") != std::string::npos) {
        return "1";
    }
    if (head == "multiple") {
        return "2+";
    }
    if (head == "contradiction" || head == "contradition") {
        return "0";
    }
    if (head == "timeout" || head == "stalled") {
        return "timeout";
    }
    return "failed";
}

struct Peer {
    const char* variable;
    const char* name;
    std::vector<std::string> (*arguments)(const std::string& binary, const std::string& file);
    std::string (*verdict)(const std::string& text);
};

const Peer PEERS[] = {
    {"NONOSOLVE", "nonosolve",
     [](const std::string& binary, const std::string& file) {
         return std::vector<std::string>{binary,      "--sat", "cadical", "-n", "2",
                                         "--timeout", "30",    "-q",      file};
     },
     nonosolveVerdict},
    {"PBNSOLVE", "pbnsolve",
     [](const std::string& binary, const std::string& file) {
         return std::vector<std::string>{binary, "-b", "-u", "-x30", file};
     },
     pbnsolveVerdict},
};

void runPeers(benchmark::State& state, const std::string& title, const PuzzleSet& set,
              const std::vector<Timing>& ours) {
    for (const Peer& peer : PEERS) {
        const char* binary = std::getenv(peer.variable);
        if (!binary || !*binary) {
            std::fprintf(stderr, "%s: %s not run (set %s to its binary)\n", title.c_str(), peer.name,
                         peer.variable);
            continue;
        }
        if (!set.blackAndWhite) {
            std::fprintf(stderr,
                         "%s: %s not run (it is given .non files, which hold black-and-white clues only)\n",
                         title.c_str(), peer.name);
            continue;
        }
        const fs::path folder = fs::temp_directory_path() / ("tavlin-hard-" + std::to_string(getpid()));
        fs::create_directories(folder);
        std::vector<Timing> theirs;
        long clashes = 0;
        std::string clashing;
        for (size_t i = 0; i < set.clues.size(); ++i) {
            const fs::path input = folder / "puzzle.non";
            {
                std::FILE* file = std::fopen(input.c_str(), "w");
                if (!file) {
                    state.SkipWithError("cannot write the peer's puzzle file");
                    return;
                }
                const std::string text = nonText(set.clues[i]);
                std::fwrite(text.data(), 1, text.size(), file);
                std::fclose(file);
            }
            std::string text;
            Timing timing =
                runPeer(set.names[i], peer.arguments(binary, input.string()), folder / "answer.txt", text);
            if (timing.verdict.empty()) {
                timing.verdict = peer.verdict(text);
            }
            if (verdictsClash(ours[i].verdict, timing.verdict)) {
                ++clashes;
                clashing += " #" + set.names[i] + " (" + ours[i].verdict + " against " + timing.verdict + ")";
            }
            theirs.push_back(timing);
        }
        std::error_code ignored;
        fs::remove_all(folder, ignored);
        double cpu = 0;
        for (const Timing& t : theirs) {
            cpu += t.cpuMilliseconds;
        }
        state.counters[std::string(peer.name) + "_cpu_total_s"] = cpu / 1000.0;
        state.counters[std::string(peer.name) + "_clashes"] = static_cast<double>(clashes);
        printSummary(title + ", " + peer.name, theirs, Clock::Process);
        std::fprintf(stderr, "%s: %ld verdicts of %s clash with ours%s\n", title.c_str(), clashes, peer.name,
                     clashing.c_str());
    }
}

void solveSet(benchmark::State& state, const std::string& title, const PuzzleSet& set) {
    if (!set.error.empty()) {
        state.SkipWithError(set.error.c_str());
        return;
    }
    long budget = FastSolver::DEFAULT_LEARNING_BUDGET;
    if (const char* text = std::getenv("TAVLIN_LEARNING_BUDGET")) {
        budget = std::strtol(text, nullptr, 10);
    }
    std::vector<Timing> timings;
    long wrong = 0;
    for (auto _ : state) {
        timings.clear();
        wrong = 0;
        for (size_t i = 0; i < set.clues.size(); ++i) {
            FastSolver solver(set.clues[i]);
            solver.setTimeout(PUZZLE_SECONDS);
            solver.setLearningBudget(budget);
            const double cpuStart = threadCpuMilliseconds();
            const FastSolverResult result = solver.solve();
            const double cpu = threadCpuMilliseconds() - cpuStart;
            if (!answerHolds(set.clues[i], result)) {
                ++wrong;
                std::fprintf(stderr, "puzzle %s: %s is not right\n", set.names[i].c_str(),
                             result.solutionText().c_str());
            }
            timings.push_back({set.names[i], result.milliseconds, cpu, result.solutionText()});
        }
    }
    double cpu = 0;
    double slowest = 0;
    long over = 0;
    for (const Timing& t : timings) {
        cpu += t.cpuMilliseconds;
        slowest = std::max(slowest, t.cpuMilliseconds);
        over += overCap(t, Clock::WallAndThread);
    }
    state.counters["cpu_total_s"] = cpu / 1000.0;
    state.counters["cpu_max_ms"] = slowest;
    state.counters["over_30s"] = static_cast<double>(over);
    state.counters["wrong"] = static_cast<double>(wrong);
    printSummary(title + ", tavlin", timings, Clock::WallAndThread);
    runPeers(state, title, set, timings);
    if (wrong > 0) {
        state.SkipWithError("some answers are wrong");
    }
}

void BM_HardSetsColour30(benchmark::State& state) {
    solveSet(state, "colour 30 x 30", randomSet(3030, 200, 30, 2, 6, 25, 60));
}
BENCHMARK(BM_HardSetsColour30)->Unit(benchmark::kSecond)->Iterations(1);

void BM_HardSetsColour50(benchmark::State& state) {
    solveSet(state, "colour 50 x 50", randomSet(5050, 20, 50, 2, 6, 25, 60));
}
BENCHMARK(BM_HardSetsColour50)->Unit(benchmark::kSecond)->Iterations(1);

void BM_HardSetsBlackWhite30(benchmark::State& state) {
    solveSet(state, "black and white 30 x 30", randomSet(3031, 200, 30, 1, 1, 50, 60));
}
BENCHMARK(BM_HardSetsBlackWhite30)->Unit(benchmark::kSecond)->Iterations(1);

void BM_HardSetsBlackWhite64(benchmark::State& state) {
    solveSet(state, "black and white 64 x 64", randomSet(6464, 20, 64, 1, 1, 40, 45));
}
BENCHMARK(BM_HardSetsBlackWhite64)->Unit(benchmark::kSecond)->Iterations(1);

void BM_HardSetsBlackWhite100(benchmark::State& state) {
    solveSet(state, "black and white 100 x 100", randomSet(10100, 10, 100, 1, 1, 40, 45));
}
BENCHMARK(BM_HardSetsBlackWhite100)->Unit(benchmark::kSecond)->Iterations(1);

void BM_HardSetsTaai2011(benchmark::State& state) {
    solveSet(state, "TAAI 2011", taaiSet());
}
BENCHMARK(BM_HardSetsTaai2011)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace
