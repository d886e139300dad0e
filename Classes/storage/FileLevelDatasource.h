// The level data source over the pack files: a memory copy of the packs, file work on the dispatcher's
// worker, and saves that show in the memory copy at once.
#pragma once

#include "storage/LevelDataSource.h"

// Replaces the pack with the same identifier in place, or appends it.
void addOrReplacePack(const PuzzlePack& pack, std::vector<PuzzlePack>& packs);
// Replaces the puzzle with the same order in place, or appends it.
void addOrReplacePuzzle(const LevelParameters& puzzle, std::vector<LevelParameters>& puzzles);

class FileLevelDatasource : public LevelDataSource {
public:
    // The process-wide source. Other instances (tests) must outlive the work they dispatched.
    static FileLevelDatasource* getInstance();
    FileLevelDatasource() = default;
    FileLevelDatasource(const FileLevelDatasource&) = delete;
    FileLevelDatasource& operator=(const FileLevelDatasource&) = delete;

    void getAllPacks(const PacksCallback& callback) override;
    void getPack(int identifier, const PackCallback& callback) override;
    void getAllLevels(const LevelsCallback& callback) override;
    void getLevelsForPack(int identifier, const LevelsCallback& callback) override;
    void getOngoingLevel(const LevelCallback& callback) override;
    void createPack(const PuzzlePack& pack, const SuccessCallback& callback) override;
    void savePack(const PuzzlePack& pack, const SuccessCallback& callback) override;
    void saveLevel(const LevelParameters& puzzle, const SuccessCallback& callback) override;
    void saveOngoingLevel(const LevelParameters& puzzle, const SuccessCallback& callback) override;
    void clearOngoingLevel(const SuccessCallback& callback) override;

    // Starts a load of every pack (or joins the one in flight); `callback` gets the loaded packs.
    void getAllPacksFromDisk(const PacksCallback& callback);
    // Looks up the puzzle named by the stored ongoing identifier among all packs.
    void getOngoingFromDisk(const LevelCallback& callback);

private:
    using CacheEdit = std::function<void(std::vector<PuzzlePack>&)>;

    // Applies a save to the memory copy; while a load is in flight the save is also replayed onto the
    // loaded packs, since that read was queued before the save's write.
    void editCache(const CacheEdit& edit);
    void dispatchSave(const std::function<bool()>& work, const SuccessCallback& callback);

    std::vector<PuzzlePack> _packs;
    LevelParameters _ongoingLevel;
    std::vector<PacksCallback> _waitingCallbacks;
    std::vector<CacheEdit> _editsWhileLoading;
    bool _loading = false;
};
