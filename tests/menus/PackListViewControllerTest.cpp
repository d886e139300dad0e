// The pack list: the lock rule, the order, the cells and the star totals, a locked pack's blink and an
// open pack's puzzle list.
#include "menus/PackListViewController.h"
#include "menus/PackCell.h"
#include "menus/PuzzleListViewController.h"

#include "MenusTestFixture.h"

#include "kit/AlertDialog.h"
#include "kit/NavigationController.h"
#include "kit/SharpText.h"

#include "engine/scene/Scale9Sprite.h"

namespace {

std::vector<int> identifiers(const std::vector<PuzzlePack>& packs) {
    std::vector<int> ids;
    for (const PuzzlePack& p : packs)
        ids.push_back(p.identifier);
    return ids;
}

std::vector<bool> locks(const std::vector<PuzzlePack>& packs) {
    std::vector<bool> result;
    for (const PuzzlePack& p : packs)
        result.push_back(p.locked);
    return result;
}

} // namespace

class PackListTest : public MenusTest {
protected:
    PackListViewController* pushedPackList() {
        navigation = NavigationController::createWithRootController(ViewController::create());
        stage()->addChild(navigation);
        navigation->setContentSize(engine::Size(640, 960));
        PackListViewController* packs = PackListViewController::createWith(theme());
        packs->setDataSource(&source);
        navigation->pushViewController(packs);
        steps(16);
        return packs;
    }
    PackCell* cellAt(PackListViewController* packs, std::size_t index) {
        return dynamic_cast<PackCell*>(packs->getList()->getItem(index));
    }

    NavigationController* navigation = nullptr;
};

TEST_F(PackListTest, LaterPacksOpenWhenSeventyPercentOfThePuzzlesBeforeThemAreSolved) {
    struct Case {
        const char* what;
        std::vector<PuzzlePack> packs;
        std::vector<int> listed;
        std::vector<bool> locked;
        int stars, maximum;
    };
    const std::vector<Case> cases = {
        {"6 of 10 before", {pack(1, 10, 6), pack(2, 10, 0)}, {1, 2}, {false, true}, 6, 20},
        {"exactly 7 of 10 before", {pack(1, 10, 7), pack(2, 10, 0)}, {1, 2}, {false, false}, 7, 20},
        {"the pack's own solved puzzles count",
         {pack(1, 10, 5), pack(2, 10, 2)},
         {1, 2},
         {false, false},
         7,
         20},
        {"7 of 10 opens the second, 7 of 20 keeps the third",
         {pack(1, 10, 7), pack(2, 10, 0), pack(3, 10, 0)},
         {1, 2, 3},
         {false, false, true},
         7,
         30},
        {"pack 1 opens wherever it stands",
         {pack(2, 10, 0, 0), pack(1, 10, 0, 5)},
         {2, 1},
         {false, false},
         0,
         20},
        {"the first non-empty pack opens",
         {pack(4, 0, 0), pack(5, 3, 0), pack(6, 3, 0)},
         {5, 6},
         {false, true},
         0,
         6},
        {"empty packs are left out and count nothing",
         {pack(1, 4, 3), pack(2, 0, 0), pack(3, 4, 0)},
         {1, 3},
         {false, false},
         3,
         8},
        {"the player's opened puzzles are never locked",
         {pack(1, 10, 0), pack(2, 10, 0), pack(PuzzlePack::kOpenedPuzzlesIdentifier, 2, 0, 99)},
         {1, 2, 99},
         {false, true, false},
         0,
         20},
        {"opened puzzles and screening packs count no stars and open nothing",
         {pack(1, 10, 6, 0), pack(PuzzlePack::kAcceptedScreeningIdentifier, 10, 10, 1),
          pack(PuzzlePack::kRemainingScreeningIdentifier, 5, 0, 2),
          pack(PuzzlePack::kOpenedPuzzlesIdentifier, 4, 4, 3), pack(2, 10, 0, 4)},
         {1, 10, 11, 99, 2},
         {false, false, false, false, true},
         6,
         20},
        {"listed by order",
         {pack(3, 1, 1, 2), pack(1, 1, 1, 0), pack(2, 1, 1, 1)},
         {1, 2, 3},
         {false, false, false},
         3,
         3},
    };
    for (const Case& c : cases) {
        const PackListViewController::Listing listing = PackListViewController::listPacks(c.packs);
        EXPECT_EQ(identifiers(listing.packs), c.listed) << c.what;
        EXPECT_EQ(locks(listing.packs), c.locked) << c.what;
        EXPECT_EQ(listing.stars, c.stars) << c.what;
        EXPECT_EQ(listing.maximum, c.maximum) << c.what;
    }
}

TEST_F(PackListTest, ALockedPackKnowsHowManyMorePuzzlesOfWhichPacksOpenIt) {
    const PackListViewController::Listing listing =
        PackListViewController::listPacks({pack(1, 10, 5), pack(2, 10, 0), pack(3, 10, 0), pack(4, 1, 1, 0)});
    ASSERT_EQ(listing.unlocks.size(), 2u);
    // 8 of the 11 puzzles before pack 2 open it; pack 4 comes first and, complete, is not named.
    const PackListViewController::Unlock second = listing.unlocks.at(2);
    EXPECT_EQ(second.needed, 2);
    EXPECT_EQ(second.from, std::vector<std::string>{"Pack 1"});
    const PackListViewController::Unlock third = listing.unlocks.at(3);
    EXPECT_EQ(third.needed, 9);
    EXPECT_EQ(PackListViewController::unlockMessage("Pack 3", third),
              "Solve 9 more puzzles of Pack 1 or Pack 2 to open Pack 3.");
    EXPECT_EQ(PackListViewController::unlockMessage("Shapes", {1, {"A", "B", "C"}}),
              "Solve 1 more puzzle of A, B or C to open Shapes.");
}

