// A fixture for the tutorial tests: the shipped tutorial pack, a data source that answers at once, the
// tutorial scene pushed as the lists push it, and the hand watched frame by frame.
#pragma once

#include "../gameplay/LevelTestFixture.h"

#include "GameElements/GameGrid/GameTile.h"
#include "GameElements/RowInfo/InfoTile.h"
#include "GameElements/SelectionCounter.h"
#include "services/AddManager.h"
#include "services/SceneNavigator.h"
#include "storage/LevelDataSource.h"
#include "storage/PuzzlePackParser.h"
#include "tutorials/AnimationTutorialSteps.h"
#include "tutorials/TutorialGameScene.h"

#include "engine/io/FileUtils.h"
#include "engine/scene/Sprite.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// Answers at once from its list and keeps saved puzzles in it, as the real source keeps its cache.
class TutorialPackSource : public LevelDataSource {
public:
    std::vector<LevelParameters> pack;

    void getAllPacks(const PacksCallback&) override {}
    void getPack(int, const PackCallback&) override {}
    void getAllLevels(const LevelsCallback&) override {}
    void getLevelsForPack(int, const LevelsCallback& callback) override {
        if (callback)
            callback(pack);
    }
    void getOngoingLevel(const LevelCallback&) override {}
    void createPack(const PuzzlePack&, const SuccessCallback&) override {}
    void savePack(const PuzzlePack&, const SuccessCallback&) override {}
    void saveLevel(const LevelParameters& puzzle, const SuccessCallback&) override {
        for (LevelParameters& p : pack)
            if (p.puzzleIdentifier == puzzle.puzzleIdentifier)
                p = puzzle;
    }
    void saveOngoingLevel(const LevelParameters&, const SuccessCallback&) override {}
    void clearOngoingLevel(const SuccessCallback&) override {}
};

class TutorialTest : public LevelTest {
protected:
    static constexpr float kFrameTime = 1.0f / 60.0f;

    void SetUp() override {
        if (SceneNavigator::getInstance()->getScenes().empty())
            SceneNavigator::getInstance()->setRootScene(engine::Scene::create());
        LevelTest::SetUp();
        source.pack = shippedTutorialPack();
    }
    void TearDown() override {
        const auto& scenes = SceneNavigator::getInstance()->getScenes();
        if (scene && std::find(scenes.begin(), scenes.end(), scene) != scenes.end()) {
            SceneNavigator::getInstance()->popScene();
            steps(20);
        }
        scene = nullptr;
        LevelTest::TearDown();
    }

    // The puzzles of the tutorial pack file that ships with the game, in the pack's order.
    static std::vector<LevelParameters> shippedTutorialPack() {
        const engine::ValueMap map = engine::FileUtils::getInstance()->getValueMapFromFile("pack_1.plist");
        std::vector<LevelParameters> puzzles = PuzzlePackParser::createFromMap(map).puzzles;
        std::sort(puzzles.begin(), puzzles.end(),
                  [](const LevelParameters& a, const LevelParameters& b) { return a.order < b.order; });
        return puzzles;
    }
    // A puzzle of the shipped pack. A missing one ends the test: going on would write into a board of no
    // size.
    LevelParameters shipped(int identifier) const {
        for (const LevelParameters& p : source.pack)
            if (p.puzzleIdentifier == identifier)
                return p;
        throw std::runtime_error("the tutorial pack has no puzzle " + std::to_string(identifier));
    }

    // Pushed the way the lists push a puzzle; a few frames let it enter the stage.
    TutorialGameScene* open(const LevelParameters& puzzle) {
        GameScene* made = TutorialGameScene::createSceneForPuzzle(&source, puzzle, theme());
        scene = dynamic_cast<TutorialGameScene*>(made);
        EXPECT_NE(scene, nullptr) << "puzzle " << puzzle.puzzleIdentifier
                                  << " did not open in the tutorial scene";
        if (scene == nullptr)
            return nullptr;
        SceneNavigator::getInstance()->pushScene(scene);
        // The navigator fades from the scene below; touches reach the scene once it runs alone.
        for (int frame = 0; frame < 120 && director()->getRunningScene() != scene; ++frame)
            steps(1);
        EXPECT_EQ(director()->getRunningScene(), scene);
        level = scene->getLevel();
        return scene;
    }
    TutorialGameScene* open(int identifier) { return open(shipped(identifier)); }

