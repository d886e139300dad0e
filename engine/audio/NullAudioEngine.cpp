// The recording null audio engine.
#include "engine/audio/NullAudioEngine.h"

#include <algorithm>

namespace engine {

void NullAudioEngine::record(const std::string& name, const std::string& path, bool loop, float value) {
    _calls.push_back({name, path, loop, value});
}

void NullAudioEngine::preloadEffect(const std::string& path) {
    record("preloadEffect", path);
}

void NullAudioEngine::unloadEffect(const std::string& path) {
    record("unloadEffect", path);
}

unsigned int NullAudioEngine::playEffect(const std::string& path, bool loop, float, float, float gain) {
    record("playEffect", path, loop, gain);
    return _nextEffectId++;
}

void NullAudioEngine::stopEffect(unsigned int effectId) {
    record("stopEffect", "", false, float(effectId));
}

void NullAudioEngine::stopAllEffects() {
    record("stopAllEffects");
}

void NullAudioEngine::pauseAllEffects() {
    record("pauseAllEffects");
}

void NullAudioEngine::resumeAllEffects() {
    record("resumeAllEffects");
}

void NullAudioEngine::preloadBackgroundMusic(const std::string& path) {
    record("preloadBackgroundMusic", path);
}

void NullAudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
    record("playBackgroundMusic", path, loop);
    _musicPath = path;
    _musicPlaying = true;
    _musicPaused = false;
}

void NullAudioEngine::pauseBackgroundMusic() {
    record("pauseBackgroundMusic");
    if (_musicPlaying) {
        _musicPlaying = false;
        _musicPaused = true;
    }
}

void NullAudioEngine::resumeBackgroundMusic() {
    record("resumeBackgroundMusic");
    if (_musicPaused) {
        _musicPlaying = true;
        _musicPaused = false;
    }
}

void NullAudioEngine::stopBackgroundMusic(bool releaseData) {
    record("stopBackgroundMusic", "", false, releaseData ? 1.0f : 0.0f);
    _musicPlaying = false;
    _musicPaused = false;
}

void NullAudioEngine::setEffectsVolume(float volume) {
    _effectsVolume = std::clamp(volume, 0.0f, 1.0f);
    record("setEffectsVolume", "", false, _effectsVolume);
}

void NullAudioEngine::setBackgroundMusicVolume(float volume) {
    _musicVolume = std::clamp(volume, 0.0f, 1.0f);
    record("setBackgroundMusicVolume", "", false, _musicVolume);
}

std::size_t NullAudioEngine::countCalls(const std::string& name) const {
    return static_cast<std::size_t>(
        std::count_if(_calls.begin(), _calls.end(), [&](const Call& c) { return c.name == name; }));
}

void NullAudioEngine::clear() {
    _calls.clear();
    _nextEffectId = 1;
    _musicPlaying = false;
    _musicPaused = false;
    _musicPath.clear();
    _effectsVolume = 1.0f;
    _musicVolume = 1.0f;
}

} // namespace engine
