// Colour-aware nonogram line solving by dynamic programming over runs and cells.
#include "tools/LineSolver.h"

#include <algorithm>

namespace {

template <typename T> void ensureSize(std::vector<T>& buffer, std::size_t size) {
    if (buffer.size() < size)
        buffer.resize(size);
}

bool validInput(const LineRun* runs, int runCount, const CellMask* cells, int length) {
    if (length < 0 || runCount < 0 || (runCount > 0 && runs == nullptr) || (length > 0 && cells == nullptr))
        return false;
    long long minimum = 0;
    for (int j = 0; j < runCount; ++j) {
        const LineRun& run = runs[j];
        if (run.count < 1 || run.slot < 1 || run.slot > MAX_COLOUR_SLOT)
            return false;
        minimum += run.count + (j > 0 && runs[j - 1].slot == run.slot ? 1 : 0);
        if (minimum > length)
            return false;
    }
    return true;
}

std::uint64_t reverseBits(std::uint64_t x) {
    x = ((x >> 1) & 0x5555555555555555ull) | ((x & 0x5555555555555555ull) << 1);
    x = ((x >> 2) & 0x3333333333333333ull) | ((x & 0x3333333333333333ull) << 2);
    x = ((x >> 4) & 0x0F0F0F0F0F0F0F0Full) | ((x & 0x0F0F0F0F0F0F0F0Full) << 4);
    return __builtin_bswap64(x);
}

// Bits 0 to `width` - 1 of x in reverse order.
std::uint64_t reverseWithin(std::uint64_t x, int width) {
    return width == 0 ? 0 : reverseBits(x) >> (64 - width);
}

// Bit s is set when bits s to s + count - 1 of `allows` are all set.
std::uint64_t startsOfStretch(std::uint64_t allows, int count) {
    std::uint64_t starts = allows;
    int covered = 1;
    while (covered * 2 <= count) {
        starts &= starts >> covered;
        covered *= 2;
    }
    if (covered < count)
        starts &= starts >> (count - covered);
    return starts;
}

// Bits s to s + count - 1 for every bit s of `starts`.
std::uint64_t spread(std::uint64_t starts, int count) {
    std::uint64_t cover = starts;
    int covered = 1;
    while (covered * 2 <= count) {
        cover |= cover << covered;
        covered *= 2;
    }
    if (covered < count)
        cover |= cover << (count - covered);
    return cover;
}

// Every bit of `passable` reachable from a bit of `seeds` by walking up through set bits of
// `passable` (the seeds included when passable): one addition carries each lowest seed to the end of
// its stretch.
std::uint64_t fillUp(std::uint64_t seeds, std::uint64_t passable) {
    const std::uint64_t start = seeds & passable;
    return (passable & ~(passable + start)) | start;
}

// Rows of `words` machine words: bit i of a row is bit i % 64 of word i / 64.
using Word = std::uint64_t;

// out = in << by; out may be in.
template <int words> [[gnu::always_inline]] inline void shiftUp(Word* out, const Word* in, int by) {
    if (by > 0 && by < 64) {
        // Shifts by less than a word (a run's length, a single cell) are the common case.
        for (int i = words - 1; i > 0; --i)
            out[i] = (in[i] << by) | (in[i - 1] >> (64 - by));
        out[0] = in[0] << by;
        return;
    }
    const int q = by / 64;
    const int r = by % 64;
    for (int i = words - 1; i >= 0; --i) {
        const Word high = i - q >= 0 ? in[i - q] << r : 0;
        const Word low = r != 0 && i - q - 1 >= 0 ? in[i - q - 1] >> (64 - r) : 0;
        out[i] = high | low;
    }
}

// out = in >> by; out may be in.
template <int words> [[gnu::always_inline]] inline void shiftDown(Word* out, const Word* in, int by) {
    if (by > 0 && by < 64) {
        for (int i = 0; i + 1 < words; ++i)
            out[i] = (in[i] >> by) | (in[i + 1] << (64 - by));
        out[words - 1] = in[words - 1] >> by;
        return;
    }
    const int q = by / 64;
    const int r = by % 64;
    for (int i = 0; i < words; ++i) {
        const Word low = i + q < words ? in[i + q] >> r : 0;
        const Word high = r != 0 && i + q + 1 < words ? in[i + q + 1] << (64 - r) : 0;
        out[i] = low | high;
    }
}

// fillUp across words: the addition carries from word to word.
template <int words> void fillUpWide(Word* out, const Word* seeds, const Word* passable) {
    Word carry = 0;
    for (int i = 0; i < words; ++i) {
        const Word start = seeds[i] & passable[i];
        const Word sum = passable[i] + start;
        const Word withCarry = sum + carry;
        carry = static_cast<Word>(sum < passable[i]) | static_cast<Word>(withCarry < sum);
        out[i] = (passable[i] & ~withCarry) | start;
    }
}

// startsOfStretch across words; `scratch` holds `words` words.
template <int words> void startsOfStretchWide(Word* out, const Word* allows, int count, Word* scratch) {
    std::copy(allows, allows + words, out);
    int covered = 1;
    while (covered * 2 <= count) {
        shiftDown<words>(scratch, out, covered);
        for (int i = 0; i < words; ++i)
            out[i] &= scratch[i];
        covered *= 2;
    }
    if (covered < count) {
        shiftDown<words>(scratch, out, count - covered);
        for (int i = 0; i < words; ++i)
            out[i] &= scratch[i];
    }
}

// spread across words, in place; `scratch` holds `words` words.
template <int words> void spreadWide(Word* cover, int count, Word* scratch) {
    int covered = 1;
    while (covered * 2 <= count) {
        shiftUp<words>(scratch, cover, covered);
        for (int i = 0; i < words; ++i)
            cover[i] |= scratch[i];
        covered *= 2;
    }
    if (covered < count) {
        shiftUp<words>(scratch, cover, count - covered);
        for (int i = 0; i < words; ++i)
            cover[i] |= scratch[i];
    }
}

// Bits 0 to `width` - 1 of `in` in reverse order; `out` is not `in`.
template <int words> void reverseWide(Word* out, const Word* in, int width) {
    for (int i = 0; i < words; ++i)
        out[words - 1 - i] = reverseBits(in[i]);
    shiftDown<words>(out, out, words * 64 - width);
}

// The decided cells at one end of a line, read from that end (`stride` may be negative): `cut` is
// how many of them lie up to and including the last empty one, `used` how many runs those hold, taken
// from `runs` in the direction `runStep`. When every cell is decided the cut is the whole line. False
// when the decided cells cannot be the first runs read from that end.
bool readDecidedEnd(const LineRun* runs, int runCount, std::ptrdiff_t runStep, const CellMask* cells,
                    int length, std::ptrdiff_t stride, int& cut, int& used) {
    cut = 0;
    used = 0;
    int closed = 0;
    int slot = 0;
    int count = 0;
    const auto close = [&]() {
        if (count == 0)
            return true;
        if (closed == runCount || !(runs[closed * runStep] == LineRun{count, slot}))
            return false;
        ++closed;
        count = 0;
        return true;
    };
    for (int i = 0; i < length; ++i) {
        const CellMask mask = cells[i * stride];
        if (mask == 0 || (mask & (mask - 1)) != 0)
            return true;
        const int value = __builtin_ctzll(mask);
        if (value != slot && !close())
            return false;
        slot = value;
        if (value == 0) {
            cut = i + 1;
            used = closed;
        } else {
            ++count;
        }
    }
    if (!close() || closed != runCount)
        return false;
    cut = length;
    used = closed;
    return true;
}

} // namespace

