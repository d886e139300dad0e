// Tests of the fast complete solver against a brute-force enumeration of tiny grids.
#include "tools/FastSolver.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "model/InfoDataUtility.h"
#include "support/SkipOutsideCi.h"
#include "tools/GameSolver.h"
#include "tools/PuzzleMeasurements.h"
#include "tools/import/PackReader.h"

namespace {

using Outcome = FastSolverResult::Outcome;

// Every line of the given length over {0} ∪ colours whose runs are the clue.
std::vector<MatrixRow> linesMatching(const LineClue& clue, int length, const std::vector<int>& colours) {
    std::vector<MatrixRow> found;
    MatrixRow line(length, 0);
    const int base = static_cast<int>(colours.size()) + 1;
    long total = 1;
    for (int i = 0; i < length; ++i) {
        total *= base;
    }
    for (long code = 0; code < total; ++code) {
        long rest = code;
        for (int i = 0; i < length; ++i) {
            const int digit = static_cast<int>(rest % base);
            rest /= base;
            line[i] = digit == 0 ? 0 : colours[digit - 1];
        }
        if (realRuns(InfoDataUtility::rowDataToInfoVector(line)) == realRuns(clue)) {
            found.push_back(line);
        }
    }
    return found;
}

// Up to `limit` pictures with these clues, by trying every combination of fitting rows.
std::vector<Matrix> bruteForce(const PuzzleClues& clues, size_t limit) {
    std::vector<int> colours = clues.colours();
    std::vector<std::vector<MatrixRow>> candidates;
    for (const LineClue& clue : clues.rowClues) {
        candidates.push_back(linesMatching(clue, clues.columns, colours));
    }
    std::vector<Matrix> found;
    Matrix picture(MatrixSize{clues.rows, clues.columns});
    std::function<void(int)> place = [&](int r) {
        if (found.size() >= limit) {
            return;
        }
        if (r == clues.rows) {
            if (clues.matches(picture)) {
                found.push_back(picture);
            }
            return;
        }
        for (const MatrixRow& line : candidates[r]) {
            picture.setRow(line, r);
            place(r + 1);
        }
    };
    place(0);
    return found;
}

Matrix randomPicture(std::mt19937& random, int rows, int columns, int colourCount, int emptyPercent) {
    Matrix picture(MatrixSize{rows, columns});
    std::uniform_int_distribution<int> percent(0, 99);
    std::uniform_int_distribution<int> colour(0, colourCount - 1);
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < columns; ++c) {
            picture[r][c] = percent(random) < emptyPercent ? 0 : 2 + 3 * colour(random);
        }
    }
    return picture;
}

// Checks one answer against the enumeration: the count, and that every picture given is a real,
// distinct solution.
void expectAgreesWithBruteForce(const PuzzleClues& clues, const std::string& label) {
    const std::vector<Matrix> expected = bruteForce(clues, 2);
    const FastSolverResult result = FastSolver(clues).solve();
    ASSERT_EQ(result.solutionCount(), static_cast<int>(expected.size())) << label;
    if (expected.size() == 1) {
        EXPECT_EQ(result.solution, expected[0]) << label;
    }
    if (expected.size() == 2) {
        EXPECT_TRUE(clues.matches(result.solution)) << label;
        EXPECT_TRUE(clues.matches(result.secondSolution)) << label;
        EXPECT_NE(result.solution, result.secondSolution) << label;
    }
    EXPECT_EQ(result.lineSolvable, result.outcome == Outcome::Unique &&
                                       result.difficulty == SolveDifficulty::LineLogic &&
                                       result.guesses == 0 && result.probes == 0)
        << label;
}

TEST(FastSolverTest, AgreesWithBruteForceOnRandomPictures) {
    std::mt19937 random(20261223);
    std::uniform_int_distribution<int> side(1, 5);
    std::uniform_int_distribution<int> colourCount(1, 3);
    std::uniform_int_distribution<int> empty(10, 70);
    int counts[3] = {0, 0, 0};
    for (int round = 0; round < 1500; ++round) {
        const Matrix picture =
            randomPicture(random, side(random), side(random), colourCount(random), empty(random));
        const PuzzleClues clues = PuzzleClues::fromMatrix(picture);
        expectAgreesWithBruteForce(clues, "round " + std::to_string(round));
        ++counts[std::min(FastSolver(clues).solve().solutionCount(), 2)];
    }
    EXPECT_GT(counts[1], 100);
    EXPECT_GT(counts[2], 100);
}

