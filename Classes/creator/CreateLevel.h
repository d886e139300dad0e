// CreateLevel: the creator's board, a level whose painted picture is never taken as solved and whose
// clue bars show the clues of the picture being painted.
#pragma once

#include "gameplay/Level.h"

class CreateLevel : public Level {
public:
    static CreateLevel* createWith(ColorTheme* theme);
    // Called after every stroke: the clue bars take the clues of the cells painted so far.
    bool checkSolution() override;
    void onUndoButton() override;
    void onRedoButton() override;

    // Gives every clue bar whose line changed the runs of the painted picture (crosses left out); the
    // grid and its tiles stay as they are.
    void showCluesOfPicture();

protected:
    CreateLevel() = default;
    // The player's first-use cards are not the puzzle maker's.
    void scheduleFirstUseCards() override {}
    // The picture being made is its own solution: no cell of it is wrong.
    bool marksMistakes() const override { return false; }
};