// Decided cells at either end that end in an empty cell hold their runs whatever the rest does, so
// only the cells between them and the runs left over are solved.
LineStatus LineSolver::solve(const LineRun* runs, int runCount, CellMask* cells, int length, int stride) {
    _narrowedCount = 0;
    if (!validInput(runs, runCount, cells, length))
        return LineStatus::Contradiction;
    ensureSize(_narrowed, static_cast<std::size_t>(length));
    int first = 0;
    int firstRuns = 0;
    int last = 0;
    int lastRuns = 0;
    if (!trim(runs, runCount, cells, length, stride, first, firstRuns, last, lastRuns))
        return LineStatus::Contradiction;
    if (first == length)
        return LineStatus::Unchanged;
    _first = first;
    runs += firstRuns;
    runCount -= firstRuns + lastRuns;
    cells += static_cast<std::ptrdiff_t>(first) * stride;
    length -= first + last;
    if ((first != 0 || last != 0) && !validInput(runs, runCount, cells, length))
        return LineStatus::Contradiction;
    if (length <= SHORT_LINE) {
        if (!forwardShort(runs, runCount, cells, length, stride))
            return LineStatus::Contradiction;
        return solveShort(cells, stride);
    }
    if (length <= WIDE_LINE) {
        if (!forwardWide(runs, runCount, cells, length, stride))
            return LineStatus::Contradiction;
        return solveWide(cells, stride);
    }
    if (!prepare(runs, runCount, cells, length, stride))
        return LineStatus::Contradiction;
    fillBackward();
    return mark(cells, stride);
}

LineStatus LineSolver::solve(const std::vector<LineRun>& runs, std::vector<CellMask>& cells) {
    return solve(runs.data(), static_cast<int>(runs.size()), cells.data(), static_cast<int>(cells.size()));
}

bool LineSolver::fits(const LineRun* runs, int runCount, const CellMask* cells, int length, int stride) {
    if (!validInput(runs, runCount, cells, length))
        return false;
    int first = 0;
    int firstRuns = 0;
    int last = 0;
    int lastRuns = 0;
    if (!trim(runs, runCount, cells, length, stride, first, firstRuns, last, lastRuns))
        return false;
    if (first == length)
        return true;
    runs += firstRuns;
    runCount -= firstRuns + lastRuns;
    cells += static_cast<std::ptrdiff_t>(first) * stride;
    length -= first + last;
    if ((first != 0 || last != 0) && !validInput(runs, runCount, cells, length))
        return false;
    if (length <= SHORT_LINE)
        return forwardShort(runs, runCount, cells, length, stride);
    if (length <= WIDE_LINE)
        return forwardWide(runs, runCount, cells, length, stride);
    return prepare(runs, runCount, cells, length, stride);
}

LineStatus LineSolver::writeBack(CellMask* cells, int stride) {
    NarrowedCell* noted = _narrowed.data();
    const int first = _first;
    const int n = _length;
    int count = 0;
    for (int i = 0; i < n; ++i) {
        const CellMask before = _masks[static_cast<std::size_t>(i)];
        const CellMask after = _result[static_cast<std::size_t>(i)];
        if (after != before) {
            noted[count++] = {first + i, before};
            cells[static_cast<std::ptrdiff_t>(i) * stride] = after;
        }
    }
    _narrowedCount = count;
    return count != 0 ? LineStatus::Changed : LineStatus::Unchanged;
}

bool LineSolver::trim(const LineRun* runs, int runCount, const CellMask* cells, int length, int stride,
                      int& first, int& firstRuns, int& last, int& lastRuns) {
    last = 0;
    lastRuns = 0;
    if (!readDecidedEnd(runs, runCount, 1, cells, length, stride, first, firstRuns))
        return false;
    if (first == length)
        return true;
    const std::ptrdiff_t step = stride;
    // A line without runs has no last run to point at (its runs may be no array at all).
    const LineRun* lastRun = runCount > 0 ? runs + runCount - 1 : runs;
    return readDecidedEnd(lastRun, runCount - firstRuns, -1, cells + (length - 1) * step, length - first,
                          -step, last, lastRuns);
}

