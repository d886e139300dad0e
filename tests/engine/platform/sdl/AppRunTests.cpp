// Runs of the real program: headless with a script that ends in a screenshot, the short screenshot
// form, and the errors of bad scripts and options.
#include "support/PlatformTestSupport.h"

#include "engine/platform/sdl/SDLImage.h"
#include "shell/MainAssembly.h"
#include "themes/ColorTheme.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <sys/wait.h>

using namespace engine;

namespace {

const std::string kProgram = std::string(TAVLIN_BINARY_DIR) + "/tavlin";

struct RunResult {
    int exitCode = -1;
    std::string out;
    std::string err;
};

std::string readAll(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class AppRunTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(std::filesystem::exists(kProgram)) << kProgram << " is built with the tests";
        _folder = sdltest::freshFolder(::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A small resource folder: the font under an alias, a sprite sheet with the logo's pictures and
        // the menu buttons' picture, and a pack index without packs.
        _resources = _folder + "Resources/";
        std::filesystem::create_directories(_resources + "fonts");
        std::filesystem::copy_file(sdltest::testFontPath(), _resources + "fonts/Logo.ttf");
        sdltest::writeText(_resources + "FontAliases.plist", R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>Bariol_Bold.otf</key><string>fonts/Logo.ttf</string></dict></plist>)");
        sdltest::writeText(_resources + "LevelPacks.plist", R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>Version</key><real>1</real></dict></plist>)");
        sdltest::writePicture(_resources + "resources-2x/SpriteSheet.png", 64, 32,
                              [](int, int) { return Color4B::WHITE; });
        sdltest::writePicture(_resources + "resources-2x/square2.png", 8, 8,
                              [](int, int) { return Color4B::WHITE; });
        sdltest::writeText(_resources + "resources-2x/SpriteSheet.plist",
                           R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>texture</key><string>SpriteSheet.png</string><key>scale</key><real>1</real>
<key>frames</key><dict>
<key>leafright.png</key><dict><key>rect</key><array><integer>0</integer><integer>0</integer><integer>30</integer><integer>30</integer></array></dict>
<key>square.png</key><dict><key>rect</key><array><integer>40</integer><integer>0</integer><integer>10</integer><integer>10</integer></array></dict>
</dict></dict></plist>)");
    }

    RunResult run(const std::string& arguments) {
        std::string out = _folder + "stdout.txt", err = _folder + "stderr.txt";
        std::string command = kProgram + " " + arguments + " --resources " + _resources + " --data-dir " +
                              _folder + "data >" + out + " 2>" + err;
        int status = std::system(command.c_str());
        RunResult r;
        r.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
        r.out = readAll(out);
        r.err = readAll(err);
        return r;
    }

    std::string _folder;
    std::string _resources;
};

Color4B pixel(const std::vector<unsigned char>& rgba, int w, int x, int y) {
    const unsigned char* p = rgba.data() + (static_cast<std::size_t>(y) * w + x) * 4;
    return Color4B(p[0], p[1], p[2], p[3]);
}

TEST_F(AppRunTest, AScriptedHeadlessRunEndsWithAScreenshot) {
    std::string shot = _folder + "end.png";
    sdltest::writeText(_folder + "run.txt", "# a short session on the main menu\n"
                                            "wait 0.1\n"
                                            "tap 320 480\n"
                                            "drag 100 100 200 300 0.2\n"
                                            "pinch 320 480 1.5 0.1\n"
                                            "key space\n"
                                            "background\n"
                                            "frames 3\n"
                                            "foreground\n"
                                            "wait 0.5\n"
                                            "screenshot " +
                                                shot +
                                                "\n"
                                                "quit\n");
    RunResult r = run("--headless --seed 7 --script " + _folder + "run.txt");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    int w = 0, h = 0;
    std::vector<unsigned char> rgba;
    ASSERT_TRUE(readImage(shot, w, h, rgba));
    EXPECT_EQ(w, 640);
    EXPECT_EQ(h, 960);
    // The main menu, its loading cover gone, in one of the five themes: its background colour in the top
    // corner and the Play button's tint across the second seventh from the bottom (rows 686 to 822 from
    // the top).
    // The run has its own data folder and so starts by day, whatever this process's settings say.
    bool themed = false;
    for (int pick = 0; pick < 5; ++pick) {
        std::unique_ptr<ColorTheme> theme = MainAssembly::createTheme(pick);
        // The run's fresh data folder starts by day, whatever the settings of this process say.
        theme->nightMode = false;
        const Color4B background = theme->getBackgroundGradientEnd();
        const Color3B play = theme->getNormalPlayButtonColor();
        if (sdltest::sameColor(pixel(rgba, w, 5, 5), Color4B(background.r, background.g, background.b, 255),
                               2) &&
            sdltest::sameColor(pixel(rgba, w, 20, 760), Color4B(play.r, play.g, play.b, 255), 2))
            themed = true;
    }
    const Color4B corner = pixel(rgba, w, 5, 5);
    const Color4B button = pixel(rgba, w, 20, 760);
    EXPECT_TRUE(themed) << "neither the background nor the Play button of any theme at the corner and the "
                           "button: "
                        << int(corner.r) << "," << int(corner.g) << "," << int(corner.b) << " and "
                        << int(button.r) << "," << int(button.g) << "," << int(button.b);
    // The logo's title is drawn in a dark text colour in its band (729 to 842 points up).
    int dark = 0;
    for (int y = 130; y < 230; ++y)
        for (int x = 140; x < 420; ++x) {
            Color4B c = pixel(rgba, w, x, y);
            if (c.r < 130 && c.g < 130 && c.b < 130)
                ++dark;
        }
    EXPECT_GT(dark, 500);
}

TEST_F(AppRunTest, TheShortFormSavesTheScreenAtTheChosenScale) {
    std::string shot = _folder + "small.png";
    RunResult r = run("--headless --scale 0.5 --screenshot " + shot + " --frames 2");
    ASSERT_EQ(r.exitCode, 0) << r.out << r.err;
    int w = 0, h = 0;
    std::vector<unsigned char> rgba;
    ASSERT_TRUE(readImage(shot, w, h, rgba));
    EXPECT_EQ(w, 320);
    EXPECT_EQ(h, 480);
}

TEST_F(AppRunTest, BadScriptsAndOptionsStopWithAMessageAndAnErrorCode) {
    std::string shot = _folder + "never.png";
    sdltest::writeText(_folder + "bad.txt", "wait 0.1\n# fine so far\njump 3 4\nscreenshot " + shot + "\n");
    RunResult r = run("--headless --script " + _folder + "bad.txt");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("bad.txt:3: unknown command \"jump\""), std::string::npos) << r.err;
    EXPECT_FALSE(std::filesystem::exists(shot)) << "nothing of a bad script runs";

    sdltest::writeText(_folder + "malformed.txt", "tap 10\n");
    r = run("--headless --script " + _folder + "malformed.txt");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("malformed.txt:1: expects 2 arguments, got 1 (usage: tap X Y)"), std::string::npos)
        << r.err;

    r = run("--headless --script " + _folder + "absent.txt");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("absent.txt"), std::string::npos) << r.err;

    r = run("--headless --colour blue");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.err.find("unknown option \"--colour\""), std::string::npos) << r.err;
    EXPECT_NE(r.err.find("Try 'tavlin --help'."), std::string::npos) << r.err;

    r = run("--headless --frames 0 --screenshot " + shot);
    EXPECT_EQ(r.exitCode, 2);

    // A screenshot that cannot be written is a failed run.
    r = run("--headless --screenshot " + _folder + "no/such/folder/shot.png");
    EXPECT_EQ(r.exitCode, 1) << r.out << r.err;
}

} // namespace
