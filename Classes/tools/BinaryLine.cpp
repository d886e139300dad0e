// Black-and-white line solving on two machine words: which cells may be empty, which may be painted.
//
// Sets of positions (0 to length, a position being the number of cells before it) are words too. The
// forward pass walks the runs from the left, the same pass over the mirrored line gives what the
// suffixes allow, and a run may start where both agree.
#include "tools/BinaryLine.h"

#include <algorithm>

namespace {

using Word = std::uint64_t;

// At most this many runs fit in MAX_LENGTH cells (a run and a gap each take two).
constexpr int MAX_RUNS = (BinaryLine::MAX_LENGTH + 1) / 2;

Word reverseBits(Word x) {
    x = __builtin_bswap64(x);
    x = ((x >> 4) & 0x0F0F0F0F0F0F0F0Full) | ((x & 0x0F0F0F0F0F0F0F0Full) << 4);
    x = ((x >> 2) & 0x3333333333333333ull) | ((x & 0x3333333333333333ull) << 2);
    x = ((x >> 1) & 0x5555555555555555ull) | ((x & 0x5555555555555555ull) << 1);
    return x;
}

// The positions p where the `count` cells from p on may all be painted.
Word windows(Word canFill, int count) {
    Word w = canFill;
    for (int have = 1; have < count;) {
        const int step = std::min(have, count - have);
        w &= w >> step;
        have += step;
    }
    return w;
}

// The cells covered by a run of `count` cells starting at any of `starts`.
Word smear(Word starts, int count) {
    Word s = starts;
    for (int have = 1; have < count;) {
        const int step = std::min(have, count - have);
        s |= s << step;
        have += step;
    }
    return s;
}

// `positions` and every position reached from one of them over cells that may be empty.
Word acrossEmpty(Word positions, Word canEmpty) {
    const Word step = canEmpty << 1;
    const Word seeds = (positions << 1) & step;
    return positions | ((((seeds + step) ^ step) | seeds) & step);
}

} // namespace

BinaryLine::BinaryLine(std::vector<int> runs, int length)
    : _runs(std::move(runs)), _reversed(_runs.rbegin(), _runs.rend()), _length(length),
      _all(length >= 64 ? ~Word(0) : (Word(1) << length) - 1) {}

Word BinaryLine::mirror(Word bits) const {
    return reverseBits(bits) >> (63 - _length);
}

Word BinaryLine::forward(const std::vector<int>& runs, Word canEmpty, Word canFill, Word* open,
                         Word* ends) const {
    const size_t count = runs.size();
    open[0] = acrossEmpty(1, canEmpty);
    for (size_t j = 0; j < count; ++j) {
        const int run = runs[j];
        ends[j] = (open[j] & windows(canFill, run)) << run;
        if (!ends[j]) {
            return 0;
        }
        open[j + 1] = acrossEmpty((ends[j] & canEmpty) << 1, canEmpty);
    }
    const Word done = open[count] | (count > 0 ? ends[count - 1] : 0);
    return done & (Word(1) << _length);
}

bool BinaryLine::fits(Word canEmpty, Word canFill) const {
    Word open[MAX_RUNS + 1];
    Word ends[MAX_RUNS];
    return static_cast<int>(_runs.size()) <= MAX_RUNS &&
           forward(_runs, canEmpty & _all, canFill & _all, open, ends) != 0;
}

bool BinaryLine::solve(Word& canEmpty, Word& canFill) const {
    const int count = static_cast<int>(_runs.size());
    if (count > MAX_RUNS) {
        return false;
    }
    const Word empty = canEmpty & _all;
    const Word fill = canFill & _all;
    Word open[MAX_RUNS + 1];
    Word ends[MAX_RUNS];
    if (!forward(_runs, empty, fill, open, ends)) {
        return false;
    }
    // The mirrored pass: its prefixes are our suffixes. Run j of ours is run count - 1 - j of it.
    const int cellShift = 64 - _length;
    const Word mirroredEmpty = reverseBits(empty) >> cellShift;
    const Word mirroredFill = reverseBits(fill) >> cellShift;
    Word backOpen[MAX_RUNS + 1];
    Word backEnds[MAX_RUNS];
    forward(_reversed, mirroredEmpty, mirroredFill, backOpen, backEnds);

    Word painted = 0;
    Word emptied = 0;
    for (int j = 0; j <= count; ++j) {
        // Suffixes from a position holding runs j onwards: empty or starting with an empty cell
        // (`after`), or starting with run j itself.
        const Word after = mirror(backOpen[count - j]);
        const Word suffix = after | (j < count ? mirror(backEnds[count - 1 - j]) : 0);
        const Word prefix = open[j] | (j > 0 ? ends[j - 1] : 0);
        emptied |= prefix & (suffix >> 1);
        if (j < count) {
            const int run = _runs[static_cast<size_t>(j)];
            const Word followed = mirror(backOpen[count - 1 - j]);
            const Word starts = (ends[j] >> run) & (followed >> run);
            painted |= smear(starts, run);
        }
    }
    canEmpty = emptied & empty;
    canFill = painted & fill;
    return true;
}