TEST(FastSolverTest, AgreesWithBruteForceOnDisturbedClues) {
    std::mt19937 random(7);
    std::uniform_int_distribution<int> side(2, 5);
    int none = 0;
    for (int round = 0; round < 800; ++round) {
        const Matrix picture = randomPicture(random, side(random), side(random), 2, 40);
        PuzzleClues clues = PuzzleClues::fromMatrix(picture);
        // Move one cell of one row clue to another row clue of the same colour, keeping the colour
        // totals balanced, so that line logic alone has to find any contradiction.
        std::uniform_int_distribution<int> row(0, clues.rows - 1);
        LineClue& from = clues.rowClues[row(random)];
        LineClue& to = clues.rowClues[row(random)];
        from = realRuns(from);
        to = realRuns(to);
        if (!from.empty() && !to.empty() && &from != &to && from[0].value == to[0].value) {
            from[0].count -= 1;
            to[0].count += 1;
            if (from[0].count == 0) {
                from.erase(from.begin());
            }
        }
        if (!clues.problem().empty()) {
            continue;
        }
        expectAgreesWithBruteForce(clues, "round " + std::to_string(round));
        none += FastSolver(clues).solve().solutionCount() == 0;
    }
    EXPECT_GT(none, 50);
}

// The exhaustive measurement writes 1 for the empty cells of the pictures it finds.
Matrix withoutCrosses(const Matrix& picture) {
    return picture.removeX();
}

void expectAgreesWithMeasurement(const LevelParameters& puzzle, const std::string& label) {
    PuzzleMeasurements measurement(puzzle);
    measurement.solve();
    const FastSolverResult result = FastSolver(PuzzleClues::fromMatrix(puzzle.data)).solve();
    ASSERT_EQ(result.solutionCount(), static_cast<int>(std::min<size_t>(measurement.solutions.size(), 2)))
        << label;
    if (measurement.solutions.size() == 1) {
        EXPECT_EQ(result.solution, withoutCrosses(measurement.solutions[0])) << label;
    }
}

TEST(FastSolverTest, AgreesWithTheExhaustiveMeasurement) {
    SolverMessages::setSink([](const std::string&) {});
    std::mt19937 random(424242);
    std::uniform_int_distribution<int> side(1, 6);
    std::uniform_int_distribution<int> colourCount(1, 3);
    std::uniform_int_distribution<int> empty(20, 60);
    for (int round = 0; round < 300; ++round) {
        LevelParameters puzzle;
        puzzle.data = randomPicture(random, side(random), side(random), colourCount(random), empty(random));
        expectAgreesWithMeasurement(puzzle, "round " + std::to_string(round));
    }
    SolverMessages::setSink({});
}

TEST(FastSolverTest, AgreesWithTheExhaustiveMeasurementOnShippedPuzzles) {
    const std::string path = std::string(TAVLIN_BINARY_DIR) + "/Resources";
    std::vector<PuzzlePack> packs;
    std::string error;
    if (!PackReader::readPacks(path, packs, error)) {
        TAVLIN_SKIP_OUTSIDE_CI("no shipped packs in this build: " << error);
    }
    SolverMessages::setSink([](const std::string&) {});
    for (const PuzzlePack& pack : packs) {
        for (const LevelParameters& puzzle : pack.puzzles) {
            if (puzzle.getRows() * puzzle.getColumns() <= 15 * 15) {
                expectAgreesWithMeasurement(puzzle, puzzle.name);
            }
        }
    }
    SolverMessages::setSink({});
}

TEST(FastSolverTest, LargerPicturesComeBackSolvedAndProven) {
    std::mt19937 random(99);
    for (int round = 0; round < 40; ++round) {
        const Matrix picture = randomPicture(random, 15, 20, 1 + round % 4, 45);
        const PuzzleClues clues = PuzzleClues::fromMatrix(picture);
        const FastSolverResult result = FastSolver(clues).solve();
        ASSERT_TRUE(result.outcome == Outcome::Unique || result.outcome == Outcome::Multiple) << round;
        EXPECT_TRUE(clues.matches(result.solution)) << round;
        if (result.outcome == Outcome::Unique) {
            EXPECT_EQ(result.solution, picture) << round;
        } else {
            EXPECT_TRUE(clues.matches(result.secondSolution)) << round;
            EXPECT_NE(result.solution, result.secondSolution) << round;
        }
    }
}

