// NodeUtility: drawing a node off screen into a PNG file in the writable folder.
#pragma once

#include <string>

namespace engine {
class Node;
}

class NodeUtility {
public:
    // Anchors `node` at its lower-left corner, draws it into an RGBA picture of its size in whole points
    // and saves it as `fileName` + ".png" in the writable folder after the current frame. False when
    // nothing can be saved (no node, an empty size, a render target that cannot be made, or a name that
    // leaves the writable folder).
    static bool renderNodeToFile(engine::Node* node, const std::string& fileName);
};
