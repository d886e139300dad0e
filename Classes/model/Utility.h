// Small helpers: colour lookup, distances, the timer's text, thumbnail paths, colour-map filtering.
#pragma once

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "model/ColorMap.h"

#include <string>
#include <vector>

class Utility {
public:
    // The smallest key whose colour equals `color`; -1 when none does.
    static int colorCodeForColor(const ColorMap& colorMap, const engine::Color3B& color);
    // Differences in single precision, squares and sum in double precision.
    static double squaredDistance(const engine::Vec2& a, const engine::Vec2& b);
    static double distance(const engine::Vec2& a, const engine::Vec2& b);
    // "MM:SS" with two digits at least for each; minutes are not capped ("62:05").
    static std::string formattedTime(long seconds);
    // The writable folder followed by `name` and ".png".
    static std::string pngPath(const std::string& name);
    static bool pngExists(const std::string& name);
    // The entries of `colorMap` for `keys`, in order; a missing key gets black, a repeated key counts once.
    static ColorMap filterColorMap(ColorMap colorMap, const std::vector<int>& keys);
};
