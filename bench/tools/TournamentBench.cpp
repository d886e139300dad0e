// The fast solver on the 1,000 puzzles of the TAAI 2011 nonogram tournament, beside pbnsolve when asked.
//
// The puzzles are read from the shared benchmarks folder beside the source tree (or TAVLIN_BENCHMARKS);
// TAVLIN_TAAI_LIMIT=N keeps the first N of them. Two runs: every verdict proven (one, none or two
// solutions), and the tournament's rule, stop at the first solution. Each first solution is checked
// against the published one, or against the clues where a puzzle has several. Our solver runs on one
// thread; each puzzle is timed by the wall clock the solver reports and by that thread's CPU time.
//
// With PBNSOLVE naming a pbnsolve binary, the same puzzles go through it in the same run: as .non files
// in a temporary folder, one single-threaded process per puzzle with a 30 s CPU cap (-x30), in
// PBNSOLVE_JOBS processes at once (default: the usable CPUs less one, at least one). Each puzzle is
// timed by its process's own CPU time (user + system); one that does not finish counts as over 30 s.
// When there are two usable CPUs or more, its workers start with the first tournament benchmark and
// run both modes alongside ours, our solving thread pinned to one CPU and the workers to the others;
// with fewer, pbnsolve runs after ours. Its verdict words are counted and set beside ours.
//
// Printed for each mode: totals, counts by verdict, the number over 30 s and the slowest ten, for ours
// and for pbnsolve, and how pbnsolve was run. Run with --benchmark_filter=Tournament.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <deque>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>
#include <sched.h>
#include <spawn.h>
#include <sstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

#include "engine/io/FileIO.h"
#include "tools/FastSolver.h"
#include "tools/import/PuzzleFile.h"

#include "BenchSupport.h"

