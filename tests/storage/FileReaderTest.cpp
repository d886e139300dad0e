// The data folder: reading and writing packs, the ongoing puzzle, installing and updating the shipment.
#include "StorageTestSupport.h"

#include "engine/io/Plist.h"
#include "engine/io/UserDefault.h"
#include "storage/FileReader.h"
#include "storage/PuzzlePackParser.h"
#include "support/LogCapture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <sys/stat.h>

using engine::Value;
using engine::ValueMap;
using storagetest::FileSizeLimit;
using storagetest::makePack;
using storagetest::makePuzzle;

namespace {

class FileReaderTest : public storagetest::TempFolders {
protected:
    // Ships the packs and an index at `version`.
    void ship(const std::vector<PuzzlePack>& packs, Value version) {
        ValueMap index{{"Version", version}};
        for (const PuzzlePack& pack : packs) {
            const std::string name = fileNameForPackIdentifier(pack.identifier);
            index[std::to_string(pack.identifier)] = name;
            writeResource(name, PuzzlePackParser::toValueMap(pack));
        }
        writeResource("LevelPacks.plist", index);
    }
    void install(const std::vector<PuzzlePack>& packs) {
        ValueMap index;
        for (const PuzzlePack& pack : packs) {
            const std::string name = fileNameForPackIdentifier(pack.identifier);
            index[std::to_string(pack.identifier)] = name;
            writeData(name, PuzzlePackParser::toValueMap(pack));
        }
        writeData("LevelPacks.plist", index);
    }
    static std::filesystem::file_time_type modified(const std::string& path) {
        return std::filesystem::last_write_time(path);
    }
};

TEST_F(FileReaderTest, FreeFunctionsNameAndReadFiles) {
    EXPECT_EQ(fileNameForPackIdentifier(3), "pack_3.plist");
    EXPECT_EQ(fileNameForPackIdentifier(-1), "pack_-1.plist");
    EXPECT_TRUE(readFile("missing.plist").empty());
    EXPECT_TRUE(getLevelsValueMap().empty());
    EXPECT_TRUE(bundleValueMap("missing.plist").empty());

    EXPECT_TRUE(writeToFile({{"a", 1}}, "x.plist"));
    EXPECT_EQ(readFile("x.plist"), (ValueMap{{"a", 1}}));
    EXPECT_FALSE(writeToFile({{"a", 1}}, "../escape.plist")) << "names never leave the data folder";

    writeResource("res.plist", {{"b", "two"}});
    EXPECT_EQ(bundleValueMap("res.plist"), (ValueMap{{"b", "two"}}));
    EXPECT_TRUE(copyFileFromResToWritable("res.plist"));
    EXPECT_EQ(readData("res.plist"), (ValueMap{{"b", "two"}}));
}

TEST_F(FileReaderTest, BundleVersionOnlyFromAReal) {
    const std::pair<Value, float> cases[] = {
        {Value(1.5), 1.5f}, {Value(2), 0.0f}, {Value("3.0"), 0.0f}, {Value(), 0.0f}};
    for (const auto& c : cases) {
        ValueMap index{{"1", "pack_1.plist"}};
        if (!c.first.isNull())
            index["Version"] = c.first;
        writeResource("LevelPacks.plist", index);
        EXPECT_EQ(getBundleVersion(), c.second);
    }
    EXPECT_EQ(getCurrentVersion(), 0.0f);
    setCurrentVersion(2.25f);
    EXPECT_EQ(getCurrentVersion(), 2.25f);
    EXPECT_EQ(engine::UserDefault::getInstance()->getDoubleForKey("Version"), 2.25);
}

TEST_F(FileReaderTest, CreatePackFileAddsTheIndexEntryAndAnEmptyPack) {
    writeData("LevelPacks.plist", {{"1", "pack_1.plist"}, {"Version", 1.0}});
    EXPECT_TRUE(createPackFileForIdentifier(7));
    EXPECT_EQ(readData("LevelPacks.plist"),
              (ValueMap{{"1", "pack_1.plist"}, {"7", "pack_7.plist"}, {"Version", 1.0}}));
    EXPECT_TRUE(dataExists("pack_7.plist"));
    EXPECT_TRUE(readData("pack_7.plist").empty());
}

TEST_F(FileReaderTest, FailedSaveOfAnUnlistedPackKeepsTheFileThatWasThere) {
    writeData("LevelPacks.plist", {{"1", "pack_1.plist"}});
    writeData("pack_4.plist", PuzzlePackParser::toValueMap(makePack(4, 1)));
    const std::string before = readDataText("pack_4.plist");
    bool saved = true;
    {
        FileSizeLimit full(before.size() + 512);
        saved = FileReader::savePack(makePack(4, 30, 10, 10));
    }
    EXPECT_FALSE(saved);
    EXPECT_EQ(readDataText("pack_4.plist"), before);
    EXPECT_EQ(readData("LevelPacks.plist").at("4"), Value("pack_4.plist"));
}

TEST_F(FileReaderTest, GetPackForIdReadsListedPacksOnly) {
    install({makePack(1, 2), makePack(2, 3)});
    EXPECT_EQ(FileReader::getPackForId(2).puzzles.size(), 3u);
    EXPECT_EQ(FileReader::getPackForId(2).identifier, 2);

    writeData("LevelPacks.plist", {{"1", "pack_1.plist"}, {"2", 5}, {"9", "pack_9.plist"}, {"Version", 2.0}});
    const int missing[] = {3, 2, 9};
    for (int id : missing) {
        const PuzzlePack pack = FileReader::getPackForId(id);
        EXPECT_EQ(pack.identifier, -1) << id;
        EXPECT_TRUE(pack.puzzles.empty()) << id;
    }
    const std::vector<PuzzlePack> all = FileReader::getAllPacks();
    ASSERT_EQ(all.size(), 2u) << "entries that are not strings are not packs";
    EXPECT_EQ(all[0].identifier, 1);
    EXPECT_EQ(all[1].identifier, -1) << "a listed file that is missing reads as the default pack";
}

TEST_F(FileReaderTest, SavePackWritesToTheListedFileOrAddsTheEntry) {
    install({makePack(1, 2)});
    PuzzlePack changed = makePack(1, 2);
    changed.name = "Renamed";
    EXPECT_TRUE(FileReader::savePack(changed));
    EXPECT_EQ(FileReader::getPackForId(1).name, "Renamed");

    EXPECT_TRUE(FileReader::savePack(makePack(5, 1)));
    EXPECT_EQ(readData("LevelPacks.plist").at("5"), Value("pack_5.plist"));
    EXPECT_EQ(FileReader::getPackForId(5).puzzles.size(), 1u);
}

TEST_F(FileReaderTest, FailedSaveReportsFalseLogsAndKeepsTheOldFile) {
    install({makePack(1, 2)});
    const std::string before = readDataText("pack_1.plist");
    PuzzlePack changed = makePack(1, 30, 10, 10);
    changed.name = "Lost";
    bool saved = true;
    testlog::LogCapture log;
    {
        FileSizeLimit full(before.size() + 1024);
        saved = FileReader::savePack(changed);
    }
    EXPECT_FALSE(saved);
    const std::string reason = engine::lastWriteFailure();
    EXPECT_FALSE(reason.empty());
    EXPECT_EQ(log.countAny({dataPath("pack_1.plist"), reason}), 1u)
        << "the write names the file and the reason\n"
        << log.dump();
    EXPECT_GE(log.countAny({"pack_1.plist"}), 2u) << "the save names the pack's file too\n" << log.dump();
    EXPECT_EQ(readDataText("pack_1.plist"), before);
    for (const auto& entry : std::filesystem::directory_iterator(dataPath("")))
        EXPECT_EQ(entry.path().extension(), ".plist") << "no temporary file left: " << entry.path();
}

TEST_F(FileReaderTest, DamagedPackFileIsKeptBesideBeforeItIsReplaced) {
    install({makePack(3, 2)});
    writeDataText("pack_3.plist", "<?xml version=\"1.0\"?><plist><dict><key>name</key><str");
    testlog::LogCapture log;
    const PuzzlePack read = FileReader::getPackForId(3);
    EXPECT_EQ(read.identifier, -1);
    EXPECT_EQ(log.countAny({"pack_3.plist.damaged"}), 1u) << log.dump();
    ASSERT_TRUE(dataExists("pack_3.plist.damaged"));
    EXPECT_EQ(readDataText("pack_3.plist.damaged"),
              "<?xml version=\"1.0\"?><plist><dict><key>name</key><str");

    EXPECT_TRUE(FileReader::saveLevel(makePuzzle(301, 3, 1)));
    EXPECT_EQ(readDataText("pack_3.plist.damaged"),
              "<?xml version=\"1.0\"?><plist><dict><key>name</key><str");
    const PuzzlePack rewritten = FileReader::getPackForId(3);
    EXPECT_EQ(rewritten.identifier, 3) << "the puzzle goes into its own pack, not a pack -1";
    ASSERT_EQ(rewritten.puzzles.size(), 1u);
    EXPECT_TRUE(rewritten.puzzles[0].identical(makePuzzle(301, 3, 1)));
    EXPECT_EQ(readData("LevelPacks.plist").count("-1"), 0u);
}

TEST_F(FileReaderTest, DamagedPackFallsBackToTheShippedCopyAndTheSaveKeepsEveryPuzzle) {
    ship({makePack(3, 4)}, Value(1.0));
    PuzzlePack played = makePack(3, 4);
    played.puzzles[0].completed = true;
    install({played});
    const std::string damage = "<?xml version=\"1.0\"?><plist><dict><key>puzzles</key";
    writeDataText("pack_3.plist", damage);

    testlog::LogCapture log;
    const PuzzlePack read = FileReader::getPackForId(3);
    EXPECT_EQ(log.countAny({dataPath("pack_3.plist.damaged")}), 1u) << log.dump();
    EXPECT_EQ(readDataText("pack_3.plist.damaged"), damage);
    EXPECT_EQ(read.identifier, 3);
    ASSERT_EQ(read.puzzles.size(), 4u);
    EXPECT_FALSE(read.puzzles[0].completed) << "the damaged file's progress is not readable";

    LevelParameters solved = makePuzzle(302, 3, 2);
    solved.completed = true;
    EXPECT_TRUE(FileReader::saveLevel(solved));
    EXPECT_EQ(readDataText("pack_3.plist.damaged"), damage);
    EXPECT_FALSE(dataExists("pack_3.plist.damaged.1")) << "the same damage read twice is kept once";
    const PuzzlePack rewritten = PuzzlePackParser::createFromMap(readData("pack_3.plist"));
    ASSERT_EQ(rewritten.puzzles.size(), 4u) << "every shipped puzzle stays in the pack";
    EXPECT_TRUE(rewritten.puzzles[1].identical(solved));
    for (std::size_t i : {0u, 2u, 3u})
        EXPECT_TRUE(rewritten.puzzles[i].identical(makePack(3, 4).puzzles[i])) << i;
    EXPECT_EQ(readData("LevelPacks.plist").size(), 1u) << "the healthy index is left alone";
}

TEST_F(FileReaderTest, DamagedIndexFallsBackToTheShippedIndexAndTheSaveKeepsEveryPack) {
    // A save of a listed pack and of a pack the index does not list yet.
    const int savedPacks[] = {2, 9};
    for (int saved : savedPacks) {
        SCOPED_TRACE(saved);
        ship({makePack(1, 2), makePack(2, 3), makePack(5, 1)}, Value(1.0));
        PuzzlePack progress = makePack(1, 2);
        progress.puzzles[1].completed = true;
        install({progress, makePack(2, 3), makePack(5, 1)});
        writeDataText("LevelPacks.plist", "<?xml version=\"1.0\"?><plist><dict><key>1</ke");

        testlog::LogCapture log;
        const std::vector<PuzzlePack> all = FileReader::getAllPacks();
        EXPECT_GE(log.countAny({"LevelPacks.plist.damaged"}), 1u) << log.dump();
        EXPECT_EQ(readDataText("LevelPacks.plist.damaged"), "<?xml version=\"1.0\"?><plist><dict><key>1</ke");
        ASSERT_EQ(all.size(), 3u);
        EXPECT_TRUE(all[0].puzzles[1].completed) << "the packs themselves are read from the data folder";

        EXPECT_TRUE(FileReader::savePack(makePack(saved, 2)));
        ValueMap expected = bundleValueMap("LevelPacks.plist");
        expected[std::to_string(saved)] = fileNameForPackIdentifier(saved);
        EXPECT_EQ(readData("LevelPacks.plist"), expected);
        EXPECT_EQ(FileReader::getAllPacks().size(), saved == 9 ? 4u : 3u);
        EXPECT_EQ(FileReader::getPackForId(saved).puzzles.size(), 2u);
        for (const auto& entry : std::filesystem::directory_iterator(dataPath("")))
            std::filesystem::remove(entry.path());
    }
}

TEST_F(FileReaderTest, DamagedCopiesAreNeverReplaced) {
    ship({makePack(4, 2)}, Value(1.0));
    install({makePack(4, 2)});
    writeDataText("pack_4.plist.damaged", "an older damage");
    writeDataText("pack_4.plist", "first damage");
    FileReader::getPackForId(4);
    FileReader::getPackForId(4);
    EXPECT_EQ(readDataText("pack_4.plist.damaged"), "an older damage");
    EXPECT_EQ(readDataText("pack_4.plist.damaged.1"), "first damage");
    EXPECT_FALSE(dataExists("pack_4.plist.damaged.2"));

    ASSERT_TRUE(FileReader::saveLevel(makePuzzle(401, 4, 1)));
    EXPECT_EQ(FileReader::getPackForId(4).puzzles.size(), 2u);
    EXPECT_FALSE(dataExists("pack_4.plist.damaged.2")) << "a healthy file is never copied aside";

    writeDataText("pack_4.plist", "second damage");
    FileReader::getPackForId(4);
    EXPECT_EQ(readDataText("pack_4.plist.damaged"), "an older damage");
    EXPECT_EQ(readDataText("pack_4.plist.damaged.1"), "first damage");
    EXPECT_EQ(readDataText("pack_4.plist.damaged.2"), "second damage");
}

TEST_F(FileReaderTest, SaveIntoAPackTheIndexDoesNotListKeepsItsPuzzles) {
    // The index lacks the entry, holds another kind, or is not a file at all.
    const std::function<void()> indexes[] = {
        [this] {
            writeData("LevelPacks.plist", {{"1", "pack_1.plist"}});
        },
        [this] {
            writeData("LevelPacks.plist", {{"1", "pack_1.plist"}, {"4", 4}});
        },
        [this] { std::filesystem::create_directory(dataPath("LevelPacks.plist")); },
    };
    for (std::size_t i = 0; i < std::size(indexes); ++i) {
        SCOPED_TRACE(i);
        PuzzlePack played = makePack(4, 12);
        played.puzzles[2].completed = true;
        played.puzzles[2].completedInSeconds = 75.0;
        writeData("pack_4.plist", PuzzlePackParser::toValueMap(played));
        indexes[i]();

        LevelParameters progress = makePuzzle(405, 4, 5);
        progress.progressData[1][1] = 3;
        FileReader::saveLevel(progress);
        const PuzzlePack saved = PuzzlePackParser::createFromMap(readData("pack_4.plist"));
        ASSERT_EQ(saved.puzzles.size(), 12u) << "the puzzles already in the file stay";
        EXPECT_TRUE(saved.puzzles[2].identical(played.puzzles[2]));
        EXPECT_TRUE(saved.puzzles[4].identical(progress));
        for (const auto& entry : std::filesystem::directory_iterator(dataPath("")))
            std::filesystem::remove_all(entry.path());
    }
}

TEST_F(FileReaderTest, SavePackOverAnUnlistedFileKeepsItsCopyFirst) {
    writeData("LevelPacks.plist", {{"1", "pack_1.plist"}});
    writeData("pack_4.plist", PuzzlePackParser::toValueMap(makePack(4, 12)));
    const std::string before = readDataText("pack_4.plist");
    testlog::LogCapture log;
    EXPECT_TRUE(FileReader::savePack(makePack(4, 1)));
    EXPECT_EQ(log.countAny({dataPath("pack_4.plist.damaged")}), 1u) << log.dump();
    EXPECT_EQ(readDataText("pack_4.plist.damaged"), before);
    EXPECT_EQ(FileReader::getPackForId(4).puzzles.size(), 1u);
}

TEST_F(FileReaderTest, UpdateThatShipsAPackTheIndexLacksMergesIntoThePlayersFile) {
    ship({makePack(1, 2)}, Value(1.0));
    FileReader::setupFiles(nullptr);
    PuzzlePack played = makePack(3, 12);
    played.puzzles[0].completed = true;
    played.puzzles[0].completedInSeconds = 40.0;
    played.puzzles[1].progressData[0][1] = 4;
    writeData("pack_3.plist", PuzzlePackParser::toValueMap(played));

    ship({makePack(1, 2), makePack(3, 12)}, Value(2.0));
    FileReader::setupFiles(nullptr);
    const PuzzlePack merged = FileReader::getPackForId(3);
    ASSERT_EQ(merged.puzzles.size(), 12u);
    EXPECT_TRUE(merged.puzzles[0].completed);
    EXPECT_EQ(merged.puzzles[0].completedInSeconds, 40.0);
    EXPECT_EQ(merged.puzzles[1].progressData[0][1], 4);
    EXPECT_FALSE(dataExists("pack_3.plist.damaged")) << "a file that was read and merged needs no copy";
}

TEST_F(FileReaderTest, UpdateWritesEachPackUnderItsShippedNameWhateverTheOldIndexSaid) {
    PuzzlePack oldOne = makePack(1, 3);
    oldOne.puzzles[1].completed = true;
    PuzzlePack oldTwo = makePack(2, 2);
    oldTwo.puzzles[0].progressData[0][0] = 4;
    // Pack 1 lived under another name; the entry of pack 2 names pack 1's file, its own is unlisted.
    struct Case {
        ValueMap index;
        const char* fileOfPackOne;
    };
    const Case cases[] = {
        {{{"1", "first.plist"}, {"2", "pack_2.plist"}}, "first.plist"},
        {{{"1", "gone.plist"}, {"2", "pack_1.plist"}}, "pack_1.plist"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.fileOfPackOne);
        writeData(c.fileOfPackOne, PuzzlePackParser::toValueMap(oldOne));
        writeData("pack_2.plist", PuzzlePackParser::toValueMap(oldTwo));
        writeData("LevelPacks.plist", c.index);
        PuzzlePack renamed = makePack(1, 3);
        renamed.name = "New name";
        ship({renamed, makePack(2, 2)}, Value(2.0));
        setCurrentVersion(1.0f);

        FileReader::setupFiles(nullptr);
        EXPECT_EQ(readData("LevelPacks.plist"), bundleValueMap("LevelPacks.plist"));
        const PuzzlePack one = FileReader::getPackForId(1);
        EXPECT_EQ(one.name, "New name");
        ASSERT_EQ(one.puzzles.size(), 3u);
        EXPECT_TRUE(one.puzzles[1].completed);
        const PuzzlePack two = FileReader::getPackForId(2);
        ASSERT_EQ(two.puzzles.size(), 2u);
        EXPECT_EQ(two.puzzles[0].progressData[0][0], 4);
        for (const auto& entry : std::filesystem::directory_iterator(dataPath("")))
            std::filesystem::remove_all(entry.path());
    }
}

TEST_F(FileReaderTest, DamagedIndexIsRebuiltWithThePacksOfTheDataFolder) {
    ship({makePack(1, 2), makePack(2, 3)}, Value(1.0));
    FileReader::setupFiles(nullptr);
    // A pack the player opened, which no shipment holds, and files that are not packs.
    EXPECT_TRUE(FileReader::savePack(makePack(900, 2)));
    writeDataText("pack_07.plist", "not a pack name");
    writeDataText("pack_x.plist", "not a pack name");
    writeDataText("LevelPacks.plist", "<?xml version=\"1.0\"?><plist><dict><key>1</ke");

    EXPECT_TRUE(FileReader::saveLevel(makePuzzle(101, 1, 1)));
    ValueMap expected = bundleValueMap("LevelPacks.plist");
    expected["900"] = "pack_900.plist";
    EXPECT_EQ(readData("LevelPacks.plist"), expected);
    EXPECT_EQ(FileReader::getPackForId(900).puzzles.size(), 2u);
    EXPECT_EQ(FileReader::getAllPacks().size(), 3u);
}

TEST_F(FileReaderTest, IndexEntriesOutsideTheFolderItselfAreRefused) {
    const std::string outside =
        std::filesystem::path(dataPath("")).parent_path().parent_path().string() + "/outside/";
    std::filesystem::create_directories(outside);
    std::filesystem::create_directory_symlink(outside, dataPath("sub"));
    writeResource("pack_6.plist", PuzzlePackParser::toValueMap(makePack(6, 3)));
    ASSERT_TRUE(engine::plist::writeFile(Value(PuzzlePackParser::toValueMap(makePack(6, 3))),
                                         outside + "victim.plist"));
    const std::string before = storagetest::readText(outside + "victim.plist");
    writeData("LevelPacks.plist", {{"6", "sub/victim.plist"}});

    testlog::LogCapture log;
    EXPECT_EQ(FileReader::getPackForId(6).identifier, -1);
    EXPECT_TRUE(FileReader::saveLevel(makePuzzle(601, 6, 1)));
    EXPECT_GE(log.countAny({"\"sub/victim.plist\"", " 6"}), 1u) << log.dump();
    EXPECT_EQ(storagetest::readText(outside + "victim.plist"), before) << "nothing outside is replaced";
    EXPECT_EQ(readData("LevelPacks.plist").at("6"), Value("pack_6.plist"));
    EXPECT_EQ(FileReader::getPackForId(6).puzzles.size(), 1u);
}

TEST_F(FileReaderTest, DamagedCopySkipsANameTakenByAFolderAndKeepsTheMode) {
    install({makePack(5, 2)});
    std::filesystem::create_directory(dataPath("pack_5.plist.damaged"));
    writeDataText("pack_5.plist", "damage");
    ASSERT_EQ(::chmod(dataPath("pack_5.plist").c_str(), 0600), 0);
    FileReader::getPackForId(5);
    ASSERT_TRUE(dataExists("pack_5.plist.damaged.1"));
    EXPECT_EQ(readDataText("pack_5.plist.damaged.1"), "damage");
    EXPECT_EQ(std::filesystem::status(dataPath("pack_5.plist.damaged.1")).permissions(),
              std::filesystem::perms::owner_read | std::filesystem::perms::owner_write);
}

TEST_F(FileReaderTest, EmptyPackFileIsNotTakenForDamage) {
    writeData("LevelPacks.plist", {{"2", "pack_2.plist"}});
    writeData("pack_2.plist", {});
    EXPECT_EQ(FileReader::getPackForId(2).identifier, -1);
    EXPECT_FALSE(dataExists("pack_2.plist.damaged"));
}

TEST_F(FileReaderTest, SaveLevelReplacesThePuzzleOfTheSameOrder) {
    install({makePack(2, 3)});
    LevelParameters solved = makePuzzle(999, 2, 2);
    solved.completed = true;
    EXPECT_TRUE(FileReader::saveLevel(solved));
    PuzzlePack pack = FileReader::getPackForId(2);
    ASSERT_EQ(pack.puzzles.size(), 3u);
    EXPECT_TRUE(pack.puzzles[1].identical(solved)) << "order 2 replaced although the identifiers differ";
    EXPECT_EQ(pack.puzzles[0].puzzleIdentifier, 201);
    EXPECT_EQ(pack.puzzles[2].puzzleIdentifier, 203);

    EXPECT_TRUE(FileReader::saveLevel(makePuzzle(250, 2, 7)));
    pack = FileReader::getPackForId(2);
    ASSERT_EQ(pack.puzzles.size(), 4u);
    EXPECT_EQ(pack.puzzles[3].puzzleIdentifier, 250);
}

TEST_F(FileReaderTest, OngoingIdentifierLivesInTheSettings) {
    EXPECT_EQ(FileReader::getOngoingID(), -1);
    EXPECT_TRUE(FileReader::saveOngoing(makePuzzle(42, 1, 1)));
    EXPECT_EQ(FileReader::getOngoingID(), 42);
    engine::UserDefault::getInstance()->reload();
    EXPECT_EQ(FileReader::getOngoingID(), 42);
    EXPECT_TRUE(FileReader::deleteOngoing());
    EXPECT_EQ(FileReader::getOngoingID(), -1);
}

TEST_F(FileReaderTest, FirstLaunchInstallsEveryShippedPack) {
    ship({makePack(1, 2), makePack(2, 3), makePack(10, 1)}, Value(1.0));
    FileReader::saveOngoing(makePuzzle(101, 1, 1));
    int completions = 0;
    testlog::LogCapture log;
    FileReader::setupFiles([&] { ++completions; });
    EXPECT_EQ(completions, 1);
    // These lines' wording is promised to whoever follows the log.
    EXPECT_EQ(log.countExactly(engine::LogLevel::Info, "\n done setup files"), 1u) << log.dump();
    EXPECT_EQ(log.count(engine::LogLevel::Info, {": PacksMigration::PacksMigration()"}), 1u) << log.dump();
    EXPECT_EQ(log.count(engine::LogLevel::Info, {": PacksMigration::~PacksMigration()"}), 1u) << log.dump();
    EXPECT_EQ(log.countExactly(engine::LogLevel::Info, "\n packfrom 10"), 1u) << log.dump();

    EXPECT_EQ(readData("LevelPacks.plist"), bundleValueMap("LevelPacks.plist"));
    for (int id : {1, 2, 10}) {
        ASSERT_TRUE(dataExists(fileNameForPackIdentifier(id))) << id;
        EXPECT_EQ(FileReader::getPackForId(id).puzzles.size(), makePack(id, id == 2   ? 3
                                                                            : id == 1 ? 2
                                                                                      : 1)
                                                                   .puzzles.size());
    }
    EXPECT_EQ(getCurrentVersion(), 1.0f);
    EXPECT_EQ(FileReader::getOngoingID(), -1);
}

TEST_F(FileReaderTest, SameVersionWritesNothingAndStillCallsTheCompletion) {
    ship({makePack(1, 2)}, Value(1.0));
    FileReader::setupFiles(nullptr);
    const auto stamp = modified(dataPath("pack_1.plist"));
    std::filesystem::remove(dataPath("LevelPacks.plist"));
    int completions = 0;
    FileReader::setupFiles([&] { ++completions; });
    EXPECT_EQ(completions, 1);
    EXPECT_FALSE(dataExists("LevelPacks.plist")) << "nothing was written";
    EXPECT_EQ(modified(dataPath("pack_1.plist")), stamp);
}

TEST_F(FileReaderTest, UpdateThatOnlyChangesTheVersionKeepsProgressAndOngoing) {
    ship({makePack(1, 2)}, Value(1.0));
    FileReader::setupFiles(nullptr);
    LevelParameters played = makePuzzle(101, 1, 1);
    played.progressData[0][0] = 3;
    played.progressTime = 99.0;
    FileReader::saveLevel(played);
    FileReader::saveOngoing(played);
    const std::string before = readDataText("pack_1.plist");

    ship({makePack(1, 2)}, Value(2.0));
    FileReader::setupFiles(nullptr);
    EXPECT_EQ(readDataText("pack_1.plist"), before);
    EXPECT_EQ(FileReader::getOngoingID(), 101);
    EXPECT_EQ(getCurrentVersion(), 2.0f);
    EXPECT_EQ(readData("LevelPacks.plist").at("Version"), Value(1.0)) << "the index was not copied again";
}

TEST_F(FileReaderTest, UpdateMergesShippedChangesIntoProgress) {
    ship({makePack(1, 2), makePack(2, 2)}, Value(1.0));
    FileReader::setupFiles(nullptr);
    LevelParameters solved = makePuzzle(101, 1, 1);
    solved.completed = true;
    solved.completedInSeconds = 30.0;
    FileReader::saveLevel(solved);
    FileReader::saveOngoing(solved);

    PuzzlePack renamed = makePack(1, 2);
    renamed.description = "New text";
    ship({renamed, makePack(3, 1)}, Value(1.5));
    FileReader::setupFiles(nullptr);

    const ValueMap index = readData("LevelPacks.plist");
    EXPECT_EQ(index.at("Version"), Value(1.5));
    EXPECT_EQ(index.count("2"), 0u) << "a pack no longer shipped leaves the index";
    EXPECT_TRUE(dataExists("pack_2.plist")) << "but keeps its file";
    const PuzzlePack merged = FileReader::getPackForId(1);
    EXPECT_EQ(merged.description, "New text");
    EXPECT_TRUE(merged.puzzles[0].completed);
    EXPECT_EQ(merged.puzzles[0].completedInSeconds, 30.0);
    EXPECT_EQ(FileReader::getPackForId(3).puzzles.size(), 1u);
    EXPECT_EQ(FileReader::getOngoingID(), -1) << "a merge that changed something clears the ongoing puzzle";
    EXPECT_EQ(getCurrentVersion(), 1.5f);
}

TEST_F(FileReaderTest, UpdateKeepsThePlayersOpenedPuzzlesPackListedWithItsProgress) {
    ship({makePack(1, 2)}, Value(1.0));
    FileReader::setupFiles(nullptr);
    PuzzlePack opened = makePack(PuzzlePack::kOpenedPuzzlesIdentifier, 2);
    opened.puzzles[1].progressData[0][0] = 2;
    ASSERT_TRUE(FileReader::savePack(opened));
    const std::string before = readDataText("pack_99.plist");

    ship({makePack(1, 3)}, Value(2.0));
    FileReader::setupFiles(nullptr);
    EXPECT_EQ(readData("LevelPacks.plist").count("99"), 1u);
    EXPECT_EQ(readDataText("pack_99.plist"), before);
    EXPECT_EQ(FileReader::getPackForId(1).puzzles.size(), 3u);
    EXPECT_EQ(FileReader::getAllPacks().size(), 2u);
}

TEST_F(FileReaderTest, UpdateThatCannotBeWrittenIsTriedAgainAtTheNextStart) {
    ship({makePack(1, 2)}, Value(1.0));
    FileReader::setupFiles(nullptr);
    PuzzlePack bigger = makePack(1, 30, 10, 10);
    bigger.name = "New name";
    ship({bigger}, Value(2.0));
    {
        FileSizeLimit full(readDataText("pack_1.plist").size() + 1024);
        FileReader::setupFiles(nullptr);
    }
    EXPECT_EQ(getCurrentVersion(), 1.0f) << "the new version is not recorded while a pack is missing";
    EXPECT_EQ(FileReader::getPackForId(1).name, "Pack 1");

    FileReader::setupFiles(nullptr);
    EXPECT_EQ(FileReader::getPackForId(1).name, "New name");
    EXPECT_EQ(FileReader::getPackForId(1).puzzles.size(), 30u);
    EXPECT_EQ(getCurrentVersion(), 2.0f);
}

TEST_F(FileReaderTest, ShippedVersionThatIsNotARealNeverInstalls) {
    ship({makePack(1, 2)}, Value(3));
    FileReader::setupFiles(nullptr);
    EXPECT_FALSE(dataExists("LevelPacks.plist"));
    EXPECT_FALSE(dataExists("pack_1.plist"));
}

} // namespace

