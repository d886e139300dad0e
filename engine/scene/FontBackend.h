// The interface through which labels measure and rasterise TrueType text; the platform provides it.
#pragma once

#include <string>
#include <vector>

namespace engine {

// Vertical measures of a font at one size, in the units the size was given in.
struct FontMetrics {
    float ascent = 0;     // from the baseline up to the top of the tallest glyphs
    float descent = 0;    // from the baseline down to the bottom of the lowest glyphs (positive)
    float lineHeight = 0; // the recommended distance between two baselines
};

// One line of text drawn white, its coverage in the alpha channel; RGBA8 rows from top to bottom.
struct TextImage {
    int pixelsWide = 0;
    int pixelsHigh = 0;
    std::vector<unsigned char> rgba;
};

class FontBackend {
public:
    virtual ~FontBackend() = default;

    // `fontPath` is a full path; `size` the font size (points for measuring, pixels for rasterising).
    // A font that cannot be opened gives false (and one log line for that file).
    virtual bool metrics(const std::string& fontPath, float size, FontMetrics& out) = 0;
    // The advance width of one line of UTF-8 text (no line breaks); 0 when the font cannot be opened.
    virtual float lineWidth(const std::string& fontPath, float size, const std::string& utf8) = 0;
    // Draws one line; its image is as high as the font's ascent plus descent at `size`.
    virtual bool rasterizeLine(const std::string& fontPath, float size, const std::string& utf8,
                               TextImage& out) = 0;

    // The process's back end (set by the platform at start-up); nullptr when none is installed, in which
    // case TrueType labels measure as empty and draw nothing.
    static FontBackend* getInstance();
    static void setInstance(FontBackend* backend);
};

} // namespace engine
