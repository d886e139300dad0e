// Reads Olšák's ".g" nonogram format, with its multicolour declarations.
#pragma once

#include <string>

#include "tools/import/ImportedPuzzle.h"

class OlsakReader {
public:
    // The one puzzle in `text`; `file` names it in messages.
    static PuzzleReadResult read(const std::string& text, const std::string& file);
};
