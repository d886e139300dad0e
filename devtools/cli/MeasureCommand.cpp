// tavlin-tools measure: the exhaustive uniqueness and difficulty measurement of every puzzle.
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>

#include "CommandLine.h"
#include "Commands.h"
#include "tools/FastSolver.h"
#include "tools/HumanSolver.h"
#include "tools/PuzzleMeasurements.h"

namespace cli {

namespace {

const std::vector<OptionSpec> kOptions = {
    formatOption(),
    {"--timeout", true, "", "SECONDS",
     "stop waiting for a puzzle after this long; it is reported as timed out"},
    {"--messages", false, "", "", "also print the measurement's own messages"},
    {"--json", false, "", "", "print one JSON document, written a puzzle at a time as each is measured"},
    {"--help", false, "-h", "", "print this help"},
};

const char* kIntro =
    "Usage: tavlin-tools measure FILE... [--format F] [--timeout SECONDS] [--messages] [--json]\n"
    "\n"
    "Measures every puzzle of each FILE with the exhaustive search the game's own tools use: the\n"
    "number of pictures its clues admit, the search depth and the difficulty figure, and its grade as\n"
    "a person would solve it (1 line logic, 2 long line logic, 3 and 4 one or two rounds of trials,\n"
    "5 guessing, 0 unfair) with the sweeps, trial rounds and cells of each technique. A file without\n"
    "pictures is measured on the picture the fast solver finds. The search grows exponentially with\n"
    "the size of the puzzle; compare with 'tavlin-tools solve'. FILE \"-\" is the standard input\n"
    "(give --format).\n";

const char* kOutro =
    "Exit codes: 0 every puzzle measured with exactly one picture, 1 otherwise, 2 bad usage or an\n"
    "unreadable file.\n";

struct Measurement {
    std::mutex mutex;
    std::condition_variable done;
    bool finished = false;
    size_t solutions = 0;
    int depth = 0;
    int difficulty = 0;
};

// Runs the measurement on a worker so that a time limit can stop waiting for it; a measurement that
// runs out of time is left behind and the program ends without joining it.
bool measure(const LevelParameters& puzzle, double timeout, Measurement& out, double& milliseconds) {
    auto shared = std::make_shared<Measurement>();
    const auto started = std::chrono::steady_clock::now();
    std::thread worker([shared, puzzle] {
        PuzzleMeasurements measurements(puzzle);
        measurements.solve();
        std::lock_guard<std::mutex> lock(shared->mutex);
        shared->solutions = measurements.solutions.size();
        shared->depth = measurements.depth;
        shared->difficulty = measurements.difficulty;
        shared->finished = true;
        shared->done.notify_all();
    });
    std::unique_lock<std::mutex> lock(shared->mutex);
    if (timeout > 0) {
        shared->done.wait_for(lock, std::chrono::duration<double>(timeout), [&] { return shared->finished; });
    } else {
        shared->done.wait(lock, [&] { return shared->finished; });
    }
    milliseconds =
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - started).count();
    const bool finished = shared->finished;
    out.solutions = shared->solutions;
    out.depth = shared->depth;
    out.difficulty = shared->difficulty;
    lock.unlock();
    if (finished) {
        worker.join();
    } else {
        worker.detach();
    }
    return finished;
}

} // namespace

