// Tests of the pack builder's reading and checking: faults are refused with their file and line, the
// picture is turned upright into the matrix, and the written files read back through the storage parsers.
#include "PackBuilder.h"

#include "engine/io/Plist.h"
#include "storage/PuzzlePackParser.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;

namespace {

std::vector<SourceLine> linesOf(const std::string& text) {
    std::vector<SourceLine> lines;
    std::istringstream in(text);
    std::string line;
    int n = 0;
    while (std::getline(in, line)) {
        lines.push_back({++n, line});
    }
    return lines;
}

std::string puzzleText(int identifier, int order, const std::string& picture = "ab.\n.ba\n",
                       const std::string& palette = "  a 2 #FF0000\n  b 5 #0000FF\n") {
    return "name: P" + std::to_string(order) + "\nby: TV\nidentifier: " + std::to_string(identifier) +
           "\npack: 2\norder: " + std::to_string(order) + "\npalette:\n" + palette + "picture:\n" + picture;
}

PackSource packTwo(bool scripted = false) {
    PackSource pack;
    pack.path = "pack2/pack.txt";
    pack.identifier = 2;
    pack.name = "Two";
    pack.order = 2;
    pack.scripted = scripted;
    return pack;
}

PuzzleSource parsed(const std::string& path, const std::string& text) {
    PuzzleSource source;
    std::vector<std::string> errors;
    EXPECT_TRUE(PuzzleSource::parse(path, linesOf(text), source, errors))
        << (errors.empty() ? "" : errors[0]);
    return source;
}

TEST(PuzzleSource, TurnsThePictureUprightAndAddsEmptyAndCross) {
    PuzzleSource source = parsed("p.txt", "# a comment\n" + puzzleText(2001, 1, "aab\n...\nb.a\n"));
    LevelParameters p = source.toLevelParameters();
    ASSERT_EQ(p.getRows(), 3);
    ASSERT_EQ(p.getColumns(), 3);
    // The last text line is the bottom row, row 0.
    EXPECT_EQ(p.data.getRow(0), (MatrixRow{5, 0, 2}));
    EXPECT_EQ(p.data.getRow(1), (MatrixRow{0, 0, 0}));
    EXPECT_EQ(p.data.getRow(2), (MatrixRow{2, 2, 5}));
    EXPECT_EQ(p.progressData, Matrix(MatrixSize{3, 3}));
    ASSERT_EQ(p.colorMap.size(), 4u);
    EXPECT_EQ(p.colorMap.at(0), engine::Color3B(255, 255, 255));
    EXPECT_EQ(p.colorMap.at(1), engine::Color3B(255, 255, 255));
    EXPECT_EQ(p.colorMap.at(2), engine::Color3B(255, 0, 0));
    EXPECT_EQ(p.colorMap.at(5), engine::Color3B(0, 0, 255));
    EXPECT_EQ(p.name, "P1");
    EXPECT_EQ(p.createdBy, "TV");
    EXPECT_EQ(p.packId, 2);
    EXPECT_EQ(p.order, 1);
    EXPECT_EQ(p.puzzleIdentifier, 2001);
}

TEST(PuzzleSource, RefusesFaultsNamingFileAndLine) {
    struct Case {
        const char* name;
        std::string text;
        const char* expected;
    } cases[] = {
        {"rows of different lengths", puzzleText(2001, 1, "ab.\n.b\nab.\n"),
         "bad.txt:11: the row has 2 cells"},
        {"colour missing from the palette", puzzleText(2001, 1, "ab.\n.bz\n"),
         "bad.txt:11: 'z' (column 3) is not in the palette"},
        {"palette key below 2", puzzleText(2001, 1, "a\n", "  a 1 #FF0000\n"),
         "bad.txt:7: colour key 1 is below 2"},
        {"repeated palette character", puzzleText(2001, 1, "a\n", "  a 2 #FF0000\n  a 3 #00FF00\n"),
         "bad.txt:8: 'a' is already in the palette (line 7)"},
        {"repeated palette key", puzzleText(2001, 1, "ab\n", "  a 2 #FF0000\n  b 2 #00FF00\n"),
         "bad.txt:8: colour key 2 is already in the palette"},
        {"malformed colour", puzzleText(2001, 1, "a\n", "  a 2 #FF00\n"),
         "bad.txt:7: expected a palette entry"},
        {"dot as a colour", puzzleText(2001, 1, "a\n", "  . 2 #FF0000\n  a 3 #00FF00\n"),
         "bad.txt:7: '.' cannot be a colour"},
        {"field given twice", "name: A\n" + puzzleText(2001, 1),
         "bad.txt:2: \"name\" is given twice (first on line 1)"},
        {"unknown key", "colour: red\n" + puzzleText(2001, 1), "bad.txt:1: unknown key \"colour\""},
        {"bad number",
         "name: A\nby: B\nidentifier: 12x\npack: 2\norder: 1\npalette:\n a 2 #FF0000\npicture:\na\n",
         "bad.txt:3: \"identifier\" has a bad value \"12x\""},
        {"missing field", "name: A\nby: B\npack: 2\norder: 1\npalette:\n a 2 #FF0000\npicture:\na\n",
         "bad.txt:1: \"identifier\" is missing"},
        {"no picture", "name: A\nby: B\nidentifier: 1\npack: 2\norder: 1\npalette:\n a 2 #FF0000\n",
         "the picture is missing"},
    };
    for (const Case& c : cases) {
        PuzzleSource source;
        std::vector<std::string> errors;
        EXPECT_FALSE(PuzzleSource::parse("bad.txt", linesOf(c.text), source, errors)) << c.name;
        std::string all;
        for (const std::string& e : errors) {
            all += e + "\n";
        }
        EXPECT_NE(all.find(c.expected), std::string::npos) << c.name << ":\n" << all;
    }
}

TEST(PuzzleSource, RefusesAColourItsClueNumbersWouldBeHardToReadOn) {
    // The yellow takes white numbers (mean channel 153) at 1.58:1; the grey is just below the 170 that
    // turns them black and gives 2.32:1; the pale blue and the dark blue are readable.
    const std::string text =
        "name: A\nby: TV\nidentifier: 2001\npack: 2\norder: 1\npalette:\n"
        "  y 2 #F6C90E\n  g 3 #AAAAAA\n  l 4 #E8F4FF\n  b 5 #2A86C0\npicture:\nygl\nbyg\n";
    PuzzleSource source;
    std::vector<std::string> errors;
    EXPECT_FALSE(PuzzleSource::parse("pine.txt", linesOf(text), source, errors));
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[0].find("pine.txt:7: colour #F6C90E gives its white clue numbers a contrast of 1.58:1, "
                             "below 3.00:1"),
              std::string::npos)
        << errors[0];
    EXPECT_NE(errors[1].find("pine.txt:8: colour #AAAAAA gives its white clue numbers a contrast of 2.32:1"),
              std::string::npos)
        << errors[1];
}

