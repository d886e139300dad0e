// Property list round trips, tolerated forms, every kind of broken file, and interplay with plistutil.
#include "engine/io/Plist.h"
#include "engine/io/FileIO.h"

#include "engine/io/TempFolder.h"
#include "support/LogCapture.h"
#include "support/SkipOutsideCi.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <gtest/gtest.h>
#include <limits>

using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
namespace plist = engine::plist;
using enginetest::TempFolder;

namespace {

// A document with every kind the format carries and the awkward texts.
ValueMap sampleDocument() {
    return ValueMap{
        {"ascii", "plain text"},
        {"markup", "a < b && c > d; <key>not a key</key> ]]> &amp;"},
        {"quotes", "\"double\" and 'single'"},
        {"unicode", "Ünïcødé — 日本語 — 🧩"},
        {"spaces", "   "},
        {"edges", "  leading and trailing\t"},
        {"lines", "one\ntwo\r\nthree\rfour"},
        {"empty", ""},
        {"", "empty key"},
        {"int-min", std::numeric_limits<std::int64_t>::min()},
        {"int-max", std::numeric_limits<std::int64_t>::max()},
        {"zero", 0},
        {"negative", -42},
        {"reals", ValueVector{0.1, 1.0 / 3.0, -0.0, 1e-300, 4.9406564584124654e-324, 1.7976931348623157e308,
                              123456789.123456789, -2.5, 100.0}},
        {"true", true},
        {"false", false},
        {"empty-dict", ValueMap{}},
        {"empty-array", ValueVector{}},
        {"nested",
         ValueMap{{"packs",
                   ValueVector{ValueMap{{"id", 1}, {"cells", ValueVector{ValueVector{1, 2}, ValueVector{}}}},
                               ValueMap{{"id", 2}, {"name", "second"}}}}}},
    };
}

// Runs a shell command, true when it exits with 0.
bool run(const std::string& command) {
    return std::system(command.c_str()) == 0;
}

bool havePlistutil() {
    return run("command -v plistutil >/dev/null 2>&1");
}

std::string shellQuoted(const std::string& path) {
    return "'" + path + "'";
}

} // namespace

TEST(Plist, EveryKindRoundTripsExactly) {
    ValueMap original = sampleDocument();
    std::string text = plist::serialize(Value(original));
    Value back;
    std::string reason;
    ASSERT_TRUE(plist::parse(text, back, reason)) << reason;
    EXPECT_EQ(back, Value(original));
    const ValueVector& reals = back.asValueMap().at("reals").asValueVector();
    const ValueVector& wanted = original.at("reals").asValueVector();
    ASSERT_EQ(reals.size(), wanted.size());
    for (std::size_t i = 0; i < reals.size(); ++i) {
        double got = reals[i].asDouble();
        double want = wanted[i].asDouble();
        EXPECT_EQ(std::memcmp(&got, &want, sizeof got), 0) << "real #" << i << " " << want;
    }
}

TEST(Plist, ArrayRootAndSpecialRealsRoundTrip) {
    ValueVector original{std::numeric_limits<double>::infinity(), -std::numeric_limits<double>::infinity(),
                         std::nan(""), "x"};
    ValueVector back = plist::parseArray(plist::serialize(Value(original)), "reals");
    ASSERT_EQ(back.size(), 4u);
    EXPECT_EQ(back[0].asDouble(), std::numeric_limits<double>::infinity());
    EXPECT_EQ(back[1].asDouble(), -std::numeric_limits<double>::infinity());
    EXPECT_TRUE(std::isnan(back[2].asDouble()));
    EXPECT_EQ(back[3].asString(), "x");
}

TEST(Plist, WritesTheUsualLayout) {
    ValueMap map{{"b", ValueVector{1, true}}, {"a", "x&y"}, {"gone", Value()}, {"e", ValueMap{}}};
    EXPECT_EQ(plist::serialize(Value(map)), "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                            "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" "
                                            "\"http://www.apple.com/DTDs/PropertyList-1.0.dtd\">\n"
                                            "<plist version=\"1.0\">\n"
                                            "<dict>\n"
                                            "\t<key>a</key>\n"
                                            "\t<string>x&amp;y</string>\n"
                                            "\t<key>b</key>\n"
                                            "\t<array>\n"
                                            "\t\t<integer>1</integer>\n"
                                            "\t\t<true/>\n"
                                            "\t</array>\n"
                                            "\t<key>e</key>\n"
                                            "\t<dict/>\n"
                                            "</dict>\n"
                                            "</plist>\n");
}

