// Whether a painted picture makes a puzzle with exactly one solution, decided by the fast solver.
#pragma once

#include "model/ColorMap.h"
#include "model/GridIndex.h"
#include "model/Matrix.h"

#include <string>
#include <vector>

struct UniquenessVerdict {
    enum class Kind {
        Unique,    // the clues admit this picture only
        Empty,     // nothing is painted
        None,      // no picture has these clues (cannot happen for a painted picture; kept for safety)
        Several,   // at least two pictures: `differingCells` are where the first two differ
        Undecided, // the solver ran out of time or memory, or the picture holds too many colours
    };

    Kind kind = Kind::Undecided;
    // Undecided because the time given ran out (a longer check may decide it).
    bool timedOut = false;
    std::vector<GridIndex> differingCells;
    // For a unique picture, the puzzle record's difficulty figure: 1 line logic, 2 probing, 3 search.
    int difficulty = 0;
    // One line for the screen and the log.
    std::string message;

    bool isUnique() const { return kind == Kind::Unique; }

    // Crossed cells (1) count as empty. `timeoutSeconds` bounds the search (0: no bound). A unique
    // picture's message also gives its grade as a person would solve it (HumanSolver).
    static UniquenessVerdict check(const Matrix& picture, double timeoutSeconds = 5.0);

    // Empty when the colours painted in the picture are far enough apart for every viewer (the pack
    // builder's rule); otherwise a sentence naming the closest pair, as "Colours too alike: ...".
    static std::string colourWarning(const Matrix& picture, const ColorMap& colours);
};
