// ColourSymbols: the setting, the symbol of a value in picker order and the symbol sprite.
#include "GameElements/ColourSymbols.h"

#include "kit/PictureNames.h"
#include "model/ClueContrast.h"

#include "engine/io/UserDefault.h"
#include "engine/scene/Sprite.h"
#include "engine/scene/SpriteFrameCache.h"

#include <iterator>

namespace {

constexpr int kFirstPaintValue = 2;
bool forcedOn = false;

} // namespace

bool ColourSymbols::enabled() {
    return forcedOn || engine::UserDefault::getInstance()->getBoolForKey(kSettingKey, false);
}

void ColourSymbols::forceOn() {
    forcedOn = true;
}

int ColourSymbols::symbolCount() {
    return static_cast<int>(std::size(PictureNames::symbolFrames));
}

int ColourSymbols::symbolIndex(const ColorMap& map, int value) {
    if (value < kFirstPaintValue || map.find(value) == map.end())
        return -1;
    int index = 0;
    for (auto it = map.lower_bound(kFirstPaintValue); it != map.end() && it->first < value; ++it)
        ++index;
    return index;
}

std::string ColourSymbols::frameName(int index) {
    if (index < 0)
        return "";
    return PictureNames::symbolFrames[index % symbolCount()];
}

engine::Sprite* ColourSymbols::createSprite() {
    engine::Sprite* sprite = engine::Sprite::create();
    if (sprite == nullptr)
        return nullptr;
    sprite->setAnchorPoint(engine::Vec2::ANCHOR_MIDDLE);
    sprite->setVisible(false);
    return sprite;
}

void ColourSymbols::show(engine::Sprite* sprite, int index, const engine::Color3B& ground, float side) {
    if (sprite == nullptr)
        return;
    const std::string frame = frameName(index);
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    if (frame.empty() || !enabled() || !cache->hasSpriteFrame(frame)) {
        sprite->setVisible(false);
        return;
    }
    sprite->setSpriteFrame(cache->getSpriteFrameByName(frame));
    sprite->setColor(ClueContrast::digitColor(ground));
    const float width = sprite->getContentSize().width;
    if (width > 0.0f)
        sprite->setScale(side / width);
    sprite->setVisible(true);
}
