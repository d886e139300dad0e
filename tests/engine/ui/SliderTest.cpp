// Slider: percentages from touches, the down/changed/released sequence, layout of the progress and ball.
#include "WidgetTestFixture.h"

#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "engine/ui/Slider.h"

#include <string>
#include <vector>

using namespace engine;

// A 200 × 20 slider whose lower-left corner is at (100, 100), with a 30 × 30 ball.
class SliderTest : public WidgetTest {
protected:
    void SetUp() override {
        WidgetTest::SetUp();
        addFrame("Default/Slider_Back.png", 200, 20);
        addFrame("Default/Slider_PressBar.png", 200, 20);
        addFrame("Default/SliderNode_Normal.png", 30, 30);
        addFrame("Default/SliderNode_Press.png", 30, 30);
        addFrame("Default/SliderNode_Disable.png", 30, 30);
        _slider = Slider::create();
        _slider->loadBarTexture("Default/Slider_Back.png", TextureResType::PLIST);
        _slider->loadProgressBarTexture("Default/Slider_PressBar.png", TextureResType::PLIST);
        _slider->loadSlidBallTextures("Default/SliderNode_Normal.png", "Default/SliderNode_Press.png",
                                      "Default/SliderNode_Disable.png", TextureResType::PLIST);
        _slider->setAnchorPoint(Vec2::ZERO);
        _slider->setPosition(Vec2(100, 100));
        _slider->addEventListener([this](Ref* sender, Slider::EventType type) {
            auto* s = static_cast<Slider*>(sender);
            switch (type) {
            case Slider::EventType::ON_PERCENTAGE_CHANGED:
                _events.push_back(std::to_string(s->getPercent()));
                break;
            case Slider::EventType::ON_SLIDEBALL_DOWN:
                _events.push_back("down");
                break;
            case Slider::EventType::ON_SLIDEBALL_UP:
                _events.push_back("up");
                break;
            case Slider::EventType::ON_SLIDEBALL_CANCEL:
                _events.push_back("cancel");
                break;
            }
        });
        scene->addChild(_slider);
    }
    Slider* _slider = nullptr;
    std::vector<std::string> _events;
};

TEST_F(SliderTest, ReportsPercentagesWhileDraggedAndTheRelease) {
    EXPECT_EQ(_slider->getContentSize(), Size(200, 20));
    down(150, 110);
    EXPECT_TRUE(_slider->getSlidBallPressedRenderer()->isVisible());
    move(151, 110);    // 25.5 rounds to 26
    move(151.4f, 110); // still 26: no event
    move(200, 125);    // above the bar: the finger still drags
    move(400, 110);    // past the end
    move(50, 110);     // past the start
    up(120, 110);
    EXPECT_EQ(_events, (std::vector<std::string>{"down", "25", "26", "50", "100", "0", "10", "up"}));
    EXPECT_EQ(_slider->getPercent(), 10);
    EXPECT_TRUE(_slider->getSlidBallNormalRenderer()->isVisible());
    EXPECT_FALSE(_slider->getSlidBallPressedRenderer()->isVisible());
}

TEST_F(SliderTest, CancelledDragIsNotARelease) {
    down(150, 110);
    cancel(150, 110);
    EXPECT_EQ(_events, (std::vector<std::string>{"down", "25", "cancel"}));
}

TEST_F(SliderTest, TouchesOffTheBarAndTheBallAreNotTaken) {
    _slider->setPercent(50);
    down(150, 140); // above the bar and away from the ball
    up(150, 140);
    down(200, 123); // on the ball, which sticks out over the bar
    up(200, 123);
    EXPECT_EQ(_events, (std::vector<std::string>{"down", "up"}));
    _slider->setEnabled(false);
    EXPECT_TRUE(_slider->getSlidBallDisabledRenderer()->isVisible());
    down(150, 110);
    up(150, 110);
    EXPECT_EQ(_events.size(), 2u);
}

TEST_F(SliderTest, PercentPlacesTheBallAndTheProgressWithoutTellingListeners) {
    struct Case {
        int set;
        int percent;
        float x;
    };
    for (const Case& c : {Case{40, 40, 80}, Case{-5, 0, 0}, Case{130, 100, 200}}) {
        _slider->setPercent(c.set);
        EXPECT_EQ(_slider->getPercent(), c.percent);
        EXPECT_FLOAT_EQ(_slider->getSlidBallRenderer()->getPositionX(), c.x);
        EXPECT_FLOAT_EQ(_slider->getProgressBarRenderer()->getContentSize().width, c.x);
        EXPECT_EQ(_slider->getProgressBarRenderer()->isVisible(), c.percent > 0);
    }
    EXPECT_TRUE(_events.empty());
    _slider->setScale9Enabled(true);
    _slider->setContentSize(Size(400, 30));
    _slider->setPercent(25);
    EXPECT_EQ(_slider->getBarRenderer()->getContentSize(), Size(400, 30));
    EXPECT_EQ(_slider->getProgressBarRenderer()->getContentSize(), Size(100, 30));
    EXPECT_FLOAT_EQ(_slider->getSlidBallRenderer()->getPositionY(), 15);
}
