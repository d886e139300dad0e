// Tests of the puzzle file readers on well-formed files of every format: clues, orientation, colours.
#include "tools/import/ImporterJsonReader.h"
#include "tools/import/NonReader.h"
#include "tools/import/OlsakReader.h"
#include "tools/import/PackReader.h"
#include "tools/import/PuzzleFile.h"
#include "tools/import/TaaiReader.h"
#include "tools/import/WebpbnXmlReader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>

#include "engine/io/Plist.h"
#include "storage/PuzzlePackParser.h"
#include "tools/FastSolver.h"

namespace {

const std::string kData = std::string(TAVLIN_TEST_DATA_DIR) + "/tools/";

PuzzleReadResult readData(const std::string& name) {
    PuzzleFormat format;
    EXPECT_TRUE(PuzzleFile::formatForPath(kData + name, format)) << name;
    return PuzzleFile::read(kData + name, format);
}

TEST(ImportFormatsTest, FormatsFollowTheExtensionOrTheName) {
    struct Case {
        const char* path;
        bool known;
        PuzzleFormat format;
    };
    for (const Case& c :
         {Case{"a/pack_3.plist", true, PuzzleFormat::Pack}, Case{"x.JSON", true, PuzzleFormat::ImporterJson},
          Case{"set.xml", true, PuzzleFormat::WebpbnXml}, Case{"b.non", true, PuzzleFormat::Non},
          Case{"b.nonpack", true, PuzzleFormat::Non}, Case{"c.g", true, PuzzleFormat::OlsakG},
          Case{"readme.txt", false, PuzzleFormat::Pack}, Case{"noextension", false, PuzzleFormat::Pack}}) {
        PuzzleFormat format = PuzzleFormat::Pack;
        EXPECT_EQ(PuzzleFile::formatForPath(c.path, format), c.known) << c.path;
        if (c.known) {
            EXPECT_EQ(format, c.format) << c.path;
        }
    }
    PuzzleFormat format;
    EXPECT_TRUE(PuzzleFile::formatFromName("webpbn", format));
    EXPECT_EQ(format, PuzzleFormat::WebpbnXml);
    EXPECT_FALSE(PuzzleFile::formatFromName("png", format));
}

// Every name, alias and extension of the format table chooses its own format and no other, and the
// lists the help texts and messages print name every format the table holds.
TEST(ImportFormatsTest, TheFormatTableIsOneWayToEveryFormat) {
    std::set<std::string> names;
    std::set<std::string> extensions;
    for (const PuzzleFormatInfo& entry : PuzzleFile::formats()) {
        SCOPED_TRACE(entry.name);
        EXPECT_EQ(&PuzzleFile::info(entry.format), &entry);
        EXPECT_STREQ(PuzzleFile::formatName(entry.format), entry.name);
        std::vector<std::string> spellings = entry.aliases;
        spellings.emplace_back(entry.name);
        for (const std::string& spelling : spellings) {
            EXPECT_TRUE(names.insert(spelling).second) << spelling << " names two formats";
            PuzzleFormat format = PuzzleFormat::Taai;
            ASSERT_TRUE(PuzzleFile::formatFromName(spelling, format));
            EXPECT_EQ(format, entry.format);
        }
        for (const std::string& extension : entry.extensions) {
            EXPECT_TRUE(extensions.insert(extension).second) << extension << " chooses two formats";
            PuzzleFormat format = PuzzleFormat::Taai;
            ASSERT_TRUE(PuzzleFile::formatForPath("some/puzzle" + extension, format));
            EXPECT_EQ(format, entry.format);
        }
        EXPECT_NE(PuzzleFile::nameList(PuzzleFile::any).find(entry.name), std::string::npos);
        EXPECT_EQ(entry.readText == nullptr, entry.format == PuzzleFormat::Pack)
            << "only packs are read by path";
        if (entry.playable) {
            for (const std::string& extension : entry.extensions) {
                EXPECT_NE(PuzzleFile::playableExtensions().find(extension), std::string::npos);
            }
        }
    }
    EXPECT_EQ(PuzzleFile::nameList(PuzzleFile::any), "pack, json, xml, non, g or taai");
}

TEST(ImportFormatsTest, NonFileKeepsTopRowAtTheTopOfTheGame) {
    const PuzzleReadResult read = readData("flag.non");
    ASSERT_TRUE(read.ok()) << read.error;
    ASSERT_EQ(read.puzzles.size(), 2u);
    const ImportedPuzzle& flag = read.puzzles[0];
    EXPECT_EQ(flag.name, "Flag");
    EXPECT_EQ(flag.author, "fastsolver");
    const int red = 2;
    const int blue = 3;
    EXPECT_EQ(flag.palette.at(red), engine::Color3B(255, 0, 0));
    EXPECT_EQ(flag.palette.at(blue), engine::Color3B(0, 0, 255));
    // The file's last row ("4b") is the game's row 0; its first column is read downwards in the file.
    EXPECT_EQ(flag.clues.rowClues[0], (LineClue{{4, blue}}));
    EXPECT_EQ(flag.clues.rowClues[2], (LineClue{{4, red}}));
    EXPECT_EQ(flag.clues.columnClues[0], (LineClue{{2, blue}, {1, red}}));
    ASSERT_TRUE(flag.hasGoal());
    EXPECT_EQ(flag.goal,
              Matrix(MatrixRows{{blue, blue, blue, blue}, {blue, blue, red, red}, {red, red, red, red}}));
    EXPECT_TRUE(flag.clues.matches(flag.goal));

    const ImportedPuzzle& cross = read.puzzles[1];
    EXPECT_EQ(cross.name, "Cross");
    EXPECT_FALSE(cross.hasGoal());
    EXPECT_EQ(cross.clues.rowClues[1], (LineClue{{3, 2}}));
    EXPECT_EQ(cross.palette.at(2), engine::Color3B::BLACK);
    EXPECT_EQ(FastSolver(cross.clues).solve().outcome, FastSolverResult::Outcome::Unique);
}

TEST(ImportFormatsTest, OlsakFileReadsColourDeclarationsAndSuffixes) {
    const PuzzleReadResult read = readData("arrow.g");
    ASSERT_TRUE(read.ok()) << read.error;
    ASSERT_EQ(read.puzzles.size(), 1u);
    const ImportedPuzzle& arrow = read.puzzles[0];
    EXPECT_EQ(arrow.name, "Arrow, a small multicolour test puzzle");
    EXPECT_EQ(arrow.clues.rows, 3);
    EXPECT_EQ(arrow.clues.columns, 5);
    const int black = 2;
    const int red = 3;
    EXPECT_EQ(arrow.palette.at(black), engine::Color3B::BLACK);
    EXPECT_EQ(arrow.palette.at(red), engine::Color3B(255, 0, 0));
    EXPECT_EQ(arrow.clues.rowClues[1], (LineClue{{2, red}, {2, black}}));
    EXPECT_EQ(arrow.clues.columnClues[4], (LineClue{{1, black}}));
    const FastSolverResult result = FastSolver(arrow.clues).solve();
    ASSERT_EQ(result.outcome, FastSolverResult::Outcome::Unique);
    EXPECT_EQ(result.solution,
              Matrix(MatrixRows{{red, red, 0, 0, 0}, {0, red, red, black, black}, {red, red, 0, 0, 0}}));
}

TEST(ImportFormatsTest, WebpbnSetReadsEveryPuzzleWithItsColours) {
    const PuzzleReadResult read = readData("set.xml");
    ASSERT_TRUE(read.ok()) << read.error;
    ASSERT_EQ(read.puzzles.size(), 2u);
    const ImportedPuzzle& ring = read.puzzles[0];
    EXPECT_EQ(ring.name, "Ring");
    EXPECT_EQ(ring.author, "fastsolver");
    ASSERT_TRUE(ring.hasGoal());
    const int black = ring.goal[0][0];
    const int green = ring.goal[1][1];
    EXPECT_NE(black, green);
    EXPECT_EQ(ring.palette.at(green), engine::Color3B(0, 160, 0));
    EXPECT_EQ(ring.palette.at(black), engine::Color3B::BLACK);
    EXPECT_EQ(ring.palette.at(0), engine::Color3B::WHITE);
    EXPECT_EQ(ring.clues.rowClues[1], (LineClue{{1, black}, {1, green}, {1, black}}));

    // Without clues the goal gives them; its top image row is the game's highest row.
    const ImportedPuzzle& image = read.puzzles[1];
    EXPECT_EQ(image.name, "Image only");
    const int red = image.goal[0][0];
    EXPECT_EQ(image.palette.at(red), engine::Color3B(255, 0, 0));
    EXPECT_EQ(image.goal, Matrix(MatrixRows{{red, red}, {red, 0}}));
    EXPECT_EQ(image.clues.columnClues[0], (LineClue{{2, red}}));
}

TEST(ImportFormatsTest, ImporterJsonMapsDigitsThroughTheColourTable) {
    const PuzzleReadResult read = readData("import.json");
    ASSERT_TRUE(read.ok()) << read.error;
    ASSERT_EQ(read.puzzles.size(), 3u);
    // "120021" in rows of 3: the first three digits are the top row.
    const ImportedPuzzle& corners = read.puzzles[1];
    EXPECT_EQ(corners.name, "corners");
    EXPECT_EQ(corners.goal, Matrix(MatrixRows{{0, 11, 5}, {5, 11, 0}}));
    EXPECT_EQ(corners.palette.at(5), engine::Color3B(1, 26, 44));
    EXPECT_EQ(corners.palette.at(11), engine::Color3B(123, 13, 12));
    EXPECT_EQ(corners.palette.count(1), 1u);
    EXPECT_EQ(corners.palette.count(17), 0u);

    const int expected[10] = {0, 5, 11, 17, 6, 9, 14, 10, 16, 0};
    for (int digit = 0; digit <= 9; ++digit) {
        EXPECT_EQ(ImporterJsonReader::valueForDigit(digit), expected[digit]) << digit;
    }
}

TEST(ImportFormatsTest, PackFilesAndIndexesReadAsTheGameReadsThem) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "tavlin_import_pack_test";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    PuzzlePack pack;
    pack.identifier = 7;
    pack.name = "Seven";
    for (int order : {2, 1}) {
        LevelParameters puzzle;
        puzzle.data = Matrix(MatrixRows{{2, 0}, {2, 3}});
        puzzle.colorMap = {{2, engine::Color3B::RED}, {3, engine::Color3B::BLUE}};
        puzzle.order = order;
        puzzle.puzzleIdentifier = 7000 + order;
        puzzle.packId = 7;
        pack.puzzles.push_back(puzzle);
    }
    ASSERT_TRUE(engine::plist::writeFile(engine::Value(PuzzlePackParser::toValueMap(pack)),
                                         (folder / "pack_7.plist").string()));
    engine::ValueMap index{{"7", engine::Value("pack_7.plist")}, {"Version", engine::Value(1.5)}};
    ASSERT_TRUE(engine::plist::writeFile(engine::Value(index), (folder / "LevelPacks.plist").string()));

