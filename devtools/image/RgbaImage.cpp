// Pixel operations and PNG input and output of the tools' picture.
#include "RgbaImage.h"

#include "engine/io/FileIO.h"

#include <png.h>

#include <algorithm>

namespace image {

namespace {

// Straight-alpha "over": the source's pixel drawn on the destination's.
void blendPixel(const uint8_t* s, uint8_t* d) {
    const float sa = static_cast<float>(s[3]) / 255.0f;
    const float da = static_cast<float>(d[3]) / 255.0f;
    const float outA = sa + da * (1.0f - sa);
    for (int c = 0; c < 3; ++c) {
        const float v =
            outA > 0.0f ? (static_cast<float>(s[c]) * sa + static_cast<float>(d[c]) * da * (1.0f - sa)) / outA
                        : 0.0f;
        d[c] = static_cast<uint8_t>(v + 0.5f);
    }
    d[3] = static_cast<uint8_t>(outA * 255.0f + 0.5f);
}

} // namespace

RgbaImage::RgbaImage(int width, int height)
    : _width(std::max(0, width)), _height(std::max(0, height)),
      _pixels(static_cast<std::size_t>(_width) * static_cast<std::size_t>(_height) * 4, 0) {}

void RgbaImage::fill(Rgb color, uint8_t alpha) {
    for (std::size_t i = 0; i < _pixels.size(); i += 4) {
        _pixels[i] = color.r;
        _pixels[i + 1] = color.g;
        _pixels[i + 2] = color.b;
        _pixels[i + 3] = alpha;
    }
}

void RgbaImage::fillRect(int x, int y, int w, int h, uint32_t rgba) {
    for (int yy = std::max(0, y); yy < std::min(_height, y + h); ++yy) {
        for (int xx = std::max(0, x); xx < std::min(_width, x + w); ++xx) {
            uint8_t* p = pixel(xx, yy);
            p[0] = static_cast<uint8_t>(rgba >> 24);
            p[1] = static_cast<uint8_t>(rgba >> 16);
            p[2] = static_cast<uint8_t>(rgba >> 8);
            p[3] = static_cast<uint8_t>(rgba);
        }
    }
}

void RgbaImage::copyFrom(const RgbaImage& source, int x, int y) {
    for (int sy = 0; sy < source.height(); ++sy) {
        for (int sx = 0; sx < source.width(); ++sx) {
            const int dx = x + sx, dy = y + sy;
            if (dx < 0 || dy < 0 || dx >= _width || dy >= _height)
                continue;
            std::copy_n(source.pixel(sx, sy), 4, pixel(dx, dy));
        }
    }
}

void RgbaImage::blendFrom(const RgbaImage& source, int x, int y) {
    for (int sy = 0; sy < source.height(); ++sy) {
        for (int sx = 0; sx < source.width(); ++sx) {
            const int dx = x + sx, dy = y + sy;
            if (dx < 0 || dy < 0 || dx >= _width || dy >= _height)
                continue;
            blendPixel(source.pixel(sx, sy), pixel(dx, dy));
        }
    }
}

RgbaImage RgbaImage::shrunk(int factor) const {
    if (factor <= 1)
        return *this;
    RgbaImage out(std::max(1, _width / factor), std::max(1, _height / factor));
    for (int y = 0; y < out.height(); ++y) {
        for (int x = 0; x < out.width(); ++x) {
            float sum[4] = {0, 0, 0, 0};
            int n = 0;
            for (int yy = y * factor; yy < std::min(_height, (y + 1) * factor); ++yy) {
                for (int xx = x * factor; xx < std::min(_width, (x + 1) * factor); ++xx) {
                    const uint8_t* p = pixel(xx, yy);
                    const float a = static_cast<float>(p[3]) / 255.0f;
                    for (int c = 0; c < 3; ++c)
                        sum[c] += static_cast<float>(p[c]) * a;
                    sum[3] += a;
                    ++n;
                }
            }
            uint8_t* d = out.pixel(x, y);
            for (int c = 0; c < 3; ++c)
                d[c] = static_cast<uint8_t>(sum[3] > 0 ? sum[c] / sum[3] + 0.5f : 0);
            d[3] = static_cast<uint8_t>(n ? sum[3] / static_cast<float>(n) * 255 + 0.5f : 0);
        }
    }
    return out;
}

bool RgbaImage::loadPng(const std::string& path, std::string& error) {
    std::string bytes;
    std::string reason;
    if (!engine::readWholeFile(path, bytes, reason)) {
        error = path + ": " + reason;
        return false;
    }
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) {
        error = path + ": " + image.message;
        return false;
    }
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> pixels(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, pixels.data(), 0, nullptr)) {
        error = path + ": " + image.message;
        png_image_free(&image);
        return false;
    }
    _width = static_cast<int>(image.width);
    _height = static_cast<int>(image.height);
    _pixels = std::move(pixels);
    return true;
}

bool RgbaImage::encodePng(std::vector<uint8_t>& out, std::string& error) const {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(_width);
    image.height = static_cast<png_uint_32>(_height);
    image.format = PNG_FORMAT_RGBA;
    png_alloc_size_t size = 0;
    if (!png_image_write_to_memory(&image, nullptr, &size, 0, _pixels.data(), 0, nullptr)) {
        error = image.message;
        return false;
    }
    out.resize(size);
    if (!png_image_write_to_memory(&image, out.data(), &size, 0, _pixels.data(), 0, nullptr)) {
        error = image.message;
        return false;
    }
    out.resize(size);
    return true;
}

bool RgbaImage::savePng(const std::string& path, std::string& error) const {
    std::vector<uint8_t> bytes;
    if (!encodePng(bytes, error)) {
        error = path + ": " + error;
        return false;
    }
    if (!engine::writeFileAtomically(path, bytes.data(), bytes.size())) {
        error = path + ": cannot be written (the reason is on the line above)";
        return false;
    }
    return true;
}

} // namespace image
