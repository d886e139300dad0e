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
    if (!validInput(runs, runCount, cells, length))
        return LineStatus::Contradiction;
    int first = 0;
    int firstRuns = 0;
    int last = 0;
    int lastRuns = 0;
    if (!trim(runs, runCount, cells, length, stride, first, firstRuns, last, lastRuns))
        return LineStatus::Contradiction;
    if (first == length)
        return LineStatus::Unchanged;
    runs += firstRuns;
    runCount -= firstRuns + lastRuns;
    cells += static_cast<std::ptrdiff_t>(first) * stride;
    length -= first + last;
    if (!validInput(runs, runCount, cells, length))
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
    if (!validInput(runs, runCount, cells, length))
        return false;
    if (length <= SHORT_LINE)
        return forwardShort(runs, runCount, cells, length, stride);
    if (length <= WIDE_LINE)
        return forwardWide(runs, runCount, cells, length, stride);
    return prepare(runs, runCount, cells, length, stride);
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
    return readDecidedEnd(runs + runCount - 1, runCount - firstRuns, -1, cells + (length - 1) * step,
                          length - first, -step, last, lastRuns);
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
    bool changed = false;
    for (int i = 0; i < n; ++i) {
        if (_result[i] != _masks[i]) {
            changed = true;
            cells[static_cast<std::ptrdiff_t>(i) * stride] = _result[i];
        }
    }
    return changed ? LineStatus::Changed : LineStatus::Unchanged;
}

// The forward rows of a wide line read in the given direction, as forwardWords does for one word:
// row j of each table is `words` words at j × words.
namespace {

template <int words>
void forwardWideWords(const LineRun* runs, int k, bool reversed, int n, const Word* emptyBits,
                      const Word* place, Word* endsEmpty, Word* endsRun, Word* scratch) {
    const auto run = [&](int j) -> const LineRun& { return runs[reversed ? k - 1 - j : j]; };
    // Positions 0 to n.
    const int lastWord = n / 64;
    const Word lastBits = n % 64 == 63 ? ~Word(0) : (Word(1) << (n % 64 + 1)) - 1;
    const auto clip = [&](Word* row) {
        row[lastWord] &= lastBits;
        for (int i = lastWord + 1; i < words; ++i)
            row[i] = 0;
    };
    std::fill(endsRun, endsRun + words, Word(0));
    std::fill(scratch, scratch + words, Word(0));
    scratch[0] = 1;
    fillUpWide<words>(endsEmpty, scratch, emptyBits);
    shiftUp<words>(endsEmpty, endsEmpty, 1);
    endsEmpty[0] |= 1;
    clip(endsEmpty);
    for (int j = 0; j < k; ++j) {
        const bool mayTouch = j == 0 || run(j - 1).slot != run(j).slot;
        const Word* empty = endsEmpty + static_cast<std::ptrdiff_t>(j) * words;
        const Word* ended = endsRun + static_cast<std::ptrdiff_t>(j) * words;
        const Word* starts = place + static_cast<std::ptrdiff_t>(j) * words;
        Word* nextRun = endsRun + static_cast<std::ptrdiff_t>(j + 1) * words;
        Word* nextEmpty = endsEmpty + static_cast<std::ptrdiff_t>(j + 1) * words;
        for (int i = 0; i < words; ++i)
            scratch[i] = starts[i] & (empty[i] | (mayTouch ? ended[i] : 0));
        shiftUp<words>(nextRun, scratch, run(j).count);
        clip(nextRun);
        fillUpWide<words>(nextEmpty, nextRun, emptyBits);
        shiftUp<words>(nextEmpty, nextEmpty, 1);
        clip(nextEmpty);
    }
}

} // namespace

