// The root of a screen's scene graph.
#pragma once

#include "engine/scene/Node.h"

namespace engine {

// Covers the visible area: its content size is the Director's window size, its position its bottom-left.
class Scene : public Node {
public:
    static Scene* create();
    bool init() override;

protected:
    Scene() = default;
};

} // namespace engine
