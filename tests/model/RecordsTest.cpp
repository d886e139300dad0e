// Puzzle and pack records, the built-in colour tables and the small helpers.
#include "model/Defaults.h"
#include "model/PuzzlePack.h"
#include "model/Utility.h"

#include "engine/io/FileUtils.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

namespace {

LevelParameters samplePuzzle() {
    LevelParameters p;
    p.data = Matrix({{2, 0}, {0, 3}});
    p.colorMap = {{2, {10, 20, 30}}, {3, {40, 50, 60}}};
    p.progressData = Matrix({{2, 1}, {0, 0}});
    p.progressTime = 12.5;
    p.completedInSeconds = 3.0;
    p.name = "Cat";
    p.packId = 4;
    p.createdBy = "AB";
    p.order = 2;
    p.puzzleIdentifier = 17;
    p.difficulty = 3;
    return p;
}

TEST(LevelParameters, DefaultRecord) {
    const LevelParameters p;
    EXPECT_EQ(p.name, "Name");
    EXPECT_EQ(p.createdBy, "RZ");
    EXPECT_EQ(p.difficulty, 1);
    EXPECT_EQ(p.packId, 0);
    EXPECT_EQ(p.order, 0);
    EXPECT_EQ(p.puzzleIdentifier, 0);
    EXPECT_EQ(p.progressTime, 0.0);
    EXPECT_EQ(p.completedInSeconds, 0.0);
    EXPECT_FALSE(p.completed);
    EXPECT_EQ(p.data, Matrix());
    EXPECT_EQ(p.progressData, Matrix());
    EXPECT_TRUE(p.colorMap.empty());
    EXPECT_EQ(p.getRows(), 0);
    EXPECT_EQ(p.getColumns(), 0);
}

TEST(LevelParameters, EqualityIsIdentityIdenticalIsEveryField) {
    const LevelParameters a = samplePuzzle();
    EXPECT_TRUE(a.identical(samplePuzzle()));

    LevelParameters otherPicture = a;
    otherPicture.data[0][0] = 5;
    EXPECT_TRUE(a == otherPicture);
    EXPECT_FALSE(a.identical(otherPicture));

    using Change = void (*)(LevelParameters&);
    const Change changes[] = {
        [](LevelParameters& p) { p.colorMap[3].b = 61; },
        [](LevelParameters& p) {
            p.colorMap[4] = {0, 0, 0};
        },
        [](LevelParameters& p) { p.progressData[1][1] = 1; },
        [](LevelParameters& p) { p.progressTime += 1e-9; },
        [](LevelParameters& p) { p.completedInSeconds = 3.5; },
        [](LevelParameters& p) { p.completed = true; },
        [](LevelParameters& p) { p.name = "Dog"; },
        [](LevelParameters& p) { p.packId = 5; },
        [](LevelParameters& p) { p.createdBy = "RZ"; },
        [](LevelParameters& p) { p.order = 1; },
        [](LevelParameters& p) { p.difficulty = 2; },
    };
    for (std::size_t i = 0; i < std::size(changes); ++i) {
        LevelParameters changed = a;
        changes[i](changed);
        EXPECT_TRUE(a == changed) << "change " << i;
        EXPECT_FALSE(a.identical(changed)) << "change " << i;
    }
    LevelParameters otherId = a;
    otherId.puzzleIdentifier = 18;
    EXPECT_FALSE(a == otherId);
    EXPECT_FALSE(a.identical(otherId));
}

TEST(LevelParameters, SizeAndThumbnailName) {
    LevelParameters p = samplePuzzle();
    p.data = Matrix(MatrixSize{10, 15});
    EXPECT_EQ(p.getRows(), 10);
    EXPECT_EQ(p.getColumns(), 15);
    EXPECT_EQ(p.imageFileName(), "puzz17");
    p.puzzleIdentifier = 0;
    EXPECT_EQ(p.imageFileName(), "puzz0");
    p.puzzleIdentifier = -3;
    EXPECT_EQ(p.imageFileName(), "puzz-3");
}

TEST(LevelParameters, ASolveKeepsTheFasterOfItsTimeAndTheBestTime) {
    LevelParameters p;
    EXPECT_LT(p.bestTime(), 0.0);
    struct Solve {
        double seconds;
        double best;
    };
    // Slower, faster, equal, and a solve in under a second, which is a time too.
    for (const Solve& s : {Solve{90, 90}, Solve{120, 90}, Solve{60, 60}, Solve{60, 60}, Solve{0, 0}}) {
        p.recordSolve(s.seconds);
        EXPECT_TRUE(p.completed);
        EXPECT_EQ(p.completedInSeconds, s.seconds);
        EXPECT_EQ(p.bestTime(), s.best) << s.seconds;
    }
    // Solved before best times were kept: the one time on record is the best.
    LevelParameters old;
    old.completed = true;
    old.completedInSeconds = 50.0;
    EXPECT_EQ(old.bestTime(), 50.0);
    old.recordSolve(70.0);
    EXPECT_EQ(old.bestSeconds, 50.0);
    LevelParameters other = old;
    other.bestSeconds = 49.0;
    EXPECT_FALSE(other.identical(old));
}

TEST(PuzzlePack, ShippedPacksAreAllButTheOpenedPuzzlesAndTheScreeningPacks) {
    for (int identifier : {1, 2, 9, 12, 98}) {
        PuzzlePack pack;
        pack.identifier = identifier;
        EXPECT_TRUE(pack.isShipped()) << identifier;
    }
    for (int identifier : {PuzzlePack::kOpenedPuzzlesIdentifier, PuzzlePack::kAcceptedScreeningIdentifier,
                           PuzzlePack::kRemainingScreeningIdentifier}) {
        PuzzlePack pack;
        pack.identifier = identifier;
        EXPECT_FALSE(pack.isShipped()) << identifier;
    }
}

TEST(PuzzlePack, DefaultsSolvedCountAndCompletion) {
    PuzzlePack pack;
    EXPECT_EQ(pack.identifier, -1);
    EXPECT_FALSE(pack.locked);
    EXPECT_EQ(pack.order, 0);
    EXPECT_TRUE(pack.isCompleted()) << "an empty pack is completed";
    for (int i = 0; i < 5; ++i) {
        LevelParameters p;
        p.puzzleIdentifier = i + 1;
        p.completed = i != 2;
        p.progressData = Matrix({{i == 3 ? 2 : 0}});
        pack.puzzles.push_back(p);
    }
    EXPECT_EQ(pack.solvedCount(), 4);
    EXPECT_FALSE(pack.isCompleted());
    pack.puzzles[2].completed = true;
    EXPECT_TRUE(pack.isCompleted());
}

TEST(PuzzlePack, IdenticalComparesPuzzleIdentitiesNotContents) {
    PuzzlePack a;
    a.name = "Animals";
    a.identifier = 3;
    a.description = "Furry";
    a.image = "animals.png";
    a.order = 2;
    a.puzzles = {samplePuzzle(), samplePuzzle()};
    a.puzzles[1].puzzleIdentifier = 18;

    PuzzlePack solved = a;
    solved.puzzles[0].completed = true;
    solved.puzzles[0].progressData[0][0] = 9;
    EXPECT_TRUE(a.identical(solved));

    using Change = void (*)(PuzzlePack&);
    const Change changes[] = {
        [](PuzzlePack& p) { p.name = "Birds"; },
        [](PuzzlePack& p) { p.description = ""; },
        [](PuzzlePack& p) { p.image = "x.png"; },
        [](PuzzlePack& p) { p.order = 1; },
        [](PuzzlePack& p) { p.locked = true; },
        [](PuzzlePack& p) { std::swap(p.puzzles[0], p.puzzles[1]); },
        [](PuzzlePack& p) { p.puzzles.pop_back(); },
    };
    for (std::size_t i = 0; i < std::size(changes); ++i) {
        PuzzlePack changed = a;
        changes[i](changed);
        EXPECT_TRUE(a == changed) << "change " << i;
        EXPECT_FALSE(a.identical(changed)) << "change " << i;
    }
}

TEST(Defaults, StarterColorMapFollowsTheClearColour) {
    const engine::Color3B savedClear = Defaults::clearColor3B;
    const ColorMap starter = Defaults::starterColorMap();
    ASSERT_EQ(starter.size(), 23u);
    EXPECT_EQ(starter.at(0), savedClear);
    EXPECT_EQ(starter.at(1), (engine::Color3B{255, 255, 255}));
    EXPECT_EQ(starter.at(2), (engine::Color3B{66, 44, 30}));
    EXPECT_EQ(starter.at(5), (engine::Color3B{1, 26, 44}));
    EXPECT_EQ(starter.at(11), (engine::Color3B{123, 13, 12}));
    EXPECT_EQ(starter.at(16), (engine::Color3B{240, 231, 43}));
    EXPECT_EQ(starter.at(22), (engine::Color3B{235, 235, 235}));
    int expectedKey = 0;
    for (const auto& entry : starter)
        EXPECT_EQ(entry.first, expectedKey++);

    Defaults::clearColor3B = {255, 255, 255};
    EXPECT_EQ(Defaults::starterColorMap().at(0), (engine::Color3B{255, 255, 255}));
    EXPECT_EQ(Defaults::unsolvedColorMap(),
              (ColorMap{{0, {255, 255, 255}}, {1, {255, 255, 255}}, {2, {255, 127, 0}}}));
    Defaults::clearColor3B = savedClear;
}

TEST(Defaults, UnsolvedPictureIsAnUprightQuestionMark) {
    const Matrix m = Defaults::unsolvedDataMatrix();
    ASSERT_EQ(m.getSize(), (MatrixSize{10, 9}));
    // Read from the top row down, as it appears on screen.
    const char* const picture[] = {
        ".........", "...###...", "..#...#..", "..#...#..", ".....#...",
        "....#....", "....#....", ".........", "....#....", ".........",
    };
    for (int line = 0; line < 10; ++line) {
        const int r = 9 - line;
        for (int c = 0; c < 9; ++c)
            EXPECT_EQ(m[r][c], picture[line][c] == '#' ? 2 : 0) << "row " << r << " column " << c;
    }
}

TEST(Utility, ColorCodeForColorFindsTheSmallestKey) {
    const ColorMap map = {{2, {1, 2, 3}}, {5, {9, 9, 9}}, {7, {9, 9, 9}}};
    EXPECT_EQ(Utility::colorCodeForColor(map, {9, 9, 9}), 5);
    EXPECT_EQ(Utility::colorCodeForColor(map, {1, 2, 3}), 2);
    EXPECT_EQ(Utility::colorCodeForColor(map, {1, 2, 4}), -1);
    EXPECT_EQ(Utility::colorCodeForColor({}, {0, 0, 0}), -1);
}

TEST(Utility, Distances) {
    EXPECT_DOUBLE_EQ(Utility::squaredDistance({1, 2}, {4, 6}), 25.0);
    EXPECT_DOUBLE_EQ(Utility::distance({1, 2}, {4, 6}), 5.0);
    EXPECT_DOUBLE_EQ(Utility::distance({-1, -1}, {-1, -1}), 0.0);
    // The difference is rounded to single precision before it is squared in double precision.
    const float a = 0.1f;
    const float b = 0.3f;
    const double d = static_cast<float>(b - a);
    EXPECT_EQ(Utility::squaredDistance({a, 0}, {b, 0}), d * d);
}

TEST(Utility, FormattedTime) {
    const std::pair<long, const char*> cases[] = {
        {0, "00:00"},   {59, "00:59"},   {60, "01:00"},    {65, "01:05"},
        {600, "10:00"}, {3725, "62:05"}, {6000, "100:00"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Utility::formattedTime(c.first), c.second) << c.first;
}

TEST(Utility, FilterColorMapKeepsRequestedKeysAndLeavesTheSourceAlone) {
    const ColorMap source = {{2, {1, 1, 1}}, {3, {2, 2, 2}}, {4, {3, 3, 3}}};
    const ColorMap filtered = Utility::filterColorMap(source, {4, 9, 2, 4});
    EXPECT_EQ(filtered, (ColorMap{{2, {1, 1, 1}}, {4, {3, 3, 3}}, {9, {0, 0, 0}}}));
    EXPECT_EQ(source.size(), 3u);
}

TEST(Utility, ThumbnailPathsLiveInTheWritableFolder) {
    char pattern[] = "/tmp/tavlin-model-XXXXXX";
    ASSERT_NE(::mkdtemp(pattern), nullptr);
    const std::string folder = std::string(pattern) + "/";
    ::unsetenv("TAVLIN_DATA_DIR");
    engine::FileUtils::getInstance()->setWritablePath(folder);
    EXPECT_EQ(Utility::pngPath("puzz17"), folder + "puzz17.png");
    EXPECT_FALSE(Utility::pngExists("puzz17"));
    std::ofstream(folder + "puzz17.png") << "png";
    EXPECT_TRUE(Utility::pngExists("puzz17"));
    std::filesystem::remove_all(folder);
}

} // namespace