TEST_F(PackListTest, EveryPackTheSourceHasGetsACellWithItsProgressAndTheBarCountsTheStars) {
    source.packs = {pack(1, 7, 6), pack(2, 12, 1), pack(11, 0, 0), pack(20, 3, 0)};
    source.packs[0].image = "pack1.png";
    source.packs[1].image = "no-such-picture.png";
    PackListViewController* packs = pushedPackList();
    ASSERT_EQ(packs->getList()->getItems().size(), 3u);
    PackCell* first = cellAt(packs, 0);
    EXPECT_EQ(first->getNameLabel()->getString(), "Pack 1");
    EXPECT_EQ(first->getProgressLabel()->getString(), "6/7");
    EXPECT_EQ(first->getDescriptionLabel()->getString(), "About pack 1");
    EXPECT_GT(first->getPicture()->getContentSize().width, 0);
    // A missing picture file shows nothing, and the padlock stands for a locked pack.
    EXPECT_EQ(cellAt(packs, 1)->getPicture()->getContentSize(), engine::Size(0, 0));
    EXPECT_TRUE(cellAt(packs, 2)->getPack().locked);
    EXPECT_GT(cellAt(packs, 2)->getPicture()->getContentSize().width, 0);
    EXPECT_EQ(packs->getTitleBar()->getStarCounter()->getString(), "7/22");
    EXPECT_FLOAT_EQ(first->getContentSize().width, 576);
    EXPECT_FLOAT_EQ(first->getContentSize().height, 576 * 0.244f);
}

TEST_F(PackListTest, ALockedPackBlinksRedAndTheScreenStays) {
    source.packs = {pack(1, 10, 0), pack(2, 10, 0)};
    PackListViewController* packs = pushedPackList();
    PackCell* locked = cellAt(packs, 1);
    ASSERT_TRUE(locked->getPack().locked);
    const engine::Vec2 at = worldCentre(locked);
    tap(at.x, at.y);
    EXPECT_EQ(effectsPlayed("drop.wav"), 1);
    EXPECT_EQ(locked->getBackground()->getColor(), engine::Color3B(255, 63, 96));
    steps(17);
    EXPECT_EQ(locked->getBackground()->getColor(), engine::Color3B::WHITE);
    EXPECT_EQ(navigation->topViewController(), packs);
    // And says what opens it.
    const AlertDialog* dialog = nullptr;
    for (engine::Node* child : director()->getRunningScene()->getChildren())
        if (auto* shown = dynamic_cast<AlertDialog*>(child))
            dialog = shown;
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getTitle(), "Locked");
    EXPECT_EQ(dialog->getMessage(), "Solve 7 more puzzles of Pack 1 to open Pack 2.");
}

TEST_F(PackListTest, AnOpenPackPushesItsPuzzleListOnceWhateverTheTapsDuringTheSlide) {
    source.packs = {pack(1, 10, 0), pack(2, 10, 0)};
    PackListViewController* packs = pushedPackList();
    const engine::Vec2 at = worldCentre(cellAt(packs, 0));
    tap(at.x, at.y);
    steps(3);
    tap(at.x, at.y);
    steps(16);
    ASSERT_EQ(navigation->getViewControllers().size(), 3u);
    auto* puzzles = dynamic_cast<PuzzleListViewController*>(navigation->topViewController());
    ASSERT_NE(puzzles, nullptr);
    EXPECT_EQ(puzzles->getPackId(), 1);
    EXPECT_EQ(puzzles->getDataSource(), &source);
}

TEST_F(PackListTest, WithoutADataSourceTheListStaysEmptyAndTheCounterHidden) {
    navigation = NavigationController::createWithRootController(ViewController::create());
    stage()->addChild(navigation);
    PackListViewController* packs = PackListViewController::createWith(theme());
    navigation->pushViewController(packs, false);
    EXPECT_TRUE(packs->getList()->getItems().empty());
    EXPECT_FALSE(packs->getTitleBar()->getStarCounter()->isVisible());
}

TEST_F(PackListTest, ALongDescriptionStaysBetweenTheNameAndTheBottomEdgeLeftOfTheProgress) {
    for (const char* description :
         {"Short", "Twenty animals from the farm, the sea and the woods, and a few more from the hills"}) {
        PuzzlePack p = pack(3, 20, 0);
        p.description = description;
        PackCell* cell = PackCell::createWith(theme());
        cell->setContentSize(engine::Size(576, 576 * 0.244f));
        cell->setPack(p);
        const engine::Rect text = cell->getDescriptionLabel()->getBoundingBox();
        const engine::Rect name = cell->getNameLabel()->getBoundingBox();
        EXPECT_LE(text.getMaxY(), name.getMinY()) << description;
        EXPECT_GE(text.getMinY(), 0) << description;
        EXPECT_LE(text.getMaxX(), cell->getStar()->getBoundingBox().getMinX()) << description;
    }
}