TEST(Plist, ReadsTheFormsOtherWritersUse) {
    const char* xml = "\xEF\xBB\xBF<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"
                      "<!DOCTYPE plist PUBLIC \"-//Apple//DTD PLIST 1.0//EN\" \"x.dtd\">\r\n"
                      "<!-- a comment -->\r\n"
                      "<plist version=\"1.0\"><dict>\r\n"
                      "  <key>data</key><data>\r\n\taGVs\r\n\tbG8=\r\n</data>\r\n"
                      "  <key>date</key><date>2024-01-02T03:04:05Z</date>\r\n"
                      "  <key>cdata</key><string>a<![CDATA[<b>&]]>c</string>\r\n"
                      "  <key>refs</key><string>&#x41;&#66;&quot;&apos;</string>\r\n"
                      "  <key>int</key><integer> +17 </integer>\r\n"
                      "  <key>real-int</key><real>3</real>\r\n"
                      "  <key>real-exp</key><real>-1.5E+3</real>\r\n"
                      "  <key>inf</key><real>+infinity</real>\r\n"
                      "  <key>dup</key><integer>1</integer>\r\n"
                      "  <key>dup</key><integer>2</integer>\r\n"
                      "  <key>crlf</key><string>a\r\nb</string>\r\n"
                      "  <key>empty</key><string/>\r\n"
                      "</dict></plist>\r\n";
    ValueMap map = plist::parseDictionary(xml, "others");
    EXPECT_EQ(map["data"].asString(), "aGVsbG8=");
    EXPECT_EQ(map["date"].asString(), "2024-01-02T03:04:05Z");
    EXPECT_EQ(map["cdata"].asString(), "a<b>&c");
    EXPECT_EQ(map["refs"].asString(), "AB\"'");
    EXPECT_EQ(map["int"], Value(17));
    EXPECT_EQ(map["real-int"], Value(3.0));
    EXPECT_EQ(map["real-exp"], Value(-1500.0));
    EXPECT_EQ(map["inf"].asDouble(), std::numeric_limits<double>::infinity());
    EXPECT_EQ(map["dup"], Value(2));
    EXPECT_EQ(map["crlf"].asString(), "a\nb");
    EXPECT_EQ(map["empty"], Value(""));
    EXPECT_EQ(plist::parseDictionary("<dict><key>bare</key><true/></dict>", "bare")["bare"], Value(true));
}

struct BrokenCase {
    const char* label;
    std::string contents;
    const char* reason; // a piece of the logged reason
};

class BrokenPlist : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenPlist, ReadsAsEmptyWithOneLogLineNamingTheFile) {
    const BrokenCase& c = GetParam();
    TempFolder folder;
    std::string path = folder.put(std::string(c.label) + ".plist", c.contents);
    ValueMap loaded;
    std::string reason;
    EXPECT_FALSE(plist::loadDictionary(path, loaded, reason));
    EXPECT_NE(reason.find(c.reason), std::string::npos) << reason;
    testlog::LogCapture log;
    ValueMap map = plist::readDictionary(path);
    EXPECT_TRUE(map.empty());
    EXPECT_EQ(log.lines().size(), 1u) << log.dump();
    EXPECT_EQ(log.count(engine::LogLevel::Warning, {path, reason}), 1u) << log.dump();
}

std::string deeplyNested(int depth) {
    std::string text = "<plist>";
    for (int i = 0; i < depth; ++i)
        text += "<array>";
    for (int i = 0; i < depth; ++i)
        text += "</array>";
    return text + "</plist>";
}

std::string truncatedDocument() {
    std::string whole = plist::serialize(Value(sampleDocument()));
    return whole.substr(0, whole.size() / 2);
}

INSTANTIATE_TEST_SUITE_P(
    EveryKind, BrokenPlist,
    ::testing::Values(
        BrokenCase{"empty", "", "empty"}, BrokenCase{"blank", " \n\t\n", "white space"},
        BrokenCase{"truncated", truncatedDocument(), "malformed XML"},
        BrokenCase{"garbage", "this is not xml at all <<<", "malformed XML"},
        BrokenCase{"mismatched", "<plist><dict><key>a</key><string>x</dict></plist>", "malformed XML"},
        BrokenCase{"binary", std::string("bplist00\xd1\x01\x02\x00\x00", 13), "binary property list"},
        BrokenCase{"nul-inside", std::string("<plist><dict>\0</dict></plist>", 29), "malformed XML"},
        BrokenCase{"no-value", "<plist version=\"1.0\"></plist>", "holds no value"},
        BrokenCase{"array-root", "<plist><array/></plist>", "the root is an array"},
        BrokenCase{"string-root", "<plist><string>x</string></plist>", "the root is a string"},
        BrokenCase{"html", "<html><body>404</body></html>", "unknown element <html>"},
        BrokenCase{"unknown-element", "<plist><dict><key>a</key><float>1</float></dict></plist>", "<float>"},
        BrokenCase{"key-without-value", "<plist><dict><key>a</key></dict></plist>", "has no value"},
        BrokenCase{"value-without-key", "<plist><dict><string>x</string></dict></plist>",
                   "<key> was expected"},
        BrokenCase{"stray-text", "<plist><dict>words<key>a</key><true/></dict></plist>", "text outside"},
        BrokenCase{"bad-integer", "<plist><dict><key>a</key><integer>12ab</integer></dict></plist>",
                   "bad <integer>"},
        BrokenCase{"sign-twice", "<plist><dict><key>a</key><integer>+-5</integer></dict></plist>",
                   "bad <integer>"},
        BrokenCase{"empty-integer", "<plist><dict><key>a</key><integer/></dict></plist>", "bad <integer>"},
        BrokenCase{"huge-integer",
                   "<plist><dict><key>a</key><integer>99999999999999999999</integer></dict></plist>",
                   "bad <integer>"},
        BrokenCase{"bad-real", "<plist><dict><key>a</key><real>1,5</real></dict></plist>", "bad <real>"},
        BrokenCase{"too-deep", deeplyNested(5000), "nested deeper"}),
    [](const ::testing::TestParamInfo<BrokenCase>& testInfo) {
        std::string name = testInfo.param.label;
        std::replace(name.begin(), name.end(), '-', '_');
        return name;
    });

