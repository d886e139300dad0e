// The accents of the five colour themes.
#include "themes/Themes.h"

using engine::Color3B;

Color3B CapriColorTheme::getLeafColor1() {
    return {255, 68, 95};
}
Color3B CapriColorTheme::getLeafColor2() {
    return {0, 194, 236};
}
Color3B CapriColorTheme::getNormalSettingsButtonColor() {
    return getLeafColor1();
}
Color3B CapriColorTheme::getPressedSettingsButtonColor() {
    return {238, 49, 78};
}
std::string CapriColorTheme::getResumeButtonFile() {
    return "resume_capri.png";
}
std::string CapriColorTheme::getPressedButtonFile() {
    return "btn_capri_pressed.png";
}
std::string CapriColorTheme::getNormalButtonFile() {
    return "btn_capri.png";
}

Color3B BioColorTheme::getLeafColor1() {
    return {124, 194, 59};
}
Color3B BioColorTheme::getLeafColor2() {
    return {0, 211, 172};
}
Color3B BioColorTheme::getNormalSettingsButtonColor() {
    return {145, 215, 86};
}
Color3B BioColorTheme::getPressedSettingsButtonColor() {
    return getLeafColor1();
}
std::string BioColorTheme::getResumeButtonFile() {
    return "resume_bio.png";
}
std::string BioColorTheme::getPressedButtonFile() {
    return "btn_bio_pressed.png";
}
std::string BioColorTheme::getNormalButtonFile() {
    return "btn_bio.png";
}

Color3B MintColorTheme::getLeafColor1() {
    return {0, 211, 172};
}
Color3B MintColorTheme::getLeafColor2() {
    return {0, 177, 223};
}
Color3B MintColorTheme::getNormalSettingsButtonColor() {
    return getLeafColor1();
}
Color3B MintColorTheme::getPressedSettingsButtonColor() {
    return {0, 191, 153};
}
std::string MintColorTheme::getResumeButtonFile() {
    return "resume_mint.png";
}
std::string MintColorTheme::getPressedButtonFile() {
    return "btn_mint_pressed.png";
}
std::string MintColorTheme::getNormalButtonFile() {
    return "btn_mint.png";
}

Color3B ViolaColorTheme::getLeafColor1() {
    return {232, 104, 176};
}
Color3B ViolaColorTheme::getLeafColor2() {
    return {178, 143, 243};
}
Color3B ViolaColorTheme::getNormalSettingsButtonColor() {
    return getLeafColor1();
}
Color3B ViolaColorTheme::getPressedSettingsButtonColor() {
    return {202, 93, 154};
}
std::string ViolaColorTheme::getResumeButtonFile() {
    return "resume_viola.png";
}
std::string ViolaColorTheme::getPressedButtonFile() {
    return "btn_viola_pressed.png";
}
std::string ViolaColorTheme::getNormalButtonFile() {
    return "btn_viola.png";
}

Color3B HoneyColorTheme::getLeafColor1() {
    return {255, 98, 70};
}
Color3B HoneyColorTheme::getLeafColor2() {
    return {255, 185, 13};
}
Color3B HoneyColorTheme::getNormalSettingsButtonColor() {
    return {255, 205, 50};
}
Color3B HoneyColorTheme::getPressedSettingsButtonColor() {
    return getLeafColor2();
}
std::string HoneyColorTheme::getResumeButtonFile() {
    return "resume_honey.png";
}
std::string HoneyColorTheme::getPressedButtonFile() {
    return "btn_honey_pressed.png";
}
std::string HoneyColorTheme::getNormalButtonFile() {
    return "btn_honey.png";
}
