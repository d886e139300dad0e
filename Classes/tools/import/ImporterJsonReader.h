// Reads the puzzle creator's JSON import files: an array of {"confirmation", "gridWidth"} objects.
#pragma once

#include <string>

#include "tools/import/ImportedPuzzle.h"

class ImporterJsonReader {
public:
    // The puzzles in `text`; `file` names it in messages.
    static PuzzleReadResult read(const std::string& text, const std::string& file);

    // The game value of an imported digit: 1 → 5, 2 → 11, 3 → 17, 4 → 6, 5 → 9, 6 → 14, 7 → 10,
    // 8 → 16, any other digit → 0 (empty).
    static int valueForDigit(int digit);
};
