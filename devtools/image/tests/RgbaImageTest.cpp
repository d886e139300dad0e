// The tools' picture: PNG files written whole or not at all, compositing and shrinking.
#include "RgbaImage.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

using image::RgbaImage;

namespace {

class RgbaImageFiles : public ::testing::Test {
protected:
    void SetUp() override {
        _folder =
            std::filesystem::temp_directory_path() /
            ("tavlin-image-" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        std::filesystem::remove_all(_folder);
        std::filesystem::create_directories(_folder);
    }
    void TearDown() override { std::filesystem::remove_all(_folder); }
    std::string path(const std::string& name) const { return (_folder / name).string(); }
    int entries() const {
        int count = 0;
        for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(_folder))
            ++count;
        return count;
    }

    std::filesystem::path _folder;
};

TEST_F(RgbaImageFiles, SavedPictureReadsBackPixelForPixelAndLeavesNoTemporaryFile) {
    RgbaImage picture(3, 2);
    picture.fillRect(0, 0, 3, 2, 0x10203040u);
    picture.fillRect(2, 1, 1, 1, 0xff000080u);
    std::string error;
    ASSERT_TRUE(picture.savePng(path("a.png"), error)) << error;
    RgbaImage read;
    ASSERT_TRUE(read.loadPng(path("a.png"), error)) << error;
    ASSERT_EQ(read.width(), 3);
    ASSERT_EQ(read.height(), 2);
    for (int y = 0; y < 2; ++y)
        for (int x = 0; x < 3; ++x)
            for (int c = 0; c < 4; ++c)
                EXPECT_EQ(read.pixel(x, y)[c], picture.pixel(x, y)[c]) << x << "," << y << "," << c;
    EXPECT_EQ(entries(), 1);
}

TEST_F(RgbaImageFiles, SavingOverAPictureReplacesItWhole) {
    std::string error;
    RgbaImage big(40, 40);
    ASSERT_TRUE(big.savePng(path("a.png"), error)) << error;
    RgbaImage small(1, 1);
    small.fillRect(0, 0, 1, 1, 0x00ff00ffu);
    ASSERT_TRUE(small.savePng(path("a.png"), error)) << error;
    RgbaImage read;
    ASSERT_TRUE(read.loadPng(path("a.png"), error)) << error;
    EXPECT_EQ(read.width(), 1);
    EXPECT_EQ(read.pixel(0, 0)[1], 255);
    EXPECT_EQ(entries(), 1);
}

TEST_F(RgbaImageFiles, UnreadableOrUnwritableFilesAreNamed) {
    std::ofstream(path("text.png")) << "not a picture";
    for (const std::string& file : {path("text.png"), path("absent.png"), _folder.string()}) {
        RgbaImage read;
        std::string error;
        EXPECT_FALSE(read.loadPng(file, error));
        EXPECT_NE(error.find(file), std::string::npos) << error;
    }
    RgbaImage picture(2, 2);
    std::string error;
    EXPECT_FALSE(picture.savePng(path("missing-folder/a.png"), error));
    EXPECT_NE(error.find("missing-folder/a.png"), std::string::npos) << error;
}

TEST(RgbaImage, BlendingIsStraightAlphaOverAndClipsAtTheEdges) {
    RgbaImage canvas(2, 1);
    canvas.fill(image::Rgb{0, 0, 255}, 255);
    RgbaImage half(2, 1);
    half.fillRect(0, 0, 2, 1, 0xff000080u);
    canvas.blendFrom(half, 1, 0);
    EXPECT_EQ(canvas.pixel(0, 0)[0], 0);
    EXPECT_EQ(canvas.pixel(0, 0)[2], 255);
    EXPECT_EQ(canvas.pixel(1, 0)[0], 128);
    EXPECT_EQ(canvas.pixel(1, 0)[2], 127);
    EXPECT_EQ(canvas.pixel(1, 0)[3], 255);

    RgbaImage clear(1, 1);
    clear.blendFrom(half, 0, 0);
    EXPECT_EQ(clear.pixel(0, 0)[0], 255) << "over a clear pixel the colour stays, only alpha drops";
    EXPECT_EQ(clear.pixel(0, 0)[3], 128);
}

TEST(RgbaImage, ShrinkingAveragesWithoutDarkeningTransparentEdges) {
    RgbaImage picture(4, 2);
    picture.fillRect(0, 0, 1, 2, 0xffffffffu);
    picture.fillRect(2, 0, 2, 2, 0x00000000u);
    picture.fillRect(3, 0, 1, 1, 0xff000000u | 0xffu);
    const RgbaImage small = picture.shrunk(2);
    ASSERT_EQ(small.width(), 2);
    ASSERT_EQ(small.height(), 1);
    EXPECT_EQ(small.pixel(0, 0)[0], 255);
    EXPECT_EQ(small.pixel(0, 0)[3], 128);
    EXPECT_EQ(small.pixel(1, 0)[0], 255) << "the one red pixel is not darkened by its clear neighbours";
    EXPECT_EQ(small.pixel(1, 0)[3], 64);
}

} // namespace
