// The built packs install and load through the storage layer as the game does it on a first start.
#include "PackBuilder.h"

#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"
#include "storage/FileReader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <sstream>

namespace fs = std::filesystem;

TEST(ShippedPacksInstall, FirstStartInstallsEveryPackFromTheBuiltResources) {
    const fs::path data = fs::path(TAVLIN_PACKBUILDER_TMP) / "install-data";
    fs::remove_all(data);
    fs::create_directories(data);
    unsetenv("TAVLIN_DATA_DIR");
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setResourceRoot(TAVLIN_BUILT_RESOURCES);
    files->setWritablePath(data.string());
    engine::UserDefault::getInstance()->reload();

    PackBuilder sources;
    ASSERT_TRUE(sources.loadFolder(TAVLIN_PUZZLE_SOURCES));
    const auto shippedVersion = static_cast<float>(sources.version());
    ASSERT_FLOAT_EQ(getBundleVersion(), shippedVersion);
    ASSERT_FLOAT_EQ(getCurrentVersion(), 0.0f);
    bool completed = false;
    FileReader::setupFiles([&] { completed = true; });
    EXPECT_TRUE(completed);
    EXPECT_FLOAT_EQ(getCurrentVersion(), shippedVersion);
    for (const PuzzlePack& pack : sources.packs()) {
        EXPECT_TRUE(fs::exists(data / ("pack_" + std::to_string(pack.identifier) + ".plist")))
            << pack.identifier;
    }

    std::vector<PuzzlePack> packs = FileReader::getAllPacks();
    std::sort(packs.begin(), packs.end(),
              [](const PuzzlePack& a, const PuzzlePack& b) { return a.order < b.order; });
    ASSERT_EQ(packs.size(), sources.packs().size());
    EXPECT_EQ(packs[0].identifier, 1);
    EXPECT_EQ(packs[0].puzzles.size(), 7u);
    EXPECT_EQ(packs[0].puzzles.front().puzzleIdentifier, 378);
    EXPECT_EQ(packs[0].puzzles.back().puzzleIdentifier, 14);
    EXPECT_EQ(packs[1].identifier, 2);
    EXPECT_EQ(packs[1].puzzles.size(), 12u);
    for (const PuzzlePack& pack : packs) {
        auto source = std::find_if(sources.packs().begin(), sources.packs().end(),
                                   [&](const PuzzlePack& p) { return p.identifier == pack.identifier; });
        ASSERT_NE(source, sources.packs().end()) << pack.identifier;
        EXPECT_EQ(pack.puzzles.size(), source->puzzles.size()) << pack.identifier;
        EXPECT_FALSE(pack.name.empty());
        EXPECT_FALSE(pack.image.empty());
        for (const LevelParameters& p : pack.puzzles) {
            EXPECT_EQ(p.progressData.getSize(), p.data.getSize()) << p.name;
            EXPECT_FALSE(p.completed) << p.name;
        }
    }
}

namespace {

// Pack 2 of three small pictures, each puzzle placed at the given order, built as a shipped version.
void buildShipped(const fs::path& folder, double version, const int (&orders)[3]) {
    const char* pictures[3] = {"aa\n.a\n", "a.\naa\n", "aa\naa\n"};
    std::vector<PuzzleSource> sources;
    for (int i = 0; i < 3; ++i) {
        std::vector<SourceLine> lines;
        std::istringstream text("name: P" + std::to_string(i) + "\nby: TV\nidentifier: " +
                                std::to_string(2001 + i) + "\npack: 2\norder: " + std::to_string(orders[i]) +
                                "\npalette:\n  a 2 #C03020\npicture:\n" + pictures[i]);
        int n = 0;
        for (std::string line; std::getline(text, line);) {
            lines.push_back({++n, line});
        }
        PuzzleSource source;
        std::vector<std::string> errors;
        ASSERT_TRUE(PuzzleSource::parse("p" + std::to_string(i) + ".txt", lines, source, errors));
        sources.push_back(source);
    }
    PackSource pack;
    pack.path = "pack.txt";
    pack.identifier = 2;
    pack.name = "Two";
    pack.order = 2;
    PackBuilder builder;
    builder.setVersion(version);
    ASSERT_TRUE(builder.add(pack, sources));
    ASSERT_TRUE(builder.write(folder.string())) << builder.errors()[0];
}

const LevelParameters* puzzleWithIdentifier(const std::vector<PuzzlePack>& packs, int identifier) {
    for (const PuzzlePack& pack : packs) {
        for (const LevelParameters& puzzle : pack.puzzles) {
            if (puzzle.puzzleIdentifier == identifier) {
                return &puzzle;
            }
        }
    }
    return nullptr;
}

} // namespace

