// Lookup through search paths and resolution folders, the writable folder, reads, writes and kills.
#include "engine/io/FileUtils.h"

#include "engine/io/Plist.h"
#include "engine/io/TempFolder.h"

#include "support/LogCapture.h"
#include <algorithm>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <filesystem>

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

using engine::FileUtils;
using engine::Value;
using engine::ValueMap;
using engine::ValueVector;
using enginetest::TempFolder;

namespace {

// Sets or clears an environment variable for one test and puts the old value back afterwards.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const char* value) : _name(name) {
        if (const char* old = std::getenv(name))
            _old = old, _had = true;
        if (value)
            ::setenv(name, value, 1);
        else
            ::unsetenv(name);
    }
    ~ScopedEnvironment() {
        if (_had)
            ::setenv(_name.c_str(), _old.c_str(), 1);
        else
            ::unsetenv(_name.c_str());
    }

private:
    std::string _name;
    std::string _old;
    bool _had = false;
};

// Keeps the shared FileUtils settings of one test away from the others.
class FileUtilsTest : public ::testing::Test {
protected:
    void SetUp() override {
        FileUtils* files = FileUtils::getInstance();
        _root = files->getResourceRoot();
        _paths = files->getSearchPaths();
        _order = files->getSearchResolutionsOrder();
        files->setWritablePath(_folder.file("data"));
    }
    void TearDown() override {
        FileUtils* files = FileUtils::getInstance();
        files->setResourceRoot(_root);
        files->setSearchPaths(_paths);
        files->setSearchResolutionsOrder(_order);
        files->setWritablePath("");
    }

    TempFolder _folder;
    ScopedEnvironment _noDataDir{"TAVLIN_DATA_DIR", nullptr};

private:
    std::string _root;
    std::vector<std::string> _paths;
    std::vector<std::string> _order;
};

} // namespace

TEST(FileUtilsRootTest, ResourcesBesideTheProgramThenInTheInstalledShareFolder) {
    TempFolder folder;
    const std::string bin = folder.path() + "usr/bin/";
    std::filesystem::create_directories(bin);
    // Neither exists: the build layout is the answer (its absence is reported when files are missing).
    EXPECT_EQ(FileUtils::defaultResourceRoot(bin), bin + "Resources/");
    std::filesystem::create_directories(folder.path() + "usr/share/tavlin");
    EXPECT_EQ(FileUtils::defaultResourceRoot(bin), folder.path() + "usr/share/tavlin/");
    // A build folder's own Resources win over an installed copy.
    std::filesystem::create_directories(bin + "Resources");
    EXPECT_EQ(FileUtils::defaultResourceRoot(bin), bin + "Resources/");
    EXPECT_EQ(FileUtils::defaultResourceRoot("/"), "/Resources/");
}

