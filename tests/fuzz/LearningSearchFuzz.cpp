// Fuzz target: the learning search on a small black-and-white picture, from a starting state that agrees
// with it. Every picture it finds has the clues and is found once; a search that ends complete has found
// the picture itself.
#include "tools/ConflictSearch.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

std::vector<int> runsOf(const ConflictSearch::Cells& cells, int first, int step, int count) {
    std::vector<int> runs;
    int run = 0;
    for (int i = 0; i < count; ++i) {
        if (cells[static_cast<size_t>(first + i * step)]) {
            ++run;
        } else if (run) {
            runs.push_back(run);
            run = 0;
        }
    }
    if (run) {
        runs.push_back(run);
    }
    return runs;
}

void fail(const char* what, int rows, int columns) {
    std::fprintf(stderr, "%d x %d picture: %s\n", rows, columns, what);
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 4) {
        return 0;
    }
    const int rows = 1 + data[0] % 14;
    const int columns = 1 + data[1] % 14;
    const int wanted = 1 + data[2] % 40;
    const unsigned fixedShare = data[3] % 8;
    const size_t cells = static_cast<size_t>(rows) * static_cast<size_t>(columns);
    ConflictSearch::Cells picture(cells, 0);
    ConflictSearch::Cells start(cells, -1);
    for (size_t i = 0; i < cells; ++i) {
        const std::uint8_t byte = 4 + i < size ? data[4 + i] : 0;
        picture[i] = static_cast<signed char>(byte & 1);
        if (((byte >> 1) & 7) < fixedShare) {
            start[i] = picture[i];
        }
    }
    std::vector<std::vector<int>> rowRuns;
    std::vector<std::vector<int>> columnRuns;
    for (int r = 0; r < rows; ++r) {
        rowRuns.push_back(runsOf(picture, r * columns, 1, columns));
    }
    for (int c = 0; c < columns; ++c) {
        columnRuns.push_back(runsOf(picture, c, columns, rows));
    }
    ConflictSearch search(rows, columns, rowRuns, columnRuns);
    const ConflictSearch::Outcome outcome = search.run(start, {}, wanted, false, {});
    bool foundPicture = false;
    for (size_t i = 0; i < search.solutions().size(); ++i) {
        const ConflictSearch::Cells& found = search.solutions()[i];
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
            if (start[k] >= 0 && found[k] != start[k]) {
                fail("a found picture breaks the starting state", rows, columns);
            }
        }
        for (size_t j = 0; j < i; ++j) {
            if (search.solutions()[j] == found) {
                fail("a picture was found twice", rows, columns);
            }
        }
        foundPicture = foundPicture || found == picture;
    }
    if (outcome == ConflictSearch::Outcome::Complete && !foundPicture) {
        fail("the search ended complete without the picture", rows, columns);
    }
    if (outcome == ConflictSearch::Outcome::Enough && static_cast<int>(search.solutions().size()) != wanted) {
        fail("enough is not the number wanted", rows, columns);
    }
    return 0;
}
