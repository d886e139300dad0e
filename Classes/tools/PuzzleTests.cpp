// Pack checks: each test walks the packs, prints its findings and a verdict.
#include "tools/PuzzleTests.h"

#include "model/Utility.h"
#include "tools/GameSolver.h"
#include "tools/PuzzleMeasurements.h"

#include <algorithm>
#include <set>

namespace {

const char* verdict(bool passed) {
    return passed ? "PASSED" : "FAILED";
}

void printPuzzlePrefix(const LevelParameters& puzzle, const PuzzlePack& pack) {
    SolverMessages::print("\n Level %s id %d pack %s %d order %d", puzzle.name.c_str(),
                          puzzle.puzzleIdentifier, pack.name.c_str(), pack.identifier, puzzle.order);
}

bool holdsCleanProgress(const LevelParameters& puzzle) {
    const Matrix& progress = puzzle.progressData;
    const int rows = puzzle.getRows();
    const int columns = puzzle.getColumns();
    if (progress.rows != rows || (rows > 0 && progress.columns != columns))
        return false;
    return std::all_of(progress.cells().begin(), progress.cells().end(), [](int v) { return v == 0; });
}

} // namespace

PuzzleTests::PuzzleTests(const std::vector<PuzzlePack>& packs) : testedPacks(packs) {
    for (const PuzzlePack& pack : testedPacks)
        allPuzzles.insert(allPuzzles.end(), pack.puzzles.begin(), pack.puzzles.end());
}

bool PuzzleTests::runAllTests() {
    std::vector<LevelParameters> missing;
    if (!testUniqueIdentifier() || !testUnbrokenPuzzleOrder() || !testImageConfirmation(missing))
        return false;
    SolverMessages::print("\n All Tests passed");
    return true;
}

bool PuzzleTests::testUniqueIdentifier() {
    std::set<int> seen;
    std::vector<int> duplicates;
    for (const LevelParameters& puzzle : allPuzzles) {
        if (!seen.insert(puzzle.puzzleIdentifier).second)
            duplicates.push_back(puzzle.puzzleIdentifier);
    }
    for (int identifier : duplicates) {
        for (const LevelParameters& puzzle : allPuzzles) {
            if (puzzle.puzzleIdentifier == identifier)
                SolverMessages::print("\n found duplicate id %d %s pack %d order %d", identifier,
                                      puzzle.name.c_str(), puzzle.packId, puzzle.order);
        }
    }
    const bool passed = duplicates.empty();
    SolverMessages::print("\n Unique Identifier test %s\n", verdict(passed));
    return passed;
}

bool PuzzleTests::testUnbrokenPuzzleOrder() {
    bool passed = true;
    for (const PuzzlePack& pack : testedPacks) {
        std::vector<int> orders;
        for (const LevelParameters& puzzle : pack.puzzles)
            orders.push_back(puzzle.order);
        if (std::find(orders.begin(), orders.end(), 0) != orders.end()) {
            SolverMessages::print("\n Pack %s has ZERO in order", pack.name.c_str());
            passed = false;
        }
        if (!unbroken(orders)) {
            SolverMessages::print("\n Pack %s has broken order", pack.name.c_str());
            passed = false;
        }
    }
    SolverMessages::print("\n Unbroken Puzzle order test %s", verdict(passed));
    return passed;
}

bool PuzzleTests::unbroken(std::vector<int> orders) {
    if (orders.empty()) {
        SolverMessages::print("\n Nothing to test");
        return false;
    }
    std::sort(orders.begin(), orders.end());
    long long expected = orders.front();
    for (int found : orders) {
        if (found != expected) {
            SolverMessages::print("\n broked at %lld", expected);
            SolverMessages::print("\n expected %lld found %d", expected, found);
            return false;
        }
        ++expected;
    }
    return true;
}

bool PuzzleTests::testImageConfirmation(std::vector<LevelParameters>& missing) {
    bool passed = true;
    for (const LevelParameters& puzzle : allPuzzles) {
        if (puzzle.completed && !Utility::pngExists(puzzle.imageFileName())) {
            SolverMessages::print("\n Level %s marked completed but no image was Found", puzzle.name.c_str());
            missing.push_back(puzzle);
            passed = false;
        }
    }
    SolverMessages::print("\n Image test %s", verdict(passed));
    return passed;
}

