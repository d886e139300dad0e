// tavlin-tools solve: every puzzle of the given files through the fast complete solver.
#include <cstdio>

#include "CommandLine.h"
#include "Commands.h"
#include "tools/FastSolver.h"

namespace cli {

namespace {

const std::vector<OptionSpec> kOptions = {
    formatOption(),
    {"--timeout", true, "", "SECONDS", "give up on a puzzle after this long; it is reported as timed out"},
    {"--first", false, "", "", "stop at the first solution (\"1+\" unless it is proven the only one)"},
    {"--grid", false, "", "", "print the solution (the first two when there are several)"},
    {"--json", false, "", "", "print one JSON document, written a puzzle at a time as each is solved"},
    {"--help", false, "-h", "", "print this help"},
};

const char* kIntro =
    "Usage: tavlin-tools solve FILE... [--format F] [--timeout SECONDS] [--first] [--grid] [--json]\n"
    "\n"
    "Solves every puzzle of each FILE with the fast solver (line logic, probing, search) and prints\n"
    "its number of solutions (0, 1 or 2+, the search stops at the second), whether line logic alone\n"
    "solves it, its difficulty class (line logic, probing or search, with the effort counts) and the\n"
    "milliseconds taken. FILE \"-\" is the standard input (give --format). An unreadable file is\n"
    "named and the other files are still solved. The tournament format (taai) is \"$N\" lines, each\n"
    "followed by the column clues and the row clues of a puzzle.\n";

const char* kOutro =
    "JSON: {\"puzzles\": [...], \"notUnique\": N}, one object a puzzle with\n"
    "  origin          the file and, in files of several puzzles, the puzzle's number\n"
    "  name            the puzzle's title, \"\" when the file gives none\n"
    "  rows, columns   the grid's size\n"
    "  solutions       \"0\", \"1\", \"2+\", \"1+\" (--first), \"timeout\" or \"invalid\"\n"
    "  timedOut        true when the time limit ran out before an answer\n"
    "  lineSolvable    true when line logic alone decides every cell\n"
    "  difficulty      \"line logic\", \"probing\", \"search\", or \"none\" without a solution\n"
    "  message         why the answer is what it is, when there is more to say (optional)\n"
    "  lineSolves      lines the line solver worked through\n"
    "  probes          single-cell trials of probing\n"
    "  probeDeductions cells narrowed by probing\n"
    "  guesses         branch points of the search that decided the answer\n"
    "  nodes           search nodes visited\n"
    "  maxDepth        the deepest guess\n"
    "  milliseconds    the time taken\n"
    "  matchesGoal     with one solution and a picture in the file: whether they agree (optional)\n"
    "  solution        with --grid: the first solution, an array of rows from the top, each an\n"
    "                  array of cells from the left (0 empty, else the colour value)\n"
    "  secondSolution  with --grid and several solutions: a second one, likewise\n"
    "notUnique counts the puzzles without exactly one solution (with --first: without a solution).\n"
    "\n"
    "Exit codes: 0 every puzzle has exactly one solution (with --first: a solution), 1 some puzzle\n"
    "has none, several or timed out, 2 bad usage or an unreadable file (the others are still solved).\n";

// "none" for a puzzle without a solution: there is nothing to be difficult.
const char* difficultyText(const FastSolverResult& r) {
    return r.outcome == FastSolverResult::Outcome::NoSolution ? "none" : difficultyName(r.difficulty);
}

void writeResultJson(JsonWriter& w, const ImportedPuzzle& puzzle, const FastSolverResult& r, bool grid) {
    w.StartObject();
    writeString(w, "origin", puzzle.origin);
    writeString(w, "name", puzzle.name);
    w.Key("rows");
    w.Int(puzzle.clues.rows);
    w.Key("columns");
    w.Int(puzzle.clues.columns);
    writeString(w, "solutions", r.solutionText());
    w.Key("timedOut");
    w.Bool(r.outcome == FastSolverResult::Outcome::TimedOut);
    w.Key("lineSolvable");
    w.Bool(r.lineSolvable);
    writeString(w, "difficulty", difficultyText(r));
    if (!r.message.empty()) {
        writeString(w, "message", r.message);
    }
    w.Key("lineSolves");
    w.Int64(r.lineSolves);
    w.Key("probes");
    w.Int64(r.probes);
    w.Key("probeDeductions");
    w.Int64(r.probeDeductions);
    w.Key("guesses");
    w.Int64(r.guesses);
    w.Key("nodes");
    w.Int64(r.nodes);
    w.Key("maxDepth");
    w.Int(r.maxDepth);
    w.Key("milliseconds");
    w.Double(r.milliseconds);
    if (puzzle.hasGoal() && r.outcome == FastSolverResult::Outcome::Unique) {
        w.Key("matchesGoal");
        w.Bool(r.solution == puzzle.goal);
    }
    if (grid && r.solution.rows > 0) {
        w.Key("solution");
        writePicture(w, r.solution);
        if (r.secondSolution.rows > 0) {
            w.Key("secondSolution");
            writePicture(w, r.secondSolution);
        }
    }
    w.EndObject();
}

void printResultText(const ImportedPuzzle& puzzle, const FastSolverResult& r, bool grid) {
    const std::string name = puzzle.name.empty() ? "" : " \"" + puzzle.name + "\"";
    std::printf("%s%s (%d x %d): ", puzzle.origin.c_str(), name.c_str(), puzzle.clues.columns,
                puzzle.clues.rows);
    if (r.outcome == FastSolverResult::Outcome::TimedOut) {
        std::printf("timed out after %.2f ms (not solved)\n", r.milliseconds);
        return;
    }
    std::printf("solutions %s, %s, difficulty %s (lines %ld, probes %ld, guesses %ld), %.2f ms\n",
                r.solutionText().c_str(), r.lineSolvable ? "line-solvable" : "not line-solvable",
                difficultyText(r), r.lineSolves, r.probes, r.guesses, r.milliseconds);
    if (!r.message.empty()) {
        std::printf("  %s\n", r.message.c_str());
    }
    if (puzzle.hasGoal() && r.outcome == FastSolverResult::Outcome::Unique && r.solution != puzzle.goal) {
        std::printf("  the solution differs from the picture given in the file\n");
    }
    if (grid && r.solution.rows > 0) {
        std::printf("%s", pictureText(r.solution, "  ").c_str());
        if (r.secondSolution.rows > 0) {
            std::printf("  another solution:\n%s", pictureText(r.secondSolution, "  ").c_str());
        }
    }
}

} // namespace

int runSolve(const std::vector<std::string>& args) {
    Arguments arguments;
    std::string error;
    if (!arguments.parse(args, kOptions, error)) {
        return usageError("solve", error);
    }
    if (arguments.has("--help")) {
        std::fputs(helpText(kIntro, kOptions, kOutro).c_str(), stdout);
        return EXIT_OK;
    }
    if (arguments.operands().empty()) {
        return usageError("solve", "expected at least one FILE");
    }
    double timeout = 0;
    if (arguments.has("--timeout") && !arguments.secondsValue("--timeout", timeout, error)) {
        return usageError("solve", error);
    }
    std::vector<ImportedPuzzle> puzzles;
    const bool allRead = readAllPuzzles(arguments, puzzles, error);
    if (puzzles.empty() && !allRead) {
        return EXIT_BAD_INPUT;
    }
    const bool json = arguments.has("--json");
    const bool grid = arguments.has("--grid");
    const bool first = arguments.has("--first");
    JsonOutput out;
    if (json) {
        out.writer().StartObject();
        out.writer().Key("puzzles");
        out.writer().StartArray();
        out.flush();
    }
    int notUnique = 0;
    Progress progress("solving", puzzles.size());
    for (size_t i = 0; i < puzzles.size(); ++i) {
        const ImportedPuzzle& puzzle = puzzles[i];
        progress.step(i);
        FastSolver solver(puzzle.clues);
        solver.setTimeout(timeout);
        solver.setFirstOnly(first);
        const FastSolverResult result = solver.solve();
        if (result.outcome != FastSolverResult::Outcome::Unique &&
            !(first && result.outcome == FastSolverResult::Outcome::Found)) {
            ++notUnique;
        }
        if (json) {
            writeResultJson(out.writer(), puzzle, result, grid);
            out.flush();
        } else {
            printResultText(puzzle, result, grid);
            std::fflush(stdout);
        }
    }
    progress.step(puzzles.size());
    if (json) {
        out.writer().EndArray();
        out.writer().Key("notUnique");
        out.writer().Int(notUnique);
        out.writer().EndObject();
        out.print();
    } else {
        std::printf("%zu puzzle%s, %d without %s\n", puzzles.size(), puzzles.size() == 1 ? "" : "s",
                    notUnique, first ? "a solution" : "exactly one solution");
    }
    if (!allRead) {
        return EXIT_BAD_INPUT;
    }
    return notUnique == 0 ? EXIT_OK : EXIT_CHECK_FAILED;
}

} // namespace cli
