// The puzzle list: rows of three from the shared pool, the cells' looks (thumbnail, question mark, size
// and title), the solved count, updates in place with the scroll kept, the pack reward given once, and
// opening a puzzle.
#include "menus/PuzzleListViewController.h"

#include "MenusTestFixture.h"

#include "game/GameScene.h"
#include "gameplay/Level.h"
#include "kit/AlertDialog.h"
#include "kit/NavigationController.h"
#include "kit/SharpText.h"
#include "model/Utility.h"
#include "services/SceneNavigator.h"

#include "engine/io/UserDefault.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/TextureCache.h"

#include <fstream>

namespace {

// A PNG of this size with whole chunks but no real pixels: all the thumbnail check and the null renderer
// read of a picture.
void writePngHeader(const std::string& path, std::uint32_t width, std::uint32_t height) {
    std::ofstream out(path, std::ios::binary);
    const unsigned char signature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n',
                                       0,    0,   0,   13,  'I',  'H',  'D',  'R'};
    out.write(reinterpret_cast<const char*>(signature), sizeof signature);
    for (std::uint32_t value : {width, height}) {
        const unsigned char bytes[] = {
            static_cast<unsigned char>(value >> 24), static_cast<unsigned char>(value >> 16),
            static_cast<unsigned char>(value >> 8), static_cast<unsigned char>(value)};
        out.write(reinterpret_cast<const char*>(bytes), sizeof bytes);
    }
    // The rest of the IHDR chunk with its check sum, a small data chunk and the end chunk: a whole file.
    const unsigned char rest[] = {8, 6, 0, 0, 0, 0, 0, 0, 0, 0,   0,   0,   1,   'I', 'D', 'A', 'T',
                                  0, 0, 0, 0, 0, 0, 0, 0, 0, 'I', 'E', 'N', 'D', 0,   0,   0,   0};
    out.write(reinterpret_cast<const char*>(rest), sizeof rest);
}

const AlertDialog* shownDialog() {
    for (engine::Node* child : engine::Director::getInstance()->getRunningScene()->getChildren())
        if (auto* dialog = dynamic_cast<AlertDialog*>(child))
            return dialog;
    return nullptr;
}

} // namespace

class PuzzleListTest : public MenusTest {
protected:
    PuzzleListViewController* pushedList(int packId) {
        if (navigation == nullptr) {
            navigation = NavigationController::createWithRootController(ViewController::create());
            stage()->addChild(navigation);
            navigation->setContentSize(engine::Size(640, 960));
        }
        PuzzleListViewController* list = PuzzleListViewController::create(packId, theme());
        list->setDataSource(&source);
        navigation->pushViewController(list);
        steps(16);
        return list;
    }
    LevelGroupCell* row(PuzzleListViewController* list, std::size_t index) {
        return dynamic_cast<LevelGroupCell*>(list->getList()->getItem(index));
    }
    // The scene stack's top leaves and the menus come back, as when a puzzle is left.
    void comeBackFromAPuzzle() {
        engine::RefPtr<engine::Scene> menus(stage());
        director()->replaceScene(engine::Scene::create());
        steps(2);
        director()->replaceScene(menus.get());
        steps(2);
    }

    NavigationController* navigation = nullptr;
};

TEST_F(PuzzleListTest, SevenPuzzlesMakeRowsOfThreeThreeAndOneWithTheSolvedCountInTheBar) {
    source.packs = {pack(2, 7, 2)};
    PuzzleListViewController* list = pushedList(2);
    ASSERT_EQ(list->getList()->getItems().size(), 3u);
    EXPECT_EQ(row(list, 0)->getItems().size(), 3u);
    EXPECT_EQ(row(list, 1)->getItems().size(), 3u);
    ASSERT_EQ(row(list, 2)->getItems().size(), 1u);
    LevelGroupCell* last = row(list, 2);
    EXPECT_TRUE(last->getCell(0)->isVisible());
    EXPECT_FALSE(last->getCell(1)->isVisible());
    EXPECT_FALSE(last->getCell(2)->isVisible());
    EXPECT_EQ(last->getCell(0)->getLevel().puzzleIdentifier, 207);
    EXPECT_EQ(list->getTitleBar()->getStarCounter()->getString(), "2/7");

    // Three cells of 181 points spread with equal gaps across the row.
    const float gap = (640 - 3 * 181) / 4.0f;
    for (int i = 0; i < 3; ++i)
        EXPECT_FLOAT_EQ(row(list, 0)->getCell(i)->getPositionX(),
                        gap + 90.5f + static_cast<float>(i) * (181 + gap));

    // A tap on a hidden cell selects nothing.
    const engine::Vec2 hidden = worldCentre(last->getCell(2));
    const std::size_t scenes = SceneNavigator::getInstance()->getScenes().size();
    tap(hidden.x, hidden.y);
    EXPECT_EQ(SceneNavigator::getInstance()->getScenes().size(), scenes);
}

