// When the learning searches restart and forget, and how fast their activities fade.
#pragma once

#include <cstdint>

namespace learning {

// Restarts follow the Luby sequence in units of this many contradictions.
constexpr long RESTART_UNIT = 300;
// Activities fade by this factor at every contradiction, so recent ones weigh most.
constexpr double ACTIVITY_DECAY = 0.95;
constexpr double CLAUSE_DECAY = 0.999;
// Learnt clauses are halved once this many contradictions have passed, and then after REDUCE_STEP more
// each time.
constexpr long REDUCE_FIRST = 1000;
constexpr long REDUCE_STEP = 200;
// Clauses this tight (decision levels among their cells) are always kept.
constexpr std::uint32_t KEEP_LBD = 2;

// 1, 1, 2, 1, 1, 2, 4, 1, ...: the restart lengths that waste at most a log factor.
inline long luby(long i) {
    long size = 1;
    long sequence = 0;
    while (size < i + 1) {
        ++sequence;
        size = 2 * size + 1;
    }
    while (size - 1 != i) {
        size = (size - 1) >> 1;
        --sequence;
        i = i % size;
    }
    return long(1) << sequence;
}

} // namespace learning
