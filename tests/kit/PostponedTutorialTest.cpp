// The first-use cards: which load or choice brings each one, once, the gate during tutorial puzzles,
// the card's look, and its tap that fades it away while shielding the board below.
#include "gameplay/LevelTestFixture.h"

#include "kit/InterstitialTutorialLayer.h"
#include "kit/PostponedTutorial.h"

#include "engine/scene/Sprite.h"

namespace {

std::vector<InterstitialTutorialLayer*> cardsOn(engine::Node* scene) {
    std::vector<InterstitialTutorialLayer*> cards;
    for (engine::Node* child : scene->getChildren())
        if (auto* card = dynamic_cast<InterstitialTutorialLayer*>(child))
            cards.push_back(card);
    return cards;
}

bool stored(const char* key) {
    return engine::UserDefault::getInstance()->getBoolForKey(key, false);
}

} // namespace

class PostponedTutorialTest : public LevelTest {
protected:
    void SetUp() override {
        LevelTest::SetUp();
        setCardsShown(false);
    }
    std::vector<InterstitialTutorialLayer*> cards() { return cardsOn(stage()); }
    // Taps every card away and lets it fade.
    void dismissCards() {
        while (!cards().empty()) {
            tapAt(engine::Vec2(5.0f, 5.0f));
            steps(20, kFrame);
        }
    }
    // A puzzle with `entries` colour-map entries (0 and 1 included), small enough to fit.
    static LevelParameters smallPuzzle(int entries) {
        Matrix solution({{2, 0}, {0, 2}});
        return makePuzzle(solution, Matrix(), entries - 1);
    }
    static LevelParameters largePuzzle(int entries) {
        Matrix solution(MatrixSize{25, 25});
        solution[0][0] = 2;
        return makePuzzle(solution, Matrix(), entries - 1);
    }
};

TEST_F(PostponedTutorialTest, TheCrossCardComesWithTheFirstCrossOnly) {
    makeLevel(smallPuzzle(3));
    steps(70, kFrame);
    ASSERT_TRUE(cards().empty());
    choose(1);
    ASSERT_EQ(cards().size(), 1u);
    EXPECT_TRUE(stored(UserDefaultsTutorialX));
    EXPECT_EQ(cards()[0]->getFadeNodes().size(), 1u);
    dismissCards();
    choose(2);
    choose(1);
    EXPECT_TRUE(cards().empty());
}

TEST_F(PostponedTutorialTest, DuringATutorialPuzzleNoCardIsShownAndNoKeyIsSet) {
    PostponedTutorial::allowTutorial = false;
    makeLevel(smallPuzzle(5));
    choose(1);
    steps(70, kFrame);
    EXPECT_TRUE(cards().empty());
    EXPECT_FALSE(stored(UserDefaultsTutorialX));
    EXPECT_FALSE(stored(UserDefaultsTutorialMultiColor));

    PostponedTutorial::allowTutorial = true;
    choose(2);
    choose(1);
    EXPECT_EQ(cards().size(), 1u);
}

TEST_F(PostponedTutorialTest, DelayedCardsAskTheGateWhenTheyAreDue) {
    makeLevel(smallPuzzle(5));
    PostponedTutorial::allowTutorial = false;
    steps(70, kFrame);
    EXPECT_TRUE(cards().empty());
    EXPECT_FALSE(stored(UserDefaultsTutorialMultiColor));
}

TEST_F(PostponedTutorialTest, SeveralColoursMeanMoreThanThreeMapEntriesAndTheCardComesASecondLater) {
    struct Case {
        int entries;
        bool card;
    };
    for (const Case& c : {Case{3, false}, Case{4, true}}) {
        SCOPED_TRACE(c.entries);
        setCardsShown(false);
        if (level)
            level->removeFromParent();
        makeLevel(smallPuzzle(c.entries));
        steps(30, kFrame);
        EXPECT_TRUE(cards().empty());
        steps(40, kFrame);
        EXPECT_EQ(cards().size(), c.card ? 1u : 0u);
        EXPECT_EQ(stored(UserDefaultsTutorialMultiColor), c.card);
        EXPECT_FALSE(stored(UserDefaultsTutorialZoom));
        dismissCards();
    }
}

