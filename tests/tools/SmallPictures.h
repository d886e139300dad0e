// Small colour pictures for the solver tests: clues from a picture, every arrangement of a line and every
// picture with given clues, counted plainly.
#pragma once

#include <random>
#include <set>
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

} // namespace smallpictures
