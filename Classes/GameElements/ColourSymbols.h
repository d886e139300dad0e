// ColourSymbols: the small shape each paint colour of a puzzle carries for players who cannot tell its
// colours apart, and the "Colour symbols" setting that shows them.
#pragma once

#include "model/ColorMap.h"

#include "engine/base/Color.h"

#include <string>

namespace engine {
class Sprite;
}

// The n-th paint value of a colour map in picker order (increasing keys, the empty cell and the cross
// left out) has symbol n; a map with more colours than symbols starts again from the first. A symbol is
// drawn black or white on its colour, as the clue digits are.
struct ColourSymbols {
    static constexpr const char* kSettingKey = "UserDefaultsColourSymbols";

    // The stored setting (off when absent), or on for the whole run once forceOn was called.
    static bool enabled();
    // For headless runs (--colour-symbols): symbols show whatever the stored setting says.
    static void forceOn();

    static int symbolCount();
    // The symbol of `value` in `map`, or -1 for the empty cell, the cross and values not in the map.
    static int symbolIndex(const ColorMap& map, int value);
    // The sprite-sheet frame of symbol `index` (taken modulo the count); "" for a negative index.
    static std::string frameName(int index);

    // A hidden sprite for the symbols, anchored at its centre.
    static engine::Sprite* createSprite();
    // Shows symbol `index` on `sprite`, scaled to `side` points and tinted for `ground`, when symbols
    // are enabled and the index is not negative; hides it otherwise.
    static void show(engine::Sprite* sprite, int index, const engine::Color3B& ground, float side);
};
