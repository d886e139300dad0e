// InformativeGameGrid: building and placing the clue bars, refreshing their marks, focus, hit testing,
// and the victory animation.
#include "GameElements/GameGrid/InformativeGameGrid.h"

#include "GameElements/RowInfo/GridRowInfo.h"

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
    labelLayer = engine::Node::create();
    if (labelLayer == nullptr)
        return false;
    addChild(labelLayer, 1);
    return true;
}

void InformativeGameGrid::setLevelParameters(const LevelParameters& params) {
    puzzle = params;
    resetInfos();
    setRows(params.getRows());
    setColumns(params.getColumns());
    colorMap = puzzle.colorMap;
    // Another puzzle of the same size may give the same values other colours: start from empty tiles,
    // so that drawing its progress paints every cell in its own colours.
    clearTiles();

    // The bars are children of the grid, so they are placed in its own space, from the block's corner.
    const float pitch = static_cast<float>(tileSize) + kBorderWidth;
    const Matrix& solution = puzzle.data;
    rowBars.reserve(static_cast<std::size_t>(rows));
    for (int i = 0; i < rows; ++i) {
        std::vector<int> line = solution.getRow(i);
        std::reverse(line.begin(), line.end());
        GridRowInfo* bar = GridRowInfo::createWithRowData(line, theme);
        if (bar == nullptr)
            continue;
        bar->setLabelLayer(labelLayer);
        if (largestRowBar == nullptr ||
            bar->getDataSet().runs.size() > largestRowBar->getDataSet().runs.size())
            largestRowBar = bar;
        bar->setColorMap(puzzle.colorMap);
        bar->setAnchorPoint(engine::Vec2::ZERO);
        bar->setPosition(-bar->getContentSize().width - GridRowInfo::kLeafGap,
                         kBorderWidth + pitch * static_cast<float>(i));
        addChild(bar);
        rowBars.push_back(bar);
    }
    setContentSize(engine::Size(getContentSize().width + getLargestRowWidth(), getContentSize().height));

    columnBars.reserve(static_cast<std::size_t>(columns));
    for (int i = 0; i < columns; ++i) {
        std::vector<int> line = solution.getColumn(i);
        std::reverse(line.begin(), line.end());
        GridRowInfo* bar = GridRowInfo::createWithRowData(line, theme);
        if (bar == nullptr)
            continue;
        bar->setLabelLayer(labelLayer);
        if (largestColumnBar == nullptr ||
            bar->getDataSet().runs.size() > largestColumnBar->getDataSet().runs.size())
            largestColumnBar = bar;
        bar->setHorizontalLayout(false);
        bar->setColorMap(puzzle.colorMap);
        bar->setAnchorPoint(engine::Vec2::ZERO);
        bar->setPosition(kBorderWidth + pitch * static_cast<float>(i), getContentSize().height);
        addChild(bar);
        columnBars.push_back(bar);
    }
    float columnHeight = largestColumnBar != nullptr ? largestColumnBar->getContentSize().height : 0.0f;
    setContentSize(engine::Size(getContentSize().width, getContentSize().height + columnHeight));
}

float InformativeGameGrid::getLargestRowWidth() const {
    return largestRowBar != nullptr ? largestRowBar->getContentSize().width : 0.0f;
}

void InformativeGameGrid::refreshRowInfoAt(const GridIndex& index) {
    if (index.row < 0 || index.row >= static_cast<int>(rowBars.size()) || index.row >= displayedData.rows)
        return;
    rowBars[static_cast<std::size_t>(index.row)]->compareAgainstPartialSolution(
        displayedData.getRow(index.row));
}

void InformativeGameGrid::refreshColumnInfoAt(const GridIndex& index) {
    if (index.column < 0 || index.column >= static_cast<int>(columnBars.size()) ||
        index.column >= displayedData.columns)
        return;
    columnBars[static_cast<std::size_t>(index.column)]->compareAgainstPartialSolution(
        displayedData.getColumn(index.column));
}

void InformativeGameGrid::refreshGridRowInfos(const GridIndex& index) {
    refreshColumnInfoAt(index);
    refreshRowInfoAt(index);
}

