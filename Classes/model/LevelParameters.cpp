// LevelParameters: field-by-field comparison, the best time and the thumbnail name.
#include "model/LevelParameters.h"

bool LevelParameters::identical(const LevelParameters& other) const {
    return data == other.data && colorMap == other.colorMap && progressData == other.progressData &&
           progressTime == other.progressTime && completedInSeconds == other.completedInSeconds &&
           completed == other.completed && bestSeconds == other.bestSeconds && name == other.name &&
           packId == other.packId && createdBy == other.createdBy && order == other.order &&
           puzzleIdentifier == other.puzzleIdentifier && difficulty == other.difficulty;
}

double LevelParameters::bestTime() const {
    if (bestSeconds >= 0.0)
        return bestSeconds;
    return completed ? completedInSeconds : -1.0;
}

void LevelParameters::recordSolve(double seconds) {
    const double best = bestTime();
    bestSeconds = best >= 0.0 && best < seconds ? best : seconds;
    completed = true;
    completedInSeconds = seconds;
}

std::string LevelParameters::imageFileName() const {
    return "puzz" + std::to_string(puzzleIdentifier);
}
