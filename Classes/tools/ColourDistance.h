// Perceived colour difference (CIEDE2000) and colour-vision simulation for puzzle palettes.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// An 8-bit sRGB colour.
struct SrgbColour {
    std::uint8_t r = 0;
    std::uint8_t g = 0;
    std::uint8_t b = 0;

    bool operator==(const SrgbColour& other) const { return r == other.r && g == other.g && b == other.b; }
};

// CIE L*a*b* under the D65 white point.
struct LabColour {
    double l = 0.0;
    double a = 0.0;
    double b = 0.0;
};

enum class ColourVision { Normal, Deuteranopia, Protanopia, Tritanopia };

const char* colourVisionName(ColourVision vision);

namespace ColourDistance {

// The sRGB colour (gamma-encoded, 0 to 255 per channel) in L*a*b*.
LabColour toLab(const SrgbColour& colour);

// The CIEDE2000 colour difference with the parametric factors kL = kC = kH = 1.
double ciede2000(const LabColour& first, const LabColour& second);
double ciede2000(const SrgbColour& first, const SrgbColour& second);

// How the colour looks with a full (severity 1) dichromacy, by the model of Machado, Oliveira and
// Fernandes (2009) applied to linear RGB; Normal gives the colour back.
SrgbColour simulate(ColourVision vision, const SrgbColour& colour);

// The least CIEDE2000 difference two paint colours of one puzzle may have as seen with normal vision,
// and as seen with each of the three dichromacies.
constexpr double kMinimumDistance = 12.0;
constexpr double kMinimumSimulatedDistance = 8.0;

} // namespace ColourDistance

// One pair of paint colours of a palette that are too alike for some viewer.
struct ColourConfusion {
    int firstKey = 0;
    int secondKey = 0;
    SrgbColour first;
    SrgbColour second;
    ColourVision vision = ColourVision::Normal;
    double distance = 0.0;

    // "#E8364F and #C2364F are 4.3 apart in CIEDE2000 (12 needed)", with the vision named when it is
    // a simulated one.
    std::string describe() const;
};

struct PaletteColour {
    int key = 0;
    SrgbColour colour;
};

// Every pair of the palette that breaks the rule, each pair once with the vision in which it is
// closest relative to its limit (normal vision first when it fails there), in palette order.
std::vector<ColourConfusion> paletteConfusions(const std::vector<PaletteColour>& palette);

// "#RRGGBB".
std::string hexColour(const SrgbColour& colour);
