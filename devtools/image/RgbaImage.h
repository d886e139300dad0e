// The developer tools' picture: 8-bit RGBA with straight alpha in memory, read and written as PNG.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace image {

struct Rgb {
    uint8_t r = 0;
    uint8_t g = 0;
    uint8_t b = 0;
};

class RgbaImage {
public:
    RgbaImage() = default;
    RgbaImage(int width, int height);

    int width() const { return _width; }
    int height() const { return _height; }
    bool empty() const { return _width == 0 || _height == 0; }
    uint8_t* pixel(int x, int y) { return &_pixels[offset(x, y)]; }
    const uint8_t* pixel(int x, int y) const { return &_pixels[offset(x, y)]; }

    // Sets every pixel to the colour with the given alpha.
    void fill(Rgb color, uint8_t alpha);
    // Sets every pixel of the rectangle (clipped to the picture) to 0xRRGGBBAA.
    void fillRect(int x, int y, int w, int h, uint32_t rgba);
    // Copies `source` with its top-left corner at (x, y), replacing the pixels; clipped.
    void copyFrom(const RgbaImage& source, int x, int y);
    // Draws `source` over this picture at (x, y) with "over" blending; clipped.
    void blendFrom(const RgbaImage& source, int x, int y);
    // A copy shrunk by a whole factor (box filter in premultiplied form, so clear pixels do not darken
    // the edges).
    RgbaImage shrunk(int factor) const;

    // Reads any PNG as RGBA; false (with `error` naming the file) when it is missing or not a PNG.
    bool loadPng(const std::string& path, std::string& error);
    // The picture as the bytes of an RGBA PNG file; false with `error` when it cannot be encoded.
    bool encodePng(std::vector<uint8_t>& out, std::string& error) const;
    // Writes an RGBA PNG atomically (the old file stays whole until the new one is complete); false
    // with `error` naming the file when it cannot be written.
    bool savePng(const std::string& path, std::string& error) const;

private:
    std::size_t offset(int x, int y) const {
        return (static_cast<std::size_t>(y) * static_cast<std::size_t>(_width) +
                static_cast<std::size_t>(x)) *
               4;
    }

    int _width = 0;
    int _height = 0;
    std::vector<uint8_t> _pixels;
};

} // namespace image
