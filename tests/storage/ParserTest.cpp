// Reading and writing puzzles and packs as property-list dictionaries.
#include "StorageTestSupport.h"

#include "engine/io/Plist.h"
#include "storage/LevelParametersParser.h"
#include "storage/PuzzlePackParser.h"
#include "storage/TextLimits.h"
#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <functional>

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

namespace {

ValueVector rowsValue(const MatrixRows& rows) {
    ValueVector array;
    for (const MatrixRow& row : rows) {
        ValueVector entries;
        for (int v : row)
            entries.emplace_back(v);
        array.emplace_back(entries);
    }
    return array;
}

TEST(MatrixEncoding, RowsAreArraysOfIntegersRowZeroFirst) {
    const Matrix m({{1, 2, 3}, {4, 5, 6}});
    const ValueVector encoded = dataToValue(m);
    ASSERT_EQ(encoded.size(), 2u);
    EXPECT_EQ(encoded[0], Value(ValueVector{1, 2, 3}));
    EXPECT_EQ(encoded[1], Value(ValueVector{4, 5, 6}));
    EXPECT_EQ(valueToData(encoded), m.getAllRows());
    EXPECT_TRUE(dataToValue(Matrix()).empty());
    EXPECT_EQ(valueToData(ValueVector{Value(ValueVector{Value(7.9), Value("8")}), Value("x")}),
              (MatrixRows{{7, 8}, {}}));
}

struct ReadingCase {
    const char* what;
    ValueMap map;
    std::function<void(const LevelParameters&)> check;
};

TEST(LevelParametersParser, ReadingRules) {
    const ValueVector tenByFifteen = rowsValue(MatrixRows(10, MatrixRow(15, 2)));
    const ReadingCase cases[] = {
        {"size comes from data, not numRows / numColumns",
         {{"data", tenByFifteen}, {"numRows", 3}, {"numColumns", 4}},
         [](const LevelParameters& p) {
             EXPECT_EQ(p.getRows(), 10);
             EXPECT_EQ(p.getColumns(), 15);
             EXPECT_EQ(p.progressData, Matrix(MatrixSize{10, 15}))
                 << "missing progress: zeros of data's size";
         }},
        {"empty progress becomes zeros of the solution's size",
         {{"data", tenByFifteen}, {"progress_data", ValueVector{}}},
         [](const LevelParameters& p) {
             EXPECT_EQ(p.progressData, Matrix(MatrixSize{10, 15}));
         }},
        {"progress of another size is kept as written",
         {{"data", tenByFifteen}, {"progress_data", rowsValue({{1, 1}, {0, 2}})}},
         [](const LevelParameters& p) {
             EXPECT_EQ(p.progressData, Matrix({{1, 1}, {0, 2}}));
         }},
        {"a matrix too large for any puzzle reads as empty",
         {{"data",
           [] {
               ValueVector rows(5000, Value(ValueVector()));
               rows[0] = ValueVector(5000, Value(0));
               return rows;
           }()}},
         [](const LevelParameters& p) { EXPECT_EQ(p.data, Matrix()); }},
        {"data of another kind is ignored",
         {{"data", "rows"}},
         [](const LevelParameters& p) { EXPECT_EQ(p.data, Matrix()); }},
        {"completed from an integer 1",
         {{"completed", 1}},
         [](const LevelParameters& p) { EXPECT_TRUE(p.completed); }},
        {"completed from an integer 0",
         {{"completed", 0}},
         [](const LevelParameters& p) { EXPECT_FALSE(p.completed); }},
        {"completed from an integer -1",
         {{"completed", -1}},
         [](const LevelParameters& p) { EXPECT_FALSE(p.completed); }},
        {"completed from a boolean",
         {{"completed", true}},
         [](const LevelParameters& p) { EXPECT_TRUE(p.completed); }},
        {"completed from a string is ignored",
         {{"completed", "true"}},
         [](const LevelParameters& p) { EXPECT_FALSE(p.completed); }},
        {"completed from a real is ignored",
         {{"completed", 1.0}},
         [](const LevelParameters& p) { EXPECT_FALSE(p.completed); }},
        {"times only from reals",
         {{"completed_in_seconds", 40}, {"progress_time", 7}},
         [](const LevelParameters& p) {
             EXPECT_EQ(p.completedInSeconds, 0.0);
             EXPECT_EQ(p.progressTime, 0.0);
         }},
        {"times from reals",
         {{"completed_in_seconds", 40.5}, {"progress_time", 7.25}},
         [](const LevelParameters& p) {
             EXPECT_EQ(p.completedInSeconds, 40.5);
             EXPECT_EQ(p.progressTime, 7.25);
         }},
        {"integers only from integers",
         {{"pack_id", 4.0}, {"order", "3"}, {"puzzleIdentifier", true}, {"difficulty", 2.0}},
         [](const LevelParameters& p) {
             EXPECT_EQ(p.packId, 0);
             EXPECT_EQ(p.order, 0);
             EXPECT_EQ(p.puzzleIdentifier, 0);
             EXPECT_EQ(p.difficulty, 1);
         }},
        {"strings only from strings",
         {{"name", 5}, {"created_by", ValueMap{}}},
         [](const LevelParameters& p) {
             EXPECT_EQ(p.name, "Name");
             EXPECT_EQ(p.createdBy, "RZ");
         }},
        {"colour components keep their low 8 bits, a missing one reads 0",
         {{"CollorMap",
           ValueMap{{"7", ValueMap{{"r", 300}, {"b", 9}}}, {"2", ValueMap{{"r", -1}, {"g", 1}, {"b", 2}}}}}},
         [](const LevelParameters& p) {
             EXPECT_EQ(p.colorMap, (ColorMap{{2, {255, 1, 2}}, {7, {44, 0, 9}}}));
         }},
        {"colour keys are read from their leading digits; other values are skipped",
         {{"CollorMap", ValueMap{{"12abc", ValueMap{{"r", 1}}}, {"x", ValueMap{{"g", 2}}}, {"3", "red"}}}},
         [](const LevelParameters& p) {
             EXPECT_EQ(p.colorMap, (ColorMap{{0, {0, 2, 0}}, {12, {1, 0, 0}}}));
         }},
        {"a colour key beyond any int is left out instead of replacing colour 0",
         {{"CollorMap", ValueMap{{"0", ValueMap{{"r", 9}}},
                                 {"4294967298", ValueMap{{"g", 2}}},
                                 {"-99999999999999999999", ValueMap{{"b", 3}}}}}},
         [](const LevelParameters& p) {
             EXPECT_EQ(p.colorMap, (ColorMap{{0, {9, 0, 0}}}));
         }},
        {"a colour map of another kind is ignored; the old key name too",
         {{"CollorMap", ValueVector{}}, {"ColorMap", ValueMap{{"2", ValueMap{{"r", 1}}}}}},
         [](const LevelParameters& p) { EXPECT_TRUE(p.colorMap.empty()); }},
        {"empty dictionary gives the defaults",
         {},
         [](const LevelParameters& p) { EXPECT_TRUE(p.identical(LevelParameters())); }},
    };
    for (const ReadingCase& c : cases) {
        SCOPED_TRACE(c.what);
        c.check(LevelParametersParser::createFromMap(c.map));
    }
}

TEST(LevelParametersParser, WritesAllFourteenKeysOfTheirKinds) {
    const LevelParameters p = storagetest::makePuzzle(7, 2, 5, 3, 4);
    const ValueMap map = LevelParametersParser::toValueMap(p);
    const std::pair<const char*, Value::Type> keys[] = {
        {"numColumns", Value::Type::INTEGER},
        {"numRows", Value::Type::INTEGER},
        {"CollorMap", Value::Type::MAP},
        {"data", Value::Type::VECTOR},
        {"progress_data", Value::Type::VECTOR},
        {"completed", Value::Type::BOOLEAN},
        {"completed_in_seconds", Value::Type::REAL},
        {"progress_time", Value::Type::REAL},
        {"name", Value::Type::STRING},
        {"pack_id", Value::Type::INTEGER},
        {"created_by", Value::Type::STRING},
        {"order", Value::Type::INTEGER},
        {"puzzleIdentifier", Value::Type::INTEGER},
        {"difficulty", Value::Type::INTEGER},
    };
    EXPECT_EQ(map.size(), std::size(keys));
    for (const auto& key : keys) {
        ASSERT_EQ(map.count(key.first), 1u) << key.first;
        EXPECT_EQ(map.at(key.first).getType(), key.second) << key.first;
    }
    EXPECT_EQ(map.at("numRows").asInt(), 3);
    EXPECT_EQ(map.at("numColumns").asInt(), 4);
    EXPECT_EQ(map.at("CollorMap").asValueMap().at("2"), Value(ValueMap{{"r", 200}, {"g", 10}, {"b", 10}}));
}

TEST(LevelParametersParser, RoundTripThroughThePlistTextIsIdentical) {
    LevelParameters p = storagetest::makePuzzle(9, 3, 2, 5, 6);
    p.completed = true;
    p.completedInSeconds = 0.1 + 0.2;
    p.progressTime = 1.0 / 3.0;
    p.name = "Ünïcode & <tags>";
    const std::string xml = engine::plist::serialize(Value(LevelParametersParser::toValueMap(p)));
    const LevelParameters back =
        LevelParametersParser::createFromMap(engine::plist::parseDictionary(xml, "round trip"));
    EXPECT_TRUE(back.identical(p));

    LevelParameters noProgress = p;
    noProgress.progressData = Matrix();
    LevelParameters expected = p;
    expected.progressData = Matrix(MatrixSize{5, 6});
    EXPECT_TRUE(LevelParametersParser::createFromMap(LevelParametersParser::toValueMap(noProgress))
                    .identical(expected));
}

TEST(LevelParametersParser, TheBestTimeIsKeptOnlyOnceThereIsOne) {
    LevelParameters p = storagetest::makePuzzle(9, 3, 2, 2, 2);
    EXPECT_EQ(LevelParametersParser::toValueMap(p).count("best_time"), 0u);
    p.recordSolve(75.0);
    const ValueMap map = LevelParametersParser::toValueMap(p);
    ASSERT_EQ(map.count("best_time"), 1u);
    EXPECT_EQ(map.at("best_time").asDouble(), 75.0);
    EXPECT_TRUE(LevelParametersParser::createFromMap(map).identical(p));
    // A best time that is not a time reads as none.
    for (const Value& bad : {Value(-3.0), Value("fast"), Value(true)}) {
        ValueMap damaged = map;
        damaged["best_time"] = bad;
        EXPECT_LT(LevelParametersParser::createFromMap(damaged).bestSeconds, 0.0);
    }
}

TEST(PuzzlePackParser, RoundTripLosesOnlyTheLock) {
    PuzzlePack pack = storagetest::makePack(3, 4);
    std::swap(pack.puzzles[0], pack.puzzles[3]); // written in the current order, read back sorted
    pack.locked = true;
    const ValueMap map = PuzzlePackParser::toValueMap(pack);
    EXPECT_EQ(map.size(), 6u);
    EXPECT_EQ(map.count("locked"), 0u);
    EXPECT_EQ(map.at("puzzles").asValueVector()[0].asValueMap().at("order").asInt(), 4);

    const PuzzlePack back = PuzzlePackParser::createFromMap(map);
    const PuzzlePack original = storagetest::makePack(3, 4);
    EXPECT_FALSE(back.locked);
    EXPECT_EQ(back.name, original.name);
    EXPECT_EQ(back.identifier, 3);
    EXPECT_EQ(back.description, original.description);
    EXPECT_EQ(back.image, original.image);
    EXPECT_EQ(back.order, original.order);
    ASSERT_EQ(back.puzzles.size(), 4u);
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_TRUE(back.puzzles[i].identical(original.puzzles[i])) << i;
}

TEST(PuzzlePackParser, EmptyOrWrongDictionaryGivesTheDefaultPack) {
    const ValueMap wrongKinds = {{"name", 1}, {"identifier", "4"}, {"puzzles", ValueMap{}}, {"image", 2.0}};
    for (const ValueMap& map : {ValueMap(), wrongKinds}) {
        const PuzzlePack pack = PuzzlePackParser::createFromMap(map);
        EXPECT_EQ(pack.identifier, -1);
        EXPECT_TRUE(pack.name.empty());
        EXPECT_TRUE(pack.image.empty());
        EXPECT_TRUE(pack.puzzles.empty());
    }
}

TEST(PuzzlePackParser, ShippedStyleFileFollowsEveryReadingRule) {
    const ValueMap map =
        engine::plist::readDictionary(TAVLIN_TEST_DATA_DIR "/storage/reading_rules_pack.plist");
    ASSERT_FALSE(map.empty());
    const PuzzlePack pack = PuzzlePackParser::createFromMap(map);
    EXPECT_EQ(pack.name, "Rules");
    EXPECT_EQ(pack.identifier, 4);
    EXPECT_EQ(pack.order, 0) << "an order written as a string is ignored";
    ASSERT_EQ(pack.puzzles.size(), 3u) << "the string among the puzzles is skipped";
    EXPECT_EQ(pack.puzzles[0].puzzleIdentifier, 11);
    EXPECT_EQ(pack.puzzles[1].puzzleIdentifier, 22);
    EXPECT_EQ(pack.puzzles[2].puzzleIdentifier, 33);
    EXPECT_EQ(pack.puzzles[0].name, "First & best");
    EXPECT_EQ(pack.puzzles[1].packId, 0) << "a real pack_id is ignored";

    const LevelParameters& third = pack.puzzles[2];
    EXPECT_TRUE(third.completed);
    EXPECT_EQ(third.completedInSeconds, 0.0);
    EXPECT_EQ(third.progressTime, 12.25);
    EXPECT_EQ(third.data, Matrix({{2, 0}, {0, 7}}));
    EXPECT_EQ(third.progressData, Matrix(MatrixSize{2, 2}));
    EXPECT_EQ(third.colorMap, (ColorMap{{2, {44, 20, 30}}, {7, {5, 0, 6}}}));
}

TEST(PuzzlePackParser, PuzzlesComeOutSortedByOrder) {
    PuzzlePack pack;
    pack.identifier = 1;
    for (int order : {3, 1, 2, 1})
        pack.puzzles.push_back(
            storagetest::makePuzzle(order * 10 + static_cast<int>(pack.puzzles.size()), 1, order));
    const PuzzlePack back = PuzzlePackParser::createFromMap(PuzzlePackParser::toValueMap(pack));
    std::vector<int> orders;
    for (const LevelParameters& p : back.puzzles)
        orders.push_back(p.order);
    EXPECT_EQ(orders, (std::vector<int>{1, 1, 2, 3}));
}

} // namespace