namespace {

// What can stand in place of a data file instead of the file itself.
struct FileFault {
    const char* what;
    std::function<void(const std::string& path)> make;
    bool movedAside; // not a regular file: moved aside whole, nothing behind it read
};

const std::vector<FileFault>& fileFaults() {
    static const std::vector<FileFault> faults = {
        {"deleted", [](const std::string& path) { std::filesystem::remove(path); }, false},
        {"a folder",
         [](const std::string& path) {
             std::filesystem::remove(path);
             std::filesystem::create_directory(path);
         },
         true},
        {"a FIFO",
         [](const std::string& path) {
             std::filesystem::remove(path);
             ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
         },
         true},
        {"a link to /dev/zero",
         [](const std::string& path) {
             std::filesystem::remove(path);
             std::filesystem::create_symlink("/dev/zero", path);
         },
         true},
        {"a dangling link",
         [](const std::string& path) {
             std::filesystem::remove(path);
             std::filesystem::create_symlink(path + ".gone", path);
         },
         true},
        {"broken text",
         [](const std::string& path) { std::ofstream(path) << "<?xml version=\"1.0\"?><plist><di"; }, false},
        {"a binary property list",
         [](const std::string& path) { std::ofstream(path) << "bplist00\xd1\x01\x02"; }, false},
        {"a dictionary listing no pack",
         [](const std::string& path) {
             ASSERT_TRUE(engine::plist::writeFile(Value(ValueMap{{"Version", 1.0}}), path));
         },
         false},
    };
    return faults;
}

} // namespace

