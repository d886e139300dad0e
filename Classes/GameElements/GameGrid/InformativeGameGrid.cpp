// InformativeGameGrid: building and placing the clue bars, showing the board's marks, focus, hit testing,
// and the victory animation.
#include "GameElements/GameGrid/InformativeGameGrid.h"

#include "GameElements/GameGrid/GameTile.h"
#include "GameElements/RowInfo/GridRowInfo.h"
#include "gameplay/rules/Board.h"

#include "engine/action/ActionComposite.h"
#include "engine/action/ActionInstant.h"
#include "engine/action/ActionInterval.h"
#include "engine/base/Log.h"

#include <algorithm>

InformativeGameGrid* InformativeGameGrid::createWith(ColorTheme* theme) {
    auto* grid = new InformativeGameGrid();
    return engine::autoreleaseOrDelete(grid, grid->initWith(theme));
}

bool InformativeGameGrid::initWith(ColorTheme* theme) {
    if (!GameGrid::initWith(theme))
        return false;
    _labelLayer = engine::Node::create();
    if (_labelLayer == nullptr)
        return false;
    addChild(_labelLayer, 1);
    return true;
}

void InformativeGameGrid::setLevelParameters(const LevelParameters& params) {
    _puzzle = params;
    resetInfos();
    setRows(params.getRows());
    setColumns(params.getColumns());
    _colorMap = _puzzle.colorMap;
    // Another puzzle of the same size may give the same values other colours: start from empty tiles,
    // so that drawing its progress paints every cell in its own colours.
    clearTiles();

    // The bars are children of the grid, so they are placed in its own space, from the block's corner.
    const float pitch = static_cast<float>(_tileSize) + kBorderWidth;
    const Matrix& solution = _puzzle.data;
    _rowBars.reserve(static_cast<std::size_t>(_rows));
    for (int i = 0; i < _rows; ++i) {
        std::vector<int> line = solution.getRow(i);
        std::reverse(line.begin(), line.end());
        GridRowInfo* bar = GridRowInfo::createWithRowData(line, _theme);
        if (bar == nullptr)
            continue;
        bar->setLabelLayer(_labelLayer);
        if (_largestRowBar == nullptr ||
            bar->getDataSet().runs.size() > _largestRowBar->getDataSet().runs.size())
            _largestRowBar = bar;
        bar->setColorMap(_puzzle.colorMap);
        bar->setAnchorPoint(engine::Vec2::ZERO);
        bar->setPosition(-bar->getContentSize().width - GridRowInfo::kLeafGap,
                         kBorderWidth + pitch * static_cast<float>(i));
        addChild(bar);
        _rowBars.push_back(bar);
    }
    setContentSize(engine::Size(getContentSize().width + getLargestRowWidth(), getContentSize().height));

    _columnBars.reserve(static_cast<std::size_t>(_columns));
    for (int i = 0; i < _columns; ++i) {
        std::vector<int> line = solution.getColumn(i);
        std::reverse(line.begin(), line.end());
        GridRowInfo* bar = GridRowInfo::createWithRowData(line, _theme);
        if (bar == nullptr)
            continue;
        bar->setLabelLayer(_labelLayer);
        if (_largestColumnBar == nullptr ||
            bar->getDataSet().runs.size() > _largestColumnBar->getDataSet().runs.size())
            _largestColumnBar = bar;
        bar->setHorizontalLayout(false);
        bar->setColorMap(_puzzle.colorMap);
        bar->setAnchorPoint(engine::Vec2::ZERO);
        bar->setPosition(kBorderWidth + pitch * static_cast<float>(i), getContentSize().height);
        addChild(bar);
        _columnBars.push_back(bar);
    }
    float columnHeight = _largestColumnBar != nullptr ? _largestColumnBar->getContentSize().height : 0.0f;
    setContentSize(engine::Size(getContentSize().width, getContentSize().height + columnHeight));
}

float InformativeGameGrid::getLargestRowWidth() const {
    return _largestRowBar != nullptr ? _largestRowBar->getContentSize().width : 0.0f;
}

void InformativeGameGrid::showBoard(const Board& board, const BoardChange& change) {
    drawData(board.getCells());
    for (int r : change.rows)
        if (r >= 0 && r < static_cast<int>(_rowBars.size()))
            _rowBars[static_cast<std::size_t>(r)]->setDoneMarks(board.rowMarks(r));
    for (int c : change.columns)
        if (c >= 0 && c < static_cast<int>(_columnBars.size()))
            _columnBars[static_cast<std::size_t>(c)]->setDoneMarks(board.columnMarks(c));
    // Every changed cell lies in a changed row.
    for (int r : change.rows)
        for (int c = 0; c < _columns; ++c)
            if (GameTile* tile = tileForIndex({r, c}))
                tile->setMistake(_showsMistakes && board.isMistake({r, c}));
}

