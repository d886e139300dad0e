// What the storage fuzz targets share: shipped packs in a resource folder of their own, and failing loud.
#pragma once

#include "FuzzSupport.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Plist.h"
#include "storage/FileReader.h"
#include "storage/PuzzlePackParser.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace fuzzsupport {

// A pack of `count` puzzles of two colours, identifiers identifier * 100 + 1 and up.
inline PuzzlePack shippedPack(int identifier, int count) {
    PuzzlePack pack;
    pack.identifier = identifier;
    pack.name = "Pack " + std::to_string(identifier);
    pack.order = identifier;
    for (int i = 1; i <= count; ++i) {
        LevelParameters puzzle;
        puzzle.data = Matrix({{2, 0, i % 2 + 2}, {0, 2, 0}});
        puzzle.progressData = Matrix(MatrixSize{2, 3});
        puzzle.colorMap = {
            {0, {255, 255, 255}}, {1, {255, 255, 255}}, {2, {200, 10, 10}}, {3, {10, 10, 200}}};
        puzzle.packId = identifier;
        puzzle.order = i;
        puzzle.puzzleIdentifier = identifier * 100 + i;
        puzzle.name = "Puzzle " + std::to_string(puzzle.puzzleIdentifier);
        pack.puzzles.push_back(puzzle);
    }
    return pack;
}

// The data folder of the target, inside the scratch folder.
inline const std::string& dataFolder() {
    static const std::string folder = scratchFolder() + "data/";
    return folder;
}

[[noreturn]] inline void fail(const std::string& what) {
    std::fprintf(stderr, "%s\n", what.c_str());
    std::abort();
}

// Ships `packs` with an index at `version` from a resource folder in the scratch folder, makes an
// "outside" folder beside the data folder, and points the file services at both.
inline void shipAndUseDataFolder(const std::vector<PuzzlePack>& packs, double version) {
    const std::string resources = scratchFolder() + "resources/";
    std::filesystem::create_directories(resources);
    std::filesystem::create_directories(scratchFolder() + "outside");
    engine::ValueMap index{{"Version", version}};
    for (const PuzzlePack& pack : packs) {
        index[std::to_string(pack.identifier)] = fileNameForPackIdentifier(pack.identifier);
        engine::plist::writeFile(engine::Value(PuzzlePackParser::toValueMap(pack)),
                                 resources + fileNameForPackIdentifier(pack.identifier));
    }
    engine::plist::writeFile(engine::Value(index), resources + "LevelPacks.plist");
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setResourceRoot(resources);
    files->setSearchPaths({});
    files->setWritablePath(dataFolder());
}

} // namespace fuzzsupport
