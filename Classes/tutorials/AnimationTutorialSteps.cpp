// The tutorial step engine: choosing the current step, the hand and counter animations and the timer
// that repeats them.
#include "tutorials/AnimationTutorialSteps.h"

#include "GameElements/ColorPicker.h"
#include "GameElements/ColourSymbols.h"
#include "GameElements/GameBottomBar.h"
#include "GameElements/GameGrid/GameTile.h"
#include "GameElements/GameGrid/InformativeGameGrid.h"
#include "GameElements/SelectionCounter.h"
#include "gameplay/Level.h"
#include "kit/SpriteUtility.h"
#include "model/CellValue.h"
#include "storage/PrintTime.h"
#include "tutorials/TutorialGameScene.h"

#include "engine/action/ActionComposite.h"
#include "engine/action/ActionInstant.h"
#include "engine/action/ActionInterval.h"
#include "engine/core/Director.h"
#include "engine/core/Scheduler.h"
#include "engine/scene/Sprite.h"

using namespace engine;

namespace {

Scheduler* scheduler() {
    return Director::getInstance()->getScheduler();
}

} // namespace

AnimationTutorialSteps::~AnimationTutorialSteps() {
    stopSchedule();
    // Actions still running hold this object's address; they go with it, and so does its hand.
    if (_scene)
        _scene->stopAllActions();
    if (Level* level = getLevel())
        level->getSelectionCounter()->stopAllActions();
    if (_hand) {
        _hand->stopAllActions();
        _hand->removeFromParent();
    }
    printTime("virtual AnimationTutorialSteps::~AnimationTutorialSteps()");
}

bool AnimationTutorialSteps::init(TutorialGameScene* scene) {
    if (scene == nullptr)
        return false;
    _scene = scene;
    _hand = engine::RefPtr<Sprite>(SpriteUtility::spriteWithFrame(kHandFrame));
    if (!_hand)
        return false;
    // The fingertip.
    _hand->setAnchorPoint(Vec2(0.5f, 0.9f));
    _hand->setVisible(false);
    _scene->addChild(_hand.get());
    return true;
}

Level* AnimationTutorialSteps::getLevel() const {
    return _scene ? _scene->getLevel() : nullptr;
}

bool AnimationTutorialSteps::boardFits(const Matrix& solution, const Matrix& player) const {
    return solution.getSize() == player.getSize() && fitsBoard(player.rows, player.columns);
}

bool AnimationTutorialSteps::fitsBoard(int rows, int columns) const {
    for (const auto& step : _steps)
        if (!step->fitsBoard(rows, columns))
            return false;
    return true;
}

// Building the script.

void AnimationTutorialSteps::paint(const GridIndex& from, const GridIndex& to, int value,
                                   FiniteTimeAction* action) {
    _steps.push_back(std::make_unique<RequireAnimationStep>(this, from, to, value, action));
}

void AnimationTutorialSteps::paint(const GridIndex& cell, int value, FiniteTimeAction* action) {
    _steps.push_back(std::make_unique<RequireAnimationStep>(this, cell, value, action));
}

void AnimationTutorialSteps::tapClue(int line, bool isRow) {
    _steps.push_back(std::make_unique<FillXAnimationStep>(this, line, isRow));
}

FiniteTimeAction* AnimationTutorialSteps::blink(std::initializer_list<Leaf> leaves) {
    std::vector<FiniteTimeAction*> blinks;
    for (const Leaf& leaf : leaves)
        blinks.push_back(hintTileBlink(leaf.line, leaf.k, leaf.isRow));
    if (blinks.size() == 1)
        return blinks.front();
    return Spawn::create(blinks);
}

void AnimationTutorialSteps::chooseFirstStep() {
    _currentStep = nullptr;
    Level* level = getLevel();
    if (level == nullptr)
        return;
    const Matrix& solution = level->getPuzzle().data;
    const Matrix& player = level->getPlayerData();
    if (!boardFits(solution, player))
        return;
    for (const auto& step : _steps) {
        if (!step->satisfied(solution, player, level->getPaintValue())) {
            _currentStep = step.get();
            return;
        }
    }
}

