// SettingsCell: the row's parts, its layout from its size and the switch passed on to the delegate.
#include "menus/SettingsCell.h"

#include "kit/SharpText.h"
#include "kit/SpriteUtility.h"
#include "themes/ColorTheme.h"

using engine::Size;
using engine::Vec2;

SettingsCell* SettingsCell::createWith(ColorTheme* theme, const SettingsItem& item) {
    auto* cell = new SettingsCell();
    return engine::autoreleaseOrDelete(cell, cell->initWith(theme, item));
}

bool SettingsCell::initWith(ColorTheme* theme, const SettingsItem& item) {
    if (theme == nullptr || !engine::Widget::init())
        return false;
    _item = item;
    _titleLabel = SharpText::create(item.title, theme->getFontName(), kTitleSize);
    _titleLabel->setAnchorPoint(Vec2(0.0f, 0.5f));
    _titleLabel->setTextColor(theme->getListTitleColor());
    addChild(_titleLabel);
    if (!item.image.empty()) {
        _icon = SpriteUtility::spriteWithFrame(item.image);
        _icon->setAnchorPoint(Vec2(0.0f, 0.5f));
        addChild(_icon);
    }
    if (item.hasSwitch) {
        _switch = SwitchToggle::createWith(theme);
        if (_switch == nullptr)
            return false;
        _switch->setAnchorPoint(Vec2(1.0f, 0.5f));
        _switch->setSwitchOn(item.switchOn);
        _switch->delegate = this;
        addChild(_switch);
    }
    return true;
}

void SettingsCell::switchChangedValue(SwitchToggle* toggle) {
    if (delegate != nullptr)
        delegate->cellSwitchChangedValue(this, toggle);
}

void SettingsCell::setIcon(const std::string& frameName) {
    if (_icon == nullptr || frameName == _item.image)
        return;
    _item.image = frameName;
    _icon->setSpriteFrame(frameName);
    setContentSize(getContentSize());
}

void SettingsCell::setContentSize(const Size& size) {
    engine::Widget::setContentSize(size);
    if (_titleLabel == nullptr)
        return;
    const float w = size.width;
    const float h = size.height;
    // The switch is half the row high whether or not the row has an icon.
    const float b = h * 0.5f;
    float x = 1.0f;
    if (_icon != nullptr && _icon->getContentSize().height > 0.0f) {
        const float k = b / _icon->getContentSize().height;
        _icon->setScale(k);
        _icon->setPosition(Vec2(0.0f, h * 0.5f));
        x = (h - b) * 0.5f + k * _icon->getContentSize().width;
    }
    _titleLabel->setPosition(Vec2(x, h * 0.5f));
    if (_switch != nullptr) {
        _switch->setPosition(Vec2(w, h * 0.5f));
        // Without an icon the switch is as high as an icon would be.
        const float side = _icon != nullptr ? b : h * 0.5f;
        _switch->setContentSize(Size(2.77f * side, side));
    }
}
