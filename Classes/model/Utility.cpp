// Utility: colour lookup, distances, time text, thumbnail paths and colour-map filtering.
#include "model/Utility.h"

#include "engine/io/FileUtils.h"

#include <cmath>

int Utility::colorCodeForColor(const ColorMap& colorMap, const engine::Color3B& color) {
    for (const auto& entry : colorMap) {
        if (entry.second == color)
            return entry.first;
    }
    return -1;
}

double Utility::squaredDistance(const engine::Vec2& a, const engine::Vec2& b) {
    const double dx = static_cast<float>(b.x - a.x);
    const double dy = static_cast<float>(b.y - a.y);
    return dx * dx + dy * dy;
}

double Utility::distance(const engine::Vec2& a, const engine::Vec2& b) {
    return std::sqrt(squaredDistance(a, b));
}

namespace {
std::string twoDigits(long value) {
    return (value < 10 ? "0" : "") + std::to_string(value);
}
} // namespace

std::string Utility::formattedTime(long seconds) {
    const long minutes = seconds / 60;
    return twoDigits(minutes) + ":" + twoDigits(seconds - 60 * minutes);
}

std::string Utility::pngPath(const std::string& name) {
    return engine::FileUtils::getInstance()->getWritablePath() + name + ".png";
}

bool Utility::pngExists(const std::string& name) {
    return engine::FileUtils::getInstance()->isFileExist(pngPath(name));
}

ColorMap Utility::filterColorMap(ColorMap colorMap, const std::vector<int>& keys) {
    ColorMap filtered;
    for (int key : keys) {
        auto found = colorMap.find(key);
        filtered.emplace(key, found != colorMap.end() ? found->second : engine::Color3B{0, 0, 0});
    }
    return filtered;
}