template <int words>
bool LineSolver::forwardWideFixed(const LineRun* runs, int runCount, const CellMask* cells, int length,
                                  int stride) {
    const int k = runCount;
    const int n = length;
    const std::size_t w = static_cast<std::size_t>(words);
    _runs = runs;
    _runCount = k;
    _length = n;
    _words = words;
    ensureSize(_masks, static_cast<std::size_t>(n));
    ensureSize(_wideEmpty, 2 * w);
    ensureSize(_wideScratch, 2 * w);
    if (++_stamp == 0) {
        std::fill(std::begin(_slotStamp), std::end(_slotStamp), 0u);
        std::fill(std::begin(_coverStamp), std::end(_coverStamp), 0u);
        _stamp = 1;
    }
    ensureSize(_wideAllows, (MAX_COLOUR_SLOT + 1) * w);
    // One pass over the cells gives the empty ones and where the first run's colour may go (the only
    // colour of a black-and-white line).
    const int firstSlot = k > 0 ? runs[0].slot : 0;
    Word* firstAllows = _wideAllows.data() + static_cast<std::size_t>(firstSlot) * w;
    std::fill(_wideEmpty.begin(), _wideEmpty.begin() + static_cast<std::ptrdiff_t>(w), Word(0));
    std::fill(firstAllows, firstAllows + w, Word(0));
    for (int i = 0; i < n; ++i) {
        const CellMask mask = cells[static_cast<std::ptrdiff_t>(i) * stride];
        _masks[i] = mask;
        _wideEmpty[static_cast<std::size_t>(i / 64)] |= (mask & EMPTY_CELL_BIT) << (i % 64);
        firstAllows[i / 64] |= ((mask >> firstSlot) & 1) << (i % 64);
    }
    _slotStamp[firstSlot] = _stamp;
    ensureSize(_widePlace, 2 * static_cast<std::size_t>(k) * w);
    for (int j = 0; j < k; ++j) {
        const int slot = runs[j].slot;
        Word* allows = _wideAllows.data() + static_cast<std::size_t>(slot) * w;
        if (_slotStamp[slot] != _stamp) {
            std::fill(allows, allows + w, Word(0));
            for (int i = 0; i < n; ++i)
                allows[i / 64] |= ((_masks[i] >> slot) & 1) << (i % 64);
            _slotStamp[slot] = _stamp;
        }
        startsOfStretchWide<words>(_widePlace.data() + static_cast<std::size_t>(j) * w, allows, runs[j].count,
                                   _wideScratch.data());
    }
    ensureSize(_wideEndsEmpty, (static_cast<std::size_t>(k) + 1) * w);
    ensureSize(_wideEndsRun, (static_cast<std::size_t>(k) + 1) * w);
    forwardWideWords<words>(runs, k, false, n, _wideEmpty.data(), _widePlace.data(), _wideEndsEmpty.data(),
                            _wideEndsRun.data(), _wideScratch.data());
    const std::size_t last = static_cast<std::size_t>(k) * w + static_cast<std::size_t>(n / 64);
    return ((_wideEndsEmpty[last] | _wideEndsRun[last]) >> (n % 64)) & 1;
}

