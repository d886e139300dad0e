// Reads the game's own pack files and pack indexes as the game reads them.
#include "tools/import/PackReader.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>

#include "engine/io/FileIO.h"
#include "engine/io/Plist.h"
#include "storage/PuzzlePackParser.h"

namespace fs = std::filesystem;

namespace {

// The plist reader's reason, placed on its line: "at line N" as the reader gives it, or the line of
// "byte N" in the file.
std::string readError(const std::string& path, const std::string& reason) {
    int value = 0;
    size_t used = 0;
    std::string ignored;
    for (const std::string marker : {"line ", "byte "}) {
        const size_t at = reason.rfind(marker);
        if (at == std::string::npos ||
            !readCount(std::string_view(reason).substr(at + marker.size()), 1 << 30, value, used, ignored)) {
            continue;
        }
        if (marker == "line ") {
            return placeText(path, value, reason);
        }
        std::string text;
        if (engine::readWholeFile(path, text, ignored)) {
            return placeText(path, lineOfOffset(text, static_cast<size_t>(value)), reason);
        }
    }
    return placeText(path, 0, reason);
}

bool loadDictionary(const std::string& path, engine::ValueMap& dictionary, std::string& error) {
    // The kind and the size are checked on the opened file: a device or a FIFO is refused at once.
    std::string reason;
    // The game keeps only short texts: a huge string is read cut, never copied whole.
    if (!engine::plist::loadDictionary(path, dictionary, reason,
                                       static_cast<std::size_t>(ImportLimits::MAX_FILE_BYTES),
                                       std::size_t{64} * 1024)) {
        error = readError(path, reason);
        return false;
    }
    return true;
}

// The puzzle's identifier for messages: "puzzle 2001", or its place in the pack when it has none.
std::string puzzleName(const engine::ValueMap& puzzle, size_t place) {
    auto identifier = puzzle.find("puzzleIdentifier");
    if (identifier != puzzle.end() && identifier->second.isInteger())
        return "puzzle " + std::to_string(identifier->second.asInt64());
    return "puzzle " + std::to_string(place + 1) + " of the pack";
}

// The first number of a matrix ("data", "progress_data") outside what a board can hold: more rows or
// columns than ImportLimits::MAX_SIDE, or a cell outside 0 to the largest int.
std::string matrixProblem(const engine::Value& matrix, const char* key) {
    if (!matrix.isVector())
        return {};
    const engine::ValueVector& rows = matrix.asValueVector();
    const size_t limit = static_cast<size_t>(ImportLimits::MAX_SIDE);
    if (rows.size() > limit)
        return std::string("\"") + key + "\" has " + std::to_string(rows.size()) + " rows, more than " +
               std::to_string(limit);
    for (size_t r = 0; r < rows.size(); ++r) {
        if (!rows[r].isVector())
            continue;
        const engine::ValueVector& cells = rows[r].asValueVector();
        if (cells.size() > limit)
            return std::string("\"") + key + "\" row " + std::to_string(r) + " has " +
                   std::to_string(cells.size()) + " cells, more than " + std::to_string(limit);
        for (size_t c = 0; c < cells.size(); ++c) {
            if (cells[c].isInteger() && (cells[c].asInt64() < 0 || cells[c].asInt64() > INT32_MAX))
                return std::string("\"") + key + "\" row " + std::to_string(r) + " column " +
                       std::to_string(c) + " is " + std::to_string(cells[c].asInt64()) + ", outside 0 to " +
                       std::to_string(INT32_MAX);
        }
    }
    return {};
}

// The first colour key or channel of the "CollorMap" that the game would not read as written: a key
// that is not a decimal number from 0 to the largest int, or a channel outside 0 to 255.
std::string colourMapProblem(const engine::Value& map) {
    if (!map.isMap())
        return {};
    for (const auto& entry : map.asValueMap()) {
        const std::string& key = entry.first;
        const bool digits =
            !key.empty() && key.size() <= 10 && key.find_first_not_of("0123456789") == std::string::npos;
        if (!digits || std::stoll(key) > INT32_MAX)
            return "colour key \"" + key + "\" is not a number from 0 to " + std::to_string(INT32_MAX);
        if (!entry.second.isMap())
            continue;
        for (const auto& channel : entry.second.asValueMap()) {
            if ((channel.first == "r" || channel.first == "g" || channel.first == "b") &&
                channel.second.isInteger() &&
                (channel.second.asInt64() < 0 || channel.second.asInt64() > 255))
                return "colour " + key + " channel \"" + channel.first + "\" is " +
                       std::to_string(channel.second.asInt64()) + ", outside 0 to 255";
        }
    }
    return {};
}

// Refuses a pack whose numbers the game would read as something else than what is written.
bool checkRanges(const std::string& path, const engine::ValueMap& pack, std::string& error) {
    auto puzzles = pack.find("puzzles");
    if (puzzles == pack.end() || !puzzles->second.isVector())
        return true;
    const engine::ValueVector& list = puzzles->second.asValueVector();
    for (size_t i = 0; i < list.size(); ++i) {
        if (!list[i].isMap())
            continue;
        const engine::ValueMap& puzzle = list[i].asValueMap();
        std::string problem;
        for (const char* key : {"data", "progress_data"}) {
            auto matrix = puzzle.find(key);
            if (problem.empty() && matrix != puzzle.end())
                problem = matrixProblem(matrix->second, key);
        }
        auto colours = puzzle.find("CollorMap");
        if (problem.empty() && colours != puzzle.end())
            problem = colourMapProblem(colours->second);
        if (!problem.empty()) {
            error = placeText(path, 0, puzzleName(puzzle, i) + ": " + problem);
            return false;
        }
    }
    return true;
}

bool looksLikePack(const engine::ValueMap& dictionary) {
    return dictionary.count("puzzles") > 0 || dictionary.count("identifier") > 0;
}

bool looksLikeIndex(const engine::ValueMap& dictionary) {
    bool anyPack = false;
    for (const auto& entry : dictionary) {
        if (entry.first == "Version") {
            continue;
        }
        const bool numbered =
            !entry.first.empty() && entry.first.find_first_not_of("-0123456789") == std::string::npos;
        if (!numbered || !entry.second.isString()) {
            return false;
        }
        anyPack = true;
    }
    return anyPack;
}

bool readPackFile(const std::string& path, PuzzlePack& pack, std::string& error) {
    engine::ValueMap dictionary;
    if (!loadDictionary(path, dictionary, error)) {
        return false;
    }
    if (!looksLikePack(dictionary)) {
        error = placeText(path, 0, "not a pack file (no \"puzzles\" and no \"identifier\")");
        return false;
    }
    if (!checkRanges(path, dictionary, error)) {
        return false;
    }
    pack = PuzzlePackParser::createFromMap(dictionary);
    return true;
}

// The game's order: index entries in key order, each whose value is a file name.
bool readIndex(const std::string& path, const engine::ValueMap& index, std::vector<PuzzlePack>& packs,
               std::string& error) {
    const fs::path folder = fs::path(path).parent_path();
    for (const auto& entry : index) {
        if (!entry.second.isString()) {
            continue;
        }
        const std::string name = entry.second.asString();
        if (name.empty() || fs::path(name).is_absolute() || name.find("..") != std::string::npos) {
            error = placeText(path, 0,
                              "pack " + entry.first + " names the file \"" + name + "\" outside the folder");
            return false;
        }
        PuzzlePack pack;
        if (!readPackFile((folder / name).string(), pack, error)) {
            return false;
        }
        packs.push_back(std::move(pack));
    }
    return true;
}

} // namespace