TEST_F(FileReaderTest, EveryIndexFaultIsRebuiltFromTheShipmentAndThePackFiles) {
    for (const FileFault& fault : fileFaults()) {
        SCOPED_TRACE(fault.what);
        ship({makePack(1, 2), makePack(2, 3)}, Value(1.0));
        FileReader::setupFiles(nullptr);
        LevelParameters saved = makePuzzle(201, 2, 1);
        saved.progressData[1][1] = 3;
        ASSERT_TRUE(FileReader::saveLevel(saved));
        ASSERT_TRUE(FileReader::savePack(makePack(PuzzlePack::kOpenedPuzzlesIdentifier, 2)));
        fault.make(dataPath("LevelPacks.plist"));

        testlog::LogCapture log;
        const std::vector<PuzzlePack> packs = FileReader::getAllPacks();
        EXPECT_GE(log.count(engine::LogLevel::Info), 1u) << "the rebuild is told";
        EXPECT_EQ(packs.size(), 3u) << "the shipped packs and the player's own";
        ValueMap expected = bundleValueMap("LevelPacks.plist");
        expected["99"] = "pack_99.plist";
        EXPECT_EQ(readData("LevelPacks.plist"), expected) << "the rebuilt index is written at once";
        if (fault.movedAside) {
            EXPECT_FALSE(std::filesystem::is_regular_file(
                std::filesystem::symlink_status(dataPath("LevelPacks.plist.damaged"))))
                << "what stood in the index's place is moved aside as it was";
        }

        // Playing the saved puzzle again finds its cells, and its save keeps them.
        const PuzzlePack pack = FileReader::getPackForId(2);
        ASSERT_EQ(pack.puzzles.size(), 3u);
        EXPECT_EQ(pack.puzzles[0].progressData[1][1], 3);
        LevelParameters more = pack.puzzles[0];
        more.progressData[0][0] = 2;
        EXPECT_TRUE(FileReader::saveLevel(more));
        const PuzzlePack after = FileReader::getPackForId(2);
        EXPECT_EQ(after.puzzles.size(), 3u);
        EXPECT_EQ(after.puzzles[0].progressData[1][1], 3);
        EXPECT_EQ(after.puzzles[0].progressData[0][0], 2);
        for (const auto& entry : std::filesystem::directory_iterator(dataPath("")))
            std::filesystem::remove_all(entry.path());
        engine::UserDefault::getInstance()->reload();
        setCurrentVersion(0.0f);
    }
}

