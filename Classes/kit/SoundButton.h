// SoundButton: a button layer that clicks ("drop.wav") whenever the button returns to its normal look.
#pragma once

#include "kit/StateButton.h"
#include "services/SoundManager.h"

#include <string>

// Only while on the stage: a button being set up off the stage stays silent.
template <typename Base> class SoundButton : public Base {
public:
    static SoundButton* create(const std::string& normalImage = "") {
        auto* button = new SoundButton();
        return engine::autoreleaseOrDelete(button, button->initWithImage(normalImage));
    }

protected:
    SoundButton() = default;

    void onPressStateChangedToNormal() override {
        Base::onPressStateChangedToNormal();
        if (this->isRunning())
            SoundManager::playEffect("drop.wav");
    }
};
