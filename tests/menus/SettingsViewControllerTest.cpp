// The settings screen: its rows from the stored settings, the switches, night mode, the rows that open
// screens; the licences read from their file, and cells sized to their text.
#include "menus/SettingsViewController.h"
#include "menus/LicensesViewController.h"
#include "tutorials/StaticTutorialViewController.h"

#include "MenusTestFixture.h"

#include "GameElements/ColourSymbols.h"
#include "gameplay/Level.h"
#include "kit/NavigationController.h"
#include "kit/SharpText.h"
#include "services/SoundManager.h"

#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/Sprite.h"

#include <fstream>

class SettingsTest : public MenusTest {
protected:
    SettingsViewController* pushedSettings() {
        navigation = NavigationController::createWithRootController(ViewController::create());
        stage()->addChild(navigation);
        navigation->setContentSize(engine::Size(640, 960));
        SettingsViewController* settings = SettingsViewController::createWith(theme());
        navigation->pushViewController(settings);
        steps(16);
        return settings;
    }
    SettingsCell* rowTitled(SettingsViewController* settings, const std::string& title) {
        for (engine::Widget* item : settings->getList()->getItems())
            if (auto* cell = dynamic_cast<SettingsCell*>(item); cell && cell->getItem().title == title)
                return cell;
        return nullptr;
    }

    NavigationController* navigation = nullptr;
};

TEST_F(SettingsTest, TheRowsShowTheStoredSwitchesAndTheThemesIcons) {
    engine::UserDefault::getInstance()->setBoolForKey(UserDefaultsMusicKey, true);
    SettingsViewController* settings = pushedSettings();
    std::vector<std::string> titles;
    for (engine::Widget* item : settings->getList()->getItems())
        titles.push_back(dynamic_cast<SettingsCell*>(item)->getItem().title);
    EXPECT_EQ(titles, (std::vector<std::string>{"Sound", "Music", "Tutorial", "Nightmode", "Licenses",
                                                "Check mistakes", "Redo button", "Colour symbols"}));
    EXPECT_FALSE(rowTitled(settings, "Colour symbols")->getSwitch()->isSwitchOn());
    EXPECT_TRUE(rowTitled(settings, "Sound")->getSwitch()->isSwitchOn());
    EXPECT_FALSE(rowTitled(settings, "Music")->getSwitch()->isSwitchOn());
    EXPECT_EQ(rowTitled(settings, "Tutorial")->getSwitch(), nullptr);
    EXPECT_EQ(rowTitled(settings, "Sound")->getItem().image, theme()->getSettingsSoundFile());
    // A row without an icon starts its title at x 1.
    SettingsCell* licences = rowTitled(settings, "Licenses");
    EXPECT_EQ(licences->getIcon(), nullptr);
    EXPECT_FLOAT_EQ(licences->getTitleLabel()->getPositionX(), 1);
    EXPECT_FLOAT_EQ(licences->getContentSize().height, 640 * 0.9f * 0.231f);
    // The icon is half the row high and the switch as high as the icon, at the right edge.
    SettingsCell* sound = rowTitled(settings, "Sound");
    const float h = sound->getContentSize().height;
    EXPECT_FLOAT_EQ(sound->getIcon()->getBoundingBox().size.height, h * 0.5f);
    EXPECT_FLOAT_EQ(sound->getSwitch()->getContentSize().height, h * 0.5f);
    EXPECT_FLOAT_EQ(sound->getSwitch()->getPositionX(), sound->getContentSize().width);
}

TEST_F(SettingsTest, ThePlayAidsAreOffUntilTheirSwitchesTurnThemOn) {
    SettingsViewController* settings = pushedSettings();
    // The aids follow the five rows: the list scrolls down to them.
    settings->getList()->jumpToBottom();
    steps(2);
    for (const char* title : {"Check mistakes", "Redo button"}) {
        SettingsCell* row = rowTitled(settings, title);
        ASSERT_NE(row, nullptr) << title;
        ASSERT_NE(row->getSwitch(), nullptr) << title;
        EXPECT_FALSE(row->getSwitch()->isSwitchOn()) << title;
        // Without an icon the switch is still as high as half the row.
        EXPECT_FLOAT_EQ(row->getSwitch()->getContentSize().height, row->getContentSize().height * 0.5f);
    }
    const engine::Vec2 mistakes = worldCentre(rowTitled(settings, "Check mistakes")->getSwitch());
    tap(mistakes.x, mistakes.y);
    EXPECT_TRUE(Level::checksMistakes());
    EXPECT_FALSE(Level::showsRedoButton());
    const engine::Vec2 redo = worldCentre(rowTitled(settings, "Redo button")->getSwitch());
    tap(redo.x, redo.y);
    EXPECT_TRUE(Level::showsRedoButton());
    tap(mistakes.x, mistakes.y);
    EXPECT_FALSE(Level::checksMistakes());
}

