// BlockerLayer: a full-screen coloured layer that takes every touch, so nothing beneath it reacts.
#pragma once

#include "engine/scene/LayerColor.h"

namespace engine {
class EventListenerTouchOneByOne;
}

// Opaque white and as large as the visible area at creation; subclasses set their own colour and opacity. Its
// one-by-one listener sits at the layer's scene-graph priority, claims every touch that begins and swallows
// it, so only what is drawn above the layer (its own children, such as a dialog's buttons) still gets
// touches. While the layer is off the stage the listener is skipped.
class BlockerLayer : public engine::LayerColor {
public:
    static BlockerLayer* create();
    bool init() override;
    // It covers the visible area whatever the window's shape, from its parent's bottom-left corner.
    void onEnter() override;
    void onVisibleAreaChanged() override;

    engine::EventListenerTouchOneByOne* getTouchListener() const { return _touchListener; }

protected:
    BlockerLayer() = default;

private:
    // Owned by the event dispatcher, which drops it when the layer is destroyed.
    engine::EventListenerTouchOneByOne* _touchListener = nullptr;
};
