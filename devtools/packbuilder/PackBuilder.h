// Builds the shipped packs from their text sources: checks every puzzle, proves each picture has one
// solution, and writes the pack index and the pack files.
#pragma once

#include "PackSource.h"
#include "PuzzleSource.h"

#include "model/PuzzlePack.h"
#include "tools/FastSolver.h"
#include "tools/HumanSolver.h"

#include <string>
#include <vector>

class PackBuilder {
public:
    struct PuzzleReport {
        std::string path;
        int identifier = 0;
        int rows = 0;
        int columns = 0;
        int colours = 0;
        FastSolverResult result;
        HumanGrade grade;
    };

    // Seconds the solver may spend on one puzzle before the puzzle is refused as undecided.
    void setSolverTimeout(double seconds) { _solverTimeout = seconds; }

    // Reads a source folder: "LevelPacks.txt" ("version: <real>") and one sub-folder per pack holding
    // "pack.txt" and one ".txt" file per puzzle. Every fault is appended to `errors`; returns whether
    // there was none.
    bool loadFolder(const std::string& folder);

    // The same checks for sources given directly (the folder reader ends here too).
    bool add(const PackSource& pack, const std::vector<PuzzleSource>& puzzles);

    // Proves that every puzzle's picture is the only one with its clues; a puzzle with several
    // solutions, none, or no answer within the timeout is a fault. Fills each puzzle's difficulty.
    // Grades every puzzle as a person would solve it (HumanSolver): a puzzle that line logic with
    // trials cannot finish, or that needs a higher grade than its pack's "grade", is a fault, and so is
    // a pack whose order does not rise by grade, and by size (cells) within a grade.
    bool checkSolutions();

    // Writes "LevelPacks.plist" (pack identifier -> "pack_<id>.plist", plus "Version") and one
    // "pack_<id>.plist" per pack into `outDir`, in the layout the storage layer reads.
    bool write(const std::string& outDir);

    void setVersion(double version) { _version = version; }
    double version() const { return _version; }
    const std::vector<PuzzlePack>& packs() const { return _packs; }
    const std::vector<PuzzleReport>& reports() const { return _reports; }
    const std::vector<std::string>& errors() const { return _errors; }
    // The hardest grade the pack's puzzles may need (its "grade" line); 0 for a pack not loaded.
    int gradeAllowed(int packIdentifier) const;

private:
    struct Origin {
        std::string path;
        int line = 0;
    };

    void checkGrade(const PackSource& source, const PuzzleClues& clues, const Origin& origin,
                    PuzzleReport& report);
    // Whether the puzzle may follow the one before it in its pack (the order rises by grade, then size).
    void checkPosition(const PackSource& source, const PuzzleReport* previous, const Origin& origin,
                       const PuzzleReport& report);

    std::vector<PuzzlePack> _packs;
    std::vector<PackSource> _packSources;
    std::vector<std::vector<Origin>> _origins; // per pack, per puzzle: where its identifier was written
    std::vector<PuzzleReport> _reports;
    std::vector<std::string> _errors;
    double _version = 0.0;
    double _solverTimeout = 20.0;
};
