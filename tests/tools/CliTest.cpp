// Tests of the tavlin-tools program as a user runs it: exit codes, messages, text and JSON output.
#include <gtest/gtest.h>

#include <rapidjson/document.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <random>
#include <sstream>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "support/SkipOutsideCi.h"
#include "tools/PuzzleClues.h"

namespace {

namespace fs = std::filesystem;

const std::string kBinary = std::string(TAVLIN_BINARY_DIR) + "/tavlin-tools";
const std::string kData = std::string(TAVLIN_TEST_DATA_DIR) + "/tools/";

struct RunResult {
    int code = -1;
    std::string out;
    std::string err;
};

std::string quoted(const std::string& text) {
    std::string result = "'";
    for (char c : text) {
        result += c == '\'' ? std::string("'\\''") : std::string(1, c);
    }
    return result + "'";
}

std::string slurp(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class CliTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!fs::exists(kBinary)) {
            TAVLIN_SKIP_OUTSIDE_CI(kBinary << " is not built");
        }
        _folder = fs::temp_directory_path() / ("tavlin_cli_test_" + std::to_string(::getpid()));
        fs::remove_all(_folder);
        fs::create_directories(_folder);
    }
    void TearDown() override { fs::remove_all(_folder); }

    // Runs `program` (the tools unless another is named) with `args`.
    RunResult run(const std::vector<std::string>& args, const std::string& program = kBinary) {
        return runReading(args, "/dev/null", program);
    }

    // The same with the standard input read from the file `input`.
    RunResult runReading(const std::vector<std::string>& args, const std::string& input,
                         const std::string& program = kBinary) {
        std::string command = quoted(program);
        for (const std::string& arg : args) {
            command += " " + quoted(arg);
        }
        const fs::path out = _folder / "stdout.txt";
        const fs::path err = _folder / "stderr.txt";
        command += " <" + quoted(input) + " >" + quoted(out.string()) + " 2>" + quoted(err.string());
        RunResult result;
        const int status = std::system(command.c_str());
        result.code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        result.out = slurp(out);
        result.err = slurp(err);
        return result;
    }

    std::string file(const std::string& name, const std::string& text) {
        const fs::path path = _folder / name;
        std::ofstream(path) << text;
        return path.string();
    }

    static rapidjson::Document json(const RunResult& result) {
        rapidjson::Document document;
        document.Parse(result.out.c_str());
        EXPECT_FALSE(document.HasParseError()) << result.out;
        return document;
    }

    fs::path _folder;
};

TEST_F(CliTest, EveryCommandExplainsItself) {
    for (const std::string command :
         {"show", "solve", "measure", "validate", "import", "from-image", "render"}) {
        const RunResult help = run({command, "--help"});
        EXPECT_EQ(help.code, 0) << command;
        EXPECT_EQ(help.out.rfind("Usage: tavlin-tools " + command, 0), 0u) << help.out;
        EXPECT_NE(help.out.find("Exit codes"), std::string::npos) << command;
    }
    const RunResult overview = run({"--help"});
    EXPECT_EQ(overview.code, 0);
    EXPECT_NE(overview.out.find("validate"), std::string::npos);
}

TEST_F(CliTest, BadUsageExitsWithTwoAndSaysWhy) {
    struct Case {
        std::vector<std::string> args;
        std::string message;
    };
    const std::vector<Case> cases = {
        {{}, "Usage"},
        {{"frobnicate"}, "unknown command \"frobnicate\""},
        {{"solve"}, "expected at least one FILE"},
        {{"solve", "--colour", kData + "flag.non"}, "unknown option \"--colour\""},
        {{"solve", "--timeout", "soon", kData + "flag.non"}, "--timeout needs a positive number of seconds"},
        {{"solve", "--timeout"}, "--timeout needs a value"},
        {{"solve", "--format", "png", kData + "flag.non"}, "unknown format \"png\""},
        {{"solve", kData + "notes.txt"}, "cannot tell the format"},
        {{"show"}, "expected exactly one FILE"},
        {{"import", kData + "flag.non", "-o", "x.plist"}, "--pack ID and -o FILE are required"},
        {{"import", kData + "flag.non", "--pack", "nine", "-o", "x.plist"}, "--pack needs a whole number"},
        {{"validate", "a", "b"}, "expected exactly one PATH"},
    };
    for (const Case& c : cases) {
        const RunResult result = run(c.args);
        EXPECT_EQ(result.code, 2) << c.message;
        EXPECT_NE(result.err.find(c.message), std::string::npos) << result.err;
        EXPECT_TRUE(result.out.empty()) << result.out;
    }
}

