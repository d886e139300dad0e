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
#include <iterator>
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

// Whether anything at all (a file, a folder, a link, even a dangling one) has the path.
bool isTaken(const std::string& path) {
    struct stat info {};
    return ::lstat(path.c_str(), &info) == 0;
}

// Pack files are plain names in the data folder itself: no folder part, so that no link below the
// folder can take a read or a write elsewhere.
bool isPlainFileName(const std::string& name) {
    return !name.empty() && name != "." && name != ".." && name.find('/') == std::string::npos;
}

// Packs no shipment holds: the player's opened puzzles and the file importer's two screening packs.
const int kPlayersOwnPacks[] = {PuzzlePack::kOpenedPuzzlesIdentifier, 10, 11};

bool isPlayersOwnPack(int identifier) {
    return std::find(std::begin(kPlayersOwnPacks), std::end(kPlayersOwnPacks), identifier) !=
           std::end(kPlayersOwnPacks);
}

// No data file of the game comes near this; anything larger is not read into memory.
constexpr std::size_t kMaxDataFileBytes = std::size_t{64} * 1024 * 1024;
// The texts of packs and puzzles are short (names are cut to 256 characters): longer strings are read
// cut to this, so that a huge one is never copied whole.
constexpr std::size_t kMaxDataStringBytes = std::size_t{64} * 1024;

// Repaired: read, but only with text XML 1.0 does not allow repaired; what else was damaged with it is
// not known.
enum class Found { Missing, Read, Repaired, Damaged };

// Keeps the damaged file `name` aside (FileUtils::keepDamagedCopy) and logs why; "" when nothing could
// be kept.
std::string keepAside(const std::string& name, const std::string& reason, const char* inPlace) {
    const std::string path = FileUtils::getInstance()->writableFilePath(name);
    std::string keptAs = path.empty() ? std::string() : FileUtils::getInstance()->keepDamagedCopy(path);
    engine::log("\nreadFile: %s cannot be read (%s); %s%s; %s", path.c_str(), reason.c_str(),
                keptAs.empty() ? "no copy could be kept" : "kept a copy as ", keptAs.c_str(), inPlace);
    return keptAs;
}

// The dictionary in the writable file `name`. Anything that is there but cannot be read as a dictionary
// (not a regular file, a symbolic link, a binary or broken property list, too large) is Damaged, with
// the reason.
Found readDataFolderDictionary(const std::string& name, ValueMap& out, std::string& reason) {
    out.clear();
    const std::string path = FileUtils::getInstance()->writableFilePath(name);
    if (path.empty())
        return Found::Missing;
    struct stat info {};
    if (::lstat(path.c_str(), &info) != 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return Found::Missing;
        reason = engine::systemErrorText(errno);
        return Found::Damaged;
    }
    if (S_ISLNK(info.st_mode)) {
        reason = "is a symbolic link, which is not followed in the data folder";
        return Found::Damaged;
    }
    if (engine::plist::loadDictionary(path, out, reason, kMaxDataFileBytes, kMaxDataStringBytes))
        return Found::Read;
    // Text that XML 1.0 does not allow, as earlier versions could write it: the file is kept as it was
    // and read with its text repaired, so that no progress in it is lost.
    bool repaired = false;
    std::string repairReason;
    if (engine::plist::loadDictionaryRepairingText(path, out, repairReason, kMaxDataFileBytes, repaired,
                                                   kMaxDataStringBytes) &&
        repaired) {
        keepAside(name, reason, "it is read with that text repaired");
        return Found::Repaired;
    }
    out.clear();
    return Found::Damaged;
}

// The dictionary in the writable file `name`. A file that exists but cannot be read is kept aside and
// the shipped file of the same name is read in its place, so that a save built on the result keeps
// everything the shipment holds; `damaged` tells the caller it happened.
ValueMap readDataFolderFile(const std::string& name, bool& damaged) {
    damaged = false;
    ValueMap dictionary;
    std::string reason;
    if (readDataFolderDictionary(name, dictionary, reason) != Found::Damaged)
        return dictionary;
    damaged = true;
    ValueMap shipped = bundleValueMap(name);
    keepAside(name, reason,
              shipped.empty() ? "there is no shipped copy, so it reads as empty"
                              : "the shipped copy is used in its place until the next save");
    return shipped;
}

