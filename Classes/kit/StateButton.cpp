// StateButton: touch phases mapped to the pressed and normal hooks.
#include "kit/StateButton.h"

#include "engine/event/Touch.h"

StateButton* StateButton::create(const std::string& normalImage) {
    auto* button = new StateButton();
    return engine::autoreleaseOrDelete(button, button->initWithImage(normalImage));
}

bool StateButton::onTouchBegan(engine::Touch* touch, engine::Event* event) {
    bool accepted = engine::Button::onTouchBegan(touch, event);
    if (accepted)
        setStatePressed();
    return accepted;
}

void StateButton::onTouchMoved(engine::Touch* touch, engine::Event* event) {
    engine::Button::onTouchMoved(touch, event);
    engine::Vec2 local = convertToNodeSpace(touch->getLocation());
    if (engine::Rect(0.0f, 0.0f, _contentSize.width, _contentSize.height).containsPoint(local))
        setStatePressed();
    else
        setStateNormal();
}

void StateButton::onTouchEnded(engine::Touch* touch, engine::Event* event) {
    engine::RefPtr<StateButton> keep(this);
    setStateNormal();
    engine::Button::onTouchEnded(touch, event);
}

void StateButton::onTouchCancelled(engine::Touch* touch, engine::Event* event) {
    engine::RefPtr<StateButton> keep(this);
    setStateNormal();
    engine::Button::onTouchCancelled(touch, event);
}
