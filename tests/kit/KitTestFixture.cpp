// The kit tests' fixture: resources, settings folder, font back end, touches and the leak check.
#include "KitTestFixture.h"

#include "engine/event/EventDispatcher.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "engine/scene/BMFontConfiguration.h"
#include "engine/scene/Label.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"
#include "services/SoundManager.h"

#include <unistd.h>

void KitTest::SetUp() {
    director()->reset();
    _folder = std::filesystem::temp_directory_path() /
              ("tavlin-kit-" + std::to_string(::getpid()) + "-" +
               ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::remove_all(_folder);
    std::filesystem::create_directories(_folder);
    ::unsetenv("TAVLIN_DATA_DIR");
    auto* files = engine::FileUtils::getInstance();
    files->setWritablePath(_folder.string());
    engine::UserDefault::getInstance()->reload();
    SoundManager::turnSoundON(true);

    _liveBefore = engine::Ref::liveObjectCount();
    _savedRoot = files->getResourceRoot();
    _savedSearchPaths = files->getSearchPaths();
    _savedResolutions = files->getSearchResolutionsOrder();
    std::string resources = std::string(TAVLIN_BINARY_DIR) + "/Resources/";
    files->setResourceRoot(resources);
    files->setSearchPaths({resources});
    files->setSearchResolutionsOrder({"resources-2x"});
    engine::Label::resetFontLookup();
    engine::FontBackend::setInstance(&_fonts);
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("SpriteSheet.plist");
    // The running scene exists before any view is made: the frame that starts it drains the autorelease
    // pool.
    _scene = engine::Scene::create();
    director()->runWithScene(_scene);
    steps(1);
}

void KitTest::TearDown() {
    _theme.reset();
    director()->reset();
    engine::SpriteFrameCache::getInstance()->removeSpriteFrames();
    engine::TextureCache::getInstance()->removeAllTextures();
    engine::BMFontConfiguration::purgeCache();
    engine::AutoreleasePool::getInstance().drain();
    engine::FontBackend::setInstance(nullptr);
    auto* files = engine::FileUtils::getInstance();
    files->setResourceRoot(_savedRoot);
    files->setSearchPaths(_savedSearchPaths);
    files->setSearchResolutionsOrder(_savedResolutions);
    engine::Label::resetFontLookup();
    EXPECT_EQ(engine::Ref::liveObjectCount(), _liveBefore) << "engine objects leaked";
    std::filesystem::remove_all(_folder);
}

engine::Scene* KitTest::stage() {
    return _scene;
}

ColorTheme* KitTest::theme() {
    if (!_theme)
        _theme = std::make_unique<AccentColorTheme>(Themes::Capri);
    return _theme.get();
}

namespace {
engine::Vec2 toView(float x, float y) {
    return engine::Director::getInstance()->convertToView(engine::Vec2(x, y));
}
} // namespace

void KitTest::touchDown(float x, float y, int id) {
    director()->getEventDispatcher()->handleTouchesBegin({id}, {toView(x, y)});
}

void KitTest::touchMove(float x, float y, int id) {
    director()->getEventDispatcher()->handleTouchesMove({id}, {toView(x, y)});
}

void KitTest::touchUp(float x, float y, int id) {
    director()->getEventDispatcher()->handleTouchesEnd({id}, {toView(x, y)});
}

int KitTest::effectsPlayed(const std::string& name) const {
    int count = 0;
    for (const auto& call : engine::Director::getInstance()->getNullAudioEngine()->getCalls()) {
        if (call.name == "playEffect" && std::filesystem::path(call.path).filename() == name)
            ++count;
    }
    return count;
}

engine::Vec2 KitTest::worldCentre(const engine::Node* node) {
    engine::Rect box = node->getWorldBoundingBox();
    return engine::Vec2(box.getMidX(), box.getMidY());
}
