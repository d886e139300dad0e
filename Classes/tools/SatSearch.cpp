// The SAT search: the puzzle encoded as clauses for CaDiCaL, solved again with each solution ruled out.
#include "tools/SatSearch.h"

#include <algorithm>

#if TAVLIN_HAS_CADICAL
#include <cadical.hpp>
#endif

namespace {

#if TAVLIN_HAS_CADICAL

// A line's clue as an automaton that reads the line's cells in order. State (j, 0) waits before run j (j
// from 0 to the number of runs: the last waits after every run); state (j, t) has painted t cells of run j.
// A state is numbered offset(j) + t. Every state is entered on one value only: a waiting state on empty,
// a state in run j on run j's colour.
class LineAutomaton {
public:
    explicit LineAutomaton(const std::vector<LineRun>& runs) : _runs(runs) {
        int offset = 0;
        for (const LineRun& run : runs) {
            _offset.push_back(offset);
            offset += run.count + 1;
        }
        _offset.push_back(offset);
        _states = offset + 1;
        _run.assign(static_cast<size_t>(_states), 0);
        _step.assign(static_cast<size_t>(_states), 0);
        for (int j = 0; j <= static_cast<int>(runs.size()); ++j) {
            const int width = j < static_cast<int>(runs.size()) ? runs[static_cast<size_t>(j)].count : 0;
            for (int t = 0; t <= width; ++t) {
                const int state = _offset[static_cast<size_t>(j)] + t;
                _run[static_cast<size_t>(state)] = j;
                _step[static_cast<size_t>(state)] = t;
            }
        }
    }

    int states() const { return _states; }
    int start() const { return 0; }

    bool accepts(int state) const {
        const int k = static_cast<int>(_runs.size());
        return state == _offset[static_cast<size_t>(k)] ||
               (k > 0 && state == _offset[static_cast<size_t>(k)] - 1);
    }

    // The value every move into `state` reads.
    int entryValue(int state) const {
        const int t = _step[static_cast<size_t>(state)];
        return t == 0 ? 0 : _runs[static_cast<size_t>(_run[static_cast<size_t>(state)])].slot;
    }

