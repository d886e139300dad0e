// The game's entry point.
#include "shell/BuildSettings.h"

#include <cstdio>

int main() {
    std::printf("Tavlin %s\nThe game window is not part of this build yet: there is nothing to play.\n",
                BuildSettings::version);
    return 0;
}
