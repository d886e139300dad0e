// tavlin-puzzlesheet: the contact sheet of every shipped solution and the pack table of the puzzle README.
#include "GradeEdits.h"
#include "PackTable.h"
#include "SolutionSheet.h"

#include "engine/base/ArgumentParser.h"
#include "engine/io/FileIO.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <random>
#include <sstream>

namespace {

const std::vector<engine::OptionSpec> kOptions = {
    {"--readme", true, "", "FILE", "table: write the table into FILE between its markers"},
    {"--check", true, "", "FILE", "table: fail when the table in FILE is not the one the sources give"},
    {"--grade", true, "", "MIN-MAX", "edits: the grades wanted (HumanGrade, 1 to 5), as 1-4 or 3"},
    {"--edits", true, "", "N", "edits: the most cells to change (default 3)"},
    {"--write", false, "", "", "edits: write the edited picture back into FILE"},
    {"--seed", true, "", "N", "blind: the shuffle's seed (default 1)"},
    {"--help", false, "-h", "", "print this help"},
};

int usage(FILE* out) {
    std::fprintf(
        out,
        "Usage: tavlin-puzzlesheet sheet OUT.png SOURCES\n"
        "       tavlin-puzzlesheet table SOURCES [--readme FILE | --check FILE]\n"
        "       tavlin-puzzlesheet edits FILE --grade MIN-MAX [--edits N] [--write]\n"
        "       tavlin-puzzlesheet blind OUT_DIR SOURCES [--seed N]\n\n"
        "sheet draws every solution of the packs in SOURCES (assets/puzzles) with its name, pack and\n"
        "size (rows x columns). table solves every puzzle and prints the Markdown table of the packs:\n"
        "sizes, colours, how many puzzles need each human grade and the grade the pack allows. edits\n"
        "looks for a few one-cell changes of the puzzle in FILE that keep it unique and bring its grade\n"
        "into MIN-MAX. blind draws one sheet per pack, blind-<pack>.png, its pictures shuffled and\n"
        "numbered without names, for a viewer to name; OUT_DIR/blind-key.txt gives the answers.\n\n%s",
        engine::ArgumentParser::describe(kOptions).c_str());
    return out == stdout ? 0 : 2;
}

bool readText(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        return false;
    }
    std::ostringstream buffer;
    buffer << in.rdbuf();
    text = buffer.str();
    return true;
}

int fail(const PackBuilder& builder) {
    for (const std::string& e : builder.errors()) {
        std::fprintf(stderr, "%s\n", e.c_str());
    }
    return 1;
}

bool writeEdits(const std::string& path, const std::vector<GradeEdits::Edit>& edits,
                const PuzzleSource& source) {
    std::string text;
    if (!readText(path, text)) {
        return false;
    }
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    for (const GradeEdits::Edit& e : edits) {
        const SourceLine& row = source.rows[static_cast<size_t>(e.pictureRow - 1)];
        std::string& line = lines[static_cast<size_t>(row.number - 1)];
        const size_t at = line.find_first_not_of(" \t");
        if (at == std::string::npos || line.size() < at + row.text.size()) {
            return false;
        }
        line[at + static_cast<size_t>(e.column - 1)] = e.to;
    }
    std::string out;
    for (const std::string& line : lines) {
        out += line + "\n";
    }
    return engine::writeFileAtomically(path, out.data(), out.size());
}

int editsCommand(const std::string& path, const engine::ArgumentParser& arguments) {
    int minGrade = 0;
    int maxGrade = 0;
    const std::string range = arguments.value("--grade");
    if (std::sscanf(range.c_str(), "%d-%d", &minGrade, &maxGrade) == 1) {
        maxGrade = minGrade;
    }
    if (minGrade < HumanGrade::kLineLogic || maxGrade < minGrade || maxGrade > HumanGrade::kHardest) {
        std::fprintf(stderr, "tavlin-puzzlesheet: --grade needs MIN-MAX within 1-5, not \"%s\"\n",
                     range.c_str());
        return 2;
    }
    const int maxEdits = arguments.has("--edits") ? std::atoi(arguments.value("--edits").c_str()) : 3;
    std::vector<SourceLine> lines;
    std::vector<std::string> errors;
    PuzzleSource source;
    if (!readSourceLines(path, lines) || !PuzzleSource::parse(path, lines, source, errors)) {
        for (const std::string& e : errors) {
            std::fprintf(stderr, "%s\n", e.c_str());
        }
        std::fprintf(stderr, "%s: cannot be read as a puzzle\n", path.c_str());
        return 1;
    }
    const GradeEdits::Result result = GradeEdits::search(source, minGrade, maxGrade, maxEdits);
    std::printf("%s\n  before: %s\n", path.c_str(), result.before.summary().c_str());
    for (const GradeEdits::Edit& e : result.edits) {
        std::printf("  picture row %d, column %d: '%c' -> '%c'\n", e.pictureRow, e.column, e.from, e.to);
    }
    std::printf("  after: %s\n", result.after.summary().c_str());
    if (!result.reached) {
        std::printf("  no edits of at most %d cells reach grade %s\n", maxEdits, range.c_str());
        return 1;
    }
    if (arguments.has("--write") && !writeEdits(path, result.edits, source)) {
        std::fprintf(stderr, "%s: cannot be written\n", path.c_str());
        return 1;
    }
    return 0;
}

