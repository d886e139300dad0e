// Black-and-white line solving on two machine words: which cells may be empty, which may be painted.
#pragma once

#include <cstdint>
#include <vector>

// One black-and-white line of up to MAX_LENGTH cells with its runs (painted runs, an empty cell at
// least between two of them). Bit i of a state word stands for cell i: `canEmpty` holds the cells that
// may still be empty, `canFill` those that may still be painted. Every operation costs a few word
// operations per run.
class BinaryLine {
public:
    static constexpr int MAX_LENGTH = 62;

    // Run lengths must be at least 1 and the length at most MAX_LENGTH.
    BinaryLine(std::vector<int> runs, int length);

    int length() const { return _length; }
    std::uint64_t allCells() const { return _all; }

    // Whether some arrangement of the runs fits the states.
    bool fits(std::uint64_t canEmpty, std::uint64_t canFill) const;

    // Narrows the states to what the fitting arrangements give each cell; false when none fits (the
    // states are then left as they were).
    bool solve(std::uint64_t& canEmpty, std::uint64_t& canFill) const;

private:
    // Positions p from 0 to length: the prefix of p cells holds the first j runs and is empty or ends
    // with an empty cell, for j from 0 to the number of runs; `ends` holds, per run, the positions just
    // after where it may end. Returns the positions where the whole line fits (bit `length` or none).
    std::uint64_t forward(const std::vector<int>& runs, std::uint64_t canEmpty, std::uint64_t canFill,
                          std::uint64_t* open, std::uint64_t* ends) const;
    std::uint64_t mirror(std::uint64_t bits) const;

    std::vector<int> _runs;
    std::vector<int> _reversed;
    int _length;
    std::uint64_t _all;
};
