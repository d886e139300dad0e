// The undo history of one puzzle.
#include "gameplay/LevelUndoManager.h"

void LevelUndoManager::resetStacks() {
    undoStates.clear();
}

void LevelUndoManager::setUndoState(const Matrix& state) {
    if (undoStates.size() >= 2 && !(state != undoStates.back())) {
        return;
    }
    undoStates.push_back(state);
}

bool LevelUndoManager::hasUndo() const {
    return undoStates.size() > 1;
}

Matrix LevelUndoManager::getUndo() {
    undoStates.pop_back();
    return undoStates.back();
}

void LevelUndoManager::pushChangeThroughBottomStack(const Matrix& change) {
    for (Matrix& state : undoStates) {
        state = state + change;
    }
}
