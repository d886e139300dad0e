// GameGrid: layout of tiles and separators, the changed-tiles redraw, hit testing and the night restyle.
#include "GameElements/GameGrid/GameGrid.h"

#include "GameElements/ColourSymbols.h"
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
    this->_theme = theme;
    _tileSize = kTileSize;
    _baseColor = Defaults::clearColor3B;
    _tiles.reserve(9);
    _dayNight.listen([this] { applyTheme(); });
    return true;
}

void GameGrid::setRows(int n) {
    _rows = std::max(0, n);
    drawGrid();
    updateSize();
}

void GameGrid::setColumns(int n) {
    _columns = std::max(0, n);
    drawGrid();
    updateSize();
}

void GameGrid::updateSize() {
    float pitch = static_cast<float>(_tileSize) + kBorderWidth;
    setContentSize(engine::Size(static_cast<float>(_columns) * pitch + kBorderWidth,
                                static_cast<float>(_rows) * pitch + kBorderWidth));
}

engine::Vec2 GameGrid::tilePosition(int row, int column) const {
    float pitch = static_cast<float>(_tileSize) + kBorderWidth;
    return engine::Vec2(static_cast<float>(column) * pitch + kBorderWidth,
                        static_cast<float>(row) * pitch + kBorderWidth);
}

void GameGrid::drawGrid() {
    updateSeparators(_horizontalBorders, (_rows - 1) / 5, true);
    updateSeparators(_verticalBorders, (_columns - 1) / 5, false);
    placeSeparators();
    updateTiles();
    for (int r = 0; r < _rows; ++r)
        for (int c = 0; c < _columns; ++c)
            _tiles[tileIndex(r, c)]->setPosition(tilePosition(r, c));
    if (_displayedData.rows != _rows || _displayedData.columns != _columns)
        clearTiles();
}

