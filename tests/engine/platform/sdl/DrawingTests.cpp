// Screenshot tests on the software renderer: sprites, nine-slices, gradients, clipping, sheets, render
// textures.
#include "support/PlatformTestSupport.h"

#include "engine/core/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/platform/sdl/SDLImage.h"
#include "engine/platform/sdl/SDLRenderer.h"
#include "engine/render/NullRenderer.h"
#include "engine/scene/ClippingRectangleNode.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/LayerGradient.h"
#include "engine/scene/RenderTexture.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace engine;
using sdltest::sameColor;

namespace {

const Color4B kRed(255, 0, 0, 255), kGreen(0, 255, 0, 255), kBlue(0, 0, 255, 255), kWhite(255, 255, 255, 255),
    kBlack(0, 0, 0, 255);

class DrawingTest : public ::testing::Test {
protected:
    void SetUp() override {
        sdltest::renderer();
        _folder = sdltest::freshFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A 20 x 20 picture in four colours: red top-left, green top-right, blue bottom-left, white
        // bottom-right, so a flipped or turned sprite shows.
        _quadrants = _folder + "quadrants.png";
        sdltest::writePicture(_quadrants, 20, 20, [](int x, int y) {
            if (y < 10)
                return x < 10 ? kRed : kGreen;
            return x < 10 ? kBlue : kWhite;
        });
        _root = RefPtr<Node>(Node::create());
    }
    void TearDown() override {
        TextureCache::getInstance()->removeAllTextures();
        SpriteFrameCache::getInstance()->removeSpriteFrames();
        Director::getInstance()->reset();
        AutoreleasePool::getInstance().drain();
    }

    std::string _folder;
    std::string _quadrants;
    RefPtr<Node> _root;
};

TEST_F(DrawingTest, SpritesKeepTheirOrientationAndTakeTintOpacityScaleAndRotation) {
    Sprite* plain = Sprite::create(_quadrants);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->getContentSize(), Size(20, 20));
    plain->setPosition(Vec2(20, 100)); // centre anchor: covers 10..30 x 90..110
    _root->addChild(plain);

    Sprite* tinted = Sprite::create(_quadrants);
    tinted->setPosition(Vec2(60, 100));
    tinted->setColor(Color3B(255, 128, 0));
    tinted->setOpacity(128);
    _root->addChild(tinted);

    // Turned a quarter clockwise: top-left goes to top-right, bottom-left to top-left.
    Sprite* turned = Sprite::create(_quadrants);
    turned->setPosition(Vec2(100, 100));
    turned->setRotation(90);
    _root->addChild(turned);

    Sprite* scaled = Sprite::create(_quadrants);
    scaled->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    scaled->setPosition(Vec2(10, 10));
    scaled->setScale(2.0f); // covers 10..50 x 10..50
    _root->addChild(scaled);

    // Mirrored left to right: red top-right, green top-left.
    Sprite* mirrored = Sprite::create(_quadrants);
    mirrored->setPosition(Vec2(140, 100));
    mirrored->setFlippedX(true);
    _root->addChild(mirrored);

    sdltest::Frame f = sdltest::draw(_root.get(), "sprites");
    EXPECT_TRUE(sameColor(f.at(135, 105), kGreen));
    EXPECT_TRUE(sameColor(f.at(145, 105), kRed));
    EXPECT_TRUE(sameColor(f.at(135, 95), kWhite));
    EXPECT_TRUE(sameColor(f.at(145, 95), kBlue));
    EXPECT_TRUE(sameColor(f.at(15, 105), kRed));
    EXPECT_TRUE(sameColor(f.at(25, 105), kGreen));
    EXPECT_TRUE(sameColor(f.at(15, 95), kBlue));
    EXPECT_TRUE(sameColor(f.at(25, 95), kWhite));
    EXPECT_TRUE(sameColor(f.at(8, 100), kBlack));

