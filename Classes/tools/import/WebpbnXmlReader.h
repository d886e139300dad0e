// Reads webpbn XML puzzle sets: colours, row and column clues, goal pictures, several puzzles a file.
#pragma once

#include <string>

#include "tools/import/ImportedPuzzle.h"

class WebpbnXmlReader {
public:
    // The puzzles in `text`; `file` names it in messages.
    static PuzzleReadResult read(const std::string& text, const std::string& file);
    // The same, parsing inside `text` itself, which is left changed: no copy of the file is made. The
    // places named in messages may be off where the parse changed the text before them, so a caller
    // wanting exact messages reads a failure again with `read`.
    static PuzzleReadResult readInPlace(std::string& text, const std::string& file);
};
