// Grades a colour nonogram by how a person would solve it: line logic first, then single-cell trials.
#pragma once

#include <string>

#include "model/Matrix.h"
#include "tools/PuzzleClues.h"

// What a person needs for a puzzle, from the easiest to the hardest:
//   1 line logic in few sweeps over the board,
//   2 line logic in many sweeps,
//   3 one round of trials (assume one cell, follow the lines, meet a contradiction),
//   4 two rounds of such trials,
//   5 more rounds, or a trial that only fails after a second trial inside it: a person would guess.
// Grade 0: line logic with trials of depth 2 cannot finish the puzzle (or it has no solution).
struct HumanGrade {
    enum class Outcome {
        Solved, // every cell decided
        Stuck,  // line logic and trials up to the depth allowed stall with cells open
        NoSolution,
        TimedOut,
        Invalid, // malformed clues (see message)
    };

    static constexpr int kLineLogic = 1;
    static constexpr int kLongLineLogic = 2;
    static constexpr int kOneTrialRound = 3;
    static constexpr int kTwoTrialRounds = 4;
    static constexpr int kGuessing = 5;
    static constexpr int kHardest = kGuessing;
    // Line logic that needs more sweeps than this is the long kind: a person has to come back to the
    // same lines again and again, which takes longer on a larger board, as it should.
    static constexpr int kShortSweeps = 5;

    Outcome outcome = Outcome::Invalid;
    std::string message;
    int grade = 0;
    // Sweeps of line logic over the board that changed a cell (rows, then columns).
    int lineSweeps = 0;
    // Times line logic stalled and trials took it further, and the deepest trial needed (1 or 2).
    int trialRounds = 0;
    int trialDepth = 0;
    // Cells decided by line logic and by trials (the cell tried is decided by its contradiction).
    int lineCells = 0;
    int trialCells = 0;
    // Cells still open when the solver stalled.
    int openCells = 0;
    // Trials made (every assumption of one value in one cell, at any depth).
    long trials = 0;
    // The picture (0 for empty cells) when solved.
    Matrix solution;

    bool solved() const { return outcome == Outcome::Solved; }
    // "line logic", "long line logic", "1 trial round", "2 trial rounds", "guessing" or "unfair".
    const char* gradeName() const;
    // One line for reports: grade, sweeps, rounds, depth and cells by technique.
    std::string summary() const;
};

class HumanSolver {
public:
    explicit HumanSolver(PuzzleClues clues);

    // The deepest trial tried: 1 (assume one cell) or 2 (assume one cell, and inside it another).
    void setMaxTrialDepth(int depth) { _maxTrialDepth = depth; }
    // Zero or less means no limit.
    void setTimeout(double seconds) { _timeoutSeconds = seconds; }

    HumanGrade grade() const;

    static HumanGrade gradePicture(const Matrix& picture, double timeoutSeconds = 0.0);

private:
    PuzzleClues _clues;
    int _maxTrialDepth = 2;
    double _timeoutSeconds = 0.0;
};