    // Tint (255, 128, 0) times the picture, at half opacity over black.
    EXPECT_TRUE(sameColor(f.at(65, 95), Color4B(128, 64, 0, 255), 4));
    EXPECT_TRUE(sameColor(f.at(55, 105), Color4B(128, 0, 0, 255), 4));
    EXPECT_TRUE(sameColor(f.at(65, 105), Color4B(0, 64, 0, 255), 4));
    EXPECT_TRUE(sameColor(f.at(55, 95), kBlack, 4));

    EXPECT_TRUE(sameColor(f.at(95, 105), kBlue));
    EXPECT_TRUE(sameColor(f.at(105, 105), kRed));
    EXPECT_TRUE(sameColor(f.at(105, 95), kGreen));
    EXPECT_TRUE(sameColor(f.at(95, 95), kWhite));

    EXPECT_TRUE(sameColor(f.at(15, 45), kRed));
    EXPECT_TRUE(sameColor(f.at(45, 15), kWhite));
    EXPECT_TRUE(sameColor(f.at(52, 30), kBlack));
}

TEST_F(DrawingTest, NineSliceKeepsCornersAndStretchesEdgesAndCentre) {
    // 30 x 30: 10-point corners red, edges green, centre blue.
    std::string panel = _folder + "panel.png";
    sdltest::writePicture(panel, 30, 30, [](int x, int y) {
        bool edgeX = x < 10 || x >= 20, edgeY = y < 10 || y >= 20;
        if (edgeX && edgeY)
            return kRed;
        return (edgeX || edgeY) ? kGreen : kBlue;
    });
    Scale9Sprite* s = Scale9Sprite::create(panel, Rect(10, 10, 10, 10));
    ASSERT_NE(s, nullptr);
    s->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    s->setPosition(Vec2(10, 10));
    s->setContentSize(Size(100, 60)); // covers 10..110 x 10..70
    _root->addChild(s);

    // Insets of half the picture: the centre line (a green column in a 21-wide picture) stretches.
    std::string pill = _folder + "pill.png";
    sdltest::writePicture(pill, 21, 21, [](int x, int) { return x < 10 ? kRed : x == 10 ? kGreen : kBlue; });
    Scale9Sprite* p = Scale9Sprite::create(pill);
    p->setInsetLeft(10.5f);
    p->setInsetRight(10.5f);
    p->setInsetTop(10.5f);
    p->setInsetBottom(10.5f);
    p->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    p->setPosition(Vec2(10, 80));
    p->setContentSize(Size(141, 21)); // red 10..20.5, green up to 140.5, blue to 151
    _root->addChild(p);

    sdltest::Frame f = sdltest::draw(_root.get(), "nine-slice");
    EXPECT_TRUE(sameColor(f.at(15, 15), kRed));
    EXPECT_TRUE(sameColor(f.at(18, 15), kRed));
    EXPECT_TRUE(sameColor(f.at(22, 15), kGreen)); // the corner is not stretched
    EXPECT_TRUE(sameColor(f.at(60, 15), kGreen));
    EXPECT_TRUE(sameColor(f.at(15, 40), kGreen));
    EXPECT_TRUE(sameColor(f.at(60, 40), kBlue));
    EXPECT_TRUE(sameColor(f.at(105, 65), kRed));
    EXPECT_TRUE(sameColor(f.at(112, 40), kBlack));

    EXPECT_TRUE(sameColor(f.at(14, 90), kRed));
    EXPECT_TRUE(sameColor(f.at(40, 90), kGreen, 8));
    EXPECT_TRUE(sameColor(f.at(120, 90), kGreen, 8));
    EXPECT_TRUE(sameColor(f.at(146, 90), kBlue));
}

TEST_F(DrawingTest, ShrunkNineSliceScalesItsCornersDown) {
    std::string panel = _folder + "panel.png";
    sdltest::writePicture(panel, 30, 30, [](int x, int) { return x < 15 ? kRed : kBlue; });
    Scale9Sprite* s = Scale9Sprite::create(panel, Rect(10, 10, 10, 10));
    s->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    s->setPosition(Vec2(10, 10));
    s->setContentSize(Size(10, 30)); // narrower than both side insets: each side gets 5 points
    _root->addChild(s);
    sdltest::Frame f = sdltest::draw(_root.get(), "nine-slice-shrunk");
    EXPECT_TRUE(sameColor(f.at(12, 25), kRed));
    EXPECT_TRUE(sameColor(f.at(18, 25), kBlue));
    EXPECT_TRUE(sameColor(f.at(21, 25), kBlack));
}

