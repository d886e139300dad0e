// FocusRing: the frame that shows which button or row of a menu screen or dialog the keyboard is on.
#pragma once

#include "kit/DayNightObserver.h"

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

class ColorTheme;

namespace engine {
class EventListenerMouse;
class EventListenerTouchOneByOne;
class LayerColor;
} // namespace engine

// Two frames around its target, an outer one in the theme's first leaf colour and an inner one in the
// list-title colour of the hour (slate by day, near white by night), so it shows on light and dark
// ground alike. The ring stays inside its parent's rectangle, drawn inside a target that reaches the
// parent's edges. Once shown it follows its target every frame (lists scroll, screens slide); it is not
// drawn while the target is off the stage and comes back with it. A touch anywhere or a moving mouse
// hides it until it is shown again, and ends the keyboard's turn (KeyboardFocus::isKeyboardActive);
// its listeners take nothing from anyone.
class FocusRing : public engine::Node {
public:
    static constexpr float kOuterThickness = 4.0f;
    static constexpr float kInnerThickness = 2.0f;
    // How far the frame stands outside the target's box.
    static constexpr float kPadding = 3.0f;

    static FocusRing* createWith(ColorTheme* theme);
    virtual bool initWith(ColorTheme* theme);
    ~FocusRing() override;

    // Frames `target` (retained) and shows the ring; null hides it.
    void showOn(engine::Node* target);
    void hide();
    engine::Node* getTarget() const { return _target.get(); }
    // Shown and not yet hidden (it may still wait for its target to come back on stage).
    bool isShown() const { return _shown; }

    // The outer and inner colours now.
    engine::Color3B outerColor() const;
    engine::Color3B innerColor() const;

    void update(float dt) override;
    void onEnter() override;
    void onExit() override;

protected:
    FocusRing() = default;

private:
    void recolour();
    // Lays the frames around the target's box, in this ring's parent's space.
    void follow();
    static void frame(engine::LayerColor* const (&edges)[4], const engine::Rect& box, float thickness);

    ColorTheme* _theme = nullptr;
    engine::RefPtr<engine::Node> _target;
    bool _shown = false;
    engine::LayerColor* _outer[4] = {nullptr, nullptr, nullptr, nullptr};
    engine::LayerColor* _inner[4] = {nullptr, nullptr, nullptr, nullptr};
    engine::RefPtr<engine::EventListenerTouchOneByOne> _touchWatch;
    engine::RefPtr<engine::EventListenerMouse> _mouseWatch;
    DayNightObserver _dayNight;
};
