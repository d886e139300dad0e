// The invisible layer that holds the board and lets two fingers pan and pinch it within its bounds.
#pragma once

#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/scene/LayerColor.h"
#include "gameplay/DispatchableListener.h"

#include <vector>

namespace engine {
class EventListenerCustom;
}

// Its scale stays within [minScale, maxScale]; dragged past the edges of its pan bounds it follows the
// fingers at half speed and glides back when they lift; its children are clipped to the pan bounds. The
// zero rectangle as pan bounds means no bounds and no clipping. A held layer ignores touches and stays
// where it is. It takes part in gestures of its ListenerDispatcher and pinches with the first two
// fingers it was told of.
class PanZoomLayer : public engine::LayerColor, public DispatchableListener {
public:
    static PanZoomLayer* create();
    bool init() override;

    void SetMaxScale(float scale) { maxScale = scale; }
    float GetMaxScale() const { return maxScale; }
    void SetMinScale(float scale) { minScale = scale; }
    float GetMinScale() const { return minScale; }
    void SetPanBoundsRect(const engine::Rect& rect) { panBounds = rect; }
    const engine::Rect& GetPanBoundsRect() const { return panBounds; }
    void Holding() { isHeld = true; }
    void UnHolding() { isHeld = false; }
    bool IsHeld() const { return isHeld; }

    bool shouldBegin(const std::vector<engine::Touch*>& touches, engine::Event* event) override;
    void onTouchesBegan(const std::vector<engine::Touch*>& touches, engine::Event* event) override;
    void onTouchesMoved(const std::vector<engine::Touch*>& touches, engine::Event* event) override;
    void onTouchesEnded(const std::vector<engine::Touch*>& touches, engine::Event* event) override;
    void onTouchesCancelled(const std::vector<engine::Touch*>& touches, engine::Event* event) override;

    // Clamped to [minScale, maxScale].
    void setScale(float scale) override;
    // Applies the half-speed rule at the pan bounds (except while gliding back).
    void setPosition(const engine::Vec2& position) override;
    using LayerColor::setPosition;

    // The rectangle the board must cover at its current scale: the pan bounds, narrowed and centred on a
    // side where the board is smaller than them.
    engine::Rect getTransformedBoundsRect() const;
    // Starts gliding back inside the bounds, moving `k` of the distance each frame (0: at the next frame).
    void correctFinalPosition(float k);
    // As above, for the board at scale `scale`.
    void correctFinalPosition(float k, float scale);
    // Changes the scale to `target` (kept within the limits) at a steady speed over `duration` seconds.
    void animateToScale(float target, float duration);

    bool isAnimatingScaleNow() const { return isAnimatingScale; }
    bool isCorrectingNow() const { return isCorrecting; }
    std::size_t knownTouchCount() const { return touches.size(); }

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    void visit(engine::Renderer& renderer, const engine::AffineTransform& parentTransform,
               std::uint32_t parentFlags) override;

protected:
    PanZoomLayer() = default;

private:
    void removeKnownTouches(const std::vector<engine::Touch*>& ended);
    engine::Rect transformedBoundsRect(float scale) const;

    std::vector<engine::RefPtr<engine::Touch>> touches;
    float maxScale = 2.5f;
    float minScale = 1.0f;
    engine::Rect panBounds;
    bool isHeld = false;

    bool isAnimatingScale = false;
    float targetScale = 1.0f;
    float scaleSpeed = 0.0f;

    bool isCorrecting = false;
    engine::Vec2 targetPosition;
    engine::Vec2 correctionStep;

    engine::EventListenerCustom* foregroundListener = nullptr;
};
