// The log's levels on the console, and its file: every line, stamped, bounded, never through a link.
#include "engine/base/Log.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

std::string slurp(const fs::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

class LogTest : public ::testing::Test {
protected:
    void SetUp() override {
        _folder = fs::temp_directory_path() / ("tavlin_log_test_" + std::to_string(::getpid()));
        fs::remove_all(_folder);
        fs::create_directories(_folder);
    }
    void TearDown() override {
        engine::closeLogFile();
        engine::setLogConsole(stdout, stdout);
        fs::remove_all(_folder);
    }
    fs::path _folder;
};

TEST_F(LogTest, EachLevelGoesToItsConsoleStream) {
    struct Case {
        bool quietInfo;
        std::string out;
        std::string err;
    };
    for (const Case& c : {Case{false, "note 1\n", "odd 2\nbroken 3\n"}, Case{true, "", "odd 2\nbroken 3\n"}}) {
        engine::setLogConsole(c.quietInfo ? nullptr : stdout, stderr);
        ::testing::internal::CaptureStdout();
        ::testing::internal::CaptureStderr();
        engine::log("note %d", 1);
        engine::logWarning("odd %d", 2);
        engine::logError("broken %d", 3);
        EXPECT_EQ(::testing::internal::GetCapturedStdout(), c.out);
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.err);
    }
}

TEST_F(LogTest, TheFileGetsEveryLineWithItsLevelAndStaysBounded) {
    engine::setLogConsole(nullptr, nullptr);
    const fs::path path = _folder / "tavlin.log";
    ASSERT_TRUE(engine::setLogFile(path.string(), 400));
    engine::log("\nfirst");
    engine::logWarning("second %s", "line");
    const std::string start = slurp(path);
    EXPECT_NE(start.find(" info: first\n"), std::string::npos) << start;
    EXPECT_NE(start.find(" warning: second line\n"), std::string::npos) << start;
    EXPECT_EQ(fs::status(path).permissions() & fs::perms::others_read, fs::perms::none);
    for (int i = 0; i < 100; ++i)
        engine::logError("line %d of many", i);
    EXPECT_LE(fs::file_size(path), 400u + 80u);
    EXPECT_LE(fs::file_size(_folder / "tavlin.log.1"), 400u + 80u);
    EXPECT_NE(slurp(path).find("line 99 of many"), std::string::npos);
}

TEST_F(LogTest, ALinkOrAFifoInPlaceOfTheFileIsNotWrittenThrough) {
    const fs::path outside = _folder / "outside.txt";
    std::ofstream(outside) << "kept\n";
    fs::create_symlink(outside, _folder / "linked.log");
    EXPECT_FALSE(engine::setLogFile((_folder / "linked.log").string(), 1000));
    ASSERT_EQ(::mkfifo((_folder / "fifo.log").c_str(), 0600), 0);
    EXPECT_FALSE(engine::setLogFile((_folder / "fifo.log").string(), 1000));
    engine::setLogConsole(nullptr, nullptr);
    engine::logError("nowhere to go");
    EXPECT_EQ(slurp(outside), "kept\n");
}

} // namespace
