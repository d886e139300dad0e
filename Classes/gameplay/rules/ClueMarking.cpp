// ClueMarking: the done marks of a line's clues from the player's cells.
#include "gameplay/rules/ClueMarking.h"

#include "model/CellValue.h"
#include "model/InfoDataUtility.h"

#include <algorithm>

namespace {

// Marks clue k done where the k-th run of the line's closed start matches it; `done` and `clue` are
// read in the same direction as `line`.
void markMatchingRuns(const std::vector<InfoData>& clue, const std::vector<int>& line,
                      std::vector<bool>& done, bool fromEnd) {
    const std::vector<InfoData> seen = InfoDataUtility::continuousValues(line);
    const std::size_t count = clue.size();
    for (std::size_t k = 0; k < seen.size() && k < count; ++k) {
        const std::size_t position = fromEnd ? count - 1 - k : k;
        if (seen[k] == clue[position])
            done[position] = true;
    }
}

} // namespace

std::vector<bool> ClueMarking::doneClues(const std::vector<InfoData>& clue, const std::vector<int>& line) {
    std::vector<bool> done(clue.size(), false);
    const std::vector<InfoData> played =
        InfoDataUtility::removeXtags(InfoDataUtility::rowDataToInfoVector(line));
    if (played == clue) {
        done.assign(clue.size(), true);
        return done;
    }
    if (clue.size() == 1 && clue.front() == InfoData::ZERO) {
        done.assign(1, played.empty());
        return done;
    }

    markMatchingRuns(clue, line, done, false);
    std::vector<int> backwards(line.rbegin(), line.rend());
    markMatchingRuns(clue, backwards, done, true);

    const bool allDone = std::all_of(done.begin(), done.end(), [](bool d) { return d; });
    if (allDone) {
        std::vector<int> closed = line;
        std::replace(closed.begin(), closed.end(), CellValue::Empty, CellValue::Cross);
        if (InfoDataUtility::continuousValues(closed).size() != clue.size())
            done.assign(clue.size(), false);
    }
    return done;
}
