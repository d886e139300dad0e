// A colour chosen by a digit key where the picker's strip clips it away scrolls into view with its
// selected look.
#include "gameplay/LevelTestFixture.h"

#include "engine/ui/ListView.h"

namespace {

// The part of the strip that shows, in world space.
engine::Rect shownStrip(const ColorPicker* picker) {
    const engine::ListView* list = picker->getList();
    return engine::Rect(list->convertToWorldSpace(engine::Vec2::ZERO), list->getContentSize());
}

bool showsWhole(const ColorPicker* picker, const ColorPickerButton* button) {
    const engine::Rect strip = shownStrip(picker);
    const engine::Rect box = button->getWorldBoundingBox();
    return box.getMinX() >= strip.getMinX() - 0.5f && box.getMaxX() <= strip.getMaxX() + 0.5f;
}

} // namespace

class PickerRevealTest : public LevelTest {
protected:
    void press(engine::KeyCode key) { director()->getEventDispatcher()->handleKeyPressed(key, 0); }
    void release(engine::KeyCode key) { director()->getEventDispatcher()->handleKeyReleased(key); }
};

TEST_F(PickerRevealTest, ADigitKeyScrollsItsColourIntoTheStrip) {
    // Nine colours (keys 2 to 10) do not fit the bar of a 640-point screen.
    Matrix solution = emptyMatrix(3, 9);
    for (int c = 0; c < 9; ++c)
        solution[0][c] = 2 + c;
    makeLevel(makePuzzle(solution, Matrix(), 10));
    ColorPicker* picker = level->getColorPicker();
    ASSERT_TRUE(picker->getList()->isClippingEnabled()) << "the strip scrolls";
    ASSERT_FALSE(showsWhole(picker, picker->findButtonWithTag(10))) << "the last colour starts out of view";

    struct Case {
        engine::KeyCode key;
        int tag;
    };
    for (const Case& c : {Case{engine::KeyCode::NUM_9, 10}, Case{engine::KeyCode::NUM_1, 2},
                          Case{engine::KeyCode::NUM_6, 7}, Case{engine::KeyCode::NUM_8, 9}}) {
        press(c.key);
        release(c.key);
        steps(1);
        EXPECT_EQ(picker->getSelectedColorTag(), c.tag);
        EXPECT_EQ(level->getPaintValue(), c.tag);
        const ColorPickerButton* button = picker->findButtonWithTag(c.tag);
        EXPECT_TRUE(button->isStateSelected()) << c.tag;
        EXPECT_TRUE(showsWhole(picker, button)) << "colour " << c.tag << " shows in the strip";
    }
}
