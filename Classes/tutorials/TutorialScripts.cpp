// The steps of the seven tutorial scripts. Cells are (row, column), row 0 at the bottom; leaf k of a
// row's clue bar counts the runs from the row's right end, of a column's from its top.
#include "tutorials/TutorialScripts.h"

#include "model/CellValue.h"

namespace {

constexpr bool kRow = true;
constexpr bool kColumn = false;

template <typename T> T* createScript(T* script, TutorialGameScene* scene) {
    return engine::autoreleaseOrDelete(script, script->init(scene));
}

} // namespace

StairsTutorialSteps* StairsTutorialSteps::createWithScene(TutorialGameScene* scene) {
    return createScript(new StairsTutorialSteps(), scene);
}

bool StairsTutorialSteps::init(TutorialGameScene* scene) {
    if (!AnimationTutorialSteps::init(scene))
        return false;
    const int a = 5;
    paint({0, 4}, {0, 0}, a, blink({{0, 0, kRow}}));
    paint({1, 4}, {1, 1}, a, blink({{1, 0, kRow}}));
    paint({2, 4}, {2, 2}, a, blink({{2, 0, kRow}}));
    paint({3, 4}, {3, 3}, a, blink({{3, 0, kRow}}));
    paint({4, 4}, a, blink({{4, 0, kRow}}));
    chooseFirstStep();
    return true;
}

GateTutorialSteps* GateTutorialSteps::createWithScene(TutorialGameScene* scene) {
    return createScript(new GateTutorialSteps(), scene);
}

bool GateTutorialSteps::init(TutorialGameScene* scene) {
    if (!AnimationTutorialSteps::init(scene))
        return false;
    const int a = 5;
    paint({4, 0}, {0, 0}, a, blink({{0, 0, kColumn}}));
    paint({4, 1}, {0, 1}, a, blink({{1, 0, kColumn}}));
    paint({4, 3}, {0, 3}, a, blink({{3, 0, kColumn}}));
    paint({4, 4}, {0, 4}, a, blink({{4, 0, kColumn}}));
    paint({4, 2}, a, blink({{4, 0, kRow}}));
    paint({3, 2}, a, blink({{3, 0, kRow}}));
    chooseFirstStep();
    return true;
}

GallowsTutorialSteps* GallowsTutorialSteps::createWithScene(TutorialGameScene* scene) {
    return createScript(new GallowsTutorialSteps(), scene);
}

bool GallowsTutorialSteps::init(TutorialGameScene* scene) {
    if (!AnimationTutorialSteps::init(scene))
        return false;
    const int a = 5;
    paint({0, 3}, {4, 3}, a, blink({{3, 0, kColumn}}));
    paint({4, 0}, {4, 2}, a, blink({{4, 0, kRow}}));
    paint({3, 0}, a, blink({{0, 0, kColumn}}));
    chooseFirstStep();
    return true;
}

FountainTutorialSteps* FountainTutorialSteps::createWithScene(TutorialGameScene* scene) {
    return createScript(new FountainTutorialSteps(), scene);
}

bool FountainTutorialSteps::init(TutorialGameScene* scene) {
    if (!AnimationTutorialSteps::init(scene))
        return false;
    const int a = 6;
    paint({0, 0}, {0, 4}, a, blink({{0, 0, kRow}}));
    paint({3, 2}, {1, 2}, a, blink({{2, 0, kColumn}}));
    paint({4, 2}, CellValue::Cross, nullptr);
    paint({4, 0}, {4, 1}, a, blink({{4, 1, kRow}}));
    paint({4, 3}, {4, 4}, a, blink({{4, 0, kRow}}));
    paint({1, 0}, {1, 1}, CellValue::Cross, nullptr);
    paint({1, 3}, {1, 4}, CellValue::Cross, nullptr);
    paint({3, 1}, {2, 1}, CellValue::Cross, nullptr);
    paint({3, 3}, {2, 3}, CellValue::Cross, nullptr);
    paint({3, 0}, {2, 0}, a, blink({{0, 0, kColumn}}));
    paint({3, 4}, {2, 4}, a, blink({{4, 0, kColumn}}));
    chooseFirstStep();
    return true;
}

PressTutorialSteps* PressTutorialSteps::createWithScene(TutorialGameScene* scene) {
    return createScript(new PressTutorialSteps(), scene);
}

bool PressTutorialSteps::init(TutorialGameScene* scene) {
    if (!AnimationTutorialSteps::init(scene))
        return false;
    const int a = 20;
    tapClue(2, kRow);
    paint({1, 0}, {1, 4}, a, blink({{1, 0, kRow}}));
    paint({3, 0}, {3, 4}, a, blink({{3, 0, kRow}}));
    tapClue(0, kColumn);
    tapClue(4, kColumn);
    paint({4, 1}, {4, 3}, a, blink({{4, 0, kRow}}));
    paint({0, 1}, {0, 3}, a, blink({{0, 0, kRow}}));
    chooseFirstStep();
    return true;
}

