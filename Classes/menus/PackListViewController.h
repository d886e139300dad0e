// PackListViewController: the screen behind "Play": one cell per pack with its progress, the player's
// stars in the title bar, and the rule that keeps later packs locked.
#pragma once

#include "kit/ListViewController.h"
#include "model/PuzzlePack.h"

#include <map>
#include <string>
#include <vector>

class LevelDataSource;

// The list is rebuilt from the data source whenever the screen enters the stage (pushed, or the
// navigation scene back from a puzzle). A locked pack blinks when chosen and says what opens it; an open
// one pushes its puzzle list.
class PackListViewController : public ListViewController {
public:
    // A pack opens once the solved puzzles reach this share of the puzzles in the packs before it.
    static constexpr float kUnlockShare = 0.7f;

    // What opens a locked pack: `needed` more solved puzzles among `from`, the names of the shipped
    // packs before it that still hold unsolved puzzles.
    struct Unlock {
        int needed = 0;
        std::vector<std::string> from;
    };
    // The packs as listed: ordered, empty ones left out, each with its lock, and the star totals of the
    // shipped packs.
    struct Listing {
        std::vector<PuzzlePack> packs;
        std::map<int, Unlock> unlocks; // by pack identifier, for the locked packs
        int stars = 0;
        int maximum = 0;
    };
    // Orders the packs by `order` (then identifier) and decides the locks: pack 1, the packs that are not
    // shipped (opened puzzles, screening packs) and the first non-empty pack are always open; any other is
    // locked while the solved puzzles of the shipped packs so far (this one included) are below
    // kUnlockShare of the puzzles of the shipped packs before it. Only shipped packs count in the stars.
    static Listing listPacks(std::vector<PuzzlePack> packs);
    // "Solve 3 more puzzles of Tutorial or Animals to open Shapes." (one puzzle: "1 more puzzle").
    static std::string unlockMessage(const std::string& packName, const Unlock& unlock);

    static PackListViewController* createWith(ColorTheme* theme);

    void setDataSource(LevelDataSource* dataSource) { _dataSource = dataSource; }
    LevelDataSource* getDataSource() const { return _dataSource; }

    void viewDidLoad() override;
    void layoutView() override;
    void onEnter() override;
    void onSelectCell(engine::Widget* cell) override;
    // Replaces the cells by the packs delivered.
    void showPacks(const std::vector<PuzzlePack>& packs);

protected:
    PackListViewController() = default;

private:
    engine::Size cellSize() const;
    // Every description in the size the longest one fits in, so the cards read alike.
    void unifyDescriptionSizes();

    LevelDataSource* _dataSource = nullptr;
    std::map<int, Unlock> _unlocks;
};
