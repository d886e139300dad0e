// The colour theme every view styles itself from: shared day and night colours, pictures and font.
#pragma once

#include "engine/base/Color.h"

#include <string>

// Settings key of the night-mode switch and the notification sent when it changes.
extern const char* const UserDefaultsDayNightKey;
extern const char* const NotificationDayNightSettingChanged;

class ColorTheme {
public:
    ColorTheme();
    virtual ~ColorTheme() = default;

    virtual engine::Color4B getBackgroundGradientStart();
    virtual engine::Color4B getBackgroundGradientEnd();
    virtual engine::Color3B getNormalPlayButtonColor();
    virtual engine::Color3B getPressedPlayButtonColor();
    virtual engine::Color3B getLogoColor();
    virtual engine::Color3B getLogoLineColor();
    virtual engine::Color4B getLogoTitleColor();
    virtual engine::Color4B getLogoSubTitleColor();
    virtual engine::Color4B getListTitleColor();
    virtual engine::Color4B getPauseStartColor();
    virtual engine::Color4B getPauseEndColor();
    virtual std::string getFontName();
    virtual std::string getSettingsSoundFile();
    virtual std::string getSettingsMusicFile();
    // The crossed pictures the settings show while sound effects or music are off.
    virtual std::string getSettingsSoundOffFile();
    virtual std::string getSettingsMusicOffFile();
    virtual std::string getSettingsTutorialFile();
    virtual std::string getSettingsNightModeFile();
    virtual std::string getSwitchBackgroundFile();
    virtual std::string getSwitchOnFile();
    virtual std::string getSwitchOffFile();
    virtual engine::Color4B getSwitchTitleColor();
    virtual engine::Color3B getGridSeparatorColor();
    virtual engine::Color3B getGridSelectionColor();

    virtual engine::Color3B getLeafColor1() = 0;
    virtual engine::Color3B getLeafColor2() = 0;
    virtual engine::Color3B getNormalSettingsButtonColor() = 0;
    virtual engine::Color3B getPressedSettingsButtonColor() = 0;
    virtual std::string getResumeButtonFile() = 0;
    virtual std::string getPressedButtonFile() = 0;
    virtual std::string getNormalButtonFile() = 0;

    // Stores the new mode and tells every themed view, unless the mode is already `night`.
    void switchToNightMode(bool night);

    bool staticBackground;
    bool colorfulBackground;
    bool nightMode;
};
