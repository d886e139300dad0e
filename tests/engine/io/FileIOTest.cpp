// Whole-file reads of what is not a plain file, writes that stay inside the data folder, the modes of
// written files and the clean-up of temporary files left by killed writers.
#include "engine/io/FileIO.h"

#include "engine/io/FileUtils.h"
#include "engine/io/TempFolder.h"

#include "support/LogCapture.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <sys/stat.h>
#include <sys/types.h>
#include <unistd.h>

using enginetest::TempFolder;

namespace {

unsigned modeOf(const std::string& path) {
    struct stat info {};
    return ::stat(path.c_str(), &info) == 0 ? static_cast<unsigned>(info.st_mode & 07777) : 0u;
}

// Sets the process's umask for one test.
class ScopedUmask {
public:
    explicit ScopedUmask(mode_t mask) : _old(::umask(mask)) {}
    ~ScopedUmask() { ::umask(_old); }

private:
    mode_t _old;
};

// Confines the writes below a data folder of the test's own for its lifetime.
class ConfinedFolderTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(folder.file("data"));
        engine::setConfinedFolder(folder.file("data/"));
    }
    void TearDown() override { engine::setConfinedFolder(""); }

    bool write(const std::string& path, const std::string& text, unsigned mode = 0666) {
        return engine::writeFileAtomically(path, text.data(), text.size(), mode);
    }

    TempFolder folder;
};

} // namespace

TEST(FileIOTest, ReadsRefuseWhatIsNotARegularFileWithoutWaiting) {
    TempFolder folder;
    const std::string fifo = folder.file("fifo");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::filesystem::create_directories(folder.file("dir"));
    struct Case {
        std::string path;
        std::string reason;
    };
    // A FIFO without a writer would block an open for reading; /dev/zero never ends.
    const Case cases[] = {
        {fifo, "is not a regular file"},
        {"/dev/zero", "is not a regular file"},
        {folder.file("dir"), "is a folder"},
        {folder.file("missing"), "No such file or directory"},
    };
    for (const Case& c : cases) {
        std::string text = "stale";
        std::string reason;
        EXPECT_FALSE(engine::readWholeFile(c.path, text, reason)) << c.path;
        EXPECT_EQ(reason, c.reason) << c.path;
        EXPECT_TRUE(text.empty()) << c.path;
        std::unique_ptr<char[]> buffer;
        std::size_t size = 1;
        EXPECT_FALSE(engine::readWholeFile(c.path, buffer, size, reason)) << c.path;
        EXPECT_EQ(size, 0u);
    }
}

TEST(FileIOTest, SizeLimitHoldsForFilesThatReportNoSize) {
    TempFolder folder;
    const std::string path = folder.put("ten", "0123456789");
    struct Case {
        std::size_t limit;
        bool ok;
    };
    for (const Case& c : {Case{10, true}, Case{9, false}, Case{0, false}}) {
        std::string text;
        std::string reason;
        EXPECT_EQ(engine::readWholeFile(path, text, reason, c.limit), c.ok) << c.limit;
        if (c.ok)
            EXPECT_EQ(text, "0123456789");
        else
            EXPECT_EQ(reason, "is larger than " + std::to_string(c.limit) + " bytes");
    }
    // Files under /proc say they are empty; the limit is still kept while reading.
    std::string text;
    std::string reason;
    EXPECT_FALSE(engine::readWholeFile("/proc/self/maps", text, reason, 16));
    EXPECT_EQ(reason, "is larger than 16 bytes");
    EXPECT_TRUE(engine::readWholeFile("/proc/self/maps", text, reason));
    EXPECT_GT(text.size(), 16u);
}

TEST_F(ConfinedFolderTest, WritesBelowTheDataFolderNeverFollowALink) {
    const std::string outside = folder.put("outside/victim.plist", "precious");
    std::filesystem::create_directory_symlink(folder.file("outside"), folder.file("data/sub"));
    std::filesystem::create_directories(folder.file("data/real"));

    testlog::LogCapture log;
    EXPECT_FALSE(write(folder.file("data/sub/victim.plist"), "replaced"));
    EXPECT_NE(engine::lastWriteFailure().find("\"sub\""), std::string::npos) << engine::lastWriteFailure();
    EXPECT_FALSE(write(folder.file("data/real/../sub/victim.plist"), "replaced"));
    EXPECT_FALSE(engine::lastWriteFailure().empty());
    EXPECT_EQ(log.countAny({"victim.plist"}), 2u) << log.dump();
    EXPECT_EQ(TempFolder::slurp(outside), "precious");
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder.file("outside")),
                            std::filesystem::directory_iterator()),
              1)
        << "no temporary file outside the data folder either";

    EXPECT_TRUE(write(folder.file("data/real/kept.plist"), "inside"));
    EXPECT_EQ(TempFolder::slurp(folder.file("data/real/kept.plist")), "inside");

    // A link in the file's own place is replaced as a link; its target stays.
    std::filesystem::create_symlink(outside, folder.file("data/link.plist"));
    EXPECT_TRUE(write(folder.file("data/link.plist"), "new"));
    EXPECT_FALSE(std::filesystem::is_symlink(folder.file("data/link.plist")));
    EXPECT_EQ(TempFolder::slurp(outside), "precious");

    // Outside the confined folder the path's links are followed as before.
    engine::setConfinedFolder("");
    EXPECT_TRUE(write(folder.file("data/sub/victim.plist"), "allowed"));
    EXPECT_EQ(TempFolder::slurp(outside), "allowed");
}

