// The game scene on windows of every shape: the bars, the board, the pause menu, the restart dialog and a
// first-use card stay inside the visible area and lay themselves out again when the window changes.
#include "game/GameSceneTestFixture.h"

#include "GameElements/GameTitleBar.h"
#include "GameElements/PanZoomLayer.h"
#include "game/GameScene.h"
#include "game/PauseMenu.h"
#include "gameplay/Level.h"
#include "kit/AlertDialog.h"
#include "kit/DynamicBackground.h"
#include "kit/InterstitialTutorialLayer.h"
#include "services/AddManager.h"
#include "services/SceneNavigator.h"

#include "engine/core/Director.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

using engine::Rect;
using engine::Size;
using engine::Vec2;

using scenerects::describe;
using scenerects::inside;
using scenerects::worldRect;

bool sameRect(const Rect& a, const Rect& b) {
    return inside(a, b) && inside(b, a);
}

struct Shape {
    const char* name;
    Size frame;
};

// 9:19.5, 2:3, 3:4, 16:9 and 21:9, at one and two pixels per window unit.
const Shape kShapes[] = {
    {"9:19.5", {540, 1170}}, {"9:19.5 2x", {1080, 2340}}, {"2:3", {640, 960}},   {"2:3 2x", {1280, 1920}},
    {"3:4", {768, 1024}},    {"3:4 2x", {1536, 2048}},    {"16:9", {1280, 720}}, {"16:9 2x", {2560, 1440}},
    {"21:9", {1260, 540}},   {"21:9 2x", {2520, 1080}},
};

} // namespace

class GameSceneLayoutTest : public GameSceneFixture {
protected:
    GameScene* open() {
        LevelParameters puzzle = makePuzzle(Matrix({{2, 0, 3}, {0, 2, 0}, {3, 3, 2}}), Matrix(), 2);
        puzzle.puzzleIdentifier = 7001;
        _scene = push(GameScene::createWith(nullptr, puzzle, theme()));
        return _scene;
    }

    // Everything the player sees while playing lies inside the visible area.
    void expectPlayingLayoutInside(const std::string& at) {
        const Rect visible = director()->getVisibleRect();
        EXPECT_TRUE(sameRect(worldRect(_scene->getBackground()), visible))
            << at << ": the background " << describe(worldRect(_scene->getBackground())) << " covers "
            << describe(visible);
        const engine::Node* parts[] = {_scene->getTitleBar(),
                                       _scene->getTitleBar()->getPauseButton(),
                                       _scene->getLevel(),
                                       _scene->getLevel()->getBottomBar(),
                                       _scene->getLevel()->getColorPicker(),
                                       _scene->getLevel()->getPanZoomLayer(),
                                       _scene->getVictoryBar()};
        for (const engine::Node* part : parts)
            EXPECT_TRUE(inside(worldRect(part), visible)) << at << ": " << describe(worldRect(part));
        // The title bar sits under the banner at the top, the bottom bar at the bottom of the visible area.
        EXPECT_NEAR(worldRect(_scene->getTitleBar()).getMaxY(),
                    visible.getMaxY() - std::trunc(AddManager::bannerSize().height), 0.5f)
            << at;
        EXPECT_NEAR(worldRect(_scene->getLevel()->getBottomBar()).getMinY(), visible.getMinY(), 0.5f) << at;
        // Every tile of a small board shows.
        EXPECT_TRUE(inside(worldRect(_scene->getLevel()->getGrid()), visible))
            << at << ": the board " << describe(worldRect(_scene->getLevel()->getGrid()));
    }

