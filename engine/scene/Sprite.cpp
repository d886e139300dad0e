// Sprites: picture lookup, frames and the textured quad they draw.
#include "engine/scene/Sprite.h"

#include "engine/render/RenderCommand.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture.h"
#include "engine/scene/SpriteFrameCache.h"
#include "engine/scene/TextureCache.h"

#include <utility>

namespace engine {

Sprite* Sprite::create() {
    auto* s = new Sprite();
    return autoreleaseOrDelete(s, s->init());
}

Sprite* Sprite::create(const std::string& fileName) {
    auto* s = new Sprite();
    return autoreleaseOrDelete(s, s->initWithFile(fileName));
}

Sprite* Sprite::createWithTexture(Texture* texture) {
    auto* s = new Sprite();
    return autoreleaseOrDelete(s, s->initWithTexture(texture));
}

Sprite* Sprite::createWithTexture(Texture* texture, const Rect& rect) {
    auto* s = new Sprite();
    return autoreleaseOrDelete(s, s->initWithTexture(texture, rect));
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    auto* s = new Sprite();
    return autoreleaseOrDelete(s, s->initWithSpriteFrame(frame));
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& frameName) {
    auto* s = new Sprite();
    return autoreleaseOrDelete(s, s->initWithSpriteFrameName(frameName));
}

bool Sprite::init() {
    if (!Node::init())
        return false;
    setAnchorPoint(Vec2::ANCHOR_MIDDLE);
    return true;
}

bool Sprite::initWithFile(const std::string& fileName) {
    if (!init())
        return false;
    setTexture(fileName);
    return true;
}

bool Sprite::initWithTexture(Texture* texture) {
    if (!init())
        return false;
    setTexture(texture);
    return true;
}

bool Sprite::initWithTexture(Texture* texture, const Rect& rect) {
    if (!init())
        return false;
    setTexture(texture);
    setTextureRect(rect);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!init())
        return false;
    setSpriteFrame(frame);
    return true;
}

bool Sprite::initWithSpriteFrameName(const std::string& frameName) {
    if (!init())
        return false;
    setSpriteFrame(frameName);
    return true;
}

void Sprite::setTexture(const std::string& fileName) {
    setSpriteFrame(SpriteFrame::create(fileName));
}

void Sprite::setTexture(Texture* texture) {
    setSpriteFrame(
        texture ? SpriteFrame::createWithTexture(texture, Rect(Vec2::ZERO, texture->getContentSizeInPixels()))
                : nullptr);
}

Texture* Sprite::getTexture() const {
    return _frame ? _frame->getTexture() : nullptr;
}

void Sprite::setTextureRect(const Rect& rect) {
    if (!_frame)
        return;
    float ppp = _frame->getPixelsPerPoint();
    Rect pixels(rect.origin * ppp, rect.size * ppp);
    setSpriteFrame(
        SpriteFrame::createWithTexture(_frame->getTexture(), pixels, false, Vec2::ZERO, Size::ZERO, ppp));
}

Rect Sprite::getTextureRect() const {
    return _frame ? _frame->getRect() : Rect::ZERO;
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    _frame = RefPtr<SpriteFrame>(frame);
    setContentSize(frame ? frame->getOriginalSize() : Size::ZERO);
}

void Sprite::setSpriteFrame(const std::string& frameName) {
    setSpriteFrame(SpriteFrameCache::getInstance()->getSpriteFrameByName(frameName));
}

Color4B Sprite::displayedTint() const {
    return Color4B(_displayedColor, _displayedOpacity);
}

bool Sprite::getDrawBounds(Rect& bounds) const {
    if (!_frame)
        return false;
    const SpriteFrame& f = *_frame;
    Size original = f.getOriginalSize();
    if (original.width <= 0 || original.height <= 0)
        return false;
    // The trimmed rectangle inside the untrimmed picture, stretched with the content size.
    Rect trimmed = f.getRect();
    Vec2 offset = f.getOffset();
    float sx = _contentSize.width / original.width;
    float sy = _contentSize.height / original.height;
    bounds = Rect(((original.width - trimmed.size.width) * 0.5f + offset.x) * sx,
                  ((original.height - trimmed.size.height) * 0.5f + offset.y) * sy, trimmed.size.width * sx,
                  trimmed.size.height * sy);
    return true;
}

void Sprite::draw(Renderer& renderer, const AffineTransform& transform, std::uint32_t) {
    Rect local;
    if (_displayedOpacity == 0 || !getDrawBounds(local))
        return;
    const SpriteFrame& f = *_frame;
    std::array<Vec2, 4> corners = RenderCommand::transformedCorners(transform, local);
    if (_flippedX) {
        std::swap(corners[0], corners[1]);
        std::swap(corners[2], corners[3]);
    }
    if (_flippedY) {
        std::swap(corners[0], corners[3]);
        std::swap(corners[1], corners[2]);
    }
    Rect source = f.getRectInPixels();
    if (f.isRotated()) {
        // The picture lies turned a quarter clockwise: its bottom-right corner sits at the region's
        // bottom-left, and the region is as wide as the picture is high.
        source.size = Size(source.size.height, source.size.width);
        corners = {corners[1], corners[2], corners[3], corners[0]};
    }
    renderer.addCommand(RenderCommand::quad(f.getTexture(), source, corners, displayedTint()));
}

} // namespace engine