TEST_F(DrawingTest, NineSliceAtAFractionalPlaceLeavesNoSeamBetweenItsSlices) {
    std::string panel = _folder + "white.png";
    sdltest::writePicture(panel, 30, 30, [](int, int) { return kWhite; });
    Scale9Sprite* s = Scale9Sprite::create(panel, Rect(10, 10, 10, 10));
    s->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    s->setPosition(Vec2(10.6f, 10.4f));
    s->setContentSize(Size(100.3f, 40.7f));
    _root->addChild(s);
    sdltest::Frame f = sdltest::draw(_root.get(), "nine-slice-fractional");
    for (int x = 12; x <= 109; ++x) {
        ASSERT_TRUE(sameColor(f.at(static_cast<float>(x), 30), kWhite)) << "seam at x = " << x;
    }
    for (int y = 12; y <= 49; ++y) {
        ASSERT_TRUE(sameColor(f.at(60, static_cast<float>(y)), kWhite)) << "seam at y = " << y;
    }
}

TEST_F(DrawingTest, GradientRunsFromStartToEndAlongItsVector) {
    LayerGradient* g = LayerGradient::create(kRed, kBlue); // default vector (0, -1): red on top
    g->setContentSize(Size(160, 120));
    _root->addChild(g);
    LayerGradient* across = LayerGradient::create(Color4B(0, 0, 0, 255), Color4B(0, 255, 0, 0), Vec2(1, 0));
    across->setContentSize(Size(100, 20));
    across->setPosition(Vec2(30, 50));
    _root->addChild(across);

    sdltest::Frame f = sdltest::draw(_root.get(), "gradient");
    EXPECT_TRUE(sameColor(f.at(80, 119), kRed, 6));
    EXPECT_TRUE(sameColor(f.at(80, 0), kBlue, 6));
    EXPECT_TRUE(sameColor(f.at(80, 90), Color4B(191, 0, 64, 255), 8));
    // Start opaque black on the left, fading to a transparent green on the right.
    Color4B left = f.at(31, 60), right = f.at(129, 60);
    EXPECT_LT(left.r + left.b, 20);
    EXPECT_TRUE(sameColor(right, f.at(135, 60), 10)) << "the faded end shows the gradient behind it";
}

TEST_F(DrawingTest, OpaqueFillsAndGradientsCoverThePixelsTheirCornersCutDownToAndStayClipped) {
    // From x = 10.7 to 50.3 and y = 20.6 to 40.1: the software renderer cuts the corners to the pixels
    // from column 10 to 49 and from design row 21 to 40, as its geometry did.
    LayerColor* fill = LayerColor::create(kRed, 39.6f, 19.5f);
    fill->setPosition(Vec2(10.7f, 20.6f));
    _root->addChild(fill);
    // Opaque from red at the bottom to blue at the top, half of it outside the clip.
    ClippingRectangleNode* clip = ClippingRectangleNode::create(Rect(0, 0, 140, 120));
    LayerGradient* gradient = LayerGradient::create(kBlue, kRed);
    gradient->setContentSize(Size(40, 100));
    gradient->setPosition(Vec2(120, 10));
    clip->addChild(gradient);
    _root->addChild(clip);

    sdltest::Frame first = sdltest::draw(_root.get(), "opaque-fills");
    for (float x : {10.5f, 30.0f, 49.5f})
        for (float y : {21.5f, 30.0f, 40.5f})
            EXPECT_TRUE(sameColor(first.at(x, y), kRed, 0)) << x << ", " << y;
    for (const Vec2& p : {Vec2(9.5f, 30), Vec2(50.5f, 30), Vec2(30, 20.5f), Vec2(30, 41.5f)})
        EXPECT_TRUE(sameColor(first.at(p.x, p.y), kBlack, 0)) << p.x << ", " << p.y;
    EXPECT_TRUE(sameColor(first.at(130, 109.5f), kBlue, 8));
    EXPECT_TRUE(sameColor(first.at(130, 10.5f), kRed, 8));
    EXPECT_TRUE(sameColor(first.at(145, 60), kBlack, 0)) << "the gradient stays clipped";
    // The next frame copies the gradient drawn once: the same pixels.
    sdltest::Frame second = sdltest::draw(_root.get(), "opaque-fills-again");
    EXPECT_EQ(first.rgba, second.rgba);
}

