// The undo history of one puzzle, with the states undone since the last change.
#include "gameplay/rules/LevelUndoManager.h"

// Keeps whole boards on two stacks, the back of the undo stack being the board in play. Stepping
// back or forward moves one state across, and storing a different state empties the redo stack.
// The oldest state has nothing beneath it to return to, so an undo needs at least two.
void LevelUndoManager::resetStacks() {
    _undoStates.clear();
    _redoStates.clear();
}

void LevelUndoManager::setUndoState(const Matrix& state) {
    const bool changed = _undoStates.empty() || state != _undoStates.back();
    // Storing A three times on empty stacks leaves A, A: the second is kept, the third dropped.
    if (_undoStates.size() >= 2 && !changed)
        return;
    if (changed)
        _redoStates.clear();
    _undoStates.push_back(state);
}

bool LevelUndoManager::hasUndo() const {
    return _undoStates.size() > 1;
}

// With A, B, C stored, C moves to the redo stack and B is returned.
Matrix LevelUndoManager::getUndo() {
    _redoStates.push_back(_undoStates.back());
    _undoStates.pop_back();
    return _undoStates.back();
}

bool LevelUndoManager::hasRedo() const {
    return !_redoStates.empty();
}

Matrix LevelUndoManager::getRedo() {
    _undoStates.push_back(_redoStates.back());
    _redoStates.pop_back();
    return _undoStates.back();
}

void LevelUndoManager::pushChangeThroughBottomStack(const Matrix& change) {
    for (Matrix& state : _undoStates)
        state = state + change;
    for (Matrix& state : _redoStates)
        state = state + change;
}
