// An AudioEngine that plays nothing and records every call, for headless runs and tests.
#pragma once

#include "engine/audio/AudioEngine.h"

#include <string>
#include <vector>

namespace engine {

class NullAudioEngine : public AudioEngine {
public:
    // One recorded call: its name ("playEffect", "pauseBackgroundMusic", ...), the path if any, the loop
    // flag and the volume where they apply.
    struct Call {
        std::string name;
        std::string path;
        bool loop = false;
        float value = 0.0f;
    };

    void preloadEffect(const std::string& path) override;
    void unloadEffect(const std::string& path) override;
    unsigned int playEffect(const std::string& path, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                            float gain = 1.0f) override;
    void stopEffect(unsigned int effectId) override;
    void stopAllEffects() override;
    void pauseAllEffects() override;
    void resumeAllEffects() override;

    void preloadBackgroundMusic(const std::string& path) override;
    void playBackgroundMusic(const std::string& path, bool loop = true) override;
    void pauseBackgroundMusic() override;
    void resumeBackgroundMusic() override;
    void stopBackgroundMusic(bool releaseData = false) override;
    bool isBackgroundMusicPlaying() const override { return _musicPlaying; }

    void setEffectsVolume(float volume) override;
    float getEffectsVolume() const override { return _effectsVolume; }
    void setBackgroundMusicVolume(float volume) override;
    float getBackgroundMusicVolume() const override { return _musicVolume; }

    const std::vector<Call>& getCalls() const { return _calls; }
    // How many recorded calls have this name.
    std::size_t countCalls(const std::string& name) const;
    const std::string& getBackgroundMusicPath() const { return _musicPath; }
    // Forgets the calls and the state.
    void clear();

private:
    void record(const std::string& name, const std::string& path = "", bool loop = false, float value = 0.0f);

    std::vector<Call> _calls;
    unsigned int _nextEffectId = 1;
    bool _musicPlaying = false;
    bool _musicPaused = false;
    std::string _musicPath;
    float _effectsVolume = 1.0f;
    float _musicVolume = 1.0f;
};

} // namespace engine
