// A complete colour-nonogram solver: line logic, probing and search; counts solutions up to two.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "model/Matrix.h"
#include "tools/LineSolver.h"
#include "tools/PuzzleClues.h"

// What it took to decide the puzzle: line logic alone, line logic with probing, or guessing.
enum class SolveDifficulty { LineLogic, Probing, Search };

const char* difficultyName(SolveDifficulty difficulty);
// The puzzle record's difficulty figure for it: 1 line logic, 2 probing, 3 search.
int difficultyRating(SolveDifficulty difficulty);

struct FastSolverResult {
    enum class Outcome {
        NoSolution, // proven: no picture has these clues
        Unique,     // proven: exactly one picture
        Multiple,   // proven: at least two pictures (both are given)
        Found,      // one picture, and the search stopped there as asked: others were not looked for
        TimedOut,   // the time limit ran out before an answer
        Invalid,    // the clues are malformed (see message)
    };

    Outcome outcome = Outcome::Invalid;
    std::string message;
    // The first picture found, and the second when there are several; 0 × 0 otherwise.
    Matrix solution;
    Matrix secondSolution;
    // Line logic alone decided every cell.
    bool lineSolvable = false;
    SolveDifficulty difficulty = SolveDifficulty::LineLogic;
    // Effort: line solver runs, probe trials, cells narrowed by probing, branch points of the search
    // that decided the answer (a plain search looks for two solutions before probing starts; its
    // guesses count only when it found them), search nodes visited and the deepest guess.
    long lineSolves = 0;
    long probes = 0;
    long probeDeductions = 0;
    long guesses = 0;
    long nodes = 0;
    int maxDepth = 0;
    double milliseconds = 0.0;

    // 0, 1 or 2 (two or more); -1 when only one was looked for, timed out or invalid.
    int solutionCount() const;
    // "0", "1", "2+", "1+" (stopped at the first), "timeout" or "invalid".
    std::string solutionText() const;
};

class FastSolver {
public:
    explicit FastSolver(PuzzleClues clues);

    // Zero or less means no limit.
    void setTimeout(double seconds) { _timeoutSeconds = seconds; }
    // Stop at the first solution instead of looking for a second: the answer is Found unless line
    // logic or a finished search proved it the only one.
    void setFirstOnly(bool firstOnly) { _firstOnly = firstOnly; }

    // How many contradictions the learning search may meet on a colour puzzle before it hands the
    // puzzle, with the solutions found, to the SAT search (when the build has one); 0 goes to the SAT
    // search at once, a negative number never does. Black-and-white puzzles stay with the learning
    // search. Work, not time: the same puzzle takes the same path on any machine.
    void setLearningBudget(long conflicts) { _learningBudget = conflicts; }

    FastSolverResult solve() const;

    static constexpr long DEFAULT_LEARNING_BUDGET = 2000;

    // The most distinct painted values one puzzle may use.
    static constexpr int MAX_COLOURS = MAX_COLOUR_SLOT;

private:
    PuzzleClues _clues;
    double _timeoutSeconds = 0.0;
    bool _firstOnly = false;
    long _learningBudget = DEFAULT_LEARNING_BUDGET;
};
