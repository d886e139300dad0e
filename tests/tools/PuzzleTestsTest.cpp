// Tests of the pack checks: each check's findings, messages and verdict, and the order of runAllTests.
#include "tools/PuzzleTests.h"

#include "engine/io/FileUtils.h"
#include "tools/GameSolver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

namespace {

class MessageCapture {
public:
    MessageCapture() {
        SolverMessages::setSink([this](const std::string& text) { messages.push_back(text); });
    }
    ~MessageCapture() { SolverMessages::setSink({}); }
    bool saw(const std::string& text) const {
        return std::find(messages.begin(), messages.end(), text) != messages.end();
    }
    std::vector<std::string> messages;
};

// A clean, uniquely solvable puzzle of a pack.
LevelParameters cleanPuzzle(int id, int packId, int order, const std::string& name = "P") {
    LevelParameters puzzle;
    puzzle.name = name;
    puzzle.puzzleIdentifier = id;
    puzzle.packId = packId;
    puzzle.order = order;
    puzzle.data = Matrix(MatrixRows{{2, 2, 0}, {0, 3, 3}, {2, 0, 3 + id % 2}});
    puzzle.colorMap = {{0, {255, 255, 255}}, {2, {10, 20, 30}}, {3, {40, 50, 60}}};
    if (id % 2)
        puzzle.colorMap[4] = {70, 80, 90};
    puzzle.progressData = Matrix(MatrixSize{3, 3});
    return puzzle;
}

PuzzlePack packOf(int identifier, const std::string& name, std::vector<LevelParameters> puzzles) {
    PuzzlePack pack;
    pack.identifier = identifier;
    pack.name = name;
    pack.puzzles = std::move(puzzles);
    return pack;
}

TEST(PuzzleTestsTest, DuplicateIdentifiersArePrintedForEachPuzzleAndStopRunAllTests) {
    MessageCapture capture;
    PuzzleTests tests({packOf(1, "A", {cleanPuzzle(7, 1, 1, "first"), cleanPuzzle(8, 1, 2)}),
                       packOf(2, "B", {cleanPuzzle(7, 2, 1, "second")})});
    ASSERT_EQ(tests.allPuzzles.size(), 3u);
    EXPECT_FALSE(tests.runAllTests());
    EXPECT_EQ(capture.messages, (std::vector<std::string>{"\n found duplicate id 7 first pack 1 order 1",
                                                          "\n found duplicate id 7 second pack 2 order 1",
                                                          "\n Unique Identifier test FAILED\n"}));
}

TEST(PuzzleTestsTest, OrderMustBeConsecutiveWithoutZero) {
    struct Case {
        std::vector<int> orders;
        bool passes;
        std::vector<std::string> messages;
    };
    const std::vector<Case> cases = {
        {{}, false, {"\n Nothing to test", "\n Pack Q has broken order"}},
        {{3, 4, 5}, true, {}},
        {{5, 3, 4}, true, {}},
        {{1, 2, 2, 3}, false, {"\n broked at 3", "\n expected 3 found 2", "\n Pack Q has broken order"}},
        {{0, 1, 2}, false, {"\n Pack Q has ZERO in order"}},
        {{1, 3}, false, {"\n broked at 2", "\n expected 2 found 3", "\n Pack Q has broken order"}},
    };
    for (const Case& c : cases) {
        std::vector<LevelParameters> puzzles;
        for (std::size_t i = 0; i < c.orders.size(); ++i)
            puzzles.push_back(cleanPuzzle(static_cast<int>(i) + 1, 1, c.orders[i]));
        MessageCapture capture;
        PuzzleTests tests({packOf(1, "Q", puzzles)});
        EXPECT_EQ(tests.testUnbrokenPuzzleOrder(), c.passes);
        std::vector<std::string> expected = c.messages;
        expected.push_back(c.passes ? "\n Unbroken Puzzle order test PASSED"
                                    : "\n Unbroken Puzzle order test FAILED");
        EXPECT_EQ(capture.messages, expected);
    }
}

class ThumbnailFolder : public ::testing::Test {
protected:
    void SetUp() override {
        _folder = std::filesystem::temp_directory_path() /
                  ("tavlin-puzzletests-" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                   "-" + std::to_string(reinterpret_cast<std::uintptr_t>(this)));
        std::filesystem::create_directories(_folder);
        engine::FileUtils::getInstance()->setWritablePath(_folder.string() + "/");
    }
    void TearDown() override { std::filesystem::remove_all(_folder); }
    void writeThumbnail(const std::string& name) const {
        std::FILE* file = std::fopen((_folder / (name + ".png")).string().c_str(), "wb");
        ASSERT_NE(file, nullptr);
        std::fputs("png", file);
        std::fclose(file);
    }
    std::filesystem::path _folder;
};

TEST_F(ThumbnailFolder, SolvedPuzzlesNeedTheirThumbnail) {
    LevelParameters withImage = cleanPuzzle(5, 1, 1, "shown");
    withImage.completed = true;
    LevelParameters withoutImage = cleanPuzzle(6, 1, 2, "lost");
    withoutImage.completed = true;
    writeThumbnail("puzz5");
    MessageCapture capture;
    PuzzleTests tests({packOf(1, "A", {withImage, withoutImage, cleanPuzzle(9, 1, 3)})});
    std::vector<LevelParameters> missing;
    EXPECT_FALSE(tests.testImageConfirmation(missing));
    ASSERT_EQ(missing.size(), 1u);
    EXPECT_EQ(missing[0].puzzleIdentifier, 6);
    EXPECT_EQ(capture.messages,
              (std::vector<std::string>{"\n Level lost marked completed but no image was Found",
                                        "\n Image test FAILED"}));
}

TEST_F(ThumbnailFolder, RunAllTestsPassesCleanPacks) {
    MessageCapture capture;
    PuzzleTests tests({packOf(1, "A", {cleanPuzzle(1, 1, 1), cleanPuzzle(2, 1, 2)}),
                       packOf(2, "B", {cleanPuzzle(3, 2, 7)})});
    EXPECT_TRUE(tests.runAllTests());
    EXPECT_EQ(capture.messages, (std::vector<std::string>{"\n Unique Identifier test PASSED\n",
                                                          "\n Unbroken Puzzle order test PASSED",
                                                          "\n Image test PASSED", "\n All Tests passed"}));
}

TEST(PuzzleTestsTest, IntegrityReportsEachFaultAfterThePuzzlePrefix) {
    struct Case {
        const char* name;
        void (*spoil)(LevelParameters&);
        const char* finding; // nullptr: the puzzle stays clean
        bool fails;
    };
    const std::vector<Case> cases = {
        {"clean", [](LevelParameters&) {}, nullptr, false},
        {"pack id", [](LevelParameters& p) { p.packId = 9; }, " has wrong PackID!!!", true},
        {"completed", [](LevelParameters& p) { p.completed = true; }, " is marked Completed!!", true},
        {"progress time", [](LevelParameters& p) { p.progressTime = 0.5; }, " has progress time!!", true},
        {"progress cell", [](LevelParameters& p) { p.progressData[1][1] = 2; }, " has progress data!!", true},
        {"no progress matrix", [](LevelParameters& p) { p.progressData = Matrix(); }, " has progress data!!",
         true},
        {"completed seconds", [](LevelParameters& p) { p.completedInSeconds = 3.0; },
         " has completed seconds!!", true},
        {"extra colour",
         [](LevelParameters& p) {
             p.colorMap[9] = {1, 2, 3};
         },
         " ColorMap has extra value 9!!", true},
        {"cross colour is no extra",
         [](LevelParameters& p) {
             p.colorMap[1] = {1, 2, 3};
         },
         nullptr, false},
        {"missing colour", [](LevelParameters& p) { p.colorMap.erase(3); },
         " ColorMap is missing a color 3!!", true},
    };
    for (const Case& c : cases) {
        LevelParameters puzzle = cleanPuzzle(12, 4, 2, "Owl");
        c.spoil(puzzle);
        MessageCapture capture;
        PuzzleTests tests({packOf(4, "Birds", {puzzle})});
        EXPECT_EQ(tests.testPuzzleIntegrity(), !c.fails) << c.name;
        std::vector<std::string> expected;
        if (c.finding) {
            expected.push_back("\n Level Owl id 12 pack Birds 4 order 2");
            expected.push_back(c.finding);
        }
        expected.push_back(c.fails ? "\n Puzzle Integrity test FAILED\n"
                                   : "\n Puzzle Integrity test PASSED\n");
        EXPECT_EQ(capture.messages, expected) << c.name;
    }
}

TEST(PuzzleTestsTest, IntegrityReportsOnlyTheFirstMissingColourButEveryExtraOne) {
    LevelParameters puzzle = cleanPuzzle(12, 4, 2, "Owl");
    puzzle.colorMap = {{0, {0, 0, 0}}, {7, {1, 1, 1}}, {8, {2, 2, 2}}};
    MessageCapture capture;
    PuzzleTests tests({packOf(4, "Birds", {puzzle})});
    EXPECT_FALSE(tests.testPuzzleIntegrity());
    const std::string prefix = "\n Level Owl id 12 pack Birds 4 order 2";
    EXPECT_EQ(capture.messages, (std::vector<std::string>{prefix, " ColorMap has extra value 7!!", prefix,
                                                          " ColorMap has extra value 8!!", prefix,
                                                          " ColorMap is missing a color 2!!",
                                                          "\n Puzzle Integrity test FAILED\n"}));
}

TEST(PuzzleTestsTest, UniquenessFindsEqualPictures) {
    LevelParameters copy = cleanPuzzle(3, 2, 1, "copy");
    copy.data = cleanPuzzle(2, 1, 2).data;
    MessageCapture capture;
    PuzzleTests tests(
        {packOf(1, "A", {cleanPuzzle(1, 1, 1, "a"), cleanPuzzle(2, 1, 2, "b")}), packOf(2, "B", {copy})});
    EXPECT_FALSE(tests.testPuzzleUniqueness());
    EXPECT_EQ(capture.messages, (std::vector<std::string>{"\n Duplicate Found ID 2 name b pack 1 order 2",
                                                          "\n             And ID 3 name copy pack 2 order 1",
                                                          "\n Puzzle uniquness test FAILED\n"}));
    MessageCapture again;
    PuzzleTests distinct({packOf(1, "A", {cleanPuzzle(1, 1, 1), cleanPuzzle(2, 1, 2)})});
    EXPECT_TRUE(distinct.testPuzzleUniqueness());
}

TEST(PuzzleTestsTest, SolvabilityNeedsExactlyOnePicture) {
    LevelParameters ambiguous = cleanPuzzle(4, 1, 2, "board");
    ambiguous.data = Matrix(MatrixRows{{2, 0}, {0, 2}});
    MessageCapture capture;
    PuzzleTests tests({packOf(1, "A", {ambiguous, cleanPuzzle(1, 1, 1, "fine")})});
    EXPECT_TRUE(tests.testPuzzleSolvability(1));
    EXPECT_TRUE(capture.saw("\n Solvign puzzle fine"));
    EXPECT_FALSE(tests.testPuzzleSolvability(4));
    EXPECT_TRUE(capture.saw("\n Puzzle board has multiple solutions, Test FAILED!"));
    EXPECT_FALSE(tests.testPuzzleSolvability(99));

    // The whole run goes on after a failure.
    capture.messages.clear();
    EXPECT_FALSE(tests.testAllPuzzleSolvability());
    EXPECT_EQ(std::count_if(capture.messages.begin(), capture.messages.end(),
                            [](const std::string& m) { return m.rfind("\n Solvign puzzle", 0) == 0; }),
              2);
}

} // namespace
