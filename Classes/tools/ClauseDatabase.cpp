// The clauses of the learning searches: watched literals, activities, and forgetting.
#include "tools/ClauseDatabase.h"

#include <algorithm>

#include "tools/LearningSchedule.h"

int ClauseDatabase::add(const std::vector<int>& literals, bool learnt, std::uint32_t lbd) {
    const int index = static_cast<int>(_clauses.size());
    _clauses.push_back({static_cast<std::uint32_t>(_literals.size()),
                        static_cast<std::uint32_t>(literals.size()), lbd, learnt, 0.0});
    _literals.insert(_literals.end(), literals.begin(), literals.end());
    watch(index);
    return index;
}

void ClauseDatabase::decay() {
    _bumpBy /= learning::CLAUSE_DECAY;
}

void ClauseDatabase::watch(int clause) {
    const Clause& c = _clauses[static_cast<size_t>(clause)];
    if (c.size >= 2) {
        _watchers[static_cast<size_t>(_literals[c.start])].push_back({clause, _literals[c.start + 1]});
        _watchers[static_cast<size_t>(_literals[c.start + 1])].push_back({clause, _literals[c.start]});
    }
}

bool ClauseDatabase::due(long conflicts) {
    if (conflicts < _nextReduction) {
        return false;
    }
    ++_reductions;
    _nextReduction = conflicts + learning::REDUCE_FIRST + learning::REDUCE_STEP * _reductions;
    return true;
}

void ClauseDatabase::reduce(const std::vector<char>& locked, std::vector<int>& renumbered) {
    std::vector<int> order;
    for (size_t i = 0; i < _clauses.size(); ++i) {
        if (_clauses[i].learnt && _clauses[i].lbd > learning::KEEP_LBD) {
            order.push_back(static_cast<int>(i));
        }
    }
    std::sort(order.begin(), order.end(), [this](int a, int b) {
        const Clause& first = _clauses[static_cast<size_t>(a)];
        const Clause& second = _clauses[static_cast<size_t>(b)];
        return first.lbd != second.lbd ? first.lbd > second.lbd : first.activity < second.activity;
    });
    renumbered.assign(_clauses.size(), 0);
    for (size_t i = 0, dropped = 0; i < order.size() && dropped < order.size() / 2; ++i) {
        if (!locked[static_cast<size_t>(order[i])]) {
            renumbered[static_cast<size_t>(order[i])] = -1;
            ++dropped;
        }
    }
    std::vector<Clause> clauses;
    std::vector<int> literals;
    for (size_t i = 0; i < _clauses.size(); ++i) {
        if (renumbered[i] < 0) {
            continue;
        }
        renumbered[i] = static_cast<int>(clauses.size());
        Clause clause = _clauses[i];
        const std::uint32_t start = static_cast<std::uint32_t>(literals.size());
        literals.insert(literals.end(), _literals.begin() + clause.start,
                        _literals.begin() + clause.start + clause.size);
        clause.start = start;
        clauses.push_back(clause);
    }
    _clauses = std::move(clauses);
    _literals = std::move(literals);
    for (std::vector<Watcher>& watching : _watchers) {
        watching.clear();
    }
    for (size_t i = 0; i < _clauses.size(); ++i) {
        watch(static_cast<int>(i));
    }
}
