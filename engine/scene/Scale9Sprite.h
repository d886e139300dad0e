// A nine-slice sprite: corners keep their size, edges and centre stretch to the content size.
#pragma once

#include "engine/scene/Sprite.h"

namespace engine {

// The cap insets are the centre rectangle of the picture, in points with a top-left origin (x is the
// left inset, y the top inset). With no insets set, the picture is cut in thirds. A centre of zero width
// or height stretches the single pixel line on the cut. When the content is smaller than the two insets
// together, the corners shrink in proportion. With nine-slicing disabled the whole picture stretches.
class Scale9Sprite : public Sprite {
public:
    static Scale9Sprite* create();
    static Scale9Sprite* create(const std::string& fileName);
    static Scale9Sprite* create(const std::string& fileName, const Rect& capInsets);
    static Scale9Sprite* createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets = Rect::ZERO);
    static Scale9Sprite* createWithSpriteFrameName(const std::string& frameName,
                                                   const Rect& capInsets = Rect::ZERO);

    void setCapInsets(const Rect& capInsets);
    Rect getCapInsets() const;
    void setInsetLeft(float inset);
    void setInsetRight(float inset);
    void setInsetTop(float inset);
    void setInsetBottom(float inset);
    float getInsetLeft() const { return _left; }
    float getInsetRight() const { return _right; }
    float getInsetTop() const { return _top; }
    float getInsetBottom() const { return _bottom; }

    // The size it is stretched to (its content size).
    void setPreferredSize(const Size& size) { setContentSize(size); }
    Size getPreferredSize() const { return _contentSize; }
    // The picture's own size in points.
    Size getOriginalSize() const;

    void setScale9Enabled(bool enabled) { _scale9Enabled = enabled; }
    bool isScale9Enabled() const { return _scale9Enabled; }

    // A new picture keeps the stretched size once one was set and resets the insets to thirds.
    void setSpriteFrame(SpriteFrame* frame) override;
    using Sprite::setSpriteFrame;
    void setContentSize(const Size& size) override;
    void draw(Renderer& renderer, const AffineTransform& transform, std::uint32_t flags) override;
    bool getDrawBounds(Rect& bounds) const override;

protected:
    Scale9Sprite() = default;

private:
    // Applies the insets to an initialised sprite and autoreleases it, or deletes one that failed.
    static Scale9Sprite* withInsets(Scale9Sprite* sprite, bool initialised, const Rect& capInsets);
    void clampInsets();

    float _left = 0, _right = 0, _top = 0, _bottom = 0;
    bool _sizeSet = false;
    bool _scale9Enabled = true;
};

} // namespace engine
