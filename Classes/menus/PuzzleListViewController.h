// PuzzleListViewController: the puzzles of one pack, three to a row, with the solved count in the title
// bar and one free hint the first time the player comes back having completed the pack.
#pragma once

#include "kit/ListViewController.h"
#include "menus/LevelGroupCell.h"
#include "model/PuzzlePack.h"

#include <vector>

class LevelDataSource;

// Rows are group cells taken from a pool shared by every puzzle list (created on demand, never
// destroyed, handed out again by later lists). When the screen enters the stage it asks for the pack's
// puzzles: a list of the same length updates the rows in place (and keeps where the player scrolled to);
// otherwise the rows are rebuilt at the same scroll position. Choosing a puzzle opens it in its scene.
class PuzzleListViewController : public ListViewController {
public:
    static constexpr float kRowHeight = 241.0f;
    static constexpr int kRewardDelaySeconds = 1;

    static PuzzleListViewController* create(int packId, ColorTheme* theme);
    ~PuzzleListViewController() override;

    void setDataSource(LevelDataSource* dataSource);
    LevelDataSource* getDataSource() const { return _dataSource; }
    int getPackId() const { return _packId; }
    const PuzzlePack& getPack() const { return _pack; }
    const std::vector<LevelParameters>& getPuzzles() const { return _puzzles; }

    LevelGroupCell* getCell();
    void queueUpCell(LevelGroupCell* cell);
    // The pool's cells waiting to be handed out, and every cell it ever made.
    static std::size_t pooledCellCount();
    static std::size_t createdCellCount();
    // Lets go of every pooled cell (tests end with it, so no cell outlives its theme).
    static void drainCellPool();

    void layoutView() override;
    void onEnter() override;
    engine::Widget* cellForPosition(engine::ListView* list, const engine::Vec2& location) override;
    void onSelectCell(engine::Widget* cell) override;
    // The shown puzzle cells, row by row, then the back button.
    std::vector<FocusItem> focusItems() override;
    void showPuzzles(const std::vector<LevelParameters>& puzzles);
    void checkReward(const PuzzlePack& pack, bool found);
    void showRewardDialog();

protected:
    PuzzleListViewController() = default;

private:
    void returnCellsToPool();

    int _packId = 0;
    PuzzlePack _pack;
    LevelDataSource* _dataSource = nullptr;
    std::vector<LevelParameters> _puzzles;
};
