// Reads the game's own pack files and pack indexes as the game reads them.
#pragma once

#include <string>
#include <vector>

#include "model/PuzzlePack.h"
#include "tools/import/ImportedPuzzle.h"

class PackReader {
public:
    // Reads `path` as a pack file, or as a pack index ("LevelPacks.plist": identifier → pack file
    // name) together with every pack it lists, in the order the game loads them; listed files are
    // looked up in the index's folder. A folder is read through its "LevelPacks.plist" when it has one,
    // else as every "pack_*.plist" in it. False with `error` ("FILE:LINE: reason") when a file cannot
    // be read as a pack. `isIndex` tells whether an index (or folder) was read.
    static bool readPacks(const std::string& path, std::vector<PuzzlePack>& packs, std::string& error,
                          bool* isIndex = nullptr);

    // The puzzles of the packs at `path`, each checked as an import source.
    static PuzzleReadResult read(const std::string& path);

    // The import source for one puzzle of a pack.
    static ImportedPuzzle sourceFor(const LevelParameters& puzzle, const std::string& file);
};