TEST(ShippedPacksInstall, AnUpdateThatReordersAPackKeepsEveryPlayersProgress) {
    const fs::path root = fs::path(TAVLIN_PACKBUILDER_TMP) / "reorder";
    fs::remove_all(root);
    const fs::path data = root / "data";
    fs::create_directories(data);
    unsetenv("TAVLIN_DATA_DIR");
    engine::FileUtils* files = engine::FileUtils::getInstance();
    files->setWritablePath(data.string());
    engine::UserDefault::getInstance()->reload();

    buildShipped(root / "v1", 1.0, {1, 2, 3});
    files->setResourceRoot((root / "v1").string());
    FileReader::setupFiles(nullptr);
    // The player solves 2001 and leaves 2003 half done.
    std::vector<PuzzlePack> packs = FileReader::getAllPacks();
    LevelParameters solved = *puzzleWithIdentifier(packs, 2001);
    solved.completed = true;
    solved.completedInSeconds = 42.0;
    ASSERT_TRUE(FileReader::saveLevel(solved));
    LevelParameters started = *puzzleWithIdentifier(FileReader::getAllPacks(), 2003);
    started.progressData[0][0] = 2;
    started.progressTime = 17.0;
    ASSERT_TRUE(FileReader::saveLevel(started));

    // The update puts the pack in a new order; identifiers stay.
    buildShipped(root / "v2", 1.1, {3, 1, 2});
    files->setResourceRoot((root / "v2").string());
    FileReader::setupFiles(nullptr);
    EXPECT_FLOAT_EQ(getCurrentVersion(), 1.1f);

    packs = FileReader::getAllPacks();
    ASSERT_EQ(packs.size(), 1u);
    ASSERT_EQ(packs[0].puzzles.size(), 3u);
    const LevelParameters* first = puzzleWithIdentifier(packs, 2001);
    const LevelParameters* third = puzzleWithIdentifier(packs, 2003);
    const LevelParameters* second = puzzleWithIdentifier(packs, 2002);
    ASSERT_TRUE(first && second && third);
    EXPECT_EQ(first->order, 3);
    EXPECT_TRUE(first->completed);
    EXPECT_DOUBLE_EQ(first->completedInSeconds, 42.0);
    EXPECT_EQ(third->order, 2);
    EXPECT_EQ(third->progressData[0][0], 2);
    EXPECT_DOUBLE_EQ(third->progressTime, 17.0);
    EXPECT_EQ(second->order, 1);
    EXPECT_FALSE(second->completed);

    // Saving after the update lands on the puzzle's own record, found by its new order.
    LevelParameters again = *second;
    again.progressTime = 5.0;
    ASSERT_TRUE(FileReader::saveLevel(again));
    packs = FileReader::getAllPacks();
    EXPECT_DOUBLE_EQ(puzzleWithIdentifier(packs, 2002)->progressTime, 5.0);
    EXPECT_TRUE(puzzleWithIdentifier(packs, 2001)->completed);
    EXPECT_DOUBLE_EQ(puzzleWithIdentifier(packs, 2003)->progressTime, 17.0);
}
