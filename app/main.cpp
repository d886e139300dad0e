// The game's entry point: the game's own options, then the SDL platform runs the game's application and
// the last saves are finished before the process ends.
#include "TavlinApplication.h"

#include "GameScriptCommands.h"
#include "shell/SignalHandling.h"

#include "engine/platform/sdl/SDLPlatform.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

const char* const kPuzzleUsage = "       [--puzzle ID]\n"
                                 "  --puzzle ID      open the installed puzzle with this identifier\n";

// Takes "--puzzle ID" out of `args`. False with `error` set when the value is missing or not a positive
// whole number.
bool takePuzzleOption(std::vector<std::string>& args, int& puzzle, std::string& error) {
    for (std::size_t i = 0; i < args.size(); ++i) {
        if (args[i] != "--puzzle")
            continue;
        if (i + 1 >= args.size()) {
            error = "--puzzle needs a value";
            return false;
        }
        const std::string& text = args[i + 1];
        errno = 0;
        char* end = nullptr;
        long value = std::strtol(text.c_str(), &end, 10);
        if (text.empty() || end != text.c_str() + text.size() || errno == ERANGE || value < 1 ||
            value > 2147483647L) {
            error = "--puzzle needs a puzzle identifier (a whole number of at least 1), not \"" + text + "\"";
            return false;
        }
        puzzle = static_cast<int>(value);
        args.erase(args.begin() + static_cast<long>(i), args.begin() + static_cast<long>(i) + 2);
        --i;
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    int puzzle = 0;
    engine::LaunchOptions options;
    std::string error;
    if (!takePuzzleOption(args, puzzle, error) || !engine::LaunchOptions::parse(args, options, error)) {
        std::fprintf(stderr, "tavlin: %s\n%s%s", error.c_str(),
                     engine::LaunchOptions::usage("tavlin").c_str(), kPuzzleUsage);
        return engine::SDLPlatform::kExitUsage;
    }
    if (options.help) {
        std::printf("%s%s", engine::LaunchOptions::usage("tavlin").c_str(), kPuzzleUsage);
        return engine::SDLPlatform::kExitOk;
    }
    // Scripts may tap board cells and stroke along lines by their rows and columns.
    GameScriptCommands::registerCommands();
    TavlinApplication app;
    app.setStartPuzzle(puzzle);
    int code;
    {
        engine::SDLPlatform platform(options, TavlinApplication::windowSettings());
        code = platform.run(app);
    }
    SignalHandling::finishPendingWork();
    if (code == engine::SDLPlatform::kExitOk && app.getExitCode() != 0)
        code = app.getExitCode();
    return code;
}
