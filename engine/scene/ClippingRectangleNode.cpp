// Scissor push and pop around a node's children.
#include "engine/scene/ClippingRectangleNode.h"

#include "engine/render/Renderer.h"

namespace engine {

ClippingRectangleNode* ClippingRectangleNode::create() {
    auto* n = new ClippingRectangleNode();
    return autoreleaseOrDelete(n, n->init());
}

ClippingRectangleNode* ClippingRectangleNode::create(const Rect& clippingRegion) {
    auto* n = new ClippingRectangleNode();
    n->_region = clippingRegion;
    return autoreleaseOrDelete(n, n->init());
}

void ClippingRectangleNode::visit(Renderer& renderer, const AffineTransform& parentTransform,
                                  std::uint32_t parentFlags) {
    if (!_visible)
        return;
    if (!_enabled) {
        Node::visit(renderer, parentTransform, parentFlags);
        return;
    }
    AffineTransform world = parentTransform.concat(getNodeToParentTransform());
    renderer.pushScissor(world.applyToRect(_region));
    Node::visit(renderer, parentTransform, parentFlags);
    renderer.popScissor();
}

} // namespace engine
