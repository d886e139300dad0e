// StateButton: the engine's button reporting "pressed" and "normal" as the finger comes and goes.
#pragma once

#include "engine/ui/Button.h"

#include <string>

// Pressed from the touch's start while the finger stays on the button's rectangle, normal when it leaves
// it, lifts or is cancelled; re-entering makes it pressed again. The two hooks do nothing here; the
// layered button templates (ColorStateButton, SharpTextColorStateButton, ...) add their looks to them.
class StateButton : public engine::Button {
public:
    // Normal picture by file name, no pressed or disabled picture.
    static StateButton* create(const std::string& normalImage = "");

    virtual void setStatePressed() {}
    virtual void setStateNormal() {}

    bool onTouchBegan(engine::Touch* touch, engine::Event* event) override;
    void onTouchMoved(engine::Touch* touch, engine::Event* event) override;
    void onTouchEnded(engine::Touch* touch, engine::Event* event) override;
    void onTouchCancelled(engine::Touch* touch, engine::Event* event) override;

protected:
    StateButton() = default;

    // The one initialisation every layer's create goes through.
    bool initWithImage(const std::string& normalImage) {
        return init(normalImage, "", "", engine::TextureResType::LOCAL);
    }
};