TEST(PuzzleSource, RefusesColoursPlayersWouldConfuseNamingBothAndTheFigure) {
    struct Case {
        const char* name;
        std::string palette;
        const char* expected;
    } cases[] = {
        // A sofa's mint and pink: far apart for most players, nearly one colour under deuteranopia.
        {"apart only for trichromats", "  l 2 #8FD1C0\n  p 3 #F7A1C4\n",
         "sofa.txt:8: colours 'l' and 'p': #8FD1C0 and #F7A1C4 are 1.1 apart in CIEDE2000 under "
         "deuteranopia (8 needed)"},
        // Two sand tones that no one tells apart at a glance.
        {"too alike for everyone", "  l 2 #E8C27A\n  p 3 #F2D9A0\n",
         "sofa.txt:8: colours 'l' and 'p': #E8C27A and #F2D9A0 are 6.6 apart in CIEDE2000 (12 needed)"},
    };
    for (const Case& c : cases) {
        PuzzleSource source;
        std::vector<std::string> errors;
        EXPECT_FALSE(
            PuzzleSource::parse("sofa.txt", linesOf(puzzleText(2001, 1, "lp\n", c.palette)), source, errors))
            << c.name;
        ASSERT_EQ(errors.size(), 1u) << c.name;
        EXPECT_NE(errors[0].find(c.expected), std::string::npos) << c.name << ": " << errors[0];
    }
    PuzzleSource source;
    std::vector<std::string> errors;
    EXPECT_TRUE(PuzzleSource::parse(
        "sofa.txt", linesOf(puzzleText(2001, 1, "lp\n", "  l 2 #2E7D5B\n  p 3 #F7A1C4\n")), source, errors))
        << (errors.empty() ? "" : errors[0]);
}