TEST_F(CliTest, UnreadableInputNamesTheFileAndLine) {
    const std::string broken = file("broken.non", "width 2\nheight 2\nrows\n1\n1\ncolumns\n1\n-1\n");
    const RunResult solve = run({"solve", broken});
    EXPECT_EQ(solve.code, 2);
    EXPECT_NE(solve.err.find(broken + ":8: negative count"), std::string::npos) << solve.err;

    const std::string notPack = file("colours.plist", "<?xml version=\"1.0\"?>\n<plist version=\"1.0\"><dict>"
                                                      "<key>red</key><integer>3</integer></dict></plist>\n");
    const RunResult show = run({"show", notPack});
    EXPECT_EQ(show.code, 2);
    EXPECT_NE(show.err.find("not a pack file or a pack index"), std::string::npos) << show.err;

    const RunResult missing = run({"show", (_folder / "nothing.plist").string()});
    EXPECT_EQ(missing.code, 2);
    EXPECT_NE(missing.err.find("nothing.plist"), std::string::npos) << missing.err;
}

// A device never ends and a FIFO without a writer never opens: both are refused at once, by every
// reader. The run is bounded so that a regression fails instead of hanging the suite.
TEST_F(CliTest, InputThatIsNotARegularFileIsRefused) {
    const std::string fifo = (_folder / "puzzles.non").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const std::vector<std::vector<std::string>> commands = {
        {"show", "/dev/zero"},
        {"show", fifo},
        {"solve", fifo},
        {"solve", "/dev/zero", "--format", "non"},
        {"measure", fifo},
        {"validate", fifo},
        {"import", fifo, "--pack", "5", "-o", (_folder / "pack_5.plist").string()},
    };
    for (const std::vector<std::string>& command : commands) {
        std::vector<std::string> args = {"--signal=KILL", "30", kBinary};
        args.insert(args.end(), command.begin(), command.end());
        const RunResult result = run(args, "timeout");
        EXPECT_EQ(result.code, 2) << command[0] << " " << command[1];
        EXPECT_NE(result.err.find(command[1] + ": is not a regular file"), std::string::npos) << result.err;
    }
    EXPECT_FALSE(fs::exists(_folder / "pack_5.plist"));
}

TEST_F(CliTest, SolveReportsCountsClassesAndGrids) {
    const RunResult text = run({"solve", kData + "flag.non", "--grid"});
    EXPECT_EQ(text.code, 0) << text.err;
    EXPECT_NE(text.out.find("\"Flag\" (4 x 3): solutions 1, line-solvable, difficulty line logic"),
              std::string::npos)
        << text.out;
    EXPECT_NE(text.out.find("  AAAA\n  BBAA\n  BBBB\n"), std::string::npos) << text.out;

    const RunResult ambiguous = run({"solve", kData + "import.json", "--json", "--grid"});
    EXPECT_EQ(ambiguous.code, 1) << "one puzzle has two solutions";
    const rapidjson::Document document = json(ambiguous);
    const auto& puzzles = document["puzzles"];
    ASSERT_EQ(puzzles.Size(), 3u);
    EXPECT_STREQ(puzzles[0]["solutions"].GetString(), "1");
    EXPECT_TRUE(puzzles[0]["lineSolvable"].GetBool());
    EXPECT_STREQ(puzzles[2]["solutions"].GetString(), "2+");
    EXPECT_STREQ(puzzles[2]["difficulty"].GetString(), "search");
    EXPECT_TRUE(puzzles[2].HasMember("secondSolution"));
    // Rows come top row first, as puzzle files and --grid list them: "120021" has [0, 11, 5] at the
    // bottom.
    const auto& corners = puzzles[1]["solution"];
    ASSERT_EQ(corners.Size(), 2u);
    EXPECT_EQ(corners[1][1].GetInt(), 11);
    EXPECT_EQ(corners[1][2].GetInt(), 5);
    EXPECT_EQ(document["notUnique"].GetInt(), 1);
}

