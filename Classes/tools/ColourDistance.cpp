// CIEDE2000 after Sharma, Wu and Dalal (2005); dichromacy simulation after Machado et al. (2009).
#include "tools/ColourDistance.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace {

// Judges how alike colours look, for people with normal sight and with three kinds of dichromacy.
// sRGB bytes are made linear, turned into Lab and compared with CIEDE2000; a simulated colour is
// mixed in linear light and goes back to bytes before it is compared. The palette check runs each
// pair through these steps and keeps at most one finding per pair, which can then describe itself
// in words. Nothing here holds state between calls.
constexpr double kPi = 3.14159265358979323846;

double degrees(double radians) {
    return radians * 180.0 / kPi;
}

double radians(double degreesValue) {
    return degreesValue * kPi / 180.0;
}

// Small values take the straight segment: channel 10 (0.0392) is divided by 12.92, channel 11
// (0.0431) goes through the power.
double toLinear(std::uint8_t channel) {
    const double c = channel / 255.0;
    return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
}

// The clamp matters because the simulation matrices can leave 0 to 1: pure green under protanopia
// gives red 1.0526, which would round to 261 and wrap to 5 in a byte.
std::uint8_t toEncoded(double linear) {
    const double c = std::clamp(linear, 0.0, 1.0);
    const double encoded = c <= 0.0031308 ? c * 12.92 : 1.055 * std::pow(c, 1.0 / 2.4) - 0.055;
    return static_cast<std::uint8_t>(std::lround(encoded * 255.0));
}

// The straight piece near zero replaces the cube root where its slope grows without bound. At 0 it
// gives 4/29, so black comes out with lightness 116 × 4/29 − 16 = 0.
double labCurve(double t) {
    constexpr double delta = 6.0 / 29.0;
    return t > delta * delta * delta ? std::cbrt(t) : t / (3.0 * delta * delta) + 4.0 / 29.0;
}

// The hue angle in degrees, 0 to 360; 0 for a colour without chroma.
double hueAngle(double b, double a) {
    if (a == 0.0 && b == 0.0) {
        return 0.0;
    }
    // atan2 answers from −180 to 180, so b = −1 with a = 0 gives −90 and becomes 270.
    const double h = degrees(std::atan2(b, a));
    return h < 0.0 ? h + 360.0 : h;
}

using Matrix3 = double[3][3];

// Machado, Oliveira and Fernandes (2009), severity 1.0, for linear RGB.
constexpr Matrix3 kProtanopia = {
    {0.152286, 1.052583, -0.204868}, {0.114503, 0.786281, 0.099216}, {-0.003882, -0.048116, 1.051998}};
// As in the other two matrices, each row sums to 1 within rounding, so greys stay grey.
constexpr Matrix3 kDeuteranopia = {
    {0.367322, 0.860646, -0.227968}, {0.280085, 0.672501, 0.047413}, {-0.011820, 0.042940, 0.968881}};
constexpr Matrix3 kTritanopia = {
    {1.255528, -0.076749, -0.178779}, {-0.078411, 0.930809, 0.147602}, {0.004733, 0.691367, 0.303900}};

double limitFor(ColourVision vision) {
    return vision == ColourVision::Normal ? ColourDistance::kMinimumDistance
                                          : ColourDistance::kMinimumSimulatedDistance;
}

} // namespace

const char* colourVisionName(ColourVision vision) {
    switch (vision) {
    case ColourVision::Deuteranopia:
        return "deuteranopia";
    case ColourVision::Protanopia:
        return "protanopia";
    case ColourVision::Tritanopia:
        return "tritanopia";
    case ColourVision::Normal:
        break;
    }
    return "normal vision";
}

