// Nine-slice drawing: up to nine quads cut from the frame along the cap insets.
#include "engine/scene/Scale9Sprite.h"

#include "engine/render/RenderCommand.h"
#include "engine/render/Renderer.h"

#include <algorithm>

namespace engine {

Scale9Sprite* Scale9Sprite::create() {
    auto* s = new Scale9Sprite();
    return autoreleaseOrDelete(s, s->init());
}

Scale9Sprite* Scale9Sprite::create(const std::string& fileName) {
    return create(fileName, Rect::ZERO);
}

Scale9Sprite* Scale9Sprite::withInsets(Scale9Sprite* sprite, bool initialised, const Rect& capInsets) {
    if (initialised && !capInsets.equals(Rect::ZERO))
        sprite->setCapInsets(capInsets);
    return autoreleaseOrDelete(sprite, initialised);
}

Scale9Sprite* Scale9Sprite::create(const std::string& fileName, const Rect& capInsets) {
    auto* s = new Scale9Sprite();
    return withInsets(s, s->initWithFile(fileName), capInsets);
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    auto* s = new Scale9Sprite();
    return withInsets(s, s->initWithSpriteFrame(frame), capInsets);
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& frameName, const Rect& capInsets) {
    auto* s = new Scale9Sprite();
    return withInsets(s, s->initWithSpriteFrameName(frameName), capInsets);
}

Size Scale9Sprite::getOriginalSize() const {
    return _frame ? _frame->getOriginalSize() : Size::ZERO;
}

void Scale9Sprite::setSpriteFrame(SpriteFrame* frame) {
    Size keep = _contentSize;
    bool keepSize = _sizeSet;
    Sprite::setSpriteFrame(frame);
    Size original = getOriginalSize();
    _left = _right = original.width / 3.0f;
    _top = _bottom = original.height / 3.0f;
    if (keepSize)
        setContentSize(keep);
    _sizeSet = keepSize;
}

void Scale9Sprite::setContentSize(const Size& size) {
    Node::setContentSize(size);
    _sizeSet = true;
}

void Scale9Sprite::clampInsets() {
    Size original = getOriginalSize();
    _left = std::clamp(_left, 0.0f, original.width);
    _right = std::clamp(_right, 0.0f, original.width - _left);
    _top = std::clamp(_top, 0.0f, original.height);
    _bottom = std::clamp(_bottom, 0.0f, original.height - _top);
}

void Scale9Sprite::setCapInsets(const Rect& capInsets) {
    Size original = getOriginalSize();
    _left = capInsets.origin.x;
    _top = capInsets.origin.y;
    _right = original.width - capInsets.origin.x - capInsets.size.width;
    _bottom = original.height - capInsets.origin.y - capInsets.size.height;
    clampInsets();
}

Rect Scale9Sprite::getCapInsets() const {
    Size original = getOriginalSize();
    return Rect(_left, _top, original.width - _left - _right, original.height - _top - _bottom);
}

void Scale9Sprite::setInsetLeft(float inset) {
    _left = inset;
    clampInsets();
}

void Scale9Sprite::setInsetRight(float inset) {
    _right = inset;
    clampInsets();
}

void Scale9Sprite::setInsetTop(float inset) {
    _top = inset;
    clampInsets();
}

void Scale9Sprite::setInsetBottom(float inset) {
    _bottom = inset;
    clampInsets();
}

bool Scale9Sprite::getDrawBounds(Rect& bounds) const {
    if (!_frame || !_scale9Enabled || _frame->isRotated())
        return Sprite::getDrawBounds(bounds);
    bounds = Rect(0.0f, 0.0f, _contentSize.width, _contentSize.height);
    return true;
}

void Scale9Sprite::draw(Renderer& renderer, const AffineTransform& transform, std::uint32_t flags) {
    if (!_frame || _displayedOpacity == 0)
        return;
    if (!_scale9Enabled || _frame->isRotated()) {
        Sprite::draw(renderer, transform, flags);
        return;
    }
    const SpriteFrame& f = *_frame;
    Size original = f.getOriginalSize();
    float w = _contentSize.width, h = _contentSize.height;
    if (original.width <= 0 || original.height <= 0 || w <= 0 || h <= 0)
        return;
    float ppp = f.getPixelsPerPoint();
    Rect px = f.getRectInPixels();

    // Destination cuts (points, y up) and source cuts (texture pixels, y down) along each axis.
    float left = _left, right = _right, bottom = _bottom, top = _top;
    if (left + right > w) {
        float k = w / (left + right);
        left *= k;
        right *= k;
    }
    if (top + bottom > h) {
        float k = h / (top + bottom);
        top *= k;
        bottom *= k;
    }
    const float dx[4] = {0, left, w - right, w};
    const float dy[4] = {0, bottom, h - top, h};
    float sx[4] = {px.getMinX(), px.getMinX() + _left * ppp, px.getMaxX() - _right * ppp, px.getMaxX()};
    // Rows from the bottom of the picture up: texture y grows downwards.
    float sy[4] = {px.getMaxY(), px.getMaxY() - _bottom * ppp, px.getMinY() + _top * ppp, px.getMinY()};
    // A centre cut of no width stretches the one pixel line on the cut.
    if (sx[2] - sx[1] < 1.0f && dx[2] > dx[1]) {
        float mid = std::clamp((sx[1] + sx[2]) * 0.5f, px.getMinX() + 0.5f, px.getMaxX() - 0.5f);
        sx[1] = mid - 0.5f;
        sx[2] = mid + 0.5f;
    }
    if (sy[1] - sy[2] < 1.0f && dy[2] > dy[1]) {
        float mid = std::clamp((sy[1] + sy[2]) * 0.5f, px.getMinY() + 0.5f, px.getMaxY() - 0.5f);
        sy[1] = mid + 0.5f;
        sy[2] = mid - 0.5f;
    }
    Color4B tint = displayedTint();
    for (int row = 0; row < 3; ++row) {
        if (dy[row + 1] - dy[row] <= 0)
            continue;
        for (int col = 0; col < 3; ++col) {
            if (dx[col + 1] - dx[col] <= 0)
                continue;
            Rect dest(dx[col], dy[row], dx[col + 1] - dx[col], dy[row + 1] - dy[row]);
            Rect source(sx[col], sy[row + 1], sx[col + 1] - sx[col], sy[row] - sy[row + 1]);
            if (source.size.width <= 0 || source.size.height <= 0)
                continue;
            renderer.addCommand(RenderCommand::quad(
                f.getTexture(), source, RenderCommand::transformedCorners(transform, dest), tint));
        }
    }
}

} // namespace engine
