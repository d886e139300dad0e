// Tests of the line-logic solver: arrangement listing, the pass loop, its messages, and the agreement of
// the dynamic-programming method with the enumerating one.
#include "tools/GameSolver.h"

#include "model/GridDataSet.h"
#include "tools/LineSolver.h"

#include "tools/SolverMessageCapture.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace {

using Clue = std::vector<InfoData>;

const std::vector<GameSolver::Method> METHODS = {GameSolver::Method::Enumerate,
                                                 GameSolver::Method::LineDynamic};

TEST(GameSolverTest, MinimumSolutionPutsGapsOnlyBetweenEqualColours) {
    EXPECT_EQ(minimumSolution({{2, 5}, {1, 5}}), (std::vector<int>{5, 5, 1, 5}));
    EXPECT_EQ(minimumSolution({{2, 5}, {1, 3}, {1, 3}}), (std::vector<int>{5, 5, 3, 1, 3}));
    EXPECT_EQ(minimumSolution({InfoData::ZERO}), (std::vector<int>{1}));
    EXPECT_EQ(minimumSolution({}), (std::vector<int>{}));
}

TEST(GameSolverTest, PopFirstTakesTheFirstRunAndKeepsTheRest) {
    Clue clue{{2, 5}, {1, 3}, {4, 2}};
    InfoData first;
    popFirst(first, clue);
    EXPECT_EQ(first, (InfoData{2, 5}));
    EXPECT_EQ(clue, (Clue{{1, 3}, {4, 2}}));
}