TEST_F(CliTest, OneUnreadableFileDoesNotCancelTheBatch) {
    const std::string broken = file("broken.non", "width 2\nheight 2\nrows\n1\n1\ncolumns\n1\n-1\n");
    const std::string missing = (_folder / "missing.non").string();
    const RunResult result = run({"solve", broken, kData + "flag.non", missing});
    EXPECT_EQ(result.code, 2) << "unreadable files, even though the readable puzzle is unique";
    EXPECT_NE(result.err.find(broken + ":8: negative count"), std::string::npos) << result.err;
    EXPECT_NE(result.err.find(missing), std::string::npos) << result.err;
    EXPECT_NE(result.out.find("\"Flag\" (4 x 3): solutions 1"), std::string::npos) << result.out;
}

TEST_F(CliTest, JsonIsValidUtf8AndRowsComeTopFirst) {
    // A title with a stray Latin-1 byte and a cut-off UTF-8 sequence; a picture whose top row is full.
    const std::string puzzle = file("latin1.non", "title \"Caf\xe9 \xc3\"\nwidth 2\nheight 2\nrows\n2\n1\n"
                                                  "columns\n2\n1\n");
    const RunResult result = run({"solve", puzzle, "--json", "--grid"});
    EXPECT_EQ(result.code, 0) << result.err;
    rapidjson::Document document;
    document.Parse<rapidjson::kParseValidateEncodingFlag>(result.out.c_str());
    ASSERT_FALSE(document.HasParseError()) << result.out;
    const auto& first = document["puzzles"][0];
    EXPECT_STREQ(first["name"].GetString(), "Caf\xef\xbf\xbd \xef\xbf\xbd");
    const auto& rows = first["solution"];
    EXPECT_EQ(rows[0][0].GetInt(), rows[0][1].GetInt()) << "the full row is the top one";
    EXPECT_EQ(rows[1][1].GetInt(), 0);
}

TEST_F(CliTest, ARunLongerThanItsLineIsAPuzzleWithoutASolution) {
    const std::string puzzle = file("long.non", "width 2\nheight 1\nrows\n3\ncolumns\n1\n1\n");
    const RunResult result = run({"solve", puzzle, "--json"});
    EXPECT_EQ(result.code, 1) << result.err;
    const rapidjson::Document document = json(result);
    const auto& first = document["puzzles"][0];
    EXPECT_STREQ(first["solutions"].GetString(), "0");
    EXPECT_STREQ(first["difficulty"].GetString(), "none");
}