TEST_F(PuzzleListTest, CellsShowTheSizeAndForUnsolvedPuzzlesTheirNumberAndAQuestionMark) {
    struct Case {
        bool completed;
        bool thumbnail; // "none", a readable one, a damaged file
        bool damaged;
        const char* title;
        bool showsThumbnail;
    };
    for (const Case& c : std::vector<Case>{{false, true, false, "Level 4", false},
                                           {true, true, false, "P901", true},
                                           {true, false, false, "P901", false},
                                           {true, true, true, "P901", false}}) {
        LevelParameters p = puzzle(901, 9, 4, c.completed, 10, 15);
        const std::string path = Utility::pngPath(p.imageFileName());
        std::remove(path.c_str());
        if (c.thumbnail && !c.damaged)
            writePngHeader(path, 150, 100);
        if (c.damaged)
            std::ofstream(path) << "not a picture";
        LevelCell* cell = LevelCell::createWith(theme());
        cell->setContentSize(engine::Size(181, 241));
        cell->setLevel(p);
        // Columns × rows, as the tools write sizes.
        EXPECT_EQ(cell->getSizeLabel()->getString(), "15 \u00d7 10");
        EXPECT_EQ(cell->getTitleLabel()->getString(), c.title);
        EXPECT_EQ(cell->isShowingThumbnail(), c.showsThumbnail) << c.title << " thumbnail " << c.thumbnail;
        // Whatever it shows fits between the labels and inside the cell, centred.
        const engine::Rect picture = cell->getPicture()->getBoundingBox();
        EXPECT_GT(picture.size.width, 0);
        EXPECT_LE(picture.size.width, 181 - 2 * LevelCell::kInset + 0.01f);
        EXPECT_LE(picture.size.height, 241 - cell->getTitleLabel()->getContentSize().height -
                                           cell->getSizeLabel()->getContentSize().height - 45 + 0.01f);
        EXPECT_FLOAT_EQ(picture.getMidX(), 90.5f);
        engine::TextureCache::getInstance()->removeAllTextures();
    }
}

TEST_F(PuzzleListTest, ASolvedCellShowsItsBestTimeAndAnUnsolvedOneNone) {
    struct Case {
        bool completed;
        double completedInSeconds;
        double bestSeconds;
        const char* shown;
    };
    const Case all[] = {
        {false, 0.0, -1.0, ""},
        {false, 0.0, 75.0, ""},       // solved once, restarted since: the list shows it unsolved
        {true, 125.0, 65.0, "01:05"}, // the best, not the last solve
        {true, 125.0, -1.0, "02:05"}, // solved before best times were kept
        {true, 0.0, 0.0, "00:00"},
    };
    for (const Case& c : all) {
        SCOPED_TRACE(c.shown);
        LevelParameters p = puzzle(902, 9, 1, c.completed);
        p.completedInSeconds = c.completedInSeconds;
        p.bestSeconds = c.bestSeconds;
        LevelCell* cell = LevelCell::createWith(theme());
        cell->setContentSize(engine::Size(181, 241));
        cell->setLevel(p);
        EXPECT_EQ(cell->getBestTimeLabel()->getString(), c.shown);
    }
}

TEST_F(PuzzleListTest, ASecondListTakesTheRowsTheFirstGaveBack) {
    source.packs = {pack(2, 7, 0), pack(3, 9, 0)};
    PuzzleListViewController* first = pushedList(2);
    const std::vector<LevelGroupCell*> rows = {row(first, 0), row(first, 1), row(first, 2)};
    EXPECT_EQ(PuzzleListViewController::createdCellCount(), 3u);
    navigation->popViewController();
    steps(16);
    steps(1); // the popped list is released with the frame's autorelease pool
    EXPECT_EQ(PuzzleListViewController::pooledCellCount(), 3u);

    PuzzleListViewController* second = pushedList(3);
    ASSERT_EQ(second->getList()->getItems().size(), 3u);
    // Handed out in the order the first list held them.
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_EQ(row(second, i), rows[i]);
    EXPECT_EQ(PuzzleListViewController::createdCellCount(), 3u);
    EXPECT_EQ(row(second, 2)->getItems().size(), 3u);
}

