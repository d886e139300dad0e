// The shared part of every colour theme: day and night colours, pictures and the font.
#include "themes/ColorTheme.h"

#include "engine/base/MainThreadHooks.h"
#include "engine/io/UserDefault.h"
#include "model/Defaults.h"

using engine::Color3B;
using engine::Color4B;

const char* const UserDefaultsDayNightKey = "UserDefaultsDayNightKey";
const char* const NotificationDayNightSettingChanged = "NotificationDayNightSettingChanged";

ColorTheme::ColorTheme()
    : staticBackground(false), colorfulBackground(true),
      nightMode(engine::UserDefault::getInstance()->getBoolForKey(UserDefaultsDayNightKey, false)) {
    Defaults::clearColor4B = Color4B{255, 255, 255, 255};
    Defaults::clearColor3B = Color3B{255, 255, 255};
}

Color4B ColorTheme::getBackgroundGradientStart() {
    return nightMode ? Color4B{54, 64, 73, 255} : Color4B{72, 81, 82, 255};
}
Color4B ColorTheme::getBackgroundGradientEnd() {
    return nightMode ? Color4B{54, 64, 73, 255} : Color4B{203, 208, 218, 255};
}
Color3B ColorTheme::getNormalPlayButtonColor() {
    return {100, 109, 120};
}
Color3B ColorTheme::getPressedPlayButtonColor() {
    return {65, 74, 85};
}
Color3B ColorTheme::getLogoColor() {
    return getLeafColor1();
}
Color3B ColorTheme::getLogoLineColor() {
    return {169, 177, 189};
}
Color4B ColorTheme::getLogoTitleColor() {
    return nightMode ? Color4B{203, 208, 218, 255} : Color4B{99, 109, 121, 255};
}
// At night the subtitle takes the logo line's grey: the darker grey of the day title would fall below
// 4.5:1 against the night background.
Color4B ColorTheme::getLogoSubTitleColor() {
    return nightMode ? Color4B{169, 177, 189, 255} : Color4B{65, 74, 85, 255};
}
Color4B ColorTheme::getListTitleColor() {
    return nightMode ? Color4B{229, 233, 238, 255} : Color4B{65, 74, 85, 255};
}
Color4B ColorTheme::getPauseStartColor() {
    return nightMode ? Color4B{67, 74, 85, 216} : Color4B{203, 208, 218, 163};
}
Color4B ColorTheme::getPauseEndColor() {
    return nightMode ? Color4B{50, 56, 64, 242} : Color4B{93, 98, 106, 191};
}
std::string ColorTheme::getFontName() {
    return "Bariol_Bold.otf";
}
std::string ColorTheme::getSettingsSoundFile() {
    return nightMode ? "sound.png" : "sound_dark.png";
}
std::string ColorTheme::getSettingsMusicFile() {
    return nightMode ? "music.png" : "music_dark.png";
}
std::string ColorTheme::getSettingsSoundOffFile() {
    return nightMode ? "sound_crossed.png" : "sound_crossed_dark.png";
}
std::string ColorTheme::getSettingsMusicOffFile() {
    return nightMode ? "music_crossed.png" : "music_crossed_dark.png";
}
std::string ColorTheme::getSettingsTutorialFile() {
    return nightMode ? "tutorial.png" : "tutorial_dark.png";
}
std::string ColorTheme::getSettingsNightModeFile() {
    return nightMode ? "daynight.png" : "daynight_dark.png";
}
std::string ColorTheme::getSwitchBackgroundFile() {
    return nightMode ? "switch_background_dark.png" : "switch_background_light.png";
}
std::string ColorTheme::getSwitchOnFile() {
    return "switch_on.png";
}
std::string ColorTheme::getSwitchOffFile() {
    return "switch_off.png";
}
Color4B ColorTheme::getSwitchTitleColor() {
    return nightMode ? Color4B{229, 233, 238, 255} : Color4B{169, 178, 190, 255};
}
// The night separator's green is 223, a shade off the other light greys.
Color3B ColorTheme::getGridSeparatorColor() {
    return nightMode ? Color3B{229, 223, 238} : Color3B{99, 109, 121};
}
Color3B ColorTheme::getGridSelectionColor() {
    return nightMode ? Color3B{203, 208, 218} : Color3B{65, 74, 85};
}

void ColorTheme::switchToNightMode(bool night) {
    if (night == nightMode) {
        return;
    }
    nightMode = night;
    engine::UserDefault::getInstance()->setBoolForKey(UserDefaultsDayNightKey, night);
    if (engine::MainThreadHooks* hooks = engine::MainThreadHooks::get())
        hooks->postNotification(NotificationDayNightSettingChanged);
}
