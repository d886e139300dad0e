// PuzzleListViewController: the pooled rows, the puzzles shown, the pack reward and opening a puzzle.
#include "menus/PuzzleListViewController.h"

#include "game/GameScene.h"
#include "kit/AlertDialog.h"
#include "menus/MenuDestinations.h"
#include "services/SceneNavigator.h"
#include "storage/LevelDataSource.h"
#include "storage/Threading.h"

#include "engine/base/Log.h"
#include "engine/io/UserDefault.h"

#include <algorithm>
#include <utility>

namespace {

const char* const kHintCountKey = "UserDefaultsHintCountKey";
const int kDefaultHints = 10;

// Every cell the pool made (each held once, for the whole run) and those waiting to be handed out.
// Every cell made, and those free for the next list. The pool is never destroyed with the other statics
// at exit: the cells belong to the engine, which may be gone by then; drainCellPool lets them go while
// it is there.
struct CellPool {
    std::vector<engine::RefPtr<LevelGroupCell>> created;
    std::vector<LevelGroupCell*> free;
};
CellPool& cellPool() {
    static CellPool* const cells = new CellPool();
    return *cells;
}
std::vector<engine::RefPtr<LevelGroupCell>>& createdCells() {
    return cellPool().created;
}
std::vector<LevelGroupCell*>& pool() {
    return cellPool().free;
}

// The puzzles in rows of three, the last row holding what is left.
std::vector<std::vector<LevelParameters>> rowsOf(const std::vector<LevelParameters>& puzzles) {
    std::vector<std::vector<LevelParameters>> rows;
    for (std::size_t i = 0; i < puzzles.size(); i += LevelGroupCell::kItems) {
        const std::size_t end = std::min(puzzles.size(), i + LevelGroupCell::kItems);
        rows.emplace_back(puzzles.begin() + static_cast<long>(i), puzzles.begin() + static_cast<long>(end));
    }
    return rows;
}

int completedCount(const std::vector<LevelParameters>& puzzles) {
    return static_cast<int>(
        std::count_if(puzzles.begin(), puzzles.end(), [](const LevelParameters& p) { return p.completed; }));
}

} // namespace

PuzzleListViewController* PuzzleListViewController::create(int packId, ColorTheme* theme) {
    auto* controller = new PuzzleListViewController();
    if (!engine::autoreleaseOrDelete(controller, controller->initWith(theme)))
        return nullptr;
    controller->_packId = packId;
    return controller;
}

PuzzleListViewController::~PuzzleListViewController() {
    returnCellsToPool();
    std::reverse(pool().begin(), pool().end());
}

void PuzzleListViewController::returnCellsToPool() {
    if (_list == nullptr)
        return;
    for (engine::Widget* item : _list->getItems())
        queueUpCell(dynamic_cast<LevelGroupCell*>(item));
    _list->removeAllItems();
}

void PuzzleListViewController::setDataSource(LevelDataSource* dataSource) {
    _dataSource = dataSource;
    if (dataSource == nullptr)
        return;
    engine::RefPtr<PuzzleListViewController> self(this);
    dataSource->getPack(_packId, [self](PuzzlePack pack, bool found) {
        if (found)
            self->_pack = std::move(pack);
    });
}

LevelGroupCell* PuzzleListViewController::getCell() {
    LevelGroupCell* cell = nullptr;
    if (!pool().empty()) {
        cell = pool().back();
        pool().pop_back();
    } else {
        cell = LevelGroupCell::createWith(_theme);
        if (cell == nullptr)
            return nullptr;
        createdCells().emplace_back(cell);
    }
    cell->setContentSize(engine::Size(getContentSize().width, kRowHeight));
    return cell;
}

void PuzzleListViewController::queueUpCell(LevelGroupCell* cell) {
    if (cell != nullptr)
        pool().push_back(cell);
}

std::size_t PuzzleListViewController::pooledCellCount() {
    return pool().size();
}

std::size_t PuzzleListViewController::createdCellCount() {
    return createdCells().size();
}

void PuzzleListViewController::drainCellPool() {
    pool().clear();
    createdCells().clear();
}

void PuzzleListViewController::layoutView() {
    ListViewController::layoutView();
    if (_list == nullptr)
        return;
    for (engine::Widget* item : _list->getItems())
        item->setContentSize(engine::Size(getContentSize().width, kRowHeight));
    _list->doLayout();
}

