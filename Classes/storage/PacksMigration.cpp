// PacksMigration: the merge of shipped packs and puzzles into the installed copies.
#include "storage/PacksMigration.h"

#include "engine/base/Log.h"
#include "storage/PrintTime.h"

#include <algorithm>

namespace {

// Whether some installed record is no longer shipped: the merge drops it, so the files must be rewritten.
template <typename Record>
bool dropsSome(const std::vector<Record>& installed, const std::vector<Record>& shipped) {
    return std::any_of(installed.begin(), installed.end(), [&shipped](const Record& record) {
        return std::find(shipped.begin(), shipped.end(), record) == shipped.end();
    });
}

} // namespace

PacksMigration::PacksMigration() {
    printTime("PacksMigration::PacksMigration()");
}

PacksMigration::~PacksMigration() {
    printTime("PacksMigration::~PacksMigration()");
}

template <typename Record, typename Announce>
bool PacksMigration::mergeLists(const std::vector<Record>& shipped, const std::vector<Record>& installed,
                                std::vector<Record>& result, Announce announce) {
    bool changed = false;
    for (const Record& record : shipped) {
        announce(record);
        auto found = std::find(installed.begin(), installed.end(), record);
        if (found == installed.end()) {
            result.push_back(record);
            changed = true;
            continue;
        }
        Record merged = *found;
        changed = migrate(record, merged) || changed;
        result.push_back(std::move(merged));
    }
    return changed;
}

bool PacksMigration::migrate(const std::vector<PuzzlePack>& shippedPacks,
                             const std::vector<PuzzlePack>& installedPacks, std::vector<PuzzlePack>& result) {
    const bool changed = mergeLists(shippedPacks, installedPacks, result, [](const PuzzlePack& pack) {
        engine::log("\n packfrom %d", pack.identifier);
    });
    return changed || dropsSome(installedPacks, shippedPacks);
}

bool PacksMigration::migrate(const PuzzlePack& shippedPack, PuzzlePack& installedPack) {
    bool changed = shippedPack.name != installedPack.name;
    installedPack.name = shippedPack.name;
    if (!changed)
        changed = shippedPack.description != installedPack.description;
    installedPack.description = shippedPack.description;
    if (!changed)
        changed = shippedPack.image != installedPack.image;
    installedPack.image = shippedPack.image;
    if (!changed)
        changed = shippedPack.order != installedPack.order;
    installedPack.order = shippedPack.order;

    std::vector<LevelParameters> merged;
    const bool puzzlesChanged = migrate(shippedPack.puzzles, installedPack.puzzles, merged);
    installedPack.puzzles = std::move(merged);
    return puzzlesChanged || changed;
}

bool PacksMigration::migrate(const std::vector<LevelParameters>& shippedPuzzles,
                             const std::vector<LevelParameters>& installedPuzzles,
                             std::vector<LevelParameters>& result) {
    bool changed = mergeLists(shippedPuzzles, installedPuzzles, result, [](const LevelParameters&) {});
    std::vector<LevelParameters> kept;
    for (const LevelParameters& puzzle : installedPuzzles)
        if (std::find(shippedPuzzles.begin(), shippedPuzzles.end(), puzzle) == shippedPuzzles.end())
            kept.push_back(puzzle);
    std::stable_sort(kept.begin(), kept.end(),
                     [](const LevelParameters& a, const LevelParameters& b) { return a.order < b.order; });
    int next = 1;
    for (const LevelParameters& puzzle : shippedPuzzles)
        next = std::max(next, puzzle.order + 1);
    for (LevelParameters& puzzle : kept) {
        const int order = std::max(puzzle.order, next);
        changed = changed || order != puzzle.order;
        puzzle.order = order;
        next = order + 1;
        result.push_back(std::move(puzzle));
    }
    return changed;
}

namespace {

// Whether the colour map gives a colour to every paint value the picture holds.
bool everyValueHasAColour(const LevelParameters& puzzle) {
    for (int value : puzzle.data.cells())
        if (value >= 2 && puzzle.colorMap.count(value) == 0)
            return false;
    return true;
}

} // namespace

bool PacksMigration::migrate(const LevelParameters& shippedPuzzle, LevelParameters& installedPuzzle) {
    bool changed =
        shippedPuzzle.name != installedPuzzle.name || shippedPuzzle.createdBy != installedPuzzle.createdBy;
    installedPuzzle.name = shippedPuzzle.name;
    installedPuzzle.createdBy = shippedPuzzle.createdBy;
    if (!changed)
        changed = shippedPuzzle.order != installedPuzzle.order;
    installedPuzzle.order = shippedPuzzle.order;
    if (!changed)
        changed = shippedPuzzle.packId != installedPuzzle.packId;
    installedPuzzle.packId = shippedPuzzle.packId;
    if (!changed)
        changed = shippedPuzzle.difficulty != installedPuzzle.difficulty;
    installedPuzzle.difficulty = shippedPuzzle.difficulty;

    if (installedPuzzle.data == shippedPuzzle.data && installedPuzzle.colorMap == shippedPuzzle.colorMap)
        return changed;

    // Only the shades changed (the same cells, every value of the picture still with a colour): the
    // player's cells hold the same values and the progress stands. A retuned palette must not cost a
    // player a puzzle already solved.
    if (installedPuzzle.data == shippedPuzzle.data && everyValueHasAColour(shippedPuzzle)) {
        installedPuzzle.colorMap = shippedPuzzle.colorMap;
        return true;
    }

    installedPuzzle.data = shippedPuzzle.data;
    installedPuzzle.colorMap = shippedPuzzle.colorMap;
    installedPuzzle.progressTime = 0.0;
    installedPuzzle.completedInSeconds = 0.0;
    installedPuzzle.bestSeconds = -1.0;
    installedPuzzle.completed = false;
    installedPuzzle.progressData = Matrix(MatrixSize{shippedPuzzle.getRows(), shippedPuzzle.getColumns()});
    return true;
}
