// Whether a painted picture makes a puzzle with exactly one solution, decided by the fast solver.
#include "tools/creator/UniquenessVerdict.h"

#include "tools/ColourDistance.h"
#include "tools/FastSolver.h"
#include "tools/HumanSolver.h"
#include "tools/PuzzleClues.h"

#include <algorithm>

UniquenessVerdict UniquenessVerdict::check(const Matrix& picture, double timeoutSeconds) {
    UniquenessVerdict verdict;
    const Matrix cells = picture.removeX();
    if (std::none_of(cells.cells().begin(), cells.cells().end(), [](int value) { return value >= 2; })) {
        verdict.kind = Kind::Empty;
        verdict.message = "Nothing is painted yet";
        return verdict;
    }
    FastSolver solver(PuzzleClues::fromMatrix(cells));
    solver.setTimeout(timeoutSeconds);
    const FastSolverResult result = solver.solve();
    switch (result.outcome) {
    case FastSolverResult::Outcome::Unique:
        verdict.kind = Kind::Unique;
        verdict.difficulty = difficultyRating(result.difficulty);
        verdict.message = std::string("Unique solution (") + difficultyName(result.difficulty) + ")";
        {
            HumanSolver human(PuzzleClues::fromMatrix(cells));
            human.setTimeout(timeoutSeconds);
            const HumanGrade grade = human.grade();
            verdict.message += grade.solved()
                                   ? ", grade " + std::to_string(grade.grade) + " (" + grade.gradeName() + ")"
                                   : std::string(", but a player would have to guess");
        }
        break;
    case FastSolverResult::Outcome::NoSolution:
        verdict.kind = Kind::None;
        verdict.message = "No solution";
        break;
    case FastSolverResult::Outcome::Multiple:
        verdict.kind = Kind::Several;
        for (int r = 0; r < result.solution.rows; ++r) {
            for (int c = 0; c < result.solution.columns; ++c) {
                if (result.solution[r][c] != result.secondSolution[r][c])
                    verdict.differingCells.push_back(GridIndex{r, c});
            }
        }
        verdict.message = "Several solutions: they differ in " +
                          std::to_string(verdict.differingCells.size()) +
                          (verdict.differingCells.size() == 1 ? " cell" : " cells");
        break;
    case FastSolverResult::Outcome::TimedOut:
        verdict.timedOut = true;
        verdict.kind = Kind::Undecided;
        verdict.message = "Undecided: the check ran out of time";
        break;
    case FastSolverResult::Outcome::Found:
    case FastSolverResult::Outcome::Invalid:
        verdict.kind = Kind::Undecided;
        verdict.message = "Undecided: " + (result.message.empty() ? result.solutionText() : result.message);
        break;
    }
    return verdict;
}

std::string UniquenessVerdict::colourWarning(const Matrix& picture, const ColorMap& colours) {
    std::vector<PaletteColour> palette;
    for (const auto& [key, colour] : colours) {
        const bool painted = key >= 2 && std::find(picture.cells().begin(), picture.cells().end(), key) !=
                                             picture.cells().end();
        if (painted) {
            palette.push_back({key, {colour.r, colour.g, colour.b}});
        }
    }
    const std::vector<ColourConfusion> confusions = paletteConfusions(palette);
    if (confusions.empty()) {
        return "";
    }
    const ColourConfusion* closest = &confusions.front();
    for (const ColourConfusion& c : confusions) {
        if (c.distance < closest->distance) {
            closest = &c;
        }
    }
    return "Colours too alike: " + closest->describe();
}