TEST_F(FileReaderTest, EveryPackFileFaultIsKeptAsideAndTheSaveKeepsTheShippedPuzzles) {
    for (const FileFault& fault : fileFaults()) {
        // A pack file without pack keys is one not filled yet.
        if (std::string(fault.what) == "a dictionary listing no pack")
            continue;
        SCOPED_TRACE(fault.what);
        ship({makePack(3, 4)}, Value(1.0));
        install({makePack(3, 4)});
        fault.make(dataPath("pack_3.plist"));
        const std::string before = fault.movedAside ? std::string() : readDataText("pack_3.plist");

        ASSERT_EQ(FileReader::getPackForId(3).puzzles.size(), 4u) << "the shipped copy stands in";
        LevelParameters solved = makePuzzle(302, 3, 2);
        solved.completed = true;
        EXPECT_TRUE(FileReader::saveLevel(solved));
        const PuzzlePack rewritten = PuzzlePackParser::createFromMap(readData("pack_3.plist"));
        ASSERT_EQ(rewritten.puzzles.size(), 4u);
        EXPECT_TRUE(rewritten.puzzles[1].completed);
        if (fault.movedAside) {
            EXPECT_FALSE(std::filesystem::is_regular_file(
                std::filesystem::symlink_status(dataPath("pack_3.plist.damaged"))));
        } else if (dataExists("pack_3.plist.damaged")) {
            EXPECT_EQ(readDataText("pack_3.plist.damaged"), before)
                << "the damaged bytes are kept as they were";
        }
        for (const auto& entry : std::filesystem::directory_iterator(dataPath("")))
            std::filesystem::remove_all(entry.path());
    }
}

