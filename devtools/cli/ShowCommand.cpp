// tavlin-tools show: the packs and puzzles of a pack file or pack index, as the game reads them.
#include <cstdio>

#include "CommandLine.h"
#include "Commands.h"
#include "tools/import/PackReader.h"

namespace cli {

namespace {

const std::vector<OptionSpec> kOptions = {
    {"--json", false, "", "", "print one JSON document instead of text"},
    {"--help", false, "-h", "", "print this help"},
};

const char* kIntro =
    "Usage: tavlin-tools show FILE [--json]\n"
    "\n"
    "Reads FILE as the game reads it: a pack file (\"pack_N.plist\"), or a pack index\n"
    "(\"LevelPacks.plist\") with every pack it lists, or a folder holding either; \"-\" reads one pack\n"
    "file from the standard input. Prints each pack's fields and every field of each of its puzzles;\n"
    "matrices are arrays of rows, row 0 (the bottom row) first, and colour maps give each key's\n"
    "[r, g, b].\n";

const char* kOutro = "Exit codes: 0 shown, 2 bad usage or a file that cannot be read as a pack.\n";

void writePuzzleJson(JsonWriter& w, const LevelParameters& p) {
    w.StartObject();
    w.Key("data");
    writeMatrix(w, p.data);
    w.Key("colorMap");
    writeColorMap(w, p.colorMap);
    w.Key("progressData");
    writeMatrix(w, p.progressData);
    w.Key("progressTime");
    w.Double(p.progressTime);
    w.Key("completedInSeconds");
    w.Double(p.completedInSeconds);
    w.Key("completed");
    w.Bool(p.completed);
    writeString(w, "name", p.name);
    w.Key("packId");
    w.Int(p.packId);
    writeString(w, "createdBy", p.createdBy);
    w.Key("order");
    w.Int(p.order);
    w.Key("puzzleIdentifier");
    w.Int(p.puzzleIdentifier);
    w.Key("difficulty");
    w.Int(p.difficulty);
    w.EndObject();
}

void writePackJson(JsonWriter& w, const PuzzlePack& pack) {
    w.StartObject();
    writeString(w, "name", pack.name);
    w.Key("identifier");
    w.Int(pack.identifier);
    writeString(w, "description", pack.description);
    writeString(w, "image", pack.image);
    w.Key("locked");
    w.Bool(pack.locked);
    w.Key("order");
    w.Int(pack.order);
    w.Key("puzzles");
    w.StartArray();
    for (const LevelParameters& puzzle : pack.puzzles) {
        writePuzzleJson(w, puzzle);
    }
    w.EndArray();
    w.EndObject();
}

std::string colorMapText(const ColorMap& colorMap) {
    std::string text;
    for (const auto& entry : colorMap) {
        text += (text.empty() ? "" : ", ") + std::to_string(entry.first) + " -> [" +
                std::to_string(entry.second.r) + ", " + std::to_string(entry.second.g) + ", " +
                std::to_string(entry.second.b) + "]";
    }
    return text.empty() ? "(empty)" : text;
}

void printPackText(const PuzzlePack& pack) {
    std::printf("pack %d \"%s\"\n", pack.identifier, pack.name.c_str());
    std::printf("  name: %s\n  identifier: %d\n  description: %s\n  image: %s\n  locked: %s\n  order: %d\n",
                pack.name.c_str(), pack.identifier, pack.description.c_str(), pack.image.c_str(),
                pack.locked ? "true" : "false", pack.order);
    std::printf("  puzzles: %zu\n", pack.puzzles.size());
    for (const LevelParameters& p : pack.puzzles) {
        std::printf("\n  puzzle %d \"%s\" (%d x %d)\n", p.puzzleIdentifier, p.name.c_str(), p.getColumns(),
                    p.getRows());
        std::printf(
            "    name: %s\n    packId: %d\n    createdBy: %s\n    order: %d\n    puzzleIdentifier: %d\n"
            "    difficulty: %d\n    completed: %s\n    completedInSeconds: %g\n    progressTime: %g\n",
            p.name.c_str(), p.packId, p.createdBy.c_str(), p.order, p.puzzleIdentifier, p.difficulty,
            p.completed ? "true" : "false", p.completedInSeconds, p.progressTime);
        std::printf("    colorMap: %s\n", colorMapText(p.colorMap).c_str());
        std::printf("    data (%d rows, row 0 first):\n%s", p.data.rows,
                    matrixRowsText(p.data, "      ").c_str());
        std::printf("    progressData (%d rows, row 0 first):\n%s", p.progressData.rows,
                    matrixRowsText(p.progressData, "      ").c_str());
    }
}

} // namespace

int runShow(const std::vector<std::string>& args) {
    Arguments arguments;
    std::string error;
    if (!arguments.parse(args, kOptions, error)) {
        return usageError("show", error);
    }
    if (arguments.has("--help")) {
        std::fputs(helpText(kIntro, kOptions, kOutro).c_str(), stdout);
        return EXIT_OK;
    }
    if (arguments.operands().size() != 1) {
        return usageError("show", "expected exactly one FILE");
    }
    const std::string path = arguments.operands()[0];
    const InputFile input(path, ".plist");
    if (!input.ok()) {
        return inputError(input.error());
    }
    std::vector<PuzzlePack> packs;
    bool isIndex = false;
    if (!PackReader::readPacks(input.path(), packs, error, &isIndex)) {
        return inputError(input.shown(error));
    }
    if (arguments.has("--json")) {
        JsonOutput out;
        JsonWriter& w = out.writer();
        w.StartObject();
        writeString(w, "file", path);
        writeString(w, "kind", isIndex ? "index" : "pack");
        w.Key("packs");
        w.StartArray();
        for (const PuzzlePack& pack : packs) {
            writePackJson(w, pack);
        }
        w.EndArray();
        w.EndObject();
        out.print();
        return EXIT_OK;
    }
    std::printf("%s: %s with %zu pack%s\n", path.c_str(), isIndex ? "pack index" : "pack file", packs.size(),
                packs.size() == 1 ? "" : "s");
    for (const PuzzlePack& pack : packs) {
        std::printf("\n");
        printPackText(pack);
    }
    return EXIT_OK;
}

} // namespace cli
