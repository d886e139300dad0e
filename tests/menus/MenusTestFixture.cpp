// The menu tests' fixture: the memory data source and the makers.
#include "MenusTestFixture.h"

#include "menus/PuzzleListViewController.h"
#include "services/SceneNavigator.h"
#include "storage/Threading.h"

#include "engine/scene/Scene.h"

#include <algorithm>

void MemoryDataSource::getAllPacks(const PacksCallback& callback) {
    if (holdPacks) {
        heldPacks.push_back(callback);
        return;
    }
    if (callback)
        callback(packs);
}

void MemoryDataSource::releasePacks() {
    holdPacks = false;
    std::vector<PacksCallback> waiting;
    waiting.swap(heldPacks);
    for (const PacksCallback& callback : waiting)
        if (callback)
            callback(packs);
}

PuzzlePack* MemoryDataSource::find(int identifier) {
    for (PuzzlePack& p : packs)
        if (p.identifier == identifier)
            return &p;
    return nullptr;
}

void MemoryDataSource::getPack(int identifier, const PackCallback& callback) {
    ++packRequests;
    PuzzlePack* found = find(identifier);
    if (callback)
        callback(found ? *found : PuzzlePack(), found != nullptr);
}

void MemoryDataSource::getAllLevels(const LevelsCallback& callback) {
    std::vector<LevelParameters> all;
    for (const PuzzlePack& p : packs)
        all.insert(all.end(), p.puzzles.begin(), p.puzzles.end());
    if (callback)
        callback(all);
}

void MemoryDataSource::getLevelsForPack(int identifier, const LevelsCallback& callback) {
    PuzzlePack* found = find(identifier);
    if (callback)
        callback(found ? found->puzzles : std::vector<LevelParameters>());
}

void MemoryDataSource::getOngoingLevel(const LevelCallback& callback) {
    if (callback)
        callback(hasOngoing ? ongoing : LevelParameters(), hasOngoing);
}

void MemoryDataSource::savePack(const PuzzlePack& p, const SuccessCallback& callback) {
    if (PuzzlePack* found = find(p.identifier))
        *found = p;
    else
        packs.push_back(p);
    if (callback)
        callback(true);
}

void MemoryDataSource::saveLevel(const LevelParameters& p, const SuccessCallback& callback) {
    if (PuzzlePack* found = find(p.packId))
        for (LevelParameters& q : found->puzzles)
            if (q.order == p.order)
                q = p;
    if (callback)
        callback(true);
}

void MemoryDataSource::saveOngoingLevel(const LevelParameters& p, const SuccessCallback& callback) {
    ongoing = p;
    hasOngoing = true;
    if (callback)
        callback(true);
}

void MemoryDataSource::clearOngoingLevel(const SuccessCallback& callback) {
    hasOngoing = false;
    if (callback)
        callback(true);
}

void MenusTest::SetUp() {
    // The scene stack keeps its bottom scene for the whole process; one made before the leak count
    // starts lets the scenes of these tests be pushed and popped over it.
    if (SceneNavigator::getInstance()->getScenes().empty())
        SceneNavigator::getInstance()->setRootScene(engine::Scene::create());
    // The dispatcher is made once for the process, before the leak count too.
    Threading::getInstance();
    _scenesBefore = SceneNavigator::getInstance()->getScenes().size();
    KitTest::SetUp();
    Threading::getInstance()->setWallClock([] { return 1000000; });
}

void MenusTest::TearDown() {
    while (SceneNavigator::getInstance()->getScenes().size() > _scenesBefore)
        SceneNavigator::getInstance()->popScene();
    steps(2);
    Threading::getInstance()->setWallClock(nullptr);
    director()->reset();
    PuzzleListViewController::drainCellPool();
    KitTest::TearDown();
}

LevelParameters MenusTest::puzzle(int identifier, int packId, int order, bool completed, int rows,
                                  int columns) {
    LevelParameters p;
    p.data.setSize({rows, columns});
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c)
            p.data[r][c] = 2;
    p.progressData.setSize({rows, columns});
    p.colorMap[2] = engine::Color3B(200, 40, 60);
    p.completed = completed;
    p.name = "P" + std::to_string(identifier);
    p.packId = packId;
    p.order = order;
    p.puzzleIdentifier = identifier;
    return p;
}

PuzzlePack MenusTest::pack(int identifier, int count, int solved, int order) {
    PuzzlePack p;
    p.identifier = identifier;
    p.name = "Pack " + std::to_string(identifier);
    p.description = "About pack " + std::to_string(identifier);
    p.order = order < 0 ? identifier : order;
    for (int i = 0; i < count; ++i)
        p.puzzles.push_back(puzzle(identifier * 100 + i + 1, identifier, i + 1, i < solved));
    return p;
}
