// Uniqueness and difficulty measurement of one puzzle: line logic, then an exhaustive search.
#pragma once

#include "model/InfoData.h"
#include "model/LevelParameters.h"
#include "model/Matrix.h"

#include <vector>

// Puts `row` in front of the picture's rows (it becomes row 0) and takes the size from the new rows.
void attachRowToMatrix(Matrix& picture, const std::vector<int>& row);

// A puzzle record with the results of its measurement. `difficulty` here is the measured figure; the
// puzzle's own rating stays in LevelParameters::difficulty.
struct PuzzleMeasurements : LevelParameters {
    PuzzleMeasurements() = default;
    explicit PuzzleMeasurements(const LevelParameters& puzzle) : LevelParameters(puzzle) {}

    // Every complete picture the clues of `data` admit (1 for empty cells), the number of search
    // steps, and line-solver milliseconds + passes (+ search steps when line logic was not enough).
    std::vector<Matrix> solutions;
    int depth = 0;
    int difficulty = 0;

    // Measures the puzzle; crossed cells of `data` count as empty (and are cleared from it).
    void solve();

    static std::vector<std::vector<InfoData>> getRowsInfoData(const Matrix& picture);
    static std::vector<std::vector<InfoData>> getColumnsInfoData(const Matrix& picture);
    static Matrix allSolutions(const std::vector<InfoData>& clue, int length);
    static std::vector<int> minimumSolution(const std::vector<InfoData>& clue);
    static void popFirst(InfoData& first, std::vector<InfoData>& clue);

    // For each column, its candidate lines whose first cell equals the row's cell there, without that
    // cell; a column left with no candidate is missing from the result.
    static std::vector<Matrix> filterColumns(const std::vector<Matrix>& columnCandidates,
                                             const std::vector<int>& row);
    // Assigns rows from row 0 upwards, each from its candidates, keeping the columns' candidates in
    // step; collects every complete picture into `solutions` and answers whether there was one.
    bool dfsSolve(const std::vector<Matrix>& rowCandidates, const std::vector<Matrix>& columnCandidates,
                  std::vector<Matrix>& solutions);

private:
    struct Search;
    bool search(Search& state, int row);
};
