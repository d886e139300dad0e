// InformativeGameGrid: the game grid with a clue bar before every row and above every column.
#pragma once

#include "GameElements/GameGrid/GameGrid.h"
#include "model/LevelParameters.h"

#include <vector>

class Board;
class GridRowInfo;
class InformativeGameGrid;
struct BoardChange;

// Told when the grid's victory animation has ended.
class InformativeGameGridDelegate {
public:
    virtual ~InformativeGameGridDelegate() = default;
    virtual void finishedGameOverAnimation(InformativeGameGrid*) {}
};

// Builds the clue bars of a puzzle from its solution and lays them out beside the block: row bars end
// 5 points left of it, lined up with their rows; column bars stand on top of it. All number labels sit
// in one label layer above the leaves. It highlights the bars of the cell being dragged, answers which
// bar lies under a touch, shows the board's cells and done marks, and plays the bars' part of the
// victory.
class InformativeGameGrid : public GameGrid {
public:
    static InformativeGameGrid* createWith(ColorTheme* theme);
    bool initWith(ColorTheme* theme) override;

    // Shows the puzzle's size and colours and builds its bars (the progress is drawn by the caller).
    void setLevelParameters(const LevelParameters& params);

    float getLargestRowWidth() const;
    GridRowInfo* getLargestRowBar() const { return _largestRowBar; }
    GridRowInfo* getLargestColumnBar() const { return _largestColumnBar; }

    // Draws the board's cells and the done marks of its clues: those of the changed lines, or of every
    // line. With mistakes shown, the tiles of wrong cells carry the mistake mark.
    void showBoard(const Board& board, const BoardChange& change);
    void showBoard(const Board& board);
    void setShowsMistakes(bool shows) { _showsMistakes = shows; }
    bool showsMistakes() const { return _showsMistakes; }

    // Highlights the bars of the index's row and column only.
    void focusTile(const GridIndex& index);
    void defocusAllTiles();

    // The first row bar, else the first column bar, whose box holds the world point; nullptr when none.
    GridRowInfo* gridInfoForLocation(const engine::Vec2& worldPoint) const;
    // (row, -1) for a row bar, (-1, column) for a column bar, (-1, -1) for any other bar.
    GridIndex gridInfoIndex(const GridRowInfo* bar) const;
    // Row bar n or column bar n; an index outside the list throws std::out_of_range.
    GridRowInfo* gridInfoAtIndex(int n, bool isRow) const;

    // Dim or show leaf k of a bar (tutorials); a bar index out of range is reported and ignored.
    void markRowInfoTile(int row, int k, bool flag);
    void markColumnInfoTile(int column, int k, bool flag);

    // Hides the separators, shrinks the picture to 0.9, re-centres it and fades the bars out; tells the
    // delegate after one second.
    void runGameOverAnimation();
    // From the victory animation until another puzzle is shown: the bars are on their way out.
    bool isShowingVictory() const { return _showingVictory; }
    // Removes every bar.
    void resetInfos();

    const std::vector<GridRowInfo*>& getRowBars() const { return _rowBars; }
    const std::vector<GridRowInfo*>& getColumnBars() const { return _columnBars; }
    engine::Node* getLabelLayer() const { return _labelLayer; }

    InformativeGameGridDelegate* delegate = nullptr;

protected:
    InformativeGameGrid() = default;

private:
    LevelParameters _puzzle;
    std::vector<GridRowInfo*> _rowBars;
    std::vector<GridRowInfo*> _columnBars;
    GridRowInfo* _largestRowBar = nullptr;
    GridRowInfo* _largestColumnBar = nullptr;
    engine::Node* _labelLayer = nullptr;
    bool _showsMistakes = false;
    bool _showingVictory = false;
};
