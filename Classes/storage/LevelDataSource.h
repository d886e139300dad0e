// The screens' access to packs, puzzles and the puzzle in progress; every answer arrives through a
// callback on the main thread, either at once or in a later frame.
#pragma once

#include "model/PuzzlePack.h"

#include <functional>
#include <vector>

class LevelDataSource {
public:
    using PacksCallback = std::function<void(std::vector<PuzzlePack> packs)>;
    using PackCallback = std::function<void(PuzzlePack pack, bool found)>;
    using LevelsCallback = std::function<void(std::vector<LevelParameters> puzzles)>;
    using LevelCallback = std::function<void(LevelParameters puzzle, bool exists)>;
    using SuccessCallback = std::function<void(bool success)>;

    virtual ~LevelDataSource() = default;

    virtual void getAllPacks(const PacksCallback& callback) = 0;
    virtual void getPack(int identifier, const PackCallback& callback) = 0;
    virtual void getAllLevels(const LevelsCallback& callback) = 0;
    virtual void getLevelsForPack(int identifier, const LevelsCallback& callback) = 0;
    virtual void getOngoingLevel(const LevelCallback& callback) = 0;
    virtual void createPack(const PuzzlePack& pack, const SuccessCallback& callback) = 0;
    virtual void savePack(const PuzzlePack& pack, const SuccessCallback& callback) = 0;
    virtual void saveLevel(const LevelParameters& puzzle, const SuccessCallback& callback) = 0;
    virtual void saveOngoingLevel(const LevelParameters& puzzle, const SuccessCallback& callback) = 0;
    virtual void clearOngoingLevel(const SuccessCallback& callback) = 0;
};