TEST_F(ConfinedFolderTest, ReplacementsKeepTheModeAndNewFilesFollowTheUmask) {
    ScopedUmask mask(022);
    const std::string secret = folder.put("data/secret.plist", "old");
    ASSERT_EQ(::chmod(secret.c_str(), 0600), 0);
    EXPECT_TRUE(write(secret, "new"));
    EXPECT_EQ(modeOf(secret), 0600u);
    EXPECT_EQ(TempFolder::slurp(secret), "new");

    const std::string shared = folder.put("data/shared.plist", "old");
    ASSERT_EQ(::chmod(shared.c_str(), 0664), 0);
    EXPECT_TRUE(write(shared, "new"));
    EXPECT_EQ(modeOf(shared), 0664u) << "the umask does not narrow a kept mode";

    EXPECT_TRUE(write(folder.file("data/fresh.plist"), "x"));
    EXPECT_EQ(modeOf(folder.file("data/fresh.plist")), 0644u);
    {
        ScopedUmask narrow(077);
        EXPECT_TRUE(write(folder.file("data/private.plist"), "x"));
        EXPECT_EQ(modeOf(folder.file("data/private.plist")), 0600u);
    }

    // A copy takes the mode of the file it copies.
    engine::FileUtils* files = engine::FileUtils::getInstance();
    EXPECT_TRUE(files->copyFile(secret, secret + ".damaged"));
    EXPECT_EQ(modeOf(secret + ".damaged"), 0600u);
}

TEST(FileIOTest, TemporaryFileNamesAreRecognised) {
    struct Case {
        const char* name;
        bool temporary;
    };
    const Case cases[] = {
        {".pack_1.plist.4242.0.tmp", true},
        {".LevelPacks.plist.7.123.tmp", true},
        {".x.1.2.tmp", true},
        {"pack_1.plist.4242.0.tmp", false},
        {".pack_1.plist.42a.0.tmp", false},
        {".pack_1.plist.4242..tmp", false},
        {".pack_1.plist.4242.0.tmp.damaged", false},
        {"..1.2.tmp", false},
        {".tmp", false},
        {"pack_1.plist", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(engine::isTemporaryFileName(c.name), c.temporary) << c.name;
}

TEST(FileIOTest, LeftoverTemporaryFilesAreRemovedAndNothingElse) {
    TempFolder folder;
    const std::string ownProcess = std::to_string(::getpid());
    for (const char* name :
         {".pack_1.plist.999999.0.tmp", ".LevelPacks.plist.12.7.tmp", "pack_1.plist", "notes.tmp", ".hidden"})
        folder.put(name, "x");
    folder.put(".pack_2.plist." + ownProcess + ".3.tmp", "a save of this process still running");
    std::filesystem::create_directories(folder.file(".dir.1.2.tmp"));
    folder.put("elsewhere/victim", "precious");
    std::filesystem::create_symlink(folder.file("elsewhere/victim"), folder.file(".link.1.2.tmp"));

    testlog::LogCapture log;
    EXPECT_EQ(engine::removeLeftoverTemporaryFiles(folder.path()), 2);
    EXPECT_EQ(log.count(engine::LogLevel::Info, {folder.file(".pack_1.plist.999999.0.tmp")}), 1u)
        << log.dump();

    std::set<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path()))
        left.insert(entry.path().filename().string());
    EXPECT_EQ(left, (std::set<std::string>{"pack_1.plist", "notes.tmp", ".hidden",
                                           ".pack_2.plist." + ownProcess + ".3.tmp", ".dir.1.2.tmp",
                                           "elsewhere", ".link.1.2.tmp"}));
    EXPECT_EQ(TempFolder::slurp(folder.file("elsewhere/victim")), "precious");
}
