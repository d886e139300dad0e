// Fuzz target: the colour learning search on a small colour picture, from starting masks that hold it.
// Every picture it finds has the clues, lies within the starting masks and is found once; a search that
// ends complete has found the picture itself.
#include "tools/ColourConflictSearch.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using Masks = ColourConflictSearch::Masks;

std::vector<LineRun> runsOf(const Masks& cells, int first, int step, int count) {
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

void fail(const char* what, int rows, int columns) {
    std::fprintf(stderr, "%d x %d picture: %s\n", rows, columns, what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 5) {
        return 0;
    }
    const int rows = 1 + data[0] % 12;
    const int columns = 1 + data[1] % 12;
    const int wanted = 1 + data[2] % 40;
    const unsigned narrowShare = data[3] % 8;
    const int slots = 1 + data[4] % 4;
    const size_t cells = static_cast<size_t>(rows) * static_cast<size_t>(columns);
    const CellMask all = (CellMask(1) << (slots + 1)) - 1;
    Masks picture(cells, 1);
    Masks start(cells, all);
    for (size_t i = 0; i < cells; ++i) {
        const std::uint8_t byte = 5 + i < size ? data[5 + i] : 0;
        const int value = (byte & 7) % (slots + 1);
        picture[i] = CellMask(1) << value;
        if (((byte >> 3) & 7) < narrowShare) {
            start[i] &= ~(CellMask(1) << (((byte >> 6) + 1 + value) % (slots + 1)));
            start[i] |= picture[i];
        }
    }
    std::vector<std::vector<LineRun>> rowRuns;
    std::vector<std::vector<LineRun>> columnRuns;
    for (int r = 0; r < rows; ++r) {
        rowRuns.push_back(runsOf(picture, r * columns, 1, columns));
    }
    for (int c = 0; c < columns; ++c) {
        columnRuns.push_back(runsOf(picture, c, columns, rows));
    }
    ColourConflictSearch search(rows, columns, slots, rowRuns, columnRuns);
    const ColourConflictSearch::Outcome outcome = search.run(start, {}, wanted, false, {});
    bool foundPicture = false;
    for (size_t i = 0; i < search.solutions().size(); ++i) {
        const Masks& found = search.solutions()[i];
        for (int r = 0; r < rows; ++r) {
            if (runsOf(found, r * columns, 1, columns) != rowRuns[static_cast<size_t>(r)]) {
                fail("a found picture breaks a row clue", rows, columns);
            }
        }
        for (int c = 0; c < columns; ++c) {
            if (runsOf(found, c, columns, rows) != columnRuns[static_cast<size_t>(c)]) {
                fail("a found picture breaks a column clue", rows, columns);
            }
        }
        for (size_t k = 0; k < cells; ++k) {
            if ((found[k] & start[k]) != found[k] || __builtin_popcountll(found[k]) != 1) {
                fail("a found picture breaks the starting masks", rows, columns);
            }
        }
        for (size_t j = 0; j < i; ++j) {
            if (search.solutions()[j] == found) {
                fail("a picture was found twice", rows, columns);
            }
        }
        foundPicture = foundPicture || found == picture;
    }
    if (outcome == ColourConflictSearch::Outcome::Complete && !foundPicture) {
        fail("the search ended complete without the picture", rows, columns);
    }
    if (outcome == ColourConflictSearch::Outcome::Enough &&
        static_cast<int>(search.solutions().size()) != wanted) {
        fail("enough is not the number wanted", rows, columns);
    }
    return 0;
}
