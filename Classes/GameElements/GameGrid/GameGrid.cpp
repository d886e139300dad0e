// GameGrid: layout of tiles and separators, the changed-tiles redraw, hit testing and the night restyle.
#include "GameElements/GameGrid/GameGrid.h"

#include "GameElements/GameGrid/GameTile.h"
#include "kit/SpriteUtility.h"
#include "model/Defaults.h"
#include "themes/ColorTheme.h"

#include <algorithm>
#include <cmath>

GameGrid* GameGrid::createWith(ColorTheme* theme) {
    auto* grid = new GameGrid();
    return engine::autoreleaseOrDelete(grid, grid->initWith(theme));
}

bool GameGrid::initWith(ColorTheme* theme) {
    if (theme == nullptr || !engine::Node::init())
        return false;
    this->theme = theme;
    tileSize = kTileSize;
    baseColor = Defaults::clearColor3B;
    tiles.reserve(9);
    _dayNight.listen([this] { applyTheme(); });
    return true;
}

void GameGrid::setRows(int n) {
    rows = std::max(0, n);
    drawGrid();
    updateSize();
}

void GameGrid::setColumns(int n) {
    columns = std::max(0, n);
    drawGrid();
    updateSize();
}

void GameGrid::updateSize() {
    float pitch = static_cast<float>(tileSize) + kBorderWidth;
    setContentSize(engine::Size(static_cast<float>(columns) * pitch + kBorderWidth,
                                static_cast<float>(rows) * pitch + kBorderWidth));
}

engine::Vec2 GameGrid::tilePosition(int row, int column) const {
    float pitch = static_cast<float>(tileSize) + kBorderWidth;
    return engine::Vec2(static_cast<float>(column) * pitch + kBorderWidth,
                        static_cast<float>(row) * pitch + kBorderWidth);
}

void GameGrid::drawGrid() {
    updateSeparators(horizontalBorders, (rows - 1) / 5, true);
    updateSeparators(verticalBorders, (columns - 1) / 5, false);
    placeSeparators();
    updateTiles();
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            tiles[static_cast<std::size_t>(r * columns + c)]->setPosition(tilePosition(r, c));
    if (displayedData.rows != rows || displayedData.columns != columns)
        clearTiles();
}

void GameGrid::clearTiles() {
    // What is shown and the copy stay in step, so the next drawData redraws every cell that is not empty.
    displayedData.setSize(MatrixSize{rows, columns});
    for (GameTile* tile : tiles) {
        if (tile->isCrossed())
            tile->crossTile(false);
        tile->setColor(engine::Color3B::WHITE);
    }
}

void GameGrid::updateSeparators(std::vector<engine::Sprite*>& separators, int wanted, bool horizontal) {
    wanted = std::max(0, wanted);
    while (static_cast<int>(separators.size()) > wanted) {
        separators.back()->removeFromParent();
        separators.pop_back();
    }
    while (static_cast<int>(separators.size()) < wanted) {
        engine::Sprite* separator = SpriteUtility::spriteWithFrame(GameTile::kPicture);
        separator->setColor(theme->getGridSeparatorColor());
        if (horizontal) {
            separator->setAnchorPoint(engine::Vec2(0.0f, 0.5f));
            separator->setScaleY(0.25f);
        } else {
            separator->setAnchorPoint(engine::Vec2(0.5f, 0.0f));
            separator->setScaleX(0.25f);
        }
        addChild(separator, 1);
        separators.push_back(separator);
    }
}

void GameGrid::placeSeparators() {
    float pitch = static_cast<float>(tileSize) + kBorderWidth;
    float blockWidth = std::max(0.0f, static_cast<float>(columns) * pitch - kBorderWidth);
    float blockHeight = std::max(0.0f, static_cast<float>(rows) * pitch - kBorderWidth);
    for (std::size_t i = 0; i < horizontalBorders.size(); ++i) {
        engine::Sprite* separator = horizontalBorders[i];
        int k = static_cast<int>(i) + 1;
        float width = separator->getContentSize().width;
        if (width > 0.0f)
            separator->setScaleX(blockWidth / width);
        separator->setPosition(kBorderWidth, static_cast<float>(rows - 5 * k) * pitch + kBorderWidth * 0.5f);
    }
    for (std::size_t i = 0; i < verticalBorders.size(); ++i) {
        engine::Sprite* separator = verticalBorders[i];
        int k = static_cast<int>(i) + 1;
        float height = separator->getContentSize().height;
        if (height > 0.0f)
            separator->setScaleY(blockHeight / height);
        separator->setPosition(static_cast<float>(5 * k) * pitch + kBorderWidth * 0.5f, kBorderWidth);
    }
}

