// Sprite makers with a sane empty result for missing pictures.
#include "kit/SpriteUtility.h"

#include "engine/base/Log.h"
#include "engine/scene/SpriteFrameCache.h"

namespace SpriteUtility {

engine::Sprite* spriteWithFrame(const std::string& frameName) {
    if (engine::SpriteFrameCache::getInstance()->hasSpriteFrame(frameName)) {
        if (engine::Sprite* sprite = engine::Sprite::createWithSpriteFrameName(frameName))
            return sprite;
    }
    engine::log("\nmissing sprite frame \"%s\"; showing nothing", frameName.c_str());
    return engine::Sprite::create();
}

engine::Scale9Sprite* scale9WithFrame(const std::string& frameName) {
    if (engine::SpriteFrameCache::getInstance()->hasSpriteFrame(frameName)) {
        if (engine::Scale9Sprite* sprite = engine::Scale9Sprite::createWithSpriteFrameName(frameName))
            return sprite;
    }
    engine::log("\nmissing sprite frame \"%s\"; showing nothing", frameName.c_str());
    return engine::Scale9Sprite::create();
}

engine::Sprite* spriteWithFile(const std::string& fileName) {
    engine::Sprite* sprite = engine::Sprite::create();
    setSpriteFile(sprite, fileName);
    return sprite;
}

void setSpriteFile(engine::Sprite* sprite, const std::string& fileName) {
    if (fileName.empty())
        sprite->setSpriteFrame(static_cast<engine::SpriteFrame*>(nullptr));
    else
        sprite->setTexture(fileName);
}

void stretchFromCentre(engine::Scale9Sprite* sprite) {
    engine::Size own = sprite->getOriginalSize();
    sprite->setInsetLeft(own.width * 0.5f);
    sprite->setInsetRight(own.width * 0.5f);
    sprite->setInsetTop(own.height * 0.5f);
    sprite->setInsetBottom(own.height * 0.5f);
}

} // namespace SpriteUtility
