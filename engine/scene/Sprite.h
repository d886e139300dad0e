// A textured rectangle: a picture file, a texture, or a sprite frame from a sheet.
#pragma once

#include "engine/scene/Node.h"
#include "engine/scene/SpriteFrame.h"

#include <string>

namespace engine {

class Texture;

// Content size is the picture's size in points (the frame's untrimmed size). The default anchor is the
// centre. The displayed colour tints the picture and the displayed opacity fades it. A sprite whose
// picture cannot be found is still made: it reports the name once and draws nothing.
class Sprite : public Node {
public:
    static Sprite* create();
    static Sprite* create(const std::string& fileName);
    static Sprite* createWithTexture(Texture* texture);
    // `rect` in points of the texture (top-left origin).
    static Sprite* createWithTexture(Texture* texture, const Rect& rect);
    static Sprite* createWithSpriteFrame(SpriteFrame* frame);
    static Sprite* createWithSpriteFrameName(const std::string& frameName);

    bool init() override;
    virtual bool initWithFile(const std::string& fileName);
    virtual bool initWithTexture(Texture* texture);
    virtual bool initWithTexture(Texture* texture, const Rect& rect);
    virtual bool initWithSpriteFrame(SpriteFrame* frame);
    virtual bool initWithSpriteFrameName(const std::string& frameName);

    // Replaces the picture; the content size follows the new picture.
    virtual void setTexture(const std::string& fileName);
    virtual void setTexture(Texture* texture);
    Texture* getTexture() const;
    // The part of the texture shown, in points (top-left origin); the content size becomes its size.
    virtual void setTextureRect(const Rect& rect);
    Rect getTextureRect() const;
    virtual void setSpriteFrame(SpriteFrame* frame);
    virtual void setSpriteFrame(const std::string& frameName);
    SpriteFrame* getSpriteFrame() const { return _frame.get(); }

    void setFlippedX(bool flipped) { _flippedX = flipped; }
    void setFlippedY(bool flipped) { _flippedY = flipped; }
    bool isFlippedX() const { return _flippedX; }
    bool isFlippedY() const { return _flippedY; }

    void draw(Renderer& renderer, const AffineTransform& transform, std::uint32_t flags) override;
    // The trimmed picture's place within the content rectangle.
    bool getDrawBounds(Rect& bounds) const override;

protected:
    Sprite() = default;
    // The tint of the current displayed colour and opacity.
    Color4B displayedTint() const;

    RefPtr<SpriteFrame> _frame;
    bool _flippedX = false;
    bool _flippedY = false;
};

} // namespace engine