void InformativeGameGrid::refreshAllGridRowInfos() {
    for (int r = 0; r < static_cast<int>(rowBars.size()); ++r)
        refreshRowInfoAt(GridIndex{r, -1});
    for (int c = 0; c < static_cast<int>(columnBars.size()); ++c)
        refreshColumnInfoAt(GridIndex{-1, c});
}

void InformativeGameGrid::focusTile(const GridIndex& index) {
    defocusAllTiles();
    if (index.row >= 0 && index.row < static_cast<int>(rowBars.size()))
        rowBars[static_cast<std::size_t>(index.row)]->setSelected(true);
    if (index.column >= 0 && index.column < static_cast<int>(columnBars.size()))
        columnBars[static_cast<std::size_t>(index.column)]->setSelected(true);
}

void InformativeGameGrid::defocusAllTiles() {
    for (GridRowInfo* bar : rowBars)
        bar->setSelected(false);
    for (GridRowInfo* bar : columnBars)
        bar->setSelected(false);
}

GridRowInfo* InformativeGameGrid::gridInfoForLocation(const engine::Vec2& worldPoint) const {
    engine::Vec2 p = convertToNodeSpace(worldPoint);
    for (GridRowInfo* bar : rowBars)
        if (bar->getBoundingBox().containsPoint(p))
            return bar;
    for (GridRowInfo* bar : columnBars)
        if (bar->getBoundingBox().containsPoint(p))
            return bar;
    return nullptr;
}

GridIndex InformativeGameGrid::gridInfoIndex(const GridRowInfo* bar) const {
    auto row = std::find(rowBars.begin(), rowBars.end(), bar);
    if (row != rowBars.end())
        return GridIndex{static_cast<int>(row - rowBars.begin()), -1};
    auto column = std::find(columnBars.begin(), columnBars.end(), bar);
    if (column != columnBars.end())
        return GridIndex{-1, static_cast<int>(column - columnBars.begin())};
    return GridIndex::NOTFOUND;
}

GridRowInfo* InformativeGameGrid::gridInfoAtIndex(int n, bool isRow) const {
    const std::vector<GridRowInfo*>& bars = isRow ? rowBars : columnBars;
    return bars.at(static_cast<std::size_t>(n));
}

void InformativeGameGrid::markRowInfoTile(int row, int k, bool flag) {
    if (row < 0 || row >= static_cast<int>(rowBars.size())) {
        engine::log("%s\n Could not find row at Index %d", __FILE__, row);
        return;
    }
    rowBars[static_cast<std::size_t>(row)]->markTile(k, flag);
}

void InformativeGameGrid::markColumnInfoTile(int column, int k, bool flag) {
    if (column < 0 || column >= static_cast<int>(columnBars.size())) {
        engine::log("%s\n Could not find column at Index %d", __FILE__, column);
        return;
    }
    columnBars[static_cast<std::size_t>(column)]->markTile(k, flag);
}

void InformativeGameGrid::runGameOverAnimation() {
    showBorders(false);
    runAction(engine::Sequence::create(engine::ScaleTo::create(1.0f, 0.9f), engine::CallFunc::create([this] {
                                           if (delegate != nullptr)
                                               delegate->finishedGameOverAnimation(this);
                                       }),
                                       nullptr));
    float rowWidth = getLargestRowWidth();
    float columnHeight = largestColumnBar != nullptr ? largestColumnBar->getContentSize().height : 0.0f;
    float width = getContentSize().width;
    runAction(engine::MoveBy::create(
        0.2f, engine::Vec2(-(rowWidth * 0.5f - width * 0.1f * 0.5f), columnHeight * 0.5f)));
    for (GridRowInfo* bar : rowBars)
        bar->runGameOverAnimation();
    for (GridRowInfo* bar : columnBars)
        bar->runGameOverAnimation();
}

void InformativeGameGrid::resetInfos() {
    for (GridRowInfo* bar : rowBars)
        bar->removeFromParent();
    for (GridRowInfo* bar : columnBars)
        bar->removeFromParent();
    rowBars.clear();
    columnBars.clear();
    largestRowBar = nullptr;
    largestColumnBar = nullptr;
}