TEST(TextLimits, NamesAreCutAfter256CharactersNeverInsideOne) {
    const struct {
        const char* what;
        std::string text;
        std::size_t keptBytes;
    } cases[] = {
        {"256 letters", std::string(256, 'a'), 256},
        {"257 letters", std::string(257, 'a'), 256},
        {"two-byte characters",
         [] {
             std::string t;
             for (int i = 0; i < 300; ++i)
                 t += "\xC3\xA9";
             return t;
         }(),
         512},
        {"a four-byte character across the limit", std::string(255, 'a') + "\xF0\x9F\xA7\xA9" + "b", 259},
        {"stray continuation bytes", std::string(300, '\x80'), 300},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        testlog::LogCapture log;
        const std::string kept = limitedName(c.text, "title", "here");
        EXPECT_EQ(kept, c.text.substr(0, c.keptBytes));
        const bool cut = kept.size() != c.text.size();
        EXPECT_EQ(log.lines().size(), cut ? 1u : 0u) << log.dump();
        if (cut) {
            EXPECT_EQ(log.countAny({"title", "here", std::to_string(c.text.size())}), 1u)
                << "the cut names the field, where and the length\n"
                << log.dump();
        }
    }
    ValueMap map{{"name", std::string(5000, 'x')}, {"created_by", std::string(300, 'y')}};
    const LevelParameters puzzle = LevelParametersParser::createFromMap(map);
    EXPECT_EQ(puzzle.name.size(), 256u);
    EXPECT_EQ(puzzle.createdBy.size(), 256u);
    EXPECT_EQ(PuzzlePackParser::createFromMap({{"name", std::string(999, 'p')}}).name.size(), 256u);
}