TEST_F(FileUtilsTest, LookupWalksSearchPathsThenResolutionFoldersThenTheRoot) {
    std::string root = _folder.file("res/");
    for (const char* file :
         {"a/resources-2x/both.png", "a/resources-1x/both.png", "a/both.png", "a/plain.png",
          "a/resources-1x/second-res.png", "b/resources-2x/second-res.png", "b/resources-2x/only-b.png",
          "b/sub/deep.png", "root.png", "a/resources-2x/shadowed-root.png", "shadowed-root.png"})
        _folder.put(std::string("res/") + file, file);
    std::filesystem::create_directories(root + "a/folder.png");

    FileUtils* files = FileUtils::getInstance();
    files->setResourceRoot(root);
    files->setSearchPaths({"a"});
    files->addSearchPath(root + "b"); // absolute search paths are used as they stand
    files->setSearchResolutionsOrder({"resources-2x", "resources-1x"});
    EXPECT_EQ(files->getSearchPaths(), (std::vector<std::string>{"a/", root + "b/"}));

    struct Case {
        std::string name;
        std::string expected;
    };
    const Case cases[] = {
        {"both.png", root + "a/resources-2x/both.png"},
        {"plain.png", root + "a/plain.png"},
        // An earlier search path outranks a better resolution folder under a later one.
        {"second-res.png", root + "a/resources-1x/second-res.png"},
        {"only-b.png", root + "b/resources-2x/only-b.png"},
        {"sub/deep.png", root + "b/sub/deep.png"},
        {"root.png", root + "root.png"},
        {"shadowed-root.png", root + "a/resources-2x/shadowed-root.png"},
        {"missing.png", ""},
        {"folder.png", ""},
        {"", ""},
        {root + "root.png", root + "root.png"},
        {root + "nowhere.png", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(files->fullPathForFilename(c.name), c.expected) << c.name;
        EXPECT_EQ(files->isFileExist(c.name), !c.expected.empty()) << c.name;
    }
    EXPECT_TRUE(files->isDirectoryExist("sub"));
    EXPECT_FALSE(files->isDirectoryExist("plain.png"));
}

TEST_F(FileUtilsTest, WritableFolderFollowsTheEnvironmentThenTheOptionThenXdgThenHome) {
    FileUtils* files = FileUtils::getInstance();
    std::string fromOption = _folder.file("option");
    struct Case {
        const char* label;
        const char* dataDir;
        const char* option;
        const char* xdg;
        const char* home;
        std::string expected;
    };
    std::string xdg = _folder.file("xdg");
    std::string home = _folder.file("home");
    const Case cases[] = {
        {"the option wins", "env-data", fromOption.c_str(), xdg.c_str(), home.c_str(), fromOption + "/"},
        {"then the environment", "env-data", "", xdg.c_str(), home.c_str(), _folder.file("env-data/")},
        {"then xdg", nullptr, "", xdg.c_str(), home.c_str(), xdg + "/tavlin/"},
        {"relative xdg is ignored", nullptr, "", "relative", home.c_str(), home + "/.local/share/tavlin/"},
        {"then home", nullptr, "", nullptr, home.c_str(), home + "/.local/share/tavlin/"},
    };
    char previous[4096];
    ASSERT_NE(::getcwd(previous, sizeof previous), nullptr);
    ASSERT_EQ(::chdir(_folder.path().c_str()), 0); // relative data folders are taken from here
    for (const Case& c : cases) {
        ScopedEnvironment dataDir("TAVLIN_DATA_DIR", c.dataDir);
        ScopedEnvironment xdgHome("XDG_DATA_HOME", c.xdg);
        ScopedEnvironment homeDir("HOME", c.home);
        files->setWritablePath(c.option);
        std::string path = files->getWritablePath();
        EXPECT_EQ(path, c.expected) << c.label;
        EXPECT_TRUE(std::filesystem::is_directory(path)) << c.label;
    }
    ASSERT_EQ(::chdir(previous), 0);
}

TEST_F(FileUtilsTest, WritableFileNamesMayNotLeaveTheFolder) {
    FileUtils* files = FileUtils::getInstance();
    std::string base = files->getWritablePath();
    for (const char* refused : {"", "..", "../x.plist", "a/../../x.plist", "a/..", "/etc/passwd", "./../x"}) {
        testlog::LogCapture log;
        EXPECT_EQ(files->writableFilePath(refused), "") << refused;
        EXPECT_EQ(log.count(engine::LogLevel::Warning, {std::string("\"") + refused + "\""}), 1u)
            << log.dump();
        EXPECT_EQ(log.lines().size(), 1u) << log.dump();
    }
    for (const char* accepted : {"pack_1.plist", "thumbs/puzz7.png", "..hidden", "a..b/c", "./x"})
        EXPECT_EQ(files->writableFilePath(accepted), base + accepted);
}

TEST_F(FileUtilsTest, ReadsAndWritesEveryKindOfContents) {
    FileUtils* files = FileUtils::getInstance();
    std::string dir = files->getWritablePath();
    ValueMap map{{"name", "pack"}, {"puzzles", ValueVector{1, 2.5, true}}};
    ValueVector vector{"a", ValueMap{{"b", 1}}};
    std::vector<unsigned char> bytes{0, 1, 2, 0xff, 0, '\n'};

    EXPECT_TRUE(files->writeValueMapToFile(map, dir + "map.plist"));
    EXPECT_TRUE(files->writeValueVectorToFile(vector, dir + "vector.plist"));
    EXPECT_TRUE(files->writeStringToFile("text ü\n", dir + "text.txt"));
    EXPECT_TRUE(files->writeDataToFile(bytes, dir + "bytes.bin"));
    EXPECT_EQ(files->getValueMapFromFile(dir + "map.plist"), map);
    EXPECT_EQ(files->getValueVectorFromFile(dir + "vector.plist"), vector);
    EXPECT_EQ(files->getStringFromFile(dir + "text.txt"), "text ü\n");
    EXPECT_EQ(files->getDataFromFile(dir + "bytes.bin"), bytes);

    // Relative names are read through the lookup.
    files->setResourceRoot(dir);
    files->setSearchPaths({});
    EXPECT_EQ(files->getValueMapFromFile("map.plist"), map);

    EXPECT_TRUE(files->createDirectory(dir + "x/y/z"));
    EXPECT_TRUE(files->createDirectory(dir + "x/y/z"));
    EXPECT_TRUE(files->copyFile(dir + "map.plist", dir + "x/y/z/copy.plist"));
    EXPECT_TRUE(files->renameFile(dir + "x/y/z/copy.plist", dir + "moved.plist"));
    EXPECT_EQ(files->getValueMapFromFile(dir + "moved.plist"), map);
    EXPECT_TRUE(files->removeFile(dir + "moved.plist"));
    EXPECT_FALSE(files->removeFile(dir + "moved.plist"));
    EXPECT_FALSE(files->isFileExist(dir + "moved.plist"));
}

TEST_F(FileUtilsTest, UnreadableFilesGiveEmptyResultsAndOneLogLineEach) {
    FileUtils* files = FileUtils::getInstance();
    files->setResourceRoot(_folder.path());
    testlog::LogCapture log;
    EXPECT_TRUE(files->getValueMapFromFile("nowhere.plist").empty());
    EXPECT_TRUE(files->getValueVectorFromFile(_folder.file("nowhere.plist")).empty());
    EXPECT_TRUE(files->getStringFromFile("nowhere.txt").empty());
    EXPECT_TRUE(files->getDataFromFile(_folder.file("nowhere.bin")).empty());
    EXPECT_FALSE(files->copyFile(_folder.file("nowhere.bin"), _folder.file("copy.bin")));
    EXPECT_FALSE(files->createDirectory(_folder.put("file", "x") + "/below"));
    EXPECT_EQ(log.count(engine::LogLevel::Warning), 6u) << log.dump();
    EXPECT_EQ(log.lines().size(), 6u) << log.dump();
    for (const char* name : {"nowhere.plist", "nowhere.txt", "nowhere.bin", "file/below"})
        EXPECT_GE(log.count(engine::LogLevel::Warning, {name}), 1u) << name << "\n" << log.dump();
    EXPECT_FALSE(files->isFileExist(_folder.file("copy.bin")));
}

namespace {

// Version `n` of a plist of about a megabyte; every part of it depends on `n`.
ValueMap largeVersion(int n) {
    ValueVector puzzles;
    for (int i = 0; i < 6000; ++i)
        puzzles.push_back(ValueMap{{"id", n * 100000 + i},
                                   {"name", "puzzle " + std::to_string(n) + "/" + std::to_string(i)},
                                   {"time", n + i / 1000.0}});
    return ValueMap{{"version", n}, {"puzzles", std::move(puzzles)}};
}

} // namespace

// A writer killed at a random moment leaves the old file or the new one, whole, never a mixture.
TEST_F(FileUtilsTest, KilledWriterLeavesAWholeFile) {
    std::string path = FileUtils::getInstance()->getWritablePath() + "big.plist";
    ASSERT_TRUE(FileUtils::getInstance()->writeValueMapToFile(largeVersion(0), path));
    for (int round = 0; round < 4; ++round) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ready[0]);
            for (int n = 1;; ++n) {
                FileUtils::getInstance()->writeValueMapToFile(largeVersion(n), path);
                if (n == 1 && ::write(ready[1], "x", 1) != 1)
                    ::_exit(1);
            }
        }
        ::close(ready[1]);
        char mark;
        ASSERT_EQ(::read(ready[0], &mark, 1), 1);
        ::close(ready[0]);
        ::usleep(static_cast<useconds_t>(3000 + round * 7919));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status));

        ValueMap back;
        std::string reason;
        ASSERT_TRUE(engine::plist::loadDictionary(path, back, reason)) << reason;
        EXPECT_EQ(back, largeVersion(back["version"].asInt())) << "round " << round;
        EXPECT_GE(back["version"].asInt(), 1);
    }
}

