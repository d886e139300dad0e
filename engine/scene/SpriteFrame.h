// A rectangle of a texture to draw as a sprite, with its untrimmed size and its pixels-per-point.
#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"

#include <string>

namespace engine {

class Texture;

class SpriteFrame : public Ref {
public:
    // `rectInPixels` has a top-left origin. `rotated`: the picture lies in the texture turned a quarter
    // clockwise, so the rectangle's width and height are the picture's as shown. `offsetInPixels` moves
    // the trimmed rectangle from the centre of the untrimmed picture (y up); `originalSizeInPixels` is
    // the untrimmed size (the rectangle's size when zero). `pixelsPerPoint` is the folder's scale.
    static SpriteFrame* createWithTexture(Texture* texture, const Rect& rectInPixels, bool rotated = false,
                                          const Vec2& offsetInPixels = Vec2::ZERO,
                                          const Size& originalSizeInPixels = Size::ZERO,
                                          float pixelsPerPoint = 1.0f);
    // The whole picture file (through the texture cache); nullptr when it cannot be loaded.
    static SpriteFrame* create(const std::string& fileName);

    Texture* getTexture() const { return _texture.get(); }
    const Rect& getRectInPixels() const { return _rectInPixels; }
    bool isRotated() const { return _rotated; }
    const Vec2& getOffsetInPixels() const { return _offsetInPixels; }
    const Size& getOriginalSizeInPixels() const { return _originalSizeInPixels; }
    float getPixelsPerPoint() const { return _pixelsPerPoint; }
    // In points.
    Rect getRect() const;
    Size getOriginalSize() const { return _originalSizeInPixels / _pixelsPerPoint; }
    Vec2 getOffset() const { return _offsetInPixels / _pixelsPerPoint; }

private:
    SpriteFrame() = default;
    RefPtr<Texture> _texture;
    Rect _rectInPixels;
    bool _rotated = false;
    Vec2 _offsetInPixels;
    Size _originalSizeInPixels;
    float _pixelsPerPoint = 1.0f;
};

} // namespace engine