// One sheet per pack with its pictures shuffled and named only by a number, and the key to them.
int blindCommand(const std::string& folder, const std::vector<PuzzlePack>& packs, unsigned seed) {
    std::mt19937 random(seed);
    std::string key;
    for (const PuzzlePack& pack : packs) {
        PuzzlePack shuffled = pack;
        shuffled.name = "shuffled";
        std::shuffle(shuffled.puzzles.begin(), shuffled.puzzles.end(), random);
        for (size_t i = 0; i < shuffled.puzzles.size(); ++i) {
            key += std::to_string(pack.identifier) + "." + std::to_string(i + 1) + " " +
                   shuffled.puzzles[i].name + "\n";
            shuffled.puzzles[i].name = std::to_string(i + 1);
        }
        const std::string path = folder + "/blind-" + std::to_string(pack.identifier) + ".png";
        std::string error;
        if (!SolutionSheet(900).render({shuffled}).savePng(path, error)) {
            std::fprintf(stderr, "%s: %s\n", path.c_str(), error.c_str());
            return 1;
        }
        std::printf("%s\n", path.c_str());
    }
    const std::string keyPath = folder + "/blind-key.txt";
    if (!engine::writeFileAtomically(keyPath, key.data(), key.size())) {
        std::fprintf(stderr, "%s: cannot be written\n", keyPath.c_str());
        return 1;
    }
    return 0;
}

} // namespace

int main(int argc, char** argv) {
    engine::ArgumentParser arguments;
    std::string error;
    if (!arguments.parse(std::vector<std::string>(argv + 1, argv + argc), kOptions, error)) {
        std::fprintf(stderr, "tavlin-puzzlesheet: %s\n", error.c_str());
        return usage(stderr);
    }
    if (arguments.has("--help")) {
        return usage(stdout);
    }
    const std::vector<std::string>& operands = arguments.operands();
    if (operands.size() == 3 && operands[0] == "sheet") {
        PackBuilder builder;
        if (!builder.loadFolder(operands[2])) {
            return fail(builder);
        }
        image::RgbaImage sheet = SolutionSheet().render(builder.packs());
        if (!sheet.savePng(operands[1], error)) {
            std::fprintf(stderr, "%s: %s\n", operands[1].c_str(), error.c_str());
            return 1;
        }
        std::printf("%s\n", operands[1].c_str());
        return 0;
    }
    if (operands.size() == 2 && operands[0] == "table") {
        PackBuilder builder;
        if (!builder.loadFolder(operands[1]) || !builder.checkSolutions()) {
            return fail(builder);
        }
        const std::string table = PackTable::markdown(builder);
        const std::string target =
            arguments.has("--readme") ? arguments.value("--readme") : arguments.value("--check");
        if (target.empty()) {
            std::fputs(table.c_str(), stdout);
            return 0;
        }
        std::string document;
        if (!readText(target, document)) {
            std::fprintf(stderr, "%s: cannot be read\n", target.c_str());
            return 2;
        }
        const std::string updated = PackTable::replaced(document, table);
        if (arguments.has("--check")) {
            if (updated != document) {
                std::fprintf(
                    stderr,
                    "%s: the pack table is out of date; run tavlin-puzzlesheet table %s --readme %s\n",
                    target.c_str(), operands[1].c_str(), target.c_str());
                return 1;
            }
            return 0;
        }
        if (updated != document && !engine::writeFileAtomically(target, updated.data(), updated.size())) {
            std::fprintf(stderr, "%s: cannot be written\n", target.c_str());
            return 1;
        }
        std::printf("%s\n", target.c_str());
        return 0;
    }
    if (operands.size() == 3 && operands[0] == "blind") {
        PackBuilder builder;
        if (!builder.loadFolder(operands[2])) {
            return fail(builder);
        }
        const unsigned seed = arguments.has("--seed")
                                  ? static_cast<unsigned>(std::atoi(arguments.value("--seed").c_str()))
                                  : 1u;
        return blindCommand(operands[1], builder.packs(), seed);
    }
    if (operands.size() == 2 && operands[0] == "edits") {
        return editsCommand(operands[1], arguments);
    }
    return usage(stderr);
}