TEST(Plist, UnreadableFilesReadAsEmptyWithOneLogLine) {
    TempFolder folder;
    const std::string cases[] = {folder.file("missing.plist"), folder.path()};
    for (const std::string& path : cases) {
        testlog::LogCapture log;
        EXPECT_TRUE(plist::readDictionary(path).empty());
        EXPECT_TRUE(plist::readArray(path).empty());
        EXPECT_EQ(log.lines().size(), 2u) << log.dump();
        EXPECT_EQ(log.count(engine::LogLevel::Warning, {"\"" + path + "\""}), 2u) << log.dump();
    }
}

TEST(Plist, WriteFileReplacesTheOldFileAndLeavesNoTemporaryFile) {
    TempFolder folder;
    std::string path = folder.file("out.plist");
    ASSERT_TRUE(plist::writeFile(Value(ValueMap{{"v", 1}}), path));
    ASSERT_TRUE(plist::writeFile(Value(ValueMap{{"v", 2}}), path));
    EXPECT_EQ(plist::readDictionary(path), (ValueMap{{"v", 2}}));
    std::size_t entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        (void)entry;
        ++entries;
    }
    EXPECT_EQ(entries, 1u);
}

TEST(Plist, FailedWriteLogsAndKeepsTheOldFile) {
    TempFolder folder;
    std::string path = folder.file("kept.plist");
    ASSERT_TRUE(plist::writeFile(Value(ValueMap{{"v", 1}}), path));
    testlog::LogCapture log;
    EXPECT_FALSE(plist::writeFile(Value(ValueMap{{"v", 2}}), folder.file("no-such-folder/x.plist")));
    EXPECT_EQ(engine::lastWriteFailure(), std::strerror(ENOENT));
    // A folder of the same name cannot be replaced by a file.
    std::filesystem::create_directory(folder.file("a-folder"));
    EXPECT_FALSE(plist::writeFile(Value(ValueMap{{"v", 2}}), folder.file("a-folder")));
    EXPECT_FALSE(engine::lastWriteFailure().empty());
    EXPECT_EQ(log.countAny({"no-such-folder/x.plist", std::strerror(ENOENT)}), 1u) << log.dump();
    EXPECT_EQ(log.countAny({"a-folder"}), 1u) << log.dump();
    EXPECT_TRUE(std::filesystem::is_directory(folder.file("a-folder")));
    EXPECT_EQ(plist::readDictionary(path), (ValueMap{{"v", 1}}));
    std::size_t entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        (void)entry;
        ++entries;
    }
    EXPECT_EQ(entries, 2u); // kept.plist and a-folder: no temporary file is left behind
}

