// Saves through a disk that fails part-way: a short write, a failed flush to the disk, a failed rename.
// The program is linked with the system calls wrapped (see tests/CMakeLists.txt), so each can be made
// to fail on demand; every other call goes to the system.
#include "StorageTestSupport.h"
#include "storage/FileReader.h"
#include "storage/SaveProblems.h"

#include "engine/io/FileIO.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

enum class Fault { None, ShortWrite, Fsync, Rename };
Fault injected = Fault::None;

} // namespace

extern "C" {
ssize_t __real_write(int fd, const void* data, size_t size);
int __real_fsync(int fd);
int __real_renameat(int fromFolder, const char* from, int toFolder, const char* to);

// A short write: half the bytes go down, then the disk is full.
ssize_t __wrap_write(int fd, const void* data, size_t size) {
    if (injected != Fault::ShortWrite || size < 2)
        return __real_write(fd, data, size);
    static bool half = true;
    half = !half;
    if (!half)
        return __real_write(fd, data, size / 2);
    errno = ENOSPC;
    return -1;
}

int __wrap_fsync(int fd) {
    if (injected == Fault::Fsync) {
        errno = EIO;
        return -1;
    }
    return __real_fsync(fd);
}

int __wrap_renameat(int fromFolder, const char* from, int toFolder, const char* to) {
    if (injected == Fault::Rename) {
        errno = EXDEV;
        return -1;
    }
    return __real_renameat(fromFolder, from, toFolder, to);
}
}

namespace {

using storagetest::makePack;

class SaveFaultsTest : public storagetest::TempFolders {
protected:
    void TearDown() override {
        injected = Fault::None;
        SaveProblems::reset();
        storagetest::TempFolders::TearDown();
    }

    // The data folder's files that are temporary files of a save.
    std::vector<std::string> leftovers() const {
        std::vector<std::string> found;
        for (const auto& entry :
             std::filesystem::directory_iterator(engine::FileUtils::getInstance()->getWritablePath()))
            if (engine::isTemporaryFileName(entry.path().filename().string()))
                found.push_back(entry.path().filename().string());
        return found;
    }
};

struct FaultCase {
    const char* name;
    Fault fault;
    const char* reason;
};

const FaultCase kFaults[] = {
    {"short write", Fault::ShortWrite, "No space left on device"},
    {"failed fsync", Fault::Fsync, "Input/output error"},
    {"failed rename", Fault::Rename, "Invalid cross-device link"},
};

TEST_F(SaveFaultsTest, APackSaveThatFailsPartWayLeavesTheSavedPackAndSaysWhy) {
    ASSERT_TRUE(FileReader::savePack(makePack(2, 2)));
    const std::string saved = storagetest::readText(dataPath("pack_2.plist"));
    ASSERT_FALSE(saved.empty());
    for (const FaultCase& c : kFaults) {
        SCOPED_TRACE(c.name);
        SaveProblems::reset();
        injected = c.fault;
        testing::internal::CaptureStderr();
        const bool written = FileReader::savePack(makePack(2, 5));
        testing::internal::GetCapturedStderr();
        injected = Fault::None;
        EXPECT_FALSE(written) << "a failed save is never reported as done";
        EXPECT_EQ(storagetest::readText(dataPath("pack_2.plist")), saved);
        EXPECT_TRUE(leftovers().empty());
        EXPECT_TRUE(SaveProblems::state().failing);
        EXPECT_NE(SaveProblems::state().reason.find(c.reason), std::string::npos)
            << SaveProblems::state().reason;
        ASSERT_TRUE(FileReader::savePack(makePack(2, 2))) << "the next save, on a working disk, goes through";
        EXPECT_FALSE(SaveProblems::state().failing);
    }
}

TEST_F(SaveFaultsTest, AnyFileWrittenAtomicallyIsWholeOrUntouched) {
    const std::string path = dataPath("notes.plist");
    ASSERT_TRUE(engine::writeFileAtomically(path, "old", 3));
    for (const FaultCase& c : kFaults) {
        SCOPED_TRACE(c.name);
        injected = c.fault;
        const std::string longer(100000, 'x');
        const bool written = engine::writeFileAtomically(path, longer.data(), longer.size());
        injected = Fault::None;
        EXPECT_FALSE(written);
        EXPECT_EQ(storagetest::readText(path), "old");
        EXPECT_NE(engine::lastWriteFailure().find(c.reason), std::string::npos) << engine::lastWriteFailure();
        EXPECT_TRUE(leftovers().empty());
    }
}

TEST_F(SaveFaultsTest, SettingsThatCannotBeFlushedKeepTheirLastSavedCopy) {
    engine::UserDefault* settings = engine::UserDefault::getInstance();
    settings->setBoolForKey("kept", true);
    ASSERT_TRUE(settings->flush());
    const std::string saved = storagetest::readText(dataPath("UserDefault.plist"));
    ASSERT_NE(saved.find("kept"), std::string::npos);
    for (const FaultCase& c : kFaults) {
        SCOPED_TRACE(c.name);
        injected = c.fault;
        settings->setBoolForKey("lost", true);
        const bool flushed = settings->flush();
        injected = Fault::None;
        EXPECT_FALSE(flushed);
        EXPECT_EQ(storagetest::readText(dataPath("UserDefault.plist")), saved);
        EXPECT_TRUE(leftovers().empty());
    }
}

} // namespace
