// Small colour pictures for the solver tests: clues from a picture, every arrangement of a line and every
// picture with given clues, counted plainly.
#pragma once

#include <gtest/gtest.h>

#include <random>
#include <set>
#include <string>
#include <vector>

#include "tools/LineSolver.h"

namespace smallpictures {

using Masks = std::vector<CellMask>;
using Runs = std::vector<LineRun>;

struct Puzzle {
    int rows;
    int columns;
    int slots;
    std::vector<Runs> rowRuns;
    std::vector<Runs> columnRuns;
};

// A line of values (0 empty, s a slot) as its runs.
inline Runs runsOf(const std::vector<int>& line) {
    Runs runs;
    for (size_t i = 0; i < line.size(); ++i) {
        if (line[i] == 0) {
            continue;
        }
        if (i > 0 && line[i - 1] == line[i]) {
            ++runs.back().count;
        } else {
            runs.push_back({1, line[i]});
        }
    }
    return runs;
}

// A picture (one value per cell) and its clues.
inline Puzzle puzzleOf(const std::vector<int>& picture, int rows, int columns, int slots) {
    Puzzle puzzle{rows, columns, slots, {}, {}};
    for (int r = 0; r < rows; ++r) {
        std::vector<int> line(picture.begin() + r * columns, picture.begin() + (r + 1) * columns);
        puzzle.rowRuns.push_back(runsOf(line));
    }
    for (int c = 0; c < columns; ++c) {
        std::vector<int> line;
        for (int r = 0; r < rows; ++r) {
            line.push_back(picture[static_cast<size_t>(r * columns + c)]);
        }
        puzzle.columnRuns.push_back(runsOf(line));
    }
    return puzzle;
}

// Every line of `length` cells over values 0 to `slots` whose runs are `runs`.
inline std::vector<std::vector<int>> everyLine(const Runs& runs, int length, int slots) {
    std::vector<std::vector<int>> lines;
    std::vector<int> line(static_cast<size_t>(length), 0);
    const auto fill = [&](auto&& self, int at) -> void {
        if (at == length) {
            if (runsOf(line) == runs) {
                lines.push_back(line);
            }
            return;
        }
        for (int value = 0; value <= slots; ++value) {
            line[static_cast<size_t>(at)] = value;
            self(self, at + 1);
        }
    };
    fill(fill, 0);
    return lines;
}

inline CellMask maskOf(int value) {
    return CellMask(1) << value;
}

// Every picture with the clues: rows from all their arrangements, each column checked for a fit as
// the rows fill.
inline std::set<Masks> everyPicture(const Puzzle& p) {
    std::vector<std::vector<std::vector<int>>> rowChoices;
    for (const Runs& runs : p.rowRuns) {
        rowChoices.push_back(everyLine(runs, p.columns, p.slots));
    }
    const CellMask all = (CellMask(1) << (p.slots + 1)) - 1;
    Masks grid(static_cast<size_t>(p.rows * p.columns), all);
    std::set<Masks> found;
    LineSolver solver;
    std::vector<CellMask> column(static_cast<size_t>(p.rows));
    const auto fill = [&](auto&& self, int row) -> void {
        if (row == p.rows) {
            found.insert(grid);
            return;
        }
        for (const std::vector<int>& choice : rowChoices[static_cast<size_t>(row)]) {
            bool fits = true;
            for (int c = 0; c < p.columns; ++c) {
                grid[static_cast<size_t>(row * p.columns + c)] = maskOf(choice[static_cast<size_t>(c)]);
            }
            for (int c = 0; c < p.columns && fits; ++c) {
                for (int r = 0; r < p.rows; ++r) {
                    column[static_cast<size_t>(r)] = grid[static_cast<size_t>(r * p.columns + c)];
                }
                fits = solver.fits(p.columnRuns[static_cast<size_t>(c)], column);
            }
            if (fits) {
                self(self, row + 1);
            }
        }
        for (int c = 0; c < p.columns; ++c) {
            grid[static_cast<size_t>(row * p.columns + c)] = all;
        }
    };
    fill(fill, 0);
    return found;
}

inline std::vector<int> randomPicture(std::mt19937& random, int cells, int slots, unsigned emptyPercent) {
    std::vector<int> picture(static_cast<size_t>(cells));
    for (int& value : picture) {
        value =
            random() % 100 < emptyPercent ? 0 : 1 + static_cast<int>(random() % static_cast<unsigned>(slots));
    }
    return picture;
}

inline Masks open(const Puzzle& p) {
    return Masks(static_cast<size_t>(p.rows * p.columns), (CellMask(1) << (p.slots + 1)) - 1);
}

// Random small boards of each shape for a search that finds every picture: asking for more pictures than
// there are finds each exactly once and then proves there are no more; clues of one picture's rows and
// another's columns often have none. `search(puzzle, pictures)` fills in the pictures found from the open
// grid and answers whether it ended complete.
struct BoardCase {
    int rows;
    int columns;
    int slots;
    unsigned emptyPercent;
    int rounds;
};

template <class Search>
void expectEveryPictureFound(const std::vector<BoardCase>& cases, unsigned seed, Search search) {
    std::mt19937 random(seed);
    int several = 0;
    int none = 0;
    for (const BoardCase& board : cases) {
        for (int round = 0; round < board.rounds; ++round) {
            const int cells = board.rows * board.columns;
            Puzzle puzzle = puzzleOf(randomPicture(random, cells, board.slots, board.emptyPercent),
                                     board.rows, board.columns, board.slots);
            if (round % 4 == 3) {
                puzzle.columnRuns = puzzleOf(randomPicture(random, cells, board.slots, board.emptyPercent),
                                             board.rows, board.columns, board.slots)
                                        .columnRuns;
            }
            const std::set<Masks> expected = everyPicture(puzzle);
            std::vector<Masks> found;
            const bool complete = search(puzzle, found);
            const std::string where = std::to_string(board.rows) + " x " + std::to_string(board.columns) +
                                      " with " + std::to_string(board.slots) + " slots, round " +
                                      std::to_string(round);
            ASSERT_TRUE(complete) << where;
            const std::set<Masks> got(found.begin(), found.end());
            ASSERT_EQ(got.size(), found.size()) << where << ": a picture came twice";
            ASSERT_EQ(got, expected) << where;
            several += expected.size() > 1;
            none += expected.empty();
        }
    }
    EXPECT_GT(several, 40);
    EXPECT_GT(none, 10);
}

// Every picture found has the puzzle's clues.
inline void expectCluesHeld(const Puzzle& puzzle, const std::vector<Masks>& found, const std::string& where) {
    for (const Masks& picture : found) {
        std::vector<int> values;
        for (CellMask mask : picture) {
            values.push_back(__builtin_ctzll(mask));
        }
        const Puzzle again = puzzleOf(values, puzzle.rows, puzzle.columns, puzzle.slots);
        EXPECT_EQ(again.rowRuns, puzzle.rowRuns) << where;
        EXPECT_EQ(again.columnRuns, puzzle.columnRuns) << where;
    }
}

} // namespace smallpictures
