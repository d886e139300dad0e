// Fuzz target: thumbnails through the image loader with its decoded-size limit. The input is the
// thumbnail file; a picture the loader accepts is a PNG of at most 1024 x 1024 pixels whose pixels are
// all there, and the loader never decodes more than that (a larger one would pass the memory limit).
#include "FuzzSupport.h"
#include "engine/io/ImageHeader.h"
#include "engine/platform/sdl/SDLImage.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

constexpr int kLimit = 1024;

void fail(const std::string& what) {
    std::fprintf(stderr, "%s\n", what.c_str());
    std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
    fuzzsupport::silenceStandardOutput();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string path =
        fuzzsupport::scratchFile("thumbnail.png", std::string(reinterpret_cast<const char*>(data), size));
    int declaredWide = 0;
    int declaredHigh = 0;
    const bool isPng = engine::pngSizeFromHeader(data, size, declaredWide, declaredHigh);
    int wide = 0;
    int high = 0;
    std::vector<unsigned char> rgba;
    if (!engine::readPngWithin(path, kLimit, kLimit, wide, high, rgba))
        return 0;
    if (!isPng)
        fail("a file without a PNG header was decoded");
    if (wide != declaredWide || high != declaredHigh)
        fail("the decoded size differs from the declared one");
    if (wide < 1 || high < 1 || wide > kLimit || high > kLimit)
        fail("a picture beyond the limit was decoded: " + std::to_string(wide) + " x " +
             std::to_string(high));
    if (rgba.size() != static_cast<std::size_t>(wide) * static_cast<std::size_t>(high) * 4)
        fail("the pixels do not fill the picture");
    return 0;
}
