// Text: the BMFont reader, bitmap-font layout and drawing, TrueType lookup, measuring, wrapping, drawing.
#include "support/PlatformTestSupport.h"

#include "engine/io/FileUtils.h"
#include "engine/platform/sdl/SDLRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/render/RenderCommand.h"
#include "engine/render/Texture.h"
#include "engine/scene/BMFontConfiguration.h"
#include "engine/scene/FontBackend.h"
#include "engine/scene/Label.h"
#include "engine/scene/TextureCache.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace engine;
using sdltest::sameColor;

namespace {

// Glyphs "A" and "B": 6 x 8 white blocks, one point right of and below the pen, 8 points of advance,
// the pair "AB" kerned by -2; a space of 4.
const char* const kFnt =
    R"(info face="Test Blocks" size=8 bold=0 italic=0 charset="" unicode=1 padding=0,0,0,0
common lineHeight=10 base=8 scaleW=32 scaleH=16 pages=1 packed=0
page id=0 file="blocks.png"
chars count=3
char id=65 x=0 y=0 width=6 height=8 xoffset=1 yoffset=1 xadvance=8 page=0 chnl=15
char id=66 x=8 y=0 width=6 height=8 xoffset=1 yoffset=1 xadvance=8 page=0 chnl=15
char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=4 page=0 chnl=15
kernings count=1
kerning first=65 second=66 amount=-2
)";

class LabelTest : public ::testing::Test {
protected:
    void SetUp() override {
        sdltest::renderer();
        _folder = sdltest::freshFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
        sdltest::writeText(_folder + "blocks.fnt", kFnt);
        sdltest::writePicture(_folder + "blocks.png", 32, 16, [](int x, int y) {
            bool inGlyph = y < 8 && ((x < 6) || (x >= 8 && x < 14));
            return inGlyph ? Color4B::WHITE : Color4B(0, 0, 0, 0);
        });
        _root = RefPtr<Node>(Node::create());
        _savedRoot = FileUtils::getInstance()->getResourceRoot();
    }
    void TearDown() override {
        BMFontConfiguration::purgeCache();
        TextureCache::getInstance()->removeAllTextures();
        FileUtils::getInstance()->setResourceRoot(_savedRoot);
        Label::setDefaultFontName("");
        Label::resetFontLookup();
        AutoreleasePool::getInstance().drain();
    }

    std::string _folder;
    std::string _savedRoot;
    RefPtr<Node> _root;
};

TEST(BMFontConfigurationTest, ReadsEveryLineKind) {
    RefPtr<BMFontConfiguration> c(BMFontConfiguration::createWithString(kFnt, "/fonts/", "test"));
    ASSERT_TRUE(c);
    EXPECT_EQ(c->getFace(), "Test Blocks");
    EXPECT_EQ(c->getFontSize(), 8);
    EXPECT_EQ(c->getLineHeight(), 10);
    EXPECT_EQ(c->getBase(), 8);
    ASSERT_EQ(c->getPageFiles().size(), 1u);
    EXPECT_EQ(c->getPageFiles()[0], "/fonts/blocks.png");
    ASSERT_NE(c->glyph('B'), nullptr);
    EXPECT_EQ(c->glyph('B')->rect, Rect(8, 0, 6, 8));
    EXPECT_EQ(c->glyph('B')->xAdvance, 8);
    EXPECT_EQ(c->glyph('C'), nullptr);
    EXPECT_EQ(c->kerning('A', 'B'), -2);
    EXPECT_EQ(c->kerning('B', 'A'), 0);
}