TEST_F(DrawingTest, ClippingNodesClipTheirChildrenAndNestToTheOverlap) {
    ClippingRectangleNode* outer = ClippingRectangleNode::create(Rect(0, 0, 60, 40));
    outer->setPosition(Vec2(20, 20)); // clips to 20..80 x 20..60
    LayerColor* red = LayerColor::create(kRed, 160, 120);
    red->setPosition(Vec2(-20, -20));
    outer->addChild(red);
    ClippingRectangleNode* inner = ClippingRectangleNode::create(Rect(0, 0, 60, 60));
    inner->setPosition(Vec2(30, 0)); // 50..110 x 20..80, overlap 50..80 x 20..60
    LayerColor* green = LayerColor::create(kGreen, 160, 120);
    green->setPosition(Vec2(-50, -20));
    inner->addChild(green);
    outer->addChild(inner);
    _root->addChild(outer);
    // Drawn after the clipping node: not clipped.
    LayerColor* after = LayerColor::create(kWhite, 10, 10);
    after->setPosition(Vec2(120, 100));
    _root->addChild(after);
    // A clip with nothing in it hides its children entirely.
    ClippingRectangleNode* empty = ClippingRectangleNode::create(Rect(0, 0, 0, 0));
    empty->addChild(LayerColor::create(kBlue, 160, 120));
    _root->addChild(empty);

    sdltest::Frame f = sdltest::draw(_root.get(), "clipping");
    EXPECT_TRUE(sameColor(f.at(30, 30), kRed));
    EXPECT_TRUE(sameColor(f.at(60, 30), kGreen));
    EXPECT_TRUE(sameColor(f.at(79, 59), kGreen));
    EXPECT_TRUE(sameColor(f.at(85, 30), kBlack));
    EXPECT_TRUE(sameColor(f.at(60, 65), kBlack));
    EXPECT_TRUE(sameColor(f.at(15, 30), kBlack));
    EXPECT_TRUE(sameColor(f.at(125, 105), kWhite));
    EXPECT_TRUE(sameColor(f.at(140, 10), kBlack));
}

TEST_F(DrawingTest, ClippedChildWithAHigherGlobalZStaysClipped) {
    ClippingRectangleNode* clip = ClippingRectangleNode::create(Rect(0, 0, 40, 40));
    clip->setPosition(Vec2(10, 10));
    LayerColor* raised = LayerColor::create(kGreen, 100, 100);
    raised->setGlobalZOrder(5);
    clip->addChild(raised);
    _root->addChild(clip);
    _root->addChild(LayerColor::create(kRed, 30, 30)); // z 0: drawn under the raised child
    sdltest::Frame f = sdltest::draw(_root.get(), "clipping-global-z");
    EXPECT_TRUE(sameColor(f.at(20, 20), kGreen));
    EXPECT_TRUE(sameColor(f.at(5, 5), kRed));
    EXPECT_TRUE(sameColor(f.at(60, 60), kBlack));
}

