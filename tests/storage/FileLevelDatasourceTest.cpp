// The level data source over a temporary data folder, with the dispatcher driven by hand-stepped frames.
#include "StorageTestSupport.h"

#include "storage/FileLevelDatasource.h"
#include "storage/FileReader.h"
#include "storage/PuzzlePackParser.h"
#include "storage/Threading.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <optional>

using storagetest::drainDispatcher;
using storagetest::makePack;
using storagetest::makePuzzle;
using storagetest::pumpFramesUntil;

namespace {

class DatasourceTest : public storagetest::TempFolders {
protected:
    void SetUp() override {
        TempFolders::SetUp();
        _installed = {makePack(2, 3), makePack(1, 2), makePack(5, 1)};
        for (const PuzzlePack& pack : _installed)
            ASSERT_TRUE(FileReader::savePack(pack));
    }

    // Loads the cache and steps frames until the load has completed.
    std::vector<PuzzlePack> load(FileLevelDatasource& source) {
        std::optional<std::vector<PuzzlePack>> packs;
        source.getAllPacks([&packs](std::vector<PuzzlePack> p) { packs = std::move(p); });
        EXPECT_TRUE(pumpFramesUntil([&] { return packs.has_value(); }));
        return packs.value_or(std::vector<PuzzlePack>());
    }

    static std::vector<int> identifiers(const std::vector<PuzzlePack>& packs) {
        std::vector<int> ids;
        for (const PuzzlePack& p : packs)
            ids.push_back(p.identifier);
        return ids;
    }
    static std::vector<int> identifiers(const std::vector<LevelParameters>& puzzles) {
        std::vector<int> ids;
        for (const LevelParameters& p : puzzles)
            ids.push_back(p.puzzleIdentifier);
        return ids;
    }

