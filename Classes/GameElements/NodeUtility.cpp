// NodeUtility: a render target of the node's size, the node drawn into it, and the saved PNG.
#include "GameElements/NodeUtility.h"

#include "engine/base/Log.h"
#include "engine/scene/Node.h"
#include "engine/scene/RenderTexture.h"

bool NodeUtility::renderNodeToFile(engine::Node* node, const std::string& fileName) {
    if (node == nullptr || fileName.empty())
        return false;
    node->setAnchorPoint(engine::Vec2::ZERO);
    const engine::Size& size = node->getContentSize();
    int width = static_cast<int>(size.width);
    int height = static_cast<int>(size.height);
    if (width <= 0 || height <= 0) {
        engine::log("\nnot rendering \"%s\": the picture is %d x %d points", fileName.c_str(), width, height);
        return false;
    }
    engine::RenderTexture* target = engine::RenderTexture::create(width, height);
    if (target == nullptr)
        return false;
    target->beginWithClear(0.0f, 0.0f, 0.0f, 0.0f);
    target->drawNode(node);
    target->end();
    return target->saveToFile(fileName + ".png");
}