TEST_F(CliTest, StandardInputVersionAndHelpForOneCommand) {
    const std::string input = file("tournament.txt", "$3\n1\n\n1\n\n");
    const RunResult fromPipe = runReading({"solve", "-", "--format", "taai", "--first"}, input);
    EXPECT_EQ(fromPipe.code, 0) << fromPipe.err;
    EXPECT_NE(fromPipe.out.find("standard input puzzle 3"), std::string::npos) << fromPipe.out;
    EXPECT_NE(fromPipe.out.find("solutions 1,"), std::string::npos) << "line logic proves it unique";

    const RunResult noFormat = runReading({"solve", "-"}, input);
    EXPECT_EQ(noFormat.code, 2);
    EXPECT_NE(noFormat.err.find("use --format"), std::string::npos) << noFormat.err;

    const RunResult version = run({"--version"});
    EXPECT_EQ(version.code, 0);
    EXPECT_EQ(version.out.rfind("tavlin-tools ", 0), 0u) << version.out;

    const RunResult help = run({"help", "solve"});
    EXPECT_EQ(help.code, 0);
    EXPECT_EQ(help.out, run({"solve", "--help"}).out);
    EXPECT_EQ(run({"help", "nothing"}).code, 2);
}

TEST_F(CliTest, SolveReportsATimeoutAsSuchNeverAsSolved) {
    // A large random black-and-white picture: far beyond what a millisecond allows.
    std::mt19937 random(5);
    const int side = 80;
    std::string text = "width " + std::to_string(side) + "\nheight " + std::to_string(side) + "\n";
    Matrix picture(MatrixSize{side, side});
    for (int r = 0; r < side; ++r) {
        for (int c = 0; c < side; ++c) {
            picture[r][c] = random() % 2 ? 2 : 0;
        }
    }
    const PuzzleClues clues = PuzzleClues::fromMatrix(picture);
    auto lineText = [](const LineClue& clue) {
        std::string line;
        for (const InfoData& run : clue) {
            line += (line.empty() ? "" : ",") + std::to_string(run.count);
        }
        return line.empty() ? std::string("0") : line;
    };
    text += "rows\n";
    for (int r = side - 1; r >= 0; --r) {
        text += lineText(clues.rowClues[r]) + "\n";
    }
    text += "columns\n";
    for (int c = 0; c < side; ++c) {
        text += lineText(LineClue(clues.columnClues[c].rbegin(), clues.columnClues[c].rend())) + "\n";
    }
    const RunResult result = run({"solve", file("big.non", text), "--timeout", "0.001", "--json"});
    EXPECT_EQ(result.code, 1);
    const rapidjson::Document document = json(result);
    EXPECT_TRUE(document["puzzles"][0]["timedOut"].GetBool());
    EXPECT_STREQ(document["puzzles"][0]["solutions"].GetString(), "timeout");
}

TEST_F(CliTest, ImportWritesAPackTheGameReadsAndValidateAcceptsIt) {
    const std::string output = (_folder / "pack_900.plist").string();
    const RunResult imported =
        run({"import", kData + "flag.non", kData + "set.xml", kData + "arrow.g", kData + "import.json",
             "--pack", "900", "--name", "Imported", "-o", output});
    EXPECT_EQ(imported.code, 1) << "the ambiguous JSON puzzle is left out";
    EXPECT_NE(imported.out.find("left out " + kData + "import.json element 3: 2+ solutions"),
              std::string::npos)
        << imported.out;
    EXPECT_NE(imported.out.find("with 7 puzzles"), std::string::npos) << imported.out;

    const RunResult shown = run({"show", output, "--json"});
    EXPECT_EQ(shown.code, 0) << shown.err;
    const rapidjson::Document document = json(shown);
    const auto& pack = document["packs"][0];
    EXPECT_STREQ(pack["name"].GetString(), "Imported");
    EXPECT_EQ(pack["identifier"].GetInt(), 900);
    ASSERT_EQ(pack["puzzles"].Size(), 7u);
    const auto& flag = pack["puzzles"][0];
    EXPECT_STREQ(flag["name"].GetString(), "Flag");
    EXPECT_EQ(flag["puzzleIdentifier"].GetInt(), 900001);
    EXPECT_EQ(flag["packId"].GetInt(), 900);
    EXPECT_EQ(flag["order"].GetInt(), 1);
    EXPECT_EQ(flag["colorMap"]["2"][0].GetInt(), 255);
    EXPECT_EQ(flag["data"][0][0].GetInt(), 3) << "row 0 is the flag's bottom (blue) row";
    EXPECT_EQ(pack["puzzles"][6]["puzzleIdentifier"].GetInt(), 900007);

    const RunResult validated = run({"validate", output});
    EXPECT_EQ(validated.code, 0) << validated.out;
    EXPECT_NE(validated.out.find("all checks passed"), std::string::npos);

    const RunResult again = run({"import", kData + "flag.non", "--pack", "900", "-o", output});
    EXPECT_EQ(again.code, 2) << "an existing pack is not replaced without --force";
    EXPECT_NE(again.err.find("exists already"), std::string::npos);
}