void GameGrid::clearTiles() {
    // What is shown and the copy stay in step, so the next drawData redraws every cell that is not empty.
    _displayedData.setSize(MatrixSize{_rows, _columns});
    for (GameTile* tile : _tiles) {
        if (tile->isCrossed())
            tile->crossTile(false);
        tile->setColor(engine::Color3B::WHITE);
        tile->setSymbol(-1);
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
        separator->setColor(_theme->getGridSeparatorColor());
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
    float pitch = static_cast<float>(_tileSize) + kBorderWidth;
    float blockWidth = std::max(0.0f, static_cast<float>(_columns) * pitch - kBorderWidth);
    float blockHeight = std::max(0.0f, static_cast<float>(_rows) * pitch - kBorderWidth);
    for (std::size_t i = 0; i < _horizontalBorders.size(); ++i) {
        engine::Sprite* separator = _horizontalBorders[i];
        int k = static_cast<int>(i) + 1;
        float width = separator->getContentSize().width;
        if (width > 0.0f)
            separator->setScaleX(blockWidth / width);
        separator->setPosition(kBorderWidth, static_cast<float>(_rows - 5 * k) * pitch + kBorderWidth * 0.5f);
    }
    for (std::size_t i = 0; i < _verticalBorders.size(); ++i) {
        engine::Sprite* separator = _verticalBorders[i];
        int k = static_cast<int>(i) + 1;
        float height = separator->getContentSize().height;
        if (height > 0.0f)
            separator->setScaleY(blockHeight / height);
        separator->setPosition(static_cast<float>(5 * k) * pitch + kBorderWidth * 0.5f, kBorderWidth);
    }
}

void GameGrid::updateTiles() {
    std::size_t wanted = static_cast<std::size_t>(_rows) * static_cast<std::size_t>(_columns);
    while (_tiles.size() > wanted) {
        _tiles.back()->removeFromParent();
        _tiles.pop_back();
    }
    _tiles.reserve(wanted);
    float side = static_cast<float>(_tileSize);
    while (_tiles.size() < wanted) {
        GameTile* tile = GameTile::create();
        if (tile == nullptr)
            return;
        addChild(tile, 2);
        tile->setContentSize(engine::Size(side, side));
        _tiles.push_back(tile);
    }
}

engine::Color3B GameGrid::colorForValue(int value) const {
    auto found = _colorMap.find(value);
    return found != _colorMap.end() ? found->second : engine::Color3B::BLACK;
}

void GameGrid::drawData(const Matrix& matrix) {
    if (matrix.rows != _displayedData.rows || matrix.columns != _displayedData.columns) {
        setRows(matrix.rows);
        setColumns(matrix.columns);
    }
    const std::vector<int>& next = matrix.cells();
    const std::vector<int>& shown = _displayedData.cells();
    std::size_t count = std::min(next.size(), shown.size());
    for (std::size_t i = 0; i < count; ++i) {
        int value = next[i];
        int old = shown[i];
        if (value == old || i >= _tiles.size())
            continue;
        GameTile* tile = _tiles[i];
        if (value == 1) {
            tile->crossTile(true);
            tile->setColor(engine::Color3B::WHITE);
        } else {
            if (old == 1)
                tile->crossTile(false);
            tile->setColor(colorForValue(value));
        }
        tile->setSymbol(ColourSymbols::symbolIndex(_colorMap, value));
    }
    _displayedData = matrix;
}

GameTile* GameGrid::tileForIndex(const GridIndex& index) const {
    if (index.row < 0 || index.row >= _rows || index.column < 0 || index.column >= _columns)
        return nullptr;
    std::size_t position = tileIndex(index.row, index.column);
    return position < _tiles.size() ? _tiles[position] : nullptr;
}

GameTile* GameGrid::tileForLocation(const engine::Vec2& worldPoint) const {
    engine::Vec2 p = convertToNodeSpace(worldPoint);
    if (p.x < 0.0f || p.y < 0.0f || _columns == 0)
        return nullptr;
    // Every tile answers for its box grown by half a gap on each side; the first tile in row-major order
    // wins on a shared edge. Only the tiles next to the estimate can hold the point, so only they are
    // asked, in that order.
    const float grow = kBorderWidth * 0.5f;
    float pitch = static_cast<float>(_tileSize) + kBorderWidth;
    int estRow = static_cast<int>(std::floor((p.y - grow) / pitch));
    int estColumn = static_cast<int>(std::floor((p.x - grow) / pitch));
    for (int r = std::max(0, estRow - 1); r <= std::min(_rows - 1, estRow + 1); ++r) {
        for (int c = std::max(0, estColumn - 1); c <= std::min(_columns - 1, estColumn + 1); ++c) {
            std::size_t position = tileIndex(r, c);
            if (position >= _tiles.size())
                return nullptr;
            GameTile* tile = _tiles[position];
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
    if (tile == nullptr || _columns == 0)
        return GridIndex::NOTFOUND;
    auto found = std::find(_tiles.begin(), _tiles.end(), tile);
    if (found == _tiles.end())
        return GridIndex::NOTFOUND;
    int position = static_cast<int>(found - _tiles.begin());
    return GridIndex{position / _columns, position % _columns};
}

GridIndex GameGrid::indexForLocation(const engine::Vec2& worldPoint) const {
    return indexForTile(tileForLocation(worldPoint));
}

void GameGrid::markAllTiles(bool marked) {
    for (GameTile* tile : _tiles)
        tile->markTile(marked);
}

void GameGrid::showBorders(bool show) {
    setColor(show ? engine::Color3B::RED : _baseColor);
    for (engine::Sprite* separator : _horizontalBorders)
        separator->setVisible(show);
    for (engine::Sprite* separator : _verticalBorders)
        separator->setVisible(show);
}

void GameGrid::applyTheme() {
    engine::Color3B color = _theme->getGridSeparatorColor();
    for (engine::Sprite* separator : _horizontalBorders)
        separator->setColor(color);
    for (engine::Sprite* separator : _verticalBorders)
        separator->setColor(color);
}

void GameGrid::onEnter() {
    engine::Node::onEnter();
    drawGrid();
}
