// Builds the shipped packs from their text sources: checks every puzzle, proves each picture has one
// solution, and writes the pack index and the pack files.
#pragma once

#include "PackSource.h"
#include "PuzzleSource.h"

#include "model/PuzzlePack.h"
#include "tools/FastSolver.h"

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
    };

    // Seconds the solver may spend on one puzzle before the puzzle is refused as undecided.
    void setSolverTimeout(double seconds) { solverTimeout_ = seconds; }

    // Reads a source folder: "LevelPacks.txt" ("version: <real>") and one sub-folder per pack holding
    // "pack.txt" and one ".txt" file per puzzle. Every fault is appended to `errors`; returns whether
    // there was none.
    bool loadFolder(const std::string& folder);

    // The same checks for sources given directly (the folder reader ends here too).
    bool add(const PackSource& pack, const std::vector<PuzzleSource>& puzzles);

    // Proves that every puzzle's picture is the only one with its clues; a puzzle with several
    // solutions, none, or no answer within the timeout is a fault. Fills each puzzle's difficulty.
    bool checkSolutions();

    // Writes "LevelPacks.plist" (pack identifier -> "pack_<id>.plist", plus "Version") and one
    // "pack_<id>.plist" per pack into `outDir`, in the layout the storage layer reads.
    bool write(const std::string& outDir);

    void setVersion(double version) { version_ = version; }
    double version() const { return version_; }
    const std::vector<PuzzlePack>& packs() const { return packs_; }
    const std::vector<PuzzleReport>& reports() const { return reports_; }
    const std::vector<std::string>& errors() const { return errors_; }

private:
    struct Origin {
        std::string path;
        int line = 0;
    };

    std::vector<PuzzlePack> packs_;
    std::vector<std::vector<Origin>> origins_; // per pack, per puzzle: where its identifier was written
    std::vector<PuzzleReport> reports_;
    std::vector<std::string> errors_;
    double version_ = 0.0;
    double solverTimeout_ = 20.0;
};