TEST_F(DrawingTest, SpriteSheetFramesDrawTheirRectanglesAtTheSheetScale) {
    std::string sheetFolder = _folder + "resources-2x/";
    sdltest::writePicture(sheetFolder + "Sheet.png", 40, 20, [](int x, int y) {
        if (y >= 2 && y < 12 && x >= 2 && x < 12)
            return kRed;
        if (y >= 2 && y < 12 && x >= 16 && x < 26)
            return kBlue;
        return Color4B(0, 0, 0, 0);
    });
    sdltest::writeText(sheetFolder + "Sheet.plist", R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>texture</key><string>Sheet.png</string>
<key>scale</key><real>2</real>
<key>size</key><array><integer>40</integer><integer>20</integer></array>
<key>frames</key><dict>
  <key>a.png</key><dict><key>rect</key><array><integer>2</integer><integer>2</integer><integer>10</integer><integer>10</integer></array>
    <key>rotated</key><false/><key>offset</key><array><integer>0</integer><integer>0</integer></array>
    <key>sourceSize</key><array><integer>10</integer><integer>10</integer></array></dict>
  <key>b.png</key><dict><key>rect</key><array><integer>16</integer><integer>2</integer><integer>10</integer><integer>10</integer></array></dict>
  <key>outside.png</key><dict><key>rect</key><array><integer>35</integer><integer>15</integer><integer>10</integer><integer>10</integer></array></dict>
  <key>broken.png</key><dict><key>rect</key><string>2,2,10,10</string></dict>
</dict></dict></plist>)");
    SpriteFrameCache* cache = SpriteFrameCache::getInstance();
    testlog::LogCapture log;
    EXPECT_TRUE(cache->addSpriteFramesWithFile(sheetFolder + "Sheet.plist"));
    EXPECT_EQ(cache->frameCount(), 2u);
    EXPECT_EQ(log.count(engine::LogLevel::Warning, {"\"outside.png\""}), 1u) << log.dump();
    EXPECT_EQ(log.count(engine::LogLevel::Warning, {"\"broken.png\""}), 1u) << log.dump();

    Sprite* b = Sprite::createWithSpriteFrameName("b.png");
    EXPECT_EQ(b->getContentSize(), Size(5, 5)) << "10 pixels at 2 pixels per point";
    b->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    b->setPosition(Vec2(10, 10));
    b->setScale(4); // 10..30
    _root->addChild(b);
    Sprite* a = Sprite::createWithSpriteFrameName("a.png");
    a->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    a->setPosition(Vec2(40, 10));
    a->setScale(4);
    _root->addChild(a);
    sdltest::Frame f = sdltest::draw(_root.get(), "sheet");
    EXPECT_TRUE(sameColor(f.at(20, 20), kBlue));
    EXPECT_TRUE(sameColor(f.at(50, 20), kRed));
    EXPECT_TRUE(sameColor(f.at(33, 20), kBlack));
}

TEST_F(DrawingTest, MissingPicturesAndFramesAreReportedOnceAndDrawNothing) {
    testlog::LogCapture log;
    Sprite* first = Sprite::create(_folder + "no-such-picture.png");
    Sprite* second = Sprite::create(_folder + "no-such-picture.png");
    Sprite* frame = Sprite::createWithSpriteFrameName("no-such-frame.png");
    Sprite::createWithSpriteFrameName("no-such-frame.png");
    ASSERT_NE(first, nullptr);
    ASSERT_NE(second, nullptr);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(first->getContentSize(), Size::ZERO);
    EXPECT_EQ(log.count(engine::LogLevel::Warning, {"no-such-picture.png"}), 1u) << log.dump();
    EXPECT_EQ(log.count(engine::LogLevel::Warning, {"no-such-frame.png"}), 1u) << log.dump();
    EXPECT_EQ(log.lines().size(), 2u) << log.dump();
    _root->addChild(first);
    _root->addChild(frame);
    sdltest::Frame f = sdltest::draw(_root.get());
    EXPECT_TRUE(sameColor(f.at(0, 0), kBlack));
}