TEST_F(PostponedTutorialTest, TheZoomCardWaitsForTheSeveralColoursCard) {
    // A large puzzle before the several-colours card: that card, not the zoom card.
    makeLevel(largePuzzle(5));
    steps(70, kFrame);
    EXPECT_TRUE(stored(UserDefaultsTutorialMultiColor));
    EXPECT_FALSE(stored(UserDefaultsTutorialZoom));
    dismissCards();

    // A small puzzle brings no zoom card.
    level->loadLevel(smallPuzzle(5));
    steps(70, kFrame);
    EXPECT_TRUE(cards().empty());

    // The next large one does, once.
    level->loadLevel(largePuzzle(3));
    steps(70, kFrame);
    EXPECT_EQ(cards().size(), 1u);
    EXPECT_TRUE(stored(UserDefaultsTutorialZoom));
    dismissCards();
    level->loadLevel(largePuzzle(5));
    steps(70, kFrame);
    EXPECT_TRUE(cards().empty());
}

TEST_F(PostponedTutorialTest, ACardCoversTheScreenShieldsTheBoardAndFadesOutAfterATap) {
    makeLevel(smallPuzzle(3));
    PostponedTutorial::showHintTutorial();
    EXPECT_TRUE(stored(UserDefaultsTutorialHint));
    ASSERT_EQ(cards().size(), 1u);
    InterstitialTutorialLayer* card = cards()[0];
    EXPECT_EQ(stage()->getChildren().back(), card);
    const engine::Size win = director()->getWinSize();
    EXPECT_EQ(card->getContentSize(), win);
    EXPECT_EQ(card->getColor(), engine::Color3B(200, 200, 200));
    EXPECT_EQ(card->getOpacity(), 0);
    steps(20, kFrame);
    EXPECT_EQ(card->getOpacity(), 255);
    engine::Sprite* picture = card->getPicture();
    ASSERT_GT(picture->getContentSize().width, 0.0f);
    EXPECT_EQ(picture->getPosition(), engine::Vec2(win.width / 2, win.height / 2));
    EXPECT_FLOAT_EQ(picture->getScale() * picture->getContentSize().width, win.width);

    // The tap reaches the card, not the cell below it.
    engine::RefPtr<InterstitialTutorialLayer> keep(card);
    tapCell(0, 0);
    EXPECT_EQ(cell(0, 0), 0);
    EXPECT_TRUE(delegate.began.empty());
    steps(8, kFrame);
    EXPECT_LT(card->getOpacity(), 255);
    EXPECT_LT(picture->getOpacity(), 255);
    steps(10, kFrame);
    EXPECT_EQ(card->getParent(), nullptr);
    keep = nullptr;

    tapCell(0, 0);
    EXPECT_EQ(cell(0, 0), 2);
}

TEST_F(PostponedTutorialTest, EachQueryReadsItsOwnKey) {
    struct Card {
        const char* key;
        bool (*query)();
        void (*show)();
    };
    const Card all[] = {
        {UserDefaultsTutorialHint, &PostponedTutorial::hasShownHintTutorial,
         &PostponedTutorial::showHintTutorial},
        {UserDefaultsTutorialZoom, &PostponedTutorial::hasShownZoomTutorial,
         &PostponedTutorial::showZoomTutorial},
        {UserDefaultsTutorialMultiColor, &PostponedTutorial::hasShownMultiocolorTutorial,
         &PostponedTutorial::showMulticolorTutorial},
        {UserDefaultsTutorialX, &PostponedTutorial::hasShownXTutorial, &PostponedTutorial::showXTutorial},
    };
    for (const Card& card : all) {
        EXPECT_FALSE(card.query()) << card.key;
        card.show();
        EXPECT_TRUE(card.query()) << card.key;
        for (const Card& other : all) {
            if (other.key != card.key && !stored(other.key)) {
                EXPECT_FALSE(other.query()) << other.key << " after " << card.key;
            }
        }
    }
    EXPECT_EQ(cards().size(), 4u);
}