void InformativeGameGrid::showBoard(const Board& board) {
    BoardChange everything;
    for (int r = 0; r < board.getRows(); ++r)
        everything.rows.push_back(r);
    for (int c = 0; c < board.getColumns(); ++c)
        everything.columns.push_back(c);
    showBoard(board, everything);
}

void InformativeGameGrid::focusTile(const GridIndex& index) {
    defocusAllTiles();
    if (index.row >= 0 && index.row < static_cast<int>(_rowBars.size()))
        _rowBars[static_cast<std::size_t>(index.row)]->setSelected(true);
    if (index.column >= 0 && index.column < static_cast<int>(_columnBars.size()))
        _columnBars[static_cast<std::size_t>(index.column)]->setSelected(true);
}

void InformativeGameGrid::defocusAllTiles() {
    for (GridRowInfo* bar : _rowBars)
        bar->setSelected(false);
    for (GridRowInfo* bar : _columnBars)
        bar->setSelected(false);
}

GridRowInfo* InformativeGameGrid::gridInfoForLocation(const engine::Vec2& worldPoint) const {
    engine::Vec2 p = convertToNodeSpace(worldPoint);
    for (GridRowInfo* bar : _rowBars)
        if (bar->getBoundingBox().containsPoint(p))
            return bar;
    for (GridRowInfo* bar : _columnBars)
        if (bar->getBoundingBox().containsPoint(p))
            return bar;
    return nullptr;
}

GridIndex InformativeGameGrid::gridInfoIndex(const GridRowInfo* bar) const {
    auto row = std::find(_rowBars.begin(), _rowBars.end(), bar);
    if (row != _rowBars.end())
        return GridIndex{static_cast<int>(row - _rowBars.begin()), -1};
    auto column = std::find(_columnBars.begin(), _columnBars.end(), bar);
    if (column != _columnBars.end())
        return GridIndex{-1, static_cast<int>(column - _columnBars.begin())};
    return GridIndex::NOTFOUND;
}

GridRowInfo* InformativeGameGrid::gridInfoAtIndex(int n, bool isRow) const {
    const std::vector<GridRowInfo*>& bars = isRow ? _rowBars : _columnBars;
    return bars.at(static_cast<std::size_t>(n));
}

void InformativeGameGrid::markRowInfoTile(int row, int k, bool flag) {
    if (row < 0 || row >= static_cast<int>(_rowBars.size())) {
        engine::log("%s\n Could not find row at Index %d", __FILE__, row);
        return;
    }
    _rowBars[static_cast<std::size_t>(row)]->markTile(k, flag);
}

void InformativeGameGrid::markColumnInfoTile(int column, int k, bool flag) {
    if (column < 0 || column >= static_cast<int>(_columnBars.size())) {
        engine::log("%s\n Could not find column at Index %d", __FILE__, column);
        return;
    }
    _columnBars[static_cast<std::size_t>(column)]->markTile(k, flag);
}

void InformativeGameGrid::runGameOverAnimation() {
    _showingVictory = true;
    showBorders(false);
    runAction(engine::Sequence::create(engine::ScaleTo::create(1.0f, 0.9f), engine::CallFunc::create([this] {
                                           if (delegate != nullptr)
                                               delegate->finishedGameOverAnimation(this);
                                       }),
                                       nullptr));
    float rowWidth = getLargestRowWidth();
    float columnHeight = _largestColumnBar != nullptr ? _largestColumnBar->getContentSize().height : 0.0f;
    float width = getContentSize().width;
    runAction(engine::MoveBy::create(
        0.2f, engine::Vec2(-(rowWidth * 0.5f - width * 0.1f * 0.5f), columnHeight * 0.5f)));
    for (GridRowInfo* bar : _rowBars)
        bar->runGameOverAnimation();
    for (GridRowInfo* bar : _columnBars)
        bar->runGameOverAnimation();
}

void InformativeGameGrid::resetInfos() {
    _showingVictory = false;
    for (GridRowInfo* bar : _rowBars)
        bar->removeFromParent();
    for (GridRowInfo* bar : _columnBars)
        bar->removeFromParent();
    _rowBars.clear();
    _columnBars.clear();
    _largestRowBar = nullptr;
    _largestColumnBar = nullptr;
}