// Small pictures of known grades (see the human solver's tests): 6 x 6, one colour.
const std::string kLineLogic6 = "aaaaaa\na....a\na....a\na....a\na....a\naaaaaa\n";
const std::string kLineLogic4 = "aaaa\na..a\na..a\naaaa\n";
const std::string kOneTrialRound = "..a...\n..aa..\naaa..a\n...a..\na.a...\naa....\n";
const std::string kThreeTrialRounds = ".aaa.a\n.....a\na..a.a\n.aa..a\n..a.aa\n.a....\n";

TEST(PackBuilder, RefusesPuzzlesHarderThanTheirPackOrOutOfOrder) {
    struct Case {
        const char* name;
        int packGrade;                     // 0: no "grade" line
        std::vector<std::string> pictures; // in order
        const char* expected;
    } cases[] = {
        {"above the pack's grade",
         2,
         {kOneTrialRound},
         "p0.txt: the puzzle needs grade 3 (1 trial round), above the grade 2 its pack allows "
         "(pack2/pack.txt:6)"},
        {"guessing, refused by default",
         0,
         {kThreeTrialRounds},
         "p0.txt: the puzzle needs grade 5 (guessing), above the grade 4 its pack allows (pack2/pack.txt)"},
        {"a harder puzzle first",
         3,
         {kOneTrialRound, kLineLogic6},
         "p1.txt: grade 1 comes after grade 3 (p0.txt): a pack's order rises by grade"},
        {"a larger puzzle first",
         0,
         {kLineLogic6, kLineLogic4},
         "p1.txt: 16 cells come after 36 of the same grade (p0.txt): within a grade the order rises by size"},
    };
    for (const Case& c : cases) {
        PackSource pack = packTwo();
        if (c.packGrade) {
            pack.grade = c.packGrade;
            pack.gradeLine = 6;
        }
        std::vector<PuzzleSource> sources;
        for (size_t i = 0; i < c.pictures.size(); ++i) {
            sources.push_back(parsed("p" + std::to_string(i) + ".txt",
                                     puzzleText(2001 + static_cast<int>(i), static_cast<int>(i) + 1,
                                                c.pictures[i], "  a 2 #FF0000\n")));
        }
        PackBuilder builder;
        ASSERT_TRUE(builder.add(pack, sources)) << c.name;
        EXPECT_FALSE(builder.checkSolutions()) << c.name;
        ASSERT_EQ(builder.errors().size(), 1u) << c.name;
        EXPECT_EQ(builder.errors()[0], c.expected) << c.name;
    }
    // In order, and within the pack's grade: accepted, each with its grade.
    PackSource pack = packTwo();
    pack.grade = 3;
    PackBuilder builder;
    ASSERT_TRUE(
        builder.add(pack, {parsed("p0.txt", puzzleText(2002, 1, kLineLogic4, "  a 2 #FF0000\n")),
                           parsed("p1.txt", puzzleText(2003, 2, kLineLogic6, "  a 2 #FF0000\n")),
                           parsed("p2.txt", puzzleText(2001, 3, kOneTrialRound, "  a 2 #FF0000\n"))}));
    EXPECT_TRUE(builder.checkSolutions()) << builder.errors()[0];
    ASSERT_EQ(builder.reports().size(), 3u);
    EXPECT_EQ(builder.reports()[0].grade.grade, HumanGrade::kLineLogic);
    EXPECT_EQ(builder.reports()[2].grade.grade, HumanGrade::kOneTrialRound);
    EXPECT_EQ(builder.packs()[0].puzzles[2].puzzleIdentifier, 2001);
}

TEST(PackSource, ReadsTheGradeItsPuzzlesMayNeed) {
    PackSource pack;
    std::vector<std::string> errors;
    EXPECT_TRUE(PackSource::parse("pack.txt", linesOf("identifier: 3\nname: Three\norder: 3\ngrade: 2\n"),
                                  pack, errors));
    EXPECT_EQ(pack.grade, 2);
    EXPECT_EQ(pack.gradeLine, 4);
    EXPECT_TRUE(
        PackSource::parse("pack.txt", linesOf("identifier: 3\nname: Three\norder: 3\n"), pack, errors));
    EXPECT_EQ(pack.grade, PackSource::kDefaultGrade);
    for (const char* bad : {"grade: 0", "grade: 6", "grade: hard"}) {
        errors.clear();
        EXPECT_FALSE(PackSource::parse(
            "pack.txt", linesOf(std::string("identifier: 3\nname: Three\norder: 3\n") + bad + "\n"), pack,
            errors))
            << bad;
        ASSERT_EQ(errors.size(), 1u) << bad;
        EXPECT_NE(errors[0].find("pack.txt:4: \"grade\" has a bad value"), std::string::npos) << errors[0];
    }
}