    // Where reading `value` in `state` leads, or -1 when the clue forbids it.
    int next(int state, int value) const {
        const int j = _run[static_cast<size_t>(state)];
        const int t = _step[static_cast<size_t>(state)];
        const int k = static_cast<int>(_runs.size());
        const auto slotOf = [this](int run) { return _runs[static_cast<size_t>(run)].slot; };
        const auto into = [this](int run, int step) { return _offset[static_cast<size_t>(run)] + step; };
        if (t == 0) {
            if (value == 0) {
                return state;
            }
            return j < k && value == slotOf(j) ? into(j, 1) : -1;
        }
        if (t < _runs[static_cast<size_t>(j)].count) {
            return value == slotOf(j) ? state + 1 : -1;
        }
        if (value == 0) {
            return into(j + 1, 0);
        }
        return j + 1 < k && value == slotOf(j + 1) && slotOf(j + 1) != slotOf(j) ? into(j + 1, 1) : -1;
    }

private:
    const std::vector<LineRun>& _runs;
    std::vector<int> _offset;
    std::vector<int> _run;
    std::vector<int> _step;
    int _states = 0;
};

// The states of the line's automaton that can be reached after i cells (within their masks in `start`)
// and still lead to the end, as flags at i × states + state.
std::vector<char> liveStates(const LineAutomaton& automaton, const SatSearch::Masks& start,
                             const std::vector<size_t>& cells) {
    const int length = static_cast<int>(cells.size());
    const size_t states = static_cast<size_t>(automaton.states());
    std::vector<char> alive((cells.size() + 1) * states, 0);
    const auto at = [states](int i, int q) {
        return static_cast<size_t>(i) * states + static_cast<size_t>(q);
    };
    alive[at(0, automaton.start())] = 1;
    for (int i = 0; i < length; ++i) {
        const CellMask mask = start[cells[static_cast<size_t>(i)]];
        for (int q = 0; q < automaton.states(); ++q) {
            if (!alive[at(i, q)]) {
                continue;
            }
            for (CellMask rest = mask; rest; rest &= rest - 1) {
                const int to = automaton.next(q, __builtin_ctzll(rest));
                if (to >= 0) {
                    alive[at(i + 1, to)] = 1;
                }
            }
        }
    }
    for (int q = 0; q < automaton.states(); ++q) {
        alive[at(length, q)] = static_cast<char>(alive[at(length, q)] && automaton.accepts(q));
    }
    for (int i = length - 1; i >= 0; --i) {
        const CellMask mask = start[cells[static_cast<size_t>(i)]];
        for (int q = 0; q < automaton.states(); ++q) {
            if (!alive[at(i, q)]) {
                continue;
            }
            bool leads = false;
            for (CellMask rest = mask; rest && !leads; rest &= rest - 1) {
                const int to = automaton.next(q, __builtin_ctzll(rest));
                leads = to >= 0 && alive[at(i + 1, to)];
            }
            alive[at(i, q)] = static_cast<char>(leads);
        }
    }
    return alive;
}

// The cells of every line, rows first, as numbered in the grid.
std::vector<std::vector<size_t>> lineCells(size_t rows, size_t columns) {
    std::vector<std::vector<size_t>> lines;
    for (size_t r = 0; r < rows; ++r) {
        std::vector<size_t>& cells = lines.emplace_back();
        for (size_t c = 0; c < columns; ++c) {
            cells.push_back(r * columns + c);
        }
    }
    for (size_t c = 0; c < columns; ++c) {
        std::vector<size_t>& cells = lines.emplace_back();
        for (size_t r = 0; r < rows; ++r) {
            cells.push_back(r * columns + c);
        }
    }
    return lines;
}

// Counts the clauses the solver learns (it is told to keep none of them).
class LearntCounter : public CaDiCaL::Learner {
public:
    bool learning(int) override {
        ++count;
        return false;
    }
    void learn(int) override {}
    long count = 0;
};

class DeadlineTerminator : public CaDiCaL::Terminator {
public:
    DeadlineTerminator(bool hasDeadline, SatSearch::Clock::time_point deadline)
        : _hasDeadline(hasDeadline), _deadline(deadline) {}
    bool terminate() override { return _hasDeadline && SatSearch::Clock::now() > _deadline; }

private:
    bool _hasDeadline;
    SatSearch::Clock::time_point _deadline;
};

// The clauses for one puzzle, written into the solver as they are made.
class Encoder {
public:
    Encoder(CaDiCaL::Solver& solver, const SatSearch::Masks& start) : _solver(solver), _start(start) {
        _truth = fresh();
        clause({_truth});
        _cellLiterals.resize(start.size());
        for (size_t cell = 0; cell < start.size(); ++cell) {
            encodeCell(cell);
        }
    }

    // The literal that holds when `cell` takes `value`, which its mask allows.
    int literal(size_t cell, int value) const { return _cellLiterals[cell][static_cast<size_t>(value)]; }
    int truth() const { return _truth; }

