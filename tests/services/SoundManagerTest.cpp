// The sound gate: the switches read at start, the preload order, muted effects and music.
#include "services/SoundManager.h"

#include "engine/audio/NullAudioEngine.h"
#include "engine/core/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// Runs the static SoundManager against an audio engine that records calls instead of playing them.
// Each test starts from an empty settings folder, may store a switch, and calls setup, which reads
// the switches and makes the first engine calls. The recorded calls are then compared by name and
// file. A stored true under either key means switched off, the opposite of the argument to
// turnSoundON and turnMusicON.
class SoundManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ::unsetenv("TAVLIN_DATA_DIR");
        // The process number in the name keeps test processes that run at the same time out of
        // each other's folders.
        _folder = std::filesystem::temp_directory_path() / ("tavlin-sound-" + std::to_string(::getpid()));
        std::filesystem::remove_all(_folder);
        std::filesystem::create_directories(_folder);
        engine::FileUtils::getInstance()->setWritablePath(_folder.string());
        // Must follow the change of the writable path, so that the settings are read from the new,
        // empty folder.
        engine::UserDefault::getInstance()->reload();
        engine::Director::getInstance()->setAudioEngine(&_audio);
    }
    void TearDown() override {
        // The director holds a plain pointer to _audio, so it is taken back before the fixture and
        // its member are destroyed.
        engine::Director::getInstance()->setAudioEngine(nullptr);
        std::filesystem::remove_all(_folder);
    }

    // Keeps the order of the calls and cuts each path to its file name, so the expectations do not
    // depend on where the sounds lie.
    std::vector<std::string> callsNamed(const std::string& name) const {
        std::vector<std::string> paths;
        for (const auto& call : _audio.getCalls()) {
            if (call.name == name) {
                paths.push_back(std::filesystem::path(call.path).filename().string());
            }
        }
        return paths;
    }

    std::filesystem::path _folder;
    engine::NullAudioEngine _audio;
};

} // namespace

TEST_F(SoundManagerTest, SetupPreloadsTheEffectsInOrderAndStartsTheMusic) {
    SoundManager::setup();
    EXPECT_EQ(callsNamed("preloadEffect"),
              (std::vector<std::string>{"woohoo.wav", "shortaplause.wav", "tick.mp3", "tock.wav", "blop.wav",
                                        "drop.wav"}));
    EXPECT_EQ(callsNamed("playBackgroundMusic"), std::vector<std::string>{"lemoncreme.wav"});
    SoundManager::playEffect("drop.wav");
    EXPECT_EQ(callsNamed("playEffect"), std::vector<std::string>{"drop.wav"});
}

TEST_F(SoundManagerTest, SoundSwitchedOffAtLaunchPreloadsNothingUntilSwitchedOn) {
    engine::UserDefault::getInstance()->setBoolForKey(UserDefaultsSoundKey, true);
    SoundManager::setup();
    EXPECT_TRUE(callsNamed("preloadEffect").empty());
    SoundManager::playEffect("blop.wav");
    EXPECT_TRUE(callsNamed("playEffect").empty());

    SoundManager::turnSoundON(true);
    SoundManager::playEffect("blop.wav");
    EXPECT_EQ(callsNamed("playEffect"), std::vector<std::string>{"blop.wav"});
    // Switching on does not catch up on the preload; the effect plays without it.
    EXPECT_TRUE(callsNamed("preloadEffect").empty());
}

TEST_F(SoundManagerTest, MusicSwitchedOffAtLaunchStartsOnlyWhenSwitchedOn) {
    engine::UserDefault::getInstance()->setBoolForKey(UserDefaultsMusicKey, true);
    SoundManager::setup();
    EXPECT_TRUE(callsNamed("playBackgroundMusic").empty());
    SoundManager::turnMusicON(true);
    EXPECT_EQ(callsNamed("playBackgroundMusic"), std::vector<std::string>{"lemoncreme.wav"});
    SoundManager::turnMusicON(false);
    ASSERT_EQ(_audio.getCalls().back().name, "stopBackgroundMusic");
    // Music off with effects still on shows that the two switches are independent.
    EXPECT_FALSE(SoundManager::isEffectsMuted());
    EXPECT_TRUE(SoundManager::isMusicMuted());
}
