// SettingsViewController: the settings screen: the Sound and Music switches, the play aids' switches
// (Check mistakes, Redo button, Colour symbols), the tutorial gallery, night mode and the licences.
#pragma once

#include "kit/DayNightObserver.h"
#include "kit/ListViewController.h"
#include "menus/SettingsCell.h"

// The rows are rebuilt from the stored settings when the screen loads and whenever night mode changes,
// so the icons and colours follow the theme at once. A switch writes its setting at once.
class SettingsViewController : public ListViewController, public SettingsCellDelegate {
public:
    static constexpr const char* kColourSymbolsTitle = "Colour symbols";

    static SettingsViewController* createWith(ColorTheme* theme);
    bool initWith(ColorTheme* theme) override;

    void viewDidLoad() override;
    void layoutView() override;
    void refreshData();
    void onSelectCell(engine::Widget* cell) override;
    // Every row and the back button; pressing a row with a switch flips the switch.
    std::vector<FocusItem> focusItems() override;
    void cellSwitchChangedValue(SettingsCell* cell, SwitchToggle* toggle) override;

    virtual void onSound();
    virtual void onMusic();
    virtual void onTutorial();
    virtual void onNightMode();
    virtual void onLicenses();

protected:
    SettingsViewController() = default;

private:
    engine::Size cellSize() const;
    // A play aid's switch: the stored setting (false when absent) turns over.
    static void flipSetting(const char* key);

    DayNightObserver _dayNight;
};
