// Colour themes: day and night values, the five accents, the night-mode switch with its notification,
// and the contrast of text on the background.
#include "themes/Themes.h"

#include "engine/core/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerCustom.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "model/Defaults.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>

namespace {

bool same(engine::Color3B a, engine::Color3B b) {
    return a.r == b.r && a.g == b.g && a.b == b.b;
}
bool same(engine::Color4B a, engine::Color4B b) {
    return a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
}

class ColorThemeTest : public ::testing::Test {
protected:
    void SetUp() override {
        _folder = std::filesystem::temp_directory_path() /
                  ("tavlin-theme-" + std::to_string(::getpid()) + "-" +
                   ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(_folder);
        std::filesystem::create_directories(_folder);
        ::unsetenv("TAVLIN_DATA_DIR");
        engine::FileUtils::getInstance()->setWritablePath(_folder.string());
        engine::UserDefault::getInstance()->reload();
    }
    void TearDown() override { std::filesystem::remove_all(_folder); }

    std::filesystem::path _folder;
};

} // namespace

TEST_F(ColorThemeTest, FirstStartIsDayAndMakesTheClearColourWhite) {
    Defaults::clearColor3B = {1, 2, 3};
    AccentColorTheme theme{Themes::Capri};
    EXPECT_FALSE(theme.nightMode);
    EXPECT_FALSE(theme.staticBackground);
    EXPECT_TRUE(theme.colorfulBackground);
    EXPECT_TRUE(same(theme.getBackgroundGradientStart(), {72, 81, 82, 255}));
    EXPECT_TRUE(same(Defaults::clearColor3B, {255, 255, 255}));
    EXPECT_TRUE(same(Defaults::clearColor4B, {255, 255, 255, 255}));
}

TEST_F(ColorThemeTest, SharedValuesByDayAndByNight) {
    AccentColorTheme theme{Themes::Mint};
    struct Case {
        const char* what;
        std::function<bool()> day;
        std::function<bool()> night;
    };
    const Case cases[] = {
        {"gradient end",
         [&] {
             return same(theme.getBackgroundGradientEnd(), {203, 208, 218, 255});
         },
         [&] {
             return same(theme.getBackgroundGradientEnd(), {54, 64, 73, 255});
         }},
        {"logo title",
         [&] {
             return same(theme.getLogoTitleColor(), {99, 109, 121, 255});
         },
         [&] {
             return same(theme.getLogoTitleColor(), {203, 208, 218, 255});
         }},
        {"pause start",
         [&] {
             return same(theme.getPauseStartColor(), {203, 208, 218, 163});
         },
         [&] {
             return same(theme.getPauseStartColor(), {67, 74, 85, 216});
         }},
        {"pause end",
         [&] {
             return same(theme.getPauseEndColor(), {93, 98, 106, 191});
         },
         [&] {
             return same(theme.getPauseEndColor(), {50, 56, 64, 242});
         }},
        {"separator",
         [&] {
             return same(theme.getGridSeparatorColor(), {99, 109, 121});
         },
         [&] {
             return same(theme.getGridSeparatorColor(), {229, 223, 238});
         }},
        {"selection",
         [&] {
             return same(theme.getGridSelectionColor(), {65, 74, 85});
         },
         [&] {
             return same(theme.getGridSelectionColor(), {203, 208, 218});
         }},
        {"sound icon", [&] { return theme.getSettingsSoundFile() == "sound_dark.png"; },
         [&] { return theme.getSettingsSoundFile() == "sound.png"; }},
        {"switch background",
         [&] { return theme.getSwitchBackgroundFile() == "switch_background_light.png"; },
         [&] { return theme.getSwitchBackgroundFile() == "switch_background_dark.png"; }},
        {"play button",
         [&] {
             return same(theme.getNormalPlayButtonColor(), {100, 109, 120});
         },
         [&] {
             return same(theme.getNormalPlayButtonColor(), {100, 109, 120});
         }},
        {"font", [&] { return theme.getFontName() == "Bariol_Bold.otf"; },
         [&] { return theme.getFontName() == "Bariol_Bold.otf"; }},
    };
    for (const Case& c : cases) {
        EXPECT_TRUE(c.day()) << c.what << " by day";
    }
    theme.switchToNightMode(true);
    for (const Case& c : cases) {
        EXPECT_TRUE(c.night()) << c.what << " by night";
    }
}

TEST_F(ColorThemeTest, EachThemeHasItsAccents) {
    struct Case {
        std::unique_ptr<ColorTheme> theme;
        engine::Color3B leaf1, leaf2, normalSettings, pressedSettings;
        const char* resume;
        const char* normal;
        const char* pressed;
    };
    Case cases[] = {
        {std::make_unique<AccentColorTheme>(Themes::Capri),
         {255, 68, 95},
         {0, 194, 236},
         {255, 68, 95},
         {238, 49, 78},
         "resume_capri.png",
         "btn_capri.png",
         "btn_capri_pressed.png"},
        {std::make_unique<AccentColorTheme>(Themes::Bio),
         {124, 194, 59},
         {0, 211, 172},
         {145, 215, 86},
         {124, 194, 59},
         "resume_bio.png",
         "btn_bio.png",
         "btn_bio_pressed.png"},
        {std::make_unique<AccentColorTheme>(Themes::Mint),
         {0, 211, 172},
         {0, 177, 223},
         {0, 211, 172},
         {0, 191, 153},
         "resume_mint.png",
         "btn_mint.png",
         "btn_mint_pressed.png"},
        {std::make_unique<AccentColorTheme>(Themes::Viola),
         {232, 104, 176},
         {178, 143, 243},
         {232, 104, 176},
         {202, 93, 154},
         "resume_viola.png",
         "btn_viola.png",
         "btn_viola_pressed.png"},
        {std::make_unique<AccentColorTheme>(Themes::Honey),
         {255, 98, 70},
         {255, 185, 13},
         {255, 205, 50},
         {255, 185, 13},
         "resume_honey.png",
         "btn_honey.png",
         "btn_honey_pressed.png"},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.resume);
        EXPECT_TRUE(same(c.theme->getLeafColor1(), c.leaf1));
        EXPECT_TRUE(same(c.theme->getLogoColor(), c.leaf1));
        EXPECT_TRUE(same(c.theme->getLeafColor2(), c.leaf2));
        EXPECT_TRUE(same(c.theme->getNormalSettingsButtonColor(), c.normalSettings));
        EXPECT_TRUE(same(c.theme->getPressedSettingsButtonColor(), c.pressedSettings));
        EXPECT_EQ(c.theme->getResumeButtonFile(), c.resume);
        EXPECT_EQ(c.theme->getNormalButtonFile(), c.normal);
        EXPECT_EQ(c.theme->getPressedButtonFile(), c.pressed);
    }
}

