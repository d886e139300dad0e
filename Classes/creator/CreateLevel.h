// CreateLevel: the creator's board, a level whose painted picture is never taken as solved.
#pragma once

#include "gameplay/Level.h"

class CreateLevel : public Level {
public:
    static CreateLevel* createWith(ColorTheme* theme);
    bool checkSolution() override { return false; }

protected:
    CreateLevel() = default;
    // The player's first-use cards are not the puzzle maker's.
    void scheduleFirstUseCards() override {}
    // The picture being made is its own solution: no cell of it is wrong.
    bool marksMistakes() const override { return false; }
};