LabColour ColourDistance::toLab(const SrgbColour& colour) {
    const double r = toLinear(colour.r);
    const double g = toLinear(colour.g);
    const double b = toLinear(colour.b);
    // sRGB to XYZ (D65), then relative to the D65 white.
    const double x = (0.4124564 * r + 0.3575761 * g + 0.1804375 * b) / 0.95047;
    // No division here, since the white's Y is 1: the three weights add up to 1.
    const double y = 0.2126729 * r + 0.7151522 * g + 0.0721750 * b;
    const double z = (0.0193339 * r + 0.1191920 * g + 0.9503041 * b) / 1.08883;
    const double fx = labCurve(x);
    const double fy = labCurve(y);
    const double fz = labCurve(z);
    return {116.0 * fy - 16.0, 500.0 * (fx - fy), 200.0 * (fy - fz)};
}

double ColourDistance::ciede2000(const LabColour& first, const LabColour& second) {
    const double c1 = std::hypot(first.a, first.b);
    const double c2 = std::hypot(second.a, second.b);
    const double meanC = (c1 + c2) / 2.0;
    const double meanC7 = std::pow(meanC, 7.0);
    // Near grey g approaches 0.5 and stretches a by up to half; at high chroma it fades to 0. It
    // depends on the mean chroma of the pair, so a1 and a2 can't be kept per colour and reused.
    const double g = 0.5 * (1.0 - std::sqrt(meanC7 / (meanC7 + std::pow(25.0, 7.0))));
    const double a1 = (1.0 + g) * first.a;
    const double a2 = (1.0 + g) * second.a;
    const double cp1 = std::hypot(a1, first.b);
    const double cp2 = std::hypot(a2, second.b);
    const double hp1 = hueAngle(first.b, a1);
    const double hp2 = hueAngle(second.b, a2);

    const double deltaL = second.l - first.l;
    const double deltaC = cp2 - cp1;
    double deltaHue = 0.0;
    // A grey has no hue, so a pair with one keeps a hue difference of 0.
    if (cp1 * cp2 != 0.0) {
        deltaHue = hp2 - hp1;
        // Takes the short way round the circle: hues 350 and 10 differ by −340, which becomes 20.
        if (deltaHue > 180.0) {
            deltaHue -= 360.0;
        } else if (deltaHue < -180.0) {
            deltaHue += 360.0;
        }
    }
    const double deltaH = 2.0 * std::sqrt(cp1 * cp2) * std::sin(radians(deltaHue / 2.0));

    const double meanL = (first.l + second.l) / 2.0;
    const double meanCp = (cp1 + cp2) / 2.0;
    // With a grey in the pair the sum stays undivided: the grey adds 0, leaving the other colour's
    // hue.
    double meanH = hp1 + hp2;
    if (cp1 * cp2 != 0.0) {
        if (std::fabs(hp1 - hp2) <= 180.0) {
            meanH /= 2.0;
        } else if (hp1 + hp2 < 360.0) {
            // The mean must lie on the short arc too: 300 and 20 give (320 + 360) / 2 = 340, not
            // 160.
            meanH = (meanH + 360.0) / 2.0;
        } else {
            meanH = (meanH - 360.0) / 2.0;
        }
    }
    const double t = 1.0 - 0.17 * std::cos(radians(meanH - 30.0)) + 0.24 * std::cos(radians(2.0 * meanH)) +
                     0.32 * std::cos(radians(3.0 * meanH + 6.0)) -
                     0.20 * std::cos(radians(4.0 * meanH - 63.0));
    // Peaks at 30 for a mean hue of 275, in the blues, and dies away on both sides, so the
    // rotation term rt matters only there.
    const double deltaTheta = 30.0 * std::exp(-std::pow((meanH - 275.0) / 25.0, 2.0));
    const double meanCp7 = std::pow(meanCp, 7.0);
    const double rc = 2.0 * std::sqrt(meanCp7 / (meanCp7 + std::pow(25.0, 7.0)));
    const double lOffset = (meanL - 50.0) * (meanL - 50.0);
    // Lightness counts fully at a mean of 50 and less towards both ends: at 0 or 100 the divisor
    // is about 1.75.
    const double sl = 1.0 + 0.015 * lOffset / std::sqrt(20.0 + lOffset);
    const double sc = 1.0 + 0.045 * meanCp;
    const double sh = 1.0 + 0.015 * meanCp * t;
    const double rt = -std::sin(radians(2.0 * deltaTheta)) * rc;
    const double termL = deltaL / sl;
    const double termC = deltaC / sc;
    const double termH = deltaH / sh;
    // The cross term can be negative, but rt stays within about ±1.74, short of the 2 at which the
    // sum could drop below zero.
    return std::sqrt(termL * termL + termC * termC + termH * termH + rt * termC * termH);
}

