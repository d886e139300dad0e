// The log's levels on the console, its observer, and its file: every line, stamped, bounded, never through a
// link.
#include "engine/base/Log.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>
#include <vector>

namespace {

namespace fs = std::filesystem;

// Sends lines through the engine's log and reads them back from temporary streams, an observer and
// files on disk. The console streams, the observer and the log file are shared by the whole
// process, so each test must leave them as it found them. The fixture helps by closing the file
// and restoring the console after each test. This helper returns a file's whole content, or an
// empty string if it cannot be opened.
std::string slurp(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class LogTest : public ::testing::Test {
protected:
    // The process id keeps test processes running side by side out of each other's folder.
    // Whatever an earlier process with the same id left there is removed first.
    void SetUp() override {
        _folder = fs::temp_directory_path() / ("tavlin_log_test_" + std::to_string(::getpid()));
        fs::remove_all(_folder);
        fs::create_directories(_folder);
    }
    // The log file is closed before its folder is deleted, so that the log does not go on holding
    // a deleted file.
    void TearDown() override {
        engine::closeLogFile();
        engine::setLogConsole(stdout, stdout);
        fs::remove_all(_folder);
    }
    fs::path _folder;
};

// Flushing and rewinding are needed because the stream has just been written and stands at its
// end. The character is held in an int so that EOF stays distinct from every byte.
std::string readBack(std::FILE* file) {
    std::fflush(file);
    std::rewind(file);
    std::string text;
    for (int c = std::fgetc(file); c != EOF; c = std::fgetc(file))
        text += static_cast<char>(c);
    return text;
}

TEST_F(LogTest, EachLevelGoesToItsConsoleStream) {
    struct Case {
        bool quietInfo;
        std::string out;
        std::string err;
    };
    for (const Case& c :
         {Case{false, "note 1\n", "odd 2\nbroken 3\n"}, Case{true, "", "odd 2\nbroken 3\n"}}) {
        std::FILE* info = std::tmpfile();
        std::FILE* problems = std::tmpfile();
        ASSERT_TRUE(info && problems);
        // A null info stream silences notes only; warnings and errors still reach the other
        // stream.
        engine::setLogConsole(c.quietInfo ? nullptr : info, problems);
        engine::log("note %d", 1);
        engine::logWarning("odd %d", 2);
        engine::logError("broken %d", 3);
        // The log must let go of the temporary streams before they are closed below.
        engine::setLogConsole(stdout, stdout);
        EXPECT_EQ(readBack(info), c.out);
        EXPECT_EQ(readBack(problems), c.err);
        std::fclose(info);
        std::fclose(problems);
    }
}

TEST_F(LogTest, ACaptureSeesEachLineWithItsLevelWhileItLives) {
    engine::setLogConsole(nullptr, nullptr);
    engine::log("before");
    {
        testlog::LogCapture outer;
        engine::log("\nnote %d", 1);
        {
            // While the inner capture lives, it receives the lines in place of the outer one,
            // which therefore ends with two lines and no warning.
            testlog::LogCapture inner;
            engine::logWarning("odd %s", "two");
            EXPECT_EQ(inner.count(engine::LogLevel::Warning, {"two"}), 1u);
        }
        // Logged from another thread, and joined at once so that the line is there when it is
        // read.
        std::thread([] { engine::logError("broken %d", 3); }).join();
        const std::vector<testlog::LoggedLine> lines = outer.lines();
        ASSERT_EQ(lines.size(), 2u) << outer.dump();
        EXPECT_EQ(lines[0].level, engine::LogLevel::Info);
        EXPECT_EQ(lines[0].text, "\nnote 1");
        EXPECT_EQ(lines[1].level, engine::LogLevel::Error);
        EXPECT_EQ(lines[1].text, "broken 3");
        EXPECT_EQ(outer.count(engine::LogLevel::Error, {"broken", "3"}), 1u);
        EXPECT_EQ(outer.count(engine::LogLevel::Warning), 0u);
    }
    EXPECT_FALSE(engine::setLogObserver(nullptr)) << "the capture leaves no observer behind";
}

TEST_F(LogTest, TheFileGetsEveryLineWithItsLevelAndStaysBounded) {
    engine::setLogConsole(nullptr, nullptr);
    const fs::path path = _folder / "tavlin.log";
    ASSERT_TRUE(engine::setLogFile(path.string(), 400));
    engine::log("\nfirst");
    engine::logWarning("second %s", "line");
    // Read while the log still has the file open, so lines must reach it as they are logged. The
    // newline leading the first message is not carried into the file.
    const std::string start = slurp(path);
    EXPECT_NE(start.find(" info: first\n"), std::string::npos) << start;
    EXPECT_NE(start.find(" warning: second line\n"), std::string::npos) << start;
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::others_read, fs::perms::none);
    for (int i = 0; i < 100; ++i)
        engine::logError("line %d of many", i);
    // The limit may be passed by the tail of one line, hence 80 bytes of slack. Older lines move
    // to the file ending in .1, which is held to the same bound.
    EXPECT_LE(fs::file_size(path), 400u + 80u);
    EXPECT_LE(fs::file_size(_folder / "tavlin.log.1"), 400u + 80u);
    EXPECT_NE(slurp(path).find("line 99 of many"), std::string::npos);
}

TEST_F(LogTest, ALinkOrAFifoInPlaceOfTheFileIsNotWrittenThrough) {
    const fs::path outside = _folder / "outside.txt";
    std::ofstream(outside) << "kept\n";
    fs::create_symlink(outside, _folder / "linked.log");
    EXPECT_FALSE(engine::setLogFile((_folder / "linked.log").string(), 1000));
    // Opening a fifo for writing normally blocks until a reader appears, so this also shows that
    // the refusal comes without waiting.
    ASSERT_EQ(::mkfifo((_folder / "fifo.log").c_str(), 0600), 0);
    EXPECT_FALSE(engine::setLogFile((_folder / "fifo.log").string(), 1000));
    engine::setLogConsole(nullptr, nullptr);
    engine::logError("nowhere to go");
    EXPECT_EQ(slurp(outside), "kept\n");
}

} // namespace
