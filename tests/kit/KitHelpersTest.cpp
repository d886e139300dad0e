// The kit's helpers: missing pictures give empty sprites, and the night-mode subscription replaces,
// stops and ends with its owner.
#include "kit/DayNightObserver.h"
#include "kit/SpriteUtility.h"

#include "KitTestFixture.h"

#include <memory>

using KitHelpersTest = KitTest;

TEST_F(KitHelpersTest, MissingPicturesGiveEmptySprites) {
    engine::Sprite* frame = SpriteUtility::spriteWithFrame("no_such_frame.png");
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->getSpriteFrame(), nullptr);
    EXPECT_EQ(frame->getContentSize(), engine::Size::ZERO);
    engine::Scale9Sprite* nine = SpriteUtility::scale9WithFrame("no_such_frame.png");
    ASSERT_NE(nine, nullptr);
    SpriteUtility::stretchFromCentre(nine);
    nine->setContentSize(engine::Size(40, 20));
    engine::Sprite* file = SpriteUtility::spriteWithFile("no_such_file.png");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->getContentSize(), engine::Size::ZERO);

    engine::Sprite* present = SpriteUtility::spriteWithFile("x_normal.png");
    EXPECT_GT(present->getContentSize().width, 0.0f);
    SpriteUtility::setSpriteFile(present, "");
    EXPECT_EQ(present->getContentSize(), engine::Size::ZERO);
}

TEST_F(KitHelpersTest, NightModeSubscriptionReplacesStopsAndEndsWithItsOwner) {
    int first = 0, second = 0;
    auto observer = std::make_unique<DayNightObserver>();
    observer->listen([&] { ++first; });
    observer->listen([&] { ++second; });
    theme()->switchToNightMode(true);
    EXPECT_EQ(first, 0);
    EXPECT_EQ(second, 1);
    observer->stop();
    EXPECT_FALSE(observer->isListening());
    theme()->switchToNightMode(false);
    EXPECT_EQ(second, 1);
    observer->listen([&] { ++second; });
    observer.reset();
    theme()->switchToNightMode(true);
    EXPECT_EQ(second, 1);
}
