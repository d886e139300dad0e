// The pixel size a PNG file declares, read from its header before anything is decoded.
#pragma once

#include <cstddef>
#include <string>

namespace engine {

// No picture the engine decodes may declare more pixels than this (16 million, 64 MB as RGBA).
constexpr long long kMaxDecodedPixels = 4096LL * 4096LL;

// The size from the first `size` bytes of a file: true when they hold the PNG signature followed by its
// IHDR chunk with a width and a height from 1 to 2^31 - 1.
bool pngSizeFromHeader(const unsigned char* bytes, std::size_t size, int& pixelsWide, int& pixelsHigh);

// The size the PNG file at `path` declares; only its first bytes are read. False with `reason` when
// the file cannot be read or is not a PNG.
bool readPngSize(const std::string& path, int& pixelsWide, int& pixelsHigh, std::string& reason);

// Whether `size` bytes of a PNG hold whole chunks, from the IHDR to the IEND with at least one IDAT
// between: a chunk whose stated length runs past the end of the file (a file cut short) is refused, as
// the decoder could wait for its missing bytes without end.
bool pngChunksComplete(const unsigned char* bytes, std::size_t size);

// The size the PNG file at `path` declares, when the file is at most `maxFileBytes` long and its chunks
// are complete (pngChunksComplete). False with `reason` otherwise.
bool readCompletePngSize(const std::string& path, std::size_t maxFileBytes, int& pixelsWide, int& pixelsHigh,
                         std::string& reason);

// Whether a picture of that size may be decoded: at most `maxWide` × `maxHigh` and kMaxDecodedPixels.
// False with `reason` ("declares 30000 x 30000 pixels, more than ...") otherwise.
bool decodedSizeAllowed(int pixelsWide, int pixelsHigh, int maxWide, int maxHigh, std::string& reason);

} // namespace engine
