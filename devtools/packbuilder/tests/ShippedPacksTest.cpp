// Tests of the shipped puzzle sources: the tutorial pack matches its scripts, the first real pack keeps
// its promises, packs three to five rise as they should, grades rise within and across packs, and every
// picture has exactly one solution.
#include "PackBuilder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

namespace {

class ShippedPacks : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        builder_ = new PackBuilder();
        loaded_ = builder_->loadFolder(TAVLIN_PUZZLE_SOURCES) && builder_->checkSolutions();
    }
    static void TearDownTestSuite() { delete builder_; }

    static const PuzzlePack* pack(int identifier) {
        for (const PuzzlePack& p : builder_->packs()) {
            if (p.identifier == identifier) {
                return &p;
            }
        }
        return nullptr;
    }

    static PackBuilder* builder_;
    static bool loaded_;
};

PackBuilder* ShippedPacks::builder_ = nullptr;
bool ShippedPacks::loaded_ = false;

TEST_F(ShippedPacks, BuildWithoutFaultsAndEveryPictureIsUnique) {
    std::string all;
    for (const std::string& e : builder_->errors()) {
        all += e + "\n";
    }
    ASSERT_TRUE(loaded_) << all;
    EXPECT_GT(builder_->version(), 0.0);
    for (const PackBuilder::PuzzleReport& r : builder_->reports()) {
        EXPECT_EQ(r.result.solutionCount(), 1) << r.path;
    }
}

TEST_F(ShippedPacks, IdentifiersAreUniqueAcrossPacks) {
    std::set<int> seen;
    for (const PuzzlePack& p : builder_->packs()) {
        for (const LevelParameters& puzzle : p.puzzles) {
            EXPECT_TRUE(seen.insert(puzzle.puzzleIdentifier).second) << puzzle.puzzleIdentifier;
            EXPECT_EQ(puzzle.packId, p.identifier);
            // The colour picker shows a cross button only for a map holding key 1.
            EXPECT_EQ(puzzle.colorMap.count(0), 1u) << puzzle.name;
            EXPECT_EQ(puzzle.colorMap.count(1), 1u) << puzzle.name;
        }
    }
}

TEST_F(ShippedPacks, TutorialMatchesItsScripts) {
    const PuzzlePack* tutorial = pack(1);
    ASSERT_NE(tutorial, nullptr);
    // Solutions as the scripts lead to them, the top line being row 4; crosses are empty cells.
    struct Expected {
        const char* name;
        int identifier;
        std::set<int> values;
        std::vector<MatrixRow> topFirst;
    } expected[] = {
        {"Stairs",
         378,
         {5},
         {{0, 0, 0, 0, 5}, {0, 0, 0, 5, 5}, {0, 0, 5, 5, 5}, {0, 5, 5, 5, 5}, {5, 5, 5, 5, 5}}},
        {"Gate",
         384,
         {5},
         {{5, 5, 5, 5, 5}, {5, 5, 5, 5, 5}, {5, 5, 0, 5, 5}, {5, 5, 0, 5, 5}, {5, 5, 0, 5, 5}}},
        {"Gallows",
         383,
         {5},
         {{5, 5, 5, 5, 0}, {5, 0, 0, 5, 0}, {0, 0, 0, 5, 0}, {0, 0, 0, 5, 0}, {0, 0, 0, 5, 0}}},
        {"Fountain",
         382,
         {6},
         {{6, 6, 0, 6, 6}, {6, 0, 6, 0, 6}, {6, 0, 6, 0, 6}, {0, 0, 6, 0, 0}, {6, 6, 6, 6, 6}}},
        {"Press",
         381,
         {20},
         {{0, 20, 20, 20, 0},
          {20, 20, 20, 20, 20},
          {0, 0, 0, 0, 0},
          {20, 20, 20, 20, 20},
          {0, 20, 20, 20, 0}}},
        {"Flower",
         385,
         {12, 16, 17},
         {{12, 12, 12, 0, 0},
          {12, 16, 12, 0, 17},
          {12, 12, 12, 17, 0},
          {0, 17, 17, 17, 0},
          {0, 0, 17, 0, 0}}},
        {"Tree",
         14,
         {2, 3, 5},
         {{0, 0, 3, 3, 0}, {0, 3, 3, 5, 3}, {3, 5, 5, 0, 0}, {0, 0, 5, 0, 0}, {0, 2, 2, 2, 0}}},
    };
    ASSERT_EQ(tutorial->puzzles.size(), std::size(expected));
    for (size_t i = 0; i < std::size(expected); ++i) {
        const LevelParameters& p = tutorial->puzzles[i];
        const Expected& e = expected[i];
        EXPECT_EQ(p.name, e.name) << i;
        EXPECT_EQ(p.puzzleIdentifier, e.identifier) << e.name;
        MatrixRows bottomFirst(e.topFirst.rbegin(), e.topFirst.rend());
        EXPECT_EQ(p.data, Matrix(bottomFirst)) << e.name;
        std::set<int> used;
        for (int v : p.data.cells()) {
            if (v >= 2) {
                used.insert(v);
                EXPECT_EQ(p.colorMap.count(v), 1u) << e.name << " lacks colour " << v;
            }
        }
        EXPECT_EQ(used, e.values) << e.name;
    }
}

