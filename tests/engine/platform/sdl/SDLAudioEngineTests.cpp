// The SDL_mixer audio engine on SDL's dummy device, and its silent form.
#include "support/PlatformTestSupport.h"

#include "engine/platform/sdl/SDLAudioEngine.h"
#include "support/LogCapture.h"

#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>

using namespace engine;

namespace {

// A mono 16-bit WAV file of `samples` samples of a square wave.
void writeWav(const std::string& path, std::uint32_t samples) {
    std::ofstream out(path, std::ios::binary);
    auto u32 = [&out](std::uint32_t v) { out.write(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&out](std::uint16_t v) { out.write(reinterpret_cast<const char*>(&v), 2); };
    out.write("RIFF", 4);
    u32(36 + samples * 2);
    out.write("WAVEfmt ", 8);
    u32(16);
    u16(1);
    u16(1);
    u32(22050);
    u32(22050 * 2);
    u16(2);
    u16(16);
    out.write("data", 4);
    u32(samples * 2);
    for (std::uint32_t i = 0; i < samples; ++i)
        u16(static_cast<std::uint16_t>((i / 50) % 2 ? 8000 : -8000));
}

// The state a game sees must be the same whether or not a device plays the sound.
void exerciseMusic(SDLAudioEngine& audio, const std::string& music) {
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.pauseBackgroundMusic(); // nothing started: nothing to pause or resume
    audio.resumeBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.playBackgroundMusic(music, true);
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.pauseBackgroundMusic();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.resumeBackgroundMusic();
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.stopBackgroundMusic(false);
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.resumeBackgroundMusic(); // a stopped track is not resumed
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.playBackgroundMusic(music, true); // kept data plays again from the start
    EXPECT_TRUE(audio.isBackgroundMusicPlaying());
    audio.stopBackgroundMusic(true);
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
    audio.setBackgroundMusicVolume(1.5f);
    EXPECT_EQ(audio.getBackgroundMusicVolume(), 1.0f);
    audio.setEffectsVolume(-1);
    EXPECT_EQ(audio.getEffectsVolume(), 0.0f);
}

TEST(SDLAudioEngineTest, PlaysEffectsAndLoopsMusicOnTheDummyDevice) {
    std::string folder = sdltest::freshFolder("audio");
    writeWav(folder + "effect.wav", 2205);
    writeWav(folder + "music.wav", 22050);
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    SDLAudioEngine audio(false);
    ASSERT_FALSE(audio.isSilent()) << "SDL's dummy audio device should open";
    audio.preloadEffect(folder + "effect.wav");
    unsigned int first = audio.playEffect(folder + "effect.wav", false, 1.0f, -0.5f, 0.8f);
    unsigned int second = audio.playEffect(folder + "effect.wav", true, 1.0f, 0.0f, 1.0f);
    EXPECT_GT(first, 0u);
    EXPECT_GT(second, first);
    audio.stopEffect(second);
    testlog::LogCapture log;
    EXPECT_EQ(audio.playEffect(folder + "missing.wav", false, 1, 0, 1), 0u);
    EXPECT_GT(audio.playEffect(folder + "effect.wav", false, 2.0f, 0, 1), 0u) << "played at its own pitch";
    EXPECT_EQ(log.count(engine::LogLevel::Warning, {folder + "missing.wav"}), 1u) << log.dump();
    EXPECT_EQ(log.count(engine::LogLevel::Info, {"2.00"}), 1u) << "the pitch asked for is told\n"
                                                               << log.dump();
    exerciseMusic(audio, folder + "music.wav");
    log.clear();
    audio.playBackgroundMusic(folder + "missing.wav", true);
    EXPECT_GE(log.count(engine::LogLevel::Warning, {folder + "missing.wav"}), 1u) << log.dump();
    EXPECT_FALSE(audio.isBackgroundMusicPlaying());
}

TEST(SDLAudioEngineTest, WithoutADeviceItIsSilentButKeepsItsState) {
    SDLAudioEngine audio(true);
    EXPECT_TRUE(audio.isSilent());
    EXPECT_EQ(audio.playEffect("/no/such/effect.wav", false, 1, 0, 1), 0u);
    audio.preloadEffect("/no/such/effect.wav");
    exerciseMusic(audio, "/no/such/music.wav");
}

} // namespace
