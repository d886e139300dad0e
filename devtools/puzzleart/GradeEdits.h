// Single-cell edits of a puzzle source that bring its human grade into a wanted range.
#pragma once

#include "PuzzleSource.h"
#include "tools/HumanSolver.h"

#include <string>
#include <vector>

class GradeEdits {
public:
    struct Edit {
        int pictureRow = 0; // counted from the top, from 1, as in the source
        int column = 0;     // from 1
        char from = '.';
        char to = '.';
    };

    struct Result {
        bool reached = false;
        std::vector<Edit> edits;
        HumanGrade before;
        HumanGrade after;
    };

    // Looks for up to `maxEdits` cell changes, one at a time, each giving a cell the value of one of
    // its four neighbours, that keep the picture the only solution of its clues and move its grade
    // into [minGrade, maxGrade]: lowering, edit after edit, the one that leaves the fewest trial
    // rounds and sweeps wins; raising, random sets of up to `maxEdits` such edits are tried for a
    // while (kRaiseSeconds) and the first that lands in the range is taken.
    static Result search(const PuzzleSource& source, int minGrade, int maxGrade, int maxEdits);

    static constexpr int kRaiseSeconds = 150;

    // The source with the edits applied to its picture rows.
    static PuzzleSource applied(const PuzzleSource& source, const std::vector<Edit>& edits);

private:
    static Result raise(const PuzzleSource& source, int minGrade, int maxGrade, int maxEdits, Result& result);
};
