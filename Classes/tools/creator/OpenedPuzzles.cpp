// Puzzle files a player opens: reading and checking one, and keeping it in the "Opened puzzles" pack.
#include "tools/creator/OpenedPuzzles.h"

#include "tools/FastSolver.h"
#include "tools/import/PuzzleFile.h"

#include <algorithm>
#include <filesystem>

OpenedPuzzles::Result OpenedPuzzles::read(const std::string& path, int maxSide, double timeoutSeconds) {
    Result result;
    const std::string fileName = std::filesystem::path(path).filename().string();
    PuzzleFormat format = PuzzleFormat::Pack;
    if (!PuzzleFile::formatForPath(path, format) || !PuzzleFile::info(format).playable) {
        result.message = fileName + ": not a puzzle file (" + PuzzleFile::playableExtensions() + ")";
        return result;
    }
    const PuzzleReadResult read = PuzzleFile::read(path, format);
    if (!read.ok()) {
        result.message = read.error;
        return result;
    }
    if (read.puzzles.empty()) {
        result.message = fileName + ": the file holds no puzzle";
        return result;
    }
    const ImportedPuzzle& puzzle = read.puzzles.front();
    const std::string problem = puzzle.problem();
    if (!problem.empty()) {
        result.message = puzzle.origin + ": " + problem;
        return result;
    }
    if (puzzle.clues.rows > maxSide || puzzle.clues.columns > maxSide) {
        result.message = puzzle.origin + ": " + std::to_string(puzzle.clues.columns) + " x " +
                         std::to_string(puzzle.clues.rows) + " cells, larger than the board's " +
                         std::to_string(maxSide) + " x " + std::to_string(maxSide);
        return result;
    }
    if (static_cast<int>(puzzle.clues.colours().size()) > FastSolver::MAX_COLOURS) {
        result.message = puzzle.origin + ": more colours than the game can show";
        return result;
    }
    FastSolver solver(puzzle.clues);
    solver.setTimeout(timeoutSeconds);
    const FastSolverResult solved = solver.solve();
    switch (solved.outcome) {
    case FastSolverResult::Outcome::Unique:
        break;
    case FastSolverResult::Outcome::NoSolution:
        result.message = puzzle.origin + ": no picture has these clues";
        return result;
    case FastSolverResult::Outcome::Multiple:
        result.message = puzzle.origin + ": the clues have more than one solution";
        return result;
    default:
        result.message = puzzle.origin + ": uniqueness could not be decided (" +
                         (solved.message.empty() ? solved.solutionText() : solved.message) + ")";
        return result;
    }
    if (puzzle.hasGoal() && puzzle.goal != solved.solution) {
        result.message = puzzle.origin + ": the picture in the file does not match its clues";
        return result;
    }
    result.puzzle = puzzle.toLevelParameters(solved.solution);
    if (puzzle.name.empty())
        result.puzzle.name = std::filesystem::path(path).stem().string();
    result.ok = true;
    return result;
}

PuzzlePack OpenedPuzzles::emptyPack() {
    PuzzlePack pack;
    pack.identifier = kPackIdentifier;
    pack.name = kPackName;
    pack.description = kPackDescription;
    pack.image = kPackImage;
    pack.order = kPackIdentifier;
    return pack;
}

bool OpenedPuzzles::addToPack(PuzzlePack& pack, const LevelParameters& puzzle, LevelParameters& kept,
                              bool& added) {
    added = false;
    auto same = std::find_if(pack.puzzles.begin(), pack.puzzles.end(), [&puzzle](const LevelParameters& p) {
        return p.data == puzzle.data && p.colorMap == puzzle.colorMap;
    });
    if (same != pack.puzzles.end()) {
        kept = *same;
        return true;
    }
    int order = 0;
    for (const LevelParameters& p : pack.puzzles)
        order = std::max(order, p.order);
    ++order;
    if (order > kMaxPuzzles)
        return false;
    kept = puzzle;
    kept.packId = pack.identifier;
    kept.order = order;
    kept.puzzleIdentifier = kIdentifierBase + order;
    kept.progressData = Matrix(kept.data.getSize());
    kept.progressTime = 0.0;
    kept.completed = false;
    kept.completedInSeconds = 0.0;
    kept.bestSeconds = -1.0;
    pack.puzzles.push_back(kept);
    added = true;
    return true;
}
