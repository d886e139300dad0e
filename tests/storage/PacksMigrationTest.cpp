// Merging shipped packs into the installed copies.
#include "StorageTestSupport.h"

#include "storage/PacksMigration.h"
#include "support/LogCapture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>
#include <regex>
#include <string>
#include <vector>

using storagetest::makePack;
using storagetest::makePuzzle;

namespace {

// An installed copy of `puzzle` with the player's progress on it.
LevelParameters played(LevelParameters p) {
    p.progressData[0][0] = 2;
    p.progressTime = 10.0;
    p.completed = true;
    p.completedInSeconds = 55.0;
    p.bestSeconds = 40.0;
    return p;
}

PuzzlePack played(PuzzlePack pack) {
    for (LevelParameters& p : pack.puzzles)
        p = played(p);
    return pack;
}

bool keepsProgress(const LevelParameters& p) {
    return p.completed && p.completedInSeconds == 55.0 && p.bestSeconds == 40.0 && p.progressTime == 10.0 &&
           p.progressData[0][0] == 2;
}

struct PuzzleChange {
    const char* what;
    std::function<void(LevelParameters&)> change;
    bool resetsProgress;
};

TEST(PacksMigration, ShippedPuzzleChanges) {
    const PuzzleChange cases[] = {
        {"nothing", [](LevelParameters&) {}, false},
        {"name", [](LevelParameters& p) { p.name = "New"; }, false},
        {"maker", [](LevelParameters& p) { p.createdBy = "XY"; }, false},
        {"order", [](LevelParameters& p) { p.order = 9; }, false},
        {"pack", [](LevelParameters& p) { p.packId = 8; }, false},
        {"difficulty", [](LevelParameters& p) { p.difficulty += 1; }, false},
        {"one cell of the picture", [](LevelParameters& p) { p.data[2][3] = p.data[2][3] == 0 ? 2 : 0; },
         true},
        // A retuned shade keeps the cells' values, so the progress stands.
        {"one colour component", [](LevelParameters& p) { p.colorMap[2].g += 1; }, false},
        {"one more colour",
         [](LevelParameters& p) {
             p.colorMap[9] = {1, 2, 3};
         },
         false},
        {"a colour the picture uses dropped", [](LevelParameters& p) { p.colorMap.erase(2); }, true},
        {"the picture's size",
         [](LevelParameters& p) {
             p.data = Matrix(MatrixSize{5, 2});
         },
         true},
    };
    const LevelParameters original = makePuzzle(7, 1, 1);
    for (const PuzzleChange& c : cases) {
        SCOPED_TRACE(c.what);
        LevelParameters shipped = original;
        c.change(shipped);
        LevelParameters installed = played(original);
        PacksMigration migration;
        EXPECT_EQ(migration.migrate(shipped, installed), std::string(c.what) != "nothing");
        EXPECT_EQ(installed.name, shipped.name);
        EXPECT_EQ(installed.createdBy, shipped.createdBy);
        EXPECT_EQ(installed.order, shipped.order);
        EXPECT_EQ(installed.packId, shipped.packId);
        EXPECT_EQ(installed.difficulty, shipped.difficulty);
        EXPECT_EQ(installed.data, shipped.data);
        EXPECT_EQ(installed.colorMap, shipped.colorMap);
        if (c.resetsProgress) {
            EXPECT_FALSE(installed.completed);
            EXPECT_EQ(installed.progressTime, 0.0);
            EXPECT_EQ(installed.completedInSeconds, 0.0);
            // A new picture is a new puzzle: the old best time does not stand for it.
            EXPECT_LT(installed.bestTime(), 0.0);
            EXPECT_EQ(installed.progressData, Matrix(MatrixSize{shipped.getRows(), shipped.getColumns()}));
        } else {
            EXPECT_TRUE(keepsProgress(installed));
        }
    }
}

TEST(PacksMigration, LaterFieldsAreTakenEvenWhenAnEarlierOneChanged) {
    LevelParameters shipped = makePuzzle(7, 1, 1);
    shipped.name = "New";
    shipped.difficulty = 4;
    LevelParameters installed = makePuzzle(7, 1, 1);
    PacksMigration migration;
    EXPECT_TRUE(migration.migrate(shipped, installed));
    EXPECT_EQ(installed.difficulty, 4);

    PuzzlePack shippedPack = makePack(1, 1);
    shippedPack.name = "N";
    shippedPack.order = 5;
    shippedPack.image = "new.png";
    PuzzlePack installedPack = makePack(1, 1);
    EXPECT_TRUE(migration.migrate(shippedPack, installedPack));
    EXPECT_EQ(installedPack.order, 5);
    EXPECT_EQ(installedPack.image, "new.png");
}

TEST(PacksMigration, DescriptionOnlyChangeKeepsProgress) {
    PuzzlePack shipped = makePack(1, 3);
    shipped.description = "Better words";
    std::vector<PuzzlePack> result;
    PacksMigration migration;
    EXPECT_TRUE(migration.migrate({shipped}, {played(makePack(1, 3))}, result));
    ASSERT_EQ(result.size(), 1u);
    EXPECT_EQ(result[0].description, "Better words");
    for (const LevelParameters& p : result[0].puzzles)
        EXPECT_TRUE(keepsProgress(p));
}

TEST(PacksMigration, IdenticalShipmentReportsNoChange) {
    std::vector<PuzzlePack> result;
    PacksMigration migration;
    const std::vector<PuzzlePack> shipped = {makePack(1, 3), makePack(2, 2)};
    std::vector<PuzzlePack> installed = {played(makePack(1, 3)), played(makePack(2, 2))};
    installed[0].locked = true;
    EXPECT_FALSE(migration.migrate(shipped, installed, result));
    ASSERT_EQ(result.size(), 2u);
    EXPECT_TRUE(result[0].locked) << "the lock is left alone";
    for (const PuzzlePack& pack : result)
        for (const LevelParameters& p : pack.puzzles)
            EXPECT_TRUE(keepsProgress(p));
}

TEST(PacksMigration, AddedPuzzlesAreTakenAndUnnamedOnesKeptAfterTheShippedOnes) {
    PuzzlePack shipped = makePack(1, 3);
    shipped.puzzles.erase(shipped.puzzles.begin() + 1); // 102 not named
    shipped.puzzles.push_back(makePuzzle(150, 1, 9));   // 150 added
    std::swap(shipped.puzzles[0], shipped.puzzles[1]);  // shipped order: 103, 101, 150
    std::vector<LevelParameters> result;
    PacksMigration migration;
    EXPECT_TRUE(migration.migrate(shipped.puzzles, played(makePack(1, 3)).puzzles, result));
    ASSERT_EQ(result.size(), 4u);
    EXPECT_EQ(result[0].puzzleIdentifier, 103);
    EXPECT_EQ(result[1].puzzleIdentifier, 101);
    EXPECT_EQ(result[2].puzzleIdentifier, 150);
    EXPECT_EQ(result[3].puzzleIdentifier, 102) << "a puzzle the shipment does not name is kept";
    EXPECT_TRUE(keepsProgress(result[0]));
    EXPECT_TRUE(keepsProgress(result[3]));
    EXPECT_EQ(result[3].order, 10) << "it moves past the shipped orders, which it would meet";
    EXPECT_TRUE(result[2].identical(makePuzzle(150, 1, 9))) << "a new puzzle is taken as shipped";
}

TEST(PacksMigration, PlayerMadePuzzlesSurviveAnUpdateOfTheirPack) {
    // The creator saved 190 and 191 into shipped pack 1 after its three puzzles.
    PuzzlePack installed = played(makePack(1, 3));
    installed.puzzles.push_back(played(makePuzzle(191, 1, 5)));
    installed.puzzles.push_back(played(makePuzzle(190, 1, 4)));
    struct Case {
        const char* what;
        PuzzlePack shipped;
        std::vector<int> identifiers;
        std::vector<int> orders;
        bool changed;
    };
    PuzzlePack longer = makePack(1, 5); // 104 and 105 take orders 4 and 5
    const Case cases[] = {
        {"the same shipment", makePack(1, 3), {101, 102, 103, 190, 191}, {1, 2, 3, 4, 5}, false},
        {"a longer shipment", longer, {101, 102, 103, 104, 105, 190, 191}, {1, 2, 3, 4, 5, 6, 7}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PuzzlePack merged = installed;
        PacksMigration migration;
        EXPECT_EQ(migration.migrate(c.shipped, merged), c.changed);
        std::vector<int> identifiers;
        std::vector<int> orders;
        for (const LevelParameters& p : merged.puzzles) {
            identifiers.push_back(p.puzzleIdentifier);
            orders.push_back(p.order);
        }
        EXPECT_EQ(identifiers, c.identifiers);
        EXPECT_EQ(orders, c.orders);
        EXPECT_TRUE(keepsProgress(merged.puzzles[merged.puzzles.size() - 2]));
        EXPECT_TRUE(keepsProgress(merged.puzzles.back()));
    }
}

TEST(PacksMigration, ReorderedShipmentKeepsProgressByIdentifierAndNewPacksAreAdded) {
    // The shipment lists pack 2's puzzles in a new order and adds packs 12 and 13.
    PuzzlePack reordered = makePack(2, 4);
    for (LevelParameters& p : reordered.puzzles)
        p.order = 5 - p.order;
    std::vector<PuzzlePack> installed = {played(makePack(1, 2)), played(makePack(2, 4))};
    installed[1].puzzles[0].progressTime = 77.0; // 201 alone has this time
    std::vector<PuzzlePack> result;
    PacksMigration migration;
    EXPECT_TRUE(
        migration.migrate({makePack(1, 2), reordered, makePack(12, 2), makePack(13, 3)}, installed, result));
    ASSERT_EQ(result.size(), 4u);
    EXPECT_EQ(result[2].identifier, 12);
    EXPECT_EQ(result[3].puzzles.size(), 3u);
    ASSERT_EQ(result[1].puzzles.size(), 4u);
    for (const LevelParameters& p : result[1].puzzles) {
        SCOPED_TRACE(p.puzzleIdentifier);
        EXPECT_EQ(p.order, 5 - (p.puzzleIdentifier - 200)) << "the shipped order wins";
        EXPECT_TRUE(p.completed && p.completedInSeconds == 55.0) << "progress follows the identifier";
        EXPECT_EQ(p.progressTime, p.puzzleIdentifier == 201 ? 77.0 : 10.0);
    }
}

TEST(PacksMigration, PacksFollowTheShippedOrderAndUnshippedOnesAreDropped) {
    std::vector<PuzzlePack> result;
    PacksMigration migration;
    testlog::LogCapture log;
    const bool changed =
        migration.migrate({makePack(3, 1), makePack(1, 1), makePack(4, 1)},
                          {played(makePack(1, 1)), played(makePack(2, 1)), played(makePack(3, 1))}, result);
    EXPECT_TRUE(changed) << "pack 4 is new";
    ASSERT_EQ(result.size(), 3u);
    EXPECT_EQ(result[0].identifier, 3);
    EXPECT_EQ(result[1].identifier, 1);
    EXPECT_EQ(result[2].identifier, 4);
    EXPECT_TRUE(keepsProgress(result[0].puzzles[0]));
    EXPECT_FALSE(result[2].puzzles[0].completed);
    std::vector<std::string> packsFrom;
    for (const testlog::LoggedLine& line : log.lines())
        if (line.level == engine::LogLevel::Info && line.text.rfind("\n packfrom ", 0) == 0)
            packsFrom.push_back(line.text);
    EXPECT_EQ(packsFrom, (std::vector<std::string>{"\n packfrom 3", "\n packfrom 1", "\n packfrom 4"}))
        << log.dump();
}

TEST(PacksMigration, ConstructionAndDestructionLogTimes) {
    testlog::LogCapture log;
    { PacksMigration migration; }
    const std::vector<testlog::LoggedLine> lines = log.lines();
    ASSERT_EQ(lines.size(), 2u) << log.dump();
    for (const testlog::LoggedLine& line : lines)
        EXPECT_EQ(line.level, engine::LogLevel::Info);
    EXPECT_TRUE(std::regex_match(lines[0].text, std::regex("\n[0-9]+: PacksMigration::PacksMigration\\(\\)")))
        << lines[0].text;
    EXPECT_TRUE(
        std::regex_match(lines[1].text, std::regex("\n[0-9]+: PacksMigration::~PacksMigration\\(\\)")))
        << lines[1].text;
}

} // namespace
