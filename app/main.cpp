// The game's entry point: the SDL platform runs the game's application.
#include "TavlinApplication.h"

#include "engine/platform/sdl/SDLPlatform.h"

#include <cstdio>
#include <string>
#include <vector>

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    engine::LaunchOptions options;
    std::string error;
    if (!engine::LaunchOptions::parse(args, options, error)) {
        std::fprintf(stderr, "tavlin: %s\n%s", error.c_str(), engine::LaunchOptions::usage("tavlin").c_str());
        return engine::SDLPlatform::kExitUsage;
    }
    TavlinApplication app;
    engine::SDLPlatform platform(options, engine::WindowSettings{});
    return platform.run(app);
}
