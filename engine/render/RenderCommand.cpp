// Factories for render commands.
#include "engine/render/RenderCommand.h"

namespace engine {

RenderCommand RenderCommand::quad(Texture* texture, const Rect& sourceRect,
                                  const std::array<Vec2, 4>& corners, const Color4B& color) {
    RenderCommand c;
    c.type = Type::QUAD;
    c.texture = texture;
    c.sourceRect = sourceRect;
    c.corners = corners;
    c.color = color;
    return c;
}

RenderCommand RenderCommand::filledRect(const std::array<Vec2, 4>& corners, const Color4B& color) {
    RenderCommand c;
    c.type = Type::FILLED_RECT;
    c.corners = corners;
    c.color = color;
    return c;
}

RenderCommand RenderCommand::gradientRect(const std::array<Vec2, 4>& corners,
                                          const std::array<Color4B, 4>& colors) {
    RenderCommand c;
    c.type = Type::GRADIENT_RECT;
    c.corners = corners;
    c.colors = colors;
    return c;
}

RenderCommand RenderCommand::textBox(const std::string& text, const std::string& fontName, float fontSize,
                                     const std::array<Vec2, 4>& corners, const Color4B& color,
                                     TextAlignment alignment) {
    RenderCommand c;
    c.type = Type::TEXT;
    c.text = text;
    c.fontName = fontName;
    c.fontSize = fontSize;
    c.corners = corners;
    c.color = color;
    c.alignment = alignment;
    return c;
}

std::array<Vec2, 4> RenderCommand::transformedCorners(const AffineTransform& transform, const Rect& r) {
    return {transform.apply({r.getMinX(), r.getMinY()}), transform.apply({r.getMaxX(), r.getMinY()}),
            transform.apply({r.getMaxX(), r.getMaxY()}), transform.apply({r.getMinX(), r.getMaxY()})};
}

} // namespace engine