namespace {

using namespace benchsupport;
using Outcome = FastSolverResult::Outcome;

struct Tournament {
    std::vector<ImportedPuzzle> puzzles;
    // The published solution of each puzzle, by its number.
    std::map<std::string, Matrix> published;
    std::string error;
};

// "$N", then the rows of 0 and 1 from the top.
std::map<std::string, Matrix> readSolutions(const fs::path& path) {
    std::map<std::string, Matrix> solutions;
    std::ifstream in(path);
    std::string line;
    std::string number;
    MatrixRows rows;
    auto finish = [&] {
        if (!number.empty() && !rows.empty()) {
            std::reverse(rows.begin(), rows.end());
            solutions[number] = Matrix(rows);
        }
        rows.clear();
    };
    while (std::getline(in, line)) {
        if (!line.empty() && line[0] == '$') {
            finish();
            number = line.substr(1);
            while (!number.empty() && (number.back() == '\r' || number.back() == ' ')) {
                number.pop_back();
            }
        } else if (line.find_first_of("01") != std::string::npos) {
            MatrixRow row;
            for (char c : line) {
                if (c == '0' || c == '1') {
                    row.push_back(c == '1' ? 2 : 0);
                }
            }
            rows.push_back(row);
        }
    }
    finish();
    return solutions;
}

const Tournament& tournament() {
    static const Tournament loaded = [] {
        Tournament t;
        const fs::path folder = benchmarksFolder();
        if (folder.empty()) {
            t.error = "no shared/benchmarks/taai2011.txt beside the source tree (set TAVLIN_BENCHMARKS)";
            return t;
        }
        PuzzleReadResult read = PuzzleFile::read((folder / "taai2011.txt").string(), PuzzleFormat::Taai);
        if (!read.ok()) {
            t.error = read.error;
            return t;
        }
        t.puzzles = std::move(read.puzzles);
        if (const char* limit = std::getenv("TAVLIN_TAAI_LIMIT")) {
            const long kept = std::strtol(limit, nullptr, 10);
            if (kept > 0 && static_cast<size_t>(kept) < t.puzzles.size()) {
                t.puzzles.resize(static_cast<size_t>(kept));
            }
        }
        t.published = readSolutions(folder / "taai2011-solutions.txt");
        return t;
    }();
    return loaded;
}

void report(benchmark::State& state, const std::vector<Timing>& timings, const std::string& prefix,
            Clock clock) {
    double wall = 0;
    double cpu = 0;
    double slowest = 0;
    long over = 0;
    std::map<std::string, long> verdicts;
    for (const Timing& t : timings) {
        wall += t.milliseconds;
        cpu += t.cpuMilliseconds;
        slowest = std::max(slowest, keyMilliseconds(t, clock));
        over += overCap(t, clock);
        ++verdicts[t.verdict];
    }
    if (clock == Clock::Process) {
        state.counters[prefix + "cpu_total_s"] = cpu / 1000.0;
        state.counters[prefix + "cpu_max_ms"] = slowest;
    } else {
        state.counters[prefix + "total_s"] = wall / 1000.0;
        state.counters[prefix + "cpu_total_s"] = cpu / 1000.0;
        state.counters[prefix + "max_ms"] = slowest;
    }
    state.counters[prefix + "over_30s"] = static_cast<double>(over);
    for (const auto& [verdict, count] : verdicts) {
        state.counters[prefix + "verdict_" + verdict] = static_cast<double>(count);
    }
}

// Whether our answer is right: a first solution equal to the published one or matching the clues; a
// unique one equal to the published one; two distinct solutions that both match the clues.
bool answerHolds(const ImportedPuzzle& puzzle, const Matrix* published, const FastSolverResult& result) {
    const PuzzleClues& clues = puzzle.clues;
    switch (result.outcome) {
    case Outcome::Found:
        return (published && result.solution == *published) || clues.matches(result.solution);
    case Outcome::Unique:
        return !published || result.solution == *published;
    case Outcome::Multiple:
        return clues.matches(result.solution) && clues.matches(result.secondSolution) &&
               result.solution != result.secondSolution;
    default:
        return false;
    }
}

// pbnsolve's brief answer (-b, its first line) in our verdict's words: "unique ..." is "1", "multiple"
// "2+", "solvable" (one found, no other looked for) "1+", "contradiction" (misspelt "contradition" on
// one of its paths) "0"; "timeout" and "stalled" stay, and anything else is "failed".
std::string pbnsolveVerdict(const std::string& line) {
    if (line.find("unique") != std::string::npos) {
        return "1";
    }
    if (line == "multiple") {
        return "2+";
    }
    if (line == "solvable") {
        return "1+";
    }
    if (line == "contradiction" || line == "contradition") {
        return "0";
    }
    if (line == "timeout" || line == "stalled") {
        return line;
    }
    return "failed";
}

std::string cpuListText(const cpu_set_t& cpus) {
    std::string text;
    for (int cpu = 0; cpu < CPU_SETSIZE; ++cpu) {
        if (!CPU_ISSET(cpu, &cpus)) {
            continue;
        }
        int last = cpu;
        while (last + 1 < CPU_SETSIZE && CPU_ISSET(last + 1, &cpus)) {
            ++last;
        }
        text +=
            (text.empty() ? "" : ",") + std::to_string(cpu) + (last > cpu ? "-" + std::to_string(last) : "");
        cpu = last;
    }
    return text;
}

// How pbnsolve shares the machine with our solver: PBNSOLVE_JOBS processes at once, on the CPUs our
// solving thread leaves free while it runs, or after it when there is only one CPU.
struct PbnsolvePlan {
    std::string binary;
    int jobs = 1;
    bool alongside = false;
    cpu_set_t usable{};
    int ourCpu = -1;
    cpu_set_t workerCpus{};
};

const PbnsolvePlan* pbnsolvePlan() {
    static const std::unique_ptr<PbnsolvePlan> plan = []() -> std::unique_ptr<PbnsolvePlan> {
        const char* binary = std::getenv("PBNSOLVE");
        if (!binary) {
            return nullptr;
        }
        auto p = std::make_unique<PbnsolvePlan>();
        p->binary = binary;
        CPU_ZERO(&p->usable);
        sched_getaffinity(0, sizeof(p->usable), &p->usable);
        const int cpus = CPU_COUNT(&p->usable);
        p->jobs = std::max(1, cpus - 1);
        if (const char* jobs = std::getenv("PBNSOLVE_JOBS")) {
            const long wanted = std::strtol(jobs, nullptr, 10);
            if (wanted > 0) {
                p->jobs = static_cast<int>(std::min(wanted, 1024L));
            }
        }
        p->alongside = cpus >= 2;
        p->workerCpus = p->usable;
        if (p->alongside) {
            for (int cpu = CPU_SETSIZE - 1; p->ourCpu < 0; --cpu) {
                if (CPU_ISSET(cpu, &p->usable)) {
                    p->ourCpu = cpu;
                }
            }
            CPU_CLR(p->ourCpu, &p->workerCpus);
        }
        return p;
    }();
    return plan.get();
}

// pbnsolve over the tournament in worker threads, each running one process at a time and waiting for
// it. Each mode's puzzles are queued once; results() waits for the last of them.
class PbnsolvePool {
public:
    PbnsolvePool(const PbnsolvePlan& plan, const std::vector<ImportedPuzzle>& puzzles)
        : _plan(plan), _puzzles(puzzles),
          _folder(fs::temp_directory_path() / ("tavlin-taai-" + std::to_string(getpid()))) {
        fs::create_directories(_folder);
        _running.assign(static_cast<size_t>(plan.jobs), 0);
        for (size_t worker = 0; worker < _running.size(); ++worker) {
            _workers.emplace_back([this, worker] { work(worker); });
        }
    }

