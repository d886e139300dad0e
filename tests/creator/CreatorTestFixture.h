// A fixture for the creator screens: the creator's scene pushed over a bottom scene, a data source that
// answers at once and records what is saved, and fingers on the creator's sliders, buttons and picker.
#pragma once

#include "gameplay/LevelTestFixture.h"

#include "creator/CreateGameScene.h"
#include "creator/CreateLevel.h"
#include "creator/GameCreator.h"
#include "services/SceneNavigator.h"
#include "storage/LevelDataSource.h"

#include "engine/ui/ListView.h"
#include "engine/ui/Slider.h"

#include <algorithm>

// Holds its packs in memory, answers every call at once and records what the creator saves.
class CreatorDataSource : public LevelDataSource {
public:
    std::vector<PuzzlePack> packs;
    std::vector<LevelParameters> savedLevels;
    std::vector<PuzzlePack> createdPacks;
    bool succeed = true;

    void getAllPacks(const PacksCallback& callback) override {
        if (callback)
            callback(packs);
    }
    void getPack(int, const PackCallback&) override {}
    void getAllLevels(const LevelsCallback&) override {}
    void getLevelsForPack(int, const LevelsCallback&) override {}
    void getOngoingLevel(const LevelCallback&) override {}
    void createPack(const PuzzlePack& pack, const SuccessCallback& callback) override {
        createdPacks.push_back(pack);
        auto held = std::find(packs.begin(), packs.end(), pack);
        if (held != packs.end())
            *held = pack;
        else
            packs.push_back(pack);
        if (callback)
            callback(succeed);
    }
    void savePack(const PuzzlePack&, const SuccessCallback&) override {}
    void saveLevel(const LevelParameters& puzzle, const SuccessCallback& callback) override {
        savedLevels.push_back(puzzle);
        if (callback)
            callback(succeed);
    }
    void saveOngoingLevel(const LevelParameters&, const SuccessCallback&) override {}
    void clearOngoingLevel(const SuccessCallback&) override {}
};

class CreatorTest : public LevelTest {
protected:
    void SetUp() override {
        if (SceneNavigator::getInstance()->getScenes().empty())
            SceneNavigator::getInstance()->setRootScene(engine::Scene::create());
        LevelTest::SetUp();
    }
    void TearDown() override {
        if (_scene && onStack()) {
            SceneNavigator::getInstance()->popScene();
            steps(20);
        }
        _scene = nullptr;
        creator = nullptr;
        LevelTest::TearDown();
    }

    bool onStack() const {
        const auto& scenes = SceneNavigator::getInstance()->getScenes();
        return std::find(scenes.begin(), scenes.end(), _scene) != scenes.end();
    }

    GameCreator* open(CreateGameScene::CreatorFactory factory = nullptr) {
        _scene = CreateGameScene::createWith(&source, theme(), std::move(factory));
        EXPECT_NE(_scene, nullptr);
        SceneNavigator::getInstance()->pushScene(_scene);
        steps(20);
        creator = _scene->getCreator();
        EXPECT_NE(creator, nullptr);
        level = creator->getLevel();
        return creator;
    }

    // One finger from the slider's left end to `percent` of its length, lifted there when `release`.
    void slide(engine::Slider* slider, int percent, bool release = true) {
        const engine::Rect box = slider->getWorldBoundingBox();
        const float y = box.getMidY();
        touchDown(box.getMinX() + 1.0f, y);
        steps(1);
        const float x = box.getMinX() + box.size.width * static_cast<float>(percent) / 100.0f;
        touchMove(x, y);
        steps(1);
        if (release) {
            touchUp(x, y);
            steps(2);
        }
    }
    void press(const engine::Node* button) {
        tapAt(worldCentre(button));
        steps(1);
    }
    // A tap on the creator picker's button of `value`, scrolled into the middle of the strip first.
    void chooseInCreator(int value) {
        ColorPicker* picker = creator->getColorPicker();
        ColorPickerButton* button = value == 1 ? picker->getCrossButton() : picker->findButtonWithTag(value);
        ASSERT_NE(button, nullptr) << "no creator picker button for " << value;
        engine::ListView* list = picker->getList();
        if (button->getParent() == list->getInnerContainer()) {
            const engine::Rect box = button->getBoundingBox();
            list->setInnerContainerPosition(engine::Vec2(list->getContentSize().width * 0.5f - box.getMidX(),
                                                         list->getInnerContainerPosition().y));
        }
        tapAt(worldCentre(button));
        steps(1);
        ASSERT_EQ(level->getPaintValue(), value);
    }
    // Types an answer into the open text dialog and finishes it with the return key.
    void answer(const std::string& text) {
        ASSERT_NE(creator->getDialog(), nullptr);
        creator->getDialog()->getEditBox()->insertText(text);
        creator->getDialog()->getEditBox()->returnPressed();
        steps(1);
    }
    // Sizes the board with the sliders.
    void sizeBoard(int columns, int rows) {
        slide(creator->getColumnSlider(), (columns * 100 + 29) / 30 + 1);
        slide(creator->getRowSlider(), (rows * 100 + 29) / 30 + 1);
        steps(2);
    }

    CreatorDataSource source;
    GameCreator* creator = nullptr;

private:
    CreateGameScene* _scene = nullptr;
};
