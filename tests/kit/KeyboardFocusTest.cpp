// The keyboard focus of the screen kit: where an arrow or Tab goes among item boxes (a table), keeping
// the focused node when the items are rebuilt, the ring's frame, its colours by day and night and its
// hiding on a touch, and a dialog driven by keys without the keys reaching the screen beneath.
#include "kit/KeyboardFocus.h"
#include "kit/AlertDialog.h"
#include "kit/FocusRing.h"

#include "KitTestFixture.h"

#include "engine/event/EventDispatcher.h"
#include "engine/event/EventListenerKeyboard.h"
#include "engine/scene/LayerColor.h"

#include <string>
#include <vector>

using engine::KeyCode;
using engine::Rect;
using Move = KeyboardFocus::Move;

namespace {

// Three rows of three 100 × 50 boxes, 20 apart, the top row first, and a wide box under them.
std::vector<Rect> grid() {
    std::vector<Rect> boxes;
    for (int row = 0; row < 3; ++row)
        for (int column = 0; column < 3; ++column)
            boxes.emplace_back(static_cast<float>(column) * 120.0f, 400.0f - static_cast<float>(row) * 70.0f,
                               100.0f, 50.0f);
    boxes.emplace_back(0.0f, 100.0f, 340.0f, 50.0f);
    return boxes;
}

} // namespace

TEST(KeyboardFocusStepTest, ArrowsGoToTheNearestBoxThatWayAndTabGoesRound) {
    struct Case {
        int from;
        Move move;
        int to;
    };
    const Case cases[] = {
        {0, Move::Right, 1}, {2, Move::Right, 2}, {1, Move::Left, 0},     {0, Move::Left, 0},
        {0, Move::Down, 3},  {4, Move::Down, 7},  {4, Move::Up, 1},       {1, Move::Up, 1},
        {8, Move::Down, 9},  {9, Move::Up, 7},    {6, Move::Down, 9},     {3, Move::Left, 3},
        {0, Move::Next, 1},  {9, Move::Next, 0},  {0, Move::Previous, 9},
    };
    for (const Case& c : cases)
        EXPECT_EQ(KeyboardFocus::step(grid(), c.from, c.move), c.to)
            << "from " << c.from << " move " << static_cast<int>(c.move);
    EXPECT_EQ(KeyboardFocus::step({}, 0, Move::Down), 0);
}

TEST(KeyboardFocusStepTest, OnlyTabTheArrowsEnterAndSpaceAreFocusKeys) {
    Move move = Move::Next;
    EXPECT_TRUE(KeyboardFocus::moveForKey(KeyCode::TAB, true, move));
    EXPECT_EQ(move, Move::Previous);
    EXPECT_TRUE(KeyboardFocus::moveForKey(KeyCode::UP_ARROW, false, move));
    EXPECT_EQ(move, Move::Up);
    EXPECT_FALSE(KeyboardFocus::moveForKey(KeyCode::ESCAPE, false, move));
    EXPECT_TRUE(KeyboardFocus::isActivateKey(KeyCode::ENTER));
    EXPECT_TRUE(KeyboardFocus::isActivateKey(KeyCode::SPACE));
    EXPECT_FALSE(KeyboardFocus::isActivateKey(KeyCode::Z));
}

class KeyboardFocusTest : public KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        KeyboardFocus::setKeyboardActive(false);
    }
    void TearDown() override {
        KeyboardFocus::setKeyboardActive(false);
        KitTest::TearDown();
    }
    // A column of `count` 200 × 60 boxes on the stage, the first at the top.
    std::vector<FocusItem> column(int count, std::vector<std::string>& pressed) {
        std::vector<FocusItem> items;
        for (int i = 0; i < count; ++i) {
            engine::Node* box = engine::Node::create();
            box->setContentSize(engine::Size(200, 60));
            box->setPosition(100, 800 - 100 * static_cast<float>(i));
            stage()->addChild(box);
            items.push_back({box, [&pressed, i] { pressed.push_back("item " + std::to_string(i)); }});
        }
        return items;
    }
};

TEST_F(KeyboardFocusTest, TheFirstKeyShowsTheFocusOnTheFirstItemAndThenEnterPressesIt) {
    std::vector<std::string> pressed;
    KeyboardFocus focus;
    focus.attach(stage(), theme());
    focus.setItems(column(3, pressed));
    EXPECT_FALSE(focus.isShown());
    // Enter on a hidden focus only shows it.
    EXPECT_TRUE(focus.handleKey(KeyCode::ENTER, false));
    EXPECT_TRUE(pressed.empty());
    EXPECT_TRUE(focus.isShown());
    EXPECT_EQ(focus.getIndex(), 0);
    EXPECT_TRUE(KeyboardFocus::isKeyboardActive());
    focus.handleKey(KeyCode::DOWN_ARROW, false);
    focus.handleKey(KeyCode::ENTER, false);
    focus.handleKey(KeyCode::SPACE, false);
    EXPECT_EQ(pressed, (std::vector<std::string>{"item 1", "item 1"}));
    EXPECT_FALSE(focus.handleKey(KeyCode::Z, false));
    KeyboardFocus empty;
    EXPECT_FALSE(empty.handleKey(KeyCode::TAB, false));
}

