// GameGrid: the block of tiles of one puzzle with its separators, hit testing and tile-by-tile redraw.
#pragma once

#include "kit/DayNightObserver.h"
#include "model/ColorMap.h"
#include "model/GridIndex.h"
#include "model/Matrix.h"

#include "engine/scene/Node.h"

#include <vector>

class ColorTheme;
class GameTile;

namespace engine {
class Sprite;
}

// Shows a Matrix as square tiles, row 0 at the bottom and column 0 at the left, with a thin separator
// line after every fifth row (counted from the top) and every fifth column (counted from the left). It
// keeps a copy of what it shows so that drawing a new matrix touches only the tiles whose value changed.
// It holds no rules: the level controller decides what the cells hold.
class GameGrid : public engine::Node {
public:
    static constexpr float kBorderWidth = 3.0f;
    static constexpr int kTileSize = 66;

    static GameGrid* createWith(ColorTheme* theme);
    virtual bool initWith(ColorTheme* theme);

    void setRows(int rows);
    void setColumns(int columns);
    int getRows() const { return _rows; }
    int getColumns() const { return _columns; }

    // Brings separators and tiles to the current size and places them; also run on entering the stage.
    void drawGrid();
    // Shows `matrix`, resizing the block when its size differs and redrawing only the changed tiles.
    virtual void drawData(const Matrix& matrix);
    const Matrix& getDisplayedData() const { return _displayedData; }

    GameTile* tileForIndex(const GridIndex& index) const;
    // The tile under a point in world coordinates, or nullptr. Tiles answer for their half of each gap.
    GameTile* tileForLocation(const engine::Vec2& worldPoint) const;
    GridIndex indexForTile(const GameTile* tile) const;
    GridIndex indexForLocation(const engine::Vec2& worldPoint) const;

    float getBorderWidth() const { return kBorderWidth; }
    int getTileSize() const { return _tileSize; }
    // The lower-left corner of the tile of (row, column) in the grid's space.
    engine::Vec2 tilePosition(int row, int column) const;
    // The place of a tile in the row-by-row tile list; row and column within the grid.
    std::size_t tileIndex(int row, int column) const {
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(_columns) +
               static_cast<std::size_t>(column);
    }

    void markAllTiles(bool marked);
    // Shows (red node colour) or hides the separators; the game only hides them, at the victory.
    void showBorders(bool show);

    const std::vector<GameTile*>& getTiles() const { return _tiles; }
    const std::vector<engine::Sprite*>& getHorizontalBorders() const { return _horizontalBorders; }
    const std::vector<engine::Sprite*>& getVerticalBorders() const { return _verticalBorders; }
    const ColorMap& getColorMap() const { return _colorMap; }
    void setColorMap(const ColorMap& map) { _colorMap = map; }
    ColorTheme* getTheme() const { return _theme; }

    void onEnter() override;

protected:
    GameGrid() = default;

    // Every tile shows an empty cell again (plain and white) and the shown copy is all empty. The block
    // does this when its size changes, since reused tiles would otherwise keep the old cells' looks.
    void clearTiles();
    // The colour a cell value is drawn with: its entry in the colour map, black when it has none.
    engine::Color3B colorForValue(int value) const;

    Matrix _displayedData;
    ColorTheme* _theme = nullptr;
    int _rows = 0;
    int _columns = 0;
    std::vector<GameTile*> _tiles;
    std::vector<engine::Sprite*> _horizontalBorders;
    std::vector<engine::Sprite*> _verticalBorders;
    ColorMap _colorMap;
    int _tileSize = kTileSize;
    engine::Color3B _baseColor;

private:
    void updateSeparators(std::vector<engine::Sprite*>& separators, int wanted, bool horizontal);
    void placeSeparators();
    void updateTiles();
    void applyTheme();
    void updateSize();

    DayNightObserver _dayNight;
};
