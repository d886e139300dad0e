// PNG files through SDL_image, written atomically.
#include "engine/platform/sdl/SDLImage.h"

#include "engine/base/Log.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <unistd.h>

namespace engine {

namespace {

bool syncFile(const std::string& path) {
    int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0)
        return false;
    bool ok = ::fsync(fd) == 0;
    ::close(fd);
    return ok;
}

} // namespace

bool writePng(const std::string& path, int pixelsWide, int pixelsHigh,
              const std::vector<unsigned char>& rgba) {
    if (path.empty() || pixelsWide <= 0 || pixelsHigh <= 0 ||
        rgba.size() < static_cast<std::size_t>(pixelsWide) * static_cast<std::size_t>(pixelsHigh) * 4) {
        log("PNG \"%s\" not written: no pixels", path.c_str());
        return false;
    }
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormatFrom(const_cast<unsigned char*>(rgba.data()), pixelsWide, pixelsHigh,
                                           32, pixelsWide * 4, SDL_PIXELFORMAT_RGBA32);
    if (!surface) {
        log("PNG \"%s\" not written: %s", path.c_str(), SDL_GetError());
        return false;
    }
    std::string temporary = path + ".tmp";
    bool ok = IMG_SavePNG(surface, temporary.c_str()) == 0;
    SDL_FreeSurface(surface);
    if (!ok) {
        log("PNG \"%s\" not written: %s", path.c_str(), IMG_GetError());
        std::remove(temporary.c_str());
        return false;
    }
    if (!syncFile(temporary) || std::rename(temporary.c_str(), path.c_str()) != 0) {
        log("PNG \"%s\" not written: %s", path.c_str(), std::strerror(errno));
        std::remove(temporary.c_str());
        return false;
    }
    return true;
}

bool readImage(const std::string& path, int& pixelsWide, int& pixelsHigh, std::vector<unsigned char>& rgba) {
    SDL_Surface* loaded = IMG_Load(path.c_str());
    if (!loaded) {
        log("cannot read the picture \"%s\": %s", path.c_str(), IMG_GetError());
        return false;
    }
    SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    if (!converted) {
        log("cannot convert the picture \"%s\": %s", path.c_str(), SDL_GetError());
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
