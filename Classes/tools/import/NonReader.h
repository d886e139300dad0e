// Reads Steve Simpson's ".non" text format with its colour extension; several puzzles split by "====".
#pragma once

#include <string>

#include "tools/import/ImportedPuzzle.h"

class NonReader {
public:
    // The puzzles in `text`; `file` names it in messages.
    static PuzzleReadResult read(const std::string& text, const std::string& file);
};
