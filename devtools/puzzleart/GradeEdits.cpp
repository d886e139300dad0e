// GradeEdits: searches over one-cell edits graded by the human-style solver; a picture it finishes
// is the only solution of its clues, so no separate proof is needed.
#include "GradeEdits.h"

#include "tools/PuzzleClues.h"

#include <algorithm>
#include <chrono>
#include <random>
#include <set>
#include <tuple>

namespace {

// Where a cell may take another value: each value of its four neighbours that differs from its own.
std::vector<GradeEdits::Edit> neighbourEdits(const PuzzleSource& source) {
    std::vector<GradeEdits::Edit> edits;
    const int height = static_cast<int>(source.rows.size());
    auto at = [&source](int r, int c) {
        return source.rows[static_cast<size_t>(r)].text[static_cast<size_t>(c)];
    };
    for (int r = 0; r < height; ++r) {
        const int width = static_cast<int>(source.rows[static_cast<size_t>(r)].text.size());
        for (int c = 0; c < width; ++c) {
            // A set, so a value shared by several neighbours gives one edit, and the edits of a
            // cell come in a fixed order.
            std::set<char> values;
            const int up = r - 1;
            const int down = r + 1;
            const int left = c - 1;
            const int right = c + 1;
            if (up >= 0)
                values.insert(at(up, c));
            if (down < height)
                values.insert(at(down, c));
            if (left >= 0)
                values.insert(at(r, left));
            if (right < width)
                values.insert(at(r, right));
            // A cell whose neighbours all match it is left with no values and yields no edit, so
            // changes happen only where two values meet.
            values.erase(at(r, c));
            for (char value : values) {
                // Rows and columns are stored counting from 1; applied() subtracts the 1 again.
                edits.push_back({r + 1, c + 1, at(r, c), value});
            }
        }
    }
    return edits;
}

// Lower is easier: the grade, then the trial rounds, then the sweeps.
std::tuple<int, int, int> effort(const HumanGrade& grade) {
    // An unsolved picture ranks one above the hardest grade, so any solved one counts as easier.
    return {grade.solved() ? grade.grade : HumanGrade::kHardest + 1, grade.trialRounds, grade.lineSweeps};
}

bool inRange(const HumanGrade& grade, int minGrade, int maxGrade) {
    return grade.solved() && grade.grade >= minGrade && grade.grade <= maxGrade;
}

// Trials of depth 1 only: a picture that needs deeper ones is a guess, which no edit should aim at.
HumanGrade quickGrade(const PuzzleSource& source) {
    HumanSolver solver(PuzzleClues::fromMatrix(source.toLevelParameters().data));
    solver.setMaxTrialDepth(1);
    solver.setTimeout(5.0);
    return solver.grade();
}

} // namespace

// Works on a copy, so the source stays as it was. Each edit must lie inside the picture; if two
// name the same cell, the later one wins.
PuzzleSource GradeEdits::applied(const PuzzleSource& source, const std::vector<Edit>& edits) {
    PuzzleSource out = source;
    for (const Edit& e : edits) {
        out.rows[static_cast<size_t>(e.pictureRow - 1)].text[static_cast<size_t>(e.column - 1)] = e.to;
    }
    return out;
}

// Picks one of two methods. A solved picture below minGrade goes to raise(); one that is too hard
// or unsolved is eased step by step, taking the best single edit each round. A picture already in
// range comes back without edits.
GradeEdits::Result GradeEdits::search(const PuzzleSource& source, int minGrade, int maxGrade, int maxEdits) {
    Result result;
    PuzzleSource current = source;
    result.before = HumanSolver::gradePicture(current.toLevelParameters().data, 10.0);
    result.after = result.before;
    const bool raising = result.before.solved() && result.before.grade < minGrade;
    if (raising) {
        return raise(source, minGrade, maxGrade, maxEdits, result);
    }
    while (!inRange(result.after, minGrade, maxGrade) && static_cast<int>(result.edits.size()) < maxEdits) {
        bool found = false;
        Edit best;
        HumanGrade bestGrade;
        for (const Edit& edit : neighbourEdits(current)) {
            const HumanGrade grade = quickGrade(applied(current, {edit}));
            // The first candidate has to beat the current picture and later ones the best so far.
            // The strict comparison keeps the first of equals and makes each round lower the
            // effort, so the loop cannot circle back.
            if (grade.solved() && effort(grade) < effort(found ? bestGrade : result.after)) {
                best = edit;
                bestGrade = grade;
                found = true;
            }
        }
        if (!found) {
            break;
        }
        current = applied(current, {best});
        result.edits.push_back(best);
        result.after = bestGrade;
    }
    // Tested again because the loop also ends when the edits run out or no single edit helps.
    result.reached = inRange(result.after, minGrade, maxGrade);
    return result;
}

// Tries random sets of edits, each applied to the original source rather than to an earlier try,
// and takes the first that lands in range, not the smallest.
GradeEdits::Result GradeEdits::raise(const PuzzleSource& source, int minGrade, int maxGrade, int maxEdits,
                                     Result& result) {
    const std::vector<Edit> candidates = neighbourEdits(source);
    // The fixed seed repeats the same draws on each run; how many are tried depends on the clock.
    std::mt19937 random(1);
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(kRaiseSeconds);
    while (!candidates.empty() && std::chrono::steady_clock::now() < deadline) {
        std::vector<Edit> edits;
        // With maxEdits 3 this gives 1 to 3 draws; maxEdits must be at least 1 for the remainder
        // to be defined.
        const int count = 1 + static_cast<int>(random() % static_cast<unsigned>(maxEdits));
        for (int i = 0; i < count; ++i) {
            const Edit& edit = candidates[random() % candidates.size()];
            const bool sameCell = std::any_of(edits.begin(), edits.end(), [&](const Edit& e) {
                return e.pictureRow == edit.pictureRow && e.column == edit.column;
            });
            // A second draw of the same cell is dropped, so a set can be smaller than count but
            // never empty.
            if (!sameCell) {
                edits.push_back(edit);
            }
        }
        const HumanGrade grade = quickGrade(applied(source, edits));
        if (inRange(grade, minGrade, maxGrade)) {
            result.edits = edits;
            result.after = grade;
            result.reached = true;
            return result;
        }
    }
    // When time runs out, after still equals before and no edits are listed.
    return result;
}
