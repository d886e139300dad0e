// The gate every sound effect and the background music pass through, following the two sound switches.
#pragma once

#include <string>

extern const char* const UserDefaultsSoundKey;
extern const char* const UserDefaultsMusicKey;

class SoundManager {
public:
    // Reads both switches, preloads the effects unless they are off and starts the music unless it is off.
    static void setup();
    static void turnSoundON(bool on);
    static void turnMusicON(bool on);
    // Plays the effect once, unless sound effects are switched off.
    static void playEffect(const std::string& name);

    static bool isEffectsMuted();
    static bool isMusicMuted();
};
