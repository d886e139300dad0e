// The shared option parser: both spellings of a value, operands, the errors and the help lines.
#include "engine/base/ArgumentParser.h"

#include <gtest/gtest.h>

using engine::ArgumentParser;
using engine::OptionSpec;

namespace {

const std::vector<OptionSpec> kSpecs = {
    {"--json", false, "", "", "machine-readable output"},
    {"--timeout", true, "-t", "SECONDS", "give up after this long"},
    {"--out", true, "-o", "FILE", ""},
};

TEST(ArgumentParserTest, ReadsValuesInBothSpellingsAndKeepsOperandsInOrder) {
    struct Case {
        std::vector<std::string> args;
        std::string timeout;
        std::vector<std::string> operands;
    };
    const Case cases[] = {
        {{"--timeout", "5", "a.non"}, "5", {"a.non"}},
        {{"--timeout=5", "a.non"}, "5", {"a.non"}},
        {{"-t", "5", "a.non"}, "5", {"a.non"}},
        {{"a.non", "--timeout=", "b.non"}, "", {"a.non", "b.non"}},
        {{"--timeout", "1", "--timeout", "2"}, "2", {}},
        {{"-", "--timeout", "3"}, "3", {"-"}},
        {{"--timeout", "4", "--", "--json", "-t"}, "4", {"--json", "-t"}},
        {{"--timeout", "--json"}, "--json", {}},
    };
    for (const Case& c : cases) {
        ArgumentParser arguments;
        std::string error;
        ASSERT_TRUE(arguments.parse(c.args, kSpecs, error)) << error;
        EXPECT_TRUE(arguments.has("--timeout"));
        EXPECT_EQ(arguments.value("--timeout"), c.timeout);
        EXPECT_EQ(arguments.operands(), c.operands);
    }
}

TEST(ArgumentParserTest, RefusesWhatItCannotRead) {
    struct Case {
        std::vector<std::string> args;
        std::string error;
    };
    const Case cases[] = {
        {{"--colour"}, "unknown option \"--colour\""},
        {{"--colour=red"}, "unknown option \"--colour\""},
        {{"--json=yes"}, "--json takes no value"},
        {{"a.non", "--timeout"}, "--timeout needs a value"},
        {{"-o"}, "--out needs a value"},
    };
    for (const Case& c : cases) {
        ArgumentParser arguments;
        std::string error;
        EXPECT_FALSE(arguments.parse(c.args, kSpecs, error));
        EXPECT_EQ(error, c.error);
    }
}

TEST(ArgumentParserTest, ParsingAgainForgetsTheFormerCommandLine) {
    ArgumentParser arguments;
    std::string error;
    ASSERT_TRUE(arguments.parse({"--json", "a.non"}, kSpecs, error));
    ASSERT_TRUE(arguments.parse({"b.non"}, kSpecs, error));
    EXPECT_FALSE(arguments.has("--json"));
    EXPECT_EQ(arguments.operands(), std::vector<std::string>{"b.non"});
}

TEST(ArgumentParserTest, NumbersAreCheckedAgainstTheirKindAndRange) {
    struct Case {
        std::string text;
        bool intOk;
        bool numberOk;
        bool secondsOk;
    };
    const Case cases[] = {
        {"3", true, true, true},     {"-2", false, false, false},  {"0", true, true, false},
        {"2.5", false, true, true},  {"11", false, false, true},   {"", false, false, false},
        {"7x", false, false, false}, {"inf", false, false, false}, {"99999999999", false, false, true},
    };
    for (const Case& c : cases) {
        ArgumentParser arguments;
        std::string error;
        ASSERT_TRUE(arguments.parse({"--timeout", c.text}, kSpecs, error));
        int whole = -1;
        double number = -1;
        double seconds = -1;
        EXPECT_EQ(arguments.intValue("--timeout", whole, error, 0, 10), c.intOk) << c.text;
        EXPECT_EQ(arguments.numberValue("--timeout", number, error, 0, 10), c.numberOk) << c.text;
        EXPECT_EQ(arguments.secondsValue("--timeout", seconds, error), c.secondsOk) << c.text;
    }
    ArgumentParser arguments;
    std::string error;
    ASSERT_TRUE(arguments.parse({"--timeout", "12"}, kSpecs, error));
    int whole = 0;
    EXPECT_FALSE(arguments.intValue("--timeout", whole, error, 1, 10));
    EXPECT_EQ(error, "--timeout needs a whole number from 1 to 10, not \"12\"");
    double number = 0;
    EXPECT_FALSE(arguments.numberValue("--timeout", number, error, 0.25, 4));
    EXPECT_EQ(error, "--timeout needs a number from 0.25 to 4, not \"12\"");
    std::uint64_t big = 0;
    ASSERT_TRUE(arguments.parse({"--timeout", "18446744073709551615"}, kSpecs, error));
    EXPECT_TRUE(arguments.unsignedValue("--timeout", big, error));
    EXPECT_EQ(big, 18446744073709551615ull);
}

// A renamed option still takes its former spelling, stored under its new name, and the help shows only
// the new one.
TEST(ArgumentParserTest, AFormerNameIsTakenUnderTheNewOne) {
    const std::vector<OptionSpec> specs = {{"--output", true, "-o", "FILE", "where to write", "--out"}};
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--out", "a.png"}, {"--out=a.png"}, {"--output", "a.png"}, {"-o", "a.png"}}) {
        ArgumentParser arguments;
        std::string error;
        ASSERT_TRUE(arguments.parse(args, specs, error)) << error;
        EXPECT_EQ(arguments.value("--output"), "a.png") << args.front();
        EXPECT_FALSE(arguments.has("--out")) << args.front();
    }
    EXPECT_EQ(ArgumentParser::describe(specs), "  -o, --output FILE  where to write\n");
}

TEST(ArgumentParserTest, HelpLinesAreAlignedAndNameTheirValues) {
    EXPECT_EQ(ArgumentParser::describe(kSpecs), "  --json                 machine-readable output\n"
                                                "  -t, --timeout SECONDS  give up after this long\n"
                                                "  -o, --out FILE\n");
}

} // namespace
