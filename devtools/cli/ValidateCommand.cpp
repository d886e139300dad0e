// tavlin-tools validate: the pack checks, plus unique solvability proven by the fast solver.
#include <algorithm>
#include <cstdio>

#include "CommandLine.h"
#include "Commands.h"
#include "tools/ColourDistance.h"
#include "tools/FastSolver.h"
#include "tools/PuzzleTests.h"
#include "tools/import/PackReader.h"

namespace cli {

namespace {

const std::vector<OptionSpec> kOptions = {
    {"--timeout", true, "", "SECONDS",
     "time allowed to the fast solver per puzzle (running out fails the check)"},
    {"--measure", false, "", "", "also run the exhaustive solvability check"},
    {"--json", false, "", "", "print one JSON document instead of text"},
    {"--help", false, "-h", "", "print this help"},
};

const char* kIntro =
    "Usage: tavlin-tools validate PATH [--timeout SECONDS] [--measure] [--json]\n"
    "\n"
    "Checks the packs of PATH (a pack index, a folder of packs or one pack file; \"-\" reads one pack\n"
    "file from the standard input) before they ship:\n"
    "  identifiers, order, thumbnails  unique puzzle identifiers, unbroken order in each pack, a\n"
    "                                  thumbnail for every puzzle marked solved\n"
    "  integrity                       pack identifiers, no saved progress, colour maps that match\n"
    "  duplicate pictures              no picture twice\n"
    "  unique solvability              the fast solver proves exactly one picture per puzzle, the\n"
    "                                  stored one\n"
    "  exhaustive solvability          the exhaustive measurement of every puzzle (--measure only;\n"
    "                                  slow on large puzzles)\n"
    "  colour confusion                a warning (it fails nothing) for two painted colours of a\n"
    "                                  puzzle closer than 12 in CIEDE2000, or than 8 as seen with\n"
    "                                  deuteranopia, protanopia or tritanopia; the pack builder\n"
    "                                  refuses such palettes in the packs it builds\n";

const char* kOutro =
    "Exit codes: 0 every check passed, 1 some check failed, 2 bad usage or unreadable packs.\n";

struct Check {
    std::string name;
    bool passed;
    std::string messages;
    bool warning = false; // reported, but does not fail the validation
};

// The pairs of painted colours of each puzzle that some viewer would confuse.
std::string colourFindings(const std::vector<PuzzlePack>& packs) {
    std::string findings;
    for (const PuzzlePack& pack : packs) {
        for (const LevelParameters& puzzle : pack.puzzles) {
            std::vector<PaletteColour> palette;
            for (const auto& [key, colour] : puzzle.colorMap) {
                const std::vector<int>& cells = puzzle.data.cells();
                if (key >= 2 && std::find(cells.begin(), cells.end(), key) != cells.end()) {
                    palette.push_back({key, {colour.r, colour.g, colour.b}});
                }
            }
            for (const ColourConfusion& c : paletteConfusions(palette)) {
                findings += "\n Level " + puzzle.name + " id " + std::to_string(puzzle.puzzleIdentifier) +
                            " pack " + std::to_string(pack.identifier) + ": colours " +
                            std::to_string(c.firstKey) + " and " + std::to_string(c.secondKey) + ": " +
                            c.describe();
            }
        }
    }
    return findings;
}

std::string fastSolverFindings(const std::vector<PuzzlePack>& packs, double timeout, bool& passed) {
    std::string findings;
    passed = true;
    size_t total = 0;
    for (const PuzzlePack& pack : packs) {
        total += pack.puzzles.size();
    }
    Progress progress("checking", total);
    size_t done = 0;
    for (const PuzzlePack& pack : packs) {
        for (const LevelParameters& puzzle : pack.puzzles) {
            progress.step(done++);
            const std::string label =
                "\n Level " + puzzle.name + " id " + std::to_string(puzzle.puzzleIdentifier) + " pack " +
                std::to_string(pack.identifier) + " order " + std::to_string(puzzle.order);
            const ImportedPuzzle source = PackReader::sourceFor(puzzle, "");
            const PuzzleClues& clues = source.clues;
            const std::string problem = source.problem();
            if (!problem.empty()) {
                findings += label + ": " + problem;
                passed = false;
                continue;
            }
            FastSolver solver(clues);
            solver.setTimeout(timeout);
            const FastSolverResult result = solver.solve();
            if (result.outcome == FastSolverResult::Outcome::TimedOut) {
                findings += label + ": timed out before it was proven unique";
                passed = false;
            } else if (result.outcome != FastSolverResult::Outcome::Unique) {
                findings += label + ": " + result.solutionText() + " solutions";
                passed = false;
            } else if (result.solution != puzzle.data) {
                findings += label + ": its only solution differs from the stored picture";
                passed = false;
            }
        }
    }
    return findings;
}

} // namespace

int runValidate(const std::vector<std::string>& args) {
    Arguments arguments;
    std::string error;
    if (!arguments.parse(args, kOptions, error)) {
        return usageError("validate", error);
    }
    if (arguments.has("--help")) {
        std::fputs(helpText(kIntro, kOptions, kOutro).c_str(), stdout);
        return EXIT_OK;
    }
    if (arguments.operands().size() != 1) {
        return usageError("validate", "expected exactly one PATH");
    }
    double timeout = 0;
    if (arguments.has("--timeout") && !arguments.secondsValue("--timeout", timeout, error)) {
        return usageError("validate", error);
    }
    const InputFile input(arguments.operands()[0], ".plist");
    if (!input.ok()) {
        return inputError(input.error());
    }
    const std::string& path = input.path();
    std::vector<PuzzlePack> packs;
    if (!PackReader::readPacks(path, packs, error)) {
        return inputError(input.shown(error));
    }

    PuzzleTests tests(packs);
    std::vector<Check> checks;
    auto run = [&](const std::string& name, const std::function<bool()>& test) {
        MessageCapture capture;
        const bool passed = test();
        checks.push_back({name, passed, capture.text()});
    };
    run("identifiers, order, thumbnails", [&] { return tests.runAllTests(); });
    run("integrity", [&] { return tests.testPuzzleIntegrity(); });
    run("duplicate pictures", [&] { return tests.testPuzzleUniqueness(); });
    bool solvable = true;
    const std::string findings = fastSolverFindings(packs, timeout, solvable);
    checks.push_back({"unique solvability", solvable, findings});
    if (arguments.has("--measure")) {
        run("exhaustive solvability", [&] { return tests.testAllPuzzleSolvability(); });
    }
    const std::string colours = colourFindings(packs);
    checks.push_back({"colour confusion", colours.empty(), colours, true});

    bool allPassed = true;
    for (const Check& check : checks) {
        allPassed = allPassed && (check.passed || check.warning);
    }
    if (arguments.has("--json")) {
        JsonOutput out;
        JsonWriter& w = out.writer();
        w.StartObject();
        writeString(w, "path", input.shown(path));
        w.Key("packs");
        w.Uint64(packs.size());
        w.Key("puzzles");
        w.Uint64(tests.allPuzzles.size());
        w.Key("passed");
        w.Bool(allPassed);
        w.Key("checks");
        w.StartArray();
        for (const Check& check : checks) {
            w.StartObject();
            writeString(w, "name", check.name);
            w.Key("passed");
            w.Bool(check.passed);
            w.Key("warning");
            w.Bool(check.warning);
            writeString(w, "messages", input.shown(check.messages));
            w.EndObject();
        }
        w.EndArray();
        w.EndObject();
        out.print();
    } else {
        std::printf("%s: %zu pack%s, %zu puzzle%s\n", input.shown(path).c_str(), packs.size(),
                    packs.size() == 1 ? "" : "s", tests.allPuzzles.size(),
                    tests.allPuzzles.size() == 1 ? "" : "s");
        for (const Check& check : checks) {
            std::printf("%-32s %s\n", check.name.c_str(),
                        check.passed    ? "PASSED"
                        : check.warning ? "WARNING"
                                        : "FAILED");
            if (!check.passed) {
                std::printf("%s\n", input.shown(check.messages).c_str());
            }
        }
        std::printf("%s\n", allPassed ? "all checks passed" : "some checks FAILED");
    }
    return allPassed ? EXIT_OK : EXIT_CHECK_FAILED;
}

} // namespace cli
