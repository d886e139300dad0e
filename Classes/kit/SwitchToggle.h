// SwitchToggle: the on/off switch of the settings screen, a knob that jumps sides and an "On"/"Off" title.
#pragma once

#include "engine/event/EventListenerTouch.h"
#include "engine/scene/Node.h"

class ColorTheme;
class SharpText;
class SwitchToggle;

namespace engine {
class Scale9Sprite;
} // namespace engine

class SwitchToggleDelegate {
public:
    virtual ~SwitchToggleDelegate() = default;
    virtual void switchChangedValue(SwitchToggle*) {}
};

// A tap that begins inside toggles the switch wherever it ends. The touch listener does not swallow and
// leaves the dispatcher when the switch is destroyed.
class SwitchToggle : public engine::Node {
public:
    static SwitchToggle* createWith(ColorTheme* theme);
    virtual bool initWith(ColorTheme* theme);
    ~SwitchToggle() override;

    // Tells the delegate only when the state changes.
    void setSwitchOn(bool on);
    bool isSwitchOn() const { return _on; }
    void setupElementPositions();

    // Not owned.
    SwitchToggleDelegate* delegate = nullptr;

    void setContentSize(const engine::Size& size) override;

    engine::Scale9Sprite* getBackground() const { return _background; }
    engine::Scale9Sprite* getOnKnob() const { return _onKnob; }
    engine::Scale9Sprite* getOffKnob() const { return _offKnob; }
    SharpText* getTitle() const { return _title; }

protected:
    SwitchToggle() = default;

private:
    engine::Scale9Sprite* _background = nullptr;
    engine::Scale9Sprite* _onKnob = nullptr;
    engine::Scale9Sprite* _offKnob = nullptr;
    engine::Color3B _onColor = engine::Color3B::WHITE;
    SharpText* _title = nullptr;
    bool _on = true;
    engine::RefPtr<engine::EventListenerTouchOneByOne> _listener;
};