// The scene's calls.

void AnimationTutorialSteps::finishTutorial() {
    cancelAnimation();
    stopSchedule();
}

void AnimationTutorialSteps::changedMap(const Matrix& solution, const Matrix& player) {
    if (Level* level = getLevel())
        selectAnimation(solution, player, level->getPaintValue());
}

void AnimationTutorialSteps::changedColorIndex(int) {
    if (Level* level = getLevel())
        selectAnimation(level->getPuzzle().data, level->getPlayerData(), level->getPaintValue());
}

void AnimationTutorialSteps::gridTouchBegan(const GridIndex&, MotionType) {
    cancelAnimation();
}

void AnimationTutorialSteps::onPause() {
    cancelAnimation();
    stopSchedule();
}

void AnimationTutorialSteps::onUnPause() {
    onSchedule();
    startSchedule();
}

void AnimationTutorialSteps::selectAnimation(const Matrix& solution, const Matrix& player, int paintValue) {
    cancelAnimation();
    _currentStep = nullptr;
    // A board being replaced by another puzzle's, or one too small for the script, is not this script's.
    if (!boardFits(solution, player))
        return;
    for (const auto& step : _steps) {
        if (!step->satisfied(solution, player, paintValue)) {
            _currentStep = step.get();
            break;
        }
    }
    nextStep();
}

void AnimationTutorialSteps::nextStep() {
    if (_currentStep) {
        _currentStep->runAnimation();
        return;
    }
    Level* level = getLevel();
    if (level == nullptr)
        return;
    const Matrix& solution = level->getPuzzle().data;
    const Matrix& player = level->getPlayerData();
    if (solution.getSize() != player.getSize())
        return;
    GridIndex stray = GridIndex::NOTFOUND;
    solution.itterateAllElements([&](int row, int column, int value) {
        const int shown = player[row][column];
        if (value == CellValue::Empty && shown != CellValue::Empty && shown != CellValue::Cross) {
            stray = {row, column};
            return true;
        }
        return false;
    });
    if (stray != GridIndex::NOTFOUND)
        EraseAnimationStep(this, stray).runAnimation();
}

// The timer.

void AnimationTutorialSteps::onSchedule() {
    Level* level = getLevel();
    // A stroke under the player's finger keeps its own highlights and counter.
    if (level && level->getStartIndex() != GridIndex::NOTFOUND)
        return;
    if (_currentStep)
        _currentStep->runAnimation();
}

void AnimationTutorialSteps::startSchedule() {
    scheduler()->schedule([this](float) { onSchedule(); }, this, kLoopInterval, Scheduler::REPEAT_FOREVER,
                          kLoopInterval, false, kLoopKey);
}

void AnimationTutorialSteps::stopSchedule() {
    scheduler()->unschedule(kLoopKey, this);
}

bool AnimationTutorialSteps::isScheduled() const {
    return scheduler()->isScheduled(kLoopKey, const_cast<AnimationTutorialSteps*>(this));
}

void AnimationTutorialSteps::cancelAnimation() {
    if (_hand)
        _hand->stopAllActions();
    if (_scene)
        _scene->stopAllActions();
    if (Level* level = getLevel())
        level->getSelectionCounter()->stopAllActions();
    animationCleanup();
}