// Why `map` cannot be a pack file: a field of the wrong kind, or puzzles that are not all dictionaries.
// "" when it can (an empty dictionary is a pack file not filled yet).
std::string packShapeProblem(const ValueMap& map) {
    for (const auto& entry : map) {
        const std::string& key = entry.first;
        const Value& value = entry.second;
        if ((key == "identifier" || key == "order") && !value.isInteger())
            return "its \"" + key + "\" is not an integer";
        if ((key == "name" || key == "description" || key == "image") && !value.isString())
            return "its \"" + key + "\" is not a string";
        if (key == "puzzles") {
            if (!value.isVector())
                return "its \"puzzles\" is not an array";
            for (const Value& element : value.asValueVector())
                if (!element.isMap())
                    return "its \"puzzles\" holds something other than puzzle dictionaries";
        }
    }
    return {};
}

bool holdsPuzzle(const PuzzlePack& pack, int puzzleIdentifier) {
    return std::any_of(
        pack.puzzles.begin(), pack.puzzles.end(),
        [puzzleIdentifier](const LevelParameters& p) { return p.puzzleIdentifier == puzzleIdentifier; });
}

// The pack in the data folder's file `name`. A missing file reads as the shipped copy of that name (a
// pack with identifier -1 when there is none). A file that cannot be read, or that is not shaped as a
// pack, is kept aside first; what it still holds is read, and the shipped copy fills in the rest.
PuzzlePack readPackFile(const std::string& name) {
    ValueMap map;
    std::string reason;
    const Found found = readDataFolderDictionary(name, map, reason);
    if (found == Found::Missing)
        return PuzzlePackParser::createFromMap(bundleValueMap(name));
    if (found == Found::Read || found == Found::Repaired) {
        reason = packShapeProblem(map);
        if (reason.empty())
            return PuzzlePackParser::createFromMap(map);
    }
    PuzzlePack shipped = PuzzlePackParser::createFromMap(bundleValueMap(name));
    const char* inPlace = shipped.identifier == -1
                              ? "there is no shipped copy, so it reads as empty"
                              : "the shipped copy is used in its place until the next save";
    if (found != Found::Damaged)
        inPlace = shipped.identifier == -1
                      ? "what it still holds is read"
                      : "what it still holds is read, with the shipped copy for the rest";
    keepAside(name, reason, inPlace);
    PuzzlePack salvaged = PuzzlePackParser::createFromMap(map);
    if (salvaged.identifier == -1 && salvaged.puzzles.empty())
        return shipped;
    if (salvaged.identifier == -1)
        salvaged.identifier = shipped.identifier;
    if (shipped.identifier == salvaged.identifier) {
        if (salvaged.name.empty())
            salvaged.name = shipped.name;
        for (const LevelParameters& puzzle : shipped.puzzles)
            if (!holdsPuzzle(salvaged, puzzle.puzzleIdentifier))
                salvaged.puzzles.push_back(puzzle);
        std::sort(salvaged.puzzles.begin(), salvaged.puzzles.end(),
                  [](const LevelParameters& a, const LevelParameters& b) { return a.order < b.order; });
    }
    return salvaged;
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

bool isPackFileName(const std::string& name, int& identifier) {
    const std::string prefix = "pack_";
    const std::string suffix = ".plist";
    if (name.size() <= prefix.size() + suffix.size() || name.compare(0, prefix.size(), prefix) != 0 ||
        name.compare(name.size() - suffix.size(), suffix.size(), suffix) != 0)
        return false;
    identifier = identifierFromKey(name.substr(prefix.size()));
    return fileNameForPackIdentifier(identifier) == name;
}

bool listsAnyPack(const ValueMap& index) {
    return std::any_of(index.begin(), index.end(), [](const std::pair<const std::string, Value>& entry) {
        return entry.second.isString();
    });
}

// The pack index. A missing one, one that cannot be read and one that lists no pack are rebuilt from the
// shipped index, the entries still readable and every "pack_N.plist" file in the data folder, so that
// packs the shipment does not hold (made or opened by the player) stay listed; what was there is kept
// aside first, and the rebuilt index is written at once.
ValueMap readIndex() {
    ValueMap index;
    std::string reason;
    const Found found = readDataFolderDictionary(kIndexFile, index, reason);
    if (found == Found::Read && listsAnyPack(index)) {
        // Every pack of the shipment stays listed, and so do the packs of the player's own puzzles while
        // their files are there.
        bool added = false;
        for (const auto& entry : bundleValueMap(kIndexFile)) {
            if (entry.second.isString() && isPlainFileName(entry.second.asString()) &&
                (index.count(entry.first) == 0 || !index[entry.first].isString())) {
                engine::log("\nthe pack index does not list the shipped pack %s; it is listed again",
                            entry.first.c_str());
                index[entry.first] = entry.second;
                added = true;
            }
        }
        for (int identifier : kPlayersOwnPacks) {
            const std::string name = fileNameForPackIdentifier(identifier);
            const std::string key = std::to_string(identifier);
            if ((index.count(key) == 0 || !index[key].isString()) &&
                isRegularFile(FileUtils::getInstance()->writableFilePath(name))) {
                engine::log("\nthe pack index does not list %s, which holds the player's own puzzles; it is "
                            "listed again",
                            name.c_str());
                index[key] = Value(name);
                added = true;
            }
        }
        if (added)
            writeToFile(index, kIndexFile);
        return index;
    }
    ValueMap rebuilt = bundleValueMap(kIndexFile);
    for (const auto& entry : index)
        if (entry.second.isString() && rebuilt.count(entry.first) == 0)
            rebuilt.emplace(entry.first, entry.second);
    const std::string folder = FileUtils::getInstance()->getWritablePath();
    std::error_code code;
    int fromFolder = 0;
    for (const auto& item : std::filesystem::directory_iterator(folder, code)) {
        const std::string name = item.path().filename().string();
        int identifier = 0;
        if (!isPackFileName(name, identifier) || !isRegularFile(folder + name))
            continue;
        const std::string key = std::to_string(identifier);
        if (rebuilt.count(key) == 0 || !rebuilt[key].isString()) {
            rebuilt[key] = Value(name);
            ++fromFolder;
        }
    }
    if (!listsAnyPack(rebuilt))
        return rebuilt;
    if (found == Found::Damaged)
        keepAside(kIndexFile, reason, "it is rebuilt");
    else if (found == Found::Read && !index.empty())
        keepAside(kIndexFile, "it lists no pack", "it is rebuilt");
    engine::log("\nthe pack index is %s from the shipped one and %d more pack file%s of the data folder",
                found == Found::Missing ? "missing; it is rebuilt" : "rebuilt", fromFolder,
                fromFolder == 1 ? "" : "s");
    writeToFile(rebuilt, kIndexFile);
    return rebuilt;
}

// The pack that `index` lists under `identifier`, checked against its entry. A listed file that holds
// another pack is never used for this one: the other pack keeps the file (and gets an entry when it has
// none), and this pack's entry is mended to its own file name (kept aside first when that very name is
// the file in question). `mended` tells the caller the index changed.
PuzzlePack listedPack(ValueMap& index, int identifier, bool& mended) {
    for (int attempt = 0; attempt < 3; ++attempt) {
        const std::string name = listedFileName(index, identifier);
        if (name.empty())
            return PuzzlePack();
        const std::string own = fileNameForPackIdentifier(identifier);
        const std::string path = FileUtils::getInstance()->writableFilePath(name);
        if (name != own && !path.empty() && !isTaken(path)) {
            // An entry naming a file that is not there (a name garbled in a damaged index) is mended to
            // the pack's own file name, which holds the player's copy or reads as the shipped one.
            engine::log(
                "\nthe pack index lists %s for pack %d, but there is no such file; the index is mended",
                name.c_str(), identifier);
            index[std::to_string(identifier)] = Value(own);
            mended = true;
            continue;
        }
        PuzzlePack pack = readPackFile(name);
        if (pack.identifier == identifier || pack.identifier == -1)
            return pack;
        const int other = pack.identifier;
        engine::log("\nthe pack index lists %s for pack %d, but it holds pack %d; the index is mended",
                    name.c_str(), identifier, other);
        mended = true;
        const std::string otherKey = std::to_string(other);
        const bool otherListed = !listedFileName(index, other).empty();
        if (name != own) {
            if (!otherListed)
                index[otherKey] = Value(name);
            index[std::to_string(identifier)] = Value(own);
            continue;
        }
        // The file under this pack's own name holds the other pack: it goes to the other pack's name
        // when that is free, and is kept aside in any case.
        const std::string otherName = fileNameForPackIdentifier(other);
        const std::string otherPath = FileUtils::getInstance()->writableFilePath(otherName);
        if (!otherListed && !otherPath.empty() && !isTaken(otherPath) &&
            writeToFile(PuzzlePackParser::toValueMap(pack), otherName))
            index[otherKey] = Value(otherName);
        const std::string keptAs = keepAside(name, "it holds pack " + otherKey, "its name is free again");
        if (keptAs.empty())
            return PuzzlePack();
        if (!otherListed && index.count(otherKey) == 0)
            index[otherKey] = Value(keptAs.substr(keptAs.rfind('/') + 1));
        FileUtils::getInstance()->removeFile(FileUtils::getInstance()->writableFilePath(name));
        return readPackFile(name);
    }
    return PuzzlePack();
}

// The pack that the installed index lists under `identifier`, mending the index on disk when needed.
PuzzlePack packFromIndex(ValueMap& index, int identifier) {
    bool mended = false;
    PuzzlePack pack = listedPack(index, identifier, mended);
    if (mended)
        writeToFile(index, kIndexFile);
    return pack;
}

// The installed copy of the pack: the file the index lists, or else a "pack_N.plist" left in the data
// folder without an entry (read, so that a save merges into it instead of replacing it). A pack with
// identifier -1 when there is neither.
PuzzlePack installedPack(ValueMap& index, int identifier) {
    if (!listedFileName(index, identifier).empty())
        return packFromIndex(index, identifier);
    const std::string name = fileNameForPackIdentifier(identifier);
    FileUtils* files = FileUtils::getInstance();
    if (!isTaken(files->writableFilePath(name)))
        return PuzzlePack();
    PuzzlePack pack = readPackFile(name);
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
    return readIndex();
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
    const bool packWritten = (!path.empty() && isTaken(path)) || writeToFile(ValueMap(), fileName);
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
    ValueMap index = getLevelsValueMap();
    return packFromIndex(index, identifier);
}

namespace {

// Every pack the index lists, by index key, mending the index (in memory and on disk) where an entry
// names another pack's file. Mending can list a pack that was not listed before: reading goes on until
// every entry is read.
std::map<std::string, PuzzlePack> readListedPacks(ValueMap& index) {
    std::map<std::string, PuzzlePack> read;
    bool mended = false;
    for (bool more = true; more;) {
        more = false;
        const ValueMap listed = index;
        for (const auto& entry : listed) {
            if (!entry.second.isString() || read.count(entry.first) != 0)
                continue;
            read[entry.first] = listedPack(index, identifierFromKey(entry.first), mended);
            more = true;
        }
    }
    if (mended)
        writeToFile(index, kIndexFile);
    return read;
}

} // namespace

std::vector<PuzzlePack> FileReader::getAllPacks() {
    ValueMap index = getLevelsValueMap();
    std::map<std::string, PuzzlePack> read = readListedPacks(index);
    std::vector<PuzzlePack> packs;
    for (const auto& entry : index) {
        if (entry.second.isString())
            packs.push_back(std::move(read[entry.first]));
    }
    return packs;
}

namespace {

// Writes the pack to the file its index entry names, adding the entry first when there is none. A file
// of that name that the index does not list holds a pack too: unless the caller read it (`fileRead`),
// a copy is kept before it is replaced, and the save is refused when no copy can be kept.
bool writePack(const PuzzlePack& pack, bool fileRead) {
    ValueMap index = readIndex();
    std::string fileName = listedFileName(index, pack.identifier);
    if (!fileName.empty() && !fileRead) {
        // The listed file is checked first: one that holds another pack is never written for this one.
        bool mended = false;
        listedPack(index, pack.identifier, mended);
        if (mended) {
            writeToFile(index, kIndexFile);
            fileName = listedFileName(index, pack.identifier);
        }
    }
    if (fileName.empty()) {
        fileName = fileNameForPackIdentifier(pack.identifier);
        const std::string path = FileUtils::getInstance()->writableFilePath(fileName);
        if (!fileRead && !path.empty() && isTaken(path)) {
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
    ValueMap index = getLevelsValueMap();
    PuzzlePack pack = installedPack(index, puzzle.packId);
    const bool fileRead = pack.identifier == puzzle.packId;
    if (!fileRead) {
        // The pack is not installed or its file cannot be read: write the puzzle into a pack of its own
        // identifier rather than under -1, where no reader would look for it. What a file of that name
        // holds instead (another pack) is kept aside by the write.
        engine::log(
            "\nsaveLevel: pack %d is not installed or cannot be read; saving puzzle %d into a new pack file",
            puzzle.packId, puzzle.puzzleIdentifier);
        if (pack.identifier != -1)
            pack = PuzzlePack();
        pack.identifier = puzzle.packId;
    }
    auto sameOrder = std::find_if(pack.puzzles.begin(), pack.puzzles.end(),
                                  [&puzzle](const LevelParameters& p) { return p.order == puzzle.order; });
    if (sameOrder != pack.puzzles.end())
        pack.puzzles.erase(sameOrder);
    pack.puzzles.push_back(puzzle);
    return writePack(pack, fileRead);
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
        ValueMap index = getLevelsValueMap();
        std::map<std::string, PuzzlePack> listed = readListedPacks(index);
        std::vector<PuzzlePack> installedPacks;
        std::map<std::string, int> readFiles;
        std::map<int, std::string> installedFiles;
        for (const auto& entry : index) {
            if (!entry.second.isString())
                continue;
            const std::string name = listedFileName(index, identifierFromKey(entry.first));
            // A listed file that is not there (the first run) is installed as new: its shipped copy
            // stood in for it.
            const std::string path = name.empty() ? name : FileUtils::getInstance()->writableFilePath(name);
            installedPacks.push_back(path.empty() || !isTaken(path) ? PuzzlePack()
                                                                    : std::move(listed[entry.first]));
            if (!name.empty()) {
                readFiles[name] = installedPacks.back().identifier;
                installedFiles[installedPacks.back().identifier] = name;
            }
        }
        // A shipped pack the index lacks may still have the player's file: merge into it.
        bool unlistedFound = false;
        for (const PuzzlePack& shipped : shippedPacks) {
            const std::string& name = shippedFiles[shipped.identifier];
            if (std::find(installedPacks.begin(), installedPacks.end(), shipped) != installedPacks.end() ||
                readFiles.count(name) != 0 ||
                !isRegularFile(FileUtils::getInstance()->writableFilePath(name)))
                continue;
            PuzzlePack unlisted = readPackFile(name);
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
            // The shipped index does not know the packs of the player's own puzzles (opened files and
            // the file importer's screening packs): they stay listed under the file they were read from.
            ValueMap newIndex = bundleValueMap(kIndexFile);
            for (const PuzzlePack& pack : installedPacks) {
                auto file = installedFiles.find(pack.identifier);
                if (!isPlayersOwnPack(pack.identifier) || file == installedFiles.end() ||
                    std::find(shippedPacks.begin(), shippedPacks.end(), pack) != shippedPacks.end())
                    continue;
                newIndex[std::to_string(pack.identifier)] = Value(file->second);
            }
            allWritten = writeDictionary(std::move(newIndex), kIndexFile) && allWritten;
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
