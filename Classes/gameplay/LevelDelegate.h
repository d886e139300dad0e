// LevelDelegate: what the level controller reports to its owner (the game scene or a tutorial).
#pragma once

#include "model/GridIndex.h"
#include "model/Matrix.h"
#include "model/MotionType.h"

class Level;

// Every operation but the first does nothing by default.
class LevelDelegate {
public:
    virtual ~LevelDelegate() = default;
    // The puzzle has just been solved; the board's victory animation has started.
    virtual void finishedLevel(Level* level) = 0;
    // The board's victory animation has ended.
    virtual void finishedGameOverAnimation(Level*) {}
    // The player's cells changed; `data` is the board's own, valid during the call.
    virtual void changedDataMap(const Matrix& /*data*/) {}
    // The hint button was pressed (before the level arms a hint).
    virtual void onHintButton() {}
    // A stroke began on `index`, painting or erasing.
    virtual void gridTouchBegan(GridIndex /*index*/, MotionType /*motion*/) {}
    // The player chose another paint value in the colour picker.
    virtual void onChangedColorIndex(int /*value*/) {}
};
