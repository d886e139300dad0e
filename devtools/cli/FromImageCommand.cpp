// tavlin-tools from-image: a picture drafted into a puzzle source, with its uniqueness checked.
#include <cstdio>
#include <filesystem>

#include "CommandLine.h"
#include "Commands.h"
#include "PictureToPuzzle.h"
#include "engine/base/ArgumentParser.h"
#include "engine/io/FileIO.h"
#include "tools/FastSolver.h"
#include "tools/PuzzleClues.h"

namespace cli {

namespace {

constexpr int kMostColours = 8;
constexpr int kLargestSide = 99;

const std::vector<engine::OptionSpec> kOptions = {
    {"--size", true, "", "RxC", "the board: R rows by C columns (required)"},
    {"--colours", true, "", "N", "quantise the picture to at most N colours, 1 to 8 (default 4)"},
    {"--background", true, "", "#RRGGBB", "this colour (and colours close to it) is empty too, e.g. a panel"},
    {"--output", true, "-o", "FILE", "write the source to FILE instead of the standard output", "--out"},
    {"--timeout", true, "", "SECONDS", "give up the uniqueness check after this long (default 20)"},
    {"--json", false, "", "", "print the report as one JSON document"},
    {"--help", false, "-h", "", "print this help"},
};

const char* kHelp =
    "Usage: tavlin-tools from-image PNG --size RxC [--colours N] [--background #RRGGBB] [--output FILE]\n"
    "\n"
    "Drafts a puzzle source (the text format of assets/puzzles) from a picture. Its background\n"
    "becomes empty cells: transparent pixels, the colour along the edge of a picture without\n"
    "transparency, and the --background colour. The rest is trimmed to its bounding box and cut\n"
    "into R x C blocks, its colours are quantised to at most N, and each cell takes the colour\n"
    "covering most of its block. Colours too light or dark for legible clue numbers are nudged\n"
    "until they are. Then the fast solver checks that the picture is the only solution of its\n"
    "clues; when it is not, the report lists the cells in which two solutions differ (picture rows\n"
    "counted from the top), so the maker can change them. Set the identity fields of\n"
    "the draft and finish it by hand. PNG \"-\" reads the picture from the standard input.\n";

bool parseSize(const std::string& text, int& rows, int& columns) {
    const size_t x = text.find_first_of("xX");
    if (x == std::string::npos || x == 0 || x + 1 >= text.size() ||
        text.find_first_not_of("0123456789", x + 1) != std::string::npos ||
        text.substr(0, x).find_first_not_of("0123456789") != std::string::npos || x > 3 ||
        text.size() - x > 4) {
        return false;
    }
    rows = std::stoi(text.substr(0, x));
    columns = std::stoi(text.substr(x + 1));
    return rows >= 1 && columns >= 1 && rows <= kLargestSide && columns <= kLargestSide;
}

bool parseColour(const std::string& text, engine::Color3B& colour) {
    if (text.size() != 7 || text[0] != '#' ||
        text.find_first_not_of("0123456789abcdefABCDEF", 1) != std::string::npos) {
        return false;
    }
    const unsigned long value = std::stoul(text.substr(1), nullptr, 16);
    colour = engine::Color3B(static_cast<std::uint8_t>(value >> 16), static_cast<std::uint8_t>(value >> 8),
                             static_cast<std::uint8_t>(value));
    return true;
}

std::string draftName(const std::string& path) {
    std::string name = std::filesystem::path(path).stem().string();
    for (char& c : name) {
        if (c == '-' || c == '_') {
            c = ' ';
        }
    }
    if (!name.empty() && name[0] >= 'a' && name[0] <= 'z') {
        name[0] = static_cast<char>(name[0] - 'a' + 'A');
    }
    return name.empty() ? "Picture" : name;
}

std::string hex(const engine::Color3B& c) {
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", c.r, c.g, c.b);
    return text;
}

std::string cellList(const std::vector<PictureToPuzzle::Cell>& cells) {
    std::string text;
    for (const PictureToPuzzle::Cell& cell : cells) {
        text += (text.empty() ? "" : ", ") + std::string("row ") + std::to_string(cell.row) + " column " +
                std::to_string(cell.column);
    }
    return text;
}

} // namespace

int runFromImage(const std::vector<std::string>& args) {
    engine::ArgumentParser arguments;
    std::string error;
    if (!arguments.parse(args, kOptions, error)) {
        return usageError("from-image", error);
    }
    if (arguments.has("--help")) {
        std::fputs(
            helpText(kHelp, kOptions,
                     "Exit codes: 0 the draft is unique, 1 it has several solutions or the check timed\n"
                     "out, 2 bad usage or an unreadable picture.\n")
                .c_str(),
            stdout);
        return EXIT_OK;
    }
    if (arguments.operands().size() != 1) {
        return usageError("from-image", "expected one PNG picture");
    }
    PictureToPuzzle::Options options;
    if (!arguments.has("--size") || !parseSize(arguments.value("--size"), options.rows, options.columns)) {
        return usageError("from-image", "--size needs ROWSxCOLUMNS, each 1 to " +
                                            std::to_string(kLargestSide) + " (for example 15x20)");
    }
    if (arguments.has("--colours") &&
        !arguments.intValue("--colours", options.maxColours, error, 1, kMostColours)) {
        return usageError("from-image", error);
    }
    if (arguments.has("--background")) {
        if (!parseColour(arguments.value("--background"), options.background)) {
            return usageError("from-image", "--background needs a colour #RRGGBB, not \"" +
                                                arguments.value("--background") + "\"");
        }
        options.hasBackground = true;
    }
    double timeout = 20.0;
    if (arguments.has("--timeout") && !arguments.secondsValue("--timeout", timeout, error)) {
        return usageError("from-image", error);
    }
    const InputFile input(arguments.operands()[0], ".png");
    if (!input.ok()) {
        return inputError(input.error());
    }
    const std::string path = arguments.operands()[0];
    image::RgbaImage image;
    if (!image.loadPng(input.path(), error)) {
        return inputError(input.shown(error));
    }
    PictureToPuzzle::Draft draft;
    if (!PictureToPuzzle::convert(image, options, draft, error)) {
        return inputError(path + ": " + error);
    }

    FastSolver solver(PuzzleClues::fromMatrix(draft.picture));
    solver.setTimeout(timeout);
    const FastSolverResult result = solver.solve();
    const bool unique = result.outcome == FastSolverResult::Outcome::Unique;
    const std::vector<PictureToPuzzle::Cell> differing =
        result.outcome == FastSolverResult::Outcome::Multiple
            ? PictureToPuzzle::differingCells(result.solution, result.secondSolution)
            : std::vector<PictureToPuzzle::Cell>();

    std::vector<std::string> notes = {"Drafted by tavlin-tools from-image from " +
                                      std::filesystem::path(path).filename().string() +
                                      ": set by, pack, order and identifier (pack x 1000 + order)."};
    for (const PictureToPuzzle::Adjustment& a : draft.adjustments) {
        notes.push_back("Colour " + hex(a.from) + " became " + hex(a.to) +
                        " so its clue numbers are legible.");
    }
    if (!differing.empty()) {
        notes.push_back("Not unique: two solutions differ in " + cellList(differing) + ".");
    }
    const std::string source = PictureToPuzzle::sourceText(draft, draftName(path), notes);
    const bool toFile = arguments.has("--output");
    const bool json = arguments.has("--json");
    if (toFile) {
        const std::string out = arguments.value("--output");
        if (!engine::writeFileAtomically(out, source.data(), source.size())) {
            return inputError(out + ": cannot be written");
        }
    } else if (!json) {
        std::fputs(source.c_str(), stdout);
    }

    if (json) {
        JsonOutput out;
        JsonWriter& w = out.writer();
        w.StartObject();
        writeString(w, "picture", path);
        w.Key("rows");
        w.Int(options.rows);
        w.Key("columns");
        w.Int(options.columns);
        w.Key("colours");
        w.Int(static_cast<int>(draft.colours.size()));
        writeString(w, "solutions", result.solutionText());
        if (unique) {
            writeString(w, "difficulty", difficultyName(result.difficulty));
        }
        w.Key("differingCells");
        w.StartArray();
        for (const PictureToPuzzle::Cell& cell : differing) {
            w.StartObject();
            w.Key("row");
            w.Int(cell.row);
            w.Key("column");
            w.Int(cell.column);
            w.EndObject();
        }
        w.EndArray();
        if (!toFile) {
            writeString(w, "source", source);
        }
        w.EndObject();
        out.print();
        return unique ? EXIT_OK : EXIT_CHECK_FAILED;
    }
    // With the source on the standard output the report goes to the standard error.
    FILE* report = toFile ? stdout : stderr;
    std::fprintf(report, "%s: %d x %d, %zu colour%s: ", path.c_str(), options.rows, options.columns,
                 draft.colours.size(), draft.colours.size() == 1 ? "" : "s");
    if (unique) {
        std::fprintf(report, "unique, %s\n", difficultyName(result.difficulty));
    } else if (!differing.empty()) {
        std::fprintf(report, "not unique; two solutions differ in %zu cells: %s\n", differing.size(),
                     cellList(differing).c_str());
    } else {
        std::fprintf(report, "not proved unique (solutions: %s)\n", result.solutionText().c_str());
    }
    for (const PictureToPuzzle::Adjustment& a : draft.adjustments) {
        std::fprintf(report, "  colour %s became %s for legible clue numbers\n", hex(a.from).c_str(),
                     hex(a.to).c_str());
    }
    return unique ? EXIT_OK : EXIT_CHECK_FAILED;
}

} // namespace cli
