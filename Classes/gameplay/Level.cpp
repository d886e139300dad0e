// The level controller: loading a puzzle, the zoom set-up, touch routing into strokes, selection,
// painting, the colour pick, the clue-bar tap, undo, hints, the first-use cards and the victory.
#include "gameplay/Level.h"

#include "GameElements/BoardCursor.h"
#include "GameElements/BoardFit.h"
#include "GameElements/ColorPicker.h"
#include "GameElements/ColorPickerButton.h"
#include "GameElements/GameGrid/GameTile.h"
#include "GameElements/ListenerDispatcher.h"
#include "GameElements/PanZoomLayer.h"
#include "GameElements/RowInfo/GridRowInfo.h"
#include "GameElements/SelectionCounter.h"
#include "gameplay/EventListenerLongPress.h"
#include "gameplay/LevelDelegate.h"
#include "gameplay/rules/PlayAids.h"
#include "kit/PostponedTutorial.h"
#include "model/CellValue.h"
#include "services/EventLoggingManager.h"
#include "services/SoundManager.h"
#include "storage/Threading.h"
#include "themes/ColorTheme.h"

#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventKeyboard.h"
#include "engine/event/EventListenerKeyboard.h"
#include "engine/event/EventListenerMouse.h"
#include "engine/event/Touch.h"
#include "engine/io/UserDefault.h"

#include <algorithm>

using namespace engine;

const char* const UserDefaultsHintCountKey = "UserDefaultsHintCountKey";

namespace {

const char* const kTickSound = "tick.mp3";
const char* const kDropSound = "drop.wav";
const char* const kBlopSound = "blop.wav";
const char* const kWoohooSound = "woohoo.wav";
const char* const kApplauseSound = "shortaplause.wav";
// The counter sits up and to the left of the finger, by its lower-right corner.
const Vec2 kCounterOffset(-20.0f, 20.0f);

Vec2 firstLocation(const std::vector<Touch*>& touches) {
    return touches.empty() || !touches.front() ? Vec2(-1.0e9f, -1.0e9f) : touches.front()->getLocation();
}

} // namespace

Level* Level::createWith(ColorTheme* theme) {
    auto* level = new Level();
    return autoreleaseOrDelete(level, level->initWith(theme));
}

Level::~Level() {
    stopListening();
}

int Level::storedHintCount() {
    return UserDefault::getInstance()->getIntegerForKey(UserDefaultsHintCountKey, kDefaultHintCount);
}

bool Level::checksMistakes() {
    return UserDefault::getInstance()->getBoolForKey(PlayAids::CheckMistakesKey, false);
}

bool Level::marksMistakes() const {
    return checksMistakes();
}

bool Level::showsRedoButton() {
    return UserDefault::getInstance()->getBoolForKey(PlayAids::RedoButtonKey, false);
}

bool Level::initWith(ColorTheme* colorTheme) {
    _theme = colorTheme;
    _board.addObserver(this);

    _grid = InformativeGameGrid::createWith(_theme);
    _panZoomLayer = PanZoomLayer::create();
    if (!_grid || !_panZoomLayer)
        return false;
    _grid->delegate = this;
    _panZoomLayer->minTouches = 2;
    _panZoomLayer->maxTouches = 2;
    _panZoomLayer->addChild(_grid);
    addChild(_panZoomLayer);
    _cursor = BoardCursor::create();
    if (!_cursor)
        return false;
    _cursor->setColor(_theme->getGridSeparatorColor());
    _panZoomLayer->addChild(_cursor, 1);

    _bottomBar = GameBottomBar::createWith(_theme);
    if (!_bottomBar)
        return false;
    _bottomBar->delegate = this;
    _bottomBar->getColorPicker()->delegate = this;
    _bottomBar->setHintCount(storedHintCount());
    _bottomBar->setShowsRedoButton(showsRedoButton());
    addChild(_bottomBar);

    _selectionCounter = SelectionCounter::create();
    if (!_selectionCounter)
        return false;
    _selectionCounter->setGlobalZOrder(2.0f);
    _selectionCounter->setAnchorPoint(Vec2(1.0f, 0.0f));
    _selectionCounter->setVisible(false);
    addChild(_selectionCounter);

    _dispatcher = RefPtr<ListenerDispatcher>(ListenerDispatcher::create());
    if (!_dispatcher)
        return false;
    const Size win = Director::getInstance()->getWinSize();
    return initWithColor(Color4B(0, 0, 0, 0), win.width, win.height);
}