TEST(PackBuilder, RefusesARepeatedIdentifierNamingBothFiles) {
    PackBuilder builder;
    PackSource one = packTwo();
    one.identifier = 1;
    one.scripted = true;
    PuzzleSource first =
        parsed("pack1/a.txt", "name: A\nby: TV\nidentifier: 2002\npack: 1\norder: 1\npalette:\n"
                              "  a 2 #FF0000\npicture:\na\n");
    ASSERT_TRUE(builder.add(one, {first}));
    PuzzleSource again = parsed("pack2/b.txt", puzzleText(2002, 2));
    EXPECT_FALSE(builder.add(packTwo(), {again}));
    ASSERT_FALSE(builder.errors().empty());
    EXPECT_NE(builder.errors()[0].find("pack2/b.txt:3: identifier 2002 is already used by pack1/a.txt:3"),
              std::string::npos)
        << builder.errors()[0];
}

TEST(PackBuilder, RefusesRepeatsAndStrayIdentifiersWithinAPack) {
    struct Case {
        const char* name;
        std::vector<std::pair<int, int>> puzzles; // identifier, order
        bool scripted;
        const char* expected;
    } cases[] = {
        {"same identifier twice",
         {{2001, 1}, {2001, 1}},
         true,
         "p1.txt:3: identifier 2001 is already used by p0.txt:3"},
        {"same order twice", {{2001, 1}, {2002, 1}}, true, "p1.txt:5: order 1 is already used by p0.txt:5"},
        {"identifier outside the pack's block",
         {{2001, 1}, {3005, 2}},
         false,
         "p1.txt:3: identifier 3005 lies outside the block of pack 2 (2001 to 2999)"},
        {"identifier at the pack's own number times 1000",
         {{2000, 1}},
         false,
         "p0.txt:3: identifier 2000 lies outside the block of pack 2"},
        {"order below 1", {{2001, 0}}, false, "p0.txt:5: order 0 is below 1"},
    };
    for (const Case& c : cases) {
        PackBuilder builder;
        std::vector<PuzzleSource> sources;
        for (size_t i = 0; i < c.puzzles.size(); ++i) {
            sources.push_back(parsed("p" + std::to_string(i) + ".txt",
                                     puzzleText(c.puzzles[i].first, c.puzzles[i].second)));
        }
        EXPECT_FALSE(builder.add(packTwo(c.scripted), sources)) << c.name;
        ASSERT_FALSE(builder.errors().empty()) << c.name;
        EXPECT_NE(builder.errors()[0].find(c.expected), std::string::npos)
            << c.name << ": " << builder.errors()[0];
        EXPECT_TRUE(builder.packs().empty()) << c.name;
    }
}

TEST(PackBuilder, RefusesAPuzzleFiledUnderAnotherPack) {
    PackBuilder builder;
    PuzzleSource stray = parsed("p.txt", "name: A\nby: TV\nidentifier: 3001\npack: 3\norder: 1\npalette:\n"
                                         "  a 2 #FF0000\npicture:\na\n");
    EXPECT_FALSE(builder.add(packTwo(true), {stray}));
    EXPECT_NE(builder.errors()[0].find("p.txt:4: the puzzle names pack 3"), std::string::npos);
}

TEST(PackBuilder, RefusesAPictureWithSeveralSolutions) {
    PackBuilder builder;
    // A checkerboard's clues (one cell in every line) fit both diagonals.
    ASSERT_TRUE(
        builder.add(packTwo(), {parsed("two.txt", puzzleText(2001, 1, "a.\n.a\n", "  a 2 #FF0000\n"))}));
    EXPECT_FALSE(builder.checkSolutions());
    ASSERT_EQ(builder.errors().size(), 1u);
    EXPECT_NE(builder.errors()[0].find("two.txt: the picture's clues have more than one solution"),
              std::string::npos);
}