TEST(BMFontConfigurationTest, RejectsFilesWithoutTheEssentials) {
    struct Case {
        const char* what;
        std::string text;
        bool usable;
    };
    const std::string page = "page id=0 file=\"p.png\"\n";
    const std::string common = "common lineHeight=10 base=8 scaleW=32 scaleH=16 pages=1\n";
    const std::string glyph = "char id=65 x=0 y=0 width=6 height=8 xoffset=0 yoffset=0 xadvance=8 page=0\n";
    const Case cases[] = {
        {"complete", common + page + glyph, true},
        {"Windows line ends",
         "info face=\"x\" size=8\r\n" + common.substr(0, common.size() - 1) + "\r\n" + page + glyph, true},
        {"no common line", page + glyph, false},
        {"no page", common + glyph, false},
        {"no glyph", common + page, false},
        {"binary file", std::string("BMF\x03\x01\x00\x00", 7), false},
        {"empty", "", false},
    };
    for (const Case& c : cases) {
        testlog::LogCapture log;
        RefPtr<BMFontConfiguration> config(BMFontConfiguration::createWithString(c.text, "", c.what));
        EXPECT_EQ(bool(config), c.usable) << c.what;
        EXPECT_EQ(log.lines().empty(), c.usable) << c.what << ": " << log.dump();
        if (!c.usable) {
            EXPECT_EQ(log.count(engine::LogLevel::Warning, {c.what}), log.lines().size())
                << "each line names the font\n"
                << log.dump();
        }
    }
}

TEST_F(LabelTest, BitmapLabelLaysOutKernedGlyphsAndDrawsThemTinted) {
    Label* label = Label::createWithBMFont(_folder + "blocks.fnt", "AB");
    ASSERT_NE(label, nullptr);
    // "A" ends at 7, the kerned "B" starts its pen at 6 and ends at 6 + 1 + 6 = 13; advance reaches 14.
    EXPECT_EQ(label->getContentSize(), Size(14, 10));
    label->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    label->setPosition(Vec2(10, 10));
    label->setColor(Color3B(0, 255, 0));
    _root->addChild(label);

    Label* big = Label::createWithBMFont(_folder + "blocks.fnt", "A");
    big->setBMFontSize(32); // four times the size the glyphs were made at
    EXPECT_EQ(big->getContentSize(), Size(32, 40));
    big->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    big->setPosition(Vec2(60, 10));
    _root->addChild(big);

    sdltest::Frame f = sdltest::draw(_root.get(), "bmfont-label");
    // "A" covers 11..17 x 11..19, "B" 17..23.
    EXPECT_TRUE(sameColor(f.at(14, 15), Color4B(0, 255, 0, 255)));
    EXPECT_TRUE(sameColor(f.at(21, 15), Color4B(0, 255, 0, 255)));
    EXPECT_TRUE(sameColor(f.at(10.5f, 15), Color4B::BLACK));
    EXPECT_TRUE(sameColor(f.at(24, 15), Color4B::BLACK));
    EXPECT_TRUE(sameColor(f.at(14, 10.5f), Color4B::BLACK));
    EXPECT_TRUE(sameColor(f.at(14, 19.5f), Color4B::BLACK));
    // Scaled: 64..88 x 14..46.
    EXPECT_TRUE(sameColor(f.at(70, 40), Color4B::WHITE));
    EXPECT_TRUE(sameColor(f.at(62, 40), Color4B::BLACK));
    EXPECT_TRUE(sameColor(f.at(70, 48), Color4B::BLACK));
}

TEST_F(LabelTest, ALabelIsCulledByItsGlyphsNotByItsBox) {
    Label* label = Label::createWithBMFont(_folder + "blocks.fnt", "AB");
    ASSERT_NE(label, nullptr);
    Rect bounds;
    ASSERT_TRUE(label->getDrawBounds(bounds));
    // "A" from x = 1, the kerned "B" to 13; both from one point under the line's top (10) down to 1.
    EXPECT_EQ(bounds, Rect(1, 1, 12, 8));
    label->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    NullRenderer r;
    r.setScreenArea(Rect(0, 0, 100, 100));
    struct Case {
        Vec2 at;
        bool drawn;
    };
    // Past the right edge; past the left one though its box, wider than its glyphs, reaches the edge.
    for (const Case& c : {Case{{102.0f, 10.0f}, false}, Case{{-15.5f, 10.0f}, false},
                          Case{{-12.0f, 10.0f}, true}, Case{{50.0f, 50.0f}, true}}) {
        label->setPosition(c.at);
        label->visit(r, AffineTransform::IDENTITY, 0);
        EXPECT_EQ(r.takeCommands().empty(), !c.drawn) << c.at.x << ", " << c.at.y;
    }
}