ColorPicker* Level::getColorPicker() const {
    return _bottomBar ? _bottomBar->getColorPicker() : nullptr;
}

// Loading and layout.

void Level::loadLevel(const LevelParameters& p) {
    // A stroke still under a finger belongs to the old board: it ends here, painting nothing.
    deselectAllTiles();
    isActive = false;
    _strokeKey = KeyCode::NONE;
    _cursorIndex = GridIndex::NOTFOUND;
    _hoverIndex = GridIndex::NOTFOUND;
    _cursor->setVisible(false);
    _selectionCounter->setVisible(false);

    if (_grid)
        _grid->removeFromParent();
    _grid = InformativeGameGrid::createWith(_theme);
    _grid->delegate = this;
    _panZoomLayer->addChild(_grid);
    _grid->setLevelParameters(p);
    _grid->setPosition(Vec2(_grid->getLargestRowWidth(), 0.0f));
    _grid->setShowsMistakes(marksMistakes());

    if (!_board.load(p.data, p.progressData))
        engine::log("\nLevel: the progress of puzzle %d does not fit its %dx%d picture; starting empty",
                    p.puzzleIdentifier, p.data.rows, p.data.columns);
    _puzzle = p;
    if (delegate)
        delegate->changedDataMap(_board.getCells());

    // The picker chooses the map's first colour and tells the level.
    getColorPicker()->setColorMap(p.colorMap);
    _bottomBar->setVisible(true);
    getColorPicker()->setSelectedColorTag(_paintValue);

    setupZoomScale();
    centrePanZoomLayer();

    startListening();
    _panZoomLayer->correctFinalPosition(0.0f);

    scheduleFirstUseCards();
}

void Level::scheduleFirstUseCards() {
    const bool canZoom = !_panZoomLayer->IsHeld();
    const bool manyColours = _puzzle.colorMap.size() > 3;
    if (canZoom && !PostponedTutorial::hasShownZoomTutorial() &&
        PostponedTutorial::hasShownMultiocolorTutorial()) {
        Threading::getInstance()->dispatchAfter(1, [] { PostponedTutorial::showZoomTutorial(); });
        return;
    }
    if (!PostponedTutorial::hasShownMultiocolorTutorial() && manyColours)
        Threading::getInstance()->dispatchAfter(1, [] { PostponedTutorial::showMulticolorTutorial(); });
}

void Level::setupZoomScale() {
    if (!_grid || !_panZoomLayer || !_bottomBar)
        return;
    const Size board = _grid->getContentSize();
    _panZoomLayer->setContentSize(board);
    const BoardFit fit = BoardFit::forBoard(_boardArea, board, _smallestStart);
    _panZoomLayer->SetMaxScale(fit.maxScale);
    _panZoomLayer->SetMinScale(fit.minScale);
    _panZoomLayer->setScale(fit.startScale);

    if (!fit.wholeAtFullSize()) {
        _panZoomLayer->UnHolding();
        _panZoomLayer->SetPanBoundsRect(_boardArea);
    } else {
        _panZoomLayer->Holding();
        _panZoomLayer->SetPanBoundsRect(Rect::ZERO);
    }
}

