// The null audio engine records calls and keeps the music state the game queries.
#include "engine/audio/NullAudioEngine.h"

#include <gtest/gtest.h>

using engine::NullAudioEngine;

TEST(NullAudioEngineTest, RecordsCallsAndTracksTheMusicState) {
    NullAudioEngine audio;
    unsigned int first = audio.playEffect("res/Sounds/tap.wav", false, 1.0f, 0.0f, 0.5f);
    unsigned int second = audio.playEffect("res/Sounds/tap.wav", true, 1.0f, 0.0f, 1.0f);
    EXPECT_NE(first, 0u);
    EXPECT_NE(first, second);
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.resumeBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying()) << "nothing to resume";
    audio.playBackgroundMusic("res/Sounds/music.ogg", true);
    audio.pauseBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.resumeBackgroundMusic();
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.setEffectsVolume(3.0f);
    EXPECT_EQ(audio.getEffectsVolume(), 1.0f);
    EXPECT_EQ(audio.countCalls("playEffect"), 2u);
    ASSERT_FALSE(audio.getCalls().empty());
    EXPECT_EQ(audio.getCalls()[1].loop, true);
    EXPECT_EQ(audio.getBackgroundMusicPath(), "res/Sounds/music.ogg");
}