    for (const std::string& path :
         {(folder / "pack_7.plist").string(), (folder / "LevelPacks.plist").string(), folder.string()}) {
        std::vector<PuzzlePack> packs;
        std::string error;
        bool isIndex = false;
        ASSERT_TRUE(PackReader::readPacks(path, packs, error, &isIndex)) << error;
        EXPECT_EQ(isIndex, path != (folder / "pack_7.plist").string()) << path;
        ASSERT_EQ(packs.size(), 1u) << path;
        EXPECT_EQ(packs[0].name, "Seven");
        ASSERT_EQ(packs[0].puzzles.size(), 2u);
        EXPECT_EQ(packs[0].puzzles[0].order, 1) << "sorted by order as the game sorts them";
    }
    const PuzzleReadResult read = PuzzleFile::read(folder.string(), PuzzleFormat::Pack);
    ASSERT_TRUE(read.ok()) << read.error;
    ASSERT_EQ(read.puzzles.size(), 2u);
    EXPECT_TRUE(read.puzzles[0].fromPack);
    EXPECT_EQ(read.puzzles[0].record.puzzleIdentifier, 7001);
    EXPECT_EQ(read.puzzles[0].clues.columnClues[0], (LineClue{{2, 2}}));
    std::filesystem::remove_all(folder);
}