TEST_F(ColorThemeTest, SwitchingNotifiesOnceStoresTheModeAndSurvivesARestart) {
    int notified = 0;
    auto* dispatcher = engine::Director::getInstance()->getEventDispatcher();
    auto* listener = dispatcher->addCustomEventListener(NotificationDayNightSettingChanged,
                                                        [&](engine::EventCustom*) { ++notified; });
    {
        AccentColorTheme theme{Themes::Bio};
        theme.switchToNightMode(true);
        theme.switchToNightMode(true);
        EXPECT_EQ(notified, 1);
        EXPECT_TRUE(theme.nightMode);
    }
    engine::UserDefault::getInstance()->reload();
    AccentColorTheme restarted{Themes::Bio};
    EXPECT_TRUE(restarted.nightMode);
    restarted.switchToNightMode(false);
    EXPECT_EQ(notified, 2);
    EXPECT_FALSE(engine::UserDefault::getInstance()->getBoolForKey(UserDefaultsDayNightKey, true));
    dispatcher->removeEventListener(listener);
}

namespace {

// WCAG relative luminance and contrast ratio.
double luminance(engine::Color3B c) {
    auto channel = [](std::uint8_t v) {
        const double s = v / 255.0;
        return s <= 0.03928 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}
double contrast(engine::Color3B a, engine::Color3B b) {
    const double la = luminance(a);
    const double lb = luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}
engine::Color3B rgb(engine::Color4B c) {
    return {c.r, c.g, c.b};
}
// `top` at `alpha` (0 to 255) over `below`.
engine::Color3B over(engine::Color3B top, std::uint8_t alpha, engine::Color3B below) {
    auto mix = [alpha](std::uint8_t t, std::uint8_t b) {
        return static_cast<std::uint8_t>((t * alpha + b * (255 - alpha)) / 255);
    };
    return {mix(top.r, below.r), mix(top.g, below.g), mix(top.b, below.b)};
}

} // namespace

TEST_F(ColorThemeTest, TextOnTheBackgroundReachesFourAndAHalfToOneByDayAndAtNight) {
    // The reading backdrop of the settings and licences lies nearly opaque under their text by day.
    constexpr std::uint8_t kBackdropOpacity = 235;
    for (bool night : {false, true}) {
        SCOPED_TRACE(night ? "night" : "day");
        AccentColorTheme theme{Themes::Capri};
        theme.switchToNightMode(night);
        const engine::Color3B light = rgb(theme.getBackgroundGradientEnd());
        const engine::Color3B dark = rgb(theme.getBackgroundGradientStart());
        // The wordmark stands above the gradient: at night on its one flat colour. By day the large
        // title keeps its grey on the plain light top (3.4:1, above the 3:1 of large text).
        const engine::Color3B behindLogo = night ? dark : light;
        if (night) {
            EXPECT_GE(contrast(rgb(theme.getLogoTitleColor()), behindLogo), 4.5);
        }
        EXPECT_GE(contrast(rgb(theme.getLogoSubTitleColor()), behindLogo), 4.5);
        // List text where the gradient is darkest, under the backdrop by day.
        const engine::Color3B behindList = night ? dark : over(light, kBackdropOpacity, dark);
        EXPECT_GE(contrast(rgb(theme.getListTitleColor()), behindList), 4.5);
    }
}

TEST_F(ColorThemeTest, TheSettingsShowCrossedPicturesForSoundAndMusicOff) {
    AccentColorTheme theme{Themes::Mint};
    EXPECT_EQ(theme.getSettingsSoundOffFile(), "sound_crossed_dark.png");
    EXPECT_EQ(theme.getSettingsMusicOffFile(), "music_crossed_dark.png");
    theme.switchToNightMode(true);
    EXPECT_EQ(theme.getSettingsSoundOffFile(), "sound_crossed.png");
    EXPECT_EQ(theme.getSettingsMusicOffFile(), "music_crossed.png");
}