TEST_F(CliTest, KeptAmbiguousPuzzlesFailValidation) {
    const std::string output = (_folder / "pack_5.plist").string();
    const RunResult imported = run({"import", kData + "import.json", "--pack", "5", "--first-id", "77",
                                    "--keep-ambiguous", "-o", output});
    EXPECT_EQ(imported.code, 0) << imported.out << imported.err;
    const RunResult shown = run({"show", output, "--json"});
    const rapidjson::Document document = json(shown);
    EXPECT_EQ(document["packs"][0]["puzzles"][0]["puzzleIdentifier"].GetInt(), 77);
    EXPECT_EQ(document["packs"][0]["puzzles"][2]["puzzleIdentifier"].GetInt(), 79);

    const RunResult validated = run({"validate", output, "--json"});
    EXPECT_EQ(validated.code, 1);
    const rapidjson::Document report = json(validated);
    EXPECT_FALSE(report["passed"].GetBool());
    bool sawSolvability = false;
    for (const auto& check : report["checks"].GetArray()) {
        if (std::string(check["name"].GetString()) == "unique solvability") {
            sawSolvability = true;
            EXPECT_FALSE(check["passed"].GetBool());
            EXPECT_NE(std::string(check["messages"].GetString()).find("id 79"), std::string::npos);
        }
    }
    EXPECT_TRUE(sawSolvability);
    bool sawColours = false;
    for (const auto& check : report["checks"].GetArray()) {
        if (std::string(check["name"].GetString()) == "colour confusion") {
            sawColours = true;
            EXPECT_TRUE(check["warning"].GetBool());
        } else {
            EXPECT_FALSE(check["warning"].GetBool());
        }
    }
    EXPECT_TRUE(sawColours);
}

TEST_F(CliTest, MeasureGivesTheExhaustiveFigures) {
    const RunResult text = run({"measure", kData + "arrow.g"});
    EXPECT_EQ(text.code, 0) << text.err;
    EXPECT_NE(text.out.find("solutions 1, depth"), std::string::npos) << text.out;
    EXPECT_NE(text.out.find("; grade 1 (line logic): "), std::string::npos) << text.out;
    const RunResult ambiguous = run({"measure", kData + "import.json", "--json"});
    EXPECT_EQ(ambiguous.code, 1);
    const rapidjson::Document document = json(ambiguous);
    EXPECT_EQ(document["puzzles"][2]["solutions"].GetInt(), 2);
    // Two pictures share the clues: no person could finish it without a guess.
    EXPECT_EQ(document["puzzles"][2]["grade"].GetInt(), 0);
    EXPECT_STREQ(document["puzzles"][2]["gradeName"].GetString(), "unfair");
    EXPECT_GE(document["puzzles"][0]["grade"].GetInt(), 1);
    EXPECT_EQ(document["failed"].GetInt(), 1);
}

