// PNG reading and writing through SDL_image, for screenshots, render textures and tests.
#pragma once

#include <string>
#include <vector>

namespace engine {

// Writes RGBA8 pixels (rows top to bottom) as a PNG with alpha. The file is replaced atomically: the
// picture goes to a temporary file in the same folder first, which is then renamed over `path`.
bool writePng(const std::string& path, int pixelsWide, int pixelsHigh,
              const std::vector<unsigned char>& rgba);

// Reads a picture file into RGBA8 pixels; false (with a log line) when it cannot be read.
bool readImage(const std::string& path, int& pixelsWide, int& pixelsHigh, std::vector<unsigned char>& rgba);

} // namespace engine
