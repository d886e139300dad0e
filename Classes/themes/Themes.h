// The five colour themes as data: each theme's accents, and the one theme class that wears them.
#pragma once

#include "themes/ColorTheme.h"

#include <string>

// What sets one theme apart: its two leaf colours, its settings-button colours and its button pictures.
struct ThemeAccents {
    engine::Color3B leafColor1;
    engine::Color3B leafColor2;
    engine::Color3B normalSettingsButtonColor;
    engine::Color3B pressedSettingsButtonColor;
    const char* resumeButtonFile;
    const char* pressedButtonFile;
    const char* normalButtonFile;
};

namespace Themes {
extern const ThemeAccents Viola;
extern const ThemeAccents Honey;
extern const ThemeAccents Mint;
extern const ThemeAccents Capri;
extern const ThemeAccents Bio;
} // namespace Themes

// A colour theme with the shared colours of ColorTheme and the accents it is made with.
class AccentColorTheme : public ColorTheme {
public:
    explicit AccentColorTheme(const ThemeAccents& accents) : _accents(accents) {}

    const ThemeAccents& getAccents() const { return _accents; }

    engine::Color3B getLeafColor1() override { return _accents.leafColor1; }
    engine::Color3B getLeafColor2() override { return _accents.leafColor2; }
    engine::Color3B getNormalSettingsButtonColor() override { return _accents.normalSettingsButtonColor; }
    engine::Color3B getPressedSettingsButtonColor() override { return _accents.pressedSettingsButtonColor; }
    std::string getResumeButtonFile() override { return _accents.resumeButtonFile; }
    std::string getPressedButtonFile() override { return _accents.pressedButtonFile; }
    std::string getNormalButtonFile() override { return _accents.normalButtonFile; }

private:
    const ThemeAccents& _accents;
};