TEST(PackBuilder, WritesFilesTheStorageLayerReadsBack) {
    PackBuilder builder;
    PackSource pack = packTwo();
    pack.description = "Shapes & <colours>";
    pack.image = "pack2.png";
    ASSERT_TRUE(builder.add(pack, {parsed("b.txt", puzzleText(2002, 2, "aab\nbba\n")),
                                   parsed("a.txt", puzzleText(2001, 1, "ab.\n.ba\n"))}));
    ASSERT_TRUE(builder.checkSolutions()) << builder.errors()[0];
    builder.setVersion(1.5);
    const std::string dir = std::string(TAVLIN_PACKBUILDER_TMP) + "/write";
    fs::remove_all(dir);
    ASSERT_TRUE(builder.write(dir));

    engine::ValueMap index;
    std::string reason;
    ASSERT_TRUE(engine::plist::loadDictionary(dir + "/LevelPacks.plist", index, reason)) << reason;
    ASSERT_EQ(index.size(), 2u);
    EXPECT_EQ(index.at("2").getType(), engine::Value::Type::STRING);
    EXPECT_EQ(index.at("2").asString(), "pack_2.plist");
    ASSERT_EQ(index.at("Version").getType(), engine::Value::Type::REAL);
    EXPECT_DOUBLE_EQ(index.at("Version").asDouble(), 1.5);

    engine::ValueMap packMap;
    ASSERT_TRUE(engine::plist::loadDictionary(dir + "/pack_2.plist", packMap, reason)) << reason;
    PuzzlePack back = PuzzlePackParser::createFromMap(packMap);
    EXPECT_TRUE(back.identical(builder.packs()[0]));
    EXPECT_EQ(back.description, "Shapes & <colours>");
    ASSERT_EQ(back.puzzles.size(), 2u);
    EXPECT_EQ(back.puzzles[0].puzzleIdentifier, 2001);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_TRUE(back.puzzles[i].identical(builder.packs()[0].puzzles[i])) << i;
        EXPECT_EQ(back.puzzles[i].difficulty, 1);
    }
}

TEST(PackBuilder, LoadsAFolderAndReportsFaultsOfEveryFile) {
    const fs::path root = fs::path(TAVLIN_PACKBUILDER_TMP) / "folder";
    fs::remove_all(root);
    fs::create_directories(root / "pack2");
    std::ofstream(root / "LevelPacks.txt") << "version: 2\n";
    std::ofstream(root / "pack2" / "pack.txt") << "identifier: 2\nname: Two\norder: 2\n";
    std::ofstream(root / "pack2" / "01.txt") << puzzleText(2001, 1);
    std::ofstream(root / "pack2" / "02.txt") << puzzleText(2002, 2, "ab\naba\n");
    std::ofstream(root / "pack2" / "03.txt") << puzzleText(2003, 3, "aq\n");
    PackBuilder builder;
    EXPECT_FALSE(builder.loadFolder(root.string()));
    ASSERT_EQ(builder.errors().size(), 2u);
    EXPECT_NE(builder.errors()[0].find("02.txt:11: the row has 3 cells"), std::string::npos)
        << builder.errors()[0];
    EXPECT_NE(builder.errors()[1].find("03.txt:10: 'q' (column 2) is not in the palette"), std::string::npos)
        << builder.errors()[1];

    fs::remove(root / "pack2" / "02.txt");
    fs::remove(root / "pack2" / "03.txt");
    PackBuilder good;
    EXPECT_TRUE(good.loadFolder(root.string())) << good.errors()[0];
    EXPECT_DOUBLE_EQ(good.version(), 2.0);
    ASSERT_EQ(good.packs().size(), 1u);
    EXPECT_EQ(good.packs()[0].puzzles.size(), 1u);
}

TEST(PackBuilder, RefusesAnIndexWithoutVersion) {
    const fs::path root = fs::path(TAVLIN_PACKBUILDER_TMP) / "noversion";
    fs::remove_all(root);
    fs::create_directories(root);
    for (const char* text : {"", "version: soon\n", "version: 0\n"}) {
        std::ofstream(root / "LevelPacks.txt") << text;
        PackBuilder builder;
        EXPECT_FALSE(builder.loadFolder(root.string())) << text;
        ASSERT_FALSE(builder.errors().empty());
        EXPECT_NE(builder.errors()[0].find("LevelPacks.txt:"), std::string::npos) << builder.errors()[0];
    }
}

} // namespace
