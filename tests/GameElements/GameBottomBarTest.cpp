// The bottom bar: its layout with and without the hint and redo buttons, the hint count and picture, the
// buttons' delegate calls, and the separator's night-mode tint.
#include "GameElements/GameBottomBar.h"
#include "GameElements/ColorPicker.h"
#include "GameElements/ColorPickerButton.h"

#include "kit/KitTestFixture.h"
#include "kit/SharpText.h"

#include "engine/scene/Scale9Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"

namespace {

struct RecordingDelegate : GameBottomBarDelegate {
    void onHintButton() override { calls += "H"; }
    void onUndoButton() override { calls += "U"; }
    void onRedoButton() override { calls += "R"; }
    std::string calls;
};

// The on-screen box of a node in its parent, as (x, width).
std::pair<float, float> spanOf(const engine::Node* node) {
    engine::Rect box = node->getBoundingBox();
    return {box.getMinX(), box.size.width};
}

} // namespace

class GameBottomBarTest : public KitTest {
protected:
    GameBottomBar* makeBar(float w, float h) {
        GameBottomBar* bar = GameBottomBar::createWith(theme());
        bar->delegate = &_delegate;
        bar->setPosition(32, 100);
        bar->setContentSize(engine::Size(w, h));
        bar->getColorPicker()->setColorMap({{1, {255, 255, 255}}, {2, {200, 0, 0}}});
        stage()->addChild(bar);
        return bar;
    }
    RecordingDelegate _delegate;
};

TEST_F(GameBottomBarTest, LayoutFromTheBarsSize) {
    struct Case {
        float w, h;
        bool hideHint;
        float side, hintX, pickerX, pickerWidth;
    };
    const Case cases[] = {
        // The picker reaches the bar's right edge and no further.
        {576, 140, false, 87.6667f, 97.6667f, 185.3333f, 390.6667f},
        {576, 140, true, 87.6667f, 97.6667f, 87.6667f, 488.3333f},
        {290, 70, false, 40.0f, 50.0f, 90.0f, 200.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.w << " x " << c.h << (c.hideHint ? " hint hidden" : ""));
        GameBottomBar* bar = makeBar(c.w, c.h);
        bar->setHideHintButton(c.hideHint);
        auto undo = spanOf(bar->getUndoButton());
        auto hint = spanOf(bar->getHintButton());
        EXPECT_NEAR(undo.first, 0.0f, 1e-3);
        EXPECT_NEAR(undo.second, c.side, 1e-3);
        EXPECT_NEAR(bar->getUndoButton()->getBoundingBox().getMidY(), c.h * 0.5f, 1e-3);
        EXPECT_NEAR(hint.first, c.hintX, 1e-3);
        EXPECT_NEAR(hint.second, c.side, 1e-3);
        EXPECT_EQ(bar->getHintButton()->isVisible(), !c.hideHint);
        ColorPicker* picker = bar->getColorPicker();
        EXPECT_NEAR(picker->getPositionX(), c.pickerX, 1e-3);
        EXPECT_NEAR(picker->getPositionY(), c.h * 0.5f, 1e-3);
        EXPECT_NEAR(picker->getContentSize().width, c.pickerWidth, 1e-3);
        EXPECT_NEAR(picker->getContentSize().height, c.side, 1e-3);
        EXPECT_EQ(picker->getAnchorPoint(), engine::Vec2(0, 0.5f));
        engine::Rect separator = bar->getSeparator()->getBoundingBox();
        EXPECT_NEAR(separator.getMaxY(), c.h, 1e-3);
        EXPECT_NEAR(separator.size.width, c.w, 1e-3);
        EXPECT_NEAR(separator.size.height, 0.06f * c.h, 1e-3);
        // The count sits in the hint button's lower-right corner.
        const engine::Size& button = bar->getHintButton()->getContentSize();
        EXPECT_EQ(bar->getHintCountText()->getPosition(),
                  engine::Vec2(0.9f * button.width, 0.1f * button.height));
        bar->removeFromParent();
    }
}