    void expectPauseMenuInside(const std::string& at) {
        PauseMenu* menu = _scene->getPauseMenu();
        ASSERT_NE(menu->getParent(), nullptr) << at;
        const Rect visible = director()->getVisibleRect();
        EXPECT_TRUE(sameRect(worldRect(menu), visible))
            << at << ": the pause menu " << describe(worldRect(menu));
        const engine::Node* buttons[] = {menu->getResumeButton(), menu->getRestartButton(),
                                         menu->getBackButton()};
        for (const engine::Node* button : buttons) {
            const Rect box = button->getBoundingBox();
            const Rect world(menu->convertToWorldSpace(box.origin), box.size);
            EXPECT_TRUE(inside(world, visible)) << at << ": a pause button " << describe(world);
            // Within the 640-point-wide design column, where the player expects it.
            EXPECT_TRUE(inside(world, Rect(0, 0, 640, director()->getWinSize().height)))
                << at << ": a pause button " << describe(world);
        }
    }

    GameScene* _scene = nullptr;
};

TEST_F(GameSceneLayoutTest, EveryWindowShapeShowsTheWholeGameInsideTheVisibleArea) {
    for (const Shape& shape : kShapes) {
        director()->setFrameSize(shape.frame);
        open();
        expectPlayingLayoutInside(std::string(shape.name) + " at start");
        _scene->pauseGame();
        steps(2);
        expectPauseMenuInside(std::string(shape.name) + " at start");
        closeScene();
        _scene = nullptr;
    }
}

TEST_F(GameSceneLayoutTest, ABoardGrownToFillAWideWindowStandsInTheMiddleOfItsArea) {
    // A small board on a landscape screen starts above its smallest scale, yet it fits: it stands in the
    // middle of its area, clear of the window's edges, rather than at the corner a zoomed board starts in.
    for (const Shape& shape : kShapes) {
        if (shape.frame.width <= shape.frame.height)
            continue;
        director()->setFrameSize(shape.frame);
        open();
        const Level* playing = _scene->getLevel();
        const PanZoomLayer* board = playing->getPanZoomLayer();
        const Rect area(playing->convertToWorldSpace(playing->getBoardArea().origin),
                        playing->getBoardArea().size);
        const Rect shown = worldRect(board);
        ASSERT_GT(board->getScale(), board->GetMinScale()) << shape.name << ": the board grew";
        ASSERT_TRUE(inside(shown, area)) << shape.name << ": " << describe(shown) << " in " << describe(area);
        EXPECT_NEAR(shown.getMidX(), area.getMidX(), 0.5f) << shape.name;
        EXPECT_NEAR(shown.getMidY(), area.getMidY(), 0.5f) << shape.name;
        closeScene();
        _scene = nullptr;
    }
}

TEST_F(GameSceneLayoutTest, ResizingTheWindowLaysTheRunningSceneOutAgain) {
    director()->setFrameSize(Size(640, 960));
    open();
    _scene->pauseGame();
    steps(2);
    for (const Shape& shape : kShapes) {
        director()->setFrameSize(shape.frame);
        steps(1);
        expectPlayingLayoutInside(std::string(shape.name) + " after a resize");
        expectPauseMenuInside(std::string(shape.name) + " after a resize");
    }
    // Resumed after the last resize, the pause menu set aside meanwhile comes back laid out for it too.
    _scene->unpauseGame();
    director()->setFrameSize(Size(1280, 720));
    _scene->pauseGame();
    steps(1);
    expectPauseMenuInside("16:9 after resuming and pausing again");
}

