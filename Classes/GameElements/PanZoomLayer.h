// The invisible layer that holds the board and lets two fingers pan and pinch it within its bounds.
#pragma once

#include "GameElements/DispatchableListener.h"
#include "engine/base/Geometry.h"
#include "engine/base/Ref.h"
#include "engine/scene/LayerColor.h"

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

    // The layer's long-standing interface keeps its capitalised spellings, which the level and its tests
    // call by.
    // NOLINTBEGIN(readability-identifier-naming)
    void SetMaxScale(float scale) { _maxScale = scale; }
    float GetMaxScale() const { return _maxScale; }
    void SetMinScale(float scale) { _minScale = scale; }
    float GetMinScale() const { return _minScale; }
    void SetPanBoundsRect(const engine::Rect& rect) { _panBounds = rect; }
    const engine::Rect& GetPanBoundsRect() const { return _panBounds; }
    // Strips along the left and top edges of the pan bounds that pinned clues take: the board is drawn
    // and takes touches only in the rest of the bounds.
    void setCoveredEdges(float left, float top);
    // The pan bounds less the covered edges.
    engine::Rect getShownRect() const;
    // Whether the board shows at a point of the parent's space: inside the shown rectangle, or anywhere
    // when there are no pan bounds.
    bool showsPoint(const engine::Vec2& point) const;
    void Holding() { _isHeld = true; }
    void UnHolding() { _isHeld = false; }
    bool IsHeld() const { return _isHeld; }
    // NOLINTEND(readability-identifier-naming)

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

    bool isAnimatingScaleNow() const { return _isAnimatingScale; }
    bool isCorrectingNow() const { return _isCorrecting; }
    std::size_t knownTouchCount() const { return _touches.size(); }

    void onEnter() override;
    void onExit() override;
    void update(float dt) override;
    void visit(engine::Renderer& renderer, const engine::AffineTransform& parentTransform,
               std::uint32_t parentFlags) override;

protected:
    PanZoomLayer() = default;

private:
    void removeKnownTouches(const std::vector<engine::Touch*>& ended);
    // Remembers the first two fingers' spread and the scale, which the pinch scales from.
    void startPinch();
    engine::Rect transformedBoundsRect(float scale) const;

    std::vector<engine::RefPtr<engine::Touch>> _touches;
    float _maxScale = 2.5f;
    float _minScale = 1.0f;
    engine::Rect _panBounds;
    float _coveredLeft = 0.0f;
    float _coveredTop = 0.0f;
    bool _isHeld = false;

    // 0 while no pinch is under way.
    float _pinchStartDistance = 0.0f;
    float _pinchStartScale = 1.0f;

    bool _isAnimatingScale = false;
    float _targetScale = 1.0f;
    float _scaleSpeed = 0.0f;

    bool _isCorrecting = false;
    engine::Vec2 _targetPosition;
    engine::Vec2 _correctionStep;

    engine::EventListenerCustom* _foregroundListener = nullptr;
};
