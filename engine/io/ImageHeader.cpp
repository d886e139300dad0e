// Reading the size of a PNG from its signature and IHDR chunk.
#include "engine/io/ImageHeader.h"

#include "engine/io/FileIO.h"

#include <cstdint>
#include <cstring>

namespace engine {

namespace {

constexpr unsigned char kSignature[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
// The signature, the IHDR chunk's length and type, and its width and height.
constexpr std::size_t kHeaderBytes = 24;

std::uint32_t bigEndian(const unsigned char* at) {
    return static_cast<std::uint32_t>(at[0]) << 24 | static_cast<std::uint32_t>(at[1]) << 16 |
           static_cast<std::uint32_t>(at[2]) << 8 | static_cast<std::uint32_t>(at[3]);
}

} // namespace

bool pngSizeFromHeader(const unsigned char* bytes, std::size_t size, int& pixelsWide, int& pixelsHigh) {
    if (size < kHeaderBytes || std::memcmp(bytes, kSignature, sizeof kSignature) != 0 ||
        bigEndian(bytes + 8) != 13 || std::memcmp(bytes + 12, "IHDR", 4) != 0)
        return false;
    const std::uint32_t wide = bigEndian(bytes + 16);
    const std::uint32_t high = bigEndian(bytes + 20);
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

bool decodedSizeAllowed(int pixelsWide, int pixelsHigh, int maxWide, int maxHigh, std::string& reason) {
    const long long pixels = static_cast<long long>(pixelsWide) * pixelsHigh;
    if (pixelsWide <= maxWide && pixelsHigh <= maxHigh && pixels <= kMaxDecodedPixels)
        return true;
    reason = "declares " + std::to_string(pixelsWide) + " x " + std::to_string(pixelsHigh) +
             " pixels, more than " + std::to_string(maxWide) + " x " + std::to_string(maxHigh) + " or " +
             std::to_string(kMaxDecodedPixels) + " pixels in all";
    return false;
}

} // namespace engine