    // Stops the workers: queued puzzles are dropped and running processes ended.
    ~PbnsolvePool() {
        {
            std::lock_guard<std::mutex> lock(_mutex);
            _stopping = true;
            for (pid_t pid : _running) {
                if (pid > 0) {
                    kill(pid, SIGTERM);
                }
            }
        }
        _queued.notify_all();
        for (std::thread& worker : _workers) {
            worker.join();
        }
        std::error_code ignored;
        fs::remove_all(_folder, ignored);
    }

    PbnsolvePool(const PbnsolvePool&) = delete;
    PbnsolvePool& operator=(const PbnsolvePool&) = delete;

    // Every-verdict runs add "-u", which makes pbnsolve prove whether the solution is unique.
    void enqueue(bool prove) {
        {
            std::lock_guard<std::mutex> lock(_mutex);
            if (_modes.count(prove)) {
                return;
            }
            _modes[prove].timings.resize(_puzzles.size());
            for (size_t i = 0; i < _puzzles.size(); ++i) {
                _queue.push_back({i, prove});
            }
        }
        _queued.notify_all();
    }

    // The mode's timings in the tournament's order, once all are in, and the wall time from its first
    // process's start to its last one's end.
    std::vector<Timing> results(bool prove, double& wallSeconds) {
        std::unique_lock<std::mutex> lock(_mutex);
        const ModeRun& mode = _modes.at(prove);
        _finished.wait(lock, [&] { return mode.finished == _puzzles.size(); });
        wallSeconds = mode.begun ? std::chrono::duration<double>(mode.ended - mode.started).count() : 0.0;
        return mode.timings;
    }

private:
    struct Task {
        size_t puzzle;
        bool prove;
    };
    struct ModeRun {
        std::vector<Timing> timings;
        size_t finished = 0;
        bool begun = false;
        std::chrono::steady_clock::time_point started;
        std::chrono::steady_clock::time_point ended;
    };

    void work(size_t worker) {
        sched_setaffinity(0, sizeof(_plan.workerCpus), &_plan.workerCpus);
        for (;;) {
            Task task{};
            {
                std::unique_lock<std::mutex> lock(_mutex);
                _queued.wait(lock, [this] { return _stopping || !_queue.empty(); });
                if (_stopping) {
                    return;
                }
                task = _queue.front();
                _queue.pop_front();
                ModeRun& mode = _modes.at(task.prove);
                if (!mode.begun) {
                    mode.begun = true;
                    mode.started = std::chrono::steady_clock::now();
                }
            }
            Timing timing = runOne(worker, task);
            {
                std::lock_guard<std::mutex> lock(_mutex);
                ModeRun& mode = _modes.at(task.prove);
                mode.timings[task.puzzle] = std::move(timing);
                if (++mode.finished == _puzzles.size()) {
                    mode.ended = std::chrono::steady_clock::now();
                }
            }
            _finished.notify_all();
        }
    }

