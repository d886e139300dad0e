// The sound gate: two process-wide mute flags over the engine's audio.
#include "services/SoundManager.h"

#include "engine/audio/AudioEngine.h"
#include "engine/core/Director.h"
#include "engine/io/FileUtils.h"
#include "engine/io/UserDefault.h"

const char* const UserDefaultsSoundKey = "UserDefaultsSoundKey";
const char* const UserDefaultsMusicKey = "UserDefaultsMusicKey";

namespace {

bool effectsMuted = false;
bool musicMuted = false;

const char* const backgroundMusic = "lemoncreme.wav";
const char* const preloadedEffects[] = {"woohoo.wav", "shortaplause.wav", "tick.mp3",
                                        "tock.wav",   "blop.wav",         "drop.wav"};

engine::AudioEngine* audio() {
    return engine::Director::getInstance()->getAudioEngine();
}

// The full path of a sound, or the name itself so the audio engine can say which file it missed.
std::string soundPath(const std::string& name) {
    std::string path = engine::FileUtils::getInstance()->fullPathForFilename(name);
    return path.empty() ? name : path;
}

void startMusic() {
    if (engine::AudioEngine* engine = audio()) {
        engine->playBackgroundMusic(soundPath(backgroundMusic), true);
    }
}

} // namespace

void SoundManager::setup() {
    auto* settings = engine::UserDefault::getInstance();
    effectsMuted = settings->getBoolForKey(UserDefaultsSoundKey, false);
    musicMuted = settings->getBoolForKey(UserDefaultsMusicKey, false);
    engine::AudioEngine* engine = audio();
    if (!effectsMuted && engine) {
        for (const char* effect : preloadedEffects) {
            engine->preloadEffect(soundPath(effect));
        }
    }
    if (!musicMuted) {
        startMusic();
    }
}

void SoundManager::turnSoundON(bool on) {
    effectsMuted = !on;
}

void SoundManager::turnMusicON(bool on) {
    musicMuted = !on;
    if (on) {
        startMusic();
    } else if (engine::AudioEngine* engine = audio()) {
        engine->stopBackgroundMusic(false);
    }
}

void SoundManager::playEffect(const std::string& name) {
    if (effectsMuted) {
        return;
    }
    if (engine::AudioEngine* engine = audio()) {
        engine->playEffect(soundPath(name), false, 1.0f, 0.0f, 1.0f);
    }
}

bool SoundManager::isEffectsMuted() {
    return effectsMuted;
}
bool SoundManager::isMusicMuted() {
    return musicMuted;
}