TEST(FastSolverTest, ReportsHowHardThePuzzleWas) {
    // A filled square needs nothing but line logic.
    const FastSolverResult square =
        FastSolver(PuzzleClues::fromMatrix(Matrix(MatrixRows{{2, 2}, {2, 2}}))).solve();
    EXPECT_EQ(square.outcome, Outcome::Unique);
    EXPECT_TRUE(square.lineSolvable);
    EXPECT_EQ(square.difficulty, SolveDifficulty::LineLogic);
    EXPECT_STREQ(difficultyName(square.difficulty), "line logic");

    // A diagonal has two pictures; no logic tells them apart, so the answer comes from a guess.
    const FastSolverResult diagonal =
        FastSolver(PuzzleClues::fromMatrix(Matrix(MatrixRows{{2, 0}, {0, 2}}))).solve();
    EXPECT_EQ(diagonal.outcome, Outcome::Multiple);
    EXPECT_EQ(diagonal.solutionText(), "2+");
    EXPECT_FALSE(diagonal.lineSolvable);
    EXPECT_EQ(diagonal.difficulty, SolveDifficulty::Search);
    EXPECT_GE(diagonal.guesses, 1);

    // Two colours on the diagonal pin it down even though the shape alone would not.
    const FastSolverResult coloured =
        FastSolver(PuzzleClues::fromMatrix(Matrix(MatrixRows{{2, 0}, {0, 3}}))).solve();
    EXPECT_EQ(coloured.outcome, Outcome::Unique);
    EXPECT_TRUE(coloured.lineSolvable);
}

TEST(FastSolverTest, FindsAPuzzleThatNeedsProbingButNoGuess) {
    std::mt19937 random(3);
    bool seen = false;
    for (int round = 0; round < 400 && !seen; ++round) {
        const Matrix picture = randomPicture(random, 8, 8, 1, 50);
        const FastSolverResult result = FastSolver(PuzzleClues::fromMatrix(picture)).solve();
        if (result.difficulty == SolveDifficulty::Probing) {
            seen = true;
            EXPECT_EQ(result.guesses, 0);
            EXPECT_GT(result.probes, 0);
            EXPECT_FALSE(result.lineSolvable);
            EXPECT_NE(result.outcome, Outcome::TimedOut);
        }
    }
    EXPECT_TRUE(seen);
}

// A picture from rows of '0' and '1' (painted 2), top row first.
Matrix pictureOf(const std::vector<std::string>& rowsFromTop) {
    MatrixRows rows;
    for (auto row = rowsFromTop.rbegin(); row != rowsFromTop.rend(); ++row) {
        MatrixRow cells;
        for (char c : *row) {
            cells.push_back(c == '1' ? 2 : 0);
        }
        rows.push_back(cells);
    }
    return Matrix(rows);
}

TEST(FastSolverTest, EachStepOfTheSearchGivesAnExactVerdict) {
    struct Case {
        const char* label;
        std::vector<std::string> picture;
        bool firstOnly;
        Outcome outcome;
        SolveDifficulty difficulty;
    };
    const std::vector<std::string> square{"11", "11"};
    const std::vector<std::string> diagonal{"10", "01"};
    // Line logic stalls; probing every cell with both values decides the rest without a guess.
    const std::vector<std::string> probed{"00011011", "00001001", "11101000", "10010101",
                                          "01010111", "11100101", "00101100", "10101010"};
    // Two pictures turn up while probing: trials that decide every cell are solutions.
    const std::vector<std::string> twoWhileProbing{
        "010110001101", "010001100000", "001010100101", "101010100010", "110100110100", "010111010011",
        "100000011010", "101000001001", "011101110010", "000111110001", "110010000111", "010010001011"};
    const std::vector<Case> cases{
        {"line logic alone", square, false, Outcome::Unique, SolveDifficulty::LineLogic},
        {"line logic proves it even when one solution is enough", square, true, Outcome::Unique,
         SolveDifficulty::LineLogic},
        {"probing, no guess", probed, false, Outcome::Unique, SolveDifficulty::Probing},
        {"a guess finds both pictures", diagonal, false, Outcome::Multiple, SolveDifficulty::Search},
        {"the first picture is enough", diagonal, true, Outcome::Found, SolveDifficulty::Search},
        {"both pictures while probing, no guess", twoWhileProbing, false, Outcome::Multiple,
         SolveDifficulty::Probing},
    };
    for (const Case& test : cases) {
        const Matrix picture = pictureOf(test.picture);
        const PuzzleClues clues = PuzzleClues::fromMatrix(picture);
        FastSolver solver(clues);
        solver.setFirstOnly(test.firstOnly);
        const FastSolverResult result = solver.solve();
        ASSERT_EQ(result.outcome, test.outcome) << test.label;
        EXPECT_EQ(result.difficulty, test.difficulty) << test.label;
        EXPECT_TRUE(clues.matches(result.solution)) << test.label;
        if (test.outcome == Outcome::Unique) {
            EXPECT_EQ(result.solution, picture) << test.label;
        }
        if (test.outcome == Outcome::Multiple) {
            EXPECT_TRUE(clues.matches(result.secondSolution)) << test.label;
            EXPECT_NE(result.solution, result.secondSolution) << test.label;
        } else {
            EXPECT_EQ(result.secondSolution.rows, 0) << test.label;
        }
        EXPECT_EQ(result.solutionText(), test.outcome == Outcome::Found      ? "1+"
                                         : test.outcome == Outcome::Multiple ? "2+"
                                                                             : "1")
            << test.label;
    }
}