    // One pbnsolve process on the puzzle, its answer written to a file of this worker's own.
    Timing runOne(size_t worker, const Task& task) {
        const ImportedPuzzle& puzzle = _puzzles[task.puzzle];
        const std::string stem = (task.prove ? "every-" : "first-") + std::to_string(worker);
        const fs::path input = _folder / (stem + ".non");
        const fs::path output = _folder / (stem + ".txt");
        const std::string text = nonText(puzzle.clues);
        engine::writeFileAtomically(input.string(), text.data(), text.size());

        std::vector<std::string> args{_plan.binary, "-b", "-x30"};
        if (task.prove) {
            args.emplace_back("-u");
        }
        args.push_back(input.string());
        std::vector<char*> argv;
        argv.reserve(args.size() + 1);
        for (std::string& arg : args) {
            argv.push_back(arg.data());
        }
        argv.push_back(nullptr);
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, output.c_str(),
                                         O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_adddup2(&actions, STDOUT_FILENO, STDERR_FILENO);

        const auto started = std::chrono::steady_clock::now();
        pid_t pid = 0;
        int spawned = -1;
        {
            std::lock_guard<std::mutex> lock(_mutex);
            if (!_stopping) {
                spawned = posix_spawn(&pid, _plan.binary.c_str(), &actions, nullptr, argv.data(), environ);
                if (spawned == 0) {
                    _running[worker] = pid;
                }
            }
        }
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) {
            return {puzzle.name, 0.0, 0.0, "failed"};
        }
        // The process stays a zombie until wait4 below, so the destructor can never signal a reused id.
        siginfo_t info{};
        waitid(P_PID, static_cast<id_t>(pid), &info, WEXITED | WNOWAIT);
        {
            std::lock_guard<std::mutex> lock(_mutex);
            _running[worker] = 0;
        }
        int status = 0;
        rusage usage{};
        wait4(pid, &status, 0, &usage);
        const double wall =
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
        std::ifstream answer(output);
        std::string line;
        std::getline(answer, line);
        return {puzzle.name, wall, milliseconds(usage.ru_utime) + milliseconds(usage.ru_stime),
                pbnsolveVerdict(line)};
    }

    const PbnsolvePlan& _plan;
    const std::vector<ImportedPuzzle>& _puzzles;
    const fs::path _folder;
    std::mutex _mutex;
    std::condition_variable _queued;
    std::condition_variable _finished;
    std::deque<Task> _queue;
    std::map<bool, ModeRun> _modes;
    // Each worker's running process, 0 between them.
    std::vector<pid_t> _running;
    bool _stopping = false;
    std::vector<std::thread> _workers;
};

// Made with the first tournament benchmark and kept for the next, so that workers go straight on to
// the other mode's puzzles.
PbnsolvePool& pbnsolvePool(const PbnsolvePlan& plan, const std::vector<ImportedPuzzle>& puzzles) {
    static PbnsolvePool pool(plan, puzzles);
    return pool;
}

void pinThread(const cpu_set_t& cpus) {
    sched_setaffinity(0, sizeof(cpus), &cpus);
}