TEST_F(ShippedPacks, FirstPackHoldsTwelvePicturesOfTwoToFourColours) {
    const PuzzlePack* first = pack(2);
    ASSERT_NE(first, nullptr);
    ASSERT_EQ(first->puzzles.size(), 12u);
    std::set<int> identifiers;
    for (size_t i = 0; i < first->puzzles.size(); ++i) {
        const LevelParameters& p = first->puzzles[i];
        identifiers.insert(p.puzzleIdentifier);
        EXPECT_GE(p.getRows(), 5) << p.name;
        EXPECT_LE(p.getRows(), 10) << p.name;
        EXPECT_GE(p.getColumns(), 5) << p.name;
        EXPECT_LE(p.getColumns(), 10) << p.name;
        std::set<int> used;
        for (int v : p.data.cells()) {
            if (v >= 2) {
                used.insert(v);
            }
        }
        EXPECT_GE(used.size(), 2u) << p.name;
        EXPECT_LE(used.size(), 4u) << p.name;
    }
    // Reordering keeps the identifiers the players' progress is saved under.
    EXPECT_EQ(*identifiers.begin(), 2001);
    EXPECT_EQ(*identifiers.rbegin(), 2012);
}

TEST_F(ShippedPacks, PacksThreeToFiveRiseInSizeAndColours) {
    struct Promise {
        int pack;
        int smallestSide;
        int largestSide;
        int fewestColours;
        int mostColours;
    } promises[] = {
        {3, 10, 16, 2, 3},
        {4, 9, 16, 2, 4},
        {5, 10, 22, 4, 5},
    };
    for (const Promise& promise : promises) {
        const PuzzlePack* shipped = pack(promise.pack);
        ASSERT_NE(shipped, nullptr) << promise.pack;
        ASSERT_EQ(shipped->puzzles.size(), 20u) << promise.pack;
        EXPECT_FALSE(shipped->name.empty());
        EXPECT_EQ(shipped->image, "pack" + std::to_string(promise.pack) + ".png");
        for (size_t i = 0; i < shipped->puzzles.size(); ++i) {
            const LevelParameters& p = shipped->puzzles[i];
            EXPECT_EQ(p.puzzleIdentifier / 1000, promise.pack) << p.name;
            EXPECT_EQ(p.order, static_cast<int>(i) + 1) << p.name;
            for (int side : {p.getRows(), p.getColumns()}) {
                EXPECT_GE(side, promise.smallestSide) << p.name;
                EXPECT_LE(side, promise.largestSide) << p.name;
            }
            std::set<int> used;
            for (int v : p.data.cells()) {
                if (v >= 2) {
                    used.insert(v);
                }
            }
            EXPECT_GE(static_cast<int>(used.size()), promise.fewestColours) << p.name;
            EXPECT_LE(static_cast<int>(used.size()), promise.mostColours) << p.name;
        }
    }
}

TEST_F(ShippedPacks, GradesRiseWithinAndAcrossPacksAndNoPuzzleNeedsAGuess) {
    ASSERT_TRUE(loaded_);
    std::map<int, std::vector<const PackBuilder::PuzzleReport*>> byPack;
    for (const PackBuilder::PuzzleReport& r : builder_->reports()) {
        ASSERT_TRUE(r.grade.solved()) << r.path;
        EXPECT_LT(r.grade.grade, HumanGrade::kGuessing) << r.path << ": " << r.grade.summary();
        byPack[r.identifier < 1000 ? 1 : r.identifier / 1000].push_back(&r);
    }
    int hardestBefore = 0;
    int hardest = 0;
    double meanBefore = 0.0;
    for (int pack = 2; pack <= 9; ++pack) {
        const auto& reports = byPack[pack];
        ASSERT_FALSE(reports.empty()) << pack;
        int packHardest = 0;
        double sum = 0.0;
        for (size_t i = 0; i < reports.size(); ++i) {
            packHardest = std::max(packHardest, reports[i]->grade.grade);
            sum += reports[i]->grade.grade;
            if (i > 0) {
                const auto key = [](const PackBuilder::PuzzleReport* r) {
                    return std::make_pair(r->grade.grade, r->rows * r->columns);
                };
                EXPECT_LE(key(reports[i - 1]), key(reports[i])) << reports[i]->path;
            }
        }
        const double mean = sum / static_cast<double>(reports.size());
        if (pack >= 4) {
            EXPECT_GE(packHardest, hardestBefore) << "pack " << pack;
            EXPECT_GE(mean, meanBefore) << "pack " << pack;
        }
        hardestBefore = packHardest;
        meanBefore = mean;
        hardest = std::max(hardest, packHardest);
    }
    // The last pack holds the hardest puzzles, and several need trials.
    const auto& last = byPack[9];
    EXPECT_EQ(last.back()->grade.grade, hardest);
    const auto needTrials = std::count_if(last.begin(), last.end(), [](const PackBuilder::PuzzleReport* r) {
        return r->grade.trialRounds > 0;
    });
    EXPECT_GE(needTrials, 4);
}

TEST_F(ShippedPacks, NoBoardIsMoreThanNinetyPercentFilled) {
    for (const PuzzlePack& pack : builder_->packs()) {
        for (const LevelParameters& p : pack.puzzles) {
            const auto& cells = p.data.cells();
            const auto filled = std::count_if(cells.begin(), cells.end(), [](int v) { return v >= 2; });
            EXPECT_LE(filled * 10, static_cast<long>(cells.size()) * 9) << p.name;
        }
    }
}

} // namespace