TEST_F(GameBottomBarTest, TheRedoButtonStandsBesideUndoOnlyWhileShown) {
    GameBottomBar* bar = makeBar(576, 140);
    const float side = 87.6667f;
    EXPECT_FALSE(bar->getRedoButton()->isVisible());
    bar->setShowsRedoButton(true);
    EXPECT_TRUE(bar->getRedoButton()->isVisible());
    EXPECT_TRUE(bar->getRedoButton()->getRendererNormal()->isFlippedX()) << "the undo arrow turned around";
    EXPECT_NEAR(spanOf(bar->getRedoButton()).first, side + 10, 1e-3);
    EXPECT_NEAR(spanOf(bar->getRedoButton()).second, side, 1e-3);
    EXPECT_NEAR(spanOf(bar->getHintButton()).first, 2 * (side + 10), 1e-3);
    EXPECT_NEAR(bar->getColorPicker()->getPositionX(), 3 * side + 20, 1e-3);
    EXPECT_NEAR(bar->getColorPicker()->getContentSize().width, 576 - 3 * side - 20, 1e-3);
    // Without the hint button the picker follows redo.
    bar->setHideHintButton(true);
    EXPECT_NEAR(bar->getColorPicker()->getPositionX(), 2 * side + 10, 1e-3);

    const engine::Vec2 redo = worldCentre(bar->getRedoButton());
    tap(redo.x, redo.y);
    EXPECT_EQ(_delegate.calls, "R");
    bar->setShowsRedoButton(false);
    tap(redo.x, redo.y);
    EXPECT_EQ(_delegate.calls, "R") << "a hidden button takes no touch";
    EXPECT_NEAR(bar->getColorPicker()->getPositionX(), side, 1e-3);
}

// The world rectangle of a node's own box.
engine::Rect worldBox(const engine::Node* node) {
    const engine::Vec2 a = node->convertToWorldSpace(engine::Vec2::ZERO);
    const engine::Vec2 b =
        node->convertToWorldSpace(engine::Vec2(node->getContentSize().width, node->getContentSize().height));
    return engine::Rect(a.x, a.y, b.x - a.x, b.y - a.y);
}

bool within(const engine::Rect& inner, const engine::Rect& outer) {
    return inner.getMinX() >= outer.getMinX() - 0.01f && inner.getMaxX() <= outer.getMaxX() + 0.01f;
}

TEST_F(GameBottomBarTest, EveryColourCanBeSeenWholeOnTheScreenWithOrWithoutScrolling) {
    // The game's bar: 576 points wide at x 32 on the 640-point screen.
    for (int buttons = 0; buttons < 4; ++buttons) {
        const bool hideHint = (buttons & 1) != 0;
        const bool showRedo = (buttons & 2) != 0;
        for (int colours = 1; colours <= 9; ++colours) {
            SCOPED_TRACE(testing::Message() << colours << " colours" << (hideHint ? ", hint hidden" : "")
                                            << (showRedo ? ", redo shown" : ""));
            GameBottomBar* bar = GameBottomBar::createWith(theme());
            bar->setPosition(32, 100);
            bar->setContentSize(engine::Size(576, 140));
            bar->setHideHintButton(hideHint);
            bar->setShowsRedoButton(showRedo);
            ColorMap map{{0, {255, 255, 255}}, {1, {255, 255, 255}}};
            for (int i = 0; i < colours; ++i)
                map[2 + i] = engine::Color3B(static_cast<std::uint8_t>(20 * i), 90, 160);
            bar->getColorPicker()->setColorMap(map);
            stage()->addChild(bar);
            const engine::Rect screenRow(32, 0, 576, 960);
            ColorPicker* picker = bar->getColorPicker();
            engine::ListView* list = picker->getList();
            EXPECT_TRUE(within(worldBox(picker), screenRow)) << "the picker stays on the bar";
            std::vector<ColorPickerButton*> colourButtons;
            for (ColorPickerButton* button : picker->getButtons())
                if (button->getTag() != 1)
                    colourButtons.push_back(button);
            if (!list->isClippingEnabled()) {
                // Everything fits: every button shows at once, on the bar.
                for (ColorPickerButton* button : picker->getButtons())
                    EXPECT_TRUE(within(worldBox(button), screenRow)) << "button " << button->getTag();
            } else {
                const engine::Rect window = worldBox(list);
                EXPECT_TRUE(within(window, screenRow)) << "the list's window lies on the bar";
                list->jumpToLeft();
                EXPECT_TRUE(within(worldBox(colourButtons.front()), window))
                    << "the first colour, scrolled left";
                list->jumpToRight();
                EXPECT_TRUE(within(worldBox(colourButtons.back()), window))
                    << "the last colour, scrolled right";
            }
            bar->removeFromParent();
        }
    }
}

