// The menus by keyboard, through the root scene as the game runs them: where Tab, Shift+Tab and the
// arrows take the focus on each menu screen (a table), Enter and Space pressing what it is on, the
// focus kept when a screen comes back, and a touch hiding it.
#include "shell/NavigationScene.h"

#include "MenusTestFixture.h"

#include "GameElements/ColourSymbols.h"
#include "kit/InterstitialTutorialLayer.h"
#include "kit/KeyboardFocus.h"
#include "kit/ListTitleBar.h"
#include "kit/NavigationController.h"
#include "menus/LevelCell.h"
#include "menus/MainMenuViewController.h"
#include "menus/PackCell.h"
#include "menus/PackListViewController.h"
#include "menus/PuzzleListViewController.h"
#include "menus/SettingsCell.h"
#include "menus/SettingsViewController.h"
#include "services/SoundManager.h"
#include "tutorials/StaticTutorialViewController.h"

#include "engine/event/EventDispatcher.h"
#include "engine/io/UserDefault.h"

#include <functional>
#include <string>
#include <vector>

using engine::KeyCode;

namespace {

// What the focus is on, in words: a main-menu button's title, "pack N", "puzzle N", a settings row's
// title, or "Back".
std::string nameOf(ViewController* screen, engine::Node* node) {
    if (node == nullptr)
        return "nothing";
    if (auto* menu = dynamic_cast<MainMenuViewController*>(screen)) {
        if (node == menu->getResumeButton())
            return "Resume";
        if (node == menu->getPlayButton())
            return "Play";
        if (node == menu->getSettingsButton())
            return "Settings";
    }
    if (auto* titled = dynamic_cast<TitleViewController*>(screen);
        titled != nullptr && node == titled->getTitleBar()->getBackButton())
        return "Back";
    if (auto* cell = dynamic_cast<PackCell*>(node))
        return "pack " + std::to_string(cell->getPack().identifier);
    if (auto* cell = dynamic_cast<LevelCell*>(node))
        return "puzzle " + std::to_string(cell->getLevel().puzzleIdentifier);
    if (auto* row = dynamic_cast<SettingsCell*>(node))
        return row->getItem().title;
    if (auto* gallery = dynamic_cast<StaticTutorialViewController*>(screen))
        for (std::size_t i = 0; i < gallery->getPages().size(); ++i)
            if (gallery->getPages()[i].get() == node)
                return "page " + std::to_string(i);
    return "?";
}

struct Press {
    KeyCode key;
    bool shift;
};

const Press kTab{KeyCode::TAB, false};
const Press kBackTab{KeyCode::TAB, true};
const Press kUp{KeyCode::UP_ARROW, false};
const Press kDown{KeyCode::DOWN_ARROW, false};
const Press kLeft{KeyCode::LEFT_ARROW, false};
const Press kRight{KeyCode::RIGHT_ARROW, false};

} // namespace

class MenuFocusTest : public MenusTest {
protected:
    void SetUp() override {
        MenusTest::SetUp();
        KeyboardFocus::setKeyboardActive(false);
        // Pack 1 of 5 puzzles, all solved, so pack 2 of 3 opens; pack 3 stays locked.
        source.packs = {pack(1, 5, 5), pack(2, 3, 0), pack(3, 4, 0)};
    }
    void TearDown() override {
        KeyboardFocus::setKeyboardActive(false);
        held.reset();
        MenusTest::TearDown();
    }
    void start() {
        scene = NavigationScene::createWithTheme(&source, theme());
        held = scene;
        director()->replaceScene(scene);
        steps(30);
    }
    void press(const Press& key) {
        director()->getEventDispatcher()->handleKeyPressed(key.key, key.shift ? engine::KeyModifier::SHIFT
                                                                              : engine::KeyModifier::NONE);
        steps(1);
    }
    void pressAndSettle(KeyCode key) {
        press({key, false});
        steps(40);
    }
    ViewController* top() { return scene->getNavigationController()->topViewController(); }
    std::string focused() {
        KeyboardFocus& focus = top()->getKeyboardFocus();
        return focus.isShown() ? nameOf(top(), focus.getFocusedNode()) : "hidden";
    }
    // Opens a screen from the main menu by keyboard: `downs` presses of Down from Play, then Enter.
    void openFromMenu(int downs) {
        press(kTab);
        for (int i = 0; i < downs; ++i)
            press(kDown);
        pressAndSettle(KeyCode::ENTER);
    }

    NavigationScene* scene = nullptr;
    engine::RefPtr<NavigationScene> held;
};