// The background worker reads and writes while the main thread looks files up and changes the settings.
TEST_F(FileUtilsTest, WorkerThreadAndMainThreadShareTheServices) {
    FileUtils* files = FileUtils::getInstance();
    std::string dir = files->getWritablePath();
    _folder.put("res/resources-2x/a.png", "a");
    std::atomic<bool> failed{false};
    std::thread worker([&] {
        for (int i = 0; i < 200; ++i) {
            std::string path = files->writableFilePath("w" + std::to_string(i % 4) + ".plist");
            if (!files->writeValueMapToFile(ValueMap{{"i", i}}, path) ||
                files->getValueMapFromFile(path) != ValueMap{{"i", i}})
                failed = true;
        }
    });
    for (int i = 0; i < 200; ++i) {
        files->setResourceRoot(_folder.file("res"));
        files->setSearchResolutionsOrder({i % 2 ? "resources-2x" : "resources-1x", "resources-2x"});
        files->addSearchPath("extra" + std::to_string(i));
        EXPECT_FALSE(files->fullPathForFilename("a.png").empty());
    }
    worker.join();
    EXPECT_FALSE(failed);
    EXPECT_EQ(files->getWritablePath(), dir);
}

// One process at a time holds the data folder; the holder may ask again, and the lock ends with it.
TEST_F(FileUtilsTest, DataFolderLockIsHeldByOneProcess) {
    FileUtils* files = FileUtils::getInstance();
    int ready[2];
    int release[2];
    ASSERT_EQ(::pipe(ready), 0);
    ASSERT_EQ(::pipe(release), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        char mark = files->lockWritableFolder() ? 'y' : 'n';
        if (::write(ready[1], &mark, 1) != 1 || ::read(release[0], &mark, 1) != 1)
            ::_exit(1);
        ::_exit(0);
    }
    char mark = 0;
    ASSERT_EQ(::read(ready[0], &mark, 1), 1);
    EXPECT_EQ(mark, 'y');
    EXPECT_FALSE(files->lockWritableFolder()) << "another process holds the folder";
    ASSERT_EQ(::write(release[1], "x", 1), 1);
    int status = 0;
    ::waitpid(child, &status, 0);
    for (int fd : {ready[0], ready[1], release[0], release[1]})
        ::close(fd);

    EXPECT_TRUE(files->lockWritableFolder()) << "the lock ended with its holder";
    EXPECT_TRUE(files->lockWritableFolder()) << "asking again keeps it";
    EXPECT_TRUE(std::filesystem::is_empty(files->getWritablePath())) << "locking writes nothing";

    files->setWritablePath(_folder.file("other"));
    EXPECT_TRUE(files->lockWritableFolder());
    files->setWritablePath(_folder.file("data"));
}
