// Colours written in puzzle files: hexadecimal RGB and the X11 colour names.
#pragma once

#include <string>

#include "engine/base/Color.h"

// "#rrggbb", "rrggbb", "#rgb" or "rgb" (hexadecimal, either case); false for anything else.
bool colourFromHex(const std::string& text, engine::Color3B& out);

// An X11 colour name ("red", "DarkOliveGreen", "light grey": case, spaces and underscores do not
// count), or "#" followed by a form colourFromHex reads; false when the text names no colour.
bool colourFromText(const std::string& text, engine::Color3B& out);
