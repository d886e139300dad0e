// One run of a line: how many equal cells stand together, and their value.
#pragma once

struct InfoData {
    int count = 0;
    int value = 0;

    constexpr bool operator==(const InfoData& o) const { return count == o.count && value == o.value; }
    constexpr bool operator!=(const InfoData& o) const { return !(*this == o); }

    // The single clue of a line that holds no run.
    static const InfoData ZERO;
};

inline constexpr InfoData InfoData::ZERO{0, 0};