// pbnsolve's figures for the mode beside ours, once its workers have finished it.
void reportPbnsolve(benchmark::State& state, const PbnsolvePlan& plan, PbnsolvePool& pool, bool firstOnly,
                    const std::vector<Timing>& ours) {
    if (!plan.alongside) {
        pool.enqueue(!firstOnly);
    }
    double wallSeconds = 0;
    const std::vector<Timing> theirs = pool.results(!firstOnly, wallSeconds);
    report(state, theirs, "pbnsolve_", Clock::Process);
    long clashes = 0;
    std::string clashing;
    for (size_t i = 0; i < theirs.size() && i < ours.size(); ++i) {
        if (verdictsClash(ours[i].verdict, theirs[i].verdict)) {
            ++clashes;
            clashing +=
                " #" + theirs[i].name + " (" + ours[i].verdict + " against " + theirs[i].verdict + ")";
        }
    }
    state.counters["pbnsolve_clashes"] = static_cast<double>(clashes);
    state.counters["pbnsolve_wall_s"] = wallSeconds;
    printSummary(firstOnly ? "pbnsolve, first solution" : "pbnsolve -u, every verdict", theirs,
                 Clock::Process);
    const std::string where = plan.alongside ? "on CPUs " + cpuListText(plan.workerCpus) +
                                                   ", alongside ours on CPU " + std::to_string(plan.ourCpu)
                                             : std::string("after ours, on CPUs ") + cpuListText(plan.usable);
    std::fprintf(stderr,
                 "pbnsolve ran %d job%s at once %s: one single-threaded process per puzzle (-b -x30%s), each "
                 "timed by its own user + system CPU time; this mode took %.1f s of wall clock; %ld verdicts "
                 "clash with ours%s\n",
                 plan.jobs, plan.jobs == 1 ? "" : "s", where.c_str(), firstOnly ? "" : " -u", wallSeconds,
                 clashes, clashing.c_str());
}

void solveTournament(benchmark::State& state, bool firstOnly) {
    const Tournament& t = tournament();
    if (!t.error.empty()) {
        state.SkipWithError(t.error.c_str());
        return;
    }
    const PbnsolvePlan* plan = pbnsolvePlan();
    PbnsolvePool* pool = plan ? &pbnsolvePool(*plan, t.puzzles) : nullptr;
    if (pool && plan->alongside) {
        pool->enqueue(!firstOnly);
        pool->enqueue(firstOnly);
        cpu_set_t ours;
        CPU_ZERO(&ours);
        CPU_SET(plan->ourCpu, &ours);
        pinThread(ours);
    }
    std::vector<Timing> timings;
    long wrong = 0;
    for (auto _ : state) {
        timings.clear();
        wrong = 0;
        for (const ImportedPuzzle& puzzle : t.puzzles) {
            FastSolver solver(puzzle.clues);
            solver.setTimeout(PUZZLE_SECONDS);
            solver.setFirstOnly(firstOnly);
            const double cpuStart = threadCpuMilliseconds();
            const FastSolverResult result = solver.solve();
            const double cpu = threadCpuMilliseconds() - cpuStart;
            const auto published = t.published.find(puzzle.name);
            const bool holds =
                answerHolds(puzzle, published == t.published.end() ? nullptr : &published->second, result);
            wrong += !holds;
            if (!holds) {
                std::fprintf(stderr, "puzzle %s: %s is not right\n", puzzle.name.c_str(),
                             result.solutionText().c_str());
            }
            timings.push_back({puzzle.name, result.milliseconds, cpu, result.solutionText()});
        }
    }
    if (plan && plan->alongside) {
        pinThread(plan->usable);
    }
    report(state, timings, "", Clock::WallAndThread);
    state.counters["wrong"] = static_cast<double>(wrong);
    printSummary(firstOnly ? "tavlin, first solution" : "tavlin, every verdict", timings,
                 Clock::WallAndThread);
    if (pool) {
        reportPbnsolve(state, *plan, *pool, firstOnly, timings);
    }
    if (wrong > 0) {
        state.SkipWithError("some answers are wrong or not proven");
    }
}

void BM_TournamentEveryVerdict(benchmark::State& state) {
    solveTournament(state, false);
}
BENCHMARK(BM_TournamentEveryVerdict)->Unit(benchmark::kSecond)->Iterations(1);

void BM_TournamentFirstSolution(benchmark::State& state) {
    solveTournament(state, true);
}
BENCHMARK(BM_TournamentFirstSolution)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace
