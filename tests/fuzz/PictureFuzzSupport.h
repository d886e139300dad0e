// Shared pieces of the search fuzz targets: a small colour picture and starting masks that hold it, read
// from the fuzzer's bytes, and the checks every search's pictures must pass.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "tools/LineSolver.h"

namespace picturefuzz {

using Masks = std::vector<CellMask>;

inline std::vector<LineRun> runsOf(const Masks& cells, int first, int step, int count) {
    std::vector<LineRun> runs;
    int previous = 0;
    for (int i = 0; i < count; ++i) {
        const int value = __builtin_ctzll(cells[static_cast<size_t>(first + i * step)]);
        if (value != 0 && value == previous) {
            ++runs.back().count;
        } else if (value != 0) {
            runs.push_back({1, value});
        }
        previous = value;
    }
    return runs;
}

[[noreturn]] inline void fail(const char* what, int rows, int columns) {
    std::fprintf(stderr, "%d x %d picture: %s\n", rows, columns, what);
    std::abort();
}

// Up to 12 × 12 cells over empty and up to 4 colour slots; some cells start with one wrong value struck
// out. Empty when the bytes are too few.
struct PictureCase {
    int rows = 0;
    int columns = 0;
    int wanted = 0;
    int slots = 0;
    Masks picture;
    Masks start;
    std::vector<std::vector<LineRun>> rowRuns;
    std::vector<std::vector<LineRun>> columnRuns;
};

inline bool readCase(const uint8_t* data, size_t size, PictureCase& out) {
    if (size < 5) {
        return false;
    }
    out.rows = 1 + data[0] % 12;
    out.columns = 1 + data[1] % 12;
    out.wanted = 1 + data[2] % 40;
    const unsigned narrowShare = data[3] % 8;
    out.slots = 1 + data[4] % 4;
    const size_t cells = static_cast<size_t>(out.rows) * static_cast<size_t>(out.columns);
    const CellMask all = (CellMask(1) << (out.slots + 1)) - 1;
    out.picture.assign(cells, 1);
    out.start.assign(cells, all);
    for (size_t i = 0; i < cells; ++i) {
        const std::uint8_t byte = 5 + i < size ? data[5 + i] : 0;
        const int value = (byte & 7) % (out.slots + 1);
        out.picture[i] = CellMask(1) << value;
        if (((byte >> 3) & 7) < narrowShare) {
            out.start[i] &= ~(CellMask(1) << (((byte >> 6) + 1 + value) % (out.slots + 1)));
            out.start[i] |= out.picture[i];
        }
    }
    for (int r = 0; r < out.rows; ++r) {
        out.rowRuns.push_back(runsOf(out.picture, r * out.columns, 1, out.columns));
    }
    for (int c = 0; c < out.columns; ++c) {
        out.columnRuns.push_back(runsOf(out.picture, c, out.columns, out.rows));
    }
    return true;
}

// Every picture found has the clues, lies within the starting masks and is found once; a search that
// ended complete found the picture itself, one that found enough found the number wanted. Answers
// whether the picture itself was found.
inline bool checkFound(const PictureCase& p, const std::vector<Masks>& solutions, bool complete,
                       bool enough) {
    bool foundPicture = false;
    const size_t cells = p.picture.size();
    for (size_t i = 0; i < solutions.size(); ++i) {
        const Masks& found = solutions[i];
        for (int r = 0; r < p.rows; ++r) {
            if (runsOf(found, r * p.columns, 1, p.columns) != p.rowRuns[static_cast<size_t>(r)]) {
                fail("a found picture breaks a row clue", p.rows, p.columns);
            }
        }
        for (int c = 0; c < p.columns; ++c) {
            if (runsOf(found, c, p.columns, p.rows) != p.columnRuns[static_cast<size_t>(c)]) {
                fail("a found picture breaks a column clue", p.rows, p.columns);
            }
        }
        for (size_t k = 0; k < cells; ++k) {
            if ((found[k] & p.start[k]) != found[k] || __builtin_popcountll(found[k]) != 1) {
                fail("a found picture breaks the starting masks", p.rows, p.columns);
            }
        }
        for (size_t j = 0; j < i; ++j) {
            if (solutions[j] == found) {
                fail("a picture was found twice", p.rows, p.columns);
            }
        }
        foundPicture = foundPicture || found == p.picture;
    }
    if (complete && !foundPicture) {
        fail("the search ended complete without the picture", p.rows, p.columns);
    }
    if (enough && static_cast<int>(solutions.size()) != p.wanted) {
        fail("enough is not the number wanted", p.rows, p.columns);
    }
    return foundPicture;
}

} // namespace picturefuzz