void Level::setBoardArea(const Rect& area, float smallestStart) {
    _boardArea = area;
    _smallestStart = smallestStart;
    setupZoomScale();
    centrePanZoomLayer();
    _panZoomLayer->correctFinalPosition(0.0f);
}

void Level::centrePanZoomLayer() {
    const Size layer = _panZoomLayer->getContentSize();
    const float s = _panZoomLayer->getScale();
    const float width = layer.width * s;
    const float height = layer.height * s;
    // A board stands in the middle of its area along each side it fits in; along a side it runs past
    // (zoomed in to read its clues) it starts at its top or left, where the clues are.
    Vec2 position(_boardArea.getMidX() - width * 0.5f, _boardArea.getMidY() - height * 0.5f);
    if (width > _boardArea.size.width)
        position.x = _boardArea.getMinX();
    if (height > _boardArea.size.height)
        position.y = _boardArea.getMaxY() - height;
    _panZoomLayer->LayerColor::setPosition(position);
}

void Level::setContentSize(const Size& size) {
    LayerColor::setContentSize(size);
    // The bar comes first: the board's area lies above it.
    if (_bottomBar) {
        _bottomBar->setPosition(Vec2(0.05f * size.width, 0.0f));
        _bottomBar->setContentSize(Size(0.9f * size.width, 0.22f * size.width));
        const float bar = _bottomBar->getContentSize().height;
        _boardArea = Rect(0.0f, bar, size.width, std::max(0.0f, size.height - bar));
    }
    setupZoomScale();
    if (_selectionCounter)
        _selectionCounter->setContentSize(Size(0.156f * size.width, 0.156f * size.width));
}

void Level::onEnter() {
    LayerColor::onEnter();
    centrePanZoomLayer();
    startListening();
    _grid->setShowsMistakes(marksMistakes());
    _grid->showBoard(_board);
    _board.resetHistory();
}

void Level::onExit() {
    stopListening();
    LayerColor::onExit();
}

// Listening.

