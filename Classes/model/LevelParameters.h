// One puzzle: its solution picture and colours, the player's progress and time, its name and identity.
#pragma once

#include "model/ColorMap.h"
#include "model/Matrix.h"

#include <string>

struct LevelParameters {
    Matrix data;                     // the solution picture
    ColorMap colorMap;               // colours of the picture's keys
    Matrix progressData;             // the player's cells: 0, 1 and colour keys
    double progressTime = 0.0;       // seconds played on the unfinished puzzle
    double completedInSeconds = 0.0; // seconds in which the puzzle was solved
    bool completed = false;
    double bestSeconds = -1.0; // the fastest solve kept in the record; below 0 when none is
    std::string name = "Name";
    int packId = 0; // identifier of the pack holding the puzzle
    std::string createdBy = "RZ";
    int order = 0;            // position within its pack, ascending
    int puzzleIdentifier = 0; // unique across all packs
    int difficulty = 1;

    // Same puzzle: equal identifiers, nothing else compared.
    bool operator==(const LevelParameters& other) const { return puzzleIdentifier == other.puzzleIdentifier; }
    bool operator!=(const LevelParameters& other) const { return !(*this == other); }
    // Every field equal, times compared exactly.
    bool identical(const LevelParameters& other) const;

    // The fastest solve: `bestSeconds`, or for a puzzle solved before best times were kept its
    // `completedInSeconds`; below 0 when the puzzle has never been solved.
    double bestTime() const;
    // Marks the puzzle solved in `seconds` and keeps the faster of that and the best time.
    void recordSolve(double seconds);

    int getRows() const { return data.rows; }
    int getColumns() const { return data.rows > 0 ? data.columns : 0; }
    // The thumbnail's name without extension: "puzz" and the identifier, e.g. "puzz17".
    std::string imageFileName() const;
};
