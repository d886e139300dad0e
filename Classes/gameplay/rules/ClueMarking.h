// ClueMarking: which clues of a line the player's cells already show complete and in place.
#pragma once

#include "model/InfoData.h"

#include <vector>

// A clue is judged from the player's line alone, never from the solution: right or wrong, a run that can
// be seen complete and in its place marks its clue done. Lines and clues are given in reading order (a
// row from left to right, a column from the top down) and the marks come back in the clue's order.
class ClueMarking {
public:
    // Every clue is done when the line's coloured runs equal the clue (crossing the rest is never
    // required); the clue of an empty line is done while the line holds no colour. Otherwise the runs
    // before the first empty cell mark the clues they match from the start, and those after the last
    // empty cell the clues they match from the end, position by position; when that marks every clue but
    // the line, its empty cells taken as crossed, holds another number of runs, none is done.
    static std::vector<bool> doneClues(const std::vector<InfoData>& clue, const std::vector<int>& line);
};