int runMeasure(const std::vector<std::string>& args) {
    Arguments arguments;
    std::string error;
    if (!arguments.parse(args, kOptions, error)) {
        return usageError("measure", error);
    }
    if (arguments.has("--help")) {
        std::fputs(helpText(kIntro, kOptions, kOutro).c_str(), stdout);
        return EXIT_OK;
    }
    if (arguments.operands().empty()) {
        return usageError("measure", "expected at least one FILE");
    }
    double timeout = 0;
    if (arguments.has("--timeout") && !arguments.secondsValue("--timeout", timeout, error)) {
        return usageError("measure", error);
    }
    std::vector<ImportedPuzzle> puzzles;
    const bool allRead = readAllPuzzles(arguments, puzzles, error);
    if (puzzles.empty() && !allRead) {
        return EXIT_BAD_INPUT;
    }
    const bool json = arguments.has("--json");
    JsonOutput out;
    JsonWriter& w = out.writer();
    if (json) {
        w.StartObject();
        w.Key("puzzles");
        w.StartArray();
        out.flush();
    }
    int failed = 0;
    bool abandoned = false;
    for (const ImportedPuzzle& source : puzzles) {
        Matrix picture = source.goal;
        if (!source.hasGoal()) {
            FastSolver solver(source.clues);
            solver.setTimeout(timeout);
            picture = solver.solve().solution;
        }
        const std::string name = source.name.empty() ? "" : " \"" + source.name + "\"";
        if (picture.rows == 0) {
            ++failed;
            if (json) {
                w.StartObject();
                writeString(w, "origin", source.origin);
                writeString(w, "error", "no picture to measure");
                w.EndObject();
                out.flush();
            } else {
                std::printf("%s%s: no picture to measure (the clues have none)\n", source.origin.c_str(),
                            name.c_str());
            }
            continue;
        }
        LevelParameters puzzle = source.fromPack ? source.record : source.toLevelParameters(picture);
        Measurement result;
        double milliseconds = 0;
        bool finished = false;
        std::string messages;
        {
            MessageCapture capture;
            finished = measure(puzzle, timeout, result, milliseconds);
            messages = capture.text();
        }
        abandoned = abandoned || !finished;
        HumanSolver human(PuzzleClues::fromMatrix(puzzle.data));
        human.setTimeout(timeout);
        const HumanGrade grade = human.grade();
        if (!finished || result.solutions != 1) {
            ++failed;
        }
        if (json) {
            w.StartObject();
            writeString(w, "origin", source.origin);
            writeString(w, "name", source.name);
            w.Key("timedOut");
            w.Bool(!finished);
            if (finished) {
                w.Key("solutions");
                w.Uint64(result.solutions);
                w.Key("depth");
                w.Int(result.depth);
                w.Key("difficulty");
                w.Int(result.difficulty);
            }
            w.Key("grade");
            w.Int(grade.grade);
            writeString(w, "gradeName", grade.gradeName());
            w.Key("lineSweeps");
            w.Int(grade.lineSweeps);
            w.Key("trialRounds");
            w.Int(grade.trialRounds);
            w.Key("trialDepth");
            w.Int(grade.trialDepth);
            w.Key("lineCells");
            w.Int(grade.lineCells);
            w.Key("trialCells");
            w.Int(grade.trialCells);
            w.Key("milliseconds");
            w.Double(milliseconds);
            if (arguments.has("--messages")) {
                writeString(w, "messages", messages);
            }
            w.EndObject();
            out.flush();
        } else {
            std::printf("%s%s (%d x %d): ", source.origin.c_str(), name.c_str(), puzzle.getColumns(),
                        puzzle.getRows());
            if (finished) {
                std::printf("solutions %zu, depth %d, difficulty %d, %.1f ms; %s\n", result.solutions,
                            result.depth, result.difficulty, milliseconds, grade.summary().c_str());
            } else {
                std::printf("timed out after %.1f ms (not measured); %s\n", milliseconds,
                            grade.summary().c_str());
            }
            if (arguments.has("--messages")) {
                std::printf("%s\n", messages.c_str());
            }
        }
    }
    if (json) {
        w.EndArray();
        w.Key("failed");
        w.Int(failed);
        w.EndObject();
        out.print();
    } else {
        std::printf("%zu puzzle%s, %d not measured with exactly one picture\n", puzzles.size(),
                    puzzles.size() == 1 ? "" : "s", failed);
    }
    const int code = !allRead ? EXIT_BAD_INPUT : failed == 0 ? EXIT_OK : EXIT_CHECK_FAILED;
    if (abandoned) {
        std::fflush(stdout);
        std::fflush(stderr);
        std::_Exit(code);
    }
    return code;
}

} // namespace cli
