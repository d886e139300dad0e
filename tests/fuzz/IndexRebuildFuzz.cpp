// Fuzz target: the rebuild of the pack index. The input's first byte chooses what stands in the index's
// place (the rest of the input as its text, nothing, a folder, a FIFO, a link), the second byte which
// pack files the data folder holds. Afterwards every shipped pack and the player's own pack are listed,
// the player's progress and own puzzle are there, a save keeps them, and nothing outside the folder is
// read or changed.
#include "StorageFuzzSupport.h"
#include "engine/io/FileIO.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Plist.h"
#include "engine/io/UserDefault.h"
#include "storage/FileReader.h"
#include "storage/PuzzlePackParser.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>

namespace fs = std::filesystem;
using fuzzsupport::dataFolder;
using fuzzsupport::fail;
using fuzzsupport::shippedPack;

namespace {

void writePack(const PuzzlePack& pack) {
    if (!engine::plist::writeFile(engine::Value(PuzzlePackParser::toValueMap(pack)),
                                  dataFolder() + fileNameForPackIdentifier(pack.identifier)))
        fail("cannot write a pack");
}

const LevelParameters* findPuzzle(const std::vector<PuzzlePack>& packs, int identifier) {
    for (const PuzzlePack& pack : packs)
        for (const LevelParameters& puzzle : pack.puzzles)
            if (puzzle.puzzleIdentifier == identifier)
                return &puzzle;
    return nullptr;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::silenceStandardOutput();
    fuzzsupport::shipAndUseDataFolder({shippedPack(1, 3), shippedPack(2, 2)}, 1.0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2)
        return 0;
    const int standIn = data[0] % 6;
    const int packFiles = data[1];
    const std::string text(reinterpret_cast<const char*>(data) + 2, size - 2);

    std::error_code ignored;
    fs::remove_all(dataFolder(), ignored);
    fs::create_directories(dataFolder());
    const std::string outside = fuzzsupport::scratchFolder() + "outside/";
    const std::string victimText =
        engine::plist::serialize(engine::Value(PuzzlePackParser::toValueMap(shippedPack(7, 1))));
    if (!engine::writeFileAtomically(outside + "victim.plist", victimText.data(), victimText.size()))
        fail("cannot write the outside file");

    // The player's progress in pack 2, a puzzle of their own in pack 1, and their opened pack.
    PuzzlePack played = shippedPack(2, 2);
    played.puzzles[0].completed = true;
    PuzzlePack withOwn = shippedPack(1, 3);
    LevelParameters own = withOwn.puzzles[0];
    own.puzzleIdentifier = 190;
    own.order = 9;
    withOwn.puzzles.push_back(own);
    PuzzlePack opened = shippedPack(PuzzlePack::kOpenedPuzzlesIdentifier, 1);
    if (packFiles & 1)
        writePack(withOwn);
    if (packFiles & 2)
        writePack(played);
    writePack(opened);

    const std::string index = dataFolder() + "LevelPacks.plist";
    switch (standIn) {
    case 0:
        engine::writeFileAtomically(index, text.data(), text.size());
        break;
    case 1:
        break;
    case 2:
        fs::create_directory(index);
        break;
    case 3:
        ::mkfifo(index.c_str(), 0600);
        break;
    case 4:
        fs::create_symlink("/dev/zero", index, ignored);
        break;
    default:
        fs::create_symlink(outside + "victim.plist", index, ignored);
        break;
    }
    engine::UserDefault::getInstance()->reload();
    setCurrentVersion(1.0f);

    const std::vector<PuzzlePack> packs = FileReader::getAllPacks();
    for (int identifier : {1, 2, PuzzlePack::kOpenedPuzzlesIdentifier})
        if (std::find_if(packs.begin(), packs.end(), [identifier](const PuzzlePack& p) {
                return p.identifier == identifier;
            }) == packs.end())
            fail("pack " + std::to_string(identifier) + " is not listed after the rebuild");
    for (int identifier : {101, 102, 103, 201, 202, 9901})
        if (!findPuzzle(packs, identifier))
            fail("puzzle " + std::to_string(identifier) + " is missing after the rebuild");
    if ((packFiles & 1) && !findPuzzle(packs, 190))
        fail("the player's own puzzle is missing after the rebuild");
    if ((packFiles & 2) && !findPuzzle(packs, 201)->completed)
        fail("the player's progress is missing after the rebuild");

    LevelParameters solved = shippedPack(1, 3).puzzles[1];
    solved.completed = true;
    if (!FileReader::saveLevel(solved))
        fail("the save after the rebuild failed");
    const std::vector<PuzzlePack> after = FileReader::getAllPacks();
    if (!findPuzzle(after, 102) || !findPuzzle(after, 102)->completed || !findPuzzle(after, 103) ||
        ((packFiles & 1) && !findPuzzle(after, 190)) ||
        ((packFiles & 2) && !findPuzzle(after, 201)->completed))
        fail("the save after the rebuild lost a puzzle or progress");

    std::string victim;
    std::string reason;
    if (!engine::readWholeFile(outside + "victim.plist", victim, reason) || victim != victimText)
        fail("a file outside the data folder changed");
    for (const auto& entry : fs::directory_iterator(dataFolder())) {
        std::string copied;
        if (entry.is_regular_file() && engine::readWholeFile(entry.path().string(), copied, reason) &&
            copied == victimText)
            fail("the outside file was copied into the data folder as " + entry.path().filename().string());
    }
    return 0;
}
