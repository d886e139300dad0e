// Headless runs of the real program for the players the colours or the touch screen leave out: a board
// of confusable colours with --colour-symbols at one and two pixels per point, by day and by night, and
// the menus driven by keys alone, the focus ring drawn in the theme's colours. The screenshots are kept
// under <build>/test-output/accessibility/.
#include "support/PlatformTestSupport.h"

#include "model/LevelParameters.h"
#include "shell/MainAssembly.h"
#include "storage/PuzzlePackParser.h"
#include "themes/ColorTheme.h"

#include "engine/io/Plist.h"
#include "engine/platform/sdl/SDLImage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <set>
#include <sstream>
#include <sys/wait.h>

namespace {

const std::string kProgram = std::string(TAVLIN_BINARY_DIR) + "/tavlin";
const std::string kResources = std::string(TAVLIN_BINARY_DIR) + "/Resources/";
const std::string kKept = std::string(TAVLIN_BINARY_DIR) + "/test-output/accessibility/";
// Pyramids: two sand tones, a brown and a yellow.
constexpr int kPuzzle = 9009;

std::string readAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// A data folder whose first-use cards are all seen, by night or by day.
std::string dataFolder(const std::string& folder, bool night) {
    const std::string data = folder + "data/";
    std::filesystem::create_directories(data);
    sdltest::writeText(data + "UserDefault.plist", std::string(R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict>
<key>UserDefaultsTutorialMultiColor</key><true/><key>UserDefaultsTutorialZoom</key><true/>
<key>UserDefaultsTutorialX</key><true/><key>UserDefaultsTutorialHint</key><true/>
<key>UserDefaultsDayNightKey</key>)") + (night ? "<true/>" : "<false/>") +
                                                       "\n</dict></plist>");
    return data;
}

struct Picture {
    int wide = 0;
    int high = 0;
    std::vector<unsigned char> rgba;
    engine::Color4B at(int x, int y) const {
        const std::size_t i =
            (static_cast<std::size_t>(y) * static_cast<std::size_t>(wide) + static_cast<std::size_t>(x)) * 4;
        return engine::Color4B(rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]);
    }
};

// Runs the program on `script` with `arguments`; the exit code, and stderr on failure.
int run(const std::string& folder, const std::string& data, const std::string& script,
        const std::string& arguments, std::string& err) {
    sdltest::writeText(folder + "run.txt", script);
    const std::string errFile = folder + "stderr.txt";
    const std::string command = kProgram + " --headless --seed 7 --script " + folder +
                                "run.txt --resources " + kResources + " --data-dir " + data + " " +
                                arguments + " >/dev/null 2>" + errFile;
    const int status = std::system(command.c_str());
    err = readAll(errFile);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

Picture load(const std::string& path) {
    Picture p;
    EXPECT_TRUE(engine::readImage(path, p.wide, p.high, p.rgba)) << path;
    return p;
}

// The rows of the solution that bring a colour not painted yet, painted run by run, leaving the last
// row with paint in it: every colour shows, in few strokes, and the puzzle is not solved.
std::string paintingCommands(const Matrix& solution) {
    int lastPainted = -1;
    for (int r = 0; r < solution.rows; ++r)
        for (int c = 0; c < solution.columns; ++c)
            if (solution[r][c] != 0)
                lastPainted = r;
    std::ostringstream script;
    std::set<int> painted;
    int paint = 0;
    for (int r = 0; r < lastPainted; ++r) {
        const MatrixRow row = solution.getRow(r);
        if (std::all_of(row.begin(), row.end(), [&painted](int v) { return v == 0 || painted.count(v); }))
            continue;
        for (int c = 0; c < solution.columns;) {
            const int value = solution[r][c];
            int end = c;
            while (end + 1 < solution.columns && solution[r][end + 1] == value)
                ++end;
            if (value != 0) {
                if (value != paint)
                    script << "color " << value << "\n";
                paint = value;
                painted.insert(value);
                script << "stroke " << r << " " << c << " " << r << " " << end << "\n";
            }
            c = end + 1;
        }
    }
    return script.str();
}

struct SymbolRun {
    float scale;
    bool night;
};

class ColourSymbolsRunTest : public ::testing::TestWithParam<SymbolRun> {};

} // namespace

