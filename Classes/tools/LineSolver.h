// Colour-aware nonogram line solving by dynamic programming over runs and cells.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// The values a cell may still take, one bit each: bit 0 is "empty", bit s (1 to 63) is colour slot s.
// How colour values map to slots is the caller's choice; a line only sees slots.
using CellMask = std::uint64_t;

constexpr CellMask EMPTY_CELL_BIT = 1;
constexpr int MAX_COLOUR_SLOT = 63;
constexpr CellMask colourSlotBit(int slot) {
    return CellMask(1) << slot;
}

// One run of a line clue: `count` cells (1 or more) of colour slot `slot` (1 to MAX_COLOUR_SLOT).
// Runs of different slots may touch; runs of the same slot need at least one empty cell between them.
struct LineRun {
    int count = 0;
    int slot = 0;

    bool operator==(const LineRun& other) const { return count == other.count && slot == other.slot; }
};

enum class LineStatus {
    Contradiction, // no arrangement of the runs fits the masks; the masks are left as they were
    Unchanged,     // every value of every cell is taken by some fitting arrangement
    Changed,       // at least one cell lost a value no fitting arrangement gives it
};

// Solves one line at a time in O(length + runs × slack) steps, where slack is the number of cells the
// line has beyond the shortest arrangement of its runs. Decided cells at either end of the line, up to
// an empty one, are read off as the runs they hold, and only the cells between are solved. When those
// are at most SHORT_LINE cells they are solved with one machine word per table row, in
// O(length + runs × log(run length)) word operations; up to WIDE_LINE cells, a row covers only where
// its run may lie and takes (slack + 2) / 64 words, rounded up. After a call that does not fail, every
// cell holds exactly the values that some arrangement fitting the previous masks gives it: what all
// arrangements agree on is decided, and nothing else. The object keeps its working memory
// between calls (it only grows), so reuse one per thread; it is not safe to share one between threads.
class LineSolver {
public:
    static constexpr int SHORT_LINE = 63;
    // Longer lines up to this many cells use rows of several words; longer ones use tables of bytes.
    static constexpr int WIDE_LINE = 1023;

    // Narrows the `length` cells at cells[0], cells[stride], cells[2 × stride], ... A run with a count
    // below 1 or a slot outside 1 to MAX_COLOUR_SLOT, or a negative length, is a contradiction.
    LineStatus solve(const LineRun* runs, int runCount, CellMask* cells, int length, int stride = 1);
    LineStatus solve(const std::vector<LineRun>& runs, std::vector<CellMask>& cells);

    // After `solve`: the cells it narrowed, in order along the line, with the masks they held before
    // (none after a contradiction). Valid until the next call.
    struct NarrowedCell {
        int index;
        CellMask before;
    };
    struct NarrowedCells {
        const NarrowedCell* first;
        const NarrowedCell* last;

        const NarrowedCell* begin() const { return first; }
        const NarrowedCell* end() const { return last; }
        std::size_t size() const { return static_cast<std::size_t>(last - first); }
        const NarrowedCell& operator[](std::size_t i) const { return first[i]; }
    };
    NarrowedCells narrowed() const { return {_narrowed.data(), _narrowed.data() + _narrowedCount}; }

    // Whether at least one arrangement of the runs fits the masks; changes nothing and costs about half
    // of `solve`.
    bool fits(const LineRun* runs, int runCount, const CellMask* cells, int length, int stride = 1);
    bool fits(const std::vector<LineRun>& runs, const std::vector<CellMask>& cells);

private:
    // The decided cells at the start and at the end of the line that end in an empty cell (none, or
    // the whole line when every cell is decided), and the runs they hold; false when they cannot hold
    // the first or last runs.
    static bool trim(const LineRun* runs, int runCount, const CellMask* cells, int length, int stride,
                     int& first, int& firstRuns, int& last, int& lastRuns);
    // Writes every cell of the part being solved whose mask differs from `_result` and notes it as
    // narrowed.
    LineStatus writeBack(CellMask* cells, int stride);
    // The word-parallel tables of a short line: bit i of row j stands for the prefix [0, i).
    bool forwardShort(const LineRun* runs, int runCount, const CellMask* cells, int length, int stride);
    LineStatus solveShort(CellMask* cells, int stride);
    // The same with rows of several words, each row relative to where its run may lie (1 to 16
    // words, as the slack needs).
    bool forwardWide(const LineRun* runs, int runCount, const CellMask* cells, int length, int stride);
    LineStatus solveWide(CellMask* cells, int stride);
    template <int words> bool forwardWideFixed();
    template <int words> LineStatus solveWideFixed(CellMask* cells, int stride);