TEST(FastSolverTest, TournamentPuzzlesWithManySolutionsEndWithTwoOrOne) {
    // Random 25 x 25 pictures as in the tournament, most with several solutions: every verdict is
    // exact, and stopping at the first solution gives a picture with the clues.
    std::mt19937 random(2011);
    for (int round = 0; round < 6; ++round) {
        const Matrix picture = randomPicture(random, 25, 25, 1, 50);
        const PuzzleClues clues = PuzzleClues::fromMatrix(picture);
        const FastSolverResult every = FastSolver(clues).solve();
        ASSERT_TRUE(every.outcome == Outcome::Unique || every.outcome == Outcome::Multiple) << round;
        EXPECT_TRUE(clues.matches(every.solution)) << round;
        if (every.outcome == Outcome::Unique) {
            EXPECT_EQ(every.solution, picture) << round;
        } else {
            EXPECT_TRUE(clues.matches(every.secondSolution)) << round;
            EXPECT_NE(every.solution, every.secondSolution) << round;
        }
        FastSolver first(clues);
        first.setFirstOnly(true);
        const FastSolverResult one = first.solve();
        ASSERT_TRUE(one.outcome == Outcome::Found || one.outcome == Outcome::Unique) << round;
        EXPECT_TRUE(clues.matches(one.solution)) << round;
    }
}

TEST(FastSolverTest, MalformedCluesAreInvalidNotUnsolvable) {
    struct Case {
        const char* label;
        PuzzleClues clues;
    };
    PuzzleClues missingLine{2, 2, {{}}, {{}, {}}};
    PuzzleClues crossValue{1, 1, {{{1, 1}}}, {{{1, 1}}}};
    PuzzleClues noCells{0, 0, {}, {}};
    PuzzleClues manyColours{1, 64, {{}}, {}};
    for (int c = 0; c < 64; ++c) {
        manyColours.rowClues[0].push_back({1, 2 + c});
        manyColours.columnClues.push_back({{1, 2 + c}});
    }
    for (const Case& test : {Case{"missing line", missingLine}, Case{"cross value", crossValue},
                             Case{"no cells", noCells}, Case{"many colours", manyColours}}) {
        const FastSolverResult result = FastSolver(test.clues).solve();
        EXPECT_EQ(result.outcome, Outcome::Invalid) << test.label;
        EXPECT_FALSE(result.message.empty()) << test.label;
        EXPECT_EQ(result.solutionCount(), -1) << test.label;
    }
}

TEST(FastSolverTest, RunsLongerThanTheirLineHaveNoSolution) {
    struct Case {
        const char* label;
        PuzzleClues clues;
        const char* message;
    };
    // Well formed, but a row needs more cells than it has.
    for (const Case& test : {Case{"run longer than the line",
                                  {1, 2, {{{3, 2}}}, {{{1, 2}}, {{1, 2}}}},
                                  "needs 3 cells but has 2"},
                             Case{"same colour needs a gap",
                                  {3, 3, {{{2, 2}, {1, 2}}, {}, {}}, {{}, {}, {}}},
                                  "needs 4 cells but has 3"}}) {
        const FastSolverResult result = FastSolver(test.clues).solve();
        EXPECT_EQ(result.outcome, Outcome::NoSolution) << test.label;
        EXPECT_NE(result.message.find(test.message), std::string::npos)
            << test.label << ": " << result.message;
    }
}

TEST(FastSolverTest, UnbalancedColoursHaveNoSolution) {
    PuzzleClues clues{1, 2, {{{1, 2}, {1, 3}}}, {{{1, 2}}, {{1, 2}}}};
    const FastSolverResult result = FastSolver(clues).solve();
    EXPECT_EQ(result.outcome, Outcome::NoSolution);
    EXPECT_EQ(result.solutionText(), "0");
}

TEST(FastSolverTest, TimeLimitIsReportedAsSuchNeverAsSolved) {
    std::mt19937 random(11);
    const PuzzleClues clues = PuzzleClues::fromMatrix(randomPicture(random, 120, 120, 1, 50));
    FastSolver solver(clues);
    solver.setTimeout(1e-6);
    const FastSolverResult result = solver.solve();
    EXPECT_EQ(result.outcome, Outcome::TimedOut);
    EXPECT_EQ(result.solutionText(), "timeout");
    EXPECT_EQ(result.solution.rows, 0);
}

} // namespace