TEST(GameSolverTest, AllSolutionsListsArrangementsInOrder) {
    struct Case {
        Clue clue;
        int length;
        MatrixRows expected;
    };
    const std::vector<Case> cases = {
        {{{2, 5}, {1, 5}}, 5, {{5, 5, 1, 5, 1}, {5, 5, 1, 1, 5}, {1, 5, 5, 1, 5}}},
        {{{2, 5}, {1, 3}}, 4, {{5, 5, 3, 1}, {5, 5, 1, 3}, {1, 5, 5, 3}}},
        {{{3, 4}}, 3, {{4, 4, 4}}},
        {{{3, 4}}, 2, {}},
        {{InfoData::ZERO}, 4, {{1, 1, 1, 1}}},
        {{InfoData::ZERO}, 1, {{1}}},
        {{}, 3, {{1, 1, 1}}},
        {{{1, 2}}, 3, {{2, 1, 1}, {1, 2, 1}, {1, 1, 2}}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(GameSolver::allSolutions(c.clue, c.length), Matrix(c.expected)) << c.length;
}

TEST(GameSolverTest, FilterSolutionsKeepsAgreeingCandidatesInOrder) {
    const Matrix all = GameSolver::allSolutions({{2, 5}, {1, 5}}, 5);
    EXPECT_EQ(GameSolver::filterSolutions(all, {0, 0, 0, 0, 0}), all);
    EXPECT_EQ(GameSolver::filterSolutions(all, {0, 5, 0, 0, 5}),
              Matrix(MatrixRows{{5, 5, 1, 1, 5}, {1, 5, 5, 1, 5}}));
    EXPECT_EQ(GameSolver::filterSolutions(all, {0, 0, 0, 3, 0}).rows, 0);
}

TEST(GameSolverTest, SublimedSolutionKeepsOnlyAgreedCells) {
    EXPECT_TRUE(sublimedSolution(Matrix()).empty());
    EXPECT_EQ(sublimedSolution(Matrix(MatrixRows{{5, 5, 1, 1, 5}, {1, 5, 5, 1, 5}})),
              (std::vector<int>{0, 5, 0, 1, 5}));
    EXPECT_EQ(sublimedSolution(Matrix(MatrixRows{{2, 3}})), (std::vector<int>{2, 3}));
}

struct SolveCase {
    const char* name;
    Matrix picture;
    Matrix expected;
    int iterations;
    std::vector<std::string> messages;
};

TEST(GameSolverTest, SolveGivesGridPassesAndMessagesWithEitherMethod) {
    const std::vector<SolveCase> cases = {
        {"one coloured cell",
         Matrix(MatrixRows{{7}}),
         Matrix(MatrixRows{{7}}),
         2,
         {"\nsolving finished with 2 itterations", "\ntime elapsed N miliseconds"}},
        {"all empty",
         Matrix(MatrixSize{2, 3}),
         Matrix(MatrixRows{{1, 1, 1}, {1, 1, 1}}),
         2,
         {"\nsolving finished with 2 itterations", "\ntime elapsed N miliseconds"}},
        {"checkerboard",
         Matrix(MatrixRows{{3, 0}, {0, 3}}),
         Matrix(MatrixSize{2, 2}),
         0,
         {"\nconventional searching failed", "\nfailed to solve 0 itterations",
          "\ntime elapsed N miliseconds"}},
        // The last row is only settled by the columns, later in the first pass.
        {"two colours",
         Matrix(MatrixRows{{2, 2, 3}, {0, 3, 3}, {2, 0, 3}}),
         Matrix(MatrixRows{{2, 2, 3}, {1, 3, 3}, {2, 1, 3}}),
         2,
         {"\nsolving finished with 2 itterations", "\ntime elapsed N miliseconds"}},
    };
    for (const SolveCase& c : cases) {
        for (GameSolver::Method method : METHODS) {
            MessageCapture capture;
            GameSolver solver(method);
            EXPECT_EQ(solver.solve(c.picture), c.expected) << c.name;
            EXPECT_EQ(solver.solverGrid, c.expected) << c.name;
            EXPECT_EQ(solver.iterations, c.iterations) << c.name;
            EXPECT_EQ(capture.withoutTimes(), c.messages) << c.name;
        }
    }
}

TEST(GameSolverTest, OnlyTheEnumeratingMethodKeepsCandidates) {
    MessageCapture capture;
    const Matrix picture(MatrixRows{{2, 0, 2}, {0, 0, 2}});
    GameSolver enumerating(GameSolver::Method::Enumerate);
    enumerating.solve(picture);
    ASSERT_EQ(enumerating.rowCandidates.size(), 2u);
    ASSERT_EQ(enumerating.columnCandidates.size(), 3u);
    EXPECT_EQ(enumerating.rowCandidates[0], GameSolver::allSolutions({{1, 2}, {1, 2}}, 3));
    EXPECT_EQ(enumerating.columnCandidates[1], GameSolver::allSolutions({InfoData::ZERO}, 2));
    GameSolver dynamic;
    dynamic.solve(picture);
    EXPECT_TRUE(dynamic.rowCandidates.empty());
    EXPECT_TRUE(dynamic.columnCandidates.empty());
}

TEST(GameSolverTest, ASecondSolveDoesNotReuseTheFirstPuzzlesArrangements) {
    MessageCapture capture;
    const Matrix first(MatrixRows{{2, 2}, {0, 2}});
    const Matrix second(MatrixRows{{0, 3}, {3, 3}});
    for (GameSolver::Method method : METHODS) {
        GameSolver solver(method);
        solver.solve(first);
        EXPECT_EQ(solver.solve(second), Matrix(MatrixRows{{1, 3}, {3, 3}}));
        EXPECT_EQ(solver.iterations, 2);
        if (method == GameSolver::Method::Enumerate) {
            ASSERT_EQ(solver.rowCandidates.size(), 2u);
            EXPECT_EQ(solver.rowCandidates[0], GameSolver::allSolutions({{1, 3}}, 2));
        }
    }
}

TEST(GameSolverTest, ContradictoryCluesLeaveLinesUnknown) {
    // Row wants a painted cell, the column wants none.
    for (GameSolver::Method method : METHODS) {
        MessageCapture capture;
        GameSolver solver(method);
        const Matrix grid = solver.solve({{{1, 2}}}, {{InfoData::ZERO}}, MatrixSize{1, 1});
        EXPECT_EQ(grid, Matrix(MatrixRows{{2}}));
        GameSolver clash(method);
        const Matrix open = clash.solve({{{2, 2}}}, {{InfoData::ZERO}, {InfoData::ZERO}}, MatrixSize{1, 2});
        EXPECT_EQ(open, Matrix(MatrixRows{{2, 2}}));
    }
}

TEST(GameSolverTest, MissingCluesAreNeverSolvedAndNeverCrash) {
    for (GameSolver::Method method : METHODS) {
        MessageCapture capture;
        GameSolver solver(method);
        // Two rows but one row clue, two columns but no column clue.
        const Matrix grid = solver.solve({{{2, 4}}}, {}, MatrixSize{2, 2});
        EXPECT_EQ(grid, Matrix(MatrixRows{{4, 4}, {0, 0}}));
        EXPECT_EQ(capture.withoutTimes().front(), "\nconventional searching failed");
    }
}

// A random picture of the given size with values 0 and 2 .. colours + 1.
Matrix randomPicture(std::mt19937& random, int rows, int columns, int colours, int emptyPercent) {
    Matrix picture(MatrixSize{rows, columns});
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            picture[r][c] = std::uniform_int_distribution<int>(0, 99)(random) < emptyPercent
                                ? 0
                                : std::uniform_int_distribution<int>(2, colours + 1)(random);
    return picture;
}

std::vector<Clue> cluesOf(const MatrixRows& lines) {
    std::vector<Clue> clues;
    GridDataSet set;
    for (const MatrixRow& line : lines) {
        set.setOriginalRow(line);
        clues.push_back(set.runs);
    }
    return clues;
}

// Spoils a clue in the ways the dynamic method hands back to listing: empty runs, runs of crosses,
// a stray ZERO.
void spoil(std::mt19937& random, Clue& clue) {
    switch (std::uniform_int_distribution<int>(0, 3)(random)) {
    case 0:
        clue.push_back(InfoData::ZERO);
        break;
    case 1:
        clue.insert(clue.begin(), InfoData{1, 1});
        break;
    case 2:
        clue.push_back(InfoData{0, 3});
        break;
    default:
        clue.insert(clue.begin(), InfoData{2, 1});
        break;
    }
}

TEST(GameSolverTest, DynamicMethodAgreesWithEnumerationOnRandomPuzzles) {
    std::mt19937 random(9001);
    int solved = 0;
    int unsolved = 0;
    for (int trial = 0; trial < 3000; ++trial) {
        const int rows = std::uniform_int_distribution<int>(1, 8)(random);
        const int columns = std::uniform_int_distribution<int>(1, 8)(random);
        const int colours = std::uniform_int_distribution<int>(1, 4)(random);
        const int empty = std::uniform_int_distribution<int>(10, 70)(random);
        const Matrix picture = randomPicture(random, rows, columns, colours, empty);
        std::vector<Clue> rowClues = cluesOf(picture.getAllRows());
        std::vector<Clue> columnClues = cluesOf(picture.getAllColumns());
        const int kind = trial % 10;
        if (kind == 7) {
            // Columns of another picture: usually clues without any solution.
            columnClues = cluesOf(randomPicture(random, rows, columns, colours, empty).getAllColumns());
        } else if (kind == 8) {
            spoil(random, rowClues[std::uniform_int_distribution<int>(0, rows - 1)(random)]);
            spoil(random, columnClues[std::uniform_int_distribution<int>(0, columns - 1)(random)]);
        }
        std::vector<Matrix> grids;
        std::vector<int> passes;
        std::vector<std::vector<std::string>> messages;
        for (GameSolver::Method method : METHODS) {
            MessageCapture capture;
            GameSolver solver(method);
            grids.push_back(solver.solve(rowClues, columnClues, MatrixSize{rows, columns}));
            passes.push_back(solver.iterations);
            messages.push_back(capture.withoutTimes());
        }
        ASSERT_EQ(grids[0], grids[1]) << "trial " << trial;
        ASSERT_EQ(passes[0], passes[1]) << "trial " << trial;
        ASSERT_EQ(messages[0], messages[1]) << "trial " << trial;
        const auto& cells = grids[0].cells();
        (std::find(cells.begin(), cells.end(), 0) == cells.end() ? solved : unsolved)++;
    }
    EXPECT_GT(solved, 300);
    EXPECT_GT(unsolved, 300);
}

TEST(GameSolverTest, LineSolverAgreesWithListedArrangementsOnRandomLines) {
    std::mt19937 random(4242);
    for (int trial = 0; trial < 20000; ++trial) {
        const int length = std::uniform_int_distribution<int>(0, 11)(random);
        const int colours = std::uniform_int_distribution<int>(1, 3)(random);
        Matrix line = randomPicture(random, 1, length, colours, 40);
        const Clue clue = cluesOf({line.getRow(0)}).front();
        // Known cells: some from the picture, some wrong, the rest unknown.
        std::vector<int> known(static_cast<std::size_t>(length), 0);
        for (int i = 0; i < length; ++i) {
            const int roll = std::uniform_int_distribution<int>(0, 9)(random);
            if (roll < 3)
                known[i] = line[0][i] == 0 ? 1 : line[0][i];
            else if (roll == 3)
                known[i] = std::uniform_int_distribution<int>(1, colours + 2)(random);
        }
        const Matrix fitting = GameSolver::filterSolutions(GameSolver::allSolutions(clue, length), known);
        ASSERT_EQ(GameSolver::consistentSolutions(clue, length, known), fitting) << "trial " << trial;

        std::vector<LineRun> runs;
        for (const InfoData& run : clue)
            if (run.count > 0)
                runs.push_back({run.count, run.value - 1});
        CellMask unknown = EMPTY_CELL_BIT;
        for (int v = 2; v <= colours + 1; ++v)
            unknown |= colourSlotBit(v - 1);
        std::vector<CellMask> masks;
        for (int v : known)
            masks.push_back(v == 0             ? unknown
                            : v == 1           ? EMPTY_CELL_BIT
                            : v <= colours + 1 ? colourSlotBit(v - 1)
                                               : 0);
        LineSolver solver;
        const bool fits = solver.solve(runs, masks) != LineStatus::Contradiction;
        ASSERT_EQ(fits, fitting.rows > 0) << "trial " << trial;
        if (!fits)
            continue;
        std::vector<int> agreed;
        for (CellMask m : masks)
            agreed.push_back((m & (m - 1)) != 0 ? 0 : m == EMPTY_CELL_BIT ? 1 : __builtin_ctzll(m) + 1);
        ASSERT_EQ(agreed, sublimedSolution(fitting)) << "trial " << trial;
    }
}

TEST(GameSolverTest, ConsistentSolutionsFallsBackToListingForOddClues) {
    const Clue odd{{2, 5}, InfoData::ZERO};
    EXPECT_EQ(GameSolver::consistentSolutions(odd, 4, {0, 5, 0, 0}),
              GameSolver::filterSolutions(GameSolver::allSolutions(odd, 4), {0, 5, 0, 0}));
    const Clue crosses{{1, 1}, {1, 4}};
    EXPECT_EQ(GameSolver::consistentSolutions(crosses, 3, {0, 0, 0}), GameSolver::allSolutions(crosses, 3));
}

TEST(GameSolverTest, MessagesGoToTheSinkWhole) {
    MessageCapture capture;
    SolverMessages::print("\n progress %d - %lu", 3, 10ul);
    ASSERT_EQ(capture.messages.size(), 1u);
    EXPECT_EQ(capture.messages[0], "\n progress 3 - 10");
}

} // namespace
