// The file importer: reading the import file of the writable folder, Next, Reject and the two packs.
#include "CreatorTestFixture.h"

#include "creator/FileGameCrator.h"
#include "model/Defaults.h"

#include "engine/io/FileUtils.h"
#include "engine/scene/Label.h"
#include "engine/ui/Button.h"
#include "support/LogCapture.h"

#include <cstddef>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

class FileGameCratorTest : public CreatorTest {
protected:
    FileGameCrator* openFile(const std::string& name, const std::string& text) {
        if (!text.empty())
            std::ofstream(engine::FileUtils::getInstance()->getWritablePath() + name) << text;
        testlog::LogCapture log;
        open([name](LevelDataSource* dataSource, ColorTheme* colorTheme) -> GameCreator* {
            return FileGameCrator::createWith(dataSource, colorTheme, name);
        });
        lines = log.lines();
        return static_cast<FileGameCrator*>(creator);
    }
    // Information lines that hold every one of `data`.
    std::size_t told(std::initializer_list<std::string> data) const {
        std::size_t found = 0;
        for (const testlog::LoggedLine& line : lines)
            found += line.level == engine::LogLevel::Info && line.holds(data) ? 1u : 0u;
        return found;
    }
    std::vector<testlog::LoggedLine> lines;
};

namespace {
const char* const kFourPuzzles = R"([
    {"confirmation": "1001", "gridWidth": "2"},
    {"confirmation": "120021", "gridWidth": 3},
    {"confirmation": "333333", "gridWidth": "2"},
    {"confirmation": "4444", "gridWidth": 4}
])";
} // namespace

TEST_F(FileGameCratorTest, ShowsTheFirstPuzzleWithItsOwnColours) {
    FileGameCrator* importer = openFile("list.json", kFourPuzzles);
    EXPECT_EQ(told({"\n arraysize 4"}), 1u);
    ASSERT_EQ(importer->getPuzzles().size(), 4u);
    EXPECT_EQ(importer->getShownIndex(), 0);
    EXPECT_EQ(level->getPuzzle().data, Matrix({{0, 5}, {5, 0}}));
    EXPECT_EQ(level->getPlayerData(), Matrix({{0, 5}, {5, 0}})) << "the picture is drawn as progress";
    const ColorMap starter = Defaults::starterColorMap();
    EXPECT_EQ(creator->getColorPicker()->getColorMap(), (ColorMap{{1, starter.at(1)}, {5, starter.at(5)}}));
    EXPECT_EQ(importer->getNextButton()->getTitleText(), "Next");
    EXPECT_EQ(importer->getRejectButton()->getTitleText(), "Reject");
    EXPECT_FALSE(creator->getColumnSlider()->isVisible());
    EXPECT_EQ(creator->getMessageLabel()->getString(), "Puzzle 1 of 4");
}

TEST_F(FileGameCratorTest, NextRejectAndGenerateSplitTheList) {
    FileGameCrator* importer = openFile("list.json", kFourPuzzles);
    press(importer->getNextButton());
    EXPECT_EQ(importer->getShownIndex(), 1);
    EXPECT_EQ(level->getPuzzle().data, Matrix({{0, 11, 5}, {5, 11, 0}}));
    press(importer->getRejectButton());
    EXPECT_EQ(importer->getPuzzles().size(), 3u);
    EXPECT_EQ(importer->getShownIndex(), 1);
    EXPECT_EQ(level->getPuzzle().data.getSize(), (MatrixSize{3, 2})) << "the next puzzle moved into place";
    press(creator->getGenerateButton());
    ASSERT_EQ(source.createdPacks.size(), 2u);
    const PuzzlePack& accepted = source.createdPacks[0];
    const PuzzlePack& remaining = source.createdPacks[1];
    EXPECT_EQ(accepted.identifier, 10);
    EXPECT_EQ(accepted.name, "Accepted pack");
    ASSERT_EQ(accepted.puzzles.size(), 1u);
    EXPECT_EQ(accepted.puzzles[0].data, Matrix({{0, 5}, {5, 0}}));
    EXPECT_EQ(remaining.identifier, 11);
    EXPECT_EQ(remaining.name, "Remaining Pack");
    ASSERT_EQ(remaining.puzzles.size(), 2u);
    EXPECT_EQ(remaining.puzzles[0].data.getSize(), (MatrixSize{3, 2}));
    EXPECT_EQ(remaining.puzzles[1].data, Matrix({{6, 6, 6, 6}}));
    EXPECT_EQ(creator->getMessageLabel()->getString(), "Saved 1 accepted and 2 remaining puzzles");
    EXPECT_TRUE(source.savedLevels.empty());
}