double ColourDistance::ciede2000(const SrgbColour& first, const SrgbColour& second) {
    return ciede2000(toLab(first), toLab(second));
}

SrgbColour ColourDistance::simulate(ColourVision vision, const SrgbColour& colour) {
    const Matrix3* matrix = nullptr;
    switch (vision) {
    case ColourVision::Protanopia:
        matrix = &kProtanopia;
        break;
    case ColourVision::Deuteranopia:
        matrix = &kDeuteranopia;
        break;
    case ColourVision::Tritanopia:
        matrix = &kTritanopia;
        break;
    case ColourVision::Normal:
        return colour;
    }
    // The matrices apply to linear light, so the channels are decoded first.
    const double in[3] = {toLinear(colour.r), toLinear(colour.g), toLinear(colour.b)};
    std::uint8_t out[3] = {};
    for (int row = 0; row < 3; ++row) {
        const double* m = (*matrix)[row];
        out[row] = toEncoded(m[0] * in[0] + m[1] * in[1] + m[2] * in[2]);
    }
    return {out[0], out[1], out[2]};
}

std::string ColourConfusion::describe() const {
    char text[160];
    // The temporary strings behind c_str() live until the whole call ends.
    std::snprintf(text, sizeof text, "%s and %s are %.1f apart in CIEDE2000%s%s (%g needed)",
                  hexColour(first).c_str(), hexColour(second).c_str(), distance,
                  vision == ColourVision::Normal ? "" : " under ",
                  vision == ColourVision::Normal ? "" : colourVisionName(vision), limitFor(vision));
    return text;
}

std::vector<ColourConfusion> paletteConfusions(const std::vector<PaletteColour>& palette) {
    // Normal has to come first: the early break below relies on it having been measured before the
    // simulations.
    static constexpr ColourVision visions[] = {ColourVision::Normal, ColourVision::Deuteranopia,
                                               ColourVision::Protanopia, ColourVision::Tritanopia};
    std::vector<ColourConfusion> found;
    for (size_t i = 0; i < palette.size(); ++i) {
        for (size_t j = i + 1; j < palette.size(); ++j) {
            ColourConfusion worst;
            // Starting at 1 means a pair exactly at its limit passes.
            double worstShare = 1.0;
            for (ColourVision vision : visions) {
                const double distance =
                    ColourDistance::ciede2000(ColourDistance::simulate(vision, palette[i].colour),
                                              ColourDistance::simulate(vision, palette[j].colour));
                // Shares make different limits comparable: were they 10 and 5, a distance of 6
                // against 10 (0.6) would be worse than 4 against 5 (0.8).
                const double share = distance / limitFor(vision);
                if (share < worstShare) {
                    worst = {palette[i].key,    palette[j].key, palette[i].colour,
                             palette[j].colour, vision,         distance};
                    worstShare = share;
                }
                if (vision == ColourVision::Normal && worstShare < 1.0) {
                    break; // too alike for everyone: that is the finding to name
                }
            }
            if (worstShare < 1.0) {
                found.push_back(worst);
            }
        }
    }
    return found;
}

std::string hexColour(const SrgbColour& colour) {
    // Exactly the hash, six digits and the terminator; 0, 10, 255 gives #000AFF.
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", colour.r, colour.g, colour.b);
    return text;
}