void PuzzleListViewController::onEnter() {
    ListViewController::onEnter();
    if (_dataSource == nullptr)
        return;
    engine::RefPtr<PuzzleListViewController> self(this);
    _dataSource->getLevelsForPack(
        _packId, [self](const std::vector<LevelParameters>& puzzles) { self->showPuzzles(puzzles); });
    _dataSource->getPack(_packId,
                         [self](const PuzzlePack& pack, bool found) { self->checkReward(pack, found); });
}

void PuzzleListViewController::showPuzzles(const std::vector<LevelParameters>& puzzles) {
    getView();
    const bool sameLength = puzzles.size() == _puzzles.size() && !_list->getItems().empty();
    _puzzles = puzzles;
    const auto rows = rowsOf(puzzles);
    if (sameLength) {
        for (std::size_t i = 0; i < rows.size() && i < _list->getItems().size(); ++i)
            if (auto* row = dynamic_cast<LevelGroupCell*>(_list->getItem(i)))
                row->setItems(rows[i]);
        _titleBar->setStars(completedCount(puzzles));
        return;
    }
    const float listHeight = _list->getContentSize().height;
    const engine::Size inner = _list->getInnerContainerSize();
    const float innerY = _list->getInnerContainerPosition().y;
    const float scrolled = (inner.height + innerY - listHeight) / (inner.height - listHeight) * 100.0f;
    returnCellsToPool();
    for (const auto& row : rows) {
        LevelGroupCell* cell = getCell();
        if (cell == nullptr)
            continue;
        cell->setItems(row);
        _list->pushBackCustomItem(cell);
    }
    _titleBar->setMaxStars(static_cast<int>(puzzles.size()));
    _titleBar->setStars(completedCount(puzzles));
    if (scrolled >= 0.0f && scrolled <= 100.0f)
        _list->jumpToPercentVertical(scrolled);
}

void PuzzleListViewController::checkReward(const PuzzlePack& pack, bool found) {
    if (!found)
        return;
    // Opened puzzles and screening packs give nothing: a file opened again would complete its pack again.
    if (pack.isShipped() && _pack.identifier != -1 && !_pack.isCompleted() && pack.isCompleted()) {
        engine::RefPtr<PuzzleListViewController> self(this);
        Threading::getInstance()->dispatchAfter(kRewardDelaySeconds, [self] { self->showRewardDialog(); });
    }
    _pack = pack;
}

void PuzzleListViewController::showRewardDialog() {
    AlertDialog* dialog = AlertDialog::create("Congratulations!",
                                              "You get a free hint for completing a pack!", _theme, {"Yay!"});
    if (dialog != nullptr)
        dialog->show();
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    settings->setIntegerForKey(kHintCountKey, settings->getIntegerForKey(kHintCountKey, kDefaultHints) + 1);
}

engine::Widget* PuzzleListViewController::cellForPosition(engine::ListView* list,
                                                          const engine::Vec2& location) {
    auto* row = dynamic_cast<LevelGroupCell*>(ListViewController::cellForPosition(list, location));
    return row != nullptr ? row->cellForPosition(location) : nullptr;
}

std::vector<FocusItem> PuzzleListViewController::focusItems() {
    if (_list == nullptr)
        return ListViewController::focusItems();
    std::vector<engine::Widget*> cells;
    for (engine::Widget* row : _list->getItems()) {
        auto* group = dynamic_cast<LevelGroupCell*>(row);
        if (group == nullptr)
            continue;
        for (int i = 0; i < LevelGroupCell::kItems; ++i)
            if (LevelCell* cell = group->getCell(i); cell != nullptr && cell->isVisible())
                cells.push_back(cell);
    }
    return cellFocusItems(cells);
}

void PuzzleListViewController::onSelectCell(engine::Widget* cell) {
    ListViewController::onSelectCell(cell);
    auto* levelCell = dynamic_cast<LevelCell*>(cell);
    if (levelCell == nullptr)
        return;
    const LevelParameters puzzle = levelCell->getLevel();
    setTapsEnabled(false);
    GameScene* scene = MenuDestinations::createSceneForPuzzle(_dataSource, puzzle, _theme);
    if (scene == nullptr) {
        engine::log("\nthe scene of puzzle %d could not be built", puzzle.puzzleIdentifier);
        setTapsEnabled(true);
        return;
    }
    SceneNavigator::getInstance()->pushScene(scene);
}
