// SettingsViewController: the settings screen: the Sound and Music switches, the tutorial gallery, night
// mode, the colour symbols switch and the licences.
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
    // Symbols on painted tiles, clue leaves and picker buttons; puzzles opened afterwards show the change.
    virtual void onColourSymbols();
    virtual void onLicenses();

protected:
    SettingsViewController() = default;

private:
    engine::Size cellSize() const;

    DayNightObserver _dayNight;
};
