// The player's data folder: installing and updating the shipped packs, reading and writing packs and
// puzzles, and remembering the puzzle in progress. Everything here is synchronous.
#pragma once

#include "engine/base/Value.h"
#include "model/PuzzlePack.h"

#include <functional>
#include <string>
#include <vector>

// The dictionary in the writable file `name`; empty when the file is missing. A file that exists but
// cannot be read is logged, copied to `name` + ".damaged" (".damaged.1", ".damaged.2", ... when earlier
// copies are there; they are never replaced) before anything replaces it, and the shipped file of the
// same name is read in its place (empty when there is none), so the next save keeps the shipped content.
engine::ValueMap readFile(const std::string& name);
// Replaces the writable file `name` atomically; false (logged with the reason) when it failed, in which
// case the old file is left as it was.
bool writeToFile(const engine::ValueMap& dictionary, const std::string& name);
// The dictionary of the shipped resource `name`; empty when absent.
engine::ValueMap bundleValueMap(const std::string& name);
// The installed pack index.
engine::ValueMap getLevelsValueMap();
// "pack_<identifier>.plist".
std::string fileNameForPackIdentifier(int identifier);
// Adds the pack's entry to the installed index and writes an empty pack file unless a file of that name
// exists; true when both are in place.
bool createPackFileForIdentifier(int identifier);
bool copyFileFromResToWritable(const std::string& name);
// The shipped index's "Version" when it is a real, else 0.
float getBundleVersion();
// The version the data folder was last set up from (settings key "Version").
float getCurrentVersion();
void setCurrentVersion(float version);

class FileReader {
public:
    // The pack listed under `identifier` in the installed index; a pack with identifier -1 when it is not
    // listed or its file cannot be read.
    static PuzzlePack getPackForId(int identifier);
    // Every pack listed in the installed index, in the index's order.
    static std::vector<PuzzlePack> getAllPacks();
    // Writes the pack to its file, adding it to the index first when it is not listed; a damaged index is
    // replaced by the one read in its place. False (and logged) when the pack file could not be written.
    static bool savePack(const PuzzlePack& pack);
    // Replaces the puzzle of the same order in its pack (or adds it) and writes the pack.
    static bool saveLevel(const LevelParameters& puzzle);
    // Remembers the puzzle as the one in progress (its identifier only).
    static bool saveOngoing(const LevelParameters& puzzle);
    // The identifier of the puzzle in progress, -1 when none.
    static int getOngoingID();
    static bool deleteOngoing();
    // Installs the shipped packs on the first run and merges a new shipment into the player's copies
    // when the shipped version changed; then calls `completion` (if any) before returning.
    static void setupFiles(const std::function<void()>& completion);
};
