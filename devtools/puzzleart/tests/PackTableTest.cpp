// PackTable: the per-pack figures from checked sources and the splice between the README markers.
#include "PackTable.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

PuzzleSource puzzle(int order, const std::string& picture, const std::string& palette) {
    std::istringstream in("name: P\nby: TV\nidentifier: " + std::to_string(3000 + order) +
                          "\npack: 3\norder: " + std::to_string(order) + "\npalette:\n" + palette +
                          "picture:\n" + picture);
    std::vector<SourceLine> lines;
    std::string text;
    for (int n = 1; std::getline(in, text); ++n) {
        lines.push_back({n, text});
    }
    PuzzleSource source;
    std::vector<std::string> errors;
    EXPECT_TRUE(PuzzleSource::parse("p.txt", lines, source, errors)) << errors[0];
    return source;
}

TEST(PackTable, CountsSizesColoursAndGradesPerPack) {
    PackSource pack;
    pack.path = "pack3/pack.txt";
    pack.identifier = 3;
    pack.name = "Three";
    pack.order = 3;
    PackBuilder builder;
    ASSERT_TRUE(builder.add(pack, {puzzle(1, "ab\nba\naa\n", "  a 2 #C8102E\n  b 3 #1E2A3A\n"),
                                   puzzle(2, "a.a\naaa\n", "  a 2 #C8102E\n")}));
    ASSERT_TRUE(builder.checkSolutions()) << builder.errors()[0];
    EXPECT_EQ(PackTable::markdown(builder),
              "| Pack | Name | Puzzles | Sizes (rows x columns) | Colours | Grade 1 | Grade 2 | Grade 3 | "
              "Grade 4 | Grade 5 | Grade allowed |\n"
              "|---|---|---|---|---|---|---|---|---|---|---|\n"
              "| 3 | Three | 2 | 2x3, 3x2 | 1-2 | 2 | 0 | 0 | 0 | 0 | 4 |\n"
              "\n2 puzzles in 1 packs.\n");
}

TEST(PackTable, ReplacesOnlyTheTextBetweenTheMarkers) {
    const std::string begin = PackTable::kBegin;
    const std::string end = PackTable::kEnd;
    EXPECT_EQ(PackTable::replaced("intro\n" + begin + "\nold\n" + end + "\nafter\n", "new\n"),
              "intro\n" + begin + "\nnew\n" + end + "\nafter\n");
    EXPECT_EQ(PackTable::replaced("intro", "new\n"), "intro\n\n" + begin + "\nnew\n" + end + "\n");
}

} // namespace
