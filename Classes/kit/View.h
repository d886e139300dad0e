// View: a rectangle of the screen kit that holds sub-views, lays them out and can clip its drawing.
#pragma once

#include "engine/scene/LayerColor.h"

#include <vector>

// A coloured layer (transparent at creation, window-sized) with an ordered list of sub-views. The list
// does not own the views; the scene graph's child ownership keeps them alive. Setting the size runs
// layoutSubviews. With clipping enabled, the children are drawn inside the rectangle (0, 0, width,
// height) in screen points: views that clip are placed at the origin.
class View : public engine::LayerColor {
public:
    static View* create();
    bool init() override;

    // Adds `view` as a child (z-order 0) and appends it to the sub-views; nullptr is ignored.
    virtual void addSubview(View* view);
    // Removes `view` as a child with clean-up and takes it out of the sub-views; nullptr and views that
    // are not sub-views leave the list unchanged.
    virtual void removeSubview(View* view);
    const std::vector<View*>& getSubviews() const { return _subviews; }

    // The default lays out every sub-view in list order; overrides call it first.
    virtual void layoutSubviews();

    void setContentSize(const engine::Size& size) override;

    // A sub-view that leaves the view as a child node (removeFromParent, removeAllChildren) also leaves
    // the list, so the list never points at a view that may be gone.
    void removeChild(engine::Node* child, bool cleanup = true) override;
    void removeAllChildren() override;

    void setClippingEnabled(bool enabled) { _clippingEnabled = enabled; }
    bool isClippingEnabled() const { return _clippingEnabled; }

    void visit(engine::Renderer& renderer, const engine::AffineTransform& parentTransform,
               std::uint32_t parentFlags) override;

protected:
    View() = default;

    // Queued as render commands at the view's global z-order around its children while clipping is on.
    virtual void onBeforeVisitScissor(engine::Renderer& renderer);
    virtual void onAfterVisitScissor(engine::Renderer& renderer);

private:
    std::vector<View*> _subviews;
    bool _clippingEnabled = false;
};