TEST_F(GameBottomBarTest, HintCountAndArmedPicture) {
    GameBottomBar* bar = makeBar(576, 140);
    EXPECT_EQ(bar->getHintCountText()->getString(), "0");
    bar->setHintCount(12);
    EXPECT_EQ(bar->getHintCount(), 12);
    EXPECT_EQ(bar->getHintCountText()->getString(), "12");
    bar->setHintCount(0);
    EXPECT_EQ(bar->getHintCountText()->getString(), "0");
    EXPECT_FLOAT_EQ(bar->getHintCountText()->getFontSize(), 48.0f);
    EXPECT_EQ(bar->getHintCountText()->getColor(), engine::Color3B(99, 109, 121));

    auto shownPicture = [&] { return bar->getHintButton()->getRendererNormal()->getTexture(); };
    engine::Texture* normal = shownPicture();
    ASSERT_NE(normal, nullptr);
    bar->markHintButton(true);
    EXPECT_NE(shownPicture(), normal);
    bar->markHintButton(false);
    EXPECT_EQ(shownPicture(), normal);
}

TEST_F(GameBottomBarTest, ButtonsTellTheDelegateWhenTheTouchEnds) {
    GameBottomBar* bar = makeBar(576, 140);
    engine::Vec2 undo = worldCentre(bar->getUndoButton());
    engine::Vec2 hint = worldCentre(bar->getHintButton());
    touchDown(undo.x, undo.y);
    EXPECT_EQ(_delegate.calls, "");
    touchUp(undo.x, undo.y);
    tap(hint.x, hint.y);
    touchDown(hint.x, hint.y);
    touchUp(hint.x, hint.y + 400); // lifted off the button: no hint
    EXPECT_EQ(_delegate.calls, "UH");
}

TEST_F(GameBottomBarTest, PickerChoiceReachesTheBarsDelegate) {
    GameBottomBar* bar = makeBar(576, 140);
    struct Both : GameBottomBarDelegate {
        void colorPickerSelectedColor(ColorPicker*, const engine::Color3B&, int tag) override {
            tags.push_back(tag);
        }
        std::vector<int> tags;
    } level;
    bar->delegate = &level;
    bar->getColorPicker()->delegate = &level;
    bar->getColorPicker()->setColorMap({{1, {255, 255, 255}}, {4, {0, 200, 0}}, {6, {0, 0, 200}}});
    engine::Vec2 at = worldCentre(bar->getColorPicker()->findButtonWithTag(6));
    tap(at.x, at.y);
    EXPECT_EQ(level.tags, (std::vector<int>{4, 6}));
}

TEST_F(GameBottomBarTest, SeparatorFollowsNightModeUntilTheBarIsGone) {
    GameBottomBar* bar = makeBar(576, 140);
    EXPECT_EQ(bar->getSeparator()->getColor(), theme()->getLogoLineColor());
    theme()->switchToNightMode(true);
    EXPECT_EQ(bar->getSeparator()->getColor(), theme()->getLogoLineColor());

    std::size_t live = engine::Ref::liveObjectCount();
    bar->removeFromParent();
    steps(1);
    EXPECT_LT(engine::Ref::liveObjectCount(), live);
    theme()->switchToNightMode(false);
    theme()->switchToNightMode(true);
    steps(1);
}
