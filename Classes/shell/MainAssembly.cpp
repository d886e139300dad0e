// MainAssembly: the theme chosen once per run.
#include "shell/MainAssembly.h"

#include "themes/Themes.h"

#include "engine/base/Random.h"

MainAssembly* MainAssembly::getInstance() {
    static MainAssembly* instance = new MainAssembly();
    return instance;
}

MainAssembly::MainAssembly() : _theme(createTheme(engine::Random::getInstance().nextInt(0, 4))) {}

std::unique_ptr<ColorTheme> MainAssembly::createTheme(int pick) {
    switch (pick) {
    case 0:
        return std::make_unique<AccentColorTheme>(Themes::Viola);
    case 1:
        return std::make_unique<AccentColorTheme>(Themes::Honey);
    case 2:
        return std::make_unique<AccentColorTheme>(Themes::Mint);
    case 3:
        return std::make_unique<AccentColorTheme>(Themes::Capri);
    default:
        return std::make_unique<AccentColorTheme>(Themes::Bio);
    }
}