bool PackReader::readPacks(const std::string& path, std::vector<PuzzlePack>& packs, std::string& error,
                           bool* isIndex) {
    packs.clear();
    std::error_code code;
    if (fs::is_directory(path, code)) {
        if (isIndex) {
            *isIndex = true;
        }
        const fs::path index = fs::path(path) / "LevelPacks.plist";
        if (fs::exists(index, code)) {
            return readPacks(index.string(), packs, error);
        }
        std::vector<fs::path> files;
        for (const auto& item : fs::directory_iterator(path, code)) {
            const std::string name = item.path().filename().string();
            if (name.rfind("pack_", 0) == 0 && item.path().extension() == ".plist") {
                files.push_back(item.path());
            }
        }
        if (code) {
            error = placeText(path, 0, code.message());
            return false;
        }
        if (files.empty()) {
            error = placeText(path, 0, "no LevelPacks.plist and no pack_*.plist in the folder");
            return false;
        }
        std::sort(files.begin(), files.end());
        for (const fs::path& file : files) {
            PuzzlePack pack;
            if (!readPackFile(file.string(), pack, error)) {
                return false;
            }
            packs.push_back(std::move(pack));
        }
        return true;
    }
    engine::ValueMap dictionary;
    if (!loadDictionary(path, dictionary, error)) {
        return false;
    }
    if (looksLikePack(dictionary)) {
        if (isIndex) {
            *isIndex = false;
        }
        if (!checkRanges(path, dictionary, error)) {
            return false;
        }
        packs.push_back(PuzzlePackParser::createFromMap(dictionary));
        return true;
    }
    if (looksLikeIndex(dictionary)) {
        if (isIndex) {
            *isIndex = true;
        }
        return readIndex(path, dictionary, packs, error);
    }
    error = placeText(path, 0, "not a pack file or a pack index");
    return false;
}

ImportedPuzzle PackReader::sourceFor(const LevelParameters& puzzle, const std::string& file) {
    ImportedPuzzle source;
    source.name = puzzle.name;
    source.author = puzzle.createdBy;
    source.origin = file + " pack " + std::to_string(puzzle.packId) + " puzzle " +
                    std::to_string(puzzle.puzzleIdentifier);
    source.clues = PuzzleClues::fromMatrix(puzzle.data);
    source.palette = puzzle.colorMap;
    source.goal = puzzle.data;
    source.fromPack = true;
    source.record = puzzle;
    return source;
}

PuzzleReadResult PackReader::read(const std::string& path) {
    std::vector<PuzzlePack> packs;
    std::string error;
    if (!readPacks(path, packs, error)) {
        return PuzzleReadResult{{}, error};
    }
    PuzzleReadResult result;
    for (const PuzzlePack& pack : packs) {
        for (const LevelParameters& puzzle : pack.puzzles) {
            ImportedPuzzle source = sourceFor(puzzle, path);
            const std::string problem = source.problem();
            if (!problem.empty()) {
                return PuzzleReadResult::failure(path, 0,
                                                 "puzzle " + std::to_string(puzzle.puzzleIdentifier) +
                                                     " (\"" + puzzle.name + "\"): " + problem);
            }
            result.puzzles.push_back(std::move(source));
        }
    }
    if (result.puzzles.empty()) {
        return PuzzleReadResult::failure(path, 0, "the packs hold no puzzle");
    }
    return result;
}
