// SharpText: the enlarged label and its scale, the box that hugs single lines, and the wrap measurement.
#include "kit/SharpText.h"

#include "KitTestFixture.h"

namespace {

// With the fixture's font: a glyph is half the size wide, a line 1.2 sizes high.
constexpr float kGlyph = 0.5f;
constexpr float kLine = 1.2f;

} // namespace

using SharpTextTest = KitTest;

TEST_F(SharpTextTest, SingleLineAsksForTheEnlargedSizeAndHugsTheGlyphs) {
    SharpText* text = SharpText::create("Hello", "Bariol_Bold.otf", 20);
    engine::Label* label = text->getLabel();
    EXPECT_FLOAT_EQ(label->getFontSize(), 30.0f);
    EXPECT_FLOAT_EQ(label->getScale(), 1.0f / 1.5f);
    EXPECT_FLOAT_EQ(text->getFontSize(), 20.0f);
    EXPECT_FALSE(text->isMultiLine());

    float labelWidth = 5 * kGlyph * 30.0f;
    float labelHeight = kLine * 30.0f;
    ASSERT_FLOAT_EQ(label->getContentSize().width, labelWidth);
    ASSERT_FLOAT_EQ(label->getContentSize().height, labelHeight);
    EXPECT_FLOAT_EQ(text->getContentSize().width, labelWidth / 1.5f);
    EXPECT_FLOAT_EQ(text->getContentSize().height, labelHeight / 1.5f * 0.65f);
    // The label hangs from the top middle, lifted by 15 % of the box.
    float h = text->getContentSize().height;
    EXPECT_EQ(label->getAnchorPoint(), engine::Vec2(0.5f, 1.0f));
    EXPECT_FLOAT_EQ(label->getPositionX(), text->getContentSize().width * 0.5f);
    EXPECT_FLOAT_EQ(label->getPositionY(), h + 0.15f * h);
}

TEST_F(SharpTextTest, EmptyStringKeepsTheSizeAndShrinksTheBox) {
    SharpText* text = SharpText::create("Hello", "Bariol_Bold.otf", 20);
    text->setString("");
    EXPECT_FLOAT_EQ(text->getFontSize(), 20.0f);
    EXPECT_FLOAT_EQ(text->getLabel()->getFontSize(), 30.0f);
    EXPECT_EQ(text->getContentSize(), text->getLabel()->getContentSize() * (1.0f / 1.5f) * 0.65f);
    EXPECT_FLOAT_EQ(text->getContentSize().width, 0.0f);
}

TEST_F(SharpTextTest, TextAreaWrapsLongTextAndTakesTheFullHeight) {
    // 25 glyphs at the label's 30: 375 wide, more than the 300 of a 200 area.
    SharpText* text = SharpText::create("aaaaaaaaaaaa aaaaaaaaaaaa", "Bariol_Bold.otf", 20);
    text->setTextAreaSize(engine::Size(200, 0));
    EXPECT_FLOAT_EQ(text->getLabel()->getDimensions().width, 300.0f);
    EXPECT_TRUE(text->isMultiLine());
    engine::Size label = text->getLabel()->getContentSize();
    EXPECT_EQ(text->getLabel()->getStringNumLines(), 2);
    EXPECT_FLOAT_EQ(text->getContentSize().height, label.height / 1.5f);
    EXPECT_FLOAT_EQ(text->getContentSize().width, 200.0f);
    // A multi-line text hangs from the top edge without the lift.
    EXPECT_FLOAT_EQ(text->getLabel()->getPositionY(), text->getContentSize().height);

    // Short text in the same area fits on one line.
    text->setString("short");
    EXPECT_FALSE(text->isMultiLine());

    // Without an area the flag is never measured again.
    text->setString("aaaaaaaaaaaa aaaaaaaaaaaa");
    ASSERT_TRUE(text->isMultiLine());
    text->setTextAreaSize(engine::Size(0, 0));
    text->setString("x");
    EXPECT_TRUE(text->isMultiLine());
}

TEST_F(SharpTextTest, NewSharpenFactorWaitsForTheNextFontSize) {
    SharpText* text = SharpText::create("ab", "Bariol_Bold.otf", 10);
    text->setSharpenFactor(2.0f);
    EXPECT_FLOAT_EQ(text->getLabel()->getFontSize(), 15.0f);
    text->setFontSize(10);
    EXPECT_FLOAT_EQ(text->getLabel()->getFontSize(), 20.0f);
    EXPECT_FLOAT_EQ(text->getLabel()->getScale(), 0.5f);
    EXPECT_FLOAT_EQ(text->getContentSize().width, 2 * kGlyph * 20.0f * 0.5f);
}

TEST_F(SharpTextTest, DefaultsAndColourLiveOnTheLabel) {
    SharpText* text = SharpText::create();
    EXPECT_FLOAT_EQ(text->getSharpenFactor(), 1.5f);
    EXPECT_FLOAT_EQ(text->getFontSize(), 14.0f);
    text->setTextColor(engine::Color4B(10, 20, 30, 40));
    EXPECT_EQ(text->getLabel()->getColor(), engine::Color3B(10, 20, 30));
    EXPECT_EQ(text->getColor(), engine::Color3B(10, 20, 30));
    EXPECT_EQ(text->getLabel()->getOpacity(), 255);
}