TEST_F(DrawingTest, RenderTextureSavesItsPictureWithAlphaAfterTheFrame) {
    SDLRenderer& r = sdltest::renderer();
    Director* director = Director::getInstance();
    director->setRenderer(&r);
    FileUtils::getInstance()->setWritablePath(_folder + "data");

    RefPtr<RenderTexture> rt(RenderTexture::create(20, 10));
    ASSERT_TRUE(rt);
    RefPtr<Node> picture(Node::create());
    // The white quarter of the picture, tinted red, fills the left square.
    Sprite* red =
        Sprite::createWithTexture(TextureCache::getInstance()->addImage(_quadrants), Rect(10, 10, 10, 10));
    red->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    red->setColor(Color3B(255, 0, 0));
    picture->addChild(red);
    LayerColor* half = LayerColor::create(Color4B(0, 0, 255, 128), 5, 5);
    half->setPosition(Vec2(12, 0));
    picture->addChild(half);
    rt->begin();
    rt->drawNode(picture.get());
    rt->end();
    bool called = false, written = false;
    std::string fullPath;
    EXPECT_TRUE(rt->saveToFile("thumb.png", [&](RenderTexture*, const std::string& path, bool ok) {
        called = true;
        written = ok;
        fullPath = path;
    }));
    EXPECT_FALSE(rt->saveToFile("../outside.png"));
    EXPECT_FALSE(called) << "the file is written after the frame";
    director->step(1.0f / 60);
    director->step(1.0f / 60);
    ASSERT_TRUE(called);
    EXPECT_TRUE(written);
    EXPECT_EQ(fullPath, FileUtils::getInstance()->getWritablePath() + "thumb.png");
    int w = 0, h = 0;
    std::vector<unsigned char> rgba;
    ASSERT_TRUE(readImage(fullPath, w, h, rgba));
    ASSERT_EQ(w, 20);
    ASSERT_EQ(h, 10);
    auto px = [&](int x, int y) {
        const unsigned char* p = rgba.data() + (static_cast<std::size_t>(y) * w + x) * 4;
        return Color4B(p[0], p[1], p[2], p[3]);
    };
    EXPECT_TRUE(sameColor(px(5, 5), kRed));
    EXPECT_TRUE(sameColor(px(14, 8), Color4B(0, 0, 255, 128), 2))
        << "bottom rows hold the half-transparent square";
    EXPECT_EQ(px(14, 2).a, 0) << "above the square nothing was drawn";
    EXPECT_EQ(px(18, 8).a, 0);

    // Shown as a node, the render texture draws what was drawn into it, the right way up.
    rt->setPosition(Vec2(100, 50));
    _root->addChild(rt.get());
    sdltest::Frame f = sdltest::draw(_root.get(), "render-texture");
    EXPECT_TRUE(sameColor(f.at(105, 55), kRed));
    // Half-covered pixels of a target hold colours already weighted by their coverage.
    EXPECT_TRUE(sameColor(f.at(114, 52), Color4B(0, 0, 64, 255), 3));
    EXPECT_TRUE(sameColor(f.at(114, 58), kBlack));
}

TEST_F(DrawingTest, ScreenshotsAreWrittenAfterTheFrameAndFailuresReported) {
    SDLRenderer& r = sdltest::renderer();
    _root->addChild(LayerColor::create(kGreen, 40, 30));
    std::string shot = _folder + "shot.png";
    bool ok = false;
    r.requestScreenshot(shot, [&ok](bool written) { ok = written; });
    EXPECT_TRUE(r.hasPendingScreenshots());
    sdltest::draw(_root.get());
    EXPECT_TRUE(ok);
    EXPECT_FALSE(r.hasPendingScreenshots());
    int w = 0, h = 0;
    std::vector<unsigned char> rgba;
    ASSERT_TRUE(readImage(shot, w, h, rgba));
    EXPECT_EQ(w, 160);
    EXPECT_EQ(h, 120);
    const unsigned char* bottomLeft = rgba.data() + (static_cast<std::size_t>(h - 1) * w) * 4;
    EXPECT_TRUE(sameColor(Color4B(bottomLeft[0], bottomLeft[1], bottomLeft[2], bottomLeft[3]), kGreen));
    EXPECT_FALSE(std::filesystem::exists(shot + ".tmp"));

    bool failed = true;
    r.requestScreenshot(_folder + "no-such-folder/shot.png", [&failed](bool written) { failed = !written; });
    testlog::LogCapture log;
    sdltest::draw(_root.get());
    EXPECT_TRUE(failed);
    EXPECT_EQ(log.count(engine::LogLevel::Warning, {_folder + "no-such-folder/shot.png"}), 1u) << log.dump();
    EXPECT_FALSE(std::filesystem::exists(_folder + "no-such-folder"));
}

} // namespace