    AnimationTutorialSteps* script() const {
        return scene ? dynamic_cast<AnimationTutorialSteps*>(scene->getTutorialSteps()) : nullptr;
    }
    engine::Sprite* hand() const { return script() ? script()->getHand() : nullptr; }
    bool handShown() const { return hand() && hand()->isVisible(); }
    // The number of the current step, counted from 1; 0 when every step is satisfied.
    int currentStepNumber() const {
        AnimationTutorialSteps* s = script();
        if (!s || !s->getCurrentStep())
            return 0;
        for (std::size_t i = 0; i < s->getSteps().size(); ++i)
            if (s->getSteps()[i].get() == s->getCurrentStep())
                return static_cast<int>(i) + 1;
        return -1;
    }

    // Lets frames run until the hand shows; false when it does not within `seconds`.
    bool waitForHand(float seconds = 6.0f) {
        for (int frame = 0; frame < static_cast<int>(seconds / kFrameTime) && !handShown(); ++frame)
            steps(1);
        return handShown();
    }
    // Lets frames run until the hand has gone (the end of its animation).
    void waitForHandToGo(float seconds = 6.0f) {
        for (int frame = 0; frame < static_cast<int>(seconds / kFrameTime) && handShown(); ++frame)
            steps(1);
    }

    // Positions computed through different transforms agree to a hundredth of a point.
    static ::testing::AssertionResult near(const engine::Vec2& a, const engine::Vec2& b) {
        if (std::abs(a.x - b.x) < 0.01f && std::abs(a.y - b.y) < 0.01f)
            return ::testing::AssertionSuccess();
        return ::testing::AssertionFailure()
               << "(" << a.x << ", " << a.y << ") is not (" << b.x << ", " << b.y << ")";
    }

    // Where the hand's fingertip points at, in the scene (which is the world: the scene sits at 0, 0).
    engine::Vec2 fingertip() const { return hand()->getPosition(); }
    // The tile's lower-left corner, where the hand is put for a cell.
    engine::Vec2 tileCorner(int row, int column) const {
        GameTile* tile = level->getGrid()->tileForIndex({row, column});
        return tile->convertToWorldSpace(engine::Vec2::ZERO);
    }
    // The point on a clue bar that the hand taps.
    engine::Vec2 clueTapPoint(bool isRow, int line) const {
        InformativeGameGrid* grid = level->getGrid();
        if (isRow) {
            GameTile* tile = grid->tileForIndex({line, 0});
            return tileCorner(line, 0) - engine::Vec2(tile->getContentSize().width, 0.0f);
        }
        GameTile* tile = grid->tileForIndex({grid->getRows() - 1, line});
        return tileCorner(grid->getRows() - 1, line) +
               engine::Vec2(0.0f, 1.5f * tile->getContentSize().height);
    }
    engine::Vec2 slotPoint(int slot) const {
        return {100.0f * static_cast<float>(slot), level->getBottomBar()->getContentSize().height / 1.5f};
    }
    int slotOf(int value) const { return level->getColorPicker()->buttonIndexForValue(value) + 3; }

    // The leaves (row bar or column bar, line, leaf) that are lit right now: shown unlike their resting
    // look (dimmed while not done, full once done).
    struct LitLeaf {
        bool isRow;
        int line;
        int k;
        bool operator==(const LitLeaf& o) const { return isRow == o.isRow && line == o.line && k == o.k; }
    };
    std::vector<LitLeaf> litLeaves() const {
        std::vector<LitLeaf> lit;
        InformativeGameGrid* grid = level->getGrid();
        for (bool isRow : {true, false}) {
            const auto& bars = isRow ? grid->getRowBars() : grid->getColumnBars();
            for (std::size_t line = 0; line < bars.size(); ++line) {
                const auto& leaves = bars[line]->getClueTiles();
                for (std::size_t k = 0; k < leaves.size(); ++k)
                    if ((leaves[k]->getBackground()->getOpacity() == InfoTile::kFinishedOpacity) !=
                        leaves[k]->isFinished())
                        lit.push_back({isRow, static_cast<int>(line), static_cast<int>(k)});
            }
        }
        return lit;
    }

    TutorialPackSource source;
    TutorialGameScene* scene = nullptr;
};
