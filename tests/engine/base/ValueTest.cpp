// Kinds, conversions, copies and moves of Value.
#include "engine/base/Value.h"

#include <gtest/gtest.h>

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;

TEST(Value, KindsAreReportedForEveryConstructor) {
    struct Case {
        Value value;
        Value::Type type;
    };
    const Case cases[] = {
        {Value(), Value::Type::NONE},
        {Value(true), Value::Type::BOOLEAN},
        {Value(7), Value::Type::INTEGER},
        {Value(std::int64_t{1} << 40), Value::Type::INTEGER},
        {Value(2.5), Value::Type::REAL},
        {Value(2.5f), Value::Type::REAL},
        {Value("x"), Value::Type::STRING},
        {Value(std::string("y")), Value::Type::STRING},
        {Value(ValueVector{1, 2}), Value::Type::VECTOR},
        {Value(ValueMap{{"a", 1}}), Value::Type::MAP},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.value.getType(), c.type);
}

TEST(Value, ConversionsBetweenKinds) {
    EXPECT_EQ(Value(3.9).asInt(), 3);
    EXPECT_EQ(Value("42").asInt(), 42);
    EXPECT_EQ(Value("4.5").asInt(), 4);
    EXPECT_EQ(Value("nope").asInt(), 0);
    EXPECT_EQ(Value(true).asInt(), 1);
    EXPECT_DOUBLE_EQ(Value(5).asDouble(), 5.0);
    EXPECT_TRUE(Value("true").asBool());
    EXPECT_FALSE(Value("0").asBool());
    EXPECT_EQ(Value(12).asString(), "12");
    EXPECT_EQ(Value(0.1).asString(), "0.10000000000000001");
    EXPECT_EQ(Value(1e300).asInt(), std::numeric_limits<int>::max());
    EXPECT_EQ(Value(ValueVector{}).asInt(), 0);
    EXPECT_TRUE(Value(7).asValueMap().empty());
}

TEST(Value, CopiesAreDeepAndMovesLeaveNull) {
    Value original(ValueMap{{"list", ValueVector{1, "two", ValueMap{{"x", 3.0}}}}});
    Value copy = original;
    copy.asValueMap()["list"].asValueVector().push_back(4);
    EXPECT_EQ(original.asValueMap().at("list").asValueVector().size(), 3u);
    EXPECT_EQ(copy.asValueMap().at("list").asValueVector().size(), 4u);
    EXPECT_NE(original, copy);

    Value moved = std::move(copy);
    EXPECT_TRUE(copy.isNull()); // NOLINT(bugprone-use-after-move): a moved-from value is null
    EXPECT_EQ(moved.asValueMap().at("list").asValueVector()[1].asString(), "two");
}

TEST(Value, NonConstContainerAccessTurnsOtherKindsIntoEmptyContainers) {
    Value v(5);
    v.asValueVector().push_back(Value("a"));
    EXPECT_TRUE(v.isVector());
    EXPECT_EQ(v.asValueVector().size(), 1u);
    v.asValueMap()["k"] = 1;
    EXPECT_TRUE(v.isMap());
}

TEST(Value, MovingAnElementOverItsOwnContainerKeepsTheElement) {
    Value v(ValueVector{Value(ValueMap{{"name", Value("kept")}}), Value(2)});
    v = std::move(v.asValueVector()[0]);
    ASSERT_TRUE(v.isMap());
    EXPECT_EQ(v.asValueMap().at("name").asString(), "kept");

    Value m(ValueMap{{"inner", Value(ValueVector{Value(7)})}});
    m = std::move(m.asValueMap()["inner"]);
    ASSERT_TRUE(m.isVector());
    EXPECT_EQ(m.asValueVector().at(0).asInt(), 7);
}
