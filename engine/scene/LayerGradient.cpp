// The gradient layer and its per-corner colours.
#include "engine/scene/LayerGradient.h"

#include "engine/core/Director.h"
#include "engine/render/Renderer.h"

#include <cmath>

namespace engine {

LayerGradient* LayerGradient::create() {
    auto* layer = new LayerGradient();
    return autoreleaseOrDelete(layer, layer->init());
}

LayerGradient* LayerGradient::create(const Color4B& start, const Color4B& end) {
    return create(start, end, Vec2(0.0f, -1.0f));
}

LayerGradient* LayerGradient::create(const Color4B& start, const Color4B& end, const Vec2& direction) {
    auto* layer = new LayerGradient();
    return autoreleaseOrDelete(layer, layer->initWithColor(start, end, direction));
}

bool LayerGradient::init() {
    return initWithColor(Color4B(0, 0, 0, 255), Color4B(0, 0, 0, 255), Vec2(0.0f, -1.0f));
}

bool LayerGradient::initWithColor(const Color4B& start, const Color4B& end, const Vec2& direction) {
    Size win = Director::getInstance()->getWinSize();
    if (!LayerColor::initWithColor(Color4B(255, 255, 255, 255), win.width, win.height))
        return false;
    _startColor = Color3B(start);
    _endColor = Color3B(end);
    _startOpacity = start.a;
    _endOpacity = end.a;
    _direction = direction;
    return true;
}

std::array<Color4B, 4> LayerGradient::cornerColors() const {
    std::array<Color4B, 4> colors{};
    float length = _direction.length();
    Vec2 u = length > 0.0f ? _direction / length : Vec2(0.0f, -1.0f);
    const float root2 = std::sqrt(2.0f);
    if (_compressedInterpolation)
        u = u * (root2 / (std::fabs(u.x) + std::fabs(u.y)));
    // Corner positions on the square [-1, 1]²: bottom-left, bottom-right, top-right, top-left.
    const Vec2 corners[4] = {{-1.0f, -1.0f}, {1.0f, -1.0f}, {1.0f, 1.0f}, {-1.0f, 1.0f}};
    float layerOpacity = _displayedOpacity / 255.0f;
    auto mix = [](float from, float to, float f) { return from + (to - from) * f; };
    auto channel = [&](float value, float tint) {
        float v = value * tint / 255.0f;
        return static_cast<std::uint8_t>(std::lround(std::fmin(255.0f, std::fmax(0.0f, v))));
    };
    for (int i = 0; i < 4; ++i) {
        // 1 where the direction comes from (start), 0 where it points to (end).
        float f = (root2 - (corners[i].x * u.x + corners[i].y * u.y)) / (2.0f * root2);
        f = std::fmin(1.0f, std::fmax(0.0f, f));
        colors[i] = Color4B(channel(mix(_endColor.r, _startColor.r, f), _displayedColor.r),
                            channel(mix(_endColor.g, _startColor.g, f), _displayedColor.g),
                            channel(mix(_endColor.b, _startColor.b, f), _displayedColor.b),
                            channel(mix(_endOpacity, _startOpacity, f) * layerOpacity, 255.0f));
    }
    return colors;
}

void LayerGradient::draw(Renderer& renderer, const AffineTransform& transform, std::uint32_t) {
    if (_displayedOpacity == 0 || _contentSize.width <= 0.0f || _contentSize.height <= 0.0f)
        return;
    renderer.addCommand(
        RenderCommand::gradientRect(RenderCommand::transformedCorners(
                                        transform, Rect(0.0f, 0.0f, _contentSize.width, _contentSize.height)),
                                    cornerColors()));
}

} // namespace engine
