// View: sub-views, layout on resize and the scissor hooks around the children.
#include "kit/View.h"

#include "engine/core/Director.h"
#include "engine/render/Renderer.h"

#include <algorithm>

View* View::create() {
    auto* view = new View();
    return engine::autoreleaseOrDelete(view, view->init());
}

bool View::init() {
    engine::Size win = engine::Director::getInstance()->getWinSize();
    return initWithColor(engine::Color4B(0, 0, 0, 0), win.width, win.height);
}

void View::addSubview(View* view) {
    if (view == nullptr)
        return;
    addChild(view, 0);
    _subviews.push_back(view);
}

void View::removeSubview(View* view) {
    if (view == nullptr)
        return;
    auto it = std::find(_subviews.begin(), _subviews.end(), view);
    if (it == _subviews.end())
        return;
    removeChild(view, true);
}

void View::removeChild(engine::Node* child, bool cleanup) {
    auto it = std::find(_subviews.begin(), _subviews.end(), child);
    if (it != _subviews.end())
        _subviews.erase(it);
    engine::LayerColor::removeChild(child, cleanup);
}

void View::removeAllChildren() {
    _subviews.clear();
    engine::LayerColor::removeAllChildren();
}

void View::layoutSubviews() {
    // Copy: a layout may add or remove sub-views.
    std::vector<View*> subviews = _subviews;
    for (View* view : subviews)
        view->layoutSubviews();
}

void View::setContentSize(const engine::Size& size) {
    engine::LayerColor::setContentSize(size);
    layoutSubviews();
}

void View::visit(engine::Renderer& renderer, const engine::AffineTransform& parentTransform,
                 std::uint32_t parentFlags) {
    if (!_visible)
        return;
    if (!_clippingEnabled) {
        engine::LayerColor::visit(renderer, parentTransform, parentFlags);
        return;
    }
    float previousZ = renderer.getCurrentGlobalZOrder();
    renderer.setCurrentGlobalZOrder(_globalZOrder);
    onBeforeVisitScissor(renderer);
    engine::LayerColor::visit(renderer, parentTransform, parentFlags);
    renderer.setCurrentGlobalZOrder(_globalZOrder);
    onAfterVisitScissor(renderer);
    renderer.setCurrentGlobalZOrder(previousZ);
}

void View::onBeforeVisitScissor(engine::Renderer& renderer) {
    renderer.pushScissor(engine::Rect(0.0f, 0.0f, _contentSize.width, _contentSize.height));
}

void View::onAfterVisitScissor(engine::Renderer& renderer) {
    renderer.popScissor();
}
