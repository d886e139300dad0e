// FileLevelDatasource: the pack cache, the waiting loaders and the saves through the dispatcher.
#include "storage/FileLevelDatasource.h"

#include "engine/base/Log.h"
#include "storage/FileReader.h"
#include "storage/Threading.h"

#include <algorithm>
#include <memory>

void addOrReplacePack(const PuzzlePack& pack, std::vector<PuzzlePack>& packs) {
    auto found = std::find_if(packs.begin(), packs.end(),
                              [&pack](const PuzzlePack& p) { return p.identifier == pack.identifier; });
    if (found != packs.end())
        *found = pack;
    else
        packs.push_back(pack);
}

void addOrReplacePuzzle(const LevelParameters& puzzle, std::vector<LevelParameters>& puzzles) {
    auto found = std::find_if(puzzles.begin(), puzzles.end(),
                              [&puzzle](const LevelParameters& p) { return p.order == puzzle.order; });
    if (found != puzzles.end())
        *found = puzzle;
    else
        puzzles.push_back(puzzle);
}

FileLevelDatasource* FileLevelDatasource::getInstance() {
    static FileLevelDatasource* instance = new FileLevelDatasource();
    return instance;
}

void FileLevelDatasource::getAllPacks(const PacksCallback& callback) {
    if (_packs.empty() || _loading) {
        getAllPacksFromDisk(callback);
        return;
    }
    if (callback)
        callback(_packs);
}

void FileLevelDatasource::getAllPacksFromDisk(const PacksCallback& callback) {
    if (_loading) {
        _waitingCallbacks.push_back(callback);
        return;
    }
    _loading = true;
    auto loaded = std::make_shared<std::vector<PuzzlePack>>();
    Threading::getInstance()->dispatch([loaded] { *loaded = FileReader::getAllPacks(); },
                                       [this, loaded, callback] {
                                           _packs = std::move(*loaded);
                                           for (const CacheEdit& edit : _editsWhileLoading)
                                               edit(_packs);
                                           _editsWhileLoading.clear();
                                           _loading = false;
                                           engine::log("\n done getting packs");
                                           std::vector<PacksCallback> waiting;
                                           waiting.swap(_waitingCallbacks);
                                           if (callback)
                                               callback(_packs);
                                           for (const PacksCallback& next : waiting) {
                                               if (next)
                                                   next(_packs);
                                           }
                                       });
}

void FileLevelDatasource::getPack(int identifier, const PackCallback& callback) {
    getAllPacks([identifier, callback](std::vector<PuzzlePack> packs) {
        if (!callback)
            return;
        auto found = std::find_if(packs.begin(), packs.end(),
                                  [identifier](const PuzzlePack& p) { return p.identifier == identifier; });
        if (found != packs.end())
            callback(*found, true);
        else
            callback(PuzzlePack(), false);
    });
}

void FileLevelDatasource::getLevelsForPack(int identifier, const LevelsCallback& callback) {
    getAllPacks([identifier, callback](std::vector<PuzzlePack> packs) {
        if (!callback)
            return;
        auto found = std::find_if(packs.begin(), packs.end(),
                                  [identifier](const PuzzlePack& p) { return p.identifier == identifier; });
        callback(found != packs.end() ? std::move(found->puzzles) : std::vector<LevelParameters>());
    });
}

void FileLevelDatasource::getAllLevels(const LevelsCallback& callback) {
    getAllPacks([callback](std::vector<PuzzlePack> packs) {
        if (!callback)
            return;
        std::vector<LevelParameters> puzzles;
        for (PuzzlePack& pack : packs)
            std::move(pack.puzzles.begin(), pack.puzzles.end(), std::back_inserter(puzzles));
        callback(std::move(puzzles));
    });
}

void FileLevelDatasource::getOngoingLevel(const LevelCallback& callback) {
    if (_ongoingLevel.puzzleIdentifier != 0) {
        if (callback)
            callback(_ongoingLevel, _ongoingLevel.puzzleIdentifier != -1);
        return;
    }
    getOngoingFromDisk(callback);
}

void FileLevelDatasource::getOngoingFromDisk(const LevelCallback& callback) {
    if (!callback)
        return;
    const int ongoingId = FileReader::getOngoingID();
    if (ongoingId < 1) {
        callback(LevelParameters(), false);
        return;
    }
    getAllLevels([this, ongoingId, callback](std::vector<LevelParameters> puzzles) {
        // A puzzle saved or cleared as the ongoing one while the packs were loading is the newer answer.
        if (_ongoingLevel.puzzleIdentifier != 0) {
            callback(_ongoingLevel, _ongoingLevel.puzzleIdentifier != -1);
            return;
        }
        auto found = std::find_if(puzzles.begin(), puzzles.end(), [ongoingId](const LevelParameters& p) {
            return p.puzzleIdentifier == ongoingId;
        });
        if (found == puzzles.end()) {
            callback(LevelParameters(), false);
            return;
        }
        _ongoingLevel = *found;
        callback(*found, true);
    });
}

void FileLevelDatasource::editCache(const CacheEdit& edit) {
    edit(_packs);
    if (_loading)
        _editsWhileLoading.push_back(edit);
}

void FileLevelDatasource::dispatchSave(const std::function<bool()>& work, const SuccessCallback& callback) {
    auto success = std::make_shared<bool>(false);
    Threading::getInstance()->dispatch([work, success] { *success = work(); },
                                       [callback, success] {
                                           if (callback)
                                               callback(*success);
                                       });
}

// A new pack is saved as any other: the pack file and, when the index lacks it, its entry.
void FileLevelDatasource::createPack(const PuzzlePack& pack, const SuccessCallback& callback) {
    savePack(pack, callback);
}

void FileLevelDatasource::savePack(const PuzzlePack& pack, const SuccessCallback& callback) {
    editCache([pack](std::vector<PuzzlePack>& packs) { addOrReplacePack(pack, packs); });
    dispatchSave([pack] { return FileReader::savePack(pack); }, callback);
}

void FileLevelDatasource::saveLevel(const LevelParameters& puzzle, const SuccessCallback& callback) {
    editCache([puzzle](std::vector<PuzzlePack>& packs) {
        auto found = std::find_if(packs.begin(), packs.end(),
                                  [&puzzle](const PuzzlePack& p) { return p.identifier == puzzle.packId; });
        if (found != packs.end())
            addOrReplacePuzzle(puzzle, found->puzzles);
    });
    dispatchSave([puzzle] { return FileReader::saveLevel(puzzle); }, callback);
}

void FileLevelDatasource::saveOngoingLevel(const LevelParameters& puzzle, const SuccessCallback& callback) {
    _ongoingLevel = puzzle;
    const bool result = FileReader::saveOngoing(puzzle);
    if (callback)
        callback(result);
}

void FileLevelDatasource::clearOngoingLevel(const SuccessCallback& callback) {
    _ongoingLevel.puzzleIdentifier = -1;
    // The key is written here on the main thread, like saveOngoingLevel writes it, so a clear followed by
    // a save of a new ongoing puzzle can never reach the settings file in the other order.
    const bool result = FileReader::deleteOngoing();
    Threading::getInstance()->dispatch([] {},
                                       [callback, result] {
                                           if (callback)
                                               callback(result);
                                       });
}
