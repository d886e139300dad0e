// PNG reading and writing and simple compositing for RgbaImage.
#include "RgbaImage.h"

#include <png.h>


namespace fontgen {

RgbaImage::RgbaImage(int width, int height)
    : width_(width), height_(height), pixels_(static_cast<size_t>(width) * height * 4, 0) {}

void RgbaImage::fill(Rgb color, uint8_t alpha) {
    for (size_t i = 0; i < pixels_.size(); i += 4) {
        pixels_[i] = color.r;
        pixels_[i + 1] = color.g;
        pixels_[i + 2] = color.b;
        pixels_[i + 3] = alpha;
    }
}

void RgbaImage::blend(const RgbaImage& source, int x, int y) {
    for (int sy = 0; sy < source.height(); ++sy) {
        int ty = y + sy;
        if (ty < 0 || ty >= height_) {
            continue;
        }
        for (int sx = 0; sx < source.width(); ++sx) {
            int tx = x + sx;
            if (tx < 0 || tx >= width_) {
                continue;
            }
            const uint8_t* s = source.pixel(sx, sy);
            uint8_t* d = pixel(tx, ty);
            float sa = s[3] / 255.0f;
            float da = d[3] / 255.0f;
            float oa = sa + da * (1.0f - sa);
            for (int c = 0; c < 3; ++c) {
                float v = oa > 0.0f ? (s[c] * sa + d[c] * da * (1.0f - sa)) / oa : 0.0f;
                d[c] = static_cast<uint8_t>(v + 0.5f);
            }
            d[3] = static_cast<uint8_t>(oa * 255.0f + 0.5f);
        }
    }
}

bool RgbaImage::savePng(const std::string& path, std::string& error) const {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    image.width = static_cast<png_uint_32>(width_);
    image.height = static_cast<png_uint_32>(height_);
    image.format = PNG_FORMAT_RGBA;
    if (!png_image_write_to_file(&image, path.c_str(), 0, pixels_.data(), 0, nullptr)) {
        error = "cannot write PNG " + path + ": " + image.message;
        return false;
    }
    return true;
}

bool RgbaImage::loadPng(const std::string& path, std::string& error) {
    png_image image{};
    image.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&image, path.c_str())) {
        error = "cannot read PNG " + path + ": " + image.message;
        return false;
    }
    image.format = PNG_FORMAT_RGBA;
    std::vector<uint8_t> data(PNG_IMAGE_SIZE(image));
    if (!png_image_finish_read(&image, nullptr, data.data(), 0, nullptr)) {
        error = "cannot decode PNG " + path + ": " + image.message;
        png_image_free(&image);
        return false;
    }
    width_ = static_cast<int>(image.width);
    height_ = static_cast<int>(image.height);
    pixels_ = std::move(data);
    return true;
}

} // namespace fontgen