// What we write, plistutil parses: it turns our file into a binary plist and back into XML of its own
// writing, which we read again and compare with what we started from.
TEST(PlistInterop, PlistutilReadsOursAndWeReadPlistutils) {
    if (!havePlistutil())
        TAVLIN_SKIP_OUTSIDE_CI("plistutil (Debian package libplist-utils) is not installed");
    TempFolder folder;
    ValueMap original = sampleDocument();
    // plistutil writes a carriage return as a literal character, which XML readers fold into a line
    // feed, and writes -0.0 as 0.0, so the interchange sample keeps to line feeds and positive zero.
    original["lines"] = "one\ntwo\nthree";
    ValueVector& reals = original["reals"].asValueVector();
    reals.erase(
        std::remove_if(reals.begin(), reals.end(),
                       [](const Value& v) { return v.asDouble() == 0.0 && std::signbit(v.asDouble()); }),
        reals.end());
    std::string ours = folder.file("ours.plist");
    std::string binary = folder.file("ours.bplist");
    std::string theirs = folder.file("theirs.plist");
    ASSERT_TRUE(plist::writeFile(Value(original), ours));
    ASSERT_TRUE(run("plistutil -i " + shellQuoted(ours) + " -o " + shellQuoted(binary) + " -f bin"));
    ASSERT_TRUE(run("plistutil -i " + shellQuoted(binary) + " -o " + shellQuoted(theirs) + " -f xml"));
    std::string reason;
    ValueMap back;
    ASSERT_TRUE(plist::loadDictionary(theirs, back, reason)) << reason;
    EXPECT_EQ(back, original);

    // And their XML, converted to binary again, is the same binary plist as ours.
    std::string binaryAgain = folder.file("theirs.bplist");
    ASSERT_TRUE(run("plistutil -i " + shellQuoted(theirs) + " -o " + shellQuoted(binaryAgain) + " -f bin"));
    EXPECT_EQ(TempFolder::slurp(binary), TempFolder::slurp(binaryAgain));
}

namespace {

// What tests/data/io/plistutil-output.plist holds: plistutil's own writing, with wrapped <data>.
void expectPlistutilSample(const std::string& path) {
    ValueMap map = plist::readDictionary(path);
    EXPECT_EQ(map["blob"].asString(), "VGF2bGluIG5vbm9ncmFtIHBhY2sgZGF0YSwgbG9uZyBlbm91Z2ggdG8gd3JhcC4gVGF2"
                                      "bGluIG5vbm9ncmFtIHBhY2sgZGF0YSwgbG9uZyBlbm91Z2ggdG8gd3JhcC4=");
    EXPECT_EQ(map["when"].asString(), "2024-05-06T07:08:09Z");
    EXPECT_EQ(map["text"].asString(), "<tag> & \"quoted\" — ünï");
    EXPECT_EQ(map["list"], Value(ValueVector{-7, 0.1, true, false, ValueMap{}, ValueVector{}, ""}));
}

const std::string plistutilSample = std::string(TAVLIN_TEST_DATA_DIR) + "/io/plistutil-output.plist";

} // namespace

TEST(PlistInterop, ReadsAFileWrittenByPlistutil) {
    expectPlistutilSample(plistutilSample);
}

TEST(PlistInterop, ReadsWhatThisPlistutilWritesNow) {
    if (!havePlistutil())
        TAVLIN_SKIP_OUTSIDE_CI("plistutil (Debian package libplist-utils) is not installed");
    TempFolder folder;
    std::string theirs = folder.file("theirs.plist");
    ASSERT_TRUE(run("plistutil -i " + shellQuoted(plistutilSample) + " -o " + shellQuoted(folder.file("b")) +
                    " -f bin"));
    ASSERT_TRUE(
        run("plistutil -i " + shellQuoted(folder.file("b")) + " -o " + shellQuoted(theirs) + " -f xml"));
    expectPlistutilSample(theirs);
}

// Every writer of property lists goes through serialize: text that XML 1.0 does not allow never reaches
// a file, so that any XML reader takes what is written, and what is read back is the repaired text.
TEST(Plist, WritesOnlyTextXmlAllows) {
    const struct {
        const char* what;
        std::string text;
        std::string written;
    } cases[] = {
        {"controls",
         std::string("a\0b\x01"
                     "c\x07"
                     "d\x1f",
                     8),
         "abcd"},
        {"tab, line feed and carriage return", "a\tb\nc\rd", "a\tb\nc\rd"},
        {"Latin-1 bytes",
         "caf\xE9 cr\xE8"
         "me",
         "caf\xEF\xBF\xBD cr\xEF\xBF\xBD"
         "me"},
        {"a cut sequence", "end\xE6\x97", "end\xEF\xBF\xBD\xEF\xBF\xBD"},
        {"a surrogate",
         "\xED\xB0\x80"
         "x",
         "\xEF\xBF\xBD\xEF\xBF\xBD\xEF\xBF\xBD"
         "x"},
        {"non-characters",
         "a\xEF\xBF\xBE\xEF\xBF\xBF"
         "b",
         "ab"},
        {"valid text", "日本語 🧩", "日本語 🧩"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string text = plist::serialize(Value(ValueMap{{c.text, c.text}}));
        EXPECT_EQ(text.find("&#0;"), std::string::npos);
        EXPECT_EQ(text.find("&#1;"), std::string::npos);
        Value back;
        std::string reason;
        ASSERT_TRUE(plist::parse(text, back, reason)) << reason;
        EXPECT_EQ(back, Value(ValueMap{{c.written, c.written}}));
    }
}
