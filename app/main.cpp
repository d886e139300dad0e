// The game's entry point: the game's own options, then the SDL platform runs the game's application and
// the last saves are finished before the process ends.
#include "TavlinApplication.h"

#include "GameElements/ColourSymbols.h"
#include "GameScriptCommands.h"
#include "services/BuildSettings.h"
#include "shell/SignalHandling.h"
#include "storage/SaveProblems.h"
#include "tools/import/PuzzleFile.h"

#include "engine/base/Log.h"
#include "engine/platform/sdl/SDLPlatform.h"

#ifdef __EMSCRIPTEN__
#include "engine/core/Director.h"

#include <emscripten.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

// The game's own options, beside the platform's.
const std::vector<engine::OptionSpec> kGameOptions = {
    {"--puzzle", true, "", "ID", "open the installed puzzle with this identifier"},
    {"--open", true, "", "FILE",
     "play a puzzle file (" + PuzzleFile::playableExtensions() +
         "); it is kept in the \"Opened puzzles\" pack"},
    {"--creator", false, "", "", "open the puzzle creator"},
    {"--import", true, "", "FILE", "screen the puzzles of the JSON file FILE of the data folder"},
    {"--json-importer", false, "", "", "open the JSON puzzle importer"},
    {"--colour-symbols", false, "", "", "show the colour symbols for this run, whatever the setting says"},
    {"--version", false, "", "", "print the version and exit"},
    {"--verbose", false, "-v", "", "print the whole log on the standard output (as TAVLIN_VERBOSE does)"},
};

// The options that choose what the run opens; at most one may be given.
const char* const kStartOptions[] = {"--puzzle", "--open", "--creator", "--import", "--json-importer"};

} // namespace

#ifdef __EMSCRIPTEN__
// Called by the page when it is hidden or closed: the game goes to the background, which saves the puzzle
// in progress, and its writes are finished before the page hands them to IndexedDB.
extern "C" EMSCRIPTEN_KEEPALIVE void tavlin_page_hidden() {
    if (engine::SDLPlatform* platform = engine::SDLPlatform::getInstance())
        platform->pageHidden();
    SignalHandling::finishPendingWork();
}

// The page's reading of where a design point (y up) is drawn, in the surface's pixels (y down).
extern "C" EMSCRIPTEN_KEEPALIVE void tavlin_view_point(float x, float y, float* out) {
    const engine::Vec2 view = engine::Director::getInstance()->convertToView(engine::Vec2(x, y));
    out[0] = view.x;
    out[1] = view.y;
}

// Where the tile of (row, column) of the board on screen is drawn, as tavlin_view_point; 0 with no board.
extern "C" EMSCRIPTEN_KEEPALIVE int tavlin_cell_point(int row, int column, float* out) {
    engine::Vec2 world;
    if (!GameScriptCommands::cellLocation(row, column, world))
        return 0;
    tavlin_view_point(world.x, world.y, out);
    return 1;
}
#endif

int main(int argc, char** argv) {
    const std::vector<std::string> args(argv + 1, argv + argc);
    std::vector<engine::OptionSpec> specs = engine::LaunchOptions::optionSpecs();
    specs.insert(specs.end(), kGameOptions.begin(), kGameOptions.end());
    engine::ArgumentParser arguments;
    engine::LaunchOptions options;
    int puzzle = 0;
    std::string error;
    bool ok = arguments.parse(args, specs, error) &&
              engine::LaunchOptions::fromArguments(arguments, options, error);
    if (ok && !arguments.operands().empty()) {
        error = "unexpected argument \"" + arguments.operands().front() + "\"";
        ok = false;
    }
    std::string chosen;
    for (const char* name : kStartOptions) {
        if (!ok || !arguments.has(name))
            continue;
        if (!chosen.empty()) {
            error = chosen + " and " + name + " cannot be given together";
            ok = false;
        }
        chosen = name;
    }
    if (ok && arguments.has("--puzzle"))
        ok = arguments.intValue("--puzzle", puzzle, error, 1);
    for (const char* name : {"--open", "--import"}) {
        if (ok && arguments.has(name) && arguments.value(name).empty()) {
            error = std::string(name) + " needs a file";
            ok = false;
        }
    }
    if (!ok) {
        std::fprintf(stderr, "tavlin: %s\nTry 'tavlin --help'.\n", error.c_str());
        return engine::SDLPlatform::kExitUsage;
    }
    if (arguments.has("--version")) {
        std::printf("tavlin %s\n", BuildSettings::version);
        return engine::SDLPlatform::kExitOk;
    }
    if (options.help) {
        std::printf("%s", engine::LaunchOptions::usage("tavlin", kGameOptions).c_str());
        return engine::SDLPlatform::kExitOk;
    }
    // The log goes to the data folder's log file once the folder is taken; the console gets warnings and
    // errors, and everything with --verbose.
    const char* verboseFromEnvironment = std::getenv("TAVLIN_VERBOSE");
    const bool verbose = arguments.has("--verbose") || (verboseFromEnvironment && *verboseFromEnvironment);
    engine::setLogConsole(verbose ? stdout : nullptr, stderr);
    // Scripts may tap board cells and stroke along lines by their rows and columns.
    GameScriptCommands::registerCommands();
    if (arguments.has("--colour-symbols"))
        ColourSymbols::forceOn();
#ifdef __EMSCRIPTEN__
    // The browser runs the frame loop after main has returned: the game and its platform live on.
    static TavlinApplication app;
#else
    TavlinApplication app;
#endif
    app.setStartPuzzle(puzzle);
    if (arguments.has("--creator"))
        app.setStartMode(AppDelegate::StartMode::Creator);
    else if (arguments.has("--json-importer"))
        app.setStartMode(AppDelegate::StartMode::JsonImporter);
    else if (arguments.has("--import"))
        app.setStartMode(AppDelegate::StartMode::FileImporter, arguments.value("--import"));
    else if (arguments.has("--open")) {
        std::error_code code;
        const std::filesystem::path file = std::filesystem::absolute(arguments.value("--open"), code);
        app.setStartMode(AppDelegate::StartMode::OpenFile, code ? arguments.value("--open") : file.string());
    }
#ifdef __EMSCRIPTEN__
    static engine::SDLPlatform platform(options, TavlinApplication::windowSettings());
    return platform.run(app);
#else
    int code;
    {
        engine::SDLPlatform platform(options, TavlinApplication::windowSettings());
        code = platform.run(app);
    }
    SignalHandling::finishPendingWork();
    const SaveProblems::State saves = SaveProblems::state();
    if (saves.failures > 1)
        std::fprintf(stderr, "tavlin: %d saves failed in this run\n", saves.failures);
    if (code == engine::SDLPlatform::kExitOk && app.getExitCode() != 0)
        code = app.getExitCode();
    return code;
#endif
}