// Forward rows of a line read in the given direction: for j runs placed, bit i of ends-empty says
// the prefix [0, i) holds them and ends with an empty cell (or is empty), bit i of ends-run that it
// ends with the last cell of run j - 1. Run j may start at bit s of `place`.
namespace {

void forwardWords(const LineRun* runs, int k, bool reversed, int n, std::uint64_t emptyBits,
                  const std::uint64_t* place, std::uint64_t* endsEmpty, std::uint64_t* endsRun) {
    const std::uint64_t positions = n == 63 ? ~std::uint64_t(0) : (std::uint64_t(1) << (n + 1)) - 1;
    const auto run = [&](int j) -> const LineRun& { return runs[reversed ? k - 1 - j : j]; };
    endsRun[0] = 0;
    endsEmpty[0] = ((fillUp(1, emptyBits) << 1) | 1) & positions;
    for (int j = 0; j < k; ++j) {
        const std::uint64_t mayTouch = j == 0 || run(j - 1).slot != run(j).slot ? ~std::uint64_t(0) : 0;
        const std::uint64_t starts = place[j] & (endsEmpty[j] | (endsRun[j] & mayTouch));
        endsRun[j + 1] = (starts << run(j).count) & positions;
        endsEmpty[j + 1] = (fillUp(endsRun[j + 1], emptyBits) << 1) & positions;
    }
}

} // namespace

bool LineSolver::forwardShort(const LineRun* runs, int runCount, const CellMask* cells, int length,
                              int stride) {
    const int k = runCount;
    const int n = length;
    _runs = runs;
    _runCount = k;
    _length = n;
    ensureSize(_masks, static_cast<std::size_t>(n));
    std::uint64_t emptyBits = 0;
    for (int i = 0; i < n; ++i) {
        const CellMask mask = cells[static_cast<std::ptrdiff_t>(i) * stride];
        _masks[i] = mask;
        emptyBits |= (mask & EMPTY_CELL_BIT) << i;
    }
    _emptyBits = emptyBits;
    if (++_stamp == 0) {
        std::fill(std::begin(_slotStamp), std::end(_slotStamp), 0u);
        std::fill(std::begin(_coverStamp), std::end(_coverStamp), 0u);
        _stamp = 1;
    }
    ensureSize(_wordPlace, 2 * static_cast<std::size_t>(k));
    for (int j = 0; j < k; ++j) {
        const int slot = runs[j].slot;
        if (_slotStamp[slot] != _stamp) {
            std::uint64_t allows = 0;
            for (int i = 0; i < n; ++i)
                allows |= ((_masks[i] >> slot) & 1) << i;
            _slotAllows[slot] = allows;
            _slotStamp[slot] = _stamp;
        }
        _wordPlace[j] = startsOfStretch(_slotAllows[slot], runs[j].count);
    }
    ensureSize(_wordEndsEmpty, static_cast<std::size_t>(k) + 1);
    ensureSize(_wordEndsRun, static_cast<std::size_t>(k) + 1);
    forwardWords(runs, k, false, n, emptyBits, _wordPlace.data(), _wordEndsEmpty.data(), _wordEndsRun.data());
    return (_wordEndsEmpty[k] | _wordEndsRun[k]) >> n & 1;
}

