// The three kinds of tutorial step: when the board satisfies them and what the hand shows otherwise.
#include "tutorials/AnimationStep.h"

#include "GameElements/ColorPicker.h"
#include "gameplay/Level.h"
#include "model/CellValue.h"
#include "storage/PrintTime.h"
#include "tutorials/AnimationTutorialSteps.h"
#include "tutorials/TutorialGameScene.h"

#include "engine/action/ActionComposite.h"
#include "engine/scene/Sprite.h"

namespace {

bool inside(const GridIndex& cell, int rows, int columns) {
    return cell.row >= 0 && cell.row < rows && cell.column >= 0 && cell.column < columns;
}

// The bottom-bar slot of the picker button that selects `value` (the cross: slot 2).
int slotForValue(Level* level, int value) {
    return level->getColorPicker()->buttonIndexForValue(value) + AnimationTutorialSteps::kFirstColourSlot;
}

} // namespace

AnimationStep::~AnimationStep() {
    printTime("virtual AnimationStep::~AnimationStep()");
}

// Paint these cells.

RequireAnimationStep::RequireAnimationStep(AnimationTutorialSteps* owner, const GridIndex& from,
                                           const GridIndex& to, int value, engine::FiniteTimeAction* action)
    : AnimationStep(owner), _action(action), _cells(AnimationTutorialSteps::indexesBetween(from, to)),
      _from(from), _to(to), _requiredValue(value) {}

RequireAnimationStep::RequireAnimationStep(AnimationTutorialSteps* owner, const GridIndex& cell, int value,
                                           engine::FiniteTimeAction* action)
    : RequireAnimationStep(owner, cell, cell, value, action) {}

bool RequireAnimationStep::satisfied(const Matrix&, const Matrix& player, int) const {
    for (const GridIndex& cell : _cells)
        if (player[cell.row][cell.column] != _requiredValue)
            return false;
    return true;
}

void RequireAnimationStep::runAnimation() {
    Level* level = _owner->getLevel();
    if (level == nullptr)
        return;
    const Matrix& player = level->getPlayerData();
    for (const GridIndex& cell : _cells) {
        const int value = player[cell.row][cell.column];
        if (value != CellValue::Empty && value != _requiredValue) {
            EraseAnimationStep(_owner, cell).runAnimation();
            return;
        }
    }
    if (level->getPaintValue() != _requiredValue) {
        _owner->runTapAnimation(slotForValue(level, _requiredValue));
        _owner->showColourHint(_requiredValue);
        return;
    }
    GridIndex start = _cells.back();
    for (const GridIndex& cell : _cells) {
        if (player[cell.row][cell.column] != _requiredValue) {
            start = cell;
            break;
        }
    }
    _owner->getHand()->setRotation(0.0f);
    _owner->showColourHint(_requiredValue);
    engine::FiniteTimeAction* swipe = _owner->animateSwipeRow(start, _to);
    if (_action)
        _owner->getScene()->runAction(engine::Sequence::create(_action.get(), swipe, nullptr));
    else
        _owner->getScene()->runAction(swipe);
}

bool RequireAnimationStep::fitsBoard(int rows, int columns) const {
    return inside(_from, rows, columns) && inside(_to, rows, columns);
}

// Clear this cell.

bool EraseAnimationStep::satisfied(const Matrix&, const Matrix& player, int) const {
    return player[_cell.row][_cell.column] == CellValue::Empty;
}

void EraseAnimationStep::runAnimation() {
    Level* level = _owner->getLevel();
    if (level == nullptr)
        return;
    const int value = level->getPlayerData()[_cell.row][_cell.column];
    if (level->getPaintValue() == value) {
        // A stroke that starts on a cell holding the paint value clears it.
        _owner->getHand()->setRotation(0.0f);
        _owner->getScene()->runAction(_owner->animateSwipeRow(_cell, _cell));
        return;
    }
    _owner->runTapAnimation(slotForValue(level, value));
    _owner->showColourHint(value);
}

bool EraseAnimationStep::fitsBoard(int rows, int columns) const {
    return inside(_cell, rows, columns);
}

// Cross out the rest of a solved line.

bool FillXAnimationStep::satisfied(const Matrix&, const Matrix& player, int) const {
    Level* level = _owner->getLevel();
    if (level == nullptr)
        return true;
    const Board& board = level->getBoard();
    if (!(_isRow ? board.isRowComplete(_line) : board.isColumnComplete(_line)))
        return true;
    const MatrixRow line = _isRow ? player.getRow(_line) : player.getColumn(_line);
    for (int value : line)
        if (value == CellValue::Empty)
            return false;
    return true;
}

void FillXAnimationStep::runAnimation() {
    _owner->getHand()->runAction(_owner->hintTileTap(_line, 0, _isRow));
}

bool FillXAnimationStep::fitsBoard(int rows, int columns) const {
    return _line >= 0 && _line < (_isRow ? rows : columns);
}
