// The sheet file round trip and the missing-picture check on a small resource folder.
#include "PictureCheck.h"
#include "SpritePacker.h"
#include "SpriteSheetFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

using namespace sprites;
namespace fs = std::filesystem;

namespace {

RgbaImage solid(int w, int h) {
    RgbaImage image(w, h);
    image.fillRect(0, 0, w, h, 0xFFFFFFFF);
    return image;
}

// A resource folder whose four resolution folders hold a sheet with "a.png" (20 × 10 points) and the
// picture file "b.png".
class ResourceFolder : public ::testing::Test {
protected:
    void SetUp() override {
        _root =
            fs::path(TAVLIN_SPRITES_TMP) / ::testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::remove_all(_root);
        for (const ResolutionFolder& folder : resolutionFolders)
            writeFolder(folder, {{"a.png", int(20 * folder.scale), int(10 * folder.scale)}});
    }
    void writeFolder(const ResolutionFolder& folder,
                     const std::vector<std::tuple<std::string, int, int>>& frames) {
        fs::path dir = _root / folder.name;
        fs::create_directories(dir);
        std::vector<NamedPicture> pictures;
        pictures.reserve(frames.size());
        for (const auto& [name, w, h] : frames)
            pictures.push_back({name, solid(w, h)});
        PackedSheet sheet;
        std::string error;
        ASSERT_TRUE(SpritePacker::pack(pictures, sheet, error)) << error;
        ASSERT_TRUE(sheet.texture.savePng((dir / "SpriteSheet.png").string(), error)) << error;
        ASSERT_TRUE(SpriteSheetFile::write((dir / "SpriteSheet.plist").string(), "SpriteSheet.png",
                                           folder.scale, sheet, error))
            << error;
        ASSERT_TRUE(solid(4, 4).savePng((dir / "b.png").string(), error)) << error;
    }
    std::vector<std::string> check() const { return PictureCheck::run(_root.string(), {"a.png"}, {"b.png"}); }

    fs::path _root;
};

} // namespace

TEST(SpriteSheetFile, WrittenSheetReadsBackWithEveryFrame) {
    fs::create_directories(TAVLIN_SPRITES_TMP);
    std::string path = std::string(TAVLIN_SPRITES_TMP) + "/roundtrip.plist";
    PackedSheet sheet;
    std::string error;
    ASSERT_TRUE(SpritePacker::pack({{"b&c.png", solid(3, 5)}, {"a.png", solid(7, 2)}}, sheet, error));
    ASSERT_TRUE(SpriteSheetFile::write(path, "SpriteSheet.png", 1.5, sheet, error)) << error;

    SheetDescription read;
    ASSERT_TRUE(SpriteSheetFile::read(path, read, error)) << error;
    EXPECT_EQ(read.texture, "SpriteSheet.png");
    EXPECT_DOUBLE_EQ(read.scale, 1.5);
    EXPECT_EQ(read.width, sheet.texture.width());
    EXPECT_EQ(read.height, sheet.texture.height());
    ASSERT_EQ(read.frames.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(read.frames[i].name, sheet.frames[i].name);
        EXPECT_EQ(read.frames[i].x, sheet.frames[i].x);
        EXPECT_EQ(read.frames[i].y, sheet.frames[i].y);
        EXPECT_EQ(read.frames[i].width, sheet.frames[i].width);
        EXPECT_EQ(read.frames[i].height, sheet.frames[i].height);
    }
}

TEST(SpriteSheetFile, BrokenFilesAreRefusedWithTheirName) {
    fs::create_directories(TAVLIN_SPRITES_TMP);
    std::string path = std::string(TAVLIN_SPRITES_TMP) + "/broken.plist";
    for (const char* text :
         {"<plist><dict><key>frames</key>", "<plist><dict><key>texture</key><string>t.png</string>"
                                            "</dict></plist>"}) {
        std::ofstream(path) << text;
        SheetDescription sheet;
        std::string error;
        EXPECT_FALSE(SpriteSheetFile::read(path, sheet, error)) << text;
        EXPECT_NE(error.find("broken.plist"), std::string::npos);
    }
}

TEST_F(ResourceFolder, CompleteFolderPasses) {
    EXPECT_TRUE(check().empty());
}

TEST_F(ResourceFolder, MissingFileIsNamedWithItsFolder) {
    fs::remove(_root / "resources-3x" / "b.png");
    std::vector<std::string> problems = check();
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0], "resources-3x/b.png: missing");
}

TEST_F(ResourceFolder, MissingFrameAndMissingSheetAreReported) {
    writeFolder(resolutionFolders[0], {{"other.png", 10, 5}});
    fs::remove(_root / "resources-4x" / "SpriteSheet.plist");
    std::vector<std::string> problems = check();
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_EQ(problems[0], "resources-1x/SpriteSheet.plist: no frame \"a.png\"");
    EXPECT_EQ(problems[1], "resources-4x/SpriteSheet.plist: missing");
}

TEST_F(ResourceFolder, FrameOfTheWrongSizeForItsFolderIsReported) {
    writeFolder(resolutionFolders[3], {{"a.png", 20, 10}}); // drawn at 1 px per point in the 2 px folder
    std::vector<std::string> problems = check();
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("resources-4x"), std::string::npos);
    EXPECT_NE(problems[0].find("a.png"), std::string::npos);
}