void Level::startListening() {
    if (!_dispatcher->isRegistered(this))
        _dispatcher->addListener(this);
    if (!_dispatcher->isRegistered(_panZoomLayer))
        _dispatcher->addListener(_panZoomLayer);
    if (_longPress)
        return;
    _longPress = EventListenerLongPress::create();
    _longPress->setShouldBegin([this](Touch* touch, Event*) {
        return tileUnder(touch->getLocation()) &&
               _board.valueAt(_grid->indexForLocation(touch->getLocation())) > CellValue::Empty &&
               !_armedHint;
    });
    _longPress->setOnBegin([this](Touch* touch, Event*) {
        // The finger picked a colour: its stroke is not painted.
        isActive = false;
        const int value = _board.valueAt(_grid->indexForLocation(touch->getLocation()));
        getColorPicker()->setSelectedColorTag(value);
        setPaintValue(value);
        selectTilesInMotionSpan();
    });
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(_longPress, this);
    _keyListener = EventListenerKeyboard::create();
    _keyListener->onKeyPressed = [this](KeyCode code, EventKeyboard* event) { onKeyPressed(code, event); };
    _keyListener->onKeyReleased = [this](KeyCode code, EventKeyboard* event) { onKeyReleased(code, event); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(_keyListener, this);
    _mouseListener = EventListenerMouse::create();
    _mouseListener->onMouseMove = [this](EventMouse* event) { pointerMovedTo(event->getLocation()); };
    getEventDispatcher()->addEventListenerWithSceneGraphPriority(_mouseListener, this);
}

void Level::stopListening() {
    if (_dispatcher) {
        _dispatcher->removeListener(this);
        _dispatcher->removeListener(_panZoomLayer);
    }
    if (_longPress) {
        getEventDispatcher()->removeEventListener(_longPress);
        _longPress = nullptr;
    }
    if (_keyListener) {
        getEventDispatcher()->removeEventListener(_keyListener);
        _keyListener = nullptr;
    }
    if (_mouseListener) {
        getEventDispatcher()->removeEventListener(_mouseListener);
        _mouseListener = nullptr;
    }
    _hoverIndex = GridIndex::NOTFOUND;
    _strokeKey = KeyCode::NONE;
}

bool Level::isListening() const {
    return _dispatcher && _dispatcher->isRegistered(this);
}

// Paint value and colour picker.

void Level::setPaintValue(int value) {
    _paintValue = value;
    if (_armedHint)
        activateHint(nullptr);
}

void Level::colorPickerSelectedColor(ColorPicker*, const Color3B&, int value) {
    if (value == CellValue::Cross && !PostponedTutorial::hasShownXTutorial())
        PostponedTutorial::showXTutorial();
    setPaintValue(value);
    if (delegate)
        delegate->onChangedColorIndex(value);
}

// Touches.

GameTile* Level::tileUnder(const Vec2& worldPoint) const {
    // Tiles panned out of the board's bounds (under the bottom bar) are clipped away, and tiles under
    // pinned clues are covered: neither takes a touch.
    if (!_panZoomLayer->showsPoint(convertToNodeSpace(worldPoint)))
        return nullptr;
    return _grid->tileForLocation(worldPoint);
}

bool Level::shouldBegin(const std::vector<Touch*>& touches, Event*) {
    const Vec2 location = firstLocation(touches);
    if (tileUnder(location)) {
        if (!_armedHint)
            return true;
        applyHint(*_armedHint, _grid->indexForLocation(location));
        touchCleanup();
        return false;
    }
    // A touch off the grid spends nothing; the hint is disarmed when this gesture ends.
    if (_armedHint)
        appliedHint(this, nullptr);
    return false;
}

void Level::onTouchesBegan(const std::vector<Touch*>& touches, Event*) {
    beginStroke(_grid->indexForLocation(firstLocation(touches)));
}

void Level::beginStroke(const GridIndex& index) {
    _board.beginStroke(index);
    const Stroke& stroke = _board.getStroke();
    if (!stroke.isUnderway())
        return;
    if (delegate)
        delegate->gridTouchBegan(stroke.getStart(), stroke.getMotion());
    selectTilesInMotionSpan();
}

void Level::onTouchesMoved(const std::vector<Touch*>& touches, Event*) {
    const Vec2 location = firstLocation(touches);
    if (!_board.getStroke().isUnderway() || !tileUnder(location))
        return;
    continueStroke(_grid->indexForLocation(location));
    _selectionCounter->setPosition(convertToNodeSpace(location) + kCounterOffset);
}

void Level::continueStroke(const GridIndex& index) {
    if (_board.continueStroke(index))
        selectTilesInMotionSpan();
}

void Level::finishStroke() {
    if (isActive) {
        paintSelectedTiles();
        storeUndo();
    } else {
        deselectAllTiles();
    }
    _grid->defocusAllTiles();
}

void Level::onTouchesEnded(const std::vector<Touch*>& touches, Event*) {
    finishStroke();

    if (!touches.empty() && touches.front() && crossLineOfTappedBar(touches.front()))
        storeUndo();

    touchCleanup();
    if (checkSolution())
        finishGame();
}

bool Level::crossLineOfTappedBar(const Touch* touch) {
    GridRowInfo* bar = _grid->gridInfoForLocation(touch->getLocation());
    // Only a tap on the bar counts: a stroke or a pan that merely ends over a bar crosses nothing.
    if (!bar || _grid->gridInfoForLocation(touch->getStartLocation()) != bar)
        return false;
    const GridIndex line = _grid->gridInfoIndex(bar);
    const bool changed =
        line.row >= 0 ? _board.crossRestOfRow(line.row) : _board.crossRestOfColumn(line.column);
    if (changed && delegate)
        delegate->changedDataMap(_board.getCells());
    return changed;
}

void Level::onTouchesCancelled(const std::vector<Touch*>&, Event*) {
    deselectAllTiles();
    touchCleanup();
}

void Level::touchCleanup() {
    _board.endStroke();
    _selectionCounter->setVisible(false);
    if (_armedHint) {
        appliedHint(this, nullptr);
        _dispatcher->cancelAllTouches();
    }
    activateHint(nullptr);
}

// Keys.

void Level::onKeyPressed(KeyCode code, EventKeyboard* event) {
    // Ctrl and Alt combinations belong to the scene (Ctrl+Z undoes).
    if (!_grid || _grid->getRows() <= 0 || _grid->getColumns() <= 0 ||
        (event && (event->isCtrlDown() || event->isAltDown())))
        return;
    const GridIndex topLeft{_grid->getRows() - 1, 0};
    GridIndex at = _cursorIndex == GridIndex::NOTFOUND ? topLeft : _cursorIndex;
    const bool shown = _cursorIndex != GridIndex::NOTFOUND;
    switch (code) {
    case KeyCode::UP_ARROW:
    case KeyCode::DOWN_ARROW:
    case KeyCode::LEFT_ARROW:
    case KeyCode::RIGHT_ARROW:
        // The first arrow only shows where the cursor is.
        if (shown) {
            at.row += code == KeyCode::UP_ARROW ? 1 : (code == KeyCode::DOWN_ARROW ? -1 : 0);
            at.column += code == KeyCode::RIGHT_ARROW ? 1 : (code == KeyCode::LEFT_ARROW ? -1 : 0);
        }
        moveCursorTo(at);
        if (_strokeKey != KeyCode::NONE) {
            continueStroke(_cursorIndex);
            placeCounterAtCursor();
        }
        return;
    case KeyCode::SPACE:
    case KeyCode::ENTER:
    case KeyCode::X:
        // One stroke at a time, by finger or by key.
        if (_strokeKey != KeyCode::NONE || _board.getStroke().isUnderway())
            return;
        moveCursorTo(at);
        if (_armedHint && code != KeyCode::X) {
            const std::unique_ptr<Hint> hint = std::move(_armedHint);
            activateHint(nullptr);
            applyHint(*hint, _cursorIndex);
            return;
        }
        startKeyStroke(code);
        return;
    case KeyCode::H:
        if (_strokeKey == KeyCode::NONE)
            onHintButton();
        return;
    default:
        break;
    }
    if (code >= KeyCode::NUM_1 && code <= KeyCode::NUM_9 && _strokeKey == KeyCode::NONE) {
        const auto wanted =
            static_cast<std::size_t>(static_cast<int>(code) - static_cast<int>(KeyCode::NUM_1));
        ColorPicker* picker = getColorPicker();
        std::vector<ColorPickerButton*> colours;
        for (ColorPickerButton* button : picker->getButtons())
            if (button->getTag() != CellValue::Cross)
                colours.push_back(button);
        if (wanted >= colours.size())
            return;
        SoundManager::playEffect(kDropSound);
        picker->setSelectedColorTag(colours[wanted]->getTag());
        colorPickerSelectedColor(picker, colours[wanted]->getColor(), colours[wanted]->getTag());
    }
}

void Level::onKeyReleased(KeyCode code, EventKeyboard*) {
    if (_strokeKey == KeyCode::NONE || code != _strokeKey)
        return;
    _strokeKey = KeyCode::NONE;
    finishStroke();
    if (code == KeyCode::X)
        _paintValue = _paintValueBeforeCross;
    isActive = false;
    touchCleanup();
    if (checkSolution())
        finishGame();
}

void Level::pointerMovedTo(const Vec2& worldPoint) {
    // A stroke under way shows its own line.
    if (_board.getStroke().isUnderway() || _strokeKey != KeyCode::NONE)
        return;
    const GridIndex index = tileUnder(worldPoint) ? _grid->indexForLocation(worldPoint) : GridIndex::NOTFOUND;
    if (index == _hoverIndex)
        return;
    _hoverIndex = index;
    if (index == GridIndex::NOTFOUND)
        _grid->defocusAllTiles();
    else
        _grid->focusTile(index);
}

void Level::startKeyStroke(KeyCode key) {
    _strokeKey = key;
    if (key == KeyCode::X) {
        _paintValueBeforeCross = _paintValue;
        _paintValue = CellValue::Cross;
    }
    isActive = true;
    beginStroke(_cursorIndex);
    placeCounterAtCursor();
}

void Level::moveCursorTo(GridIndex index) {
    index.row = std::clamp(index.row, 0, _grid->getRows() - 1);
    index.column = std::clamp(index.column, 0, _grid->getColumns() - 1);
    _cursorIndex = index;
    const auto side = static_cast<float>(_grid->getTileSize());
    _cursor->setContentSize(Size(side, side));
    _cursor->setPosition(_grid->getPosition() + _grid->tilePosition(index.row, index.column));
    _cursor->setVisible(true);
    if (_strokeKey == KeyCode::NONE)
        _grid->focusTile(index);
    revealCursor();
}

void Level::revealCursor() {
    // A zoomed board moves just enough for the cursor's cell to show whole inside the pan bounds, clear
    // of pinned clues.
    if (_panZoomLayer->GetPanBoundsRect().size.width <= 0.0f ||
        _panZoomLayer->GetPanBoundsRect().size.height <= 0.0f)
        return;
    const Rect bounds = _panZoomLayer->getShownRect();
    const auto side = static_cast<float>(_grid->getTileSize());
    const Vec2 corner = _grid->tilePosition(_cursorIndex.row, _cursorIndex.column);
    const Vec2 a = convertToNodeSpace(_grid->convertToWorldSpace(corner));
    const Vec2 b = convertToNodeSpace(_grid->convertToWorldSpace(corner + Vec2(side, side)));
    Vec2 shift;
    if (std::max(a.x, b.x) > bounds.getMaxX())
        shift.x = bounds.getMaxX() - std::max(a.x, b.x);
    else if (std::min(a.x, b.x) < bounds.getMinX())
        shift.x = bounds.getMinX() - std::min(a.x, b.x);
    if (std::max(a.y, b.y) > bounds.getMaxY())
        shift.y = bounds.getMaxY() - std::max(a.y, b.y);
    else if (std::min(a.y, b.y) < bounds.getMinY())
        shift.y = bounds.getMinY() - std::min(a.y, b.y);
    if (!(shift == Vec2::ZERO))
        _panZoomLayer->LayerColor::setPosition(_panZoomLayer->getPosition() + shift);
}

void Level::placeCounterAtCursor() {
    const auto half = static_cast<float>(_grid->getTileSize()) * 0.5f;
    const Vec2 centre = _grid->convertToWorldSpace(
        _grid->tilePosition(_cursorIndex.row, _cursorIndex.column) + Vec2(half, half));
    _selectionCounter->setPosition(convertToNodeSpace(centre) + kCounterOffset);
}

// Selection.

void Level::selectTilesInMotionSpan() {
    const std::size_t before = _selectedTiles.size();
    deselectAllTiles();
    const Stroke& stroke = _board.getStroke();
    if (!stroke.isUnderway())
        return;
    if (stroke.focus() != GridIndex::NOTFOUND)
        _grid->focusTile(stroke.focus());
    for (const GridIndex& index : _board.strokeSelection(_paintValue))
        if (GameTile* tile = _grid->tileForIndex(index))
            selectTile({tile, index.row, index.column});
    if (_selectedTiles.size() != before)
        SoundManager::playEffect(kTickSound);
}

void Level::selectTile(const GameTileTuple& tuple) {
    tuple.tile->setSelected(true);
    _selectedTiles.push_back(tuple);
    if (_selectedTiles.size() >= 3)
        _selectionCounter->setVisible(true);
    // The start cell is listed twice once the stroke has a direction.
    _selectionCounter->setCount(static_cast<int>(_selectedTiles.size()) - 1);
    _selectionCounter->setColor(getColorPicker()->getSelectedColor());
}

void Level::deselectAllTiles() {
    for (const GameTileTuple& tuple : _selectedTiles)
        tuple.tile->setSelected(false);
    _selectedTiles.clear();
}

// Painting.

void Level::paintSelectedTiles() {
    std::vector<GridIndex> cells;
    cells.reserve(_selectedTiles.size());
    for (const GameTileTuple& tuple : _selectedTiles) {
        cells.push_back({tuple.row, tuple.column});
        tuple.tile->setSelected(false);
    }
    _board.paint(cells, _board.getStroke().getMotion(), _paintValue);
    SoundManager::playEffect(kBlopSound);
    _selectedTiles.clear();
    if (delegate)
        delegate->changedDataMap(_board.getCells());
}

// Board state and undo.

void Level::boardChanged(const Board& board, const BoardChange& change) {
    if (_grid)
        _grid->showBoard(board, change);
}

void Level::undo() {
    // The bars are marked before the owner hears of the change, so that it reads them up to date.
    if (_board.undo() && delegate)
        delegate->changedDataMap(_board.getCells());
}

void Level::onUndoButton() {
    undo();
}

void Level::redo() {
    if (_board.redo() && delegate)
        delegate->changedDataMap(_board.getCells());
}

void Level::onRedoButton() {
    redo();
}

void Level::storeUndo() {
    _board.storeState();
}

void Level::drawData(const Matrix& matrix) {
    _board.setCells(matrix);
    if (delegate)
        delegate->changedDataMap(_board.getCells());
}

bool Level::checkSolution() {
    return _board.isSolved();
}

// Hints.

void Level::onHintButton() {
    // Without its button (the tutorial) the board takes no hints, whatever asks for one.
    if (_bottomBar->isHideHintButton())
        return;
    if (delegate)
        delegate->onHintButton();
    if (storedHintCount() < 1)
        return;
    if (_armedHint)
        activateHint(nullptr);
    else
        activateHint(std::make_unique<CrossHint>());
    _bottomBar->markHintButton(_armedHint != nullptr);
}

void Level::activateHint(std::unique_ptr<Hint> hint) {
    _armedHint = std::move(hint);
    _bottomBar->markHintButton(_armedHint != nullptr);
}

void Level::applyHint(const Hint& hint, const GridIndex& cell) {
    if (!_board.contains(cell))
        return;
    _board.applyHint(hint, cell);
    appliedHint(this, &hint);
    EventLoggingManager::logHintUsed(_puzzle.puzzleIdentifier);
    if (checkSolution())
        finishGame();
}

void Level::appliedHint(Level*, const Hint* hint) {
    if (hint) {
        const int left = storedHintCount() - 1;
        UserDefault::getInstance()->setIntegerForKey(UserDefaultsHintCountKey, left);
        _bottomBar->setHintCount(left);
    }
    _bottomBar->markHintButton(false);
}

// Victory.

void Level::finishGame() {
    stopListening();
    // The solved picture shows alone.
    _cursor->setVisible(false);
    _cursorIndex = GridIndex::NOTFOUND;
    SoundManager::playEffect(kWoohooSound);
    SoundManager::playEffect(kApplauseSound);
    _grid->drawData(_board.getCells().removeX());
    _grid->runGameOverAnimation();
    _panZoomLayer->animateToScale(_panZoomLayer->GetMinScale(), 0.2f);
    _bottomBar->setVisible(false);
    if (delegate)
        delegate->finishedLevel(this);
}

void Level::finishedGameOverAnimation(InformativeGameGrid*) {
    if (delegate)
        delegate->finishedGameOverAnimation(this);
}
