// Merges a newly shipped set of packs into the installed ones, keeping progress on unchanged puzzles.
#pragma once

#include "model/PuzzlePack.h"

#include <vector>

class PacksMigration {
public:
    PacksMigration();
    ~PacksMigration();
    PacksMigration(const PacksMigration&) = delete;
    PacksMigration& operator=(const PacksMigration&) = delete;

    // One merged pack per shipped pack, in shipped order; installed packs no longer shipped are dropped.
    // Returns whether the result differs from what was installed.
    bool migrate(const std::vector<PuzzlePack>& shippedPacks, const std::vector<PuzzlePack>& installedPacks,
                 std::vector<PuzzlePack>& result);
    // Takes every field but the identity and the lock from the shipped pack, and merges its puzzles.
    bool migrate(const PuzzlePack& shippedPack, PuzzlePack& installedPack);
    // One merged puzzle per shipped puzzle, in shipped order, matched by puzzle identifier; then every
    // installed puzzle the shipment does not name (one the player made), in its old order, its order
    // moved past the shipped ones where it would meet one.
    bool migrate(const std::vector<LevelParameters>& shippedPuzzles,
                 const std::vector<LevelParameters>& installedPuzzles, std::vector<LevelParameters>& result);
    // Takes the shipped texts and numbers; a changed picture or palette also resets the player's progress.
    bool migrate(const LevelParameters& shippedPuzzle, LevelParameters& installedPuzzle);

private:
    // The list merge both list overloads share; `announce` runs for each shipped record first. Whether a
    // shipped record is new or changed an installed one.
    template <typename Record, typename Announce>
    bool mergeLists(const std::vector<Record>& shipped, const std::vector<Record>& installed,
                    std::vector<Record>& result, Announce announce);
};