// What the overview promises of every command, one row a command: --json gives one document on the
// standard output; a missing file is said on the standard error alone, with exit code 2; "-" reads the
// same input from the standard input; a command that writes a file takes --output and the older --out.
TEST_F(CliTest, EveryCommandKeepsTheOverviewsPromises) {
    const std::string puzzle = kData + "flag.non";
    const std::string pack = (_folder / "pack_5.plist").string();
    ASSERT_EQ(run({"import", puzzle, "--pack", "5", "--output", pack}).code, 0);
    const std::string picture = (_folder / "flag.png").string();
    ASSERT_EQ(run({"render", puzzle, "--output", picture, "--solution"}).code, 0);
    const std::string missing = (_folder / "missing.non").string();

    struct Row {
        std::string command;
        std::string input;                // read by path, and as "-" from the standard input
        std::vector<std::string> options; // what the command needs beside its input
        std::vector<std::string> stdinOptions;
        std::string writes; // the file it writes with --output, or ""
    };
    const std::string written = (_folder / "written").string();
    const Row rows[] = {
        {"show", pack, {}, {}, ""},
        {"solve", puzzle, {}, {"--format", "non"}, ""},
        {"measure", puzzle, {}, {"--format", "non"}, ""},
        {"validate", pack, {}, {}, ""},
        {"import", puzzle, {"--pack", "6", "--force"}, {"--format", "non"}, written},
        {"from-image", picture, {"--size", "5x5", "--colours", "3"}, {}, written},
        {"render", puzzle, {}, {"--format", "non"}, written + ".png"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.command);
        std::vector<std::string> base = {row.command};
        base.insert(base.end(), row.options.begin(), row.options.end());
        if (!row.writes.empty()) {
            base.insert(base.end(), {"--output", row.writes});
        }

        std::vector<std::string> byPath = base;
        byPath.push_back(row.input);
        const RunResult text = run(byPath);
        EXPECT_LE(text.code, 1) << text.err;

        std::vector<std::string> asJson = byPath;
        asJson.push_back("--json");
        const RunResult document = run(asJson);
        EXPECT_LE(document.code, 1) << document.err;
        EXPECT_TRUE(json(document).IsObject()) << document.out;

        std::vector<std::string> fromStdin = base;
        fromStdin.insert(fromStdin.end(), row.stdinOptions.begin(), row.stdinOptions.end());
        fromStdin.insert(fromStdin.end(), {"-", "--json"});
        const RunResult piped = runReading(fromStdin, row.input);
        EXPECT_EQ(piped.code, document.code) << piped.err;
        EXPECT_TRUE(json(piped).IsObject()) << piped.out;
        EXPECT_EQ(piped.out.find(_folder.string() + "/tavlin-tools-stdin"), std::string::npos) << piped.out;

        std::vector<std::string> unreadable = base;
        unreadable.insert(unreadable.end(), row.stdinOptions.begin(), row.stdinOptions.end());
        unreadable.push_back(missing);
        const RunResult failed = run(unreadable);
        EXPECT_EQ(failed.code, 2);
        EXPECT_EQ(failed.out, "");
        EXPECT_NE(failed.err.find(missing), std::string::npos) << failed.err;

        const RunResult help = run({row.command, "--help"});
        EXPECT_NE(help.out.find("--json"), std::string::npos);
        if (!row.writes.empty()) {
            EXPECT_NE(help.out.find("-o, --output"), std::string::npos) << help.out;
            std::vector<std::string> former = byPath;
            std::replace(former.begin(), former.end(), std::string("--output"), std::string("--out"));
            fs::remove(row.writes);
            EXPECT_LE(run(former).code, 1);
            EXPECT_TRUE(fs::exists(row.writes)) << "--out still names the output";
        }
    }
}

// A write that fails names its reason on the standard error and nothing on the standard output.
TEST_F(CliTest, AFailedWriteIsSaidOnTheStandardErrorAlone) {
    const RunResult failed =
        run({"render", kData + "flag.non", "--output", (_folder / "no-such-folder" / "x.png").string()});
    EXPECT_EQ(failed.code, 2);
    EXPECT_EQ(failed.out, "");
    EXPECT_NE(failed.err.find("No such file or directory"), std::string::npos) << failed.err;
}

} // namespace
