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

    int getRows() const { return data.rows; }
    int getColumns() const { return data.rows > 0 ? data.columns : 0; }
    // The thumbnail's name without extension: "puzz" and the identifier, e.g. "puzz17".
    std::string imageFileName() const;
};