void AnimationTutorialSteps::showColourHint(int value) {
    Level* level = getLevel();
    if (!_hand || level == nullptr)
        return;
    if (_colourHint == nullptr) {
        _colourHint = SpriteUtility::spriteWithFrame(GameTile::kPicture);
        _colourHintSymbol = ColourSymbols::createSprite();
        if (_colourHintSymbol == nullptr)
            return;
        _colourHint->addChild(_colourHintSymbol);
        _hand->addChild(_colourHint);
    }
    const ColorMap& map = level->getGrid()->getColorMap();
    const auto found = map.find(value);
    const int index = ColourSymbols::symbolIndex(map, value);
    const engine::Size tile = _colourHint->getContentSize();
    if (found == map.end() || index < 0 || !ColourSymbols::enabled() || tile.width <= 0.0f) {
        _colourHint->setVisible(false);
        return;
    }
    const engine::Size hand = _hand->getContentSize();
    _colourHint->setColor(found->second);
    _colourHint->setScale(kColourHintSide / tile.width);
    _colourHint->setPosition(hand.width * kColourHintX, hand.height * kColourHintY);
    _colourHint->setRotation(-_hand->getRotation());
    _colourHintSymbol->setPosition(tile.width * 0.5f, tile.height * 0.5f);
    ColourSymbols::show(_colourHintSymbol, index, found->second, tile.width * GameTile::kSymbolShare);
    _colourHint->setVisible(true);
}

void AnimationTutorialSteps::animationCleanup() {
    if (_hand)
        _hand->setVisible(false);
    if (_colourHint != nullptr)
        _colourHint->setVisible(false);
    if (Level* level = getLevel()) {
        level->getSelectionCounter()->setVisible(false);
        for (GameTile* tile : level->getGrid()->getTiles()) {
            tile->setSelected(false);
            tile->markTile(false);
        }
    }
    stopSchedule();
    startSchedule();
}

// The animations.

Vec2 AnimationTutorialSteps::nodePositionToScenePosition(const Node* node) const {
    if (node == nullptr || _scene == nullptr)
        return Vec2::ZERO;
    return _scene->convertToNodeSpace(node->convertToWorldSpace(Vec2::ZERO));
}

std::vector<GridIndex> AnimationTutorialSteps::indexesBetween(const GridIndex& from, const GridIndex& to) {
    std::vector<GridIndex> cells;
    if (from.row != to.row) {
        const int step = to.row > from.row ? 1 : -1;
        for (int row = from.row;; row += step) {
            cells.push_back({row, from.column});
            if (row == to.row)
                break;
        }
        return cells;
    }
    const int step = to.column >= from.column ? 1 : -1;
    for (int column = from.column;; column += step) {
        cells.push_back({from.row, column});
        if (column == to.column)
            break;
    }
    return cells;
}

void AnimationTutorialSteps::selectTile(const GridIndex& index) const {
    Level* level = getLevel();
    if (GameTile* tile = level ? level->getGrid()->tileForIndex(index) : nullptr)
        tile->setSelected(true);
}

FiniteTimeAction* AnimationTutorialSteps::handTap() {
    return Sequence::create(DelayTime::create(kTapPhase), ScaleTo::create(0.0f, 0.9f),
                            DelayTime::create(kTapPhase), ScaleTo::create(0.0f, 1.0f),
                            DelayTime::create(kTapPhase), nullptr);
}

FiniteTimeAction* AnimationTutorialSteps::tapBottomBarIndex(int slot) {
    Level* level = getLevel();
    const float barHeight = level ? level->getBottomBar()->getContentSize().height : 0.0f;
    _hand->setPosition(Vec2(kSlotWidth * static_cast<float>(slot), barHeight / 1.5f));
    return handTap();
}

void AnimationTutorialSteps::runTapAnimation(int slot) {
    _hand->setVisible(true);
    _hand->setRotation(180.0f);
    _hand->runAction(
        Sequence::create(tapBottomBarIndex(slot), CallFunc::create([this] { animationCleanup(); }), nullptr));
}