    std::vector<PuzzlePack> _installed;
    FileLevelDatasource _source;
};

TEST_F(DatasourceTest, ThreeLoadsInOneFrameReadTheDiskOnceAndAnswerInCallOrder) {
    std::vector<std::pair<int, std::vector<int>>> answers;
    for (int call = 0; call < 3; ++call)
        _source.getAllPacks([&answers, call](std::vector<PuzzlePack> packs) {
            answers.emplace_back(call, identifiers(packs));
        });
    EXPECT_EQ(Threading::getInstance()->getOutstandingCount(), 1) << "one disk read for three calls";
    EXPECT_TRUE(answers.empty());
    ASSERT_TRUE(pumpFramesUntil([&] { return answers.size() == 3; }));
    const std::vector<int> expected = {1, 2, 5}; // the index's order, unsorted by pack order
    for (int call = 0; call < 3; ++call)
        EXPECT_EQ(answers[static_cast<std::size_t>(call)],
                  (std::pair<int, std::vector<int>>{call, expected}));
}

TEST_F(DatasourceTest, LoadedCacheAnswersBeforeReturningWithoutTheDisk) {
    ASSERT_EQ(load(_source).size(), 3u);
    std::filesystem::remove(dataPath("LevelPacks.plist"));
    bool answered = false;
    _source.getAllPacks([&answered](std::vector<PuzzlePack> packs) {
        answered = true;
        EXPECT_EQ(packs.size(), 3u);
    });
    EXPECT_TRUE(answered);
    EXPECT_EQ(Threading::getInstance()->getOutstandingCount(), 0);
}

TEST_F(DatasourceTest, EmptyLoadLeavesTheCacheEmptySoTheNextCallLoadsAgain) {
    FileLevelDatasource fresh;
    // Without an index and without pack files to rebuild one from, nothing is installed.
    for (const char* name : {"LevelPacks.plist", "pack_1.plist", "pack_2.plist", "pack_5.plist"})
        std::filesystem::remove(dataPath(name));
    EXPECT_TRUE(load(fresh).empty());
    FileReader::savePack(makePack(9, 1));
    EXPECT_EQ(identifiers(load(fresh)), (std::vector<int>{9}));
}

TEST_F(DatasourceTest, LookupsAnswerFromThePacks) {
    load(_source);
    std::optional<std::pair<PuzzlePack, bool>> pack;
    _source.getPack(2, [&pack](PuzzlePack p, bool found) { pack.emplace(std::move(p), found); });
    ASSERT_TRUE(pack);
    EXPECT_TRUE(pack->second);
    EXPECT_EQ(pack->first.puzzles.size(), 3u);

    pack.reset();
    _source.getPack(77, [&pack](PuzzlePack p, bool found) { pack.emplace(std::move(p), found); });
    ASSERT_TRUE(pack);
    EXPECT_FALSE(pack->second);
    EXPECT_EQ(pack->first.identifier, -1);
    EXPECT_TRUE(pack->first.name.empty());
    EXPECT_TRUE(pack->first.puzzles.empty());

    std::vector<int> levels;
    _source.getLevelsForPack(2, [&](std::vector<LevelParameters> p) { levels = identifiers(p); });
    EXPECT_EQ(levels, (std::vector<int>{201, 202, 203}));
    levels = {0};
    _source.getLevelsForPack(77, [&](std::vector<LevelParameters> p) { levels = identifiers(p); });
    EXPECT_TRUE(levels.empty());
    _source.getAllLevels([&](std::vector<LevelParameters> p) { levels = identifiers(p); });
    EXPECT_EQ(levels, (std::vector<int>{101, 102, 201, 202, 203, 501}));
}

TEST_F(DatasourceTest, LookupsBeforeTheLoadWaitForIt) {
    std::optional<bool> found;
    std::vector<int> levels;
    _source.getPack(1, [&found](PuzzlePack, bool f) { found = f; });
    _source.getLevelsForPack(5, [&](std::vector<LevelParameters> p) { levels = identifiers(p); });
    EXPECT_FALSE(found);
    ASSERT_TRUE(pumpFramesUntil([&] { return found.has_value() && !levels.empty(); }));
    EXPECT_TRUE(*found);
    EXPECT_EQ(levels, (std::vector<int>{501}));
}

TEST_F(DatasourceTest, SavedPuzzleShowsAtOnceAndReachesTheDisk) {
    load(_source);
    LevelParameters solved = makePuzzle(202, 2, 2);
    solved.completed = true;
    solved.completedInSeconds = 42.0;
    std::optional<bool> saved;
    _source.saveLevel(solved, [&saved](bool ok) { saved = ok; });
    std::vector<LevelParameters> levels;
    _source.getLevelsForPack(2, [&](std::vector<LevelParameters> p) { levels = std::move(p); });
    ASSERT_EQ(levels.size(), 3u);
    EXPECT_TRUE(levels[1].completed) << "the cache shows the save before the disk write finished";
    EXPECT_FALSE(saved) << "the save's answer comes in a later frame";
    ASSERT_TRUE(pumpFramesUntil([&] { return saved.has_value(); }));
    EXPECT_TRUE(*saved);
    EXPECT_TRUE(FileReader::getPackForId(2).puzzles[1].identical(solved));
}

TEST_F(DatasourceTest, SaveLevelReplacesByOrderOrAppends) {
    load(_source);
    _source.saveLevel(makePuzzle(299, 2, 1), nullptr);
    _source.saveLevel(makePuzzle(250, 2, 8), nullptr);
    _source.saveLevel(makePuzzle(901, 9, 1), nullptr);
    std::vector<int> levels;
    _source.getLevelsForPack(2, [&](std::vector<LevelParameters> p) { levels = identifiers(p); });
    EXPECT_EQ(levels, (std::vector<int>{299, 202, 203, 250}));
    std::vector<int> packs;
    _source.getAllPacks([&](std::vector<PuzzlePack> p) { packs = identifiers(p); });
    EXPECT_EQ(packs, (std::vector<int>{1, 2, 5})) << "a puzzle of an uncached pack leaves the cache alone";
    ASSERT_TRUE(drainDispatcher());
    EXPECT_EQ(identifiers(FileReader::getPackForId(2).puzzles), (std::vector<int>{299, 202, 203, 250}));
    EXPECT_EQ(identifiers(FileReader::getPackForId(9).puzzles), (std::vector<int>{901}));
}

TEST_F(DatasourceTest, CreateAndSavePackUpdateTheCacheAtOnce) {
    load(_source);
    std::vector<bool> answers;
    _source.createPack(makePack(7, 2), [&answers](bool ok) { answers.push_back(ok); });
    PuzzlePack renamed = makePack(1, 2);
    renamed.name = "Renamed";
    _source.savePack(renamed, [&answers](bool ok) { answers.push_back(ok); });
    std::vector<PuzzlePack> packs;
    _source.getAllPacks([&packs](std::vector<PuzzlePack> p) { packs = std::move(p); });
    EXPECT_EQ(identifiers(packs), (std::vector<int>{1, 2, 5, 7}));
    EXPECT_EQ(packs[0].name, "Renamed");
    EXPECT_TRUE(answers.empty());
    ASSERT_TRUE(pumpFramesUntil([&] { return answers.size() == 2; }));
    EXPECT_EQ(answers, (std::vector<bool>{true, true}));
    EXPECT_EQ(FileReader::getPackForId(7).puzzles.size(), 2u);
    EXPECT_EQ(FileReader::getPackForId(1).name, "Renamed");
}

TEST_F(DatasourceTest, WritesReachTheDiskInRequestOrder) {
    load(_source);
    // Each save reads the pack file, changes one puzzle and writes it back: run out of order or at the
    // same time, some of them would be lost.
    for (int order = 1; order <= 20; ++order) {
        LevelParameters p = makePuzzle(600 + order, 6, order);
        p.completed = order % 2 == 0;
        _source.saveLevel(p, nullptr);
    }
    for (int version = 1; version <= 10; ++version) {
        PuzzlePack pack = makePack(8, 1);
        pack.name = "Version " + std::to_string(version);
        _source.savePack(pack, nullptr);
    }
    ASSERT_TRUE(drainDispatcher());
    const PuzzlePack six = FileReader::getPackForId(6);
    ASSERT_EQ(six.puzzles.size(), 20u);
    for (int order = 1; order <= 20; ++order)
        EXPECT_EQ(six.puzzles[static_cast<std::size_t>(order - 1)].completed, order % 2 == 0);
    EXPECT_EQ(FileReader::getPackForId(8).name, "Version 10");
}

TEST_F(DatasourceTest, ReadDispatchedAfterAWriteSeesIt) {
    load(_source);
    PuzzlePack renamed = makePack(5, 1);
    renamed.name = "Seen";
    _source.savePack(renamed, nullptr);
    FileLevelDatasource second;
    std::vector<PuzzlePack> packs;
    second.getAllPacks([&packs](std::vector<PuzzlePack> p) { packs = std::move(p); });
    ASSERT_TRUE(pumpFramesUntil([&] { return !packs.empty(); }));
    EXPECT_EQ(packs[2].name, "Seen");
}

TEST_F(DatasourceTest, SavesDuringTheLoadSurviveIt) {
    std::vector<std::vector<PuzzlePack>> answers;
    _source.getAllPacks([&answers](std::vector<PuzzlePack> p) { answers.push_back(std::move(p)); });
    PuzzlePack renamed = makePack(1, 2);
    renamed.name = "Saved while loading";
    _source.savePack(renamed, nullptr);
    LevelParameters solved = makePuzzle(203, 2, 3);
    solved.completed = true;
    _source.saveLevel(solved, nullptr);
    _source.getAllPacks([&answers](std::vector<PuzzlePack> p) { answers.push_back(std::move(p)); });
    EXPECT_TRUE(answers.empty()) << "a half-filled cache is no answer";
    ASSERT_TRUE(pumpFramesUntil([&] { return answers.size() == 2; }));
    for (const std::vector<PuzzlePack>& packs : answers) {
        ASSERT_EQ(identifiers(packs), (std::vector<int>{1, 2, 5}));
        EXPECT_EQ(packs[0].name, "Saved while loading");
        EXPECT_TRUE(packs[1].puzzles[2].completed);
    }
}

TEST_F(DatasourceTest, LoadCallbackMayAskForThePacksAgain) {
    std::vector<int> inner;
    _source.getAllPacks([this, &inner](std::vector<PuzzlePack>) {
        _source.getAllPacks([&inner](std::vector<PuzzlePack> p) { inner = identifiers(p); });
    });
    ASSERT_TRUE(pumpFramesUntil([&] { return !inner.empty(); }));
    EXPECT_EQ(inner, (std::vector<int>{1, 2, 5}));
}

TEST_F(DatasourceTest, FailedSaveAnswersFalseAndTheCacheKeepsTheChange) {
    load(_source);
    PuzzlePack bigger = makePack(2, 40, 12, 12);
    bigger.name = "Too big for the disk";
    std::optional<bool> saved;
    {
        storagetest::FileSizeLimit full(readDataText("pack_2.plist").size() + 1024);
        _source.savePack(bigger, [&saved](bool ok) { saved = ok; });
        ASSERT_TRUE(pumpFramesUntil([&] { return saved.has_value(); }));
    }
    EXPECT_FALSE(*saved);
    std::string name;
    _source.getPack(2, [&name](PuzzlePack p, bool) { name = p.name; });
    EXPECT_EQ(name, "Too big for the disk");
    EXPECT_EQ(FileReader::getPackForId(2).name, "Pack 2") << "the old file is whole";
}

TEST_F(DatasourceTest, OngoingPuzzleStates) {
    struct Answer {
        LevelParameters puzzle;
        bool exists = false;
    };
    std::optional<Answer> answer;
    auto remember = [&answer](LevelParameters p, bool exists) { answer = Answer{std::move(p), exists}; };

    _source.getOngoingLevel(remember);
    ASSERT_TRUE(answer) << "no stored identifier: answered at once";
    EXPECT_FALSE(answer->exists);

    FileReader::saveOngoing(makePuzzle(4242, 1, 1));
    FileLevelDatasource unknownOngoing;
    answer.reset();
    unknownOngoing.getOngoingLevel(remember);
    ASSERT_TRUE(pumpFramesUntil([&] { return answer.has_value(); }));
    EXPECT_FALSE(answer->exists);
    EXPECT_EQ(answer->puzzle.puzzleIdentifier, 0) << "a default record";

    FileReader::saveOngoing(makePuzzle(202, 2, 2));
    FileLevelDatasource knownOngoing;
    answer.reset();
    knownOngoing.getOngoingLevel(remember);
    EXPECT_FALSE(answer) << "needs the packs from the disk";
    ASSERT_TRUE(pumpFramesUntil([&] { return answer.has_value(); }));
    EXPECT_TRUE(answer->exists);
    EXPECT_TRUE(answer->puzzle.identical(makePuzzle(202, 2, 2)));
    answer.reset();
    knownOngoing.getOngoingLevel(remember);
    ASSERT_TRUE(answer) << "cached now";
    EXPECT_EQ(answer->puzzle.puzzleIdentifier, 202);

    std::optional<bool> cleared;
    knownOngoing.clearOngoingLevel([&cleared](bool ok) { cleared = ok; });
    answer.reset();
    knownOngoing.getOngoingLevel(remember);
    ASSERT_TRUE(answer);
    EXPECT_FALSE(answer->exists);
    EXPECT_EQ(answer->puzzle.puzzleIdentifier, -1);
    EXPECT_FALSE(cleared) << "answered in a later frame";
    ASSERT_TRUE(pumpFramesUntil([&] { return cleared.has_value(); }));
    EXPECT_TRUE(*cleared);
    EXPECT_EQ(FileReader::getOngoingID(), -1);
}

TEST_F(DatasourceTest, SavedOngoingPuzzleAnswersAtOnce) {
    std::optional<bool> saved;
    _source.saveOngoingLevel(makePuzzle(5, 1, 1), [&saved](bool ok) { saved = ok; });
    ASSERT_TRUE(saved);
    EXPECT_TRUE(*saved);
    EXPECT_EQ(FileReader::getOngoingID(), 5);
    std::optional<int> answered;
    _source.getOngoingLevel([&answered](LevelParameters p, bool exists) {
        EXPECT_TRUE(exists);
        answered = p.puzzleIdentifier;
    });
    EXPECT_EQ(answered, 5);
    EXPECT_EQ(Threading::getInstance()->getOutstandingCount(), 0) << "no disk read";
}

TEST_F(DatasourceTest, ClearThenSaveOfANewOngoingPuzzleKeepsTheNewOne) {
    // Keep the worker busy so that the clear cannot overtake anything.
    load(_source);
    _source.saveLevel(makePuzzle(101, 1, 1), nullptr);
    _source.clearOngoingLevel(nullptr);
    _source.saveOngoingLevel(makePuzzle(102, 1, 2), nullptr);
    ASSERT_TRUE(drainDispatcher());
    EXPECT_EQ(FileReader::getOngoingID(), 102);
}

TEST_F(DatasourceTest, OngoingSavedWhileThePacksLoadIsTheAnswer) {
    FileReader::saveOngoing(makePuzzle(101, 1, 1));
    std::optional<int> answered;
    _source.getOngoingLevel([&answered](LevelParameters p, bool) { answered = p.puzzleIdentifier; });
    _source.saveOngoingLevel(makePuzzle(202, 2, 2), nullptr);
    ASSERT_TRUE(pumpFramesUntil([&] { return answered.has_value(); }));
    EXPECT_EQ(answered, 202);
}

TEST_F(DatasourceTest, EmptyCallbacksAreNeverCalled) {
    _source.getAllPacks(nullptr);
    _source.getPack(1, nullptr);
    _source.getAllLevels(nullptr);
    _source.getLevelsForPack(1, nullptr);
    _source.getOngoingLevel(nullptr);
    _source.createPack(makePack(3, 1), nullptr);
    _source.savePack(makePack(3, 1), nullptr);
    _source.saveLevel(makePuzzle(301, 3, 1), nullptr);
    _source.saveOngoingLevel(makePuzzle(301, 3, 1), nullptr);
    _source.clearOngoingLevel(nullptr);
    EXPECT_TRUE(drainDispatcher());
}

TEST_F(DatasourceTest, DamagedPackFileKeepsEveryShippedPuzzleThroughTheNextSave) {
    writeResource("pack_2.plist", PuzzlePackParser::toValueMap(makePack(2, 3)));
    writeDataText("pack_2.plist", "<?xml version=\"1.0\"?><plist><dict><key>puzzles</key");
    std::vector<int> levels;
    _source.getLevelsForPack(2, [&](std::vector<LevelParameters> p) { levels = identifiers(p); });
    ASSERT_TRUE(pumpFramesUntil([&] { return !levels.empty(); }));
    EXPECT_EQ(levels, (std::vector<int>{201, 202, 203}));

    LevelParameters playing = makePuzzle(202, 2, 2);
    playing.progressData[1][1] = 2;
    playing.progressTime = 12.0;
    std::optional<bool> saved;
    _source.saveOngoingLevel(playing, nullptr);
    _source.saveLevel(playing, [&saved](bool ok) { saved = ok; });
    ASSERT_TRUE(pumpFramesUntil([&] { return saved.has_value(); }));
    EXPECT_TRUE(*saved);
    EXPECT_TRUE(dataExists("pack_2.plist.damaged"));
    const PuzzlePack onDisk = PuzzlePackParser::createFromMap(readData("pack_2.plist"));
    EXPECT_EQ(identifiers(onDisk.puzzles), (std::vector<int>{201, 202, 203}));
    EXPECT_TRUE(onDisk.puzzles[1].identical(playing));
    EXPECT_EQ(FileReader::getOngoingID(), 202);
}

TEST_F(DatasourceTest, DamagedIndexKeepsEveryShippedPackThroughTheNextSave) {
    writeResource("LevelPacks.plist",
                  {{"1", "pack_1.plist"}, {"2", "pack_2.plist"}, {"5", "pack_5.plist"}, {"Version", 1.0}});
    writeDataText("LevelPacks.plist", "not a property list");
    EXPECT_EQ(identifiers(load(_source)), (std::vector<int>{1, 2, 5}));
    std::optional<bool> saved;
    _source.saveLevel(makePuzzle(501, 5, 1), [&saved](bool ok) { saved = ok; });
    ASSERT_TRUE(pumpFramesUntil([&] { return saved.has_value(); }));
    EXPECT_TRUE(*saved);
    EXPECT_EQ(readDataText("LevelPacks.plist.damaged"), "not a property list");
    EXPECT_EQ(readData("LevelPacks.plist"), bundleValueMap("LevelPacks.plist"));
    FileLevelDatasource reloaded;
    EXPECT_EQ(identifiers(load(reloaded)), (std::vector<int>{1, 2, 5}));
}

TEST(AddOrReplace, PacksByIdentifierPuzzlesByOrder) {
    std::vector<PuzzlePack> packs = {makePack(1, 0), makePack(2, 0)};
    PuzzlePack second = makePack(2, 1);
    addOrReplacePack(second, packs);
    addOrReplacePack(makePack(3, 0), packs);
    ASSERT_EQ(packs.size(), 3u);
    EXPECT_EQ(packs[1].puzzles.size(), 1u);
    EXPECT_EQ(packs[2].identifier, 3);

    std::vector<LevelParameters> puzzles = {makePuzzle(1, 1, 1), makePuzzle(2, 1, 2)};
    addOrReplacePuzzle(makePuzzle(9, 1, 2), puzzles);
    addOrReplacePuzzle(makePuzzle(10, 1, 5), puzzles);
    ASSERT_EQ(puzzles.size(), 3u);
    EXPECT_EQ(puzzles[1].puzzleIdentifier, 9);
    EXPECT_EQ(puzzles[2].puzzleIdentifier, 10);
}

TEST(FileLevelDatasourceSingleton, IsOneInstance) {
    EXPECT_EQ(FileLevelDatasource::getInstance(), FileLevelDatasource::getInstance());
    LevelDataSource* source = FileLevelDatasource::getInstance();
    EXPECT_NE(source, nullptr);
}

} // namespace
