// Reads webpbn XML puzzle sets: colours, row and column clues, goal pictures, several puzzles a file.
#pragma once

#include <string>

#include "tools/import/ImportedPuzzle.h"

class WebpbnXmlReader {
public:
    // The puzzles in `text`; `file` names it in messages.
    static PuzzleReadResult read(const std::string& text, const std::string& file);
};