    // Lays out the run windows and fills the placement table and the forward tables; false when no
    // arrangement fits.
    bool prepare(const LineRun* runs, int runCount, const CellMask* cells, int length, int stride);
    void fillBackward();
    LineStatus mark(CellMask* cells, int stride);

    // The cells the last `solve` narrowed (room for every cell), how many, and where the part it
    // solved starts in the line.
    std::vector<NarrowedCell> _narrowed;
    int _narrowedCount = 0;
    int _first = 0;
    // The line being solved, copied in.
    const LineRun* _runs = nullptr;
    int _runCount = 0;
    int _length = 0;
    int _slack = 0;
    std::vector<CellMask> _masks;
    std::vector<std::uint8_t> _canEmpty;
    // Run j starts somewhere in [_minStart[j], _minStart[j] + slack].
    std::vector<int> _minStart;
    // For j runs placed (0 to runCount), the table row covers the prefix lengths [_low[j], _high[j]]
    // and starts at _offset[j] in the state tables.
    std::vector<int> _low;
    std::vector<int> _high;
    std::vector<int> _offset;
    // _place[_minStart-relative] per run: run j may cover [s, s + count) in its colour.
    std::vector<int> _placeOffset;
    std::vector<std::uint8_t> _place;
    // Forward: the prefix [0, i) holds the first j runs and ends with an empty cell (or is empty),
    // _endsEmpty; or ends with the last cell of run j - 1, _endsRun.
    std::vector<std::uint8_t> _endsEmpty;
    std::vector<std::uint8_t> _endsRun;
    // Backward: the suffix [i, length) holds runs j onwards and starts with an empty cell (or is
    // empty), _startsEmpty; or starts with the first cell of run j, _startsRun.
    std::vector<std::uint8_t> _startsEmpty;
    std::vector<std::uint8_t> _startsRun;
    std::vector<CellMask> _result;
    // Short lines: the cells that may be empty, forward and backward rows, and per run where it may
    // start; slot allowances cached per call by a stamp.
    std::uint64_t _emptyBits = 0;
    std::vector<std::uint64_t> _wordEndsEmpty;
    std::vector<std::uint64_t> _wordEndsRun;
    std::vector<std::uint64_t> _wordStartsEmpty;
    std::vector<std::uint64_t> _wordStartsRun;
    std::vector<std::uint64_t> _wordPlace;
    std::uint64_t _slotAllows[MAX_COLOUR_SLOT + 1] = {};
    unsigned _slotStamp[MAX_COLOUR_SLOT + 1] = {};
    unsigned _stamp = 0;
    // Wide lines: words per row and per bitset over the line; each row's first prefix length, forward
    // and then mirrored; the cells that may be empty (and the same mirrored), the undecided cells, slot
    // allowances, run starts forward and mirrored, forward and mirrored rows, the mirrored rows turned back,
    // and scratch words.
    int _words = 0;
    int _lineWords = 0;
    std::vector<int> _wideBase;
    std::vector<std::uint64_t> _wideEmpty;
    std::vector<std::uint64_t> _wideEmptyBack;
    std::vector<std::uint64_t> _wideOpen;
    std::vector<std::uint64_t> _widePlain;
    std::vector<std::uint64_t> _wideAllows;
    std::vector<std::uint64_t> _widePlace;
    std::vector<std::uint64_t> _wideEndsEmpty;
    std::vector<std::uint64_t> _wideEndsRun;
    std::vector<std::uint64_t> _wideStartsEmpty;
    std::vector<std::uint64_t> _wideStartsRun;
    std::vector<std::uint64_t> _wideMirror;
    std::vector<std::uint64_t> _wideScratch;
    // Per slot: the cells its runs may cover; the slots of the line.
    std::vector<std::uint64_t> _wideCover;
    std::vector<int> _lineSlots;
    unsigned _coverStamp[MAX_COLOUR_SLOT + 1] = {};
};
