// PNG reading and writing through SDL_image, for screenshots, render textures and tests.
#pragma once

#include <string>
#include <vector>

namespace engine {

// Writes RGBA8 pixels (rows top to bottom) as a PNG with alpha. The file is replaced atomically: the
// picture goes to a temporary file in the same folder first, which is then renamed over `path`.
bool writePng(const std::string& path, int pixelsWide, int pixelsHigh,
              const std::vector<unsigned char>& rgba);

// Reads a picture file into RGBA8 pixels; false (with a log line) when it cannot be read. A PNG's size
// is checked in its header before it is decoded: one declaring more than kMaxDecodedPixels is refused.
bool readImage(const std::string& path, int& pixelsWide, int& pixelsHigh, std::vector<unsigned char>& rgba);

// The same for a PNG that may be at most `maxWide` × `maxHigh` pixels, of at most 64 MiB and whole
// (pngChunksComplete): anything else (another format, a larger picture, a file cut short) is refused
// before a byte of it is decoded.
bool readPngWithin(const std::string& path, int maxWide, int maxHigh, int& pixelsWide, int& pixelsHigh,
                   std::vector<unsigned char>& rgba);

// Whether the picture at `path` may be decoded: a PNG within kMaxDecodedPixels, or another format
// (whose size cannot be told beforehand). False with a log line otherwise.
bool decodingAllowed(const std::string& path);

} // namespace engine
