// Reading the size of a PNG from its signature and IHDR chunk.
#include "engine/io/ImageHeader.h"

#include "engine/io/FileIO.h"

#include <cstdint>
#include <cstring>

namespace engine {

namespace {

// Works out the pixel size a PNG declares, and whether its chunks are whole, from raw bytes
// without decoding a picture. pngSizeFromHeader checks the fixed offsets of the header, and the
// other PNG functions build on it: readPngSize hands it the first 24 bytes of a file, while
// readCompletePngSize loads the whole file and then has pngChunksComplete walk the chunks too.
// decodedSizeAllowed works on numbers alone, so a size has to be read before it can be judged. No
// state is kept between calls.
constexpr unsigned char kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// The signature, the IHDR chunk's length and type, and its width and height.
constexpr std::size_t kHeaderBytes = 24;

std::uint32_t bigEndian(const unsigned char* at) {
    // Each byte is widened before its shift, since a plain byte promotes to a signed int, which
    // 0x80 shifted by 24 would overflow. The bytes 00 00 01 00 give 256.
    return static_cast<std::uint32_t>(at[0]) << 24 | static_cast<std::uint32_t>(at[1]) << 16 |
           static_cast<std::uint32_t>(at[2]) << 8 | static_cast<std::uint32_t>(at[3]);
}

} // namespace

bool pngSizeFromHeader(const unsigned char* bytes, std::size_t size, int& pixelsWide, int& pixelsHigh) {
    // The length test comes first, so that the reads up to offset 23 stay inside the buffer.
    if (size < kHeaderBytes || std::memcmp(bytes, kSignature, sizeof kSignature) != 0 ||
        bigEndian(bytes + 8) != 13 || std::memcmp(bytes + 12, "IHDR", 4) != 0)
        return false;
    const std::uint32_t wide = bigEndian(bytes + 16);
    const std::uint32_t high = bigEndian(bytes + 20);
    // Checked while still unsigned, so that the casts below cannot turn negative; on failure the
    // outputs keep their old values.
    if (wide < 1 || high < 1 || wide > INT32_MAX || high > INT32_MAX)
        return false;
    pixelsWide = static_cast<int>(wide);
    pixelsHigh = static_cast<int>(high);
    return true;
}

bool readPngSize(const std::string& path, int& pixelsWide, int& pixelsHigh, std::string& reason) {
    std::string start;
    if (!readFileStart(path, kHeaderBytes, start, reason))
        return false;
    if (!pngSizeFromHeader(reinterpret_cast<const unsigned char*>(start.data()), start.size(), pixelsWide,
                           pixelsHigh)) {
        reason = "is not a PNG picture";
        return false;
    }
    return true;
}

bool pngChunksComplete(const unsigned char* bytes, std::size_t size) {
    int wide = 0;
    int high = 0;
    if (!pngSizeFromHeader(bytes, size, wide, high))
        return false;
    bool data = false;
    // The subtraction cannot wrap: the header check ensures 24 bytes, and a step never passes the
    // end. An IHDR of 13 data bytes moves the position from 8 to 33.
    for (std::size_t at = sizeof kSignature; size - at >= 12;) {
        const std::uint32_t length = bigEndian(bytes + at);
        // The length, the type, the data and the check sum.
        if (length > size - at - 12)
            return false;
        const unsigned char* type = bytes + at + 4;
        if (std::memcmp(type, "IDAT", 4) == 0)
            data = true;
        if (std::memcmp(type, "IEND", 4) == 0)
            return data;
        at += 12 + static_cast<std::size_t>(length);
    }
    return false;
}

bool readCompletePngSize(const std::string& path, std::size_t maxFileBytes, int& pixelsWide, int& pixelsHigh,
                         std::string& reason) {
    std::string contents;
    if (!readWholeFile(path, contents, reason, maxFileBytes))
        return false;
    const auto* bytes = reinterpret_cast<const unsigned char*>(contents.data());
    if (!pngSizeFromHeader(bytes, contents.size(), pixelsWide, pixelsHigh)) {
        reason = "is not a PNG picture";
        return false;
    }
    if (!pngChunksComplete(bytes, contents.size())) {
        reason = "is a PNG picture cut short or without its image data";
        return false;
    }
    return true;
}

bool decodedSizeAllowed(int pixelsWide, int pixelsHigh, int maxWide, int maxHigh, std::string& reason) {
    // Widened before multiplying, as 65536 x 65536 does not fit an int.
    const long long pixels = static_cast<long long>(pixelsWide) * pixelsHigh;
    if (pixelsWide <= maxWide && pixelsHigh <= maxHigh && pixels <= kMaxDecodedPixels)
        return true;
    reason = "declares " + std::to_string(pixelsWide) + " x " + std::to_string(pixelsHigh) +
             " pixels, more than " + std::to_string(maxWide) + " x " + std::to_string(maxHigh) + " or " +
             std::to_string(kMaxDecodedPixels) + " pixels in all";
    return false;
}

} // namespace engine
