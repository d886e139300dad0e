// The instances of the layered button templates the game uses, compiled once here.
#include "kit/Buttons.h"

template class ColorStateButton<StateButton>;
template class SharpTextColorStateButton<ColorStateButton<StateButton>>;
template class SoundButton<SharpTextColorStateButton<ColorStateButton<StateButton>>>;
template class SoundButton<StateButton>;
template class PressedTitleButton<SoundButton<StateButton>>;
template class PressedImageButton<SoundButton<StateButton>>;

namespace {
constexpr float optionButtonSize = 85.8f;
constexpr float optionIconOffset = 10.0f;
} // namespace

OptionButton* createLeafOptionButton(const std::string& icon) {
    OptionButton* button = OptionButton::create("leaf_left_shadowed_bottom.png", icon);
    if (button == nullptr)
        return nullptr;
    button->loadTexturePressed("leaf_left_shadowed_top.png");
    button->setScale9Enabled(true);
    // The offset comes before the size so the icon is placed raised from the start.
    button->setOffset(optionIconOffset);
    button->setContentSize(engine::Size(optionButtonSize, optionButtonSize));
    return button;
}