TEST_F(LabelTest, BitmapLabelWrapsAlignsAndBreaksLines) {
    struct Case {
        const char* text;
        float maxWidth;
        TextHAlignment alignment;
        Size size;
        int lines;
    };
    const Case cases[] = {
        {"AB AB", 0, TextHAlignment::LEFT, Size(32, 10), 1}, // 14 + space 4 + 14
        {"AB AB", 20, TextHAlignment::LEFT, Size(14, 20), 2},
        {"AB\nA", 0, TextHAlignment::CENTER, Size(14, 20), 2},
        {"AAAA", 17, TextHAlignment::LEFT, Size(16, 20), 2}, // a word wider than the line is cut
        {"", 0, TextHAlignment::LEFT, Size(0, 0), 0},
    };
    for (const Case& c : cases) {
        Label* label = Label::createWithBMFont(_folder + "blocks.fnt", c.text, c.alignment, c.maxWidth);
        EXPECT_EQ(label->getContentSize(), c.size) << c.text;
        EXPECT_EQ(label->getStringNumLines(), c.lines) << c.text;
    }
    // Centred lines: "A" (7 wide) sits in the middle of the 14-wide box, on the lower line.
    Label* centred = Label::createWithBMFont(_folder + "blocks.fnt", "AB\nA", TextHAlignment::CENTER);
    centred->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    centred->setPosition(Vec2(20, 20));
    _root->addChild(centred);
    sdltest::Frame f = sdltest::draw(_root.get(), "bmfont-centred");
    // Lower line: glyph "A" at 20 + 3.5 + 1 = 24.5 .. 30.5, y 21..29.
    EXPECT_TRUE(sameColor(f.at(27, 25), Color4B::WHITE));
    EXPECT_TRUE(sameColor(f.at(22, 25), Color4B::BLACK));
    // Upper line starts at the left edge: 21..27 x 31..39.
    EXPECT_TRUE(sameColor(f.at(22, 35), Color4B::WHITE));
}

TEST_F(LabelTest, MissingBitmapFontLeavesAnEmptyLabel) {
    testlog::LogCapture log;
    Label* label = Label::createWithBMFont(_folder + "missing.fnt", "AB");
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(label->getContentSize(), Size::ZERO);
    EXPECT_GE(log.count(engine::LogLevel::Warning, {"missing.fnt"}), 1u) << log.dump();
    // Switching to a readable font later works; switching to a broken one keeps the old font.
    EXPECT_TRUE(label->setBMFontFilePath(_folder + "blocks.fnt"));
    EXPECT_EQ(label->getContentSize(), Size(14, 10));
    log.clear();
    EXPECT_FALSE(label->setBMFontFilePath(_folder + "missing.fnt"));
    EXPECT_GE(log.count(engine::LogLevel::Warning, {"missing.fnt"}), 1u) << log.dump();
    EXPECT_EQ(label->getContentSize(), Size(14, 10));
}

// A resource root with an alias table that serves a requested font name from a real font file.
class TrueTypeTest : public LabelTest {
protected:
    void SetUp() override {
        LabelTest::SetUp();
        ASSERT_TRUE(std::filesystem::exists(sdltest::testFontPath())) << "install fonts-comfortaa";
        std::filesystem::create_directories(_folder + "fonts");
        std::filesystem::copy_file(sdltest::testFontPath(), _folder + "fonts/Real.ttf");
        sdltest::writeText(_folder + "FontAliases.plist", R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>Requested_Bold.otf</key><string>fonts/Real.ttf</string></dict></plist>)");
        FileUtils::getInstance()->setResourceRoot(_folder);
        Label::resetFontLookup();
    }
};

