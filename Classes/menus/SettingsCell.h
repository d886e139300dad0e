// SettingsCell: one row of the settings screen: an icon, a title and, for Sound and Music, a switch.
#pragma once

#include "kit/SwitchToggle.h"

#include "engine/ui/Widget.h"

#include <string>

class ColorTheme;
class SettingsCell;
class SharpText;

namespace engine {
class Sprite;
}

// What one row shows; the title is also the row's identity.
struct SettingsItem {
    SettingsItem() = default;
    SettingsItem(std::string itemTitle, std::string itemImage, bool itemHasSwitch, bool itemSwitchOn)
        : title(std::move(itemTitle)), image(std::move(itemImage)), hasSwitch(itemHasSwitch),
          switchOn(itemSwitchOn) {}

    std::string title;
    std::string image; // sprite-frame name of the icon; empty for none
    bool hasSwitch = false;
    bool switchOn = false;
};

class SettingsCellDelegate {
public:
    virtual ~SettingsCellDelegate() = default;
    virtual void cellSwitchChangedValue(SettingsCell*, SwitchToggle*) {}
};

// The icon is half the row high at its left edge and the title starts as far right of it as the icon is
// from the row's top; without an icon the title starts at x 1. The switch ends at the right edge, as high
// as the icon.
class SettingsCell : public engine::Widget, public SwitchToggleDelegate {
public:
    static constexpr float kTitleSize = 36.0f;

    static SettingsCell* createWith(ColorTheme* theme, const SettingsItem& item);
    virtual bool initWith(ColorTheme* theme, const SettingsItem& item);

    void switchChangedValue(SwitchToggle* toggle) override;
    void setContentSize(const engine::Size& size) override;

    const SettingsItem& getItem() const { return _item; }
    SharpText* getTitleLabel() const { return _titleLabel; }
    engine::Sprite* getIcon() const { return _icon; }
    SwitchToggle* getSwitch() const { return _switch; }
    // Shows another sprite-sheet frame as the icon, at the same place and height.
    void setIcon(const std::string& frameName);

    SettingsCellDelegate* delegate = nullptr;

protected:
    SettingsCell() = default;

private:
    SettingsItem _item;
    SharpText* _titleLabel = nullptr;
    engine::Sprite* _icon = nullptr;
    SwitchToggle* _switch = nullptr;
};
