// Start-up: design resolution, frame interval, search paths, resolution folder, sprite sheet, then the
// start screen. The start screen says plainly that the puzzle screens are not part of this version.
#include "TavlinApplication.h"

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/core/Director.h"
#include "engine/event/EventDispatcher.h"
#include "engine/event/EventKeyboard.h"
#include "engine/event/EventListenerKeyboard.h"
#include "engine/io/FileUtils.h"
#include "engine/platform/sdl/SDLPlatform.h"
#include "engine/scene/Label.h"
#include "engine/scene/LayerColor.h"
#include "engine/scene/LayerGradient.h"
#include "engine/scene/Scale9Sprite.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"
#include "shell/BuildSettings.h"

using namespace engine;

namespace {

constexpr float kDesignWidth = 640.0f;
const char* const kFontName = "Bariol_Bold.otf";

// The start screen: the logo in the game's colours, and a line that tells what this build holds.
Scene* makeStartScene() {
    Scene* scene = Scene::create();
    Size size = Director::getInstance()->getWinSize();
    scene->addChild(LayerColor::create(Color4B(236, 244, 238, 255), size.width, size.height));
    LayerGradient* gradient =
        LayerGradient::create(Color4B(184, 222, 196, 255), Color4B(236, 244, 238, 255), Vec2(0.0f, 1.0f));
    gradient->setContentSize(Size(size.width, size.height / 3.0f));
    scene->addChild(gradient);

    Node* logo = Node::create();
    logo->setPosition(Vec2(60.0f, size.height * 0.62f));
    scene->addChild(logo);
    const float logoHeight = 150.0f;
    SpriteFrameCache* frames = SpriteFrameCache::getInstance();
    float titleX = 0.0f;
    if (frames->hasSpriteFrame("leafright.png")) {
        Sprite* leaf = Sprite::createWithSpriteFrameName("leafright.png");
        leaf->setAnchorPoint(Vec2::ANCHOR_TOP_LEFT);
        leaf->setColor(Color3B(92, 170, 112));
        float s = logoHeight * 0.8f / leaf->getContentSize().height;
        leaf->setScale(s);
        leaf->setPosition(Vec2(0.0f, logoHeight));
        logo->addChild(leaf);
        titleX = s * leaf->getContentSize().height + 20.0f;
    }
    Label* title = Label::createWithTTF("TAVLIN", kFontName, 84.0f);
    title->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
    title->setTextColor(Color4B(52, 84, 64, 255));
    title->setPosition(Vec2(titleX, logoHeight * 0.2f));
    logo->addChild(title);
    Label* subtitle = Label::createWithTTF("N O N O G R A M", kFontName, 24.0f);
    subtitle->setAnchorPoint(Vec2::ANCHOR_TOP_LEFT);
    subtitle->setTextColor(Color4B(92, 130, 104, 255));
    subtitle->setPosition(Vec2(titleX, logoHeight));
    logo->addChild(subtitle);
    if (frames->hasSpriteFrame("square.png")) {
        Scale9Sprite* underline = Scale9Sprite::createWithSpriteFrameName("square.png");
        underline->setAnchorPoint(Vec2::ANCHOR_BOTTOM_LEFT);
        underline->setColor(Color3B(92, 170, 112));
        underline->setContentSize(Size(size.width - 120.0f, logoHeight * 0.06f));
        logo->addChild(underline);
    } else {
        LayerColor* underline =
            LayerColor::create(Color4B(92, 170, 112, 255), size.width - 120.0f, logoHeight * 0.06f);
        logo->addChild(underline);
    }

    Label* note =
        Label::createWithTTF("This version holds the engine and the puzzle tools.\nThe puzzle screens "
                             "arrive in a later version.",
                             kFontName, 28.0f, Size(size.width - 120.0f, 0.0f), TextHAlignment::CENTER);
    note->setTextColor(Color4B(52, 84, 64, 255));
    note->setAnchorPoint(Vec2::ANCHOR_MIDDLE_TOP);
    note->setPosition(Vec2(size.width * 0.5f, size.height * 0.5f));
    scene->addChild(note);
    Label* version = Label::createWithTTF(
        std::string("Version ") + BuildSettings::version + "  -  Escape quits", kFontName, 20.0f);
    version->setTextColor(Color4B(92, 130, 104, 255));
    version->setPosition(Vec2(size.width * 0.5f, 40.0f));
    scene->addChild(version);

    auto* keys = EventListenerKeyboard::create();
    keys->onKeyPressed = [](KeyCode code, EventKeyboard*) {
        if (code == KeyCode::ESCAPE || code == KeyCode::BACK)
            Director::getInstance()->end();
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, scene);
    return scene;
}

} // namespace

std::string TavlinApplication::resolutionFolderForFrameHeight(float height) {
    if (height < 481.0f)
        return "resources-1x";
    if (height < 1137.0f)
        return "resources-2x";
    if (height < 2047.0f)
        return "resources-3x";
    return "resources-4x";
}

float TavlinApplication::pixelsPerPointOfFolder(const std::string& folder) {
    if (folder == "resources-1x")
        return 0.5f;
    if (folder == "resources-3x")
        return 1.5f;
    if (folder == "resources-4x")
        return 2.0f;
    return 1.0f;
}

void TavlinApplication::initSurfaceAttributes() {
    if (SDLPlatform* platform = SDLPlatform::getInstance())
        platform->setSurfaceAttributes(SurfaceAttributes{8, 8, 8, 8, 24, 8});
}

bool TavlinApplication::applicationDidFinishLaunching() {
    Director* director = Director::getInstance();
    // The platform has opened the "Tavlin" window of 640 x 960 points already.
    director->setDesignResolutionWidth(kDesignWidth);
    director->setAnimationInterval(1.0 / 60.0);
    FileUtils* files = FileUtils::getInstance();
    files->addSearchPath("res");
    files->addSearchPath("res/Sounds");
    files->addSearchPath("res/Licenses");
    std::string folder = resolutionFolderForFrameHeight(director->getFrameSize().height);
    // This build carries no advertising or analytics plug-in, so there is nothing to initialise.
    files->setSearchResolutionsOrder({folder});
    director->setContentScaleFactor(pixelsPerPointOfFolder(folder));
    std::string sheet = files->fullPathForFilename("SpriteSheet.plist");
    SpriteFrameCache::getInstance()->addSpriteFramesWithFile(sheet.empty() ? "SpriteSheet.plist" : sheet);
    Label::setDefaultFontName(kFontName);
    director->runWithScene(makeStartScene());
    return true;
}

void TavlinApplication::applicationDidEnterBackground() {
    Director* director = Director::getInstance();
    director->stopAnimation();
    director->getAudioEngine()->pauseBackgroundMusic();
    director->getEventDispatcher()->dispatchCustomEvent("NotificationDidEnterBackground");
}

void TavlinApplication::applicationWillEnterForeground() {
    Director* director = Director::getInstance();
    director->startAnimation();
    director->getAudioEngine()->resumeBackgroundMusic();
    director->getEventDispatcher()->dispatchCustomEvent("NotificationDidEnterForeground");
}
