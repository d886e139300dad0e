// A node that clips its children to a rectangle through scissor commands around them.
#pragma once

#include "engine/scene/Node.h"

namespace engine {

// The clipping region is in the node's own coordinates; under rotation the clip is the region's
// bounding box on screen. Nested clipping nodes clip to the overlap of their regions.
class ClippingRectangleNode : public Node {
public:
    static ClippingRectangleNode* create();
    static ClippingRectangleNode* create(const Rect& clippingRegion);

    void setClippingRegion(const Rect& region) { _region = region; }
    const Rect& getClippingRegion() const { return _region; }
    void setClippingEnabled(bool enabled) { _enabled = enabled; }
    bool isClippingEnabled() const { return _enabled; }

    void visit(Renderer& renderer, const AffineTransform& parentTransform,
               std::uint32_t parentFlags) override;

protected:
    ClippingRectangleNode() = default;

private:
    Rect _region;
    bool _enabled = true;
};

} // namespace engine
