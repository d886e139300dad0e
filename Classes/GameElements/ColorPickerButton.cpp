// ColorPickerButton: its two sprites, the selected, pressed and normal looks, and the stretch to size.
#include "GameElements/ColorPickerButton.h"

#include "GameElements/ColourSymbols.h"
#include "kit/SpriteUtility.h"
#include "model/ClueContrast.h"

ColorPickerButton* ColorPickerButton::create() {
    auto* button = new ColorPickerButton();
    return engine::autoreleaseOrDelete(button, button->initWithImage(""));
}

bool ColorPickerButton::init(const std::string& normalImage, const std::string& selectedImage,
                             const std::string& disableImage, engine::TextureResType texType) {
    if (!ColorStateButton<StateButton>::init(normalImage, selectedImage, disableImage, texType))
        return false;
    setCascadeColorEnabled(false);
    _background = engine::Sprite::create();
    _badge = engine::Sprite::create();
    _symbol = ColourSymbols::createSprite();
    if (_background == nullptr || _badge == nullptr || _symbol == nullptr)
        return false;
    addChild(_background);
    addChild(_badge);
    addChild(_symbol);
    return true;
}

void ColorPickerButton::setNormalBadge(const std::string& name) {
    _normalBadge = name;
    setStateSelected(_stateSelected);
}

void ColorPickerButton::setSelectedBadge(const std::string& name) {
    _selectedBadge = name;
    setStateSelected(_stateSelected);
}

void ColorPickerButton::setNormalBackground(const std::string& name) {
    _normalBackground = name;
    setStateSelected(_stateSelected);
}

void ColorPickerButton::setSelectedBackground(const std::string& name) {
    _selectedBackground = name;
    setStateSelected(_stateSelected);
}

void ColorPickerButton::setStateSelected(bool selected) {
    _stateSelected = selected;
    if (selected) {
        showBackground(_selectedBackground);
        showBadge(_selectedBadge);
    } else {
        setStateNormal();
    }
    relayout();
}

void ColorPickerButton::setStatePressed() {
    ColorStateButton<StateButton>::setStatePressed();
    showBackground(_selectedBackground);
    relayout();
}

void ColorPickerButton::setStateNormal() {
    if (_stateSelected)
        return;
    ColorStateButton<StateButton>::setStateNormal();
    showBackground(_normalBackground);
    showBadge(_normalBadge);
    relayout();
}

void ColorPickerButton::setColor(const engine::Color3B& color) {
    ColorStateButton<StateButton>::setColor(color);
    if (_background != nullptr)
        _background->setColor(color);
    if (_symbol != nullptr && _symbolIndex >= 0)
        _symbol->setColor(ClueContrast::digitColor(color));
}

void ColorPickerButton::setSymbol(int index) {
    _symbolIndex = index;
    relayout();
}

void ColorPickerButton::setContentSize(const engine::Size& size) {
    ColorStateButton<StateButton>::setContentSize(size);
    if (_background == nullptr)
        return;
    engine::Vec2 centre(size.width * 0.5f, size.height * 0.5f);
    const engine::Size& picture = _background->getContentSize();
    if (picture.width > 0.0f && picture.height > 0.0f)
        _background->setScale(size.width / picture.width, size.height / picture.height);
    _background->setPosition(centre);
    float badgeWidth = _badge->getContentSize().width;
    if (badgeWidth > 0.0f)
        _badge->setScale(0.592f * size.width / badgeWidth);
    _badge->setPosition(centre);
    _symbol->setPosition(size.width * kSymbolCentre, size.height * kSymbolCentre);
    ColourSymbols::show(_symbol, _symbolIndex, getColor(), size.width * kSymbolShare);
}

void ColorPickerButton::showBackground(const std::string& name) {
    if (_background == nullptr || name == _shownBackground)
        return;
    _shownBackground = name;
    SpriteUtility::setSpriteFile(_background, name);
}

void ColorPickerButton::showBadge(const std::string& name) {
    if (_badge == nullptr || name == _shownBadge)
        return;
    _shownBadge = name;
    SpriteUtility::setSpriteFile(_badge, name);
}

void ColorPickerButton::relayout() {
    setContentSize(_contentSize);
}