TEST_F(PuzzleListTest, ComingBackUpdatesTheRowsInPlaceAndKeepsTheScrollPosition) {
    source.packs = {pack(2, 30, 0)};
    PuzzleListViewController* list = pushedList(2);
    list->getList()->jumpToPercentVertical(50);
    const engine::Vec2 scrolled = list->getList()->getInnerContainerPosition();
    LevelGroupCell* second = row(list, 1);

    source.packs[0].puzzles[4].completed = true;
    comeBackFromAPuzzle();
    EXPECT_EQ(row(list, 1), second);
    EXPECT_TRUE(second->getCell(1)->getLevel().completed);
    EXPECT_EQ(list->getTitleBar()->getStarCounter()->getString(), "1/30");
    EXPECT_EQ(list->getList()->getInnerContainerPosition(), scrolled);

    // A pack that changed its length is rebuilt at the same share of the scroll.
    source.packs[0].puzzles.push_back(puzzle(299, 2, 31, false));
    comeBackFromAPuzzle();
    EXPECT_EQ(list->getList()->getItems().size(), 11u);
    EXPECT_NEAR(list->getList()->getScrolledPercentVertical(), 50.0f, 0.5f);
    EXPECT_EQ(list->getTitleBar()->getStarCounter()->getString(), "1/31");
}

TEST_F(PuzzleListTest, CompletingThePackGivesOneHintOnceASecondAfterComingBack) {
    source.packs = {pack(2, 3, 2)};
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    pushedList(2);
    source.packs[0].puzzles[2].completed = true;
    comeBackFromAPuzzle();
    run(0.5f);
    EXPECT_EQ(shownDialog(), nullptr);
    run(0.6f);
    const AlertDialog* dialog = shownDialog();
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getTitle(), "Congratulations!");
    EXPECT_EQ(dialog->getMessage(), "You get a free hint for completing a pack!");
    EXPECT_EQ(settings->getIntegerForKey("UserDefaultsHintCountKey", -1), 11);

    const_cast<AlertDialog*>(dialog)->dismissWithClickedButtonIndex(0);
    comeBackFromAPuzzle();
    run(2);
    EXPECT_EQ(shownDialog(), nullptr);
    EXPECT_EQ(settings->getIntegerForKey("UserDefaultsHintCountKey", -1), 11);
}

TEST_F(PuzzleListTest, OpenedPuzzlesAndScreeningPacksGiveNoRewardWhenCompleted) {
    for (int identifier : {PuzzlePack::kOpenedPuzzlesIdentifier, PuzzlePack::kAcceptedScreeningIdentifier,
                           PuzzlePack::kRemainingScreeningIdentifier}) {
        SCOPED_TRACE(identifier);
        source.packs = {pack(identifier, 2, 1)};
        pushedList(identifier);
        source.packs[0].puzzles[1].completed = true;
        comeBackFromAPuzzle();
        run(2);
        EXPECT_EQ(shownDialog(), nullptr);
        EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("UserDefaultsHintCountKey", 10), 10);
    }
}

TEST_F(PuzzleListTest, APackAlreadyCompleteGivesNoReward) {
    source.packs = {pack(2, 3, 3)};
    pushedList(2);
    comeBackFromAPuzzle();
    run(2);
    EXPECT_EQ(shownDialog(), nullptr);
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("UserDefaultsHintCountKey", 10), 10);
}

TEST_F(PuzzleListTest, ChoosingAPuzzleOpensItsSceneWithItsSavedCellsAndTime) {
    source.packs = {pack(2, 4, 0)};
    LevelParameters& saved = source.packs[0].puzzles[1];
    saved.progressData[0][1] = 2;
    saved.progressTime = 42.7;
    PuzzleListViewController* list = pushedList(2);
    const engine::Vec2 at = worldCentre(row(list, 0)->getCell(1));
    const std::size_t scenes = SceneNavigator::getInstance()->getScenes().size();
    tap(at.x, at.y);
    EXPECT_EQ(effectsPlayed("drop.wav"), 1);
    ASSERT_EQ(SceneNavigator::getInstance()->getScenes().size(), scenes + 1);
    auto* scene = dynamic_cast<GameScene*>(SceneNavigator::getInstance()->getScenes().back());
    ASSERT_NE(scene, nullptr);
    EXPECT_EQ(scene->getPuzzle().puzzleIdentifier, 202);
    EXPECT_EQ(scene->getSeconds(), 42);
    EXPECT_EQ(scene->getLevel()->getPlayerData()[0][1], 2);
    EXPECT_FALSE(list->getTouchListener()->isEnabled());
}
