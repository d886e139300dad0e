// PNG files through SDL_image, written atomically.
#include "engine/platform/sdl/SDLImage.h"

#include "engine/base/Log.h"
#include "engine/io/FileIO.h"
#include "engine/io/ImageHeader.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdint>
#include <cstring>

namespace engine {

namespace {

// An SDL stream that appends what is written to a byte buffer, so a PNG can be encoded in memory.
std::size_t appendToBuffer(SDL_RWops* stream, const void* data, std::size_t size, std::size_t count) {
    auto* buffer = static_cast<std::vector<unsigned char>*>(stream->hidden.unknown.data1);
    const auto* bytes = static_cast<const unsigned char*>(data);
    buffer->insert(buffer->end(), bytes, bytes + size * count);
    return count;
}

int closeBufferStream(SDL_RWops* stream) {
    SDL_FreeRW(stream);
    return 0;
}

bool encodePng(SDL_Surface* surface, std::vector<unsigned char>& out) {
    SDL_RWops* stream = SDL_AllocRW();
    if (stream == nullptr)
        return false;
    stream->type = SDL_RWOPS_UNKNOWN;
    stream->write = appendToBuffer;
    stream->close = closeBufferStream;
    stream->hidden.unknown.data1 = &out;
    return IMG_SavePNG_RW(surface, stream, 1) == 0;
}

} // namespace

bool writePng(const std::string& path, int pixelsWide, int pixelsHigh,
              const std::vector<unsigned char>& rgba) {
    if (path.empty() || pixelsWide <= 0 || pixelsHigh <= 0 ||
        rgba.size() < static_cast<std::size_t>(pixelsWide) * static_cast<std::size_t>(pixelsHigh) * 4) {
        logWarning("PNG \"%s\" not written: no pixels", path.c_str());
        return false;
    }
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<unsigned char*>(rgba.data()), pixelsWide, pixelsHigh,
                                           32, pixelsWide * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        logWarning("PNG \"%s\" not written: %s", path.c_str(), SDL_GetError());
        return false;
    }
    std::vector<unsigned char> png;
    const bool encoded = encodePng(surface, png);
    SDL_FreeSurface(surface);
    if (!encoded) {
        logWarning("PNG \"%s\" not written: %s", path.c_str(), IMG_GetError());
        return false;
    }
    return writeFileAtomically(path, png.data(), png.size());
}

bool decodingAllowed(const std::string& path) {
    int wide = 0;
    int high = 0;
    std::string reason;
    if (!readPngSize(path, wide, high, reason))
        return true;
    if (decodedSizeAllowed(wide, high, INT32_MAX, INT32_MAX, reason))
        return true;
    log("the picture \"%s\" is not decoded: it %s", path.c_str(), reason.c_str());
    return false;
}

bool readPngWithin(const std::string& path, int maxWide, int maxHigh, int& pixelsWide, int& pixelsHigh,
                   std::vector<unsigned char>& rgba) {
    int wide = 0;
    int high = 0;
    std::string reason;
    if (!readCompletePngSize(path, std::size_t{64} * 1024 * 1024, wide, high, reason) ||
        !decodedSizeAllowed(wide, high, maxWide, maxHigh, reason)) {
        log("the picture \"%s\" is not decoded: it %s", path.c_str(), reason.c_str());
        return false;
    }
    if (!readImage(path, pixelsWide, pixelsHigh, rgba))
        return false;
    // The header was read before the file was opened again: a file replaced in between is checked too.
    if (pixelsWide != wide || pixelsHigh != high) {
        log("the picture \"%s\" changed while it was read", path.c_str());
        rgba.clear();
        return false;
    }
    return true;
}

bool readImage(const std::string& path, int& pixelsWide, int& pixelsHigh, std::vector<unsigned char>& rgba) {
    if (!decodingAllowed(path))
        return false;
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
        logWarning("cannot read the picture \"%s\": %s", path.c_str(), IMG_GetError());
        return false;
    }
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!converted) {
        logWarning("cannot convert the picture \"%s\": %s", path.c_str(), SDL_GetError());
        return false;
    }
    pixelsWide = converted->w;
    pixelsHigh = converted->h;
    rgba.resize(static_cast<std::size_t>(pixelsWide) * static_cast<std::size_t>(pixelsHigh) * 4);
    SDL_LockSurface(converted);
    for (int y = 0; y < pixelsHigh; ++y)
        std::memcpy(rgba.data() + static_cast<std::size_t>(y) * pixelsWide * 4,
                    static_cast<unsigned char*>(converted->pixels) +
                        static_cast<std::size_t>(y) * converted->pitch,
                    static_cast<std::size_t>(pixelsWide) * 4);
    SDL_UnlockSurface(converted);
    SDL_FreeSurface(converted);
    return true;
}

} // namespace engine