TEST(ImportFormatsTest, PackRecordKeepsOnlyTheUsedColours) {
    ImportedPuzzle source;
    source.goal = Matrix(MatrixRows{{2, 0}, {0, 4}});
    source.clues = PuzzleClues::fromMatrix(source.goal);
    source.palette = {{0, engine::Color3B(250, 250, 250)},
                      {2, engine::Color3B::RED},
                      {3, engine::Color3B::GREEN},
                      {4, engine::Color3B::BLUE}};
    source.name = "Two";
    const LevelParameters puzzle = source.toLevelParameters(Matrix());
    EXPECT_EQ(puzzle.data, source.goal);
    EXPECT_EQ(puzzle.progressData, Matrix(MatrixSize{2, 2}));
    EXPECT_EQ(puzzle.name, "Two");
    EXPECT_EQ(puzzle.colorMap, (ColorMap{{0, engine::Color3B(250, 250, 250)},
                                         {1, engine::Color3B::WHITE},
                                         {2, engine::Color3B::RED},
                                         {4, engine::Color3B::BLUE}}));
}

} // namespace

namespace {

TEST(ImportFormatsTest, OlsakColourSectionStartsWithAnyHashDLine) {
    for (const std::string header : {"#d", "#deklarace barev", "#declaration of the colors:"}) {
        const std::string text =
            "Two colours\n\n" + header + "\n  1:*  black\n  r:%  red\n: rows\n1r 1\n: columns\n1r\n1\n:\n";
        const PuzzleReadResult read = OlsakReader::read(text, "two.g");
        ASSERT_TRUE(read.ok()) << header << ": " << read.error;
        const ImportedPuzzle& puzzle = read.puzzles[0];
        EXPECT_EQ(puzzle.name, "Two colours") << header;
        ASSERT_EQ(puzzle.palette.count(3), 1u) << header;
        EXPECT_EQ(puzzle.palette.at(3), engine::Color3B(255, 0, 0)) << header;
        EXPECT_EQ(puzzle.clues.rowClues[0], (LineClue{{1, 3}, {1, 2}})) << header;
    }
}

TEST(ImportFormatsTest, TournamentFileReadsColumnsFirstThenRowsFromTheTop) {
    // Puzzle 4: columns "2", "" ; rows "1", "1" — the left column painted. Puzzle 9: 25 × 25, a
    // diagonal line of single cells from the top left (with a trailing empty line).
    std::string text = "$4\n2\n\n1\n1\n$9\n";
    for (int i = 0; i < 50; ++i) {
        text += "1\n";
    }
    text += "\n";
    const PuzzleReadResult read = TaaiReader::read(text, "set.txt");
    ASSERT_TRUE(read.ok()) << read.error;
    ASSERT_EQ(read.puzzles.size(), 2u);
    const ImportedPuzzle& small = read.puzzles[0];
    EXPECT_EQ(small.name, "4");
    EXPECT_EQ(small.origin, "set.txt puzzle 4");
    EXPECT_EQ(small.clues.columns, 2);
    EXPECT_EQ(small.clues.rows, 2);
    const FastSolverResult solved = FastSolver(small.clues).solve();
    ASSERT_EQ(solved.outcome, FastSolverResult::Outcome::Unique);
    EXPECT_EQ(solved.solution, Matrix(MatrixRows{{2, 0}, {2, 0}}));
    EXPECT_EQ(read.puzzles[1].clues.rows, 25);
    EXPECT_EQ(read.puzzles[1].clues.columns, 25);
    PuzzleFormat format;
    ASSERT_TRUE(PuzzleFile::formatFromName("taai", format));
    EXPECT_EQ(format, PuzzleFormat::Taai);
}

} // namespace