void GameGrid::updateTiles() {
    std::size_t wanted = static_cast<std::size_t>(rows) * static_cast<std::size_t>(columns);
    while (tiles.size() > wanted) {
        tiles.back()->removeFromParent();
        tiles.pop_back();
    }
    tiles.reserve(wanted);
    float side = static_cast<float>(tileSize);
    while (tiles.size() < wanted) {
        GameTile* tile = GameTile::create();
        if (tile == nullptr)
            return;
        addChild(tile, 2);
        tile->setContentSize(engine::Size(side, side));
        tiles.push_back(tile);
    }
}

engine::Color3B GameGrid::colorForValue(int value) const {
    auto found = colorMap.find(value);
    return found != colorMap.end() ? found->second : engine::Color3B::BLACK;
}

void GameGrid::drawData(const Matrix& matrix) {
    if (matrix.rows != displayedData.rows || matrix.columns != displayedData.columns) {
        setRows(matrix.rows);
        setColumns(matrix.columns);
    }
    const std::vector<int>& next = matrix.cells();
    const std::vector<int>& shown = displayedData.cells();
    std::size_t count = std::min(next.size(), shown.size());
    for (std::size_t i = 0; i < count; ++i) {
        int value = next[i];
        int old = shown[i];
        if (value == old || i >= tiles.size())
            continue;
        GameTile* tile = tiles[i];
        if (value == 1) {
            tile->crossTile(true);
            tile->setColor(engine::Color3B::WHITE);
        } else {
            if (old == 1)
                tile->crossTile(false);
            tile->setColor(colorForValue(value));
        }
    }
    displayedData = matrix;
}

GameTile* GameGrid::tileForIndex(const GridIndex& index) const {
    if (index.row < 0 || index.row >= rows || index.column < 0 || index.column >= columns)
        return nullptr;
    std::size_t position = static_cast<std::size_t>(index.row * columns + index.column);
    return position < tiles.size() ? tiles[position] : nullptr;
}

GameTile* GameGrid::tileForLocation(const engine::Vec2& worldPoint) const {
    engine::Vec2 p = convertToNodeSpace(worldPoint);
    if (p.x < 0.0f || p.y < 0.0f || columns == 0)
        return nullptr;
    // Every tile answers for its box grown by half a gap on each side; the first tile in row-major order
    // wins on a shared edge. Only the tiles next to the estimate can hold the point, so only they are
    // asked, in that order.
    const float grow = kBorderWidth * 0.5f;
    float pitch = static_cast<float>(tileSize) + kBorderWidth;
    int estRow = static_cast<int>(std::floor((p.y - grow) / pitch));
    int estColumn = static_cast<int>(std::floor((p.x - grow) / pitch));
    for (int r = std::max(0, estRow - 1); r <= std::min(rows - 1, estRow + 1); ++r) {
        for (int c = std::max(0, estColumn - 1); c <= std::min(columns - 1, estColumn + 1); ++c) {
            std::size_t position = static_cast<std::size_t>(r * columns + c);
            if (position >= tiles.size())
                return nullptr;
            GameTile* tile = tiles[position];
            engine::Rect box = tile->getBoundingBox();
            engine::Rect grown(box.origin.x - grow, box.origin.y - grow, box.size.width + 2 * grow,
                               box.size.height + 2 * grow);
            if (grown.containsPoint(p))
                return tile;
        }
    }
    return nullptr;
}

GridIndex GameGrid::indexForTile(const GameTile* tile) const {
    if (tile == nullptr || columns == 0)
        return GridIndex::NOTFOUND;
    auto found = std::find(tiles.begin(), tiles.end(), tile);
    if (found == tiles.end())
        return GridIndex::NOTFOUND;
    int position = static_cast<int>(found - tiles.begin());
    return GridIndex{position / columns, position % columns};
}

GridIndex GameGrid::indexForLocation(const engine::Vec2& worldPoint) const {
    return indexForTile(tileForLocation(worldPoint));
}

int GameGrid::colorValueAtLocation(const engine::Vec2& worldPoint) const {
    GridIndex index = indexForLocation(worldPoint);
    if (index == GridIndex::NOTFOUND || index.row >= displayedData.rows ||
        index.column >= displayedData.columns)
        return -1;
    return displayedData[index.row][index.column];
}

void GameGrid::markAllTiles(bool marked) {
    for (GameTile* tile : tiles)
        tile->markTile(marked);
}

void GameGrid::showBorders(bool show) {
    setColor(show ? engine::Color3B::RED : baseColor);
    for (engine::Sprite* separator : horizontalBorders)
        separator->setVisible(show);
    for (engine::Sprite* separator : verticalBorders)
        separator->setVisible(show);
}

void GameGrid::applyTheme() {
    engine::Color3B color = theme->getGridSeparatorColor();
    for (engine::Sprite* separator : horizontalBorders)
        separator->setColor(color);
    for (engine::Sprite* separator : verticalBorders)
        separator->setColor(color);
}

void GameGrid::onEnter() {
    engine::Node::onEnter();
    drawGrid();
}
