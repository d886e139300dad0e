// A layer filled with one colour.
#pragma once

#include "engine/scene/Layer.h"

namespace engine {

// Fills its content rectangle with the node's displayed colour and opacity; every initialisation
// path passes through initWithColor.
class LayerColor : public Layer {
public:
    // Transparent black, full screen.
    static LayerColor* create();
    // Full screen.
    static LayerColor* create(const Color4B& color);
    static LayerColor* create(const Color4B& color, float width, float height);
    virtual bool initWithColor(const Color4B& color, float width, float height);
    bool init() override;

    void changeWidth(float width);
    void changeHeight(float height);
    void changeWidthAndHeight(float width, float height);

    void draw(Renderer& renderer, const AffineTransform& transform, std::uint32_t flags) override;
    // Reports the whole content rectangle, so a subclass that draws beyond it has to override this
    // as well.
    bool getDrawBounds(Rect& bounds) const override;

protected:
    LayerColor() = default;
};

} // namespace engine