TEST_F(FileReaderTest, PackFilesOfTheWrongShapeAreKeptAsideNeverOverwritten) {
    const std::pair<const char*, std::function<void(ValueMap&)>> shapes[] = {
        {"puzzles as a string", [](ValueMap& m) { m["puzzles"] = "twelve"; }},
        {"a string among the puzzles",
         [](ValueMap& m) { m["puzzles"].asValueVector().push_back(Value("x")); }},
        {"identifier as a string", [](ValueMap& m) { m["identifier"] = "3"; }},
        {"name as an integer", [](ValueMap& m) { m["name"] = 7; }},
    };
    for (const auto& shape : shapes) {
        SCOPED_TRACE(shape.first);
        ship({makePack(3, 12)}, Value(1.0));
        PuzzlePack played = makePack(3, 12);
        played.puzzles[4].completed = true;
        ValueMap file = PuzzlePackParser::toValueMap(played);
        shape.second(file);
        writeData("LevelPacks.plist", {{"3", "pack_3.plist"}});
        writeData("pack_3.plist", file);
        const std::string before = readDataText("pack_3.plist");

        EXPECT_TRUE(FileReader::saveLevel(makePuzzle(301, 3, 1)));
        EXPECT_EQ(readDataText("pack_3.plist.damaged"), before);
        const PuzzlePack rewritten = FileReader::getPackForId(3);
        EXPECT_EQ(rewritten.puzzles.size(), 12u) << "no puzzle of the pack is lost";
        EXPECT_TRUE(rewritten.puzzles[0].identical(makePuzzle(301, 3, 1)));
        for (const auto& entry : std::filesystem::directory_iterator(dataPath("")))
            std::filesystem::remove_all(entry.path());
    }
}

