// Checks of puzzle packs before they ship: identifiers, order, records, colours, thumbnails, solvability.
#pragma once

#include "model/LevelParameters.h"
#include "model/PuzzlePack.h"

#include <vector>

// Every test prints what it finds and a verdict line ("PASSED" or "FAILED") and answers whether it
// passed. Findings never stop a test early.
class PuzzleTests {
public:
    explicit PuzzleTests(const std::vector<PuzzlePack>& packs);

    // Identifiers, then (if they passed) order, then (if that passed) thumbnails.
    bool runAllTests();

    bool testUniqueIdentifier();
    bool testUnbrokenPuzzleOrder();
    // Puzzles marked solved without a thumbnail in the writable folder are appended to `missing`.
    bool testImageConfirmation(std::vector<LevelParameters>& missing);
    bool testPuzzleIntegrity();
    bool testPuzzleUniqueness();
    bool testAllPuzzleSolvability();
    bool testPuzzleSolvability(int puzzleIdentifier);
    // Passes when the puzzle's clues admit exactly one picture.
    bool testPuzzleSolvability(const LevelParameters& puzzle);

    // Whether the orders, sorted, are consecutive integers without repetition; false for none.
    bool unbroken(std::vector<int> orders);

    std::vector<PuzzlePack> testedPacks;
    std::vector<LevelParameters> allPuzzles;
};
