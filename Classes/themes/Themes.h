// The five colour themes: each adds its two leaf colours, settings-button colours and button pictures.
#pragma once

#include "themes/ColorTheme.h"

// Declares one theme class; the five differ only in their accents.
#define TAVLIN_DECLARE_THEME(Name)                                                                           \
    class Name : public ColorTheme {                                                                         \
    public:                                                                                                  \
        engine::Color3B getLeafColor1() override;                                                            \
        engine::Color3B getLeafColor2() override;                                                            \
        engine::Color3B getNormalSettingsButtonColor() override;                                             \
        engine::Color3B getPressedSettingsButtonColor() override;                                            \
        std::string getResumeButtonFile() override;                                                          \
        std::string getPressedButtonFile() override;                                                         \
        std::string getNormalButtonFile() override;                                                          \
    };

TAVLIN_DECLARE_THEME(CapriColorTheme)
TAVLIN_DECLARE_THEME(BioColorTheme)
TAVLIN_DECLARE_THEME(MintColorTheme)
TAVLIN_DECLARE_THEME(ViolaColorTheme)
TAVLIN_DECLARE_THEME(HoneyColorTheme)

#undef TAVLIN_DECLARE_THEME
