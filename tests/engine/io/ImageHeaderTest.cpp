// The size a PNG declares, read from its first bytes, and the limits on what may be decoded.
#include "engine/io/ImageHeader.h"

#include "engine/io/TempFolder.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>

using enginetest::TempFolder;

namespace {

// Builds PNG files byte by byte and checks three things the engine can tell without decoding
// pixels: the declared size, whether that size is within limits, and whether the chunks are all
// there. The size is read both from memory and from a file holding the same bytes, and both must
// give the same verdict. The check sums are mere filler.
std::string header(const std::string& sizes) {
    // The explicit length is needed because the literal contains zero bytes. 16 is the 8-byte
    // signature, the 4-byte chunk length and the 4 letters IHDR; width and height follow.
    return std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR", 16) + sizes;
}

} // namespace

TEST(ImageHeader, ReadsTheDeclaredSizeOnlyFromAPngHeader) {
    // Both numbers are four bytes, highest first: 0xb5 is 181 and 0x7530 is 30000. Zero and values
    // with the top bit set are refused, the latter because they do not fit an int.
    const struct {
        const char* what;
        std::string bytes;
        bool ok;
        int wide;
        int high;
    } cases[] = {
        {"181 x 241", header(std::string("\0\0\0\xb5\0\0\0\xf1", 8)), true, 181, 241},
        {"30000 x 30000", header(std::string("\0\0\x75\x30\0\0\x75\x30", 8)), true, 30000, 30000},
        {"a zero width", header(std::string("\0\0\0\0\0\0\0\x01", 8)), false, 0, 0},
        {"a width past 2^31", header(std::string("\x80\0\0\0\0\0\0\x01", 8)), false, 0, 0},
        {"cut short", header(std::string("\0\0\0", 3)), false, 0, 0},
        {"another chunk first", std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIDAT\0\0\0\x01\0\0\0\x01", 24), false,
         0, 0},
        {"a JPEG", std::string("\xff\xd8\xff\xe0\0\x10JFIF\0\x01\x01\0\0\x01\0\x01\0\0\0\0\0\0", 24), false,
         0, 0},
    };
    TempFolder folder;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        int wide = 0;
        int high = 0;
        EXPECT_EQ(engine::pngSizeFromHeader(reinterpret_cast<const unsigned char*>(c.bytes.data()),
                                            c.bytes.size(), wide, high),
                  c.ok);
        const std::string path = folder.file("picture.png");
        // The unnamed stream is closed at the end of this statement, so the bytes are on disk
        // before they are read back.
        std::ofstream(path, std::ios::binary) << c.bytes;
        std::string reason;
        EXPECT_EQ(engine::readPngSize(path, wide, high, reason), c.ok) << reason;
        if (c.ok) {
            EXPECT_EQ(wide, c.wide);
            EXPECT_EQ(high, c.high);
        }
    }
    int wide = 0;
    int high = 0;
    std::string reason;
    EXPECT_FALSE(engine::readPngSize(folder.file("missing.png"), wide, high, reason));
    EXPECT_FALSE(engine::readPngSize(folder.path(), wide, high, reason));
    EXPECT_EQ(reason, "is a folder");
}

TEST(ImageHeader, DecodedSizeStaysWithinBothLimits) {
    std::string reason;
    EXPECT_TRUE(engine::decodedSizeAllowed(1024, 1024, 1024, 1024, reason));
    EXPECT_FALSE(engine::decodedSizeAllowed(1025, 10, 1024, 1024, reason));
    EXPECT_EQ(reason.rfind("declares 1025 x 10 pixels", 0), 0u) << reason;
    // 4097 x 4096 is 16781312 pixels, just above the 16777216 of 4096 x 4096 allowed below. The
    // side limits are far away, so only the total can refuse it.
    EXPECT_FALSE(engine::decodedSizeAllowed(4097, 4096, 1 << 30, 1 << 30, reason)) << "the overall limit";
    EXPECT_TRUE(engine::decodedSizeAllowed(4096, 4096, 1 << 30, 1 << 30, reason));
}

TEST(ImageHeader, ChunksMustBeWholeFromTheHeaderToTheEnd) {
    // The header's IHDR chunk (13 bytes of data and a check sum), then the chunks under test.
    const std::string ihdr =
        std::string("\x89PNG\r\n\x1a\n\0\0\0\x0dIHDR\0\0\0\x05\0\0\0\x05\x08\x06\0\0\0", 29) +
        std::string(4, 'c');
    // The length goes into the last of four bytes, so it must stay below 256. A chunk with 10
    // bytes of data is 4 + 4 + 10 + 4 = 22 bytes long.
    auto chunk = [](const char* type, std::size_t length) {
        std::string bytes(4, '\0');
        bytes[3] = static_cast<char>(length);
        return bytes + type + std::string(length, 'd') + std::string(4, 'c');
    };
    std::string huge = std::string("\x20\0\0\0IDAT", 8) + "short"; // declares 512 MiB of data
    // The chunk cut short keeps 12 of its 22 bytes: length, type and four bytes of data. At least
    // one IDAT and a closing IEND are needed for a complete file.
    const struct {
        const char* what;
        std::string bytes;
        bool complete;
    } cases[] = {
        {"whole", ihdr + chunk("IDAT", 10) + chunk("IEND", 0), true},
        {"two data chunks", ihdr + chunk("IDAT", 3) + chunk("IDAT", 3) + chunk("IEND", 0), true},
        {"no end", ihdr + chunk("IDAT", 10), false},
        {"no data", ihdr + chunk("IEND", 0), false},
        {"a data chunk cut short", ihdr + chunk("IDAT", 10).substr(0, 12), false},
        {"a length past the end", ihdr + huge, false},
        {"only the header", ihdr, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(
            engine::pngChunksComplete(reinterpret_cast<const unsigned char*>(c.bytes.data()), c.bytes.size()),
            c.complete);
    }
}
