// A layer shaded from a start colour to an end colour along a direction.
#pragma once

#include "engine/scene/LayerColor.h"

namespace engine {

// The start colour sits where the direction vector comes from, the end colour where it points to: the
// default (0, -1) runs from the top (start) to the bottom (end). With compressed interpolation (the
// default) a diagonal direction still reaches both colours fully at the corners.
class LayerGradient : public LayerColor {
public:
    static LayerGradient* create();
    static LayerGradient* create(const Color4B& start, const Color4B& end);
    static LayerGradient* create(const Color4B& start, const Color4B& end, const Vec2& direction);
    using LayerColor::initWithColor;
    virtual bool initWithColor(const Color4B& start, const Color4B& end, const Vec2& direction);
    bool init() override;

    void setStartColor(const Color3B& color) { _startColor = color; }
    const Color3B& getStartColor() const { return _startColor; }
    void setEndColor(const Color3B& color) { _endColor = color; }
    const Color3B& getEndColor() const { return _endColor; }
    void setStartOpacity(std::uint8_t opacity) { _startOpacity = opacity; }
    std::uint8_t getStartOpacity() const { return _startOpacity; }
    void setEndOpacity(std::uint8_t opacity) { _endOpacity = opacity; }
    std::uint8_t getEndOpacity() const { return _endOpacity; }
    void setVector(const Vec2& direction) { _direction = direction; }
    const Vec2& getVector() const { return _direction; }
    void setCompressedInterpolation(bool compressed) { _compressedInterpolation = compressed; }
    bool isCompressedInterpolation() const { return _compressedInterpolation; }

    // The colours of the corners bottom-left, bottom-right, top-right, top-left, with the layer's
    // displayed colour and opacity applied.
    std::array<Color4B, 4> cornerColors() const;

    void draw(Renderer& renderer, const AffineTransform& transform, std::uint32_t flags) override;

protected:
    LayerGradient() = default;

private:
    Color3B _startColor = Color3B::BLACK;
    Color3B _endColor = Color3B::BLACK;
    std::uint8_t _startOpacity = 255;
    std::uint8_t _endOpacity = 255;
    Vec2 _direction{0.0f, -1.0f};
    bool _compressedInterpolation = true;
};

} // namespace engine
