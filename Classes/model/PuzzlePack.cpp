// PuzzlePack: comparison and the count of solved puzzles.
#include "model/PuzzlePack.h"

#include <algorithm>

bool PuzzlePack::identical(const PuzzlePack& other) const {
    return name == other.name && identifier == other.identifier && description == other.description &&
           puzzles == other.puzzles && image == other.image && order == other.order && locked == other.locked;
}

int PuzzlePack::solvedCount() const {
    return static_cast<int>(
        std::count_if(puzzles.begin(), puzzles.end(), [](const LevelParameters& p) { return p.completed; }));
}

bool PuzzlePack::isCompleted() const {
    return solvedCount() == static_cast<int>(puzzles.size());
}