    // The line's cells (as numbered in the grid, in order) read by its clue's automaton.
    void encodeLine(const std::vector<LineRun>& runs, const std::vector<size_t>& cells) {
        const LineAutomaton automaton(runs);
        const int length = static_cast<int>(cells.size());
        const size_t states = static_cast<size_t>(automaton.states());
        const std::vector<char> alive = liveStates(automaton, _start, cells);
        const auto at = [states](int i, int q) {
            return static_cast<size_t>(i) * states + static_cast<size_t>(q);
        };
        // The state literals, layer by layer; a layer with one state left holds it for sure.
        std::vector<int> state(alive.size(), 0);
        for (int i = 0; i <= length; ++i) {
            std::vector<int> layer;
            for (int q = 0; q < automaton.states(); ++q) {
                if (alive[at(i, q)]) {
                    layer.push_back(q);
                }
            }
            if (layer.empty()) {
                clause({});
                return;
            }
            std::vector<int> some;
            for (int q : layer) {
                state[at(i, q)] = layer.size() == 1 ? _truth : fresh();
                some.push_back(state[at(i, q)]);
            }
            if (layer.size() > 1) {
                clause(some);
            }
        }
        std::vector<int> support;
        for (int i = 0; i < length; ++i) {
            const size_t cell = cells[static_cast<size_t>(i)];
            const CellMask mask = _start[cell];
            for (int q = 0; q < automaton.states(); ++q) {
                if (!alive[at(i, q)]) {
                    continue;
                }
                const int from = state[at(i, q)];
                // Forward: the state and the cell's value give the next state, or cannot both hold.
                support.assign({-from});
                for (CellMask rest = mask; rest; rest &= rest - 1) {
                    const int value = __builtin_ctzll(rest);
                    const int to = automaton.next(q, value);
                    if (to >= 0 && alive[at(i + 1, to)]) {
                        clause({-from, -literal(cell, value), state[at(i + 1, to)]});
                        if (std::find(support.begin(), support.end(), state[at(i + 1, to)]) ==
                            support.end()) {
                            support.push_back(state[at(i + 1, to)]);
                        }
                    } else {
                        clause({-from, -literal(cell, value)});
                    }
                }
                clause(support);
            }
            // Backward: a state was entered on its one value, from one of the states that lead to it.
            for (int q = 0; q < automaton.states(); ++q) {
                if (!alive[at(i + 1, q)]) {
                    continue;
                }
                const int to = state[at(i + 1, q)];
                clause({-to, literal(cell, automaton.entryValue(q))});
                support.assign({-to});
                for (int p = 0; p < automaton.states(); ++p) {
                    if (!alive[at(i, p)]) {
                        continue;
                    }
                    for (CellMask rest = mask; rest; rest &= rest - 1) {
                        if (automaton.next(p, __builtin_ctzll(rest)) == q) {
                            support.push_back(state[at(i, p)]);
                            break;
                        }
                    }
                }
                clause(support);
            }
            // A value of the cell needs a state after it that is entered on that value.
            for (CellMask rest = mask; rest; rest &= rest - 1) {
                const int value = __builtin_ctzll(rest);
                support.assign({-literal(cell, value)});
                for (int q = 0; q < automaton.states(); ++q) {
                    if (alive[at(i + 1, q)] && automaton.entryValue(q) == value) {
                        support.push_back(state[at(i + 1, q)]);
                    }
                }
                clause(support);
            }
        }
    }

    void clause(std::initializer_list<int> literals) {
        for (int lit : literals) {
            _solver.add(lit);
        }
        _solver.add(0);
        ++clauses;
    }

    void clause(const std::vector<int>& literals) {
        for (int lit : literals) {
            _solver.add(lit);
        }
        _solver.add(0);
        ++clauses;
    }

    long clauses = 0;

private:
    // Most values one cell may hold with a clause for every pair of them; more go through a chain of
    // helper variables.
    static constexpr int MAX_PAIRWISE_VALUES = 6;

    int fresh() { return ++_variables; }

    void encodeCell(size_t cell) {
        const CellMask mask = _start[cell];
        std::vector<int>& literals = _cellLiterals[cell];
        literals.assign(static_cast<size_t>(64 - __builtin_clzll(mask)), 0);
        const int count = __builtin_popcountll(mask);
        if (count == 1) {
            literals[static_cast<size_t>(__builtin_ctzll(mask))] = _truth;
            return;
        }
        if (count == 2) {
            const int variable = fresh();
            literals[static_cast<size_t>(__builtin_ctzll(mask))] = -variable;
            literals[static_cast<size_t>(63 - __builtin_clzll(mask))] = variable;
            return;
        }
        std::vector<int> values;
        for (CellMask rest = mask; rest; rest &= rest - 1) {
            const int variable = fresh();
            literals[static_cast<size_t>(__builtin_ctzll(rest))] = variable;
            values.push_back(variable);
        }
        clause(values);
        if (count <= MAX_PAIRWISE_VALUES) {
            for (size_t a = 0; a < values.size(); ++a) {
                for (size_t b = a + 1; b < values.size(); ++b) {
                    clause({-values[a], -values[b]});
                }
            }
            return;
        }
        // At most one: s_k holds when one of the first k + 1 values does.
        int previous = 0;
        for (size_t k = 0; k + 1 < values.size(); ++k) {
            const int seen = fresh();
            clause({-values[k], seen});
            if (previous != 0) {
                clause({-previous, seen});
                clause({-previous, -values[k]});
            }
            previous = seen;
        }
        clause({-previous, -values.back()});
    }

    CaDiCaL::Solver& _solver;
    const SatSearch::Masks& _start;
    int _variables = 0;
    int _truth = 0;
    std::vector<std::vector<int>> _cellLiterals;
};

#endif

} // namespace