TEST_F(TrueTypeTest, FontsAreFoundThroughTheAliasTableAndReportedOnceWhenMissing) {
    EXPECT_EQ(Label::fullPathForFont("Requested_Bold.otf"), _folder + "fonts/Real.ttf");
    EXPECT_EQ(Label::fullPathForFont("Real.ttf"), _folder + "fonts/Real.ttf")
        << "the fonts folder is looked in";
    testlog::LogCapture log;
    EXPECT_EQ(Label::fullPathForFont("Nothing.otf"), "");
    EXPECT_EQ(Label::fullPathForFont("Nothing.otf"), "");
    EXPECT_EQ(log.count(engine::LogLevel::Warning, {"\"Nothing.otf\""}), 1u) << "told once\n" << log.dump();
    // With a default font, an unknown name falls back to it.
    Label::setDefaultFontName("Requested_Bold.otf");
    log.clear();
    EXPECT_EQ(Label::fullPathForFont("Other.otf"), _folder + "fonts/Real.ttf");
    EXPECT_EQ(Label::fullPathForFont(""), _folder + "fonts/Real.ttf");
    EXPECT_EQ(log.count(engine::LogLevel::Warning, {"\"Other.otf\"", "\"Requested_Bold.otf\""}), 1u)
        << "the fallback names the font asked for and the one used\n"
        << log.dump();
}

TEST_F(TrueTypeTest, SizesFollowTheFontSizeTheTextAndTheTextArea) {
    Label* one = Label::createWithTTF("HH", "Requested_Bold.otf", 20);
    Label* two = Label::createWithTTF("HHHH", "Requested_Bold.otf", 20);
    Label* bigger = Label::createWithTTF("HH", "Requested_Bold.otf", 30);
    ASSERT_GT(one->getContentSize().width, 10);
    EXPECT_NEAR(two->getContentSize().width, 2 * one->getContentSize().width, 2);
    EXPECT_NEAR(bigger->getContentSize().width, 1.5f * one->getContentSize().width, 2);
    EXPECT_NEAR(bigger->getContentSize().height, 1.5f * one->getContentSize().height, 2);
    EXPECT_EQ(one->getContentSize().height, one->getLineHeight());
    EXPECT_GT(one->getLineHeight(), 20 * 0.9f);

    // In a text area the label wraps at spaces, takes the area's width and stacks its lines.
    float word = Label::createWithTTF("HHH", "Requested_Bold.otf", 20)->getContentSize().width;
    Label* wrapped = Label::createWithTTF("HHH HHH HHH", "Requested_Bold.otf", 20, Size(word * 2.2f, 0),
                                          TextHAlignment::CENTER);
    EXPECT_EQ(wrapped->getStringNumLines(), 2);
    EXPECT_EQ(wrapped->getContentSize().width, word * 2.2f);
    EXPECT_EQ(wrapped->getContentSize().height, 2 * wrapped->getLineHeight());
    // A fixed area height is kept; an explicit line height replaces the font's.
    wrapped->setDimensions(word * 2.2f, 100);
    EXPECT_EQ(wrapped->getContentSize().height, 100);
    wrapped->setDimensions(0, 0);
    EXPECT_EQ(wrapped->getStringNumLines(), 1);
    wrapped->setLineHeight(50);
    wrapped->setString("a\nb");
    EXPECT_EQ(wrapped->getContentSize().height, 100);
    // The empty label is empty.
    wrapped->setString("");
    EXPECT_EQ(wrapped->getContentSize(), Size::ZERO);
}