FlowerTutorialSteps* FlowerTutorialSteps::createWithScene(TutorialGameScene* scene) {
    return createScript(new FlowerTutorialSteps(), scene);
}

bool FlowerTutorialSteps::init(TutorialGameScene* scene) {
    if (!AnimationTutorialSteps::init(scene))
        return false;
    const int pink = 12, yellow = 16, green = 17;
    paint({4, 2}, {2, 2}, pink, blink({{2, 0, kColumn}}));
    paint({1, 2}, {0, 2}, green, blink({{2, 1, kColumn}}));
    tapClue(0, kRow);
    paint({4, 1}, pink, blink({{1, 0, kColumn}}));
    paint({3, 1}, yellow, blink({{1, 1, kColumn}, {3, 2, kRow}}));
    paint({2, 1}, pink, blink({{1, 2, kColumn}}));
    paint({1, 1}, green, blink({{1, 3, kColumn}}));
    paint({4, 3}, {4, 4}, CellValue::Cross, blink({{4, 0, kRow}, {3, 0, kColumn}, {4, 0, kColumn}}));
    paint({4, 0}, pink, blink({{4, 0, kRow}}));
    tapClue(4, kRow);
    paint({4, 0}, {2, 0}, pink, blink({{0, 0, kColumn}}));
    tapClue(0, kColumn);
    paint({1, 3}, green, blink({{1, 0, kRow}}));
    paint({2, 3}, green, blink({{3, 0, kColumn}}));
    paint({3, 4}, green, blink({{3, 0, kRow}, {4, 0, kColumn}}));
    chooseFirstStep();
    return true;
}

TreeTutorialSteps* TreeTutorialSteps::createWithScene(TutorialGameScene* scene) {
    return createScript(new TreeTutorialSteps(), scene);
}

bool TreeTutorialSteps::init(TutorialGameScene* scene) {
    if (!AnimationTutorialSteps::init(scene))
        return false;
    const int trunk = 2, leaves = 3, wood = 5;
    paint({0, 1}, {0, 3}, trunk, blink({{0, 0, kRow}, {1, 2, kColumn}, {2, 2, kColumn}, {3, 2, kColumn}}));
    tapClue(0, kRow);
    paint({1, 2}, {2, 2}, wood, blink({{2, 1, kColumn}}));
    paint({3, 2}, {4, 2}, leaves, blink({{2, 0, kColumn}}));
    paint({3, 1}, leaves, blink({{3, 2, kRow}}));
    paint({3, 4}, leaves, blink({{3, 0, kRow}}));
    paint({3, 3}, wood, blink({{3, 1, kRow}, {3, 1, kColumn}}));
    paint({4, 3}, leaves, blink({{3, 0, kColumn}}));
    tapClue(3, kColumn);
    paint({2, 1}, wood, blink({{2, 0, kRow}}));
    paint({2, 0}, leaves, blink({{2, 1, kRow}, {0, 0, kColumn}}));
    chooseFirstStep();
    return true;
}

AnimationTutorialSteps* TutorialScripts::createForPuzzle(int puzzleIdentifier, TutorialGameScene* scene) {
    switch (puzzleIdentifier) {
    case StairsTutorialSteps::kPuzzleIdentifier:
        return StairsTutorialSteps::createWithScene(scene);
    case GateTutorialSteps::kPuzzleIdentifier:
        return GateTutorialSteps::createWithScene(scene);
    case GallowsTutorialSteps::kPuzzleIdentifier:
        return GallowsTutorialSteps::createWithScene(scene);
    case FountainTutorialSteps::kPuzzleIdentifier:
        return FountainTutorialSteps::createWithScene(scene);
    case PressTutorialSteps::kPuzzleIdentifier:
        return PressTutorialSteps::createWithScene(scene);
    case FlowerTutorialSteps::kPuzzleIdentifier:
        return FlowerTutorialSteps::createWithScene(scene);
    case TreeTutorialSteps::kPuzzleIdentifier:
        return TreeTutorialSteps::createWithScene(scene);
    default:
        return nullptr;
    }
}

const std::vector<int>& TutorialScripts::scriptedPuzzles() {
    static const std::vector<int> identifiers{
        StairsTutorialSteps::kPuzzleIdentifier,  GateTutorialSteps::kPuzzleIdentifier,
        GallowsTutorialSteps::kPuzzleIdentifier, FountainTutorialSteps::kPuzzleIdentifier,
        PressTutorialSteps::kPuzzleIdentifier,   FlowerTutorialSteps::kPuzzleIdentifier,
        TreeTutorialSteps::kPuzzleIdentifier};
    return identifiers;
}
