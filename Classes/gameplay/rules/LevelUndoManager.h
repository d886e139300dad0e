// The undo history of one puzzle: whole board states, oldest first, the last one on the board, and the
// states undone since the last change, which redo brings back.
#pragma once

#include "model/Matrix.h"

#include <vector>

class LevelUndoManager {
public:
    // Forgets every state, undone ones included.
    void resetStacks();
    // Appends the state unless two or more states are held and it equals the last one. A state that
    // differs from the last one is a new change: the undone states can no longer be redone.
    void setUndoState(const Matrix& state);
    bool hasUndo() const;
    // Drops the newest state, keeping it for redo, and answers the one now on top; only valid when
    // hasUndo() is true.
    Matrix getUndo();
    bool hasRedo() const;
    // Puts the state undone last back on top and answers it; only valid when hasRedo() is true.
    Matrix getRedo();
    // Lays the change over every stored state, undone ones included, so neither undo nor redo can take
    // its cells back.
    void pushChangeThroughBottomStack(const Matrix& change);

    const std::vector<Matrix>& states() const { return _undoStates; }

private:
    std::vector<Matrix> _undoStates;
    std::vector<Matrix> _redoStates;
};
