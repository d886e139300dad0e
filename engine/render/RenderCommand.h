// The draw commands the scene graph produces each frame for a Renderer back end.
#pragma once

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"

#include <array>
#include <string>

namespace engine {

class Texture;

// One drawing step. Coordinates are design points with y growing upwards (inside a render target: the
// target's own points, (0, 0) at its bottom-left corner). Corner arrays are ordered bottom-left,
// bottom-right, top-right, top-left of the drawn rectangle before its transform, so a rotated or
// mirrored node simply yields a different quadrilateral.
struct RenderCommand {
    enum class Type {
        // `texture`, `sourceRect` (texture pixels, top-left origin), `corners`, `color` (tint with opacity).
        // Corner 0 shows the source rectangle's bottom-left pixel (x, y + h), corner 2 its top-right (x + w,
        // y).
        QUAD,
        // `corners` filled with `color`.
        FILLED_RECT,
        // `corners`, each with its own colour in `colors`; the back end interpolates between them.
        GRADIENT_RECT,
        // `text` in `fontName` at `fontSize` points, laid into the box `corners`, `color`, `alignment`.
        TEXT,
        // Clips what follows to `rect` (design points, axis-aligned), intersected with the enclosing clip.
        SCISSOR_PUSH,
        // Ends the innermost SCISSOR_PUSH.
        SCISSOR_POP,
        // Draws what follows into `texture` (a render target); clears it to `color` when `clear` is set.
        // `pixelsPerPoint` maps the target's points to its pixels.
        RENDER_TARGET_BEGIN,
        // Ends the innermost RENDER_TARGET_BEGIN; drawing goes back to the screen (or the outer target).
        RENDER_TARGET_END,
    };

    enum class TextAlignment { LEFT, CENTER, RIGHT };

    Type type = Type::FILLED_RECT;
    Texture* texture = nullptr;
    Rect sourceRect;
    std::array<Vec2, 4> corners{};
    Color4B color = Color4B::WHITE;
    std::array<Color4B, 4> colors{};
    Rect rect;
    std::string text;
    std::string fontName;
    float fontSize = 0.0f;
    TextAlignment alignment = TextAlignment::LEFT;
    bool clear = false;
    float pixelsPerPoint = 1.0f;
    // Stamped by the Renderer from the node being drawn; the frame's list is ordered by it.
    float globalZOrder = 0.0f;

    static RenderCommand quad(Texture* texture, const Rect& sourceRect, const std::array<Vec2, 4>& corners,
                              const Color4B& color);
    static RenderCommand filledRect(const std::array<Vec2, 4>& corners, const Color4B& color);
    static RenderCommand gradientRect(const std::array<Vec2, 4>& corners,
                                      const std::array<Color4B, 4>& colors);
    static RenderCommand textBox(const std::string& text, const std::string& fontName, float fontSize,
                                 const std::array<Vec2, 4>& corners, const Color4B& color,
                                 TextAlignment alignment);
    // The four corners of the local rectangle `r` after `transform`, in the order above.
    static std::array<Vec2, 4> transformedCorners(const AffineTransform& transform, const Rect& r);
};

} // namespace engine
