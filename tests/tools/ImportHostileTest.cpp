// Tests of the puzzle file readers on damaged, truncated and hostile input: a message, never a crash.
#include "support/LogCapture.h"
#include "tools/import/ImporterJsonReader.h"
#include "tools/import/NonReader.h"
#include "tools/import/OlsakReader.h"
#include "tools/import/PackReader.h"
#include "tools/import/PuzzleFile.h"
#include "tools/import/TaaiReader.h"
#include "tools/import/WebpbnXmlReader.h"

#include <gtest/gtest.h>

#include <cctype>
#include <filesystem>
#include <fstream>
#include <random>

namespace {

using Reader = PuzzleReadResult (*)(const std::string&, const std::string&);

struct Case {
    const char* label;
    Reader read;
    std::string text;
    std::string expected; // part of the message
    int line;             // 0: the message names no line
};

std::string repeated(const std::string& piece, int times) {
    std::string text;
    for (int i = 0; i < times; ++i) {
        text += piece;
    }
    return text;
}

const std::string kXmlHead = "<?xml version=\"1.0\"?>\n<puzzleset>\n<puzzle>\n";
const std::string kXmlTail = "</puzzle>\n</puzzleset>\n";

std::vector<Case> cases() {
    return {
        {"non: negative width", NonReader::read, "width -3\nheight 2\n", "negative count", 1},
        {"non: huge size", NonReader::read, "width 2\nheight 99999999\n", "larger than 1000", 2},
        {"non: rows before height", NonReader::read, "width 2\nrows\n1\n", "rows before height", 2},
        {"non: truncated rows", NonReader::read, "width 2\nheight 3\nrows\n1\n", "ends inside the rows", 3},
        {"non: clue longer than its line", NonReader::read, "width 2\nheight 1\nrows\n3\ncolumns\n1\n1\n", "",
         0},
        {"non: runs that do not fit", NonReader::read, "width 3\nheight 1\nrows\n2,1\ncolumns\n1\n1\n1\n", "",
         0},
        {"non: unknown colour", NonReader::read,
         "width 1\nheight 1\ncolor a #ff0000\nrows\n1z\ncolumns\n1a\n", "unknown colour 'z'", 5},
        {"non: bad colour line", NonReader::read, "color a reddish\nwidth 1\n",
         "expected a character and a colour", 1},
        {"non: short goal", NonReader::read, "width 2\nheight 2\ngoal \"101\"\n",
         "the goal has 3 cells, expected 4", 3},
        {"non: nothing", NonReader::read, "\n\n====\n", "no puzzle in the file", 0},
        {"non: goal against clues", NonReader::read, "width 1\nheight 1\nrows\n1\ncolumns\n1\ngoal 0\n",
         "does not match the clues", 1},
        {"g: no markers", OlsakReader::read, "just text\n", "expected a ':' line", 1},
        {"g: unknown colour name", OlsakReader::read, "#d\n  r:r reddish\n: rows\n1r\n: columns\n1r\n:\n",
         "unknown colour \"reddish\"", 2},
        {"g: unknown colour suffix", OlsakReader::read, ": rows\n1q\n: columns\n1\n:\n", "unknown colour 'q'",
         2},
        {"g: negative count", OlsakReader::read, ": rows\n-1\n: columns\n1\n:\n", "negative count", 2},
        {"g: too many rows", OlsakReader::read, ": rows\n" + repeated("1\n", 1001) + ": columns\n1\n:\n",
         "more than 1000 lines", 1},
        {"g: colour totals differ", OlsakReader::read, ": rows\n1\n: columns\n0\n:\n", "", 0},
        {"g: clue longer than its line", OlsakReader::read, ": rows\n3\n: columns\n1\n1\n:\n", "", 0},
        {"g: triddler", OlsakReader::read, "Bees\n#triddlers\n: A\n1\n: B\n1\n:\n", "not supported: triddler",
         2},
        {"g: triangle cells", OlsakReader::read,
         "#d\n  1:*  black\n  t:/  black/orange\n: rows\n1t\n: columns\n1t\n:\n",
         "not supported: triangle cells", 3},
        {"taai: clues before a number", TaaiReader::read, "1\n1\n$1\n", "expected \"$N\"", 1},
        {"taai: odd clue lines", TaaiReader::read, "$1\n1\n1\n1\n", "even number of clue lines", 1},
        {"taai: colour suffix", TaaiReader::read, "$7\n1\n1x\n", "unknown colour 'x'", 3},
        {"taai: no puzzle", TaaiReader::read, "\n\n", "no puzzle", 0},
        {"taai: text after 25 x 25 clues", TaaiReader::read, "$1\n" + repeated("1\n", 50) + "2\n",
         "more than 50 clue lines", 52},
        {"xml: truncated", WebpbnXmlReader::read, kXmlHead + "<clues type=\"rows\"><line>", "malformed XML",
         4},
        {"xml: wrong root", WebpbnXmlReader::read, "<html/>", "not <puzzleset> or <puzzle>", 1},
        {"xml: triddler", WebpbnXmlReader::read, "<puzzle type=\"triddler\"/>", "not supported: triddler", 1},
        {"xml: unknown colour", WebpbnXmlReader::read,
         kXmlHead +
             "<clues type=\"rows\">\n<line><count color=\"mauve\">1</count></line>\n</clues>\n"
             "<clues type=\"columns\"><line><count>1</count></line></clues>\n" +
             kXmlTail,
         "unknown colour \"mauve\"", 5},
        {"xml: negative count", WebpbnXmlReader::read,
         kXmlHead +
             "<clues type=\"rows\"><line><count>-2</count></line></clues>\n"
             "<clues type=\"columns\"><line><count>1</count></line></clues>\n" +
             kXmlTail,
         "negative count", 4},
        {"xml: only row clues", WebpbnXmlReader::read,
         kXmlHead + "<clues type=\"rows\"><line/></clues>\n" + kXmlTail, "come together", 4},
        {"xml: unknown picture character", WebpbnXmlReader::read,
         kXmlHead +
             "<solution><image>|X?|</image></solution>\n<solution "
             "type=\"goal\"><image>|Xz|</image></solution>\n" +
             kXmlTail,
         "unknown colour character 'z'", 5},
        {"xml: ragged picture", WebpbnXmlReader::read,
         kXmlHead + "<solution><image>|XX|\n|X|</image></solution>\n" + kXmlTail, "rows differ in length", 4},
        {"xml: deep nesting", WebpbnXmlReader::read,
         kXmlHead + repeated("<a>", 200000) + repeated("</a>", 200000) + kXmlTail, "neither clues nor a goal",
         3},
        {"xml: bad colour", WebpbnXmlReader::read,
         kXmlHead + "<color name=\"x\" char=\"x\">12345</color>\n" + kXmlTail, "3 or 6 hexadecimal digits",
         4},
        {"json: truncated", ImporterJsonReader::read, "[\n{\"confirmation\": \"11\",\n", "malformed JSON", 3},
        {"json: not an array", ImporterJsonReader::read, "{\"a\": 1}", "not an array", 1},
        {"json: deep nesting", ImporterJsonReader::read, repeated("[", 300000) + repeated("]", 300000),
         "expected an object", 0},
        {"json: zero width", ImporterJsonReader::read, "[{\"confirmation\": \"11\", \"gridWidth\": \"0\"}]",
         "outside 1 to 1000", 0},
        {"json: negative width", ImporterJsonReader::read, "[{\"confirmation\": \"11\", \"gridWidth\": -2}]",
         "outside 1 to 1000", 0},
        {"json: fractional width", ImporterJsonReader::read,
         "[{\"confirmation\": \"11\", \"gridWidth\": 1.5}]", "neither a number nor a string", 0},
        {"json: huge width", ImporterJsonReader::read, "[{\"confirmation\": \"11\", \"gridWidth\": 1e300}]",
         "outside 1 to 1000", 0},
        {"json: width is text", ImporterJsonReader::read,
         "[{\"confirmation\": \"11\", \"gridWidth\": \"two\"}]", "expected a number", 0},
        {"json: cells do not fill rows", ImporterJsonReader::read,
         "[{\"confirmation\": \"111\", \"gridWidth\": 2}]", "3 cells do not fill rows of 2", 0},
        {"json: not a digit", ImporterJsonReader::read, "[{\"confirmation\": \"1x\", \"gridWidth\": 2}]",
         "holds 'x', not a digit", 0},
        {"json: too many rows", ImporterJsonReader::read,
         "[{\"confirmation\": \"" + repeated("1", 1001) + "\", \"gridWidth\": 1}]",
         "1001 rows, more than 1000", 0},
        {"json: second element broken", ImporterJsonReader::read,
         "[{\"confirmation\": \"1\", \"gridWidth\": 1}, 5]", "element 2", 0},
    };
}

TEST(ImportHostileTest, DamagedFilesGiveOneClearMessage) {
    for (const Case& c : cases()) {
        const PuzzleReadResult result = c.read(c.text, "input.txt");
        if (c.expected.empty()) {
            // Well-formed but unsolvable clues are the solver's business, not the reader's.
            EXPECT_TRUE(result.ok()) << c.label << ": " << result.error;
            continue;
        }
        EXPECT_FALSE(result.ok()) << c.label;
        EXPECT_TRUE(result.puzzles.empty()) << c.label;
        EXPECT_NE(result.error.find(c.expected), std::string::npos) << c.label << ": " << result.error;
        const std::string place = c.line > 0 ? "input.txt:" + std::to_string(c.line) + ": " : "input.txt: ";
        EXPECT_EQ(result.error.rfind(place, 0), 0u) << c.label << ": " << result.error;
    }
}

// Every reader on mutated copies of the good test files: truncations, changed and inserted bytes.
// Each copy either reads into puzzles that pass their own checks or fails with a placed message.
TEST(ImportHostileTest, RandomlyDamagedFilesNeverCrash) {
    struct Sample {
        const char* file;
        Reader read;
    };
    const std::string data = std::string(TAVLIN_TEST_DATA_DIR) + "/tools/";
    std::mt19937 random(1234);
    const std::string alphabet = "0123456789-,|:#\n <>/\"abcrXg.";
    for (const Sample& sample :
         {Sample{"flag.non", NonReader::read}, Sample{"arrow.g", OlsakReader::read},
          Sample{"set.xml", WebpbnXmlReader::read}, Sample{"import.json", ImporterJsonReader::read}}) {
        std::ifstream in(data + sample.file);
        const std::string original((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        ASSERT_FALSE(original.empty()) << sample.file;
        for (int round = 0; round < 400; ++round) {
            std::string text = original;
            const int edits = 1 + static_cast<int>(random() % 4);
            for (int e = 0; e < edits && !text.empty(); ++e) {
                const size_t at = random() % text.size();
                switch (random() % 4) {
                case 0:
                    text.resize(at);
                    break;
                case 1:
                    text[at] = alphabet[random() % alphabet.size()];
                    break;
                case 2:
                    text.insert(at, 1, alphabet[random() % alphabet.size()]);
                    break;
                default:
                    text.insert(at, std::to_string(random() % 100000));
                    break;
                }
            }
            const PuzzleReadResult result = sample.read(text, "input.txt");
            if (result.ok()) {
                for (const ImportedPuzzle& puzzle : result.puzzles) {
                    EXPECT_EQ(puzzle.problem(), "") << sample.file << " round " << round;
                }
            } else {
                EXPECT_EQ(result.error.rfind("input.txt:", 0), 0u) << result.error;
                EXPECT_TRUE(result.puzzles.empty());
            }
        }
    }
}

TEST(ImportHostileTest, DamagedPackFilesAreRefusedWithTheirPlace) {
    const std::filesystem::path folder =
        std::filesystem::temp_directory_path() / "tavlin_import_hostile_test";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    auto write = [&](const std::string& name, const std::string& text) {
        std::ofstream(folder / name) << text;
        return (folder / name).string();
    };
    const std::string head = "<?xml version=\"1.0\"?>\n<plist version=\"1.0\">\n";
    struct PackCase {
        std::string path;
        std::string expected;
    };
    const std::vector<PackCase> packCases = {
        {write("broken.plist", head + "<dict>\n<key>identifier</key>\n<integer>3</integer>\n"),
         "broken.plist:"},
        {write("other.plist", head + "<dict><key>colour</key><string>red</string></dict></plist>"),
         "not a pack file or a pack index"},
        {write("array.plist", head + "<array/></plist>"), "not a dictionary"},
        {write("LevelPacks.plist",
               head + "<dict><key>1</key><string>../../etc/passwd</string></dict></plist>"),
         "outside the folder"},
        {(folder / "missing.plist").string(), "missing.plist"},
    };
    for (const PackCase& c : packCases) {
        std::vector<PuzzlePack> packs;
        std::string error;
        EXPECT_FALSE(PackReader::readPacks(c.path, packs, error)) << c.path;
        EXPECT_NE(error.find(c.expected), std::string::npos) << c.path << ": " << error;
        EXPECT_EQ(error.rfind(c.path, 0), 0u) << error;
    }
    // A file the plist reader cannot parse is placed on a line.
    std::vector<PuzzlePack> packs;
    std::string error;
    EXPECT_FALSE(PackReader::readPacks(packCases[0].path, packs, error));
    ASSERT_GT(error.size(), packCases[0].path.size() + 1);
    EXPECT_TRUE(std::isdigit(static_cast<unsigned char>(error[packCases[0].path.size() + 1]))) << error;
    std::filesystem::remove_all(folder);
}

// Numbers the game would read as something else than what is written are refused by the reader every
// command uses, naming the file, the puzzle, the key and the value.
TEST(ImportHostileTest, OutOfRangeNumbersInPacksAreRefusedWithTheKeyAndValue) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "tavlin_import_ranges_test";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    auto pack = [](const std::string& colours, const std::string& data) {
        return "<?xml version=\"1.0\"?>\n<plist "
               "version=\"1.0\"><dict><key>identifier</key><integer>2</integer>"
               "<key>puzzles</key><array><dict><key>puzzleIdentifier</key><integer>2001</integer>"
               "<key>CollorMap</key><dict>" +
               colours + "</dict><key>data</key>" + data + "</dict></array></dict></plist>";
    };
    auto colour = [](const std::string& key, const std::string& r) {
        return "<key>" + key + "</key><dict><key>r</key><integer>" + r +
               "</integer><key>g</key><integer>0</integer><key>b</key><integer>0</integer></dict>";
    };
    const std::string cells = "<array><array><integer>2</integer></array></array>";
    std::string wide = "<array><array>";
    for (int i = 0; i < 1001; ++i)
        wide += "<integer>2</integer>";
    wide += "</array></array>";
    const struct {
        const char* name;
        std::string text;
        std::string expected;
    } cases[] = {
        {"key.plist", pack(colour("4294967298", "1"), cells), "puzzle 2001: colour key \"4294967298\""},
        {"negative-key.plist", pack(colour("-1", "1"), cells), "colour key \"-1\""},
        {"word-key.plist", pack(colour("2x", "1"), cells), "colour key \"2x\""},
        {"red.plist", pack(colour("2", "99999"), cells), "colour 2 channel \"r\" is 99999, outside 0 to 255"},
        {"negative-red.plist", pack(colour("2", "-1"), cells), "channel \"r\" is -1"},
        {"cell.plist", pack(colour("2", "1"), "<array><array><integer>-5</integer></array></array>"),
         "\"data\" row 0 column 0 is -5"},
        {"wide.plist", pack(colour("2", "1"), wide), "\"data\" row 0 has 1001 cells, more than 1000"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = (folder / c.name).string();
        std::ofstream(path) << c.text;
        const PuzzleReadResult result = PuzzleFile::read(path, PuzzleFormat::Pack);
        EXPECT_FALSE(result.ok());
        EXPECT_EQ(result.error.rfind(path + ": ", 0), 0u) << result.error;
        EXPECT_NE(result.error.find(c.expected), std::string::npos) << result.error;
    }
    std::filesystem::remove_all(folder);
}

// Titles and authors are cut to 256 characters at a character boundary by every reader.
TEST(ImportHostileTest, LongTitlesAndAuthorsAreCutAtACharacter) {
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "tavlin_import_titles_test";
    std::filesystem::remove_all(folder);
    std::filesystem::create_directories(folder);
    const std::string title = "a" + repeated("\xC3\xA9", 400); // 401 characters, 801 bytes
    const std::string cut = "a" + repeated("\xC3\xA9", 255);
    const struct {
        const char* name;
        PuzzleFormat format;
        std::string text;
    } cases[] = {
        {"long.non", PuzzleFormat::Non,
         "width 1\nheight 1\ntitle \"" + title + "\"\nby \"" + title + "\"\nrows\n1\ncolumns\n1\n"},
        {"long.xml", PuzzleFormat::WebpbnXml,
         kXmlHead + "<title>" + title + "</title><author>" + title +
             "</author><clues type=\"rows\"><line><count>1</count></line></clues>"
             "<clues type=\"columns\"><line><count>1</count></line></clues>" +
             kXmlTail},
        {"long.plist", PuzzleFormat::Pack,
         "<?xml version=\"1.0\"?>\n<plist version=\"1.0\"><dict><key>identifier</key><integer>2</integer>"
         "<key>puzzles</key><array><dict><key>name</key><string>" +
             title + "</string><key>created_by</key><string>" + title +
             "</string><key>CollorMap</key><dict><key>2</key><dict><key>r</key><integer>0</integer></dict></"
             "dict>"
             "<key>data</key><array><array><integer>2</integer></array></array></dict></array></dict></"
             "plist>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::string path = (folder / c.name).string();
        std::ofstream(path) << c.text;
        testlog::LogCapture log;
        const PuzzleReadResult result = PuzzleFile::read(path, c.format);
        ASSERT_TRUE(result.ok()) << result.error;
        ASSERT_EQ(result.puzzles.size(), 1u);
        EXPECT_EQ(result.puzzles[0].name, cut);
        EXPECT_EQ(result.puzzles[0].author, cut);
        EXPECT_EQ(log.countAny({"256", std::to_string(title.size())}), 2u)
            << "the name and the author are each told cut"
            << "\n"
            << log.dump();
    }
    std::filesystem::remove_all(folder);
}

} // namespace