TEST_F(GameSceneLayoutTest, DialogsAndCardsFitTheVisibleAreaAndFollowIt) {
    director()->setFrameSize(Size(640, 960));
    open();
    _scene->showRestartDialog();
    setCardsShown(false);
    PostponedTutorial::showHintTutorial();
    steps(2);
    auto* dialog = dynamic_cast<AlertDialog*>(_scene->getChildByTag(GameScene::kRestartDialogTag));
    ASSERT_NE(dialog, nullptr);
    InterstitialTutorialLayer* card = nullptr;
    for (engine::Node* child : _scene->getChildren())
        if (auto* c = dynamic_cast<InterstitialTutorialLayer*>(child))
            card = c;
    ASSERT_NE(card, nullptr);
    for (const Shape& shape : kShapes) {
        director()->setFrameSize(shape.frame);
        steps(1);
        const Rect visible = director()->getVisibleRect();
        EXPECT_TRUE(sameRect(worldRect(dialog), visible)) << shape.name << ": the dimming covers the window";
        EXPECT_TRUE(inside(worldRect(dialog->getPanel()), visible))
            << shape.name << ": the panel " << describe(worldRect(dialog->getPanel()));
        EXPECT_LE(dialog->getPanel()->getContentSize().width, 640.0f) << shape.name;
        EXPECT_TRUE(sameRect(worldRect(card), visible)) << shape.name << ": the card covers the window";
        const Rect picture = card->getPicture()->getBoundingBox();
        const Rect pictureWorld(card->convertToWorldSpace(picture.origin), picture.size);
        EXPECT_TRUE(inside(pictureWorld, visible))
            << shape.name << ": the card's picture " << describe(pictureWorld);
        EXPECT_GT(picture.size.width, 0.0f) << shape.name;
    }
}

TEST_F(GameSceneLayoutTest, AResizeKeepsThePlayersZoomAndThePartOfTheBoardInView) {
    director()->setFrameSize(Size(1280, 720));
    _scene = push(GameScene::createWith(nullptr, makePuzzle(emptyMatrix(30, 30), Matrix(), 2), theme()));
    PanZoomLayer* board = _scene->getLevel()->getPanZoomLayer();
    // The board's point at the middle of the part shown.
    auto focus = [board]() {
        const Rect shown = board->getShownRect();
        return board->getParentToNodeTransform().apply(Vec2(shown.getMidX(), shown.getMidY()));
    };
    // Zoomed between the limits with a point well inside the board in the middle of the view.
    const float scale = 0.5f * (board->GetMinScale() + board->GetMaxScale());
    ASSERT_LT(board->GetMinScale(), scale);
    board->setScale(scale);
    const Vec2 point(0.4f * board->getContentSize().width, 0.6f * board->getContentSize().height);
    board->LayerColor::setPosition(board->getPosition() + (board->getNodeToParentTransform().apply(focus()) -
                                                           board->getNodeToParentTransform().apply(point)));
    steps(2);
    // The pinned clues have narrowed the part shown meanwhile.
    ASSERT_LT(focus().distance(point), 0.25f * board->getContentSize().width);
    const Vec2 kept = focus();
    for (const Size& frame : {Size(1920, 1080), Size(800, 1000), Size(1440, 1080), Size(1280, 720)}) {
        const std::string at = describe(Rect(Vec2::ZERO, frame));
        director()->setFrameSize(frame);
        steps(2);
        EXPECT_FLOAT_EQ(board->getScale(), std::clamp(scale, board->GetMinScale(), board->GetMaxScale()))
            << at;
        EXPECT_LT(focus().distance(kept), 1.0f) << at << ": " << focus().x << ", " << focus().y;
    }
    // Shown whole, the board stays whole on the next shape; near an edge it keeps as much as the bounds
    // allow and covers them.
    board->setScale(board->GetMinScale());
    steps(2);
    director()->setFrameSize(Size(800, 1000));
    steps(2);
    EXPECT_FLOAT_EQ(board->getScale(), board->GetMinScale());
    board->setScale(board->GetMaxScale());
    const float zoomed = board->getScale();
    board->LayerColor::setPosition(board->getTransformedBoundsRect().origin);
    steps(2);
    director()->setFrameSize(Size(1920, 1080));
    steps(2);
    const Rect bounds = board->getTransformedBoundsRect();
    EXPECT_FLOAT_EQ(board->getScale(), std::clamp(zoomed, board->GetMinScale(), board->GetMaxScale()));
    EXPECT_NEAR(board->getPosition().x, bounds.getMinX(), 0.5f) << "the left edge stays at the left";
    EXPECT_LE(board->getPosition().y, bounds.getMinY() + 0.5f);
}
