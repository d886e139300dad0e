// How often each cell was met in recent contradictions: the learning searches choose the most active cell.
#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

#include "tools/LearningSchedule.h"

class CellActivity {
public:
    explicit CellActivity(size_t cells) : _activity(cells, 0.0) {}

    // Starting activities (contradictions soon outweigh them).
    void start(const std::vector<double>& priority) { _activity = priority; }

    void bump(int cell) {
        double& activity = _activity[static_cast<size_t>(cell)];
        activity += _bumpBy;
        if (activity > 1e100) {
            for (double& a : _activity) {
                a *= 1e-100;
            }
            _bumpBy *= 1e-100;
        }
    }

    double of(int cell) const { return _activity[static_cast<size_t>(cell)]; }

    // After each contradiction: earlier ones weigh less.
    void decay() { _bumpBy /= learning::ACTIVITY_DECAY; }

    // The most active cell for which open(cell) holds (the first of equals), or -1 when none is open.
    template <class IsOpen> int choose(IsOpen&& open) const {
        int best = -1;
        double bestActivity = -1.0;
        for (size_t cell = 0; cell < _activity.size(); ++cell) {
            if (open(cell) && _activity[cell] > bestActivity) {
                bestActivity = _activity[cell];
                best = static_cast<int>(cell);
            }
        }
        return best;
    }

    // Every cell for which open(cell) holds, most active first (equals in cell order), into `out`.
    template <class IsOpen> void rank(IsOpen&& open, std::vector<int>& out) const {
        out.clear();
        for (size_t cell = 0; cell < _activity.size(); ++cell) {
            if (open(cell)) {
                out.push_back(static_cast<int>(cell));
            }
        }
        std::stable_sort(out.begin(), out.end(), [this](int a, int b) { return of(a) > of(b); });
    }

private:
    std::vector<double> _activity;
    double _bumpBy = 1.0;
};
