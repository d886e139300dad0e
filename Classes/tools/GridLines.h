// A grid's rows and columns as numbered lines, and the queue of lines the learning searches solve.
#pragma once

#include <cstddef>
#include <vector>

// Row r is line r and column c is line rows + c; cells are numbered row by row.
struct GridLines {
    int rows;
    int columns;

    int lineOf(int cell, bool column) const { return column ? rows + cell % columns : cell / columns; }
    int cellOf(int line, int index) const {
        return line < rows ? line * columns + index : index * columns + (line - rows);
    }
    int indexIn(int line, int cell) const { return line < rows ? cell % columns : cell / columns; }
    int lengthOf(int line) const { return line < rows ? columns : rows; }
    int lines() const { return rows + columns; }
};

// The lines waiting to be solved, in the order they came, each at most once.
class LineQueue {
public:
    explicit LineQueue(int lines) : _queued(static_cast<size_t>(lines), 0) {}

    void push(int line) {
        if (!_queued[static_cast<size_t>(line)]) {
            _queued[static_cast<size_t>(line)] = 1;
            _lines.push_back(line);
        }
    }
    size_t size() const { return _lines.size(); }
    // The line at `at`, which may come again from now on.
    int take(size_t at) {
        const int line = _lines[at];
        _queued[static_cast<size_t>(line)] = 0;
        return line;
    }
    void clear() {
        for (int line : _lines) {
            _queued[static_cast<size_t>(line)] = 0;
        }
        _lines.clear();
    }

private:
    std::vector<int> _lines;
    std::vector<char> _queued;
};
