// Failed saves are told: one line on standard error per kind of failure, a count, the failing state that
// ends when a write works again, and the data-folder faults that cause them.
#include "StorageTestSupport.h"

#include "storage/FileReader.h"
#include "storage/SaveProblems.h"

#include "engine/io/FileUtils.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sys/stat.h>
#include <unistd.h>

using storagetest::FileSizeLimit;
using storagetest::makePack;

namespace {

int linesIn(const std::string& text) {
    return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

class SaveProblemsTest : public storagetest::TempFolders {
protected:
    void SetUp() override {
        TempFolders::SetUp();
        SaveProblems::reset();
    }
    void TearDown() override {
        SaveProblems::reset();
        TempFolders::TearDown();
    }
};

TEST_F(SaveProblemsTest, TheFirstFailureOfAKindIsWrittenOnceLaterOnesAreCountedAndAWriteThatWorksEndsIt) {
    testing::internal::CaptureStderr();
    SaveProblems::noteWrite("pack_2.plist", false, "Read-only file system");
    SaveProblems::noteWrite("pack_3.plist", false, "Read-only file system");
    SaveProblems::noteWrite("pack_2.plist", false, "Read-only file system");
    std::string printed = testing::internal::GetCapturedStderr();
    EXPECT_EQ(linesIn(printed), 1) << printed;
    EXPECT_NE(printed.find("progress can't be saved: Read-only file system (pack_2.plist)"),
              std::string::npos)
        << printed;
    SaveProblems::State state = SaveProblems::state();
    EXPECT_TRUE(state.failing);
    EXPECT_EQ(state.reason, "Read-only file system");
    EXPECT_EQ(state.failures, 3);
    const unsigned long changes = state.changes;

    // Another kind has its own line.
    testing::internal::CaptureStderr();
    SaveProblems::noteWrite("pack_2.plist", false, "No space left on device");
    printed = testing::internal::GetCapturedStderr();
    EXPECT_NE(printed.find("No space left on device"), std::string::npos);
    EXPECT_GT(SaveProblems::state().changes, changes);

    SaveProblems::noteWrite("pack_2.plist", true, "");
    state = SaveProblems::state();
    EXPECT_FALSE(state.failing);
    EXPECT_EQ(state.failures, 4);

    // A kind told before comes back without a new line, but fails again.
    testing::internal::CaptureStderr();
    SaveProblems::noteWrite("pack_2.plist", false, "Read-only file system");
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_TRUE(SaveProblems::state().failing);
}

TEST_F(SaveProblemsTest, EachDataFolderFaultFailsTheSaveWithItsReasonAndLeavesWhatWasSaved) {
    const bool root = ::geteuid() == 0;
    const std::string folder = engine::FileUtils::getInstance()->getWritablePath();
    ASSERT_TRUE(FileReader::savePack(makePack(2, 2)));
    ASSERT_FALSE(SaveProblems::state().failing);
    const std::string saved = storagetest::readText(dataPath("pack_2.plist"));
    ASSERT_FALSE(saved.empty());
    struct Case {
        const char* name;
        bool runs;
        std::function<void()> make;
        std::function<void()> undo;
        std::string reason;
    };
    std::optional<FileSizeLimit> limit;
    const std::string file = folder.substr(0, folder.size() - 1) + ".file";
    const Case all[] = {
        // The superuser writes whatever the modes say. A full disk is a file size limit here, above the
        // length of the line on standard error, which is captured in a file too.
        {"read-only", !root, [&] { ::chmod(folder.c_str(), 0555); }, [&] { ::chmod(folder.c_str(), 0755); },
         "Permission denied"},
        {"mode 000", !root, [&] { ::chmod(folder.c_str(), 0); }, [&] { ::chmod(folder.c_str(), 0755); },
         "Permission denied"},
        {"full", true, [&] { limit.emplace(200); }, [&] { limit.reset(); }, "File too large"},
        {"a file", true,
         [&] {
             std::ofstream(file) << "not a folder";
             engine::FileUtils::getInstance()->setWritablePath(file);
         },
         [&] {
             engine::FileUtils::getInstance()->setWritablePath(folder);
             std::filesystem::remove(file);
         },
         "Not a directory"},
    };
    for (const Case& c : all) {
        if (!c.runs)
            continue;
        SCOPED_TRACE(c.name);
        SaveProblems::reset();
        c.make();
        testing::internal::CaptureStderr();
        const bool written = FileReader::savePack(makePack(2, 3));
        const std::string printed = testing::internal::GetCapturedStderr();
        c.undo();
        EXPECT_FALSE(written);
        const SaveProblems::State state = SaveProblems::state();
        EXPECT_TRUE(state.failing);
        EXPECT_NE(state.reason.find(c.reason), std::string::npos) << state.reason;
        EXPECT_EQ(linesIn(printed), 1) << printed;
        EXPECT_EQ(storagetest::readText(dataPath("pack_2.plist")), saved);
        ASSERT_TRUE(FileReader::savePack(makePack(2, 2)));
        EXPECT_FALSE(SaveProblems::state().failing);
    }
}

TEST_F(SaveProblemsTest, AFolderThatCannotHoldTheFilesIsNamedAtOnce) {
    const std::string folder = engine::FileUtils::getInstance()->getWritablePath();
    EXPECT_EQ(SaveProblems::folderProblem(folder), "");
    const std::string file = folder.substr(0, folder.size() - 1) + ".file";
    std::ofstream(file) << "x";
    EXPECT_EQ(SaveProblems::folderProblem(file), "Not a directory");
    EXPECT_NE(SaveProblems::folderProblem(folder + "missing/"), "");
    std::filesystem::remove(file);
    if (::geteuid() != 0) {
        ::chmod(folder.c_str(), 0555);
        EXPECT_NE(SaveProblems::folderProblem(folder), "");
        ::chmod(folder.c_str(), 0755);
    }

    testing::internal::CaptureStderr();
    SaveProblems::noteUnusableFolder(file, "Not a directory");
    EXPECT_NE(testing::internal::GetCapturedStderr().find(file), std::string::npos);
    EXPECT_TRUE(SaveProblems::state().failing);
}

} // namespace
