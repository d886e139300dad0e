// The settings store: defaults, kinds on disk, reloads, damaged files and values surviving a kill.
#include "engine/io/UserDefault.h"

#include "engine/io/FileUtils.h"
#include "engine/io/Plist.h"
#include "engine/io/TempFolder.h"
#include "support/LogCapture.h"

#include <algorithm>
#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

using engine::FileUtils;
using engine::UserDefault;
using engine::Value;
using engine::ValueMap;
using enginetest::TempFolder;

namespace {

class UserDefaultTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (const char* old = std::getenv("TAVLIN_DATA_DIR"))
            _dataDir = old, _hadDataDir = true;
        ::unsetenv("TAVLIN_DATA_DIR");
        FileUtils::getInstance()->setWritablePath(_folder.path());
        UserDefault::getInstance()->reload();
    }
    void TearDown() override {
        FileUtils::getInstance()->setWritablePath("");
        if (_hadDataDir)
            ::setenv("TAVLIN_DATA_DIR", _dataDir.c_str(), 1);
        UserDefault::getInstance()->reload();
    }
    std::string settingsFile() const { return _folder.file("UserDefault.plist"); }

    TempFolder _folder;

private:
    std::string _dataDir;
    bool _hadDataDir = false;
};

} // namespace

TEST_F(UserDefaultTest, AbsentKeysGiveTheDefaultsAndNoFileIsNeeded) {
    UserDefault* settings = UserDefault::getInstance();
    EXPECT_EQ(settings->getFilePath(), settingsFile());
    EXPECT_FALSE(settings->getBoolForKey("UserDefaultsSoundKey"));
    EXPECT_TRUE(settings->getBoolForKey("UserDefaultsSoundKey", true));
    EXPECT_EQ(settings->getIntegerForKey("UserDefaultsHintCountKey", 10), 10);
    EXPECT_EQ(settings->getDoubleForKey("Version"), 0.0);
    EXPECT_EQ(settings->getStringForKey("name", "none"), "none");
    EXPECT_FALSE(settings->hasKey("Version"));
    EXPECT_FALSE(std::filesystem::exists(settingsFile()));
}

TEST_F(UserDefaultTest, ValuesAreStoredWithTheirKindsAndSurviveAReload) {
    UserDefault* settings = UserDefault::getInstance();
    settings->setBoolForKey("UserDefaultsMusicKey", true);
    settings->setIntegerForKey("Ongoing.plist", -1);
    settings->setIntegerForKey("UserDefaultsHintCountKey", 7);
    settings->setDoubleForKey("Version", 1.1);
    settings->setStringForKey("name", "a <b> & c");

    EXPECT_EQ(engine::plist::readDictionary(settingsFile()), (ValueMap{{"UserDefaultsMusicKey", true},
                                                                       {"Ongoing.plist", -1},
                                                                       {"UserDefaultsHintCountKey", 7},
                                                                       {"Version", 1.1},
                                                                       {"name", "a <b> & c"}}));
    settings->reload();
    EXPECT_TRUE(settings->getBoolForKey("UserDefaultsMusicKey"));
    EXPECT_EQ(settings->getIntegerForKey("Ongoing.plist", 5), -1);
    EXPECT_EQ(settings->getIntegerForKey("UserDefaultsHintCountKey", 10), 7);
    EXPECT_EQ(settings->getDoubleForKey("Version"), 1.1);
    EXPECT_EQ(settings->getStringForKey("name"), "a <b> & c");

    settings->deleteValueForKey("name");
    settings->reload();
    EXPECT_EQ(settings->getStringForKey("name", "gone"), "gone");
}

TEST_F(UserDefaultTest, DamagedFileIsKeptAsideAndTheStoreStartsFromDefaults) {
    const std::string damaged = "<plist><dict><key>UserDefaultsHintCountKey</key><integer>3";
    _folder.put("UserDefault.plist", damaged);
    UserDefault* settings = UserDefault::getInstance();
    testlog::LogCapture log;
    settings->reload();
    EXPECT_EQ(settings->getIntegerForKey("UserDefaultsHintCountKey", 10), 10);
    EXPECT_EQ(log.lines().size(), 1u) << log.dump();
    EXPECT_EQ(log.count(engine::LogLevel::Warning, {settingsFile(), settingsFile() + ".damaged"}), 1u)
        << log.dump();
    EXPECT_EQ(TempFolder::slurp(settingsFile() + ".damaged"), damaged);

    settings->setIntegerForKey("UserDefaultsHintCountKey", 4);
    EXPECT_EQ(engine::plist::readDictionary(settingsFile()), (ValueMap{{"UserDefaultsHintCountKey", 4}}));
}

TEST_F(UserDefaultTest, DamagedCopiesNeverReplaceEarlierOnesNorGiveUpOnAFolder) {
    _folder.put("UserDefault.plist.damaged", "an older damage");
    std::filesystem::create_directories(settingsFile() + ".damaged.1");
    _folder.put("UserDefault.plist", "<plist><dict><key>x</key>");
    UserDefault* settings = UserDefault::getInstance();
    testlog::LogCapture log;
    settings->reload();
    settings->getIntegerForKey("x");
    EXPECT_EQ(log.count(engine::LogLevel::Warning, {"\"" + settingsFile() + ".damaged.2\""}), 1u)
        << log.dump();
    EXPECT_TRUE(std::filesystem::is_directory(settingsFile() + ".damaged.1"));
    EXPECT_EQ(TempFolder::slurp(settingsFile() + ".damaged"), "an older damage");
    EXPECT_EQ(TempFolder::slurp(settingsFile() + ".damaged.2"), "<plist><dict><key>x</key>");
}

TEST_F(UserDefaultTest, WrongKindsReadThroughConversionOrTheDefault) {
    engine::plist::writeFile(Value(ValueMap{{"flag", 1}, {"count", "12"}, {"list", engine::ValueVector{1}}}),
                             settingsFile());
    UserDefault* settings = UserDefault::getInstance();
    settings->reload();
    EXPECT_TRUE(settings->getBoolForKey("flag"));
    EXPECT_EQ(settings->getIntegerForKey("count"), 12);
    EXPECT_EQ(settings->getIntegerForKey("list", 9), 9);
}

// Every value whose setter returned before the kill is there afterwards.
TEST_F(UserDefaultTest, ReturnedSettersSurviveAKill) {
    int acks[2];
    ASSERT_EQ(::pipe(acks), 0);
    pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(acks[0]);
        for (int n = 1;; ++n) {
            UserDefault::getInstance()->setIntegerForKey("counter", n);
            UserDefault::getInstance()->setStringForKey("text", std::to_string(n));
            if (::write(acks[1], &n, sizeof n) != sizeof n)
                ::_exit(1);
        }
    }
    ::close(acks[1]);
    int last = 0;
    for (int received = 0; received < 40; ++received)
        ASSERT_EQ(::read(acks[0], &last, sizeof last), static_cast<ssize_t>(sizeof last));
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(acks[0]);

    UserDefault* settings = UserDefault::getInstance();
    settings->reload();
    int counter = settings->getIntegerForKey("counter");
    EXPECT_GE(counter, last);
    // The child may have written a few more before the kill landed; text is saved right after counter.
    int text = std::stoi(settings->getStringForKey("text", "0"));
    EXPECT_TRUE(text == counter || text == counter - 1) << counter << " " << text;
    EXPECT_FALSE(std::filesystem::exists(settingsFile() + ".damaged"));
}