LineStatus LineSolver::solveShort(CellMask* cells, int stride) {
    const int k = _runCount;
    const int n = _length;
    const LineRun* runs = _runs;
    // The backward rows are the forward rows of the line read from its end, mirrored back.
    std::uint64_t* placeBack = _wordPlace.data() + k;
    for (int j = 0; j < k; ++j) {
        const LineRun& run = runs[k - 1 - j];
        placeBack[j] = startsOfStretch(reverseWithin(_slotAllows[run.slot], n), run.count);
    }
    ensureSize(_wordStartsEmpty, static_cast<std::size_t>(k) + 1);
    ensureSize(_wordStartsRun, static_cast<std::size_t>(k) + 1);
    forwardWords(runs, k, true, n, reverseWithin(_emptyBits, n), placeBack, _wordStartsEmpty.data(),
                 _wordStartsRun.data());
    // Row k - j of the mirrored line, mirrored over the positions 0 to n, is backward row j; mirror in
    // place, then swap rows j and k - j.
    for (int j = 0; j <= k; ++j) {
        _wordStartsEmpty[j] = reverseWithin(_wordStartsEmpty[j], n + 1);
        _wordStartsRun[j] = reverseWithin(_wordStartsRun[j], n + 1);
    }
    std::reverse(_wordStartsEmpty.begin(), _wordStartsEmpty.begin() + k + 1);
    std::reverse(_wordStartsRun.begin(), _wordStartsRun.begin() + k + 1);

    std::uint64_t emptyPossible = 0;
    for (int j = 0; j <= k; ++j)
        emptyPossible |= _wordEndsEmpty[j] & (_wordStartsEmpty[j] | _wordStartsRun[j]);
    emptyPossible >>= 1;

    ensureSize(_result, static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        _result[i] = (emptyPossible >> i) & 1;
    for (int j = 0; j < k; ++j) {
        const LineRun& run = runs[j];
        const std::uint64_t mayTouch = j + 1 == k || runs[j + 1].slot != run.slot ? ~std::uint64_t(0) : 0;
        const std::uint64_t ends =
            _wordEndsRun[j + 1] & (_wordStartsEmpty[j + 1] | (_wordStartsRun[j + 1] & mayTouch));
        std::uint64_t cover = spread(ends >> run.count, run.count);
        const CellMask bit = colourSlotBit(run.slot);
        while (cover != 0) {
            _result[static_cast<std::size_t>(__builtin_ctzll(cover))] |= bit;
            cover &= cover - 1;
        }
    }
    return writeBack(cells, stride);
}

// Wide lines keep each table row relative to where its run may lie: row j covers the prefix lengths
// base[j] + d for d from 0 to slack + 1, so a row takes as many words as the slack needs, however
// long the line. The cells are kept in bitsets over the whole line, with words to spare past its end.
namespace {

// out = `count` words of `set` from bit `pos` on.
template <int count> void extract(Word* out, const Word* set, int pos) {
    const Word* from = set + pos / 64;
    const int r = pos % 64;
    if (r == 0) {
        for (int i = 0; i < count; ++i)
            out[i] = from[i];
        return;
    }
    for (int i = 0; i < count; ++i)
        out[i] = (from[i] >> r) | (from[i + 1] << (64 - r));
}

// set |= the `count` words of `row` moved up to bit `pos`.
template <int count> void orAt(Word* set, const Word* row, int pos) {
    Word* to = set + pos / 64;
    const int r = pos % 64;
    if (r == 0) {
        for (int i = 0; i < count; ++i)
            to[i] |= row[i];
        return;
    }
    to[0] |= row[0] << r;
    for (int i = 1; i < count; ++i)
        to[i] |= (row[i] << r) | (row[i - 1] >> (64 - r));
    to[count] |= row[count - 1] >> (64 - r);
}

// Sets bits [from, to) of `set`.
void setRange(Word* set, int from, int to) {
    for (int p = from; p < to;) {
        const int end = std::min(to, (p / 64 + 1) * 64);
        const int width = end - p;
        set[p / 64] |= (width == 64 ? ~Word(0) : (Word(1) << width) - 1) << (p % 64);
        p = end;
    }
}

// The first bit in [from, to) that is clear, or `to`.
int firstClear(const Word* set, int from, int to) {
    for (int p = from; p < to; p = (p / 64 + 1) * 64) {
        const Word clear = ~set[p / 64] >> (p % 64);
        if (clear != 0)
            return std::min(to, p + __builtin_ctzll(clear));
    }
    return to;
}

// The last bit in [from, to) that is clear, or from - 1.
int lastClear(const Word* set, int from, int to) {
    for (int p = to - 1; p >= from; p = (p / 64) * 64 - 1) {
        const Word clear = ~set[p / 64] << (63 - p % 64);
        if (clear != 0)
            return std::max(from - 1, p - __builtin_clzll(clear));
    }
    return from - 1;
}

// Clears every bit from `width` on.
template <int words> void keepLow(Word* row, int width) {
    for (int i = 0; i < words; ++i) {
        const int low = width - i * 64;
        if (low <= 0)
            row[i] = 0;
        else if (low < 64)
            row[i] &= (Word(1) << low) - 1;
    }
}

// out = bits 0 to n - 1 (n at least 1) of `in` in reverse order, in `count` words; out is not in.
void reverseLine(Word* out, const Word* in, int n, int count) {
    const int used = (n + 63) / 64;
    const int shift = used * 64 - n;
    for (int i = 0; i < used; ++i)
        out[used - 1 - i] = reverseBits(in[i]);
    if (shift != 0) {
        for (int i = 0; i < used; ++i)
            out[i] = (out[i] >> shift) | (i + 1 < used ? out[i + 1] << (64 - shift) : 0);
    }
    std::fill(out + used, out + count, Word(0));
}

// Whether run j (in the order read) needs an empty cell before it.
[[gnu::always_inline]] inline bool gapBefore(const LineRun* runs, int k, bool reversed, int j) {
    const auto slot = [&](int i) { return runs[reversed ? k - 1 - i : i].slot; };
    return j > 0 && j < k && slot(j - 1) == slot(j);
}

// base[j] for the line read in the given direction: the earliest end of run j - 1 (0 for j = 0).
void wideBases(const LineRun* runs, int k, bool reversed, int* base) {
    base[0] = 0;
    for (int j = 0; j < k; ++j)
        base[j + 1] = base[j] + static_cast<int>(gapBefore(runs, k, reversed, j)) +
                      runs[reversed ? k - 1 - j : j].count;
}

// The forward rows of a wide line read in the given direction, relative to `base`: for j runs placed,
// bit d of ends-empty says the prefix [0, base[j] + d) holds them and ends with an empty cell (or is
// empty), bit d of ends-run that it ends with the last cell of run j - 1. Run j may start at bit d of
// `place`, relative to its earliest start. Rows are `words` words at j × words.
template <int words>
void forwardRelative(const LineRun* runs, int k, bool reversed, const int* base, const Word* emptyBits,
                     const Word* place, Word* endsEmpty, Word* endsRun) {
    Word passable[words];
    Word seed[words] = {1};
    extract<words>(passable, emptyBits, 0);
    std::fill(endsRun, endsRun + words, Word(0));
    fillUpWide<words>(endsEmpty, seed, passable);
    shiftUp<words>(endsEmpty, endsEmpty, 1);
    endsEmpty[0] |= 1;
    for (int j = 0; j < k; ++j) {
        const Word* empty = endsEmpty + static_cast<std::ptrdiff_t>(j) * words;
        const Word* run = endsRun + static_cast<std::ptrdiff_t>(j) * words;
        const Word* starts = place + static_cast<std::ptrdiff_t>(j) * words;
        Word* nextEmpty = endsEmpty + static_cast<std::ptrdiff_t>(j + 1) * words;
        Word* nextRun = endsRun + static_cast<std::ptrdiff_t>(j + 1) * words;
        // Run j starts base[j] + gap + d: after an empty cell, or right after run j - 1 in another
        // colour; it then ends at base[j + 1] + d.
        if (gapBefore(runs, k, reversed, j)) {
            shiftDown<words>(nextRun, empty, 1);
            for (int i = 0; i < words; ++i)
                nextRun[i] &= starts[i];
        } else {
            for (int i = 0; i < words; ++i)
                nextRun[i] = starts[i] & (empty[i] | run[i]);
        }
        extract<words>(passable, emptyBits, base[j + 1]);
        fillUpWide<words>(nextEmpty, nextRun, passable);
        shiftUp<words>(nextEmpty, nextEmpty, 1);
    }
}

} // namespace

template <int words> bool LineSolver::forwardWideFixed() {
    constexpr int wide = 2 * words;
    const int k = _runCount;
    const int slack = _slack;
    const LineRun* runs = _runs;
    const std::size_t w = static_cast<std::size_t>(words);
    const std::size_t a = static_cast<std::size_t>(_lineWords);
    ensureSize(_widePlace, 2 * static_cast<std::size_t>(k) * w);
    for (int j = 0; j < k; ++j) {
        const int slot = runs[j].slot;
        Word* allows = _wideAllows.data() + static_cast<std::size_t>(slot) * a;
        if (_slotStamp[slot] != _stamp) {
            std::fill(allows, allows + a, Word(0));
            for (int i = 0; i < _length; ++i)
                allows[i / 64] |= ((_masks[i] >> slot) & 1) << (i % 64);
            _slotStamp[slot] = _stamp;
        }
        // Run j may start at first + d when cells [first + d, first + d + count) allow its colour.
        const int count = runs[j].count;
        const int first = _wideBase[j] + static_cast<int>(gapBefore(runs, k, false, j));
        Word* place = _widePlace.data() + static_cast<std::size_t>(j) * w;
        if (count > slack) {
            // Every window holds [first + slack, first + count); the rest of it reaches back to
            // first + d or on to first + count + d.
            std::fill(place, place + words, Word(0));
            if (firstClear(allows, first + slack, first + count) == first + count) {
                const int low = lastClear(allows, first, first + slack) + 1 - first;
                const int high =
                    std::min(slack, firstClear(allows, first + count, first + count + slack) - first - count);
                if (low <= high)
                    setRange(place, low, high + 1);
            }
        } else {
            Word window[wide];
            Word starts[wide];
            Word scratch[wide];
            extract<wide>(window, allows, first);
            startsOfStretchWide<wide>(starts, window, count, scratch);
            std::copy(starts, starts + words, place);
            keepLow<words>(place, slack + 1);
        }
    }
    ensureSize(_wideEndsEmpty, (static_cast<std::size_t>(k) + 1) * w);
    ensureSize(_wideEndsRun, (static_cast<std::size_t>(k) + 1) * w);
    forwardRelative<words>(runs, k, false, _wideBase.data(), _wideEmpty.data(), _widePlace.data(),
                           _wideEndsEmpty.data(), _wideEndsRun.data());
    const std::size_t last = static_cast<std::size_t>(k) * w + static_cast<std::size_t>(slack / 64);
    return ((_wideEndsEmpty[last] | _wideEndsRun[last]) >> (slack % 64)) & 1;
}

template <int words> LineStatus LineSolver::solveWideFixed(CellMask* cells, int stride) {
    constexpr int wide = 2 * words;
    const int k = _runCount;
    const int n = _length;
    const int slack = _slack;
    const LineRun* runs = _runs;
    const std::size_t w = static_cast<std::size_t>(words);
    const std::size_t a = static_cast<std::size_t>(_lineWords);
    // The backward rows are the forward rows of the line read from its end. A start d of run j is the
    // start slack - d of the mirrored run, so the mirrored starts are the forward ones reversed
    // over slack + 1 bits.
    const Word* place = _widePlace.data();
    Word* placeBack = _widePlace.data() + static_cast<std::size_t>(k) * w;
    for (int j = 0; j < k; ++j)
        reverseWide<words>(placeBack + static_cast<std::size_t>(j) * w,
                           place + static_cast<std::size_t>(k - 1 - j) * w, slack + 1);
    int* baseBack = _wideBase.data() + k + 1;
    wideBases(runs, k, true, baseBack);
    ensureSize(_wideStartsEmpty, (static_cast<std::size_t>(k) + 1) * w);
    ensureSize(_wideStartsRun, (static_cast<std::size_t>(k) + 1) * w);
    forwardRelative<words>(runs, k, true, baseBack, _wideEmptyBack.data(), placeBack, _wideStartsEmpty.data(),
                           _wideStartsRun.data());
    // Row k - j of the mirrored line is backward row j, with bit d at slack + gap - d: the suffix from
    // base[j] + d holds runs j onwards and starts with an empty cell, or with the first cell of run j.
    ensureSize(_wideMirror, (static_cast<std::size_t>(k) + 1) * w * 2);
    Word* startsEmpty = _wideMirror.data();
    Word* startsRun = _wideMirror.data() + (static_cast<std::size_t>(k) + 1) * w;
    for (int j = 0; j <= k; ++j) {
        const int width = slack + 1 + static_cast<int>(gapBefore(runs, k, false, j));
        const std::size_t from = static_cast<std::size_t>(k - j) * w;
        reverseWide<words>(startsEmpty + static_cast<std::size_t>(j) * w, _wideStartsEmpty.data() + from,
                           width);
        reverseWide<words>(startsRun + static_cast<std::size_t>(j) * w, _wideStartsRun.data() + from, width);
    }

    // Cell i may be empty when bit i + 1 of some row j allows it.
    Word* possible = _wideScratch.data();
    std::fill(possible, possible + a, Word(0));
    for (int j = 0; j <= k; ++j) {
        const std::size_t row = static_cast<std::size_t>(j) * w;
        Word both[words];
        for (std::size_t i = 0; i < w; ++i)
            both[i] = _wideEndsEmpty[row + i] & (startsEmpty[row + i] | startsRun[row + i]);
        orAt<words>(possible, both, _wideBase[j]);
    }
    // Each slot's cover is cleared the first time one of its runs comes up.
    _lineSlots.clear();
    for (int j = 0; j < k; ++j) {
        const int slot = runs[j].slot;
        if (_coverStamp[slot] != _stamp) {
            _coverStamp[slot] = _stamp;
            _lineSlots.push_back(slot);
            std::fill(_wideCover.data() + static_cast<std::size_t>(slot) * a,
                      _wideCover.data() + static_cast<std::size_t>(slot + 1) * a, Word(0));
        }
    }
    // Run j may start at first + d when it may end at base[j + 1] + d with the rest after it.
    for (int j = 0; j < k; ++j) {
        const LineRun& run = runs[j];
        const bool mayTouch = j + 1 == k || runs[j + 1].slot != run.slot;
        const std::size_t row = static_cast<std::size_t>(j + 1) * w;
        Word starts[wide] = {};
        for (std::size_t i = 0; i < w; ++i)
            starts[i] = _wideEndsRun[row + i] & (startsEmpty[row + i] | (mayTouch ? startsRun[row + i] : 0));
        const int first = _wideBase[j] + static_cast<int>(gapBefore(runs, k, false, j));
        Word* cover = _wideCover.data() + static_cast<std::size_t>(run.slot) * a;
        if (run.count > slack) {
            // Any two placements overlap, so together they cover one stretch.
            int low = -1;
            int high = -1;
            for (int i = 0; i < words; ++i) {
                if (starts[i] != 0) {
                    high = i * 64 + 63 - __builtin_clzll(starts[i]);
                    if (low < 0)
                        low = i * 64 + __builtin_ctzll(starts[i]);
                }
            }
            if (low >= 0)
                setRange(cover, first + low, first + high + run.count);
        } else {
            Word scratch[wide];
            spreadWide<wide>(starts, run.count, scratch);
            orAt<wide>(cover, starts, first);
        }
    }
    // A decided cell keeps its value when the line fits; the others take what the rows allow. In a
    // line of one colour, a cell that may be empty or that colour and stays so needs no look.
    const bool oneColour = _lineSlots.size() == 1;
    const Word* oneCover = _wideCover.data() + static_cast<std::size_t>(runs[0].slot) * a;
    NarrowedCell* noted = _narrowed.data();
    const int first = _first;
    int count = 0;
    for (int word = 0; word * 64 < n; ++word) {
        const std::size_t at = static_cast<std::size_t>(word);
        Word look = _wideOpen[at];
        if (oneColour)
            look &= ~(((possible[at] >> 1) | (possible[at + 1] << 63)) & oneCover[at] & _widePlain[at]);
        for (; look != 0; look &= look - 1) {
            const int i = word * 64 + __builtin_ctzll(look);
            CellMask result = (possible[(i + 1) / 64] >> ((i + 1) % 64)) & 1;
            for (int slot : _lineSlots)
                result |= ((_wideCover[static_cast<std::size_t>(slot) * a + static_cast<std::size_t>(word)] >>
                            (i % 64)) &
                           1)
                          << slot;
            const CellMask before = _masks[static_cast<std::size_t>(i)];
            if (result != before) {
                noted[count++] = {first + i, before};
                cells[static_cast<std::ptrdiff_t>(i) * stride] = result;
            }
        }
    }
    _narrowedCount = count;
    return count != 0 ? LineStatus::Changed : LineStatus::Unchanged;
}

// Reads the line into bitsets, then picks the instance whose rows hold slack + 2 bits; the word count
// is a constant in each instance, so the loops over the words of a row unroll. A line without runs
// fits when every cell may be empty.
bool LineSolver::forwardWide(const LineRun* runs, int runCount, const CellMask* cells, int length,
                             int stride) {
    const int k = runCount;
    const int n = length;
    _runs = runs;
    _runCount = k;
    _length = n;
    ensureSize(_masks, static_cast<std::size_t>(n));
    ensureSize(_wideBase, 2 * (static_cast<std::size_t>(k) + 1));
    wideBases(runs, k, false, _wideBase.data());
    _slack = n - _wideBase[k];
    _words = k == 0 ? 0 : (_slack + 65) / 64;
    // Room past the end for reading two rows' worth of words from any cell.
    _lineWords = n / 64 + 2 * _words + 2;
    const std::size_t a = static_cast<std::size_t>(_lineWords);
    ensureSize(_wideEmpty, a);
    ensureSize(_wideEmptyBack, a);
    ensureSize(_wideScratch, a);
    ensureSize(_wideAllows, (MAX_COLOUR_SLOT + 1) * a);
    ensureSize(_wideCover, (MAX_COLOUR_SLOT + 1) * a);
    if (++_stamp == 0) {
        std::fill(std::begin(_slotStamp), std::end(_slotStamp), 0u);
        std::fill(std::begin(_coverStamp), std::end(_coverStamp), 0u);
        _stamp = 1;
    }
    // One pass over the cells gives the empty ones, both ways, and where the first run's colour may
    // go (the only colour of a black-and-white line).
    const int firstSlot = k > 0 ? runs[0].slot : 0;
    Word* firstAllows = _wideAllows.data() + static_cast<std::size_t>(firstSlot) * a;
    ensureSize(_wideOpen, a);
    ensureSize(_widePlain, a);
    const CellMask plainMask = EMPTY_CELL_BIT | colourSlotBit(firstSlot);
    std::fill(_wideEmpty.begin(), _wideEmpty.begin() + static_cast<std::ptrdiff_t>(a), Word(0));
    std::fill(firstAllows, firstAllows + a, Word(0));
    std::fill(_wideOpen.begin(), _wideOpen.begin() + static_cast<std::ptrdiff_t>(a), Word(0));
    Word notEmpty = 0;
    for (int from = 0; from < n; from += 64) {
        const int count = std::min(64, n - from);
        Word empty = 0;
        Word allows = 0;
        Word open = 0;
        Word plain = 0;
        for (int b = 0; b < count; ++b) {
            const int i = from + b;
            const CellMask mask = cells[static_cast<std::ptrdiff_t>(i) * stride];
            _masks[static_cast<std::size_t>(i)] = mask;
            empty |= (mask & EMPTY_CELL_BIT) << b;
            allows |= ((mask >> firstSlot) & 1) << b;
            open |= static_cast<Word>((mask & (mask - 1)) != 0) << b;
            plain |= static_cast<Word>(mask == plainMask) << b;
        }
        notEmpty |= ~empty & (count == 64 ? ~Word(0) : (Word(1) << count) - 1);
        _wideEmpty[static_cast<std::size_t>(from / 64)] = empty;
        firstAllows[from / 64] = allows;
        _wideOpen[static_cast<std::size_t>(from / 64)] = open;
        _widePlain[static_cast<std::size_t>(from / 64)] = plain;
    }
    reverseLine(_wideEmptyBack.data(), _wideEmpty.data(), n, _lineWords);
    const bool allEmpty = notEmpty == 0;
    _slotStamp[firstSlot] = _stamp;
    switch (_words) {
    case 0:
        return allEmpty;
    case 1:
        return forwardWideFixed<1>();
    case 2:
        return forwardWideFixed<2>();
    case 3:
        return forwardWideFixed<3>();
    case 4:
        return forwardWideFixed<4>();
    case 5:
        return forwardWideFixed<5>();
    case 6:
        return forwardWideFixed<6>();
    case 7:
        return forwardWideFixed<7>();
    case 8:
        return forwardWideFixed<8>();
    case 9:
        return forwardWideFixed<9>();
    case 10:
        return forwardWideFixed<10>();
    case 11:
        return forwardWideFixed<11>();
    case 12:
        return forwardWideFixed<12>();
    case 13:
        return forwardWideFixed<13>();
    case 14:
        return forwardWideFixed<14>();
    case 15:
        return forwardWideFixed<15>();
    case 16:
        return forwardWideFixed<16>();
    default:
        return false;
    }
}

LineStatus LineSolver::solveWide(CellMask* cells, int stride) {
    switch (_words) {
    case 0:
        ensureSize(_result, static_cast<std::size_t>(_length));
        std::fill(_result.begin(), _result.begin() + _length, EMPTY_CELL_BIT);
        return writeBack(cells, stride);
    case 1:
        return solveWideFixed<1>(cells, stride);
    case 2:
        return solveWideFixed<2>(cells, stride);
    case 3:
        return solveWideFixed<3>(cells, stride);
    case 4:
        return solveWideFixed<4>(cells, stride);
    case 5:
        return solveWideFixed<5>(cells, stride);
    case 6:
        return solveWideFixed<6>(cells, stride);
    case 7:
        return solveWideFixed<7>(cells, stride);
    case 8:
        return solveWideFixed<8>(cells, stride);
    case 9:
        return solveWideFixed<9>(cells, stride);
    case 10:
        return solveWideFixed<10>(cells, stride);
    case 11:
        return solveWideFixed<11>(cells, stride);
    case 12:
        return solveWideFixed<12>(cells, stride);
    case 13:
        return solveWideFixed<13>(cells, stride);
    case 14:
        return solveWideFixed<14>(cells, stride);
    case 15:
        return solveWideFixed<15>(cells, stride);
    case 16:
        return solveWideFixed<16>(cells, stride);
    default:
        return LineStatus::Contradiction;
    }
}

bool LineSolver::fits(const std::vector<LineRun>& runs, const std::vector<CellMask>& cells) {
    return fits(runs.data(), static_cast<int>(runs.size()), cells.data(), static_cast<int>(cells.size()));
}

bool LineSolver::prepare(const LineRun* runs, int runCount, const CellMask* cells, int length, int stride) {
    const int k = runCount;
    const int n = length;
    _runs = runs;
    _runCount = k;
    _length = n;

    ensureSize(_minStart, static_cast<std::size_t>(k) + 1);
    long long start = 0;
    for (int j = 0; j < k; ++j) {
        const LineRun& run = runs[j];
        if (run.count < 1 || run.slot < 1 || run.slot > MAX_COLOUR_SLOT)
            return false;
        if (j > 0 && runs[j - 1].slot == run.slot)
            ++start;
        if (start + run.count > n)
            return false;
        _minStart[j] = static_cast<int>(start);
        start += run.count;
    }
    const int slack = n - static_cast<int>(start);
    _slack = slack;

    ensureSize(_masks, static_cast<std::size_t>(n));
    ensureSize(_canEmpty, static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i) {
        const CellMask mask = cells[static_cast<std::ptrdiff_t>(i) * stride];
        _masks[i] = mask;
        _canEmpty[i] = static_cast<std::uint8_t>(mask & EMPTY_CELL_BIT);
    }

    // Table rows: j runs placed, prefix lengths from the earliest end of run j - 1 to the latest start
    // of run j (the whole line after the last run).
    ensureSize(_low, static_cast<std::size_t>(k) + 1);
    ensureSize(_high, static_cast<std::size_t>(k) + 1);
    ensureSize(_offset, static_cast<std::size_t>(k) + 2);
    _offset[0] = 0;
    for (int j = 0; j <= k; ++j) {
        _low[j] = j == 0 ? 0 : _minStart[j - 1] + runs[j - 1].count;
        _high[j] = j == k ? n : _minStart[j] + slack;
        _offset[j + 1] = _offset[j] + (_high[j] - _low[j] + 1);
    }
    const std::size_t states = static_cast<std::size_t>(_offset[k + 1]);
    ensureSize(_endsEmpty, states);
    ensureSize(_endsRun, states);

    // Where each run may lie: every cell of [s, s + count) allows its colour.
    ensureSize(_placeOffset, static_cast<std::size_t>(k) + 1);
    ensureSize(_place, static_cast<std::size_t>(k) * (static_cast<std::size_t>(slack) + 1));
    for (int j = 0; j < k; ++j) {
        _placeOffset[j] = j * (slack + 1);
        const int slot = runs[j].slot;
        const int count = runs[j].count;
        const int first = _minStart[j];
        std::uint8_t* place = _place.data() + _placeOffset[j] - (first + count - 1);
        // The number of cells up to p that allow the colour without a break.
        int allowed = 0;
        for (int p = first; p < first + count - 1; ++p)
            allowed = (allowed + 1) & -static_cast<int>((_masks[p] >> slot) & 1);
        for (int p = first + count - 1; p < first + slack + count; ++p) {
            allowed = (allowed + 1) & -static_cast<int>((_masks[p] >> slot) & 1);
            place[p] = allowed >= count;
        }
    }

    for (int j = 0; j <= k; ++j) {
        std::uint8_t* endsEmpty = _endsEmpty.data() + _offset[j];
        std::uint8_t* endsRun = _endsRun.data() + _offset[j];
        const int low = _low[j];
        const int high = _high[j];
        if (j == 0) {
            for (int i = low; i <= high; ++i)
                endsRun[i - low] = 0;
        } else {
            const LineRun& run = runs[j - 1];
            const int first = _minStart[j - 1];
            const std::uint8_t mayTouch = !(j > 1 && runs[j - 2].slot == run.slot);
            const std::uint8_t* place = _place.data() + _placeOffset[j - 1] - first;
            const std::uint8_t* prevEmpty = _endsEmpty.data() + _offset[j - 1] - _low[j - 1];
            const std::uint8_t* prevRun = _endsRun.data() + _offset[j - 1] - _low[j - 1];
            // Run j - 1 ends at i when it starts at s = i - count, inside its window.
            const int lastEnd = std::min(high, first + slack + run.count);
            for (int i = low; i <= lastEnd; ++i) {
                const int s = i - run.count;
                endsRun[i - low] = place[s] & (prevEmpty[s] | (prevRun[s] & mayTouch));
            }
            for (int i = lastEnd + 1; i <= high; ++i)
                endsRun[i - low] = 0;
        }
        endsEmpty[0] = j == 0;
        for (int i = low + 1; i <= high; ++i)
            endsEmpty[i - low] = _canEmpty[i - 1] & (endsEmpty[i - 1 - low] | endsRun[i - 1 - low]);
    }
    const int last = _offset[k] + (n - _low[k]);
    return _endsEmpty[last] || _endsRun[last];
}

void LineSolver::fillBackward() {
    const int k = _runCount;
    const int n = _length;
    const std::size_t states = static_cast<std::size_t>(_offset[k + 1]);
    ensureSize(_startsEmpty, states);
    ensureSize(_startsRun, states);
    for (int j = k; j >= 0; --j) {
        std::uint8_t* startsEmpty = _startsEmpty.data() + _offset[j] - _low[j];
        std::uint8_t* startsRun = _startsRun.data() + _offset[j] - _low[j];
        const int low = _low[j];
        const int high = _high[j];
        if (j == k) {
            for (int i = low; i <= high; ++i)
                startsRun[i] = 0;
        } else {
            const LineRun& run = _runs[j];
            const int first = _minStart[j];
            const std::uint8_t mayTouch = !(j + 1 < k && _runs[j + 1].slot == run.slot);
            const std::uint8_t* place = _place.data() + _placeOffset[j] - first;
            const std::uint8_t* nextEmpty = _startsEmpty.data() + _offset[j + 1] - _low[j + 1] + run.count;
            const std::uint8_t* nextRun = _startsRun.data() + _offset[j + 1] - _low[j + 1] + run.count;
            // Run j can start at i only inside its window, which begins at `first` (after a gap).
            for (int i = low; i < first; ++i)
                startsRun[i] = 0;
            for (int i = first; i <= high; ++i)
                startsRun[i] = place[i] & (nextEmpty[i] | (nextRun[i] & mayTouch));
        }
        // Past the latest start of run j nothing fits but the end of the line itself.
        startsEmpty[high] = high == n;
        for (int i = high - 1; i >= low; --i)
            startsEmpty[i] = _canEmpty[i] & (startsEmpty[i + 1] | startsRun[i + 1]);
    }
}

LineStatus LineSolver::mark(CellMask* cells, int stride) {
    const int k = _runCount;
    const int n = _length;
    ensureSize(_result, static_cast<std::size_t>(n));
    std::fill(_result.begin(), _result.begin() + n, CellMask(0));

    // Cell i - 1 may be empty when some number of runs j fits before it and the rest after it.
    for (int j = 0; j <= k; ++j) {
        const std::uint8_t* endsEmpty = _endsEmpty.data() + _offset[j] - _low[j];
        const std::uint8_t* startsEmpty = _startsEmpty.data() + _offset[j] - _low[j];
        const std::uint8_t* startsRun = _startsRun.data() + _offset[j] - _low[j];
        for (int i = _low[j] + 1; i <= _high[j]; ++i)
            _result[i - 1] |= static_cast<CellMask>(endsEmpty[i] & (startsEmpty[i] | startsRun[i]));
    }
    // Run j may cover [s, s + count) when the runs before it fit before s and the rest after it.
    for (int j = 0; j < k; ++j) {
        const LineRun& run = _runs[j];
        const CellMask bit = colourSlotBit(run.slot);
        const bool sameAsNext = j + 1 < k && _runs[j + 1].slot == run.slot;
        const std::uint8_t* endsRun = _endsRun.data() + _offset[j + 1] - _low[j + 1];
        const std::uint8_t* nextEmpty = _startsEmpty.data() + _offset[j + 1] - _low[j + 1];
        const std::uint8_t* nextRun = _startsRun.data() + _offset[j + 1] - _low[j + 1];
        int covered = 0;
        for (int s = _minStart[j]; s <= _minStart[j] + _slack; ++s) {
            const int e = s + run.count;
            if (endsRun[e] && (nextEmpty[e] || (nextRun[e] && !sameAsNext))) {
                for (int p = std::max(s, covered); p < e; ++p)
                    _result[p] |= bit;
                covered = e;
            }
        }
    }

    return writeBack(cells, stride);
}
