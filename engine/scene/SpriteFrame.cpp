// Sprite frames.
#include "engine/scene/SpriteFrame.h"

#include "engine/render/Texture.h"
#include "engine/scene/TextureCache.h"

namespace engine {

SpriteFrame* SpriteFrame::createWithTexture(Texture* texture, const Rect& rectInPixels, bool rotated,
                                            const Vec2& offsetInPixels, const Size& originalSizeInPixels,
                                            float pixelsPerPoint) {
    auto* frame = new SpriteFrame();
    frame->_texture = RefPtr<Texture>(texture);
    frame->_rectInPixels = rectInPixels;
    frame->_rotated = rotated;
    frame->_offsetInPixels = offsetInPixels;
    frame->_originalSizeInPixels = (originalSizeInPixels.width > 0 && originalSizeInPixels.height > 0)
                                       ? originalSizeInPixels
                                       : rectInPixels.size;
    frame->_pixelsPerPoint = pixelsPerPoint > 0 ? pixelsPerPoint : 1.0f;
    return autoreleaseOrDelete(frame, texture != nullptr);
}

SpriteFrame* SpriteFrame::create(const std::string& fileName) {
    std::string fullPath;
    Texture* texture = TextureCache::getInstance()->addImage(fileName, &fullPath);
    if (!texture)
        return nullptr;
    return createWithTexture(texture, Rect(Vec2::ZERO, texture->getContentSizeInPixels()), false, Vec2::ZERO,
                             Size::ZERO, TextureCache::pixelsPerPointForPath(fullPath));
}

Rect SpriteFrame::getRect() const {
    return Rect(_rectInPixels.origin / _pixelsPerPoint, _rectInPixels.size / _pixelsPerPoint);
}

} // namespace engine
