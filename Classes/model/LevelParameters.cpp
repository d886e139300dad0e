// LevelParameters: field-by-field comparison and the thumbnail name.
#include "model/LevelParameters.h"

bool LevelParameters::identical(const LevelParameters& other) const {
    return data == other.data && colorMap == other.colorMap && progressData == other.progressData &&
           progressTime == other.progressTime && completedInSeconds == other.completedInSeconds &&
           completed == other.completed && name == other.name && packId == other.packId &&
           createdBy == other.createdBy && order == other.order &&
           puzzleIdentifier == other.puzzleIdentifier && difficulty == other.difficulty;
}

std::string LevelParameters::imageFileName() const {
    return "puzz" + std::to_string(puzzleIdentifier);
}
