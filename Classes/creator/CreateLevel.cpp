// CreateLevel: the creator's board and the clue bars that follow the painted picture.
#include "creator/CreateLevel.h"

#include "GameElements/GameGrid/InformativeGameGrid.h"
#include "GameElements/ListenerDispatcher.h"
#include "GameElements/RowInfo/GridRowInfo.h"

#include <algorithm>

namespace {

// Sets the bar's runs from `line` (stored reversed, as the grid builds its bars) when they changed.
bool showLine(GridRowInfo* bar, std::vector<int> line) {
    std::reverse(line.begin(), line.end());
    if (bar == nullptr || bar->getDataSet().originalRow == line)
        return false;
    GridDataSet set;
    set.setOriginalRow(line);
    bar->setDataSet(set);
    return true;
}

} // namespace

CreateLevel* CreateLevel::createWith(ColorTheme* theme) {
    auto* level = new CreateLevel();
    return engine::autoreleaseOrDelete(level, level->initWith(theme));
}

bool CreateLevel::checkSolution() {
    showCluesOfPicture();
    return false;
}

void CreateLevel::onUndoButton() {
    Level::onUndoButton();
    showCluesOfPicture();
}

void CreateLevel::onRedoButton() {
    Level::onRedoButton();
    showCluesOfPicture();
}

void CreateLevel::showCluesOfPicture() {
    InformativeGameGrid* grid = getGrid();
    if (grid == nullptr)
        return;
    const Matrix picture = getPlayerData().removeX();
    const std::vector<GridRowInfo*>& rows = grid->getRowBars();
    for (int r = 0; r < picture.rows && r < static_cast<int>(rows.size()); ++r) {
        GridRowInfo* bar = rows[static_cast<std::size_t>(r)];
        // A row bar ends at the board's left edge, however many clues it holds; its numbers, which
        // live in the grid's label layer, are placed again where the bar now is.
        if (showLine(bar, picture.getRow(r))) {
            bar->setPositionX(-bar->getContentSize().width - GridRowInfo::kLeafGap);
            bar->addLabels();
        }
    }
    const std::vector<GridRowInfo*>& columns = grid->getColumnBars();
    for (int c = 0; c < picture.columns && c < static_cast<int>(columns.size()); ++c)
        showLine(columns[static_cast<std::size_t>(c)], picture.getColumn(c));
}
