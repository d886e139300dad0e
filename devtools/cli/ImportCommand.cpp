// tavlin-tools import: puzzle files of any readable format into one pack in the game's format.
#include <cstdio>
#include <filesystem>

#include "CommandLine.h"
#include "Commands.h"
#include "engine/io/Plist.h"
#include "storage/PuzzlePackParser.h"
#include "tools/FastSolver.h"

namespace cli {

namespace {

const std::vector<OptionSpec> kOptions = {
    {"--pack", true, "", "ID", "identifier of the new pack (required)"},
    {"--output", true, "-o", "FILE",
     "the pack file to write (required); an existing file is kept unless --force", "--out"},
    {"--first-id", true, "", "N", "identifier of the first puzzle"},
    {"--name", true, "", "TEXT", "the pack's name (default \"Pack ID\")"},
    formatOption(),
    {"--timeout", true, "", "SECONDS", "time allowed to solve each puzzle"},
    {"--keep-ambiguous", false, "", "", "keep puzzles that are not proven to have exactly one solution"},
    {"--force", false, "", "", "replace an existing output file"},
    {"--json", false, "", "", "print a JSON summary instead of text"},
    {"--help", false, "-h", "", "print this help"},
};

const char* kIntro =
    "Usage: tavlin-tools import FILE... --pack ID -o pack_ID.plist [OPTIONS]\n"
    "\n"
    "Reads the puzzles of every FILE (\"-\" is the standard input, with --format) and writes them as\n"
    "one pack in the game's format. Each puzzle gets pack ID, order 1, 2, ... in reading order, and\n"
    "the identifier ID x 1000 + order (or N, N + 1, ... with --first-id N). Every puzzle is solved\n"
    "first: one that does not have exactly one solution (or whose solving timed out) is left out\n"
    "unless --keep-ambiguous is given; its picture is the file's picture, else the solution found.\n"
    "The difficulty is 1 for line logic, 2 for probing, 3 for search.\n";

const char* kOutro = "Exit codes: 0 every puzzle imported, 1 some puzzle left out (the others are written),\n"
                     "2 bad usage, an unreadable file or a pack that could not be written.\n";

std::string notUniqueReason(const FastSolverResult& result) {
    switch (result.outcome) {
    case FastSolverResult::Outcome::TimedOut:
        return "timed out before it was proven unique";
    case FastSolverResult::Outcome::Invalid:
        return result.message;
    default:
        return result.solutionText() + " solutions";
    }
}

struct Refusal {
    std::string origin;
    std::string reason;
};

} // namespace

int runImport(const std::vector<std::string>& args) {
    Arguments arguments;
    std::string error;
    if (!arguments.parse(args, kOptions, error)) {
        return usageError("import", error);
    }
    if (arguments.has("--help")) {
        std::fputs(helpText(kIntro, kOptions, kOutro).c_str(), stdout);
        return EXIT_OK;
    }
    if (arguments.operands().empty()) {
        return usageError("import", "expected at least one FILE");
    }
    if (!arguments.has("--pack") || !arguments.has("--output")) {
        return usageError("import", "--pack ID and -o FILE are required");
    }
    int packId = 0;
    if (!arguments.intValue("--pack", packId, error)) {
        return usageError("import", error);
    }
    if (packId < 0 || packId > 2000000) {
        return usageError("import", "--pack must be between 0 and 2000000");
    }
    int firstId = 0;
    const bool hasFirstId = arguments.has("--first-id");
    if (hasFirstId && !arguments.intValue("--first-id", firstId, error)) {
        return usageError("import", error);
    }
    double timeout = 0;
    if (arguments.has("--timeout") && !arguments.secondsValue("--timeout", timeout, error)) {
        return usageError("import", error);
    }
    const std::string output = arguments.value("--output");
    std::error_code code;
    if (std::filesystem::exists(output, code) && !arguments.has("--force")) {
        return inputError(output + ": exists already; use --force to replace it");
    }
    std::vector<ImportedPuzzle> puzzles;
    if (!readAllPuzzles(arguments, puzzles, error)) {
        // Each unreadable file is named already; a pack missing some of the puzzles asked for is not
        // written.
        return EXIT_BAD_INPUT;
    }

    const bool keepAmbiguous = arguments.has("--keep-ambiguous");
    PuzzlePack pack;
    pack.identifier = packId;
    pack.order = packId;
    pack.name = arguments.has("--name") ? arguments.value("--name") : "Pack " + std::to_string(packId);
    std::vector<Refusal> refused;
    for (const ImportedPuzzle& source : puzzles) {
        FastSolver solver(source.clues);
        solver.setTimeout(timeout);
        const FastSolverResult result = solver.solve();
        const bool unique = result.outcome == FastSolverResult::Outcome::Unique;
        if (!unique && !(keepAmbiguous && (source.hasGoal() || result.solution.rows > 0))) {
            refused.push_back({source.origin, notUniqueReason(result)});
            continue;
        }
        LevelParameters puzzle = source.fromPack ? source.record : source.toLevelParameters(result.solution);
        if (source.fromPack) {
            puzzle.progressData = Matrix(MatrixSize{puzzle.data.rows, puzzle.data.columns});
            puzzle.progressTime = 0;
            puzzle.completed = false;
            puzzle.completedInSeconds = 0;
        }
        const int order = static_cast<int>(pack.puzzles.size()) + 1;
        const long long identifier = hasFirstId ? static_cast<long long>(firstId) + order - 1
                                                : static_cast<long long>(packId) * 1000 + order;
        if (identifier > 2147483647LL || identifier < -2147483647LL) {
            return usageError("import", "the puzzle identifiers would not fit in 32 bits");
        }
        puzzle.packId = packId;
        puzzle.order = order;
        puzzle.puzzleIdentifier = static_cast<int>(identifier);
        puzzle.difficulty = difficultyRating(result.difficulty);
        pack.puzzles.push_back(std::move(puzzle));
    }
    if (!hasFirstId && pack.puzzles.size() >= 1000) {
        return usageError("import", "more than 999 puzzles need --first-id");
    }

    const bool written = !pack.puzzles.empty() &&
                         engine::plist::writeFile(engine::Value(PuzzlePackParser::toValueMap(pack)), output);
    if (arguments.has("--json")) {
        JsonOutput out;
        JsonWriter& w = out.writer();
        w.StartObject();
        writeString(w, "output", output);
        w.Key("written");
        w.Bool(written);
        w.Key("pack");
        w.Int(packId);
        w.Key("imported");
        w.StartArray();
        for (const LevelParameters& puzzle : pack.puzzles) {
            w.StartObject();
            writeString(w, "name", puzzle.name);
            w.Key("puzzleIdentifier");
            w.Int(puzzle.puzzleIdentifier);
            w.Key("order");
            w.Int(puzzle.order);
            w.Key("difficulty");
            w.Int(puzzle.difficulty);
            w.EndObject();
        }
        w.EndArray();
        w.Key("refused");
        w.StartArray();
        for (const Refusal& refusal : refused) {
            w.StartObject();
            writeString(w, "origin", refusal.origin);
            writeString(w, "reason", refusal.reason);
            w.EndObject();
        }
        w.EndArray();
        w.EndObject();
        out.print();
    } else {
        for (const Refusal& refusal : refused) {
            std::printf("left out %s: %s\n", refusal.origin.c_str(), refusal.reason.c_str());
        }
        if (written) {
            std::printf("wrote %s: pack %d with %zu puzzle%s\n", output.c_str(), packId, pack.puzzles.size(),
                        pack.puzzles.size() == 1 ? "" : "s");
        }
    }
    if (pack.puzzles.empty()) {
        std::fprintf(stderr, "tavlin-tools: no puzzle left to import; %s not written\n", output.c_str());
        return EXIT_CHECK_FAILED;
    }
    if (!written) {
        return inputError(output + ": the pack could not be written");
    }
    return refused.empty() ? EXIT_OK : EXIT_CHECK_FAILED;
}

} // namespace cli
