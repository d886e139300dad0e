// Colour-aware nonogram line solving by dynamic programming over runs and cells.
#include "tools/LineSolver.h"

#include <algorithm>

namespace {

template <typename T> void ensureSize(std::vector<T>& buffer, std::size_t size) {
    if (buffer.size() < size)
        buffer.resize(size);
}

} // namespace

LineStatus LineSolver::solve(const LineRun* runs, int runCount, CellMask* cells, int length, int stride) {
    if (!prepare(runs, runCount, cells, length, stride))
        return LineStatus::Contradiction;
    fillBackward();
    return mark(cells, stride);
}

LineStatus LineSolver::solve(const std::vector<LineRun>& runs, std::vector<CellMask>& cells) {
    return solve(runs.data(), static_cast<int>(runs.size()), cells.data(), static_cast<int>(cells.size()));
}

bool LineSolver::fits(const LineRun* runs, int runCount, const CellMask* cells, int length, int stride) {
    return prepare(runs, runCount, cells, length, stride);
}

bool LineSolver::fits(const std::vector<LineRun>& runs, const std::vector<CellMask>& cells) {
    return fits(runs.data(), static_cast<int>(runs.size()), cells.data(), static_cast<int>(cells.size()));
}

bool LineSolver::prepare(const LineRun* runs, int runCount, const CellMask* cells, int length, int stride) {
    if (length < 0 || runCount < 0 || (runCount > 0 && runs == nullptr) || (length > 0 && cells == nullptr))
        return false;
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
