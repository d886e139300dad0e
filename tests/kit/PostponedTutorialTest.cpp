// The first-use cards: which load or choice brings each one, once, the gate during tutorial puzzles,
// the card's look, the tap or key that fades it away while shielding the board below, and the action
// that brought a card, which is not lost.
#include "gameplay/LevelTestFixture.h"

#include "kit/InterstitialTutorialLayer.h"
#include "kit/PostponedTutorial.h"

#include "engine/event/EventKeyboard.h"
#include "engine/event/EventListenerKeyboard.h"
#include "engine/scene/Sprite.h"

#include <optional>
#include <string>
#include <vector>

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

TEST_F(PostponedTutorialTest, ATapOrSpaceEnterEscapeOrBackClosesEachCardAndNoKeyReachesTheGameBelow) {
    makeLevel(smallPuzzle(3));
    std::vector<engine::KeyCode> reachedBelow;
    auto* below = engine::EventListenerKeyboard::create();
    below->onKeyPressed = [&reachedBelow](engine::KeyCode code, engine::EventKeyboard*) {
        reachedBelow.push_back(code);
    };
    director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(below, stage());
    struct Card {
        const char* name;
        void (*show)();
    };
    const Card allCards[] = {
        {"hints", &PostponedTutorial::showHintTutorial},
        {"zooming", &PostponedTutorial::showZoomTutorial},
        {"several colours", &PostponedTutorial::showMulticolorTutorial},
        {"crossing out", &PostponedTutorial::showXTutorial},
    };
    struct Case {
        const char* name;
        std::optional<engine::KeyCode> key; // none: a tap
        bool closes;
    };
    const Case all[] = {
        {"tap", std::nullopt, true},
        {"space", engine::KeyCode::SPACE, true},
        {"enter", engine::KeyCode::ENTER, true},
        {"escape", engine::KeyCode::ESCAPE, true},
        {"back", engine::KeyCode::BACK, true},
        {"a letter", engine::KeyCode::A, false},
        {"an arrow", engine::KeyCode::LEFT_ARROW, false},
    };
    for (const Card& card : allCards) {
        for (const Case& c : all) {
            SCOPED_TRACE(std::string(card.name) + ", " + c.name);
            setCardsShown(false);
            card.show();
            ASSERT_EQ(cards().size(), 1u);
            steps(20, kFrame);
            reachedBelow.clear();
            if (c.key)
                director()->getEventDispatcher()->handleKeyPressed(*c.key);
            else
                tapAt(engine::Vec2(5.0f, 5.0f));
            EXPECT_TRUE(reachedBelow.empty());
            steps(20, kFrame);
            EXPECT_EQ(cards().empty(), c.closes);
            dismissCards();
        }
    }
    // With no card up, the keys reach the game again.
    director()->getEventDispatcher()->handleKeyPressed(engine::KeyCode::ESCAPE);
    EXPECT_EQ(reachedBelow, std::vector<engine::KeyCode>{engine::KeyCode::ESCAPE});
}

TEST_F(PostponedTutorialTest, ACardDueDuringAStrokeWaitsForTheFingerAndTheStrokeKeepsItsCells) {
    makeLevel(makePuzzle(Matrix({{2, 2, 0}, {0, 0, 0}, {0, 2, 2}}), Matrix(), 4));
    downAt(cellPoint(0, 0));
    steps(1);
    moveTo(cellPoint(0, 1));
    // The several-colours card falls due a second after the load, while the finger is still down.
    steps(70, kFrame);
    EXPECT_TRUE(cards().empty());
    EXPECT_TRUE(PostponedTutorial::isWaiting());
    moveTo(cellPoint(0, 2));
    steps(1);
    upAt(cellPoint(0, 2));
    EXPECT_EQ(cell(0, 0), 2);
    EXPECT_EQ(cell(0, 1), 2);
    EXPECT_EQ(cell(0, 2), 2);
    steps(2);
    EXPECT_EQ(cards().size(), 1u);
    EXPECT_FALSE(PostponedTutorial::isWaiting());
    EXPECT_TRUE(stored(UserDefaultsTutorialMultiColor));
}

TEST_F(PostponedTutorialTest, TheHintThatBroughtItsCardIsArmedOnceTheCardIsClosedByKey) {
    // As the game scene answers the hint button.
    struct CardShowingDelegate : RecordingLevelDelegate {
        void onHintButton() override {
            if (!PostponedTutorial::hasShownHintTutorial())
                PostponedTutorial::showHintTutorial();
        }
    } scene;
    engine::UserDefault::getInstance()->setIntegerForKey("UserDefaultsHintCountKey", 3);
    makeLevel(smallPuzzle(3));
    level->delegate = &scene;
    pressHintButton();
    steps(2);
    ASSERT_EQ(cards().size(), 1u);
    steps(20, kFrame);
    director()->getEventDispatcher()->handleKeyPressed(engine::KeyCode::ENTER);
    steps(20, kFrame);
    ASSERT_TRUE(cards().empty());
    EXPECT_TRUE(hintButtonMarked());
    tapCell(0, 0);
    steps(2);
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey("UserDefaultsHintCountKey", 0), 2);
    level->delegate = &delegate;
}

TEST_F(PostponedTutorialTest, TheCrossThatBroughtItsCardIsChosenOnceTheCardIsClosed) {
    makeLevel(smallPuzzle(3));
    choose(1);
    ASSERT_EQ(cards().size(), 1u);
    steps(20, kFrame);
    director()->getEventDispatcher()->handleKeyPressed(engine::KeyCode::SPACE);
    steps(20, kFrame);
    ASSERT_TRUE(cards().empty());
    tapCell(1, 1);
    EXPECT_EQ(cell(1, 1), 1);
}
