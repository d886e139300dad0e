// FileReader and the free functions over the writable folder's index and pack files.
#include "storage/FileReader.h"

#include "engine/base/Log.h"
#include "engine/io/FileIO.h"
#include "engine/io/FileUtils.h"
#include "engine/io/Plist.h"
#include "engine/io/UserDefault.h"
#include "storage/PacksMigration.h"
#include "storage/PuzzlePackParser.h"
#include "storage/SaveProblems.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sys/stat.h>

using engine::FileUtils;
using engine::UserDefault;
using engine::Value;
using engine::ValueMap;

namespace {

const char* const kIndexFile = "LevelPacks.plist";
const char* const kVersionKey = "Version";
const char* const kOngoingKey = "Ongoing.plist";

// The index key read as a decimal integer: its leading digits, 0 when there are none.
int identifierFromKey(const std::string& key) {
    const long long parsed = std::strtoll(key.c_str(), nullptr, 10);
    return parsed > INT32_MAX || parsed < INT32_MIN ? 0 : static_cast<int>(parsed);
}

const Value* indexEntry(const ValueMap& index, int identifier) {
    auto found = index.find(std::to_string(identifier));
    return found == index.end() ? nullptr : &found->second;
}

bool isRegularFile(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// Pack files are plain names in the data folder itself: no folder part, so that no link below the
// folder can take a read or a write elsewhere.
bool isPlainFileName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

// The dictionary in the writable file `name`. A file that exists but cannot be read is kept aside
// (FileUtils::keepDamagedCopy) and the shipped file of the same name is read in its place, so that a save
// built on the result keeps everything the shipment holds; `damaged` tells the caller it happened.
ValueMap readDataFolderFile(const std::string& name, bool& damaged) {
    damaged = false;
    FileUtils* files = FileUtils::getInstance();
    const std::string path = files->writableFilePath(name);
    if (path.empty() || !files->isFileExist(path))
        return {};
    ValueMap dictionary;
    std::string reason;
    if (engine::plist::loadDictionary(path, dictionary, reason))
        return dictionary;
    damaged = true;
    const std::string keptAs = FileUtils::getInstance()->keepDamagedCopy(path);
    ValueMap shipped = bundleValueMap(name);
    engine::log("\nreadFile: %s cannot be read (%s); %s%s; %s", path.c_str(), reason.c_str(),
                keptAs.empty() ? "no copy could be kept" : "kept a copy as ", keptAs.c_str(),
                shipped.empty() ? "there is no shipped copy, so it reads as empty"
                                : "the shipped copy is used in its place until the next save");
    return shipped;
}

// The file that `index` lists for `identifier`; "" when it lists none. A listed name that is not a plain
// file name is refused with a log line and counts as not listed.
std::string listedFileName(const ValueMap& index, int identifier) {
    const Value* entry = indexEntry(index, identifier);
    if (!entry || !entry->isString())
        return {};
    const std::string& name = entry->asString();
    if (!isPlainFileName(name)) {
        engine::log("\nthe pack index lists \"%s\" for pack %d: pack files are plain names in the data "
                    "folder, so it is not used",
                    name.c_str(), identifier);
        return {};
    }
    return name;
}

// The pack that `index` lists under `identifier`.
PuzzlePack packFromIndex(const ValueMap& index, int identifier) {
    const std::string name = listedFileName(index, identifier);
    if (name.empty())
        return PuzzlePack();
    return PuzzlePackParser::createFromMap(readFile(name));
}

// The pack index. A damaged one is kept aside and rebuilt from the shipped index together with every
// "pack_N.plist" file in the data folder, so that packs the shipment does not hold (made or opened by
// the player) stay listed; `damaged` tells the caller the file must be written again.
ValueMap readIndex(bool& damaged) {
    ValueMap index = readDataFolderFile(kIndexFile, damaged);
    if (!damaged)
        return index;
    const std::string folder = FileUtils::getInstance()->getWritablePath();
    std::error_code code;
    int found = 0;
    for (const auto& item : std::filesystem::directory_iterator(folder, code)) {
        const std::string name = item.path().filename().string();
        const std::string prefix = "pack_";
        const std::string suffix = ".plist";
        if (name.size() <= prefix.size() + suffix.size() || name.compare(0, prefix.size(), prefix) != 0 ||
            name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
            continue;
        const int identifier = identifierFromKey(name.substr(prefix.size()));
        if (fileNameForPackIdentifier(identifier) != name || !isRegularFile(folder + name))
            continue;
        const std::string key = std::to_string(identifier);
        if (index.count(key) == 0 || !index[key].isString()) {
            index[key] = Value(name);
            ++found;
        }
    }
    engine::log("\nthe pack index is rebuilt from the shipped one and %d more pack file%s of the data folder",
                found, found == 1 ? "" : "s");
    return index;
}

// The installed copy of the pack: the file the index lists, or else a "pack_N.plist" left in the data
// folder without an entry (read, so that a save merges into it instead of replacing it). A pack with
// identifier -1 when there is neither.
PuzzlePack installedPack(const ValueMap& index, int identifier) {
    if (!listedFileName(index, identifier).empty())
        return packFromIndex(index, identifier);
    const std::string name = fileNameForPackIdentifier(identifier);
    FileUtils* files = FileUtils::getInstance();
    if (!isRegularFile(files->writableFilePath(name)))
        return PuzzlePack();
    PuzzlePack pack = PuzzlePackParser::createFromMap(readFile(name));
    if (pack.identifier == identifier)
        engine::log("\npack %d is not in the pack index; its file %s is read and kept", identifier,
                    name.c_str());
    return pack;
}

// Writes a dictionary that is no longer needed without copying it first.
bool writeDictionary(ValueMap&& dictionary, const std::string& name) {
    const std::string path = FileUtils::getInstance()->writableFilePath(name);
    if (path.empty())
        return false;
    const bool written = engine::plist::writeFile(Value(std::move(dictionary)), path);
    SaveProblems::noteWrite(name, written, written ? std::string() : engine::lastWriteFailure());
    return written;
}

} // namespace

ValueMap readFile(const std::string& name) {
    bool damaged = false;
    return readDataFolderFile(name, damaged);
}

bool writeToFile(const ValueMap& dictionary, const std::string& name) {
    return writeDictionary(ValueMap(dictionary), name);
}

ValueMap bundleValueMap(const std::string& name) {
    FileUtils* files = FileUtils::getInstance();
    const std::string path = files->fullPathForFilename(name);
    if (path.empty())
        return {};
    return files->getValueMapFromFile(path);
}

ValueMap getLevelsValueMap() {
    bool damaged = false;
    return readIndex(damaged);
}

std::string fileNameForPackIdentifier(int identifier) {
    return "pack_" + std::to_string(identifier) + ".plist";
}

bool createPackFileForIdentifier(int identifier) {
    ValueMap index = getLevelsValueMap();
    const std::string fileName = fileNameForPackIdentifier(identifier);
    index[std::to_string(identifier)] = Value(fileName);
    const bool indexWritten = writeToFile(index, kIndexFile);
    // A file already there (a pack an update once dropped from the index) is left for the pack write
    // that follows: emptied first, it would be lost if that write failed.
    FileUtils* files = FileUtils::getInstance();
    const std::string path = files->writableFilePath(fileName);
    const bool packWritten = (!path.empty() && files->isFileExist(path)) || writeToFile(ValueMap(), fileName);
    return indexWritten && packWritten;
}

bool copyFileFromResToWritable(const std::string& name) {
    return writeDictionary(bundleValueMap(name), name);
}

float getBundleVersion() {
    const ValueMap index = bundleValueMap(kIndexFile);
    auto found = index.find(kVersionKey);
    if (found == index.end() || !found->second.isReal())
        return 0.0f;
    return static_cast<float>(found->second.asDouble());
}

float getCurrentVersion() {
    return static_cast<float>(UserDefault::getInstance()->getDoubleForKey(kVersionKey, 0.0));
}

void setCurrentVersion(float version) {
    UserDefault::getInstance()->setDoubleForKey(kVersionKey, version);
}

PuzzlePack FileReader::getPackForId(int identifier) {
    return packFromIndex(getLevelsValueMap(), identifier);
}

std::vector<PuzzlePack> FileReader::getAllPacks() {
    const ValueMap index = getLevelsValueMap();
    std::vector<PuzzlePack> packs;
    for (const auto& entry : index) {
        if (entry.second.isString())
            packs.push_back(packFromIndex(index, identifierFromKey(entry.first)));
    }
    return packs;
}

namespace {

// Writes the pack to the file its index entry names, adding the entry first when there is none. A file
// of that name that the index does not list holds a pack too: unless the caller read it (`fileRead`),
// a copy is kept before it is replaced, and the save is refused when no copy can be kept.
bool writePack(const PuzzlePack& pack, bool fileRead) {
    bool indexDamaged = false;
    const ValueMap index = readIndex(indexDamaged);
    std::string fileName = listedFileName(index, pack.identifier);
    if (!fileName.empty()) {
        // The index rebuilt in place of a damaged one replaces it, so that the packs it lists stay listed.
        if (indexDamaged)
            writeToFile(index, kIndexFile);
    } else {
        fileName = fileNameForPackIdentifier(pack.identifier);
        const std::string path = FileUtils::getInstance()->writableFilePath(fileName);
        if (!fileRead && !path.empty() && isRegularFile(path)) {
            const std::string keptAs = FileUtils::getInstance()->keepDamagedCopy(path);
            if (keptAs.empty()) {
                engine::log("\nsavePack: %s is not in the pack index and no copy of it could be kept; it is "
                            "left as it is",
                            fileName.c_str());
                return false;
            }
            engine::log("\nsavePack: %s is not in the pack index; kept a copy as %s before replacing it",
                        fileName.c_str(), keptAs.c_str());
        }
        createPackFileForIdentifier(pack.identifier);
    }
    const bool written = writeDictionary(PuzzlePackParser::toValueMap(pack), fileName);
    if (!written)
        engine::log("\nsavePack: Failed writing to file : %s", fileName.c_str());
    return written;
}

} // namespace

bool FileReader::savePack(const PuzzlePack& pack) {
    return writePack(pack, false);
}

bool FileReader::saveLevel(const LevelParameters& puzzle) {
    PuzzlePack pack = installedPack(getLevelsValueMap(), puzzle.packId);
    if (pack.identifier != puzzle.packId) {
        // The pack is not installed or its file cannot be read: write the puzzle into a pack of its own
        // identifier rather than under -1, where no reader would look for it.
        engine::log(
            "\nsaveLevel: pack %d is not installed or cannot be read; saving puzzle %d into a new pack file",
            puzzle.packId, puzzle.puzzleIdentifier);
        pack.identifier = puzzle.packId;
    }
    auto sameOrder = std::find_if(pack.puzzles.begin(), pack.puzzles.end(),
                                  [&puzzle](const LevelParameters& p) { return p.order == puzzle.order; });
    if (sameOrder != pack.puzzles.end())
        pack.puzzles.erase(sameOrder);
    pack.puzzles.push_back(puzzle);
    return writePack(pack, true);
}

bool FileReader::saveOngoing(const LevelParameters& puzzle) {
    UserDefault::getInstance()->setIntegerForKey(kOngoingKey, puzzle.puzzleIdentifier);
    return true;
}

int FileReader::getOngoingID() {
    return UserDefault::getInstance()->getIntegerForKey(kOngoingKey, -1);
}

bool FileReader::deleteOngoing() {
    UserDefault::getInstance()->setIntegerForKey(kOngoingKey, -1);
    return true;
}

namespace {

// The merged pack written under the name the shipped index gives it, which the installed index becomes
// right after. A file there that the merge did not read as this very pack is copied aside first.
bool writeMergedPack(const PuzzlePack& pack, const std::string& fileName,
                     const std::map<std::string, int>& readFiles) {
    FileUtils* files = FileUtils::getInstance();
    const std::string path = files->writableFilePath(fileName);
    if (path.empty())
        return false;
    auto read = readFiles.find(fileName);
    if (isRegularFile(path) && (read == readFiles.end() || read->second != pack.identifier)) {
        const std::string keptAs = files->keepDamagedCopy(path);
        if (keptAs.empty()) {
            engine::log("\nsetupFiles: %s holds no copy of pack %d and none of it could be kept; it is left "
                        "as it is",
                        fileName.c_str(), pack.identifier);
            return false;
        }
        engine::log("\nsetupFiles: %s does not hold pack %d; kept a copy as %s before replacing it",
                    fileName.c_str(), pack.identifier, keptAs.c_str());
    }
    const bool written = writeDictionary(PuzzlePackParser::toValueMap(pack), fileName);
    if (!written)
        engine::log("\nsavePack: Failed writing to file : %s", fileName.c_str());
    return written;
}

} // namespace

void FileReader::setupFiles(const std::function<void()>& completion) {
    const float bundleVersion = getBundleVersion();
    const float currentVersion = getCurrentVersion();
    if (bundleVersion != currentVersion) {
        const ValueMap shippedIndex = bundleValueMap(kIndexFile);
        std::vector<PuzzlePack> shippedPacks;
        std::map<int, std::string> shippedFiles;
        for (const auto& entry : shippedIndex) {
            if (!entry.second.isString())
                continue;
            shippedPacks.push_back(PuzzlePackParser::createFromMap(bundleValueMap(entry.second.asString())));
            const std::string& name = entry.second.asString();
            shippedFiles[shippedPacks.back().identifier] =
                isPlainFileName(name) ? name : fileNameForPackIdentifier(shippedPacks.back().identifier);
        }
        // The installed packs, with the file each was read from.
        const ValueMap index = getLevelsValueMap();
        std::vector<PuzzlePack> installedPacks;
        std::map<std::string, int> readFiles;
        for (const auto& entry : index) {
            if (!entry.second.isString())
                continue;
            const std::string name = listedFileName(index, identifierFromKey(entry.first));
            installedPacks.push_back(name.empty() ? PuzzlePack()
                                                  : PuzzlePackParser::createFromMap(readFile(name)));
            if (!name.empty())
                readFiles[name] = installedPacks.back().identifier;
        }
        // A shipped pack the index lacks may still have the player's file: merge into it.
        bool unlistedFound = false;
        for (const PuzzlePack& shipped : shippedPacks) {
            const std::string& name = shippedFiles[shipped.identifier];
            if (std::find(installedPacks.begin(), installedPacks.end(), shipped) != installedPacks.end() ||
                readFiles.count(name) != 0 ||
                !isRegularFile(FileUtils::getInstance()->writableFilePath(name)))
                continue;
            PuzzlePack unlisted = PuzzlePackParser::createFromMap(readFile(name));
            readFiles[name] = unlisted.identifier;
            if (unlisted.identifier == shipped.identifier) {
                engine::log("\npack %d is not in the pack index; its file %s is read and kept",
                            shipped.identifier, name.c_str());
                installedPacks.push_back(std::move(unlisted));
                unlistedFound = true;
            }
        }
        std::vector<PuzzlePack> mergedPacks;
        bool changed = unlistedFound;
        {
            PacksMigration migration;
            changed = migration.migrate(shippedPacks, installedPacks, mergedPacks) || changed;
        }
        bool allWritten = true;
        if (changed) {
            for (const PuzzlePack& pack : mergedPacks)
                allWritten = writeMergedPack(pack, shippedFiles[pack.identifier], readFiles) && allWritten;
            allWritten = copyFileFromResToWritable(kIndexFile) && allWritten;
            // The shipped index does not know the player's own packs; their files stay listed.
            for (const PuzzlePack& pack : installedPacks) {
                if (pack.isPlayerPack())
                    allWritten = createPackFileForIdentifier(pack.identifier) && allWritten;
            }
            deleteOngoing();
        }
        if (allWritten)
            setCurrentVersion(getBundleVersion());
        else
            engine::log(
                "\nsetupFiles: some pack files could not be written; version %g is installed again at "
                "the next start",
                static_cast<double>(bundleVersion));
    }
    engine::log("\n done setup files");
    if (completion)
        completion();
}