FiniteTimeAction* AnimationTutorialSteps::handSwipe(const GridIndex& from, const GridIndex& to) {
    Level* level = getLevel();
    std::vector<FiniteTimeAction*> actions;
    bool first = true;
    for (const GridIndex& index : indexesBetween(from, to)) {
        const Vec2 p = nodePositionToScenePosition(level->getGrid()->tileForIndex(index));
        if (first) {
            _hand->setPosition(p);
            selectTile(index);
            first = false;
            continue;
        }
        actions.push_back(MoveTo::create(kCellDuration, p));
        actions.push_back(CallFunc::create([this, index] { selectTile(index); }));
    }
    actions.push_back(DelayTime::create(0.0f));
    return Sequence::create(actions);
}

FiniteTimeAction* AnimationTutorialSteps::counterSwipe(const GridIndex& from, const GridIndex& to) {
    Level* level = getLevel();
    SelectionCounter* counter = level->getSelectionCounter();
    std::vector<FiniteTimeAction*> actions;
    int count = 0;
    for (const GridIndex& index : indexesBetween(from, to)) {
        // The counter is the level's: scene positions are taken into the level's space.
        const Vec2 p = level->convertToNodeSpace(
            _scene->convertToWorldSpace(nodePositionToScenePosition(level->getGrid()->tileForIndex(index))));
        ++count;
        if (count == 1) {
            counter->setPosition(p);
            counter->setCount(1);
            counter->setColor(level->getColorPicker()->getSelectedColor());
            continue;
        }
        actions.push_back(MoveTo::create(kCellDuration, p));
        actions.push_back(CallFunc::create([counter, count] { counter->setCount(count); }));
    }
    actions.push_back(DelayTime::create(0.0f));
    return Sequence::create(actions);
}

FiniteTimeAction* AnimationTutorialSteps::animateSwipeRow(const GridIndex& from, const GridIndex& to) {
    return Sequence::create(
        CallFunc::create([this, from, to] {
            Level* level = getLevel();
            if (level == nullptr)
                return;
            SelectionCounter* counter = level->getSelectionCounter();
            _hand->setVisible(true);
            counter->setVisible(true);
            FiniteTimeAction* swipe = handSwipe(from, to);
            _hand->runAction(Sequence::create(swipe, DelayTime::create(kSwipeRest),
                                              CallFunc::create([this] { animationCleanup(); }), nullptr));
            counter->runAction(counterSwipe(from, to));
        }),
        nullptr);
}

FiniteTimeAction* AnimationTutorialSteps::pointToRowInfoTile(int line, int k, bool isRow) {
    auto mark = [this, line, k, isRow](bool flag) {
        Level* level = getLevel();
        if (level == nullptr)
            return;
        if (isRow)
            level->getGrid()->markRowInfoTile(line, k, flag);
        else
            level->getGrid()->markColumnInfoTile(line, k, flag);
    };
    return Sequence::create(DelayTime::create(kTapPhase), CallFunc::create([mark] { mark(true); }),
                            DelayTime::create(kTapPhase), CallFunc::create([mark] { mark(false); }), nullptr);
}

FiniteTimeAction* AnimationTutorialSteps::hintTileBlink(int line, int k, bool isRow) {
    return Sequence::create(pointToRowInfoTile(line, k, isRow), pointToRowInfoTile(line, k, isRow),
                            pointToRowInfoTile(line, k, isRow), nullptr);
}

FiniteTimeAction* AnimationTutorialSteps::hintTileTap(int line, int, bool isRow) {
    Level* level = getLevel();
    InformativeGameGrid* grid = level->getGrid();
    Vec2 p;
    if (isRow) {
        GameTile* tile = grid->tileForIndex({line, 0});
        p = nodePositionToScenePosition(tile);
        if (tile)
            p.x -= tile->getContentSize().width;
    } else {
        GameTile* tile = grid->tileForIndex({grid->getRows() - 1, line});
        p = nodePositionToScenePosition(tile);
        if (tile)
            p.y += 1.5f * tile->getContentSize().height;
    }
    _hand->setPosition(p);
    _hand->setVisible(true);
    return Sequence::create(handTap(), CallFunc::create([this] { animationCleanup(); }), nullptr);
}