TEST_F(FileGameCratorTest, GenerateAddsToTheScreeningPacksAndAddsNothingTwice) {
    // The player saved a puzzle of their own into pack 10 before screening.
    PuzzlePack held;
    held.identifier = 10;
    held.name = "Accepted pack";
    LevelParameters own;
    own.data = Matrix({{17, 17}, {0, 17}});
    own.colorMap = {{0, Defaults::clearColor3B}, {1, engine::Color3B::WHITE}, {17, engine::Color3B::BLACK}};
    own.packId = 10;
    own.order = 1;
    own.puzzleIdentifier = 10001;
    own.name = "Mine";
    held.puzzles.push_back(own);
    source.packs.push_back(held);

    FileGameCrator* importer = openFile("list.json", kFourPuzzles);
    press(importer->getNextButton());
    for (int run = 0; run < 2; ++run) {
        SCOPED_TRACE(run);
        press(creator->getGenerateButton());
        ASSERT_EQ(source.createdPacks.size(), 2u * static_cast<size_t>(run + 1));
        const PuzzlePack& accepted = source.createdPacks[source.createdPacks.size() - 2];
        const PuzzlePack& remaining = source.createdPacks.back();
        ASSERT_EQ(accepted.puzzles.size(), 2u) << "the player's puzzle and the one accepted";
        EXPECT_EQ(accepted.puzzles[0].name, "Mine");
        EXPECT_EQ(accepted.puzzles[0].puzzleIdentifier, 10001);
        EXPECT_EQ(accepted.puzzles[1].order, 2);
        EXPECT_NE(accepted.puzzles[1].puzzleIdentifier, 10001);
        EXPECT_EQ(remaining.puzzles.size(), 3u);
    }
}

TEST_F(FileGameCratorTest, NextStopsAtTheLastAndRejectingTheLastShowsTheOneBefore) {
    FileGameCrator* importer = openFile("list.json", kFourPuzzles);
    for (int i = 0; i < 5; ++i)
        press(importer->getNextButton());
    EXPECT_EQ(importer->getShownIndex(), 3);
    press(importer->getRejectButton());
    EXPECT_EQ(importer->getShownIndex(), 2);
    EXPECT_EQ(level->getPuzzle().data.getSize(), (MatrixSize{3, 2}));
    for (int i = 0; i < 3; ++i)
        press(importer->getRejectButton());
    EXPECT_TRUE(importer->getPuzzles().empty());
    EXPECT_EQ(importer->getShownIndex(), -1);
    EXPECT_EQ(creator->getMessageLabel()->getString(), "Every puzzle was rejected");
    press(importer->getRejectButton());
    press(importer->getNextButton());
    EXPECT_EQ(importer->getShownIndex(), -1);
}

TEST_F(FileGameCratorTest, BadFilesLeaveAnEmptyListAndSayWhy) {
    const struct {
        const char* name;
        const char* text;
        const char* message;
    } cases[] = {
        {"broken.json", "[{\"confirmation\": \"12", "malformed JSON"},
        {"object.json", "{\"confirmation\": \"1\", \"gridWidth\": 1}", "not an array"},
        {"empty.json", "[]", "No puzzle to screen"},
        {"missing.json", "", "missing.json: "},
        {"../escape.json", "", "is not a file name in the data folder"},
    };
    for (const auto& c : cases) {
        FileGameCrator* importer = openFile(c.name, c.text);
        EXPECT_TRUE(importer->getPuzzles().empty()) << c.name;
        EXPECT_NE(creator->getMessageLabel()->getString().find(c.message), std::string::npos)
            << c.name << ": " << creator->getMessageLabel()->getString();
        EXPECT_EQ(level->getPuzzle().data, Matrix({{0}})) << c.name;
        press(creator->getGenerateButton());
        EXPECT_TRUE(source.createdPacks.empty()) << c.name << ": empty packs would replace earlier ones";
        TearDown();
        SetUp();
    }
}

TEST_F(FileGameCratorTest, UnreadableDocumentPrintsParseError) {
    openFile("broken.json", "[1,");
    EXPECT_EQ(told({": Parse error"}), 1u);
    EXPECT_EQ(told({"broken.json"}), 1u) << "the file is named with the reason";
}

TEST_F(FileGameCratorTest, ElementsThatMakeNoPuzzleAreLeftOutAndNamed) {
    FileGameCrator* importer = openFile("mixed.json", R"([
        {"confirmation": "12x4", "gridWidth": 2},
        {"confirmation": "1111", "gridWidth": 3},
        {"confirmation": "88", "gridWidth": "1"}
    ])");
    ASSERT_EQ(importer->getPuzzles().size(), 1u);
    EXPECT_EQ(level->getPuzzle().data, Matrix({{16}, {16}}));
    EXPECT_EQ(told({"mixed.json", "element 1", "'x'"}), 1u);
    EXPECT_EQ(told({"mixed.json", "element 2", "4", "3"}), 1u);
    EXPECT_EQ(told({"mixed.json", "element 3"}), 0u) << "the puzzle that is kept is not told left out";
}
