// The AudioEngine over SDL_mixer, silent (but keeping its state) when no audio device can be opened.
#pragma once

#include "engine/audio/AudioEngine.h"

#include <map>
#include <string>
#include <vector>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine {

class SDLAudioEngine : public AudioEngine {
public:
    // Opens the default audio device; with `silent`, or when no device opens, nothing is heard but every
    // call still answers as if it had been (music state, volumes).
    explicit SDLAudioEngine(bool silent);
    ~SDLAudioEngine() override;

    bool isSilent() const { return !_open; }

    void preloadEffect(const std::string& path) override;
    void unloadEffect(const std::string& path) override;
    // SDL_mixer plays at the recorded pitch; another pitch is reported once and played unchanged.
    unsigned int playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) override;
    void stopEffect(unsigned int effectId) override;
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;

    void preloadBackgroundMusic(const std::string& path) override;
    void playBackgroundMusic(const std::string& path, bool loop) override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    void stopBackgroundMusic(bool releaseData) override;
    bool isBackgroundMusicPlaying() const override;

    void setEffectsVolume(float volume) override;
    float getEffectsVolume() const override { return _effectsVolume; }
    void setBackgroundMusicVolume(float volume) override;
    float getBackgroundMusicVolume() const override { return _musicVolume; }

private:
    static constexpr int kChannels = 16;
    Mix_Chunk* chunkFor(const std::string& path);
    Mix_Music* musicFor(const std::string& path);

    bool _open = false;
    float _effectsVolume = 1.0f;
    float _musicVolume = 1.0f;
    std::map<std::string, Mix_Chunk*> _chunks;
    std::map<std::string, bool> _reported;
    std::string _musicPath;
    Mix_Music* _music = nullptr;
    // The state of the music as the game set it; what is heard follows it when a device is open.
    bool _musicStarted = false;
    bool _musicPaused = false;
    unsigned int _nextEffectId = 1;
    std::vector<unsigned int> _channelEffect;
    bool _pitchReported = false;
};

} // namespace engine