bool PuzzleTests::testPuzzleIntegrity() {
    bool passed = true;
    for (const PuzzlePack& pack : testedPacks) {
        for (const LevelParameters& puzzle : pack.puzzles) {
            const auto finding = [&](const char* message, bool fails) {
                printPuzzlePrefix(puzzle, pack);
                SolverMessages::print("%s", message);
                if (fails)
                    passed = false;
            };
            if (puzzle.packId != pack.identifier)
                finding(" has wrong PackID!!!", true);
            if (puzzle.completed)
                finding(" is marked Completed!!", true);
            if (puzzle.progressTime != 0.0)
                finding(" has progress time!!", true);
            if (!holdsCleanProgress(puzzle))
                finding(" has progress data!!", true);
            if (puzzle.completedInSeconds != 0.0)
                finding(" has completed seconds!!", true);
            const Matrix& data = puzzle.data;
            const int rows = puzzle.getRows();
            const int columns = puzzle.getColumns();
            for (int r = 0; r < rows; ++r)
                if (static_cast<int>(data.getRow(r).size()) != columns)
                    finding(" Row data mismatch!!", false);
            for (int c = 0; c < columns; ++c)
                if (static_cast<int>(data.getColumn(c).size()) != rows)
                    finding(" Column data mismatch!!", false);
            const std::set<int> used(data.cells().begin(), data.cells().end());
            for (const auto& entry : puzzle.colorMap) {
                if (entry.first > 1 && used.count(entry.first) == 0) {
                    printPuzzlePrefix(puzzle, pack);
                    SolverMessages::print(" ColorMap has extra value %d!!", entry.first);
                    passed = false;
                }
            }
            for (int value : data.cells()) {
                if (puzzle.colorMap.count(value) == 0) {
                    printPuzzlePrefix(puzzle, pack);
                    SolverMessages::print(" ColorMap is missing a color %d!!", value);
                    passed = false;
                    break;
                }
            }
        }
    }
    SolverMessages::print("\n Puzzle Integrity test %s\n", verdict(passed));
    return passed;
}

bool PuzzleTests::testPuzzleUniqueness() {
    bool passed = true;
    for (std::size_t i = 0; i < allPuzzles.size(); ++i) {
        for (std::size_t j = i + 1; j < allPuzzles.size(); ++j) {
            const LevelParameters& first = allPuzzles[i];
            const LevelParameters& second = allPuzzles[j];
            if (first.data != second.data)
                continue;
            SolverMessages::print("\n Duplicate Found ID %d name %s pack %d order %d", first.puzzleIdentifier,
                                  first.name.c_str(), first.packId, first.order);
            SolverMessages::print("\n             And ID %d name %s pack %d order %d",
                                  second.puzzleIdentifier, second.name.c_str(), second.packId, second.order);
            passed = false;
        }
    }
    SolverMessages::print("\n Puzzle uniquness test %s\n", verdict(passed));
    return passed;
}

bool PuzzleTests::testAllPuzzleSolvability() {
    bool passed = true;
    for (const LevelParameters& puzzle : allPuzzles)
        if (!testPuzzleSolvability(puzzle))
            passed = false;
    return passed;
}

bool PuzzleTests::testPuzzleSolvability(int puzzleIdentifier) {
    for (const LevelParameters& puzzle : allPuzzles)
        if (puzzle.puzzleIdentifier == puzzleIdentifier)
            return testPuzzleSolvability(puzzle);
    SolverMessages::print("\n No puzzle with id %d, Test FAILED!", puzzleIdentifier);
    return false;
}

bool PuzzleTests::testPuzzleSolvability(const LevelParameters& puzzle) {
    SolverMessages::print("\n Solvign puzzle %s", puzzle.name.c_str());
    PuzzleMeasurements measurement(puzzle);
    measurement.solve();
    if (measurement.solutions.size() == 1)
        return true;
    SolverMessages::print("\n Puzzle %s has multiple solutions, Test FAILED!", puzzle.name.c_str());
    return false;
}