bool SatSearch::available() {
    return TAVLIN_HAS_CADICAL != 0;
}

SatSearch::SatSearch(int rows, int columns, const std::vector<std::vector<LineRun>>& rowRuns,
                     const std::vector<std::vector<LineRun>>& columnRuns)
    : _rows(rows), _columns(columns) {
    _runs = rowRuns;
    _runs.insert(_runs.end(), columnRuns.begin(), columnRuns.end());
}

#if TAVLIN_HAS_CADICAL

bool SatSearch::fits(const Masks& start) const {
    return estimateClauses(start) <= MAX_CLAUSES;
}

long SatSearch::estimateClauses(const Masks& start) const {
    const std::vector<std::vector<size_t>> lines =
        lineCells(static_cast<size_t>(_rows), static_cast<size_t>(_columns));
    long clauses = 0;
    for (size_t line = 0; line < lines.size(); ++line) {
        const LineAutomaton automaton(_runs[line]);
        const std::vector<char> alive = liveStates(automaton, start, lines[line]);
        const size_t states = static_cast<size_t>(automaton.states());
        const auto live = [&](size_t i) {
            return std::count(alive.begin() + static_cast<std::ptrdiff_t>(i * states),
                              alive.begin() + static_cast<std::ptrdiff_t>((i + 1) * states), 1);
        };
        // Per cell: a clause per value and a support for each state before it, two for each state after
        // it, a support per value; and one for each layer of states.
        for (size_t i = 0; i < lines[line].size(); ++i) {
            const long values = __builtin_popcountll(start[lines[line][i]]);
            clauses += live(i) * (values + 1) + 2 * live(i + 1) + values + 1;
        }
        ++clauses;
    }
    return clauses;
}

SatSearch::Outcome SatSearch::run(const Masks& start, const std::vector<Masks>& known, int wanted,
                                  bool hasDeadline, Clock::time_point deadline) {
    if (wanted <= 0) {
        return Outcome::Enough;
    }
    CaDiCaL::Solver solver;
    DeadlineTerminator terminator(hasDeadline, deadline);
    LearntCounter learnt;
    solver.connect_terminator(&terminator);
    solver.connect_learner(&learnt);
    Encoder encoder(solver, start);
    const std::vector<std::vector<size_t>> lines =
        lineCells(static_cast<size_t>(_rows), static_cast<size_t>(_columns));
    for (size_t line = 0; line < lines.size(); ++line) {
        encoder.encodeLine(_runs[line], lines[line]);
    }
    // Rules out one solution: some open cell takes another value. A known solution outside `start` is
    // ruled out already.
    const auto block = [&](const Masks& solution) {
        std::vector<int> differs;
        for (size_t cell = 0; cell < start.size(); ++cell) {
            if ((start[cell] & solution[cell]) == 0) {
                return;
            }
            if ((start[cell] & (start[cell] - 1)) != 0) {
                differs.push_back(-encoder.literal(cell, __builtin_ctzll(solution[cell])));
            }
        }
        encoder.clause(differs);
    };
    for (const Masks& solution : known) {
        block(solution);
    }
    Outcome outcome = Outcome::Enough;
    while (static_cast<int>(_solutions.size()) < wanted) {
        const int answer = solver.solve();
        if (answer == 20) {
            outcome = Outcome::Complete;
            break;
        }
        if (answer != 10) {
            outcome = Outcome::TimedOut;
            break;
        }
        Masks solution(start.size(), 0);
        for (size_t cell = 0; cell < start.size(); ++cell) {
            for (CellMask rest = start[cell]; rest; rest &= rest - 1) {
                const int value = __builtin_ctzll(rest);
                if (solver.val(encoder.literal(cell, value)) > 0) {
                    solution[cell] = CellMask(1) << value;
                    break;
                }
            }
        }
        _solutions.push_back(solution);
        block(solution);
    }
    _clauses = encoder.clauses;
    _conflicts = learnt.count;
    return outcome;
}

#else

bool SatSearch::fits(const Masks&) const {
    return false;
}

long SatSearch::estimateClauses(const Masks&) const {
    return 0;
}

SatSearch::Outcome SatSearch::run(const Masks&, const std::vector<Masks>&, int wanted, bool,
                                  Clock::time_point) {
    return wanted <= 0 ? Outcome::Enough : Outcome::TimedOut;
}

#endif