TEST_F(TrueTypeTest, TextIsDrawnInsideItsBoxWithTheTextColourAndAlignment) {
    Label* label = Label::createWithTTF("HI", "Requested_Bold.otf", 40, Size(150, 0), TextHAlignment::CENTER);
    label->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    label->setPosition(Vec2(5, 40));
    label->setTextColor(Color4B(255, 255, 0, 255));
    _root->addChild(label);
    sdltest::Frame f = sdltest::draw(_root.get(), "ttf-label");

    Size box = label->getContentSize();
    int minX = 1000, maxX = -1, lit = 0;
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 160; ++x) {
            Color4B c = f.at(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f);
            if (c.r > 200 && c.g > 200 && c.b < 60) {
                ++lit;
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                EXPECT_GE(y, 40);
                EXPECT_LT(y, 40 + box.height);
            }
            if (c.b > 60)
                ADD_FAILURE() << "the text colour is yellow, found blue at " << x << ", " << y;
        }
    EXPECT_GT(lit, 100);
    // Centred in the 150-wide area starting at 5.
    EXPECT_NEAR(static_cast<float>(minX + maxX) * 0.5f, 5 + 75, 3);
}

TEST_F(TrueTypeTest, ALabelMadeBeforeTheDefaultFontFindsItLater) {
    Label* label = Label::create();
    label->setString("HH");
    EXPECT_EQ(label->getContentSize(), Size::ZERO);
    Label* later = Label::create();
    Label::setDefaultFontName("Requested_Bold.otf");
    later->setString("HH");
    EXPECT_GT(later->getContentSize().width, 10);
}

TEST_F(TrueTypeTest, TextIsRasterisedAtTheScreensScaleButKeepsItsSizeInPoints) {
    Label* label = Label::createWithTTF("HH", "Requested_Bold.otf", 20);
    Size points = label->getContentSize();
    NullRenderer recorder;
    TextureCache::getInstance()->setRenderer(&recorder);
    for (float scale : {1.0f, 2.0f}) {
        Label::setRenderScale(scale);
        label->visit(recorder, AffineTransform::IDENTITY, 0);
        std::vector<RenderCommand> commands = recorder.takeCommands();
        ASSERT_EQ(commands.size(), 1u);
        const RenderCommand& quad = commands[0];
        float shownWidth = quad.corners[1].x - quad.corners[0].x;
        EXPECT_NEAR(quad.texture->getPixelsWide(), shownWidth * scale, 2) << scale;
        EXPECT_NEAR(shownWidth, points.width, 2) << scale;
    }
    EXPECT_EQ(label->getContentSize(), points);
    Label::setRenderScale(1.0f);
    sdltest::renderer();
}

TEST_F(TrueTypeTest, TheRendererDrawsTextCommandsWithTheFontBackend) {
    SDLRenderer& r = sdltest::renderer();
    r.setTextSupport(FontBackend::getInstance(),
                     [](const std::string& name) { return Label::fullPathForFont(name); });
    struct TextNode : Node {
        void draw(Renderer& renderer, const AffineTransform& t, std::uint32_t) override {
            renderer.addCommand(RenderCommand::textBox(
                "H", "Requested_Bold.otf", 30, RenderCommand::transformedCorners(t, Rect(0, 0, 100, 40)),
                Color4B(0, 255, 0, 255), RenderCommand::TextAlignment::RIGHT));
        }
    };
    RefPtr<TextNode> text(new TextNode());
    text->release();
    text->setPosition(Vec2(20, 20)); // the box spans 20..120 x 20..60; right-aligned text ends near 120
    sdltest::Frame f = sdltest::draw(text.get(), "text-command");
    r.setTextSupport(nullptr, nullptr);
    int lit = 0, minX = 1000;
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 160; ++x)
            if (f.at(static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f).g > 200) {
                ++lit;
                minX = std::min(minX, x);
                EXPECT_GE(x, 20);
                EXPECT_LT(x, 120);
                EXPECT_GE(y, 20);
                EXPECT_LT(y, 60);
            }
    EXPECT_GT(lit, 50);
    EXPECT_GT(minX, 80) << "right-aligned in the box";
}

TEST_F(TrueTypeTest, WithoutAFontBackendTextMeasuresEmpty) {
    FontBackend* backend = FontBackend::getInstance();
    FontBackend::setInstance(nullptr);
    Label* label = Label::createWithTTF("HH", "Requested_Bold.otf", 20);
    EXPECT_EQ(label->getContentSize(), Size::ZERO);
    FontBackend::setInstance(backend);
}

} // namespace