TEST_F(KeyboardFocusTest, NewItemsKeepTheFocusedNodeOrItsPlace) {
    std::vector<std::string> pressed;
    KeyboardFocus focus;
    std::vector<FocusItem> items = column(4, pressed);
    focus.setItems(items);
    // Without a ring every Tab moves.
    focus.handleKey(KeyCode::TAB, false);
    focus.handleKey(KeyCode::TAB, false);
    ASSERT_EQ(focus.getFocusedNode(), items[2].node);
    // The same node further on: the focus follows it.
    focus.setItems({items[3], items[0], items[2]});
    EXPECT_EQ(focus.getIndex(), 2);
    EXPECT_EQ(focus.getFocusedNode(), items[2].node);
    // Gone: the place is kept, within the new count.
    focus.setItems({items[0], items[1]});
    EXPECT_EQ(focus.getFocusedNode(), items[1].node);
    focus.setItems({});
    EXPECT_EQ(focus.getFocusedNode(), nullptr);
}

TEST_F(KeyboardFocusTest, TheRingFramesItsTargetInTheThemesColoursAndATouchHidesIt) {
    std::vector<std::string> pressed;
    KeyboardFocus focus;
    focus.attach(stage(), theme());
    focus.setItems(column(2, pressed));
    focus.handleKey(KeyCode::TAB, false);
    steps(1);
    FocusRing* ring = focus.getRing();
    ASSERT_NE(ring, nullptr);
    EXPECT_TRUE(ring->isVisible());
    // The frame surrounds the box (100, 800, 200 × 60) with a gap, inner colour inside the outer.
    std::vector<engine::LayerColor*> edges;
    for (engine::Node* child : ring->getChildren())
        edges.push_back(dynamic_cast<engine::LayerColor*>(child));
    ASSERT_EQ(edges.size(), 8u);
    EXPECT_FLOAT_EQ(edges[0]->getPositionX(),
                    100 - FocusRing::kPadding - FocusRing::kInnerThickness - FocusRing::kOuterThickness);
    EXPECT_FLOAT_EQ(edges[4]->getPositionX(), 100 - FocusRing::kPadding - FocusRing::kInnerThickness);
    EXPECT_FLOAT_EQ(edges[3]->getPositionX(), 300 + FocusRing::kPadding + FocusRing::kInnerThickness);
    EXPECT_EQ(edges[0]->getColor(), theme()->getLeafColor1());
    const engine::Color4B day = theme()->getListTitleColor();
    EXPECT_EQ(edges[4]->getColor(), engine::Color3B(day.r, day.g, day.b));

    // Night recolours the inner frame at once.
    theme()->switchToNightMode(true);
    const engine::Color4B night = theme()->getListTitleColor();
    EXPECT_EQ(edges[4]->getColor(), engine::Color3B(night.r, night.g, night.b));
    EXPECT_NE(day.r, night.r);

    // It follows its target.
    focus.getFocusedNode()->setPosition(150, 500);
    steps(1);
    EXPECT_FLOAT_EQ(edges[4]->getPositionX(), 150 - FocusRing::kPadding - FocusRing::kInnerThickness);

    tap(600, 50);
    EXPECT_FALSE(ring->isVisible());
    EXPECT_FALSE(KeyboardFocus::isKeyboardActive());
    steps(2);
    EXPECT_FALSE(ring->isVisible());
}

TEST_F(KeyboardFocusTest, ADialogTakesItsKeysAndPressesTheFocusedButton) {
    struct Recorder : AlertDialogDelegate {
        void alertViewDidDismissButtonAt(AlertDialog*, int index) override { dismissed.push_back(index); }
        std::vector<int> dismissed;
    } recorder;
    int keysBeneath = 0;
    auto* beneath = engine::EventListenerKeyboard::create();
    beneath->onKeyPressed = [&keysBeneath](KeyCode, engine::EventKeyboard*) { ++keysBeneath; };
    director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(beneath, stage());

    AlertDialog* dialog = AlertDialog::create("Restart?", "Sure?", theme(), {"Yes", "No"});
    dialog->delegate = &recorder;
    stage()->addChild(dialog);
    steps(1);
    auto press = [this](KeyCode code) {
        director()->getEventDispatcher()->handleKeyPressed(code);
        steps(1);
    };
    press(KeyCode::TAB);
    EXPECT_EQ(dialog->getKeyboardFocus().getFocusedNode(), dialog->getButtons()[0]);
    press(KeyCode::RIGHT_ARROW);
    EXPECT_EQ(dialog->getKeyboardFocus().getFocusedNode(), dialog->getButtons()[1]);
    EXPECT_EQ(keysBeneath, 0);
    // Other keys go on to the screen beneath.
    press(KeyCode::Z);
    EXPECT_EQ(keysBeneath, 1);
    press(KeyCode::ENTER);
    EXPECT_EQ(recorder.dismissed, std::vector<int>{1});
    EXPECT_EQ(keysBeneath, 1);
    director()->getEventDispatcher()->removeEventListener(beneath);
}

TEST_F(KeyboardFocusTest, ADialogShownWhileTheKeyboardIsInUseShowsItsFocusAtOnce) {
    KeyboardFocus::setKeyboardActive(true);
    AlertDialog* dialog = AlertDialog::create("Congratulations!", "A hint", theme(), {"Yay!"});
    stage()->addChild(dialog);
    steps(1);
    EXPECT_TRUE(dialog->getKeyboardFocus().isShown());
    EXPECT_EQ(dialog->getKeyboardFocus().getFocusedNode(), dialog->getButtons()[0]);
}