TEST_F(SettingsTest, TheSoundSwitchStoresItsStateAndSilencesTheEffectsAtOnce) {
    SettingsViewController* settings = pushedSettings();
    SwitchToggle* toggle = rowTitled(settings, "Sound")->getSwitch();
    const engine::Vec2 at = worldCentre(toggle);
    tap(at.x, at.y);
    EXPECT_TRUE(engine::UserDefault::getInstance()->getBoolForKey(UserDefaultsSoundKey));
    EXPECT_TRUE(SoundManager::isEffectsMuted());
    const int clicks = effectsPlayed("drop.wav");
    SoundManager::playEffect("drop.wav");
    EXPECT_EQ(effectsPlayed("drop.wav"), clicks);
    tap(at.x, at.y);
    EXPECT_FALSE(engine::UserDefault::getInstance()->getBoolForKey(UserDefaultsSoundKey));
    EXPECT_FALSE(SoundManager::isEffectsMuted());
}

TEST_F(SettingsTest, TheSoundAndMusicIconsAreCrossedWhileOffAndFollowTheSwitches) {
    engine::UserDefault::getInstance()->setBoolForKey(UserDefaultsMusicKey, true);
    SettingsViewController* settings = pushedSettings();
    SettingsCell* sound = rowTitled(settings, "Sound");
    SettingsCell* music = rowTitled(settings, "Music");
    EXPECT_EQ(sound->getItem().image, theme()->getSettingsSoundFile());
    EXPECT_EQ(music->getItem().image, theme()->getSettingsMusicOffFile());
    const float height = sound->getIcon()->getBoundingBox().size.height;
    engine::Vec2 at = worldCentre(sound->getSwitch());
    tap(at.x, at.y);
    EXPECT_EQ(sound->getItem().image, theme()->getSettingsSoundOffFile());
    EXPECT_FLOAT_EQ(sound->getIcon()->getBoundingBox().size.height, height);
    at = worldCentre(music->getSwitch());
    tap(at.x, at.y);
    EXPECT_EQ(music->getItem().image, theme()->getSettingsMusicFile());
}

TEST_F(SettingsTest, ByDayABackdropUnderTheListKeepsTheTextOffTheDarkGradientAndAtNightNone) {
    SettingsViewController* settings = pushedSettings();
    engine::LayerColor* backdrop = settings->getReadingBackdrop();
    ASSERT_NE(backdrop, nullptr);
    EXPECT_TRUE(backdrop->isVisible());
    EXPECT_EQ(backdrop->getColor(), engine::Color3B(theme()->getBackgroundGradientEnd()));
    EXPECT_EQ(backdrop->getOpacity(), ListViewController::kBackdropOpacity);
    // From the bottom to the title bar, under every row.
    EXPECT_FLOAT_EQ(backdrop->getPositionY(), 0);
    EXPECT_GE(backdrop->getContentSize().height,
              settings->getList()->getPositionY() + settings->getList()->getContentSize().height);
    theme()->switchToNightMode(true);
    EXPECT_FALSE(settings->getReadingBackdrop()->isVisible());
    theme()->switchToNightMode(false);
    EXPECT_TRUE(settings->getReadingBackdrop()->isVisible());
}

TEST_F(SettingsTest, TheMusicSwitchStopsAndRestartsTheMusic) {
    SettingsViewController* settings = pushedSettings();
    const engine::Vec2 at = worldCentre(rowTitled(settings, "Music")->getSwitch());
    tap(at.x, at.y);
    EXPECT_TRUE(engine::UserDefault::getInstance()->getBoolForKey(UserDefaultsMusicKey));
    EXPECT_EQ(audio()->countCalls("stopBackgroundMusic"), 1u);
    tap(at.x, at.y);
    EXPECT_FALSE(engine::UserDefault::getInstance()->getBoolForKey(UserDefaultsMusicKey));
    EXPECT_EQ(audio()->countCalls("playBackgroundMusic"), 1u);
}

TEST_F(SettingsTest, TheColourSymbolsSwitchIsOffByDefaultAndStoresItsState) {
    EXPECT_FALSE(ColourSymbols::enabled());
    SettingsViewController* settings = pushedSettings();
    // The last row lies below the fold until the list is scrolled.
    settings->getList()->jumpToBottom();
    const engine::Vec2 at = worldCentre(rowTitled(settings, "Colour symbols")->getSwitch());
    tap(at.x, at.y);
    EXPECT_TRUE(engine::UserDefault::getInstance()->getBoolForKey(ColourSymbols::kSettingKey));
    EXPECT_TRUE(ColourSymbols::enabled());
    tap(at.x, at.y);
    EXPECT_FALSE(ColourSymbols::enabled());
}

TEST_F(SettingsTest, TappingTheSoundRowsTitleChangesNothing) {
    SettingsViewController* settings = pushedSettings();
    const engine::Vec2 at = worldCentre(rowTitled(settings, "Sound")->getTitleLabel());
    tap(at.x, at.y);
    EXPECT_FALSE(engine::UserDefault::getInstance()->getBoolForKey(UserDefaultsSoundKey));
    EXPECT_EQ(effectsPlayed("drop.wav"), 0);
}

