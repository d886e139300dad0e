// Sound effects on mixer channels and one music stream, through SDL_mixer.
#include "engine/platform/sdl/SDLAudioEngine.h"

#include "engine/base/Log.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

int mixerVolume(float v) {
    return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

} // namespace

SDLAudioEngine::SDLAudioEngine(bool silent) : _channelEffect(kChannels, 0) {
    if (silent)
        return;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        logWarning("Audio: no audio system (%s); playing silently", SDL_GetError());
        return;
    }
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        logWarning("Audio: no audio device (%s); playing silently", Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    _open = true;
    Mix_AllocateChannels(kChannels);
}

SDLAudioEngine::~SDLAudioEngine() {
    if (!_open)
        return;
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& c : _chunks)
        if (c.second)
            Mix_FreeChunk(c.second);
    if (_music)
        Mix_FreeMusic(_music);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SDLAudioEngine::chunkFor(const std::string& path) {
    auto it = _chunks.find(path);
    if (it != _chunks.end())
        return it->second;
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk)
        logWarning("Audio: cannot load the effect \"%s\": %s", path.c_str(), Mix_GetError());
    _chunks[path] = chunk;
    return chunk;
}

Mix_Music* SDLAudioEngine::musicFor(const std::string& path) {
    if (_music && _musicPath == path)
        return _music;
    if (_music) {
        Mix_HaltMusic();
        Mix_FreeMusic(_music);
        _music = nullptr;
    }
    _musicPath = path;
    _music = Mix_LoadMUS(path.c_str());
    if (!_music && !_reported[path]) {
        _reported[path] = true;
        logWarning("Audio: cannot load the music \"%s\": %s", path.c_str(), Mix_GetError());
    }
    return _music;
}

void SDLAudioEngine::preloadEffect(const std::string& path) {
    if (_open && !path.empty())
        chunkFor(path);
}

void SDLAudioEngine::unloadEffect(const std::string& path) {
    auto it = _chunks.find(path);
    if (it == _chunks.end())
        return;
    if (it->second) {
        for (int ch = 0; ch < kChannels; ++ch)
            if (Mix_GetChunk(ch) == it->second)
                Mix_HaltChannel(ch);
        Mix_FreeChunk(it->second);
    }
    _chunks.erase(it);
}

unsigned int SDLAudioEngine::playEffect(const std::string& path, bool loop, float pitch, float pan,
                                        float gain) {
    if (!_open || path.empty())
        return 0;
    if (pitch != 1.0f && !_pitchReported) {
        _pitchReported = true;
        log("Audio: effects play at their recorded pitch (asked for %.2f)", pitch);
    }
    Mix_Chunk* chunk = chunkFor(path);
    if (!chunk)
        return 0;
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0 || channel >= kChannels)
        return 0;
    Mix_Volume(channel, mixerVolume(gain * _effectsVolume));
    float p = std::clamp(pan, -1.0f, 1.0f);
    auto left = static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, 1.0f - p)));
    auto right = static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, 1.0f + p)));
    Mix_SetPanning(channel, left, right);
    unsigned int id = _nextEffectId++;
    if (_nextEffectId == 0)
        _nextEffectId = 1;
    _channelEffect[static_cast<std::size_t>(channel)] = id;
    return id;
}

void SDLAudioEngine::stopEffect(unsigned int effectId) {
    if (!_open || effectId == 0)
        return;
    for (int ch = 0; ch < kChannels; ++ch) {
        if (_channelEffect[static_cast<std::size_t>(ch)] == effectId) {
            _channelEffect[static_cast<std::size_t>(ch)] = 0;
            Mix_HaltChannel(ch);
        }
    }
}

void SDLAudioEngine::stopAllEffects() {
    if (_open)
        Mix_HaltChannel(-1);
    std::fill(_channelEffect.begin(), _channelEffect.end(), 0u);
}

void SDLAudioEngine::pauseAllEffects() {
    if (_open)
        Mix_Pause(-1);
}

void SDLAudioEngine::resumeAllEffects() {
    if (_open)
        Mix_Resume(-1);
}

void SDLAudioEngine::preloadBackgroundMusic(const std::string& path) {
    if (_open && !path.empty() && !(_musicStarted && path != _musicPath))
        musicFor(path);
}

void SDLAudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
    if (path.empty())
        return;
    _musicStarted = true;
    _musicPaused = false;
    if (!_open) {
        _musicPath = path;
        return;
    }
    Mix_Music* music = musicFor(path);
    if (!music) {
        _musicStarted = false;
        return;
    }
    Mix_VolumeMusic(mixerVolume(_musicVolume));
    if (Mix_PlayMusic(music, loop ? -1 : 1) != 0) {
        logWarning("Audio: cannot play the music \"%s\": %s", path.c_str(), Mix_GetError());
        _musicStarted = false;
    }
}

void SDLAudioEngine::pauseBackgroundMusic() {
    if (!_musicStarted)
        return;
    _musicPaused = true;
    if (_open)
        Mix_PauseMusic();
}

void SDLAudioEngine::resumeBackgroundMusic() {
    if (!_musicStarted)
        return;
    _musicPaused = false;
    if (_open)
        Mix_ResumeMusic();
}

void SDLAudioEngine::stopBackgroundMusic(bool releaseData) {
    _musicStarted = false;
    _musicPaused = false;
    if (!_open)
        return;
    Mix_HaltMusic();
    if (releaseData && _music) {
        Mix_FreeMusic(_music);
        _music = nullptr;
        _musicPath.clear();
    }
}

bool SDLAudioEngine::isBackgroundMusicPlaying() const {
    if (!_musicStarted || _musicPaused)
        return false;
    // Music played once stops by itself at its end.
    return !_open || Mix_PlayingMusic() != 0;
}

void SDLAudioEngine::setEffectsVolume(float volume) {
    _effectsVolume = std::clamp(volume, 0.0f, 1.0f);
    if (_open)
        Mix_Volume(-1, mixerVolume(_effectsVolume));
}

void SDLAudioEngine::setBackgroundMusicVolume(float volume) {
    _musicVolume = std::clamp(volume, 0.0f, 1.0f);
    if (_open)
        Mix_VolumeMusic(mixerVolume(_musicVolume));
}

} // namespace engine