template <int words> LineStatus LineSolver::solveWideFixed(CellMask* cells, int stride) {
    const int k = _runCount;
    const int n = _length;
    const std::size_t w = static_cast<std::size_t>(words);
    const LineRun* runs = _runs;
    Word* scratch = _wideScratch.data();
    Word* second = _wideScratch.data() + w;
    // The backward rows are the forward rows of the line read from its end, mirrored back.
    // Each slot's cover is cleared the first time one of its runs comes up.
    Word* placeBack = _widePlace.data() + static_cast<std::size_t>(k) * w;
    ensureSize(_wideCover, (MAX_COLOUR_SLOT + 1) * w);
    _lineSlots.clear();
    for (int j = 0; j < k; ++j) {
        const int slot = runs[j].slot;
        if (_coverStamp[slot] != _stamp) {
            _coverStamp[slot] = _stamp;
            _lineSlots.push_back(slot);
            std::fill(_wideCover.data() + static_cast<std::size_t>(slot) * w,
                      _wideCover.data() + static_cast<std::size_t>(slot + 1) * w, Word(0));
        }
    }
    // Run j may start at s exactly when the mirrored run may start at n - s - count: the backward
    // starts are the forward ones mirrored over the cells and moved down by count - 1.
    for (int j = 0; j < k; ++j) {
        const LineRun& run = runs[k - 1 - j];
        Word* back = placeBack + static_cast<std::size_t>(j) * w;
        reverseWide<words>(back, _widePlace.data() + static_cast<std::size_t>(k - 1 - j) * w, n);
        shiftDown<words>(back, back, run.count - 1);
    }
    Word* emptyBack = _wideEmpty.data() + w;
    reverseWide<words>(emptyBack, _wideEmpty.data(), n);
    ensureSize(_wideStartsEmpty, (static_cast<std::size_t>(k) + 1) * w);
    ensureSize(_wideStartsRun, (static_cast<std::size_t>(k) + 1) * w);
    forwardWideWords<words>(runs, k, true, n, emptyBack, placeBack, _wideStartsEmpty.data(),
                            _wideStartsRun.data(), scratch);
    // Row k - j of the mirrored line, mirrored over the positions 0 to n, is backward row j.
    ensureSize(_wideMirror, (static_cast<std::size_t>(k) + 1) * w * 2);
    for (int j = 0; j <= k; ++j) {
        reverseWide<words>(_wideMirror.data() + static_cast<std::size_t>(k - j) * w,
                           _wideStartsEmpty.data() + static_cast<std::size_t>(j) * w, n + 1);
        reverseWide<words>(_wideMirror.data() + (static_cast<std::size_t>(k + 1 + k - j)) * w,
                           _wideStartsRun.data() + static_cast<std::size_t>(j) * w, n + 1);
    }
    const Word* startsEmpty = _wideMirror.data();
    const Word* startsRun = _wideMirror.data() + (static_cast<std::size_t>(k) + 1) * w;

    // Cell i may be empty when bit i + 1 of some row j allows it.
    std::fill(second, second + w, Word(0));
    for (int j = 0; j <= k; ++j) {
        const std::size_t row = static_cast<std::size_t>(j) * w;
        for (std::size_t i = 0; i < w; ++i)
            second[i] |= _wideEndsEmpty[row + i] & (startsEmpty[row + i] | startsRun[row + i]);
    }
    shiftDown<words>(second, second, 1);
    ensureSize(_result, static_cast<std::size_t>(n));
    for (int i = 0; i < n; ++i)
        _result[i] = (second[i / 64] >> (i % 64)) & 1;
    for (int j = 0; j < k; ++j) {
        const LineRun& run = runs[j];
        const bool mayTouch = j + 1 == k || runs[j + 1].slot != run.slot;
        const std::size_t row = static_cast<std::size_t>(j + 1) * w;
        for (std::size_t i = 0; i < w; ++i)
            second[i] = _wideEndsRun[row + i] & (startsEmpty[row + i] | (mayTouch ? startsRun[row + i] : 0));
        shiftDown<words>(second, second, run.count);
        spreadWide<words>(second, run.count, scratch);
        Word* cover = _wideCover.data() + static_cast<std::size_t>(run.slot) * w;
        for (std::size_t i = 0; i < w; ++i)
            cover[i] |= second[i];
    }
    for (int slot : _lineSlots) {
        const Word* cover = _wideCover.data() + static_cast<std::size_t>(slot) * w;
        for (int i = 0; i < n; ++i)
            _result[i] |= ((cover[i / 64] >> (i % 64)) & 1) << slot;
    }
    bool changed = false;
    for (int i = 0; i < n; ++i) {
        if (_result[i] != _masks[i]) {
            changed = true;
            cells[static_cast<std::ptrdiff_t>(i) * stride] = _result[i];
        }
    }
    return changed ? LineStatus::Changed : LineStatus::Unchanged;
}

// The word count is a constant in each instance, so the loops over the words of a row unroll.
bool LineSolver::forwardWide(const LineRun* runs, int runCount, const CellMask* cells, int length,
                             int stride) {
    switch (length / 64 + 1) {
    case 2:
        return forwardWideFixed<2>(runs, runCount, cells, length, stride);
    case 3:
        return forwardWideFixed<3>(runs, runCount, cells, length, stride);
    case 4:
        return forwardWideFixed<4>(runs, runCount, cells, length, stride);
    case 5:
        return forwardWideFixed<5>(runs, runCount, cells, length, stride);
    case 6:
        return forwardWideFixed<6>(runs, runCount, cells, length, stride);
    case 7:
        return forwardWideFixed<7>(runs, runCount, cells, length, stride);
    case 8:
        return forwardWideFixed<8>(runs, runCount, cells, length, stride);
    case 9:
        return forwardWideFixed<9>(runs, runCount, cells, length, stride);
    case 10:
        return forwardWideFixed<10>(runs, runCount, cells, length, stride);
    case 11:
        return forwardWideFixed<11>(runs, runCount, cells, length, stride);
    case 12:
        return forwardWideFixed<12>(runs, runCount, cells, length, stride);
    case 13:
        return forwardWideFixed<13>(runs, runCount, cells, length, stride);
    case 14:
        return forwardWideFixed<14>(runs, runCount, cells, length, stride);
    case 15:
        return forwardWideFixed<15>(runs, runCount, cells, length, stride);
    case 16:
        return forwardWideFixed<16>(runs, runCount, cells, length, stride);
    default:
        return false;
    }
}

LineStatus LineSolver::solveWide(CellMask* cells, int stride) {
    switch (_words) {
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

    bool changed = false;
    for (int i = 0; i < n; ++i) {
        if (_result[i] != _masks[i]) {
            changed = true;
            cells[static_cast<std::ptrdiff_t>(i) * stride] = _result[i];
        }
    }
    return changed ? LineStatus::Changed : LineStatus::Unchanged;
}
