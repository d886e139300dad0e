// Lines and boards written as letters for the rules tests: _ empty, X crossed, R red (2), B blue (3),
// G green (4), Y yellow (5).
#pragma once

#include "model/Matrix.h"

#include <initializer_list>
#include <string>
#include <vector>

namespace rulestest {

inline int valueOf(char ch) {
    switch (ch) {
    case 'X':
        return 1;
    case 'R':
        return 2;
    case 'B':
        return 3;
    case 'G':
        return 4;
    case 'Y':
        return 5;
    default:
        return 0;
    }
}

inline std::vector<int> cells(const std::string& text) {
    std::vector<int> line;
    for (char ch : text)
        line.push_back(valueOf(ch));
    return line;
}

// Rows written from the top row down, as the board shows them; row 0 of the matrix is the last one.
inline Matrix board(std::initializer_list<const char*> rowsTopDown) {
    MatrixRows rows;
    for (const char* row : rowsTopDown)
        rows.insert(rows.begin(), cells(row));
    return Matrix(rows);
}

} // namespace rulestest
