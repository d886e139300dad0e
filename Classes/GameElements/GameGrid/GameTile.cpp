// GameTile: picture, scale-based sizing, crossing, selection and the pulsing mark.
#include "GameElements/GameGrid/GameTile.h"

#include "GameElements/ColourSymbols.h"

#include "model/ClueContrast.h"

#include "engine/action/ActionComposite.h"
#include "engine/action/ActionInterval.h"
#include "engine/base/Log.h"
#include "engine/scene/SpriteFrameCache.h"

GameTile* GameTile::create() {
    auto* tile = new GameTile();
    return engine::autoreleaseOrDelete(tile, tile->init());
}

bool GameTile::init() {
    if (!engine::Sprite::init())
        return false;
    _overlay = engine::Sprite::create();
    if (_overlay == nullptr)
        return false;
    showPicture(kPicture);
    _overlay->setSpriteFrame(getSpriteFrame());
    _overlay->setColor(engine::Color3B::BLACK);
    _overlay->setAnchorPoint(engine::Vec2::ZERO);
    _overlay->setOpacity(kOverlayOpacity);
    _overlay->setVisible(false);
    _symbol = ColourSymbols::createSprite();
    if (_symbol == nullptr)
        return false;
    // Added before the overlay, so a selected or marked tile darkens its symbol too.
    addChild(_symbol);
    addChild(_overlay);
    setAnchorPoint(engine::Vec2::ZERO);
    setColor(engine::Color3B::WHITE);
    // The overlay, the symbol and the mistake badge all lie on the tile.
    setSubtreeInsideContent(true);
    return true;
}

void GameTile::showPicture(const char* frameName) {
    engine::SpriteFrameCache* cache = engine::SpriteFrameCache::getInstance();
    if (cache->hasSpriteFrame(frameName))
        setSpriteFrame(cache->getSpriteFrameByName(frameName));
    else
        engine::log("\nGameTile: missing sprite frame \"%s\"", frameName);
}

void GameTile::setContentSize(const engine::Size& size) {
    if (_contentSize.width == 0.0f && _contentSize.height == 0.0f)
        engine::Sprite::setContentSize(size);
    if (_contentSize.width <= 0.0f)
        return;
    float scale = size.width / _contentSize.width;
    setScale(scale);
    if (_overlay != nullptr && scale != 0.0f)
        _overlay->setContentSize(engine::Size(size.width / scale, size.height / scale));
}

void GameTile::crossTile(bool crossed) {
    float scaleX = getScaleX();
    float scaleY = getScaleY();
    showPicture(crossed ? kCrossedPicture : kPicture);
    setScale(scaleX, scaleY);
    _crossed = crossed;
}

void GameTile::setSelected(bool selected) {
    _selected = selected;
    _overlay->setVisible(_marked || _selected);
}

void GameTile::markTile(bool marked) {
    _marked = marked;
    _overlay->stopAllActions();
    _overlay->setOpacity(kOverlayOpacity);
    _overlay->setVisible(marked);
    if (marked) {
        _overlay->runAction(engine::RepeatForever::create(engine::Sequence::create(
            engine::FadeOut::create(1.0f), engine::FadeTo::create(1.0f, kOverlayOpacity), nullptr)));
    }
}

void GameTile::setSymbol(int index) {
    _symbolIndex = _crossed ? -1 : index;
    const engine::Size& size = getContentSize();
    _symbol->setPosition(size.width * 0.5f, size.height * 0.5f);
    ColourSymbols::show(_symbol, _symbolIndex, getColor(), size.width * kSymbolShare);
}

void GameTile::setColor(const engine::Color3B& color) {
    engine::Sprite::setColor(color);
    if (_symbol != nullptr && _symbolIndex >= 0)
        _symbol->setColor(ClueContrast::digitColor(color));
}

void GameTile::setMistake(bool mistake) {
    if (!mistake && _mistake == nullptr)
        return;
    if (_mistake == nullptr) {
        // The badge lives in the picture's own space, so the tile's scale sizes it with the tile.
        const engine::Size size = getContentSize();
        _mistake = engine::Sprite::create();
        auto* dot = engine::Sprite::create();
        if (_mistake == nullptr || dot == nullptr)
            return;
        _mistake->setSpriteFrame(getOverlay()->getSpriteFrame());
        _mistake->setColor(engine::Color3B::WHITE);
        _mistake->setScale(kMistakeBadgeScale);
        _mistake->setPosition(size.width * 0.78f, size.height * 0.78f);
        dot->setSpriteFrame(_mistake->getSpriteFrame());
        dot->setColor(kMistakeColor);
        dot->setScale(0.7f);
        const engine::Size badge = _mistake->getContentSize();
        dot->setPosition(badge.width * 0.5f, badge.height * 0.5f);
        _mistake->addChild(dot);
        addChild(_mistake, 1);
    }
    _mistake->setVisible(mistake);
}
