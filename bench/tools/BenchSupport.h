// What the solver benchmarks share: the benchmarks folder, per-puzzle timings and their summary, .non
// text for the peer solvers, and running one peer process.
#pragma once

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <fcntl.h>
#include <filesystem>
#include <map>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

#include "tools/PuzzleClues.h"

namespace benchsupport {

namespace fs = std::filesystem;

constexpr double PUZZLE_SECONDS = 30.0;

// The shared benchmarks folder: TAVLIN_BENCHMARKS, else "shared/benchmarks" beside the source tree or
// beside one of its parent folders.
inline fs::path benchmarksFolder() {
    if (const char* path = std::getenv("TAVLIN_BENCHMARKS")) {
        return path;
    }
    for (fs::path dir = fs::absolute(TAVLIN_SOURCE_DIR); !dir.empty(); dir = dir.parent_path()) {
        fs::path candidate = dir.parent_path() / "shared" / "benchmarks";
        if (fs::exists(candidate / "taai2011.txt")) {
            return candidate;
        }
        if (dir == dir.parent_path()) {
            break;
        }
    }
    return {};
}

struct Timing {
    std::string name;
    // Wall clock; for ours, the time the solver reports.
    double milliseconds = 0.0;
    // Ours: the solving thread's CPU time. A peer: its process's user + system time.
    double cpuMilliseconds = 0.0;
    std::string verdict;
};

// Which figures a solver's timings are read by: ours by the wall clock beside the thread's CPU time,
// a peer's by each process's CPU time.
enum class Clock { WallAndThread, Process };

inline double keyMilliseconds(const Timing& t, Clock clock) {
    return clock == Clock::Process ? t.cpuMilliseconds : t.milliseconds;
}

// Over the cap, or not finished: our solver's wall-clock limit ran out, or a peer's limit did,
// or its process ended without an answer.
inline bool overCap(const Timing& t, Clock clock) {
    return keyMilliseconds(t, clock) > PUZZLE_SECONDS * 1000.0 || t.verdict == "timeout" ||
           t.verdict == "failed";
}

inline double threadCpuMilliseconds() {
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) * 1000.0 + static_cast<double>(now.tv_nsec) / 1.0e6;
}

inline double milliseconds(const timeval& t) {
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_usec) / 1000.0;
}

inline void printSummary(const std::string& title, std::vector<Timing> timings, Clock clock) {
    std::sort(timings.begin(), timings.end(), [clock](const Timing& a, const Timing& b) {
        return keyMilliseconds(a, clock) > keyMilliseconds(b, clock);
    });
    double wall = 0;
    double cpu = 0;
    long over = 0;
    std::map<std::string, long> verdicts;
    for (const Timing& t : timings) {
        wall += t.milliseconds;
        cpu += t.cpuMilliseconds;
        over += overCap(t, clock);
        ++verdicts[t.verdict];
    }
    std::string counts;
    for (const auto& [verdict, count] : verdicts) {
        counts += (counts.empty() ? "" : ", ") + std::to_string(count) + " " + verdict;
    }
    if (clock == Clock::Process) {
        std::fprintf(stderr, "%s: %zu puzzles (%s); CPU %.1f s in all; %ld over %.0f s; slowest ten by CPU:",
                     title.c_str(), timings.size(), counts.c_str(), cpu / 1000.0, over, PUZZLE_SECONDS);
    } else {
        std::fprintf(stderr,
                     "%s: %zu puzzles (%s); wall %.1f s, thread CPU %.1f s in all; %ld over %.0f s; slowest "
                     "ten by wall (wall/CPU):",
                     title.c_str(), timings.size(), counts.c_str(), wall / 1000.0, cpu / 1000.0, over,
                     PUZZLE_SECONDS);
    }
    for (size_t i = 0; i < std::min<size_t>(10, timings.size()); ++i) {
        const Timing& t = timings[i];
        if (clock == Clock::Process) {
            std::fprintf(stderr, " #%s %.0f ms (%s)", t.name.c_str(), t.cpuMilliseconds, t.verdict.c_str());
        } else {
            std::fprintf(stderr, " #%s %.0f/%.0f ms (%s)", t.name.c_str(), t.milliseconds, t.cpuMilliseconds,
                         t.verdict.c_str());
        }
    }
    std::fprintf(stderr, "\n");
}

// The puzzle as a .non file, rows from the top and columns read downwards.
inline std::string nonText(const PuzzleClues& clues) {
    std::ostringstream out;
    out << "width " << clues.columns << "\nheight " << clues.rows << "\nrows\n";
    auto line = [&](const LineClue& clue, bool reversed) {
        LineClue runs = realRuns(clue);
        if (reversed) {
            std::reverse(runs.begin(), runs.end());
        }
        for (size_t i = 0; i < runs.size(); ++i) {
            out << (i ? "," : "") << runs[i].count;
        }
        out << (runs.empty() ? "0\n" : "\n");
    };
    for (int r = clues.rows - 1; r >= 0; --r) {
        line(clues.rowClues[static_cast<size_t>(r)], false);
    }
    out << "columns\n";
    for (const LineClue& clue : clues.columnClues) {
        line(clue, true);
    }
    return out.str();
}

// Whether two verdicts cannot both be right: both proven and different, or one found a solution
// where the other proved there is none.
inline bool verdictsClash(const std::string& a, const std::string& b) {
    auto proven = [](const std::string& v) { return v == "0" || v == "1" || v == "2+"; };
    if (a == b) {
        return false;
    }
    return (proven(a) && proven(b)) || (a == "0" && b == "1+") || (a == "1+" && b == "0");
}

// One peer process with `args` (the binary first), its standard output and error going to `output`;
// it inherits this thread's CPUs. Timed by its own user + system CPU time and by the wall clock; the
// text it wrote comes back in `text`.
inline Timing runPeer(const std::string& name, const std::vector<std::string>& args, const fs::path& output,
                      std::string& text) {
    std::vector<std::string> copies = args;
    std::vector<char*> argv;
    for (std::string& arg : copies) {
        argv.push_back(arg.data());
    }
    argv.push_back(nullptr);
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);
    const timespec started = [] {
        timespec now{};
        clock_gettime(CLOCK_MONOTONIC, &now);
        return now;
    }();
    pid_t pid = 0;
    const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    text.clear();
    if (spawned != 0) {
        return {name, 0.0, 0.0, "failed"};
    }
    int status = 0;
    rusage usage{};
    wait4(pid, &status, 0, &usage);
    timespec ended{};
    clock_gettime(CLOCK_MONOTONIC, &ended);
    const double wall = static_cast<double>(ended.tv_sec - started.tv_sec) * 1000.0 +
                        static_cast<double>(ended.tv_nsec - started.tv_nsec) / 1.0e6;
    std::ostringstream read;
    if (FILE* file = std::fopen(output.c_str(), "r")) {
        char buffer[4096];
        size_t got = 0;
        while ((got = std::fread(buffer, 1, sizeof buffer, file)) > 0) {
            read.write(buffer, static_cast<std::streamsize>(got));
        }
        std::fclose(file);
    }
    text = read.str();
    return {name, wall, milliseconds(usage.ru_utime) + milliseconds(usage.ru_stime), ""};
}

} // namespace benchsupport