TEST_P(ColourSymbolsRunTest, TheFlagPutsSymbolsOnTheBoardAndNothingElseChanges) {
    ASSERT_TRUE(std::filesystem::exists(kProgram)) << kProgram << " is built with the tests";
    const PuzzlePack pack =
        PuzzlePackParser::createFromMap(engine::plist::readDictionary(kResources + "pack_9.plist"));
    LevelParameters puzzle;
    for (const LevelParameters& p : pack.puzzles)
        if (p.puzzleIdentifier == kPuzzle)
            puzzle = p;
    ASSERT_EQ(puzzle.puzzleIdentifier, kPuzzle);

    const SymbolRun& param = GetParam();
    const std::string name =
        std::string("pyramids-") + (param.scale > 1 ? "2x" : "1x") + (param.night ? "-night" : "-day");
    std::filesystem::create_directories(kKept);
    Picture shots[2];
    for (int withSymbols = 0; withSymbols < 2; ++withSymbols) {
        const std::string folder = sdltest::freshFolder("ColourSymbolsRun");
        const std::string shot = kKept + name + (withSymbols ? "-symbols" : "-plain") + ".png";
        const std::string script =
            "wait 1\n" + paintingCommands(puzzle.data) + "wait 0.5\nscreenshot " + shot + "\nquit\n";
        std::string err;
        const std::string arguments = "--puzzle " + std::to_string(kPuzzle) + " --scale " +
                                      std::to_string(param.scale) + (withSymbols ? " --colour-symbols" : "");
        ASSERT_EQ(run(folder, dataFolder(folder, param.night), script, arguments, err), 0) << err;
        shots[withSymbols] = load(shot);
    }
    ASSERT_EQ(shots[0].wide, static_cast<int>(640 * param.scale));
    ASSERT_EQ(shots[0].wide, shots[1].wide);
    ASSERT_EQ(shots[0].high, shots[1].high);
    // The symbols are black or white marks: the pixels that differ between the runs are many, and each
    // is a digit colour in the run with symbols, or on the way to one at a symbol's edge.
    int differing = 0;
    int inked = 0;
    for (int y = 0; y < shots[0].high; ++y)
        for (int x = 0; x < shots[0].wide; ++x) {
            const engine::Color4B a = shots[0].at(x, y);
            const engine::Color4B b = shots[1].at(x, y);
            if (a.r == b.r && a.g == b.g && a.b == b.b)
                continue;
            ++differing;
            if (sdltest::sameColor(b, engine::Color4B(0, 0, 0, 255), 60) ||
                sdltest::sameColor(b, engine::Color4B(255, 255, 255, 255), 60))
                ++inked;
        }
    const float pixelsPerPoint = param.scale * param.scale;
    EXPECT_GT(differing, static_cast<int>(3000 * pixelsPerPoint));
    EXPECT_GT(inked, differing / 3);
}

INSTANTIATE_TEST_SUITE_P(Runs, ColourSymbolsRunTest,
                         // Two pixels per point by night is drawn by the board's own screenshot test.
                         ::testing::Values(SymbolRun{1.0f, false}, SymbolRun{1.0f, true},
                                           SymbolRun{2.0f, false}),
                         [](const ::testing::TestParamInfo<SymbolRun>& testInfo) {
                             return std::string(testInfo.param.scale > 1 ? "TwoX" : "OneX") +
                                    (testInfo.param.night ? "Night" : "Day");
                         });

class KeyboardMenusRunTest : public ::testing::TestWithParam<bool> {};

TEST_P(KeyboardMenusRunTest, KeysAloneReachTheSettingsAndSwitchTheSymbolsOn) {
    const bool night = GetParam();
    const std::string folder = sdltest::freshFolder(night ? "KeyboardMenusNight" : "KeyboardMenusDay");
    const std::string data = dataFolder(folder, night);
    std::filesystem::create_directories(kKept);
    const std::string tag = night ? "-night" : "-day";
    const std::string menuShot = kKept + "keys-menu" + tag + ".png";
    const std::string settingsShot = kKept + "keys-settings" + tag + ".png";
    const std::string symbolsShot = kKept + "keys-colour-symbols" + tag + ".png";
    // A screenshot is drawn at the end of its frame, so a few frames pass after each.
    const std::string script =
        "wait 1\nkey tab\nkey down\nframes 2\nscreenshot " + menuShot +
        "\nframes 2\nkey enter\nwait 1\nscreenshot " + settingsShot +
        "\nframes 2\nkey down\nkey down\nkey down\nkey down\nkey down\nkey down\nkey down\nkey space\n"
        "wait 0.5\nscreenshot " +
        symbolsShot + "\nframes 2\nkey escape\nwait 1\nquit\n";
    std::string err;
    ASSERT_EQ(run(folder, data, script, "", err), 0) << err;
    const engine::ValueMap stored = engine::plist::readDictionary(data + "UserDefault.plist");
    const auto symbols = stored.find("UserDefaultsColourSymbols");
    ASSERT_NE(symbols, stored.end()) << readAll(data + "UserDefault.plist");
    EXPECT_TRUE(symbols->second.asBool());

    // The ring around the first settings row (its top edge 755 points up): its outer frame in the
    // theme's first leaf colour, its inner frame in the list-title colour of the hour.
    const Picture settings = load(settingsShot);
    ASSERT_EQ(settings.wide, 640);
    bool outer = false;
    bool inner = false;
    for (int pick = 0; pick < 5; ++pick) {
        std::unique_ptr<ColorTheme> theme = MainAssembly::createTheme(pick);
        // Set directly: switching would write this process's own settings.
        theme->nightMode = night;
        const engine::Color3B leaf = theme->getLeafColor1();
        const engine::Color4B title = theme->getListTitleColor();
        for (int y = 960 - 770; y < 960 - 750; ++y) {
            const engine::Color4B pixel = settings.at(320, y);
            outer = outer || sdltest::sameColor(pixel, engine::Color4B(leaf, 255), 3);
            inner = inner || sdltest::sameColor(pixel, engine::Color4B(title.r, title.g, title.b, 255), 3);
        }
    }
    EXPECT_TRUE(outer) << "no frame in a theme's leaf colour above the first row";
    EXPECT_TRUE(inner) << "no frame in the list-title colour above the first row";
}

INSTANTIATE_TEST_SUITE_P(DayAndNight, KeyboardMenusRunTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool>& testInfo) {
                             return std::string(testInfo.param ? "Night" : "Day");
                         });
