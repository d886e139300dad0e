// The colour layer and its filled-rectangle command.
#include "engine/scene/LayerColor.h"

#include "engine/core/Director.h"
#include "engine/render/Renderer.h"

namespace engine {

LayerColor* LayerColor::create() {
    auto* layer = new LayerColor();
    return autoreleaseOrDelete(layer, layer->init());
}

LayerColor* LayerColor::create(const Color4B& color) {
    Size win = Director::getInstance()->getWinSize();
    return create(color, win.width, win.height);
}

LayerColor* LayerColor::create(const Color4B& color, float width, float height) {
    auto* layer = new LayerColor();
    return autoreleaseOrDelete(layer, layer->initWithColor(color, width, height));
}

bool LayerColor::init() {
    Size win = Director::getInstance()->getWinSize();
    return initWithColor(Color4B(0, 0, 0, 0), win.width, win.height);
}

bool LayerColor::initWithColor(const Color4B& color, float width, float height) {
    if (!Layer::init())
        return false;
    setContentSize(Size(width, height));
    setColor(Color3B(color));
    setOpacity(color.a);
    return true;
}

void LayerColor::changeWidth(float width) {
    setContentSize(Size(width, _contentSize.height));
}

void LayerColor::changeHeight(float height) {
    setContentSize(Size(_contentSize.width, height));
}

void LayerColor::changeWidthAndHeight(float width, float height) {
    setContentSize(Size(width, height));
}

bool LayerColor::getDrawBounds(Rect& bounds) const {
    bounds = Rect(0.0f, 0.0f, _contentSize.width, _contentSize.height);
    return true;
}

void LayerColor::draw(Renderer& renderer, const AffineTransform& transform, std::uint32_t) {
    if (_displayedOpacity == 0 || _contentSize.width <= 0.0f || _contentSize.height <= 0.0f)
        return;
    renderer.addCommand(
        RenderCommand::filledRect(RenderCommand::transformedCorners(
                                      transform, Rect(0.0f, 0.0f, _contentSize.width, _contentSize.height)),
                                  Color4B(_displayedColor, _displayedOpacity)));
}

} // namespace engine
