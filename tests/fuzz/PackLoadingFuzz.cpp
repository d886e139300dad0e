// Fuzz target: the game's pack loading and its start-up merge over a data folder whose pack file (and,
// after a "#index" line, pack index) are the input. Afterwards every property list in the folder reads
// whole, every shipped puzzle is installed, and nothing outside the folder has changed.
#include "StorageFuzzSupport.h"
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

namespace fs = std::filesystem;
using fuzzsupport::dataFolder;
using fuzzsupport::fail;
using fuzzsupport::shippedPack;

namespace {

void writeText(const std::string& path, const std::string& text) {
    if (!engine::writeFileAtomically(path, text.data(), text.size()))
        fail("cannot write " + path);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::silenceStandardOutput();
    fuzzsupport::shipAndUseDataFolder({shippedPack(1, 3), shippedPack(2, 2)}, 2.0);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string input(reinterpret_cast<const char*>(data), size);
    const std::string marker = "\n#index\n";
    const size_t split = input.find(marker);
    const std::string packText = input.substr(0, split);
    std::string indexText;
    if (split != std::string::npos) {
        indexText = input.substr(split + marker.size());
    } else {
        engine::ValueMap installed{{"1", "pack_1.plist"}, {"2", "pack_2.plist"}, {"Version", 1.0}};
        indexText = engine::plist::serialize(engine::Value(installed));
    }

    std::error_code ignored;
    fs::remove_all(dataFolder(), ignored);
    fs::create_directories(dataFolder());
    const std::string outside = fuzzsupport::scratchFolder() + "outside/";
    writeText(outside + "victim.plist", "precious");
    fs::create_directory_symlink(outside, dataFolder() + "sub", ignored);
    writeText(dataFolder() + "pack_1.plist", packText);
    writeText(dataFolder() + "LevelPacks.plist", indexText);
    PuzzlePack played = shippedPack(2, 2);
    played.puzzles[0].completed = true;
    played.puzzles[0].completedInSeconds = 12.0;
    engine::plist::writeFile(engine::Value(PuzzlePackParser::toValueMap(played)),
                             dataFolder() + "pack_2.plist");
    engine::UserDefault::getInstance()->reload();
    setCurrentVersion(1.0f);

    FileReader::getAllPacks();
    FileReader::setupFiles(nullptr);
    const std::vector<PuzzlePack> packs = FileReader::getAllPacks();

    // What the start-up wrote reads whole; the input itself may be left as it was.
    for (const auto& entry : fs::directory_iterator(dataFolder())) {
        if (entry.path().extension() != ".plist" || !entry.is_regular_file())
            continue;
        std::string text;
        std::string reason;
        engine::ValueMap map;
        if (!engine::readWholeFile(entry.path().string(), text, reason) || text == packText ||
            text == indexText)
            continue;
        if (!engine::plist::loadDictionary(entry.path().string(), map, reason))
            fail(entry.path().filename().string() + " does not read after the start-up: " + reason);
    }
    for (const PuzzlePack& shipped : {shippedPack(1, 3), shippedPack(2, 2)}) {
        auto installed = std::find(packs.begin(), packs.end(), shipped);
        if (installed == packs.end())
            fail("pack " + std::to_string(shipped.identifier) + " is not installed after the start-up");
        for (const LevelParameters& puzzle : shipped.puzzles)
            if (std::find(installed->puzzles.begin(), installed->puzzles.end(), puzzle) ==
                installed->puzzles.end())
                fail("puzzle " + std::to_string(puzzle.puzzleIdentifier) + " is missing after the start-up");
    }
    std::string victim;
    std::string reason;
    if (!engine::readWholeFile(outside + "victim.plist", victim, reason) || victim != "precious")
        fail("a file outside the data folder changed");
    return 0;
}