TEST_F(MenuFocusTest, KeysMoveTheFocusOverEachMenuScreen) {
    struct Case {
        const char* screen;
        std::function<void()> open;
        std::vector<Press> keys;
        // After each key; the first key only shows the focus where it starts.
        std::vector<std::string> expected;
    };
    const Case cases[] = {
        {"main menu",
         [] {},
         {kTab, kTab, kTab, kUp, kDown, kBackTab, kLeft},
         {"Play", "Settings", "Play", "Play", "Settings", "Play", "Play"}},
        {"main menu with a puzzle in progress",
         [this] {
             source.ongoing = source.packs[1].puzzles[0];
             source.hasOngoing = true;
             top()->viewWillAppear();
         },
         {kDown, kDown, kDown, kUp, kBackTab},
         {"Resume", "Play", "Settings", "Play", "Resume"}},
        {"pack list",
         [this] { openFromMenu(0); },
         {kDown, kDown, kDown, kTab, kTab, kUp, kBackTab},
         // Arriving by keyboard, the focus shows at once on the first pack.
         {"pack 2", "pack 3", "pack 3", "Back", "pack 1", "Back", "pack 3"}},
        {"puzzle list",
         [this] {
             openFromMenu(0);
             pressAndSettle(KeyCode::ENTER);
         },
         {kRight, kRight, kRight, kDown, kLeft, kUp, kUp, kTab},
         {"puzzle 102", "puzzle 103", "puzzle 103", "puzzle 105", "puzzle 104", "puzzle 101", "Back",
          "puzzle 101"}},
        {"settings",
         [this] { openFromMenu(1); },
         {kDown, kDown, kDown, kDown, kDown, kDown, kDown, kDown, kTab},
         {"Music", "Tutorial", "Nightmode", "Licenses", "Check mistakes", "Redo button", "Colour symbols",
          "Colour symbols", "Back"}},
        {"tutorial gallery",
         [this] {
             openFromMenu(1);
             press(kDown);
             press(kDown);
             pressAndSettle(KeyCode::ENTER);
         },
         // The arrows page through the pictures from the third, which the gallery starts on.
         {kRight, kRight, kRight, kRight, kLeft, kTab, kTab},
         {"page 3", "page 4", "page 5", "page 5", "page 4", "Back", "page 4"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.screen);
        start();
        c.open();
        if (!KeyboardFocus::isKeyboardActive()) {
            EXPECT_EQ(focused(), "hidden");
        }
        std::vector<std::string> seen;
        for (const Press& key : c.keys) {
            press(key);
            seen.push_back(focused());
        }
        EXPECT_EQ(seen, c.expected);
        // The list scrolled to the last row it reached: the ring lies inside the list.
        if (auto* list = dynamic_cast<ListViewController*>(top())) {
            engine::Node* node = top()->getKeyboardFocus().getFocusedNode();
            if (node != nullptr && node != list->getTitleBar()->getBackButton()) {
                const engine::Rect box = node->getWorldBoundingBox();
                const engine::Rect shown = list->getList()->getWorldBoundingBox();
                EXPECT_GE(box.getMinY(), shown.getMinY() - 0.5f);
                EXPECT_LE(box.getMaxY(), shown.getMaxY() + 0.5f);
            }
        }
        held.reset();
        director()->replaceScene(engine::Scene::create());
        steps(2);
        KeyboardFocus::setKeyboardActive(false);
        source.hasOngoing = false;
    }
}

TEST_F(MenuFocusTest, EnterOpensWhatTheFocusIsOnAndAScreenThatComesBackKeepsItsFocus) {
    start();
    openFromMenu(0);
    ASSERT_NE(dynamic_cast<PackListViewController*>(top()), nullptr);
    press(kDown);
    EXPECT_EQ(focused(), "pack 2");
    pressAndSettle(KeyCode::ENTER);
    auto* puzzles = dynamic_cast<PuzzleListViewController*>(top());
    ASSERT_NE(puzzles, nullptr);
    EXPECT_EQ(puzzles->getPackId(), 2);
    EXPECT_EQ(focused(), "puzzle 201");
    pressAndSettle(KeyCode::ESCAPE);
    ASSERT_NE(dynamic_cast<PackListViewController*>(top()), nullptr);
    EXPECT_EQ(focused(), "pack 2");
    // A locked pack says what opens it, as for a tap; the dialog's button closes it and the list stays.
    press(kDown);
    pressAndSettle(KeyCode::SPACE);
    EXPECT_NE(dynamic_cast<PackListViewController*>(top()), nullptr);
    pressAndSettle(KeyCode::ENTER);
    EXPECT_EQ(focused(), "pack 3");
    // Back by its button goes home, where the focus is still on Play.
    press(kTab);
    EXPECT_EQ(focused(), "Back");
    pressAndSettle(KeyCode::ENTER);
    EXPECT_NE(dynamic_cast<MainMenuViewController*>(top()), nullptr);
    EXPECT_EQ(focused(), "Play");
}

TEST_F(MenuFocusTest, EnterAndSpaceFlipTheSettingsSwitches) {
    start();
    openFromMenu(1);
    ASSERT_NE(dynamic_cast<SettingsViewController*>(top()), nullptr);
    EXPECT_EQ(focused(), "Sound");
    press({KeyCode::SPACE, false});
    EXPECT_TRUE(engine::UserDefault::getInstance()->getBoolForKey(UserDefaultsSoundKey));
    for (int i = 0; i < 7; ++i)
        press(kDown);
    ASSERT_EQ(focused(), "Colour symbols");
    press({KeyCode::ENTER, false});
    EXPECT_TRUE(ColourSymbols::enabled());
    press({KeyCode::ENTER, false});
    EXPECT_FALSE(ColourSymbols::enabled());
}

TEST_F(MenuFocusTest, ATouchHidesTheFocusAndTheNextKeyOnlyShowsItWhereItWas) {
    start();
    press(kTab);
    press(kDown);
    EXPECT_EQ(focused(), "Settings");
    tap(5, 900);
    EXPECT_EQ(focused(), "hidden");
    EXPECT_FALSE(KeyboardFocus::isKeyboardActive());
    press(kDown);
    EXPECT_EQ(focused(), "Settings");
    // Hidden, Enter only shows where the focus is; the next Enter presses it.
    tap(5, 900);
    pressAndSettle(KeyCode::ENTER);
    EXPECT_NE(dynamic_cast<MainMenuViewController*>(top()), nullptr);
    EXPECT_EQ(focused(), "Settings");
    pressAndSettle(KeyCode::ENTER);
    EXPECT_NE(dynamic_cast<SettingsViewController*>(top()), nullptr);
}