TEST_F(SettingsTest, NightmodeSwitchesTheThemeAndRebuildsTheRowsInTheOtherPalette) {
    SettingsViewController* settings = pushedSettings();
    const std::string dayIcon = rowTitled(settings, "Sound")->getItem().image;
    const engine::Vec2 at = worldCentre(rowTitled(settings, "Nightmode"));
    tap(at.x, at.y);
    EXPECT_TRUE(theme()->nightMode);
    EXPECT_TRUE(engine::UserDefault::getInstance()->getBoolForKey(UserDefaultsDayNightKey));
    EXPECT_NE(rowTitled(settings, "Sound")->getItem().image, dayIcon);
    EXPECT_EQ(effectsPlayed("drop.wav"), 1);
    const engine::Color4B night = theme()->getListTitleColor();
    EXPECT_EQ(rowTitled(settings, "Sound")->getTitleLabel()->getColor(),
              engine::Color3B(night.r, night.g, night.b));
}

TEST_F(SettingsTest, LicensesOpensTheLicencesScreen) {
    engine::FileUtils::getInstance()->addSearchPath(std::string(TAVLIN_BINARY_DIR) +
                                                    "/Resources/res/Licenses");
    SettingsViewController* settings = pushedSettings();
    const engine::Vec2 at = worldCentre(rowTitled(settings, "Licenses"));
    tap(at.x, at.y);
    steps(16);
    auto* licences = dynamic_cast<LicensesViewController*>(navigation->topViewController());
    ASSERT_NE(licences, nullptr);
    // The shipped list: one cell per licence.
    EXPECT_EQ(licences->getList()->getItems().size(), LicensesViewController::getAllLicences().size());
    EXPECT_FALSE(licences->getList()->getItems().empty());
}

TEST_F(SettingsTest, TutorialOpensTheGalleryOfTutorialPictures) {
    SettingsViewController* settings = pushedSettings();
    const engine::Vec2 at = worldCentre(rowTitled(settings, "Tutorial"));
    tap(at.x, at.y);
    steps(16);
    auto* gallery = dynamic_cast<StaticTutorialViewController*>(navigation->topViewController());
    ASSERT_NE(gallery, nullptr);
    EXPECT_EQ(gallery->getPages().size(), StaticTutorialViewController::pagePictures().size());
}

TEST_F(SettingsTest, LicencesTakeOnlyStringTitlesAndTextsAndABrokenFileGivesNone) {
    using engine::Value;
    engine::ValueMap good{
        {"Title", Value("zlib")}, {"Text", Value("Permission is granted")}, {"Other", Value(3)}};
    engine::ValueMap wrongTypes{{"Title", Value(5)}, {"Text", Value(engine::ValueVector{})}};
    engine::ValueMap root{
        {"Licenses", Value(engine::ValueVector{Value(good), Value(wrongTypes), Value("stray")})}};
    const std::vector<LicenseItem> items = LicensesViewController::licencesFromMap(root);
    ASSERT_EQ(items.size(), 3u);
    EXPECT_EQ(items[0].title, "zlib");
    EXPECT_EQ(items[0].text, "Permission is granted");
    EXPECT_EQ(items[1].title, "");
    EXPECT_EQ(items[1].text, "");
    EXPECT_TRUE(LicensesViewController::licencesFromMap({{"Licenses", Value("not a list")}}).empty());
    EXPECT_TRUE(LicensesViewController::licencesFromMap({}).empty());

    const std::string damaged = engine::FileUtils::getInstance()->getWritablePath() + "Damaged.plist";
    std::ofstream(damaged) << "<?xml version=\"1.0\"?><plist><dict><key>Licenses</key><array><dict>";
    EXPECT_TRUE(LicensesViewController::getAllLicences(damaged).empty());
    EXPECT_TRUE(LicensesViewController::getAllLicences("NoSuchLicences.plist").empty());
}

TEST_F(SettingsTest, ALicenceCellIsAsTallAsItsWrappedTextAndThreeMargins) {
    LicenseItem item{"A library", std::string(400, 'x')};
    LicenseCell* cell = LicenseCell::createWith(theme(), item);
    cell->setContentSize(engine::Size(576, 1280));
    const float title = cell->getTitleLabel()->getContentSize().height;
    const float text = cell->getTextLabel()->getContentSize().height;
    EXPECT_TRUE(cell->getTextLabel()->isMultiLine());
    EXPECT_GT(text, 2 * title);
    EXPECT_FLOAT_EQ(cell->getContentSize().height, title + text + 30);
    EXPECT_EQ(cell->getTitleLabel()->getPosition(), engine::Vec2(10, 20 + text));
    EXPECT_EQ(cell->getTextLabel()->getPosition(), engine::Vec2(10, 10));
}