TEST_F(FileReaderTest, IndexEntryNamingAnotherPacksFileIsMendedAndBothPacksKeepTheirPuzzles) {
    struct Case {
        const char* what;
        ValueMap index;
    };
    const Case cases[] = {
        {"pack 3 listed too", {{"2", "pack_3.plist"}, {"3", "pack_3.plist"}}},
        {"pack 3 not listed", {{"2", "pack_3.plist"}}},
        {"a name of no file", {{"2", "pack_2.pli\xEF\xBF\xBD"}, {"3", "pack_3.plist"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        PuzzlePack two = makePack(2, 3);
        two.puzzles[0].completed = true;
        PuzzlePack three = makePack(3, 4);
        three.puzzles[0].progressData[0][0] = 2;
        install({two, three});
        writeData("LevelPacks.plist", c.index);
        const std::string threeBefore = readDataText("pack_3.plist");

        LevelParameters played = two.puzzles[0];
        played.progressData[2][2] = 2;
        EXPECT_TRUE(FileReader::saveLevel(played));
        EXPECT_EQ(readDataText("pack_3.plist"), threeBefore) << "pack 3's file is not written for pack 2";
        EXPECT_EQ(readData("LevelPacks.plist"), (ValueMap{{"2", "pack_2.plist"}, {"3", "pack_3.plist"}}));
        const PuzzlePack readTwo = FileReader::getPackForId(2);
        ASSERT_EQ(readTwo.puzzles.size(), 3u);
        EXPECT_TRUE(readTwo.puzzles[0].completed);
        EXPECT_EQ(readTwo.puzzles[0].progressData[2][2], 2);
        EXPECT_EQ(FileReader::getPackForId(3).puzzles.size(), 4u);
        EXPECT_EQ(FileReader::getAllPacks().size(), 2u);
    }
}

TEST_F(FileReaderTest, PackFileUnderItsOwnNameHoldingAnotherPackIsNeverWrittenForThisOne) {
    ship({makePack(2, 3)}, Value(1.0));
    writeData("LevelPacks.plist", {{"2", "pack_2.plist"}});
    PuzzlePack three = makePack(3, 4);
    three.puzzles[1].completed = true;
    writeData("pack_2.plist", PuzzlePackParser::toValueMap(three));
    const std::string threeBefore = readDataText("pack_2.plist");

    EXPECT_TRUE(FileReader::savePack(makePack(2, 3)));
    EXPECT_EQ(readDataText("pack_2.plist.damaged"), threeBefore);
    const PuzzlePack moved = FileReader::getPackForId(3);
    ASSERT_EQ(moved.puzzles.size(), 4u) << "pack 3 moves to its own file and is listed";
    EXPECT_TRUE(moved.puzzles[1].completed);
    EXPECT_EQ(FileReader::getPackForId(2).puzzles.size(), 3u);
}

TEST_F(FileReaderTest, LinkInPlaceOfAPackFileIsMovedAsideAndItsTargetNeverCopied) {
    const std::string outside =
        std::filesystem::path(dataPath("")).parent_path().parent_path().string() + "/outside.plist";
    ASSERT_TRUE(engine::plist::writeFile(Value(PuzzlePackParser::toValueMap(makePack(3, 7))), outside));
    const std::string before = storagetest::readText(outside);
    ship({makePack(3, 2)}, Value(1.0));
    writeData("LevelPacks.plist", {{"3", "pack_3.plist"}});
    std::filesystem::create_symlink(outside, dataPath("pack_3.plist"));

    testlog::LogCapture log;
    const PuzzlePack read = FileReader::getPackForId(3);
    EXPECT_GE(log.countAny({"pack_3.plist"}), 1u) << log.dump();
    EXPECT_EQ(read.puzzles.size(), 2u) << "the shipped copy, not the link's target";
    EXPECT_TRUE(std::filesystem::is_symlink(dataPath("pack_3.plist.damaged"))) << "the link itself is kept";
    EXPECT_TRUE(FileReader::saveLevel(makePuzzle(301, 3, 1)));
    EXPECT_FALSE(std::filesystem::is_symlink(dataPath("pack_3.plist")));
    EXPECT_EQ(FileReader::getPackForId(3).puzzles.size(), 2u);
    EXPECT_EQ(storagetest::readText(outside), before);
}

TEST_F(FileReaderTest, UpdateKeepsThePuzzlesThePlayerSavedIntoAShippedPack) {
    ship({makePack(1, 2), makePack(2, 3)}, Value(1.0));
    FileReader::setupFiles(nullptr);
    LevelParameters made = makePuzzle(250, 2, 4);
    made.name = "Mine";
    ASSERT_TRUE(FileReader::saveLevel(made));

    // The update reorders pack 2 and ships packs 12 and 13.
    PuzzlePack reordered = makePack(2, 3);
    for (LevelParameters& p : reordered.puzzles)
        p.order = 4 - p.order;
    ship({makePack(1, 2), reordered, makePack(12, 2), makePack(13, 1)}, Value(2.0));
    FileReader::setupFiles(nullptr);
    const PuzzlePack merged = FileReader::getPackForId(2);
    ASSERT_EQ(merged.puzzles.size(), 4u);
    EXPECT_EQ(merged.puzzles[0].puzzleIdentifier, 203);
    EXPECT_EQ(merged.puzzles[3].puzzleIdentifier, 250);
    EXPECT_EQ(merged.puzzles[3].name, "Mine");
    EXPECT_EQ(FileReader::getPackForId(12).puzzles.size(), 2u);
    EXPECT_EQ(FileReader::getPackForId(13).puzzles.size(), 1u);
}

TEST_F(FileReaderTest, PackFileWithTextXmlForbidsIsReadRepairedAndKeptAsItWas) {
    // Earlier versions wrote control characters of opened puzzles' titles as references.
    PuzzlePack opened = makePack(PuzzlePack::kOpenedPuzzlesIdentifier, 2);
    opened.puzzles[1].completed = true;
    opened.puzzles[0].name = "TITLE";
    writeData("LevelPacks.plist", {{"99", "pack_99.plist"}});
    writeData("pack_99.plist", PuzzlePackParser::toValueMap(opened));
    std::string text = readDataText("pack_99.plist");
    text.replace(text.find("TITLE"), 5, "Ti&#0;t\xE9le&#1;");
    writeDataText("pack_99.plist", text);

    const PuzzlePack read = FileReader::getPackForId(99);
    ASSERT_EQ(read.puzzles.size(), 2u);
    EXPECT_EQ(read.puzzles[0].name, "Tit\xEF\xBF\xBDle");
    EXPECT_TRUE(read.puzzles[1].completed);
    EXPECT_EQ(readDataText("pack_99.plist.damaged"), text);
    EXPECT_TRUE(FileReader::saveLevel(read.puzzles[0]));
    std::string reason;
    ValueMap back;
    EXPECT_TRUE(engine::plist::loadDictionary(dataPath("pack_99.plist"), back, reason)) << reason;
}

TEST_F(FileReaderTest, PlayersOwnPackMissingFromAHealthyIndexIsListedAgain) {
    install(
        {makePack(1, 2), makePack(PuzzlePack::kOpenedPuzzlesIdentifier, 2), makePack(11, 1), makePack(5, 1)});
    writeData("LevelPacks.plist", {{"1", "pack_1.plist"}, {"Version", 1.0}});
    EXPECT_EQ(FileReader::getAllPacks().size(), 3u)
        << "packs 99 and 11 are the player's; pack 5 stays unlisted";
    EXPECT_EQ(
        readData("LevelPacks.plist"),
        (ValueMap{
            {"1", "pack_1.plist"}, {"11", "pack_11.plist"}, {"99", "pack_99.plist"}, {"Version", 1.0}}));
}

TEST_F(FileReaderTest, IndexWithGarbledTextIsRebuiltAroundWhatItStillNames) {
    // Two entries under one key once the text is repaired, and a shipped pack left out.
    ship({makePack(1, 2), makePack(2, 3)}, Value(1.0));
    FileReader::setupFiles(nullptr);
    PuzzlePack played = makePack(1, 2);
    played.puzzles[0].completed = true;
    writeData("pack_1.plist", PuzzlePackParser::toValueMap(played));
    writeDataText("LevelPacks.plist",
                  "<?xml version=\"1.0\"?><plist><dict><key>2</key><string>pack_2.plist</string>"
                  "<key>V\xe5rsion</key><real>1</real></dict></plist>");
    const std::vector<PuzzlePack> packs = FileReader::getAllPacks();
    ASSERT_EQ(packs.size(), 2u);
    EXPECT_TRUE(FileReader::getPackForId(1).puzzles[0].completed);
    EXPECT_EQ(readData("LevelPacks.plist").count("1"), 1u);
}

TEST_F(FileReaderTest, SavedTextIsXmlTextWhateverTheRecordHeld) {
    PuzzlePack pack = makePack(PuzzlePack::kOpenedPuzzlesIdentifier, 1);
    pack.name = std::string("Mine\0\x01", 6) + "\xff";
    pack.puzzles[0].name = "caf\xe9 \xef\xbf\xbe"
                           "end";
    pack.puzzles[0].createdBy = "tab\tline\nbell\x07";
    ASSERT_TRUE(FileReader::savePack(pack));
    ValueMap strict;
    std::string reason;
    ASSERT_TRUE(engine::plist::loadDictionary(dataPath("pack_99.plist"), strict, reason)) << reason;
    EXPECT_FALSE(dataExists("pack_99.plist.damaged")) << "the file needs no repair to be read";
    const PuzzlePack read = FileReader::getPackForId(PuzzlePack::kOpenedPuzzlesIdentifier);
    EXPECT_EQ(read.name, "Mine\xef\xbf\xbd");
    EXPECT_EQ(read.puzzles[0].name, "caf\xef\xbf\xbd end");
    EXPECT_EQ(read.puzzles[0].createdBy, "tab\tline\nbell");
}
